#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "database/new_project_wizard.h"
#include "database/project_data_copy.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TDBData;
class TFGetUnits;
class TProviderSupp;
class TDBBaseData;

// "Create New Project Wizard": the new project's folder, its database
// engine, the project it is based on and what is copied from it, and the
// coordinate system and units of its data. It collects and checks; the
// current project creates the project from its answers.
class TdlgNewDB : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgNewDB(QWidget* parent = nullptr);
  ~TdlgNewDB() override;

  // Whether a new project may be made in the folder; shows why not.
  bool TestNewFolder(const std::string& Value);
  // Whether the folder can serve as template; loads the units page from it.
  // A refused template shows the template page when the check came from its
  // edit, and otherwise (Finish) turns the wizard into an empty-project one.
  bool TestTemplate(const std::string& folder, bool from_edit = true);
  // Only the units page, without Back.
  void SetForUnitsOnly();
  void SetUnitsEditable(bool editable);
  // The checks of leaving the database page with a server engine.
  bool DatabasePageValid();
  void Next();
  void Back();
  void Finish();
  // The Location mapping of a template of an older layout, for the units
  // chosen on the units page.
  TDefaultList MakeDefaultList(const TProviderSupp& ProviderSupp) const;
  // Fills the server list with the servers that can be found.
  void ListServers();
  // The browse buttons of the two folder edits.
  void BrowseFolder();
  void BrowseTemplate();
  // Loads the program settings into the controls (done when shown).
  void Prepare();
  // The answers, and presetting them.
  void Read(TNewProjectChoices& choices) const;
  TProjectCopyOptions Copy_Options() const;
  void Preset(const TNewProjectChoices& choices);

  QLabel* HeaderCaption = nullptr;
  QLabel* HeaderComment = nullptr;
  QTabWidget* WizardPc = nullptr;
  QLineEdit* edtName = nullptr;
  QRadioButton *rbDefaultDB = nullptr, *rbCustomDB = nullptr, *rbDefaultProj = nullptr, *rbOtherProj = nullptr;
  QComboBox* cmbProvider = nullptr;
  QComboBox* cmbDefaultServer = nullptr;
  QCheckBox *chkLoginPrompt = nullptr, *chkDataSource = nullptr, *chkScriptOnly = nullptr, *chkSaveDefaults = nullptr;
  QPushButton* btnEditDataSource = nullptr;
  QLineEdit* edtTemplate = nullptr;
  QRadioButton *rbDBStructure = nullptr, *rbDBStructTypes = nullptr, *rbDBData = nullptr;
  QRadioButton *rbAllBoreholes = nullptr, *rbEnabledOnly = nullptr;
  QCheckBox *chkLith = nullptr, *chkStrat = nullptr, *chkWellConst = nullptr, *chkInterval = nullptr,
            *chkPoint = nullptr, *chkTmInterval = nullptr, *chkIText = nullptr, *chkPText = nullptr,
            *chkAquifer = nullptr, *chkBitmap = nullptr, *chkMiscTables = nullptr, *chkMenuSettings = nullptr;
  TFGetUnits* frUnits = nullptr;
  QPushButton *btnBrowseName = nullptr, *btnBrowseTemplate = nullptr;
  QPushButton* btnHelp = nullptr;
  int HelpContext = 349;
  QPushButton *btnBack = nullptr, *btnNext = nullptr, *btnCancel = nullptr;
  std::string InitialCatalog;
  std::string WorkingConnectionString;

 protected:
  void showEvent(QShowEvent* event) override;
  // Entering a folder edit selects the folder's own name.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<TDBData> TemplateDb;
  QWidget* pnlTemplate = nullptr;
  bool m_prepared = false;
  std::string Project_Name() const;
  void UpdateButtons();
  void EngineChoice();
  void ProviderChange();
  void TemplateChoice();
  void TemplateContent();
  void EnableTemplateControls(bool enable);
  bool Can_Leave_Page(int index);
  void Move(int step);
  void EditDataSource();
  void Units_From_Database(TDBData& store);
  bool Refuse_Catalog(const std::string& message);
};

// The wizard as the current project's New Project wizard: Copy_Settings
// copies the template's dictionary and settings file, Copy_Data its units
// and the data the wizard chose.
class TNewProjectWizardFace : public INewProjectWizard {
 public:
  bool Execute(TNewProjectChoices& choices) override;
  void Copy_Settings(const std::string& new_folder, const TNewProjectChoices& choices) override;
  void Copy_Data(const std::string& new_folder, const TNewProjectChoices& choices) override;

  // What the last accepted wizard asked to copy.
  TProjectCopyOptions Options;
  // The units page's answers, for the mapping of an older template.
  TNewProjectChoices Units;
};
void Install_New_Project_Wizard();

// The first free "New Project" or "New Project (n)" folder under the root.
std::string Default_New_Project_Folder(const std::string& root);
