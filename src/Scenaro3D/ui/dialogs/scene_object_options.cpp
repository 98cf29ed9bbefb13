/*
 * Builds the option forms for true-colour models, fences and slices and for cone and sphere sets,
 * together with the colour filter group that the first three share. A form's constructor only
 * makes and connects controls; Init copies the object's settings into them, and Apply copies them
 * back under the busy cursor, marks the file modified and renders. The forms hold references to
 * their objects, so an object must outlive its form. The position slider of the slice form is the
 * exception to this path, since it changes the slice while it moves.
 */
#include "Scenaro3D/ui/dialogs/slice_adder_box.h"
#include "Scenaro3D/ui/dialogs/scene_object_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/scene_solids.h"
#include "Scenaro3D/slice.h"
#include "Scenaro3D/solid_model.h"
#include "Scenaro3D/ui/dialogs/option_controls.h"
#include "Scenaro3D/ui/dock_form.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "graphics_tables/ui/color_button.h"

namespace scene_object_options_detail {

// Keeps the window title and, for a docked form, the text of its page tab the same. A form that is
// not docked has no tab, so only its title is set.
void set_caption(QWidget* form, TS3DFrm& frame, const QString& caption) {
  form->setWindowTitle(caption);
  if (TDockForm* site = frame.DockSite(); site && site->IsDocked(form))
    site->DockPc->setTabText(site->DockPc->indexOf(form), caption);
}

// The style list and the line width, point size, smoothing and opacity
// edits in one group.
QGroupBox* draw_group(QWidget* parent, TColorDrawControls& controls, const QStringList& styles) {
  auto* group = new QGroupBox("Draw Style", parent);
  auto* layout = new QFormLayout(group);
  controls.StyleCmb = new QComboBox(group);
  controls.StyleCmb->setObjectName("StyleCmb");
  // The order of the styles matters: callers cast the list index straight to TModelType or
  // TFillType, so each entry must stand at the position of its enum value.
  controls.StyleCmb->addItems(styles);
  controls.LineWidthEd = Make_Line_Width_Edit(group);
  controls.PointSizeEd = Make_Point_Size_Edit(group);
  controls.SmoothCmb = new QComboBox(group);
  controls.SmoothCmb->addItems({"Flat", "Smooth"});
  controls.OpacityEd = Make_Opacity_Edit(group);
  layout->addRow("Style", controls.StyleCmb);
  layout->addRow("Line Width", controls.LineWidthEd);
  layout->addRow("Point Size", controls.PointSizeEd);
  layout->addRow("Smoothing", controls.SmoothCmb);
  layout->addRow("Opacity", controls.OpacityEd);
  return group;
}

// Transparency is a fraction in the object and a percentage in the edit, so 0.35 shows as 35.
// Rounding matters here: a product of 28.9999 becomes 29, where a plain cast would give 28.
void fill_draw(TColorDrawControls& c, int style, const T3DBaseGrid& grid) {
  c.StyleCmb->setCurrentIndex(style);
  c.LineWidthEd->setValue(static_cast<int>(std::lround(grid.LineWidth)));
  c.PointSizeEd->setValue(static_cast<int>(std::lround(grid.PtSize)));
  c.SmoothCmb->setCurrentIndex(grid.SmoothFill ? 1 : 0);
  c.OpacityEd->setValue(static_cast<int>(std::lround(grid.Transparency() * 100)));
}

// Smoothing, line width, point size and opacity; the style is the caller's.
void store_draw(const TColorDrawControls& c, T3DBaseGrid& grid) {
  // The inverse of fill_draw. The width and size edits hold whole numbers, so a line width of 2.4
  // is shown as 2 and is 2 in the object after an apply.
  grid.SmoothFill = c.SmoothCmb->currentIndex() == 1;
  grid.LineWidth = static_cast<float>(c.LineWidthEd->value());
  grid.PtSize = static_cast<float>(c.PointSizeEd->value());
  grid.SetTransparency(c.OpacityEd->value() / 100.0);
}

}  // namespace scene_object_options_detail

using scene_object_options_detail::set_caption;

// --- Colour filter ------------------------------------------------------------------------------------------

