// The slope and flow commands run from the Grids menu as a user runs them:
// the options form, Execute, and the result in a grid file or an output tab
// of the form.

#include <QApplication>
#include <QImage>

#include <cmath>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "database/dm.h"
#include "datasheet/super_grid.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "database/global_obj.h"
#include "modeling/grid/grd.h"
#include "plot2d/gprime.h"
#include "plot2d/render/plot_rendering.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

// A plane rising 2 to the east and 1 to the north, spacing 10, with a pit
// of two nodes.
void save_surface(const fs::path& file) {
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 70, 10, 8, 0, 60, 10, 7});
  for (std::int32_t x = 0; x < 8; ++x)
    for (std::int32_t y = 0; y < 7; ++y)
      grid.Save_Node(x, y, (x == 3 || x == 4) && y == 3 ? 0.0 : 20.0 * x + 10.0 * y);
  ASSERT_TRUE(grid.Save(file.string()));
}

// The Utilities datasheet holding the names in its second column.
void window_datasheet_list(const std::vector<std::string>& names) {
  TSuperGrid& sheet = Main_Window_Datasheet();
  sheet.Clear(6, static_cast<std::int32_t>(names.size()) + 4);
  for (std::size_t k = 0; k < names.size(); ++k)
    sheet.Set_Cells(2, sheet.Grid_Row_Of(static_cast<std::int32_t>(k) + 1), names[k]);
  sheet.Set_Modified(false);
}

TEST_F(ProgramTest, slope_and_flow_commands_run_from_the_grids_menu) {
  TOV& window = open_window();
  window.Change_Page(Utilities_Page_Index);
  QApplication::processEvents();
  const fs::path project = GlobalObj->project_folder();
  save_surface(project / "Surface.OvGrd");
  for (const char* key : {"2D", "3D", "REPORT"}) SetVarBool("GRIDMAP", key, false);

  // Fill Sinks: the pit comes up to the lowest node of its rim, (2, 2) at 60.
  SetVarString("FILL_SINKS", "INPUT_GRID", (project / "Surface.OvGrd").string());
  SetVarString("FILL_SINKS", "OUTPUT_GRID", (project / "Filled.OvGrd").string());
  TSuperMenuForm* fill = run_from_menu(fill_sinks_command);
  ASSERT_NE(fill, nullptr);
  TGrd filled;
  std::string name = (project / "Filled.OvGrd").string();
  ASSERT_TRUE(filled.Load(name, ""));
  EXPECT_NEAR(filled.Node(3, 3), 60, 1e-9);
  EXPECT_GE(filled.Node(4, 3), filled.Node(3, 3));
  EXPECT_EQ(filled.Node(5, 3), 130);
  close_form(fill);

  // The flow map of the filled surface in the form's 2D tab.
  SetVarString("FLOW", "INPUT_FILE", (project / "Surface.OvGrd").string());
  SetVarBool("FLOW", "FILL_SINKS", true);
  SetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  TSuperMenuForm* flow = run_from_menu(flow_map_command);
  ASSERT_NE(flow, nullptr);
  EXPECT_TRUE(flow->Tab_Shown(flow->Scenaro2DSheet1));
  dialogs.click("save changes", "No");
  close_form(flow);
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  QApplication::processEvents();

  // The surface stacked with its filled copy as two flat sheets in a scene.
  window_datasheet_list({"Surface.OvGrd", "Filled.OvGrd"});
  SetVarInt("GRIDS_TO_STACK", "GRID_COLUMN", 2);
  TSuperMenuForm* stack = run_from_menu(grids_to_stack_command);
  ASSERT_NE(stack, nullptr);
  EXPECT_TRUE(stack->Tab_Shown(stack->Scenaro3DSheet1));
  close_form(stack);

  // The downhill vector map of the same surface.
  SetVarString("SLOPE_ASPECT", "INPUT_FILE", (project / "Surface.OvGrd").string());
  TSuperMenuForm* arrows = run_from_menu(downhill_map_command);
  ASSERT_NE(arrows, nullptr);
  EXPECT_TRUE(arrows->Tab_Shown(arrows->Scenaro2DSheet1));
  dialogs.click("save changes", "No");
  close_form(arrows);
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  QApplication::processEvents();

  // The slope map of the plane rising 2 to the east and 1 to the north, and
  // the analysis writing its aspect grid: the plane dips to the south-west.
  SetVarBool("SLOPE_ASPECT", "NORMALIZE", false);
  SetVarInt("SLOPE_ASPECT", "UNITS", 1);
  SetVarString("SLOPE_MAP", "OUTPUT_GRID", (project / "Slope.OvGrd").string());
  TSuperMenuForm* slope = run_from_menu(slope_map_command);
  ASSERT_NE(slope, nullptr);
  close_form(slope);
  SetVarBool("SLOPE_ASPECT", "CALC_SLOPE", false);
  SetVarBool("SLOPE_ASPECT", "CALC_ASPECT", true);
  SetVarBool("SLOPE_ASPECT", "CALC_DERIV", false);
  SetVarString("SLOPE_ASPECT", "ASPECT_GRID", (project / "Aspect.OvGrd").string());
  TSuperMenuForm* analysis = run_from_menu(slope_aspect_command);
  ASSERT_NE(analysis, nullptr);
  close_form(analysis);
  TGrd slopes, aspects;
  std::string slope_file = (project / "Slope.OvGrd").string(), aspect_file = (project / "Aspect.OvGrd").string();
  ASSERT_TRUE(slopes.Load(slope_file, ""));
  ASSERT_TRUE(aspects.Load(aspect_file, ""));
  EXPECT_NEAR(slopes.Node(6, 5), std::atan(std::hypot(2.0, 1.0)) * 180 / M_PI, 1e-9);
  EXPECT_NEAR(aspects.Node(6, 5), 180 + std::atan2(2.0, 1.0) * 180 / M_PI, 1e-9);
}

