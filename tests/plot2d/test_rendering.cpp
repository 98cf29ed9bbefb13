/*
 * Draws plots on a page where one unit is one pixel and checks that the objects land where their
 * coordinates say. Build and Build_Kinds fill the fixture's plot and are called by the tests that
 * need them, so the other tests start without those objects. Solid shapes are probed at single
 * pixels through Device, while text, symbols and patterns are checked by counting pixels in a box,
 * as their exact shape is not fixed. The PNG or the in-memory image carries most checks; the SVG
 * is drawn again by Qt and probed at nearly the same points, and the PDF is checked by its first
 * bytes and, in one test, its size.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "core/ov_memory_stream.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "plot2d/render/qpainter_surface.h"
#include "plot2d/sc_text.h"
#include "plot_fixture.h"

using ov_test::pixel_color;
using ov_test::PlotTest;
using ov_test::read_file;

namespace {

constexpr TColor Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, Yellow = 0x00FFFF, DarkGreen = 0x008000;

// One plot unit is one pixel: the page shows 0 .. 400 by 0 .. 300 at 100
// pixels per inch and 100 units per inch; plot y = 299 - device y.
TPlotPage Unit_Page() {
  // The values must agree for a unit to stay a pixel: 400 units / 100 units per inch * 100 pixels
  // per inch = 400 pixels. Device and the literal pixel boxes in the tests rely on this.
  TPlotPage page;
  page.View = Make_Rectangle(0, 0, 400, 300);
  page.Width = 400;
  page.Height = 300;
  page.Dpi = 100;
  page.X_Scale = page.Y_Scale = 100;
  return page;
}

// Turns a plot position into a pixel: x is rounded up, y is cut to a whole number and flipped.
// (100, 250) gives column 100, row 49, and (50.2, 50.2) gives column 51, row 249. A y of 300 would
// give row -1, outside the picture.
QPoint Device(double x, double y) { return QPoint(static_cast<int>(std::ceil(x)), 300 - static_cast<int>(y) - 1); }

// Both edges of the area are included. An area built from two points needs its top left corner
// first, which in plot units is the larger y; with the corners swapped the loops do not run and
// the count is 0, so a check for 0 would pass without looking at a pixel.
int Count_Colour(const QImage& image, const QRect& area, TColor color) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (pixel_color(image, x, y) == color) ++count;
  return count;
}

int Count_Dark(const QImage& image, const QRect& area) {
  int count = 0;
  // The grey limit catches the half-blended pixels of smoothed text. Pure red (grey 87) and pure
  // blue (39) fall below it as well, so an area for counting text should hold neither.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 100) ++count;
  return count;
}

}  // namespace

class RenderTest : public PlotTest {
 protected:
  // Filled by save_text in Build and meaningless before that call.
  Rectangle_Type text_bounds{};

  void Build() {
    // A pen 5 pixels thick on y = 250 reaches from 248 to 252, which is why the edge probe at 252
    // expects red.
    plot->Save_Line(0, Make_LType(Red, 5, psSolid), 20, 250, 180, 250, true);
    plot->save_arrow_ex(0, Make_LType(Blue, 1, psSolid), true, 60, 30, false, Green, 20, 200, 180, 200, true);
    // XyList is where points wait for the next save call that uses them. Each loop must stay
    // directly before its own save, or the points end up in another shape.
    for (const xy_type& p : {xy_type{20, 150}, xy_type{100, 150}, xy_type{180, 170}}) plot->XyList.Add(p);
    plot->save_polyline(0, Make_LType(DarkGreen, 3, psSolid), "", 0, 1, false, clWhite, 100, 0, 0, plNone, 1, 10, 14, 0,
                        true);
    for (const xy_type& p : {xy_type{220, 150}, xy_type{380, 150}, xy_type{380, 280}, xy_type{220, 280}})
      plot->XyList.Add(p);
    plot->save_polyfill(0, true, Yellow, true, Make_LType(0, 1, psSolid), false, 1, LType{}, 3, 100, true);
    for (const xy_type& p : {xy_type{220, 20}, xy_type{380, 20}, xy_type{380, 120}, xy_type{220, 120}})
      plot->XyList.Add(p);
    // Fill and border are both off here, so any blue inside this polygon comes from the pattern.
    plot->save_polyfill(0, false, clWhite, false, LType{}, true, 6, Make_LType(Blue, 1, psSolid), 0.5, 100, true);
    // An angle of 90 reads from left to right and 0 reads up the page. The call also returns the
    // text's bounds, which the test uses to find the ink.
    plot->save_text(0, 20, 100, 90, 30, 0, 0, 0, false, clWhite, "Hello", text_bounds, true);
  }
};

TEST_F(RenderTest, every_kind_lands_on_its_pixels_in_png_pdf_and_svg) {
  Build();
  const TPlotPage page = Unit_Page();
  const std::string png = file("plot.png").string(), pdf = file("plot.pdf").string(), svg = file("plot.svg").string();
  ASSERT_TRUE(Save_Plot_Png(*plot, png, page));
  ASSERT_TRUE(Save_Plot_Pdf(*plot, pdf, page));
  ASSERT_TRUE(Save_Plot_Svg(*plot, svg, page));

  const QImage image(QString::fromStdString(png));
  ASSERT_EQ(image.size(), QSize(400, 300));
  // The label does more than name a failure: the SVG loop below picks the probes to skip by words
  // in it.
  struct Probe {
    const char* what;
    QPoint at;
    TColor color;
  };
  const Probe probes[] = {
      {"thick line", Device(100, 250), Red},          {"thick line edge", Device(100, 252), Red},
      {"closed arrow head", Device(170, 203), Green}, {"arrow shaft", Device(100, 200), Blue},
      {"polyline", Device(60, 150), DarkGreen},       {"polygon fill", Device(300, 215), Yellow},
      {"polygon border", Device(300, 150), clBlack},  {"background", Device(100, 230), clWhite},
  };
  for (const Probe& p : probes) EXPECT_EQ(pixel_color(image, p.at.x(), p.at.y()), p.color) << p.what;
  EXPECT_GT(Count_Colour(image, QRect(Device(222, 118), Device(378, 22)), Blue), 200) << "pattern";
  // This strip lies between the pattern polygon, which ends at y = 120, and the yellow one, which
  // starts at 150. Blue here would mean the pattern is not clipped to its polygon.
  EXPECT_EQ(Count_Colour(image, QRect(Device(222, 140), Device(378, 130)), Blue), 0) << "pattern outside";
  // The larger y comes first because it is the upper row. The box is widened by a pixel on each
  // side when counting, since rounding can move ink just past the bounds.
  const QRect text_box(Device(text_bounds.X_Min, text_bounds.Y_Max), Device(text_bounds.X_Max, text_bounds.Y_Min));
  EXPECT_GT(Count_Dark(image, text_box.adjusted(-1, -1, 1, 1)), 150) << "text";
  EXPECT_EQ(Count_Dark(image, QRect(Device(20, 135), Device(200, 125))), 0) << "nothing beside the text";

  // The SVG draws the same picture.
  QSvgRenderer renderer(QString::fromStdString(svg));
  ASSERT_TRUE(renderer.isValid());
  QImage drawn(400, 300, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it is filled with white before the SVG is drawn over
  // it.
  drawn.fill(Qt::white);
  {
    // The inner block ends the painter before the picture is read.
    QPainter painter(&drawn);
    renderer.render(&painter);
  }
  for (const Probe& p : probes) {
    // The edge probe sits on the outermost row of the stroke, where a redrawn vector line may
    // blend with the background.
    if (std::string(p.what).find("edge") != std::string::npos) continue;
    EXPECT_EQ(pixel_color(drawn, p.at.x(), p.at.y()), p.color) << "svg " << p.what;
  }
  EXPECT_GT(Count_Dark(drawn, text_box.adjusted(-1, -1, 1, 1)), 100) << "svg text";

  const std::string pdf_bytes = read_file(pdf);
  // The PDF is not drawn again; its signature and a minimum size show that a document with some
  // content was written.
  EXPECT_EQ(pdf_bytes.substr(0, 5), "%PDF-");
  EXPECT_GT(pdf_bytes.size(), 2000u);
}

TEST_F(RenderTest, thin_lines_of_one_point_draw_a_dot_and_clear_lines_draw_nothing) {
  // Both ends fall on the same pixel, column 51 and row 249, so the line has no length on the page
  // and must still leave exactly one pixel.
  plot->Save_Line(0, Make_LType(Red, 1, psSolid), 50.2, 50.2, 50.4, 50.4, true);
  plot->Save_Line(0, Make_LType(Blue, 9, psSolid), 100.2, 50.2, 100.4, 50.4, true);
  plot->Save_Line(0, Make_LType(Green, 3, psClear), 150, 50, 250, 50, true);
  for (const xy_type& p : {xy_type{150, 60}, xy_type{250, 60}, xy_type{250, 90}}) plot->XyList.Add(p);
  plot->save_polyfill(0, false, clWhite, true, Make_LType(Green, 3, psClear), false, 1, LType{}, 3, 100, true);
  const QImage image = Render_Plot_Image(*plot, Unit_Page());
  EXPECT_EQ(Count_Colour(image, QRect(40, 240, 20, 20), Red), 1);
  const int disc = Count_Colour(image, QRect(90, 240, 20, 20), Blue);
  // With a 9 pixel pen the point becomes a round spot: more than a single row of 9 pixels, but
  // less than the 81 of a full square.
  EXPECT_GT(disc, 9);
  EXPECT_LT(disc, 60);
  // The box covers columns 140 to 259 and y from 40 to 99, so it holds both the clear line at y =
  // 50 and the clear border of the unfilled triangle from 60 to 90.
  EXPECT_EQ(Count_Colour(image, QRect(140, 200, 120, 60), Green), 0);
}

// A centred text with its baseline on the anchor: its ink sits above the
// anchor and around it left and right.
TEST_F(RenderTest, text_is_placed_by_its_alignment_and_rotated_by_its_angle) {
  Rectangle_Type rect;
  plot->save_text(0, 200, 150, 90, 40, 1, 2, 0, false, clWhite, "Mm", rect, true);
  plot->save_text(0, 60, 40, 0, 30, 0, 0, 0, false, clWhite, "Up", rect, true);
  const QImage image = Render_Plot_Image(*plot, Unit_Page());
  // The baseline is y = 150. The boxes start at 151 above and at 147 below, which leaves out the
  // rows where smoothed edges could spill over.
  const int above = Count_Dark(image, QRect(Device(150, 190), Device(250, 151)));
  EXPECT_GT(above, 200);
  EXPECT_EQ(Count_Dark(image, QRect(Device(150, 147), Device(250, 110))), 0);
  // Ink on both sides of x = 200 shows that the text is centred; text starting or ending at the
  // anchor would leave one half empty.
  EXPECT_GT(Count_Dark(image, QRect(Device(150, 190), Device(199, 151))), 50);
  EXPECT_GT(Count_Dark(image, QRect(Device(201, 190), Device(250, 151))), 50);
  // Reading upwards from (60, 40): the ink runs up the page, east of the anchor.
  EXPECT_GT(Count_Dark(image, QRect(Device(60, 80), Device(90, 41))), 50);
  // The box stops at x = 58, two pixels short of the anchor, so a smoothed edge does not count as
  // ink on the wrong side.
  EXPECT_EQ(Count_Dark(image, QRect(Device(20, 80), Device(58, 41))), 0);
}

// "%%v" lowers the next character and "%%^" raises it: drawn smaller, on a
// baseline moved by a share of the size, right after the character before
// it in the text's own font (no fixed-pitch columns, no gap).
TEST_F(RenderTest, markers_lower_and_raise_the_next_character) {
  // The rows and columns of the dark pixels in a box of the image.
  struct TInk {
    // The limits start inside out, so the first dark pixel sets all four. With no dark pixel
    // bottom stays -1, and the ASSERT_GT checks on the digits catch that.
    int top = 1 << 20, bottom = -1, left = 1 << 20, right = -1;
  };
  // Searches the full height of the columns from x0 up to but not including x1, so each text needs
  // a range of columns that no other text reaches into.
  auto ink = [](const QImage& image, int x0, int x1) {
    TInk found;
    for (int y = 0; y < image.height(); ++y)
      for (int x = x0; x < x1; ++x)
        if (qGray(image.pixel(x, y)) < 100) {
          found.top = std::min(found.top, y), found.bottom = std::max(found.bottom, y);
          found.left = std::min(found.left, x), found.right = std::max(found.right, x);
        }
    return found;
  };
  Rectangle_Type rect;
  plot->save_text(0, 40, 200, 90, 40, 0, 2, 0, false, clWhite, "m%%v2", rect, true);
  plot->save_text(0, 160, 200, 90, 40, 0, 2, 0, false, clWhite, "m%%^2", rect, true);
  // The same text without a marker is the yardstick for the digit's full height and its normal
  // distance from the m.
  plot->save_text(0, 280, 200, 90, 40, 0, 2, 0, false, clWhite, "m2", rect, true);
  const QImage image = Render_Plot_Image(*plot, Unit_Page());
  // The m, then the digit after it: the first ink right of the m's.
  const TInk m = ink(image, 38, 74), plain = ink(image, 278, 314);
  // The digit's range begins one column after the last ink of its own m, so it does not depend on
  // the width of the font's letters.
  const TInk full_digit = ink(image, plain.right + 1, plain.right + 40);
  const TInk lowered = ink(image, m.right + 1, m.right + 40);
  ASSERT_GT(full_digit.bottom, 0);
  ASSERT_GT(lowered.bottom, 0);
  // 40 pixels high: the digit's baseline 8 pixels lower, the digit 0.7 as tall.
  EXPECT_NEAR(lowered.bottom - m.bottom, 8, 2);
  EXPECT_NEAR(lowered.bottom - lowered.top, 0.7 * (full_digit.bottom - full_digit.top), 2);
  // Right after the m, as close as the plain digit of "m2" is.
  EXPECT_LE(lowered.left - m.right, full_digit.left - plain.right + 1) << "the digit follows the m";
  const TInk raised_m = ink(image, 158, 194);
  const TInk raised = ink(image, raised_m.right + 1, raised_m.right + 40);
  ASSERT_GT(raised.bottom, 0);
  // Raised 14 pixels: its foot well above the baseline, its top above the m.
  EXPECT_NEAR(raised_m.bottom - raised.bottom, 14, 2);
  // A smaller row is higher on the page, so the raised digit sticks out above the m.
  EXPECT_LT(raised.top, raised_m.top);
}

// Each of the other kinds on its own part of the unit page.
class RenderKindsTest : public RenderTest {
 protected:
  void Build_Kinds() {
    plot->save_circle(0, 40, 250, 20, true, Green, true, Make_LType(0, 1, psSolid), true);
    plot->Save_Symbol(0, Make_LType(Blue, 2, psSolid), 110, 250, 1, 30, 30, 0, true);
    plot->save_rectangle(0, Make_LType(0, 1, psSolid), Make_Rectangle(150, 220, 200, 280), true, Yellow, false, 1,
                         LType{}, 3, 100, true);
    // The grid begins at 210, yet the probes expect a line at x = 240 and white at (230, 250).
    // Counting 20 or 40 from the edge would put a line through that white point, so lines must
    // fall on multiples of the spacing.
    plot->save_grid(0, 210, 290, 210, 290, 20, 40, 20, 40, false, false, false, true, LType{}, LType{},
                    Make_LType(Blue, 1, psSolid), LType{}, false, true);
    // Row 0 of the picture is its top row. Stretched over 60 x 60 units, each pixel becomes a 30 x
    // 30 block, and the probes look well inside each block.
    TOvGraphic picture(2, 2);
    picture.Set_Pixel(0, 0, Red);
    picture.Set_Pixel(1, 0, Green);
    picture.Set_Pixel(0, 1, Blue);
    picture.Set_Pixel(1, 1, Yellow);
    const std::string png = Png_Bytes(picture);
    TOVMemoryStream bytes("test", "picture");
    // The length is passed explicitly because PNG data contains zero bytes.
    bytes.Write(png.data(), static_cast<std::int64_t>(png.size()));
    plot->save_raster_b(0, "", 320, 220, 380, 280, false, TRect{-1, 0, 0, 0}, false, LType{}, true, bytes, 100, -1,
                        true);
    plot->save_triangle_fill(20, 120, 80, 120, 50, 180, Red, 0);
    plot->save_quad_fill(100, 120, 100, 170, 150, 170, 150, 120, Blue, 0);
    // The two triangles form one square in which the third value rises from 0 at x = 170 to 10 at
    // x = 230. At x = 175 it is 0.8, in the green band from 0 to 5, and at x = 225 it is 9.2, in
    // the yellow band from 5 to 10. They must be added before save_colorcon.
    plot->TriangleList.Add({170, 120, 0}, {230, 120, 10}, {170, 180, 0});
    plot->TriangleList.Add({230, 120, 10}, {230, 180, 10}, {170, 180, 0});
    plot->save_colorcon(0, 0, 10, 3, 5, 0, 0, 0, 0, 0, 0, 0, 1, "", {{0, 5, Green}, {5, 10, Yellow}}, false, 0, false,
                        0, false, 0, 0, 100, true);
    plot->save_scalebar(0, 250, 160, 380, 160, 0, 100, false, 0, 0, Make_LType(0, 2, psSolid), 0, false, clWhite, true,
                        "", 8, true, 4, true, 10, 50, 0, false, clWhite, 8, true, "", true, false, 0, false, 1, true);
    // Table cells and, below, pattern legend items are staged in lists like the points, so each
    // Add comes before the save call that uses it.
    plot->TextTableList.Add("Well", "MW-1");
    plot->save_text_table(0, 20, 20, 120, 80, true, Make_LType(0, 1, psSolid), false, "", 0, false, LType{}, true,
                          LType{}, 0, 0, 2, 0, true);
    plot->PatLegendList.AddItem(Yellow, 0, 0, 1, 1, "Sand");
    plot->save_pattern_legend(0, 140, 20, 240, 80, true, true, Make_LType(0, 1, psSolid), false, "", false, 60, 20, 20,
                              2, 2, 2, 2, false, true);
    plot->save_color_legend(0, 260, 10, 390, 100, true, LType{}, false, "", 60, 20, 20, 2, 2, 2, 2, 0, 1, 2, 1, Red,
                            Blue, 0, 0, 0, 0, 0, 1, "", {}, false, LType{}, false, LType{}, false, true, 0, "", "", true);
  }
};

TEST_F(RenderKindsTest, shapes_fills_pictures_bars_and_legends_land_on_their_pixels) {
  Build_Kinds();
  const TPlotPage page = Unit_Page();
  const std::string png = file("kinds.png").string(), pdf = file("kinds.pdf").string(),
                    svg = file("kinds.svg").string();
  ASSERT_TRUE(Save_Plot_Png(*plot, png, page));
  ASSERT_TRUE(Save_Plot_Pdf(*plot, pdf, page));
  ASSERT_TRUE(Save_Plot_Svg(*plot, svg, page));
  const QImage image(QString::fromStdString(png));
  struct Probe {
    const char* what;
    QPoint at;
    TColor color;
  };
  // The points keep clear of neighbouring shapes, as every kind has its own part of the page. An
  // object added to Build_Kinds must not cover any of them, including the white ones.
  const Probe probes[] = {
      {"circle fill", Device(40, 250), Green},
      {"circle outline", Device(40, 270), clBlack},
      {"outside the circle", Device(62, 272), clWhite},
      {"rectangle fill", Device(175, 250), Yellow},
      {"rectangle outline", Device(175, 220), clBlack},
      {"grid line", Device(240, 250), Blue},
      {"between grid lines", Device(230, 250), clWhite},
      {"raster top left", Device(330, 270), Red},
      {"raster top right", Device(370, 270), Green},
      {"raster bottom left", Device(330, 230), Blue},
      {"raster bottom right", Device(370, 230), Yellow},
      {"triangle fill", Device(50, 140), Red},
      {"quad fill", Device(125, 145), Blue},
      {"colour fill, low band", Device(175, 150), Green},
      {"colour fill, high band", Device(225, 150), Yellow},
      {"scale bar", Device(300, 160), clBlack},
      {"pattern legend cell", Device(160, 50), Yellow},
      {"colour legend, true cell", Device(270, 70), Blue},
      {"colour legend, false cell", Device(270, 40), Red},
  };
  for (const Probe& p : probes) EXPECT_EQ(pixel_color(image, p.at.x(), p.at.y()), p.color) << p.what;
  // The symbol's strokes are not tied to known pixels, so a few blue ones anywhere in its box are
  // enough.
  EXPECT_GT(Count_Colour(image, QRect(Device(95, 265), Device(125, 235)), Blue), 10) << "symbol";
  EXPECT_GT(Count_Dark(image, QRect(Device(250, 166), Device(380, 140))), 80) << "scale bar ticks and labels";
  EXPECT_GT(Count_Dark(image, QRect(Device(22, 78), Device(118, 22))), 100) << "text table";
  EXPECT_GT(Count_Dark(image, QRect(Device(190, 78), Device(238, 22))), 50) << "pattern legend caption";
  EXPECT_GT(Count_Dark(image, QRect(Device(300, 98), Device(388, 12))), 50) << "colour legend labels";

  QSvgRenderer renderer(QString::fromStdString(svg));
  ASSERT_TRUE(renderer.isValid());
  QImage drawn(400, 300, QImage::Format_ARGB32);
  drawn.fill(Qt::white);
  {
    QPainter painter(&drawn);
    renderer.render(&painter);
  }
  for (const Probe& p : probes) {
    // Outlines are one pixel wide and may blend with their surroundings when the SVG is drawn
    // again. The label decides, so a new probe on a thin outline needs this word in its name.
    if (std::string(p.what).find("outline") != std::string::npos) continue;
    EXPECT_EQ(pixel_color(drawn, p.at.x(), p.at.y()), p.color) << "svg " << p.what;
  }
  EXPECT_EQ(read_file(pdf).substr(0, 5), "%PDF-");
}
