#pragma once

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "Scenaro3D/scene_vectors.h"

class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;
class TTextEditorFrame;

// The 3D length, the azimuth from the first point to the second and the dip
// (90 or -90 when they lie on one vertical, negative when the second point
// is lower) of a pair of map points (easting, northing, elevation).
void Digitized_Pair_Measures(const TVector3& first, const TVector3& second, double& length, double& azimuth,
                             double& dip);

// "Digitize": the window that collects what the user picks on the scene
// with the mouse, one text line per picked point ("Points") or per pair of
// points ("Distance/Bearing/Dip"). Beside the text it keeps the picked
// geometry, so the collection can also be saved as ESRI shapefiles: the
// points as a PointZ layer, the pairs as two-point PolyLineZ records.
//
// One window at a time per viewer; it frees itself when closed and the
// viewer switches digitising off when it goes.
class TS3DDigitizeFrm : public QWidget {
  Q_OBJECT

 public:
  // `report_name` is offered when asking to save the text; the save
  // dialogs start in `initial_dir`.
  TS3DDigitizeFrm(QWidget* owner, const std::string& report_name, const std::string& initial_dir);

  // Appends a text line, only while "Digitize" is pressed (with "Pause"
  // pressed the line is dropped). False when dropped.
  bool Add(const std::string& line);
  // The same, remembering the picked point or pair with its line.
  bool AddPoint(const TVector3& point, const std::string& line);
  bool AddSegment(const TVector3& first, const TVector3& second, const std::string& line);

  int Decimals() const;
  bool PointMode() const;
  bool Paused() const;
  void SetPaused(bool paused);
  void SetPointMode(bool points);
  // "Digitize" in the mode "Points"; else which point of a pair comes next.
  void UpdateCaption(int index);

  const std::vector<TVector3>& Points() const { return m_points; }
  const std::vector<std::pair<TVector3, TVector3>>& Segments() const { return m_segments; }

  // Writes the collected points to <base>.shp (PointZ, fields X, Y, Z) and
  // the pairs to <base>.shp (PolyLineZ, fields LENGTH, AZIMUTH, DIP); with
  // both written the layers are <base>_points and <base>_lines. The number
  // of files written (0 when nothing was collected). Raises on a write
  // failure; older files of a name are replaced only by a complete write.
  int SaveShapes(const std::string& folder, const std::string& layer, bool points = true,
                 bool segments = true) const;
  // Asks for the layers, folder and layer name ("Export 3D Shape") and
  // writes them; false when nothing was written (said why).
  bool Save_Shapes_Execute();

  TTextEditorFrame* Editor = nullptr;
  QToolButton* DigitizeBtn = nullptr;
  QToolButton* PauseBtn = nullptr;
  QSpinBox* DecimalsSpEd = nullptr;
  QComboBox* ModeCb = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool accepting() const;
  std::vector<TVector3> m_points;
  std::vector<std::pair<TVector3, TVector3>> m_segments;
  std::string m_initial_dir;
};
