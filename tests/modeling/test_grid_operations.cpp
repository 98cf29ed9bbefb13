#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/ov_memory_stream.h"
#include "core/plane_orientation.h"
#include "core/ranges.h"
#include "gridding_fixture.h"
#include "modeling/grid/commands/grid_size_reader.h"
#include "modeling/gridding/grid_compatibility.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/gridding/grid_profiles.h"
#include "modeling/gridding/grid_statistics.h"
#include "modeling/gridding/slope_aspect.h"
#include "modeling/gridding/trend_surfaces.h"
#include "platform/atomic_file.h"

namespace ov_test {
namespace {

constexpr double N = No_Data_Value;

class GridOperationsTest : public GriddingTest {
 protected:
  std::string in = path("in.OvGrd"), out = path("out.OvGrd");
  std::vector<double> column_of(const std::string& file) {
    const TGrd grid = load_grid(file);
    return std::vector<double>(grid.data[0], grid.data[0] + grid.Y_Nodes);
  }
};

TEST_F(GridOperationsTest, node_operations_give_their_known_values) {
  struct TCase {
    const char* name;
    std::vector<double> input;
    std::function<bool()> run;
    std::vector<double> expected;
  };
  const std::vector<TCase> cases = {
      {"round to 10", {25, 35, 26, N}, [&] { return Round_Grid_File(in, out, 10); }, {20, 40, 30, N}},
      // -9.99999E26 to a multiple of 3E26 would be -9E26, a defined node.
      {"round keeps the other null",
       {14, -9.99999E26},
       [&] { return Round_Grid_File(in, out, 3E26); },
       {0, -9.99999E26}},
      {"minus 5", {12, N}, [&] { return Grid_Constant_Math(2, in, out, 5); }, {7, N}},
      {"5 minus", {12, N}, [&] { return Grid_Constant_Math(13, in, out, 5); }, {-7, N}},
      {"5 over", {0, 2}, [&] { return Grid_Constant_Math(14, in, out, 5); }, {N, 2.5}},
      {"polynomial 1 + 2v + v^4", {2, N}, [&] { return Grid_Constant_Math(5, in, out, 0, {1, 2, 0, 0, 1}); }, {21, N}},
      {"absolute", {-3, 4, N}, [&] { return Grid_Absolute_Value(in, out); }, {3, 4, N}},
      {"range filter",
       {150, -5, 50, N},
       [&] { return Grid_Range_Filter(in, out, true, 100, 100, true, 0, 0); },
       {100, 0, 50, N}},
      {"boolean filter", {5, 11, N}, [&] { return Grid_Boolean_Filter(in, out, 0, 10, 1, 0); }, {1, 0, 0}},
      {"density", {2, N}, [&] { return Grid_Density_Conversion(in, out, 3); }, {6, N}},
  };
  for (const TCase& c : cases) {
    write_grid(in, {c.input});
    ASSERT_TRUE(c.run()) << c.name;
    const std::vector<double> result = column_of(out);
    ASSERT_EQ(result.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < result.size(); ++i) EXPECT_EQ(result[i], c.expected[i]) << c.name << " " << i;
  }
  EXPECT_FALSE(Grid_Constant_Math(4, in, out, 0));
  EXPECT_TRUE(shown("Can't divide by zero."));
}

TEST_F(GridOperationsTest, grid_math_applies_the_null_rules) {
  write_grid(path("a.OvGrd"), {{1, N, 1, 0}});
  write_grid(path("b.OvGrd"), {{1, 1, N, 1}});
  // Operation 10 is "both are 1"; rule 1 puts 7 in the node, rule 4 puts 1
  // in place of the null and computes.
  const std::vector<std::pair<int, std::vector<double>>> rules = {
      {0, {1, N, N, 0}}, {1, {1, 7, 7, 0}}, {2, {1, 0, 0, 0}}, {3, {1, 1, 1, 0}}};
  for (const auto& [rule, expected] : rules) {
    ASSERT_TRUE(Grid_Grid_Math(10, path("a.OvGrd"), path("b.OvGrd"), rule, out, 7));
    EXPECT_EQ(column_of(out), expected) << rule;
  }
  ASSERT_TRUE(Grid_Grid_Math(10, path("a.OvGrd"), path("b.OvGrd"), 4, out, 1));
  EXPECT_EQ(column_of(out), (std::vector<double>{1, 1, 1, 0}));
  write_grid(path("c.OvGrd"), {{1, 1, 1}});
  EXPECT_FALSE(Grid_Grid_Math(1, path("a.OvGrd"), path("c.OvGrd"), 0, out));
  EXPECT_TRUE(shown("Grid #1 Y Nodes = 4 , Grid #2 Y Nodes = 3"));
}

TEST_F(GridOperationsTest, compatibility_tolerates_1e7_and_lists_only_the_differing_lines) {
  TGrd a, b;
  a.AllocateNewGrid({0, 1, 1, 2, 0, 1, 1, 2});
  b.AllocateNewGrid({5E-8, 1, 1, 2, 0, 1, 1, 2});
  EXPECT_EQ(Grid_Mismatch_Message(a, "a", b, "b"), "");
  b.AllocateNewGrid({2E-7, 1, 1, 2, 0, 2, 1, 3});
  EXPECT_EQ(Grid_Mismatch_Message(a, "/x/a.OvGrd", b, "/y/b.OvGrd"),
            "The grids must have the same XY dimensions.\r\nGrid #1 Name = a.OvGrd\r\nGrid #2 Name = b.OvGrd\r\n"
            "Grid #1 Y Nodes = 2 , Grid #2 Y Nodes = 3\r\nGrid #1 X Min = 0.0 , Grid #2 X Min = 0.0\r\n");
  write_grid(path("a.OvGrd"), {{1, 2}, {3, 4}});
  write_grid(path("b.OvGrd"), {{1, 2}, {3, 4}});
  EXPECT_TRUE(Grid_Files_Same_XY(path("a.OvGrd"), path("b.OvGrd")));
  EXPECT_FALSE(Grid_Files_Same_XY(path("a.OvGrd"), path("missing.OvGrd")));
}

TEST_F(GridOperationsTest, smoothing_fills_an_isolated_null_but_never_across_a_fault) {
  write_grid(in, {{1, 1, 1}, {1, N, 1}, {1, 1, 1}});
  ASSERT_TRUE(Smooth_Grid_File(in, out, 1, 1));
  EXPECT_EQ(load_grid(out).data[1][1], 1);
  ASSERT_TRUE(Smooth_Grid_File(in, out, 1, 0));
  EXPECT_LT(load_grid(out).data[1][1], -9.99999E26);
}

TEST_F(GridOperationsTest, polygon_clipping_decides_boundary_nodes_as_the_polygon_stream_does) {
  // A 5 x 5 grid of spacing 1 and the square (1,1)-(3,3), whose edges run
  // through nodes. The polygon's vertices are nudged outward by a relative
  // 1E-11 and the crossings counted strictly, so in positive coordinates the
  // nodes on its upper and right edges are inside and those on its lower and
  // left edges outside: the same nodes that a block-model polygon filter
  // keeps on this lattice.
  std::vector<std::vector<double>> columns(5, std::vector<double>(5));
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) columns[x][y] = x * 10.0 + y;
  columns[2][2] = N;
  write_grid(in, columns);
  write_grid(path("other.OvGrd"), std::vector<std::vector<double>>(5, std::vector<double>(5, -1)));
  fake_project.polygon_rows = std::vector<xy_type>{{1, 1}, {3, 1}, {3, 3}, {1, 3}};
  const auto inside = [](int x, int y) { return x >= 2 && x <= 3 && y >= 2 && y <= 3; };
  for (int operation = 1; operation <= 4; ++operation) {
    ASSERT_TRUE(
        Clip_Grid_By_Polygon(in, out, "Square", path("other.OvGrd"), path("other.OvGrd"), -22, -11, operation));
    const TGrd result = load_grid(out);
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y) {
        double expected = columns[x][y];
        if (inside(x, y) && operation == 1) expected = -11;
        if (!inside(x, y) && operation == 2) expected = -22;
        if (inside(x, y) && operation == 3) expected = -1;
        if (!inside(x, y) && operation == 4) expected = -1;
        EXPECT_EQ(result.data[x][y], expected) << "operation " << operation << " node " << x << " " << y;
      }
  }

