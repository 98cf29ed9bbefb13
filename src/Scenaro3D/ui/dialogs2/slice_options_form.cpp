#include "Scenaro3D/ui/dialogs2/slice_options_form.h"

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
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "Scenaro3D/slice.h"
#include "Scenaro3D/ui/dialogs2/docked_once.h"

namespace slice_options_form_detail {

QDoubleSpinBox* slice_value_edit(QWidget* parent) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setRange(-1e30, 1e30);
  edit->setDecimals(6);
  return edit;
}

}  // namespace slice_options_form_detail

TSliceOpsFrm::TSliceOpsFrm(TS3DFrm& frame, T3DSlice& slice) : QWidget(nullptr), m_frame(frame), m_slice(slice) {
  using namespace slice_options_form_detail;
  setWindowTitle("Slice Options - " + QString::fromStdString(slice.ID));
  auto* layout = new QVBoxLayout(this);
  auto* position = new QHBoxLayout;
  LowEndLbl = new QLabel(this);
  PositionTb = new QSlider(Qt::Horizontal, this);
  HighEndLbl = new QLabel(this);
  position->addWidget(LowEndLbl);
  position->addWidget(PositionTb, 1);
  position->addWidget(HighEndLbl);
  layout->addLayout(position);
  auto* form = new QFormLayout;
  DrawStyleCb = new QComboBox(this);
  DrawStyleCb->addItems({"Wire Frame", "Solid", "Points"});
  form->addRow("Draw Style", DrawStyleCb);
  const TSceneGLLimits& limits = Scene_GL_Limits();
  LineWidthEd = new QDoubleSpinBox(this);
  LineWidthEd->setRange(limits.SmallestLineWidth, std::max(limits.SmallestLineWidth, limits.LargestLineWidth));
  form->addRow("Line Width", LineWidthEd);
  PointSizeEd = new QSpinBox(this);
  PointSizeEd->setRange(static_cast<int>(std::ceil(limits.SmallestPointSize)),
                        std::max(1, static_cast<int>(limits.LargestPointSize)));
  form->addRow("Point Size", PointSizeEd);
  SmoothCb = new QComboBox(this);
  SmoothCb->addItems({"Flat", "Smooth"});
  form->addRow("Smoothing", SmoothCb);
  OpacityEd = new QSpinBox(this);
  OpacityEd->setRange(0, 100);
  OpacityEd->setSingleStep(5);
  form->addRow("Opacity (%)", OpacityEd);
  layout->addLayout(form);
  auto* filter = new QGroupBox("Filter", this);
  auto* grid = new QGridLayout(filter);
  FilterCb = new QCheckBox("&Enabled", filter);
  LowEd = slice_value_edit(filter);
  HighEd = slice_value_edit(filter);
  LowTb = new QSlider(Qt::Horizontal, filter);
  HighTb = new QSlider(Qt::Horizontal, filter);
  for (QSlider* bar : {LowTb, HighTb}) bar->setRange(0, 100);
  grid->addWidget(FilterCb, 0, 0);
  grid->addWidget(new QLabel("Low", filter), 1, 0);
  grid->addWidget(LowEd, 1, 1);
  grid->addWidget(LowTb, 1, 2);
  grid->addWidget(new QLabel("High", filter), 2, 0);
  grid->addWidget(HighEd, 2, 1);
  grid->addWidget(HighTb, 2, 2);
  layout->addWidget(filter);
  ShowAreaCb = new QCheckBox("Show Area", this);
  ShowAreaCb->setChecked(true);
  AreaLbl = new QLabel(this);
  layout->addWidget(ShowAreaCb);
  layout->addWidget(AreaLbl);
  auto* buttons = new QHBoxLayout;
  ApplyBtn = new QPushButton("&Apply", this);
  CloseBtn = new QPushButton("Close", this);
  buttons->addWidget(ApplyBtn);
  buttons->addWidget(CloseBtn);
  layout->addLayout(buttons);

  connect(PositionTb, &QSlider::valueChanged, this, [this](int index) { MoveSlice(index); });
  connect(FilterCb, &QCheckBox::toggled, this, [this] { Refresh(); });
  connect(ShowAreaCb, &QCheckBox::toggled, this, [this] { Refresh(); });
  connect(DrawStyleCb, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  connect(LowTb, &QSlider::valueChanged, this, [this] { filter_slider_moved(LowTb, LowEd); });
  connect(HighTb, &QSlider::valueChanged, this, [this] { filter_slider_moved(HighTb, HighEd); });
  connect(LowEd, &QDoubleSpinBox::editingFinished, this, [this] { filter_edit_left(LowEd, LowTb); });
  connect(HighEd, &QDoubleSpinBox::editingFinished, this, [this] { filter_edit_left(HighEd, HighTb); });
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] {
    Apply();
    close();
  });
  Fill();
}

