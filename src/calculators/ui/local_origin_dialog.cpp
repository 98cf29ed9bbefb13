#include "calculators/ui/local_origin_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "calculators/local_origin.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/command_type.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/ui/assist_frame.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"

namespace {

constexpr const char* section = "LOCAL_ORIGIN";

QLineEdit* number_edit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

// Up to nine decimals, trailing zeros trimmed.
QString number_text(double value) { return QString::fromStdString(Real_To_Text(9, value)); }

double number_of(const QLineEdit* edit) {
  return Text_To_Real_Def(Remove_Thousand_Separators(edit->text().toStdString()), 0);
}

}  // namespace

TLocal_Origin_Dialog::TLocal_Origin_Dialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Local_Origin_Dialog"));
  setWindowTitle(QStringLiteral("Compute Local Coordinate System Origin"));
  auto* input = new QGroupBox(QStringLiteral("Input: Calibration Point"), this);
  auto* input_grid = new QGridLayout(input);
  input_grid->addWidget(new QLabel(QStringLiteral("Global Coordinates:"), input), 0, 0, 1, 2);
  Calibration_Latitude = number_edit(input, "Calibration_Latitude");
  Calibration_Longitude = number_edit(input, "Calibration_Longitude");
  input_grid->addWidget(new QLabel(QStringLiteral("Latitude"), input), 1, 0);
  input_grid->addWidget(Calibration_Latitude, 1, 1);
  input_grid->addWidget(new QLabel(QStringLiteral("Longitude"), input), 2, 0);
  input_grid->addWidget(Calibration_Longitude, 2, 1);
  input_grid->addWidget(new QLabel(QStringLiteral("Local Coordinates:"), input), 3, 0, 1, 2);
  Calibration_Easting = number_edit(input, "Calibration_Easting");
  Calibration_Northing = number_edit(input, "Calibration_Northing");
  input_grid->addWidget(new QLabel(QStringLiteral("Easting (X)"), input), 4, 0);
  input_grid->addWidget(Calibration_Easting, 4, 1);
  input_grid->addWidget(new QLabel(QStringLiteral("Northing (Y)"), input), 5, 0);
  input_grid->addWidget(Calibration_Northing, 5, 1);
  auto* units = new QGroupBox(QStringLiteral("Units"), input);
  auto* units_layout = new QHBoxLayout(units);
  Feet_Button = new QRadioButton(QStringLiteral("Feet"), units);
  Meters_Button = new QRadioButton(QStringLiteral("Meters"), units);
  units_layout->addWidget(Feet_Button);
  units_layout->addWidget(Meters_Button);
  input_grid->addWidget(units, 4, 2, 2, 1);
  Show_Input_Button = new QPushButton(QStringLiteral("Show Location in Google Earth"), input);
  input_grid->addWidget(Show_Input_Button, 6, 0, 1, 3);

  auto* output = new QGroupBox(QStringLiteral("Output: Local Coordinate System Origin"), this);
  auto* output_grid = new QGridLayout(output);
  output_grid->addWidget(new QLabel(QStringLiteral("Global Coordinates:"), output), 0, 0, 1, 2);
  Origin_Latitude = number_edit(output, "Origin_Latitude");
  Origin_Longitude = number_edit(output, "Origin_Longitude");
  for (QLineEdit* edit : {Origin_Latitude, Origin_Longitude}) edit->setReadOnly(true);
  output_grid->addWidget(new QLabel(QStringLiteral("Latitude"), output), 1, 0);
  output_grid->addWidget(Origin_Latitude, 1, 1);
  output_grid->addWidget(new QLabel(QStringLiteral("Longitude"), output), 2, 0);
  output_grid->addWidget(Origin_Longitude, 2, 1);
  Show_Output_Button = new QPushButton(QStringLiteral("Show Location in Google Earth"), output);
  Copy_Button = new QPushButton(QStringLiteral("Copy to Windows clipboard."), output);
  output_grid->addWidget(Show_Output_Button, 3, 0, 1, 2);
  output_grid->addWidget(Copy_Button, 4, 0, 1, 2);

  Compute_Button = new QPushButton(QStringLiteral("Compute"), this);
  Compute_Button->setDefault(true);
  Close_Button = new QPushButton(QStringLiteral("&Close"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Compute_Button);
  buttons->addWidget(Close_Button);

  auto* controls = new QVBoxLayout;
  controls->addWidget(input);
  controls->addWidget(output);
  controls->addStretch(1);
  controls->addLayout(buttons);
  Assist = new TAssistFrame(this);
  Assist->setMinimumWidth(300);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(Assist, 1);

  connect(Compute_Button, &QPushButton::clicked, this, [this] { Compute_Click(); });
  connect(Close_Button, &QPushButton::clicked, this, [this] { reject(); });
  connect(Copy_Button, &QPushButton::clicked, this, [this] { Copy_Click(); });
  for (QPushButton* button : {Show_Input_Button, Show_Output_Button})
    connect(button, &QPushButton::clicked, this, [this, button] { Show_Location(button); });
  for (QLineEdit* edit : {Calibration_Latitude, Calibration_Longitude, Calibration_Easting, Calibration_Northing})
    connect(edit, &QLineEdit::editingFinished, this, [edit] { edit->setText(number_text(number_of(edit))); });

  Calibration_Longitude->setText(number_text(GetVarFloat(section, "CALIBRATION_LONGITUDE", 0)));
  Calibration_Latitude->setText(number_text(GetVarFloat(section, "CALIBRATION_LATITUDE", 0)));
  Calibration_Easting->setText(number_text(GetVarFloat(section, "CALIBRATION_EASTING", 0)));
  Calibration_Northing->setText(number_text(GetVarFloat(section, "CALIBRATION_NORTHING", 0)));
  (GetVarInt(section, "CALIBRATION_UNITS", 0) != 0 ? Meters_Button : Feet_Button)->setChecked(true);
  Apply_Form_Style(this);
}

