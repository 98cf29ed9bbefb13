/*
 * Turns a chosen orientation and track bar node into slices cut across one model axis.
 * SetModelExtent stores the node count, origin and spacing of the three axes, and Refresh derives
 * the bar's range and the captions from them whenever either control changes. The box creates
 * nothing itself: it calls OnAdd, and the handler can read SliceType and SliceIndex and pass them
 * to Add_Model_Slice, which builds the slice under the model's tree item.
 */
#include "Scenaro3D/ui/dialogs/slice_adder_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTreeWidgetItem>

#include <algorithm>

#include "Scenaro3D/slice.h"
#include "Scenaro3D/solid_model.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "core/ranges.h"
#include "core/text_conversions.h"

namespace slice_adder_box_detail {

// Orientation 0 horizontal (z), 1 north-south (x), 2 east-west (y).
int slice_axis(int orientation) { return orientation == 0 ? 2 : orientation == 1 ? 0 : 1; }

}  // namespace slice_adder_box_detail

TSliceAdderBox::TSliceAdderBox(QWidget* parent, const QString& second_caption) : QGroupBox("Slices", parent) {
  auto* layout = new QGridLayout(this);
  SliceOrientCmb = new QComboBox(this);
  SliceOrientCmb->addItems({"Horizontal", "North-South", "East-West"});
  SliceTb = new QSlider(Qt::Horizontal, this);
  SliceLowLbl = new QLabel(this);
  SliceHighLbl = new QLabel(this);
  SliceLocLbl = new QLabel(this);
  AddBtn = new QPushButton("&Add", this);
  AddSecondBtn = new QPushButton(second_caption, this);
  layout->addWidget(SliceOrientCmb, 0, 0);
  layout->addWidget(SliceLocLbl, 0, 1);
  layout->addWidget(SliceLowLbl, 1, 0);
  layout->addWidget(SliceTb, 1, 1);
  layout->addWidget(SliceHighLbl, 1, 2);
  layout->addWidget(AddBtn, 2, 0);
  layout->addWidget(AddSecondBtn, 2, 1);
  // Connected after addItems has already selected entry 0, so construction triggers no Refresh and
  // the captions stay blank until SetModelExtent runs or a control changes.
  connect(SliceOrientCmb, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  connect(SliceTb, &QSlider::valueChanged, this, [this] { Refresh(); });
  connect(AddBtn, &QPushButton::clicked, this, [this] {
    if (OnAdd) OnAdd(false);
  });
  connect(AddSecondBtn, &QPushButton::clicked, this, [this] {
    if (OnAdd) OnAdd(true);
  });
}

void TSliceAdderBox::SetModelExtent(const std::int32_t nodes[3], const double mins[3], const double maxs[3]) {
  for (int a = 0; a < 3; ++a) {
    m_nodes[a] = nodes[a];
    m_mins[a] = mins[a];
    // Nodes sit on both ends of the extent, so 11 nodes from 0 to 50 leave 10 gaps of 5. A single
    // node has no gap and gets 0 instead of a division by zero.
    m_spacing[a] = nodes[a] > 1 ? (maxs[a] - mins[a]) / (nodes[a] - 1) : 0;
    m_decimals[a] = Decimals_For_Range(0, m_spacing[a]);
  }
  Refresh();
}

void TSliceAdderBox::Refresh() {
  static const char* const low[3] = {"Base", "West", "South"};
  static const char* const high[3] = {"Top", "East", "North"};
  // currentIndex is -1 when nothing is selected; the clamp keeps it usable as an index into the
  // three-entry tables.
  const int orient = std::clamp(SliceOrientCmb->currentIndex(), 0, 2);
  const int axis = slice_adder_box_detail::slice_axis(orient);
  SliceLowLbl->setText(low[orient]);
  SliceHighLbl->setText(high[orient]);
  {
    // A shorter axis can force the bar's value down, which would emit valueChanged and enter
    // Refresh again. The location text below is set afterwards, so it already uses the adjusted
    // value: node 40 becomes 9 on an axis of 10 nodes.
    const QSignalBlocker block(SliceTb);
    SliceTb->setRange(0, std::max(0, m_nodes[axis] - 1));
  }
  // Node 3 with a spacing of 5 and a minimum of 100 reads as 115.
  SliceLocLbl->setText(
      QString::fromStdString(Real_To_Text(m_decimals[axis], SliceTb->value() * m_spacing[axis] + m_mins[axis])));
}

TSliceType TSliceAdderBox::SliceType() const {
  // Must stay in the order of the combo entries and of slice_axis.
  static const TSliceType types[3] = {stHorz, stNorth, stEast};
  return types[std::clamp(SliceOrientCmb->currentIndex(), 0, 2)];
}

std::int32_t TSliceAdderBox::SliceIndex() const { return SliceTb->value(); }

void TSliceAdderBox::mousePressEvent(QMouseEvent* event) {
  QGroupBox::mousePressEvent(event);
  if (OnAdd) OnAdd(false);
}

TSceneTreeItem* Add_Slice_Item(TS3DFrm& frame, TSceneTreeItem& item, TSliceType type, std::int32_t index,
                               const std::function<std::unique_ptr<T3DSlice>(TSceneTreeItem* child)>& make) {
  TSceneTreeItem* child = item.AddChild("Slice");
  SetTreeItemCheckBox(*child, true);
  std::unique_ptr<T3DSlice> slice = make(child);
  slice->SetSliceType(type);
  slice->SetSliceIndex(index);
  slice->FillType = ftSolid;
  // The pointer is taken before the move empties the unique_ptr, because SetTitle is called once
  // the slice is attached to its item.
  T3DSlice* made = slice.get();
  child->SetData(std::move(slice));
  made->SetTitle();
  frame.ShowSceneTree();
  if (QTreeWidgetItem* control = frame.ControlItem(&item)) control->setExpanded(true);
  frame.FileModified();
  frame.Render();
  return child;
}

TSceneTreeItem* Add_Model_Slice(TS3DFrm& frame, TSceneTreeItem& item, T3DSolidModel& model, TSliceType type,
                                std::int32_t index) {
  // Capturing the model by reference is enough, as make runs before Add_Slice_Item returns.
  return Add_Slice_Item(frame, item, type, index, [&model](TSceneTreeItem* child) {
    return std::make_unique<T3DSlice>(tdSlice, child->Text, child, &model);
  });
}
