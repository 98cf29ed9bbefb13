/*
 * Checks pattern drawing by painting into a small QImage and reading single pixels back. A shared
 * library of two patterns goes either through the list's Draw_Pattern, which tiles a rectangle
 * from a record, or straight to one pattern's Draw, where the test must first hand over a canvas
 * and a foreground colour. Design coordinates run up to 1500 with y pointing up while image rows
 * run down, and the expected pixels follow from that flip.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "graphics_fixture.h"
#include "graphics_tables/pattern.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/qpainter_canvas.h"

using ov_test::pixel_color;
using ov_test::white_image;

namespace {

// TColor keeps blue in the high byte and red in the low one, so 0xFF0000 is blue and 0x0000FF
// matches an image filled with Qt::red.
constexpr TColor Blue_pattern_drawing = 0xFF0000;
constexpr TColor Yellow = 0x00FFFF;
constexpr TColor Red_pattern_drawing = 0x0000FF;

// Pattern 1: the left half of the design square filled solid; pattern 2: a
// circle whose box is 1500 units wide and 20 high.
std::unique_ptr<TPatternList> Test_Library() {
  auto patterns = std::make_unique<TPatternList>();
  patterns->PadPatterns(3);
  TPattern& half = *patterns->GetItem(1);
  auto rect = std::make_unique<TPatRect>(&half);
  rect->AddPoint({0, 0});
  rect->AddPoint({750, 1500});
  rect->FillStyle = bsSolid;
  half.Add(std::move(rect));
  // This zero-length line at (1500, 1500) brings the pattern's width to 1500, which the rectangle
  // alone leaves at 750. Coordinates are scaled by the pattern's size, so the rectangle then fills
  // the left half of a tile.
  auto anchor = std::make_unique<TPatLine>(&half);
  anchor->AddPoint({1500, 1500});
  anchor->AddPoint({1500, 1500});
  half.Add(std::move(anchor));
  TPattern& flat = *patterns->GetItem(2);
  auto circle = std::make_unique<TPatCircle>(&flat);
  circle->AddPoint({0, 0});
  circle->AddPoint({1500, 1500});
  flat.Add(std::move(circle));
  return patterns;
}

QImage Draw(TPatternList& patterns, const pattern_rec& record, const TRect& rect, bool border, bool clip,
            QColor start = Qt::white) {
  QImage image = white_image(200, 100);
  image.fill(start);
  QPainter painter(&image);
  TQPainterCanvas canvas(painter, 96, 96);
  patterns.Draw_Pattern(canvas, record, rect, border, clip, 96, 96);
  return image;
}

}  // namespace

TEST(pattern_drawing, tiles_repeat_from_the_top_left_corner_at_every_scale) {
  const auto patterns = Test_Library();
  struct TCase {
    double size;
    int tile;  // Round(1500 x 9.6 x size / 500)
  };
  for (const TCase& c : std::vector<TCase>{{1, 29}, {2, 58}, {0.5, 14}, {0.1, 3}}) {
    const QImage image = Draw(*patterns, Make_Pattern_Rec(1, Yellow, Blue_pattern_drawing, c.size, 1), {0, 0, 200, 100}, false, false);
    // Tiles must step by whole pixels. At size 1 a tile is 28.8, rounded to 29, so the sixth is
    // checked at 145 and 173; steps of 28.8 would start the seventh at 172.8 and turn pixel 173
    // blue.
    for (int k = 0; (k + 1) * c.tile <= 200; ++k) {
      const int left = k * c.tile;
      const int y = c.tile / 2;
      EXPECT_EQ(pixel_color(image, left, y), Blue_pattern_drawing) << c.size << " tile " << k;
      EXPECT_EQ(pixel_color(image, left + c.tile - 1, y), Yellow) << c.size << " tile " << k;
    }
  }
}

TEST(pattern_drawing, background_border_and_clip_follow_the_record) {
  const auto patterns = Test_Library();
  const TRect rect{10, 10, 110, 60};
  // Thickness -1 leaves the background as it was.
  QImage image = Draw(*patterns, Make_Pattern_Rec(1, Yellow, Blue_pattern_drawing, 1, -1), rect, false, true, Qt::red);
  EXPECT_EQ(pixel_color(image, 10 + 28, 20), Red_pattern_drawing);
  EXPECT_EQ(pixel_color(image, 10 + 2, 20), Blue_pattern_drawing);
  // Clipping trims the tile that overhangs the right edge (the fourth starts at 97).
  EXPECT_EQ(pixel_color(image, 110, 20), Red_pattern_drawing);
  // Tiles 29 wide start at 10, 39, 68 and 97. The filled half of the last one reaches about x =
  // 111, so pixel 110, just outside the rectangle, turns blue once clipping is off.
  image = Draw(*patterns, Make_Pattern_Rec(1, Yellow, Blue_pattern_drawing, 1, -1), rect, false, false, Qt::red);
  EXPECT_EQ(pixel_color(image, 110, 20), Blue_pattern_drawing);

  // Size 0, an empty pattern and a number outside the library: background and border only.
  for (const pattern_rec& record :
       {Make_Pattern_Rec(1, Yellow, Blue_pattern_drawing, 0, 1), Make_Pattern_Rec(0, Yellow, Blue_pattern_drawing, 1, 1),
        Make_Pattern_Rec(7, Yellow, Blue_pattern_drawing, 1, 1), Make_Pattern_Rec(-3, Yellow, Blue_pattern_drawing, 1, 1)}) {
    image = Draw(*patterns, record, rect, true, true);
    EXPECT_EQ(pixel_color(image, 10, 30), Blue_pattern_drawing) << record.Number;   // border
    EXPECT_EQ(pixel_color(image, 109, 59), Blue_pattern_drawing) << record.Number;  // border, last pixel inside
    EXPECT_EQ(pixel_color(image, 12, 30), Yellow) << record.Number;
    EXPECT_EQ(pixel_color(image, 110, 30), 0xFFFFFF) << record.Number;
  }
}

TEST(pattern_drawing, a_circle_squeezed_below_two_pixels_is_one_pixel) {
  const auto patterns = Test_Library();
  TPattern& flat = *patterns->GetItem(2);
  QImage image = white_image(50, 50);
  QPainter painter(&image);
  TQPainterCanvas canvas(painter, 96, 96);
  flat.Canvas = &canvas;
  flat.Foreground = Blue_pattern_drawing;
  // Design point (0, 0) lands on the left edge, x = 5, and the bottom, y = 11, which is where the
  // single pixel is expected.
  flat.Draw({5, 10, 30, 11}, false);  // 30 wide, 1 high
  painter.end();
  int coloured = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) coloured += pixel_color(image, x, y) == Blue_pattern_drawing;
  EXPECT_EQ(coloured, 1);
  EXPECT_EQ(pixel_color(image, 5, 11), Blue_pattern_drawing);
}

TEST(pattern_drawing, designer_look_marks_selected_elements_in_the_design_square) {
  const auto patterns = Test_Library();
  TPattern& half = *patterns->GetItem(1);
  half.GetGraphic(0)->SetSelected(true);
  QImage image = white_image(150, 150);
  QPainter painter(&image);
  TQPainterCanvas canvas(painter, 96, 96);
  half.Canvas = &canvas;
  half.Foreground = Blue_pattern_drawing;
  half.Draw({0, 0, 150, 150}, true);
  painter.end();
  EXPECT_EQ(pixel_color(image, 30, 75), Blue_pattern_drawing);       // inside the left half
  EXPECT_EQ(pixel_color(image, 110, 75), 0xFFFFFF);  // right half empty
  // With 1500 units over 150 pixels, the corner falls on x = 75, y = 0. The handle around it
  // reaches past the filled half, where red shows against white.
  EXPECT_EQ(pixel_color(image, 75 + 3, 2), Red_pattern_drawing);     // handle at the (750, 1500) corner
}
