#include "Scenaro3D/ui/dialogs/iso_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include "Scenaro3D/color_table.h"
#include "Scenaro3D/iso_surface.h"
#include "Scenaro3D/slice.h"
#include "Scenaro3D/ui/dialogs/option_controls.h"
#include "Scenaro3D/ui/dialogs/slice_adder_box.h"
#include "Scenaro3D/ui/dock_form.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "core/message_boxes.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "graphics_tables/ui/color_button.h"

TIsoOpsFrm::TIsoOpsFrm(TS3DFrm& frame, TSceneTreeItem& item, T3DIsoSurface& iso)
    : TObjectOpsForm(frame, item), Iso(iso) {
  setObjectName("IsoOpsFrm");
  set_caption(QString::fromStdString("IsoSurface Options - " + item.Text));

  auto* fill = new QGroupBox("Fill", this);
  auto* fill_layout = new QHBoxLayout(fill);
  ColorCmb = new QComboBox(fill);
  ColorCmb->addItems({"Solid", "Continuous"});
  FillColorBtn = new TovColorButton(fill);
  ColorOptionsBtn = new QPushButton("Color Options", fill);
  fill_layout->addWidget(ColorCmb);
  fill_layout->addWidget(FillColorBtn);
  fill_layout->addWidget(ColorOptionsBtn);
  Body->addWidget(fill);

  auto* style = new QGroupBox("Draw Style", this);
  auto* style_layout = new QFormLayout(style);
  DrawStyleCmb = new QComboBox(style);
  DrawStyleCmb->addItems({"Wire Frame", "Solid", "Hidden"});
  LineWidthEd = Make_Line_Width_Edit(style);
  OpacityEd = Make_Opacity_Edit(style);
  CapStyleCmb = new QComboBox(style);
  CapStyleCmb->addItems({"Solid", "Contoured", "None"});
  IntervalEd = Make_Value_Edit(style);
  style_layout->addRow("Style", DrawStyleCmb);
  style_layout->addRow("Line Width", LineWidthEd);
  style_layout->addRow("Opacity", OpacityEd);
  style_layout->addRow("Caps", CapStyleCmb);
  style_layout->addRow("Interval", IntervalEd);
  Body->addWidget(style);

  auto* range = new QHBoxLayout;
  MinGb = new QGroupBox("Minimum", this);
  MinEd = Make_Value_Edit(MinGb);
  (new QVBoxLayout(MinGb))->addWidget(MinEd);
  MaxGb = new QGroupBox("Maximum", this);
  MaxEd = Make_Value_Edit(MaxGb);
  (new QVBoxLayout(MaxGb))->addWidget(MaxEd);
  range->addWidget(MinGb);
  range->addWidget(MaxGb);
  Body->addLayout(range);

  LevelGb = new QGroupBox("Iso-level", this);
  auto* level_layout = new QGridLayout(LevelGb);
  LevelEd = Make_Value_Edit(LevelGb);
  LevelTb = new QSlider(Qt::Horizontal, LevelGb);
  LevelTb->setRange(0, 10000);
  LevelMinLbl = new QLabel(LevelGb);
  LevelMaxLbl = new QLabel(LevelGb);
  NullBtn = new QPushButton("Null Value", LevelGb);
  level_layout->addWidget(LevelEd, 0, 0);
  level_layout->addWidget(NullBtn, 0, 2);
  level_layout->addWidget(LevelTb, 1, 0, 1, 3);
  level_layout->addWidget(LevelMinLbl, 2, 0);
  level_layout->addWidget(LevelMaxLbl, 2, 2, Qt::AlignRight);
  Body->addWidget(LevelGb);

  auto* extras = new QHBoxLayout;
  OutlineCb = new QCheckBox("&Plot Outline", this);
  VolumeCb = new QCheckBox("Show Volume", this);
  VolumeLbl = new QLabel(this);
  VolumeLbl->setObjectName("VolumeLbl");
  extras->addWidget(OutlineCb);
  extras->addWidget(VolumeCb);
  extras->addWidget(VolumeLbl, 1);
  Body->addLayout(extras);

  auto* slices = new TSliceAdderBox(this, "Add + &Hide Model");
  SlicesGb = slices;
  SliceOrientCmb = slices->SliceOrientCmb;
  SliceTb = slices->SliceTb;
  SliceLowLbl = slices->SliceLowLbl;
  SliceHighLbl = slices->SliceHighLbl;
  SliceLocLbl = slices->SliceLocLbl;
  AddBtn = slices->AddBtn;
  AddHideBtn = slices->AddSecondBtn;
  slices->OnAdd = [this](bool hide_model) { AddSlice(hide_model); };
  Body->addWidget(slices);

  InfoBtn = new QPushButton("&Info", this);
  ButtonRow->insertWidget(0, InfoBtn);

  const auto refresh = [this] {
    if (!m_filling) UpdateForm();
  };
  connect(ColorCmb, &QComboBox::currentIndexChanged, this, refresh);
  connect(DrawStyleCmb, &QComboBox::currentIndexChanged, this, refresh);
  connect(CapStyleCmb, &QComboBox::currentIndexChanged, this, refresh);
  connect(VolumeCb, &QCheckBox::toggled, this, refresh);
  connect(OutlineCb, &QCheckBox::toggled, this, refresh);
  connect(IntervalEd, &QDoubleSpinBox::valueChanged, this, [this] {
    if (!m_filling) m_interval_changed = true;
  });
  const auto range_edited = [this] {
    if (!m_filling) m_range_changed = true;
  };
  connect(MinEd, &QDoubleSpinBox::valueChanged, this, range_edited);
  connect(MaxEd, &QDoubleSpinBox::valueChanged, this, range_edited);
  connect(LevelTb, &QSlider::valueChanged, this, [this](int p) { LevelTrackMoved(p); });
  connect(LevelTb, &QSlider::sliderReleased, this, [this] {
    if (Apply()) UpdateForm();
  });
  connect(LevelEd, &QDoubleSpinBox::valueChanged, this, [this] { LevelEdited(); });
  connect(LevelEd, &QDoubleSpinBox::editingFinished, this, [this] { LevelEditLeft(); });
  connect(NullBtn, &QPushButton::clicked, this, [this] { NullValueClick(); });
  connect(ColorOptionsBtn, &QPushButton::clicked, this, [this] { ColorOptionsClick(); });
  connect(InfoBtn, &QPushButton::clicked, this, [this] { Iso.ModelReport(); });
}


