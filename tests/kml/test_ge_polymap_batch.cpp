// The polygon map (ge_polymap) run by the built program from a script: the
// vertices in a datasheet file of their own, the map's rows grouping
// polygons, polylines and texts; the package read back by OGR.

#include <filesystem>
#include <string>
#include <vector>

#include "kml/ge_tool_batch_fixture.h"

namespace {
namespace polygon_map {

using kml_test::GeToolBatchTest;
using kml_test::Kml_Blocks;

std::string polymap_lines(const std::filesystem::path& site) {
  std::string lines = "DEFINE: GE LAUNCH_GOOGLE_EARTH No\r\nDEFINE: GE_POLYMAP VERTEX_TABLE_NAME " +
                      (site / "Vertices.ovDat").string() + "\r\n";
  const char* columns[] = {"DATA_TYPE_COLUMN", "TITLE_COLUMN", "LABEL_SIZE_COLUMN", "ORDER_COLUMN",
                           "C1_COLUMN",        "C2_COLUMN",    "VERTEX_1_COLUMN"};
  for (int k = 0; k < 7; ++k) lines += std::string("DEFINE: GE_POLYMAP ") + columns[k] + " " + std::to_string(k + 2) + "\r\n";
  return lines + "DEFINE: GE_POLYMAP FILL_OPACITY 50\r\nDEFINE: GE_POLYMAP LINE_WIDTH 3\r\n";
}

// Two groups: a filled lot and a road, then a text at the centre of two
// vertices; a row naming a vertex the table lacks is listed and left out.
TEST_F(GeToolBatchTest, the_polygon_map_draws_its_rows_in_their_groups) {
  write_sheet("Vertices.ovDat", {{"Vertex"}, {"Lon", ctXY, XY_DD}, {"Lat", ctXY, XY_DD}},
              {{"1", "-105", "40"}, {"2", "-104.99", "40"}, {"3", "-104.99", "40.01"}, {"4", "-105", "40.01"},
               {"5", "-104.98", "40"}});
  write_sheet("Map.ovDat",
              {{"Type"}, {"Title"}, {"Size", ctZValue, Linear_Meters}, {"Order"}, {"C1"}, {"C2"}, {"V1"}, {"V2"},
               {"V3"}, {"V4"}},
              {{"G", "Claims"},
               {"P", "Lot A", "", "2", "255", "65280", "1", "2", "3", "4"},
               {"L", "Road", "", "", "16711680", "", "2", "5"},
               {"g", "Notes"},
               {"T", "Camp", "20", "", "0", "", "1", "3"},
               {"P", "Lot B", "", "", "255", "", "1", "9", "3"}});
  const ov_test::batch_result result = run("Map.ovDat", polymap_lines(site), "ge_polymap");
  EXPECT_EQ(result.exit_code, 1) << "the row with vertex 9 is an error of the run";
  const std::string log = ov_test::read_file(environment.home() / ".local/share/Vantorel/Orvane16/Orvane_Log.txt");
  EXPECT_NE(log.find("vertex (\"9\")"), std::string::npos) << log;
  // The failed run keeps no package; without the bad row the same groups.
  EXPECT_FALSE(std::filesystem::exists(package()));
  write_sheet("Map.ovDat",
              {{"Type"}, {"Title"}, {"Size", ctZValue, Linear_Meters}, {"Order"}, {"C1"}, {"C2"}, {"V1"}, {"V2"},
               {"V3"}, {"V4"}},
              {{"G", "Claims"},
               {"P", "Lot A", "", "2", "255", "65280", "1", "2", "3", "4"},
               {"L", "Road", "", "", "16711680", "", "2", "5"},
               {"g", "Notes"},
               {"T", "Camp", "20", "", "0", "", "1", "3"}});
  const ov_test::batch_result kept = run("Map.ovDat", polymap_lines(site), "ge_polymap");
  ASSERT_EQ(kept.exit_code, 0) << kept.errors;
  const auto features = kml_test::Read_With_Ogr(package());
  ASSERT_EQ(features.size(), 3u);
  EXPECT_EQ(features[0].name, "Lot A");
  EXPECT_EQ(features[0].geometry_kind, "POLYGON");
  ASSERT_EQ(features[0].points.size(), 5u);
  EXPECT_EQ(features[0].points[2].X, -104.99);
  EXPECT_EQ(features[0].points[2].Y, 40.01);
  EXPECT_EQ(features[1].name, "Road");
  EXPECT_EQ(features[1].geometry_kind, "LINESTRING");
  EXPECT_EQ(features[1].points.back().X, -104.98);
  EXPECT_EQ(features[2].name, "Label");
  EXPECT_NEAR((features[2].points[0].X + features[2].points[2].X) / 2, -104.995, 1e-6);
  const std::string kml = document();
  const std::vector<std::string> folders = Kml_Blocks(kml, "Folder");
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_EQ(folders[1].rfind("\r\n<name>Claims</name>", 0), 0u) << folders[1].substr(0, 40);
  EXPECT_NE(folders[1].find("<name>Road</name>"), std::string::npos);
  EXPECT_EQ(folders[2].rfind("\r\n<name>Notes</name>", 0), 0u);
  const std::string lot = Kml_Blocks(kml, "Placemark").at(0);
  EXPECT_NE(lot.find("<gx:drawOrder>2</gx:drawOrder>"), std::string::npos) << lot;
  EXPECT_NE(lot.find("<color>800000FF</color>"), std::string::npos) << "red at half opacity";
  EXPECT_NE(lot.find("<color>FF00FF00</color>"), std::string::npos) << "a green outline";
  EXPECT_EQ(kml.find("Lot B"), std::string::npos);

  // Groups alone draw nothing: no package.
  write_sheet("Groups.ovDat", {{"Type"}, {"Title"}}, {{"G", "Empty"}});
  const ov_test::batch_result empty = run("Groups.ovDat", polymap_lines(site), "ge_polymap");
  EXPECT_NE(empty.exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(package(1)));
}

}  // namespace polygon_map
}  // namespace
