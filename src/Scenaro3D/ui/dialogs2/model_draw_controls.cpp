/*
 * Supplies two reusable pieces for model option windows: a set of drawing rows added to a caller's
 * form, and a filter box that keeps two number edits and two sliders in step. In the filter box, a
 * slider move goes through bar_moved to its edit and an edit change goes through edit_changed to
 * its slider. Both share m_moving, which stops one update from setting off the other.
 * SetValueRange has to come before SetValues, because the sliders are placed from the stored range
 * at the moment an edit changes.
 */
#include "Scenaro3D/ui/dialogs2/model_draw_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

#include "Scenaro3D/scene_base.h"

// The widgets belong to the parent, and the returned struct only points at them. Their values are
// left for the caller to set.
TModelDrawRows Add_Model_Draw_Rows(QWidget* parent, QFormLayout* form, const QStringList& styles) {
  TModelDrawRows rows;
  rows.DrawStyleCb = new QComboBox(parent);
  rows.DrawStyleCb->addItems(styles);
  form->addRow("Draw Style", rows.DrawStyleCb);
  const TSceneGLLimits& limits = Scene_GL_Limits();
  rows.LineWidthEd = new QDoubleSpinBox(parent);
  rows.LineWidthEd->setRange(limits.SmallestLineWidth, std::max(limits.SmallestLineWidth, limits.LargestLineWidth));
  form->addRow("Line Width", rows.LineWidthEd);
  rows.PointSizeEd = new QSpinBox(parent);
  // Point sizes are whole numbers, so the limits are rounded inwards: 0.5 to 63.4 becomes 1 to 63.
  // The upper end is kept at 1 or more.
  rows.PointSizeEd->setRange(static_cast<int>(std::ceil(limits.SmallestPointSize)),
                             std::max(1, static_cast<int>(limits.LargestPointSize)));
  form->addRow("Point Size", rows.PointSizeEd);
  rows.SmoothCb = new QComboBox(parent);
  rows.SmoothCb->addItems({"Flat", "Smooth"});
  form->addRow("Smoothing", rows.SmoothCb);
  rows.OpacityEd = new QSpinBox(parent);
  rows.OpacityEd->setRange(0, 100);
  rows.OpacityEd->setSingleStep(5);
  form->addRow("Opacity (%)", rows.OpacityEd);
  return rows;
}

// At least one step is enforced because bar_moved divides by m_steps.
TValueFilterBox::TValueFilterBox(QWidget* parent, int steps, bool enabled_box)
    : QGroupBox("Filter", parent), m_steps(std::max(1, steps)) {
  auto* grid = new QGridLayout(this);
  const auto value_edit = [this] {
    auto* edit = new QDoubleSpinBox(this);
    edit->setRange(-1e30, 1e30);
    edit->setDecimals(6);
    return edit;
  };
  LowEd = value_edit();
  HighEd = value_edit();
  LowTb = new QSlider(Qt::Horizontal, this);
  HighTb = new QSlider(Qt::Horizontal, this);
  for (QSlider* bar : {LowTb, HighTb}) bar->setRange(0, m_steps);
  MinLbl = new QLabel(this);
  MaxLbl = new QLabel(this);
  int row = 0;
  if (enabled_box) {
    EnabledCb = new QCheckBox("&Enabled", this);
    grid->addWidget(EnabledCb, row++, 0);
    connect(EnabledCb, &QCheckBox::toggled, this, [this](bool on) {
      for (QWidget* w : std::initializer_list<QWidget*>{LowEd, HighEd, LowTb, HighTb}) w->setEnabled(on);
    });
    // A new checkbox is unticked and sends no signal for that, so the controls are disabled by
    // hand to match. In the other branch Qt starts a checkable group ticked and enables or
    // disables its children itself.
    for (QWidget* w : std::initializer_list<QWidget*>{LowEd, HighEd, LowTb, HighTb}) w->setEnabled(false);
  } else {
    setCheckable(true);
  }
  grid->addWidget(new QLabel("Low", this), row, 0);
  grid->addWidget(LowEd, row, 1);
  grid->addWidget(LowTb, row++, 2);
  grid->addWidget(new QLabel("High", this), row, 0);
  grid->addWidget(HighEd, row, 1);
  grid->addWidget(HighTb, row++, 2);
  grid->addWidget(MinLbl, row, 1);
  grid->addWidget(MaxLbl, row, 2);
  connect(LowTb, &QSlider::valueChanged, this, [this] { bar_moved(LowTb, LowEd); });
  connect(HighTb, &QSlider::valueChanged, this, [this] { bar_moved(HighTb, HighEd); });
  connect(LowEd, &QDoubleSpinBox::valueChanged, this, [this] { edit_changed(LowEd, LowTb); });
  connect(HighEd, &QDoubleSpinBox::valueChanged, this, [this] { edit_changed(HighEd, HighTb); });
}

// This only records the scale; the sliders stay where they are until an edit or a slider changes.
void TValueFilterBox::SetValueRange(double low, double width) {
  m_low = low;
  m_width = width;
}

void TValueFilterBox::SetValues(double low, double high) {
  LowEd->setValue(low);
  HighEd->setValue(high);
}

bool TValueFilterBox::Filtered() const { return EnabledCb ? EnabledCb->isChecked() : isChecked(); }

void TValueFilterBox::SetFiltered(bool on) {
  if (EnabledCb) EnabledCb->setChecked(on);
  else setChecked(on);
}

// With 100 steps over a range from 10 with width 50, position 40 gives 40 * 50 / 100 + 10 = 30.
// OnBarMoved runs after the guard is released, so a handler may set the edits and have the sliders
// follow.
void TValueFilterBox::bar_moved(QSlider* bar, QDoubleSpinBox* edit) {
  if (m_moving) return;
  m_moving = true;
  edit->setValue(bar->value() * m_width / m_steps + m_low);
  m_moving = false;
  if (OnBarMoved) OnBarMoved();
}

void TValueFilterBox::edit_changed(QDoubleSpinBox* edit, QSlider* bar) {
  // A flat range leaves the bars where they are.
  if (m_moving || std::fabs(m_width) <= 1e-7) return;
  m_moving = true;
  // This inverts bar_moved: 30 gives (30 - 10) * 100 / 50 = 40. A value of 70 would give 120,
  // which the slider holds at 100, while the guard keeps the edit at 70.
  bar->setValue(static_cast<int>(std::lround((edit->value() - m_low) * m_steps / m_width)));
  m_moving = false;
}