// The other drainage outputs and slope maps from the Grids menu, and a plot
// of the flow exported as a picture and a metafile from the Utilities
// menu's 2D utilities, each from its options form.
TEST_F(ProgramTest, drainage_outputs_and_plot_pictures_run_from_their_menus) {
  TOV& window = open_window();
  window.Change_Page(Utilities_Page_Index);
  QApplication::processEvents();
  const fs::path project = GlobalObj->project_folder();
  save_surface(project / "Surface.OvGrd");
  for (const char* key : {"2D", "3D", "REPORT"}) SetVarBool("GRIDMAP", key, false);
  SetVarString("FLOW", "INPUT_FILE", (project / "Surface.OvGrd").string());
  SetVarBool("FLOW", "FILL_SINKS", true);
  for (const char* key : {"SMOOTH", "GRADIENT_FILTER", "MIN_DISCHARGE_FILTER", "ISOLATE_WATERSHED", "STRAT_FILTER"})
    SetVarBool("FLOW", key, false);
  SetVarBool("MAP_BORDER", "PLOT_BORDER", false);

  // The drainage diagram in the 3D tab.
  TSuperMenuForm* drainage = run_from_menu(drainmod_command);
  ASSERT_NE(drainage, nullptr);
  EXPECT_TRUE(drainage->Tab_Shown(drainage->Scenaro3DSheet1));
  close_form(drainage);

  // The flow table in the Utilities datasheet: every segment runs downhill
  // on the filled surface, from X1 down to X2.
  TSuperGrid& sheet = Main_Window_Datasheet();
  sheet.Clear(10, 10);
  sheet.Set_Modified(false);
  TSuperMenuForm* table = run_from_menu(flow_table_command);
  ASSERT_NE(table, nullptr);
  TSuperGrid& rows = Main_Window_Datasheet();
  EXPECT_EQ(rows.Column_Name(9), "Area");
  int segments = 0;
  for (std::int32_t row = rows.First_Data_Row(); row < rows.RowCount() && !rows.Cells(2, row).empty(); ++row) {
    ++segments;
    EXPECT_LE(std::stod(rows.Cells(5, row)), std::stod(rows.Cells(2, row))) << row;
  }
  EXPECT_GT(segments, 10);
  rows.Set_Modified(false);
  close_form(table);

  // The upgradient area grid: the south-west corner gathers its diagonal.
  SetVarString("UPGRADIENT_AREA", "OUTPUT_GRID", (project / "Area.OvGrd").string());
  SetVarBool("GRID_SMOOTHING", "ACTIVATED", false);
  TSuperMenuForm* area = run_from_menu(upgradient_area_command);
  ASSERT_NE(area, nullptr);
  TGrd counts;
  std::string area_file = (project / "Area.OvGrd").string();
  ASSERT_TRUE(counts.Load(area_file, ""));
  EXPECT_EQ(counts.Node(7, 6), -1);
  EXPECT_GT(counts.Node(0, 0), 1);
  close_form(area);

  // The uphill vectors and the strike and dip symbols in 2D tabs.
  SetVarString("SLOPE_ASPECT", "INPUT_FILE", (project / "Surface.OvGrd").string());
  SetVarBool("SLOPE_ASPECT", "NORMALIZE", false);
  for (const TOvCommandType command : {uphill_map_command, sd_grid_map_command}) {
    TSuperMenuForm* map = run_from_menu(command);
    ASSERT_NE(map, nullptr) << command;
    EXPECT_TRUE(map->Tab_Shown(map->Scenaro2DSheet1)) << command;
    dialogs.click("save changes", "No");
    close_form(map);
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    QApplication::processEvents();
  }

  // A plot of one red line from the south-west to the north-east corner as
  // a PNG of 66 x 66 pixels (10 units, a margin of 0.5 on each side, a unit
  // an inch at 6 pixels an inch) and as an enhanced metafile.
  {
    std::unique_ptr<TGPrime> plot = Create_Plot_Document("", "");
    plot->Save_Line(0, LType{psSolid, 1, 255}, 0, 0, 10, 10, true);
    ASSERT_TRUE(plot->SaveToFile((project / "Line.Ov2D").string()));
  }
  SetVarString("ORV2PNG", "ORV_FILE_NAME", (project / "Line.Ov2D").string());
  SetVarString("ORV2PNG", "PNG_FILE_NAME", (project / "Line.png").string());
  SetVarInt("BITMAP_OPTIONS", "RESOLUTION", 6);
  SetVarFloat("BITMAP_OPTIONS", "SCALE", 1);
  SetVarFloat("BITMAP_OPTIONS", "VERT_EXAG", 1);
  SetVarBool("RASTER", "DISPLAY", false);
  TSuperMenuForm* picture = run_from_menu(orv2png_command);
  ASSERT_NE(picture, nullptr);
  const QImage image(QString::fromStdString((project / "Line.png").string()));
  EXPECT_EQ(image.size(), QSize(66, 66));
  close_form(picture);
  SetVarString("SC2D_EMF", "INPUT_FILE", (project / "Line.Ov2D").string());
  SetVarString("SC2D_EMF", "OUTPUT_FILE", (project / "Line.emf").string());
  SetVarBool("WMF", "AUTOVIEW", false);
  TSuperMenuForm* metafile = run_from_menu(sc2d2emf_command);
  ASSERT_NE(metafile, nullptr);
  EXPECT_GT(fs::file_size(project / "Line.emf"), 100u);
  close_form(metafile);
}

