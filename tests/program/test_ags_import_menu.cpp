// An AGS file imported from the Borehole Manager's Import menu as a user
// does it: the AGS item opens the wizard "Import from AGS Data File", the
// user opens the file, adds its project details to the project notes, maps
// the location group by hand and imports it, then opens a saved template
// for the other pages and imports the lithology.

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "borehole_manager/ui/bm_frame.h"
#include "borehole_manager/ui/new_field_dialog.h"
#include "core/ui/mapping_drag_drop.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "import_export/ags/ui/ags_import_dialog.h"
#include "import_export/external_db/ui/ado_import_dialog.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

class AgsImportMenu : public ProgramTest {};

// The open project in local metres, depths in metres.
void Local_Metre_Project() {
  dm->ADOConnection1.Execute("DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits'");
  for (const char* row : {"('DBUnits', 'Coordinate Type', 'XY_LCS_Meters')", "('DBUnits', 'Z Units', 'Linear_Meters')"})
    dm->ADOConnection1.Execute(std::string("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ") + row);
  dm->OpenDatabase();
}

TEST_F(AgsImportMenu, the_ags_item_imports_a_file_through_the_wizard) {
  open_window();
  const fs::path project = GlobalObj->project_folder();
  Local_Metre_Project();
  for (const char* name : {"site4.ags", "site4.xml"})
    fs::copy_file(ov_test::data_folder() / "ags" / name, project / name, fs::copy_options::overwrite_existing);

  dialogs.expect([&](QWidget* window) {
    auto* wizard = qobject_cast<TdlgImportAgs*>(window);
    if (!wizard) return false;
    EXPECT_EQ(wizard->windowTitle().toStdString(), "Import from AGS Data File");
    // The project's settings as its units show them.
    EXPECT_EQ(wizard->lblHorizontal->text().toStdString().rfind("Horizontal Values: Local Meters, LCS Origin: (", 0), 0u)
        << wizard->lblHorizontal->text().toStdString();
    EXPECT_EQ(wizard->lblVertical->text().toStdString(), "Vertical Values: Meters");
    // No file yet: Next stays off.
    EXPECT_FALSE(wizard->btnNext->isEnabled());
    wizard->Open_File((project / "site4.ags").string());
    EXPECT_TRUE(wizard->btnNext->isEnabled());
    EXPECT_FALSE(wizard->btnTransmission->isHidden());  // an AGS 4 file
    // The project group, one heading a row, goes to the project notes.
    wizard->ViewTable("PROJ", true);

    // Location: the group's hole-id heading goes onto the name at once, and
    // the headings the standard names the fields by onto theirs; the
    // northing is taken off by hand, and the easting mapped again by hand.
    wizard->Go_To_Page(2);
    EXPECT_EQ(wizard->btnImport->text().toStdString(), "Import Location");
    TfrAGSFieldMap* location = wizard->Frame(2);
    location->Choose_Group("LOCA");
    EXPECT_EQ(location->vlMappedFields->item(0, 1)->text().toStdString(), "LOCA_ID");
    const TImportTable& importer = wizard->Wizard->Page("Location")->Importer();
    for (const auto& [field, heading] : {std::pair{"Easting", "LOCA_NATE"}, std::pair{"Northing", "LOCA_NATN"},
                                         std::pair{"Elevation", "LOCA_GL"}, std::pair{"Total Depth", "LOCA_FDEP"},
                                         std::pair{"Comments", "LOCA_REM"}})
      EXPECT_EQ(importer.Mapped(field), heading) << field;
    EXPECT_EQ(location->lbAvailFields->count(), 0);
    const int easting = importer.FieldMapIndex("Easting");
    for (const int row : {easting, importer.FieldMapIndex("Northing")}) {
      location->vlMappedFields->selectRow(row);
      location->btnRemove->click();
    }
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

    // A value page picks its data on its second tab: the template's
    // determinand one a row, and a second one added there.
    wizard->Go_To_Page(11);
    auto* tabs = wizard->pcWizard->widget(11)->findChild<QTabWidget*>();
    EXPECT_NE(tabs, nullptr);
    if (tabs) {
      EXPECT_EQ(tabs->tabText(0).toStdString(), "Map Required Fields");
      EXPECT_EQ(tabs->tabText(1).toStdString(), "Pick Point Data to Import");
    }
    TfrAssay* picks = wizard->Frame(11)->AssayFrame;
    EXPECT_NE(picks, nullptr);
    if (picks) {
      EXPECT_TRUE(picks->rbColumnar->isChecked());
      EXPECT_EQ(picks->cbAssayName->currentText().toStdString(), "ERES_CODE");
      // The result, of the type "text or numeric", can be the value column.
      EXPECT_EQ(picks->cbAssayValue->currentText().toStdString(), "ERES_RVAL");
      EXPECT_EQ(picks->lbImportFields->count(), 1);
      const auto zinc = picks->lbAvailDataFields->findItems(QStringLiteral("Zn"), Qt::MatchExactly);
      EXPECT_EQ(zinc.size(), 1);
      if (!zinc.isEmpty()) picks->lbAvailDataFields->setCurrentItem(zinc.front());
      picks->sbtnI1->click();
      EXPECT_EQ(picks->lbImportFields->count(), 2);
    }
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
  // Each page that imported says what went in.
  dialogs.click("3 rows of LOCA were imported into Location.", "OK");
  dialogs.click("4 rows of GEOL were imported into Lithology.", "OK");
  dialogs.click("3 rows of ERES were imported into Point.", "OK");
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
  TDbQuery points(dm->ADOConnection1);
  points.SetSQL("SELECT L.[Name], t.[Name], a.[Value] FROM ([Point] a INNER JOIN [Location] L ON a.[BhId] = "
                "L.[BhId]) INNER JOIN [PointType] t ON a.[PointTypeId] = t.[PointTypeId] ORDER BY 1, 2");
  points.Open();
  std::string values;
  for (; !points.Eof(); points.Next())
    values += points.Fields(0).AsString() + " " + points.Fields(1).AsString() + "=" + points.Fields(2).AsString() + " ";
  EXPECT_EQ(values, "BH1 Pb=28 BH1 Zn=40 BH2 Pb=3.5 ");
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

void Ags_Drop(QAbstractItemView* view, QPoint at, QMimeData* data) {
  // The application hands a drop to the widget that took the drag's entry.
  QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &enter);
  QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &drop);
  delete data;
}

std::string Ags_Value(QTableWidget* grid, int row) { return grid->item(row, 1)->text().toStdString(); }

// The arrow buttons' jump menu, the Help contexts of the pages, the units
// page's settings pages, drag and drop on the Location page and its "New OV
// Field" button.
TEST_F(AgsImportMenu, the_wizards_jump_menu_help_settings_pages_drag_and_drop_and_new_field) {
  open_window();
  const fs::path project = GlobalObj->project_folder();
  Local_Metre_Project();
  fs::copy_file(ov_test::data_folder() / "ags" / "site4.ags", project / "site4.ags", fs::copy_options::overwrite_existing);
  TdlgImportAgs wizard;
  ASSERT_TRUE(wizard.Prepare());
  wizard.show();

  // Without a file only the Source entry of the menu is open.
  const QList<QAction*> jumps = wizard.pmJump->actions();
  ASSERT_EQ(jumps.size(), 19);
  EXPECT_EQ(wizard.btnNext->menu(), wizard.pmJump);
  EXPECT_EQ(wizard.btnPrevious->menu(), wizard.pmJump);
  EXPECT_EQ(jumps[1]->text().toStdString(), "Input Units");
  EXPECT_EQ(jumps[18]->text().toStdString(), "Well Construction");
  EXPECT_TRUE(jumps[0]->isEnabled());
  EXPECT_FALSE(jumps[1]->isEnabled());
  EXPECT_EQ(wizard.Help_Context(), 1001);
  wizard.Open_File((project / "site4.ags").string());
  EXPECT_TRUE(jumps[1]->isEnabled());
  EXPECT_TRUE(jumps[18]->isEnabled());

  // The menu jumps; the Help button follows the page's table, while the
  // stratigraphy page itself has a context of its own.
  const struct {
    int entry;
    int help;
  } pages[] = {{1, 1002}, {2, 1003}, {9, 1013}, {13, 912}, {18, 1025}};
  for (const auto& page : pages) {
    jumps[page.entry]->trigger();
    EXPECT_EQ(wizard.Page(), page.entry);
    EXPECT_EQ(wizard.Help_Context(), page.help) << page.entry;
  }
  EXPECT_EQ(wizard.Frame(13)->HelpContext, 1017);
  EXPECT_EQ(wizard.Frame(9)->HelpContext, 1013);

  // The settings page fits the chosen coordinate system; the others
  // cannot be turned to.
  jumps[1]->trigger();
  const struct {
    const char* entry;
    const char* page;
  } systems[] = {{"UTM (Meters)", "UTM"}, {"Lon/Lat (Decimal Degrees)", "No Settings"}, {"Local (Feet)", "Local"}};
  for (const auto& system : systems) {
    const auto found = wizard.lbCoordinates->findItems(QString::fromLatin1(system.entry), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    wizard.lbCoordinates->setCurrentItem(found.front());
    const int shown = wizard.pcSettings->currentIndex();
    EXPECT_EQ(wizard.pcSettings->tabText(shown).toStdString(), system.page);
    for (int i = 0; i < wizard.pcSettings->count(); ++i) EXPECT_EQ(wizard.pcSettings->isTabEnabled(i), i == shown);
  }

  // Location: a heading dropped on the easting's value, moved to the
  // northing, and dropped back on the list.
  jumps[2]->trigger();
  TfrAGSFieldMap* location = wizard.Frame(2);
  location->Choose_Group("LOCA");
  QApplication::processEvents();
  const int easting = wizard.Wizard->Page("Location")->Importer().FieldMapIndex("Easting");
  const int northing = wizard.Wizard->Page("Location")->Importer().FieldMapIndex("Northing");
  QTableWidget* grid = location->vlMappedFields;
  auto cell = [&](int row) { return grid->visualItemRect(grid->item(row, 1)).center(); };
  Ags_Drop(grid, cell(easting), TMappingDragDrop::Item_Data(QStringLiteral("LOCA_NATE")));
  EXPECT_EQ(Ags_Value(grid, easting), "LOCA_NATE");
  EXPECT_TRUE(location->lbAvailFields->findItems(QStringLiteral("LOCA_NATE"), Qt::MatchExactly).isEmpty());
  Ags_Drop(grid, cell(northing), TMappingDragDrop::Row_Data(easting));
  EXPECT_EQ(Ags_Value(grid, easting), "");
  EXPECT_EQ(Ags_Value(grid, northing), "LOCA_NATE");
  Ags_Drop(location->lbAvailFields, QPoint(5, 5), TMappingDragDrop::Row_Data(northing));
  EXPECT_EQ(Ags_Value(grid, northing), "");
  EXPECT_EQ(location->lbAvailFields->findItems(QStringLiteral("LOCA_NATE"), Qt::MatchExactly).size(), 1);
  // A heading the group does not have is no drop.
  Ags_Drop(grid, cell(easting), TMappingDragDrop::Item_Data(QStringLiteral("NOT_A_HEADING")));
  EXPECT_EQ(Ags_Value(grid, easting), "");

  // "New OV Field": a Boolean field added through the New Field dialog
  // becomes a required row of the Location mapping.
  const int rows = grid->rowCount();
  dialogs.expect([&](QWidget* window) {
    auto* dialog = qobject_cast<TdlgNewField*>(window);
    if (!dialog) return false;
    dialog->edtFieldName->setText(QStringLiteral("Artesian"));
    dialog->edtShortDesc->setText(QStringLiteral("Artesian Flow"));
    dialog->cbxFieldType->setCurrentIndex(0);  // Boolean
    dialog->btnOk->click();
    return true;
  });
  wizard.btnNewField->click();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_EQ(grid->rowCount(), rows + 1);
  EXPECT_EQ(grid->item(rows, 0)->text().toStdString(), "Artesian Flow *");
  EXPECT_TRUE(wizard.FieldAdded);
  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();
}

// A template path typed into the Source page (here a bare name, which is the
// project folder's) is read once the typing is done, as the file dialog's
// choice is: it brings its AGS file and its pages' groups. Leaving the edit
// again does not read it once more over what the user changed since.
TEST_F(AgsImportMenu, a_typed_template_path_is_read_like_the_file_dialogs) {
  open_window();
  const fs::path project = GlobalObj->project_folder();
  Local_Metre_Project();
  for (const char* name : {"site4.ags", "site4.xml"})
    fs::copy_file(ov_test::data_folder() / "ags" / name, project / name, fs::copy_options::overwrite_existing);
  TdlgImportAgs wizard;
  ASSERT_TRUE(wizard.Prepare());
  wizard.show();
  ASSERT_NE(wizard.Frame(9)->cbTables->currentText().toStdString(), "GEOL");  // nothing read yet

  wizard.edtTemplate->setText(QStringLiteral(" site4.xml"));
  emit wizard.edtTemplate->editingFinished();
  EXPECT_EQ(fs::path(wizard.edtTemplate->text().toStdString()), project / "site4.xml");
  EXPECT_EQ(fs::path(wizard.Wizard->FileName).filename(), "site4.ags");
  EXPECT_TRUE(wizard.btnNext->isEnabled());
  EXPECT_EQ(wizard.Frame(9)->cbTables->currentText().toStdString(), "GEOL");

  wizard.Frame(9)->cbTables->setCurrentIndex(0);  // the user takes the group off
  emit wizard.edtTemplate->editingFinished();
  EXPECT_EQ(wizard.Frame(9)->cbTables->currentText().toStdString(), "- none -");
  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();
}

// A file the AGS row refuses (a group given twice, a text that is no AGS
// file) says why as it is opened, naming the group and its lines, and gives
// the wizard nothing to go on with; a sound file opened next is taken as ever.
TEST_F(AgsImportMenu, a_file_the_ags_row_refuses_says_why_as_it_is_opened) {
  open_window();
  const fs::path project = GlobalObj->project_folder();
  Local_Metre_Project();
  const std::string site4 = ov_test::read_file(ov_test::data_folder() / "ags" / "site4.ags");
  ov_test::write_file(project / "site4.ags", site4);
  const std::size_t geol = site4.find("\"GROUP\",\"GEOL\"");
  ASSERT_NE(geol, std::string::npos);
  const std::size_t next = site4.find("\"GROUP\"", geol + 1);
  ov_test::write_file(project / "twice.ags", site4 + "\r\n" + site4.substr(geol, next == std::string::npos ? next : next - geol));
  TdlgImportAgs wizard;
  ASSERT_TRUE(wizard.Prepare());
  wizard.show();

  dialogs.click("group GEOL, line ", "OK");
  wizard.Open_File((project / "twice.ags").string());
  EXPECT_TRUE(dialogs.saw("the group is in the file a second time (first at line "));
  EXPECT_FALSE(wizard.btnNext->isEnabled());
  EXPECT_EQ(wizard.Wizard->Reader, nullptr);

  // A text that is no AGS file is told by the row's first-bytes check.
  ov_test::write_file(project / "notes.ags", "Site notes\r\n\"PROJ\",\"x\"\r\n");
  dialogs.click("it is not an AGS data file", "OK");
  wizard.Open_File((project / "notes.ags").string());
  EXPECT_TRUE(dialogs.saw("notes.ags"));
  EXPECT_FALSE(wizard.btnNext->isEnabled());

  wizard.Open_File((project / "site4.ags").string());
  EXPECT_TRUE(wizard.btnNext->isEnabled());
  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();
}

// The rows of a table page of the wizard, as "name|depth|..." lines.
std::vector<std::string> Ags_Rows(const std::string& sql) {
  TDbQuery query(dm->ADOConnection1);
  query.SetSQL(sql);
  std::vector<std::string> found;
  for (query.Open(); !query.Eof(); query.Next()) {
    std::string row;
    for (int i = 0; i < query.FieldCount(); ++i) row += (i ? "|" : "") + query.Fields(i).AsString();
    found.push_back(row);
  }
  return found;
}

// A page's heading onto the mapping row of that field, as "<" does it.
void Ags_Map(TfrAGSFieldMap* frame, const std::string& field, const char* heading) {
  const int row = frame->Page().Importer().FieldMapIndex(field);
  ASSERT_GE(row, 0) << field;
  frame->vlMappedFields->selectRow(row);
  const auto found = frame->lbAvailFields->findItems(QString::fromLatin1(heading), Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << heading;
  frame->lbAvailFields->setCurrentItem(found.front());
  frame->btnAdd->click();
  ASSERT_EQ(Ags_Value(frame->vlMappedFields, row), heading);
}

// "Replace Existing Record" on the Location page takes the borehole's rows
// with it, as the question says; the closing report then lists, borehole
// by borehole, the rows of each table that went. Water strikes go into the
// Aquifer page at their depth, their base (which WSTG has no heading for)
// the depth too; a page whose rows the database refuses says that only
// that page's import was undone, and the pages imported before stay.
TEST_F(AgsImportMenu, replacing_boreholes_and_importing_water_strikes_in_the_wizard_say_what_they_did) {
  TOV& main = open_window();
  main.Change_Page(BM_Page_Index);
  QApplication::processEvents();
  auto* manager = main.BM ? qobject_cast<TBM*>(main.BM->Widget()) : nullptr;
  ASSERT_NE(manager, nullptr);
  const fs::path project = GlobalObj->project_folder();
  Local_Metre_Project();
  std::string text = ov_test::read_file(ov_test::data_folder() / "ags" / "site4.ags");
  text += "\r\n\"GROUP\",\"WSTG\"\r\n\"HEADING\",\"LOCA_ID\",\"WSTG_DPTH\",\"WSTG_REM\"\r\n\"UNIT\",\"\",\"m\",\"\"\r\n"
          "\"TYPE\",\"ID\",\"2DP\",\"X\"\r\n\"DATA\",\"BH1\",\"4.20\",\"Seepage\"\r\n\"DATA\",\"BH2\",\"3.10\",\"Strike\"\r\n";
  ov_test::write_file(project / "site4.ags", text);
  fs::copy_file(ov_test::data_folder() / "ags" / "site4.xml", project / "site4.xml", fs::copy_options::overwrite_existing);
  TdlgImportAgs wizard;
  ASSERT_TRUE(wizard.Prepare());
  wizard.show();
  wizard.Open_Template((project / "site4.xml").string());
  dialogs.click("3 rows of LOCA were imported into Location.", "OK");
  dialogs.click("4 rows of GEOL were imported into Lithology.", "OK");
  for (const int page : {2, 9}) {
    wizard.Go_To_Page(page);
    wizard.btnImport->click();
  }
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 60000));
  ASSERT_EQ(Ags_Rows("SELECT COUNT(*) FROM [Lithology]"), (std::vector<std::string>{"4"}));
  // The borehole list shows the new boreholes while the wizard stays open.
  EXPECT_EQ(manager->lblBoreholeCounter->text().toStdString(), "3 boreholes (3 Enabled)");

  // The Location page again: every borehole is there, and the answer for
  // all of them is to replace it.
  dialogs.expect([&](QWidget* window) {
    if (window->windowTitle() != QStringLiteral("Borehole Overwrite Options")) return false;
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) box->setChecked(true);
    for (QPushButton* button : window->findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("Replace Existing Record")) button->click();
    return true;
  });
  dialogs.click("were replaced", "OK");
  dialogs.click("3 rows of LOCA were imported into Location.", "OK");
  wizard.Go_To_Page(2);
  wizard.btnImport->click();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 60000));
  for (const char* told : {"3 boreholes were replaced by the file's, and the rows each held went with it",
                           "BH1: Lithology 2", "BH2: Lithology 1", "B3: Lithology 1"})
    EXPECT_TRUE(dialogs.saw(QString::fromLatin1(told))) << told;
  EXPECT_EQ(Ags_Rows("SELECT COUNT(*) FROM [Lithology]"), (std::vector<std::string>{"0"}));

  // Water strikes: the depth as the standard names it, the type by hand;
  // no base.
  TfrAGSFieldMap* aquifer = wizard.Frame(17);
  ASSERT_EQ(aquifer->Page().Table(), "Aquifer");
  wizard.Go_To_Page(17);
  aquifer->Choose_Group("WSTG");
  EXPECT_EQ(aquifer->Page().Importer().Mapped("Top Depth"), "WSTG_DPTH");
  Ags_Map(aquifer, "Aquifer", "WSTG_REM");
  // First the database refuses the rows: only this page's import is undone.
  dm->ADOConnection1.Execute("CREATE TRIGGER refuse_strike BEFORE INSERT ON [Aquifer] WHEN NEW.[Depth1] > 4 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  dialogs.click("refused", "OK");
  wizard.btnImport->click();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 60000));
  EXPECT_TRUE(dialogs.saw(QStringLiteral("the Aquifer import of WSTG (the tables imported before it stay in the "
                                         "project) was undone")));
  EXPECT_FALSE(dialogs.saw(QStringLiteral("the whole file was undone")));
  EXPECT_EQ(Ags_Rows("SELECT COUNT(*) FROM [Aquifer]"), (std::vector<std::string>{"0"}));
  EXPECT_EQ(Ags_Rows("SELECT COUNT(*) FROM [Location]"), (std::vector<std::string>{"3"}));
  dm->ADOConnection1.Execute("DROP TRIGGER refuse_strike");
  dialogs.click("2 rows of WSTG were imported into Aquifer.", "OK");
  wizard.btnImport->click();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 60000));
  EXPECT_EQ(Ags_Rows("SELECT L.[Name], a.[Depth1], a.[Depth2], t.[Name] FROM ([Aquifer] a INNER JOIN [Location] L "
                     "ON a.[BhId] = L.[BhId]) INNER JOIN [AquiferType] t ON a.[AquiferTypeId] = t.[AquiferTypeId] "
                     "ORDER BY 1"),
            (std::vector<std::string>{"BH1|4.2|4.2|Seepage", "BH2|3.1|3.1|Strike"}));
  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();
}

}  // namespace
}  // namespace ov_program

