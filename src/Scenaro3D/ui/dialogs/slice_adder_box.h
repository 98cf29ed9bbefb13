#pragma once

#include <QGroupBox>

#include <cstdint>
#include <functional>
#include <memory>

#include "Scenaro3D/scene_types.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class T3DSlice;
class T3DSolidModel;
class TS3DFrm;
class TSceneTreeItem;

// "Slices": adds slices through a block model or iso-surface from its
// options window. The orientation list ("Horizontal", "North-South",
// "East-West") chooses the axis, the track bar a node along it; "&Add" and
// the second button (which also changes the model's draw style) add one,
// as does a click on the group's background.
class TSliceAdderBox : public QGroupBox {
  Q_OBJECT
 public:
  TSliceAdderBox(QWidget* parent, const QString& second_caption);
  QComboBox* SliceOrientCmb = nullptr;
  QSlider* SliceTb = nullptr;
  QLabel* SliceLocLbl = nullptr;
  QLabel* SliceLowLbl = nullptr;
  QLabel* SliceHighLbl = nullptr;
  QPushButton* AddBtn = nullptr;
  QPushButton* AddSecondBtn = nullptr;
  // Told with false for "&Add" (and a background click), true for the second
  // button.
  std::function<void(bool second)> OnAdd;

  // The model's nodes and extent along x, y and z.
  void SetModelExtent(const std::int32_t nodes[3], const double mins[3], const double maxs[3]);
  // The track bar's range and the captions for the chosen orientation.
  void Refresh();
  TSliceType SliceType() const;
  std::int32_t SliceIndex() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::int32_t m_nodes[3] = {1, 1, 1};
  double m_mins[3] = {0, 0, 0};
  double m_spacing[3] = {0, 0, 0};
  int m_decimals[3] = {0, 0, 0};
};

// A new slice under a model's tree item `item`, made by `make` for its new
// child item: checked, of the type and index, with solid fill and its title;
// the item is expanded, the scene marked modified and redrawn. The new item.
TSceneTreeItem* Add_Slice_Item(TS3DFrm& frame, TSceneTreeItem& item, TSliceType type, std::int32_t index,
                               const std::function<std::unique_ptr<T3DSlice>(TSceneTreeItem* child)>& make);
// The same with a plain slice of `model`.
TSceneTreeItem* Add_Model_Slice(TS3DFrm& frame, TSceneTreeItem& item, T3DSolidModel& model, TSliceType type,
                                std::int32_t index);
