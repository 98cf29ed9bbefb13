/*
 * Asks for a value range, an increment, a colour scheme and a cycle count, and stores them in the
 * program's settings. The constructor fills the controls from those settings, with redrawing held
 * back by the showing flag until they have their values. accept checks the range, may swap its
 * ends, then fills the result fields and writes the settings. The range itself has no result
 * fields: Palette_Maker_Dialog reads it from the edits of the closed form, which is why accept
 * swaps the texts.
 */
#include "graphics_tables/ui/palette_maker.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "graphics_tables/color_fill.h"
#include "graphics_tables/color_helpers.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/ui/color_dialog.h"

namespace {

constexpr int Preview_Width = 200;
constexpr int Preview_Height = 18;
// Stands in for text that is not a number. If both limits fail they are equal, and if the
// increment alone fails it is larger than an ordinary range, so accept refuses in both cases.
constexpr double Failed_Real = -1.7E308;

double Read_Real(const QLineEdit* edit) { return Text_To_Real_Def(edit->text().toStdString(), Failed_Real); }

QString Real_Text(double value) { return QString::fromStdString(Real_To_Text(6, value)); }

// The custom colours of the colour dialogs, read from the maker's folder; the
// palette maker only reads them.
TCustomColors Palette_Custom_Colors() {
  // Without DNA there is no folder to look in, so the result is a default list.
  if (!DNA) return {};
  const std::filesystem::path file = std::filesystem::path(DNA->Vantorel_Config_Folder) / "CustColor.Txt";
  std::error_code error;
  // The error_code overload reports a failed lookup as not existing instead of throwing, and the
  // other file is then used.
  if (std::filesystem::exists(file, error)) return Load_Custom_Colors(file.string());
  return Load_Custom_Colors(Custom_Colors_File_Name());
}

}  // namespace

TColorMakerForm::TColorMakerForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Palettes");
  setFont(QFont("Segoe UI", 9));
  auto* layout = new QVBoxLayout(this);

  auto* range = new QGroupBox("Z-Range", this);
  auto* range_layout = new QGridLayout(range);
  z_minimum = new QLineEdit(range);
  z_maximum = new QLineEdit(range);
  z_increment = new QLineEdit(range);
  z_minimum->setObjectName("z_minimum");
  z_maximum->setObjectName("z_maximum");
  z_increment->setObjectName("z_increment");
  range_layout->addWidget(new QLabel("Minimum", range), 0, 0);
  range_layout->addWidget(z_minimum, 0, 1);
  range_layout->addWidget(new QLabel("Maximum", range), 1, 0);
  range_layout->addWidget(z_maximum, 1, 1);
  range_layout->addWidget(new QLabel("Increment", range), 2, 0);
  range_layout->addWidget(z_increment, 2, 1);
  layout->addWidget(range);

  auto* schemes = new QGroupBox("Color Schemes", this);
  auto* scheme_layout = new QGridLayout(schemes);
  MinMax = new QRadioButton("&Min / Max", schemes);
  MinMidMax = new QRadioButton("&Min / Mid / Max", schemes);
  min_to_max_image = new QLabel(schemes);
  mmm_image = new QLabel(schemes);
  min_to_max_image->setFixedSize(Preview_Width, Preview_Height);
  mmm_image->setFixedSize(Preview_Width, Preview_Height);
  // The lambda handed to connect copies the button pointer, since it runs long after this
  // function's locals are gone.
  auto make_button = [&](const char* name) {
    auto* button = new QPushButton(schemes);
    button->setObjectName(name);
    button->setFixedSize(48, 22);
    connect(button, &QPushButton::clicked, this, [this, button] { Choose_Color(button); });
    return button;
  };
  MinColor = make_button("MinColor");
  MaxColor = make_button("MaxColor");
  mmm_min = make_button("mmm_min");
  mmm_mid = make_button("mmm_mid");
  mmm_max = make_button("mmm_max");
  auto* buttons = new QHBoxLayout();
  for (QPushButton* button : {MinColor, MaxColor, mmm_min, mmm_mid, mmm_max}) buttons->addWidget(button);
  buttons->addStretch();
  scheme_layout->addWidget(MinMax, 0, 0);
  scheme_layout->addWidget(min_to_max_image, 0, 1);
  scheme_layout->addWidget(MinMidMax, 1, 0);
  scheme_layout->addWidget(mmm_image, 1, 1);
  scheme_layout->addLayout(buttons, 2, 0, 1, 2);
  layout->addWidget(schemes);

  auto* cycle_box = new QGroupBox("Cycles", this);
  auto* cycle_layout = new QHBoxLayout(cycle_box);
  color_cycles = new QSpinBox(cycle_box);
  color_cycles->setObjectName("color_cycles");
  // A stored count of 0, which is also the default read below, is raised to 1 by this range.
  color_cycles->setRange(1, 10);
  cycle_layout->addWidget(color_cycles);
  cycle_layout->addStretch();
  layout->addWidget(cycle_box);

  auto* bottom = new QHBoxLayout();
  OkButton = new QPushButton("&Ok", this);
  CancelButton = new QPushButton("&Cancel", this);
  OkButton->setObjectName("OkButton");
  CancelButton->setObjectName("CancelButton");
  OkButton->setDefault(true);
  bottom->addStretch();
  bottom->addWidget(OkButton);
  bottom->addWidget(CancelButton);
  layout->addLayout(bottom);
  connect(OkButton, &QPushButton::clicked, this, &TColorMakerForm::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // The stored choices.
  const int stored_scheme = GetVarInt("COLORFILL", "COLOR_SCHEME", 0);
  Set_Button_Color(MinColor, GetVarInt("COLORFILL", "MIN_COLOR", 0));
  Set_Button_Color(MaxColor, GetVarInt("COLORFILL", "MAX_COLOR", 0));
  Set_Button_Color(mmm_min, GetVarInt("COLORFILL", "MMM_MIN_COLOR", 0));
  Set_Button_Color(mmm_mid, GetVarInt("COLORFILL", "MMM_MID_COLOR", 0));
  Set_Button_Color(mmm_max, GetVarInt("COLORFILL", "MMM_MAX_COLOR", 0));
  color_cycles->setValue(GetVarInt("COLORFILL", "CYCLES", 0));
  z_minimum->setText(Real_Text(GetVarFloat("GENERAL", "COLORFILL_Z_MIN", 0)));
  z_maximum->setText(Real_Text(GetVarFloat("GENERAL", "COLORFILL_Z_MAX", 0)));
  z_increment->setText(Real_Text(GetVarFloat("GENERAL", "COLORFILL_Z_INCREMENT", 0)));
  (stored_scheme == 0 ? MinMax : MinMidMax)->setChecked(true);
  Show_Scheme_Buttons();
  // The two radio buttons share a parent and so exclude each other; watching one catches both
  // directions.
  connect(MinMax, &QRadioButton::toggled, this, [this] { Show_Scheme_Buttons(); });
  connect(color_cycles, qOverload<int>(&QSpinBox::valueChanged), this, [this] { Draw_Previews(); });
  showing = true;
  Draw_Previews();
}

