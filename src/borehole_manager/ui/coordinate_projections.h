#pragma once

#include <QGroupBox>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QWidget;
class TDbQuery;
class TOvDatumBtn;
class TOvMeridianBtn;
class TOvSPCZoneBtn;
class TOvUTMZoneBtn;

// The "Other Coordinate Projections" of the Location page: the current
// borehole's position as longitude/latitude, local coordinates, land grid,
// State Plane and UTM, each on its page with buttons that compute the collar
// Easting/Northing from it or it from the collar. Every control edits a
// field of the Location record (dm->qLocData). Changes are left pending in
// the record (edit state) like the page's other edits, so that Escape can
// still cancel them; a conversion posts first. While the controls are
// filled from the record nothing is written back.
class TCoordProjections : public QGroupBox {
  Q_OBJECT
 public:
  explicit TCoordProjections(QWidget* parent = nullptr);

  // Fills every control from the record (cleared without one).
  void Fill();
  // Fills the degree editors of the visible longitude/latitude sub-page.
  void Fill_Degrees();
  bool Setting() const { return fSettingCoordCtrls; }

  // --- Conversions (each runs its checks and question first) -------------
  void DD_To_Collar();
  void LCS_To_Collar();
  void PLS_To_Collar();
  void SPC_To_Collar();
  void UTM_To_Collar();
  void Collar_To_DD();
  void Collar_To_LCS();
  void Collar_To_PLS();
  void Collar_To_SPC();
  void Collar_To_UTM();
  void Set_Local_Origin();

  QTabWidget* Pages = nullptr;

  // Lon/Lat
  QRadioButton* rbDecimalDegrees = nullptr;
  QRadioButton* rbDegreesMinutes = nullptr;
  QRadioButton* rbDegreesMinutesSeconds = nullptr;
  QStackedWidget* LonLatPages = nullptr;  // 0 decimal, 1 degrees and minutes, 2 with seconds
  QLineEdit* edtDD_Lon = nullptr;
  QLineEdit* edtDD_Lat = nullptr;
  QLineEdit* edtDM_LonDeg = nullptr;
  QLineEdit* edtDM_LonMin = nullptr;
  QLineEdit* edtDM_LatDeg = nullptr;
  QLineEdit* edtDM_LatMin = nullptr;
  QLineEdit* edtDMS_LonDeg = nullptr;
  QLineEdit* edtDMS_LonMin = nullptr;
  QLineEdit* edtDMS_LonSec = nullptr;
  QLineEdit* edtDMS_LatDeg = nullptr;
  QLineEdit* edtDMS_LatMin = nullptr;
  QLineEdit* edtDMS_LatSec = nullptr;

  // Local
  QLineEdit* edtLCS_X = nullptr;
  QLineEdit* edtLCS_Y = nullptr;
  QComboBox* cbxLCS_Unit = nullptr;
  QPushButton* btnSetLocalOrigin = nullptr;

  // PLSS
  TOvMeridianBtn* btnMeridian = nullptr;
  QLineEdit* edtRange = nullptr;
  QRadioButton* rbWest = nullptr;
  QRadioButton* rbEast = nullptr;
  QLineEdit* edtTownship = nullptr;
  QRadioButton* rbSouth = nullptr;
  QRadioButton* rbNorth = nullptr;
  QLineEdit* edtSection = nullptr;
  QRadioButton* rbOffsetBased = nullptr;
  QRadioButton* rbQuarterBased = nullptr;
  QStackedWidget* DescriptionPages = nullptr;  // 0 "Offset", 1 "Quarter"
  QLineEdit* edtXOffset = nullptr;
  QLineEdit* edtYOffset = nullptr;
  QRadioButton* rbFWL = nullptr;
  QRadioButton* rbFEL = nullptr;
  QRadioButton* rbFSL = nullptr;
  QRadioButton* rbFNL = nullptr;
  QLineEdit* edtDescription = nullptr;

  // State Plane
  QLineEdit* edtSPC_X = nullptr;
  QLineEdit* edtSPC_Y = nullptr;
  QComboBox* cbxSPC_Unit = nullptr;
  TOvSPCZoneBtn* btnSPC_Zone = nullptr;

  // UTM
  TOvDatumBtn* btnUTM_Datum = nullptr;
  TOvUTMZoneBtn* btnUTM_Zone = nullptr;
  QLineEdit* edtUTM_X = nullptr;
  QLineEdit* edtUTM_Y = nullptr;
  QComboBox* cbxUTM_Unit = nullptr;

  // "To Easting/Northing" and "From Easting/Northing" of each page, in page
  // order (Lon/Lat, Local, PLSS, State Plane, UTM).
  std::vector<QPushButton*> ToButtons;
  std::vector<QPushButton*> FromButtons;

  // The editors bound to one field each.
  struct TBoundEdit {
    QLineEdit* Edit = nullptr;
    std::string Field;
    char Kind = 'r';  // 'r' real, 'i' whole number, 't' text
  };
  const std::vector<TBoundEdit>& Bound_Edits() const { return fBound; }

 signals:
  // The record's Easting/Northing or other fields were written by a
  // conversion; the page shows them again.
  void recordChanged();

 private:
  bool fSettingCoordCtrls = false;
  std::vector<TBoundEdit> fBound;

  QWidget* Build_LonLat_Page();
  QWidget* Build_Local_Page();
  QWidget* Build_PLSS_Page();
  QWidget* Build_SPC_Page();
  QWidget* Build_UTM_Page();
  QWidget* Conversion_Buttons(void (TCoordProjections::*to)(), void (TCoordProjections::*from)());
  QLineEdit* Bound_Edit(QWidget* parent, const char* field, char kind);
  void Store_Bound(const TBoundEdit& bound);
  void Store_Degrees(bool longitude, bool with_seconds);

  // Change handlers of the controls.
  void Write_Integer(const char* field, int value);
  void Write_Boolean(const char* field, bool value);
  void Range_Edited(QLineEdit* edit, QRadioButton* negative, QRadioButton* positive, const char* field);
  void Direction_Clicked(QLineEdit* edit, bool negative, const char* field);
  void Description_Kind(bool offsets);

  // The checks and questions around the conversions.
  TDbQuery* Record() const;
  bool Post_Record();
  bool Require(bool present, const char* message, QWidget* focus);
  bool Confirm_Collar_Overwrite();
  bool Confirm_Projection_Overwrite(const char* name, bool asked);
  void Run(void (*conversion)(TDbQuery&));
};
