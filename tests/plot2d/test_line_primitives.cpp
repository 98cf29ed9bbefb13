/*
 * Builds small plots of lines, arrows, polylines, polygons and captions, draws or edits them, and
 * compares the result with figures worked out by hand. Most cases go through TLinePlot, which
 * feeds points into a plot's XyList, saves them as an item and keeps a pointer to the surface that
 * records each drawing call. DrawObjects has to run before the recorded calls are read, and the
 * calls are then picked out by operation name. The geometry cases call the static surface
 * functions directly and need no plot. Angles are azimuths, so 90 is east and 270 is west.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/angles.h"
#include "plot2d/clip_orv.h"
#include "plot2d/gconvert.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/sc_arrow.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_text.h"
#include "plot_fixture.h"
#include "recording_surface.h"

using ov_test::PlotTest;
using ov_test::read_file;
using ov_test::TRecordingSurface;
using ov_test::write_file;

namespace {

// A plot on a recording surface.
struct TLinePlot {
  // Kept beside the plot, which receives the same pointer, so that a test can read the recorded
  // calls after drawing.
  TRecordingSurface* surface;
  TGPrime plot;

  explicit TLinePlot(TRecordingSurface* s = new TRecordingSurface) : surface(s), plot(s, true) {
    // The helpers below save their items on layer 0, so that layer is set up before the first
    // item.
    plot.save_layer("Default", true, false, 0);
  }
  // Saves the points as a polyline with caption height 10 and a red pen of width 2, and returns
  // the new item, which is the last in the plot. The one spacing argument serves both captions and
  // appendages, so a test that changes it moves both.
  TSCPolyline* Polyline(std::initializer_list<xy_type> points, const std::string& caption = "",
                        TPLAppendage appendage = plNone, double spacing = 10) {
    // Points are only appended here and the list is not cleared first. Repeated calls on one plot
    // therefore count on the save having used up the earlier points; otherwise a second shape
    // would begin with the first one's vertices.
    for (const xy_type& p : points) plot.XyList.Add(p);
    plot.save_polyline(0, Make_LType(0x0000FF, 2, psSolid), caption, 0, 10, false, clWhite, spacing, 0, 0, appendage, 5,
                       spacing, 14, 0, true);
    return dynamic_cast<TSCPolyline*>(plot.Item(plot.Count() - 1));
  }
  // Saves a polygon with fill colour 0x00FFFF the same way. The item's vertex count can be lower
  // than the number of points given, because saving merges straight runs.
  TSCPolyfill* Polyfill(std::initializer_list<xy_type> points) {
    for (const xy_type& p : points) plot.XyList.Add(p);
    plot.save_polyfill(0, true, 0x00FFFF, true, LType{}, false, 1, LType{}, 3, 100, true);
    return dynamic_cast<TSCPolyfill*>(plot.Item(plot.Count() - 1));
  }
};

double Azimuth(const xy_type& a, const xy_type& b) { return Azimuth_Between_XY(a, b); }

}  // namespace

// A hit must lie within Hit_Distance of the segment and also within its extent. With a distance of
// 2, a point 1.5 above the middle hits and one 2.5 above misses.
TEST(line_primitives, hits_need_the_segment_extent_and_the_hit_distance) {
  TLinePlot t;
  t.plot.Save_Line(0, LType{}, 0, 0, 100, 0, true);
  t.plot.Hit_Distance = 2;
  TSCBase* line = t.plot.Item(0);
  EXPECT_TRUE(line->Hit(50, 1.5));
  EXPECT_FALSE(line->Hit(50, 2.5));
  EXPECT_FALSE(line->Hit(101, 0));  // beyond the end of a flat segment
  // A line with two vertices refuses to lose one, so the count stays at 2.
  line->DeleteVertex(0);
  EXPECT_EQ(line->Count(), 2);

  TSCPolyline* five = t.Polyline({{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}});
  // Index 4 is the last of five vertices. Removing it must leave the others in place, so the new
  // last vertex is the former index 3 with x = 3.
  five->DeleteVertex(4);
  EXPECT_EQ(five->Count(), 4);
  EXPECT_EQ(five->GetVertex(3).x, 3);
}

TEST(line_primitives, arrow_heads_open_and_closed) {
  TLinePlot t;
  // An open head drawn at both ends, with opening angle 45 and barb length 10. The next arrow has
  // a closed head at one end only.
  t.plot.save_arrow_ex(0, Make_LType(0xFF, 1, psSolid), false, 45, 10, true, 0x00FF00, 0, 0, 100, 0, true);
  t.plot.save_arrow_ex(0, Make_LType(0xFF, 1, psSolid), true, 60, 10, false, 0x00FF00, 0, 50, 100, 50, true);
  t.plot.DrawObjects();
  const auto lines = t.surface->Of("line");
  ASSERT_EQ(lines.size(), 5u);  // shaft and two heads, shaft and one closed head
  // An open head is a three-point line with the tip in the middle. Entries 1 and 2 are the two
  // heads of the first arrow, after its shaft at entry 0.
  for (const auto* head : {&lines[1], &lines[2]}) {
    ASSERT_EQ(head->points.size(), 3u);
    const xy_type tip = head->points[1];
    for (const xy_type& barb : {head->points[0], head->points[2]}) {
      EXPECT_NEAR(std::hypot(barb.x - tip.x, barb.y - tip.y), 10, 1E-9);
      // Seen from the tip, the barbs point back along the shaft: west (270) from the tip at x =
      // 100, east (90) from the one at x = 0. Each lies half of the 45 degree opening to one side,
      // so a barb at the left tip has azimuth 67.5 or 112.5, and both are 22.5 off.
      double off = std::fabs(Azimuth(tip, barb) - (tip.x == 100 ? 270 : 90));
      EXPECT_NEAR(off, 22.5, 1E-9);
    }
  }
  EXPECT_EQ(lines[1].points[1].x, 100);
  EXPECT_EQ(lines[2].points[1].x, 0);
  // A closed head takes a fourth point to complete its outline, and it is the only one that
  // produces a fill.
  ASSERT_EQ(lines[4].points.size(), 4u);
  const auto fills = t.surface->Of("colorfill");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].color, 0x00FF00);

  double d = 0;
  xy_type foot{};
  std::int32_t i1 = 0, i2 = 0;
  // Arrows take no part in vertex or line distance queries and answer -1 to both, even for a point
  // right on the shaft's start.
  EXPECT_EQ(t.plot.Item(0)->DistanceFromVertex({0, 0}, d), -1);
  EXPECT_EQ(t.plot.Item(0)->SqDistanceFromLine({50, 1}, foot, i1, i2), -1);
}

// The line leaves the square at (10, 5), runs outside through (15, 5) and (15, 8), and comes back
// at (10, 8). Clipping shortens the original item to the first run and puts the second into a new
// item that takes over the line style.
TEST(line_primitives, a_polyline_crossing_the_rectangle_twice_becomes_two) {
  TLinePlot t;
  TSCPolyline* line = t.Polyline({{2, 5}, {15, 5}, {15, 8}, {8, 8}});
  TClipOrv clipper;
  clipper.ClipRect = Make_Rectangle(0, 0, 10, 10);
  // The result is the number of items left in the plot after clipping, not the number removed; a
  // line wholly outside gives 0 in the table of the next test.
  EXPECT_EQ(t.plot.ClipItems(clipper), 2);
  ASSERT_EQ(line->Count(), 2);
  EXPECT_EQ(line->GetVertex(0).x, 2);
  EXPECT_EQ(line->GetVertex(1).x, 10);
  const TSCBase* later = t.plot.Item(1);
  ASSERT_EQ(later->Count(), 2);
  // The later run keeps the line's direction: it enters at the edge.
  EXPECT_EQ(later->GetVertex(0).x, 10);
  EXPECT_EQ(later->GetVertex(0).y, 8);
  EXPECT_EQ(later->GetVertex(1).x, 8);
  EXPECT_EQ(dynamic_cast<const TSCPolyline*>(later)->fLineStyle.color, 0x0000FF);
}

// A segment with both ends outside keeps the part that crosses the
// rectangle, cut at its edges; runs that meet stay one polyline.
TEST(line_primitives, a_polyline_segment_crossing_the_whole_rectangle_keeps_its_middle) {
  TClipOrv clipper;
  clipper.ClipRect = Make_Rectangle(0, 0, 10, 10);
  // One input line with the runs expected to survive, in order along the line. An empty list means
  // that the item disappears.
  struct TCase {
    std::vector<xy_type> line;
    std::vector<std::vector<xy_type>> kept;
  };
  // In the fourth case the first segment follows x + y = 15, so it enters at (5, 10) and leaves at
  // (10, 5), while the second segment stays outside. In the last case the whole line lies at x =
  // -5. In the second, the two segments share (5, 5) inside the square and so remain one run of
  // three points.
  const std::vector<TCase> cases{
      {{{-5, 5}, {15, 5}}, {{{0, 5}, {10, 5}}}},
      {{{-5, 5}, {5, 5}, {5, 20}}, {{{0, 5}, {5, 5}, {5, 10}}}},
      // In over a corner region and out, then across again the other way.
      {{{-5, -5}, {15, 15}, {15, 2}, {-5, 2}}, {{{0, 0}, {10, 10}}, {{10, 2}, {0, 2}}}},
      {{{-5, 20}, {20, -5}, {30, 30}}, {{{5, 10}, {10, 5}}}},
      {{{-5, 20}, {-5, -5}}, {}},
  };
  for (const TCase& c : cases) {
    TLinePlot t;
    for (const xy_type& p : c.line) t.plot.XyList.Add(p);
    t.plot.save_polyline(0, LType{}, "", 0, 1, false, 0, 0, 0, 0, plNone, 0, 0, 0, 0, true);
    // This has to be an ASSERT: the loop below fetches one item for each expected run and would
    // index past the list if fewer were left.
    ASSERT_EQ(t.plot.ClipItems(clipper), static_cast<std::int32_t>(c.kept.size())) << c.line.front().x;
    for (std::size_t r = 0; r < c.kept.size(); ++r) {
      const TSCBase* run = t.plot.Item(static_cast<std::int32_t>(r));
      ASSERT_EQ(run->Count(), static_cast<std::int32_t>(c.kept[r].size())) << r;
      for (std::size_t k = 0; k < c.kept[r].size(); ++k) {
        EXPECT_NEAR(run->GetVertex(static_cast<std::int32_t>(k)).x, c.kept[r][k].x, 1e-9) << r << " " << k;
        EXPECT_NEAR(run->GetVertex(static_cast<std::int32_t>(k)).y, c.kept[r][k].y, 1e-9) << r << " " << k;
      }
    }
  }
}

// Walks one polygon through its edits, so every step depends on the state left by the one before.
TEST(line_primitives, polygons_merge_straight_runs_and_clip_by_area) {
  TLinePlot t;
  TSCPolyfill* polygon = t.Polyfill({{0, 0}, {1, 0}, {2, 0}, {2, 1}});
  // (1, 0) lies on the straight run from (0, 0) to (2, 0) and is dropped on saving, which makes
  // (2, 0) vertex 1.
  ASSERT_EQ(polygon->Count(), 3);
  EXPECT_EQ(polygon->GetVertex(1).x, 2);
  polygon->AddVertex({0, 1});
  // Appends a copy of the first vertex, giving five. Update then removes the repeat, since the
  // polygon closes by itself.
  polygon->InsertVertex(0, polygon->Count(), {0, 0});
  polygon->Update(1);
  EXPECT_EQ(polygon->Count(), 4);  // the repeated closing vertex went
  EXPECT_TRUE(polygon->Hit(1, 0.5));
  EXPECT_FALSE(polygon->Hit(3, 0.5));
  // The perimeter of the 2 by 1 rectangle counts the closing side: 2 + 1 + 2 + 1 = 6.
  EXPECT_NEAR(polygon->GetLength(), 6, 1E-12);

  TClipOrv clipper;
  clipper.ClipRect = Make_Rectangle(1.5, 0.5, 5, 5);  // only the vertex (2, 1) inside
  EXPECT_TRUE(polygon->Clip(clipper));
  // Clipping by area adds corners where edges cross the rectangle. The overlap runs from (1.5,
  // 0.5) to (2, 1), so it has four corners although just one original vertex lies inside.
  EXPECT_EQ(polygon->Count(), 4);
  clipper.ClipRect = Make_Rectangle(10, 10, 20, 20);
  // Nothing overlaps this rectangle, and Clip reports that by returning false. The polygon was
  // already cut down by the previous call.
  EXPECT_FALSE(polygon->Clip(clipper));

  TSCPolyline* open = t.Polyline({{0, 0}, {4, 0}, {4, 3}, {0, 5}});
  EXPECT_NE(open->GetPolylineArea(), "Open");  // the ends share x
  // The ends (0, 0) and (1, 5) differ in both x and y, so no area is given.
  TSCPolyline* apart = t.Polyline({{0, 0}, {4, 0}, {4, 3}, {1, 5}});
  EXPECT_EQ(apart->GetPolylineArea(), "Open");
}

TEST(line_primitives, a_file_polyline_without_an_appendage_style_hatches_in_its_line_colour) {
  TLinePlot t;
  // The item is created outside the plot's list, which is why the test frees it itself at the end.
  TSCPolyline* line = Create_Item<TSCPolyline>(&t.plot, nullptr);
  std::string bytes;
  // Only the line style is written, with no appendage style after it. The reader is built after
  // the write because it takes the buffer's address and size at that moment.
  TOVWriter(bytes).SaveLType(scLine, Make_LType(0x00FF00, 3, psDash));
  TOVReader reader(bytes.data(), bytes.size());
  // ReadFlag consumes the property tag, leaving the reader at the value that LoadProperty then
  // reads.
  line->LoadProperty(reader.ReadFlag(), reader);
  // Colour and width follow the line, but the dashes do not: hatches are drawn solid.
  EXPECT_EQ(line->fAppendage_Style.style, psSolid);
  EXPECT_EQ(line->fAppendage_Style.width, 3);
  EXPECT_EQ(line->fAppendage_Style.color, 0x00FF00);
  TSCBase::Free_Item(line);
}

TEST(polyline_geometry, resampling_and_smoothing) {
  const TXYArray straight = TOVBaseSurface::ResamplePolyline({{0, 0}, {10, 0}}, 4);
  ASSERT_EQ(straight.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) EXPECT_NEAR(straight[k].x, 2.5 * static_cast<double>(k), 1E-9);
  // 5 for the 3-4-5 diagonal plus 4 for the way back down.
  EXPECT_EQ(TOVBaseSurface::PolyLineLength({{0, 0}, {3, 4}, {3, 0}}), 9);

  const TXYArray two = TOVBaseSurface::SmoothPolyline(2, {{0, 0}, {5, 5}}, 3, false);
  EXPECT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].x, 5);
  const TXYArray square = TOVBaseSurface::SmoothPolyline(4, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, true);
  // One pass replaces a vertex by the mean of itself and its two neighbours. On a closed line
  // vertex 0 has the last vertex as a neighbour, so x becomes (0 + 10 + 0) / 3.
  EXPECT_NEAR(square[0].x, 10.0 / 3, 1E-12);
  EXPECT_NEAR(square[0].y, 10.0 / 3, 1E-12);
  const TXYArray open = TOVBaseSurface::SmoothPolyline(3, {{0, 0}, {5, 9}, {10, 0}}, 1, false);
  // An open line keeps its end points. Just the middle moves, from 9 to (0 + 9 + 0) / 3 = 3.
  EXPECT_EQ(open[0].y, 0);
  EXPECT_NEAR(open[1].y, 3, 1E-12);
}

TEST_F(PlotTest, appendages_sit_on_the_side_they_name) {
  TRecordingSurface surface(std::make_shared<ov_test::TFixedMeasurer>(), symbol_file());
  const TXYArray east = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
  const LType pen = Make_LType(0xFF, 1, psSolid);
  // Draws one kind of appendage of size 4 along the eastward line and returns the recorded calls
  // of one type. Clearing first keeps marks of an earlier kind out of the count.
  auto marks = [&](TPLAppendage kind, double spacing, const char* op) {
    surface.calls.clear();
    surface.PlotAppendages(0, east.data(), 0, 3, pen, kind, 4, spacing, 14, 0);
    return surface.Of(op);
  };
  // A spacing of 0 still gives three marks on this line of length 30, the same as a spacing of 10.
  // A spacing of 100 is longer than the line and gives none.
  EXPECT_EQ(marks(plHatchLeft, 0, "line").size(), 3u);
  EXPECT_TRUE(marks(plHatchLeft, 100, "line").empty());
  const auto left = marks(plHatchLeft, 10, "line");
  ASSERT_EQ(left.size(), 3u);
  EXPECT_NEAR(left[0].points[1].y, 4, 1E-9);  // north of an eastward line
  EXPECT_NEAR(marks(plHatchRight, 10, "line")[0].points[1].y, -4, 1E-9);
  const auto forward = marks(plTriForward, 10, "triangle");
  ASSERT_EQ(forward.size(), 3u);
  // The apex points east: the other two corners lie behind it.
  EXPECT_GT(forward[0].points[0].x, forward[0].points[1].x);
  EXPECT_GT(forward[0].points[0].x, forward[0].points[2].x);
  EXPECT_NEAR(forward[0].points[1].x, forward[0].points[2].x, 1E-9);
  const auto backward = marks(plTriBackward, 10, "triangle");
  EXPECT_LT(backward[0].points[0].x, backward[0].points[1].x);
  EXPECT_EQ(marks(plTriLeft, 10, "triangle")[0].color, 0xFF);
  EXPECT_FALSE(marks(plSymbol, 10, "line").empty());
}

TEST(line_primitives, captions_read_left_to_right_and_split_the_line) {
  TLinePlot t;
  // A long straight line running west.
  t.Polyline({{1000, 0}, {0, 0}}, "abcd", plNone, 100);
  t.plot.DrawObjects();
  const auto texts = t.surface->Of("text");
  ASSERT_FALSE(texts.empty());
  // Following the line's own direction would give 270 and upside-down text, so the angle is turned
  // to 90.
  for (const auto& text : texts) EXPECT_EQ(text.angle, 90);
  // Each caption opens one gap, and n gaps leave n + 1 pieces of line.
  EXPECT_EQ(t.surface->Of("line").size(), texts.size() + 1);

  // A caption longer than the line: no caption, one run.
  TLinePlot shortline;
  shortline.Polyline({{0, 0}, {5, 0}}, "a very long caption indeed", plNone, 1);
  shortline.plot.DrawObjects();
  EXPECT_TRUE(shortline.surface->Of("text").empty());
  EXPECT_EQ(shortline.surface->Of("line").size(), 1u);
}

TEST(line_primitives, captions_follow_the_course_of_a_line_that_zigzags_finely) {
  // A line running east in teeth far smaller than the caption, as a contour
  // traced through the cells of a fine grid runs: segment by segment it
  // turns 90 degrees at every tooth, at the caption's scale not at all.
  TLinePlot t;
  // 4001 points run from x = 0 to 1000, with y alternating between 0 and 0.25.
  for (int k = 0; k <= 4000; ++k) t.plot.XyList.Add(xy_type{k * 0.25, (k % 2) * 0.25});
  t.plot.save_polyline(0, Make_LType(0x0000FF, 2, psSolid), "100", 0, 10, false, clWhite, 200, 0, 0, plNone, 5, 200,
                       14, 0, true);
  t.plot.DrawObjects();
  const auto texts = t.surface->Of("text");
  ASSERT_GE(texts.size(), 3u);
  for (const auto& text : texts) EXPECT_NEAR(text.angle, 90, 1);
  EXPECT_EQ(t.surface->Of("line").size(), texts.size() + 1);

  // A right-angled corner between straight legs longer than the caption
  // is not captioned across: a caption lies along one leg (within the
  // stub of less than half a caption height a caption may start on).
  TLinePlot corner;
  // The legs run east and north, so proper angles are near 90 and near 0. A caption cutting the
  // corner would come out near 45.
  corner.Polyline({{0, 0}, {30, 0}, {30, 30}}, "100", plNone, 1);
  corner.plot.DrawObjects();
  ASSERT_FALSE(corner.surface->Of("text").empty());
  for (const auto& text : corner.surface->Of("text"))
    EXPECT_TRUE(text.angle <= 10 || std::abs(text.angle - 90) <= 10) << text.angle;
}

TEST(line_primitives, a_ring_shorter_than_the_spacing_takes_one_caption) {
  // A ring of radius 20 (126 long) with a caption spacing of 200: the
  // spacing alone would leave it bare, however large the map, and the
  // caption turns through 40 degrees of it but stays within half its
  // height of the ring.
  TLinePlot t;
  // Step 72 is 360 degrees and repeats the starting point, which closes the ring.
  for (int k = 0; k <= 72; ++k) {
    const double a = k * 5 * M_PI / 180;
    t.plot.XyList.Add(xy_type{20 * std::cos(a), 20 * std::sin(a)});
  }
  t.plot.save_polyline(0, Make_LType(0x0000FF, 2, psSolid), "100", 0, 10, false, clWhite, 200, 0, 0, plNone, 5, 200,
                       14, 0, true);
  t.plot.DrawObjects();
  EXPECT_EQ(t.surface->Of("text").size(), 1u);
  // One gap cuts the vertex list into a piece before it and a piece after it.
  EXPECT_EQ(t.surface->Of("line").size(), 2u);

  // A ring too small to hold the caption stays bare.
  TLinePlot small;
  for (int k = 0; k <= 72; ++k) {
    const double a = k * 5 * M_PI / 180;
    // Radius 4 gives a ring only about 25 long, with the caption height still 10.
    small.plot.XyList.Add(xy_type{4 * std::cos(a), 4 * std::sin(a)});
  }
  small.plot.save_polyline(0, Make_LType(0x0000FF, 2, psSolid), "100", 0, 10, false, clWhite, 200, 0, 0, plNone, 5,
                           200, 14, 0, true);
  small.plot.DrawObjects();
  EXPECT_TRUE(small.surface->Of("text").empty());
}

namespace {

// Doubles every coordinate, height and width.
class TDoubler : public TGConvert {
 public:
  bool ConvertXY(xy_type& xy) override {
    xy.x *= 2;
    xy.y *= 2;
    return true;
  }
  bool ConvertXYZ(xyz_type&) override { return true; }
  bool ConvertXYZ(std::array<double, 3>&) override { return true; }
  bool ConvertXYZ(std::array<float, 3>&) override { return true; }
  bool ConvertXYZ(double&, double&, double&) override { return true; }
  bool ConvertXYZ(float&, float&, float&) override { return true; }
  bool ConvertZ(double&) override { return true; }
  bool ConvertHeight(double& ht) override {
    ht *= 2;
    return true;
  }
  bool ConvertHeight(float& ht) override {
    ht *= 2;
    return true;
  }
  bool ConvertWidth(double& wd) override {
    wd *= 2;
    return true;
  }
};

}  // namespace

TEST(line_primitives, converting_coordinates_scales_sizes_and_extents) {
  TLinePlot t;
  t.plot.save_arrow_ex(0, LType{}, false, 45, 10, false, 0, 0, 0, 100, 0, true);
  TSCPolyline* line = t.Polyline({{0, 0}, {50, 50}}, "c", plHatchLeft, 20);
  Rectangle_Type rect;
  t.plot.save_text(0, 10, 10, 90, 5, 0, 0, 0, false, clWhite, "t", rect, true);
  TDoubler doubler;
  // Sizes must grow with the coordinates, or heads, captions and hatches would shrink relative to
  // their lines. The header's extents have to follow as well: x_max goes from 100 to 200.
  t.plot.ConvertCoords(doubler);
  EXPECT_EQ(dynamic_cast<TSCArrow*>(t.plot.Item(0))->HeadLength, 20);
  EXPECT_EQ(line->fAppendage_Spacing, 40);
  EXPECT_EQ(line->fCaption_Font_Size, 20);
  EXPECT_EQ(dynamic_cast<TScText*>(t.plot.Item(2))->Size(), 10);
  EXPECT_EQ(t.plot.Header().x_max, 200);
}

TEST_F(PlotTest, defaults_are_kept_per_class_in_the_ini_file) {
  const std::string name = file("OrvDefaults.ini").string();
  {
    TIniDefaults store(name);
    // A missing key gives back the caller's default.
    EXPECT_EQ(store.ReadInteger("TSCCircle", "X", 7), 7);
    store.WriteInteger("TSCCircle", "X", 5);
    store.WriteBool("TSCLine", "Flag", false);
    store.WriteString("TSCLine", "Two", "2");
    store.WriteFloat("TSCPolyline", "Z", 12.25);
  }
  // The first store has gone out of scope, so a second one on the same name can only get these
  // values from the file.
  TIniDefaults store(name);
  EXPECT_EQ(store.ReadInteger("TSCCircle", "X", 7), 5);
  // Any non-zero number counts as true, so the text "2" does too, whereas WriteBool stores false
  // as 0.
  EXPECT_TRUE(store.ReadBool("TSCLine", "Two", false));
  EXPECT_NE(read_file(name).find("Flag=0"), std::string::npos);
  EXPECT_EQ(store.ReadFloat("TSCPolyline", "Z", 0), 12.25);

  // A polygon's style written and read back; the thickness key is read
  // whatever its letter case.
  TLinePlot t;
  TSCPolyfill* polygon = t.Polyfill({{0, 0}, {4, 0}, {4, 4}});
  polygon->fPattern.Thickness = 4;
  polygon->fPattern.Number = 12;
  polygon->fLineStyle = Make_LType(0x00FF00, 2, psDash);
  polygon->SetDefaults(store);
  // A new polygon with the helper's own style, so the values checked below must come from the
  // store.
  TSCPolyfill* fresh = t.Polyfill({{0, 0}, {4, 0}, {4, 4}});
  fresh->GetDefaults(store);
  EXPECT_EQ(fresh->fPattern.Thickness, 4);
  EXPECT_EQ(fresh->fPattern.Number, 12);
  // The foreground read back equals the outline colour set above, and the background is the fill
  // colour the helper gave.
  EXPECT_EQ(fresh->fPattern.Foreground, 0x00FF00);
  EXPECT_EQ(fresh->fPattern.Background, 0x00FFFF);
  EXPECT_EQ(fresh->fLineStyle.style, psDash);
  TScText* text = Create_Item<TScText>(&t.plot, nullptr);
  // No text style was stored before this, so the built-in values apply: angle 90 on white.
  text->GetDefaults(store);
  EXPECT_EQ(text->fAngle, 90);
  EXPECT_EQ(text->fBackground, clWhite);
  TSCBase::Free_Item(text);
}