// The colour lives in a dynamic property of the button, which Set_Button_Color writes beside the
// swatch. A button without the property gives 0.
TColor TColorMakerForm::Button_Color(const QPushButton* button) const { return button->property("ov_color").toInt(); }

void TColorMakerForm::Set_Button_Color(QPushButton* button, TColor color) {
  button->setProperty("ov_color", color);
  QPixmap swatch(36, 14);
  swatch.fill(To_QColor(color));
  button->setIcon(QIcon(swatch));
  button->setIconSize(swatch.size());
}

// The custom colours are read afresh for each click and this copy is dropped afterwards. The
// button keeps its colour when the dialog returns false.
void TColorMakerForm::Choose_Color(QPushButton* button) {
  TCustomColors custom = Palette_Custom_Colors();
  TColor chosen = Button_Color(button);
  if (Show_Color_Dialog(this, chosen, custom, chosen)) Set_Button_Color(button, chosen);
}

// Shows the buttons of the chosen scheme; the hidden ones keep their colours, which accept still
// stores.
void TColorMakerForm::Show_Scheme_Buttons() {
  const bool two = MinMax->isChecked();
  MinColor->setVisible(two);
  MaxColor->setVisible(two);
  mmm_min->setVisible(!two);
  mmm_mid->setVisible(!two);
  mmm_max->setVisible(!two);
}

