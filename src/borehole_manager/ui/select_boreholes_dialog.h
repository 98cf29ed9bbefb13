#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "borehole_manager/borehole_selection.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStatusBar;
class TDbConnection;

// The borehole selection dialog: the criteria by which boreholes are
// enabled or disabled, a small map of the boreholes, a summary page and
// the buttons that run the selection. In filter mode every borehole is
// disabled first and those meeting the criteria are enabled; in select
// mode the boreholes inside (or outside) the ranges are enabled (or
// disabled) and the others keep their flag.
class TdlgSelectBoreholes : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgSelectBoreholes(TDbConnection& Conn, QWidget* parent = nullptr);
  ~TdlgSelectBoreholes() override;

  TOVScreenMode ScreenMode() const { return fMode; }
  void SetScreenMode(TOVScreenMode mode);

  // The criteria as the inputs hold them.
  TBoreholeCriteria Criteria() const;

  // --- Inputs -------------------------------------------------------------------------------
  QCheckBox *cbSurface, *cbOptional, *cbVertical, *cbLith, *cbStrat, *cbBitmap, *cbHydro, *cbTData, *cbIData,
      *cbPData, *cbWater;
  QRadioButton *rbRectangle, *rbCircle, *rbPolygon;
  QLineEdit *edEastFrom, *edEastTo, *edNorthFrom, *edNorthTo;
  QLineEdit *edCircleEast, *edCircleNorth, *edRadius;
  QPushButton* btnPolygonTable;
  QLineEdit *edElevFrom, *edElevTo, *edTdFrom, *edTdTo;
  QComboBox *cbxLith, *cbxStrat, *cbxBitmap, *cbxHydro, *cbxTData, *cbxIData, *cbxPData, *cbxAquifer;
  QLineEdit *edTValueFrom, *edTValueTo, *edIValueFrom, *edIValueTo, *edPValueFrom, *edPValueTo;
  QCheckBox *cbTDateFrom, *cbTDateTo, *cbWDateFrom, *cbWDateTo;
  QDateTimeEdit *dtTDateFrom, *dtTDateTo, *dtWDateFrom, *dtWDateTo;
  // Optional-field conditions.
  QComboBox *cbxOptField, *cbxOptOperator;
  QLabel* lblOperator;
  QLineEdit* edOptValue;
  QDateTimeEdit* dtOptValue;
  QGroupBox* grpOptBool;
  QRadioButton *rbOptTrue, *rbOptFalse;
  QPushButton *btnOptAdd, *btnOptRemove, *btnOptClear;
  QListWidget* lstConditions;
  // Pages, map and results.
  QStackedWidget* Pages;
  QWidget *pgRectangle, *pgCircle, *pgPolygon, *pgOptional, *pgVertical, *pgLith, *pgStrat, *pgBitmap, *pgHydro,
      *pgTData, *pgIData, *pgPData, *pgWater, *pgSummary;
  QPlainTextEdit* memSummary;
  QLabel* BoreMap;
  QCheckBox *cbShowEnabled, *cbShowDisabled;
  QGroupBox *grpUpdates, *grpSelection;
  QRadioButton *rbInside, *rbOutside, *rbEnables, *rbDisables;
  QPushButton *btnOk, *btnApply, *btnCancel, *btnShowSummary, *btnSQL, *btnEnableAll, *btnDisableAll;
  QStatusBar* StatusBar;

  // --- Behaviour ----------------------------------------------------------------------------
  void btnShowSummaryClick();
  void btnSQLClick();
  // Builds and runs the statement; false when the dialog should stay open
  // because there were no criteria.
  bool Run_Selection();
  void bbtnOkClick();
  void btnApplyClick();
  void btnOptAddClick();
  void LoadOptFields();
  void PlotPoints();
  // The map's world point of a pixel, and the pixel of a world point.
  void Pixel_To_World(int px, int py, double& x, double& y) const;
  // A click on the map: the right button shows the position, any other
  // finds the nearest borehole and moves the pointer onto it.
  void BoreMapImageMouseUp(Qt::MouseButton button, int px, int py);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TOptField {
    std::string Name, Caption, Type;
  };
  TDbConnection& fConn;
  bool isCreating = true;
  TOVScreenMode fMode = ovsmFilter;
  double x_min = 0, x_max = 100, y_min = 0, y_max = 100, x_range = 100, y_range = 100;
  std::vector<TOptField> fOptFields;
  std::vector<TOptFieldCondition> fConditions;

  void Build();
  QWidget* Range_Page(const char* caption, QLineEdit*& from1, QLineEdit*& to1, const char* caption2,
                      QLineEdit** from2, QLineEdit** to2);
  QWidget* Type_Page(const char* caption, QComboBox*& list);
  void Fill_Inputs();
  void Fill_Type_List(QComboBox* list, const std::string& sql);
  void Wire_Criteria();
  void Show_Criterion_Page(QWidget* page);
  void Surface_Page();
  void OptField_Changed();
  void Data_Type_Chosen(QComboBox* list, const char* table, const char* type_column, QLineEdit* from,
                        QLineEdit* to);
  bool Check_Number(QLineEdit* edit);
};
