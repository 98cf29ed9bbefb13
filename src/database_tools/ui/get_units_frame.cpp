/*
 * Builds the units panel and turns its radio buttons, lists and zone and datum buttons into the
 * unit values that callers read and set. The getters work from the present state of the widgets,
 * which are the only store of the choice. A click on a system turns the page and, like a change of
 * units, zone, datum or origin, runs SetOutput, which rebuilds the output list; the index in that
 * list then decides what OutUnits and zOutUnits return. SetCoordType checks a radio button without
 * turning the page, so a call of rbUnitSystemClick has to follow it to show the matching one.
 */
#include "database_tools/ui/get_units_frame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <charconv>

#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "coords/projection_parameters.h"
#include "coords/ui/projection_tools.h"
#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/html_message.h"
#include "core/text_conversions.h"

namespace {

// The order is fixed: index 0 is read as feet and index 1 as meters by the getters and setters
// below. Filling the empty list makes index 0 current, so each list starts on Feet.
QComboBox* Feet_Meters(QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->addItems({"Feet", "Meters"});
  return list;
}

// Word wrap keeps these long explanations from forcing the frame to the width of one line.
QLabel* Note(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// Formats with up to 15 significant digits, no trailing zeros and a point as decimal sign in any
// locale: 0.1 + 0.2 gives 0.3, and -105.250 gives -105.25. The longest result is far below 64
// characters, so the error code of to_chars is not looked at.
std::string General(double value) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
  return std::string(buffer, end);
}

// Blank or unreadable text counts as 0, which for the origin is the same as leaving it unknown at
// 0,0.
double Number_Of(const QLineEdit* edit) {
  double value = 0;
  return Try_Val_Double(edit->text().trimmed().toStdString(), value) ? value : 0.0;
}

// Every occurrence of from, in any case, becomes to.
QString Replaced(QString text, const QString& from, const QString& to) {
  return text.replace(from, to, Qt::CaseInsensitive);
}

}  // namespace

