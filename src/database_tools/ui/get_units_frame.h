#pragma once

#include <QWidget>
#include <string>

#include "coords/units.h"
#include "core/records.h"
#include "database/project_data_copy.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class TOvDatumBtn;
class TOvSPCZoneBtn;
class TOvUTMZoneBtn;

// The project units frame: how a project's coordinates are stored (local,
// State Plane or UTM, with units and origin, zone or datum), the vertical
// units of elevations and depths, and the units of output.
class TFGetUnits : public QWidget {
  Q_OBJECT
 public:
  explicit TFGetUnits(QWidget* parent = nullptr);

  // The buttons take the program's defaults.
  void Initialize();

  // Units_Undefined while no system is chosen; writing a system's Feet or
  // Meters value selects it, any other value changes nothing.
  TOV_Units CoordType() const;
  void SetCoordType(TOV_Units value);
  TOV_Units zUnits() const;
  // Feet for Linear_Feet, Meters for anything else.
  void SetzUnits(TOV_Units value);
  TOV_Units zOutUnits() const;
  TOV_Units OutUnits() const;
  xy_type LCS_Origin() const;
  void SetLCS_Origin(const xy_type& value);
  int SPC_Zone() const;
  void SetSPC_Zone(int value);
  int UTM_Datum() const;
  void SetUTM_Datum(int value);
  int UTM_Zone() const;
  void SetUTM_Zone(int value);

  // Shown in red in the confirmation when not empty.
  std::string ExtraWarning;

  // Shows the chosen system's page and rebuilds the output list; raises
  // EOvError "Invalid Coordinate System" while none is chosen.
  void rbUnitSystemClick();
  void SetOutput();
  // The Location mapping of an older template onto the chosen system.
  TDefaultList MakeDefaultList(const TProviderSupp& ProviderSupp) const;
  // The confirmation text and the question; true on Yes.
  std::string Confirmation_Html() const;
  bool VerifyUnitsChoice() const;

  QRadioButton* rbLCS = nullptr;
  QRadioButton* rbSPC = nullptr;
  QRadioButton* rbUTM = nullptr;
  QStackedWidget* pcUnits = nullptr;
  QLineEdit* edtLongitude = nullptr;
  QLineEdit* edtLatitude = nullptr;
  QComboBox* cbLCS_Units = nullptr;
  QComboBox* cbSPC_Units = nullptr;
  QComboBox* cbUTM_Units = nullptr;
  QComboBox* cbVertical_Units = nullptr;
  QComboBox* cbOuputUnits = nullptr;
  TOvSPCZoneBtn* btnSPC_Zone = nullptr;
  TOvDatumBtn* btnDatum = nullptr;
  TOvUTMZoneBtn* btnUTM_Zone = nullptr;

 private:
  QComboBox* System_Units() const;
  std::string System_Detail() const;
};
