// An AGS file imported from the Borehole Manager's Import menu as a user
// does it: the AGS item opens the wizard "Import from AGS Data File", the
// user opens the file, adds its project details to the project notes, maps
// the location group by hand and imports it, then opens a saved template
// for the other pages and imports the lithology.

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>
#include <string>

#include "database/dm.h"
#include "database/global_obj.h"
#include "import_export/ags/ui/ags_import_dialog.h"
#include "program/program_harness.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

class AgsImportMenu : public ProgramTest {};

TEST_F(AgsImportMenu, the_ags_item_imports_a_file_through_the_wizard) {
  open_window();
  const fs::path project = GlobalObj->project_folder();
  dm->ADOConnection1.Execute("DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits'");
  for (const char* row : {"('DBUnits', 'Coordinate Type', 'XY_LCS_Meters')", "('DBUnits', 'Z Units', 'Linear_Meters')"})
    dm->ADOConnection1.Execute(std::string("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ") + row);
  dm->OpenDatabase();
  for (const char* name : {"site4.ags", "site4.xml"})
    fs::copy_file(ov_test::data_folder() / "ags" / name, project / name, fs::copy_options::overwrite_existing);

  dialogs.expect([&](QWidget* window) {
    auto* wizard = qobject_cast<TdlgImportAgs*>(window);
    if (!wizard) return false;
    EXPECT_EQ(wizard->windowTitle().toStdString(), "Import from AGS Data File");
    // No file yet: Next stays off.
    EXPECT_FALSE(wizard->btnNext->isEnabled());
    wizard->Open_File((project / "site4.ags").string());
    EXPECT_TRUE(wizard->btnNext->isEnabled());
    EXPECT_FALSE(wizard->btnTransmission->isHidden());  // an AGS 4 file
    // The project group, one heading a row, goes to the project notes.
    wizard->ViewTable("PROJ", true);

    // Location: the group's hole-id heading goes onto the name at once; the
    // easting is mapped by hand.
    wizard->Go_To_Page(2);
    EXPECT_EQ(wizard->btnImport->text().toStdString(), "Import Location");
    TfrAGSFieldMap* location = wizard->Frame(2);
    location->Choose_Group("LOCA");
    EXPECT_EQ(location->vlMappedFields->item(0, 1)->text().toStdString(), "LOCA_ID");
    const int easting = wizard->Wizard->Page("Location")->Importer().FieldMapIndex("Easting");
    location->vlMappedFields->selectRow(easting);
    const auto found = location->lbAvailFields->findItems(QStringLiteral("LOCA_NATE"), Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1);
    if (!found.isEmpty()) location->lbAvailFields->setCurrentItem(found.front());
    location->btnAdd->click();
    EXPECT_EQ(location->vlMappedFields->item(easting, 1)->text().toStdString(), "LOCA_NATE");
    wizard->btnImport->click();

    // The template maps the other pages; the lithology page imports.
    wizard->Open_Template((project / "site4.xml").string());
    wizard->Go_To_Page(9);
    EXPECT_EQ(wizard->btnImport->text().toStdString(), "Import Lithology");
    EXPECT_EQ(wizard->Frame(9)->cbTables->currentText().toStdString(), "GEOL");
    wizard->btnImport->click();
    wizard->btnClose->click();
    return true;
  });
  dialogs.expect([&](QWidget* window) {
    auto* viewer = qobject_cast<TfrmAGSDataViewer*>(window);
    if (!viewer) return false;
    EXPECT_EQ(viewer->windowTitle().toStdString(), "View Data - Project Information (PROJ)");
    EXPECT_EQ(viewer->Grid->rowCount(), 2);  // PROJ_ID and PROJ_NAME, the last included
    EXPECT_FALSE(viewer->btnAddToNotes->isHidden());
    viewer->btnAddToNotes->click();
    viewer->btnClose->click();
    return true;
  });
  dialogs.click("was added to Project Notes", "OK");
  dialogs.click("project dimensions", "No");
  QAction* item = command_action(ags_2_bm_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 60000));
  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();

  const fs::path log = project / "ImportError.log";
  TDbQuery holes(dm->ADOConnection1);
  holes.SetSQL("SELECT [Name], [Easting], [Northing] FROM [Location] WHERE [Name] LIKE 'BH%' ORDER BY [Name]");
  holes.Open();
  std::string found;
  for (; !holes.Eof(); holes.Next())
    found += holes.Fields(0).AsString() + "=" + holes.Fields(1).AsString() + "/" + holes.Fields(2).AsString() + " ";
  EXPECT_EQ(found, "BH1=1000/0 BH2=1100/0 ") << (fs::exists(log) ? ov_test::read_file(log) : std::string());
  TDbQuery lithology(dm->ADOConnection1);
  lithology.SetSQL("SELECT COUNT(*) FROM [Lithology]");
  lithology.Open();
  EXPECT_EQ(lithology.Fields(0).AsInteger(), 4);  // BH1 two, BH2 and B3 one each
  // The notes hold the group's title and its described values.
  TDbQuery notes(dm->ADOConnection1);
  notes.SetSQL("SELECT [ProjDesc] FROM [ProjectDesc]");
  notes.Open();
  ASSERT_FALSE(notes.Eof());
  const std::string rtf = notes.Fields(0).AsString();
  EXPECT_NE(rtf.find("Project Information (PROJ)"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("Project title"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("Test site"), std::string::npos) << rtf;
}

}  // namespace
}  // namespace ov_program
