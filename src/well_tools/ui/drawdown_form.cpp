/*
 * Shows a dialog that takes the entries of a one-well drawdown calculation and presents the
 * computed profile as a table and a diagram. The entries are loaded from program variables when
 * the form is built and written back when it is destroyed; in between, the edit fields hold the
 * only lasting copy, as text. Process parses them, replaces a radius or thickness that is not
 * positive, and passes the result to the calculator, whose profile feeds both the table and the
 * optional viewer. The command registered at the end opens the form modally.
 */
#include "well_tools/ui/drawdown_form.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>
#include <optional>

#include "commands/command_execution.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/ui/hosted_frames.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "maps/commands/map_border_reader.h"
#include "maps/commands/plot_document_output.h"
#include "plot2d/s2d_object.h"
#include "well_tools/drawdown_calculator.h"

namespace {

// The calculator's entries are kept in section DRAWDOWN between sessions.
TDrawdown_Entries Read_Drawdown_Entries() {
  const std::string s = "DRAWDOWN";
  TDrawdown_Entries e;
  e.Imperial = GetVarBool(s, "IMPERIAL_UNITS", false);
  e.Pumping_Rate = GetVarFloat(s, "PUMPING_RATE", 100);
  e.Well_Radius = GetVarFloat(s, "WELL_RADIUS", 0.5);
  // The key must match the one in Write_Drawdown_Entries letter for letter, or the stored value
  // would no longer be found.
  e.Transmissivity = GetVarFloat(s, "TRANSMISIVITY", 1000);
  e.Storativity = GetVarFloat(s, "STORATIVITY", 0.0001);
  e.Thickness = GetVarFloat(s, "THICKNESS", 100);
  e.Duration = GetVarFloat(s, "DURATION", 1);
  e.Distance_Increment = GetVarFloat(s, "DISTANCE_INCREMENTS", 10);
  return e;
}

void Write_Drawdown_Entries(const TDrawdown_Entries& e) {
  const std::string s = "DRAWDOWN";
  SetVarBool(s, "IMPERIAL_UNITS", e.Imperial);
  SetVarFloat(s, "PUMPING_RATE", e.Pumping_Rate);
  SetVarFloat(s, "WELL_RADIUS", e.Well_Radius);
  SetVarFloat(s, "TRANSMISIVITY", e.Transmissivity);
  SetVarFloat(s, "STORATIVITY", e.Storativity);
  SetVarFloat(s, "THICKNESS", e.Thickness);
  SetVarFloat(s, "DURATION", e.Duration);
  SetVarFloat(s, "DISTANCE_INCREMENTS", e.Distance_Increment);
}

QString six_decimals(double value) { return QString::fromStdString(Real_To_Text_Plain(6, value)); }

}  // namespace

