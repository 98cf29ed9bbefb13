/*
 * Runs the dialog that sets a plot's diagram kind and XY units, and registers the 2D plot's
 * dialogs with the code that calls them. The constructor fills the widgets from m_values, a copy
 * of the caller's values. From then on the combo boxes and the datum and zone buttons write into
 * that copy at each change, while the two degree fields are read only when Values() is called.
 * Show_Groups shows the groups that match m_values. The caller's values change only after OK.
 */
#include "plot2d/ui/coordinate_system_dialog.h"
#include "plot2d/ui/plot_edit_dialog_set.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

#include "coords/ui/projection_tools.h"
#include "core/message_boxes.h"
#include "core/text_conversions.h"
#include "plot2d/e00_import.h"
#include "plot2d/ui/e00_import_dialog.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

const char* const Caption = "Set the Diagram Type and Coordinate Units";

// The XY kinds of the list, after its first entry "Undefined".
constexpr std::array<TOV_Units, 7> Listed_Kinds = {XY_DD,         XY_LCS_Feet,   XY_LCS_Meters, XY_SPC_Feet,
                                                    XY_SPC_Meters, XY_UTM_Feet,   XY_UTM_Meters};

// The list entry of a kind: degrees in any notation share one entry, the
// land grid has none (-1), and everything else is "Undefined" (0).
int Entry_Of(TOV_Units units) {
  // XY_DMS is treated as XY_DD and gives entry 1; XY_UTM_Meters, at position 6 of the array, gives
  // entry 7.
  if (units == XY_DDM || units == XY_DMS) units = XY_DD;
  for (std::size_t k = 0; k < Listed_Kinds.size(); ++k)
    if (Listed_Kinds[k] == units) return static_cast<int>(k) + 1;
  // An index of -1 leaves the combo box without a selection, so a land grid does not show as
  // "Undefined".
  return units == XY_PLS ? -1 : 0;
}

bool Is_Map_Or_Section(TSCDiagram diagram) { return diagram == scMap || diagram == scSection; }

QLineEdit* Degree_Edit(double value) {
  auto* edit = new QLineEdit(Q(Real_To_Text(9, value)));
  edit->setAlignment(Qt::AlignRight);
  // Leaving the field rewrites a readable number in the common format. Text that is no number
  // stays as typed, and Value_Of deals with it later.
  QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
    double v = 0;
    if (Try_Text_To_Real(edit->text().toStdString(), v)) edit->setText(Q(Real_To_Text(9, v)));
  });
  return edit;
}

// Gives the fallback for text that is no number. Values() passes the coordinate the dialog was
// opened with, so an unreadable field keeps the old origin.
double Value_Of(const QLineEdit* edit, double fallback) {
  return Text_To_Real_Def(edit->text().toStdString(), fallback);
}

}  // namespace