TColorFilterBox::TColorFilterBox(TS3DFrm& frame, QWidget* parent) : QGroupBox("Filter", parent), m_frame(frame) {
  auto* layout = new QGridLayout(this);
  EnabledCb = new QCheckBox("Enabled", this);
  // Both radio buttons have this box as parent, so Qt makes them exclude each other. That is why
  // Store needs to read only InclusiveRb.
  InclusiveRb = new QRadioButton("Inclusive", this);
  ExclusiveRb = new QRadioButton("Exclusive", this);
  ColorBtn = new TovColorButton(this);
  SelectBtn = new QPushButton("Select", this);
  ToleranceEd = new QSpinBox(this);
  ToleranceEd->setRange(0, 100);
  layout->addWidget(EnabledCb, 0, 0);
  layout->addWidget(InclusiveRb, 0, 1);
  layout->addWidget(ExclusiveRb, 0, 2);
  layout->addWidget(ColorBtn, 1, 0);
  layout->addWidget(SelectBtn, 1, 1);
  layout->addWidget(new QLabel("Tolerance (0..100%)", this), 2, 0, 1, 2);
  layout->addWidget(ToleranceEd, 2, 2);
  connect(EnabledCb, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectClick(); });
}

void TColorFilterBox::Fill(const TSceneColorFilter& filter) {
  EnabledCb->setChecked(filter.ColorFilter);
  (filter.Include ? InclusiveRb : ExclusiveRb)->setChecked(true);
  ColorBtn->Set_Color(filter.SelectColor());
  ToleranceEd->setValue(filter.ToleranceRange);
  // The check box signals only a change of state. When the filter's state equals the one already
  // shown nothing is emitted, so the other controls are brought in line here.
  UpdateEnabled();
}

// Compares before it writes, so that the result tells the caller whether the filter really
// changed. The model and fence forms use it to recompute grid colours only when needed. Settings
// are stored even while the filter is off, so they are kept for when it is turned on again.
bool TColorFilterBox::Store(TSceneColorFilter& filter) const {
  bool changed = false;
  if (filter.ColorFilter != EnabledCb->isChecked()) {
    filter.ColorFilter = EnabledCb->isChecked();
    changed = true;
  }
  if (filter.Include != InclusiveRb->isChecked()) {
    filter.Include = InclusiveRb->isChecked();
    changed = true;
  }
  if (filter.SelectColor() != ColorBtn->Color()) {
    filter.SetSelectColor(ColorBtn->Color());
    changed = true;
  }
  if (filter.ToleranceRange != ToleranceEd->value()) {
    filter.ToleranceRange = ToleranceEd->value();
    changed = true;
  }
  return changed;
}

void TColorFilterBox::UpdateEnabled() {
  const bool on = EnabledCb->isChecked();
  // The list type is spelled out because the pointers are of different classes and a bare brace
  // list could not settle on one common type.
  for (QWidget* w : std::initializer_list<QWidget*>{InclusiveRb, ExclusiveRb, ColorBtn, SelectBtn, ToleranceEd})
    w->setEnabled(on);
}

void TColorFilterBox::SelectClick() {
  TScenePickColor pick = Scene_Pick_Color();
  if (!pick) {
    ShowMessage("Picking a colour from the scene is not available yet.");
    return;
  }
  // The picture is taken before the picker runs, so the user picks from the scene as it was at the
  // click on Select.
  const QImage image = m_frame.GetCurrentScreen();
  TColor colour = 0;
  // Resets the colour on cancel even if the picker had already written something into it.
  if (!pick(this, image, colour)) colour = 0;
  ColorBtn->Set_Color(colour);
}

// --- True-colour model ----------------------------------------------------------------------------------------

