// Intervals of a surveyed borehole are drawn in pieces along its path; the
// path ends at its last station, and what the tables hold below it must not
// turn into cylinders without length.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/program_variables.h"
#include "database/client_dataset.h"
#include "database/project_db_fixture.h"
#include "database/worm.h"
#include "strip_logs/logs3d/borehole_object_3d.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

class Log3DDeviatedPath : public ov_test::ProjectDbTest {};

double coordinate(pugi::xml_node vertex, const char* axis) { return std::stod(vertex.child_value(axis)); }

TEST_P(Log3DDeviatedPath, IntervalsBelowTheLastStationWriteNoEmptyPieces) {
  Open_Sample();
  // S-5: collar (0, 100) at 20 m, 10 m deep, vertical at the top and 45
  // degrees towards the east at 10 m; its path steps 1 m and ends at 11 m.
  // Sand 5-14 runs 3 m past that end; clay 12-15 lies wholly below it.
  db.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth]) VALUES ('S-5', 1, 1, 0, 100, 20, 20, 10)");
  db.Execute(
      "INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 0, -90 FROM "
      "[Location] WHERE [Name] = 'S-5'");
  db.Execute(
      "INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 10, 90, -45 FROM "
      "[Location] WHERE [Name] = 'S-5'");
  db.Execute("INSERT INTO [LithType] ([Name], [GValue], [FillPercent], [Background]) VALUES ('Sand', 1, 100, 255)");
  db.Execute("INSERT INTO [LithType] ([Name], [GValue], [FillPercent], [Background]) VALUES ('Clay', 2, 100, 128)");
  db.Execute(
      "INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 5, 14, T.[LithTypeId] "
      "FROM [Location] L, [LithType] T WHERE L.[Name] = 'S-5' AND T.[Name] = 'Sand'");
  db.Execute(
      "INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 12, 15, T.[LithTypeId] "
      "FROM [Location] L, [LithType] T WHERE L.[Name] = 'S-5' AND T.[Name] = 'Clay'");
  SetVarBool("SYS", "USE_CUSTOM_SIZE", true);
  SetVarFloat("SYS", "CUSTOM_DIAGRAM_SIZE", 100);
  SetVarBool("WORM", "AUTOMATIC", false);
  SetVarFloat("WORM", "MANUAL_SPACING", 1);
  TLog3D_Options design;
  design.lith.include = true;
  design.lith.offset_distance = 0;
  design.lith.radius = 2;

  std::unique_ptr<TClientDataSet> s5 = dm->BoreHoleData(false, "", "S-5");
  s3d_object scene("", false);
  ASSERT_TRUE(Write_3D_Logs(scene, scene.DataNode, "Logs", design, s5.get()));
  pugi::xml_node lithology = scene.DataNode.find_child_by_attribute("GROUP", "Name", "Logs")
                                 .find_child_by_attribute("GROUP", "Name", "S-5")
                                 .find_child_by_attribute("GROUP", "Name", "Lithology");
  ASSERT_TRUE(lithology);

  TWorm path(1, 10);
  path.Add_Survey_Point(0, 0, -90);
  path.Add_Survey_Point(10, 90, -45);
  path.BuildWorm();
  path.Convert_Worm(1, {0, 100, 20}, 0);

  // The sand follows the path from 5 m to its end at 11 m in six pieces;
  // nothing is left of the clay.
  const double pieces[][2] = {{5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}};
  const pugi::xpath_node_set written = lithology.select_nodes(".//CYLINDER");
  ASSERT_EQ(written.size(), std::size(pieces));
  std::size_t k = 0;
  for (const pugi::xpath_node& c : written) {
    pugi::xml_node end = c.node().child("VERTEX_3D");
    for (double depth : pieces[k]) {
      TWormRec at{};
      path.Depth_To_XYZ(depth, at);
      EXPECT_NEAR(coordinate(end, "X"), at.x, 1E-6) << "piece " << k << " at " << depth;
      EXPECT_NEAR(coordinate(end, "Y"), at.y, 1E-6) << "piece " << k << " at " << depth;
      EXPECT_NEAR(coordinate(end, "Z"), at.z, 1E-6) << "piece " << k << " at " << depth;
      end = end.next_sibling("VERTEX_3D");
    }
    ++k;
  }
  TWormRec bottom{};
  path.Depth_To_XYZ(11, bottom);
  EXPECT_GT(bottom.x, 0.5);  // the path has turned east by its end
}

INSTANTIATE_TEST_SUITE_P(Providers, Log3DDeviatedPath, ::testing::Values(TDbProvider::SQLite),
                         ::ov_test::Provider_Test_Name);

}  // namespace
