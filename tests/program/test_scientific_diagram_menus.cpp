// The scientific diagrams of the Utilities Statistics menu as a user runs
// them: the options form, Execute, and the diagram in the form's 2D tab.

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Scenaro/ui/sc2d_frame.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "core/db/db_connection.h"
#include "modeling/grid/grd.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

// The symbols a diagram in the form's first 2D tab drew on the layer.
std::vector<xy_type> symbols_on(TSuperMenuForm& form, const std::string& layer_name) {
  std::vector<xy_type> points;
  auto* viewer = dynamic_cast<TSC2DFrame*>(form.SC2DFrame1);
  if (!viewer || !viewer->OrvList) return points;
  const TSCLayer* layer = viewer->OrvList->Header().FindLayer(layer_name);
  if (!layer) return points;
  for (TSCBase* item : viewer->OrvList->Items())
    if (item->Kind() == TSCKind::Symbol && item->fLayer == layer->ID) points.push_back(item->Vertices()[0]);
  return points;
}

TEST_F(ProgramTest, a_scattergram_of_two_datasheet_columns_is_drawn_from_the_statistics_menu) {
  TOV& window = open_window();
  window.Change_Page(Utilities_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(6, 10);
  // x 0 .. 10 and y 0 .. 50 are whole intervals already: (x, y) lands at
  // (10x, 2y) on the 100 x 100 diagram.
  const char* rows[3][2] = {{"0", "0"}, {"5", "20"}, {"10", "50"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), std::string(rows[r][c]));
  sheet.Set_Modified(false);
  SetVarInt("SCATTERGRAM", "X_COLUMN", 2);
  SetVarInt("SCATTERGRAM", "Y_COLUMN", 3);
  SetVarBool("SCATTERGRAM", "LOG_X", false);
  SetVarBool("SCATTERGRAM", "LOG_Y", false);
  SetVarBool("SCATTERGRAM", "MANUAL_RANGE", false);
  SetVarBool("SCATTERGRAM", "MANUAL_SUBDIVISIONS", false);
  SetVarBool("SCATTERGRAM", "SHOW_REGRESSION_REPORT", false);
  SetVarBool("SYMAP", "PLOT_SYMBOLS", true);
  SetVarBool("SYMAP", "PLOT_UNISYM", true);

  TSuperMenuForm* form = run_from_menu(scattergram_command);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  const std::vector<xy_type> points = symbols_on(*form, "Points");
  ASSERT_EQ(points.size(), 3u);
  const double expected[3][2] = {{0, 0}, {50, 40}, {100, 100}};
  for (int n = 0; n < 3; ++n) {
    EXPECT_NEAR(points[n].x, expected[n][0], 1e-9) << n;
    EXPECT_NEAR(points[n].y, expected[n][1], 1e-9) << n;
  }
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

TEST_F(ProgramTest, a_ternary_diagram_of_three_datasheet_columns_is_drawn_from_the_statistics_menu) {
  TOV& window = open_window();
  window.Change_Page(Utilities_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(6, 10);
  // Upper, left and right components: (20, 30, 50) at (600, 173.2), a pure
  // right component at the right corner.
  const char* rows[2][3] = {{"20", "30", "50"}, {"0", "0", "5"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), std::string(rows[r][c]));
  sheet.Set_Modified(false);
  SetVarInt("TERNARY", "UPPER_COLUMN", 2);
  SetVarInt("TERNARY", "LEFT_COLUMN", 3);
  SetVarInt("TERNARY", "RIGHT_COLUMN", 4);
  SetVarBool("CONTOURS", "INCLUDE_CONTOURS", false);
  SetVarBool("COLORFILL", "INCLUDE_COLORFILL", false);
  SetVarBool("SYMAP", "PLOT_SYMBOLS", true);
  SetVarBool("SYMAP", "PLOT_UNISYM", true);

  TSuperMenuForm* form = run_from_menu(ternary_command);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  const std::vector<xy_type> points = symbols_on(*form, "Points");
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].x, 600, 1e-9);
  EXPECT_NEAR(points[0].y, 173.2, 1e-9);
  EXPECT_NEAR(points[1].x, 1000, 1e-9);
  EXPECT_NEAR(points[1].y, 0, 1e-9);
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

TEST_F(ProgramTest, a_hydrograph_and_a_grid_kgram_are_drawn_from_their_menus) {
  TOV& window = open_window();
  window.Change_Page(Utilities_Page_Index);
  Use_Local_Metres();
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(8, 10);
  // Dates and levels; and X, Y and an observed value at two grid nodes.
  const char* rows[2][6] = {{"01/02/2014", "10", "2", "3", "5", ""}, {"03/15/2014", "30", "7", "7", "14", ""}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 5; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), std::string(rows[r][c]));
  sheet.Define_Column(4, "X", ctXY, XY_LCS_Meters);
  sheet.Define_Column(5, "Y", ctXY, XY_LCS_Meters);
  sheet.Set_Modified(false);

  SetVarInt("HYDROGRAPH", "DATE_COLUMN", 2);
  SetVarInt("HYDROGRAPH", "D1_COLUMN", 3);
  SetVarInt("HYDROGRAPH", "D2_COLUMN", 7);
  SetVarBool("HYDROGRAPH", "D1_CURVE", true);
  SetVarInt("HYDROGRAPH", "D1_CURVE_COLOR", 701);
  TSuperMenuForm* form = run_from_menu(hydrograph_command);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  auto* viewer = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->OrvList, nullptr);
  // One piece of curve between the two levels.
  std::size_t pieces = 0;
  for (TSCBase* item : viewer->OrvList->Items())
    if (item->Kind() == TSCKind::Line && static_cast<TSCLine*>(item)->fLineStyle.color == 701 &&
        static_cast<TSCLine*>(item)->Vertices()[0].x > 0)
      ++pieces;
  EXPECT_EQ(pieces, 1u);
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  // A grid whose nodes hold x + y: both observations lie on it.
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 10, 1, 11, 0, 10, 1, 11});
  for (std::int32_t i = 0; i <= 10; ++i)
    for (std::int32_t j = 0; j <= 10; ++j) grid.Save_Node(i, j, i + j);
  ASSERT_TRUE(grid.Save((std::filesystem::path(GlobalObj->project_folder()) / "Sum.OvGrd").string()));
  SetVarInt("KGRAM", "X_COLUMN", 4);
  SetVarInt("KGRAM", "Y_COLUMN", 5);
  SetVarInt("KGRAM", "Z_COLUMN", 6);
  SetVarString("KGRAM", "GRID_NAME", "Sum.OvGrd");
  SetVarBool("SCATTERGRAM", "MANUAL_RANGE", false);
  SetVarBool("SCATTERGRAM", "MANUAL_SUBDIVISIONS", false);
  SetVarBool("SCATTERGRAM", "SHOW_REGRESSION_REPORT", false);
  SetVarBool("SYMAP", "PLOT_SYMBOLS", true);
  SetVarBool("SYMAP", "PLOT_UNISYM", true);
  TSuperMenuForm* kgram = run_from_menu(grid_kgram_command);
  ASSERT_NE(kgram, nullptr);
  ASSERT_TRUE(kgram->Tab_Shown(kgram->Scenaro2DSheet1));
  // (5, 5) and (14, 14): the corners of the frame 5 .. 14.
  const std::vector<xy_type> points = symbols_on(*kgram, "Points");
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].x, 0, 1e-9);
  EXPECT_NEAR(points[1].y, 100, 1e-9);
  dialogs.click("Do you want to save changes", "No");
  kgram->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

