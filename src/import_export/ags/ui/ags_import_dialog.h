#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "import_export/ags/ags_import_wizard.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TMappingDragDrop;
class TfrAssay;
class TOvDatumBtn;
class TOvUTMZoneBtn;

// "View Data": one group of an AGS file as the reader loaded it (across or
// one heading a row), the groups of a file with their descriptions, or the
// dictionary's description of a group's headings.
class TfrmAGSDataViewer : public QDialog {
  Q_OBJECT
 public:
  TfrmAGSDataViewer(TdmAGS* dictionary, QWidget* parent);
  void SetBlock(const std::string& Title, const TInputBlockAgs& block);
  void SetBlockVert(const std::string& Title, const TInputBlockAgs& block);
  void ShowAvailableBlocks(const TAGSReader& reader);
  // The group of the current row of the list of groups.
  std::string Selected_Group() const;

  QTableWidget* Grid = nullptr;
  QPushButton *btnClose = nullptr, *btnStructure = nullptr, *btnAddToNotes = nullptr;

  // The caption's text after " - " in bold, then each heading the
  // dictionary describes with the first row's value; false (after the
  // message why) when nothing was added.
  bool Add_To_Project_Notes();

 private:
  TdmAGS* fDictionary;
  std::string fGroup;
  std::vector<std::string> fHeadings;
  std::vector<std::string> fFirstRow;
  void Set_Caption(const std::string& title);
  void View_Structure();
};

// One table page: the group of the page's table and the mapping of its
// headings onto the table's fields; the value tables also choose their
// layout and the headings or names to import.
class TfrAGSFieldMap : public QWidget {
  Q_OBJECT
 public:
  TfrAGSFieldMap(TAgsTablePage& page, TAgsImportWizard& wizard, QWidget* parent);
  void Set_Groups(const std::vector<std::string>& groups);
  void Show_Frame();
  void Choose_Group(const std::string& group);
  // The value page's choices into its importer; false (and why) when the
  // import cannot start.
  bool SetupImport(std::string& why);

  QComboBox* cbTables = nullptr;
  QLabel* lblDescription = nullptr;
  QTableWidget* vlMappedFields = nullptr;
  QListWidget* lbAvailFields = nullptr;
  QPushButton *btnAdd = nullptr, *btnRemove = nullptr, *btnClear = nullptr, *btnViewTable = nullptr;
  // Value pages only: the page's second tab, where the data to import are
  // picked, set by the wizard.
  TfrAssay* AssayFrame = nullptr;
  // Drag and drop between the mapping grid and the available headings.
  TMappingDragDrop* DragDrop = nullptr;
  // The help context of the page that holds the frame.
  int HelpContext = 0;
  TAgsTablePage& Page() { return fPage; }

 private:
  TAgsTablePage& fPage;
  TAgsImportWizard& fWizard;
};

// "Import from AGS Data File".
class TdlgImportAgs : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgImportAgs(QWidget* parent = nullptr);
  ~TdlgImportAgs() override;

  std::unique_ptr<TAgsImportWizard> Wizard;
  // False when the project has no depth unit: the wizard does not open.
  bool Prepare();
  // Moves to the page; apply_units: the units page's choices are taken
  // first (Previous and Next do, the jump menu does not).
  void Go_To_Page(int page, bool apply_units = true);
  int Page() const;
  // The context the Help button shows on the current page.
  int Help_Context() const;
  // "New OV Field": a field added to the Location table through the New
  // Field dialog becomes a row of the Location page's mapping.
  void New_Field();
  bool FieldAdded = false;
  void Open_File(const std::string& file);
  void Open_Template(const std::string& file);
  void Save_Template(const std::string& file);
  // The current table page's import.
  void Import_Page();
  void Update_Buttons();
  TfrAGSFieldMap* Frame(int page) const;
  // The group shown by "View Project Details" and its twins.
  void ViewTable(const std::string& group, bool vertical);

  QLabel* lblHeader = nullptr;
  QStackedWidget* pcWizard = nullptr;
  QLineEdit *edtFileName = nullptr, *edtTemplate = nullptr;
  QCheckBox* cbxIncludeFile = nullptr;
  QPushButton *btnSaveTemplate = nullptr, *btnProject = nullptr, *btnFiles = nullptr, *btnTransmission = nullptr;
  QListWidget* lbCoordinates = nullptr;
  // The settings of the chosen coordinate system: "Local", "UTM" and "No
  // Settings"; only the page that fits the chosen entry can be turned to.
  QTabWidget* pcSettings = nullptr;
  QDoubleSpinBox *edtLon = nullptr, *edtLat = nullptr;
  TOvDatumBtn* btnUTMDatum = nullptr;
  TOvUTMZoneBtn* btnUTMZone = nullptr;
  QLabel *lblHorizontal = nullptr, *lblVertical = nullptr;
  // The arrow buttons; their menu jumps to any page.
  QToolButton *btnPrevious = nullptr, *btnNext = nullptr;
  QMenu* pmJump = nullptr;
  QPushButton *btnImport = nullptr, *btnClose = nullptr, *btnHelp = nullptr, *btnNewField = nullptr;

 private:
  std::vector<TfrAGSFieldMap*> fFrames;
  // The template path last read or written, as the template edit shows it.
  std::string fTemplateTaken;
  void Show_Settings_Page(int entry);
  void Show_Units();
  void Take_Units();
};

// Command 9 in the window: the import reporter on ImportError.log, the
// wizard shown modally, the project refreshed afterwards.
void Show_Ags_Import_Dialog();
void Install_Ags_Import_Dialog();
