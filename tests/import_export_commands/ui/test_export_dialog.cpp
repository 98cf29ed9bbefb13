#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/program_fixture.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "import_export/commands/ui/export_dialog.h"

namespace {

namespace fs = std::filesystem;

std::string project_folder;
std::string read_project_folder() { return project_folder; }

class ExportDialogTest : public ov_test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    project = environment.root() / "Site";
    fs::create_directories(project / "System");
    project_folder = project.string();
    Set_Project_Folder_Source(&read_project_folder);
    Project_INI = std::make_unique<platform::TMemIniFile>(Project_Settings_File_Name(project.string(), ""));
  }
  void TearDown() override {
    Project_INI.reset();
    Set_Project_Folder_Source(nullptr);
    ProgramTest::TearDown();
  }
  std::vector<std::string> Defines(const std::vector<std::string>& lines) {
    std::vector<std::string> defines;
    for (const auto& line : lines)
      if (line.rfind("DEFINE: ", 0) == 0) defines.push_back(line);
    return defines;
  }
  fs::path project;
};

TEST_F(ExportDialogTest, the_script_of_the_text_export_has_a_line_per_item_and_names_its_command) {
  SetVarString("BM_EXCHANGE", "INCLUDE_LOCATIONS", "-1");
  SetVarFileName("BM_EXCHANGE", "REPORT_NAME", (project / "Wells.txt").string());
  TfrmExport dialog;
  dialog.SetPersonality(bm_2_txt_command);
  // No EXPORT_ALL_LOGS stored: no borehole choice.
  EXPECT_EQ(dialog.rgBoreholeData->checkedId(), -1);
  const std::vector<std::string> lines = dialog.Script_Lines();
  const std::vector<std::string> defines = Defines(lines);
  ASSERT_EQ(defines.size(), 36u);
  EXPECT_EQ(defines.front(), "DEFINE: BM_EXCHANGE      INCLUDE_PROJECT_DIMENSIONS False");
  EXPECT_EQ(defines[12], "DEFINE: BM_EXCHANGE      INCLUDE_LOCATIONS          True");
  EXPECT_EQ(defines[34], "DEFINE: BM_EXCHANGE      EXPORT_ALL_LOGS            0");
  // A file in the project folder is written by its bare name.
  EXPECT_EQ(defines[35], "DEFINE: BM_EXCHANGE      REPORT_NAME                Wells.txt");
  ASSERT_EQ(lines.size(), 38u);
  EXPECT_EQ(lines[36], "");
  EXPECT_EQ(lines[37], "EXECUTE: bm_2_txt");

  // Elsewhere it keeps its path; the workbook export names its own file
  // and command and has no title box.
  dialog.edtFilename->setText(QStringLiteral("/data/out/Wells.txt"));
  EXPECT_EQ(Defines(dialog.Script_Lines())[35], "DEFINE: BM_EXCHANGE      REPORT_NAME                /data/out/Wells.txt");
  TfrmExport workbook;
  workbook.SetPersonality(bm_2_xls_command);
  EXPECT_EQ(workbook.Script_Lines().back(), "EXECUTE: bm_2_xls");
  EXPECT_EQ(Defines(workbook.Script_Lines())[35].rfind("DEFINE: BM_EXCHANGE      XLS_FILE_NAME              ", 0), 0u);
  EXPECT_TRUE(workbook.chkHeaders->isHidden());

  // OK stores the values; the missing borehole choice as 0.
  dialog.edtFilename->setText(QString::fromStdString((project / "Out.txt").string()));
  dialog.Save_Exchange_Items();
  EXPECT_EQ(GetVarString("BM_EXCHANGE", "EXPORT_ALL_LOGS", "x"), "0");
  EXPECT_EQ(GetVarString("BM_EXCHANGE", "INCLUDE_LOCATIONS", "x"), "-1");
  EXPECT_EQ(GetVarString("BM_EXCHANGE", "INCLUDE_ORIENTATIONS", "x"), "0");
  EXPECT_EQ(GetVarString("BM_EXCHANGE", "REPORT_NAME", "x"), "Out.txt");
}

// A workbook import stores its input under the name the workbook export
// uses: the export proposes no file until it has written one itself.
TEST_F(ExportDialogTest, the_workbook_export_never_proposes_the_workbook_last_imported) {
  SetVarFileName("BM_EXCHANGE", "XLS_FILE_NAME", (project / "Survey.xlsx").string());
  {
    TfrmExport workbook;
    workbook.SetPersonality(bm_2_xls_command);
    EXPECT_EQ(workbook.edtFilename->text().toStdString(), "");
    workbook.edtFilename->setText(QString::fromStdString((project / "Export.xlsx").string()));
    workbook.Save_Exchange_Items();
  }
  TfrmExport again;
  again.SetPersonality(bm_2_xls_command);
  EXPECT_EQ(again.edtFilename->text().toStdString(), (project / "Export.xlsx").string());
  // An import in between puts its workbook there again: not proposed.
  SetVarFileName("BM_EXCHANGE", "XLS_FILE_NAME", (project / "Other.xlsx").string());
  TfrmExport after_import;
  after_import.SetPersonality(bm_2_xls_command);
  EXPECT_EQ(after_import.edtFilename->text().toStdString(), "");
  // The text export keeps proposing its report.
  SetVarFileName("BM_EXCHANGE", "REPORT_NAME", (project / "Wells.txt").string());
  TfrmExport text;
  text.SetPersonality(bm_2_txt_command);
  EXPECT_EQ(text.edtFilename->text().toStdString(), (project / "Wells.txt").string());
}

