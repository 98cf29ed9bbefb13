#pragma once

#include <QDialog>
#include <QPoint>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "import_export/external_db/ado_import_wizard.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class TMappingDragDrop;

// The data layout and data types of a value page.
class TfrAssay : public QWidget {
  Q_OBJECT
 public:
  TfrAssay(TAssayFrame& frame, QWidget* parent);
  void Show_Frame();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QListWidget* lbImportFields = nullptr;
  QListWidget* lbAvailDataFields = nullptr;
  QPushButton *sbtnI1 = nullptr, *sbtnI2 = nullptr, *sbtnI3 = nullptr, *sbtnI4 = nullptr;
  QRadioButton *rbDatasheet = nullptr, *rbColumnar = nullptr;
  QComboBox* cbAssayName = nullptr;
  QComboBox* cbAssayValue = nullptr;

 private:
  TAssayFrame& fFrame;
  bool fFilling = false;
};

// One data page: the source table of the page's project table and the
// mapping of its columns onto the project fields.
class TfrFieldMap : public QWidget {
  Q_OBJECT
 public:
  TfrFieldMap(TFieldMapFrame& frame, QWidget* parent);
  // The table list: "- none -" and the source's tables.
  void Set_Tables(const std::vector<std::string>& tables);
  void Show_Frame();
  int Current_Row() const;

  QLabel* lblTables = nullptr;
  QComboBox* cbTables = nullptr;
  QTableWidget* vlMappedFields = nullptr;
  QListWidget* lbAvailFields = nullptr;
  QPushButton *btnAdd = nullptr, *btnRemove = nullptr, *btnClear = nullptr, *btnViewTable = nullptr;
  QCheckBox* cbxUnique = nullptr;
  TfrAssay* AssayFrame = nullptr;
  // Drag and drop between the grid and the available list, and the Delete key.
  TMappingDragDrop* DragDrop = nullptr;
  // After the frame's own action on a table choice or a mapping change.
  std::function<void()> Changed;

 private:
  TFieldMapFrame& fFrame;
  bool fFilling = false;
  void Choose_Table(int index);
  void View_Table();
};

// "Import from an ADO Source Wizard".
class TdlgImportAdo : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgImportAdo(QWidget* parent = nullptr);
  ~TdlgImportAdo() override;

  TAdoImportWizard Wizard;
  // False when the project has no depth unit: the wizard does not open.
  bool Prepare();
  void Go_To_Page(int page);
  int Page() const;
  // Opens the source as "Select Data Source" does after its dialog.
  void Open_Source(const std::string& connection_string);
  void Open_Template(const std::string& file);
  void Save_Template(const std::string& file);
  // Runs the current page's import.
  void Import_Page();
  void Update_Buttons();
  TfrFieldMap* Frame_Widget(int page);

  QLabel* lblHeader = nullptr;
  QStackedWidget* pcWizard = nullptr;
  QLineEdit* edtTemplate = nullptr;
  QCheckBox* cbxIncludeSource = nullptr;
  QPushButton* btnSelectSource = nullptr;
  QPlainTextEdit* mmoConnection = nullptr;
  QCheckBox* cbxDelimit = nullptr;
  QLineEdit *edtLeft = nullptr, *edtRight = nullptr;
  QComboBox* cbxCoordinates = nullptr;
  QComboBox* cbxZUnits = nullptr;
  QLabel* lblProjectXY = nullptr;
  QDoubleSpinBox *edtLon = nullptr, *edtLat = nullptr;
  QSpinBox *edtSPCZone = nullptr, *edtUTMDatum = nullptr, *edtUTMZone = nullptr;
  QComboBox* cbPrimaryKey = nullptr;
  QPushButton* btnNewField = nullptr;
  QPushButton *btnPrevious = nullptr, *btnNext = nullptr, *btnImport = nullptr;

 private:
  std::vector<TfrFieldMap*> fFrames;
  void Leave_Page();
  void Show_Units();
  void Take_Units();
  void Take_Delims();
  void Fill_Primary_Keys();
  void New_Field();
};

// The wizard as command 6 runs it: the import reporter on ImportError.log,
// the wizard shown modally, the project refreshed afterwards.
void Show_Ado_Import_Wizard();
void Install_Ado_Import_Wizard();
