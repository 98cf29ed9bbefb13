// The borehole location map run by the program on a small project: the
// script fills the project database, the map is written in batch mode and
// read back item by item.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "batch_run.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_rectangle.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"

namespace {

// Three boreholes in local metres: B-1 vertical at (100, 200), symbol 5 in
// red; A-2 disabled at (300, 100); C-3 inclined from (0, 0) east at 30
// degrees below the horizontal for 10 m. B-1 has the unit Sand from 2 to 7 m
// and Clay from 7 m with no base.
const std::string sample_project =
    "SQL:\r\nDELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits' OR ([Category] = 'Units' AND [Item] = "
    "'Output Units')\r\nSQL-END:\r\n"
    "SQL:\r\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Coordinate Type', "
    "'XY_LCS_Meters')\r\nSQL-END:\r\n"
    "SQL:\r\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Z Units', "
    "'Linear_Meters')\r\nSQL-END:\r\n"
    "SQL:\r\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('Units', 'Output Units', "
    "'XY_LCS_Meters')\r\nSQL-END:\r\n"
    "SQL:\r\nINSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
    "[CollarElevation], [TotalDepth], [Orientation], [SymbolTypeId], [Color]) VALUES ('B-1', 1, 0, 100, 200, 50, "
    "51, 30, 1, 5, 255)\r\nSQL-END:\r\n"
    "SQL:\r\nINSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
    "[CollarElevation], [TotalDepth], [Orientation]) VALUES ('A-2', 0, 0, 300, 100, 40, 40, 20, 1)\r\nSQL-END:\r\n"
    "SQL:\r\nINSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
    "[CollarElevation], [TotalDepth], [Orientation]) VALUES ('C-3', 1, 0, 0, 0, 10, 10, 10, 2)\r\nSQL-END:\r\n"
    "SQL:\r\nINSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 90, -30 FROM "
    "[Location] WHERE [Name] = 'C-3'\r\nSQL-END:\r\n"
    "SQL:\r\nINSERT INTO [StratType] ([Name], [GValue]) VALUES ('Sand', 1)\r\nSQL-END:\r\n"
    "SQL:\r\nINSERT INTO [StratType] ([Name], [GValue]) VALUES ('Clay', 2)\r\nSQL-END:\r\n"
    "SQL:\r\nINSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId]) SELECT [Location].[BhId], 2, 7, "
    "[StratType].[StratTypeId] FROM [Location], [StratType] WHERE [Location].[Name] = 'B-1' AND [StratType].[Name] "
    "= 'Sand'\r\nSQL-END:\r\n"
    "SQL:\r\nINSERT INTO [Stratigraphy] ([BhId], [Depth1], [StratTypeId]) SELECT [Location].[BhId], 7, "
    "[StratType].[StratTypeId] FROM [Location], [StratType] WHERE [Location].[Name] = 'B-1' AND [StratType].[Name] "
    "= 'Clay'\r\nSQL-END:\r\n";

std::string reopen(const std::filesystem::path& site) { return "PROJECT: " + site.string() + "\r\n"; }

class BoreholeLocationMapTest : public ov_test::BatchMapTest {
 protected:
  const std::string base = "Borehole Location Map";
  std::vector<std::string> texts(TGPrime& plot, const std::string& layer) {
    std::vector<std::string> found;
    for (const TScText* text : ov_test::Items_On<TScText>(plot, layer, TSCKind::Text)) found.push_back(text->fText);
    return found;
  }
};

TEST_F(BoreholeLocationMapTest, enabled_boreholes_get_symbols_titles_paths_and_a_border) {
  const ov_test::batch_result run = run_script(
      "Map.ocl", sample_project + reopen(site) +
                     "DEFINE: BOREHOLE_MAP INCLUDE_XY Yes\r\nDEFINE: BOREHOLE_MAP INCLUDE_TRACES Yes\r\n"
                     "DEFINE: BOREHOLE_MAP INCLUDE_TD_SYMBOL Yes\r\nDEFINE: BOREHOLE_MAP DECIMALS 1\r\n"
                     "DEFINE: BOREHOLE_MAP INCLUDE_STRAT_DATA Yes\r\nDEFINE: BOREHOLE_MAP STRAT_UNIT Sand\r\n"
                     "DEFINE: BOREHOLE_MAP INCLUDE_STRAT_BASE_DEPTH Yes\r\n"
                     "DEFINE: BOREHOLE_MAP INCLUDE_STRAT_THICKNESS Yes\r\n"
                     "DEFINE: BOREHOLE_MAP INCLUDE_PERIMETER Yes\r\nDEFINE: BOREHOLE_MAP PLOT_LEADERS Yes\r\n"
                     "DEFINE: MAP_BORDER PLOT_BORDER Yes\r\nDEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\n"
                     "EXECUTE: borehole_map\r\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  std::unique_ptr<TGPrime> plot = load_plot("Map.Ov2D");
  ASSERT_TRUE(plot);

  // A-2 is disabled: two collar symbols, at the collars, in the borehole's
  // own symbol and colour (C-3 takes the field defaults).
  const auto symbols = ov_test::Items_On<TSCSymbol>(*plot, base + ".Boreholes.Symbols", TSCKind::Symbol);
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_NEAR(symbols[0]->GetVertex(0).x, 100, 1E-9);
  EXPECT_NEAR(symbols[0]->GetVertex(0).y, 200, 1E-9);
  EXPECT_EQ(symbols[0]->fIndex, 5);
  EXPECT_EQ(symbols[0]->fLine.color, 255u);
  EXPECT_NEAR(symbols[1]->GetVertex(0).x, 0, 1E-9);
  EXPECT_NEAR(symbols[1]->GetVertex(0).y, 0, 1E-9);

  // Titles: name, X and Y, then the Sand unit's depths and thickness;
  // C-3 has no Sand and so only its first three lines.
  EXPECT_EQ(texts(*plot, base + ".Boreholes.Labels"),
            (std::vector<std::string>{"B-1", "X: 100.0", "Y: 200.0", "Top Depth: 2.0", "Base Depth: 7.0", "Thickness: 5.0", "C-3",
                                      "X: 0.0", "Y: 0.0"}));
  const auto labels = ov_test::Items_On<TScText>(*plot, base + ".Boreholes.Labels", TSCKind::Text);
  // Stacked one font size apart, starting east of the collar.
  EXPECT_GT(labels[0]->GetVertex(0).x, 100);
  EXPECT_NEAR(labels[0]->GetVertex(0).y, 200, 1E-9);
  EXPECT_LT(labels[1]->GetVertex(0).y, labels[0]->GetVertex(0).y);
  EXPECT_NEAR(labels[0]->GetVertex(0).y - labels[1]->GetVertex(0).y,
              labels[1]->GetVertex(0).y - labels[2]->GetVertex(0).y, 1E-9);
  EXPECT_EQ(ov_test::Items_On<TSCRectangle>(*plot, base + ".Boreholes.Labels", TSCKind::Rectangle).size(), 2u);
  EXPECT_EQ(ov_test::Items_On<TSCLine>(*plot, base + ".Boreholes.Leaders", TSCKind::Line).size(), 2u);

  // Only the inclined C-3 has a path: a line to its bottom, 10 cos 30 m
  // east, with a bottom-of-hole symbol there.
  const auto paths = ov_test::Items_On<TSCLine>(*plot, base + ".Boreholes.Paths", TSCKind::Line);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_NEAR(paths[0]->GetVertex(1).x, 10 * std::cos(M_PI / 6), 1E-6);
  EXPECT_NEAR(paths[0]->GetVertex(1).y, 0, 1E-6);
  const auto bottoms = ov_test::Items_On<TSCSymbol>(*plot, base + ".Boreholes.Paths", TSCKind::Symbol);
  ASSERT_EQ(bottoms.size(), 1u);
  EXPECT_NEAR(bottoms[0]->GetVertex(0).x, 10 * std::cos(M_PI / 6), 1E-6);

  // The border was drawn under the map's base name.
  EXPECT_GT(ov_test::Items_On<TSCBase>(*plot, base + ".Border.Scalebars", TSCKind::Scalebar).size(), 0u);
}

TEST_F(BoreholeLocationMapTest, combined_layers_give_the_borehole_map_and_a_missing_grid_none) {
  const std::string options =
      "DEFINE: BOREHOLE_MAP COMBINE_LAYERS Yes\r\nDEFINE: BOREHOLE_MAP NEW_GRID No\r\n"
      "DEFINE: BOREHOLE_MAP GRID_NAME Missing.OvGrd\r\nDEFINE: BOREHOLE_MAP AUTO_OFFSET Yes\r\n"
      "DEFINE: MAP_BORDER PLOT_BORDER No\r\nDEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\n";
  ov_test::batch_result run =
      run_script("Map.ocl", sample_project + reopen(site) + options +
                                "DEFINE: BOREHOLE_MAP SURFACE_CONTOURS Yes\r\nEXECUTE: borehole_map\r\n");
  // The missing grid is reported twice (range scan and grid layer), as
  // errors of the run, and a map without its contours is not written.
  const std::string message = "Grid (" + (site / "Missing.OvGrd").string() + ") does not exist.";
  const std::size_t first = run.errors.find(message);
  ASSERT_NE(first, std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find(message, first + 1), std::string::npos) << run.errors;
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_FALSE(std::filesystem::exists(site / "Map.Ov2D"));

  // The project is made; the same map without the grid's contours.
  run = run_script("Map.ocl", reopen(site) + options +
                                  "DEFINE: BOREHOLE_MAP SURFACE_CONTOURS No\r\nEXECUTE: borehole_map\r\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  std::unique_ptr<TGPrime> plot = load_plot("Map.Ov2D");
  ASSERT_TRUE(plot);
  EXPECT_TRUE(ov_test::Has_Layer(*plot, base + ".Boreholes"));
  for (const char* role : {".Boreholes.Symbols", ".Boreholes.Labels", ".Boreholes.Paths"})
    EXPECT_FALSE(ov_test::Has_Layer(*plot, base + role)) << role;
  EXPECT_EQ(ov_test::Items_On<TSCSymbol>(*plot, base + ".Boreholes", TSCKind::Symbol).size(), 2u);
  // With no collisions each title stays where it was built: its first line
  // level with its collar, to the east.
  const auto labels = ov_test::Items_On<TScText>(*plot, base + ".Boreholes", TSCKind::Text);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->fText, "B-1");
  EXPECT_NEAR(labels[0]->GetVertex(0).y, 200, 1E-9);
  EXPECT_GT(labels[0]->GetVertex(0).x, 100);
}

// The collars gridded anew under the map: two enabled boreholes are too few,
// and the command then ends without a map; with the third the grid is made
// and drawn with its bands, lines and legend under the boreholes.
TEST_F(BoreholeLocationMapTest, the_collars_gridded_anew_go_under_the_boreholes) {
  const std::string options =
      "DEFINE: BOREHOLE_MAP SURFACE_CONTOURS Yes\r\nDEFINE: BOREHOLE_MAP NEW_GRID Yes\r\n"
      "DEFINE: BOREHOLE_MAP NEW_GRID_NAME Collars.OvGrd\r\nDEFINE: GRIDDING METHOD 2\r\n"
      "DEFINE: COLORFILL INCLUDE_COLORFILL Yes\r\nDEFINE: CONTOURS INCLUDE_CONTOURS Yes\r\n"
      "DEFINE: 2D_COLOR_LEGEND ACTIVE Yes\r\nDEFINE: MAP_BORDER PLOT_BORDER No\r\n"
      "DEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\n";
  ov_test::batch_result run =
      run_script("Few.ocl", sample_project + reopen(site) + options + "EXECUTE: borehole_map\r\n");
  EXPECT_NE(run.exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(site / "Map.Ov2D"));

  run = run_script("Three.ocl", "SQL:\r\nUPDATE [Location] SET [Enabled] = 1 WHERE [Name] = 'A-2'\r\nSQL-END:\r\n" +
                                    reopen(site) + options + "EXECUTE: borehole_map\r\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_TRUE(std::filesystem::exists(site / "Collars.OvGrd"));
  std::unique_ptr<TGPrime> plot = load_plot("Map.Ov2D");
  ASSERT_TRUE(plot);
  EXPECT_GT(ov_test::Items_On<TSCBase>(*plot, base + ".Contour Bands", TSCKind::ColorFill).size(), 0u);
  EXPECT_GT(ov_test::Items_On<TSCBase>(*plot, base + ".Contours", TSCKind::Polyline).size(), 0u);
  EXPECT_EQ(ov_test::Items_On<TSCBase>(*plot, base + ".Color Legend", TSCKind::ColorLegend).size(), 1u);
  EXPECT_EQ(ov_test::Items_On<TSCSymbol>(*plot, base + ".Boreholes.Symbols", TSCKind::Symbol).size(), 3u);
  // The boreholes are drawn over the grid map.
  std::int32_t last_band = -1, first_symbol = -1;
  for (std::int32_t i = 0; i < plot->Count(); ++i) {
    if (plot->Item(i)->Kind() == TSCKind::ColorFill) last_band = i;
    if (plot->Item(i)->Kind() == TSCKind::Symbol && first_symbol < 0) first_symbol = i;
  }
  EXPECT_LT(last_band, first_symbol);
}

// Aquifer and time-interval data lines: B-1 holds the aquifer Upper from
// 4 to 9 m and two water levels; the filter keeps values of 4 and more.
TEST_F(BoreholeLocationMapTest, aquifer_and_time_interval_lines_follow_their_filters) {
  const std::string data =
      "SQL:\r\nINSERT INTO [AquiferType] ([Name], [GValue]) VALUES ('Upper', 1)\r\nSQL-END:\r\n"
      "SQL:\r\nINSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId]) SELECT [Location].[BhId], 4, 9, "
      "[AquiferType].[AquiferTypeId] FROM [Location], [AquiferType] WHERE [Location].[Name] = 'B-1'\r\nSQL-END:\r\n"
      "SQL:\r\nINSERT INTO [TmIntervalType] ([Name], [Units], [SortOrder]) VALUES ('Level', 'm', 1)\r\n"
      "SQL-END:\r\n"
      "SQL:\r\nINSERT INTO [TmInterval] ([BhId], [TmIntervalTypeId], [Depth1], [Depth2], [Value]) SELECT "
      "[Location].[BhId], [TmIntervalType].[TmIntervalTypeId], 1, 3, 5 FROM [Location], [TmIntervalType] WHERE "
      "[Location].[Name] = 'B-1'\r\nSQL-END:\r\n"
      "SQL:\r\nINSERT INTO [TmInterval] ([BhId], [TmIntervalTypeId], [Depth1], [Depth2], [Value]) SELECT "
      "[Location].[BhId], [TmIntervalType].[TmIntervalTypeId], 2, 4, 3 FROM [Location], [TmIntervalType] WHERE "
      "[Location].[Name] = 'B-1'\r\nSQL-END:\r\n";
  const ov_test::batch_result run = run_script(
      "Map.ocl", sample_project + data + reopen(site) +
                     "DEFINE: BOREHOLE_MAP INCLUDE_ID No\r\nDEFINE: BOREHOLE_MAP DECIMALS 1\r\n"
                     "DEFINE: BOREHOLE_MAP INCLUDE_H2O_DATA Yes\r\nDEFINE: BOREHOLE_MAP AQ_TRACK upper\r\n"
                     "DEFINE: BOREHOLE_MAP INCLUDE_H2O_THICKNESS Yes\r\n"
                     "DEFINE: BOREHOLE_MAP INCLUDE_TDATA Yes\r\nDEFINE: BOREHOLE_MAP TDATA_TYPE Level\r\n"
                     "DEFINE: BOREHOLE_MAP INCLUDE_TDATA_BASE_DEPTH Yes\r\n"
                     "DEFINE: BOREHOLE_MAP TDATA_G_FILTER Yes\r\nDEFINE: BOREHOLE_MAP TDATA_G_MIN 4\r\n"
                     "DEFINE: MAP_BORDER PLOT_BORDER No\r\nDEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\n"
                     "EXECUTE: borehole_map\r\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  std::unique_ptr<TGPrime> plot = load_plot("Map.Ov2D");
  ASSERT_TRUE(plot);
  // C-3 has neither, so no title at all.
  EXPECT_EQ(texts(*plot, base + ".Boreholes.Labels"),
            (std::vector<std::string>{"Upper: Top: 4.0", "Upper: Thickness: 5.0", "Level:", "   Undefined: 5.0 m",
                                      "      Base: 3.0"}));
}

// A polygon table drawn as a map on its own, then with the boreholes of
// the composer and the border over it.
TEST_F(BoreholeLocationMapTest, the_polygon_table_map_draws_the_table_and_optionally_the_boreholes) {
  const std::string pit =
      "SQL:\r\nINSERT INTO [ProjectTables] ([TableName], [TableType]) VALUES ('Pit', 'Polygon')\r\nSQL-END:\r\n";
  std::string rows;
  int order = 0;
  for (const char* xy : {"0, 0", "200, 0", "200, 300", "0, 300"})
    rows += "SQL:\r\nINSERT INTO [tPolygon] ([ProjectTablesId], [SortOrder], [X], [Y]) SELECT [ProjectTablesId], " +
            std::to_string(++order) + ", " + xy + " FROM [ProjectTables] WHERE [TableName] = 'Pit'\r\nSQL-END:\r\n";
  const std::string options =
      "DEFINE: TABLES POLYGON_TABLE Pit\r\nDEFINE: POLYGON_TABLE POLYGON_FILL_COLOR 65280\r\n"
      "DEFINE: POLYGON_TABLE POLYGON_LTYPE DASH/2/255\r\nDEFINE: MAP_BORDER PLOT_BORDER No\r\n";
  ov_test::batch_result run = run_script("Polygon.ocl", sample_project + pit + rows + reopen(site) + options +
                                                            "DEFINE: GENERAL 2D_OUTPUT Alone.Ov2D\r\n"
                                                            "EXECUTE: polygon_table\r\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  std::unique_ptr<TGPrime> alone = load_plot("Alone.Ov2D");
  ASSERT_TRUE(alone);
  ASSERT_EQ(alone->Count(), 1);
  ASSERT_EQ(alone->Item(0)->Kind(), TSCKind::Polyfill);
  const auto* polygon = static_cast<const TSCPolyfill*>(alone->Item(0));
  EXPECT_EQ(polygon->GetVertex(2).x, 200);
  EXPECT_EQ(polygon->GetVertex(2).y, 300);
  EXPECT_TRUE(polygon->fFillBG);
  EXPECT_EQ(polygon->fBackground, 65280u);
  EXPECT_EQ(polygon->fLineStyle.color, 255u);
  EXPECT_EQ(polygon->fLineStyle.width, 2);

  run = run_script("Both.ocl", reopen(site) + options +
                                   "DEFINE: BM_MAP INCLUDE_BOREHOLES Yes\r\nDEFINE: MAP_BORDER PLOT_BORDER Yes\r\n"
                                   "DEFINE: GENERAL 2D_OUTPUT Both.Ov2D\r\nEXECUTE: polygon_table\r\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  std::unique_ptr<TGPrime> both = load_plot("Both.Ov2D");
  ASSERT_TRUE(both);
  EXPECT_EQ(both->Item(0)->Kind(), TSCKind::Polyfill);
  const auto symbols = ov_test::Items_On<TSCSymbol>(*both, "Borehole Locations.Boreholes.Symbols", TSCKind::Symbol);
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0]->GetVertex(0).x, 100);
  EXPECT_GT(ov_test::Items_On<TSCBase>(*both, "Perimeter Annotation.Border.Scalebars", TSCKind::Scalebar).size(), 0u);
}

// An enabled borehole whose Location row has no Easting is left off the map
// (not drawn at x = 0) and the run log names it; the others are drawn.
TEST_F(BoreholeLocationMapTest, a_borehole_without_an_easting_is_left_off_with_a_warning) {
  const std::string unplaced =
      "SQL:\r\nINSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Northing], [Elevation], [CollarElevation], "
      "[TotalDepth], [Orientation]) VALUES ('N-4', 1, 0, 150, 30, 30, 15, 1)\r\nSQL-END:\r\n";
  const ov_test::batch_result run =
      run_script("Map.ocl", sample_project + unplaced + reopen(site) +
                                "DEFINE: BOREHOLE_MAP INCLUDE_XY Yes\r\nDEFINE: BOREHOLE_MAP DECIMALS 1\r\n"
                                "DEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\nEXECUTE: borehole_map\r\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  std::unique_ptr<TGPrime> plot = load_plot("Map.Ov2D");
  ASSERT_TRUE(plot);
  const auto symbols = ov_test::Items_On<TSCSymbol>(*plot, base + ".Boreholes.Symbols", TSCKind::Symbol);
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_NEAR(symbols[0]->GetVertex(0).x, 100, 1E-9);
  EXPECT_NEAR(symbols[1]->GetVertex(0).y, 0, 1E-9);
  EXPECT_EQ(texts(*plot, base + ".Boreholes.Labels"),
            (std::vector<std::string>{"B-1", "X: 100.0", "Y: 200.0", "C-3", "X: 0.0", "Y: 0.0"}));

  std::string log;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(environment.root()))
    if (entry.path().filename() == "Orvane_Log.txt") log += ov_test::read_file(entry.path());
  EXPECT_NE(log.find("Warning: borehole 'N-4' has no Easting and is left out."), std::string::npos) << log;
}

}  // namespace
