/*
 * Drives the new-project wizard through its own widgets and page methods, then checks the page
 * reached, the messages shown and the choices returned. Most tests build the dialog without
 * showing it, call Prepare first and step with Next, while one runs it modally through
 * TNewProjectWizardFace and acts from a timer. Yes/No questions go to the HTML face the fixture
 * installs, and plain message boxes are read back from face.boxes. The existing-database test
 * makes a PostgreSQL database of its own and is skipped unless server tests are enabled.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "core/html_message.h"
#include "core/program_environment.h"
#include "core/project_file_names.h"
#include "database/dm.h"
#include "core/program_variables.h"
#include "core/variable_table.h"
#include "core/program_fixture.h"
#include "database_tools/ui/get_units_frame.h"
#include "database_tools/ui/new_project_wizard_dialog.h"
#include "core/db/db_connection.h"
#include "platform_db/db_fixture.h"

#include <QLabel>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class TYesHtml : public IHtmlMessageFace {
 public:
  std::vector<std::string> shown;
  // The modal test below uses 6 to let the wizard finish and 7 as the No that keeps it open.
  int answer = 6;
  int Show(TMsgDlgType, const std::string& view_html) override {
    shown.push_back(view_html);
    return answer;
  }
};

// The face is registered by address and lives in the fixture, so TearDown unregisters it before
// the member is destroyed. The base class is set up first and torn down last.
class NewProjectWizard : public ov_test::ProgramTest {
 protected:
  TYesHtml html;
  void SetUp() override {
    ProgramTest::SetUp();
    Set_Html_Message_Face(&html);
  }
  void TearDown() override {
    Set_Html_Message_Face(nullptr);
    ProgramTest::TearDown();
  }
};

TEST_F(NewProjectWizard, the_proposed_folder_is_the_first_free_name) {
  // With "New Project" and "New Project (2)" taken the answer is "(3)": numbering starts at 2, and
  // the result carries no trailing slash although the root is passed with one.
  const fs::path root = environment.root() / "Orvane Data";
  fs::create_directories(root / "New Project");
  fs::create_directories(root / "New Project (2)");
  EXPECT_EQ(Default_New_Project_Folder(root.string() + "/"), (root / "New Project (3)").string());
}

TEST_F(NewProjectWizard, an_empty_project_is_created_through_the_pages) {
  const std::string folder = (environment.root() / "Wells").string();
  // Execute blocks in its own event loop, so the clicks must be queued beforehand; the zero timer
  // fires once that loop runs. ASSERT_NE in here leaves only the lambda, not the test.
  QTimer::singleShot(0, [&] {
    auto* wizard = qobject_cast<TdlgNewDB*>(QApplication::activeModalWidget());
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->windowTitle(), "Create New Project Wizard");
    wizard->edtName->setText(QString::fromStdString(folder + "/"));
    EXPECT_FALSE(wizard->btnBack->isEnabled());
    // The engine and template pages are hidden: Next goes to the units.
    wizard->btnNext->click();
    EXPECT_EQ(wizard->WizardPc->currentIndex(), 3);
    EXPECT_EQ(wizard->btnNext->text(), "Finish");
    // Each list has its own order: index 1 of the UTM units is expected back as metres, yet index
    // 1 of the output units as UTM feet.
    wizard->frUnits->rbUTM->click();
    wizard->frUnits->cbUTM_Units->setCurrentIndex(1);
    wizard->frUnits->cbVertical_Units->setCurrentIndex(0);
    wizard->frUnits->cbOuputUnits->setCurrentIndex(1);
    // Answering No to the confirmation keeps the wizard open.
    html.answer = 7;
    wizard->btnNext->click();
    EXPECT_TRUE(wizard->isVisible());
    html.answer = 6;
    wizard->btnNext->click();
  });
  TNewProjectWizardFace face;
  TNewProjectChoices choices;
  ASSERT_TRUE(face.Execute(choices));
  EXPECT_EQ(choices.Folder, folder + "/");
  EXPECT_EQ(choices.Coord_Type, XY_UTM_Meters);
  EXPECT_EQ(choices.Z_Units, Linear_Feet);
  EXPECT_EQ(choices.Out_XY_Units, XY_UTM_Feet);
  EXPECT_FALSE(choices.Other_Project);
  // One question was answered No and one Yes, so Finish asks afresh on each click.
  EXPECT_EQ(html.shown.size(), 2u);
}

TEST_F(NewProjectWizard, a_server_engine_needs_a_server_and_templates_choose_their_tables) {
  TdlgNewDB wizard;
  wizard.Prepare();
  // Choosing an engine by hand brings page 1 into the sequence, so Next stops there instead of
  // going on to the units page.
  wizard.rbCustomDB->setChecked(true);
  wizard.Next();
  ASSERT_EQ(wizard.WizardPc->currentIndex(), 1);
  wizard.cmbProvider->setCurrentIndex(1);
  EXPECT_TRUE(wizard.cmbDefaultServer->isEnabled());
  // The word "undefined" counts as no server at all: Next stays on page 1 and reports it.
  wizard.cmbDefaultServer->setEditText("undefined");
  wizard.Next();
  EXPECT_EQ(wizard.WizardPc->currentIndex(), 1);
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front(), "For SQL Server you must choose a database Server");
  wizard.Back();
  EXPECT_EQ(wizard.WizardPc->currentIndex(), 1);
  wizard.cmbDefaultServer->setEditText("db.example");
  // The catalog name is the last part of the project folder with the trailing slash ignored:
  // "/data/Wells/" gives "Wells". The template page, index 2, is still skipped on the way to page
  // 3.
  wizard.edtName->setText("/data/Wells/");
  wizard.Next();
  EXPECT_EQ(wizard.WizardPc->currentIndex(), 3);
  EXPECT_EQ(wizard.InitialCatalog, "Wells");

  // Basing the project on another one brings in the template page and locks the units frame.
  wizard.rbOtherProj->setChecked(true);
  EXPECT_TRUE(wizard.WizardPc->isTabVisible(2));
  EXPECT_FALSE(wizard.frUnits->isEnabled());
  // click() emits clicked as well as toggled, which setChecked(true) would not, so it acts as a
  // user's press does. One option ticks the three boxes and the other clears them.
  wizard.rbDBStructTypes->click();
  for (QCheckBox* box : {wizard.chkLith, wizard.chkMiscTables, wizard.chkMenuSettings}) EXPECT_TRUE(box->isChecked());
  wizard.rbDBStructure->click();
  for (QCheckBox* box : {wizard.chkLith, wizard.chkMiscTables, wizard.chkMenuSettings}) EXPECT_FALSE(box->isChecked());

  // A folder that is no project is refused.
  const std::string plain = (environment.root() / "plain").string();
  fs::create_directories(plain);
  // TestTemplate does more than answer false: it reports the folder and leaves the wizard on the
  // template page.
  EXPECT_FALSE(wizard.TestTemplate(plain));
  EXPECT_EQ(face.boxes.back().lines.front(), "The folder: " + plain);
  EXPECT_EQ(wizard.WizardPc->currentIndex(), 2);
  // Found only at Finish, it turns the wizard into an empty-project one.
  wizard.edtName->setText(QString::fromStdString((environment.root() / "Fresh").string()));
  wizard.edtTemplate->setText(QString::fromStdString(plain));
  wizard.Finish();
  EXPECT_TRUE(wizard.rbDefaultProj->isChecked());
  EXPECT_FALSE(wizard.WizardPc->isTabVisible(2));
}

TEST_F(NewProjectWizard, the_server_list_holds_the_servers_found_and_keeps_the_typed_text) {
  // PGHOST may list several hosts separated by commas, and an entry that starts with a slash is a
  // socket directory. The list is expected to show "localhost" after the named host, not the
  // directory path.
  environment.set("PGHOST", "db1.example,/var/run/postgresql");
  // This path is never created, so a service file belonging to whoever runs the test adds no
  // servers.
  environment.set("PGSERVICEFILE", (environment.root() / "none.conf").string());
  TdlgNewDB wizard;
  wizard.Prepare();
  // The text is typed before the list is filled, because refilling a combo box could otherwise
  // replace it with the first item.
  wizard.cmbDefaultServer->setEditText("typed");
  wizard.ListServers();
  ASSERT_GE(wizard.cmbDefaultServer->count(), 2);
  EXPECT_EQ(wizard.cmbDefaultServer->itemText(0), "db1.example");
  EXPECT_EQ(wizard.cmbDefaultServer->itemText(1), "localhost");
  EXPECT_EQ(wizard.cmbDefaultServer->currentText(), "typed");
}

// A server database of its own for the existing-database checks.
class ServerDatabase {
 public:
  // The name goes into the SQL unquoted, and PostgreSQL folds unquoted names to lower case, so it
  // must be a plain lower-case identifier for the later connections to find it.
  explicit ServerDatabase(const std::string& name) : Name(name) {
    admin.Open("Provider=PostgreSQL;Integrated Security=SSPI");
    admin.Execute("CREATE DATABASE " + Name);
    // PostgreSQL will not drop a database while other sessions use it, so connections to the new
    // database are short-lived locals and only admin, which names no database, is kept.
    TDbConnection c;
    c.Open("Provider=PostgreSQL;Integrated Security=SSPI;Database=" + Name);
    c.Execute("CREATE TABLE [ProjectInfo] ([ProjectInfoId] INTEGER PRIMARY KEY, [Category] VARCHAR(50), "
              "[Item] VARCHAR(50), [Value] VARCHAR(255))");
    int id = 0;
    // The first element spells out std::tuple so that the list's type can be deduced; the bare
    // braces after it convert to the same type. The rows get ids 1 to 4.
    for (auto [category, item, value] :
         {std::tuple{"General", "Version", "17"}, {"DBUnits", "Z Units", "Linear_Meters"},
          {"DBUnits", "Coordinate Type", "XY_UTM_Meters"}, {"DBUnits", "UTM Zone", "14"}})
      c.Execute("INSERT INTO [ProjectInfo] ([ProjectInfoId], [Category], [Item], [Value]) VALUES (:id, :c, :i, :v)",
                {{"id", TDbValue::Integer(++id)},
                 {"c", TDbValue::Text(category)},
                 {"i", TDbValue::Text(item)},
                 {"v", TDbValue::Text(value)}});
  }
  // The body runs before the members are destroyed, so admin is still usable. An exception leaving
  // a destructor would end the program, hence a failed drop is swallowed and the database stays on
  // the server.
  ~ServerDatabase() {
    try {
      admin.Execute("DROP DATABASE " + Name);
    } catch (const std::exception&) {
    }
  }
  void Set_Version(const std::string& version) {
    TDbConnection c;
    c.Open("Provider=PostgreSQL;Integrated Security=SSPI;Database=" + Name);
    c.Execute("UPDATE [ProjectInfo] SET [Value] = :v WHERE [Item] = 'Version'", {{"v", TDbValue::Text(version)}});
  }
  std::string Name;
  TDbConnection admin;
};

TEST_F(NewProjectWizard, an_existing_server_database_is_taken_for_an_empty_project_and_refused_otherwise) {
  if (!ov_test::Server_Tests_Enabled()) GTEST_SKIP() << "PostgreSQL tests run with OV_PG_TESTS=1 inside pg_virtualenv";
  // The process id keeps test runs going on at the same time from creating the same database.
  ServerDatabase existing("ov_wizard_" + std::to_string(::getpid()));
  const char* host = std::getenv("PGHOST");
  // The wizard is given a host name, so an unset PGHOST or a socket directory such as
  // "/var/run/postgresql" becomes "localhost".
  const std::string server = host && host[0] != '/' ? host : "localhost";
  TdlgNewDB wizard;
  wizard.Prepare();
  // The folder's last part is the database name, which makes the wizard's derived catalog hit the
  // database just created.
  wizard.edtName->setText(QString::fromStdString((environment.root() / existing.Name).string() + "/"));
  wizard.rbCustomDB->setChecked(true);
  wizard.Next();
  wizard.cmbProvider->setCurrentIndex(1);
  wizard.cmbDefaultServer->setEditText(QString::fromStdString(server));
  // Version 17 or more: its units are taken and cannot be changed.
  wizard.Next();
  ASSERT_EQ(wizard.WizardPc->currentIndex(), 3) << testing::PrintToString(box_messages());
  EXPECT_EQ(wizard.InitialCatalog, existing.Name);
  EXPECT_FALSE(wizard.frUnits->isEnabled());
  EXPECT_EQ(wizard.frUnits->CoordType(), XY_UTM_Meters);
  EXPECT_EQ(wizard.frUnits->UTM_Zone(), 14);
  EXPECT_EQ(wizard.HeaderComment->text(), "Values are set from the existing OV16 database.");

  // Based on another project it is refused, and so is an older database.
  const size_t before = face.boxes.size();
  // The page is selected directly and DatabasePageValid called by hand, so the check runs without
  // Next moving on.
  wizard.WizardPc->setCurrentIndex(1);
  wizard.rbOtherProj->setChecked(true);
  EXPECT_FALSE(wizard.DatabasePageValid());
  ASSERT_EQ(face.boxes.size(), before + 1);
  EXPECT_EQ(face.boxes.back().lines.front(), "You cannot create a project based on an existing project into an "
                                               "existing database '" + existing.Name + "'");
  wizard.rbDefaultProj->setChecked(true);
  // The program number in the message is one below the stored version: 16 is reported as Orvane15.
  // The refusal also unlocks the units that version 17 had locked.
  existing.Set_Version("16");
  EXPECT_FALSE(wizard.DatabasePageValid());
  EXPECT_TRUE(wizard.frUnits->isEnabled());
  const std::vector<std::string> lines = face.boxes.back().lines;
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  EXPECT_NE(all.find("is not a valid Orvane16 database. (ver: Orvane15)"), std::string::npos) << all;

  // A catalog the server does not have is simply created later.
  wizard.InitialCatalog = existing.Name + "_new";
  EXPECT_TRUE(wizard.DatabasePageValid());
  EXPECT_TRUE(wizard.frUnits->isEnabled());
}

TEST_F(NewProjectWizard, the_browse_buttons_take_a_free_folder_and_a_template) {
  // Static variables can be used by the callback without a capture. The folder argument works both
  // ways: it arrives holding the folder to start from and leaves holding the one picked.
  static std::string answer;
  static std::string started;
  Set_Browse_For_Folder([](const std::string&, bool, std::string& folder) {
    started = folder;
    folder = answer;
    return true;
  });
  TdlgNewDB wizard;
  wizard.Prepare();
  const fs::path root = environment.root();
  // Entering the edit selects the folder's own name.
  wizard.edtName->setText(QString::fromStdString((root / "A" / "Wells").string() + "/"));
  // The dialog is never shown, so the focus event is sent by hand, and pending events are run
  // before the selection is read.
  QFocusEvent focus(QEvent::FocusIn);
  QApplication::sendEvent(wizard.edtName, &focus);
  QApplication::processEvents();
  EXPECT_EQ(wizard.edtName->selectedText(), "Wells");
  wizard.edtName->setText(QString::fromStdString((root / "A" / "Wells").string()));
  // Browsing starts in the parent of the folder in the edit, and the slash that ends the answer is
  // dropped from the text.
  answer = (root / "Fresh").string() + "/";
  wizard.btnBrowseName->click();
  EXPECT_EQ(started, (root / "A").string());
  EXPECT_EQ(wizard.edtName->text().toStdString(), (root / "Fresh").string());
  // A folder that holds a project already is not taken.
  fs::create_directories(root / "Taken");
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // button is clicked. Its single byte is no real database: the file's presence is enough to
  // refuse the folder.
  std::ofstream(root / "Taken" / ("Taken" + std::string(Project_Database_Extension))) << "x";
  answer = (root / "Taken").string();
  wizard.btnBrowseName->click();
  EXPECT_EQ(wizard.edtName->text().toStdString(), (root / "Fresh").string());
  EXPECT_FALSE(html.shown.empty());

  const std::string plain = (root / "plain").string();
  fs::create_directories(plain);
  answer = plain;
  wizard.btnBrowseTemplate->click();
  // The hook outlives this test, so it is removed once the last browse is done. The refused
  // template folder still stays in its edit.
  Set_Browse_For_Folder(nullptr);
  EXPECT_EQ(wizard.edtTemplate->text().toStdString(), plain);
  EXPECT_EQ(face.boxes.back().lines.front(), "The folder: " + plain);
}

}  // namespace
