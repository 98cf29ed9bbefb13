/*
 * Converts one typed location into nine coordinate pairs and, on request, a land-grid description.
 * The constructor builds the widgets, connects them, and then restores the stored choices, which
 * already sets off the handlers. Convert reads the input frame, settles the origin, zones and
 * datum from the radio buttons, fills a TMegaCoord and spreads its texts over the read-only edits.
 * Row order is shared by the row table in the constructor, pair_rows, the value table in
 * ProcessButtonClick and Copy_Buttons, so a change to one must be made in all. Closing the dialog
 * passes through done, which stores the output choices.
 */
#include "calculators/ui/coordinate_conversion_form.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <string>
#include <vector>

#include "calculators/coordinate_texts.h"
#include "commands/command_run.h"
#include "core/command_type.h"
#include "coords/coordinate_converter.h"
#include "coords/ui/convertomatic_settings.h"
#include "coords/ui/projection_tools.h"
#include "coords/universal_coordinate.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/ui/help_window.h"
#include "core/zardoz.h"
#include "kml/ui/coordinate_input_frame.h"

namespace {

constexpr const char* Section = "CONVERTOMATIC";
// These numbers are what the settings hold for each scheme, so renumbering them would misread
// choices already saved.
constexpr int Same_As_Input = 1, Custom = 2;

QLineEdit* output_edit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);
  return edit;
}

// Thousand separators are removed before parsing. Text that cannot be read counts as 0 and raises
// no error, so a mistyped custom origin is used, and stored, as 0.
double number_of(const QLineEdit* edit) {
  return Text_To_Real_Def(Remove_Thousand_Separators(edit->text().toStdString()), 0);
}

QString number_text(double value) { return QString::fromStdString(Real_To_Text_Plain(9, value)); }

// The row captions name the kinds in a failure message.
const char* kind_caption(TOV_Units kind) {
  // The texts match the row labels on the form without their colon, so a user can find the row a
  // failure message speaks of. A kind not listed is named "?".
  switch (kind) {
    case XY_DD: return "Decimal Degrees";
    case XY_DDM: return "Degrees & Decimal Minutes";
    case XY_DMS: return "Degrees, Minutes & Seconds";
    case XY_LCS_Feet: return "Local (Feet)";
    case XY_LCS_Meters: return "Local (Meters)";
    case XY_SPC_Feet: return "State Plane (Feet)";
    case XY_SPC_Meters: return "State Plane (Meters)";
    case XY_UTM_Feet: return "UTM (Feet)";
    case XY_UTM_Meters: return "UTM (Meters)";
    case XY_PLS: return "PLSS";
    default: return "?";
  }
}

// A scheme's pair of radio buttons in a titled group.
QGroupBox* scheme_group(const QString& title, QWidget* parent, QRadioButton*& same, QRadioButton*& custom) {
  // Radio buttons exclude each other within one parent. Giving each scheme its own group box keeps
  // a choice for UTM from clearing the one for State Plane. The two buttons are handed back
  // through the reference parameters, with neither checked yet.
  auto* group = new QGroupBox(title, parent);
  auto* layout = new QHBoxLayout(group);
  same = new QRadioButton(QStringLiteral("Same As Input"), group);
  custom = new QRadioButton(QStringLiteral("Custom (Defined Below)"), group);
  layout->addWidget(same);
  layout->addWidget(custom);
  layout->addStretch(1);
  return group;
}

// A stored value other than 1 or 2 leaves both buttons unchecked, a state the conversion handles
// with its own defaults. Checking a button emits toggled, so once the signals are connected this
// call also runs update_menu.
void set_scheme(int scheme, QRadioButton* same, QRadioButton* custom) {
  if (scheme == Same_As_Input) same->setChecked(true);
  if (scheme == Custom) custom->setChecked(true);
}

}  // namespace