  // A replacement grid on another lattice, or a polygon table that cannot
  // be read, stops the clip before anything is written.
  std::filesystem::remove(out);
  write_grid(path("shifted.OvGrd"), std::vector<std::vector<double>>(5, std::vector<double>(5, -1)), 0.5);
  EXPECT_FALSE(Clip_Grid_By_Polygon(in, out, "Square", "", path("shifted.OvGrd"), -22, -11, 3));
  EXPECT_FALSE(Clip_Grid_By_Polygon(in, out, "Square", path("shifted.OvGrd"), "", -22, -11, 4));
  EXPECT_FALSE(std::filesystem::exists(out));
  fake_project.polygon_rows.reset();
  EXPECT_THROW(Clip_Grid_By_Polygon(in, out, "Missing", "", "", -22, -11, 2), EOvError);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(GridOperationsTest, resampling_onto_the_project_lattice) {
  // The project lattice is 0..100 by 10 and 0..50 by 10; the input covers 0..20.
  write_grid(in, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 0, 0, 10);
  ASSERT_TRUE(Resample_Grid_Quadtree(in, out, 4, -99, false));
  TGrd result = load_grid(out);
  EXPECT_EQ(result.data[1][1], 5);
  EXPECT_EQ(result.data[5][1], -99);
  ASSERT_TRUE(Resample_Grid_Quadtree(in, out, 1, -99, true));
  EXPECT_EQ(load_grid(out).data[5][1], 8);  // nearest node (20, 10)
  ASSERT_TRUE(Resample_Grid_Sectored(in, out, 4));
  result = load_grid(out);
  EXPECT_EQ(result.data[2][2], 9);
  // (30, 30): only the sector 180..269 holds nodes; its nearest is (20, 20).
  EXPECT_EQ(result.data[3][3], 9);

  // A node just west of north is a neighbour like any other: its bearing
  // rounds to 360 (4 sectors) or lies beyond the last whole sector of 51
  // degrees (7 sectors); it is the only defined node here.
  for (const auto& [dx, sectors] : {std::pair{-0.1, 4}, std::pair{-0.5, 7}}) {
    SCOPED_TRACE(sectors);
    write_grid(in, {{7, N}}, dx, 20, 10);
    ASSERT_TRUE(Resample_Grid_Sectored(in, out, sectors));
    EXPECT_NEAR(load_grid(out).data[0][0], 7, 1E-12);
  }

  // A grid resampled onto its own lattice comes back node for node, also
  // a lattice in degrees, whose nodes lie closer together than the 1E-7
  // (squared) that marks a point on a node of a unit cell.
  for (const double spacing : {10.0, 1E-4}) {
    SCOPED_TRACE(spacing);
    const std::vector<std::vector<double>> columns = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    write_grid(in, columns, 30, 40, spacing);
    fake_project.dimensions = {30, 30 + 2 * spacing, spacing, 3, 40, 40 + 3 * spacing, spacing, 4, 0, 20, 2, 11};
    for (const bool sectored : {true, false}) {
      ASSERT_TRUE(sectored ? Resample_Grid_Sectored(in, out, 4) : Resample_Grid_Quadtree(in, out, 4, -99, false));
      result = load_grid(out);
      for (std::size_t x = 0; x < 3; ++x)
        for (std::size_t y = 0; y < 4; ++y)
          EXPECT_NEAR(result.data[x][y], columns[x][y], 1E-12)
              << (sectored ? "sectored " : "quadtree ") << x << ", " << y;
    }
  }
}

TEST_F(GridOperationsTest, distance_qualification_and_z_range_scan) {
  write_grid(path("v.OvGrd"), {{10, -3, 5, 7}});
  write_grid(path("d.OvGrd"), {{1, 1, 3, 9}});
  double s1, s2, s3, s4;
  ASSERT_TRUE(Grid_Distance_Qualification(path("v.OvGrd"), path("d.OvGrd"), 1, 2, 5, s1, s2, s3, s4));
  EXPECT_EQ(std::vector<double>({s1, s2, s3, s4}), std::vector<double>({10, 0, 5, 7}));
  // A node without a known distance is unclassified, never proven; a
  // distance grid on another lattice is refused, as its nodes stand at
  // other places.
  write_grid(path("dn.OvGrd"), {{1, No_Data_Value, 3, No_Data_Value}});
  ASSERT_TRUE(Grid_Distance_Qualification(path("v.OvGrd"), path("dn.OvGrd"), 1, 2, 5, s1, s2, s3, s4));
  EXPECT_EQ(std::vector<double>({s1, s2, s3, s4}), std::vector<double>({10, 0, 5, 7}));
  write_grid(path("d3.OvGrd"), {{1, 1, 3}});
  EXPECT_FALSE(Grid_Distance_Qualification(path("v.OvGrd"), path("d3.OvGrd"), 1, 2, 5, s1, s2, s3, s4));
  double low = 0, high = 0;
  std::string name = "x";
  Scan_Grid_Z_Range(path("v.OvGrd"), low, high, name);
  EXPECT_EQ(low, -3);
  EXPECT_EQ(high, 10);
  Scan_Grid_Z_Range(path("missing.OvGrd"), low, high, name);
  EXPECT_EQ(name, "");
  // Loading the grid gives the same range and name as scanning it: every
  // defined node, one beyond the grid's own range (5E27) too, on any
  // thread count; a file that cannot be loaded empties the name.
  std::vector<std::vector<double>> columns(300, std::vector<double>(40, 1.5));
  columns[7][3] = 5E27;
  columns[211][39] = -4;
  columns[299][0] = No_Data_Value;
  write_grid(path("wide.OvGrd"), columns);
  Scan_Grid_Z_Range(path("wide.OvGrd"), low, high, name);
  EXPECT_EQ(std::vector<double>({low, high}), std::vector<double>({-4, 5E27}));
  for (const std::int32_t threads : {1, 3}) {
    TGrd loaded;
    double loaded_low = 0, loaded_high = 0;
    std::string loaded_name;
    Load_Grid_Z_Range(path("wide.OvGrd"), loaded, loaded_low, loaded_high, loaded_name, threads);
    EXPECT_EQ(std::vector<double>({loaded_low, loaded_high}), std::vector<double>({low, high})) << threads;
    EXPECT_EQ(loaded_name, path("wide.OvGrd"));
    EXPECT_EQ(loaded.X_Nodes, 300);
    EXPECT_EQ(loaded.data[211][39], -4);
  }
  TGrd missing;
  name = "x";
  Load_Grid_Z_Range(path("missing.OvGrd"), missing, low, high, name);
  EXPECT_EQ(name, "");
}

TEST_F(GridOperationsTest, statistics_report_of_a_flat_grid_and_of_a_plane) {
  write_grid(in, {{4, 4}, {4, 4}});
  TGrid_Stats flat;
  flat.File_Name = in;
  ASSERT_TRUE(flat.Compute_Stats_From_File());
  // A layer 4 thick over four unit cells: a volume of 16, all four nodes
  // non-zero; the range of its nodes is 0.
  EXPECT_EQ(flat.volume, 16);
  EXPECT_EQ(flat.non_zero_node_area, 4);
  EXPECT_EQ(flat.Node_Stats.Range, 0);
  // Null nodes hold no volume; a grid of zeros holds none at all.
  write_grid(in, {{4, No_Data_Value}, {No_Data_Value, 4}});
  TGrid_Stats holed;
  holed.File_Name = in;
  ASSERT_TRUE(holed.Compute_Stats_From_File());
  EXPECT_EQ(holed.volume, 8);
  EXPECT_EQ(holed.non_zero_node_area, 2);
  write_grid(in, {{0, 0}, {0, 0}});
  TGrid_Stats zero;
  zero.File_Name = in;
  ASSERT_TRUE(zero.Compute_Stats_From_File());
  EXPECT_EQ(zero.volume, 0);
  EXPECT_EQ(zero.non_zero_node_area, 0);

  // z = x over a 3 x 3 grid of spacing 1: slope 45 everywhere, dipping west.
  write_grid(in, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
  TGrid_Stats stats;
  stats.File_Name = in;
  stats.Directional_Analyses = true;
  ASSERT_TRUE(stats.Compute_Stats_From_File());
  EXPECT_NEAR(stats.Slope_Stats.Mean, 45, 1E-9);
  EXPECT_NEAR(stats.Aspect_Stats.Mean, 270, 1E-9);
  EXPECT_NEAR(stats.Strike_Stats.Mean, 180, 1E-9);
  EXPECT_EQ(stats.volume, 9);
  EXPECT_EQ(Strike_From_Aspect(300), 30);
  EXPECT_EQ(Strike_From_Aspect(45), 135);
  const std::vector<std::string> lines = stats.Report_Lines();
  EXPECT_EQ(lines[0], "Grid Model Statistics");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "      Total Nodes ............................ 9 Nodes"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "      Model Volume (Sum(Cell Area*Z)) ........ 9.0*"), lines.end());