TEST_F(ProgramTest, a_boreholes_hydrograph_of_its_water_levels_is_drawn_from_its_menu) {
  TOV& window = open_window();
  Use_Local_Metres();
  TDbConnection& db = dm->ADOConnection1;
  db.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) "
      "VALUES ('MW-1', 1, 0, 10, 20, 50, 50, 30, 1, 0, 0, 0, 0)");
  db.Execute(
      "INSERT INTO [AquiferType] ([AquiferTypeId], [Name], [PatternTypeId], [PatternSize], [PatternThick], "
      "[Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES (3, 'Water', 0, 3, 1, 16764057, 0, 100, 1)");
  for (const char* row : {"8, -8, '2020-01-15'", "10, -10, '2020-03-15'"})
    db.Execute(std::string("INSERT INTO [Aquifer] ([BhId], [Depth1], [Z1], [SampleDate], [Depth2], [AquiferTypeId]) "
                           "SELECT [BhId], ") +
               row + ", 30, 3 FROM [Location] WHERE [Name] = 'MW-1'");
  dm->OpenDatabase();
  window.Change_Page(Utilities_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(6, 10);
  sheet.Set_Modified(false);
  SetVarInt("HYDROGRAPH", "DATE_COLUMN", 2);
  SetVarInt("HYDROGRAPH", "D1_COLUMN", 3);
  SetVarString("AQ_UNITS", "TRACK", "Water");
  SetVarBool("HYDROGRAPH", "D2_CURVE", true);
  SetVarInt("HYDROGRAPH", "D2_CURVE_COLOR", 702);
  SetVarBool("HYDROGRAPH", "INCLUDE_BH_NAME", true);
  SetVarString("HYDROGRAPH", "TITLE", "Levels");
  TSuperMenuForm* form = run_from_menu(bm_hydrograph_command);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  auto* viewer = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->OrvList, nullptr);
  // The two levels (42 and 40 m) joined by one sloping piece, and the
  // borehole's name before the title.
  std::size_t pieces = 0;
  bool titled = false;
  for (TSCBase* item : viewer->OrvList->Items()) {
    if (item->Kind() == TSCKind::Line) {
      const auto* line = static_cast<TSCLine*>(item);
      if (line->fLineStyle.color == 702 && line->Vertices()[0].x != line->Vertices()[1].x &&
          line->Vertices()[0].y != line->Vertices()[1].y)
        ++pieces;
    }
    if (item->Kind() == TSCKind::Text && static_cast<TScText*>(item)->fText == "MW-1 Levels") titled = true;
  }
  EXPECT_EQ(pieces, 1u);
  EXPECT_TRUE(titled);
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  // The map: the one borehole's hydrograph in a box centred on it.
  SetVarInt("CALLOUT", "POSITION", 1);
  SetVarInt("CALLOUT", "LEADER_STYLE", 0);
  SetVarInt("CALLOUT", "PERIMETER_COLOR", 703);
  SetVarBool("BM_MAP", "INCLUDE_BOREHOLES", false);
  SetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  TSuperMenuForm* map = run_from_menu(bm_hydrograph_map_command);
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->Tab_Shown(map->Scenaro2DSheet1));
  auto* map_view = dynamic_cast<TSC2DFrame*>(map->SC2DFrame1);
  ASSERT_NE(map_view, nullptr);
  ASSERT_NE(map_view->OrvList, nullptr);
  std::size_t boxes = 0, map_titles = 0;
  for (TSCBase* item : map_view->OrvList->Items()) {
    if (item->Kind() == TSCKind::Polyfill && static_cast<TSCPolyfill*>(item)->fLineStyle.color == 703) ++boxes;
    if (item->Kind() == TSCKind::Text && static_cast<TScText*>(item)->fText == "MW-1 Levels") ++map_titles;
  }
  EXPECT_EQ(boxes, 1u);
  EXPECT_EQ(map_titles, 1u);
  dialogs.click("Do you want to save changes", "No");
  map->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

