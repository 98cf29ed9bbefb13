// The datasheet statistics and block-model tools run from their menus as a
// user runs them: the options form, Execute, and the result in a report tab,
// the Utilities datasheet or the editor window the command opens.

#include <QApplication>
#include <QTreeWidget>

#include <cmath>
#include <filesystem>
#include <string>

#include "commands/ui/super_menu_form.h"
#include "commands/ui/text_editor_frame.h"
#include "core/program_variables.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "core/db/db_connection.h"
#include "database/outfo.h"
#include "grid_tools/ui/grid_edit_frame.h"
#include "grid_tools/ui/solid_edit_form.h"
#include "modeling/block/solid.h"
#include "datasheet/super_grid.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

// Twenty samples on a 100 m lattice of the plane z = 5 + 2x + 3y (x and y in
// hundreds of metres).
TEST_F(ProgramTest, variography_and_trend_residuals_run_from_the_statistics_menus) {
  TOV& window = open_window();
  Use_Local_Metres();
  window.Change_Page(Utilities_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(8, 24);
  sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
  sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
  sheet.Define_Column(4, "Z", ctZValue, Linear_Meters);
  int r = 0;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) {
      const std::int32_t row = sheet.Grid_Row_Of(++r);
      sheet.Add(2, row, 100.0 * i, 1);
      sheet.Add(3, row, 100.0 * j, 1);
      sheet.Add(4, row, 5 + 2.0 * i + 3.0 * j, 1);
    }
  sheet.Set_Modified(false);
  Outfo->X_Min = 0;
  Outfo->X_Max = 400;
  Outfo->x_spacing = 10;
  Outfo->Y_Min = 0;
  Outfo->Y_Max = 300;
  Outfo->y_spacing = 10;

  SetVarInt("MAP", "X_COLUMN", 2);
  SetVarInt("MAP", "Y_COLUMN", 3);
  SetVarInt("MAP", "Z_COLUMN", 4);
  SetVarBool("VARIO", "AUTOMATIC_SAMPLING", false);
  SetVarFloat("VARIO", "SPOKE_SPACING", 45);
  SetVarFloat("VARIO", "SPOKE_TOLERANCE", 22.5);
  SetVarFloat("VARIO", "DISTANCE_INCREMENT", 100);
  SetVarFloat("VARIO", "DISTANCE_TOLERANCE", 50);
  SetVarFloat("VARIO", "CUTOFF_DISTANCE", 450);
  SetVarBool("VARIO", "PRE_GRIDDED", false);
  SetVarBool("VARIO", "EDIT_VARIOGRAMS", false);
  SetVarBool("VARIO", "CREATE_VARIOGRAM_REPORT", true);
  SetVarBool("VARIO", "CREATE_VARIOGRAM_MATRIX", false);
  TSuperMenuForm* variography = run_from_menu(varioplex_command);
  ASSERT_NE(variography, nullptr);
  EXPECT_TRUE(variography->Tab_Shown(variography->ReportSheet1));
  ASSERT_NE(variography->TextEditorFrame1, nullptr);
  const std::string report = variography->TextEditorFrame1->Text();
  EXPECT_EQ(report.rfind("Spoke Spacing ............. 45.0 degrees.\nSpoke Tolerance ........... +/- 22.5 degrees.\n", 0),
            0u)
      << report;
  EXPECT_NE(report.find("\nSpherical Without Nugget\n"), std::string::npos) << report;
  variography->close();

  SetVarInt("TREND_RESIDUALS", "X_COLUMN", 2);
  SetVarInt("TREND_RESIDUALS", "Y_COLUMN", 3);
  SetVarInt("TREND_RESIDUALS", "Z_COLUMN", 4);
  SetVarInt("TREND_RESIDUALS", "ORDER", 1);
  SetVarInt("TREND_RESIDUALS", "RESIDUALS_COLUMN", 5);
  TSuperMenuForm* residuals = run_from_menu(trend_residuals_command);
  ASSERT_NE(residuals, nullptr);
  // Declustering moves each point to the middle of its cell (1 m wide, a
  // tenth of the x spacing) before the fit: the plane comes back within a
  // few hundredths.
  for (int k = 1; k <= 20; ++k) {
    const std::string cell = sheet.Cells(5, sheet.Grid_Row_Of(k));
    ASSERT_FALSE(cell.empty()) << k;
    EXPECT_LT(std::fabs(std::stod(cell)), 0.05) << k << ": " << cell;
  }
  EXPECT_TRUE(sheet.Modified());
  sheet.Set_Modified(false);
  residuals->close();
  QApplication::processEvents();
}