  // The report file is written only for a grid that could be read, and the
  // caller learns which: a viewer then never shows an older report.
  const std::string report = path("report.txt");
  EXPECT_TRUE(Grid_Statistics_Report(in, false, report));
  EXPECT_TRUE(std::filesystem::exists(report));
  std::filesystem::remove(report);
  // A missing grid is named once, whether or not the loader is set to warn
  // of missing grids itself.
  for (const bool warn : {false, true}) {
    SetVarBool("SYS", "MISSING_GRID_WARNING", warn);
    safe_face.boxes.clear();
    EXPECT_FALSE(Grid_Statistics_Report(path("missing.OvGrd"), false, report));
    EXPECT_FALSE(std::filesystem::exists(report));
    ASSERT_EQ(safe_face.boxes.size(), 1u) << warn;
    EXPECT_NE(safe_face.boxes[0].find("Unable to locate grid file (" + path("missing.OvGrd") + ")."), std::string::npos);
  }

  // A disk that fills up while the report is written: the earlier report
  // keeps its bytes, the failure names the file and why, and nothing stays
  // beside it.
  ov_test::write_file(report, "the earlier report");
  {
    platform::TScopedWriteFailure full_disk(100);
    try {
      Grid_Statistics_Report(in, false, report);
      ADD_FAILURE() << "a report onto a full disk was reported as written";
    } catch (const EOsError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write " + report + ": No space left on device");
    }
  }
  EXPECT_EQ(ov_test::read_file(report), "the earlier report");
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(report).parent_path()))
    EXPECT_NE(entry.path().filename().string().rfind(".report.txt", 0), 0u) << entry.path();
}

