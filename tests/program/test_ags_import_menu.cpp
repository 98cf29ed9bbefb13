// An AGS file imported from the Borehole Manager's Import menu: the AGS item
// takes the saved import template its variables name (as the last run or a
// script left them) and imports the file the template names.

#include <QAction>

#include <filesystem>
#include <string>

#include "core/program_variables.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "program/program_harness.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

class AgsImportMenu : public ProgramTest {};

TEST_F(AgsImportMenu, the_ags_item_imports_a_file_by_its_template) {
  open_window();
  const fs::path project = GlobalObj->project_folder();
  dm->ADOConnection1.Execute("DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits'");
  for (const char* row : {"('DBUnits', 'Coordinate Type', 'XY_LCS_Meters')", "('DBUnits', 'Z Units', 'Linear_Meters')"})
    dm->ADOConnection1.Execute(std::string("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ") + row);
  dm->OpenDatabase();
  for (const char* name : {"site4.ags", "site4.xml"})
    fs::copy_file(ov_test::data_folder() / "ags" / name, project / name, fs::copy_options::overwrite_existing);
  SetVarString("AGS_IMPORT", "TEMPLATE", "site4.xml");
  SetVarString("AGS_IMPORT", "AGS_FILE", "");
  dialogs.click("project dimensions", "No");
  QAction* item = command_action(ags_2_bm_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 30000));
  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();

  TDbQuery holes(dm->ADOConnection1);
  holes.SetSQL("SELECT [Name], [TotalDepth] FROM [Location] WHERE [Name] LIKE 'BH%' ORDER BY [Name]");
  holes.Open();
  std::string found;
  for (; !holes.Eof(); holes.Next()) found += holes.Fields(0).AsString() + "=" + holes.Fields(1).AsString() + " ";
  const fs::path log = project / "ImportError.log";
  EXPECT_EQ(found, "BH1=12.5 BH2=8 ") << (fs::exists(log) ? ov_test::read_file(log) : std::string());
  TDbQuery lithology(dm->ADOConnection1);
  lithology.SetSQL("SELECT COUNT(*) FROM [Lithology]");
  lithology.Open();
  EXPECT_EQ(lithology.Fields(0).AsInteger(), 4);  // BH1 two, BH2 and B3 one each
}

}  // namespace
}  // namespace ov_program
