#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <functional>
#include <initializer_list>
#include <limits>
#include <vector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QRadioButton;

// A real-number edit of the option dialogs: shows its value with at most
// `decimals` decimals, trailing zeros trimmed. The value it was given is
// kept exactly while the text shown for it is untouched, so that opening a
// dialog and pressing OK never rounds a stored setting. Typed text that is
// no number, or a number outside the edit's limits, is brought back into
// them: a non-negative edit gives 0 for a negative number, the maximum for
// one above it, and the previous value for text that is no number.
class TOptionRealEdit : public QLineEdit {
  Q_OBJECT
 public:
  TOptionRealEdit(int decimals, bool non_negative, QWidget* parent,
                  double maximum = std::numeric_limits<double>::infinity());
  void Set_Value(double value);
  double Value() const;
  int Decimals() const { return m_decimals; }

 private:
  int m_decimals;
  bool m_non_negative;
  double m_maximum;
  double m_value = 0;
  QString m_shown;
};

// An integer spin edit with its limits.
QSpinBox* Make_Spin_Edit(QWidget* parent, int minimum, int maximum);

// Radio buttons of which none may be on (a stored value that chooses none
// shows none); a click on one still switches every other one off.
void Group_Radio_Buttons(std::initializer_list<QRadioButton*> buttons);
// Sets a radio button of a group that may show none chosen: every other
// button of the list is switched off.
void Check_Only(std::initializer_list<QRadioButton*> buttons, QRadioButton* chosen);

// A framed picture (a symbol, a line sample) that runs its action on a
// left click, for the pictures option dialogs open a picker from.
class TClickPicture : public QLabel {
  Q_OBJECT
 public:
  TClickPicture(QWidget* parent, std::function<void()> click, int width = 48, int height = 48);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> m_click;
};

// Two radio buttons, one under the other, in a captioned group box.
QGroupBox* Radio_Pair_Group(QWidget* parent, const char* caption, QRadioButton*& first, const char* first_caption,
                            QRadioButton*& second, const char* second_caption);

// Rows of captioned controls on an option page: the caption (none for a
// null one) in the first column, the control in the second; a widget of its
// own spans both.
class TCaptionedRows {
 public:
  explicit TCaptionedRows(QWidget* parent);
  template <class T>
  T* add(const char* caption, T* control) {
    add_row(caption, control);
    return control;
  }
  void widget(QWidget* control);

 private:
  void add_row(const char* caption, QWidget* control);
  QWidget* m_parent;
  QGridLayout* m_grid;
  int m_row = 0;
};
