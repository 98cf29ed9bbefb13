#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "options/render/canvas_tools.h"

namespace {

bool dark(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return c.red() < 100 && c.green() < 100 && c.blue() < 100;
}

// A white picture drawn on through the tools, world 0 .. 100 both ways.
class CanvasToolsTest : public ::testing::Test {
 protected:
  QImage image{200, 200, QImage::Format_RGB32};
  TOvCanvasTools tools;
  LType black;

  void SetUp() override { image.fill(Qt::white); }
  template <typename Draw>
  void draw(Draw drawing) {
    QPainter painter(&image);
    tools.Canvas = &painter;
    tools.Initialize(image.width(), image.height(), 0, 100, 0, 100);
    drawing();
    tools.Canvas = nullptr;
  }
  // Dark pixels in a box of the picture.
  int dark_pixels(int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) count += dark(image, x, y);
    return count;
  }
};

TEST_F(CanvasToolsTest, world_coordinates_map_to_pixels_with_the_width_as_vertical_scale) {
  tools.Initialize(200, 200, 0, 100, 0, 100);
  EXPECT_EQ(tools.x_local(0), 0);
  EXPECT_EQ(tools.y_local(0), 200);
  EXPECT_EQ(tools.x_local(100), 200);
  EXPECT_EQ(tools.y_local(100), 0);
  EXPECT_EQ(tools.x_local(25), 50);
  EXPECT_DOUBLE_EQ(tools.x_global(50), 25);
  EXPECT_DOUBLE_EQ(tools.y_global(150), 25);
  // 0.25 of a pixel rounds away; halves go to the even pixel.
  EXPECT_EQ(tools.x_local(0.625), 1);
  EXPECT_EQ(tools.x_local(0.75), 2);
  // A canvas twice as wide as high stretches the preview vertically.
  tools.Initialize(200, 100, 0, 100, 0, 100);
  EXPECT_EQ(tools.y_local(0), 100);
  EXPECT_EQ(tools.y_local(50), 0);
  EXPECT_EQ(tools.x_local(50), 100);
}

TEST_F(CanvasToolsTest, tick_styles_put_the_ticks_on_their_side_of_the_axis) {
  struct TCase {
    TOvCanvasTools::ticks style;
    bool outside, inside;
  };
  for (const TCase& c : {TCase{TOvCanvasTools::ticks_none, false, false},
                         TCase{TOvCanvasTools::ticks_inside, false, true},
                         TCase{TOvCanvasTools::ticks_outside, true, false},
                         TCase{TOvCanvasTools::ticks_both, true, true}}) {
    image.fill(Qt::white);
    // West axis at x = 50 from y = 10 to 90, major ticks 5 long every 20.
    draw([&] { tools.West_Axis(true, black, 2, 5, 50, 10, 90, 10, 20, c.style, false, 0); });
    const int y = tools.y_local(50);
    EXPECT_TRUE(dark(image, tools.x_local(50), y)) << c.style;
    EXPECT_EQ(dark(image, tools.x_local(47), y), c.outside) << "outside, style " << c.style;
    EXPECT_EQ(dark(image, tools.x_local(53), y), c.inside) << "inside, style " << c.style;
  }
}

TEST_F(CanvasToolsTest, labels_stand_at_the_inner_major_ticks_outside_the_axis) {
  draw([&] {
    tools.West_Axis(true, black, 2, 5, 50, 10, 90, 10, 20, TOvCanvasTools::ticks_outside, true, 0);
  });
  // Labels at 30, 50 and 70 (not at the ends), left of the outside ticks.
  const int left_of_ticks = tools.x_local(44);
  EXPECT_GT(dark_pixels(0, tools.y_local(35), left_of_ticks, tools.y_local(25)), 5);
  EXPECT_GT(dark_pixels(0, tools.y_local(75), left_of_ticks, tools.y_local(65)), 5);
  EXPECT_EQ(dark_pixels(0, tools.y_local(93), left_of_ticks, tools.y_local(87)), 0);
  EXPECT_EQ(dark_pixels(0, tools.y_local(13), left_of_ticks, tools.y_local(7)), 0);
  // Right of the axis there is nothing but the axis itself.
  EXPECT_EQ(dark_pixels(tools.x_local(51), 0, 199, 199), 0);
}

TEST_F(CanvasToolsTest, a_short_axis_still_gets_one_label_and_switched_off_parts_are_grey) {
  // South axis along y = 50 from x = 0 to 15 with majors every 10: one label at 10.
  draw([&] { tools.South_Axis(true, black, 1, 2, 50, 0, 15, 5, 10, TOvCanvasTools::ticks_none, true, 0); });
  EXPECT_GT(dark_pixels(0, tools.y_local(50) + 1, tools.x_local(25), 199), 5);

  // Labels off: the colour is ignored and they are silver; the axis off is drawn dotted in silver.
  image.fill(Qt::white);
  draw([&] { tools.South_Axis(false, black, 1, 2, 50, 0, 90, 5, 20, TOvCanvasTools::ticks_none, false, 255); });
  EXPECT_EQ(dark_pixels(0, 0, 199, 199), 0);
  int silver = 0, red = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const QColor c = image.pixelColor(x, y);
      silver += c == QColor(192, 192, 192);
      red += c.red() > 200 && c.green() < 80;
    }
  EXPECT_GT(silver, 20);
  EXPECT_EQ(red, 0);
}

TEST_F(CanvasToolsTest, panels_grid_lines_and_rectangles) {
  draw([&] {
    tools.Panel({10, 10}, {40, 10}, {40, 40}, {10, 40}, 255);
    tools.Horizontals(true, black, 60, 90, 60, 90, 10);
    tools.Rectangle(black, 5, 50, 95, 95);
  });
  EXPECT_EQ(image.pixelColor(tools.x_local(25), tools.y_local(25)), QColor(255, 0, 0));
  EXPECT_TRUE(dark(image, tools.x_local(10), tools.y_local(25)));
  for (double y : {60.0, 70.0, 80.0, 90.0}) EXPECT_TRUE(dark(image, tools.x_local(75), tools.y_local(y))) << y;
  EXPECT_FALSE(dark(image, tools.x_local(75), tools.y_local(65)));
  EXPECT_TRUE(dark(image, tools.x_local(5), tools.y_local(70)));
  EXPECT_TRUE(dark(image, tools.x_local(50), tools.y_local(95)));
}

}  // namespace
