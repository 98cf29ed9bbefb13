#pragma once

#include <QDialog>
#include <QWidget>
#include <string>

#include "core/records.h"
#include "plot2d/coord_sys.h"

class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TGPrime;
class TOvDatumBtn;
class TOvSPCZoneBtn;
class TOvUTMZoneBtn;

// One XY coordinate system: longitude/latitude, local, State Plane or UTM
// in feet or metres, with the settings the chosen kind needs (origin, zone,
// datum) shown beneath it.
class TUnitsFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TUnitsFrame(QWidget* parent = nullptr);

  // Checks the button of the unit (none when it is none of the seven kinds).
  void init(const QString& caption, TOV_Units units, double local_lat, double local_lon, int utm_zone, int utm_datum,
            int spc_zone);
  // Shows the settings groups of the checked kind only.
  void updatecontrols();

  // The checked kind; UTM metres when none of the others is checked.
  TOV_Units XYUnits() const;
  int UTMDatum() const;
  int UTMZone() const;
  int SPCZone() const;
  double LCS_Lon() const;
  double LCS_Lat() const;
  // The whole system, depth units left undefined.
  TCoordSys System() const;

  QGroupBox* MainGroup = nullptr;
  QRadioButton* lonlat = nullptr;
  QRadioButton* lcs_feet = nullptr;
  QRadioButton* lcs_meters = nullptr;
  QRadioButton* spc_feet = nullptr;
  QRadioButton* spc_meters = nullptr;
  QRadioButton* utm_feet = nullptr;
  QRadioButton* utm_meters = nullptr;
  QGroupBox* Datum_Group = nullptr;
  TOvDatumBtn* UTM_Datum_Button = nullptr;
  QGroupBox* UTM_Zone_Group = nullptr;
  TOvUTMZoneBtn* UTM_Zone_Button = nullptr;
  QGroupBox* SPC_Group = nullptr;
  TOvSPCZoneBtn* SPC_Zone_Button = nullptr;
  QGroupBox* LCS_Group = nullptr;
  QDoubleSpinBox* local_x = nullptr;  // longitude of the local origin
  QDoubleSpinBox* local_y = nullptr;  // latitude
};

// "2D Diagram Coordinate Conversion Options": the plot's own system (input)
// and the one to convert it into (output), with the plot's extents.
class TCoordCon2D : public QDialog {
  Q_OBJECT
 public:
  explicit TCoordCon2D(QWidget* parent = nullptr);
  // The input frame from the plot's header, the output frame from the
  // output system proposed (the project's).
  void init(const QString& caption, const TGPrime& document, const TCoordSys& proposed, const QString& output_caption,
            const QString& input_caption);

  TUnitsFrame* InputFrame = nullptr;
  TUnitsFrame* OutputFrame = nullptr;
  QLineEdit* X_Min = nullptr;
  QLineEdit* x_max = nullptr;
  QLineEdit* y_min = nullptr;
  QLineEdit* y_max = nullptr;
  QPushButton* Ok_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;
};

// The dialog over the plot; true, with the output system, on OK.
bool Choose_Plot_Coordinate_System(const TGPrime& document, TCoordSys& output);
