// The datasheet's 3D points command (points_3d) run by the built program
// from scripts on a sample project whose horizontal diagonal is 500 m, so
// that one percent of it is 5 m.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "datasheet/super_grid.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "modeling_building/section_batch_site.h"

namespace ov_test {
namespace {

const char* const Points_Project_Lines =
    "DIMENSIONS: 0 400 50 0 300 50 40 120 20\n"
    "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\n"
    "DATASHEET: Points.ovDat\n"
    "DEFINE: XYZG_INPUT X_COLUMN 2\nDEFINE: XYZG_INPUT Y_COLUMN 3\nDEFINE: XYZG_INPUT Z_COLUMN 4\n"
    "DEFINE: 3D_POINTS SIMPLE No\nDEFINE: 3D_POINTS GROUP_NAME Wells\nDEFINE: 3D_POINTS TABLE_BASED No\n"
    "DEFINE: GENERAL 3D_OUTPUT Points.du3z\n";

struct points3d_vertex {
  double x, y, z;
};

points3d_vertex points3d_vertex_of(pugi::xml_node v) {
  return {std::stod(v.child_value("X")), std::stod(v.child_value("Y")), std::stod(v.child_value("Z"))};
}

class Points3DBatchTest : public SectionBatchSiteTest {
 protected:
  // x, y, z, value, colour code and label of each row.
  const double points[3][5] = {{100, 100, 60, 10, 255}, {200, 150, 80, 20, 65280}, {300, 250, 100, 30, 16711680}};
  const char* labels[3] = {"A-1", "", "C-3"};

  void SetUp() override {
    SectionBatchSiteTest::SetUp();
    if (IsSkipped()) return;
    Make_Site("Points");
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(10, 10);
    sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
    sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
    sheet.Define_Column(4, "Z", ctZValue, Linear_Meters);
    sheet.Define_Column(5, "Grade");
    sheet.Define_Column(6, "Colour");
    sheet.Define_Column(7, "Name");
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 5; ++c)
        sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), std::to_string(static_cast<long long>(points[r][c])));
      sheet.Add(7, sheet.Grid_Row_Of(r + 1), std::string_view(labels[r]));
    }
    sheet.XML_Save((site / "Points.ovDat").string(), false);
    // A flat surface at 50 under the whole project.
    TGrd surface;
    surface.AllocateNewGrid(blok_type{0, 400, 50, 9, 0, 300, 50, 7});
    surface.Reset_Range();
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j < 7; ++j) surface.Save_Node(i, j, 50);
    ASSERT_TRUE(surface.Save((site / "Floor.OvGrd").string()));
  }

  pugi::xml_node wells(pugi::xml_document& scene) {
    EXPECT_TRUE(scene.load_file((site / "Points.du3z").c_str())) << errors;
    for (pugi::xml_node g : scene.child("S3D").child("GROUP").children("GROUP"))
      if (std::string(g.attribute("Name").value()) == "Wells") return g;
    return {};
  }
};