void TIsoOpsFrm::set_caption(const QString& caption) {
  setWindowTitle(caption);
  if (TDockForm* site = Frame.DockSite(); site && site->IsDocked(this))
    site->DockPc->setTabText(site->DockPc->indexOf(this), caption);
}

void TIsoOpsFrm::place_level_track(double level) {
  if (std::fabs(Iso.abs_grange) <= 1e-100) return;
  const QSignalBlocker block(LevelTb);
  LevelTb->setValue(static_cast<int>(std::lround((level - Iso.abs_gmin) * 10000.0 / Iso.abs_grange)));
  m_last_track_level = level;
}

void TIsoOpsFrm::Init() {
  m_filling = true;
  m_colours.Load(Iso);
  if (m_colours.Scheme == gcSolid) {
    ColorCmb->setCurrentIndex(0);
    m_last_continuous = gcMinMax;
  } else {
    ColorCmb->setCurrentIndex(1);
    m_last_continuous = m_colours.Scheme;
  }
  FillColorBtn->Set_Color(RGBAFloatToColor(Iso.FillColor));
  DrawStyleCmb->setCurrentIndex(std::min<int>(Iso.FDrawStyle, 2));
  LineWidthEd->setValue(static_cast<int>(std::lround(Iso.LineWidth)));
  OpacityEd->setValue(static_cast<int>(std::lround(Iso.Transparency() * 100)));
  CapStyleCmb->setCurrentIndex(std::min<int>(Iso.FCapStyle, 2));
  const int decimals = Decimals_For_Range_Width(9, Iso.gmin, Iso.gmax);
  for (QDoubleSpinBox* edit : {IntervalEd, MinEd, MaxEd, LevelEd}) edit->setDecimals(decimals);
  IntervalEd->setValue(Iso.FContourInterval);
  MinEd->setValue(Iso.gmin);
  MaxEd->setValue(Iso.gmax);
  m_null = Iso.FNullValue;
  const bool flat = std::fabs(Iso.grange) <= 1e-100;
  LevelGb->setEnabled(!flat);
  if (!flat) {
    LevelEd->setValue(Iso.FIsoLevel);
    place_level_track(Iso.FIsoLevel);
  }
  const double mins[3] = {Iso.xmin, Iso.ymin, Iso.zmin}, maxs[3] = {Iso.xmax, Iso.ymax, Iso.zmax};
  const std::int32_t nodes[3] = {Iso.xnodes, Iso.ynodes, Iso.znodes};
  static_cast<TSliceAdderBox*>(SlicesGb)->SetModelExtent(nodes, mins, maxs);
  const int level_decimals = Decimals_For_Magnitude(Iso.grange);
  LevelMinLbl->setText(QString::fromStdString(Real_To_Text(level_decimals, Iso.abs_gmin)));
  LevelMaxLbl->setText(QString::fromStdString(Real_To_Text(level_decimals, Iso.abs_gmax)));
  OutlineCb->setChecked(Iso.Outline);
  m_filling = false;
  UpdateForm();
  m_level_changed = m_null_changed = m_interval_changed = m_range_changed = false;
  LevelTb->setFocus();
}