TSetCoordSys::TSetCoordSys(const TCoordinateDialogValues& values, const std::string& summary, QWidget* parent)
    : QDialog(parent), m_values(values) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget;
  layout->addWidget(Pages);

  auto* units_page = new QWidget;
  auto* page = new QVBoxLayout(units_page);
  page->setSpacing(4);
  auto* diagram_group = new QGroupBox("Diagram");
  Diagram = new QComboBox;
  Diagram->addItems({"None", "Map", "Section or Profile", "Chart"});
  // A diagram value beyond the four entries is shown as "None"; m_values keeps the original value
  // until the user picks another entry.
  Diagram->setCurrentIndex(static_cast<int>(values.diagram) <= 3 ? static_cast<int>(values.diagram) : 0);
  (new QVBoxLayout(diagram_group))->addWidget(Diagram);
  page->addWidget(diagram_group);

  XYGroup = new QGroupBox("XY Coordinates");
  XYUnits = new QComboBox;
  XYUnits->addItem("Undefined");
  for (TOV_Units kind : Listed_Kinds) XYUnits->addItem(Q(Unit_Table[kind].Name));
  // Set before the signals are connected, so filling the list does not write to m_values. A plot
  // in XY_DMS shows the degrees entry but keeps XY_DMS unless the user changes the choice.
  XYUnits->setCurrentIndex(Entry_Of(values.xy_units));
  (new QVBoxLayout(XYGroup))->addWidget(XYUnits);
  page->addWidget(XYGroup);

  LocalGroup = new QGroupBox("Local Coordinate System Origin (0,0)");
  auto* local = new QFormLayout(LocalGroup);
  Longitude = Degree_Edit(values.local_reference.x);
  Latitude = Degree_Edit(values.local_reference.y);
  local->addRow("Longitude:", Longitude);
  local->addRow("Latitude:", Latitude);
  page->addWidget(LocalGroup);

  UTMGroup = new QGroupBox("UTM");
  auto* utm = new QVBoxLayout(UTMGroup);
  Datum = new TOvDatumBtn;
  Datum->Set_Datum(values.datum);
  UTMZone = new TOvUTMZoneBtn;
  UTMZone->Set_Zone(values.utm_zone);
  utm->addWidget(Datum);
  utm->addWidget(UTMZone);
  page->addWidget(UTMGroup);

  SPCGroup = new QGroupBox("State Plane");
  SPCZone = new TOvSPCZoneBtn;
  SPCZone->Set_Zone(values.state_plane_zone);
  (new QVBoxLayout(SPCGroup))->addWidget(SPCZone);
  page->addWidget(SPCGroup);
  page->addStretch();
  Pages->addTab(units_page, "Diagram + Units");

  auto* summary_page = new QWidget;
  Summary = new QPlainTextEdit(Q(summary));
  Summary->setReadOnly(true);
  (new QVBoxLayout(summary_page))->addWidget(Summary);
  Pages->addTab(summary_page, "Coordinate Summary");
  // The summary page is built even when there is no text, so Summary is a valid pointer in both
  // cases; only the page and the tab bar are hidden.
  if (summary.empty()) {
    Pages->setTabVisible(1, false);
    Pages->tabBar()->hide();
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // Every choice counts at once.
  connect(Diagram, &QComboBox::currentIndexChanged, this, [this](int index) {
    m_values.diagram = static_cast<TSCDiagram>(index);
    Show_Groups();
  });
  connect(XYUnits, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Reverses Entry_Of: entry 3 is Listed_Kinds[2], XY_LCS_Meters. Entry 0 and the empty
    // selection -1 both mean undefined, which also keeps the subtraction from going below zero.
    m_values.xy_units = index <= 0 ? Units_Undefined : Listed_Kinds[static_cast<std::size_t>(index - 1)];
    Show_Groups();
  });
  connect(Datum, &TOvBitBtn::changed, this, [this] { m_values.datum = Datum->Datum(); });
  connect(UTMZone, &TOvBitBtn::changed, this, [this] { m_values.utm_zone = UTMZone->Zone(); });
  connect(SPCZone, &TOvBitBtn::changed, this, [this] { m_values.state_plane_zone = SPCZone->Zone(); });
  Show_Groups();
}

// At most one of the UTM, State Plane and local groups is visible, since each needs different
// units. With "None" or "Chart" all four groups are hidden, but their values stay in m_values.
void TSetCoordSys::Show_Groups() {
  const bool coordinates = Is_Map_Or_Section(m_values.diagram);
  const TOV_Units u = m_values.xy_units;
  XYGroup->setVisible(coordinates);
  UTMGroup->setVisible(coordinates && (u == XY_UTM_Feet || u == XY_UTM_Meters));
  SPCGroup->setVisible(coordinates && (u == XY_SPC_Feet || u == XY_SPC_Meters));
  LocalGroup->setVisible(coordinates && (u == XY_LCS_Feet || u == XY_LCS_Meters));
}

TCoordinateDialogValues TSetCoordSys::Values() const {
  TCoordinateDialogValues values = m_values;
  // The origin is taken from the text fields here because no signal copies it into m_values.
  values.local_reference = xy_type{Value_Of(Longitude, m_values.local_reference.x),
                                   Value_Of(Latitude, m_values.local_reference.y)};
  switch (values.xy_units) {
    case XY_DD:
      values.depth_units = Linear_Degrees;
      break;
    case XY_LCS_Feet:
    case XY_SPC_Feet:
    case XY_UTM_Feet:
      values.depth_units = Linear_Feet;
      break;
    case XY_LCS_Meters:
    case XY_SPC_Meters:
    case XY_UTM_Meters:
      values.depth_units = Linear_Meters;
      break;
    default:
      values.depth_units = Units_Undefined;
  }
  return values;
}

// OK, Cancel and closing the window all end here, so the question about undefined units comes up
// for each of them. Returning without calling QDialog::done keeps the dialog open.
void TSetCoordSys::done(int result) {
  if (Is_Map_Or_Section(m_values.diagram) && m_values.xy_units == Units_Undefined &&
      !AskYesNo(Caption, "Your units are undefined do you want to close anyway?"))
    return;
  QDialog::done(result);
}

bool Run_Coordinate_System_Dialog(TCoordinateDialogValues& values, const std::string& summary) {
  TSetCoordSys dialog(values, summary, QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  values = dialog.Values();
  return true;
}

void Install_Plot2d_Dialogs() {
  Set_Coordinate_System_Dialog_Face(&Run_Coordinate_System_Dialog);
  // Static because its address is handed on and is needed after this function returns.
  static TPlotEditDialogSet edit_dialogs;
  Set_Plot_Edit_Dialogs(&edit_dialogs);
  Set_E00_Options_Dialog(&Run_E00_Import_Options_Dialog);
}