TCoordinateConversion::TCoordinateConversion(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("CoordinateConversion"));
  setWindowTitle(QStringLiteral("Coordinate Converter (Single Point)"));
  // The input and its output parameters on the left, the outputs on the
  // right: stacked in one column the window was taller than a laptop's
  // screen, its Convert button out of reach.
  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right, 1);
  layout->addLayout(columns);

  InputPanel = new QWidget(this);
  auto* input = new QVBoxLayout(InputPanel);
  input->setContentsMargins(0, 0, 0, 0);
  left->addWidget(InputPanel);

  // --- Output parameters ---
  auto* parameters = new QGroupBox(QStringLiteral("Output Parameters"), this);
  auto* parameters_layout = new QVBoxLayout(parameters);
  Output_Parameters = new QTabWidget(parameters);
  parameters_layout->addWidget(Output_Parameters);
  {
    auto* page = new QWidget(Output_Parameters);
    auto* page_layout = new QVBoxLayout(page);
    page_layout->addWidget(scheme_group(QStringLiteral("Local Coordinate System (LCS) Origin"), page,
                                        LCS_Same_Button, LCS_Custom_Button));
    LCS_Origin_Group = new QGroupBox(QStringLiteral("Local Origin (0,0)"), page);
    auto* origin = new QGridLayout(LCS_Origin_Group);
    LCS_Origin_Longitude = new QLineEdit(LCS_Origin_Group);
    LCS_Origin_Latitude = new QLineEdit(LCS_Origin_Group);
    origin->addWidget(new QLabel(QStringLiteral("Longitude:"), LCS_Origin_Group), 0, 0);
    origin->addWidget(LCS_Origin_Longitude, 0, 1);
    origin->addWidget(new QLabel(QStringLiteral("Latitude:"), LCS_Origin_Group), 1, 0);
    origin->addWidget(LCS_Origin_Latitude, 1, 1);
    page_layout->addWidget(LCS_Origin_Group);
    page_layout->addStretch(1);
    Output_Parameters->addTab(page, QStringLiteral("Local"));
  }
  {
    auto* page = new QWidget(Output_Parameters);
    auto* page_layout = new QVBoxLayout(page);
    page_layout->addWidget(scheme_group(QStringLiteral("US State Plane Coordinates (SPC)"), page, SPC_Same_Button,
                                        SPC_Custom_Button));
    auto* zone = new QHBoxLayout;
    zone->addWidget(new QLabel(QStringLiteral("SPC Zone"), page));
    SPC_Zone_Button = new TOvSPCZoneBtn(page);
    zone->addWidget(SPC_Zone_Button);
    zone->addStretch(1);
    page_layout->addLayout(zone);
    page_layout->addStretch(1);
    Output_Parameters->addTab(page, QStringLiteral("State Plane"));
  }
  {
    auto* page = new QWidget(Output_Parameters);
    auto* page_layout = new QVBoxLayout(page);
    page_layout->addWidget(scheme_group(QStringLiteral("Universal Transverse Mercator (UTM)"), page, UTM_Same_Button,
                                        UTM_Custom_Button));
    auto* buttons = new QHBoxLayout;
    UTM_Datum_Button = new TOvDatumBtn(page);
    buttons->addWidget(UTM_Datum_Button);
    buttons->addWidget(new QLabel(QStringLiteral("UTM Zone"), page));
    UTM_Zone_Button = new TOvUTMZoneBtn(page);
    buttons->addWidget(UTM_Zone_Button);
    buttons->addStretch(1);
    page_layout->addLayout(buttons);
    page_layout->addStretch(1);
    Output_Parameters->addTab(page, QStringLiteral("UTM"));
  }
  left->addWidget(parameters);
  left->addStretch(1);

  // --- Output ---
  auto* output = new QGroupBox(QStringLiteral("Output"), this);
  auto* rows = new QGridLayout(output);
  rows->addWidget(new QLabel(QStringLiteral("Easting / Longitude"), output), 0, 1);
  rows->addWidget(new QLabel(QStringLiteral("Northing / Latitude"), output), 0, 2);
  // Holds the addresses of the member pointers, not their values, because the edits do not exist
  // yet; the loop below creates them and stores them through these addresses.
  struct TRow {
    const char* caption;
    QLineEdit** first;
    const char* first_name;
    QLineEdit** second;
    const char* second_name;
  };
  const TRow row_list[] = {
      {"Decimal Degrees:", &Longitude, "Longitude", &Latitude, "Latitude"},
      {"Degrees & Decimal Minutes:", &DDM_Longitude, "DDM_Longitude", &DDM_Latitude, "DDM_Latitude"},
      {"Degrees, Minutes & Seconds:", &DMS_Longitude, "DMS_Longitude", &DMS_Latitude, "DMS_Latitude"},
      {"Local (Feet):", &LCS_Feet_Easting, "LCS_Feet_Easting", &LCS_Feet_Northing, "LCS_Feet_Northing"},
      {"Local (Meters):", &LCS_Meters_Easting, "LCS_Meters_Easting", &LCS_Meters_Northing, "LCS_Meters_Northing"},
      {"State Plane (Feet):", &SPC_Feet_Easting, "SPC_Feet_Easting", &SPC_Feet_Northing, "SPC_Feet_Northing"},
      {"State Plane (Meters):", &SPC_Meters_Easting, "SPC_Meters_Easting", &SPC_Meters_Northing,
       "SPC_Meters_Northing"},
      {"UTM (Feet):", &UTM_Feet_Easting, "UTM_Feet_Easting", &UTM_Feet_Northing, "UTM_Feet_Northing"},
      {"UTM (Meters):", &UTM_Meters_Easting, "UTM_Meters_Easting", &UTM_Meters_Northing, "UTM_Meters_Northing"}};
  // Grid row 0 holds the column headings, so the outputs start at 1. The copy button index is one
  // less: Decimal Degrees is grid row 1 and button 0, UTM (Meters) is grid row 9 and button 8.
  int r = 1;
  for (const TRow& row : row_list) {
    rows->addWidget(new QLabel(QString::fromUtf8(row.caption), output), r, 0);
    *row.first = output_edit(output, row.first_name);
    *row.second = output_edit(output, row.second_name);
    rows->addWidget(*row.first, r, 1);
    rows->addWidget(*row.second, r, 2);
    auto* copy = new QPushButton(QStringLiteral("Copy"), output);
    copy->setToolTip(QStringLiteral("Copy to the clipboard"));
    Copy_Buttons[static_cast<std::size_t>(r - 1)] = copy;
    rows->addWidget(copy, r, 3);
    ++r;
  }
  ComputePLS = new QGroupBox(QStringLiteral("PLSS (US Public Land Survey System)"), output);
  // The check box in the group title is the switch for the land-grid lookup. While it is off Qt
  // disables everything inside the group, the copy button included.
  ComputePLS->setCheckable(true);
  auto* pls = new QGridLayout(ComputePLS);
  const std::pair<const char*, QLineEdit**> pls_fields[] = {{"Meridian", &PLS_Meridian},
                                                            {"Range", &PLS_Range},
                                                            {"Township", &PLS_Township},
                                                            {"Section", &PLS_Section},
                                                            {"Footage", &PLS_Description}};
  int column = 0;
  for (const auto& [title, edit] : pls_fields) {
    pls->addWidget(new QLabel(QString::fromLatin1(title), ComputePLS), 0, column);
    *edit = output_edit(ComputePLS, title);
    pls->addWidget(*edit, 1, column);
    ++column;
  }
  // Column 4 is Footage, the last of the five fields; it alone has a stretch factor and so takes
  // the spare width.
  pls->setColumnStretch(4, 3);
  Copy_Buttons[9] = new QPushButton(QStringLiteral("Copy"), ComputePLS);
  Copy_Buttons[9]->setToolTip(QStringLiteral("Copy to the clipboard"));
  // After the loop column is 5, the first free one, which puts the button to the right of Footage.
  pls->addWidget(Copy_Buttons[9], 1, column);
  rows->addWidget(ComputePLS, r, 0, 1, 4);
  right->addWidget(output);
  right->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Convert_Button = new QPushButton(QStringLiteral("Convert"), this);
  // As the default button, Convert also answers the Enter key while a line edit has the focus.
  Convert_Button->setDefault(true);
  Close_Button = new QPushButton(QStringLiteral("&Close"), this);
  Help_Button = new QPushButton(QStringLiteral("&Help"), this);
  buttons->addWidget(Convert_Button);
  buttons->addWidget(Close_Button);
  buttons->addWidget(Help_Button);
  layout->addLayout(buttons);

  connect(Convert_Button, &QPushButton::clicked, this, [this] { ProcessButtonClick(); });
  // reject ends in done, so leaving with Close stores the output choices just as any other result
  // would.
  connect(Close_Button, &QPushButton::clicked, this, [this] { reject(); });
  connect(Help_Button, &QPushButton::clicked, this, [this] { Help_Button_Click(); });
  // k is captured by value; a reference would outlive the loop variable it points to by the time a
  // button is clicked.
  for (std::size_t k = 0; k < Copy_Buttons.size(); ++k)
    connect(Copy_Buttons[k], &QPushButton::clicked, this, [this, k] { CopyClick(static_cast<int>(k)); });
  // Switching a pair toggles both of its buttons, so update_menu runs twice for one click. It must
  // therefore stay harmless when repeated.
  for (QRadioButton* button : {LCS_Same_Button, LCS_Custom_Button, SPC_Same_Button, SPC_Custom_Button,
                               UTM_Same_Button, UTM_Custom_Button})
    connect(button, &QRadioButton::toggled, this, [this] { update_menu(); });

  Apply_Form_Style(this);
  // CF is still null until here although the toggled signals are already connected;
  // show_utm_output tests for that.
  CF = new TCoordinate_Input_Frame(InputPanel);
  input->addWidget(CF);
  // The stored entry goes into Input_Coord first, so that Initialize runs with the record already
  // filled.
  Load_Convertomatic_Settings(CF->Input_Coord);
  CF->Initialize(QStringLiteral("Input"));

  // The custom values first: choosing a scheme below may set them aside.
  LCS_Origin_Longitude->setText(number_text(GetVarFloat(Section, "LCS_OUTPUT_ORIGIN_LON", 0)));
  LCS_Origin_Latitude->setText(number_text(GetVarFloat(Section, "LCS_OUTPUT_ORIGIN_LAT", 0)));
  SPC_Zone_Button->Set_Zone(GetVarInt(Section, "SPC_OUTPUT_ZONE", Default_SPC_Zone));
  // The UTM buttons must hold the custom pair before the scheme is set. With a stored zone of 13
  // and the scheme "Same As Input", set_scheme below makes show_utm_output move 13 into
  // m_custom_zone and then show the input's zone. In the opposite order the stored pair would land
  // on top of the input's.
  UTM_Datum_Button->Set_Datum(GetVarInt(Section, "UTM_OUTPUT_DATUM", Default_Datum));
  UTM_Zone_Button->Set_Zone(GetVarInt(Section, "UTM_OUTPUT_ZONE", Default_UTM_Zone));
  set_scheme(GetVarInt(Section, "LCS_OUTPUT_SCHEME", Same_As_Input), LCS_Same_Button, LCS_Custom_Button);
  set_scheme(GetVarInt(Section, "SPC_OUTPUT_SCHEME", Same_As_Input), SPC_Same_Button, SPC_Custom_Button);
  set_scheme(GetVarInt(Section, "UTM_OUTPUT_SCHEME", Same_As_Input), UTM_Same_Button, UTM_Custom_Button);
  ComputePLS->setChecked(GetVarBool(Section, "COMPUTE_PLS", false));
  // Needed for the case where no stored scheme was valid: no button was toggled then, and the
  // custom controls would stay enabled.
  update_menu();
  clear_output();
}

