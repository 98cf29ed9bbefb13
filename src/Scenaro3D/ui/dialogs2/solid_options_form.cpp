/*
 * Runs the options window of a solid model: colouring, draw style, value range, filter, volume and
 * the adding of slices. Fill loads the model into the controls and into m_colours, a working copy
 * of the colour scheme; Refresh adapts the window to the current choices; Apply validates the
 * range, stores the settings and recolours the model if needed. Choosing colour options changes
 * the working copy until Apply stores it, while adding a slice acts on the scene at once.
 */
#include "Scenaro3D/ui/dialogs2/solid_options_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "Scenaro3D/solid_model.h"
#include "Scenaro3D/ui/dialogs/grid_color_choice.h"
#include "Scenaro3D/ui/dialogs/option_controls.h"
#include "Scenaro3D/ui/dialogs/slice_adder_box.h"
#include "Scenaro3D/ui/dialogs2/docked_once.h"
#include "Scenaro3D/ui/dialogs2/model_draw_controls.h"
#include "Scenaro3D/ui/dialogs2/screen_object_controls.h"
#include "graphics_tables/ui/color_button.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "core/message_boxes.h"

namespace solid_options_form_detail {

// The wide range replaces the spin box default of 0 to 99.99, which would clamp most model values.
// Values are rounded to six decimals.
QDoubleSpinBox* solid_value_edit(QWidget* parent) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setRange(-1e30, 1e30);
  edit->setDecimals(6);
  return edit;
}

// These five schemes share the one list entry "Continuous"; which of them is meant is remembered
// in m_last_continuous.
bool continuous_type(TColorType type) {
  return type == gcColorTable || type == gcContinuous || type == gcMinMax || type == gcMinMidMax || type == gcLogical;
}

// The colour list: "Solid", "Continuous", "Lithology Table", "Stratigraphy Table".
int colour_entry(TColorType type) {
  // So gcMinMax and gcLogical both give entry 1. A type without an entry of its own falls through
  // to 0, "Solid".
  if (continuous_type(type)) return 1;
  if (type == gcLithology) return 2;
  if (type == gcStratigraphy) return 3;
  return 0;
}

}  // namespace solid_options_form_detail

