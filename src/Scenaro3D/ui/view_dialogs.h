#pragma once

#include <QWidget>

#include <array>

#include "Scenaro3D/scene_world.h"

class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class TS3DFrm;

// "Custom View Settings": the view from a compass bearing and an angle
// above the horizon. Docked beside the viewer; it frees itself when closed.
class TCustomViewFrm : public QWidget {
  Q_OBJECT

 public:
  explicit TCustomViewFrm(TS3DFrm& frame);
  QSpinBox* BearingSpEd = nullptr;
  QSpinBox* HorizonSpEd = nullptr;
  // Sets the frame's view to the two angles and redraws.
  void Apply();

 private:
  TS3DFrm& m_frame;
};

// "Dimensions": the scene's world extents and vertical exaggeration, with
// the centre of each axis, and on a second page the scene's coordinate
// system; Apply stores the system even when it refuses the extents.
// Docked beside the viewer; frees itself on close.
class TDimensionDlg : public QWidget {
  Q_OBJECT

 public:
  explicit TDimensionDlg(TS3DFrm& frame);
  // Minimum and maximum edits of easting, northing and elevation, then the
  // exaggeration; the centre edits X, Y, Z.
  std::array<QLineEdit*, 6> ExtentEds{};
  QLineEdit* VertExagEd = nullptr;
  std::array<QLineEdit*, 3> CenterEds{};
  // The extents as the dialog opened with them.
  TWorldDim OpenDim;
  // The pages "Dimensions" and "Units" (the scene's coordinate system).
  class QTabWidget* Pages = nullptr;
  class TDimensionUnitsPage* UnitsPage = nullptr;
  void ShowUnitsPage();
  // Checks and stores the extents; false (frame unchanged) after warning.
  bool Apply();
  // The helper actions of the page: symmetric about the entered centres,
  // back to the extents at opening, and a fit that recomputes the
  // exaggeration.
  void AdjustDimensions();
  void ResetDefaults();
  bool StretchFit();

 private:
  void fill(const TWorldDim& dim);
  // The entered extents; false after the warning (focus on the bad edit).
  bool read_checked(TWorldDim& dim);
  TS3DFrm& m_frame;
};