// The unit labels must exist before the radio buttons are connected and set, because change_units
// writes to them. The viewer comes last, since it needs DiagramPanel as its parent.
TDrawdownForm::TDrawdownForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TDrawdownForm");
  setWindowTitle("DrawDown (1-Well)");
  auto* layout = new QHBoxLayout(this);

  auto* left = new QWidget(this);
  auto* grid = new QGridLayout(left);
  grid->addWidget(new QLabel("Units:", left), 0, 0);
  MetricUnits = new QRadioButton("&Metric", left);
  ImperialUnits = new QRadioButton("&Imperial", left);
  grid->addWidget(MetricUnits, 0, 1);
  grid->addWidget(ImperialUnits, 0, 2);
  int row = 1;
  // Adds one entry row and advances `row`. With `unit` the third column gets a label that stays
  // empty until change_units fills it; with `fixed_unit` it gets a constant text; with neither, as
  // for the dimensionless storativity, it stays blank.
  auto add_row = [&](const char* caption, QLineEdit*& edit, QLabel** unit, const char* fixed_unit) {
    grid->addWidget(new QLabel(caption, left), row, 0);
    edit = new QLineEdit(left);
    grid->addWidget(edit, row, 1);
    if (unit) {
      *unit = new QLabel(left);
      grid->addWidget(*unit, row, 2);
    } else if (fixed_unit) {
      grid->addWidget(new QLabel(fixed_unit, left), row, 2);
    }
    ++row;
  };
  add_row("Pumping Rate:", PumpingRate, &PumpingRateUnits, nullptr);
  add_row("Well Radius:", WellRadius, &WellRadiusUnits, nullptr);
  add_row("Pumping Duration:", PumpingDuration, nullptr, "Days");
  add_row("Transmissivity:", TransmissivityValue, &TransmissivityUnits, nullptr);
  add_row("Storativity:", StorativityValue, nullptr, nullptr);
  add_row("Saturated Thickness:", SaturatedThickness, &SaturatedThicknessUnits, nullptr);
  add_row("Distance Increments:", DistanceIncrements, &DistanceUnits, nullptr);
  AnnotationButton = new QPushButton("Annotation Options", left);
  AnnotationButton->setToolTip(":Define diagram annotation options.");
  grid->addWidget(AnnotationButton, row++, 0, 1, 3);
  // The seven entries fill rows 1 to 7 and the annotation button row 8, so row 9 takes the spare
  // height and pushes Close and Process in row 10 to the bottom.
  grid->setRowStretch(row++, 1);
  CloseButton = new QPushButton("Close", left);
  CloseButton->setToolTip("Close");
  ProcessButton = new QPushButton("Process", left);
  // Return pressed in an entry field triggers this button.
  ProcessButton->setDefault(true);
  grid->addWidget(CloseButton, row, 0);
  grid->addWidget(ProcessButton, row, 1, 1, 2);
  layout->addWidget(left);

  PageControl = new QTabWidget(this);
  Instructions = new QTextBrowser(PageControl);
  PageControl->addTab(Instructions, "Instructions");
  // The results page is added by the first Process.
  Results = new QWidget(this);
  // Until it becomes a tab page, Results is a plain child of the form outside its layout; left
  // visible, it would be painted over the other widgets.
  Results->hide();
  auto* results_layout = new QHBoxLayout(Results);
  StringGrid = new QTableWidget(Drawdown_Profile_Rows, 2, Results);
  StringGrid->setHorizontalHeaderLabels({"Distance", "Drawdown"});
  StringGrid->verticalHeader()->hide();
  results_layout->addWidget(StringGrid);
  DiagramPanel = new QWidget(Results);
  auto* diagram_layout = new QVBoxLayout(DiagramPanel);
  diagram_layout->setContentsMargins(0, 0, 0, 0);
  results_layout->addWidget(DiagramPanel, 1);
  layout->addWidget(PageControl, 1);

  // Switching units toggles both buttons, so change_units runs twice; it only sets texts from the
  // current state, which makes the repeat harmless.
  connect(MetricUnits, &QRadioButton::toggled, this, [this] { change_units(); });
  connect(ImperialUnits, &QRadioButton::toggled, this, [this] { change_units(); });
  connect(ProcessButton, &QPushButton::clicked, this, [this] { Process_ButtonClick(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { close(); });
  connect(AnnotationButton, &QPushButton::clicked, this, [this] { AnnotationButtonClick(); });

  const TDrawdown_Entries e = Read_Drawdown_Entries();
  ImperialUnits->setChecked(e.Imperial);
  MetricUnits->setChecked(!e.Imperial);
  PumpingRate->setText(six_decimals(e.Pumping_Rate));
  WellRadius->setText(six_decimals(e.Well_Radius));
  TransmissivityValue->setText(six_decimals(e.Transmissivity));
  StorativityValue->setText(six_decimals(e.Storativity));
  SaturatedThickness->setText(six_decimals(e.Thickness));
  PumpingDuration->setText(six_decimals(e.Duration));
  DistanceIncrements->setText(six_decimals(e.Distance_Increment));
  // The toggled signal fires only on a change of state; this call sets the labels without
  // depending on it.
  change_units();

  // The instructions are the calculator's help page.
  if (DNA) {
    const std::filesystem::path page = std::filesystem::path(DNA->Help_Folder) / "drawdown_surface.htm";
    Instructions->setSource(QUrl::fromLocalFile(QString::fromStdString(page.string())));
  }
  PageControl->setCurrentWidget(Instructions);
  if (const auto& create = Options_Form_Frames().Create_2D_Viewer_Frame) {
    Viewer = create(DiagramPanel);
    if (Viewer) diagram_layout->addWidget(Viewer->Widget());
  }
  // Reached both when no creator is registered and when the creator returns no frame. The table
  // still works then, as Viewer is tested before each use.
  if (!Viewer)
    diagram_layout->addWidget(
        new QLabel(QString::fromStdString(Not_Available_Text("The 2D viewer frame")), DiagramPanel));
  Apply_Form_Style(this);
}

// The child widgets are deleted only by the base class after this body, so the fields can still be
// read. Entries are saved however the form was closed, even if Process was never pressed.
TDrawdownForm::~TDrawdownForm() { write_entries(); }

// Text that cannot be parsed yields Failed_Conversion_Value rather than an error.
double TDrawdownForm::entry(QLineEdit* edit) const {
  return Text_To_Real_Def(edit->text().toStdString(), Failed_Conversion_Value);
}

// Stores the numbers as typed, in the units chosen at that moment, so the unit flag has to be
// saved along with them.
void TDrawdownForm::write_entries() {
  TDrawdown_Entries e;
  e.Imperial = ImperialUnits->isChecked();
  e.Pumping_Rate = entry(PumpingRate);
  e.Well_Radius = entry(WellRadius);
  e.Transmissivity = entry(TransmissivityValue);
  e.Storativity = entry(StorativityValue);
  e.Thickness = entry(SaturatedThickness);
  e.Duration = entry(PumpingDuration);
  e.Distance_Increment = entry(DistanceIncrements);
  Write_Drawdown_Entries(e);
}

// Only the labels change; the numbers are not converted. A pumping rate of 100 gallons per minute
// becomes 100 liters per minute.
void TDrawdownForm::change_units() {
  if (ImperialUnits->isChecked()) {
    PumpingRateUnits->setText("Gallons Per Minute");
    WellRadiusUnits->setText("Feet");
    TransmissivityUnits->setText("Gallons/Day/Foot");
    SaturatedThicknessUnits->setText("Feet");
    DistanceUnits->setText("Feet");
  } else {
    PumpingRateUnits->setText("Liters Per Minute");
    WellRadiusUnits->setText("Meters");
    TransmissivityUnits->setText("Square Meters Per Day");
    SaturatedThicknessUnits->setText("Meters");
    DistanceUnits->setText("Meters");
  }
}

void TDrawdownForm::Process_ButtonClick() {
  const bool imperial = ImperialUnits->isChecked();
  // indexOf gives -1 until the first run adds the page; later runs reuse it and only renew its
  // title.
  if (PageControl->indexOf(Results) < 0) PageControl->addTab(Results, QString());
  PageControl->setTabText(PageControl->indexOf(Results),
                          imperial ? "Results (Imperial Units)" : "Results (Metric Units)");
  PageControl->setCurrentWidget(Results);

  TDrawdown_Entries e;
  // Refills the whole of `e` from the fields. It runs again after each replaced entry, so that the
  // computation uses what the form shows.
  auto read = [&] {
    e.Imperial = imperial;
    e.Pumping_Rate = entry(PumpingRate);
    e.Well_Radius = entry(WellRadius);
    e.Transmissivity = entry(TransmissivityValue);
    e.Storativity = entry(StorativityValue);
    e.Thickness = entry(SaturatedThickness);
    e.Duration = entry(PumpingDuration);
    e.Distance_Increment = entry(DistanceIncrements);
  };
  read();
  // Written as a negated comparison so that NaN is caught along with 0 and negative values.
  if (!(e.Well_Radius > 0)) {
    // A default taken, said as a warning: the profile is computed with it.
    Zardoz_Warning("The well radius must be greater than 0; 0.5 is used.");
    WellRadius->setText("0.5");
    read();
  }
  // The replacement is 100 in whichever unit is chosen, and it remains in the field, so it is also
  // what gets saved on closing.
  if (!(e.Thickness > 0)) {
    Zardoz_Warning("The saturated thickness must be greater than 0; 100 is used.");
    SaturatedThickness->setText("100");
    read();
  }
  const TDrawdown_Profile profile = Compute_Drawdown_Profile(e);
  StringGrid->setRowCount(static_cast<int>(profile.rows.size()));
  for (int r = 0; r < static_cast<int>(profile.rows.size()); ++r) {
    const auto& row = profile.rows[static_cast<std::size_t>(r)];
    // The table owns its items and deletes the one it replaces, so repeated runs do not pile up
    // items.
    StringGrid->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(row.distance_text)));
    StringGrid->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(row.drawdown_text)));
  }
  // The viewer beside takes what room there is; the table keeps the width of
  // both its columns, or the drawdowns would sit out of sight behind a scroll.
  StringGrid->resizeColumnsToContents();
  // The header length is valid only after the columns were resized. Columns of 80 and 90 pixels, a
  // 16 pixel scroll bar and a 1 pixel frame give 170 + 16 + 2 = 188.
  StringGrid->setMinimumWidth(StringGrid->horizontalHeader()->length() +
                              StringGrid->verticalScrollBar()->sizeHint().width() + 2 * StringGrid->frameWidth());
  // The border settings are read afresh on each run, and the radius is the one left after the
  // check above.
  std::unique_ptr<S2D_Object> diagram = Drawdown_Profile_Diagram(profile, e.Well_Radius, Read_Map_Border());
  if (Viewer) Viewer->display_graphic(std::make_unique<TPlotDocumentOutput>(std::move(diagram)), 1);
  Zardoz_Close();
  // The message boxes above may have moved the page; the results stay in front.
  PageControl->setCurrentWidget(Results);
}

// The diagram on show is not redrawn here; a new one is made only by the next Process.
void TDrawdownForm::AnnotationButtonClick() { ExecuteCommand(map_border_command, nullptr, true); }

void TDrawdownForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (Viewer) Viewer->ResizeImage();
}

// Blocks until the dialog is closed. The form lives on the stack, so its destructor saves the
// entries before this returns.
void Show_Drawdown_Form() {
  TDrawdownForm form(QApplication::activeWindow());
  form.setWindowState(Qt::WindowMaximized);
  form.exec();
}

// The handler returns a default result once the form is closed, whether or not anything was
// computed.
void Register_Drawdown_Form_Command() {
  Register_Window_Command(drawdown_calc_command, [](TCommandContext&) {
    Show_Drawdown_Form();
    return TCommandResult{};
  });
}
