#pragma once

#include <QDialog>

#include "import_export/dispatch/ascii_import_setup.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

// The text/Excel import wizard: four pages over the import's set-up (the
// file, which block goes to which table, the units of the file's data and
// the Location fields). Finish applies the choices and asks the units
// question; the set-up holds the result.
class TAsciiImportWizardForm : public QDialog {
  Q_OBJECT
 public:
  TAsciiImportWizardForm(TdlgAsciiImport& wizard, QWidget* parent = nullptr);

  QLineEdit* edtFileName = nullptr;
  QCheckBox* chkColumnTitles = nullptr;
  QCheckBox* chkIncludeFile = nullptr;
  QLineEdit* edtTemplate = nullptr;
  QPushButton* btnSaveTemplate = nullptr;
  QTableWidget* grdBlocks = nullptr;
  QComboBox* cbxCoordinates = nullptr;
  QComboBox* cbxZUnits = nullptr;
  QCheckBox* chkMultiply = nullptr;
  QDoubleSpinBox* edtMultiplier = nullptr;
  QButtonGroup* rgOverwrite = nullptr;
  QCheckBox* chkWarn = nullptr;
  QTableWidget* grdFields = nullptr;
  QPushButton* btnBack = nullptr;
  QPushButton* btnNext = nullptr;
  QStackedWidget* Pages = nullptr;

  void Go_To_Page(int page);
  // Applies the template file as its "..." button does.
  void Open_Template(const std::string& file);

 private:
  void File_Changed();
  void Fill_Blocks();
  void Fill_Fields();
  void Show_Units();
  void Take_Units();
  void Update_Buttons();
  void Next();

  TdlgAsciiImport& fWizard;
  QLabel* lblHeader = nullptr;
  QLabel* lblProjectUnits = nullptr;
  QLabel* lblSettingsPage = nullptr;
  QDoubleSpinBox* edtLon = nullptr;
  QDoubleSpinBox* edtLat = nullptr;
  QSpinBox* edtSPCZone = nullptr;
  QSpinBox* edtUTMDatum = nullptr;
  QSpinBox* edtUTMZone = nullptr;
  bool fFilling = false;
};

// Puts the window in place of the set-up's window hook; nullptr removes it.
void Install_Ascii_Import_Wizard();
void Remove_Ascii_Import_Wizard();