// Index k here means the same output as entry k of the row table in the constructor, of the values
// in ProcessButtonClick and of Copy_Buttons. Index 9 of Copy_Buttons has no pair; it belongs to
// the land grid.
std::array<std::array<QLineEdit*, 2>, 9> TCoordinateConversion::pair_rows() const {
  return {{{Longitude, Latitude},
           {DDM_Longitude, DDM_Latitude},
           {DMS_Longitude, DMS_Latitude},
           {LCS_Feet_Easting, LCS_Feet_Northing},
           {LCS_Meters_Easting, LCS_Meters_Northing},
           {SPC_Feet_Easting, SPC_Feet_Northing},
           {SPC_Meters_Easting, SPC_Meters_Northing},
           {UTM_Feet_Easting, UTM_Feet_Northing},
           {UTM_Meters_Easting, UTM_Meters_Northing}}};
}

void TCoordinateConversion::update_menu() {
  // A disabled group greys its captions, as an inactive one should look.
  LCS_Origin_Group->setEnabled(LCS_Custom_Button->isChecked());
  // The test is on the Custom button, so these controls are also disabled when neither scheme is
  // chosen.
  SPC_Zone_Button->setEnabled(SPC_Custom_Button->isChecked());
  UTM_Datum_Button->setEnabled(UTM_Custom_Button->isChecked());
  UTM_Zone_Button->setEnabled(UTM_Custom_Button->isChecked());
  show_utm_output();
}