TColorModelFrm::TColorModelFrm(TS3DFrm& frame, TSceneTreeItem& item, T3DColorModel& model)
    : TObjectOpsForm(frame, item), Model(model) {
  setObjectName("ColorModelFrm");
  set_caption(this, Frame, QString::fromStdString("Color Model Options - " + item.Text));
  ApplyBtn->setToolTip("Apply changes and redraw the scene.");
  CloseBtn->setToolTip("Apply changes and close.");
  // These entries follow TModelType; Apply casts the chosen index to it.
  Body->addWidget(scene_object_options_detail::draw_group(this, Draw,
                                                          {"Wire Frame", "Solid", "Points", "Hidden", "Voxels"}));
  OutlineCb = new QCheckBox("&Plot Outline", this);
  Body->addWidget(OutlineCb);
  FilterBox = new TColorFilterBox(frame, this);
  Body->addWidget(FilterBox);
  auto* volume_row = new QHBoxLayout;
  VolumeCb = new QCheckBox("Show Volume", this);
  VolumeCb->setToolTip("Shows enclosed volume.");
  VolumeCb->setChecked(true);
  VolumeLbl = new QLabel(this);
  volume_row->addWidget(VolumeCb);
  volume_row->addWidget(VolumeLbl, 1);
  Body->addLayout(volume_row);
  auto* slices = new QGroupBox("Slices", this);
  auto* slice_layout = new QGridLayout(slices);
  SliceOrientCmb = new QComboBox(slices);
  SliceOrientCmb->addItems({"Horizontal", "North-South", "East-West"});
  SliceTb = new QSlider(Qt::Horizontal, slices);
  SliceTb->setRange(0, 100);
  SliceTb->setToolTip("Select the position of the slice.");
  SliceLowLbl = new QLabel(slices);
  SliceHighLbl = new QLabel(slices);
  SliceLocLbl = new QLabel(slices);
  AddBtn = new QPushButton("&Add", slices);
  AddBtn->setToolTip("Add the slice.");
  slice_layout->addWidget(SliceOrientCmb, 0, 0);
  slice_layout->addWidget(SliceLocLbl, 0, 1);
  slice_layout->addWidget(SliceLowLbl, 1, 0);
  slice_layout->addWidget(SliceTb, 1, 1);
  slice_layout->addWidget(SliceHighLbl, 1, 2);
  slice_layout->addWidget(AddBtn, 2, 0);
  Body->addWidget(slices);
  // The handlers are connected last. Setting the check box or the slider range above would
  // otherwise run them while labels they write to are still null.
  connect(VolumeCb, &QCheckBox::toggled, this, [this] { UpdateVolume(); });
  connect(SliceOrientCmb, &QComboBox::currentIndexChanged, this, [this] { UpdateSliceControls(); });
  connect(SliceTb, &QSlider::valueChanged, this, [this] { UpdateSliceControls(); });
  connect(AddBtn, &QPushButton::clicked, this, [this] { AddSlice(); });
}

void TColorModelFrm::Init() {
  // The style list ends with Voxels, so a model type beyond mtVoxels is replaced by mtNone before
  // it is used as an index.
  const int style = Model.ModelType <= mtVoxels ? Model.ModelType : mtNone;
  scene_object_options_detail::fill_draw(Draw, style, Model);
  OutlineCb->setChecked(Model.Outline);
  FilterBox->Fill(Model);
  const double mins[3] = {Model.xmin, Model.ymin, Model.zmin}, maxs[3] = {Model.xmax, Model.ymax, Model.zmax};
  const std::int32_t nodes[3] = {Model.xnodes, Model.ynodes, Model.znodes};
  for (int a = 0; a < 3; ++a) {
    // Distance between neighbouring nodes: 11 nodes from 0 to 50 give 50 / 10 = 5. An axis with a
    // single node gets 0, which avoids a division by zero.
    m_spacing[a] = nodes[a] > 1 ? (maxs[a] - mins[a]) / (nodes[a] - 1) : 0;
    // The step between nodes decides how many decimals the slice location needs to tell two
    // neighbours apart.
    m_decimals[a] = Decimals_For_Range(0, m_spacing[a]);
  }
  UpdateVolume();
  // Must follow the loop above, because the location label is worked out from m_spacing and
  // m_decimals.
  UpdateSliceControls();
}

