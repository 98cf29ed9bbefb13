// The planned and the drilled horizontal well compared: the profile's
// elevation window, panels and logs, and the 3D tubes, connectors and pay
// zone ribbons, written by the built program from scripts and read back.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "plot2d/sc_base.h"
#include "scene_tool_fixture.h"
#include "tools/scenes/geosteering.h"

namespace {

namespace fs = std::filesystem;
using namespace tool_test;

TEST(GeoSteerFormulas, the_ratio_is_capped_and_connectors_are_named_by_depth_and_distance) {
  EXPECT_DOUBLE_EQ(GeoSteer_Scale_Ratio(100, 101, 0, 1000), 0.001);
  EXPECT_DOUBLE_EQ(GeoSteer_Scale_Ratio(95, 413, 100, 400), 0.01) << "steeper than 1 % of the window";
  EXPECT_EQ(GeoSteer_Connector_Name(1250, 3.2), "1250.0/3.2");
  EXPECT_EQ(GeoSteer_Connector_Name(250, 129.4095), "250.0/129.4");
}

Rectangle_Type layer_bounds(const TGPrime& plot, const std::string& layer_name, int* count = nullptr) {
  Rectangle_Type b{};
  b.X_Min = b.Y_Min = 1E300;
  b.X_Max = b.Y_Max = -1E300;
  int n = 0;
  const TSCLayer* layer = plot.Header().FindLayer(layer_name);
  if (layer)
    for (const TSCBase* item : plot.Items()) {
      if (item->fLayer != layer->ID) continue;
      ++n;
      b.X_Min = std::min(b.X_Min, item->fBounds.X_Min);
      b.Y_Min = std::min(b.Y_Min, item->fBounds.Y_Min);
      b.X_Max = std::max(b.X_Max, item->fBounds.X_Max);
      b.Y_Max = std::max(b.Y_Max, item->fBounds.Y_Max);
    }
  if (count) *count = n;
  return b;
}

int kind_count(const TGPrime& plot, const std::string& layer_name, TSCKind kind) {
  const TSCLayer* layer = plot.Header().FindLayer(layer_name);
  int n = 0;
  if (layer)
    for (const TSCBase* item : plot.Items()) n += item->fLayer == layer->ID && item->Kind() == kind;
  return n;
}

// The planned well straight down from (0, 0, 500); the drilled one 60
// degrees below the horizontal towards the east: at depth d it is d / 2
// east and d sin 60 down, d * 0.5176 from the planned point.
class GeoSteerBatchTest : public ToolBatchTest {
 protected:
  void write_tables() {
    using namespace sheet_columns;
    const Sheet_Column depth{"MD", ctZValue, Linear_Meters};
    Write_Typed_Sheet(site / "Planned.ovDat", {depth, angle, angle}, {{"0", "0", "-90"}, {"1000", "0", "-90"}});
    Write_Typed_Sheet(site / "Actual.ovDat", {depth, angle, angle}, {{"0", "90", "-60"}, {"1000", "90", "-60"}});
    std::vector<std::vector<std::string>> logs;
    for (int d = 100; d <= 400; d += 50)
      logs.push_back({std::to_string(d), std::to_string(20 + d / 10), std::to_string(5 + (d / 50) % 3)});
    Write_Typed_Sheet(site / "Logs.ovDat", {depth, angle, angle}, logs);
    // No gas sample inside the window: that panel is left out.
    Write_Typed_Sheet(site / "Gas.ovDat", {depth, angle}, {{"600", "1"}, {"700", "3"}, {"800", "2"}});
  }
  std::string well_lines(const std::string& s) {
    return "DEFINE: " + s + " SURVEY_1_TABLE Planned.ovDat\r\nDEFINE: " + s +
           " SURVEY_2_TABLE Actual.ovDat\r\nDEFINE: " + s + " X_INITIAL 0\r\nDEFINE: " + s +
           " Y_INITIAL 0\r\nDEFINE: " + s + " Z_INITIAL 500\r\nDEFINE: " + s + " PLANNED_DEPTH 1000\r\nDEFINE: " +
           s + " CURRENT_DEPTH 600\r\nDEFINE: WORM AUTOMATIC No\r\nDEFINE: WORM MANUAL_SPACING 1\r\n"
           "DEFINE: BH_INCLINATION CONVENTION 0\r\n";
  }
  std::string script(const std::string& lines) {
    return std::string(ov_test::Metres_Units_Script) + lines;
  }
};

TEST_F(GeoSteerBatchTest, the_profile_places_the_section_and_the_logs_that_have_samples_in_the_window) {
  write_tables();
  const ov_test::batch_run result = run(
      "-500 1000 10 -500 500 10 -600 600 10",
      script(well_lines("GEOSTEER_1") +
             "DEFINE: GEOSTEER_1 GEOPHYSICS_1_TABLE Logs.ovDat\r\nDEFINE: GEOSTEER_1 GAS_1_TABLE Gas.ovDat\r\n"
             "DEFINE: GEOSTEER_1 MIN_DEPTH 100\r\nDEFINE: GEOSTEER_1 MAX_DEPTH 400\r\n"
             "DEFINE: GEOSTEER_1 PAYZONE_TOP 5\r\nDEFINE: GEOSTEER_1 PAYZONE_BASE 5\r\n"
             "DEFINE: GEOSTEER_1 REPORT_TITLE Lateral 7\r\nDEFINE: GEOSTEER_1 DEPTH_INTERVAL 50\r\n"
             "DEFINE: GEOSTEER_1 MAJOR_ELEVATION_INTERVAL 50\r\nDEFINE: GEOSTEER_1 MINOR_ELEVATION_INTERVAL 10\r\n"
             "DEFINE: GENERAL 2D_OUTPUT Profile.Ov2D\r\nEXECUTE: geosteer_1\r\n"));
  const auto plot = ov_test::Load_Plot(site / "Profile.Ov2D");
  ASSERT_NE(plot, nullptr) << result.errors;
  // The section fills 0 to 5000 by 0 to 2000: the pay zone, clamped to the
  // window, spans its whole width.
  const Rectangle_Type payzone = layer_bounds(*plot, "Payzone");
  EXPECT_NEAR(payzone.X_Min, 0, 1);
  EXPECT_NEAR(payzone.X_Max, 5000, 1);
  EXPECT_GT(payzone.Y_Min, 0);
  EXPECT_LT(payzone.Y_Max, 2000);
  EXPECT_EQ(kind_count(*plot, "Planned Axis", TSCKind::Polyline), 2);
  EXPECT_EQ(kind_count(*plot, "Actual Axis", TSCKind::Polyline), 1);
  EXPECT_EQ(kind_count(*plot, "Actual_Axis", TSCKind::Polyline), 1);
  // Seven gamma samples in the window: bars at the five inner ones.
  EXPECT_EQ(kind_count(*plot, "Gamma", TSCKind::Polyfill), 5);
  EXPECT_EQ(kind_count(*plot, "Resistivity", TSCKind::Polyfill), 5);
  const Rectangle_Type gamma = layer_bounds(*plot, "Gamma");
  EXPECT_GE(gamma.Y_Min, 2370 - 1);
  EXPECT_LE(gamma.Y_Max, 2620 + 1);
  int gas_items = 0;
  layer_bounds(*plot, "Gas", &gas_items);
  EXPECT_EQ(gas_items, 0) << "no gas sample lies between 100 and 400";
  // The three log names, Elevation, the title and Measured Depth.
  EXPECT_EQ(kind_count(*plot, "Labels", TSCKind::Text), 6);

  // A missing log file stops the profile before anything is written.
  fs::remove(site / "Profile.Ov2D");
  fs::remove(site / "Gas.ovDat");
  const ov_test::batch_run missing = run(
      "-500 1000 10 -500 500 10 -600 600 10",
      script(well_lines("GEOSTEER_1") +
             "DEFINE: GEOSTEER_1 GEOPHYSICS_1_TABLE Logs.ovDat\r\nDEFINE: GEOSTEER_1 GAS_1_TABLE Gas.ovDat\r\n"
             "DEFINE: GENERAL 2D_OUTPUT Profile.Ov2D\r\nEXECUTE: geosteer_1\r\n"));
  EXPECT_FALSE(fs::exists(site / "Profile.Ov2D"));
  EXPECT_NE(missing.errors.find("GAS_1_TABLE"), std::string::npos) << missing.errors;
}

TEST_F(GeoSteerBatchTest, the_comparison_joins_equal_depths_inside_the_filter_and_ribbons_the_pay_zone) {
  write_tables();
  const ov_test::batch_run result = run(
      "-500 1000 10 -500 500 10 -600 600 10",
      script(well_lines("GEOSTEER_2") +
             "DEFINE: GEOSTEER_2 DEPTH_FILTER Yes\r\nDEFINE: GEOSTEER_2 MINIMUM_DEPTH 200\r\n"
             "DEFINE: GEOSTEER_2 MAXIMUM_DEPTH 800\r\nDEFINE: GEOSTEER_2 PLANNED_WELLPATH Yes\r\n"
             "DEFINE: GEOSTEER_2 ACTUAL_WELLPATH Yes\r\nDEFINE: GEOSTEER_2 DEPTH_CONNECTORS Yes\r\n"
             "DEFINE: GEOSTEER_2 CONNECTOR_INTERVAL 250\r\nDEFINE: GEOSTEER_2 PAYZONE Yes\r\n"
             "DEFINE: GEOSTEER_2 PAYZONE_INCREMENT 100\r\nDEFINE: GEOSTEER_2 PAYZONE_WIDTH 20\r\n"
             "DEFINE: GEOSTEER_2 PAYZONE_TOP_OFFSET 5\r\nDEFINE: GEOSTEER_2 PAYZONE_BASE_OFFSET 5\r\n"
             "DEFINE: CAGE PLOT_CAGE No\r\nDEFINE: GENERAL 3D_OUTPUT Compare.Du3Z\r\nEXECUTE: geosteer_2\r\n"));
  pugi::xml_document scene;
  Load_Scene_File((site / "Compare.Du3Z").string(), scene);
  ASSERT_TRUE(fs::exists(site / "Compare.Du3Z")) << result.errors;
  // Depths 200 to 800 planned (600 cylinders) and 200 to 600 drilled (400).
  EXPECT_EQ(Select(scene, "//GROUP[@Name='Wellpaths']/CYLINDERS[NAME='Planned Wellpath']/CYLINDER").size(), 600u)
      << result.errors;
  EXPECT_EQ(Select(scene, "//GROUP[@Name='Wellpaths']/CYLINDERS[NAME='Actual Wellpath']/CYLINDER").size(), 400u);
  // Connectors at 250 and 500; 750 lies beyond the drilled well's 600.
  std::vector<std::string> names;
  for (const pugi::xml_node& line : Select(scene, "//GROUP[@Name='Connectors']/*"))
    names.push_back(line.child_value("NAME"));
  EXPECT_EQ(names, (std::vector<std::string>{"250.0/129.4", "500.0/258.8"}));
  // Ribbons from 200 to 800 every 100: six segments of two triangles each.
  EXPECT_EQ(Select(scene, "//GROUP[@Name='Payzone Top']/*").size(), 12u);
  EXPECT_EQ(Select(scene, "//GROUP[@Name='Payzone Base']/*").size(), 12u);
}

}  // namespace