// The stratigraphy of a borehole goes to the datasheet from the Borehole
// Manager's Transfer menu, comes back from grids listed in the datasheet,
// and its lithology becomes an I-data track, each from its menu.
TEST_F(ProgramTest, stratigraphy_tables_run_from_their_menus) {
  TOV& window = open_window();
  Use_Local_Metres();
  const fs::path project = GlobalObj->project_folder();
  TDbConnection& db = dm->ADOConnection1;
  db.Execute("INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
             "[CollarElevation], [TotalDepth], [Orientation]) VALUES ('W-1', :e, :x, 50, 50, 100, 100, 40, 1)",
             {{"e", TDbValue::Boolean(true)}, {"x", TDbValue::Boolean(true)}});
  db.Execute("INSERT INTO [StratType] ([Name], [GValue], [ShowInLegend]) VALUES ('Sand', 1, :l)",
             {{"l", TDbValue::Boolean(true)}});
  db.Execute("INSERT INTO [LithType] ([Name], [GValue], [ShowInLegend]) VALUES ('Gravel', 1, :l)",
             {{"l", TDbValue::Boolean(true)}});
  db.Execute("INSERT INTO [IntervalType] ([Name], [SortOrder], [Page], [Visible], [Units]) "
             "VALUES ('Porosity', 1, 1, :v, '')",
             {{"v", TDbValue::Boolean(true)}});
  auto id = [&](const std::string& sql) {
    TDbQuery q(db);
    q.SetSQL(sql);
    q.Open();
    return static_cast<int>(q.Fields(0).AsInteger());
  };
  const int bhid = id("SELECT Max([BhId]) FROM [Location]");
  const int sand = id("SELECT Max([StratTypeId]) FROM [StratType]");
  const int gravel = id("SELECT Max([LithTypeId]) FROM [LithType]");
  const int porosity = id("SELECT Max([IntervalTypeId]) FROM [IntervalType]");
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (:b, :t, 0, 12)",
             {{"b", TDbValue::Integer(bhid)}, {"t", TDbValue::Integer(gravel)}});
  // The project's units and tables as the program reads them after a change.
  dm->RefreshDatabase();

  // A Sand top from a flat grid at 95: 5 below the collar.
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 100, 50, 3, 0, 100, 50, 3});
  for (std::int32_t x = 0; x < 3; ++x)
    for (std::int32_t y = 0; y < 3; ++y) grid.Save_Node(x, y, 95);
  ASSERT_TRUE(grid.Save((project / "SandTop.OvGrd").string()));
  window.Change_Page(Utilities_Page_Index);
  QApplication::processEvents();
  TSuperGrid& sheet = Main_Window_Datasheet();
  sheet.Clear(6, 6);
  sheet.Set_Cells(2, sheet.Grid_Row_Of(1), "Sand");
  sheet.Set_Cells(3, sheet.Grid_Row_Of(1), "SandTop.OvGrd");
  sheet.Set_Modified(false);
  SetVarInt("GRIDS_2_LOGS", "UNIT_NAME_COLUMN", 2);
  SetVarInt("GRIDS_2_LOGS", "SUPERFACE_COLUMN", 3);
  SetVarInt("GRIDS_2_LOGS", "SUBFACE_COLUMN", 4);
  TSuperMenuForm* logs = run_from_menu(grids_to_logs_command);
  ASSERT_NE(logs, nullptr);
  EXPECT_EQ(id("SELECT Count(*) FROM [Stratigraphy] WHERE [BhId] = " + std::to_string(bhid) +
               " AND [StratTypeId] = " + std::to_string(sand) + " AND [Depth1] = 5"),
            1);
  close_form(logs);

  // A second borehole with a Sand top of its own; a grid at 93 gives both a
  // top 7 below their collars. Asked before each replacement, Yes to All
  // replaces both after one question.
  Insert_Vertical_Hole("W-2", 60, 60, 100, 100, 40);
  const int w2 = id("SELECT Max([BhId]) FROM [Location]");
  db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (:b, :t, 1, 10)",
             {{"b", TDbValue::Integer(w2)}, {"t", TDbValue::Integer(sand)}});
  dm->RefreshDatabase();
  for (std::int32_t x = 0; x < 3; ++x)
    for (std::int32_t y = 0; y < 3; ++y) grid.Save_Node(x, y, 93);
  ASSERT_TRUE(grid.Save((project / "SandTop.OvGrd").string()));
  SetVarBool("GRIDS_2_LOGS", "OVERWRITE", true);
  SetVarBool("GRIDS_2_LOGS", "PROMPT", true);
  dialogs.click("Replace old depth with new depth?", "Yes to All");
  TSuperMenuForm* replaced = run_from_menu(grids_to_logs_command);
  ASSERT_NE(replaced, nullptr);
  std::size_t questions = 0;
  for (const TSeenDialog& seen : dialogs.seen()) questions += seen.text.contains("Replace old depth") ? 1 : 0;
  EXPECT_EQ(questions, 1u);
  for (const int hole : {bhid, w2})
    EXPECT_EQ(id("SELECT Count(*) FROM [Stratigraphy] WHERE [BhId] = " + std::to_string(hole) +
                 " AND [StratTypeId] = " + std::to_string(sand) + " AND [Depth1] = 7"),
              1)
        << hole;
  close_form(replaced);

  // No options: the Transfer item runs at once and fills the datasheet.
  sheet.Set_Modified(false);
  QAction* transfer = command_action(bm_2_gu_command);
  ASSERT_NE(transfer, nullptr);
  ASSERT_TRUE(transfer->isEnabled());
  transfer->trigger();
  ASSERT_TRUE(Wait_Until([&] { return Main_Window_Datasheet().Column_Name(7) == "Top:Sand"; }));
  TSuperGrid& strata = Main_Window_Datasheet();
  EXPECT_EQ(strata.Cells(2, strata.First_Data_Row()), "W-1");
  EXPECT_EQ(strata.Cells(7, strata.First_Data_Row()), "93.0");
  strata.Set_Modified(false);

  std::ofstream(project / "Values.txt") << "GRAVEL\t0.3\n";
  SetVarString("LITH2IDATA", "TABLE_NAME", (project / "Values.txt").string());
  SetVarInt("LITH2IDATA", "TRACK", porosity);
  TSuperMenuForm* lith = run_from_menu(lith_2_idata_command);
  ASSERT_NE(lith, nullptr);
  EXPECT_EQ(id("SELECT Count(*) FROM [Interval] WHERE [BhId] = " + std::to_string(bhid) +
               " AND [IntervalTypeId] = " + std::to_string(porosity) + " AND [Depth2] = 12"),
            1);
  close_form(lith);
}