void TSliceOpsFrm::Fill() {
  m_moving = true;
  DrawStyleCb->setCurrentIndex(m_slice.FillType <= ftPoints ? static_cast<int>(m_slice.FillType) : 1);
  LineWidthEd->setValue(m_slice.LineWidth);
  PointSizeEd->setValue(static_cast<int>(m_slice.PtSize));
  SmoothCb->setCurrentIndex(m_slice.SmoothFill ? 1 : 0);
  OpacityEd->setValue(static_cast<int>(std::lround(m_slice.Transparency() * 100)));
  FilterCb->setChecked(m_slice.Filter);
  LowEd->setValue(m_slice.MinFilter);
  HighEd->setValue(m_slice.MaxFilter);
  // A flat range leaves the sliders where they are.
  if (m_slice.grange != 0) {
    LowTb->setValue(static_cast<int>(std::lround((m_slice.MinFilter - m_slice.gmin) * 100 / m_slice.grange)));
    HighTb->setValue(static_cast<int>(std::lround((m_slice.MaxFilter - m_slice.gmin) * 100 / m_slice.grange)));
  }
  std::int32_t count = 0;
  const T3DSolidModel* model = m_slice.ModelParent;
  switch (m_slice.SliceType()) {
    case stHorz:
      LowEndLbl->setText("Base");
      HighEndLbl->setText("Top");
      count = model ? model->znodes : 0;
      break;
    case stNorth:
      LowEndLbl->setText("West");
      HighEndLbl->setText("East");
      count = model ? model->xnodes : 0;
      break;
    case stEast:
      LowEndLbl->setText("South");
      HighEndLbl->setText("North");
      count = model ? model->ynodes : 0;
      break;
    default:
      break;
  }
  PositionTb->setRange(0, std::max(0, count - 1));
  PositionTb->setValue(m_slice.SliceIndex());
  m_moving = false;
  Refresh();
}

void TSliceOpsFrm::Refresh() {
  const bool filtered = FilterCb->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{LowEd, HighEd, LowTb, HighTb}) w->setEnabled(filtered);
  LineWidthEd->setEnabled(DrawStyleCb->currentIndex() == ftWire);
  PointSizeEd->setEnabled(DrawStyleCb->currentIndex() == ftPoints);
  AreaLbl->setVisible(ShowAreaCb->isChecked());
  if (ShowAreaCb->isChecked() && PositionTb->maximum() >= 0 && m_slice.SliceIndex() >= 0)
    AreaLbl->setText("Area = " +
                     QString::number(m_slice.GetArea(filtered, LowEd->value(), HighEd->value()), 'f', 2));
}

void TSliceOpsFrm::MoveSlice(int index) {
  if (m_moving) return;
  m_slice.SetSliceIndex(index);
  m_slice.SetTitle();
  setWindowTitle("Slice Options - " + QString::fromStdString(m_slice.ID));
  m_frame.ShowSceneTree();
  m_frame.FileModified();
  m_frame.Render();
  Refresh();
}

void TSliceOpsFrm::filter_slider_moved(QSlider* bar, QDoubleSpinBox* edit) {
  if (m_moving) return;
  m_moving = true;
  edit->setValue(bar->value() * m_slice.grange / 100 + m_slice.gmin);
  m_moving = false;
  Refresh();
}

void TSliceOpsFrm::filter_edit_left(QDoubleSpinBox* edit, QSlider* bar) {
  if (m_moving || m_slice.grange == 0) return;
  m_moving = true;
  bar->setValue(static_cast<int>(std::lround((edit->value() - m_slice.gmin) * 100 / m_slice.grange)));
  m_moving = false;
}

void TSliceOpsFrm::Apply() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    m_slice.SmoothFill = SmoothCb->currentIndex() == 1;
    m_slice.FillType = static_cast<TFillType>(DrawStyleCb->currentIndex());
    m_slice.LineWidth = static_cast<float>(LineWidthEd->value());
    m_slice.PtSize = static_cast<float>(PointSizeEd->value());
    m_slice.SetTransparency(OpacityEd->value() / 100.0);
    m_slice.Filter = FilterCb->isChecked();
    m_slice.MinFilter = LowEd->value();
    m_slice.MaxFilter = HighEd->value();
    m_frame.FileModified();
    m_frame.Render();
  } catch (const std::exception&) {
    // The settings stored so far stay; the picture is redrawn next time.
  }
  QApplication::restoreOverrideCursor();
  Refresh();
}

TSliceOpsFrm* Show_Slice_Options(TS3DFrm& frame, T3DSlice& slice) {
  return Show_Docked_Once<TSliceOpsFrm>(frame, slice, [&] { return new TSliceOpsFrm(frame, slice); });
}
