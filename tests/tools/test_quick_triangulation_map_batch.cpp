// The quick triangulation map (ezmap) run by the built program from a
// script: four corners of a square at 0 and its centre at 100, so that the
// triangulated surface is z = 2 min(x, y, 100 - x, 100 - y). The points are
// declustered first onto cells a tenth of the project's 1 m node spacing
// wide, which moves each by up to 0.05 m.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "diagrams/diagram_checks.h"
#include "plot2d/sc_symbol.h"

namespace {

namespace fs = std::filesystem;

class QuickTriangulationMapTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    write_cone({});
  }

  // The five points, the listed data rows switched off.
  void write_cone(const std::vector<int>& off) {
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(8, 10);
    sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
    sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
    sheet.Define_Column(4, "Z", ctZValue, Linear_Meters);
    const int rows[5][3] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {50, 50, 100}};
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 3; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
    for (const int r : off) sheet.Set_Row(sheet.Grid_Row_Of(r), false);
    sheet.XML_Save((site / "Cone.ovDat").string(), false);
  }

  ov_test::batch_run run(const std::string& lines) {
    std::ofstream(site / "Run.ocl") << "DIMENSIONS: 0 100 1 0 100 1 0 100 10\r\n"
                                       "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\r\nDATASHEET: Cone.ovDat\r\n"
                                       "DEFINE: MAP X_COLUMN 2\r\nDEFINE: MAP Y_COLUMN 3\r\nDEFINE: MAP Z_COLUMN 4\r\n"
                                       "DEFINE: CONTOURS CONFIRM No\r\nDEFINE: COLORFILL CONFIRM_INTERVAL No\r\n"
                                       "DEFINE: CONTOURS CONTOURING_STYLE 1\r\n"
                                       "DEFINE: CONTOURS INCLUDE_LABELS No\r\nDEFINE: CONTOURS SMOOTHING_FACTOR 0\r\n"
                                       "DEFINE: COLORFILL COLOR_SCHEME 0\r\n"
                                       "DEFINE: EZMAP INTERPOLATE_EDGE_POINTS No\r\nDEFINE: BACKGROUND PLOT_BACKGROUND No\r\n"
                                       "DEFINE: SPATIAL_FILTER ACTIVE No\r\nDEFINE: MAP_BORDER PLOT_BORDER No\r\n"
                                       "DEFINE: SYMAP PLOT_SYMBOLS Yes\r\nDEFINE: RADLAB PLOT_LABELS No\r\n"
                                       "DEFINE: GENERAL 2D_OUTPUT Quick.Ov2D\r\n"
                                    << lines << "EXECUTE: ezmap\r\n";
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }
};

// Bands, contour lines along the surface's heights, the four triangles'
// network, the five points and the legend.
TEST_F(QuickTriangulationMapTest, contours_bands_network_points_and_legend) {
  const ov_test::batch_run result =
      run("DEFINE: CONTOURS INCLUDE_CONTOURS Yes\r\nDEFINE: COLORFILL INCLUDE_COLORFILL Yes\r\n"
          "DEFINE: EZMAP INCLUDE_NETWORK Yes\r\nDEFINE: EZMAP NETWORK_STYLE SOLID/1/255\r\n"
          "DEFINE: 2D_COLOR_LEGEND ACTIVE Yes\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = ov_test::Load_Plot(site / "Quick.Ov2D");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(ov_test::Items_On<TSCBase>(*map, "Map.Color Filled Contours", TSCKind::ColorFill).size(), 1u);
  EXPECT_EQ(ov_test::Items_On<TSCBase>(*map, "Map.Color Legend", TSCKind::ColorLegend).size(), 1u);
  const auto network = ov_test::Items_On<TSCBase>(*map, "Map.Triangle Network", TSCKind::Line);
  ASSERT_EQ(network.size(), 12u);
  for (const TSCBase* edge : network)
    for (std::int32_t n = 0; n < 2; ++n) {
      const xy_type p = edge->Vertices()[n];
      const auto near = [&](double x, double y) { return std::hypot(p.x - x, p.y - y) < 0.1; };
      EXPECT_TRUE(near(0, 0) || near(100, 0) || near(100, 100) || near(0, 100) || near(50, 50))
          << p.x << "," << p.y;
    }
  std::vector<const TSCBase*> contours;
  for (const TSCBase* item : map->Items())
    if (item->fLayer == map->Header().FindLayer("Map.Contours")->ID) contours.push_back(item);
  ASSERT_FALSE(contours.empty());
  // Each contour line keeps one height of the surface along its whole
  // length; the heights are evenly spaced (the interval the contour
  // settings propose for the range 0 to 100).
  std::vector<double> levels;
  for (const TSCBase* line : contours) {
    ASSERT_GT(line->Count(), 3);
    const auto height = [&](std::int32_t n) {
      const xy_type p = line->Vertices()[n];
      return 2 * std::min({p.x, p.y, 100 - p.x, 100 - p.y});
    };
    for (std::int32_t n = 1; n < line->Count(); ++n) EXPECT_NEAR(height(n), height(0), 0.3);
    levels.push_back(height(0));
  }
  std::sort(levels.begin(), levels.end());
  ASSERT_GE(levels.size(), 3u);
  for (std::size_t n = 2; n < levels.size(); ++n)
    EXPECT_NEAR(levels[n] - levels[n - 1], levels[1] - levels[0], 0.3);
  EXPECT_EQ(ov_test::Items_On<TSCSymbol>(*map, "Points", TSCKind::Symbol).size(), 5u);
}

// Without contours and bands the map holds only the points; contour lines
// from fewer than four points stop the map with the reason.
TEST_F(QuickTriangulationMapTest, points_only_and_too_few_points_for_contours) {
  ov_test::batch_run result =
      run("DEFINE: CONTOURS INCLUDE_CONTOURS No\r\nDEFINE: COLORFILL INCLUDE_COLORFILL No\r\n"
          "DEFINE: EZMAP INCLUDE_NETWORK No\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  auto map = ov_test::Load_Plot(site / "Quick.Ov2D");
  ASSERT_NE(map, nullptr);
  for (const TSCBase* item : map->Items()) EXPECT_EQ(item->Kind(), TSCKind::Symbol);
  EXPECT_EQ(map->Items().size(), 5u);

  fs::remove(site / "Quick.Ov2D");
  write_cone({4, 5});
  result = run("DEFINE: CONTOURS INCLUDE_CONTOURS Yes\r\nDEFINE: COLORFILL INCLUDE_COLORFILL No\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("at least 4 data points"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Quick.Ov2D"));
}

}  // namespace
