// The project's files of one kind listed into the datasheet: extensions
// matched ignoring case and anywhere in the list, patterns, folders and
// files without extension left out; and the command run from a script.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/zardoz_fixture.h"
#include "datasheet/super_grid.h"
#include "import_export/conversions/file_list.h"
#include "platform/mem_ini_file.h"
#include "core/program_variables.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

class FileList : public ov_test::ZardozTest {
 protected:
  fs::path folder = environment.root() / "Site";
  void SetUp() override {
    ZardozTest::SetUp();
    fs::create_directories(folder / "Photos.jpg");  // a folder, never listed
    for (const char* name : {"Photo.JPG", "notes.txt", "README", "scan.jp", "Wells.OvDat", "old.atd", "b.png",
                             "Map.Ov2D", "Data.TXT"})
      ov_test::write_file(folder / name, "x");
    ov_test::write_file(folder / "Photos.jpg" / "inner.png", "x");
  }
};

TEST_F(FileList, kinds_list_the_files_whose_extension_they_name) {
  struct TCase {
    std::int32_t type;
    const char* target;
    std::vector<std::string> expected;
  };
  const TCase cases[] = {
      // Pictures, any letter case; ".jp" lies inside ".jpg" and so matches.
      {1, "", {"b.png", "Photo.JPG", "scan.jp"}},
      {0, "", {"b.png", "Data.TXT", "Map.Ov2D", "notes.txt", "old.atd", "Photo.JPG", "README", "scan.jp",
               "Wells.OvDat"}},
      {2, "*.txt", {"Data.TXT", "notes.txt"}},
      {2, ".atd;.ov2d", {"Map.Ov2D", "old.atd"}},
      {9, "", {"Wells.OvDat"}},
      {13, "", {"Map.Ov2D"}},
      {2, "", {}},
      {15, "", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(List_Folder_Files(folder.string(), File_List_Extensions(c.type, c.target)), c.expected);
  }
}

TEST_F(FileList, the_list_goes_into_a_new_sheet_under_its_title) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(6, 6);
  sheet.Set_Cells(2, sheet.Grid_Row_Of(1), "old");
  Save_File_List_To_Datasheet(sheet, {"a.png", "b.png", "c.png", "d.png", "e.png", "f.png", "g.png"}, 3, "File");
  EXPECT_EQ(sheet.Cells(2, sheet.Grid_Row_Of(1)), "");
  std::vector<std::string> column;
  for (int row = 1; row <= 8; ++row) column.push_back(sheet.Cells(3, sheet.Grid_Row_Of(row)));
  EXPECT_EQ(column, (std::vector<std::string>{"a.png", "b.png", "c.png", "d.png", "e.png", "f.png", "g.png", ""}));
}

TEST_F(FileList, a_script_lists_the_project_pictures_into_its_datasheet) {
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  ov_test::write_file(folder / "list.ocl",
                      "DEFINE: GENERAL DATASHEET_OUTPUT Pictures.ovDat\r\n"
                      "DEFINE: CREATE_FILE_LIST FILE_NAME_COLUMN 4\r\n"
                      "DEFINE: CREATE_FILE_LIST FILE_TYPE 1\r\n"
                      "EXECUTE: create_file_list\r\n");
  const ov_test::batch_result run = ov_test::Run_Program_Script(folder / "list.ocl", 120000);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  Project_INI = std::make_unique<platform::TMemIniFile>(environment.root() / "reader.ini");
  struct TDropSettings {
    ~TDropSettings() { Project_INI.reset(); }
  } drop_settings;
  TSuperGrid sheet(Generic_Personality);
  ASSERT_TRUE(sheet.XML_Load((folder / "Pictures.ovDat").string()));
  std::vector<std::string> column;
  for (int row = 1; row <= 4; ++row) column.push_back(sheet.Cells(4, sheet.Grid_Row_Of(row)));
  EXPECT_EQ(column, (std::vector<std::string>{"b.png", "Photo.JPG", "scan.jp", ""}));
}

}  // namespace
