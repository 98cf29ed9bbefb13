// The slope and flow commands run from the Grids menu as a user runs them:
// the options form, Execute, and the result in a grid file or an output tab
// of the form.

#include <QApplication>

#include <cmath>
#include <filesystem>
#include <string>

#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "database/global_obj.h"
#include "modeling/grid/grd.h"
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

TEST_F(ProgramTest, slope_and_flow_commands_run_from_the_grids_menu) {
  open_window();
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
  fill->close();
  QApplication::processEvents();

  // The flow map of the filled surface in the form's 2D tab.
  SetVarString("FLOW", "INPUT_FILE", (project / "Surface.OvGrd").string());
  SetVarBool("FLOW", "FILL_SINKS", true);
  SetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  TSuperMenuForm* flow = run_from_menu(flow_map_command);
  ASSERT_NE(flow, nullptr);
  EXPECT_TRUE(flow->Tab_Shown(flow->Scenaro2DSheet1));
  dialogs.click("save changes", "No");
  flow->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  QApplication::processEvents();

  // The downhill vector map of the same surface.
  SetVarString("SLOPE_ASPECT", "INPUT_FILE", (project / "Surface.OvGrd").string());
  TSuperMenuForm* arrows = run_from_menu(downhill_map_command);
  ASSERT_NE(arrows, nullptr);
  EXPECT_TRUE(arrows->Tab_Shown(arrows->Scenaro2DSheet1));
  dialogs.click("save changes", "No");
  arrows->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  QApplication::processEvents();
}

}  // namespace
}  // namespace ov_program
