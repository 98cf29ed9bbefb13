/*
 * Supplies the small building blocks that option windows share: button rows, number edits, the
 * nine-way position group, font and colour choice, and the conversion of legend fonts to and from
 * style bits. The functions keep no state; each works on what the caller passes in and hands back
 * widgets or values, and connecting the buttons is left to the caller.
 */
#include "Scenaro3D/ui/dialogs2/screen_object_controls.h"

#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

QHBoxLayout* Make_Apply_Close_Row(QWidget* parent, QPushButton*& apply, QPushButton*& close) {
  auto* row = new QHBoxLayout;
  apply = new QPushButton("&Apply", parent);
  close = new QPushButton("Close", parent);
  row->addWidget(apply);
  row->addWidget(close);
  return row;
}

QDoubleSpinBox* Make_Screen_Spin(QWidget* parent, double low, double high, double step, int decimals, double value) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setRange(low, high);
  edit->setSingleStep(step);
  edit->setDecimals(decimals);
  // Set last, since a spin box clamps a value to its range and rounds it to its decimals at that
  // moment.
  edit->setValue(value);
  return edit;
}

QGroupBox* Make_Screen_Position_Group(QWidget* parent, QRadioButton* (&buttons)[9], std::int32_t position) {
  auto* group = new QGroupBox("Position", parent);
  auto* grid = new QGridLayout(group);
  const char* columns[3] = {"Left", "Center", "Right"};
  const char* rows[3] = {"Top", "Center", "Bottom"};
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(columns[c], group), 0, c + 1);
  for (int r = 0; r < 3; ++r) {
    grid->addWidget(new QLabel(rows[r], group), r + 1, 0);
    // Row 1, column 2 is button 5, the middle right. The grid cells are shifted by one to leave
    // room for the captions, and the common parent makes the nine buttons exclude one another.
    for (int c = 0; c < 3; ++c) grid->addWidget(buttons[r * 3 + c] = new QRadioButton(group), r + 1, c + 1);
  }
  buttons[position >= 0 && position <= 7 ? position : 8]->setChecked(true);
  return group;
}

std::int32_t Screen_Position_Of(QRadioButton* const (&buttons)[9]) {
  for (std::int32_t n = 0; n < 9; ++n)
    if (buttons[n]->isChecked()) return n;
  return 8;
}

bool Choose_Screen_Font(QWidget* owner, QFont& font, TColor& colour) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font, owner);
  if (!ok) return false;
  // Red sits in the low byte: 0x0080FF opens the dialog at red 255, green 128, blue 0.
  const QColor picked =
      QColorDialog::getColor(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF), owner, "Font Color");
  font = chosen;
  if (picked.isValid())
    colour = static_cast<TColor>(picked.red() | (picked.green() << 8) | (picked.blue() << 16));
  return true;
}

// These bits are not those of Scene_Font_To_QFont: 4 means underline here but italic there, so the
// two pairs of functions must not be mixed.
QFont Legend_Font_To_QFont(const std::string& name, std::int32_t size, std::int32_t bits) {
  QFont font(QString::fromStdString(name));
  // Qt does not accept a point size of zero or less.
  font.setPointSize(std::max(1, size));
  font.setBold(bits & 1);
  font.setItalic(bits & 2);
  font.setUnderline(bits & 4);
  font.setStrikeOut(bits & 8);
  return font;
}

// Bold and underline together give 1 + 4 = 5, which Legend_Font_To_QFont turns back into the same
// two styles.
std::int32_t QFont_To_Legend_Style_Bits(const QFont& font) {
  return (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) | (font.strikeOut() ? 8 : 0);
}
