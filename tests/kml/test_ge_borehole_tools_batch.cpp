// The borehole map and strat log tools (ge_borehole_map_simple,
// ge_borehole_map_advanced, ge_strat_logs_simple, ge_strat_logs_advanced)
// run by the built program from scripts on a project the script fills: local
// metres from an origin at 105 W, 40 N, a box 0..100 m high. The packages
// are read back by OGR and checked by value.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kml/ge_tool_batch_fixture.h"

namespace {
namespace borehole_tools {

using kml_test::GeToolBatchTest;
using kml_test::Kml_Blocks;
using kml_test::TOgrFeature;

std::string sql(const std::string& statement) { return "SQL:\r\n" + statement + "\r\nSQL-END:\r\n"; }

std::string location(const std::string& name, int enabled, double x, double y, double z, double td, int icon) {
  return sql("INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
             "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [GEIcon], [pls_offset_based], [pls_fwl], "
             "[pls_fsl]) VALUES ('" +
             name + "', " + std::to_string(enabled) + ", 1, " + std::to_string(x) + ", " + std::to_string(y) + ", " +
             std::to_string(z) + ", " + std::to_string(z) + ", " + std::to_string(td) + ", 1, 0, " +
             std::to_string(icon) + ", 0, 0, 0)");
}

std::string layer(const std::string& table, const std::string& type_table, const std::string& type,
                  const std::string& hole, const std::string& top, const std::string& base) {
  return sql("INSERT INTO [" + table + "] ([BhId], [Depth1], [Depth2], [" + type_table + "Id]) SELECT L.[BhId], " +
             top + ", " + base + ", T.[" + type_table + "Id] FROM [Location] L, [" + type_table +
             "] T WHERE T.[Name] = '" + type + "' AND L.[Name] = '" + hole + "'");
}

std::string unit_type(const std::string& table, const std::string& name, int background, int fill) {
  return sql("INSERT INTO [" + table +
             "] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], "
             "[ShowInLegend], [GValue]) VALUES ('" +
             name + "', 3, 3, 1, " + std::to_string(background) + ", 0, " + std::to_string(fill) + ", 1, 1)");
}

// BH-1: vertical at (100, 200), 50 m, 30 m deep, GEIcon 0: sand 0-10 and
// clay 10-30; units Upper 0-12 (fill 100 %) and Lower from 12 without a
// base (fill 50 %); water 5-30 on 3 March 2021; two comment lines; one
// image that is not there. C-3: (0, 0), 10 m, 20 m deep, straight east at
// 30 degrees below the horizon, icon 3, one zero-thickness unit. D-4:
// deviated (vertical to 10 m, then east at 45 degrees), 20 m deep. X-9:
// disabled.
std::string project_lines(const std::filesystem::path& site) {
  std::ofstream(site / "Box.dim") << "0\n1000\n10\n0\n500\n10\n0\n100\n10\n";
  std::string lines = ov_test::Metres_Units_Script;
  // A test runs the script more than once on its project: each run starts
  // from the same tables.
  for (const char* table : {"Orientation", "Lithology", "Stratigraphy", "Aquifer", "Bitmap", "Location", "LithType",
                            "StratType", "AquiferType", "BitmapType"})
    lines += sql(std::string("DELETE FROM [") + table + "]");
  for (const auto& [item, value] : {std::pair{"LCS Lon", "-105"}, std::pair{"LCS Lat", "40"}})
    lines += sql(std::string("DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits' AND [Item] = '") + item + "'") +
             sql(std::string("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', '") + item +
                 "', '" + value + "')");
  lines += location("BH-1", 1, 100, 200, 50, 30, 0) + location("C-3", 1, 0, 0, 10, 20, 3) +
           location("D-4", 1, 0, 100, 20, 20, 1) + location("X-9", 0, 300, 300, 5, 10, 1);
  lines += sql("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 90, -30 "
               "FROM [Location] WHERE [Name] = 'C-3'") +
           sql("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 0, -90 "
               "FROM [Location] WHERE [Name] = 'D-4'") +
           sql("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 10, 90, -45 "
               "FROM [Location] WHERE [Name] = 'D-4'");
  lines += unit_type("LithType", "Sand", 65535, 100) + unit_type("LithType", "Clay", 8421504, 100) +
           layer("Lithology", "LithType", "Sand", "BH-1", "0", "10") +
           layer("Lithology", "LithType", "Clay", "BH-1", "10", "30");
  lines += unit_type("StratType", "Upper", 255, 100) + unit_type("StratType", "Lower", 65280, 50) +
           layer("Stratigraphy", "StratType", "Upper", "BH-1", "0", "12") +
           layer("Stratigraphy", "StratType", "Lower", "BH-1", "12", "NULL") +
           layer("Stratigraphy", "StratType", "Upper", "C-3", "5", "5") +
           layer("Stratigraphy", "StratType", "Lower", "X-9", "0", "10");
  lines += unit_type("AquiferType", "Water", 16711680, 100) +
           sql("INSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId], [SampleDate]) SELECT L.[BhId], "
               "5, 30, T.[AquiferTypeId], '2021-03-03' FROM [Location] L, [AquiferType] T WHERE L.[Name] = 'BH-1'");
  lines += sql("UPDATE [Location] SET [Comments] = 'Drilled dry' || char(13) || char(10) || 'Sand & <gravel>' "
               "WHERE [Name] = 'BH-1'");
  lines += unit_type("BitmapType", "Scan", 0, 100) +
           sql("INSERT INTO [Bitmap] ([BhId], [Depth1], [Depth2], [BitmapTypeId], [Filename]) SELECT L.[BhId], 0, "
               "30, T.[BitmapTypeId], 'Logs\\BH-1.png' FROM [Location] L, [BitmapType] T WHERE L.[Name] = 'BH-1'");
  return lines + "EXECUTE: refresh_database\r\nLOAD_DIMENSIONS: " + (site / "Box.dim").string() +
         "\r\nDEFINE: GE LAUNCH_GOOGLE_EARTH No\r\n";
}

const TOgrFeature* named(const std::vector<TOgrFeature>& features, const std::string& name) {
  for (const TOgrFeature& f : features)
    if (f.name == name) return &f;
  return nullptr;
}

// The placemark block of a document that holds the name.
std::string placemark_of(const std::string& kml, const std::string& name) {
  for (const std::string& block : Kml_Blocks(kml, "Placemark"))
    if (block.find("<name>" + name + "</name>") != std::string::npos) return block;
  return {};
}

// Degrees of longitude in a metre at 40 N (WGS 84), for sizes of a few metres.
const double lon_per_metre = 1 / (111412.84 * std::cos(40 * M_PI / 180) - 93.5 * std::cos(3 * 40 * M_PI / 180));

// Advanced: every enabled borehole at its collar with its balloon; the
// inclined and the deviated hole with their traces and a symbol at their
// total depth; the disabled one nowhere.
TEST_F(GeToolBatchTest, the_borehole_map_places_boreholes_with_balloons_and_traces) {
  kml_test::Write_Bitmap(raster_symbols() / "0001.bmp");
  kml_test::Write_Bitmap(raster_symbols() / "0003.bmp");
  const std::string options =
      "DEFINE: GE_BOREHOLE_MAP INCLUDE_PATHS Yes\r\nDEFINE: GE_BOREHOLE_MAP INCLUDE_TD_SYMBOL Yes\r\n"
      "DEFINE: GE_BOREHOLE_MAP TD_SYMBOL 3\r\nDEFINE: GE_BOREHOLE_MAP PATH_COLOR 255\r\n"
      "DEFINE: GE_BOREHOLE_MAP INCLUDE_IMAGES Yes\r\n";
  const ov_test::batch_result result = run("", project_lines(site) + options, "ge_borehole_map_advanced");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto features = kml_test::Read_With_Ogr(package());
  for (const char* name : {"BH-1", "C-3", "D-4", "C-3 Log Trace", "D-4 Log Trace", "C-3 TD Symbol", "D-4 TD Symbol"})
    EXPECT_NE(named(features, name), nullptr) << name;
  EXPECT_EQ(named(features, "X-9"), nullptr);
  EXPECT_EQ(named(features, "BH-1 Log Trace"), nullptr) << "a vertical hole has no trace";
  EXPECT_EQ(features.size(), 7u);

  // The inclined hole runs 20 m x cos 30 east of its collar, on the ground,
  // in the degrees per metre of the project's own conversion (BH-1 stands
  // 100 m east of the origin).
  const TOgrFeature* c3 = named(features, "C-3");
  const TOgrFeature* trace = named(features, "C-3 Log Trace");
  const TOgrFeature* bh1_point = named(features, "BH-1");
  ASSERT_TRUE(c3 && trace && bh1_point);
  const double degrees_per_metre = (bh1_point->points[0].X + 105) / 100;
  EXPECT_NEAR(degrees_per_metre, lon_per_metre, lon_per_metre * 0.005);
  EXPECT_NEAR(c3->points[0].X, -105, 1e-9);
  EXPECT_NEAR(c3->points[0].Y, 40, 1e-9);
  ASSERT_EQ(trace->points.size(), 2u);
  EXPECT_NEAR(trace->points[0].X, -105, 1e-9);
  EXPECT_NEAR(trace->points[1].X - trace->points[0].X, 20 * std::cos(M_PI / 6) * degrees_per_metre, 1e-8);
  EXPECT_NEAR(trace->points[1].Y, 40, 1e-7);
  EXPECT_EQ(trace->points[1].Z, 0);
  const TOgrFeature* td = named(features, "C-3 TD Symbol");
  ASSERT_TRUE(td);
  EXPECT_NEAR(td->points[0].X, trace->points[1].X, 1e-9);
  // The deviated hole goes down from its collar and bends east below 10 m
  // (the path blends the directions of its stations); its TD symbol ends it.
  const TOgrFeature* d4 = named(features, "D-4 Log Trace");
  const TOgrFeature* d4_td = named(features, "D-4 TD Symbol");
  ASSERT_TRUE(d4 && d4_td);
  EXPECT_GT(d4->points.size(), 4u);
  EXPECT_NEAR(d4->points.front().X, -105, 1e-9);
  const double east = (d4->points.back().X - d4->points.front().X) / degrees_per_metre;
  EXPECT_GT(east, 5);
  EXPECT_LT(east, 15);
  EXPECT_NEAR(d4_td->points[0].X, d4->points.back().X, 1e-12);
  for (std::size_t k = 1; k < d4->points.size(); ++k)
    EXPECT_GE(d4->points[k].X, d4->points[k - 1].X - 1e-9);

  const std::string kml = document();
  const std::string bh1 = placemark_of(kml, "BH-1");
  // GEIcon 0 takes symbol 1; the TD symbols are symbol 3.
  EXPECT_NE(bh1.find("<href>0001.png</href>"), std::string::npos) << bh1;
  EXPECT_NE(placemark_of(kml, "C-3 TD Symbol").find("<href>0003.png</href>"), std::string::npos);
  EXPECT_NE(bh1.find("<altitudeMode>clampToGround</altitudeMode>"), std::string::npos);
  for (const char* line : {"Longitude: -104.998", "Elevation: 50.0<br/>", "Total Depth: 30.0<br/>",
                           "<hr>Lithology: Top - Base (Thickness)<br/>0.0 - 10.0 (10.0): Sand<br/>",
                           "10.0 - 30.0 (20.0): Clay<br/>",
                           "<hr>Stratigraphy: Top - Base (Thickness)<br/>0.0 - 12.0 (12.0): Upper<br/>"
                           "12.0 - ? (?): Lower<br/>",
                           "<hr>Water Levels: Top - Base (Thickness)<br/>",
                           ": 5.0 - 30.0 (25.0)<br/>", "<hr>Drilled dry<br/>Sand &amp; &lt;gravel&gt;<br/>",
                           "<hr>Images:<br/>Unable to locate image: "})
    EXPECT_NE(bh1.find(line), std::string::npos) << line << "\n" << bh1;
  EXPECT_NE(bh1.find("Logs/BH-1.png<br/>"), std::string::npos) << bh1;
  EXPECT_EQ(bh1.find("X-9"), std::string::npos);
}

// Simple: icons with names, no balloon and no trace, whatever the advanced
// options say; without labels the placemarks have no names.
TEST_F(GeToolBatchTest, the_simple_borehole_map_has_no_balloons_or_traces) {
  const std::string advanced = "DEFINE: GE_BOREHOLE_MAP INCLUDE_PATHS Yes\r\n";
  const ov_test::batch_result result = run("", project_lines(site) + advanced, "ge_borehole_map_simple");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto features = kml_test::Read_With_Ogr(package());
  std::vector<std::string> names;
  for (const TOgrFeature& f : features) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"BH-1", "C-3", "D-4"}));
  EXPECT_EQ(document().find("<description>"), std::string::npos);

  const ov_test::batch_result unnamed =
      run("", project_lines(site) + "DEFINE: GE_BOREHOLE_MAP_SIMPLE INCLUDE_LABELS No\r\n", "ge_borehole_map_simple");
  ASSERT_EQ(unnamed.exit_code, 0) << unnamed.errors;
  EXPECT_EQ(Kml_Blocks(document(1), "Placemark").size(), 3u);
  EXPECT_EQ(Kml_Blocks(document(1), "name").size(), 1u) << "only the top folder's";
}