namespace ov_program {
namespace {

// The wizard imports one page at a time, as a user clicks through it: the
// collars first, then the layers and the test results into the boreholes
// just made, then a survey of one of them. When the wizard closes every
// sample has the position of its borehole's path, the inclined hole's too.
TEST_F(AgsImportMenu, the_wizards_page_by_page_import_leaves_every_sample_positioned) {
  open_window();
  const fs::path project = GlobalObj->project_folder();
  dm->ADOConnection1.Execute("DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits'");
  for (const char* row : {"('DBUnits', 'Coordinate Type', 'XY_LCS_Meters')", "('DBUnits', 'Z Units', 'Linear_Meters')"})
    dm->ADOConnection1.Execute(std::string("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ") + row);
  dm->OpenDatabase();
  std::string text = ov_test::read_file(ov_test::data_folder() / "ags" / "site4.ags");
  text += "\r\n\"GROUP\",\"HORN\"\r\n\"HEADING\",\"LOCA_ID\",\"HORN_TOP\",\"HORN_BASE\",\"HORN_ORNT\",\"HORN_INCL\"\r\n"
          "\"UNIT\",\"\",\"m\",\"m\",\"deg\",\"deg\"\r\n\"TYPE\",\"ID\",\"2DP\",\"2DP\",\"0DP\",\"0DP\"\r\n"
          "\"DATA\",\"BH1\",\"0.00\",\"12.50\",\"90\",\"-30\"\r\n";
  ov_test::write_file(project / "site4.ags", text);
  std::string xml = ov_test::read_file(ov_test::data_folder() / "ags" / "site4.xml");
  xml.insert(xml.find("</AdoImportTemplate>"),
             "<Table><TableName>HORN</TableName><OvTableName>Orientation</OvTableName>\n"
             " <Field><ImField>LOCA_ID</ImField><OvField>Borehole Reference</OvField></Field>\n"
             " <Field><ImField>HORN_TOP</ImField><OvField>Depth</OvField></Field>\n"
             " <Field><ImField>HORN_ORNT</ImField><OvField>Azimuth</OvField></Field>\n"
             " <Field><ImField>HORN_INCL</ImField><OvField>Inclination</OvField></Field>\n</Table>\n");
  ov_test::write_file(project / "site4.xml", xml);

  dialogs.expect([&](QWidget* window) {
    auto* wizard = qobject_cast<TdlgImportAgs*>(window);
    if (!wizard) return false;
    wizard->Open_File((project / "site4.ags").string());
    wizard->Open_Template((project / "site4.xml").string());
    // Location, Lithology, PText and Orientation, each page on its own.
    for (const auto& [page, caption] : std::vector<std::pair<int, std::string>>{
             {2, "Import Location"}, {9, "Import Lithology"}, {12, "Import Point Text"}, {3, "Import Orientation"}}) {
      wizard->Go_To_Page(page);
      EXPECT_EQ(wizard->btnImport->text().toStdString(), caption);
      wizard->btnImport->click();
    }
    wizard->btnClose->click();
    return true;
  });
  // Each page confirms what it imported.
  dialogs.click("3 rows of LOCA were imported into Location.", "OK");
  dialogs.click("4 rows of GEOL were imported into Lithology.", "OK");
  dialogs.click("2 rows of ISPT were imported into PText.", "OK");
  dialogs.click("1 row of HORN was imported into Orientation.", "OK");
  dialogs.click("project dimensions", "No");
  QAction* item = command_action(ags_2_bm_command);
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 60000));
  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();