// No radio button is checked here, so CoordType starts as Units_Undefined and the output list
// stays empty until a system is chosen. The widgets belong to their Qt parents and go with the
// frame.
TFGetUnits::TFGetUnits(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* data = new QGroupBox("Data", this);
  auto* data_layout = new QVBoxLayout(data);
  auto* horizontal = new QGroupBox("Horizontal Coordinates and Units", data);
  auto* horizontal_layout = new QGridLayout(horizontal);
  rbLCS = new QRadioButton("Local (Custom)", horizontal);
  rbLCS->setToolTip("Local Coordinate System (LCS)");
  rbSPC = new QRadioButton("State Plane", horizontal);
  rbSPC->setToolTip("USA State Plane");
  rbUTM = new QRadioButton("UTM", horizontal);
  rbUTM->setToolTip("Universal Transverse Mercator");
  horizontal_layout->addWidget(rbLCS, 0, 0);
  horizontal_layout->addWidget(rbSPC, 1, 0);
  horizontal_layout->addWidget(rbUTM, 2, 0);

  // The radio buttons choose the page; the pages have no tabs.
  pcUnits = new QStackedWidget(horizontal);
  auto* lcs = new QWidget(pcUnits);
  auto* lcs_layout = new QGridLayout(lcs);
  auto* origin = new QGroupBox("Local Coordinate System Origin", lcs);
  auto* origin_layout = new QGridLayout(origin);
  edtLongitude = new QLineEdit("0", origin);
  edtLatitude = new QLineEdit("0", origin);
  origin_layout->addWidget(new QLabel("Longitude:", origin), 0, 0);
  origin_layout->addWidget(edtLongitude, 0, 1);
  origin_layout->addWidget(new QLabel("Latitude:", origin), 1, 0);
  origin_layout->addWidget(edtLatitude, 1, 1);
  cbLCS_Units = Feet_Meters(lcs);
  lcs_layout->addWidget(origin, 0, 0);
  lcs_layout->addWidget(cbLCS_Units, 0, 1);
  lcs_layout->addWidget(
      Note("Eastings and Northings are in a Local Coordinate system or the coordinate system is unknown. Please "
           "specify the units (Feet or Meters). If the longitude and latitude of the local origin 0,0 are known, "
           "enter them; otherwise leave the origin at 0,0.",
           lcs),
      1, 0, 1, 2);
  auto* spc = new QWidget(pcUnits);
  auto* spc_layout = new QGridLayout(spc);
  cbSPC_Units = Feet_Meters(spc);
  btnSPC_Zone = new TOvSPCZoneBtn(spc);
  spc_layout->addWidget(btnSPC_Zone, 0, 0);
  spc_layout->addWidget(cbSPC_Units, 0, 1);
  spc_layout->addWidget(
      Note("Eastings and Northings are in the US State Plane coordinate system. Please specify the Zone and units.",
           spc),
      1, 0, 1, 2);
  auto* utm = new QWidget(pcUnits);
  auto* utm_layout = new QGridLayout(utm);
  btnDatum = new TOvDatumBtn(utm);
  btnUTM_Zone = new TOvUTMZoneBtn(utm);
  cbUTM_Units = Feet_Meters(utm);
  utm_layout->addWidget(btnDatum, 0, 0);
  utm_layout->addWidget(btnUTM_Zone, 0, 1);
  utm_layout->addWidget(cbUTM_Units, 0, 2);
  utm_layout->addWidget(Note("Eastings and Northings are in the Universal Transverse Mercator coordinate system.  "
                             "Please specify the Datum, Zone and units.",
                             utm),
                        1, 0, 1, 3);
  // The order of adding gives the page numbers 0, 1 and 2 that rbUnitSystemClick uses; a page
  // added in between would shift them.
  pcUnits->addWidget(lcs);
  pcUnits->addWidget(spc);
  pcUnits->addWidget(utm);
  horizontal_layout->addWidget(pcUnits, 0, 1, 3, 1);
  data_layout->addWidget(horizontal);

  auto* vertical = new QGroupBox("Vertical Units", data);
  auto* vertical_layout = new QVBoxLayout(vertical);
  vertical_layout->addWidget(Note("The units representing the Elevation, Collar Elevation and all Depths.", vertical));
  cbVertical_Units = Feet_Meters(vertical);
  vertical_layout->addWidget(cbVertical_Units);
  data_layout->addWidget(vertical);
  layout->addWidget(data);

  auto* output = new QGroupBox("Output", this);
  auto* output_layout = new QVBoxLayout(output);
  cbOuputUnits = new QComboBox(output);
  output_layout->addWidget(cbOuputUnits);
  layout->addWidget(output);

  // Signals are connected last, so filling the lists above cannot run SetOutput before
  // cbOuputUnits exists. The clicked signal comes from the user only; setChecked in SetCoordType
  // does not raise it.
  for (QRadioButton* button : {rbLCS, rbSPC, rbUTM})
    connect(button, &QRadioButton::clicked, this, [this] { rbUnitSystemClick(); });
  for (QComboBox* list : {cbLCS_Units, cbSPC_Units, cbUTM_Units, cbVertical_Units})
    connect(list, &QComboBox::currentIndexChanged, this, [this] { SetOutput(); });
  // The list type is spelled out because the three buttons have different classes and a plain
  // braced list could not be deduced.
  for (TOvBitBtn* button : std::initializer_list<TOvBitBtn*>{btnSPC_Zone, btnDatum, btnUTM_Zone})
    connect(button, &TOvBitBtn::changed, this, [this] { SetOutput(); });
  // The origin is part of the output list's text. It is taken over when the edit is finished, by
  // Enter or loss of focus, and not at each keystroke.
  connect(edtLongitude, &QLineEdit::editingFinished, this, [this] { SetOutput(); });
  connect(edtLatitude, &QLineEdit::editingFinished, this, [this] { SetOutput(); });
}

void TFGetUnits::Initialize() {
  btnSPC_Zone->Set_Zone(Default_SPC_Zone);
  btnDatum->Set_Datum(Default_Datum);
  btnUTM_Zone->Set_Zone(Default_UTM_Zone);
}

// Picks the units list that belongs to the checked system; null while none is checked, which
// CoordType turns into Units_Undefined.
QComboBox* TFGetUnits::System_Units() const {
  if (rbLCS->isChecked()) return cbLCS_Units;
  if (rbSPC->isChecked()) return cbSPC_Units;
  if (rbUTM->isChecked()) return cbUTM_Units;
  return nullptr;
}

TOV_Units TFGetUnits::CoordType() const {
  const QComboBox* units = System_Units();
  if (!units) return Units_Undefined;
  const bool feet = units->currentIndex() == 0;
  if (rbLCS->isChecked()) return feet ? XY_LCS_Feet : XY_LCS_Meters;
  if (rbSPC->isChecked()) return feet ? XY_SPC_Feet : XY_SPC_Meters;
  // With the null case gone and the other two systems ruled out, only UTM is left.
  return feet ? XY_UTM_Feet : XY_UTM_Meters;
}