TEST_F(GridOperationsTest, slope_and_aspect_of_a_plane_rising_eastward) {
  write_grid(in, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
  for (const auto& [units, expected] : std::vector<std::pair<int, double>>{{1, 45}, {2, 50}, {3, M_PI / 4}}) {
    TSlope_And_Aspect s;
    s.source_name = in;
    s.normalize = false;
    s.slope_units = units;
    s.save_slope = true;
    s.slope_name = path("slope.OvGrd");
    s.save_aspect = true;
    s.aspect_name = path("aspect.OvGrd");
    ASSERT_TRUE(s.Process());
    const TGrd slope = load_grid(path("slope.OvGrd")), aspect = load_grid(path("aspect.OvGrd"));
    EXPECT_NEAR(slope.data[3][2], expected, 1E-9) << units;  // last column and row use -X and -Y
    EXPECT_NEAR(aspect.data[0][0], 270, 1E-9);
  }
}

// A null node makes no plane with its neighbours: it and the nodes whose
// plane takes it in are null, the rest keep the plane's slope; the second
// derivative of a plane is 0; only the grids asked for are written.
TEST_F(GridOperationsTest, slope_and_aspect_leave_holes_null_and_write_only_what_is_asked) {
  const double N = No_Data_Value;
  // Columns x = 0..3 of a plane rising 1 a unit northward, (2, 1) null.
  write_grid(in, {{0, 1, 2}, {0, 1, 2}, {0, N, 2}, {0, 1, 2}});
  TSlope_And_Aspect s;
  s.source_name = in;
  s.slope_units = 1;
  s.save_aspect = true;
  s.aspect_name = path("aspect.OvGrd");
  s.save_deriv = true;
  s.deriv_name = path("deriv.OvGrd");
  s.slope_name = path("slope.OvGrd");
  ASSERT_TRUE(s.Process());
  EXPECT_FALSE(std::filesystem::exists(path("slope.OvGrd")));
  const TGrd aspect = load_grid(path("aspect.OvGrd")), deriv = load_grid(path("deriv.OvGrd"));
  // The plane of (x, y) takes in (x + 1, y) and (x, y + 1).
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 1}, {1, 1}, {2, 0}})
    EXPECT_TRUE(Is_No_Data(aspect.data[x][y])) << x << "," << y;
  EXPECT_NEAR(aspect.data[0][0], 180, 1E-9);
  EXPECT_NEAR(aspect.data[3][2], 180, 1E-9);
  EXPECT_NEAR(deriv.data[0][0], 0, 1E-9);
  EXPECT_TRUE(Is_No_Data(deriv.data[1][1]));

  // Stopped during the first pass, the run writes none of its grids.
  std::filesystem::remove(path("aspect.OvGrd"));
  std::filesystem::remove(path("deriv.OvGrd"));
  safe_face.cancel_on_progress = true;
  EXPECT_FALSE(s.Process());
  safe_face.cancel_on_progress = false;
  Zardoz_Cancelled = false;
  EXPECT_FALSE(std::filesystem::exists(path("aspect.OvGrd")));
  EXPECT_FALSE(std::filesystem::exists(path("deriv.OvGrd")));
}