// Reads the volume from the model only while the box is checked, and then shows it both in the
// label and in the caption. The caption is rebuilt from the item text each time, so an old volume
// never stays in it. A form that is closing is left alone.
void TColorModelFrm::UpdateVolume() {
  if (Closing()) return;
  QString caption = QString::fromStdString("Color Model options - " + Item.Text);
  VolumeLbl->setVisible(VolumeCb->isChecked());
  if (VolumeCb->isChecked()) {
    const double volume = Model.Volume();
    const std::string text = Real_To_Text(Decimals_For_Range_Width(9, 0, volume), volume);
    VolumeLbl->setText(QString::fromStdString(text));
    caption += QString::fromStdString(" - Volume = " + text);
  }
  set_caption(this, Frame, caption);
}

// Orientation 0 horizontal (z), 1 north-south (x), 2 east-west (y).
static int color_model_axis(int orientation) { return orientation == 0 ? 2 : orientation == 1 ? 0 : 1; }

// Maps the slider linearly onto nodes 0 to n - 1 and drops the fraction. With 11 nodes, position
// 55 gives 5.5 and so node 5; position 100 gives node 10, the last one. Only the slider's right
// end reaches the last node.
std::int32_t TColorModelFrm::SliceIndex() const {
  const std::int32_t nodes[3] = {Model.xnodes, Model.ynodes, Model.znodes};
  const std::int32_t n = nodes[color_model_axis(SliceOrientCmb->currentIndex())];
  return static_cast<std::int32_t>(std::trunc(SliceTb->value() * (n - 1) / static_cast<double>(SliceTb->maximum())));
}

// The end labels are indexed by the orientation, but the minimum, spacing and decimals by the axis
// that color_model_axis returns. For North-South that is orientation 1 with axis 0, so the labels
// read West and East and the location is an x coordinate.
void TColorModelFrm::UpdateSliceControls() {
  static const char* const low[3] = {"Base", "West", "South"};
  static const char* const high[3] = {"Top", "East", "North"};
  const int orient = SliceOrientCmb->currentIndex();
  const int axis = color_model_axis(orient);
  const double mins[3] = {Model.xmin, Model.ymin, Model.zmin};
  SliceLowLbl->setText(low[orient]);
  SliceHighLbl->setText(high[orient]);
  // Shows the coordinate of the node, not of the raw slider position, so it agrees with the slice
  // that AddSlice would make. With a minimum of 100, a spacing of 5 and node 5 it reads 125.
  SliceLocLbl->setText(
      QString::fromStdString(Format_Text("%.*f", m_decimals[axis], mins[axis] + SliceIndex() * m_spacing[axis])));
}

TSceneTreeItem* TColorModelFrm::AddSlice() {
  // Same order as the entries of SliceOrientCmb; the two lists must be changed together.
  static const TSliceType types[3] = {stHorz, stNorth, stEast};
  return Add_Slice_Item(Frame, Item, types[SliceOrientCmb->currentIndex()], SliceIndex(),
                        [this](TSceneTreeItem* child) {
                          // The new slice is given the address of the model it cuts, so the model
                          // has to stay alive as long as the slice uses it.
                          return std::make_unique<T3DColorSlice>(tdColorSlice, child->Text, child, &Model);
                        });
}

// Nothing here can stop the apply, so it returns true and a click on Close goes on to close the
// form.
bool TColorModelFrm::Apply() {
  return Busy([this] {
    scene_object_options_detail::store_draw(Draw, Model);
    Model.ModelType = static_cast<TModelType>(Draw.StyleCmb->currentIndex());
    Model.Outline = OutlineCb->isChecked();
    // Node colours depend on the filter, so they are recomputed only when one of its settings
    // changed; this has to come before the render below.
    if (FilterBox->Store(Model)) Model.UpdateGridColors();
    UpdateVolume();
    Frame.FileModified();
    Frame.RebuildFileList();
    Frame.Render();
    return true;
  });
}

// --- True-colour fence ----------------------------------------------------------------------------------------

