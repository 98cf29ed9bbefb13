#include "import_export/conversions/ui/color_converter_form.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdio>
#include <string>

#include "commands/command_run.h"
#include "core/command_type.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "graphics_tables/color_helpers.h"
#include "graphics_tables/system_database.h"
#include "core/db/db_query.h"

namespace {

constexpr TColor White = 0xFFFFFF;

int red_of(TColor c) { return c & 0xFF; }
int green_of(TColor c) { return (c >> 8) & 0xFF; }
int blue_of(TColor c) { return (c >> 16) & 0xFF; }
TColor make_color(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

QColor qt_color(TColor c) { return QColor(red_of(c), green_of(c), blue_of(c)); }

QPushButton* small_button(QWidget* parent, const char* name) {
  auto* button = new QPushButton(QStringLiteral("..."), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setMaximumWidth(32);
  return button;
}

// The combo lists the rows of one colour system, each item filled with its
// colour and captioned in a colour that reads on it.
void fill_combo(QComboBox* combo, std::vector<TColor>& colors, int color_system) {
  if (!dmSys) return;
  TDbQuery query(dmSys->ADOConnection1());
  query.SetSQL("Select * from ColorNames where ColorSystem = " + std::to_string(color_system));
  query.Open();
  for (; !query.Eof(); query.Next()) {
    const TColor color = static_cast<TColor>(query.FieldByName("Color").AsInteger());
    const int index = combo->count();
    combo->addItem(QString::fromStdString(query.FieldByName("Caption").AsString()));
    combo->setItemData(index, qt_color(color), Qt::BackgroundRole);
    combo->setItemData(index, qt_color(color).lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black),
                       Qt::ForegroundRole);
    colors.push_back(color);
  }
}

}  // namespace

std::string Color_To_Hex_Text(TColor color) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", red_of(color), green_of(color), blue_of(color));
  return text;
}

bool Hex_Text_To_Color(const std::string& text, TColor& color) {
  int bytes[3] = {};
  for (int k = 0; k < 3; ++k) {
    if (text.size() < static_cast<std::size_t>(2 * k + 2)) return false;
    for (int d = 0; d < 2; ++d) {
      const char c = text[static_cast<std::size_t>(2 * k + d)];
      int digit = 0;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return false;
      bytes[k] = bytes[k] * 16 + digit;
    }
  }
  color = make_color(bytes[0], bytes[1], bytes[2]);
  return true;
}

TColorConverterForm::TColorConverterForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Color Converter"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  int row = 0;
  const auto add_row = [&](const char* caption, QWidget* field, QWidget* button) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(button, row, 2);
    ++row;
  };
  ColorPanel = new QPushButton(QStringLiteral("Click here to change ..."), this);
  ColorPanel->setObjectName(QStringLiteral("ColorPanel"));
  ColorPanel->setFlat(true);
  ColorPanel->setAutoFillBackground(true);
  Color_Button = small_button(this, "Color_Button");
  add_row("Color Preview:", ColorPanel, Color_Button);
  Munsell_Color = new QComboBox(this);
  Munsell_Color->setEditable(true);
  Munsell_Button = small_button(this, "Munsell_Button");
  add_row("Munsell (Hue/Value/Chroma):", Munsell_Color, Munsell_Button);
  Color_Name = new QComboBox(this);
  Color_Name->setEditable(true);
  Name_Button = small_button(this, "Name_Button");
  add_row("Color Name:", Color_Name, Name_Button);
  Windows_Color = new QLineEdit(this);
  Windows_Button = small_button(this, "Windows_Button");
  add_row("Decimal (Windows 32-Bit):", Windows_Color, Windows_Button);
  Hexidecimal = new QLineEdit(this);
  Hexidecimal_Button = small_button(this, "Hexidecimal_Button");
  add_row("Hexidecimal:", Hexidecimal, Hexidecimal_Button);
  auto* rgb = new QWidget(this);
  auto* rgb_layout = new QHBoxLayout(rgb);
  rgb_layout->setContentsMargins(0, 0, 0, 0);
  for (QSpinBox** edit : {&Red, &Green, &Blue}) {
    *edit = new QSpinBox(rgb);
    // Any whole number is taken and cut to its low byte, as typed values are.
    (*edit)->setRange(-2147483647, 2147483647);
    rgb_layout->addWidget(*edit);
  }
  RGB_Button = small_button(this, "RGB_Button");
  add_row("RGB (Red/Green/Blue):", rgb, RGB_Button);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Close_Button = new QPushButton(QStringLiteral("Close"), this);
  buttons->addWidget(Close_Button);
  layout->addLayout(buttons);

  fill_combo(Color_Name, Name_Colors, 1);
  fill_combo(Munsell_Color, Munsell_Colors, 2);
  Color_Name->setCurrentIndex(-1);
  Munsell_Color->setCurrentIndex(-1);

  connect(ColorPanel, &QPushButton::clicked, this, [this] { ColorPanelClick(); });
  connect(Color_Button, &QPushButton::clicked, this, [this] { Color_Button_Click(); });
  connect(Munsell_Button, &QPushButton::clicked, this, [this] { Munsell_Button_Click(); });
  connect(Name_Button, &QPushButton::clicked, this, [this] { Name_Button_Click(); });
  connect(Windows_Button, &QPushButton::clicked, this, [this] { Windows_Button_Click(); });
  connect(Hexidecimal_Button, &QPushButton::clicked, this, [this] { Hexidecimal_Button_Click(); });
  connect(RGB_Button, &QPushButton::clicked, this, [this] { RGB_Button_Click(); });
  connect(Windows_Color, &QLineEdit::textChanged, this, [this] { Windows_ColorChange(); });
  connect(Hexidecimal, &QLineEdit::textChanged, this, [this] { Windows_ColorChange(); });
  connect(Close_Button, &QPushButton::clicked, this, &QDialog::accept);
  Apply_Form_Style(this);
  set_swatch(White);
}

