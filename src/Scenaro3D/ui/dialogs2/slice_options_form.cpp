/*
 * Runs the options window of a slice through a block model. The position slider acts on the slice
 * at once, whereas draw style, opacity and value filter wait in the controls until Apply. Fill
 * loads the slice into the controls, and Refresh brings enabled states and the area text into line
 * with them without writing settings to the slice. The m_moving flag separates a slider set by
 * Fill from one moved by the user.
 */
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
#include "Scenaro3D/ui/dialogs2/model_draw_controls.h"
#include "Scenaro3D/ui/dialogs2/screen_object_controls.h"

TSliceOpsFrm::TSliceOpsFrm(TS3DFrm& frame, T3DSlice& slice) : QWidget(nullptr), m_frame(frame), m_slice(slice) {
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
  // The entries must follow the order of TFillType, because Fill, Refresh and Apply treat the list
  // index as the enum value.
  const TModelDrawRows draw = Add_Model_Draw_Rows(this, form, {"Wire Frame", "Solid", "Points"});
  DrawStyleCb = draw.DrawStyleCb;
  LineWidthEd = draw.LineWidthEd;
  PointSizeEd = draw.PointSizeEd;
  SmoothCb = draw.SmoothCb;
  OpacityEd = draw.OpacityEd;
  layout->addLayout(form);
  FilterBox = new TValueFilterBox(this, 100, true);
  FilterBox->OnBarMoved = [this] { Refresh(); };
  // Shortcuts to controls that belong to the filter box, so Refresh and Apply can read them
  // directly.
  FilterCb = FilterBox->EnabledCb;
  LowEd = FilterBox->LowEd;
  HighEd = FilterBox->HighEd;
  LowTb = FilterBox->LowTb;
  HighTb = FilterBox->HighTb;
  layout->addWidget(FilterBox);
  ShowAreaCb = new QCheckBox("Show Area", this);
  ShowAreaCb->setChecked(true);
  AreaLbl = new QLabel(this);
  layout->addWidget(ShowAreaCb);
  layout->addWidget(AreaLbl);
  layout->addLayout(Make_Apply_Close_Row(this, ApplyBtn, CloseBtn));

  // These connections exist before Fill runs, so filling the controls sets them off. The slider's
  // handler is held back by m_moving; the list and check box handlers merely refresh.
  connect(PositionTb, &QSlider::valueChanged, this, [this](int index) { MoveSlice(index); });
  connect(FilterCb, &QCheckBox::toggled, this, [this] { Refresh(); });
  connect(ShowAreaCb, &QCheckBox::toggled, this, [this] { Refresh(); });
  connect(DrawStyleCb, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] {
    Apply();
    close();
  });
  Fill();
}

void TSliceOpsFrm::Fill() {
  // Changing the slider's range or value emits valueChanged. Without the flag, loading the window
  // would reposition the slice and mark the file modified.
  m_moving = true;
  // A fill type past the end of the list is shown as "Solid".
  DrawStyleCb->setCurrentIndex(m_slice.FillType <= ftPoints ? static_cast<int>(m_slice.FillType) : 1);
  LineWidthEd->setValue(m_slice.LineWidth);
  PointSizeEd->setValue(static_cast<int>(m_slice.PtSize));
  SmoothCb->setCurrentIndex(m_slice.SmoothFill ? 1 : 0);
  // Rounded because the product can fall just short of a whole number: 28.9999 has to show as 29,
  // where a plain cast would give 28.
  OpacityEd->setValue(static_cast<int>(std::lround(m_slice.Transparency() * 100)));
  FilterBox->SetFiltered(m_slice.Filter);
  FilterBox->SetValueRange(m_slice.gmin, m_slice.grange);
  FilterBox->SetValues(m_slice.MinFilter, m_slice.MaxFilter);
  std::int32_t count = 0;
  const T3DSolidModel* model = m_slice.ModelParent;
  // The slice type decides the axis along which the slice travels, and with it the end captions
  // and the number of positions. A stNorth slice moves along x, hence West and East.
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
  // Ten nodes give positions 0 to 9. Without a parent model the count is 0 and the slider is left
  // with the single position 0.
  PositionTb->setRange(0, std::max(0, count - 1));
  PositionTb->setValue(m_slice.SliceIndex());
  m_moving = false;
  Refresh();
}

void TSliceOpsFrm::Refresh() {
  const bool filtered = FilterBox->Filtered();
  LineWidthEd->setEnabled(DrawStyleCb->currentIndex() == ftWire);
  PointSizeEd->setEnabled(DrawStyleCb->currentIndex() == ftPoints);
  AreaLbl->setVisible(ShowAreaCb->isChecked());
  // The area is worked out from the filter values in the edits, not from those stored in the
  // slice, so it previews a filter before Apply. With a negative slice index the label keeps its
  // former text.
  if (ShowAreaCb->isChecked() && PositionTb->maximum() >= 0 && m_slice.SliceIndex() >= 0)
    AreaLbl->setText("Area = " +
                     QString::number(m_slice.GetArea(filtered, LowEd->value(), HighEd->value()), 'f', 2));
}

void TSliceOpsFrm::MoveSlice(int index) {
  if (m_moving) return;
  m_slice.SetSliceIndex(index);
  // Comes before the caption and the scene tree are redone, so that both pick up the slice's title
  // for the new position.
  m_slice.SetTitle();
  setWindowTitle("Slice Options - " + QString::fromStdString(m_slice.ID));
  m_frame.ShowSceneTree();
  m_frame.FileModified();
  m_frame.Render();
  Refresh();
}

void TSliceOpsFrm::Apply() {
  // Override cursors stack in Qt, so this call needs the matching restore below. The catch lets a
  // std::exception from storing or rendering fall through to it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    m_slice.SmoothFill = SmoothCb->currentIndex() == 1;
    m_slice.FillType = static_cast<TFillType>(DrawStyleCb->currentIndex());
    m_slice.LineWidth = static_cast<float>(LineWidthEd->value());
    m_slice.PtSize = static_cast<float>(PointSizeEd->value());
    // The reverse of Fill: 45 percent is stored as 0.45.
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
  // Brings the area and the enabled edits up to date with the controls, also after a caught
  // exception.
  Refresh();
}

TSliceOpsFrm* Show_Slice_Options(TS3DFrm& frame, T3DSlice& slice) {
  return Show_Docked_Once<TSliceOpsFrm>(frame, slice, [&] { return new TSliceOpsFrm(frame, slice); });
}
