// The cell map: the statistics of one cell over a point list, the model
// file's lattice, and the cell-map commands run by the built program from
// scripts on a datasheet, their packages read back by OGR and checked by
// value.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/great_circle.h"
#include "kml/ge_cellmap.h"
#include "kml/ge_tool_batch_fixture.h"

namespace {
namespace cell_maps {

using kml_test::GeToolBatchTest;
using kml_test::Kml_Blocks;
using kml_test::TOgrFeature;

// The cell [0, 1) x [0, 1): a point on its east edge and one on its north
// edge belong to the next cells; the points inside count; the weighted value
// comes from every point.
TEST(CellModel, a_cell_counts_the_points_inside_its_west_and_south_edges_only) {
  const std::vector<xyz_type> points = {{0.25, 0.25, 4}, {0.75, 0.5, 8}, {1, 0.5, 100}, {0.5, 1, 200}};
  const TCellModelRecord r = Cell_Model_Record(points, 0, 0, 1, 1);
  EXPECT_EQ(r.West, 0);
  EXPECT_EQ(r.East, 1);
  EXPECT_EQ(r.North, 1);
  EXPECT_EQ(r.Count, 2);
  EXPECT_EQ(r.Sum, 12);
  EXPECT_EQ(r.Average, 6);
  EXPECT_EQ(r.Minimum, 4);
  EXPECT_EQ(r.Maximum, 8);
  EXPECT_NEAR(r.Distance, Great_Circle_Distance(0.5, 0.5, 0.75, 0.5), 1e-6);
  double sum = 0, weights = 0;
  for (const xyz_type& p : points) {
    const double d = Great_Circle_Distance(0.5, 0.5, p.X, p.Y);
    sum += p.Z / (d * d), weights += 1 / (d * d);
  }
  EXPECT_NEAR(r.Weighted, sum / weights, 1e-9);

  // An empty cell keeps its empty statistics and still has a weighted value.
  const TCellModelRecord empty = Cell_Model_Record(points, 5, 5, 1, 1);
  EXPECT_EQ(empty.Count, 0);
  EXPECT_EQ(empty.Sum, 0);
  EXPECT_EQ(empty.Average, 0);
  EXPECT_EQ(empty.Minimum, 1E27);
  EXPECT_EQ(empty.Maximum, -1E27);
  EXPECT_GT(empty.Weighted, 4);
  EXPECT_LT(empty.Weighted, 200);

  // A point on the centre is the weighted value; the others still count.
  const TCellModelRecord centred = Cell_Model_Record({{0.2, 0.2, 1}, {0.5, 0.5, 7}, {3, 3, 50}}, 0, 0, 1, 1);
  EXPECT_EQ(centred.Weighted, 7);
  EXPECT_EQ(centred.Distance, 0);
  EXPECT_EQ(centred.Count, 2);
  EXPECT_EQ(centred.Sum, 8);
}

// The whole globe at 10 degrees: 37 columns of 19 records, in file order
// from the west and within a column from the south; records read back as
// they were written.
TEST(CellModel, the_globe_at_ten_degrees_makes_37_columns_of_19_cells) {
  ov_test::TempFolder folder;
  const std::string file = (folder.path() / "Globe.OvCMOD").string();
  const TCellLattice globe{-180, 180, -90, 90, 10, 10};
  EXPECT_EQ(Cell_Lattice_Columns(globe), 37);
  EXPECT_EQ(Cell_Lattice_Rows(globe), 19);
  ASSERT_TRUE(Build_Cell_Model({{-175, -85, 3}, {5, 5, 9}}, globe, file));
  EXPECT_EQ(std::filesystem::file_size(file), 37u * 19u * Cell_Model_Record_Size);
  std::ifstream in(file, std::ios::binary);
  std::vector<TCellModelRecord> records;
  TCellModelRecord r;
  while (Read_Cell_Model_Record(in, r)) records.push_back(r);
  ASSERT_EQ(records.size(), 37u * 19u);
  EXPECT_EQ(records[0].West, -180);
  EXPECT_EQ(records[0].South, -90);
  EXPECT_EQ(records[1].South, -80);
  EXPECT_EQ(records[19].West, -170);
  EXPECT_EQ(records[0].Count, 1) << "(-175, -85) lies in the first cell";
  EXPECT_EQ(records[0].Sum, 3);
  EXPECT_EQ(records[1].Count, 0);
  const TCellModelRecord& middle = records[18 * 19 + 9];  // west 0, south 0
  EXPECT_EQ(middle.West, 0);
  EXPECT_EQ(middle.Count, 1);
  EXPECT_EQ(middle.Weighted, 9) << "the point is the cell's centre";
  EXPECT_EQ(records.back().West, 180);
  EXPECT_EQ(records.back().South, 90);
}

// Columns 2 longitude, 3 latitude, 4 value: two points in the cell at
// (0, 0), one in the cell at (1, 0), none in the cells of latitude 1.
const std::vector<kml_test::TSheetColumn> point_columns = {{"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}, {"Value"}};
const std::vector<std::vector<std::string>> point_rows = {
    {"0.2", "0.2", "10"}, {"0.7", "0.6", "30"}, {"1.5", "0.5", "5"}, {"3.5", "0.5", "999"}};

std::string lattice_lines() {
  return "DEFINE: GE_CELLMAP X_COLUMN 2\r\nDEFINE: GE_CELLMAP Y_COLUMN 3\r\nDEFINE: GE_CELLMAP Z_COLUMN 4\r\n"
         "DEFINE: GE_CELLMAP DIMENSIONING 2\r\nDEFINE: GE_CELLMAP LON_MIN 0\r\nDEFINE: GE_CELLMAP LON_MAX 1.9\r\n"
         "DEFINE: GE_CELLMAP LAT_MIN 0\r\nDEFINE: GE_CELLMAP LAT_MAX 1\r\nDEFINE: GE_CELLMAP IGNORE Yes\r\n"
         "DEFINE: GE_CELLMAP SPACING_TYPE 1\r\nDEFINE: GE_CELLMAP LON_SPACING 1\r\n"
         "DEFINE: GE_CELLMAP LAT_SPACING 1\r\nDEFINE: GE_CELLMAP AUTO_COLOR Yes\r\n"
         "DEFINE: GE_CELLMAP OPACITY 50\r\nDEFINE: GE LAUNCH_GOOGLE_EARTH No\r\n"
         // Settings stay from one run to the next: each run starts from these.
         "DEFINE: GE_CELLMAP FILTER No\r\nDEFINE: GE_CELLMAP EXTRUDE No\r\n"
         "DEFINE: GE_CELLMAP DISTANCE_FILTER No\r\nDEFINE: GE_CELLMAP INCLUDE_DESCRIPTIONS No\r\n";
}

std::vector<const TOgrFeature*> polygons_of(const std::vector<TOgrFeature>& features) {
  std::vector<const TOgrFeature*> cells;
  for (const TOgrFeature& f : features)
    if (f.geometry_kind == "POLYGON") cells.push_back(&f);
  return cells;
}

// The frequency map draws every cell of the 2 x 2 box, the empty ones in the
// spectrum's colour of the least count; the average map only the cells with
// points, raised between the elevations by their averages. The point
// outside the box is left out (IGNORE).
TEST_F(GeToolBatchTest, cell_maps_draw_one_statistic_of_every_cell) {
  write_sheet("Points.ovDat", point_columns, point_rows);
  const ov_test::batch_result frequency = run("Points.ovDat", lattice_lines(), "ge_cellmap_frequency");
  ASSERT_EQ(frequency.exit_code, 0) << frequency.errors;
  const auto features = kml_test::Read_With_Ogr(package());
  const auto cells = polygons_of(features);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_NEAR(cells[0]->points[0].X, 0, 1e-12);
  EXPECT_NEAR(cells[0]->points[2].X, 1, 1e-12);
  EXPECT_NEAR(cells[0]->points[2].Y, 1, 1e-12);
  EXPECT_EQ(cells[1]->points[0].Y, 1) << "the second cell of the first column";
  EXPECT_EQ(cells[2]->points[0].X, 1);
  const std::string kml = document();
  const std::string statistics = Kml_Blocks(kml, "Folder")[1];
  EXPECT_NE(statistics.find("<name>Statistics</name>"), std::string::npos);
  EXPECT_NE(statistics.find("Population:<br/>&nbsp;&nbsp;&nbsp;Min = 0.0<br/>&nbsp;&nbsp;&nbsp;Max = 2.0<br/>"),
            std::string::npos)
      << statistics;
  EXPECT_NE(statistics.find("Average Z:<br/>&nbsp;&nbsp;&nbsp;Min = 5.0<br/>&nbsp;&nbsp;&nbsp;Max = 20.0<br/>"),
            std::string::npos);
  // Counts 2, 0, 1, 0 (file order): the empty cells take the colour of the
  // minimum, the full one the spectrum's end, at half opacity.
  const std::vector<std::string> colors = Kml_Blocks(kml, "PolyStyle");
  ASSERT_EQ(colors.size(), 4u);
  EXPECT_NE(colors[1].find("<color>80FF00FF</color>"), std::string::npos) << colors[1];
  EXPECT_NE(colors[0].find("<color>800000FF</color>"), std::string::npos) << colors[0];
  EXPECT_NE(kml.find("<altitudeMode>clampToGround</altitudeMode>"), std::string::npos);

  const ov_test::batch_result average =
      run("Points.ovDat",
          lattice_lines() + "DEFINE: GE_CELLMAP EXTRUDE Yes\r\nDEFINE: GE_CELLMAP AUTO_ELEVATION Yes\r\n"
                            "DEFINE: GE_CELLMAP MIN_ELEVATION 100\r\nDEFINE: GE_CELLMAP MAX_ELEVATION 1000\r\n",
          "ge_cellmap_average");
  ASSERT_EQ(average.exit_code, 0) << average.errors;
  const auto raised_features = kml_test::Read_With_Ogr(package(1));
  const auto raised = polygons_of(raised_features);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0]->points[0].Z, 1000) << "average 20, the highest";
  EXPECT_EQ(raised[1]->points[0].Z, 100) << "average 5, the lowest";
  EXPECT_NE(document(1).find("<altitudeMode>relativeToGround</altitudeMode>"), std::string::npos);
}

// Each of the other statistics, on the same four cells (file order: (0, 0)
// holding 10 and 30, (0, 1) empty, (1, 0) holding 5, (1, 1) empty): the
// maps of the largest and smallest value draw the two cells with points,
// the others every cell; the least value takes the spectrum's first colour
// (magenta) and the greatest its last (red). The distance is least in the
// cell whose centre holds the point 5 and greatest in the empty cell
// farthest from every point; the weighted value of that centre is the
// point's own 5, the least, and greatest over (0, 0), nearest 30.
TEST_F(GeToolBatchTest, each_cell_map_draws_its_own_statistic) {
  write_sheet("Points.ovDat", point_columns, point_rows);
  const struct {
    const char* command;
    std::size_t cells;
    std::size_t least, greatest;  // the drawn cells in the statistic's colours
  } maps[] = {{"ge_cellmap_cumulative", 4, 1, 0}, {"ge_cellmap_distance", 4, 2, 3},
              {"ge_cellmap_maximum", 2, 1, 0},    {"ge_cellmap_minimum", 2, 1, 0},
              {"ge_cellmap_weighted", 4, 2, 0}};
  int number = 0;
  for (const auto& map : maps) {
    SCOPED_TRACE(map.command);
    const ov_test::batch_result result = run("Points.ovDat", lattice_lines(), map.command);
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    const auto features = kml_test::Read_With_Ogr(package(number));
    EXPECT_EQ(polygons_of(features).size(), map.cells);
    const std::vector<std::string> colors = Kml_Blocks(document(number), "PolyStyle");
    ASSERT_EQ(colors.size(), map.cells);
    EXPECT_NE(colors[map.least].find("<color>80FF00FF</color>"), std::string::npos) << colors[map.least];
    EXPECT_NE(colors[map.greatest].find("<color>800000FF</color>"), std::string::npos) << colors[map.greatest];
    ++number;
  }
  const std::string statistics = Kml_Blocks(document(0), "Folder")[1];
  EXPECT_NE(statistics.find("Sum of Z-Values:<br/>&nbsp;&nbsp;&nbsp;Min = 0.0<br/>&nbsp;&nbsp;&nbsp;Max = 40.0<br/>"),
            std::string::npos)
      << statistics;
  EXPECT_NE(statistics.find("Max Z:<br/>&nbsp;&nbsp;&nbsp;Min = 5.0<br/>&nbsp;&nbsp;&nbsp;Max = 30.0<br/>"),
            std::string::npos);
  EXPECT_NE(statistics.find("Min Z:<br/>&nbsp;&nbsp;&nbsp;Min = 5.0<br/>&nbsp;&nbsp;&nbsp;Max = 10.0<br/>"),
            std::string::npos);
}

// The advanced map keeps its model in the named file, with balloons and a
// distance cutoff; drawn again from the file without a datasheet it gives
// the same cells.
TEST_F(GeToolBatchTest, the_advanced_cell_map_keeps_its_model_and_draws_it_again) {
  write_sheet("Points.ovDat", point_columns, point_rows);
  const std::string model = (site / "Kept.OvCMOD").string();
  const std::string advanced = lattice_lines() + "DEFINE: GE_CELLMAP NEW_MODEL Yes\r\nDEFINE: GE_CELLMAP NEW_MODEL_NAME " +
                               model + "\r\nDEFINE: GE_CELLMAP ADVANCED_OP_TYPE 4\r\n"
                               "DEFINE: GE_CELLMAP INCLUDE_DESCRIPTIONS Yes\r\n"
                               "DEFINE: GE_CELLMAP DISTANCE_FILTER Yes\r\nDEFINE: GE_CELLMAP CUTOFF_DISTANCE 106000\r\n";
  const ov_test::batch_result built = run("Points.ovDat", advanced, "ge_cellmap_advanced");
  ASSERT_EQ(built.exit_code, 0) << built.errors;
  EXPECT_EQ(std::filesystem::file_size(model), 4 * Cell_Model_Record_Size);
  const std::string kml = document();
  // The centre of the empty cell over (0, 0) lies 102 km from the point at
  // (0.7, 0.6) and is drawn; the one over (1, 0) lies 111 km from the
  // nearest point and is left out.
  const std::vector<std::string> balloons = Kml_Blocks(kml, "description");
  ASSERT_EQ(balloons.size(), 4u) << "the statistics and three cells";
  EXPECT_NE(balloons[2].find("Average Z = n/a<br/>"), std::string::npos) << balloons[2];
  EXPECT_NE(balloons[2].find("Max Z = n/a<br/>Min Z = n/a<br/>Population = 0<br/>"), std::string::npos);
  EXPECT_NE(balloons[1].find("Average Z = 20.0<br/>"), std::string::npos) << balloons[1];
  EXPECT_NE(balloons[1].find("X-Min = 0.0<br/>X-Max = 1.0<br/>Y-Min = 0.0<br/>Y-Max = 1.0"), std::string::npos);

  const ov_test::batch_result again =
      run("", lattice_lines() + "DEFINE: GE_CELLMAP NEW_MODEL No\r\nDEFINE: GE_CELLMAP OLD_MODEL_NAME " + model +
                  "\r\nDEFINE: GE_CELLMAP ADVANCED_OP_TYPE 4\r\nDEFINE: GE_CELLMAP DISTANCE_FILTER No\r\n",
          "ge_cellmap_advanced");
  ASSERT_EQ(again.exit_code, 0) << again.errors;
  EXPECT_EQ(polygons_of(kml_test::Read_With_Ogr(package(1))).size(), 4u);

  // An earlier model that is not there stops the command before anything.
  const ov_test::batch_result missing =
      run("", lattice_lines() + "DEFINE: GE_CELLMAP NEW_MODEL No\r\nDEFINE: GE_CELLMAP OLD_MODEL_NAME " +
                  (site / "None.OvCMOD").string() + "\r\n",
          "ge_cellmap_advanced");
  EXPECT_NE(missing.exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(package(2)));
}

// No accepted row, or a spacing of nothing: no package.
TEST_F(GeToolBatchTest, a_cell_map_without_points_or_spacing_writes_nothing) {
  write_sheet("Points.ovDat", point_columns, point_rows);
  const ov_test::batch_result filtered = run(
      "Points.ovDat",
      lattice_lines() + "DEFINE: GE_CELLMAP FILTER Yes\r\nDEFINE: GE_CELLMAP FILTER_MIN 1000\r\n"
                        "DEFINE: GE_CELLMAP FILTER_MAX 2000\r\n",
      "ge_cellmap_frequency");
  EXPECT_NE(filtered.exit_code, 0);
  EXPECT_NE(filtered.errors.find("This program requires at least 1 data points."), std::string::npos)
      << filtered.errors;
  const ov_test::batch_result flat =
      run("Points.ovDat", lattice_lines() + "DEFINE: GE_CELLMAP LON_SPACING 0\r\n", "ge_cellmap_frequency");
  EXPECT_NE(flat.exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(package()));
}

}  // namespace cell_maps
}  // namespace
