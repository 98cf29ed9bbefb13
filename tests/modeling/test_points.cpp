/*
 * Checks the modeling point containers against small hand-worked data: the column-based TParticles
 * set, the TPoints list made from it, two declustering trees, the G filter settings and a
 * proximity search. Most tests follow one path: Initialize chooses the columns, the Add calls
 * append rows, Finalize computes the statistics, and the results are read back. A value of -1E27
 * stands for null throughout. The fixture's fake_project supplies the answers a user would give
 * and records warnings and reports, so an answer must be set before the call that asks for it.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/points/commands/g_filter_reader.h"
#include "modeling/points/declustering.h"
#include "modeling/points/particle_proximity.h"
#include "modeling/points/particles.h"
#include "modeling/points/points.h"
#include "modeling_fixture.h"

namespace {

using ov_test::ModelingTest;
using ov_test::read_file;

TEST_F(ModelingTest, point_set_columns_grow_together_and_finalize) {
  TParticles set;
  set.Initialize(XYZG_Particles);
  // Initialize decides which columns exist from the particle kind, and the undefined ones stay
  // undefined when rows are added.
  EXPECT_TRUE(set.ID.Defined && set.X3.Defined && set.G.Defined);
  EXPECT_FALSE(set.D1.Defined || set.Sym.Defined);
  EXPECT_EQ(set.X3.Title, "X (Easting)");
  EXPECT_EQ(set.X3.Decimals, 2);  // UTM metres
  set.Add_XYZG(1, 10, 20, 30, 5);
  set.Add_XYZG(2, 14, 25, -1E27, 7);
  set.Add_XYZG(3, 12, 21, 32, 9);
  ASSERT_TRUE(set.Finalize(0, false));
  EXPECT_EQ(set.Population, 3);
  EXPECT_EQ(set.X3.Range, 4);
  EXPECT_EQ(set.Z3.Min, 30);         // the null is skipped by the range ...
  // Doubles near 1E27 are about 1.4E11 apart, so the 62 is lost in rounding and both sides equal
  // -1E27. A Sum over a column with nulls therefore says nothing about its real values.
  EXPECT_EQ(set.Z3.Sum, 62 - 1E27);  // ... not by the sum
  EXPECT_EQ(set.G.Average, 7);
  // D1 is not a column of this kind; reading it through Get_Particle gives 0, whereas the binary
  // file stores -1E27 for an undefined column.
  EXPECT_EQ(set.Get_Particle(0).D1, 0);
  EXPECT_EQ(set.Get_Particle(2).G, 9);

  TParticles lith;
  lith.Initialize(Lith_Particles);
  EXPECT_EQ(lith.D3.Title, "Depth-3");
  EXPECT_EQ(lith.X3.Title, "X Mid (Easting)");
  TParticles strat;
  strat.Initialize(Strat_Particles);
  EXPECT_EQ(strat.Azi1.Title, "Direction-1");
  EXPECT_FALSE(strat.D3.Defined);

  for (int i = 0; i < 65; ++i) lith.Add_XYZ(i, i, i, -1E27);
  EXPECT_EQ(lith.X3.Dat[64], 64);  // every added row is held before Finalize
  EXPECT_TRUE(lith.D2.Defined);
  ASSERT_TRUE(lith.Finalize(3, false));
  EXPECT_EQ(lith.X3.Dat.size(), 65u);
  // With no real value to narrow it, Min stays at 1E27 and Range comes out as 2E27 rather than 0,
  // so a caller can't take Range as a width without first knowing that the column holds values.
  EXPECT_EQ(lith.Z3.Min, 1E27);  // only nulls
  EXPECT_EQ(lith.Z3.Range, 2E27);

  // Clear drops the rows but keeps the column layout, so rows can be added again without another
  // Initialize.
  lith.Clear();
  lith.Add_XYZ(0, 1, 2, 3);
  lith.Add_XYZ(0, 3, 2, 5);
  ASSERT_TRUE(lith.Finalize(0, false));
  EXPECT_EQ(lith.Z3.Average, 4);
  // The first argument is the least number of rows accepted: two rows fail a minimum of 3, and the
  // failure shows a message as well as returning false. The exact match on the message list also
  // proves that the earlier successful calls showed none.
  EXPECT_FALSE(lith.Finalize(3, false));
  EXPECT_EQ(box_messages(), std::vector<std::string>{"This program requires at least 3 data points."});
}

TEST_F(ModelingTest, point_set_checks_the_project_window) {
  TParticles set;
  set.Initialize(XY_Particles);
  set.Add_XY(0, {50, 25});
  EXPECT_TRUE(set.Finalize(1, true));
  EXPECT_EQ(fake_project.window_warnings, 0);
  // This outside point is cleared before any Finalize, so it causes no warning; the check belongs
  // to Finalize, not to adding.
  set.Add_XY(0, {500, 25});
  set.Clear();
  set.Add_XY(0, {500, 25});
  // Finalize warns about the point at X = 500 and returns the user's answer, here a refusal.
  fake_project.continue_outside_window = false;
  EXPECT_FALSE(set.Finalize(1, true));
  EXPECT_EQ(fake_project.window_warnings, 1);
}

TEST_F(ModelingTest, average_minimum_distance_looks_at_later_points) {
  TParticles set;
  set.Initialize(XY_Particles);
  set.Add_XY(0, {0, 0});
  set.Add_XY(0, {10, 0});
  set.Add_XY(0, {0, 1});
  set.Finalize(0, false);
  // Each point is measured only to those after it: the first is 1 from (0, 1), the second is the
  // root of 101 from (0, 1), and the last has none. The sum is divided by the 2 points measured,
  // not by all 3.
  EXPECT_DOUBLE_EQ(set.Average_Minimum_Horizontal_Distance(), (1 + std::sqrt(101.0)) / 2);

  // One point has no later one to measure to; the mean of nothing is 0.
  TParticles single;
  single.Initialize(XY_Particles);
  single.Add_XY(0, {500000, 4000000});
  single.Finalize(0, false);
  const double lone = single.Average_Minimum_Horizontal_Distance();
  EXPECT_EQ(lone, 0) << lone;
}

// Over 10000 points the window's user decides; without the window the
// question takes its default No and nothing is computed.
TEST_F(ModelingTest, a_slow_average_minimum_distance_runs_only_when_the_window_says_go_on) {
  TParticles set;
  set.Initialize(XY_Particles);
  // Lays the points on a lattice 2 apart, 101 to a row. One more than 10000 is just enough to
  // raise the question.
  for (int i = 0; i < 10001; ++i) set.Add_XY(0, {static_cast<double>(i % 101) * 2, static_cast<double>(i / 101) * 2});
  set.Finalize(0, false);
  std::vector<std::string> asked;
  for (const bool go_on : {false, true}) {
    const double distance = set.Average_Minimum_Horizontal_Distance([&](const std::string& question) {
      asked.push_back(question);
      return go_on;
    });
    // No point lies nearer than 2 to another.
    if (go_on)
      EXPECT_GE(distance, 2.0);
    else
      EXPECT_EQ(distance, 0.0);
  }
  ASSERT_EQ(asked.size(), 2u);
  // Searching backwards from position 0 can match only there, so this tests that the question
  // starts with the text.
  EXPECT_EQ(asked[0].rfind("With 10001 XY coordinates, this calculation may be very slow.", 0), 0u) << asked[0];
  EXPECT_EQ(set.Average_Minimum_Horizontal_Distance(), 0.0);
}

TEST_F(ModelingTest, declustering_reduces_each_cell_to_its_centre) {
  // The first cell holds the values 10 and 20. Equal distances make the weighted result the plain
  // mean, 15, and let the closest-point method keep the first point added, 10.
  const struct {
    TDeclustering_Method method;
    double expected;
  } cases[] = {{Average_Declustering, 15},
               {Closest_Point_Declustering, 10},
               {Distance_Weighted_Declustering, 15},
               {Highest_Value_Declustering, 20},
               {Lowest_Value_Declustering, 10}};
  for (const auto& c : cases) {
    TParticles set;
    set.Initialize(XYZ_Particles);
    // Cells of 10 % of the project's spacing of 10: one unit wide. The first
    // two points are equally near their cell's centre.
    set.Add_XYZ(0, 0.25, 0.25, 10);
    set.Add_XYZ(0, 0.75, 0.75, 20);
    set.Add_XYZ(0, 0, 8, 50);
    set.Add_XYZ(0, 8, 0, 99);
    // Called straight after the adds, with no Finalize. The set is replaced by one row per
    // occupied cell, placed at the cell's centre: 4 rows become 3.
    ASSERT_TRUE(set.Decluster_XYZ(c.method, 10, false));
    ASSERT_EQ(set.Population, 3) << c.method;
    EXPECT_EQ(set.Z3.Dat[0], c.expected) << c.method;
    EXPECT_EQ(set.X3.Dat[0], 0.5);
    EXPECT_EQ(set.Z3.Dat[2], 99);
    // Halving the extent of 8 gives 4, 2 and 1, so the first leaf lies three levels below the
    // root, which is node 0.
    EXPECT_EQ(set.ID.Dat[0], 3);  // the leaf's node index
  }
  TParticles set;
  set.Initialize(XYZ_Particles);
  set.Add_XYZ(0, 0, 0, 1);
  set.Add_XYZ(0, 8, 8, 2);
  fake_project.report_answer = false;
  // The last argument asks for a report, and a refused report makes the call return false. Cells
  // are 5 wide here, so the points at 0 and 8 stay apart and the count remains 2. The five calls
  // above passed false and left no report.
  EXPECT_FALSE(set.Decluster_XYZ(Average_Declustering, 50, true));
  ASSERT_EQ(fake_project.reports.size(), 1u);
  EXPECT_EQ(fake_project.reports[0].Points_Before, 2);
  EXPECT_EQ(fake_project.reports[0].Points_After, 2);
}

// Three points in the cell at the origin, one alone in a far cell, in a
// quadtree of unit cells and in an octree of unit cubes. The squared
// distances to the first cell's centre are 0.01, 0.09 and (2D) 0.5 or (3D) 0.75.
TEST(declustering, each_method_reduces_a_cell_of_both_trees) {
  const struct {
    TDeclustering_Method method;
    double quad, oct;
  } cases[] = {
      {Average_Declustering, 70.0 / 3, 70.0 / 3},
      {Closest_Point_Declustering, 10, 10},
      {Distance_Weighted_Declustering, (10 / 0.01 + 20 / 0.09 + 40 / 0.5) / (1 / 0.01 + 1 / 0.09 + 1 / 0.5),
       (10 / 0.01 + 20 / 0.09 + 40 / 0.75) / (1 / 0.01 + 1 / 0.09 + 1 / 0.75)},
      {Highest_Value_Declustering, 40, 40},
      {Lowest_Value_Declustering, 10, 10},
  };
  for (const auto& c : cases) {
    TQuadtree_Desclustering quad;
    quad.Initialize(0, 4, 0, 4, 1, c.method);
    quad.Add_Point(0, 0.4, 0.5, 10);
    quad.Add_Point(0, 0.5, 0.8, 20);
    quad.Add_Point(0, 1, 1, 40);  // on the centre lines: the low side
    quad.Add_Point(0, 3.5, 3.5, 7);
    // Cell values are read only after Finish_Up, once all points are in.
    quad.Finish_Up();
    TOctree_Desclustering oct;
    oct.Initialize(0, 4, 0, 4, 0, 4, 1, 1, c.method);
    oct.Add_Point(0, 0.5, 0.5, 0.4, 10);
    oct.Add_Point(0, 0.5, 0.8, 0.5, 20);
    oct.Add_Point(0, 1, 1, 1, 40);
    oct.Add_Point(0, 3.5, 3.5, 3.5, 7);
    oct.Finish_Up();
    std::vector<std::pair<double, double>> quad_cells, oct_cells;  // centre X, value
    // Population is above 0 only in the leaves that hold points, so this filter skips the inner
    // nodes. The quadtree keeps its value in Z; the octree needs Z as a coordinate and keeps it in
    // G.
    for (const auto& node : quad.Node)
      if (node.Population > 0) quad_cells.emplace_back(node.X_Mid, node.Z);
    for (const auto& node : oct.Node)
      if (node.Population > 0) oct_cells.emplace_back(node.X_Mid, node.G);
    ASSERT_EQ(quad_cells.size(), 2u) << c.method;
    ASSERT_EQ(oct_cells.size(), 2u) << c.method;
    // Sorting by centre X puts the cell at the origin first, whatever order the nodes were created
    // in.
    std::sort(quad_cells.begin(), quad_cells.end());
    std::sort(oct_cells.begin(), oct_cells.end());
    EXPECT_EQ(quad_cells[0].first, 0.5);
    EXPECT_DOUBLE_EQ(quad_cells[0].second, c.quad) << c.method;
    EXPECT_EQ(quad_cells[1], (std::pair<double, double>{3.5, 7})) << c.method;
    EXPECT_EQ(oct_cells[0].first, 0.5);
    EXPECT_DOUBLE_EQ(oct_cells[0].second, c.oct) << c.method;
    EXPECT_EQ(oct_cells[1], (std::pair<double, double>{3.5, 7})) << c.method;
  }
}

TEST(declustering, trees_follow_their_cells) {
  TQuadtree_Desclustering quad;
  quad.Initialize(0, 4, 0, 4, 1, Distance_Weighted_Declustering);
  quad.Add_Point(0, 4, 4, 1);      // on the maximum: accepted
  quad.Add_Point(0, 4.1, 4, 9);    // beyond: dropped
  // A distance of 0 would make the inverse-distance weight infinite, so a point on the centre
  // supplies the value alone and the 100 added next has no effect.
  quad.Add_Point(0, 0.5, 0.5, 3);  // exactly at a cell centre
  quad.Add_Point(0, 0.1, 0.1, 100);
  quad.Finish_Up();
  int populated = 0;
  for (const auto& node : quad.Node)
    if (node.Population > 0) {
      ++populated;
      if (node.X_Mid == 0.5) {
        EXPECT_EQ(node.Z, 3);  // the centre point decides
      }
    }
  EXPECT_EQ(populated, 2);

  // The extent of 0.5 is already below the cell size of 1, so the root is never split and serves
  // as the leaf, with mean 3.
  TQuadtree_Desclustering narrow;
  narrow.Initialize(0, 0.5, 0, 0.5, 1, Average_Declustering);
  narrow.Add_Point(0, 0.1, 0.1, 2);
  narrow.Add_Point(0, 0.4, 0.4, 4);
  narrow.Finish_Up();
  EXPECT_EQ(narrow.Total_Nodes, 1);
  EXPECT_EQ(narrow.Node[0].Z, 3);

  TOctree_Desclustering octree;  // a minimum height above the Z extent
  octree.Initialize(0, 4, 0, 4, 0, 1, 1, 5, Highest_Value_Declustering);
  octree.Add_Point(0, 0.2, 0.2, 0.2, 1);
  octree.Add_Point(0, 0.3, 0.3, 0.9, 2);
  octree.Finish_Up();
  const auto& leaf = octree.Node.back();
  EXPECT_EQ(leaf.X_Max - leaf.X_Min, 1);
  // Splitting goes on until the horizontal size reaches 1. That takes two halvings, 4 to 2 to 1,
  // and Z is halved each time too: 1 to 0.5 to 0.25.
  EXPECT_EQ(leaf.Z_Max - leaf.Z_Min, 0.25);  // halved with the other axes
}

TEST_F(ModelingTest, point_file_saves_loads_and_saves_again_to_the_same_bytes) {
  TParticles set;
  set.Initialize(Frac_Particles);
  for (int i = 0; i < 5; ++i) {
    TParticle p{};
    p.ID = i;
    p.D3 = i * 1.5;
    p.X3 = 100 + i, p.Y3 = 200 - i, p.Z3 = -i;
    p.Azi1 = 45, p.Dip1 = 30, p.Radius = 2, p.Aperture = 0.1;
    p.Sym = 3, p.Color = 255, p.Thickness = 1, p.Style = i % 2;
    p.G = 77;  // not a column of this kind
    set.Add(p);
  }
  set.Finalize(0, false);
  set.Save_To_Binary_File(path("points.bin"));
  const std::string bytes = read_file(path("points.bin"));
  // Each record takes 184 bytes whatever the kind defines. The assertion also guards the memcpy
  // calls below against reading past the end.
  ASSERT_EQ(bytes.size(), 5u * 184);
  double g = 0;
  // Skips the first record, then the 8 bytes that hold the ID and its padding, then 12 doubles, to
  // reach G of the second row.
  std::memcpy(&g, bytes.data() + 184 + 8 + 12 * 8, 8);
  EXPECT_EQ(g, -1E27);  // undefined column
  std::int32_t id = 0;
  std::memcpy(&id, bytes.data() + 184, 4);
  EXPECT_EQ(id, 1);

  TParticles loaded;
  loaded.Initialize(Frac_Particles);
  loaded.Load_From_Binary_File(path("points.bin"));
  ASSERT_EQ(loaded.Population, 5);
  EXPECT_EQ(loaded.Get_Particle(4).Style, 0);
  EXPECT_EQ(loaded.Get_Particle(3).D3, 4.5);
  loaded.Save_To_Binary_File(path("again.bin"));
  EXPECT_EQ(read_file(path("again.bin")), bytes);

  TParticles fewer;
  fewer.Initialize(XY_Particles);
  // The file holds all columns, but a set takes only those it defines. Loading also computes the
  // statistics: the smallest Y is 200 - 4 = 196.
  fewer.Load_From_Binary_File(path("points.bin"));
  EXPECT_EQ(fewer.Population, 5);
  EXPECT_EQ(fewer.Y3.Min, 196);
  EXPECT_TRUE(fewer.Z3.Dat.empty());
  EXPECT_THROW(fewer.Load_From_Binary_File(path("none.bin")), EOvError);
}

TEST_F(ModelingTest, smoothing_logs_and_copies) {
  TParticles set;
  set.Initialize(XY_Particles);
  set.Add_XY(0, {0, 0});
  set.Add_XY(0, {3, 3});
  set.Add_XY(0, {0, 0});
  set.Finalize(0, false);
  set.XY_Smooth(1, false);
  // The middle point becomes the mean of itself and one neighbour on each side, (0 + 3 + 0) / 3 =
  // 1, and the statistics are refreshed with it.
  EXPECT_EQ(set.X3.Dat[1], 1);
  EXPECT_EQ(set.Y3.Dat[1], 1);
  EXPECT_EQ(set.X3.Max, 1);
  set.X3.Dat = {-1, 1, 2};
  set.XY_Smooth(1, true);
  // The neighbour at -1 has the opposite sign, so no mean is taken; otherwise X would become 2/3.
  EXPECT_EQ(set.X3.Dat[1], 1);  // across the meridian: kept

  TParticles copy;
  copy.Copy_Particles(set);
  copy.Convert_To_Natural_Logs(copy.X3);
  EXPECT_EQ(set.X3.Dat[0], -1);
  // The logarithm is taken of the magnitude plus 1 and given the value's sign, so -1 becomes -ln
  // 2, and zero and negative values can be converted and restored.
  EXPECT_DOUBLE_EQ(copy.X3.Dat[0], -std::log(2.0));
  copy.Convert_Natural_Logs_Back_To_Original_Values(copy.X3);
  EXPECT_DOUBLE_EQ(copy.X3.Dat[2], 2);
}

TEST_F(ModelingTest, point_list_takes_the_point_set_and_saves_records) {
  TParticles set;
  set.Initialize(XYZG_Particles);
  TPoints empty;
  empty.Import_Particles(set);
  // Importing no rows leaves G_Min at its starting 1E27.
  EXPECT_EQ(empty.Population, 0);
  EXPECT_EQ(empty.G_Min, 1E27);
  set.Add_XYZG(0, 1, 2, 3, 0);
  set.Add_XYZG(0, 4, 5, 6, 1);
  set.Add_XYZG(0, 7, 8, 9, -1);
  set.Add_XYZG(0, 7, 8, 9, -1E27);
  set.Finalize(0, false);
  TPoints points;
  points.Import_Particles(set);
  EXPECT_EQ(points.Population, 4);
  // The row with a null G is kept and counted, but does not lower the minimum.
  EXPECT_EQ(points.G_Min, -1);
  EXPECT_EQ(points.XYZ(1).Y, 5);
  points.Convert_G_To_Natural_Log();
  EXPECT_EQ(points.XYZG(0).g, 0);
  EXPECT_DOUBLE_EQ(points.XYZG(1).g, std::log(2.0));
  EXPECT_DOUBLE_EQ(points.G_Min, -std::log(2.0));
  // Nulls pass through the conversion unchanged; otherwise they would turn into ordinary-looking
  // numbers.
  EXPECT_EQ(points.XYZG(3).g, -1E27);
  points.Save_To_Binary_File(path("list.bin"));
  const std::string bytes = read_file(path("list.bin"));
  ASSERT_EQ(bytes.size(), 128u);
  double z = 0;
  // Records are four doubles, x, y, z and g, so 32 + 16 is the z of the second.
  std::memcpy(&z, bytes.data() + 32 + 16, 8);
  EXPECT_EQ(z, 6);
  TPoints other;
  other.Replace(points);
  // Replace must copy the rows: a change to the source does not show in the other list.
  points.Dat[0].x = 99;
  EXPECT_EQ(other.Dat[0].x, 1);
}

TEST_F(ModelingTest, g_filter_settings_come_from_their_section) {
  SetVarBool("PDATA", "FILTER_G_VALUES", true);
  SetVarFloat("PDATA", "DISCARD_LOWS_CUTOFF", 2.5);
  SetVarInt("PDATA", "RESAMPLING_METHOD", 3);
  TG_Filter filter;
  Read_G_Filter_Settings("PDATA", filter);
  EXPECT_TRUE(filter.filter_g);
  EXPECT_EQ(filter.discard_lows_cutoff, 2.5);
  EXPECT_EQ(filter.resample_method, 3);
  // A setting absent from the section reads as false.
  EXPECT_FALSE(filter.replace_highs);
  Clear_G_Filter(filter);
  EXPECT_FALSE(filter.filter_g);
}

}  // namespace

TEST_F(ModelingTest, proximity_sees_points_added_since_the_last_question_across_cell_borders) {
  TParticles set;
  set.Initialize(XYZ_Particles);
  // The search refers to the set instead of copying it, so points added later are found without
  // rebuilding.
  TParticle_Proximity near(set, 1E-4);
  EXPECT_FALSE(near.Has_Point_Near(0, 0, 0));
  // Just either side of a cell border, at map-coordinate magnitudes.
  set.Add_XYZ(1, 500000.00009999, 4000000, 250);
  EXPECT_TRUE(near.Has_Point_Near(500000.00010001, 4000000, 250));
  // Off by 0.00005 in both Y and Z, about 0.00007 in all, so still within 0.0001.
  EXPECT_TRUE(near.Has_Point_Near(500000.00009999, 4000000.00005, 250.00005));
  EXPECT_FALSE(near.Has_Point_Near(500000.0002, 4000000, 250));
  EXPECT_FALSE(near.Has_Point_Near(500000.00009999, 4000000, 250.0001));  // exactly the distance is not closer
  // Negative coordinates and a point too far out for a cell number.
  set.Add_XYZ(2, -3.00005, -7, -1E-5);
  set.Add_XYZ(3, 1E300, 0, 0);
  // The points differ by 0.00009 in X and 0.00001 in Z and lie on opposite sides of Z = 0, where
  // rounding towards zero and rounding down give different cells.
  EXPECT_TRUE(near.Has_Point_Near(-2.99996, -7, 0));
  EXPECT_TRUE(near.Has_Point_Near(1E300, 0, 0));
  // A set started again forgets its old points.
  set.Initialize(XYZ_Particles);
  EXPECT_FALSE(near.Has_Point_Near(500000.00009999, 4000000, 250));
}
