// The datasheet's measuring commands run from the Utilities menus as a user
// runs them: the options form, Execute, and the result in the form's report
// tab or in the Utilities datasheet.

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QApplication>

#include <string>

#include "commands/ui/super_menu_form.h"
#include "commands/ui/text_editor_frame.h"
#include "core/program_variables.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "options/ui/bulk_converter_form.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

TEST_F(ProgramTest, datasheet_measures_run_from_the_utilities_menus) {
  TOV& window = open_window();
  Use_Local_Metres();
  window.Change_Page(Utilities_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(10, 10);
  sheet.Define_Column(2, "Grade");
  for (int r = 1; r <= 3; ++r) sheet.Add(2, sheet.Grid_Row_Of(r), std::to_string(10 * r));

  SetVarInt("UNIVARIATE", "INPUT_COLUMN", 2);
  SetVarString("UNIVARIATE", "PRIMARY_TITLE", "Grades");
  TSuperMenuForm* statistics = run_from_menu(univariate_command);
  ASSERT_NE(statistics, nullptr);
  EXPECT_TRUE(statistics->Tab_Shown(statistics->ReportSheet1));
  // The tab shows the report (its file is removed once it is loaded).
  ASSERT_NE(statistics->TextEditorFrame1, nullptr);
  const std::string report = statistics->TextEditorFrame1->Text();
  EXPECT_EQ(report.rfind("Grades\nUnivariate Statistics:\n", 0), 0u) << report;
  EXPECT_NE(report.find("   Mean .................................... 20.0\n"), std::string::npos) << report;
  statistics->close();

  SetVarInt("NORMALIZE_COLUMN", "INPUT_COLUMN", 2);
  SetVarInt("NORMALIZE_COLUMN", "OUTPUT_COLUMN", 3);
  SetVarFloat("NORMALIZE_COLUMN", "MIN_VALUE", 0);
  SetVarFloat("NORMALIZE_COLUMN", "MAX_VALUE", 1);
  TSuperMenuForm* normalized = run_from_menu(normalize_column_command);
  ASSERT_NE(normalized, nullptr);
  for (int r = 1; r <= 3; ++r)
    EXPECT_EQ(sheet.Cells(3, sheet.Grid_Row_Of(r)), std::string(r == 1 ? "0.0" : r == 2 ? "0.5" : "1.0")) << r;
  normalized->close();

  // The bulk converter's item opens its form; what is chosen there is
  // converted at once: decimal degrees into annotated degrees, minutes and
  // seconds.
  for (int r = 1; r <= 3; ++r) {
    sheet.Add(4, sheet.Grid_Row_Of(r), std::to_string(-105.5 - r));
    sheet.Add(5, sheet.Grid_Row_Of(r), std::to_string(40.25 + r));
  }
  QAction* converter = command_action(coord_conv_command);
  ASSERT_NE(converter, nullptr);
  dialogs.expect([](QWidget* dialog) {
    auto* form = qobject_cast<TBulkConverterForm*>(dialog);
    if (!form) return false;
    form->Input.Combo->setCurrentIndex(0);
    form->Input.Columns[0]->setCurrentIndex(2);  // column 4
    form->Input.Columns[1]->setCurrentIndex(3);
    form->Output.Combo->setCurrentIndex(3);
    form->Output.Columns[0]->setCurrentIndex(4);  // column 6
    form->Output.Columns[1]->setCurrentIndex(5);
    form->OkButton->click();
    return true;
  });
  converter->trigger();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_EQ(GetVarInt("BULKCONVERTER", "OUTPUT_TYPE", -1), 3);
  EXPECT_EQ(GetVarInt("BULKCONVERTER", "OUTPUT_COLUMN_01", -1), 6);
  EXPECT_EQ(sheet.Cells(6, sheet.Grid_Row_Of(1)), "106\u00b030\u20190.0\u201dW");
  EXPECT_EQ(sheet.Cells(7, sheet.Grid_Row_Of(3)), "43\u00b015\u20190.0\u201dN");
  // The changed sheet is the user's to keep or not when the program ends.
  dialogs.click("Do you want to save changes to the datasheet", "No");
}

}  // namespace
}  // namespace ov_program
