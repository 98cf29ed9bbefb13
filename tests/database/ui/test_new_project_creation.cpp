/*
 * Creates whole projects through the new-project wizard: an empty one, a copy of a current
 * project, and a copy of a project in an older layout. CreateNewProject() runs the wizard as a
 * modal dialog, so each test first queues a zero-delay timer whose function fills in the pages
 * from inside the dialog's event loop. Once the call returns, the new project is open, and the
 * tests check its files, units and rows through the global data module. The template must be
 * closed and batch mode switched off before the wizard starts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>

#include "database/project_fixture.h"
#include "database/sample_project.h"
#include "database_tools/ui/get_units_frame.h"
#include "database_tools/ui/new_project_wizard_dialog.h"

namespace {

namespace fs = std::filesystem;

// Gives the same answer to every message at once, so that no message box waits for a user.
class TYesFace_new_project_creation : public IHtmlMessageFace {
 public:
  int Show(TMsgDlgType, const std::string&) override { return 6; }
};

// Installs the message face and the wizard for each test. Both are unset in TearDown, while the
// members are still alive, so the program is not left with a pointer to a destroyed face.
class NewProjectCreation : public ::testing::Test {
 protected:
  ov_test::TProgramModules program;
  TYesFace_new_project_creation yes;
  TNewProjectWizardFace wizard;
  void SetUp() override {
    Set_Html_Message_Face(&yes);
    Install_New_Project_Wizard();
  }
  void TearDown() override {
    Set_New_Project_Wizard(nullptr);
    Set_Html_Message_Face(nullptr);
  }
  // Returns null when no modal window is active or when it is of another type, which is why each
  // caller checks the result before using it.
  static TdlgNewDB* Wizard() { return qobject_cast<TdlgNewDB*>(QApplication::activeModalWidget()); }
};

TEST_F(NewProjectCreation, the_wizard_creates_an_empty_project_with_its_units) {
  const fs::path folder = program.root() / "Wells";
  // Queued before the blocking call below. The captured references stay valid because the function
  // runs while CreateNewProject() is still on the stack.
  QTimer::singleShot(0, [&] {
    TdlgNewDB* w = Wizard();
    ASSERT_NE(w, nullptr);
    // The last part of the path becomes the project's name and that of its database file: Wells
    // and Wells.sqlite.
    w->edtName->setText(QString::fromStdString(folder.string()));
    w->btnNext->click();
    // The coordinate system is chosen before its units. Index 1 is meters in both lists, as the
    // checks at the end confirm.
    w->frUnits->rbLCS->click();
    w->frUnits->cbLCS_Units->setCurrentIndex(1);
    w->frUnits->cbVertical_Units->setCurrentIndex(1);
    w->btnNext->click();  // Finish
  });
  ASSERT_TRUE(GlobalObj->CreateNewProject()) << program.all_messages();
  EXPECT_EQ(GlobalObj->project(), "Wells");
  ASSERT_TRUE(dm->Connected());
  EXPECT_TRUE(fs::exists(folder / "Wells.sqlite"));
  EXPECT_EQ(dm->CoordType(), XY_LCS_Meters);
  EXPECT_EQ(dm->ZUnits(), Linear_Meters);
}

TEST_F(NewProjectCreation, a_project_based_on_another_takes_its_boreholes_and_tracks) {
  // The template: a project opened by a script, with the sample data.
  DNA->Set_Batch_Mode(true);
  const fs::path templ = program.root() / "Template";
  ASSERT_TRUE(GlobalObj->Set_project_folder(templ.string())) << program.all_messages();
  ov_test::Build_Sample_Project(dm->ADOConnection1);
  // Closes the template so that the wizard starts with no project open and reads the template from
  // its folder.
  dm->CloseDatabase();
  DNA->Set_Batch_Mode(false);

  const fs::path folder = program.root() / "Copy";
  QTimer::singleShot(0, [&] {
    TdlgNewDB* w = Wizard();
    ASSERT_NE(w, nullptr);
    w->edtName->setText(QString::fromStdString(folder.string()));
    w->rbOtherProj->setChecked(true);
    w->edtTemplate->setText(QString::fromStdString(templ.string()));
    w->rbDBData->click();  // every type kind, all boreholes
    w->Next();
    w->Next();
    w->btnNext->click();  // Finish: the units come from the template
  });
  ASSERT_TRUE(GlobalObj->CreateNewProject()) << program.all_messages();
  EXPECT_EQ(GlobalObj->project(), "Copy");
  ASSERT_TRUE(dm->Connected());
  EXPECT_TRUE(fs::exists(folder / "System" / "Table.xml"));
  TDbQuery names(dm->ADOConnection1);
  names.SetSQL("SELECT Count(*) FROM [Location]");
  names.Open();
  // All three boreholes and five interval values of the sample data must have been copied.
  EXPECT_EQ(names.Fields(0).AsInteger(), 3);
  names.Close();
  names.SetSQL("SELECT Count(*) FROM [Interval]");
  names.Open();
  EXPECT_EQ(names.Fields(0).AsInteger(), 5);
  // No units were chosen in the wizard, so these can only come from the template.
  EXPECT_EQ(dm->CoordType(), XY_LCS_Meters);
}

TEST_F(NewProjectCreation, a_project_based_on_an_older_one_maps_its_collars_onto_the_chosen_units) {
  DNA->Set_Batch_Mode(true);
  const fs::path templ = program.root() / "Older";
  ASSERT_TRUE(GlobalObj->Set_project_folder(templ.string())) << program.all_messages();
  ov_test::Build_Sample_Project(dm->ADOConnection1);
  // The older Location layout.
  for (const char* column : {"[CollarOffset] FLOAT", "[Meridian] INTEGER", "[Section] INTEGER", "[Legal] VARCHAR(255)",
                             "[Longitude] FLOAT", "[Latitude] FLOAT"})
    dm->ADOConnection1.Execute(std::string("ALTER TABLE [Location] ADD ") + column);
  dm->ADOConnection1.Execute("UPDATE [Location] SET [CollarOffset] = 2");
  // Lowers the stored version, which together with the added columns makes the wizard treat the
  // template as an older project.
  dm->ADOConnection1.Execute("UPDATE [ProjectInfo] SET [Value] = '16' WHERE [Category] = 'General' AND [Item] = 'Version'");
  dm->CloseDatabase();
  DNA->Set_Batch_Mode(false);

  const fs::path folder = program.root() / "Newer";
  QTimer::singleShot(0, [&] {
    TdlgNewDB* w = Wizard();
    ASSERT_NE(w, nullptr);
    w->edtName->setText(QString::fromStdString(folder.string()));
    w->rbOtherProj->setChecked(true);
    w->edtTemplate->setText(QString::fromStdString(templ.string()));
    w->TestTemplate(templ.string());  // as leaving the edit does
    w->rbDBData->click();
    w->Next();
    w->Next();
    // An older template leaves the units to the user.
    EXPECT_TRUE(w->frUnits->isEnabled());
    // UTM in meters replaces the units of the template, so the collars are expected in the utm
    // columns.
    w->frUnits->rbUTM->click();
    w->frUnits->cbUTM_Units->setCurrentIndex(1);
    w->btnNext->click();  // Finish
  });
  ASSERT_TRUE(GlobalObj->CreateNewProject()) << program.all_messages();
  ASSERT_TRUE(dm->Connected());
  EXPECT_EQ(dm->CoordType(), XY_UTM_Meters);
  TDbQuery rows(dm->ADOConnection1);
  rows.SetSQL("SELECT [Name], [utm_x], [utm_y], [CollarElevation], [utm_unit] FROM [Location] ORDER BY [Name]");
  rows.Open();
  std::vector<std::string> got;
  // Joins each borehole's fields with bars, so that one comparison covers all rows and a mismatch
  // prints them readably.
  for (; !rows.Eof(); rows.Next())
    got.push_back(rows.Fields(0).AsString() + "|" + rows.Fields(1).AsString() + "|" + rows.Fields(2).AsString() +
                  "|" + rows.Fields(3).AsString() + "|" + rows.Fields(4).AsString());
  EXPECT_EQ(got, (std::vector<std::string>{"A-2|300|100|42|1", "B-1|100|200|52|1", "C-3|0|0|12|1"}))
      << program.all_messages();
}

}  // namespace
