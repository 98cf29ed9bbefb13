#pragma once

#include <QDialog>

#include "import_export/vendor/vendor_import_ctrl.h"

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// The location field-map wizard of the vendor imports, over the wizard's
// state: the file, the borehole options, the IHS defaults and the grid of
// vendor fields with the Location field each goes to. Finish runs the
// state's checks; the state holds the result.
class TfrmLocFieldMapForm : public QDialog {
  Q_OBJECT
 public:
  TfrmLocFieldMapForm(TfrmLocFieldMap& wizard, QWidget* parent = nullptr);

  QLineEdit* edtFileName = nullptr;
  QLineEdit* edtStratFilename = nullptr;
  QLabel* lblBoreholeName = nullptr;
  QPushButton* btnNameFields = nullptr;
  QButtonGroup* rgOverwrite = nullptr;
  QGroupBox* grpCleanStrat = nullptr;
  QButtonGroup* rgCleanStrat = nullptr;
  QCheckBox* chkWarn = nullptr;
  QCheckBox* chkSetSymbol = nullptr;
  QButtonGroup* rgEastingNorthing = nullptr;
  QDoubleSpinBox* edtInnerRadius = nullptr;
  QDoubleSpinBox* edtOuterRadius = nullptr;
  QDoubleSpinBox* edtTubing = nullptr;
  QDoubleSpinBox* edtCasing = nullptr;
  QPushButton* btnDrillStemPattern = nullptr;
  QPushButton* btnCorePattern = nullptr;
  QTableWidget* grdFields = nullptr;
  QPushButton* btnBack = nullptr;
  QPushButton* btnNext = nullptr;
  QStackedWidget* Pages = nullptr;

  // The visible pages in order (indexes into Pages).
  std::vector<int> Visible_Pages() const;
  void Go_To_Page(int page);
  void Next();
  void Back();
  // The "Borehole Name Field" dialog for the name fields.
  void Choose_Name_Fields();
  void Fill_Grid();
  // The ticks and Location fields of the rows as the state has them.
  void Update_Grid();

 private:
  void File_Changed();
  void Take_Controls();
  void Update_Buttons();
  void Draw_Patterns();

  TfrmLocFieldMap& fWizard;
  QLabel* lblHeader = nullptr;
  bool fFilling = false;
};

// Puts the window in place of the wizard's window hook; Remove takes it out.
void Install_Loc_Field_Map_Wizard();
void Remove_Loc_Field_Map_Wizard();