// The heights and radii of the tubes of one polygon name: lowest and
// highest altitude and the east-west width in metres.
struct TTubeSpan {
  double low = 1e300, high = -1e300, west = 1e300, east = -1e300;
  int panels = 0;
};
TTubeSpan tube_span(const std::vector<TOgrFeature>& features, const std::string& name) {
  TTubeSpan span;
  for (const TOgrFeature& f : features) {
    if (f.geometry_kind != "POLYGON" || f.name != name) continue;
    ++span.panels;
    for (const xyz_type& p : f.points) {
      span.low = std::min(span.low, p.Z), span.high = std::max(span.high, p.Z);
      span.west = std::min(span.west, p.X), span.east = std::max(span.east, p.X);
    }
  }
  return span;
}

// Simple: fixed radius 10 m, raised by the automatic offset so that the
// project's bottom (0 m) stands at its top (100 m): BH-1 at 50 m stands at
// 150 m, its title 10 m above; the unit without a base ends at the total
// depth. The zero-thickness unit draws no tube; the hole without
// stratigraphy and the disabled one are left out.
TEST_F(GeToolBatchTest, strat_logs_stand_as_tubes_above_the_project) {
  kml_test::Write_Bitmap(raster_symbols() / "0001.bmp");
  const ov_test::batch_result result = run("", project_lines(site), "ge_strat_logs_simple");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto features = kml_test::Read_With_Ogr(package());
  const TTubeSpan upper = tube_span(features, "Upper"), lower = tube_span(features, "Lower");
  EXPECT_EQ(upper.panels, lower.panels);
  EXPECT_GT(upper.panels, 8);
  EXPECT_NEAR(upper.high, 150, 1e-6);
  EXPECT_NEAR(upper.low, 138, 1e-6);
  EXPECT_NEAR(lower.high, 138, 1e-6);
  EXPECT_NEAR(lower.low, 120, 1e-6);
  EXPECT_NEAR((upper.east - upper.west) / lon_per_metre, 20, 0.2);
  EXPECT_NEAR((lower.east - lower.west) / lon_per_metre, 20, 0.2) << "fixed radius";
  const TOgrFeature* title = named(features, "BH-1");
  ASSERT_TRUE(title);
  EXPECT_NEAR(title->points[0].Z, 160, 1e-6);
  std::size_t axes = 0;
  for (const TOgrFeature& f : features)
    if (f.name == "Axis") {
      ++axes;
      EXPECT_EQ(f.points.back().Z, 0);
    }
  EXPECT_EQ(axes, 2u) << "BH-1 and C-3; D-4 has no stratigraphy and X-9 is disabled";
  // C-3's only unit has no thickness: its log has a title and an axis only.
  std::size_t panels = 0;
  for (const TOgrFeature& f : features) panels += f.geometry_kind == "POLYGON" ? 1 : 0;
  EXPECT_EQ(panels, static_cast<std::size_t>(upper.panels + lower.panels + 4)) << "and two end caps a tube";
  const std::string kml = document();
  EXPECT_NE(kml.find("<name>C-3</name>"), std::string::npos);
  EXPECT_EQ(kml.find("<name>D-4</name>"), std::string::npos);
  EXPECT_EQ(kml.find("<name>X-9</name>"), std::string::npos);
  EXPECT_NE(kml.find("<altitudeMode>absolute</altitudeMode>"), std::string::npos);

  // Advanced, without the fixed radius, the offset or the axis: the unit of
  // 50 % fill is half as wide; heights are the elevations doubled and
  // shifted by 5 m.
  const std::string options =
      "DEFINE: GE_STRAT_LOGS_ADVANCED FIXED_RADIUS No\r\nDEFINE: GE_STRAT_LOGS_ADVANCED PLOT_CONNECTORS No\r\n"
      "DEFINE: GE_OFFSET AUTO_OFFSET No\r\nDEFINE: GE_OFFSET EXAGGERATION 2\r\nDEFINE: GE_OFFSET VERTICAL_OFFSET 5\r\n";
  const ov_test::batch_result advanced = run("", project_lines(site) + options, "ge_strat_logs_advanced");
  ASSERT_EQ(advanced.exit_code, 0) << advanced.errors;
  const auto shown = kml_test::Read_With_Ogr(package(1));
  const TTubeSpan wide = tube_span(shown, "Upper"), narrow = tube_span(shown, "Lower");
  EXPECT_NEAR(wide.high, 105, 1e-6);
  EXPECT_NEAR(narrow.low, 45, 1e-6);
  EXPECT_NEAR((wide.east - wide.west) / lon_per_metre, 20, 0.2);
  EXPECT_NEAR((narrow.east - narrow.west) / lon_per_metre, 10, 0.1);
  EXPECT_EQ(named(shown, "Axis"), nullptr);
}

// A project without any stratigraphy writes no package and says why.
TEST_F(GeToolBatchTest, strat_logs_without_stratigraphy_write_nothing) {
  const ov_test::batch_result result =
      run("", project_lines(site) + sql("DELETE FROM [Stratigraphy]"), "ge_strat_logs_simple");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("has stratigraphy"), std::string::npos) << result.errors;
  EXPECT_FALSE(std::filesystem::exists(package()));
}

}  // namespace borehole_tools
}  // namespace