TColorFenceFrm::TColorFenceFrm(TS3DFrm& frame, TSceneTreeItem& item, T3DVerticalColorGrid& fence)
    : TObjectOpsForm(frame, item), Fence(fence) {
  setObjectName("ColorFenceFrm");
  set_caption(this, Frame, QString::fromStdString("Color Fence Options - " + item.Text));
  ApplyBtn->setToolTip("Apply changes and redraw the scene.");
  CloseBtn->setToolTip("Apply changes and close.");
  // Three styles only, in the order of TFillType, because the index is cast to that type in Apply.
  Body->addWidget(scene_object_options_detail::draw_group(this, Draw, {"Wire Frame", "Solid", "Points"}));
  OutlineGb = new QGroupBox("Outline", this);
  OutlineCb = new QCheckBox("&Plot Outline", OutlineGb);
  (new QVBoxLayout(OutlineGb))->addWidget(OutlineCb);
  Body->addWidget(OutlineGb);
  FilterBox = new TColorFilterBox(frame, this);
  Body->addWidget(FilterBox);
}

void TColorFenceFrm::Init() {
  // A fill type past ftPoints has no entry in the list and is shown as Solid; the next apply then
  // stores it as such.
  scene_object_options_detail::fill_draw(Draw, Fence.FillType <= ftPoints ? Fence.FillType : ftSolid, Fence);
  // Only an object with the key tdFlatGrid offers the outline. For others the group is hidden, and
  // Apply leaves their Outline as it is.
  OutlineGb->setVisible(Fence.Key == tdFlatGrid);
  // Asks isHidden and not isVisible: before the form itself is on screen, isVisible is false for
  // every child, and the check box would not be filled.
  if (!OutlineGb->isHidden()) OutlineCb->setChecked(Fence.Outline);
  FilterBox->Fill(Fence);
}

bool TColorFenceFrm::Apply() {
  return Busy([this] {
    scene_object_options_detail::store_draw(Draw, Fence);
    // Collects changes of fill type and filter, either of which calls for new grid colours. The
    // filter is stored in a statement of its own, so it is written even when the fill type has
    // already set the flag.
    bool changed = false;
    const auto fill = static_cast<TFillType>(Draw.StyleCmb->currentIndex());
    if (Fence.FillType != fill) {
      Fence.FillType = fill;
      changed = true;
    }
    if (!OutlineGb->isHidden()) Fence.Outline = OutlineCb->isChecked();
    if (FilterBox->Store(Fence)) changed = true;
    if (changed) Fence.UpdateGridColors();
    Frame.FileModified();
    Frame.RebuildFileList();
    Frame.Render();
    return true;
  });
}

// --- Colour slice -----------------------------------------------------------------------------------------------

TColorSliceOpsFrm::TColorSliceOpsFrm(TS3DFrm& frame, TSceneTreeItem& item, T3DColorSlice& slice)
    : TObjectOpsForm(frame, item), Slice(slice) {
  setObjectName("ColorSliceOpsFrm");
  set_caption(this, Frame, QString::fromStdString("Color Slice Options - " + item.Text));
  Body->addWidget(scene_object_options_detail::draw_group(this, Draw, {"Wire Frame", "Solid", "Points"}));
  FilterBox = new TColorFilterBox(frame, this);
  Body->addWidget(FilterBox);
  auto* position = new QGroupBox("Position", this);
  auto* position_layout = new QHBoxLayout(position);
  LowLbl = new QLabel(position);
  PositionTb = new QSlider(Qt::Horizontal, position);
  PositionTb->setRange(0, 100);
  HighLbl = new QLabel(position);
  position_layout->addWidget(LowLbl);
  position_layout->addWidget(PositionTb, 1);
  position_layout->addWidget(HighLbl);
  Body->addWidget(position);
  auto* area_row = new QHBoxLayout;
  AreaCb = new QCheckBox("Show Area", this);
  AreaCb->setChecked(true);
  AreaLbl = new QLabel(this);
  area_row->addWidget(AreaCb);
  area_row->addWidget(AreaLbl, 1);
  Body->addLayout(area_row);
  // These changes refresh only the form, such as which edits show and the area text. The style and
  // filter reach the slice in Apply.
  const auto refresh = [this] { UpdateForm(); };
  connect(Draw.StyleCmb, &QComboBox::currentIndexChanged, this, refresh);
  connect(FilterBox->EnabledCb, &QCheckBox::toggled, this, refresh);
  connect(FilterBox->ToleranceEd, &QSpinBox::valueChanged, this, refresh);
  FilterBox->ColorBtn->OnChange = refresh;
  connect(AreaCb, &QCheckBox::toggled, this, refresh);
  connect(PositionTb, &QSlider::valueChanged, this, [this](int p) { PositionMoved(p); });
  // MouseDown tells the frame that a drag is going on. On release the last position is stored
  // while the flag is still set; the flag is then cleared and the scene rendered once more without
  // it.
  connect(PositionTb, &QSlider::sliderPressed, this, [this] { Frame.MouseDown = true; });
  connect(PositionTb, &QSlider::sliderReleased, this, [this] {
    PositionMoved(PositionTb->value());
    Frame.MouseDown = false;
    Frame.Render();
  });
}

