// Fence diagrams run by the built program from .ocl scripts on the section
// sample: the scenes are read back and the panels checked against the
// database's contacts at the boreholes where the panels meet.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "modeling_building/section_sample.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

struct TFencePoint {
  double x, y, z;
};

class FenceBatchTest : public SectionSampleTest {
 protected:
  fs::path site;
  int exit_code = -1;
  std::string errors;

  void SetUp() override {
    SectionSampleTest::SetUp();
    if (IsSkipped()) return;
    site = environment->root() / "Fence";
    fs::create_directories(site);
    const std::string source = ConnectionString().substr(ConnectionString().find("Data Source=") + 12);
    fs::copy_file(source, site / "Fence.sqlite");
  }

  void run(const std::string& script) {
    write_file(site / "run.ocl", script);
    QProcess program;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
    program.setProcessEnvironment(variables);
    program.start(ORVANE16_PROGRAM, {QString::fromStdString((site / "run.ocl").string())});
    ASSERT_TRUE(program.waitForFinished(300000));
    exit_code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    errors = program.readAllStandardError().toStdString();
  }

  static std::string fence(const std::vector<xy_line_type>& panels) {
    std::string lines = "SQL:\nDELETE FROM [Fence]\nSQL-END:\n";
    for (const xy_line_type& p : panels)
      lines += "SQL:\nINSERT INTO [Fence] ([X1], [Y1], [X2], [Y2]) VALUES (" + std::to_string(p.x1) + ", " +
               std::to_string(p.y1) + ", " + std::to_string(p.x2) + ", " + std::to_string(p.y2) + ")\nSQL-END:\n";
    return lines;
  }

  static pugi::xml_node group(pugi::xml_node parent, const std::string& name) {
    for (pugi::xml_node child : parent.children("GROUP"))
      if (name == child.attribute("Name").value()) return child;
    return {};
  }
  static std::vector<TFencePoint> vertices(pugi::xml_node element) {
    std::vector<TFencePoint> out;
    for (pugi::xml_node v : element.children("VERTEX_3D"))
      out.push_back({std::stod(v.child_value("X")), std::stod(v.child_value("Y")), std::stod(v.child_value("Z"))});
    return out;
  }
  static int red_of(pugi::xml_node element) { return element.child("COLOR").attribute("Red").as_int(); }
};

// Sand red 1, Clay red 2, Rock red 3, so that each band names its unit.
const char* const fence_project_lines =
    "DIMENSIONS: 0 400 50 0 300 50 40 120 10\n"
    "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\n"
    "SQL:\nUPDATE [StratType] SET [Background] = 1 WHERE [Name] = 'Sand'\nSQL-END:\n"
    "SQL:\nUPDATE [StratType] SET [Background] = 2 WHERE [Name] = 'Clay'\nSQL-END:\n"
    "SQL:\nUPDATE [StratType] SET [Background] = 3 WHERE [Name] = 'Rock'\nSQL-END:\n"
    "DEFINE: FENCE_OPTIONS PLOT_OUTLINE Yes\n";

// The fence walks S-1, S-2, S-4 and S-3 (the rectangle's corners); one more
// panel of zero length holds nothing.
const std::vector<xy_line_type> four_borehole_fence{
    {50, 50, 350, 50}, {350, 50, 350, 250}, {350, 250, 50, 250}, {50, 250, 50, 250}};

struct TFenceCorner {
  double x, y;
};
const TFenceCorner fence_corners[] = {{50, 50}, {350, 50}, {350, 250}, {50, 250}};
// Each S borehole: Sand 0-10, Clay 10-25, Rock 25-40 below its ground.
const double unit_tops[] = {0, 10, 25}, unit_bases[] = {10, 25, 40};

