#pragma once

#include <QFont>

#include <cstdint>
#include <string>

#include "core/records.h"

class QDoubleSpinBox;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QWidget;

// Controls shared by the option windows of the objects drawn on the screen
// over the scene (labels, logos, legends).

// "&Apply" and "Close" side by side, the row to add to the window's layout.
QHBoxLayout* Make_Apply_Close_Row(QWidget* parent, QPushButton*& apply, QPushButton*& close);

// A spin edit of reals from `low` to `high`.
QDoubleSpinBox* Make_Screen_Spin(QWidget* parent, double low, double high, double step, int decimals, double value);

// "Position": nine radio buttons, columns "Left", "Center", "Right" by rows
// "Top", "Center", "Bottom"; `buttons` gets them row by row (upper-left 0
// ... lower-right 8). A position outside 0 to 7 shows the lower-right one.
QGroupBox* Make_Screen_Position_Group(QWidget* parent, QRadioButton* (&buttons)[9], std::int32_t position);
// The checked button's index, 8 when none is.
std::int32_t Screen_Position_Of(QRadioButton* const (&buttons)[9]);

// The font dialog on `font`, then the colour dialog on `colour`: true with
// both changed when the font was chosen (a cancelled colour keeps the old).
bool Choose_Screen_Font(QWidget* owner, QFont& font, TColor& colour);

// Legend fonts keep their styles as bits: bold 1, italic 2, underline 4,
// strike-out 8.
QFont Legend_Font_To_QFont(const std::string& name, std::int32_t size, std::int32_t bits);
std::int32_t QFont_To_Legend_Style_Bits(const QFont& font);