TModelOpsFrm::TModelOpsFrm(TS3DFrm& frame, T3DSolidModel& model)
    : QWidget(nullptr), m_frame(frame), m_model(model), m_colours(std::make_unique<TGridColorChoice>()) {
  using namespace solid_options_form_detail;
  setWindowTitle("Solid Model Options");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  ColorCb = new QComboBox(this);
  ColorCb->addItems({"Solid", "Continuous", "Lithology Table", "Stratigraphy Table"});
  form->addRow("Color", ColorCb);
  FillColorBtn = new TovColorButton(this);
  form->addRow("Solid Color", FillColorBtn);
  ColorOptionsBtn = new QPushButton("Color Options", this);
  form->addRow(ColorOptionsBtn);
  // The order must match TModelType, since the list index is cast to and from it.
  const TModelDrawRows draw =
      Add_Model_Draw_Rows(this, form, {"Wire Frame", "Solid", "Points", "Hidden", "Voxels"});
  DrawStyleCb = draw.DrawStyleCb;
  LineWidthEd = draw.LineWidthEd;
  PointSizeEd = draw.PointSizeEd;
  SmoothCb = draw.SmoothCb;
  OpacityEd = draw.OpacityEd;
  layout->addLayout(form);

  RangeGb = new QGroupBox("Range", this);
  auto* range = new QFormLayout(RangeGb);
  MinimumEd = solid_value_edit(RangeGb);
  MaximumEd = solid_value_edit(RangeGb);
  range->addRow("Minimum:", MinimumEd);
  range->addRow("Maximum:", MaximumEd);
  layout->addWidget(RangeGb);

  FilterGb = new TValueFilterBox(this, 10000, false);
  FilterGb->OnBarMoved = [this] { Refresh(); };
  // These point into the filter box, so Refresh and Apply read the same edits the user sees there.
  LowEd = FilterGb->LowEd;
  HighEd = FilterGb->HighEd;
  LowTb = FilterGb->LowTb;
  HighTb = FilterGb->HighTb;
  FilterMinLbl = FilterGb->MinLbl;
  FilterMaxLbl = FilterGb->MaxLbl;
  layout->addWidget(FilterGb);

  OutlineCb = new QCheckBox("&Plot Outline", this);
  ShowVolumeCb = new QCheckBox("Show Volume", this);
  VolumeLbl = new QLabel(this);
  layout->addWidget(OutlineCb);
  layout->addWidget(ShowVolumeCb);
  layout->addWidget(VolumeLbl);
  SlicesGb = new TSliceAdderBox(this, "&Add + Set Style to Point");
  SlicesGb->OnAdd = [this](bool points) { AddSlice(points); };
  layout->addWidget(SlicesGb);
  auto* buttons = Make_Apply_Close_Row(this, ApplyBtn, CloseBtn);
  InfoBtn = new QPushButton("&Info", this);
  // Index 0 puts the button to the left of Apply and Close.
  buttons->insertWidget(0, InfoBtn);
  layout->addLayout(buttons);

  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
  connect(ColorOptionsBtn, &QPushButton::clicked, this, [this] { ColorOptionsClick(); });
  connect(InfoBtn, &QPushButton::clicked, this, [this] { m_model.ModelReport(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] {
    // When Apply refuses the range, the window stays open for the user to correct it.
    if (Apply()) close();
  });
  // A new choice in these lists changes just the window; the model gets it with Apply.
  for (QComboBox* list : {ColorCb, DrawStyleCb, SmoothCb})
    connect(list, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  connect(FilterGb, &QGroupBox::toggled, this, [this] { Refresh(); });
  connect(ShowVolumeCb, &QCheckBox::toggled, this, [this] { Refresh(); });
  Fill();
}

// Defaulted here, where TGridColorChoice is a complete type, as destroying the pointer to it
// requires.
TModelOpsFrm::~TModelOpsFrm() = default;

void TModelOpsFrm::Fill() {
  using namespace solid_options_form_detail;
  // The colour copy and m_last_continuous have to be ready first: setting the lists below can
  // trigger Refresh, which builds the button caption from both.
  m_colours->Load(m_model);
  // A model coloured in another way starts with gcMinMax should the user switch to "Continuous".
  m_last_continuous = continuous_type(m_model.ColorType) ? m_model.ColorType : gcMinMax;
  FillColorBtn->Set_Color(RGBAFloatToColor(m_model.FillColor));
  ColorCb->setCurrentIndex(colour_entry(m_model.ColorType));
  // A type past mtVoxels is shown as entry 3, "Hidden".
  DrawStyleCb->setCurrentIndex(m_model.ModelType <= mtVoxels ? static_cast<int>(m_model.ModelType) : 3);
  LineWidthEd->setValue(m_model.LineWidth);
  PointSizeEd->setValue(static_cast<int>(m_model.PtSize));
  SmoothCb->setCurrentIndex(m_model.SmoothFill ? 1 : 0);
  OpacityEd->setValue(static_cast<int>(std::lround(m_model.Transparency() * 100)));
  // gmin and gmax are the range the user may edit. The filter below works within abs_gmin and
  // abs_gmax, which Apply compares against but does not set from the edits.
  MinimumEd->setValue(m_model.gmin);
  MaximumEd->setValue(m_model.gmax);
  FilterGb->SetValueRange(m_model.abs_gmin, m_model.abs_grange);
  FilterGb->SetValues(m_model.MinFilter, m_model.MaxFilter);
  // A model whose values are all but equal has nothing to filter. The disabled box makes Refresh
  // compute the unfiltered volume and makes Apply leave the stored filter untouched.
  const bool flat = std::fabs(m_model.grange) <= 1e-100;
  FilterGb->setEnabled(!flat);
  if (!flat) FilterGb->setChecked(m_model.Filter);
  FilterMinLbl->setText(QString::number(m_model.abs_gmin, 'g', 6));
  FilterMaxLbl->setText(QString::number(m_model.abs_gmax, 'g', 6));
  OutlineCb->setChecked(m_model.Outline);
  // All three arrays run x, y, z.
  const std::int32_t nodes[3] = {m_model.xnodes, m_model.ynodes, m_model.znodes};
  const double mins[3] = {m_model.xmin, m_model.ymin, m_model.zmin}, maxs[3] = {m_model.xmax, m_model.ymax, m_model.zmax};
  SlicesGb->SetModelExtent(nodes, mins, maxs);
  Refresh();
}

void TModelOpsFrm::Refresh() {
  const int colour = ColorCb->currentIndex();
  // A continuous scheme shows the range for editing, the lithology table shows it locked, and the
  // other two entries hide it.
  RangeGb->setVisible(colour == 1 || colour == 2);
  RangeGb->setEnabled(colour == 1);
  FillColorBtn->setVisible(colour == 0);
  ColorOptionsBtn->setVisible(colour == 1);
  ColorOptionsBtn->setText(QString::fromStdString(
      Color_Options_Caption(static_cast<TColorType>(m_last_continuous), m_colours->Table, m_colours->Cycles)));
  LineWidthEd->setEnabled(DrawStyleCb->currentIndex() == mtWireFrame);
  PointSizeEd->setEnabled(DrawStyleCb->currentIndex() == mtPoints);
  // A model without a tree item gets an empty name in the caption.
  const QString item = QString::fromStdString(m_model.FParent ? m_model.FParent->Text : "");
  if (ShowVolumeCb->isChecked()) {
    // The volume follows the filter as set in the window, before it is applied. It is computed
    // again at each Refresh while the box is checked, so every control wired to Refresh pays for
    // it.
    const bool filtered = FilterGb->isEnabled() && FilterGb->isChecked();
    const double volume = m_model.GetVolume(filtered, LowEd->value(), HighEd->value());
    VolumeLbl->setText(QString::number(volume, 'f', 2));
    setWindowTitle("Solid Model Options - " + item + " - Volume = " + QString::number(volume, 'f', 2));
  } else {
    VolumeLbl->clear();
    setWindowTitle("Solid Model Options - " + item);
  }
}

// False means the range was refused. A std::exception on the way is swallowed and still gives
// true, so Close goes ahead.
bool TModelOpsFrm::Apply() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor on every way out, the early return for a refused range included.
  struct TRestoreCursor {
    ~TRestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  try {
    const int colour = ColorCb->currentIndex();
    const TColorType type = colour == 0   ? gcSolid
                            : colour == 1 ? static_cast<TColorType>(m_last_continuous)
                            : colour == 2 ? gcLithology
                                          : gcStratigraphy;
    // Compared before m_colours->Store is handed the model, while the model still has its former
    // scheme.
    const bool scheme_changed = type != m_model.ColorType;
    m_colours->Scheme = type;
    bool changed = m_colours->Store(m_model);
    if (RGBAFloatToColor(m_model.FillColor) != FillColorBtn->Color()) {
      m_model.FillColor = ColorToRGBAFloat(FillColorBtn->Color());
      // A new fill colour calls for recolouring when the model is drawn in it or the scheme has
      // just changed. Under an unchanged table or continuous scheme it is merely stored.
      if (scheme_changed || type == gcSolid) changed = true;
    }
    m_model.SmoothFill = SmoothCb->currentIndex() == 1;
    m_model.ModelType = static_cast<TModelType>(DrawStyleCb->currentIndex());
    m_model.LineWidth = static_cast<float>(LineWidthEd->value());
    m_model.PtSize = static_cast<float>(PointSizeEd->value());
    m_model.SetTransparency(OpacityEd->value() / 100.0);
    // Equal values are refused too: 5 and 5 would give a grange of zero. Past this point the range
    // is positive.
    if (MinimumEd->value() >= MaximumEd->value()) {
      TMessageRequest request;
      request.kind = TMessageKind::Warning;
      request.title = "Solid Model Options";
      request.text = "The minimum value must be less than the maximum value.";
      Show_Message_Request(request);
      MinimumEd->setFocus();
      MinimumEd->selectAll();
      return false;
    }
    if (MinimumEd->value() != m_model.gmin || MaximumEd->value() != m_model.gmax) {
      m_model.gmin = MinimumEd->value();
      m_model.gmax = MaximumEd->value();
      // Derived from the two values and so updated with them: 2 and 10 give 8.
      m_model.grange = m_model.gmax - m_model.gmin;
      changed = true;
    }
    if (FilterGb->isEnabled()) {
      m_model.Filter = FilterGb->isChecked();
      // A value typed at the model's end is the end itself, so that the
      // filter keeps the extreme voxels despite rounding in the edit.
      const double low = LowEd->value(), high = HighEd->value();
      // With abs_gmin at 0.12345678, an edit reading 0.1234568 is 2e-8 away and stores abs_gmin
      // itself; 0.1235 is further off and is kept as typed.
      m_model.MinFilter = std::fabs(low - m_model.abs_gmin) <= 1e-7 ? m_model.abs_gmin : low;
      m_model.MaxFilter = std::fabs(high - m_model.abs_gmax) <= 1e-7 ? m_model.abs_gmax : high;
      changed = true;
    }
    // Comes after range and filter are stored, so the recolouring works with the new values. The
    // table is loaded before the grid colours are updated.
    if (changed) {
      m_model.LoadColorTable();
      m_model.UpdateGridColors();
    }
    m_model.Outline = OutlineCb->isChecked();
    m_frame.FileModified();
    m_frame.Render();
  } catch (const std::exception&) {
    // A failed redraw leaves the settings stored so far; the user sees the
    // picture as it is.
  }
  Refresh();
  return true;
}

bool TModelOpsFrm::ColorOptionsClick() {
  // Apply may have left Scheme at solid or one of the table types, so the remembered continuous
  // scheme is put back before editing.
  m_colours->Scheme = static_cast<TColorType>(m_last_continuous);
  if (!m_colours->Edit()) return false;
  // The editor may have switched to another scheme; it is remembered here for the caption and for
  // the next Apply.
  m_last_continuous = m_colours->Scheme;
  Refresh();
  return true;
}

TSceneTreeItem* TModelOpsFrm::AddSlice(bool points) {
  // The slice is added beneath the model's tree item, so without one there is nothing to attach it
  // to and the result is null.
  if (!m_model.FParent) return nullptr;
  TSceneTreeItem* child = Add_Model_Slice(m_frame, *m_model.FParent, m_model, SlicesGb->SliceType(), SlicesGb->SliceIndex());
  if (points) {
    // Written straight to the model, without waiting for Apply; the list is then set to match, so
    // that a later Apply does not put the former style back.
    m_model.ModelType = mtPoints;
    // Keeps the list from calling Refresh by its signal. The call below does it once, even if the
    // list already stood at "Points".
    const QSignalBlocker block(DrawStyleCb);
    DrawStyleCb->setCurrentIndex(mtPoints);
    Refresh();
    Flash_Widget(DrawStyleCb, "red");
    m_frame.Render();
  }
  return child;
}

TModelOpsFrm* Show_Model_Options(TS3DFrm& frame, T3DSolidModel& model) {
  // Construction is passed as a function, which leaves it to Show_Docked_Once whether a new window
  // is made for this model.
  return Show_Docked_Once<TModelOpsFrm>(frame, model, [&] { return new TModelOpsFrm(frame, model); });
}
