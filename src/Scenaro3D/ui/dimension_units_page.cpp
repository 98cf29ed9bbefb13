/*
 * Edits a scene's coordinate system by kind of XY coordinates, with one panel for each kind, and
 * the elevation unit. Arrays indexed by TKind tie together the radio buttons, panels, unit boxes
 * and unit tables, so the enum's order governs them all. Show_System loads a system into the
 * controls and ends in Choose, which also handles the user's clicks and records the kind. Chosen
 * goes the other way: it copies the system passed in and overwrites only what the chosen kind
 * shows.
 */
#include "Scenaro3D/ui/dimension_units_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "coords/ui/projection_tools.h"
#include "coords/units.h"

namespace dimension_units_detail {

// The feet and metres variants of each kind (none for unknown).
const TOV_Units Feet_Units[4] = {Units_Undefined, XY_LCS_Feet, XY_SPC_Feet, XY_UTM_Feet};
// Both tables are indexed by TKind and must follow its order: ckLocal is 1 and picks XY_LCS_Feet
// or XY_LCS_Meters.
const TOV_Units Metre_Units[4] = {Units_Undefined, XY_LCS_Meters, XY_SPC_Meters, XY_UTM_Meters};

// The one set behind filling the list, checking a scene's unit and turning the selected name back
// into a unit; these three must agree.
TOV_Unit_Set elevation_units() { return Unit_Range_Set(Linear_Centimeters, Linear_Yards); }

// Fifteen significant digits keep nearly all of a double's precision without showing binary
// residue: 0.1 appears as 0.1.
QString number(double value) { return QString::number(value, 'g', 15); }

// Tries the user's locale first and the plain form with a decimal point only if that fails. Text
// that neither accepts, such as an empty field, gives the fallback, so a bad entry keeps the
// former value.
double parse(const QLineEdit* edit, double fallback) {
  bool ok = false;
  double value = QLocale().toDouble(edit->text().trimmed(), &ok);
  if (!ok) value = edit->text().trimmed().toDouble(&ok);
  return ok ? value : fallback;
}

}  // namespace dimension_units_detail

TDimensionUnitsPage::TDimensionUnitsPage(const TSceneCoordinates& system, QWidget* parent) : QWidget(parent) {
  namespace detail = dimension_units_detail;
  setObjectName("UnitsPage");
  auto* layout = new QVBoxLayout(this);
  const char* captions[4] = {"Unknown Coordinates", "Local Coordinates", "State Plane Coordinates",
                             "UTM Coordinates"};
  for (int k = 0; k < 4; ++k) {
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    // Without this the panel would not paint its palette's window colour, which Choose uses to
    // mark the selection.
    panel->setAutoFillBackground(true);
    auto* panel_layout = new QVBoxLayout(panel);
    panel_layout->setContentsMargins(4, 2, 4, 2);
    // Each radio button is the only one in its panel, so Qt's automatic exclusion among siblings
    // does not link them; Choose has to clear the others.
    auto* radio = new QRadioButton(captions[k], panel);
    panel_layout->addWidget(radio);
    KindRbs[static_cast<std::size_t>(k)] = radio;
    Panels[static_cast<std::size_t>(k)] = panel;
    // Uses clicked, which setChecked does not emit, so Choose can set the buttons without calling
    // itself again.
    connect(radio, &QRadioButton::clicked, this, [this, k] { Choose(static_cast<TKind>(k)); });
    // Unknown coordinates have nothing to set, so index 0 of XYUnitsCbs and m_details stays null
    // and must be checked or avoided by their users.
    if (k == ckUnknown) {
      layout->addWidget(panel);
      continue;
    }
    auto* details = new QWidget(panel);
    auto* form = new QFormLayout(details);
    form->setContentsMargins(16, 0, 0, 0);
    auto* units = new QComboBox(details);
    // Show_System selects by position (Feet 0, Meters 1) while Chosen compares the text "Meters";
    // both depend on this line.
    units->addItems({"Feet", "Meters"});
    XYUnitsCbs[static_cast<std::size_t>(k)] = units;
    form->addRow("Units", units);
    if (k == ckLocal) {
      EastingEd = new QLineEdit(details);
      NorthingEd = new QLineEdit(details);
      form->addRow("Longitude:", EastingEd);
      form->addRow("Latitude", NorthingEd);
    } else if (k == ckStatePlane) {
      SPCZoneBtn = new TOvSPCZoneBtn(details);
      form->addRow("Zone", SPCZoneBtn);
    } else {
      DatumBtn = new TOvDatumBtn(details);
      UTMZoneBtn = new TOvUTMZoneBtn(details);
      form->addRow("Datum", DatumBtn);
      form->addRow("Zone", UTMZoneBtn);
    }
    panel_layout->addWidget(details);
    m_details[static_cast<std::size_t>(k)] = details;
    layout->addWidget(panel);
  }
  auto* elevation = new QFormLayout;
  ElevationUnitsCb = new QComboBox(this);
  std::vector<std::string> names;
  List_Units_In_Set(detail::elevation_units(), names);
  for (const std::string& name : names) ElevationUnitsCb->addItem(QString::fromStdString(name));
  elevation->addRow("Elevation Units", ElevationUnitsCb);
  layout->addLayout(elevation);
  layout->addStretch(1);
  // Comes last because it writes to the controls of all panels and to the elevation list.
  Show_System(system);
}