void TIsoOpsFrm::UpdateForm() {
  const int decimals = Decimals_For_Range_Width(9, Iso.gmin, Iso.gmax);
  const bool was = m_filling;
  m_filling = true;
  for (QDoubleSpinBox* edit : {IntervalEd, MinEd, MaxEd, LevelEd}) edit->setDecimals(decimals);
  m_filling = was;
  const bool solid = ColorCmb->currentIndex() == 0;
  FillColorBtn->setVisible(solid);
  ColorOptionsBtn->setVisible(!solid);
  MinGb->setVisible(!solid);
  MaxGb->setVisible(!solid);
  if (solid) {
    if (m_colours.Scheme != gcSolid) m_last_continuous = m_colours.Scheme;
    m_colours.Scheme = gcSolid;
  } else {
    m_colours.Scheme = m_last_continuous;
  }
  ColorOptionsBtn->setText(
        QString::fromStdString(Color_Options_Caption(m_colours.Scheme, m_colours.Table, m_colours.Cycles)));
  LineWidthEd->setVisible(DrawStyleCmb->currentIndex() == dsWireFrame);
  IntervalEd->setVisible(CapStyleCmb->currentIndex() == csContoured);
  static_cast<TSliceAdderBox*>(SlicesGb)->Refresh();
  QString caption = QString::fromStdString("IsoSurface Options - " + Item.Text);
  VolumeLbl->setVisible(VolumeCb->isChecked());
  if (VolumeCb->isChecked()) {
    const std::string volume = Real_To_Text(Decimals_For_Range_Width(9, 0, Iso.GetVolume()), Iso.GetVolume());
    VolumeLbl->setText(QString::fromStdString(volume));
    caption += QString::fromStdString(" - Volume = " + volume);
  }
  set_caption(caption);
  NullBtn->setToolTip(QString::fromStdString(Real_To_Text(9, m_null)));
}

void TIsoOpsFrm::LevelTrackMoved(int position) {
  if (m_filling) return;
  const double level = position * Iso.abs_grange / 10000.0 + Iso.abs_gmin;
  m_last_track_level = level;
  const QSignalBlocker block(LevelEd);
  LevelEd->setValue(level);
  m_level_changed = true;
}

void TIsoOpsFrm::LevelEdited() {
  if (m_filling) return;
  m_level_changed = true;
  const double level = LevelEd->value();
  if (std::fabs(level - m_last_track_level) > 1e-7) place_level_track(level);
}

void TIsoOpsFrm::LevelEditLeft() {
  if (m_filling || !m_level_changed) return;
  if (Apply()) UpdateForm();
}

void TIsoOpsFrm::NullValueClick() {
  m_null = Edit_Null_Value(this, m_null);
  m_null_changed = true;
  UpdateForm();
}

void TIsoOpsFrm::ColorOptionsClick() {
  if (!m_colours.Edit()) return;
  m_last_continuous = m_colours.Scheme;
  UpdateForm();
}

TSceneTreeItem* TIsoOpsFrm::AddSlice(bool hide_model) {
  auto* slices = static_cast<TSliceAdderBox*>(SlicesGb);
  TSceneTreeItem* child = Add_Model_Slice(Frame, Item, Iso, slices->SliceType(), slices->SliceIndex());
  if (hide_model) {
    Iso.FDrawStyle = dsHidden;
    const QSignalBlocker block(DrawStyleCmb);
    DrawStyleCmb->setCurrentIndex(dsHidden);
    Flash_Widget(DrawStyleCmb);
    Frame.Render();
  }
  return child;
}

bool TIsoOpsFrm::Apply() {
  return Busy([this] {
    const bool scheme_changed = Iso.ColorType != m_colours.Scheme;
    bool changed = m_colours.Store(Iso);
    if (RGBAFloatToColor(Iso.FillColor) != FillColorBtn->Color()) {
      Iso.FillColor = ColorToRGBAFloat(FillColorBtn->Color());
      if (scheme_changed || m_colours.Scheme == gcSolid) changed = true;
    }
    const auto cap = static_cast<TCapStyle>(CapStyleCmb->currentIndex());
    if (Iso.FCapStyle != cap) {
      Iso.FCapStyle = cap;
      changed = true;
    }
    const auto draw = static_cast<TDrawStyle>(DrawStyleCmb->currentIndex());
    if (Iso.FDrawStyle != draw) {
      Iso.FDrawStyle = draw;
      changed = true;
    }
    if (cap == csContoured && m_interval_changed) {
      Iso.FContourInterval = IntervalEd->value();
      m_interval_changed = false;
      changed = true;
    }
    Iso.LineWidth = static_cast<float>(LineWidthEd->value());
    Iso.SetTransparency(OpacityEd->value() / 100.0);
    if (!(MinEd->value() < MaxEd->value())) {
      ShowMessage("The minimum value must be less than the maximum value.");
      MinEd->setFocus();
      MinEd->selectAll();
      return false;
    }
    Iso.Outline = OutlineCb->isChecked();
    if (m_level_changed) {
      Iso.SetIsoLevel(LevelEd->value());
      m_level_changed = false;
      changed = true;
    }
    if (m_null_changed) {
      Iso.FNullValue = m_null;
      m_null_changed = false;
      changed = true;
    }
    if (changed || m_range_changed) {
      Iso.gmin = MinEd->value();
      Iso.gmax = MaxEd->value();
      Iso.grange = Iso.gmax - Iso.gmin;
      m_range_changed = false;
      Iso.LoadColorTable();
      Iso.UpdateGridColors();
    }
    Frame.FileModified();
    Frame.RebuildFileList();
    Frame.Render();
    return true;
  });
}