TEST_F(ProgramTest, globe_diagrams_of_datasheet_places_are_drawn_in_2d_and_3d_from_the_map_menu) {
  TOV& window = open_window();
  window.Change_Page(Utilities_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(6, 10);
  sheet.Define_Column(2, "Longitude", ctXY, XY_DD);
  sheet.Define_Column(3, "Latitude", ctXY, XY_DD);
  // Seen from above (0, 0): 80 E lands at R sin 80 right of the centre, the
  // antipode is hidden.
  const char* rows[2][2] = {{"80", "0"}, {"180", "0"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
  sheet.Set_Modified(false);
  SetVarInt("SPHEREPLOT", "X_COLUMN", 2);
  SetVarInt("SPHEREPLOT", "Y_COLUMN", 3);
  SetVarBool("SPHERE2D", "MANUAL_VIEWER_POSITION", true);
  SetVarFloat("SPHERE2D", "VIEWER_LONGITUDE", 0);
  SetVarFloat("SPHERE2D", "VIEWER_LATITUDE", 0);
  SetVarBool("SPHERE2D", "TRANSPARENT", false);
  SetVarBool("SYMAP", "PLOT_SYMBOLS", true);
  SetVarBool("SYMAP", "PLOT_UNISYM", true);
  SetVarBool("RADLAB", "PLOT_LABELS", false);

  TSuperMenuForm* form = run_from_menu(sphere2d_sph_points_command);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  const std::vector<xy_type> points = symbols_on(*form, "Points");
  ASSERT_EQ(points.size(), 1u);
  EXPECT_NEAR(points[0].x, 3379.86, 0.01);
  EXPECT_NEAR(points[0].y, 0, 1e-6);
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  TSuperMenuForm* globe = run_from_menu(sphere3d_points_command);
  ASSERT_NE(globe, nullptr);
  EXPECT_TRUE(globe->Tab_Shown(globe->Scenaro3DSheet1));
  dialogs.click("Do you want to save changes", "No");
  globe->close();
  Wait_Until([this] { return !dialogs.pending(); }, 1000);
}

TEST_F(ProgramTest, volcanic_rock_samples_are_classified_from_the_statistics_menu) {
  TOV& window = open_window();
  window.Change_Page(Utilities_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(6, 10);
  // A basalt on the shipped chart, and a sample beyond every field.
  const char* rows[2][2] = {{"0.1", "0.004"}, {"0.02", "2"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
  sheet.Set_Modified(false);
  SetVarInt("SCATCLASS_1", "X_COLUMN", 2);
  SetVarInt("SCATCLASS_1", "Y_COLUMN", 3);
  SetVarInt("SCATCLASS_1", "OUTPUT_COLUMN", 4);
  SetVarBool("SCATCLASS", "CREATE_DIAGRAM", true);
  SetVarBool("SCATCLASS", "CLASSIFY", true);
  SetVarBool("SCATCLASS", "PLOT_SYMBOLS", true);
  SetVarBool("SCATCLASS", "UNIFORM_SYMBOLS", true);

  TSuperMenuForm* form = run_from_menu(scatclass_1_command);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  EXPECT_EQ(sheet.Cells(4, sheet.Grid_Row_Of(1)), "Subalkaline Basalt");
  EXPECT_EQ(sheet.Cells(4, sheet.Grid_Row_Of(2)), "");
  EXPECT_TRUE(sheet.Modified());
  sheet.Set_Modified(false);
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

}  // namespace
}  // namespace ov_program