// Asks for a table over 0 to width in steps of 1, so that a pixel column's number can serve as the
// index of its colour. The colours of both schemes are handed over, and scheme_number tells which
// scheme is meant.
void TColorMakerForm::Draw_Preview(QLabel* image, int scheme_number) {
  const int width = image->width(), height = image->height();
  TColorFill table;
  TColorfill_Array none;
  table.Create_Color_Table(scheme_number, 0, width, 1, false, 0, false, 0, 0, 0, Button_Color(MinColor),
                           Button_Color(MaxColor), Button_Color(mmm_min), Button_Color(mmm_mid), Button_Color(mmm_max),
                           color_cycles->value(), "", none);
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    // An empty table leaves the picture white with its frame.
    if (table.Count() > 0)
      for (int x = 0; x < width; ++x) {
        painter.setPen(To_QColor(table.color(x)));
        painter.drawLine(x, 0, x, height - 1);
      }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // drawRect with a 1 pixel pen covers one pixel more than the given size, hence the - 1.
    painter.drawRect(0, 0, width - 1, height - 1);
  }
  image->setPixmap(QPixmap::fromImage(picture));
}

void TColorMakerForm::Draw_Previews() {
  if (!showing) return;
  Draw_Preview(min_to_max_image, 0);
  Draw_Preview(mmm_image, 1);
}

// Each refusal returns before anything is stored and before QDialog::accept, so the dialog stays
// open.
void TColorMakerForm::accept() {
  const double minimum = Read_Real(z_minimum), maximum = Read_Real(z_maximum), increment = Read_Real(z_increment);
  if (minimum == maximum) {
    ShowError("Palettes", "Z-Range Minimum and Maximum are the same");
    return;
  }
  // Compares magnitudes, so a negative increment is allowed. With limits 0 and 100, an increment
  // of 100 passes as a single step and 150 is refused.
  if (std::fabs(increment) > std::fabs(maximum - minimum)) {
    ShowError("Palettes", Format_Text("Z-Range Increment (%f) is larger than the range of values (%f)", increment,
                                      maximum - minimum));
    return;
  }
  // Has to come before the sign test, where 0 would count as negative.
  if (increment == 0) {
    ShowError("Palettes", "Z-Range Increment cannot be zero");
    return;
  }
  // The sign of the increment decides the direction. Limits 0 and 100 with an increment of -10
  // become 100 and 0, so the steps run downwards. The texts are exchanged, not the numbers, so
  // minimum and maximum may be out of date from here on.
  if ((increment > 0) != (maximum - minimum > 0)) {
    const QString low = z_minimum->text();
    z_minimum->setText(z_maximum->text());
    z_maximum->setText(low);
  }
  scheme = MinMax->isChecked() ? 0 : 1;
  cycles = color_cycles->value();
  if (scheme == 0) {
    min_color = Button_Color(MinColor);
    mid_color = 0;
    max_color = Button_Color(MaxColor);
  } else {
    min_color = Button_Color(mmm_min);
    mid_color = Button_Color(mmm_mid);
    max_color = Button_Color(mmm_max);
  }
  SetVarInt("COLORFILL", "COLOR_SCHEME", scheme);
  // Stores the buttons of both schemes, so the set not in use comes back the next time.
  SetVarInt("COLORFILL", "MIN_COLOR", Button_Color(MinColor));
  SetVarInt("COLORFILL", "MAX_COLOR", Button_Color(MaxColor));
  SetVarInt("COLORFILL", "MMM_MIN_COLOR", Button_Color(mmm_min));
  SetVarInt("COLORFILL", "MMM_MID_COLOR", Button_Color(mmm_mid));
  SetVarInt("COLORFILL", "MMM_MAX_COLOR", Button_Color(mmm_max));
  SetVarInt("COLORFILL", "CYCLES", cycles);
  // Read again from the edits because the swap may have changed them.
  SetVarFloat("GENERAL", "COLORFILL_Z_MIN", Read_Real(z_minimum));
  SetVarFloat("GENERAL", "COLORFILL_Z_MAX", Read_Real(z_maximum));
  SetVarFloat("GENERAL", "COLORFILL_Z_INCREMENT", Read_Real(z_increment));
  QDialog::accept();
}

// The incoming values of the parameters are not used; the form starts from the stored settings.
bool Palette_Maker_Dialog(double& z_min, double& z_max, double& z_increment, std::int32_t& scheme,
                          std::int32_t& min_color, std::int32_t& mid_color, std::int32_t& max_color,
                          std::int32_t& cycles) {
  TColorMakerForm form(QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted) return false;
  // The form is closed but still exists, so its edits can be read.
  z_min = Read_Real(form.z_minimum);
  z_max = Read_Real(form.z_maximum);
  z_increment = Read_Real(form.z_increment);
  scheme = form.scheme;
  min_color = form.min_color;
  mid_color = form.mid_color;
  max_color = form.max_color;
  cycles = form.cycles;
  return true;
}
