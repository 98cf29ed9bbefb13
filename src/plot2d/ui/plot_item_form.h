#pragma once

#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TSCBase;
class TovColorButton;

// The message a primitive dialog sends the window that owns it after every
// Apply; the 2D viewer redraws its plot on it.
inline constexpr QEvent::Type Plot_Redraw_Message = static_cast<QEvent::Type>(1025);

// A number box in the user's number format that shows its value with at
// most `decimals` decimals (trailing zeros trimmed). Value() is false when
// the text is not a number; with non_negative a negative number is refused
// as well.
class TPlotNumberEdit : public QLineEdit {
  Q_OBJECT
 public:
  TPlotNumberEdit(int decimals, bool non_negative, QWidget* parent = nullptr);
  void Set_Value(double value);
  bool Value(double& value) const;
  double Value_Or(double fallback) const;

 private:
  int m_decimals;
  bool m_non_negative;
};

// A number box preset with a value.
TPlotNumberEdit* New_Plot_Number(QWidget* parent, double value, bool non_negative = false, int decimals = 9);
// Reads every box; when one does not hold a number, says so, focuses it and
// returns false with nothing written.
bool Read_Plot_Numbers(std::initializer_list<std::pair<TPlotNumberEdit*, double*>> boxes);
// A colour button preset with a colour.
TovColorButton* New_Color_Button(QWidget* parent, TColor color);
// The pattern drawn over the whole label (blank without a pattern library).
void Draw_Pattern_Sample(QLabel* sample, const pattern_rec& pattern);
// The pattern picker on a pattern drawn over the fill colour of the button:
// the pattern takes the button's colour as its background first, and the
// button the background the picker leaves.
void Select_Fill_Pattern(pattern_rec& pattern, TovColorButton* fill_color);

// The sample image of a line type: a click opens the line-type dialog on the
// form's copy and redraws every sample of the form.
class TLineSample : public QLabel {
  Q_OBJECT
 public:
  TLineSample(LType& line, QWidget* parent = nullptr);
  // The preview, 8 pixels smaller than the sample in each direction.
  void Redraw();
  std::function<void()> OnChanged;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  LType& m_line;
};

// The protocol every primitive dialog follows: the layer box lists the
// document's layers with the item's selected, "Visible" shows the item's
// visibility; "Apply" writes every control into the item, notes that a
// change happened and asks the owning window to redraw, and the dialog
// stays open; "Close" writes nothing.
class TPlotItemForm : public QDialog {
  Q_OBJECT
 public:
  TPlotItemForm(TSCBase& item, const std::vector<std::string>& layers, QWidget* owner);

  QComboBox* LayerCb = nullptr;
  QCheckBox* VisibleCb = nullptr;
  QPushButton* ApplyBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  // An Apply has written into the item.
  bool CurrResult = false;
  // The help topic of the Help button; the button shows only with one.
  int HelpContext = 0;

  // Writes the form; false when the form refused (nothing written).
  bool Apply();

 protected:
  // The subclass's controls into the item; false refuses the Apply.
  virtual bool Write_Item() = 0;
  // The Apply and Close buttons under the page area.
  void Add_Buttons(class QBoxLayout* layout);
  void Redraw_Samples();
  TLineSample* New_Sample(LType& line);
  TSCBase& m_item;

 private:
  std::vector<TLineSample*> m_samples;
};

// Shows the form modally over its owner and frees it; returns CurrResult.
bool Run_Item_Form(TPlotItemForm* form);
// The window that owns new dialogs: the active window, if any.
QWidget* Dialog_Owner();
