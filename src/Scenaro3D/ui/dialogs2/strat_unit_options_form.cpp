/*
 * Builds an option window for one stratigraphic unit and writes its controls back into that unit.
 * The constructor creates the controls, loads them from the unit and only then connects the
 * signals. Refresh enables the size box that suits the chosen style, and Apply is the one way back
 * to the unit, used by both Apply and Close. The fill colour travels through UnitColor, because
 * its button only displays it.
 */
#include "Scenaro3D/ui/dialogs2/strat_unit_options_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "Scenaro3D/scene_vectors.h"
#include "Scenaro3D/strat_unit.h"
#include "Scenaro3D/ui/dialogs2/docked_once.h"
#include "Scenaro3D/ui/dialogs2/screen_object_controls.h"
#include "Scenaro3D/ui/gl_panel.h"

namespace strat_unit_options_form_detail {

// Boxes made here clamp and round what setValue gives them: with a range of 0 to 1, 1.5 becomes 1
// and 0.126 becomes 0.13.
QDoubleSpinBox* strat_spin(QWidget* parent, double low, double high) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setRange(low, high);
  edit->setDecimals(2);
  return edit;
}

}  // namespace strat_unit_options_form_detail

// The frame and the unit are kept by reference, so both must outlive the window.
TStratUnitOpsFrm::TStratUnitOpsFrm(TS3DFrm& frame, T3DStratUnit& unit) : QWidget(nullptr), m_frame(frame), m_unit(unit) {
  using namespace strat_unit_options_form_detail;
  setWindowTitle("Strat Unit - " + QString::fromStdString(unit.FParent ? unit.FParent->Text : ""));
  auto* layout = new QVBoxLayout(this);
  auto* style = new QGroupBox("Style", this);
  auto* style_layout = new QHBoxLayout(style);
  // Radio buttons exclude each other within one parent. These three belong to the group box,
  // Smooth and Flat to the window, so the two choices stay independent.
  WireRb = new QRadioButton("&Wire Frame", style);
  PointsRb = new QRadioButton("&Points", style);
  SolidRb = new QRadioButton("Solid &Filled", style);
  for (QRadioButton* b : {WireRb, PointsRb, SolidRb}) style_layout->addWidget(b);
  layout->addWidget(style);
  auto* form = new QFormLayout;
  const TSceneGLLimits& limits = Scene_GL_Limits();
  // Should the largest width be reported below the smallest, the range shrinks to the smallest
  // alone: 1 and 0 give 1 to 1.
  LineWidthEd = strat_spin(this, limits.SmallestLineWidth, std::max(limits.SmallestLineWidth, limits.LargestLineWidth));
  PointSizeEd = strat_spin(this, limits.SmallestPointSize, std::max(limits.SmallestPointSize, limits.LargestPointSize));
  form->addRow("Line Width", LineWidthEd);
  form->addRow("Point Size", PointSizeEd);
  ColorBtn = new QPushButton("Color", this);
  form->addRow("Fill Color", ColorBtn);
  auto* smoothing = new QHBoxLayout;
  SmoothRb = new QRadioButton("S&mooth", this);
  FlatRb = new QRadioButton("&Flat", this);
  smoothing->addWidget(SmoothRb);
  smoothing->addWidget(FlatRb);
  form->addRow("Shading", smoothing);
  OpacityEd = strat_spin(this, 0, 100);
  form->addRow("Opacity", OpacityEd);
  SidesCb = new QCheckBox("Plot Sides", this);
  form->addRow(SidesCb);
  layout->addLayout(form);
  auto* thin = new QGroupBox("Minimum Height", this);
  auto* thin_form = new QFormLayout(thin);
  CutoffEd = strat_spin(thin, 0, 1e30);
  MinTranspEd = strat_spin(thin, 0, 1);
  MinTranspEd->setSingleStep(0.1);
  thin_form->addRow("Cutoff Height", CutoffEd);
  thin_form->addRow("Transparency", MinTranspEd);
  layout->addWidget(thin);
  layout->addLayout(Make_Apply_Close_Row(this, ApplyBtn, CloseBtn));

  (unit.FillType == ftWire ? WireRb : unit.FillType == ftPoints ? PointsRb : SolidRb)->setChecked(true);
  LineWidthEd->setValue(unit.LineWidth);
  PointSizeEd->setValue(unit.PtSize);
  SetUnitColor(RGBAFloatToColor(unit.FillColor));
  (unit.SmoothFill ? SmoothRb : FlatRb)->setChecked(true);
  // The unit holds a fraction and the box a percentage; rounding makes a 0.35 that comes out as
  // 34.999999 show as 35.
  OpacityEd->setValue(std::round(unit.Transparency() * 100));
  SidesCb->setChecked(unit.Sides);
  CutoffEd->setValue(unit.MinHeight);
  MinTranspEd->setValue(unit.MinTransp);

  for (QRadioButton* b : {WireRb, PointsRb, SolidRb}) connect(b, &QRadioButton::toggled, this, [this] { Refresh(); });
  connect(ColorBtn, &QPushButton::clicked, this, [this] {
    const QColor chosen =
        QColorDialog::getColor(QColor(UnitColor & 0xFF, (UnitColor >> 8) & 0xFF, (UnitColor >> 16) & 0xFF), this);
    // A cancelled colour dialog returns an invalid colour, which leaves UnitColor alone. Red goes
    // into the lowest byte: 64, 128, 255 becomes 0xFF8040.
    if (chosen.isValid()) SetUnitColor(static_cast<TColor>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
  });
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] {
    Apply();
    close();
  });
  // The starting style was set before the signals were connected, so the size boxes need this
  // first call.
  Refresh();
}

