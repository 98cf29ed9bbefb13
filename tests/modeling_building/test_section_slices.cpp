/*
 * Runs vertical slices through small block models and between pairs of surface grids, and compares
 * the polygons, triangles and contours they leave on a 2D plot with positions worked out by hand.
 * The slice tests build their input, call a slice function and read the result back from the plot
 * by item class and layer number. Those functions share an in-out x_start: on entry it is where
 * the segment begins in the drawing, on return it has moved on by the segment length, so
 * consecutive segments join. Settings go in through SetVar calls before the options are read for a
 * slice, and the lithology test fills Lith_Layer_Table before slicing. The last two tests check
 * results written to files instead of a plot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/program_variables.h"
#include "maps/commands/contour_options_reader.h"
#include "model_building/diagram_engine/commands/diagram_options_reader.h"
#include "datasheet/super_grid.h"
#include "modeling/block/solid.h"
#include "model_building/sections/block_columns.h"
#include "model_building/sections/section_slices.h"
#include "model_building/sections/surface_band.h"
#include "plot2d/sc_color_fill.h"
#include "plot2d/sc_polyfill.h"
#include "modeling_building/sections_fixture.h"

namespace ov_test {
namespace {

// Marks a node without a value. A float cannot hold -1E27 exactly, so a null read back is tested
// with a slightly looser threshold, such as -9.99999E26, and not for equality.
constexpr float Null = -1E27f;

// x 0, 20, 40 (3 nodes), one row at y 0, levels at z 0 and 10.
TSolid small_model() {
  // The limits must agree with the counts and spacings: x_max is (3 - 1) * 20 = 40 and z_max is (2
  // - 1) * 10 = 10. A test that changes Z_Nodes has to change z_max with it.
  TSolid solid;
  solid.x_spacing = solid.y_spacing = 20;
  solid.z_spacing = 10;
  solid.X_Nodes = 3;
  solid.Y_Nodes = 1;
  solid.Z_Nodes = 2;
  solid.x_max = 40;
  solid.z_max = 10;
  // Comes after the node counts are set, and leaves every node null until Save_Node gives it a
  // value. Tests that enlarge the model call it again for the same reason.
  solid.Initialize(Null);
  return solid;
}

// Gives each test an empty section plot and two lithology types in the project database. It is
// parameterised, so each test runs once per database provider.
class SliceTest : public SectionsTest {
 protected:
  std::unique_ptr<S2D_Object> plot;

  void SetUp() override {
    SectionsTest::SetUp();
    // A skip raised in the base SetUp returns from that function alone, so this one has to stop by
    // itself before it touches the project folder and the database.
    if (IsSkipped()) return;
    plot = std::make_unique<S2D_Object>(scSection, true, (project / "section.Ov2D").string());
    // Name order: Clay (G 2), Sand (G 1).
    add_lith_type("Sand", 1, 5, 255, 0, 2, 1.5);
    // Clay is inserted after Sand on purpose: the lithology test expects it at index 0 of the
    // layer table, which insertion order or G value order would not give.
    add_lith_type("Clay", 2, 7, 65280, 16711680, 3, 2.5);
  }
  // The G value is the link to the model: a node whose value equals g belongs to this type. Values
  // are bound as named parameters, each with its own database type.
  void add_lith_type(const std::string& name, double g, int pattern, int background, int foreground, int thick,
                     double size) {
    db.Execute(
        "INSERT INTO [LithType] ([Name], [GValue], [PatternTypeId], [Background], [ForeGround], [PatternThick], "
        "[PatternSize]) VALUES (:n, :g, :p, :b, :f, :t, :s)",
        {{"n", TDbValue::Text(name)},
         {"g", TDbValue::Real(g)},
         {"p", TDbValue::Integer(pattern)},
         {"b", TDbValue::Integer(background)},
         {"f", TDbValue::Integer(foreground)},
         {"t", TDbValue::Integer(thick)},
         {"s", TDbValue::Real(size)}});
  }
  // Looks for the point anywhere in the outline, so tests depend neither on the starting vertex
  // nor on the direction. The tolerance of 1e-6 absorbs rounding in coordinates such as 40 / 3.
  static bool has_vertex(const TSCBase& item, double x, double y) {
    const auto points = vertices(item);
    return std::any_of(points.begin(), points.end(),
                       [&](const xy_type& p) { return std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6; });
  }
};

// Each cell takes its four corner values from the nearest nodes and is divided among the
// lithologies found there. Neighbouring corners of different types are separated at the midpoint
// of the edge between them.
TEST_P(SliceTest, LithologyCellsSplitAmongTheirCorners) {
  // These two settings reach the polygons through the options read in the slice call below, and
  // come back as fFillBG and fPlotPattern.
  SetVarBool("LITHOFILL", "FILL_BACKGROUND", true);
  SetVarBool("LITHOFILL", "PLOT_PATTERNS", true);
  TSolid model = small_model();
  // x 0: sand over sand; x 20: sand below clay; x 40: an unknown value below clay.
  model.Save_Node(0, 0, 0, 1);
  model.Save_Node(0, 0, 1, 1);
  model.Save_Node(1, 0, 0, 1);
  model.Save_Node(1, 0, 1, 2);
  // No lithology type has G value 7, so this corner must belong to neither layer.
  model.Save_Node(2, 0, 0, 7);
  model.Save_Node(2, 0, 1, 2);
  // Fills the global Lith_Layer_Table with one layer number per type, so it has to run before the
  // slice.
  ASSERT_TRUE(define_lith_layers(*plot));
  const std::int64_t clay = plot->Layer_Number("Clay"), sand = plot->Layer_Number("Sand");
  EXPECT_EQ(Lith_Layer_Table[0], clay);
  EXPECT_EQ(Lith_Layer_Table[1], sand);

  // A start other than 0 shows that drawing x is x_start plus the distance along the segment: the
  // segment's end at 40 is drawn at 140.
  double x_start = 100;
  ASSERT_TRUE(lithology_slice(model, *plot, x_start, 0, 0, 40, 0, Read_Section_Diagram_Options().lith_fill));
  EXPECT_DOUBLE_EQ(x_start, 140);
  // Three columns of 40/3 (nearest nodes 0|1, 1|1, 1|2).
  const auto sand_cells = items(*plot, "TSCPolyfill", sand);
  // Items come back in drawing order, so index 0 is the leftmost column in both lists.
  const auto clay_cells = items(*plot, "TSCPolyfill", clay);
  ASSERT_EQ(sand_cells.size(), 3u);
  ASSERT_EQ(clay_cells.size(), 3u);
  // Column boundaries lie at 0, 13.33, 26.67 and 40. Divided by the spacing of 20 they give 0,
  // 0.67, 1.33 and 2, which round to nodes 0, 1, 1 and 2.
  const double s = 40.0 / 3;
  // Column 1: three sand corners, clay in the upper right corner triangle.
  EXPECT_EQ(sand_cells[0]->Count(), 5);
  EXPECT_EQ(clay_cells[0]->Count(), 3);
  EXPECT_TRUE(has_vertex(*clay_cells[0], 100 + s / 2, 10));
  EXPECT_TRUE(has_vertex(*clay_cells[0], 100 + s, 10));
  EXPECT_TRUE(has_vertex(*clay_cells[0], 100 + s, 5));
  // Column 2: sand below clay, split at mid height.
  EXPECT_EQ(sand_cells[1]->Count(), 4);
  EXPECT_TRUE(has_vertex(*sand_cells[1], 100 + 2 * s, 5));
  EXPECT_TRUE(has_vertex(*clay_cells[1], 100 + s, 10));
  // Column 3: the unknown corner's triangle is left empty, sand keeps its
  // corner triangle and clay the rest.
  EXPECT_EQ(sand_cells[2]->Count(), 3);
  // The five corners are the two upper ones, the midpoints of the left and right edges at height
  // 5, and the midpoint of the bottom edge, where clay meets both corner triangles.
  EXPECT_EQ(clay_cells[2]->Count(), 5);
  EXPECT_FALSE(has_vertex(*clay_cells[2], 140, 0));
  // The cast holds because items was asked for this class name. The colour and pattern checked
  // below are those of the Clay row in the database.
  const auto* fill = static_cast<TSCPolyfill*>(clay_cells[2]);
  EXPECT_TRUE(fill->fFillBG);
  EXPECT_EQ(fill->fBackground, 65280);
  EXPECT_TRUE(fill->fPlotPattern);
  EXPECT_EQ(fill->fPattern.Number, 7);
  EXPECT_FALSE(fill->fBorder);
}

// A null corner removes its share of the cell, so neither colour fill nor contours run into
// undefined ground.
TEST_P(SliceTest, ValueSliceLeavesHolesAtNullNodes) {
  SetVarBool("COLORFILL", "INCLUDE_COLORFILL", true);
  SetVarBool("CONTOURS", "INCLUDE_CONTOURS", true);
  SetVarInt("CONTOURS", "CONTOURING_STYLE", 1);  // regular intervals
  SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 1);
  TSolid model = small_model();
  model.Save_Node(0, 0, 0, 1);
  model.Save_Node(0, 0, 1, 2);
  model.Save_Node(1, 0, 0, 3);  // (1, 0, 1) stays null
  model.Save_Node(2, 0, 0, 5);
  model.Save_Node(2, 0, 1, 6);
  double x_start = 0;
  // 1 and 6 are the lowest and highest values stored above.
  ASSERT_TRUE(generic_slice(model, *plot, "Gold", x_start, 0, 0, 40, 0, true, 1, 6, Read_Contour_Options()));
  EXPECT_DOUBLE_EQ(x_start, 40);
  const auto fills = items(*plot, "TSCColorFill", plot->Layer_Number("Gold.Colorfill"));
  ASSERT_EQ(fills.size(), 1u);
  const auto& tris = static_cast<TSCColorFill*>(fills[0])->Tris;
  // 3 + 2 + 3 triangles: each cell loses the part nearest its null corner.
  EXPECT_EQ(tris.size(), 8u);
  const double s = 40.0 / 3;
  // The first cell is cut at its top midpoint, which takes the defined
  // corner's value; cells span half a level below and above each node.
  bool cut_at_top = false;
  // X and Y are the drawing position and Z is the value being coloured. Z must be exactly 2, the
  // value of node (0, 0, 1), since averaging it with the null marker would give a huge negative
  // number.
  for (const auto& t : tris)
    for (const xyz_type& p : {t.p1, t.p2, t.p3})
      if (std::fabs(p.X - s / 2) < 1e-6 && std::fabs(p.Y - 5) < 1e-6 && p.Z == 2) cut_at_top = true;
  EXPECT_TRUE(cut_at_top);
  EXPECT_DOUBLE_EQ(static_cast<TSCColorFill*>(fills[0])->fZMax, 6);
  const std::int64_t contours = plot->Layer_Number("Gold.Contours");
  EXPECT_TRUE(std::any_of(plot->Items().begin(), plot->Items().end(),
                          [&](const TSCBase* item) { return item->fLayer == contours; }));
}

TEST_P(SliceTest, ValueSliceEndsWithTheColumnThatReachesTheSegmentEnd) {
  SetVarBool("COLORFILL", "INCLUDE_COLORFILL", true);
  TSolid model = small_model();
  // Every node gets a value, from 1 at (0, 0, 0) to 1 + 2 + 3 = 6 at (2, 0, 1). With no null
  // corners each column is a plain rectangle of two triangles, so the triangle count gives the
  // column count.
  for (std::int32_t i = 0; i < 3; ++i)
    for (std::int32_t k = 0; k < 2; ++k) model.Save_Node(i, 0, k, 1 + i + 3 * k);
  // Three steps of 28.8 / 3 add up to a rounding error less than 28.8 (and
  // likewise for 31.8): the walk must still stop after three columns.
  for (const double length : {28.8, 31.8, 30.0}) {
    SCOPED_TRACE(length);
    // A fresh plot for each length keeps the fills of the previous one out of the counts.
    plot = std::make_unique<S2D_Object>(scSection, true, (project / "section.Ov2D").string());
    double x_start = 5;
    ASSERT_TRUE(generic_slice(model, *plot, "Gold", x_start, 0, 0, length, 0, false, 1, 6, Read_Contour_Options()));
    EXPECT_DOUBLE_EQ(x_start, 5 + length);
    const auto fills = items(*plot, "TSCColorFill", plot->Layer_Number("Gold.Colorfill"));
    ASSERT_EQ(fills.size(), 1u);
    const auto& tris = static_cast<TSCColorFill*>(fills[0])->Tris;
    EXPECT_EQ(tris.size(), 6u) << "two triangles per column, three columns";
    double right = 0;
    for (const auto& t : tris) {
      const double low = std::min({t.p1.X, t.p2.X, t.p3.X}), high = std::max({t.p1.X, t.p2.X, t.p3.X});
      // Both triangles of a rectangle span its full width, for example 28.8 / 3 = 9.6. An extra
      // column made from the rounding remainder would be far narrower and fail here.
      EXPECT_GT(high - low, length / 3 - 1e-9) << "no sliver column";
      right = std::max(right, high);
    }
    EXPECT_DOUBLE_EQ(right, 5 + length);
  }
}

// The band is the area between the upper and the lower grid along the segment. Truncation limits
// it to a height window given by its top and base.
TEST_P(SliceTest, BandBetweenTwoSurfacesAndItsTruncation) {
  SetVarBool("STRAT_PROFILE", "PLOT_PATTERNS", true);
  TGrd upper, lower;
  std::string name = write_grid("top.OvGrd", [](double, double) { return 30; });
  ASSERT_TRUE(upper.Load(name, ""));
  // The base rises along the segment from 10 at x 0 to 10 + 40 / 4 = 20 at x 40, so swapped ends
  // would show up in the vertices.
  name = write_grid("base.OvGrd", [](double x, double) { return 10 + x / 4; });
  ASSERT_TRUE(lower.Load(name, ""));
  pattern_rec pattern;
  pattern.Number = 12;
  pattern.Background = 255;
  pattern.Foreground = 0;
  std::int64_t layer = plot->Layer_Number("Unit A");
  double x_start = 500;
  ASSERT_TRUE(two_surface_slice_2d(*plot, layer, x_start, 0, 10, 40, 10, upper, lower, pattern, 0, false, 0, 0, false,
                                   "", false, Read_Section_Diagram_Options().unit_bands));
  EXPECT_DOUBLE_EQ(x_start, 540);
  auto bands = items(*plot, "TSCPolyfill", layer);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_TRUE(has_vertex(*bands[0], 500, 30));
  EXPECT_TRUE(has_vertex(*bands[0], 540, 30));
  EXPECT_TRUE(has_vertex(*bands[0], 540, 20));
  EXPECT_TRUE(has_vertex(*bands[0], 500, 10));
  // Patterns without background fill take the background colour.
  EXPECT_EQ(static_cast<TSCPolyfill*>(bands[0])->fPattern.Foreground, 255);

  // Both surfaces above the truncation window: nothing drawn, x still moves.
  plot->ClearList();
  layer = plot->Layer_Number("Unit A");
  // The window runs from 5 down to 0, while the lowest point of the band is 10. An empty result
  // still counts as success, and x_start goes from 540 to 580 so that the next segment keeps its
  // place.
  ASSERT_TRUE(two_surface_slice_2d(*plot, layer, x_start, 0, 10, 40, 10, upper, lower, pattern, 0, true, 5, 0, false,
                                   "", false, Read_Section_Diagram_Options().unit_bands));
  EXPECT_TRUE(items(*plot, "TSCPolyfill", layer).empty());
  EXPECT_DOUBLE_EQ(x_start, 580);
  // Clamped into the window where it overlaps.
  ASSERT_TRUE(two_surface_slice_2d(*plot, layer, x_start, 0, 10, 40, 10, upper, lower, pattern, 0, true, 25, 15,
                                   false, "", false, Read_Section_Diagram_Options().unit_bands));
  bands = items(*plot, "TSCPolyfill", layer);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_TRUE(has_vertex(*bands[0], 580, 25));
  EXPECT_TRUE(has_vertex(*bands[0], 580, 15));
}

// Where the segment crosses the polygon outline it is cut into fragments, and these are drawn and
// skipped in turn. The last flag before the options chooses which side is kept.
TEST_P(SliceTest, BandClippedByAPolygon) {
  TGrd upper, lower;
  std::string name = write_grid("top.OvGrd", [](double, double) { return 30; });
  ASSERT_TRUE(upper.Load(name, ""));
  name = write_grid("base.OvGrd", [](double, double) { return 10; });
  ASSERT_TRUE(lower.Load(name, ""));
  // The polygon covers x 10..30 of the segment, whose start lies outside it.
  fake_project.polygon_rows = std::vector<xy_type>{{10, -5}, {30, -5}, {30, 25}, {10, 25}};
  std::int64_t layer = plot->Layer_Number("Unit A");
  double x_start = 0;
  // The first fragment is drawn when the start's side matches clip_exterior:
  // here the two fragments outside the polygon.
  ASSERT_TRUE(two_surface_slice_2d(*plot, layer, x_start, 0, 10, 40, 10, upper, lower, pattern_rec{}, 0, false, 0, 0,
                                   true, "Lease", false, Read_Section_Diagram_Options().unit_bands));
  EXPECT_DOUBLE_EQ(x_start, 40);
  auto bands = items(*plot, "TSCPolyfill", layer);
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_TRUE(has_vertex(*bands[0], 0, 30));
  EXPECT_TRUE(has_vertex(*bands[0], 10, 10));
  EXPECT_TRUE(has_vertex(*bands[1], 30, 30));
  EXPECT_TRUE(has_vertex(*bands[1], 40, 10));
  // The other side: the fragment inside, placed after the skipped first fragment.
  plot->ClearList();
  // The layer number is looked up again after ClearList, so the test does not rely on the earlier
  // one staying valid.
  layer = plot->Layer_Number("Unit A");
  ASSERT_TRUE(two_surface_slice_2d(*plot, layer, x_start, 0, 10, 40, 10, upper, lower, pattern_rec{}, 0, false, 0, 0,
                                   true, "Lease", true, Read_Section_Diagram_Options().unit_bands));
  EXPECT_DOUBLE_EQ(x_start, 80);
  bands = items(*plot, "TSCPolyfill", layer);
  ASSERT_EQ(bands.size(), 1u);
  // x_start was 40 on entry, so the inner fragment from 10 to 30 is drawn from 50 to 70. Skipped
  // fragments still take up their width.
  EXPECT_TRUE(has_vertex(*bands[0], 50, 30));
  EXPECT_TRUE(has_vertex(*bands[0], 70, 10));
  // A segment that never crosses the polygon is drawn whole.
  plot->ClearList();
  layer = plot->Layer_Number("Unit A");
  ASSERT_TRUE(two_surface_slice_2d(*plot, layer, x_start, 0, 0, 5, 0, upper, lower, pattern_rec{}, 0, false, 0, 0,
                                   true, "Lease", true, Read_Section_Diagram_Options().unit_bands));
  EXPECT_EQ(items(*plot, "TSCPolyfill", layer).size(), 1u);
}

// Two polygon edges meet at a vertex, so a plain count of edge hits finds two crossings there.
// These cases pin down that a touch gives no cut and a real entry gives one.
TEST_P(SliceTest, APolygonThatOnlyTouchesTheSegmentAtAVertexDoesNotCutIt) {
  TGrd upper, lower;
  std::string name = write_grid("top.OvGrd", [](double, double) { return 30; });
  ASSERT_TRUE(upper.Load(name, ""));
  name = write_grid("base.OvGrd", [](double, double) { return 10; });
  ASSERT_TRUE(lower.Load(name, ""));
  // Triangles whose apex (20, 10) lies on the segment y = 10, from below and
  // from above: the segment never enters them and is drawn whole.
  const std::vector<std::vector<xy_type>> triangles{{{15, -10}, {25, -10}, {20, 10}}, {{15, 30}, {20, 10}, {25, 30}}};
  for (const auto& triangle : triangles) {
    // The first y, -10 or 30, tells in a failure message whether the triangle lies below or above
    // the segment.
    SCOPED_TRACE(triangle[0].y);
    fake_project.polygon_rows = triangle;
    plot->ClearList();
    const std::int64_t layer = plot->Layer_Number("Unit A");
    double x_start = 0;
    ASSERT_TRUE(two_surface_slice_2d(*plot, layer, x_start, 0, 10, 40, 10, upper, lower, pattern_rec{}, 0, false, 0,
                                     0, true, "Lease", false, Read_Section_Diagram_Options().unit_bands));
    EXPECT_DOUBLE_EQ(x_start, 40);
    const auto bands = items(*plot, "TSCPolyfill", layer);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_TRUE(has_vertex(*bands[0], 0, 30));
    EXPECT_TRUE(has_vertex(*bands[0], 40, 10));
  }
  // A segment through a vertex into the polygon is cut there once.
  fake_project.polygon_rows = std::vector<xy_type>{{20, 10}, {30, 0}, {40, 10}, {30, 20}};
  plot->ClearList();
  const std::int64_t layer = plot->Layer_Number("Unit A");
  double x_start = 0;
  ASSERT_TRUE(two_surface_slice_2d(*plot, layer, x_start, 0, 10, 40, 10, upper, lower, pattern_rec{}, 0, false, 0, 0,
                                   true, "Lease", false, Read_Section_Diagram_Options().unit_bands));
  const auto bands = items(*plot, "TSCPolyfill", layer);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_TRUE(has_vertex(*bands[0], 0, 30));
  EXPECT_TRUE(has_vertex(*bands[0], 20, 10));
  EXPECT_FALSE(has_vertex(*bands[0], 40, 10));
}

// For each column of nodes, block_to_surface writes the top of the highest block with the given
// value, or the bottom of the lowest one, to a grid file. A block reaches half a level, here 5,
// above and below its node.
TEST_P(SliceTest, HighestAndLowestBlocksOfAValue) {
  TSolid model = small_model();
  model.Z_Nodes = 3;
  model.z_max = 20;
  // The model was set up for two levels, so it is initialised again for three before any node is
  // saved.
  model.Initialize(Null);
  for (int k = 0; k < 3; ++k) model.Save_Node(0, 0, k, 4);
  model.Save_Node(1, 0, 1, 4);
  model.Save_Node(2, 0, 0, 9);  // no node of value 4
  const std::string top = (project / "top4.OvGrd").string(), base = (project / "base4.OvGrd").string();
  ASSERT_TRUE(block_to_surface(model, 4, top, true));
  ASSERT_TRUE(block_to_surface(model, 4, base, false));
  TGrd grid;
  std::string name = top;
  ASSERT_TRUE(grid.Load(name, ""));
  // Column 0 holds the value at z 0, 10 and 20, giving a top of 20 + 5 = 25 and a base of 0 - 5 =
  // -5. Column 1 holds it at z 10 alone, giving 15 and 5.
  EXPECT_DOUBLE_EQ(grid.Node(0, 0), 25);
  EXPECT_DOUBLE_EQ(grid.Node(1, 0), 15);
  // A column without the value becomes null in the grid, not 0, which would look like a real
  // elevation.
  EXPECT_LT(grid.Node(2, 0), -9.99999E26);
  name = base;
  ASSERT_TRUE(grid.Load(name, ""));
  EXPECT_DOUBLE_EQ(grid.Node(0, 0), -5);
  EXPECT_DOUBLE_EQ(grid.Node(1, 0), 5);
}

// The report has one row per column of nodes, with the share of each listed G value among the
// nodes that are not null, then their number.
TEST_P(SliceTest, LithologySharesPerColumn) {
  TSolid model = small_model();
  model.Z_Nodes = 4;
  model.z_max = 30;
  model.Initialize(Null);
  for (int k = 0; k < 3; ++k) model.Save_Node(0, 0, k, 1);
  model.Save_Node(0, 0, 3, 2);
  // The other three nodes of this column stay null and are left out of the total, so its single
  // value makes up a share of 1.00.
  model.Save_Node(1, 0, 0, 8);  // no G value: "Misc."
  const std::string model_file = (project / "lith.OvMod").string();
  // The analysis takes a file name, so the model has to be saved first.
  ASSERT_TRUE(model.save_model(model_file));
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(5, 7);
  sheet.Set_Cells(2, 2, "1");
  // Text that is not a number gives no column in the report.
  sheet.Set_Cells(2, 3, "x");
  sheet.Set_Cells(2, 4, "2");
  sheet.Set_Cells(2, 5, "3");
  sheet.ToggleRowEnabled(5, false);  // switched off: not a G value
  sheet.Set_Cells(2, 6, "1.0");      // listed again: still one column
  const std::string report = (project / "shares.txt").string();
  ASSERT_TRUE(lithology_xy_analysis(model_file, report, true, ',', 2, 2, sheet));
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  // Column 0 has three nodes of value 1 and one of value 2, so 3 / 4 = 0.75 and 1 / 4 = 0.25.
  // Column 2 has no values at all and shows NULL with a total of 0, which avoids dividing by zero.
  EXPECT_EQ(text.str(),
            "X\tY\t1.00\t2.00\tMisc.\tTotal\r\n"
            "0.00,0.00,0.75,0.25,0.00,4\r\n"
            "20.00,0.00,0.00,0.00,1.00,1\r\n"
            "40.00,0.00,NULL,NULL,NULL,0\r\n");

  // A model file that does not exist makes the call return false. The report text has already been
  // read and compared by now.
  EXPECT_FALSE(lithology_xy_analysis((project / "none.OvMod").string(), report, true, ',', 2, 2, sheet));
  TSuperGrid empty(Generic_Personality);
  empty.Clear(5, 6);
  // The model is valid here, so the failure comes from a sheet that lists no G values.
  EXPECT_FALSE(lithology_xy_analysis(model_file, report, true, ',', 2, 2, empty));
}

// TEST_P only defines the test bodies. They run through this instantiation, which supplies the
// database providers, so it must name the fixture used above.
OV_DB_PROVIDERS(SliceTest);

}  // namespace
}  // namespace ov_test
