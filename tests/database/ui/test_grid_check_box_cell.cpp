/*
 * Checks where a boolean cell's box goes and how cells are painted. The first test compares the
 * box geometry with plain numbers. The second runs a query through the grid model into a table
 * view, has the view's delegate paint single cells into small pictures, and judges them by pixel
 * colour, so no window has to be shown.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTableView>

#include "database_tools/ui/db_grid_model.h"
#include "database_tools/ui/grid_check_box_cell.h"
#include "fk_editor_fixture.h"
#include "core/db/db_query.h"

namespace ov_test {
namespace {

TEST(GridCheckBoxCell, the_box_follows_the_column_alignment) {
  const QRect cell(100, 20, 60, 20);
  // The box is 12 wide and keeps 2 pixels from the side: left is 100 + 2 = 102, right is 100 + 60
  // - 2 - 12 = 146, centre is 100 + (60 - 12) / 2 = 124. Its top is 20 + (20 - 12) / 2 = 24.
  struct TCase {
    Qt::Alignment alignment;
    int left;
  };
  for (const TCase& c : {TCase{Qt::AlignLeft, 102}, TCase{Qt::AlignRight, 146}, TCase{Qt::AlignHCenter, 124}}) {
    const QRect box = Check_Box_Rect(cell, c.alignment);
    EXPECT_EQ(box.left(), c.left) << c.alignment;
    EXPECT_EQ(box.width(), 12);
    EXPECT_EQ(box.top(), 24) << "a 16-pixel row is inset by 2; this one is centred";
    EXPECT_LE(box.bottom(), cell.bottom() - 2);
  }
  // A larger second argument gives a lighter shade, and white has nowhere lighter to go.
  EXPECT_GT(Shade_Color(QColor(0, 0, 200), 45).lightness(), Shade_Color(QColor(0, 0, 200), 10).lightness());
  EXPECT_EQ(Shade_Color(Qt::white, 45), QColor(Qt::white));
}

using GridCheckBoxCellTest = EditorProjectTest;

// Draws the cell into a picture of its own size, white behind.
QImage Cell_Picture(QTableView& grid, const QModelIndex& index, QStyle::State state = QStyle::State_Enabled) {
  QStyleOptionViewItem option;
  // initFrom also fills the rectangle and the state from the widget, so both are set after it.
  option.initFrom(&grid);
  option.rect = QRect(0, 0, 60, 20);
  option.state = state;
  QImage picture(60, 20, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  grid.itemDelegate()->paint(&painter, option, index);
  return picture;
}

// The columns (x) where the picture differs from its top-left pixel's colour.
std::pair<int, int> Drawn_Columns(const QImage& picture) {
  // A picture of one colour gives -1 for both ends, so a box that was not drawn fails the lower
  // bounds below.
  int first = -1, last = -1;
  const QRgb background = picture.pixel(0, 0);
  for (int x = 0; x < picture.width(); ++x)
    for (int y = 0; y < picture.height(); ++y)
      if (picture.pixel(x, y) != background) {
        if (first < 0) first = x;
        last = x;
      }
  return {first, last};
}

TEST_P(GridCheckBoxCellTest, boolean_cells_are_drawn_as_boxes_where_the_alignment_puts_them) {
  TDbQuery data(db);
  // The order by name fixes the row numbers that the pictures rely on.
  data.SetSQL("SELECT [BhId], [Name], [Enabled] FROM [Location] ORDER BY [Name]");
  data.Open();
  TDbGridModel model;
  model.SetDataSet(&data);
  TDbGridColumn name, enabled;
  name.FieldName = "Name";
  enabled.FieldName = "Enabled";
  enabled.Alignment = Qt::AlignRight;
  model.SetColumns({name, enabled});
  model.Reload();
  QTableView grid;
  grid.setModel(&model);
  Wire_Bool_Cells(grid, model);

  // A-2 is disabled, B-1 enabled: the boxes differ, and both sit at the right.
  const QImage clear = Cell_Picture(grid, model.index(0, 1));
  const QImage ticked = Cell_Picture(grid, model.index(1, 1));
  EXPECT_NE(clear, ticked);
  for (const QImage* picture : {&clear, &ticked}) {
    const auto [first, last] = Drawn_Columns(*picture);
    // In a cell 60 wide the box starts at 60 - 2 - 12 = 46 and ends at 57, which leaves a little
    // slack on both sides.
    EXPECT_GE(first, 44);
    EXPECT_LE(last, 58);
  }
  EXPECT_EQ(clear.pixelColor(0, 10), QColor(0xFF, 0xA0, 0x00)) << "the first row's shading fills the cell";
  EXPECT_EQ(ticked.pixelColor(0, 10), QColor(Qt::white));

  // The column is changed in the model after the wiring, so painting has to read the alignment
  // afresh.
  model.Columns()[1].Alignment = Qt::AlignLeft;
  const auto [first, last] = Drawn_Columns(Cell_Picture(grid, model.index(1, 1)));
  EXPECT_GE(first, 2);
  EXPECT_LE(last, 14);

  // The focused selected text cell: a highlight frame around a lighter gradient.
  const QImage focused =
      Cell_Picture(grid, model.index(1, 0), QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_HasFocus);
  const QColor highlight = grid.palette().highlight().color();
  EXPECT_EQ(focused.pixelColor(30, 0).rgb(), highlight.rgb());
  // The gradient runs from lighter at the top to darker at the bottom; rows 2 and 17 lie inside
  // the frame.
  EXPECT_GT(focused.pixelColor(30, 2).lightness(), focused.pixelColor(30, 17).lightness());
  EXPECT_GT(focused.pixelColor(30, 17).lightness(), highlight.lightness());
  // An unselected text cell keeps the row shading.
  EXPECT_EQ(Cell_Picture(grid, model.index(1, 0)).pixelColor(58, 10), QColor(Qt::white));
}

OV_DB_PROVIDERS(GridCheckBoxCellTest);

}  // namespace
}  // namespace ov_test