void TColorConverterForm::set_swatch(TColor color) {
  m_swatch = color & 0xFFFFFF;
  QPalette palette = ColorPanel->palette();
  palette.setColor(QPalette::Button, qt_color(m_swatch));
  palette.setColor(QPalette::Window, qt_color(m_swatch));
  palette.setColor(QPalette::ButtonText, qt_color(m_swatch).lightness() < 128 ? Qt::white : Qt::black);
  ColorPanel->setPalette(palette);
  ColorPanel->update();
}

void TColorConverterForm::select_closest(QComboBox* combo, TColor color, int color_system) {
  const std::string name = dmSys ? dmSys->Color2String(color, color_system, true) : std::string();
  const int index = name.empty() ? -1 : combo->findText(QString::fromStdString(name), Qt::MatchFixedString);
  combo->setCurrentIndex(index);
  if (index < 0) combo->setEditText(QString());
}

void TColorConverterForm::Show_Color(TColor color, unsigned displays) {
  color &= 0xFFFFFF;
  if (displays & Swatch) set_swatch(color);
  if (displays & RGB) {
    Red->setValue(red_of(color));
    Green->setValue(green_of(color));
    Blue->setValue(blue_of(color));
  }
  if (displays & Hexadecimal) Hexidecimal->setText(QString::fromStdString(Color_To_Hex_Text(color)));
  if (displays & Decimal) Windows_Color->setText(QString::fromStdString(Integer_To_Grouped_Text(color)));
  if (displays & Munsell) select_closest(Munsell_Color, color, 2);
  if (displays & Name) select_closest(Color_Name, color, 1);
}

void TColorConverterForm::show_failure(QComboBox* other_combo) {
  set_swatch(White);
  Red->setValue(0);
  Green->setValue(0);
  Blue->setValue(0);
  Hexidecimal->setText(QStringLiteral("Error"));
  Windows_Color->setText(QStringLiteral("Error"));
  other_combo->setCurrentIndex(-1);
  other_combo->setEditText(QString());
}

void TColorConverterForm::ColorPanelClick() { set_swatch(Pick_Custom_Color(m_swatch)); }

void TColorConverterForm::Color_Button_Click() { Show_Color(m_swatch, All & ~Swatch); }

void TColorConverterForm::Munsell_Button_Click() {
  TColor color = White;
  if (!dmSys || !dmSys->String2Color(Munsell_Color->currentText().toStdString(), color, White))
    return show_failure(Color_Name);
  Show_Color(color, All & ~Munsell);
}

void TColorConverterForm::Name_Button_Click() {
  TColor color = White;
  if (!dmSys || !dmSys->String2Color(Color_Name->currentText().toStdString(), color, White))
    return show_failure(Munsell_Color);
  Show_Color(color, All & ~Name);
}

void TColorConverterForm::Windows_Button_Click() {
  // A number outside the colours (0 to 16,777,215) names none; cutting it
  // down would show some other colour as if it were the one typed.
  const int value = Text_To_Integer_Def(Windows_Color->text().toStdString(), 0);
  if (value < 0 || value > 0xFFFFFF) {
    show_failure(Color_Name);
    Munsell_Color->setCurrentIndex(-1);
    Munsell_Color->setEditText(QString());
    return;
  }
  Show_Color(value, All & ~Decimal);
}

void TColorConverterForm::Hexidecimal_Button_Click() {
  TColor color = White;
  if (!Hex_Text_To_Color(Hexidecimal->text().trimmed().toStdString(), color)) color = White;
  Show_Color(color, All & ~Hexadecimal);
}

void TColorConverterForm::RGB_Button_Click() {
  Show_Color(make_color(Red->value(), Green->value(), Blue->value()), All & ~RGB);
}

void TColorConverterForm::Windows_ColorChange() {
  // A clipboard another program holds is no reason to stop.
  if (QClipboard* clipboard = QApplication::clipboard()) {
    clipboard->clear();
    clipboard->setText(Windows_Color->text());
  }
}

void Show_Color_Converter() {
  TColorConverterForm form(QApplication::activeWindow());
  form.exec();
}

void Register_Color_Converter_Command() {
  Register_Window_Command(color_converter_command, [](TCommandContext&) {
    Show_Color_Converter();
    return TCommandResult{};
  });
}