// Sizes mapped from the grade column onto 1 to 3 percent, spheres twice as
// tall as wide, labels north-east and up of their points, line connectors
// down to 40: every row as the options say, the unlabelled row without a
// label.
TEST_P(Points3DBatchTest, SpheresScaledByValueWithLabelsAndLineConnectors) {
  run(std::string(Points_Project_Lines) +
      "DEFINE: 3D_POINTS SYMBOL_TYPE 0\nDEFINE: 3D_POINTS SIZING_METHOD 2\nDEFINE: 3D_POINTS SIZE_G_COLUMN 5\n"
      "DEFINE: 3D_POINTS MIN_SIZE 1\nDEFINE: 3D_POINTS MAX_SIZE 3\nDEFINE: 3D_POINTS VERTICAL_SCALER 2\n"
      "DEFINE: 3D_POINTS COLOR_METHOD 0\nDEFINE: 3D_POINTS FIXED_COLOR 255\n"
      "DEFINE: 3D_POINTS INCLUDE_LABELS Yes\nDEFINE: 3D_POINTS LABEL_COLUMN 7\nDEFINE: 3D_POINTS LABEL_OFFSET 2\n"
      "DEFINE: 3D_POINTS INCLUDE_CONNECTORS Yes\nDEFINE: 3D_POINTS CONNECTOR_TYPE 0\n"
      "DEFINE: 3D_POINTS FIXED_CONNECTOR_ELEVATION Yes\nDEFINE: 3D_POINTS CONNECTOR_ELEVATION 40\n"
      "EXECUTE: points_3d\n");
  ASSERT_EQ(exit_code, 0) << errors;
  pugi::xml_document scene;
  const pugi::xml_node group = wells(scene);
  ASSERT_TRUE(group);
  const pugi::xpath_node_set spheres = group.select_nodes(".//OBLATES/SPHERE");
  ASSERT_EQ(spheres.size(), 3u);
  for (std::size_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const pugi::xml_node s = spheres[n].node();
    const points3d_vertex c = points3d_vertex_of(s.child("VERTEX_3D"));
    EXPECT_NEAR(c.x, points[n][0], 1e-6);
    EXPECT_NEAR(c.z, points[n][2], 1e-6);
    const double radius = 5 + 10 * (points[n][3] - 10) / 20;
    const pugi::xml_node horizontal = s.child("RADIUS"), vertical = horizontal.next_sibling("RADIUS");
    EXPECT_NEAR(std::stod(horizontal.child_value()), radius, 1e-6);
    EXPECT_NEAR(std::stod(vertical.child_value()), 2 * radius, 1e-6);
    EXPECT_EQ(s.child("COLOR").attribute("Red").as_int(), 255);
  }
  const pugi::xpath_node_set texts = group.select_nodes(".//BMPTEXT/TEXT_DATA");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_STREQ(texts[0].node().child_value("CAPTION"), "A-1");
  EXPECT_STREQ(texts[1].node().child_value("CAPTION"), "C-3");
  // Written label position first, then the point it marks: 10 m out at 45
  // degrees up, toward the north-east.
  const points3d_vertex at = points3d_vertex_of(texts[0].node().child("VERTEX_3D"));
  const double out = 10 * std::cos(M_PI / 4);
  EXPECT_NEAR(at.x, 100 + out * std::sin(M_PI / 4), 1e-6);
  EXPECT_NEAR(at.y, 100 + out * std::cos(M_PI / 4), 1e-6);
  EXPECT_NEAR(at.z, 60 + out, 1e-6);
  const pugi::xpath_node_set ends = group.select_nodes(".//LINES/VERTEX_3D");
  ASSERT_EQ(ends.size(), 6u);
  for (std::size_t n = 0; n < 3; ++n) {
    EXPECT_NEAR(points3d_vertex_of(ends[2 * n].node()).z, points[n][2], 1e-6);
    EXPECT_NEAR(points3d_vertex_of(ends[2 * n + 1].node()).z, 40, 1e-6);
  }
}

// Without column options the points come from the first three columns after
// the row switch, as on every other datasheet command.
TEST_P(Points3DBatchTest, DefaultColumnsAreTheFirstThreeAfterTheRowSwitch) {
  std::string lines = Points_Project_Lines;
  const std::string columns =
      "DEFINE: XYZG_INPUT X_COLUMN 2\nDEFINE: XYZG_INPUT Y_COLUMN 3\nDEFINE: XYZG_INPUT Z_COLUMN 4\n";
  lines.erase(lines.find(columns), columns.size());
  run(lines + "DEFINE: 3D_POINTS SYMBOL_TYPE 0\nDEFINE: 3D_POINTS SIZING_METHOD 0\nDEFINE: 3D_POINTS FIXED_SIZE 1\n"
              "EXECUTE: points_3d\n");
  ASSERT_EQ(exit_code, 0) << errors;
  pugi::xml_document scene;
  const pugi::xml_node group = wells(scene);
  ASSERT_TRUE(group);
  const pugi::xpath_node_set spheres = group.select_nodes(".//OBLATES/SPHERE");
  ASSERT_EQ(spheres.size(), 3u);
  for (std::size_t n = 0; n < 3; ++n) {
    const points3d_vertex c = points3d_vertex_of(spheres[n].node().child("VERTEX_3D"));
    EXPECT_NEAR(c.x, points[n][0], 1e-6) << n;
    EXPECT_NEAR(c.y, points[n][1], 1e-6) << n;
    EXPECT_NEAR(c.z, points[n][2], 1e-6) << n;
  }
}