void TColorSliceOpsFrm::Init() {
  if (Closing()) return;
  scene_object_options_detail::fill_draw(Draw, Slice.FillType <= ftPoints ? Slice.FillType : ftSolid, Slice);
  FilterBox->Fill(Slice);
  // The slice's own orientation fixes the axis it moves along.
  const T3DSolidModel* model = Slice.ModelParent;
  // Picks the end labels and the node count for the axis the slice moves along. Without a parent
  // model, or with another slice type, the count is 0 and PositionMoved ignores the slider.
  switch (Slice.SliceType()) {
    case stHorz:
      LowLbl->setText("Base");
      HighLbl->setText("Top");
      m_nodes = model ? model->znodes : 0;
      break;
    case stNorth:
      LowLbl->setText("West");
      HighLbl->setText("East");
      m_nodes = model ? model->xnodes : 0;
      break;
    case stEast:
      LowLbl->setText("South");
      HighLbl->setText("North");
      m_nodes = model ? model->ynodes : 0;
      break;
    default:
      m_nodes = 0;
      break;
  }
  UpdateForm();
}

void TColorSliceOpsFrm::UpdateForm() {
  // Line width matters only for wire frames and point size only for points, so each edit is shown
  // with its own style alone.
  Draw.LineWidthEd->setVisible(Draw.StyleCmb->currentIndex() == ftWire);
  Draw.PointSizeEd->setVisible(Draw.StyleCmb->currentIndex() == ftPoints);
  FilterBox->UpdateEnabled();
  // With a single node along the axis the slider rests at its start.
  if (m_nodes > 0 && Slice.SliceIndex() >= 0) {
    // Without the blocker, setting the slider would call PositionMoved and could shift the slice.
    // With 8 nodes, node 1 puts the slider at 14, and 14 * 7 / 100 = 0.98 would be cut to node 0.
    const QSignalBlocker block(PositionTb);
    // The inverse of the mapping in PositionMoved, rounded to a whole percent: node 5 of 11 gives
    // 5 * 100 / 10 = 50.
    PositionTb->setValue(m_nodes > 1 ? static_cast<int>(std::lround(Slice.SliceIndex() * 100.0 / (m_nodes - 1))) : 0);
  }
  AreaLbl->setVisible(AreaCb->isChecked());
  if (AreaCb->isChecked()) {
    const T3DSolidModel* model = Slice.ModelParent;
    // The decimals come from the extent of the parent model's values; a slice without a parent
    // falls back to two.
    const int decimals = model ? Decimals_For_Range_Width(9, model->abs_gmin, model->abs_gmax) : 2;
    AreaLbl->setText(QString::fromStdString(Real_To_Text(decimals, Slice.GetArea())));
  }
}

// Moves the slice while the slider is dragged, without waiting for Apply. Slider percent becomes a
// node index with the fraction dropped: with 21 nodes, position 52 gives 10.4 and so node 10.
void TColorSliceOpsFrm::PositionMoved(int position) {
  if (m_nodes <= 0) return;
  Slice.SetSliceIndex(static_cast<std::int32_t>(std::trunc(position * (m_nodes - 1) / 100.0)));
  // The title is renewed before the caption and the tree row are written, as both take their text
  // from Item.
  Slice.SetTitle();
  set_caption(this, Frame, QString::fromStdString("Color Slice Options - " + Item.Text));
  // The item may have no row in the tree control, hence the test.
  if (QTreeWidgetItem* control = Frame.ControlItem(&Item)) control->setText(0, QString::fromStdString(Item.Text));
  Frame.FileModified();
  Frame.Render();
}