void TCoordinateConversion::show_utm_output() {
  if (!CF) return;
  const bool same = UTM_Same_Button->isChecked();
  // Saves the pair just on the change into "Same As Input". With a custom zone of 13 and an input
  // zone of 11, the first call saves 13 and shows 11; without the flag, the next call would save
  // 11 and the user's 13 would be lost.
  if (same && !m_showing_input_utm) {
    m_custom_datum = UTM_Datum_Button->Datum();
    m_custom_zone = UTM_Zone_Button->Zone();
  } else if (!same && m_showing_input_utm) {
    UTM_Datum_Button->Set_Datum(m_custom_datum);
    UTM_Zone_Button->Set_Zone(m_custom_zone);
  }
  // Set before the early return, so that a change to Custom is recorded too and the pair is
  // restored only once, not over a newer choice.
  m_showing_input_utm = same;
  if (!same) return;
  // Brings Input_Coord up to date with what is typed in the frame before its datum and zone are
  // shown.
  CF->Update_Input_Rec();
  UTM_Datum_Button->Set_Datum(CF->Input_Coord.Unitz.Datum.Index);
  UTM_Zone_Button->Set_Zone(CF->Input_Coord.Unitz.UTM_Zone);
}

void TCoordinateConversion::clear_output() {
  for (const auto& row : pair_rows())
    for (QLineEdit* edit : row) edit->clear();
  for (QLineEdit* edit : {PLS_Meridian, PLS_Range, PLS_Township, PLS_Section, PLS_Description}) edit->clear();
}

