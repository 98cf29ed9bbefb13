#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "coords/units.h"
#include "core/drawing_attributes.h"
#include "import_export/tallyra/tl_importer.h"
#include "import_export/tallyra/tl_mapping.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QTabWidget;
class QToolButton;
class TOvDatumBtn;
class TOvSPCZoneBtn;
class TOvUTMZoneBtn;
class TOvWizardHeader;
class Tdm;

// "Tallyra Import Wizard": the data files to import (one borehole each) and
// what to do with boreholes the project has, the template and keyword
// files, the files' coordinate system and vertical units, the mapping of
// the template's entities to the borehole tables, and the run with its
// status lines. The result is OK exactly when boreholes were added.
class TTL2BHWizFrm : public QDialog {
  Q_OBJECT
 public:
  TTL2BHWizFrm(Tdm& project, QWidget* parent = nullptr);
  ~TTL2BHWizFrm() override;

  int Count = 0;
  int symbol_number = 1;
  TColor symbol_color = clBlack;
  bool FirstFile = true;
  bool AddedField = false;
  // (caption, field name) of the Location fields an Edit-Text can fill.
  std::vector<std::pair<std::string, std::string>> LocFields;
  std::vector<std::string> InputFiles;
  std::string TemplateFile;
  std::string KeywordFile;
  TTLImporter Importer;
  int CurrInclination = 0;
  int NewInclination = 0;
  // The units question before the run; Html_Confirm unless replaced.
  std::function<bool(const std::string& html)> Confirm;

  TOV_Units XY_Units() const { return fXY_Units; }
  void SetXY_Units(TOV_Units value);
  TOV_Units ZUnits() const { return fZUnits; }
  void SetZUnits(TOV_Units value);

  // Page 0
  QPushButton* SelectAllBtn = nullptr;
  QPushButton* ClearBtn = nullptr;
  QPushButton* SelectBtn = nullptr;
  QListWidget* FilesLb = nullptr;
  QRadioButton* SkipCb = nullptr;
  QRadioButton* ReplaceCb = nullptr;
  QRadioButton* CreateNewCb = nullptr;
  QRadioButton* UpdateDataCb = nullptr;
  // Page 1
  QLineEdit* TemplateEd = nullptr;
  QLineEdit* KeywordEd = nullptr;
  // Page 2
  QComboBox* cbCoordSystem = nullptr;
  QLineEdit* edtProjXYUnits = nullptr;
  QTabWidget* pcSystemDefaults = nullptr;
  QLineEdit* edtOrigin_Longitude = nullptr;
  QLineEdit* edtOrigin_Latitude = nullptr;
  TOvSPCZoneBtn* btnSPCZone = nullptr;
  TOvDatumBtn* btnDatum = nullptr;
  TOvUTMZoneBtn* btnUTMZone = nullptr;
  QComboBox* cbZUnits = nullptr;
  QLineEdit* edtProjZUnits = nullptr;
  QCheckBox* cbMultDepths = nullptr;
  QLineEdit* edtDepthMult = nullptr;
  // Page 3
  QTabWidget* pcImport = nullptr;
  QLabel* SymbolImage = nullptr;
  QRadioButton* ETIgnoreRb = nullptr;
  QRadioButton* ETCommentsRb = nullptr;
  QRadioButton* ETMapRb = nullptr;
  QTableWidget* ETGrid = nullptr;
  QComboBox* cbxFields = nullptr;
  QButtonGroup* SurveyButtons = nullptr;
  QLabel* SurveyLabels[3] = {nullptr, nullptr, nullptr};
  QComboBox* LithCmb = nullptr;
  QComboBox* StratCmb = nullptr;
  QLineEdit* TermEd = nullptr;
  QTableWidget* GeoChemGrd = nullptr;
  QComboBox* GeoChemDestCmb = nullptr;
  QComboBox* GeoChemCmb = nullptr;
  QComboBox* DateFieldCmb = nullptr;
  QTableWidget* GeoPhysGrd = nullptr;
  QComboBox* GeoPhysDestCmb = nullptr;
  QComboBox* GeoPhysCmb = nullptr;
  QListWidget* SymbolClb = nullptr;
  QListWidget* PatternClb = nullptr;
  QLabel* PatImg = nullptr;
  QListWidget* BitmapClb = nullptr;
  QTableWidget* TadpoleGrd = nullptr;
  QComboBox* TadpoleCmb = nullptr;
  QComboBox* WellCmb = nullptr;
  // Page 4
  QPlainTextEdit* StatusMem = nullptr;
  // Around the pages
  TOvWizardHeader* WizardHdr = nullptr;
  QStackedWidget* pcWizard = nullptr;
  QPushButton* btnBack = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnClose = nullptr;
  QPushButton* btnHelp = nullptr;

  int Page() const;
  // Back and Next (on the last page Next runs the import).
  void NextBackBtnClick(bool next);
  void Add_Input_Files(const std::vector<std::string>& files);
  void ClearBtnClick();
  void DoUpdateButtons();
  void cbCoordSystemCloseUp(int item);
  void cbZUnitsCloseUp(int item);
  // The page of pcSystemDefaults may change only to the chosen system's.
  bool System_Page_Allowed(int page) const;
  void Update_Navigation();
  void Load_Template();
  // A mapping grid's cell takes a text of its drop-down.
  void Set_Mapping_Cell(QTableWidget* grid, int row, int column, const std::string& text);
  // The field chooser of an Edit-Text row closed on a choice.
  void cbxFieldsCloseUp(int row, const std::string& choice);
  void Set_Edit_Text_Mark(int row, bool marked);
  void Withdraw_Location_Field(const std::string& field_name);
  void Offer_Location_Field(const std::string& field_name);
  std::string Confirm_Units_Text() const;
  void Run_Import();
  void DisplayMessage(const std::string& message);
  bool Ended() const { return fEnded; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  Tdm& fProject;
  TOV_Units fZUnits = Units_Undefined;
  TOV_Units fXY_Units = XY_LCS_Meters;
  bool fShown = false;
  bool fEnded = false;

  void FormShow();
  void Update_Header();
  void Show_System_Page(int item);
  void Grow_Mapping_Grid(QTableWidget* grid);
  void Place_Drop_Down(QTableWidget* grid, int row, int column);
  void Place_Field_Chooser(int row);
  void Draw_Symbol();
  void Draw_Pattern();
  void Show_Close_Button();
  void Check_Dictionary();
  TTlImportChoices Collect_Choices() const;
  std::string Horizontal_Text(TOV_Units units, double lon, double lat, int spc, int datum, int utm) const;
};

// Shows the wizard on the project; true when boreholes were added.
bool Show_Tallyra_Import_Wizard(Tdm& project, QWidget* owner);