  auto rows = [](const std::string& sql) {
    TDbQuery query(dm->ADOConnection1);
    query.SetSQL(sql);
    std::string found;
    for (query.Open(); !query.Eof(); query.Next()) {
      for (int i = 0; i < query.FieldCount(); ++i) {
        char value[32] = "null";
        if (!query.Fields(i).IsNull()) std::snprintf(value, sizeof value, "%.4g", query.Fields(i).AsFloat());
        found += (i ? "|" : "") + std::string(value);
      }
      found += " ";
    }
    return found;
  };
  // BH1 dips 30 degrees to the east from its collar; BH2 and B3 are vertical.
  EXPECT_EQ(rows("SELECT a.[BhId], a.[Depth1], a.[X1], a.[Z1], a.[Depth2], a.[X2], a.[Z2] FROM [Lithology] a ORDER BY 1, 2"),
            "1|0|0|0|2.5|2.165|-1.25 1|2.5|2.165|-1.25|12.5|10.83|-6.25 2|0|0|0|8|0|-8 3|0|0|0|10|0|-10 ");
  EXPECT_EQ(rows("SELECT a.[BhId], a.[Depth], a.[X], ROUND(a.[Y], 6), a.[Z] FROM [PText] a ORDER BY 1"),
            "1|1.5|1.299|0|-0.75 2|3|0|0|-3 ");
  EXPECT_EQ(rows("SELECT [BhId], [Orientation], [NeedXYZCalc] FROM [Location] ORDER BY 1"), "1|2|0 2|1|0 3|1|0 ");
}

}  // namespace
}  // namespace ov_program
