// The borehole location map and LIDAR binning run from the main window's
// pull-downs as a user runs them: the options form opens, Process draws, and
// the map shows in the form's 2D tab.

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <filesystem>
#include <string>

#include "Scenaro/ui/sc2d_frame.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "maps/contour_checks.h"
#include "modeling/grid/grd.h"
#include "plot2d/sc_text.h"
#include "modeling/ui/grid_size_dialog.h"
#include "core/db/db_connection.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

// Opens a command's options form from its pull-down item, executes it and checks the plot in the
// 2D tab or the grid file it wrote. Each test stores its data and settings before opening the
// form, then executes it and finally closes it through close_form, which also answers the question
// about saving the map. The LIDAR run stops at a dialog for the dimensions, so its handler is
// queued before the form is executed.
class MapComposerMenusTest : public OpenWindowTest {
 protected:
  // The command's options form, opened from the pull-down item that runs it.
  TSuperMenuForm* open_form(TOvCommandType command) {
    QAction* item = command_action(command);
    if (!item || !item->isEnabled()) return nullptr;
    item->trigger();
    QApplication::processEvents();
    // Takes the first visible form of this type, so a form from an earlier step has to be closed
    // before another is opened.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TSuperMenuForm*>(widget); form && form->isVisible()) return form;
    return nullptr;
  }
  // Queues the answer before closing. The result of the wait is not checked, so a form that closes
  // without asking does not fail the test.
  void close_form(TSuperMenuForm* form) {
    dialogs.click("Do you want to save changes", "No");
    form->close();
    Wait_Until([this] { return !dialogs.pending(); }, 2000);
  }
};

TEST_F(MapComposerMenusTest, the_borehole_location_map_from_the_map_pulldown_shows_the_boreholes) {
  // A project in local metres.
  dm->SetCoordType(XY_LCS_Meters);
  dm->SetZUnits(Linear_Meters);
  dm->SetOutXYUnits(XY_LCS_Meters);
  TDbConnection& db = dm->ADOConnection1;
  db.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [Orientation]) VALUES ('MW-1', 1, 0, 20, 30, 5, 5, 12, 1)");
  db.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [Orientation]) VALUES ('MW-2', 1, 0, 70, 60, 6, 6, 15, 1)");
  SetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  TSuperMenuForm* form = open_form(borehole_map_command);
  ASSERT_NE(form, nullptr) << "Borehole Locations is not enabled";
  form->process_action_Execute();
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1)) << run_log();
  auto* viewer = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->OrvList, nullptr);
  TGPrime& plot = *viewer->OrvList;
  EXPECT_EQ(ov_test::Count_Kind_On(plot, "Borehole Location Map.Boreholes.Symbols", TSCKind::Symbol), 2);
  std::vector<std::string> names;
  // Labels are picked by layer number, which keeps other text on the map out of the list. The
  // comparison below is ordered, so the labels have to be drawn in the order the boreholes were
  // inserted.
  const std::int64_t labels = plot.Layer_Number("Borehole Location Map.Boreholes.Labels");
  for (TSCBase* item : plot.Items())
    if (item->Kind() == TSCKind::Text && item->fLayer == labels) names.push_back(static_cast<TScText*>(item)->fText);
  EXPECT_EQ(names, (std::vector<std::string>{"MW-1", "MW-2"}));
  close_form(form);
}

TEST_F(MapComposerMenusTest, lidar_points_from_the_grid_pulldown_become_a_grid_after_the_dimensions_are_confirmed) {
  const fs::path points = project / "Scan.txt";
  // Four points sit on the corners of a 10 by 10 square; the fifth, at (9.5, 10.2), lies beside
  // the last corner and shares its node.
  ov_test::write_file(points, "0 0 1\n10 0 3\n0 10 5\n10 10 7\n9.5 10.2 9\n");
  SetVarFileName("LIDAR_TO_GRID", "INPUT_FILE", points.string());
  SetVarBool("LIDAR_TO_GRID", "SCAN_FIRST", true);
  SetVarInt("LIDAR_TO_GRID", "X_NODES", 3);
  SetVarInt("LIDAR_TO_GRID", "Y_NODES", 3);
  SetVarFileName("LIDAR_TO_GRID", "OUTPUT_FILE", (project / "Scan.OvGrd").string());
  SetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  TSuperMenuForm* form = open_form(lidar_to_grid_command);
  ASSERT_NE(form, nullptr) << "LIDAR XYZ to Grid is not enabled";
  // The dimensions the scan proposes: 0 to 10 at a spacing of 5.
  std::string proposed;
  // Notes the proposed X spacing and accepts the dimensions as they stand, so the grid is made
  // with what the scan found.
  dialogs.expect([&proposed](QWidget* dialog) {
    auto* size = qobject_cast<TGridSizeDialog*>(dialog);
    if (!size) return false;
    proposed = size->Texts().Xspacing;
    size->accept();
    return true;
  });
  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  // Three nodes from 0 to 10 leave two steps, 10 / 2 = 5. The text starts out empty, so this also
  // fails if the dialog never came.
  EXPECT_EQ(proposed, "5.0");
  TGrd grid;
  std::string name = (project / "Scan.OvGrd").string();
  ASSERT_TRUE(grid.Load(name, ""));
  EXPECT_EQ(grid.X_Nodes, 3);
  EXPECT_DOUBLE_EQ(grid.Node(0, 0), 1);
  // The node at (10, 10) receives the points 7 and 9 and holds their mean, (7 + 9) / 2 = 8, while
  // node (0, 0) has a single point and keeps its 1.
  EXPECT_DOUBLE_EQ(grid.Node(2, 2), 8);
  // No point falls near the centre (5, 5), so that node has to stay blank rather than be
  // interpolated from the corners.
  EXPECT_LE(grid.Node(1, 1), -9.99999E26);
  EXPECT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  close_form(form);
}

}  // namespace
}  // namespace ov_program