void TLocal_Origin_Dialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_help_opened) return;
  m_help_opened = true;
  if (DNA) DNA->SetAssist(Assist->Batch_Mode, Assist->Tables_Folder, Assist->Help_File_Path, Assist->Help_URL);
  Assist->Init_Assist("index.htm", false);
  Assist->Load("utils_coords_origin.htm");
}

void TLocal_Origin_Dialog::Compute_Click() {
  const TLocalOrigin origin =
      Local_Coordinate_Origin(number_of(Calibration_Longitude), number_of(Calibration_Latitude),
                              number_of(Calibration_Easting), number_of(Calibration_Northing), Feet_Button->isChecked());
  Origin_Longitude->setText(QString::fromStdString(Real_To_Text_Plain(6, origin.longitude)));
  Origin_Latitude->setText(QString::fromStdString(Real_To_Text_Plain(6, origin.latitude)));
}

void TLocal_Origin_Dialog::Show_Location(QObject* sender) {
  const auto& show = Command_Services().Show_Point_In_Google_Earth;
  if (!show) {
    Zardoz_Error(Not_Available_Text("Showing a point in Google Earth"));
    return;
  }
  if (sender == Show_Input_Button)
    show(171, number_of(Calibration_Longitude), number_of(Calibration_Latitude));
  else
    show(171, number_of(Origin_Longitude), number_of(Origin_Latitude));
}

void TLocal_Origin_Dialog::Copy_Click() {
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  clipboard->setText(Origin_Longitude->text() + QLatin1Char('\t') + Origin_Latitude->text());
}

void TLocal_Origin_Dialog::done(int result) {
  SetVarFloat(section, "CALIBRATION_LONGITUDE", number_of(Calibration_Longitude));
  SetVarFloat(section, "CALIBRATION_LATITUDE", number_of(Calibration_Latitude));
  SetVarFloat(section, "CALIBRATION_EASTING", number_of(Calibration_Easting));
  SetVarFloat(section, "CALIBRATION_NORTHING", number_of(Calibration_Northing));
  SetVarInt(section, "CALIBRATION_UNITS", Feet_Button->isChecked() ? 0 : 1);
  QDialog::done(result);
}

void Show_Local_Origin_Dialog(QWidget* parent) {
  TLocal_Origin_Dialog dialog(parent ? parent : QApplication::activeWindow());
  dialog.exec();
}

void Register_Local_Origin_Command() {
  Register_Window_Command(local_origin_command, [](TCommandContext&) {
    Show_Local_Origin_Dialog();
    return TCommandResult{};
  });
}
