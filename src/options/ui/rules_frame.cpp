/*
 * Shows stratigraphic rules, a date and time filter and a spatial filter in one frame, and keeps
 * them in step with the program variables. Initialize loads the controls and picks the visible
 * groups; from then on a change by the user stores its whole group at once, with no separate
 * accept step. The Initializing flag stops the date pickers from storing while they are being
 * loaded. OCL_Commands lists the settings of the groups that are not hidden, taking the values
 * from the stored variables.
 */
#include "options/ui/rules_frame.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QSignalBlocker>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "options/ui/option_tabs.h"
#include "options/ui/spatial_filter_form.h"

namespace {

// Day 0 of the day numbers, the same as in OLE and Delphi dates; day 2 is therefore 1 January
// 1900.
const QDate rules_day_zero(1899, 12, 30);

// The limits are not edited in this frame, so the hint reads them from the variables; a limit that
// was never stored counts as 0.
QString rules_bound_hint(const char* minimum, const char* maximum) {
  return QString::fromStdString("Minimum = " + Real_To_Text(2, GetVarFloat("SPATIAL_FILTER", minimum, 0)) +
                                " Maximum = " + Real_To_Text(2, GetVarFloat("SPATIAL_FILTER", maximum, 0)));
}

// A missing name and an empty one both give "Undefined".
QString rules_grid_hint(const char* key) {
  const std::string name = GetVarString("SPATIAL_FILTER", key, "");
  return QString::fromStdString(name.empty() ? "Undefined" : name);
}

}  // namespace