TEST_F(ExportDialogTest, a_loaded_script_shows_its_values_and_stores_them_only_on_ok) {
  const fs::path script = project / "Settings.ocl";
  ov_test::write_file(script,
                      "DEFINE: bm_exchange include_lithology True\r\n"
                      "DEFINE:\tBM_EXCHANGE\tINCLUDE_XYZ\t1\r\n"
                      "DEFINE: OTHER_SECTION INCLUDE_POINTS True\r\n"
                      "DEFINE: BM_EXCHANGE NOT_AN_ITEM True\r\n"
                      "DEFINE: BM_EXCHANGE EXPORT_ALL_LOGS 3\r\n"
                      "DEFINE: BM_EXCHANGE REPORT_NAME /data/two  blanks.txt\r\n"
                      "EXECUTE: bm_2_txt\r\n");
  TfrmExport dialog;
  dialog.SetPersonality(bm_2_txt_command);
  dialog.Load_Script(script.string());
  EXPECT_TRUE(dialog.Check_Box("INCLUDE_LITHOLOGY")->isChecked());
  EXPECT_TRUE(dialog.Check_Box("INCLUDE_XYZ")->isChecked());
  EXPECT_FALSE(dialog.Check_Box("INCLUDE_LOCATIONS")->isChecked());
  EXPECT_EQ(dialog.rgBoreholeData->checkedId(), 2);
  EXPECT_EQ(dialog.edtFilename->text().toStdString(), "/data/two blanks.txt");
  // Nothing is stored before OK.
  EXPECT_EQ(GetVarString("BM_EXCHANGE", "INCLUDE_LITHOLOGY", "unset"), "unset");
  dialog.Save_Exchange_Items();
  EXPECT_EQ(GetVarString("BM_EXCHANGE", "INCLUDE_LITHOLOGY", "unset"), "-1");
  EXPECT_EQ(GetVarString("BM_EXCHANGE", "EXPORT_ALL_LOGS", "unset"), "3");

  // A value that is no Boolean stops the loading with an error; the values
  // before it stay on the controls.
  ov_test::write_file(script, "DEFINE: BM_EXCHANGE INCLUDE_PROJECT_DIMENSIONS True\r\n"
                              "DEFINE: BM_EXCHANGE INCLUDE_ORIENTATIONS maybe\r\n");
  TfrmExport other;
  other.SetPersonality(bm_2_txt_command);
  EXPECT_THROW(other.Load_Script(script.string()), EOvError);
  EXPECT_TRUE(other.Check_Box("INCLUDE_PROJECT_DIMENSIONS")->isChecked());
}

TEST_F(ExportDialogTest, select_buttons_touch_the_tables_or_the_type_tables) {
  TfrmExport dialog;
  dialog.SetPersonality(bm_2_txt_command);
  dialog.btnSelectTypesClick();
  int types = 0;
  for (const char* flag : {"INCLUDE_PROJECT_UNITS", "INCLUDE_AQUIFER_UNITS", "INCLUDE_BITMAP_UNITS",
                           "INCLUDE_LITHOLOGY_TABLE", "INCLUDE_STRAT_UNITS", "INCLUDE_WELLCONST_UNITS",
                           "INCLUDE_IDAT_TITLES", "INCLUDE_ITXT_TITLES", "INCLUDE_TDAT_TITLES", "INCLUDE_PDAT_TITLES",
                           "INCLUDE_PTXT_TITLES"})
    types += dialog.Check_Box(flag)->isChecked() ? 1 : 0;
  EXPECT_EQ(types, 11);
  EXPECT_FALSE(dialog.Check_Box("INCLUDE_PROJECT_DIMENSIONS")->isChecked());
  EXPECT_FALSE(dialog.Check_Box("INCLUDE_LOCATIONS")->isChecked());
  dialog.btnEnableAllClick();
  EXPECT_TRUE(dialog.Check_Box("INCLUDE_PROJECT_DIMENSIONS")->isChecked());
  EXPECT_TRUE(dialog.Check_Box("INCLUDE_MISC_TABLES")->isChecked());
  // The output options are no tables.
  EXPECT_FALSE(dialog.Check_Box("INCLUDE_XYZ")->isChecked());
  EXPECT_FALSE(dialog.Check_Box("EDIT_FILE")->isChecked());
  dialog.btnDisableAllClick();
  EXPECT_FALSE(dialog.Check_Box("INCLUDE_STRAT_UNITS")->isChecked());
}

}  // namespace
