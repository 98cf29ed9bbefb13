/*
 * Checks triangle and quad fills: how a triangle is cut into colour bands, what a colour fill
 * paints, and how fills handle extents, clipping, moving and saving. Triangles are first staged in
 * the plot's TriangleList; save_colorcon then takes them over into one fill item and leaves the
 * list empty. Painting goes to a recording surface, whose calls the tests read back for colour and
 * opacity. The cutting function and the hill shading are tested directly, without a plot.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/angles.h"
#include "plot2d/clip_orv.h"
#include "plot2d/ov_writer.h"
#include "plot2d/sc_color_fill.h"
#include "plot2d/sc_triangle_fill.h"
#include "plot_fixture.h"
#include "recording_surface.h"

using ov_test::PlotTest;
using ov_test::TRecordingSurface;

namespace {

// Red sits in the low byte and blue in the high one, so red is the plain number 255, which the
// direct colour case below relies on.
constexpr TColor Red_fill_primitives = 0x0000FF, Green_fill_primitives = 0x00FF00, Blue_fill_primitives = 0xFF0000;

struct TFillPlot {
  // surface must stay declared before plot: members are initialised in this order, and plot's
  // constructor is given the pointer.
  TRecordingSurface* surface;
  TGPrime plot;

  TFillPlot() : surface(new TRecordingSurface), plot(surface, true) { plot.save_layer("Default", true, false, 0); }

  // A colour fill of the triangles with a table of custom intervals.
  TSCColorFill* Fill(std::initializer_list<triangle_item_type> triangles, std::int32_t scheme,
                     const TColorfill_Array& table, std::int32_t opacity = 100, bool low_filter = false,
                     double low_cutoff = 0, double interval = 1) {
    for (const triangle_item_type& t : triangles) plot.TriangleList.Add(t.p1, t.p2, t.p3);
    plot.save_colorcon(0, 0, 10, scheme, interval, Red_fill_primitives, Blue_fill_primitives, 0, 0, 0, 0, 0, 1, "", table, low_filter, low_cutoff,
                       false, 0, false, 0, 0, opacity, true);
    // The fill just saved is the last item; the cast gives null if that item is of another type.
    return dynamic_cast<TSCColorFill*>(plot.Item(plot.Count() - 1));
  }
  std::vector<TRecordingSurface::TCall> Drawn() {
    // Earlier calls are dropped so that the result holds a single drawing pass.
    surface->calls.clear();
    plot.DrawObjects();
    return surface->Of("triangle");
  }
};

double Area(const TTriangle& t) {
  // Half the cross product of two sides, without its sign, so the order of the corners does not
  // matter.
  return std::fabs((t.p2.x - t.p1.x) * (t.p3.y - t.p1.y) - (t.p3.x - t.p1.x) * (t.p2.y - t.p1.y)) / 2;
}

// z of the plane through the triangle at (x, y).
double Plane_Z(const triangle_item_type& t, double x, double y) {
  // The normal (nx, ny, nz) is the cross product of two sides. nz is twice the signed area in
  // plan, so the corners must not lie on one line in plan, or the division is by zero.
  const double ax = t.p2.X - t.p1.X, ay = t.p2.Y - t.p1.Y, az = t.p2.Z - t.p1.Z;
  const double bx = t.p3.X - t.p1.X, by = t.p3.Y - t.p1.Y, bz = t.p3.Z - t.p1.Z;
  const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
  return t.p1.Z - (nx * (x - t.p1.X) + ny * (y - t.p1.Y)) / nz;
}

}  // namespace

TEST(fill_primitives, a_triangle_is_cut_into_the_fragments_of_each_band) {
  struct Case {
    const char* what;
    double z1, z2, z3, lo, hi;
    std::size_t fragments;
  };
  // For z of 0, 5 and 10 and a band of 2 to 8, both tips are cut off and the middle corner stays,
  // which leaves five sides and so three triangles. With the middle corner at 1 or 9 four sides
  // remain, hence two. A flat triangle on a level belongs to both neighbouring bands, while a
  // sloping one that only touches the upper bound with its lowest corner gives nothing.
  const Case cases[] = {
      {"inside", 2, 5, 8, 0, 10, 1},
      {"corner on the lower bound", 0, 5, 8, 0, 10, 1},
      {"lowest corner on the upper bound", 10, 12, 15, 0, 10, 0},
      {"flat on a level, lower band", 10, 10, 10, 0, 10, 1},
      {"flat on a level, upper band", 10, 10, 10, 10, 20, 1},
      {"below the band", 0, 1, 2, 5, 10, 0},
      {"middle corner inside", 0, 5, 10, 2, 8, 3},
      {"middle corner below", 0, 1, 10, 2, 8, 2},
      {"middle corner above", 0, 9, 10, 2, 8, 2},
      {"top cut, middle below the level", 0, 1, 10, 0, 5, 2},
      {"top cut, middle above the level", 0, 9, 10, 0, 5, 1},
      {"bottom cut, middle above the level", 0, 9, 10, 5, 10, 2},
      {"bottom cut, middle below the level", 0, 1, 10, 5, 10, 1},
  };
  for (const Case& c : cases) {
    TColorTriangles fragments;
    Cut_Triangle_At_Interval({{0, 0, c.z1}, {10, 0, c.z2}, {0, 10, c.z3}}, c.lo, c.hi, Green_fill_primitives, fragments);
    EXPECT_EQ(fragments.size(), c.fragments) << c.what;
    for (const TTriangle& p : fragments) {
      EXPECT_EQ(p.color, Green_fill_primitives);
      // Each fragment carries the band's upper bound as its z, not a height of its own.
      EXPECT_EQ(p.z, c.hi);
    }
  }

  // Bands that partition the range cover the triangle exactly, each fragment
  // within its band, whatever order the corners come in.
  const triangle_item_type t{{0, 10, 3}, {10, 0, 10}, {0, 0, 0}};
  double total = 0;
  // Five bands of 2 cover 0 to 10. If the fragments stay inside their bands and their areas add up
  // to 50, the area of the right triangle with sides of 10, no part is missing or covered twice.
  for (double lo = 0; lo < 10; lo += 2) {
    TColorTriangles fragments;
    Cut_Triangle_At_Interval(t, lo, lo + 2, Green_fill_primitives, fragments);
    for (const TTriangle& p : fragments) {
      total += Area(p);
      for (const xy_type& v : {p.p1, p.p2, p.p3}) {
        const double z = Plane_Z(t, v.x, v.y);
        EXPECT_GE(z, lo - 1E-9);
        EXPECT_LE(z, lo + 2 + 1E-9);
      }
    }
  }
  EXPECT_NEAR(total, 50, 1E-9);
}

TEST(fill_primitives, colour_fills_paint_each_interval_in_its_colour) {
  const TColorfill_Array two = {{0, 5, Green_fill_primitives}, {5, 10, Blue_fill_primitives}};
  const triangle_item_type whole{{0, 0, 1}, {10, 0, 2}, {0, 10, 3}};
  const triangle_item_type across{{0, 0, 1}, {10, 0, 9}, {0, 10, 9}};
  {
    TFillPlot t;
    t.Fill({whole}, 3, two);
    const auto drawn = t.Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].color, Green_fill_primitives);
    // The recorder keeps the opacity in size.
    EXPECT_EQ(drawn[0].size, 100);
  }
  {
    TFillPlot t;  // a contour interval of 0 draws nothing
    t.Fill({whole}, 3, two, 100, false, 0, 0);
    EXPECT_TRUE(t.Drawn().empty());
  }
  {
    TFillPlot t;  // partly transparent: every fragment in one pass, at that opacity
    t.Fill({across}, 3, two, 40);
    const auto drawn = t.Drawn();
    // z is 1 at one corner and 9 at the other two. Below 5 lies a single triangle; above 5 four
    // sides remain, which make two.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].color, Green_fill_primitives);
    EXPECT_EQ(drawn[1].color, Blue_fill_primitives);
    EXPECT_EQ(drawn[2].size, 40);
  }
  {
    TFillPlot t;  // the low filter skips an interval that begins below the cut-off
    t.Fill({across}, 3, two, 100, true, 1);
    const auto drawn = t.Drawn();
    // The first interval begins at 0, below the cut-off of 1, so the two blue fragments are what
    // is left.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].color, Blue_fill_primitives);
  }
  {
    TFillPlot t;  // Boolean: -0.5 to 1.5 whatever the range says
    t.Fill({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{5, 5, 1}, {6, 5, 1}, {5, 6, 1}}}, 2, {}, 100, false, 0, 1000);
    const auto drawn = t.Drawn();
    // Heights 0 and 1 get the first and the last colour even with an interval of 1000.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].color, Red_fill_primitives);
    EXPECT_EQ(drawn[1].color, Blue_fill_primitives);
  }
  {
    TFillPlot t;  // direct colours: the second corner's z is the colour
    t.Fill({{{0, 0, 300}, {1, 0, 255}, {0, 1, 7}}}, 11, {});  // staging orders the corners by z
    const auto drawn = t.Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    // Ordered by z the corners are 7, 255 and 300, so the middle one gives 255, which is red.
    EXPECT_EQ(drawn[0].color, Red_fill_primitives);
  }
}

TEST_F(PlotTest, a_colour_fill_with_one_stray_elevation_says_so_and_draws_nothing) {
  // A grid with one node of 1E308: the fill's range runs up to it.
  TFillPlot t;
  // At an interval of 10, a range up to 1E308 would need about 1E307 bands, far over the limit of
  // 10,000.
  t.plot.TriangleList.Add({0, 0, 1}, {10, 0, 2}, {0, 10, 1E308});
  t.plot.save_colorcon(0, 1, 1E308, 0, 10, Red, Blue, Green, Blue, 0, 0, 0, 1, "", {}, false, 0, false, 0, false, 0, 0,
                       100, true);
  EXPECT_TRUE(t.Drawn().empty());
  ASSERT_FALSE(box_texts().empty());
  EXPECT_NE(box_texts()[0].find("would need more than 10,000 colour bands"), std::string::npos) << box_texts()[0];
}

TEST(fill_primitives, hill_shading_brightens_faces_toward_the_light) {
  THillShade shade;
  // Adding 180 turns the azimuth where the light stands, 315, into the opposite bearing, 135.
  shade.light = Azimuth_To_Math_Angle(315 + 180);
  shade.intensity = 1;
  shade.z_min = -1;
  shade.z_range = 2;
  shade.diagonal = 10;
  struct Case {
    const char* what;
    triangle_item_type face;
    std::int32_t offset;
  };
  // A face turned to the light is raised by 256 and one turned away is lowered as much. A
  // horizontal face gets -181, about -256 * 0.707, so flat ground is darkened too.
  const Case cases[] = {
      {"dipping toward 315", {{0, 0, 0}, {1, 0, 1}, {0, 1, -1}}, 256},
      {"dipping toward 135", {{0, 0, 0}, {1, 0, -1}, {0, 1, 1}}, -256},
      {"horizontal", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, -181},
  };
  for (const Case& c : cases) EXPECT_EQ(shade.Offset(c.face), c.offset) << c.what;
}

TEST(fill_primitives, extents_clipping_and_moving_follow_the_triangles) {
  TFillPlot t;
  TSCColorFill* fill = t.Fill({{{10, 0, 1}, {5, 3, 1}, {0, 6, 1}}, {{20, 0, 1}, {30, 0, 1}, {20, 5, 1}}}, 3,
                              {{0, 5, Green_fill_primitives}});
  EXPECT_EQ(fill->fBounds.X_Min, 0);
  EXPECT_EQ(fill->fBounds.X_Max, 30);
  EXPECT_EQ(fill->fBounds.Y_Max, 6);
  ASSERT_EQ(fill->Count(), 2);
  // The two vertices are opposite corners of the fill's extent, not corners of a triangle: 30 is
  // the largest x of both triangles.
  EXPECT_EQ(fill->Vertices()[1].x, 30);
  EXPECT_EQ(fill->SizeHit(0, 0, {1, 1}), -1);
  EXPECT_EQ(t.plot.TriangleList.Population(), 0);

  TClipOrv all;
  all.ClipRect = Make_Rectangle(-1, -1, 31, 7);
  EXPECT_TRUE(fill->Clip(all));
  EXPECT_EQ(fill->tricnt, 2);
  TClipOrv half;
  half.ClipRect = Make_Rectangle(-1, -1, 25, 7);
  EXPECT_TRUE(fill->Clip(half));
  // Triangles are kept or dropped whole. The second reaches x = 30, past the limit of 25, so it
  // goes instead of being cut, and the extent shrinks to the first.
  ASSERT_EQ(fill->tricnt, 1);
  EXPECT_EQ(fill->Tris[0].p1.X, 10);
  EXPECT_EQ(fill->fBounds.X_Max, 10);

  fill->EndMove(-5, 1);
  // EndMove subtracts its arguments: (0, 6) becomes (0 + 5, 6 - 1) = (5, 5).
  EXPECT_EQ(fill->Tris[0].p3.X, 5);
  EXPECT_EQ(fill->Tris[0].p3.Y, 5);
  EXPECT_EQ(fill->Vertices()[0].x, 5);
}

TEST(fill_primitives, a_network_handed_over_with_threads_has_the_extent_of_one_pass) {
  // Enough triangles for the extent to be found in chunks; the extremes lie
  // in different chunks, and a zero of either sign is met first in the
  // list, which one pass keeps.
  TTriangleArray network;
  for (std::int32_t k = 0; k < 200000; ++k) {
    const double x = 100 + (k % 997) * 0.5, y = 100 + (k % 991) * 0.25;
    network.push_back({{x, y, 1}, {x + 1, y, 2}, {x, y + 1, 3}});
  }
  // The generated corners have x and y of 100 or more, so the values set from here on are the
  // extremes.
  network[70000].p2.X = 0.0;
  network[190000].p2.X = -0.0;
  network[5].p3.Y = -0.0;
  network[120000].p1.Y = 0.0;
  network[150000].p3.X = 9000;
  network[199999].p1.Y = 7000;
  auto extent = [&](std::int32_t threads) {
    TFillPlot t;
    // The list is handed over to the plot, so each run gets its own copy of network.
    t.plot.Stage_Triangles(TTriangleArray(network), threads);
    t.plot.save_colorcon(0, 0, 10, 3, 1, Red_fill_primitives, Blue_fill_primitives, 0, 0, 0, 0, 0, 1, "",
                         {{0, 5, Green_fill_primitives}}, false, 0, false, 0, false, 0, 0, 100, true);
    return dynamic_cast<TSCColorFill*>(t.plot.Item(t.plot.Count() - 1))->fBounds;
  };
  const Rectangle_Type one = extent(1), four = extent(4);
  EXPECT_EQ(one.X_Min, 0.0);
  // 0.0 and -0.0 compare equal, so the sign is checked separately. For x the positive zero comes
  // first, at 70000; for y the negative one does, at 5.
  EXPECT_FALSE(std::signbit(one.X_Min));
  EXPECT_TRUE(std::signbit(one.Y_Min));
  EXPECT_EQ(one.X_Max, 9000);
  EXPECT_EQ(one.Y_Max, 7000);
  for (const auto& [a, b] : {std::pair{one.X_Min, four.X_Min}, std::pair{one.X_Max, four.X_Max},
                             std::pair{one.Y_Min, four.Y_Min}, std::pair{one.Y_Max, four.Y_Max}}) {
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::signbit(a), std::signbit(b));
  }
}

TEST(fill_primitives, quads_skip_gis_surfaces_and_keep_the_later_opacity) {
  TFillPlot t;
  t.plot.save_triangle_fill(0, 0, 4, 0, 0, 4, Green_fill_primitives, 0);
  t.plot.save_quad_fill(0, 0, 0, 4, 4, 4, 4, 0, Blue_fill_primitives, 0);
  auto* triangle = dynamic_cast<TSCTriangleFill*>(t.plot.Item(0));
  auto* quad = dynamic_cast<TSCQuadFill*>(t.plot.Item(1));
  // The triangle is not hit by a point inside it, nor is the quad selected by a rectangle around
  // it.
  EXPECT_FALSE(triangle->Hit(1, 1));
  EXPECT_FALSE(quad->InsideRect(Make_Rectangle(-10, -10, 10, 10)));
  t.surface->GISPlot = true;
  t.plot.DrawObjects();
  EXPECT_EQ(t.surface->Of("triangle").size(), 1u);
  EXPECT_TRUE(t.surface->Of("quad").empty());

  quad->FOpacity = 7;
  quad->FQuadOpacity = 9;
  std::string bytes;
  TOVWriter writer(bytes);
  ASSERT_TRUE(quad->Save(writer));
  // Both opacities are written under the same tag, FOpacity first. On loading, the later value
  // ends up in FQuadOpacity and FOpacity stays 0, so swapping the two writes would change what is
  // read back.
  EXPECT_NE(bytes.find(std::string{char(scOpaque), char(2), char(7), char(scOpaque), char(2), char(9)}),
            std::string::npos);
  TGPrime copy(new TRecordingSurface, true);
  copy.save_layer("Default", true, false, 0);
  std::string file;
  t.plot.SaveToStream(file);
  ASSERT_TRUE(copy.LoadFromStream(file.data(), file.size()));
  const auto* loaded = dynamic_cast<const TSCQuadFill*>(copy.Item(1));
  EXPECT_EQ(loaded->FQuadOpacity, 9);
  EXPECT_EQ(loaded->FOpacity, 0);
}
