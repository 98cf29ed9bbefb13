#pragma once

#include <QWidget>

#include <array>

#include "Scenaro3D/scene_document.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class TOvDatumBtn;
class TOvSPCZoneBtn;
class TOvUTMZoneBtn;

// The "Units" page of the Dimensions dialog: the scene's coordinate system.
// One panel per kind of XY coordinates (unknown, local, State Plane, UTM);
// the chosen panel is yellow and shows its controls, the others are white
// and folded to their radio button. Below, the unit of elevations.
class TDimensionUnitsPage : public QWidget {
  Q_OBJECT

 public:
  enum TKind { ckUnknown, ckLocal, ckStatePlane, ckUTM };

  TDimensionUnitsPage(const TSceneCoordinates& system, QWidget* parent);
  // Shows the system in the controls.
  void Show_System(const TSceneCoordinates& system);
  // The system as the controls say; the elevation unit stays as it was when
  // no entry is selected.
  TSceneCoordinates Chosen(const TSceneCoordinates& current) const;
  void Choose(TKind kind);
  TKind Kind() const { return m_kind; }

  std::array<QRadioButton*, 4> KindRbs{};
  std::array<QFrame*, 4> Panels{};
  // "Feet" / "Meters" of the local, State Plane and UTM panels.
  std::array<QComboBox*, 4> XYUnitsCbs{};
  TOvDatumBtn* DatumBtn = nullptr;
  TOvUTMZoneBtn* UTMZoneBtn = nullptr;
  TOvSPCZoneBtn* SPCZoneBtn = nullptr;
  QLineEdit* EastingEd = nullptr;
  QLineEdit* NorthingEd = nullptr;
  QComboBox* ElevationUnitsCb = nullptr;

 private:
  std::array<QWidget*, 4> m_details{};
  TKind m_kind = ckUnknown;
};