// The structure surfaces of the stratigraphy from the Borehole Manager's
// Stratigraphy menu and the model of listed grid pairs from the Grids menu,
// each from its options form into its output tab.
TEST_F(ProgramTest, structure_surfaces_run_from_their_menus) {
  TOV& window = open_window();
  Use_Local_Metres();
  const fs::path project = GlobalObj->project_folder();
  TDbConnection& db = dm->ADOConnection1;
  db.Execute("INSERT INTO [StratType] ([Name], [GValue], [ShowInLegend]) VALUES ('Sand', 1, 1)");
  // Four collars of a plane rising 10 eastwards; Sand from the ground to 10.
  const struct {
    const char* name;
    double x, y, z;
  } holes[] = {{"W-1", 0, 0, 100}, {"W-2", 100, 0, 110}, {"W-3", 0, 100, 100}, {"W-4", 100, 100, 110}};
  for (const auto& h : holes) {
    Insert_Vertical_Hole(h.name, h.x, h.y, h.z, h.z, 30);
    db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) SELECT L.[BhId], "
               "T.[StratTypeId], 0, 10 FROM [Location] L, [StratType] T WHERE L.[Name] = :n AND T.[Name] = 'Sand'",
               {{"n", TDbValue::Text(h.name)}});
  }
  db.Execute("UPDATE [Location] SET [NeedXYZCalc] = 1");
  dm->RefreshDatabase();
  SetVarInt("GRIDDING", "METHOD", 1);
  SetVarBool("DECLUSTER_XYZ", "ACTIVE", false);
  SetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  SetVarBool("BM_MAP", "INCLUDE_BOREHOLES", false);
  SetVarBool("ADD_3D_LOGS", "PLOT_LOGS", false);

  SetVarString("2D_STRUCTURE", "STRAT_UNIT", "Sand");
  SetVarBool("2D_STRUCTURE", "SUPERFACE", true);
  SetVarString("2D_STRUCTURE", "GRID_NAME", (project / "SandTop.OvGrd").string());
  TSuperMenuForm* map = run_from_menu(structure_2d_command);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->Tab_Shown(map->Scenaro2DSheet1));
  TGrd top;
  std::string name = (project / "SandTop.OvGrd").string();
  ASSERT_TRUE(top.Load(name, ""));
  const std::int32_t i = top.X_Local(50), j = top.Y_Local(50);
  EXPECT_NEAR(top.Node(i, j), 100 + 0.1 * top.X_Global(i), 1e-3);
  dialogs.click("save changes", "No");
  close_form(map);
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  QApplication::processEvents();

  SetVarString("3D_STRUCTURE", "STRAT_UNIT", "Sand");
  SetVarBool("3D_STRUCTURE", "SUPERFACE", false);
  SetVarString("3D_STRUCTURE", "GRID_NAME", (project / "SandBase.OvGrd").string());
  for (const TOvCommandType command : {structure_3d_command, contacts_3d_command}) {
    TSuperMenuForm* scene = run_from_menu(command);
    ASSERT_NE(scene, nullptr) << command;
    EXPECT_TRUE(scene->Tab_Shown(scene->Scenaro3DSheet1)) << command;
    close_form(scene);
  }
  EXPECT_TRUE(fs::exists(project / "SandBase.OvGrd"));
  EXPECT_TRUE(fs::exists(project / "Sand.OvGrd"));

  window.Change_Page(Utilities_Page_Index);
  QApplication::processEvents();
  TSuperGrid& sheet = Main_Window_Datasheet();
  sheet.Clear(8, 6);
  for (const auto& [column, text] : std::vector<std::pair<int, std::string>>{
           {2, "Sand"}, {3, "SandTop.OvGrd"}, {4, "SandBase.OvGrd"}, {5, "255"}})
    sheet.Set_Cells(column, sheet.Grid_Row_Of(1), text);
  sheet.Set_ColType(6, TSuperGrid::Get_ColType(Linear_Meters));
  sheet.Set_ColUnit(6, Linear_Meters);
  sheet.Set_Modified(false);
  for (const auto& [key, column] : std::vector<std::pair<const char*, int>>{{"TITLE_COLUMN", 2},
                                                                          {"SUPERFACE_COLUMN", 3},
                                                                          {"SUBFACE_COLUMN", 4},
                                                                          {"COLOR_COLUMN", 5},
                                                                          {"CUTOFF_COLUMN", 6},
                                                                          {"OFFSET_COLUMN", 7}})
    SetVarInt("GRIDS_TO_STRAT", key, column);
  TSuperMenuForm* model = run_from_menu(grids_to_strat_command);
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(model->Tab_Shown(model->Scenaro3DSheet1));
  close_form(model);
}

}  // namespace
}  // namespace ov_program