bool TColorSliceOpsFrm::Apply() {
  // The position is not written here, because PositionMoved has already put it into the slice.
  return Busy([this] {
    scene_object_options_detail::store_draw(Draw, Slice);
    Slice.FillType = static_cast<TFillType>(Draw.StyleCmb->currentIndex());
    FilterBox->Store(Slice);
    UpdateForm();
    Frame.FileModified();
    Frame.Render();
    return true;
  });
}

// --- Cones, spheres and oblates ---------------------------------------------------------------------------------

TConeOpsFrm::TConeOpsFrm(TS3DFrm& frame, TSceneTreeItem& item, T3DBase& solids)
    : TObjectOpsForm(frame, item), Solids(solids) {
  setObjectName("ConeOpsFrm");
  // Oblates are tested before spheres, so an object that passes both tests is still named as an
  // oblate.
  const char* caption = dynamic_cast<T3DOblates*>(&solids)   ? "Oblate Sphere Options"
                        : dynamic_cast<T3DSpheres*>(&solids) ? "Sphere Options"
                                                             : "Cone Options";
  set_caption(this, Frame, QString::fromStdString(std::string(caption) + " - " + item.Text));
  auto* style = new QGroupBox("Style", this);
  auto* style_layout = new QHBoxLayout(style);
  WireRb = new QRadioButton("&Wire Frame", style);
  SolidRb = new QRadioButton("Solid &Filled", style);
  style_layout->addWidget(WireRb);
  style_layout->addWidget(SolidRb);
  Body->addWidget(style);
  RadiusGb = new QGroupBox("Base Radius", this);
  RadiusEd = new QDoubleSpinBox(RadiusGb);
  // Values outside 0 to 100 are clamped by the edit, so a larger cone radius is shown, and later
  // stored, as 100.
  RadiusEd->setRange(0, 100);
  RadiusEd->setDecimals(2);
  RadiusEd->setValue(1);
  (new QVBoxLayout(RadiusGb))->addWidget(RadiusEd);
  Body->addWidget(RadiusGb);
  auto* opacity = new QGroupBox("Opacity", this);
  OpacityEd = new QDoubleSpinBox(opacity);
  OpacityEd->setRange(0, 100);
  OpacityEd->setDecimals(2);
  (new QVBoxLayout(opacity))->addWidget(OpacityEd);
  Body->addWidget(opacity);
  const bool cones = dynamic_cast<T3DCones*>(&solids) != nullptr;
  // Only cones have a base radius to edit. For the other solids the group is hidden and the form
  // shrinks to close the gap.
  RadiusGb->setVisible(cones);
  if (!cones) adjustSize();
}

void TConeOpsFrm::Init() {
  // Solids that are neither cones nor spheres keep this default and show as filled. Any fill type
  // other than ftWire also selects the filled button.
  TFillType fill = ftSolid;
  if (auto* cones = dynamic_cast<T3DCones*>(&Solids)) {
    fill = cones->FillType;
    RadiusEd->setValue(cones->Radius);
  } else if (auto* spheres = dynamic_cast<T3DSpheres*>(&Solids)) {
    fill = spheres->FillType;
  }
  (fill == ftWire ? WireRb : SolidRb)->setChecked(true);
  // Unlike the whole percents of the true-colour forms, this edit keeps two decimals, so 0.125
  // shows as 12.50 and goes back as 0.125.
  OpacityEd->setValue(Solids.Transparency() * 100);
}

bool TConeOpsFrm::Apply() {
  return Busy([this] {
    const TFillType fill = WireRb->isChecked() ? ftWire : ftSolid;
    // The same casts as in Init decide where the fill type goes, and the radius is written for
    // cones only. The opacity below belongs to the base class and is set for every kind.
    if (auto* cones = dynamic_cast<T3DCones*>(&Solids)) {
      cones->FillType = fill;
      cones->Radius = RadiusEd->value();
    } else if (auto* spheres = dynamic_cast<T3DSpheres*>(&Solids)) {
      spheres->FillType = fill;
    }
    Solids.SetTransparency(OpacityEd->value() / 100.0);
    Frame.FileModified();
    Frame.Render();
    return true;
  });
}