void TFGetUnits::SetCoordType(TOV_Units value) {
  struct TChoice {
    TOV_Units feet, meters;
    QRadioButton* button;
    QComboBox* units;
  };
  // One row for each system. XY_SPC_Meters, for example, matches the second row, checks rbSPC and
  // sets cbSPC_Units to index 1; the units lists of the other systems keep their values.
  for (const TChoice& c : {TChoice{XY_LCS_Feet, XY_LCS_Meters, rbLCS, cbLCS_Units},
                           TChoice{XY_SPC_Feet, XY_SPC_Meters, rbSPC, cbSPC_Units},
                           TChoice{XY_UTM_Feet, XY_UTM_Meters, rbUTM, cbUTM_Units}})
    if (value == c.feet || value == c.meters) {
      // The button goes first: a changed index runs SetOutput at once, and that reads the checked
      // system. If the index is already right, no signal comes and the output list is not rebuilt
      // here.
      c.button->setChecked(true);
      c.units->setCurrentIndex(value == c.feet ? 0 : 1);
    }
}

TOV_Units TFGetUnits::zUnits() const { return cbVertical_Units->currentIndex() == 0 ? Linear_Feet : Linear_Meters; }
void TFGetUnits::SetzUnits(TOV_Units value) { cbVertical_Units->setCurrentIndex(value == Linear_Feet ? 0 : 1); }

// Index 0, or -1 for an empty list, means output in the horizontal units; index 1 means output in
// the vertical units. Index 1 exists only when the two differ.
TOV_Units TFGetUnits::zOutUnits() const {
  return cbOuputUnits->currentIndex() <= 0 ? XY_Units_To_Z_Units(CoordType()) : zUnits();
}

// Follows the same index as zOutUnits, so horizontal and vertical output share one unit. With UTM
// in feet, depths in meters and the second entry picked, the result is XY_UTM_Meters: the system
// stays and only the unit changes.
TOV_Units TFGetUnits::OutUnits() const {
  if (cbOuputUnits->currentIndex() <= 0) return CoordType();
  const bool feet = zUnits() == Linear_Feet;
  if (rbLCS->isChecked()) return feet ? XY_LCS_Feet : XY_LCS_Meters;
  if (rbSPC->isChecked()) return feet ? XY_SPC_Feet : XY_SPC_Meters;
  // An index above 0 needs a filled list, and SetOutput fills it only with a system chosen, so
  // this can only be UTM.
  return feet ? XY_UTM_Feet : XY_UTM_Meters;
}

// The origin travels as x = longitude, y = latitude, in both directions.
xy_type TFGetUnits::LCS_Origin() const { return {Number_Of(edtLongitude), Number_Of(edtLatitude)}; }
// setText does not raise editingFinished, so the output list shows the new origin after the next
// SetOutput.
void TFGetUnits::SetLCS_Origin(const xy_type& value) {
  edtLongitude->setText(QString::fromStdString(General(value.x)));
  edtLatitude->setText(QString::fromStdString(General(value.y)));
}
int TFGetUnits::SPC_Zone() const { return btnSPC_Zone->Zone(); }
void TFGetUnits::SetSPC_Zone(int value) { btnSPC_Zone->Set_Zone(value); }
int TFGetUnits::UTM_Datum() const { return btnDatum->Datum(); }
void TFGetUnits::SetUTM_Datum(int value) { btnDatum->Set_Datum(value); }
int TFGetUnits::UTM_Zone() const { return btnUTM_Zone->Zone(); }
void TFGetUnits::SetUTM_Zone(int value) { btnUTM_Zone->Set_Zone(value); }

// The exception leaves before SetOutput, so with no system chosen both the page and the output
// list stay as they were.
void TFGetUnits::rbUnitSystemClick() {
  if (rbLCS->isChecked())
    pcUnits->setCurrentIndex(0);
  else if (rbSPC->isChecked())
    pcUnits->setCurrentIndex(1);
  else if (rbUTM->isChecked())
    pcUnits->setCurrentIndex(2);
  else
    throw EOvError("Invalid Coordinate System");
  // The texts in the list name the system and its zone, datum or origin, so they must be made
  // again for the new one.
  SetOutput();
}

// The part of the output text that is special to the system; empty while none is chosen.
std::string TFGetUnits::System_Detail() const {
  if (rbLCS->isChecked()) return Format_Text(", Origin: (%f, %f)", LCS_Origin().x, LCS_Origin().y);
  if (rbSPC->isChecked()) return " - " + SPC_Zone_Caption(SPC_Zone(), false);
  if (rbUTM->isChecked()) return " - " + Datum_Caption(UTM_Datum(), false) + ", " + UTM_Zone_Caption(UTM_Zone(), false);
  return {};
}

