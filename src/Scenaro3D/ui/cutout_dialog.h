#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

#include "Scenaro3D/scene_xml_values.h"

class QGroupBox;
class QLabel;
class QPainter;
class QRadioButton;
class QSpinBox;
class T3DBaseGrid;
class T3DCutout;
class TSceneTreeItem;

enum TCutoutAxis { aX, aY, aZ };

// A draggable handle on the cutout schematic: one per axis, moved along
// the edge of the model box that its axis runs on.
class TCircle {
 public:
  TCircle(QPoint at, TCutoutAxis axis);
  QPoint XY;
  TCutoutAxis Axis;
  // Pixel bounds of the travel (the edge the handle runs on).
  QPoint Min, Max;
  QString Title;
  QColor Color;

  // Moves to the mouse within the travel: the Y handle runs at 45 degrees.
  void Drag(QPoint mouse);
  void Draw(QPainter& canvas) const;
  bool PtInside(QPoint p) const;
};

// "Cutout": chooses the corner, the level and the three cut-off node
// positions of one cutout on an oblique sketch of its model box, and writes
// them into the cutout on Apply. Modeless; it frees itself when closed.
class TCutoutFrm : public QDialog {
  Q_OBJECT

 public:
  enum TModelType { mtGrid, mtSolid };

  // `applied` runs after Apply has stored the record (the frame marks the
  // scene modified and redraws).
  TCutoutFrm(QWidget* owner, T3DCutout& cutout, TSceneTreeItem* item, std::function<void()> applied);
  ~TCutoutFrm() override;

  // --- State shown to the user ---------------------------------------------
  TModelType ModelType = mtGrid;
  TCutout cut;
  std::int32_t pX = 0, pY = 0, pZ = 0;
  std::array<std::int32_t, 3> Highest{0, 0, 0};
  QRect rFront, rBack;
  int offset = 0, margin = 0;
  double scale = 1;
  std::array<TCircle*, 3> Handles{nullptr, nullptr, nullptr};
  TSceneTreeItem* Item() const { return m_item; }

  // --- Controls -------------------------------------------------------------
  QWidget* Display = nullptr;
  QGroupBox* QuadRg = nullptr;
  QGroupBox* LevelRg = nullptr;
  std::array<QRadioButton*, 4> QuadButtons{};
  std::array<QRadioButton*, 2> LevelButtons{};
  std::array<QSpinBox*, 3> CutEds{};  // XCutEd, YCutEd, ZCutEd
  std::array<QLabel*, 3> MinLabels{}, MaxLabels{}, CutLabels{};

  // Apply ("&Apply"): the record from the corner, level and cut-offs.
  void Apply();
  // Handle placement and form refresh, also after a corner or level change.
  void PlaceHandles();
  void RefreshForm(bool from_edits);
  // Mouse handling of the sketch (pixel coordinates of Display).
  void DisplayMouseDown(QPoint p);
  void DisplayMouseMove(QPoint p, bool shift);
  void DisplayMouseUp(QPoint p);
  void PaintDisplay(QPainter& canvas) const;
  int Quadrant() const;
  int Level() const;

 private:
  void layout_schematic();
  int level_height(const QRect& r) const;
  std::int32_t index_from_handle(TCutoutAxis axis) const;
  QPoint cut_corner() const;
  std::int32_t nodes(int axis) const;

  T3DCutout* m_cutout = nullptr;
  T3DBaseGrid* m_grid = nullptr;
  TSceneTreeItem* m_item = nullptr;
  std::function<void()> m_applied;
  double m_min[3] = {0, 0, 0}, m_half[3] = {0, 0, 0}, m_range[3] = {0, 0, 0};
  TCircle* m_dragging = nullptr;
  bool available = false;
  bool Updating = false;
  bool ArrowChange = false;
};

// The tree item a per-object option window is showing (a property of the
// window), so that deleting the item can close its windows first.
inline constexpr const char* Scene_Item_Property = "ov_scene_item";