void TStratUnitOpsFrm::SetUnitColor(TColor colour) {
  UnitColor = colour;
  ColorBtn->setStyleSheet(QString("background-color: rgb(%1, %2, %3)").arg(colour & 0xFF).arg((colour >> 8) & 0xFF).arg((colour >> 16) & 0xFF));
}

// Disabling a box only blocks input; Apply still stores both the line width and the point size.
void TStratUnitOpsFrm::Refresh() {
  LineWidthEd->setEnabled(WireRb->isChecked());
  PointSizeEd->setEnabled(PointsRb->isChecked());
}

void TStratUnitOpsFrm::Apply() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // The converted colour replaces the whole record, alpha included, so the old alpha is put back
    // and opacity is left to SetTransparency.
    const float alpha = m_unit.FillColor.alpha;
    m_unit.FillColor = ColorToRGBAFloat(UnitColor);
    m_unit.FillColor.alpha = alpha;
    m_unit.SmoothFill = SmoothRb->isChecked();
    m_unit.FillType = WireRb->isChecked() ? ftWire : PointsRb->isChecked() ? ftPoints : ftSolid;
    m_unit.LineWidth = static_cast<float>(LineWidthEd->value());
    m_unit.PtSize = static_cast<float>(PointSizeEd->value());
    m_unit.SetTransparency(OpacityEd->value() / 100);
    m_unit.Sides = SidesCb->isChecked();
    m_unit.MinHeight = CutoffEd->value();
    m_unit.MinTransp = MinTranspEd->value();
    // This window leaves the scene's saved state alone: only the picture
    // changes.
    if (m_frame.OpenGL) m_frame.OpenGL->update();
  } catch (const std::exception&) {
    // The settings stored so far stay; the picture is redrawn next time.
  }
  // Override cursors stack, so this must match the call at the top; it stands after the catch to
  // run on a caught failure too.
  QApplication::restoreOverrideCursor();
}

TStratUnitOpsFrm* Show_Strat_Unit_Options(TS3DFrm& frame, T3DStratUnit& unit) {
  return Show_Docked_Once<TStratUnitOpsFrm>(frame, unit, [&] { return new TStratUnitOpsFrm(frame, unit); });
}
