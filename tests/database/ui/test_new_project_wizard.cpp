#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>

#include "core/html_message.h"
#include "core/program_variables.h"
#include "core/variable_table.h"
#include "core/program_fixture.h"
#include "database/ui/get_units_frame.h"
#include "database/ui/new_project_wizard_dialog.h"

namespace {

namespace fs = std::filesystem;

class TYesHtml : public IHtmlMessageFace {
 public:
  std::vector<std::string> shown;
  int answer = 6;
  int Show(TMsgDlgType, const std::string& view_html) override {
    shown.push_back(view_html);
    return answer;
  }
};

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
  const fs::path root = environment.root() / "Orvane Data";
  fs::create_directories(root / "New Project");
  fs::create_directories(root / "New Project (2)");
  EXPECT_EQ(Default_New_Project_Folder(root.string() + "/"), (root / "New Project (3)").string());
}

TEST_F(NewProjectWizard, an_empty_project_is_created_through_the_pages) {
  const std::string folder = (environment.root() / "Wells").string();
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
  EXPECT_EQ(html.shown.size(), 2u);
}

TEST_F(NewProjectWizard, a_server_engine_needs_a_server_and_templates_choose_their_tables) {
  TdlgNewDB wizard;
  wizard.Prepare();
  wizard.rbCustomDB->setChecked(true);
  wizard.Next();
  ASSERT_EQ(wizard.WizardPc->currentIndex(), 1);
  wizard.cmbProvider->setCurrentIndex(1);
  EXPECT_TRUE(wizard.cmbDefaultServer->isEnabled());
  wizard.cmbDefaultServer->setEditText("undefined");
  wizard.Next();
  EXPECT_EQ(wizard.WizardPc->currentIndex(), 1);
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front(), "For SQL Server you must choose a database Server");
  wizard.Back();
  EXPECT_EQ(wizard.WizardPc->currentIndex(), 1);
  wizard.cmbDefaultServer->setEditText("db.example");
  wizard.edtName->setText("/data/Wells/");
  wizard.Next();
  EXPECT_EQ(wizard.WizardPc->currentIndex(), 3);
  EXPECT_EQ(wizard.InitialCatalog, "Wells");

  wizard.rbOtherProj->setChecked(true);
  EXPECT_TRUE(wizard.WizardPc->isTabVisible(2));
  EXPECT_FALSE(wizard.frUnits->isEnabled());
  wizard.rbDBStructTypes->click();
  for (QCheckBox* box : {wizard.chkLith, wizard.chkMiscTables, wizard.chkMenuSettings}) EXPECT_TRUE(box->isChecked());
  wizard.rbDBStructure->click();
  for (QCheckBox* box : {wizard.chkLith, wizard.chkMiscTables, wizard.chkMenuSettings}) EXPECT_FALSE(box->isChecked());

  // A folder that is no project is refused.
  const std::string plain = (environment.root() / "plain").string();
  fs::create_directories(plain);
  EXPECT_FALSE(wizard.TestTemplate(plain));
  EXPECT_EQ(face.boxes.back().lines.front(), "The folder: " + plain);
}

}  // namespace