TEST_F(GridOperationsTest, profile_samples_every_step_and_smooths_interior_samples) {
  TGrd grid;
  grid.AllocateNewGrid({0, 10, 1, 11, 0, 10, 1, 11});
  for (int x = 0; x < 11; ++x)
    for (int y = 0; y < 11; ++y) grid.Save_Node(x, y, x * 10.0 + y);
  TOVMemoryStream stream("test", "profile");
  std::int32_t count = 0;
  ASSERT_TRUE(Extract_Grid_Profile(grid, stream, 0, 0, 3, 10, 3, count));
  EXPECT_EQ(count, 16);  // 15 steps of 10 / 15 and the far end, once
  double first[3];
  std::memcpy(first, stream.Memory(), 24);
  EXPECT_EQ(first[2], 3);  // on a node
  EXPECT_FALSE(Extract_Grid_Profile(grid, stream, 0, 20, 20, 30, 30, count));

  // The samples run strictly forward from the first end to the far end and
  // no further, also on a grid whose cells are far smaller than a
  // ten-thousandth (a lattice in degrees), and the same lattice shrunk
  // gives the same values. A far end sampled twice would be pulled apart
  // by smoothing (the copy is an interior sample, the end is not): a
  // vertical step at the end of every smoothed profile.
  const struct {
    double spacing;
    std::int32_t passes;
  } cases[] = {{1, 0}, {1, 2}, {1E-6, 0}, {1E-6, 2}};
  std::map<std::int32_t, std::vector<double>> unit_cell_values;
  for (const auto& c : cases) {
    SCOPED_TRACE("spacing " + std::to_string(c.spacing) + ", passes " + std::to_string(c.passes));
    TGrd fine;
    fine.AllocateNewGrid({0, 10 * c.spacing, c.spacing, 11, 0, 10 * c.spacing, c.spacing, 11});
    for (int x = 0; x < 11; ++x)
      for (int y = 0; y < 11; ++y) fine.Save_Node(x, y, x * x * 10.0 + y);
    const double y = 3 * c.spacing, x2 = 10 * c.spacing;
    ASSERT_TRUE(Extract_Grid_Profile(fine, stream, c.passes, 0, y, x2, y, count));
    EXPECT_EQ(count, 16);
    double previous_x = -1;
    for (std::int32_t k = 0; k < count; ++k) {
      double record[3];
      std::memcpy(record, stream.Memory() + k * Profile_Sample_Size, 24);
      EXPECT_GT(record[0], previous_x) << "sample " << k;
      EXPECT_LE(record[0], x2) << "sample " << k;
      previous_x = record[0];
      std::vector<double>& values = unit_cell_values[c.passes];
      if (c.spacing == 1)
        values.push_back(record[2]);
      else if (k < static_cast<std::int32_t>(values.size()))
        EXPECT_NEAR(record[2], values[static_cast<std::size_t>(k)], 1E-9) << "sample " << k;
    }
    double end[3];
    std::memcpy(end, stream.Memory() + (count - 1) * Profile_Sample_Size, 24);
    EXPECT_EQ(end[0], x2);
    EXPECT_EQ(end[2], 1003);  // the corner node itself, never smoothed
  }

  TOVMemoryStream three("test", "smooth");
  auto put = [&](double z) {
    double record[4] = {0, 0, z, 0};
    three.Write(record, 32);
  };
  for (const std::vector<double>& zs : {std::vector<double>{0, 3, 0}, {N, 3, 0}}) {
    three.Clear();
    for (const double z : zs) put(z);
    Smooth_Grid_Profile(1, three, 3);
    double middle;
    std::memcpy(&middle, three.Memory() + 32 + 16, 8);
    EXPECT_EQ(middle, zs[0] == N ? 1.5 : 1);
  }
}