// Rebuilds the output choices from the present settings. An earlier pick is lost: the first entry,
// output in the horizontal units, becomes current again.
void TFGetUnits::SetOutput() {
  const TOV_Units c = CoordType();
  const TOV_Units z = zUnits();
  // Clearing comes before the test for an undefined system, so no entry of an earlier state can
  // remain. The list has no handler in this frame, so changing it here does not lead back into
  // SetOutput.
  cbOuputUnits->clear();
  if (c == Units_Undefined) return;
  // The first entry offers the horizontal units for everything, which is why its vertical part is
  // derived from c and not from z.
  const QString first = QString::fromStdString("Horizontal: " + std::string(Unit_Table[c].Name) + System_Detail() +
                                               "; Vertical: " + Unit_Table[XY_Units_To_Z_Units(c)].Name);
  cbOuputUnits->addItem(first);
  cbOuputUnits->setCurrentIndex(0);
  // With equal units there is nothing to choose, so the single entry is shown disabled.
  if (XY_Units_To_Z_Units(c) == z) {
    cbOuputUnits->setEnabled(false);
    return;
  }
  // The second entry offers the vertical units for everything. It is the first text with the unit
  // word exchanged: for feet across and meters down, each Feet becomes Meters. This relies on the
  // names in Unit_Table containing these words.
  cbOuputUnits->addItem(z == Linear_Meters ? Replaced(first, "Feet", "Meters") : Replaced(first, "Meters", "Feet"));
  cbOuputUnits->setEnabled(true);
}

// Expects a system to be chosen, since the last branch takes whatever is neither local nor State
// Plane as UTM. Zone and datum are quoted from the button captions, so the user confirms the
// wording seen in the frame.
std::string TFGetUnits::Confirmation_Html() const {
  const TOV_Units c = CoordType();
  const bool meters = XY_Units_To_Z_Units(c) == Linear_Meters;
  std::string html = "<br><p><font size=\"1\" color=\"blue\"> Please confirm your choice of Units:</font></p>\n<hr>\n";
  html += std::string("<p><br> The horizontal units: <b>") + (meters ? "Meters " : "Feet ");
  if (rbLCS->isChecked()) {
    html += "(Local Coordinate System - LCS).</b><br>\n";
    html += "&#160;&#160;&#160;&#160;&#160;- Local Coordinate System Origin: <b>(" + General(LCS_Origin().x) + ", " +
            General(LCS_Origin().y) + ")</b>\n";
  } else if (rbSPC->isChecked()) {
    html += "(State Plane Coordinates - SPC).</b><br>\n";
    html += "&#160;&#160;&#160;&#160;&#160;- State Plane Zone = <b>" + btnSPC_Zone->text().toStdString() + "</b>\n";
  } else {
    html += "(Universal Transverse Mercator - UTM).</b><br>\n";
    html += "&#160;&#160;&#160;&#160;&#160;- <b>Datum = " + btnDatum->text().toStdString() +
            "</b><br>&#160;&#160;&#160;&#160;&#160;- <b>" + btnUTM_Zone->text().toStdString() + "</b>\n";
  }
  html += "<br> The vertical units: <b>" + cbVertical_Units->currentText().toStdString() + "</b>.<br>\n\n";
  // One word is enough for both directions, because OutUnits and zOutUnits follow the same list
  // index.
  html += std::string("<br> The Output Units (horizontal and vertical): <b>") +
          (zOutUnits() == Linear_Meters ? "Meters" : "Feet") + "</b>.</p><br>\n<hr>\n";
  if (!ExtraWarning.empty())
    html += "<p><br><font size=\"0\" color=\"red\">\n" + ExtraWarning + "\n</font><br></p>\n<hr>\n";
  html += "<br><font size=\"0\" color=\"blue\"><i> Do you wish to use these settings?</i></font>";
  return html;
}

// Only asks; the settings stay as they are whatever the answer.
bool TFGetUnits::VerifyUnitsChoice() const { return Html_Confirm(Confirmation_Html()); }

TDefaultList TFGetUnits::MakeDefaultList(const TProviderSupp& ProviderSupp) const {
  // Both zones and the datum are handed over whichever system is chosen, with CoordType telling
  // which system it is. The local origin is not passed.
  return Make_Default_List(CoordType(), SPC_Zone(), UTM_Zone(), UTM_Datum(), ProviderSupp);
}
