/*
 * Draws interval symbols into small images and reads single pixels back, then drives the selector
 * frame without showing it. The drawing tests use a cell with a margin of one pixel, which shifts
 * image coordinates by one against cell coordinates. The selector tests set widget sizes by hand
 * first, because the grid layout and the preview are worked out from them, and then compare the
 * chosen symbol, the grid position and the preview.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QSlider>

#include "graphics_fixture.h"
#include "graphics_tables/interval_symbols.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/draw_grid.h"
#include "graphics_tables/ui/interval_symbol_selector.h"

using ov_test::pixel_color;
using ov_test::white_image;

namespace {

constexpr TColor Blue_interval_symbols = 0xFF0000;
constexpr TColor Yellow_interval_symbols = 0x00FFFF;

// The image is one pixel larger than the cell on every side, so drawing that spills over the cell
// shows up on the white margin.
QImage Draw(int number, bool border, int size = 44) {
  QImage image = white_image(size + 2, size + 2);
  QPainter painter(&image);
  TQPainterCanvas canvas(painter);
  Draw_Interval_Symbol(canvas, {1, 1, 1 + size, 1 + size}, number, border, Blue_interval_symbols, Yellow_interval_symbols);
  return image;
}

// The columns of a row (within the 44-pixel interior) in the foreground.
std::vector<int> Foreground_Columns(const QImage& image, int row) {
  // Subtracting the margin from x gives columns counted from 0 inside the cell, which can be
  // compared directly with fractions such as 43 div 3.
  std::vector<int> columns;
  for (int x = 1; x <= 44; ++x)
    if (pixel_color(image, x, row) == Blue_interval_symbols) columns.push_back(x - 1);
  return columns;
}

}  // namespace

TEST(interval_symbols, figures_follow_the_whole_number_fractions_of_the_cell) {
  // 44 x 44: w = h = 43; 43 div 3 = 14, so symbol 14 covers columns 14 to 28.
  const QImage middle = Draw(14, false);
  // The top, middle and bottom rows together show that the strip runs the full height.
  for (int row : {1, 22, 44}) {
    const std::vector<int> columns = Foreground_Columns(middle, row);
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.front(), 14);
    EXPECT_EQ(columns.back(), 28);
    // Columns 14 to 28 are 15 in number, so the strip has no hole between its ends.
    EXPECT_EQ(columns.size(), 15u);
  }
  // Upper half from height h/2 = 21: rows 0 to 22 of the interior.
  const QImage upper = Draw(5, false);
  EXPECT_EQ(pixel_color(upper, 10, 1 + 22), Blue_interval_symbols);
  EXPECT_EQ(pixel_color(upper, 10, 1 + 23), Yellow_interval_symbols);
  // The rising diagonal starts at the bottom left and stops short of the top right.
  const QImage diagonal = Draw(7, false);
  EXPECT_EQ(pixel_color(diagonal, 1, 44), Blue_interval_symbols);
  // Twenty columns to the right and twenty rows up from the bottom left corner, which is still on
  // the diagonal of a square cell.
  EXPECT_EQ(pixel_color(diagonal, 1 + 20, 44 - 20), Blue_interval_symbols);
  EXPECT_EQ(pixel_color(diagonal, 44, 1), Yellow_interval_symbols);

  // Numbers without a figure draw the background, and the border when asked.
  for (int number : {0, 31}) {
    const QImage plain = Draw(number, false);
    const QImage framed = Draw(number, true);
    EXPECT_EQ(pixel_color(plain, 1, 1), Yellow_interval_symbols) << number;
    EXPECT_EQ(pixel_color(plain, 22, 22), Yellow_interval_symbols) << number;
    // The margin keeps its white, so the background fill stays within the cell.
    EXPECT_EQ(pixel_color(plain, 0, 0), 0xFFFFFF) << number;
    for (QPoint corner : {QPoint(1, 1), QPoint(44, 1), QPoint(44, 44), QPoint(1, 44), QPoint(22, 1)})
      EXPECT_EQ(pixel_color(framed, corner.x(), corner.y()), Blue_interval_symbols) << number;
    EXPECT_EQ(pixel_color(framed, 22, 22), Yellow_interval_symbols) << number;
  }
}

TEST(interval_symbols, the_selector_lays_out_thirty_cells_and_returns_the_chosen_symbol) {
  TInterval_Symbol_Selector_Frame frame;
  // 644 pixels hold twelve cells of 52 with 20 to spare; a thirteenth would need 676.
  frame.LeftPanel->resize(12 * 52 + 20, 400);
  frame.Layout_Grid();
  // The cell positions below hold just for twelve columns, so another count ends the test here.
  ASSERT_EQ(frame.Grid->ColCount(), 12);
  // Number 13 opens row 1; the cells after 30 in row 2 stay empty and refuse a click.
  EXPECT_TRUE(frame.Grid->Click_Cell(0, 1));
  EXPECT_EQ(frame.Active_Symbol, 13);
  EXPECT_EQ(frame.Status_Label->text(), "Interval Symbol #13");
  EXPECT_EQ(frame.Grid->OnCellHint(5, 2), "Symbol 30");
  EXPECT_TRUE(frame.Grid->OnCellHint(6, 2).isEmpty());
  EXPECT_FALSE(frame.Grid->Click_Cell(6, 2));
  // The refused click must leave the earlier choice in place.
  EXPECT_EQ(frame.Active_Symbol, 13);

  frame.Foreground->Set_Color(0x0000FF);
  frame.Border->setChecked(false);
  TSymbolRec symbol;
  frame.GetSymbol(symbol);
  EXPECT_EQ(symbol.Index, 13);
  EXPECT_EQ(symbol.Foreground, 0x0000FF);
  EXPECT_EQ(symbol.Background, 0xFFFFFF);
  EXPECT_FALSE(symbol.Border);

  TSymbolRec other;
  other.SetSymbol("B/30/255/0/Y");
  frame.SetSymbol(other);
  // After the redraw the grid cursor stands on symbol 30 of the new record, no longer on the
  // clicked 13.
  frame.Redraw();
  EXPECT_EQ(frame.Grid->Col(), 5);
  EXPECT_EQ(frame.Grid->Row(), 2);
}

TEST(interval_symbols, the_aspect_slider_stretches_the_preview_about_its_centre) {
  TInterval_Symbol_Selector_Frame frame;
  frame.Active_Symbol = 18;  // the whole rectangle filled
  // Without the border, the edges measured below are those of the filled figure alone.
  frame.Border->setChecked(false);
  frame.Preview_Image->resize(99, 280);
  // Portrait, slider -50: 0.51 x d across, d high, d = 49 - 3 = 46, centre (49, 140).
  frame.Aspect_Slider->setValue(-50);
  const QImage& preview = frame.Preview;
  ASSERT_EQ(preview.width(), 99);
  const TColor blue = 0xFF0000;
  // 0.51 * 46 = 23.46, so the figure reaches 23 pixels to the left of the centre. Its right edge
  // is exclusive and ends at 22, which makes 46 columns, 26 to 71.
  EXPECT_EQ(pixel_color(preview, 49 - 23, 140), blue);
  EXPECT_NE(pixel_color(preview, 49 - 24, 140), blue);
  EXPECT_EQ(pixel_color(preview, 49 + 22, 140), blue);
  EXPECT_NE(pixel_color(preview, 49 + 23, 140), blue);
  EXPECT_EQ(pixel_color(preview, 49, 140 - 46), blue);
  EXPECT_NE(pixel_color(preview, 49, 140 - 47), blue);
  EXPECT_EQ(frame.Status_Label->text(), "Interval Symbol #18");
}