// Runs one conversion from reading the input to showing the texts. The entry is saved and the old
// outputs are cleared before anything is converted, so a failed attempt is still remembered as the
// last entry and leaves no earlier result on screen beside the new input.
void TCoordinateConversion::ProcessButtonClick() {
  CF->Update_Input_Rec();
  Save_Convertomatic_Settings(CF->Input_Coord);
  clear_output();
  const TUniversal_Coordinate_Type& in = CF->Input_Coord;

  // The origin stays at 0, 0 when neither LCS button is checked.
  double origin_longitude = 0, origin_latitude = 0;
  if (LCS_Same_Button->isChecked()) {
    origin_longitude = in.Unitz.LCS_Lon;
    origin_latitude = in.Unitz.LCS_Lat;
  } else if (LCS_Custom_Button->isChecked()) {
    origin_longitude = number_of(LCS_Origin_Longitude);
    origin_latitude = number_of(LCS_Origin_Latitude);
  }
  int spc_zone = Default_SPC_Zone;
  // An input that never had a State Plane zone (0) keeps the program's one.
  if (SPC_Same_Button->isChecked() && in.Unitz.SPC_Zone != 0) spc_zone = in.Unitz.SPC_Zone;
  else if (SPC_Custom_Button->isChecked()) spc_zone = SPC_Zone_Button->Zone();
  // The datum and zone the UTM page shows are the ones converted to: the
  // input's own when the page follows the input, the chosen ones otherwise,
  // the program's when neither scheme is chosen.
  int datum = Default_Datum, utm_zone = Default_UTM_Zone;
  // The input may have changed since the page was last filled, so it is refreshed before its
  // buttons are read. Under Custom the call changes nothing, and the buttons hold the user's own
  // choice.
  if (UTM_Same_Button->isChecked() || UTM_Custom_Button->isChecked()) {
    show_utm_output();
    datum = UTM_Datum_Button->Datum();
    utm_zone = UTM_Zone_Button->Zone();
  }

  const bool land_grid = ComputePLS->isChecked();
  TMegaCoord mega;
  Fill_Mega_Coordinate(in, spc_zone, datum, origin_longitude, origin_latitude, utm_zone, land_grid, mega);
  Zardoz_Close();

  // Every kind is reached through longitude and latitude: when those are not
  // a place on the globe (an unreadable entry), no output means anything.
  const double longitude = Text_To_Real_Def(mega.DD_X, Failed_Conversion_Value);
  const double latitude = Text_To_Real_Def(mega.DD_Y, Failed_Conversion_Value);
  // isfinite is tested separately because comparisons with NaN are false and would let it through.
  // Longitude may run to 360 either way, so 255 passes, while a latitude of 95 is refused.
  if (mega.Failed(XY_DD) || !std::isfinite(longitude) || !std::isfinite(latitude) || std::fabs(longitude) > 360 ||
      std::fabs(latitude) > 90) {
    // Only the first recorded reason is added, and nothing when the list is empty. The outputs
    // were cleared above, so returning here leaves them blank.
    Zardoz_Error("Unable to convert input to Longitude/Latitude." +
                 (mega.Failures.empty() ? std::string() : " " + mega.Failures.front().second));
    return;
  }

  const TCoordinate_Texts t = Coordinate_Texts(mega, land_grid);
  // Must keep the order of pair_rows, since the loop below matches the two by index alone. A
  // swapped line would put correct numbers under the wrong caption.
  const std::string values[9][2] = {{t.Longitude, t.Latitude},
                                    {t.DDM_Longitude, t.DDM_Latitude},
                                    {t.DMS_Longitude, t.DMS_Latitude},
                                    {t.LCS_Feet_Easting, t.LCS_Feet_Northing},
                                    {t.LCS_Meters_Easting, t.LCS_Meters_Northing},
                                    {t.SPC_Feet_Easting, t.SPC_Feet_Northing},
                                    {t.SPC_Meters_Easting, t.SPC_Meters_Northing},
                                    {t.UTM_Feet_Easting, t.UTM_Feet_Northing},
                                    {t.UTM_Meters_Easting, t.UTM_Meters_Northing}};
  const auto rows = pair_rows();
  for (std::size_t k = 0; k < rows.size(); ++k)
    for (std::size_t c = 0; c < 2; ++c) rows[k][c]->setText(QString::fromStdString(values[k][c]));
  PLS_Meridian->setText(QString::fromStdString(t.PLS_Meridian));
  PLS_Range->setText(QString::fromStdString(t.PLS_Range));
  PLS_Township->setText(QString::fromStdString(t.PLS_Township));
  PLS_Section->setText(QString::fromStdString(t.PLS_Section));
  PLS_Description->setText(QString::fromStdString(t.PLS_Footage));

  // The kinds that could not be reached are left empty and named once.
  if (!mega.Failures.empty()) {
    std::string message = "Some coordinates could not be converted:";
    // Adds one line per failure, such as "UTM (Feet): " followed by the reason.
    for (const auto& [kind, reason] : mega.Failures) message += std::string("\n") + kind_caption(kind) + ": " + reason;
    Zardoz_Error(message);
  }
}

