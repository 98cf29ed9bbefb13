/*
 * Checks how plot units become device pixels, how shapes come out on the page, and how a plot
 * manages its items and coordinate system. Mapping and symbol cases read numbers from a recording
 * surface, while circle and triangle cases paint a real image through TImageSurface and sample its
 * pixels. The remaining cases use the fixture's plot. The painter must be ended before pixels are
 * read.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

#include "core/value_lists.h"
#include "plot2d/coordinate_dialog.h"
#include "plot2d/render/qpainter_surface.h"
#include "plot_fixture.h"
#include "recording_surface.h"

using ov_test::pixel_color;
using ov_test::PlotTest;
using ov_test::TRecordingSurface;

// With 100 dots per inch, x = 0.5 rounds up to 1. A y of 100.9 is cut to 100 and counted up from
// the bottom row, giving 999 - 100 = 899.
TEST(output_surface, plot_units_map_to_pixels_rounding_x_up_and_truncating_y) {
  TRecordingSurface surface;
  surface.HDpi = surface.VDpi = 100;
  surface.PageHeight = 1000;
  EXPECT_EQ(surface.x_local(0), 0);
  EXPECT_EQ(surface.x_local(0.5), 1);
  EXPECT_EQ(surface.y_local(0), 999);
  EXPECT_EQ(surface.y_local(100), 899);
  EXPECT_EQ(surface.y_local(100.9), 899);
  surface.Margin.Bottom = 10;
  surface.horz_offset = 1;
  // The bottom margin lifts everything by 10 rows, and a horizontal offset of 1 inch adds 100
  // pixels.
  EXPECT_EQ(surface.y_local(0), 989);
  EXPECT_EQ(surface.x_local(0), 100);
  const xy_type points[] = {{0, 0}, {-0.5, 0.5}, {5, 5}, {4.5, 5.9}, {0, 0}};
  std::uint32_t count = 5;
  // Neighbouring points that land on one pixel collapse: the first two both give (100, 989) and
  // the next two (105, 984). The last point is (100, 989) again but is kept, since its neighbour
  // differs. The count is passed in and updated to 3.
  EXPECT_EQ(surface.GlobalToLocal(points, count).size(), 3u);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(surface.Scale_To_Device_DPI(3), 3);  // 100 / 96 of 3, rounded
  EXPECT_EQ(surface.Scale_To_Device_DPI(24), 25);
  // A large size is held below the full 6000 rows, while a small one gets all of its 600.
  EXPECT_EQ(Blended_Tile_Rows(10000, 6000), 4915);
  EXPECT_EQ(Blended_Tile_Rows(1000, 600), 600);
}

TEST_F(PlotTest, symbols_keep_their_shape_under_vertical_exaggeration) {
  TRecordingSurface surface(std::make_shared<ov_test::TFixedMeasurer>(), symbol_file());
  // Plots the symbol at the origin and returns its largest distance from it in x and in y, in plot
  // units.
  auto extent = [&](double angle) {
    surface.calls.clear();
    surface.plot_symbol(0, {0, 0}, LType{}, 34, 10, 10, angle);
    double width = 0, height = 0;
    for (const auto& line : surface.Of("line"))
      for (const xy_type& p : line.points) {
        width = std::max(width, std::fabs(p.x));
        height = std::max(height, std::fabs(p.y));
      }
    return std::make_pair(width, height);
  };
  const auto plain = extent(0);
  ASSERT_GT(plain.second, 0);
  surface.VertExag = 2;
  const auto flat = extent(0);
  EXPECT_NEAR(flat.first, plain.first, 1E-9);
  // Exaggeration stretches y on the page by 2, so the height in plot units must be halved to look
  // the same.
  EXPECT_NEAR(flat.second, plain.second / 2, 1E-9);
  const auto upright = extent(90);  // the symbol's x axis points north
  // Turned to 90, the symbol's width lies along y, so now the width is halved. The correction
  // therefore belongs after the rotation.
  EXPECT_NEAR(upright.second, plain.first / 2, 1E-9);
  surface.calls.clear();
  surface.VertExag = 1;
  surface.plot_symbol(0, {0, 0}, LType{}, 999, 10, 10, 0);  // a symbol without segments: a dot
  ASSERT_EQ(surface.Of("line").size(), 1u);
  EXPECT_EQ(surface.Of("line")[0].points[0].x, surface.Of("line")[0].points[1].x);
}

namespace {

// A surface drawing on a 200 x 200 image, one plot unit a pixel.
struct TImageSurface {
  QImage image{200, 200, QImage::Format_RGB32};
  QPainter painter;
  TQPainterSurface surface{"", ""};

  TImageSurface() {
    // 3937 dots per metre is 100 per inch, which with 100 plot units per inch makes one unit one
    // pixel.
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    image.fill(Qt::white);
    painter.begin(&image);
    surface.Set_Current_Canvas(&painter);
    surface.X_Scale = surface.Y_Scale = 100;
  }
  // Image rows count downwards, so y is flipped to let tests use plot directions.
  int at(int x, int y) { return pixel_color(image, x, 199 - y); }
};

}  // namespace

TEST(output_surface, circles_stay_round_on_the_page) {
  TImageSurface t;
  t.surface.VertExag = 2;
  // 50 units per inch gives two pixels per unit in y, which puts the centre y = 50 at row 100.
  // Were the radius scaled too, the circle would reach 80 pixels up and fill row 145.
  t.surface.Y_Scale = 50;
  t.surface.plot_circle(0, {100, 50}, 40, true, 0x00FF00, true, Make_LType(0, 1, psSolid));
  t.painter.end();
  EXPECT_EQ(t.at(100, 100), 0x00FF00);  // the centre, y doubled on the page
  EXPECT_EQ(t.at(100, 135), 0x00FF00);
  EXPECT_EQ(t.at(100, 145), 0xFFFFFF);  // 40 pixels up is the rim
  EXPECT_EQ(t.at(65, 100), 0x00FF00);
  EXPECT_EQ(t.at(145, 100), 0xFFFFFF);
}

TEST(output_surface, colour_contour_triangles_leave_out_the_transparent_colour) {
  TColorTriangles triangles;
  triangles.push_back(TTriangle::Create(10, 10, 90, 10, 10, 90, 0xFF0000, 0));
  triangles.push_back(TTriangle::Create(110, 10, 190, 10, 110, 90, 0xFFFFFF, 0));
  triangles.push_back(TTriangle::Create(10, 110, 90, 110, 10, 190, 0x0000FF, 0));
  const Rectangle_Type r = triangles.GetBounds();
  // Full and half opacity are both tried, as the transparent colour has to be left out either way.
  for (const std::uint8_t opacity : {std::uint8_t{100}, std::uint8_t{50}}) {
    TImageSurface t;
    t.image.fill(Qt::black);
    t.surface.plot_colorcon_triangles(0, triangles, opacity, 0xFFFFFF, r);
    t.painter.end();
    EXPECT_EQ(t.at(130, 30), 0) << int(opacity);  // the white triangle is not drawn
    if (opacity == 100) {
      EXPECT_EQ(t.at(30, 30), 0xFF0000);
    } else {
      // Plot colours hold blue in the high byte, so 0xFF0000 shows up as blue. Row 169 is y = 30
      // flipped, and half of 255 is about 128.
      EXPECT_NEAR(qBlue(t.image.pixel(30, 169)), 128, 2);  // half of blue over black
      EXPECT_EQ(qRed(t.image.pixel(30, 169)), 0);
    }
  }
  TImageSurface all;
  all.image.fill(Qt::black);
  // -1 matches none of the colours, so the white triangle is drawn.
  all.surface.plot_colorcon_triangles(0, triangles, 100, -1, r);
  all.painter.end();
  EXPECT_EQ(all.at(130, 30), 0xFFFFFF);
}

TEST_F(PlotTest, the_coordinate_dialog_gets_the_extents_and_returns_the_choices) {
  // Static because a lambda without captures can still write to it.
  static std::string summary;
  plot->Save_Line(0, LType{}, 1.5, 2, 1000.25, 3000, true);
  EXPECT_FALSE(plot->SetCoordinates());  // no dialog installed: says so
  ASSERT_FALSE(messages.requests.empty());
  Set_Coordinate_System_Dialog_Face([](TCoordinateDialogValues& values, const std::string& text) {
    summary = text;
    values.diagram = scMap;
    values.xy_units = XY_UTM_Feet;
    values.depth_units = Linear_Feet;
    values.utm_zone = 13;
    return true;
  });
  EXPECT_TRUE(plot->SetCoordinates());
  // The dialog hook is shared by the whole program, so it is removed again to keep it out of later
  // tests.
  Set_Coordinate_System_Dialog_Face(nullptr);
  EXPECT_EQ(summary, "Easting Range: 1.50 to 1000.25\rNorthing Range: 2.00 to 3000.00");
  EXPECT_EQ(plot->Header().Diagram, scMap);
  EXPECT_EQ(plot->Header().CoordinateSystem.FCoordUnits, XY_UTM_Feet);
  EXPECT_EQ(plot->Header().CoordinateSystem.FUTMZone, 13);
}

TEST_F(PlotTest, list_maintenance_follows_ownership) {
  plot->Save_Line(0, LType{}, 0, 0, 1, 1, true);
  const std::int64_t faults = plot->Layer_Number("Faults");
  plot->Save_Line(faults, LType{}, 2, 2, 3, 3, true);
  plot->Save_Line(faults, LType{}, 4, 4, 5, 5, true);

  TGPrime selection;
  selection.Append_Item(plot->Item(0));
  selection.Append_Item(plot->Item(2));
  // UpdateList reduces the plot to the items in the selection. The middle line goes, and the one
  // starting at (4, 4) moves up to index 1.
  plot->UpdateList(selection);
  ASSERT_EQ(plot->Count(), 2);
  EXPECT_EQ(plot->Item(1)->GetVertex(0).x, 4);

  // Deleting a layer also deletes the items on it, here the second of the two left.
  plot->DeleteLayer(plot->Header().FindLayer("Faults"));
  EXPECT_EQ(plot->Count(), 1);
  EXPECT_EQ(plot->Header().FindLayer("Faults"), nullptr);

  auto copy = New_Plot();
  // Assign hands the items over instead of duplicating them: the source stops being the owner and
  // each item's Parent must point to the copy.
  copy->Assign(*plot);
  EXPECT_FALSE(plot->PrimaryOwner);
  ASSERT_EQ(copy->Count(), 1);
  EXPECT_EQ(copy->Item(0)->Parent, copy.get());
  EXPECT_EQ(copy->Header().Layers.size(), 1u);
  plot.reset();  // no longer the owner: the items live on in the copy
  EXPECT_EQ(copy->Item(0)->GetVertex(1).x, 1);
  double x0, y0, x1, y1;
  copy->GetExtents(x0, y0, x1, y1);
  EXPECT_EQ(x1, 1);
}
