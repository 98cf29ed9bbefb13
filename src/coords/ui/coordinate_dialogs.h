#pragma once

#include <QDialog>
#include <string>

#include "core/records.h"

class QLineEdit;
class QRadioButton;
class QTabWidget;
class TOvDatumBtn;
class TOvMeridianBtn;
class TOvSPCZoneBtn;
class TOvUTMZoneBtn;

// The origin of the local coordinate system (longitude, latitude).
class TfrmLCSOrigin : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmLCSOrigin(QWidget* parent = nullptr);
  void Set_Origin(const xy_type& origin);
  // The edited values (x longitude, y latitude), read in the user's conventions.
  xy_type Origin() const;
  QLineEdit* edtOrigin_Longitude = nullptr;
  QLineEdit* edtOrigin_Latitude = nullptr;
};

// Shows the origin dialog on `origin`; true, with the edited values, on OK.
bool Edit_LCS_Origin(xy_type& origin);

// The project's local origin, which the project database keeps. Installed by
// the project database; nullptr removes it.
struct TProject_Origin_Access {
  xy_type (*get)();
  void (*set)(const xy_type& origin);
};
void Set_Project_Origin_Access(const TProject_Origin_Access* access);
// The origin dialog on the project's origin, stored back on OK. Raises
// EOvError while no project database is connected.
bool Set_LCS_Origin_Dialog();

// Writes the default value text of a Location field of the data dictionary;
// false when the dictionary has no Location table. Installed by the data
// dictionary; nullptr removes it.
using TLocation_Default_Writer = bool (*)(const std::string& field_name, const std::string& value);
void Set_Location_Default_Writer(TLocation_Default_Writer writer);

// The program's default State Plane zone, datum, UTM zone and land-grid
// meridian, range, township and section.
class TfrmDefaultProjectionValues : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmDefaultProjectionValues(QWidget* parent = nullptr);
  // Shows the default values (done when shown).
  void Load_Defaults();
  // Stores the shown values into the defaults and the Location field
  // defaults of the dictionary (done on OK).
  void Store_Defaults();

  QTabWidget* Pages = nullptr;
  TOvMeridianBtn* btnMeridian = nullptr;
  QLineEdit* edtPLS_Range = nullptr;
  QRadioButton* rbWest = nullptr;
  QRadioButton* rbEast = nullptr;
  QLineEdit* edtPLS_Township = nullptr;
  QRadioButton* rbSouth = nullptr;
  QRadioButton* rbNorth = nullptr;
  QLineEdit* edtPLS_Section = nullptr;
  TOvSPCZoneBtn* btnSPC_Zone = nullptr;
  TOvDatumBtn* btnUtm_Datum = nullptr;
  TOvUTMZoneBtn* btnUTM_Zone = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

void Projection_Defaults_Dialog();

// Asks for a reference point (longitude/latitude pair as easting, northing).
class TdlgNorthEast : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgNorthEast(QWidget* parent = nullptr);
  // Shows the values, runs the dialog and reads both edits back on OK; true
  // exactly when both read values are above 0.
  bool Execute(double& east, double& north);
  // The reading half of Execute, for a dialog closed with OK.
  bool Read_Values(double& east, double& north) const;
  void Show_Values(double east, double north);
  QLineEdit* edtEast = nullptr;
  QLineEdit* edtNorth = nullptr;
};
