#pragma once

#include <QGroupBox>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QSlider;
class QSpinBox;

// The drawing rows block models and their slices share: "Draw Style" (the
// given styles), "Line Width" and "Point Size" bounded by what OpenGL draws,
// "Smoothing" ("Flat", "Smooth") and "Opacity (%)" in steps of 5.
struct TModelDrawRows {
  QComboBox* DrawStyleCb = nullptr;
  QDoubleSpinBox* LineWidthEd = nullptr;
  QSpinBox* PointSizeEd = nullptr;
  QComboBox* SmoothCb = nullptr;
  QSpinBox* OpacityEd = nullptr;
};
TModelDrawRows Add_Model_Draw_Rows(QWidget* parent, QFormLayout* form, const QStringList& styles);

// "Filter": the "Low" and "High" values of a value filter, each with a
// track bar of `steps` positions over the model's value range. Moving a bar
// writes its value into the edit (and tells OnBarMoved); changing an edit
// moves its bar. The filter is switched by the group's own check box, or by
// an "&Enabled" box inside that enables the edits and bars.
class TValueFilterBox : public QGroupBox {
  Q_OBJECT
 public:
  TValueFilterBox(QWidget* parent, int steps, bool enabled_box);
  QCheckBox* EnabledCb = nullptr;
  QDoubleSpinBox* LowEd = nullptr;
  QDoubleSpinBox* HighEd = nullptr;
  QSlider* LowTb = nullptr;
  QSlider* HighTb = nullptr;
  // The range's ends, under the bars.
  QLabel* MinLbl = nullptr;
  QLabel* MaxLbl = nullptr;
  std::function<void()> OnBarMoved;

  // The value range the bars span: from `low` over `width`.
  void SetValueRange(double low, double width);
  // Both edits, with the bars following when the range has a width.
  void SetValues(double low, double high);
  bool Filtered() const;
  void SetFiltered(bool on);

 private:
  void bar_moved(QSlider* bar, QDoubleSpinBox* edit);
  void edit_changed(QDoubleSpinBox* edit, QSlider* bar);
  int m_steps;
  double m_low = 0, m_width = 0;
  bool m_moving = false;
};
