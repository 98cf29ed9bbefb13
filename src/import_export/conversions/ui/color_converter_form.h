#pragma once

#include <QDialog>
#include <vector>

#include "core/records.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Color Converter": one colour in six notations at once (swatch, Munsell
// notation, colour name, Windows colour number, hexadecimal RRGGBB, red,
// green and blue). The button beside a notation reads it and brings the
// other notations to it. Whenever the decimal or hexadecimal text changes,
// the clipboard receives the decimal text.
class TColorConverterForm : public QDialog {
  Q_OBJECT
 public:
  explicit TColorConverterForm(QWidget* parent = nullptr);

  // Which displays Show_Color refreshes.
  enum TDisplay : unsigned {
    Swatch = 1,
    Name = 2,
    Munsell = 4,
    Decimal = 8,
    Hexadecimal = 16,
    RGB = 32,
    All = 63,
  };
  void Show_Color(TColor color, unsigned displays);

  void Color_Button_Click();
  void Munsell_Button_Click();
  void Name_Button_Click();
  void Windows_Button_Click();
  void Hexidecimal_Button_Click();
  void RGB_Button_Click();

  TColor Swatch_Color() const { return m_swatch; }

  QPushButton* ColorPanel = nullptr;
  QPushButton* Color_Button = nullptr;
  QComboBox* Munsell_Color = nullptr;
  QPushButton* Munsell_Button = nullptr;
  QComboBox* Color_Name = nullptr;
  QPushButton* Name_Button = nullptr;
  QLineEdit* Windows_Color = nullptr;
  QPushButton* Windows_Button = nullptr;
  QLineEdit* Hexidecimal = nullptr;
  QPushButton* Hexidecimal_Button = nullptr;
  QSpinBox* Red = nullptr;
  QSpinBox* Green = nullptr;
  QSpinBox* Blue = nullptr;
  QPushButton* RGB_Button = nullptr;
  QPushButton* Close_Button = nullptr;

  // The colours of the combos' items, item by item.
  std::vector<TColor> Name_Colors, Munsell_Colors;

 private:
  TColor m_swatch = 0xFFFFFF;
  void set_swatch(TColor color);
  // A notation that names no colour: the swatch white, RGB 0, 0, 0 and
  // "Error" in the number texts; the other combo's selection cleared.
  void show_failure(QComboBox* other_combo);
  void select_closest(QComboBox* combo, TColor color, int color_system);
  void ColorPanelClick();
  void Windows_ColorChange();
};

// The colour texts the converter shows and reads: two upper-case hexadecimal
// digits each of red, green and blue; read back, false when a pair is no
// hexadecimal number.
std::string Color_To_Hex_Text(TColor color);
bool Hex_Text_To_Color(const std::string& text, TColor& color);

void Show_Color_Converter();
// The command-switch row of the colour converter (a window command).
void Register_Color_Converter_Command();