TEST_P(FenceBatchTest, AStratigraphyFenceMeetsAtTheBoreholesWithTheDatabaseContacts) {
  run(std::string(fence_project_lines) + fence(four_borehole_fence) +
      "DEFINE: STRATMOD INTERPOLATE_SURFACES Yes\n"
      "DEFINE: PROFILE_MAP INCLUDE No\n"
      "DEFINE: GENERAL 3D_OUTPUT Strat_Fence.du3z\n"
      "EXECUTE: strat_fence\n");
  ASSERT_EQ(exit_code, 0) << errors;
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((site / "Strat_Fence.du3z").c_str())) << errors;
  pugi::xml_node top = group(scene.child("S3D").child("GROUP"), "Stratigraphy Fence");
  ASSERT_TRUE(top);

  // Bands per panel, named by its ends with 2 decimals; none for the
  // zero-length panel.
  std::map<std::string, int> bands_per_panel;
  for (pugi::xml_node band : top.children("TRI_LIST")) ++bands_per_panel[band.child_value("NAME")];
  EXPECT_EQ(bands_per_panel, (std::map<std::string, int>{{"50.00 50.00 350.00 50.00", 3},
                                                         {"350.00 50.00 350.00 250.00", 3},
                                                         {"350.00 250.00 50.00 250.00", 3}}));

  // At every corner the two panels that meet there hold each unit from the
  // database's top to its base below the tilted ground.
  for (const TFenceCorner& c : fence_corners) {
    const double ground = Sample_Ground(true, c.x);
    for (int unit = 0; unit < 3; ++unit) {
      int panels_here = 0;
      for (pugi::xml_node band : top.children("TRI_LIST")) {
        if (red_of(band) != unit + 1) continue;
        double hi = -1e30, lo = 1e30;
        for (const TFencePoint& v : vertices(band))
          if (std::fabs(v.x - c.x) < 1e-6 && std::fabs(v.y - c.y) < 1e-6) hi = std::max(hi, v.z), lo = std::min(lo, v.z);
        if (hi < -1e29) continue;
        ++panels_here;
        EXPECT_NEAR(hi, ground - unit_tops[unit], 1e-6) << c.x << "," << c.y << " unit " << unit;
        EXPECT_NEAR(lo, ground - unit_bases[unit], 1e-6) << c.x << "," << c.y << " unit " << unit;
      }
      const bool end_of_fence = (c.x == 50 && c.y == 50) || (c.x == 50 && c.y == 250);
      EXPECT_EQ(panels_here, end_of_fence ? 1 : 2) << c.x << "," << c.y;
    }
  }
  // Each real panel is outlined over the project's elevations.
  int outlines = 0;
  for (pugi::xml_node outline : top.children()) {
    if (std::string(outline.child_value("NAME")) != "Outline") continue;
    ++outlines;
    const std::vector<TFencePoint> v = vertices(outline);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_DOUBLE_EQ(v[0].z, 40);
    EXPECT_DOUBLE_EQ(v[1].z, 120);
  }
  EXPECT_EQ(outlines, 3);
}

TEST_P(FenceBatchTest, ACorrelatedFenceJoinsTheContactsOfTheBoreholesNearestThePanelEnds) {
  // Panel ends a little off the collars still pick S-1, S-2 and S-4.
  run(std::string(fence_project_lines) + fence({{55, 45, 345, 52}, {352, 55, 349, 245}}) +
      "DEFINE: PROFILE_MAP INCLUDE No\n"
      "DEFINE: GENERAL 3D_OUTPUT X_Fence.du3z\n"
      "EXECUTE: strat_xfence\n");
  ASSERT_EQ(exit_code, 0) << errors;
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((site / "X_Fence.du3z").c_str())) << errors;
  pugi::xml_node top = group(scene.child("S3D").child("GROUP"), "Stratigraphy Fence");
  ASSERT_TRUE(top);
  const char* names[] = {"Sand", "Clay", "Rock"};
  const TFenceCorner ends[][2] = {{{50, 50}, {350, 50}}, {{350, 50}, {350, 250}}};
  for (int unit = 0; unit < 3; ++unit) {
    pugi::xml_node g = group(top, names[unit]);
    ASSERT_TRUE(g) << names[unit];
    std::vector<pugi::xml_node> polygons;
    for (pugi::xml_node p : g.children("TRI_LIST")) polygons.push_back(p);
    ASSERT_EQ(polygons.size(), 2u) << names[unit];
    for (int k = 0; k < 2; ++k) {
      EXPECT_STREQ(polygons[k].child_value("NAME"), "Polygon");
      EXPECT_EQ(red_of(polygons[k]), unit + 1);
      const std::vector<TFencePoint> v = vertices(polygons[k]);
      ASSERT_EQ(v.size(), 4u);
      // SW, NW at the first borehole, SE, NE at the second.
      const TFenceCorner& a = ends[k][0];
      const TFenceCorner& b = ends[k][1];
      const TFencePoint want[] = {{a.x, a.y, Sample_Ground(true, a.x) - unit_bases[unit]},
                                  {a.x, a.y, Sample_Ground(true, a.x) - unit_tops[unit]},
                                  {b.x, b.y, Sample_Ground(true, b.x) - unit_bases[unit]},
                                  {b.x, b.y, Sample_Ground(true, b.x) - unit_tops[unit]}};
      for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x, want[i].x, 1e-6) << names[unit] << " " << k << " " << i;
        EXPECT_NEAR(v[i].y, want[i].y, 1e-6) << names[unit] << " " << k << " " << i;
        EXPECT_NEAR(v[i].z, want[i].z, 1e-6) << names[unit] << " " << k << " " << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SQLite, FenceBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
