// The datasheet's exchange commands run from the Utilities datasheet's File
// menu as a user runs them: the option form or the command's own dialog,
// and the result in the sheet or in the file written.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "datasheet/super_grid.h"
#include "platform/process.h"
#include "import_export/datasheet_exchange/ui/dbf_dialogs.h"
#include "import_export/datasheet_exchange/ui/print_dialog.h"
#include "import_export/datasheet_exchange/ui/shapefile_import_dialog.h"
#include "import_export/datasheet_exchange/ui/source_import_dialog.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

namespace fs = std::filesystem;

std::string rows_of(const TSuperGrid& sheet) {
  std::string text;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    std::string line;
    for (std::int32_t col = 2; col < sheet.ColCount(); ++col)
      if (!sheet.Cell_Is_Empty(col, row)) line += (line.empty() ? "" : "|") + sheet.Cells(col, row);
    if (!line.empty()) text += line + "\n";
  }
  return text;
}

// The datasheet File menu's item, triggered; with an option menu, Execute
// is pressed on the form it opens, which is returned.
TSuperMenuForm* run_item(TOV& window, const char* name, bool with_form) {
  QAction* item = window.RU->Action(name);
  EXPECT_NE(item, nullptr) << name;
  if (!item) return nullptr;
  EXPECT_TRUE(item->isEnabled()) << name;
  item->trigger();
  QApplication::processEvents();
  if (!with_form) return nullptr;
  TSuperMenuForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
  EXPECT_NE(form, nullptr) << name;
  if (form) form->process_action_Execute();
  return form;
}

