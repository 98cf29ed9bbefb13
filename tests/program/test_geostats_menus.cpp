// The datasheet statistics run from their menus as a user runs them: the
// options form, Execute, and the result in a report tab or in the Utilities
// datasheet.

#include <QApplication>

#include <cmath>
#include <string>

#include "commands/ui/super_menu_form.h"
#include "commands/ui/text_editor_frame.h"
#include "core/program_variables.h"
#include "database/outfo.h"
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

}  // namespace
}  // namespace ov_program