// Whole days since day 0 plus the time as a fraction of 86,400,000 milliseconds: 1 January 1900,
// 18:00 gives 2 + 0.75 = 2.75.
double Date_Time_To_Day_Number(const QDateTime& value) {
  return static_cast<double>(rules_day_zero.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime Day_Number_To_Date_Time(double day_number) {
  // Rounds down, not towards zero, so that the time part is never negative: -0.25 becomes day -1
  // plus 0.75, which is 29 December 1899, 18:00, and the function above turns that back into
  // -0.25.
  const double days = std::floor(day_number);
  // Rounded because most times have no exact binary fraction, and cutting off could lose a
  // millisecond. A fraction just below 1 may round to the full 86,400,000; adding it to midnight
  // then carries into the next day, where building a QTime from it would fail.
  const int milliseconds = static_cast<int>(std::lround((day_number - days) * 86400000.0));
  return QDateTime(rules_day_zero.addDays(static_cast<qint64>(days)), QTime(0, 0)).addMSecs(milliseconds);
}

// Builds and connects the controls but loads no settings; the frame shows stored values after
// Initialize.
TRules_Frame::TRules_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Rules_Frame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  Strat_Rules = new QGroupBox(QStringLiteral("Stratigraphic Rules"), this);
  auto* strat = new QVBoxLayout(Strat_Rules);
  Infer_Partial_Contacts = new QCheckBox(QStringLiteral("Infer Partial Units"), Strat_Rules);
  Infer_Missing_Contacts = new QCheckBox(QStringLiteral("Infer Missing Contacts"), Strat_Rules);
  Infer_Missing_Units = new QCheckBox(QStringLiteral("Insert Missing Units"), Strat_Rules);
  Pinchout = new QCheckBox(QStringLiteral("Create Pinchouts Within Linear Correlations"), Strat_Rules);
  Pinchout->setToolTip(QStringLiteral("Extend uncorrelatable intervals as triangular pinchouts when performing "
                                      "linear stratigraphic correlations."));
  for (QCheckBox* box : {Infer_Partial_Contacts, Infer_Missing_Contacts, Infer_Missing_Units, Pinchout}) {
    box->setObjectName(box->text());
    strat->addWidget(box);
    // Uses clicked, which setChecked does not emit, so loading the boxes in Initialize stores
    // nothing and Update_Strat_Settings needs no test of Initializing.
    connect(box, &QCheckBox::clicked, this, &TRules_Frame::Update_Strat_Settings);
  }
  layout->addWidget(Strat_Rules);

  Time_Filter = new QGroupBox(QStringLiteral("Date / Time Filtering"), this);
  Time_Filter->setCheckable(true);
  auto* time = new QVBoxLayout(Time_Filter);
  Exact_Button = new QRadioButton(QStringLiteral("Exact"), Time_Filter);
  Exact_Time = new QDateTimeEdit(Time_Filter);
  auto* exact = new QHBoxLayout;
  exact->addWidget(Exact_Button);
  exact->addWidget(Exact_Time, 1);
  time->addLayout(exact);
  // Shares its parent with the Exact button, so the two exclude each other although they lie in
  // different layouts.
  Range_Button = new QRadioButton(QStringLiteral("Range"), Time_Filter);
  time->addWidget(Range_Button);
  // Label and picker share a panel so that Update_Form can enable or grey them together.
  Start_Panel = new QWidget(Time_Filter);
  auto* start = new QHBoxLayout(Start_Panel);
  start->setContentsMargins(12, 0, 0, 0);
  start->addWidget(new QLabel(QStringLiteral("Start:"), Start_Panel));
  Start_Time = new QDateTimeEdit(Start_Panel);
  start->addWidget(Start_Time, 1);
  time->addWidget(Start_Panel);
  End_Panel = new QWidget(Time_Filter);
  auto* end = new QHBoxLayout(End_Panel);
  end->setContentsMargins(12, 0, 0, 0);
  end->addWidget(new QLabel(QStringLiteral("End:"), End_Panel));
  End_Time = new QDateTimeEdit(End_Panel);
  end->addWidget(End_Time, 1);
  time->addWidget(End_Panel);
  Include_Time = new QCheckBox(QStringLiteral("Include Time Within Date Fields (Above)"), Time_Filter);
  time->addWidget(Include_Time);
  layout->addWidget(Time_Filter);
  connect(Time_Filter, &QGroupBox::clicked, this, &TRules_Frame::Save_Dates_And_Times);
  connect(Exact_Button, &QRadioButton::clicked, this, &TRules_Frame::Save_Dates_And_Times);
  connect(Range_Button, &QRadioButton::clicked, this, &TRules_Frame::Save_Dates_And_Times);
  connect(Include_Time, &QCheckBox::clicked, this, &TRules_Frame::Save_Dates_And_Times);
  for (QDateTimeEdit* picker : {Exact_Time, Start_Time, End_Time}) {
    picker->setCalendarPopup(true);
    // This signal also fires when the program sets a date, unlike the clicked signals above, and
    // so it is the reason for the Initializing test in Save_Dates_And_Times.
    connect(picker, &QDateTimeEdit::dateTimeChanged, this, &TRules_Frame::Save_Dates_And_Times);
  }

  Spatial_Filtering = new QGroupBox(QStringLiteral("Spatial (XYZ) Filtering"), this);
  Spatial_Filtering->setCheckable(true);
  auto* spatial = new QVBoxLayout(Spatial_Filtering);
  X_Filter = new QCheckBox(QStringLiteral("X-Coordinates"), Spatial_Filtering);
  Y_Filter = new QCheckBox(QStringLiteral("Y-Coordinates"), Spatial_Filtering);
  Z_Filter = new QCheckBox(QStringLiteral("Z-Coordinates"), Spatial_Filtering);
  Upper_Surface_Filter = new QCheckBox(QStringLiteral("Upper Surface"), Spatial_Filtering);
  Lower_Surface_Filter = new QCheckBox(QStringLiteral("Lower Surface"), Spatial_Filtering);
  Polygon_Filter = new QCheckBox(QStringLiteral("Polygon"), Spatial_Filtering);
  Remove_Duplicates = new QCheckBox(QStringLiteral("Remove Duplicates"), Spatial_Filtering);
  for (QCheckBox* box : {X_Filter, Y_Filter, Z_Filter, Upper_Surface_Filter, Lower_Surface_Filter, Polygon_Filter,
                         Remove_Duplicates}) {
    spatial->addWidget(box);
    connect(box, &QCheckBox::clicked, this, &TRules_Frame::Save_Spatial_Settings);
  }
  // As a child of the checkable group, the button can be used just while spatial filtering is
  // switched on.
  Spatial_Options = new QPushButton(QStringLiteral("Adjust Filtering Options"), Spatial_Filtering);
  spatial->addWidget(Spatial_Options);
  layout->addWidget(Spatial_Filtering);
  layout->addStretch(1);
  connect(Spatial_Filtering, &QGroupBox::clicked, this, &TRules_Frame::Save_Spatial_Settings);
  connect(Spatial_Options, &QPushButton::clicked, this, &TRules_Frame::Spatial_Options_Click);
}

// May be called again at any time to reload the frame, as Spatial_Options_Click does. Settings
// that were never stored load as unchecked boxes and as day 0.
void TRules_Frame::Initialize(bool Show_Strat_Rules, bool Show_Date_Filters, bool Show_Spatial_Filters) {
  // Must be set before the pickers are filled. Otherwise setting Exact_Time would store the whole
  // group, and the old contents of the other two pickers would overwrite MIN_DATE and MAX_DATE
  // before they were read.
  Initializing = true;
  Strat_Rules->setVisible(Show_Strat_Rules);
  Time_Filter->setVisible(Show_Date_Filters);
  Spatial_Filtering->setVisible(Show_Spatial_Filters);

  Infer_Partial_Contacts->setChecked(GetVarBool("STRAT_PREF", "INFER_PARTIAL_CONTACTS", false));
  Infer_Missing_Contacts->setChecked(GetVarBool("STRAT_PREF", "INFER_MISSING_CONTACTS", false));
  Infer_Missing_Units->setChecked(GetVarBool("STRAT_PREF", "INSERT_MISSING_UNITS", false));
  Pinchout->setChecked(GetVarBool("STRAT_PREF", "PINCHOUT", false));
  Time_Filter->setChecked(GetVarBool("TIME", "FILTER", false));
  Exact_Button->setChecked(GetVarBool("TIME", "EXACT_DATE", false));
  Range_Button->setChecked(!Exact_Button->isChecked());
  Exact_Time->setDateTime(Day_Number_To_Date_Time(GetVarDate("TIME", "TARGET_DATE", 0)));
  Start_Time->setDateTime(Day_Number_To_Date_Time(GetVarDate("TIME", "MIN_DATE", 0)));
  End_Time->setDateTime(Day_Number_To_Date_Time(GetVarDate("TIME", "MAX_DATE", 0)));
  Include_Time->setChecked(GetVarBool("TIME", "INCLUDE_TIME", false));
  Spatial_Filtering->setChecked(GetVarBool("SPATIAL_FILTER", "ACTIVE", false));
  X_Filter->setChecked(GetVarBool("SPATIAL_FILTER", "X_FILTER", false));
  Y_Filter->setChecked(GetVarBool("SPATIAL_FILTER", "Y_FILTER", false));
  Z_Filter->setChecked(GetVarBool("SPATIAL_FILTER", "Z_FILTER", false));
  Upper_Surface_Filter->setChecked(GetVarBool("SPATIAL_FILTER", "UPPER_SURFACE_FILTER", false));
  Lower_Surface_Filter->setChecked(GetVarBool("SPATIAL_FILTER", "LOWER_SURFACE_FILTER", false));
  Polygon_Filter->setChecked(GetVarBool("SPATIAL_FILTER", "POLYGON_FILTER", false));
  Remove_Duplicates->setChecked(GetVarBool("SPATIAL_FILTER", "REMOVE_DUPLICATES", false));

  X_Filter->setToolTip(rules_bound_hint("X_MIN", "X_MAX"));
  Y_Filter->setToolTip(rules_bound_hint("Y_MIN", "Y_MAX"));
  Z_Filter->setToolTip(rules_bound_hint("Z_MIN", "Z_MAX"));
  Upper_Surface_Filter->setToolTip(rules_grid_hint("UPPER_SURFACE_GRID"));
  Lower_Surface_Filter->setToolTip(rules_grid_hint("LOWER_SURFACE_GRID"));
  // Gives the table name followed by the side that is kept in the setting; without a stored side
  // it says "(Outside)".
  Polygon_Filter->setToolTip(QString::fromStdString(GetVarString("SPATIAL_FILTER", "POLYGON_TABLE", "") +
                                                    (GetVarBool("SPATIAL_FILTER", "POLYGON_INSIDE", false)
                                                         ? " (Inside)"
                                                         : " (Outside)")));
  // Called by hand because setChecked emits no clicked signal and the date signals were ignored
  // during the load.
  Update_Form();
  Apply_Frame_Style(this);
  Initializing = false;
}

void TRules_Frame::Update_Form() {
  // Greying the box leaves its check mark as it is, which is why OCL_Commands tests both boxes
  // before it lists the missing contacts.
  Infer_Missing_Contacts->setEnabled(Infer_Partial_Contacts->isChecked());
  const bool filter = Time_Filter->isChecked();
  Exact_Button->setEnabled(filter);
  Range_Button->setEnabled(filter);
  // A picker needs both the filter and its own button: with the filter on and Range selected, the
  // two panels are enabled and the exact date is greyed.
  Exact_Time->setEnabled(filter && Exact_Button->isChecked());
  Start_Panel->setEnabled(filter && Range_Button->isChecked());
  End_Panel->setEnabled(filter && Range_Button->isChecked());
  const QString format = Include_Time->isChecked()
                             ? QLocale().dateFormat(QLocale::ShortFormat) + " " + QLocale().timeFormat(QLocale::ShortFormat)
                             : QLocale().dateFormat(QLocale::ShortFormat);
  for (QDateTimeEdit* picker : {Exact_Time, Start_Time, End_Time}) {
    // Keeps a dateTimeChanged caused by the new format from reaching Save_Dates_And_Times, which
    // itself ends by calling this method.
    const QSignalBlocker quiet(picker);
    picker->setDisplayFormat(format);
  }
}

// Stores all four boxes whichever was clicked, then refreshes the frame because missing contacts
// depend on partial units.
void TRules_Frame::Update_Strat_Settings() {
  SetVarBool("STRAT_PREF", "INFER_PARTIAL_CONTACTS", Infer_Partial_Contacts->isChecked());
  SetVarBool("STRAT_PREF", "INFER_MISSING_CONTACTS", Infer_Missing_Contacts->isChecked());
  SetVarBool("STRAT_PREF", "INSERT_MISSING_UNITS", Infer_Missing_Units->isChecked());
  SetVarBool("STRAT_PREF", "PINCHOUT", Pinchout->isChecked());
  Update_Form();
}

// Slot for every control of the date group. It writes the complete group, with dates as day
// numbers, and leaves without touching anything while Initialize is running.
void TRules_Frame::Save_Dates_And_Times() {
  if (Initializing) return;
  SetVarBool("TIME", "FILTER", Time_Filter->isChecked());
  SetVarBool("TIME", "EXACT_DATE", Exact_Button->isChecked());
  SetVarFloat("TIME", "TARGET_DATE", Date_Time_To_Day_Number(Exact_Time->dateTime()));
  SetVarFloat("TIME", "MIN_DATE", Date_Time_To_Day_Number(Start_Time->dateTime()));
  SetVarFloat("TIME", "MAX_DATE", Date_Time_To_Day_Number(End_Time->dateTime()));
  SetVarBool("TIME", "INCLUDE_TIME", Include_Time->isChecked());
  Update_Form();
}

// Writes the switches alone; limits, grids and polygon are left as stored. No Update_Form is
// needed, as the group box itself enables and greys its children.
void TRules_Frame::Save_Spatial_Settings() {
  if (Initializing) return;
  SetVarBool("SPATIAL_FILTER", "ACTIVE", Spatial_Filtering->isChecked());
  SetVarBool("SPATIAL_FILTER", "X_FILTER", X_Filter->isChecked());
  SetVarBool("SPATIAL_FILTER", "Y_FILTER", Y_Filter->isChecked());
  SetVarBool("SPATIAL_FILTER", "Z_FILTER", Z_Filter->isChecked());
  SetVarBool("SPATIAL_FILTER", "UPPER_SURFACE_FILTER", Upper_Surface_Filter->isChecked());
  SetVarBool("SPATIAL_FILTER", "LOWER_SURFACE_FILTER", Lower_Surface_Filter->isChecked());
  SetVarBool("SPATIAL_FILTER", "POLYGON_FILTER", Polygon_Filter->isChecked());
  SetVarBool("SPATIAL_FILTER", "REMOVE_DUPLICATES", Remove_Duplicates->isChecked());
}

void TRules_Frame::Spatial_Options_Click() {
  Show_Spatial_Filter_Options();
  // Reloads everything so that the boxes and hints match what is stored now. isHidden tells
  // whether a group was hidden explicitly; isVisible would also be false while the page around it
  // is not shown, and the groups would then vanish.
  Initialize(!Strat_Rules->isHidden(), !Time_Filter->isHidden(), !Spatial_Filtering->isHidden());
}

// The controls decide which settings are listed, the variables supply the values. Include_All
// lifts the conditions inside a group, but a hidden group adds nothing in either case.
std::vector<std::string> TRules_Frame::OCL_Commands(bool Include_All) {
  std::vector<std::string> lines;
  auto line = [&lines](const char* section, const char* key) { lines.push_back(Stored_Define_Line(section, key)); };
  auto when = [Include_All](bool condition) { return Include_All || condition; };
  if (!Strat_Rules->isHidden()) {
    if (when(Infer_Partial_Contacts->isChecked())) line("STRAT_PREF", "INFER_PARTIAL_CONTACTS");
    if (when(Infer_Partial_Contacts->isChecked() && Infer_Missing_Contacts->isChecked()))
      line("STRAT_PREF", "INFER_MISSING_CONTACTS");
    if (when(Infer_Missing_Units->isChecked())) line("STRAT_PREF", "INSERT_MISSING_UNITS");
    if (when(Pinchout->isChecked())) line("STRAT_PREF", "PINCHOUT");
  }
  if (!Time_Filter->isHidden()) {
    // With the filter on, Range selected and the time left out, a partial listing holds FILTER,
    // MIN_DATE and MAX_DATE. With the filter off it holds nothing from this group.
    const bool filter = Time_Filter->isChecked();
    if (when(filter)) line("TIME", "FILTER");
    if (when(filter && Exact_Button->isChecked())) {
      line("TIME", "EXACT_DATE");
      line("TIME", "TARGET_DATE");
    }
    if (when(filter && Range_Button->isChecked())) {
      line("TIME", "MIN_DATE");
      line("TIME", "MAX_DATE");
    }
    if (when(filter && Include_Time->isChecked())) line("TIME", "INCLUDE_TIME");
  }
  if (!Spatial_Filtering->isHidden()) {
    const bool active = Spatial_Filtering->isChecked();
    if (when(active)) line("SPATIAL_FILTER", "ACTIVE");
    // Each row starts with the filter's own switch, followed by the settings it uses, so a checked
    // X filter lists X_FILTER, X_MIN and X_MAX in that order.
    const struct {
      QCheckBox* box;
      std::vector<const char*> keys;
    } rows[] = {
        {X_Filter, {"X_FILTER", "X_MIN", "X_MAX"}},
        {Y_Filter, {"Y_FILTER", "Y_MIN", "Y_MAX"}},
        {Z_Filter, {"Z_FILTER", "Z_MIN", "Z_MAX"}},
        {Upper_Surface_Filter, {"UPPER_SURFACE_FILTER", "UPPER_SURFACE_GRID"}},
        {Lower_Surface_Filter, {"LOWER_SURFACE_FILTER", "LOWER_SURFACE_GRID"}},
        {Polygon_Filter, {"POLYGON_FILTER", "POLYGON_TABLE", "POLYGON_INSIDE"}},
        {Remove_Duplicates, {"REMOVE_DUPLICATES"}},
    };
    for (const auto& row : rows)
      if (when(active && row.box->isChecked()))
        for (const char* key : row.keys) line("SPATIAL_FILTER", key);
  }
  return lines;
}

// Sets the hook through which option forms obtain this frame. The page becomes the parent and thus
// deletes the frame, so whoever calls the hook must not delete it while the page still owns it.
void Install_Rules_Frame() {
  Options_Form_Frames().Create_Rules_Frame = [](QWidget* page) -> IRulesFrame* { return new TRules_Frame(page); };
}