TEST_F(ProgramTest, datasheet_exchange_runs_from_the_datasheet_file_menu) {
  TOV& window = open_window();
  window.Change_Page(Utilities_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(6, 10);
  sheet.Define_Column(2, "Hole");
  sheet.Define_Column(3, "Depth");
  sheet.Add(2, sheet.First_Data_Row(), "B-1");
  sheet.Add(3, sheet.First_Data_Row(), "12.5");
  sheet.Add(2, sheet.First_Data_Row() + 1, "B-2");
  sheet.Add(3, sheet.First_Data_Row() + 1, "7");
  const fs::path folder = Current_Project_Folder();

  // Excel: the export's option form writes the workbook; the import's reads it.
  SetVarFileName("DATAGRID2XLS", "OUTPUT_FILE", (folder / "menu.xlsx").string());
  SetVarFileName("XLS2DATAGRID", "INPUT_FILE", (folder / "menu.xlsx").string());
  SetVarBool("DATAGRID2XLS", "HEADER", true);
  SetVarBool("DATAGRID2XLS", "INCLUDE_UNITS", false);
  SetVarBool("EXPORT_TXT", "EDIT_FILE", false);
  if (TSuperMenuForm* form = run_item(window, "Export_XLS_", true)) form->close();
  ASSERT_TRUE(fs::exists(folder / "menu.xlsx"));

  // dBase: the export dialog writes the fields chosen, the import dialog
  // reads them back into the sheet.
  const fs::path table = folder / "menu.dbf";
  dialogs.expect([&](QWidget* dialog) {
    auto* form = qobject_cast<TDbfExportFrm*>(dialog);
    if (!form) return false;
    EXPECT_EQ(form->FieldList->rowCount(), 2);
    form->edtFilename->setText(QString::fromStdString(table.string()));
    form->OkButton->click();
    return true;
  });
  run_item(window, "Export_DBF_", false);
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(fs::exists(table));

  // The sheet was changed: the import first asks whether to keep it.
  dialogs.click("Do you want to save changes to the datasheet", "No");
  dialogs.expect([&](QWidget* dialog) {
    auto* form = qobject_cast<TDbfImportFrm*>(dialog);
    if (!form) return false;
    form->edtFilename->setText(QString::fromStdString(table.string()));
    EXPECT_EQ(form->lvwFieldList->topLevelItemCount(), 2);
    EXPECT_TRUE(form->OkButton->isEnabled());
    form->OkButton->click();
    return true;
  });
  run_item(window, "Import_DBF_", false);
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_EQ(sheet.Cells(2, 0), "HOLE");
  EXPECT_EQ(rows_of(sheet), "B-1|12.5\nB-2|7\n");

  SetVarBool("XLS2DATAGRID", "INCLUDES_HEADER", true);
  SetVarBool("XLS2DATAGRID", "PROCESS_HEADER", true);
  SetVarBool("XLS2DATAGRID", "ONE_ROW", true);
  SetVarInt("XLS2DATAGRID", "DATASHEET", 1);
  dialogs.click("update the project dimensions", "No");
  if (TSuperMenuForm* form = run_item(window, "Import_XLS_", true)) form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_EQ(sheet.Cells(2, 0), "Hole");
  EXPECT_EQ(rows_of(sheet), "B-1|12.5\nB-2|7\n");

  // Printing: the options dialog, then the print dialog, to a PDF file.
  const fs::path pdf = folder / "sheet.pdf";
  dialogs.expect([&](QWidget* dialog) {
    auto* form = qobject_cast<TSprintDialog*>(dialog);
    if (!form) return false;
    EXPECT_EQ(form->Grid->item(0, 1)->text(), "NO");
    EXPECT_EQ(form->Grid->item(1, 1)->text(), "YES");
    form->Printer().setOutputFormat(QPrinter::PdfFormat);
    form->Printer().setOutputFileName(QString::fromStdString(pdf.string()));
    form->OkButton->click();
    return true;
  });
  dialogs.expect([](QWidget* dialog) {
    auto* print = qobject_cast<QPrintDialog*>(dialog);
    if (!print) return false;
    print->accept();
    return true;
  });
  run_item(window, "File_Print_", false);
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(fs::exists(pdf));

  // An instrument file from its option form: SEG-P1 shot points replace the
  // sheet after the save question.
  std::string shots;
  for (int k = 0; k < 20; ++k) shots += "H header\r\n";
  char line[80];
  std::snprintf(line, sizeof line, "S%-16s%8d %-9s%-10s%8d%8d\r\n", "L7", 7, "4012345N", "1051234W", 1000, 5000);
  shots += line;
  ov_test::write_file(folder / "shots.sp1", shots);
  SetVarFileName("SEG_P1_IMPORT", "INPUT_FILE", (folder / "shots.sp1").string());
  dialogs.click("Do you want to save changes to the datasheet", "No");
  dialogs.click("update the project dimensions", "No");
  if (TSuperMenuForm* form = run_item(window, "Import_SEG_P1_", true)) form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_EQ(sheet.Cells(2, 0), "Line#");
  // The points go from the cursor's row on.
  EXPECT_NE(rows_of(sheet).find("L7|7|14/255|L7-7|-105.1234|40.12345|1000|5000"), std::string::npos)
      << rows_of(sheet);
  dialogs.click("Do you want to save changes to the datasheet", "No");
}

// The shapefile and data-source dialogs, an instrument file's option form and
// Utilities > Coords > Time Merge, each as a user runs it.
TEST_F(ProgramTest, shapefile_source_catalogue_and_time_merge_run_from_their_menus) {
  TOV& window = open_window();
  window.Change_Page(Utilities_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  const fs::path folder = Current_Project_Folder();
  const auto tool = [](const std::vector<std::string>& command) {
    const auto started = platform::Start_Process(command);
    return started.error != 0 ? -1 : platform::Wait_Process(started.pid);
  };
  ov_test::write_file(folder / "points.geojson",
                      R"({"type":"FeatureCollection","features":[)"
                      R"({"type":"Feature","properties":{"NAME":"A"},"geometry":{"type":"Point","coordinates":[10.5,20]}},)"
                      R"({"type":"Feature","properties":{"NAME":"B"},"geometry":{"type":"Point","coordinates":[30,40.25]}}]})");
  ASSERT_EQ(tool({"/usr/bin/ogr2ogr", "-f", "ESRI Shapefile", (folder / "points.shp").string(),
                  (folder / "points.geojson").string()}),
            0);
  ASSERT_EQ(tool({"/usr/bin/sqlite3", (folder / "source.db").string(),
                  "CREATE TABLE Samples (Name TEXT, Grade REAL); INSERT INTO Samples VALUES ('S1', 1.5), "
                  "('S2', 4500000);"}),
            0);

  // The shapefile dialog lists the attribute and fills the sheet.
  sheet.Set_Modified(false);
  dialogs.expect([&](QWidget* dialog) {
    auto* form = qobject_cast<TShpImportFrm*>(dialog);
    if (!form) return false;
    form->edtFilename->setText(QString::fromStdString((folder / "points.shp").string()));
    EXPECT_TRUE(form->windowTitle().contains("[Point] points.shp")) << form->windowTitle().toStdString();
    EXPECT_EQ(form->lvwFieldList->topLevelItemCount(), 1);
    form->OkButton->click();
    return true;
  });
  run_item(window, "Import_SHP_", false);
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_EQ(sheet.Cells(4, 0), "NAME");
  EXPECT_EQ(rows_of(sheet), "10.5|20.0|A\n30.0|40.25|B\n");

  // The data-source dialog: a table of a SQLite file through its ODBC driver.
  dialogs.expect([&](QWidget* dialog) {
    auto* form = qobject_cast<TdlgADOImport*>(dialog);
    if (!form) return false;
    form->SetImportConnection("Driver=SQLite3;Database=" + (folder / "source.db").string());
    EXPECT_EQ(form->lblSource->text().toStdString(), "Connected using: SQLite");
    form->cbTables->setCurrentIndex(form->cbTables->findText("Samples"));
    EXPECT_EQ(form->lvFields->topLevelItemCount(), 2);
    form->OkButton->click();
    return true;
  });
  dialogs.click("update the project dimensions", "No");
  run_item(window, "Import_ADO_", false);
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_EQ(rows_of(sheet), "S1|1.5\nS2|4500000\n");
  EXPECT_EQ(fs::path(GetVarFileName("GENERAL", "ATD_FILE_NAME", "")).filename(), "Samples.ovDat");

  // An earthquake catalogue from its option form replaces the sheet.
  ov_test::write_file(folder / "quakes.txt", " 40.1000-105.2000 10.0 2.0 4.5 3.0 1.0\r\n");
  SetVarFileName("NEIC", "INPUT_FILE", (folder / "quakes.txt").string());
  const std::pair<const char*, int> fields[] = {{"LAT_START", 1},   {"LAT_LENGTH", 8},  {"LON_START", 9},
                                                {"LON_LENGTH", 9},  {"DEPTH_START", 18}, {"DEPTH_LENGTH", 5},
                                                {"MAG1_START", 23}, {"MAG1_LENGTH", 4}, {"MB_START", 27},
                                                {"MB_LENGTH", 4},   {"MS_START", 31},   {"MS_LENGTH", 4},
                                                {"MAG2_START", 35}, {"MAG2_LENGTH", 4}, {"MAX_DEPTH", 100}};
  for (const auto& [name, value] : fields) SetVarInt("NEIC", name, value);
  dialogs.click("Do you want to save changes to the datasheet", "No");
  dialogs.click("update the project dimensions", "No");
  if (TSuperMenuForm* form = run_item(window, "Import_NEIC_", true)) form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_EQ(sheet.Cells(2, sheet.First_Data_Row()), "-105.2");
  EXPECT_EQ(sheet.Cells(6, sheet.First_Data_Row()), "-10.0");
  EXPECT_EQ(sheet.Cells(7, sheet.First_Data_Row()), "4.5");

  // Time Merge from the Utilities page's Coords menu.
  ov_test::write_file(folder / "track.txt", "</HEADER>\r\n10:00:00\t0\t0\r\n10:00:10\t10\t20\r\n");
  sheet.Clear(6, 10);
  sheet.Add(2, sheet.First_Data_Row(), "10:00:05");
  sheet.Add(2, sheet.First_Data_Row() + 1, "09:00:00");
  SetVarFileName("TIME_MERGE", "TIME_COORD_FILE", (folder / "track.txt").string());
  SetVarInt("TIME_MERGE", "TIME_COLUMN", 2);
  SetVarInt("TIME_MERGE", "X_COLUMN", 3);
  SetVarInt("TIME_MERGE", "Y_COLUMN", 4);
  SetVarInt("TIME_MERGE", "DECIMALS", 1);
  if (TSuperMenuForm* form = run_from_menu(time_merge_command)) form->close();
  EXPECT_EQ(rows_of(sheet), "10:00:05|5.0|10.0\n09:00:00\n");
  EXPECT_TRUE(sheet.Modified());
  dialogs.click("Do you want to save changes to the datasheet", "No");
}

}  // namespace
}  // namespace ov_program