TEST_F(GridOperationsTest, trend_surfaces_reproduce_their_polynomials_and_choose_the_best_order) {
  const auto points = random_points(12, 50, 40, 41, [](double x, double y) { return 1 + 2 * x + 3 * y; });
  TPlane_Fit plane;
  plane.Particles = make_points(points);
  ASSERT_TRUE(plane.Polynomial_To_Grid(out, 0, 0, 6, 5, 10, 10));
  EXPECT_NEAR(plane.Stats.Correlation, 100, 1E-9);
  EXPECT_NEAR(plane.predict_z(17, 23), 1 + 34 + 69, 1E-9);
  const TGrd grid = load_grid(out);
  EXPECT_NEAR(grid.data[5][4], 1 + 100 + 120, 1E-9);

  // A quadratic surface through 10 points: order 2 reproduces it.
  const auto quadratic = random_points(10, 50, 40, 42, [](double x, double y) { return x * x - x * y + 4 * y; });
  trend_object trend;
  trend.Particles = make_points(quadratic);
  ASSERT_TRUE(trend.Polynomial_To_Grid(2, out, 0, 0, 6, 5, 10, 10));
  EXPECT_NEAR(load_grid(out).data[3][2], 900 - 600 + 80, 1E-6);

  trend_object gains;
  const double correlations[2][7] = {{0, 50, 80, 90, 99, 99.5, 99.6}, {0, 50, 60, 90, 91, 99, 99}};
  for (int k = 0; k < 2; ++k) {
    for (int order = 1; order <= 6; ++order)
      gains.Stats[static_cast<std::size_t>(order)].Correlation = correlations[k][order];
    EXPECT_EQ(gains.best_order(), k == 0 ? 2 : 5);
  }
  EXPECT_EQ(Trend_Report_Field(-0.0001, 2, 6), "   0.0");  // never "-0.0"
}

