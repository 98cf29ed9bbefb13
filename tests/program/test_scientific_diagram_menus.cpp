// The scientific diagrams of the Utilities Statistics menu as a user runs
// them: the options form, Execute, and the diagram in the form's 2D tab.

#include <QApplication>

#include <string>
#include <vector>

#include "Scenaro/ui/sc2d_frame.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "datasheet/super_grid.h"
#include "datasheet/ui/super_grid_frame.h"
#include "plot2d/sc_symbol.h"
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

}  // namespace
}  // namespace ov_program
