#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "import_export/las/las_reader.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class TOvWizardHeader;
class Tdm;

// "LAS File Import Wizard": one LAS file into the borehole database. Page 0
// picks the file and the header items to keep and where they go, page 1 the
// curves and their point types, page 2 two curves as the downhole survey,
// page 3 the borehole and the data options; Finish checks the choices, adds
// missing Location fields and writes the file through the LAS writer.
class TLASOvImportDlg : public QDialog {
  Q_OBJECT
 public:
  TLASOvImportDlg(Tdm& project, QWidget* parent = nullptr);

  std::string InputFile;
  int CurrentIncl = 0;
  int ConvertIncl = 0;
  bool FieldAdded = false;
  TLASReader LasImp;

  // Controls, by page.
  TOvWizardHeader* header = nullptr;
  QStackedWidget* pages = nullptr;
  QLineEdit* edtLASName = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblWrap = nullptr;
  QTableWidget* grdHeader = nullptr;
  QPushButton* btnHeaderAll = nullptr;
  QPushButton* btnHeaderNone = nullptr;
  QTableWidget* grdCurve = nullptr;
  QLabel* lblNull = nullptr;
  QPushButton* btnCurveAll = nullptr;
  QPushButton* btnCurveNone = nullptr;
  QPushButton* btnReport = nullptr;
  QPushButton* btnScan = nullptr;
  QCheckBox* chkIgnoreNulls = nullptr;
  QCheckBox* chkImportOrientation = nullptr;
  QComboBox* cbxInclination = nullptr;
  QComboBox* cbxAzimuth = nullptr;
  QCheckBox* chkOrientDecimate = nullptr;
  QSpinBox* spnOrientDecimate = nullptr;
  QPushButton* btnConvertIncl = nullptr;
  QLabel* lblConversion = nullptr;
  QComboBox* cbxName = nullptr;
  QLineEdit* edtEasting = nullptr;
  QLineEdit* edtNorthing = nullptr;
  QLineEdit* edtElevation = nullptr;
  QLineEdit* edtTotalDepth = nullptr;
  QCheckBox* chkFormatComments = nullptr;
  QCheckBox* chkFilterDepth = nullptr;
  QLineEdit* edtMaximum = nullptr;
  QLineEdit* edtMinimum = nullptr;
  QCheckBox* chkConvertDepth = nullptr;
  QRadioButton* rbFeetToMeters = nullptr;
  QRadioButton* rbMetersToFeet = nullptr;
  QRadioButton* rbCustom = nullptr;
  QLineEdit* edtCustom = nullptr;
  QCheckBox* chkConvertNull = nullptr;
  QLineEdit* edtNull = nullptr;
  QCheckBox* chkDecimate = nullptr;
  QSpinBox* spnDecimate = nullptr;
  QPushButton* btnBack = nullptr;
  QPushButton* btnNext = nullptr;

  // Reads the file (the same name again reads nothing).
  void Choose_File(const std::string& file);
  // A header item's field, a curve's point type, as chosen from the lists.
  void Choose_Header_Field(int row, const std::string& field);
  void Choose_Curve_Type(int row, const std::string& type);
  void Next();
  void Back();
  int Page() const;
  // Finish's checks; false with the message shown.
  bool Validate();
  // Copies the options into the reader and writes the file.
  void Run();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Tdm& fProject;
  std::vector<std::string> fFields;  // "< new >", "Comments", Location fields
  std::vector<std::string> fTypes;   // "< new >", " none", point types
  bool fShown = false;
  bool fFilling = false;

  void Insert_Name_Item(const std::string& name);
  void Show_Header();
  void Show_Curves();
  void Update_Controls();
  void Refresh_Conversion();
  void Scan_Min_Max();
  void Write_Report();
  void Offer_Stored_Value(QLineEdit* edit, const char* field);
  std::string Item_Value_Of_Field(const std::string& field) const;
};