// Rows 0 to 8 copy a pair; any other number, 9 from the land-grid button among them, copies the
// five PLSS fields.
void TCoordinateConversion::CopyClick(int row) {
  QStringList parts;
  if (row >= 0 && row < 9) {
    const auto pair = pair_rows()[static_cast<std::size_t>(row)];
    parts << pair[0]->text() << pair[1]->text();
  } else {
    for (QLineEdit* edit : {PLS_Meridian, PLS_Range, PLS_Township, PLS_Section, PLS_Description})
      parts << edit->text();
  }
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  // Tabs let the values paste into neighbouring spreadsheet cells. An empty field still keeps its
  // tab, so the later ones stay in their columns.
  clipboard->setText(parts.join(QLatin1Char('\t')));
}

void TCoordinateConversion::save_variables() {
  // When neither button is checked nothing is written, and the scheme stored earlier stays as it
  // was.
  auto scheme = [](const char* name, const QRadioButton* same, const QRadioButton* custom) {
    if (same->isChecked()) SetVarInt(Section, name, Same_As_Input);
    if (custom->isChecked()) SetVarInt(Section, name, Custom);
  };
  scheme("LCS_OUTPUT_SCHEME", LCS_Same_Button, LCS_Custom_Button);
  scheme("SPC_OUTPUT_SCHEME", SPC_Same_Button, SPC_Custom_Button);
  scheme("UTM_OUTPUT_SCHEME", UTM_Same_Button, UTM_Custom_Button);
  SetVarFloat(Section, "LCS_OUTPUT_ORIGIN_LON", number_of(LCS_Origin_Longitude));
  SetVarFloat(Section, "LCS_OUTPUT_ORIGIN_LAT", number_of(LCS_Origin_Latitude));
  SetVarInt(Section, "SPC_OUTPUT_ZONE", SPC_Zone_Button->Zone());
  // The custom pair, not the input's that the page shows meanwhile.
  SetVarInt(Section, "UTM_OUTPUT_DATUM", m_showing_input_utm ? m_custom_datum : UTM_Datum_Button->Datum());
  SetVarInt(Section, "UTM_OUTPUT_ZONE", m_showing_input_utm ? m_custom_zone : UTM_Zone_Button->Zone());
  SetVarBool(Section, "COMPUTE_PLS", ComputePLS->isChecked());
}

void TCoordinateConversion::Help_Button_Click() { Show_Help_Topic("utils_coords_single.htm"); }

// accept and reject both end here, which makes it the one place to store the choices, whichever
// way the dialog is closed.
void TCoordinateConversion::done(int result) {
  save_variables();
  QDialog::done(result);
}

void Show_Coordinate_Converter() {
  // The form exists for one showing; what carries over to the next one goes through the settings.
  TCoordinateConversion form(QApplication::activeWindow());
  form.exec();
}

void Register_Coordinate_Converter_Command() {
  Register_Window_Command(coordinate_converter_command, [](TCommandContext&) {
    Show_Coordinate_Converter();
    return TCommandResult{};
  });
}