// Cubes coloured by the colour column, tubes up from a grid surface, and a
// spatial filter that keeps x below 250: the third row is left out.
TEST_P(Points3DBatchTest, CubesColouredByColumnWithTubesToAGridSurface) {
  std::filesystem::create_directories(site / "System");
  write_file(site / "System" / "Menus.Ini",
             "\xEF\xBB\xBF[SPATIAL_FILTER]\r\nACTIVE=1\r\nX_FILTER=1\r\nX_MIN=0\r\nX_MAX=250\r\n");
  run(std::string(Points_Project_Lines) +
      "DEFINE: 3D_POINTS SYMBOL_TYPE 1\nDEFINE: 3D_POINTS SIZING_METHOD 0\nDEFINE: 3D_POINTS FIXED_SIZE 2\n"
      "DEFINE: 3D_POINTS VERTICAL_SCALER 0.5\nDEFINE: 3D_POINTS COLOR_METHOD 1\nDEFINE: 3D_POINTS COLOR_COLUMN 6\n"
      "DEFINE: 3D_POINTS INCLUDE_LABELS No\nDEFINE: 3D_POINTS INCLUDE_CONNECTORS Yes\n"
      "DEFINE: 3D_POINTS CONNECTOR_TYPE 1\nDEFINE: 3D_POINTS CONNECTOR_RADIUS 0.2\n"
      "DEFINE: 3D_POINTS FIXED_CONNECTOR_ELEVATION No\nDEFINE: 3D_POINTS CONNECTOR_MODEL_NAME Floor.OvGrd\n"
      "EXECUTE: points_3d\n");
  ASSERT_EQ(exit_code, 0) << errors;
  pugi::xml_document scene;
  const pugi::xml_node group = wells(scene);
  ASSERT_TRUE(group);
  const pugi::xpath_node_set cubes = group.select_nodes(".//HT_CUBE");
  ASSERT_EQ(cubes.size(), 2u);
  for (std::size_t n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    const pugi::xml_node cube = cubes[n].node();
    EXPECT_NEAR(std::stod(cube.child_value("HEIGHT")), 5, 1e-6);
    const TColor colour = static_cast<TColor>(points[n][4]);
    EXPECT_EQ(cube.child("COLOR").attribute("Red").as_uint(), colour & 0xFF);
    EXPECT_EQ(cube.child("COLOR").attribute("Green").as_uint(), (colour >> 8) & 0xFF);
  }
  const pugi::xpath_node_set tubes = group.select_nodes(".//CYLINDERS/CYLINDER");
  ASSERT_EQ(tubes.size(), 2u);
  for (std::size_t n = 0; n < 2; ++n) {
    const pugi::xml_node tube = tubes[n].node();
    EXPECT_NEAR(points3d_vertex_of(tube.child("VERTEX_3D")).z, 50, 1e-6);
    EXPECT_NEAR(points3d_vertex_of(tube.child("VERTEX_3D").next_sibling("VERTEX_3D")).z, points[n][2], 1e-6);
    EXPECT_NEAR(std::stod(tube.child_value("RADIUS")), 1, 1e-6);
  }
}

// A range table that the project does not hold stops the command with its
// reason and writes no scene.
TEST_P(Points3DBatchTest, AMissingRangeTableWritesNoScene) {
  run(std::string(Points_Project_Lines) +
      "DEFINE: 3D_POINTS TABLE_BASED Yes\nDEFINE: 3D_POINTS LOOKUP_COLUMN 5\nDEFINE: 3D_POINTS TABLE_NAME Nowhere\n"
      "EXECUTE: points_3d\n");
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("Nowhere"), std::string::npos) << errors;
  EXPECT_FALSE(std::filesystem::exists(site / "Points.du3z"));
}

// Fracture discs from the datasheet become a block model of each node's
// distance off the disc's plane: one level disc 60 m high under the whole
// project puts every node at its height above or below 60.
TEST_P(Points3DBatchTest, FractureDiscsOfTheDatasheetBecomeABlockModel) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(10, 10);
  sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
  sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
  sheet.Define_Column(4, "Z", ctZValue, Linear_Meters);
  sheet.Define_Column(5, "Dip Direction");
  sheet.Define_Column(6, "Dip");
  const char* const cells[] = {"200", "150", "60", "0", "0"};
  for (int c = 0; c < 5; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(1), std::string_view(cells[c]));
  sheet.XML_Save((site / "Disc.ovDat").string(), false);
  run("DIMENSIONS: 0 400 50 0 300 50 40 120 20\nDEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\n"
      "DATASHEET: Disc.ovDat\n"
      "DEFINE: DIPS X_COLUMN 2\nDEFINE: DIPS Y_COLUMN 3\nDEFINE: DIPS Z_COLUMN 4\n"
      "DEFINE: DIPS DIRECTION_COLUMN 5\nDEFINE: DIPS DIP_COLUMN 6\nDEFINE: DIPS DIRECTION_IS_STRIKE No\n"
      "DEFINE: DIPS FIXED_COLOR Yes\nDEFINE: DIPS COLOR_VALUE 1\n"
      "DEFINE: DIPS FIXED_RADII Yes\nDEFINE: DIPS RADIUS_VALUE 5000\n"
      "DEFINE: FRAC_SOLID MODELING_METHOD 1\nDEFINE: FRAC_SOLID SMOOTH No\nDEFINE: FRAC_SOLID NEGATE_NODES No\n"
      "DEFINE: DISCMOD SOLID_NAME Discs.OvMod\nDEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM No\n"
      "EXECUTE: discmod\n");
  ASSERT_EQ(exit_code, 0) << errors;
  TSolid model;
  std::string name = (site / "Discs.OvMod").string();
  ASSERT_TRUE(model.Load_Model(name, true)) << errors;
  ASSERT_GT(model.Z_Nodes, 1);
  int checked = 0;
  for (std::int32_t k = 0; k < model.Z_Nodes; ++k) {
    const double z = model.z_min + k * model.z_spacing;
    if (std::fabs(z - 60) < 1e-6) continue;
    EXPECT_NEAR(model.node(model.X_Nodes / 2, model.Y_Nodes / 2, k), std::fabs(z - 60), 1e-3) << "z " << z;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(SQLite, Points3DBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