// The slice editor from the Solid menu on a model of 3 x 2 x 2 voxels
// holding x + 10 y + 100 z: one voxel of level 1 changed in the frame's
// grid, another level chosen (which writes the edited level back), and the
// model saved with the edit in place.
TEST_F(ProgramTest, the_slice_editor_writes_an_edited_level_back_into_the_model) {
  open_window();
  const std::filesystem::path file = std::filesystem::path(GlobalObj->project_folder()) / "Slices.OvMod";
  TSolid model;
  model.X_Nodes = 3, model.Y_Nodes = 2, model.Z_Nodes = 2;
  model.x_max = 20, model.y_max = 10, model.z_max = 10;
  model.x_spacing = model.y_spacing = model.z_spacing = 10;
  model.Initialize(0);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y)
      for (int z = 0; z < 2; ++z) model.Save_Node(x, y, z, static_cast<float>(x + 10 * y + 100 * z));
  ASSERT_TRUE(model.save_model(file.string()));
  SetVarString("SOLID_EDIT", "MODEL_NAME", file.string());
  bool edited = false;
  dialogs.expect([&](QWidget* dialog) {
    auto* editor = qobject_cast<TSolidEditForm*>(dialog);
    if (!editor) return false;
    EXPECT_TRUE(editor->ModelLoaded);
    const QTreeWidget& tree = *editor->SliceTree;
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree.topLevelItem(1)->childCount(), 2);
    EXPECT_EQ(tree.topLevelItem(2)->childCount(), 3);
    EXPECT_EQ(tree.topLevelItem(0)->child(1)->text(0).toStdString(), "1 - 10.00");
    editor->SliceTree->setCurrentItem(editor->Slice_Item(sHorz, 1));
    TGridEditFrm& frame = *editor->EditFrame;
    EXPECT_EQ(frame.grid.X_Nodes, 3);
    EXPECT_EQ(frame.grid.Y_Nodes, 2);
    EXPECT_EQ(frame.grid.Node(2, 1), 112);
    // Every slice shares the model's colour scale.
    EXPECT_EQ(frame.grid.z_min, 0);
    EXPECT_EQ(frame.grid.z_max, 112);
    frame.grid.Save_Node(2, 1, 500);
    frame.grid_has_been_changed = true;
    editor->SliceTree->setCurrentItem(editor->Slice_Item(sVertNS, 0));
    EXPECT_TRUE(editor->ModelChanged);
    EXPECT_EQ(frame.grid.X_Nodes, 2);
    frame.save_->trigger();
    EXPECT_FALSE(editor->ModelChanged);
    editor->close();
    edited = true;
    return true;
  });
  TSuperMenuForm* form = run_from_menu(solid_edit_command);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(edited);
  form->close();
  TSolid saved;
  std::string name = file.string();
  ASSERT_TRUE(saved.Load_Model(name, true));
  EXPECT_EQ(saved.node(2, 1, 1), 500);
  EXPECT_EQ(saved.node(1, 1, 1), 111);
  EXPECT_EQ(saved.g_max, 500);
}


// The Borehole Manager's time graph of MW-1's two nitrate samples: the chart
// in the form's 2D tab.
TEST_F(ProgramTest, the_time_graph_of_the_current_borehole_runs_from_its_menu) {
  open_window();
  TDbConnection& db = dm->ADOConnection1;
  Use_Local_Metres();
  db.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) "
      "VALUES ('MW-1', 1, 1, 500, 800, 120, 120, 40, 1, 0, 0, 0, 0)");
  db.Execute("INSERT INTO [TmIntervalType] ([TmIntervalTypeId], [Name], [Visible], [RangeChecking]) VALUES "
             "(4, 'Nitrate', 1, 0)");
  for (const char* sample : {"'2020-01-15', 3.5", "'2020-03-15', 4.5"})
    db.Execute(std::string("INSERT INTO [TmInterval] ([BhId], [TmIntervalTypeId], [Depth1], [Depth2], [SampleDate], "
                           "[Value]) SELECT [BhId], 4, 2, 4, ") +
               sample + " FROM [Location] WHERE [Name] = 'MW-1'");
  dm->OpenDatabase();
  SetVarString("GENERAL", "BOREHOLE_NAME", "MW-1");
  SetVarInt("BM_TIMEGRAPH", "D1_TRACK", 4);
  SetVarBool("BM_TIMEGRAPH", "D2_INCLUDE", false);
  TSuperMenuForm* graph = run_from_menu(bm_timegraph_command);
  ASSERT_NE(graph, nullptr);
  EXPECT_TRUE(graph->Tab_Shown(graph->Scenaro2DSheet1)) << run_log();
  dialogs.click("Do you want to save changes", "No");
  graph->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

}  // namespace
}  // namespace ov_program