TEST_F(GridOperationsTest, a_trend_order_that_the_points_cannot_carry_fails_and_lower_orders_still_fit) {
  // Six points determine a quadratic (6 terms) but not a cubic (10 terms):
  // the cubic's normal matrix is singular, though rounding leaves its
  // pivots a hair off zero.
  const auto points = random_points(6, 50, 40, 43, [](double x, double y) { return 3 + x - 2 * y + 0.01 * x * y; });
  struct TCase {
    int order;
    bool fits;
  };
  for (const TCase c : {TCase{1, true}, TCase{2, true}, TCase{3, false}, TCase{6, false}}) {
    SCOPED_TRACE(c.order);
    safe_face.boxes.clear();
    trend_object trend;
    trend.Particles = make_points(points);
    TGrd grid;
    const blok_type lattice{0, 50, 10, 6, 0, 40, 10, 5};
    EXPECT_EQ(trend.Polynomial_To_Grid(c.order, grid, lattice), c.fits);
    if (c.fits) {
      if (c.order == 2) EXPECT_NEAR(grid.data[3][2], 3 + 30 - 40 + 0.01 * 30 * 20, 1E-9);
    } else {
      EXPECT_EQ(safe_face.boxes.size(), 1u);  // error 1040
    }
  }
}

TEST_F(GridOperationsTest, initialisation_builds_an_inclined_plane_through_the_reference_point) {
  const TParticles points = make_points({{0, 0, 0}, {40, 20, 0}});
  // Dipping 45 degrees toward the east: the plane drops one unit for each
  // unit eastward, and its slope and aspect give back what made it.
  Initialize_Grid_File(points, Read_Grid_Size_Options(), out, false, 0, 90, 45, true, 20, 10, 100);
  const TGrd grid = load_grid(out);
  for (int x = 0; x < grid.X_Nodes; ++x)
    for (int y = 0; y < grid.Y_Nodes; ++y)
      // The file keeps the spacing to a few decimals.
      EXPECT_NEAR(grid.data[x][y], 100 - (x - grid.X_Local(20)) * grid.x_spacing, 1E-5) << x << " " << y;
  double dip = 0, dip_direction = 0;
  const auto node = [&grid](int x, int y) { return xyz_type{grid.X_Global(x), grid.Y_Global(y), grid.data[x][y]}; };
  Three_Point_Dip_Direction(node(0, 0), node(1, 0), node(0, 1), dip, dip_direction);
  EXPECT_NEAR(dip, 45, 1E-4);
  EXPECT_NEAR(dip_direction, 90, 1E-4);
}

}  // namespace
}  // namespace ov_test