// Sets the state of all four panels on each call, not just the two that change, so it gives a
// consistent page whatever was shown before.
void TDimensionUnitsPage::Choose(TKind kind) {
  m_kind = kind;
  for (int k = 0; k < 4; ++k) {
    const bool chosen = k == kind;
    KindRbs[static_cast<std::size_t>(k)]->setChecked(chosen);
    QPalette palette = Panels[static_cast<std::size_t>(k)]->palette();
    palette.setColor(QPalette::Window, chosen ? QColor(Qt::yellow) : QColor(Qt::white));
    Panels[static_cast<std::size_t>(k)]->setPalette(palette);
    // The panel for unknown coordinates has no details widget.
    if (QWidget* details = m_details[static_cast<std::size_t>(k)]) details->setVisible(chosen);
    // A folded panel shows its radio button only.
    Panels[static_cast<std::size_t>(k)]->setMaximumHeight(chosen ? QWIDGETSIZE_MAX : 33);
  }
}

void TDimensionUnitsPage::Show_System(const TSceneCoordinates& system) {
  namespace detail = dimension_units_detail;
  TKind kind = ckUnknown;
  // Starts at 1 because entry 0 is the undefined unit; a unit found in neither table leaves the
  // kind at ckUnknown. XY_UTM_Meters matches at k = 3, giving ckUTM with "Meters" selected.
  for (int k = 1; k < 4; ++k)
    if (system.XY_Units == detail::Feet_Units[k] || system.XY_Units == detail::Metre_Units[k]) {
      kind = static_cast<TKind>(k);
      XYUnitsCbs[static_cast<std::size_t>(k)]->setCurrentIndex(system.XY_Units == detail::Metre_Units[k] ? 1 : 0);
    }
  DatumBtn->Set_Datum(system.Datum);
  // One Zone field serves both UTM and State Plane, so its number goes only to the button of the
  // matching kind and the other gets 0. Otherwise a UTM zone would show up as a State Plane zone.
  UTMZoneBtn->Set_Zone(kind == ckUTM ? system.Zone : 0);
  SPCZoneBtn->Set_Zone(kind == ckStatePlane ? system.Zone : 0);
  EastingEd->setText(detail::number(system.Longitude));
  NorthingEd->setText(detail::number(system.Latitude));
  // An elevation unit outside the list leaves the list without a selection.
  const bool listed = detail::elevation_units().test(static_cast<std::size_t>(system.Z_Units));
  const std::string name = listed ? Unit_Table[static_cast<std::size_t>(system.Z_Units)].Name : "";
  // Index -1 clears the selection, which Chosen reads as "leave the elevation unit alone".
  ElevationUnitsCb->setCurrentIndex(listed ? ElevationUnitsCb->findText(QString::fromStdString(name)) : -1);
  Choose(kind);
}

TSceneCoordinates TDimensionUnitsPage::Chosen(const TSceneCoordinates& current) const {
  namespace detail = dimension_units_detail;
  // Starting from a copy keeps the fields of the other kinds. Switching a UTM scene in zone 12 to
  // local coordinates changes the XY unit, longitude and latitude, but Zone stays 12 and Datum
  // stays as it was.
  TSceneCoordinates system = current;
  if (m_kind == ckUnknown) {
    system.XY_Units = Units_Undefined;
  } else {
    // Reached only for kinds other than ckUnknown, whose unit box is null.
    const bool metres = XYUnitsCbs[static_cast<std::size_t>(m_kind)]->currentText() == "Meters";
    system.XY_Units = metres ? detail::Metre_Units[m_kind] : detail::Feet_Units[m_kind];
  }
  if (m_kind == ckUTM) {
    system.Datum = DatumBtn->Datum();
    system.Zone = UTMZoneBtn->Zone();
  } else if (m_kind == ckStatePlane) {
    system.Zone = SPCZoneBtn->Zone();
  } else if (m_kind == ckLocal) {
    // Unreadable text falls back to the scene's present value rather than to zero.
    system.Longitude = detail::parse(EastingEd, current.Longitude);
    system.Latitude = detail::parse(NorthingEd, current.Latitude);
  }
  if (ElevationUnitsCb->currentIndex() >= 0)
    system.Z_Units = Units_From_Name_In_Set(detail::elevation_units(), ElevationUnitsCb->currentText().toStdString());
  return system;
}
