/*
 * Collects borehole criteria from a stack of pages and turns them into a statement that filters or
 * selects boreholes, with a small map as preview. The inputs are the state: Criteria reads them
 * into one TBoreholeCriteria, which BuildSummary and BuildSQL take, and Run_Selection hands the
 * statement to Run_Borehole_Selection. Wire_Criteria ties the inputs to the check boxes, so that
 * editing a value ticks its criterion. Since code that fills inputs sets off the same signals, the
 * order of the steps in the constructor matters. PlotPoints and the mouse handling share the
 * square world window that Fill_Inputs computes.
 */
#include "borehole_manager/ui/select_boreholes_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/misc_table.h"
#include "modeling/streams/point_streams.h"
#include "core/db/db_query.h"
#include "core/db/db_value.h"

namespace {

// Side of the square map in pixels. The label and the image both use it, so a mouse position in
// the label is also a pixel of the image.
constexpr int map_size = 220;

QString number_text(double value) { return QString::fromStdString(Real_To_Text_Plain(6, value)); }

// Rounds to one decimal, so 12.34 becomes 12.3.
double round1(double value) { return std::round(value * 10) / 10; }

// Values of these types are shown in quotes in the list of conditions, and their fields offer two
// operators more than the others.
bool is_string_type(const std::string& t) {
  return t == "String" || t == "List" || t == "BitmapFile" || t == "Memo";
}
// These types are entered as whole numbers, so their input gets an integer validator.
bool is_integer_type(const std::string& t) {
  return t == "Integer" || t == "Color" || t == "Line" || t == "Pattern" || t == "Symbol";
}

// A day number of the program's calendar from a Qt date and time.
double day_number(const QDateTime& value) {
  // Milliseconds are passed as 0, so a day number made from a picker is exact to the second only.
  double date = 0, time = 0;
  Try_Encode_Date(value.date().year(), value.date().month(), value.date().day(), date);
  Try_Encode_Time(value.time().hour(), value.time().minute(), value.time().second(), 0, time);
  return Combine_Date_Time(date, time);
}

// The way back from day_number, also to the second.
QDateTime qt_date_time(double value) {
  const TDateTimeParts p = Decode_Date_Time(value);
  return QDateTime(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second));
}

// Starts at the present moment; a caller that knows a better date sets it afterwards.
QDateTimeEdit* date_picker(QWidget* parent) {
  auto* picker = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
  picker->setCalendarPopup(true);
  return picker;
}

}  // namespace

TdlgSelectBoreholes::TdlgSelectBoreholes(TDbConnection& Conn, QWidget* parent) : QDialog(parent), fConn(Conn) {
  setObjectName(QStringLiteral("dlgSelectBoreholes"));
  setWindowTitle(QStringLiteral("Filter Boreholes"));
  // Build must come first, as it creates the widgets the later steps use. The two Show boxes are
  // connected by their clicked signal, so restoring them here does not draw the map.
  Build();
  cbShowEnabled->setChecked(GetVarBool("SELECTDLG", "SHOWENABLED", true));
  cbShowDisabled->setChecked(GetVarBool("SELECTDLG", "SHOWDISABLED", true));
  // The connections are in place before Fill_Inputs, so filling the edits ticks Surface Region and
  // Vertical Region as if the user had typed.
  Wire_Criteria();
  Fill_Inputs();
  // Takes back the tick that the elevation and depth texts have just set. Surface Region keeps its
  // own.
  cbVertical->setChecked(false);
  LoadOptFields();
  // While isCreating is set, PlotPoints returns at once. It is cleared only when the extent and
  // all inputs are ready, and the map is then drawn once.
  isCreating = false;
  Surface_Page();
  PlotPoints();
}

// Saves the two map options however the dialog was closed. The child widgets still exist here,
// since QObject deletes them only after this body has run.
TdlgSelectBoreholes::~TdlgSelectBoreholes() {
  SetVarBool("SELECTDLG", "SHOWENABLED", cbShowEnabled->isChecked());
  SetVarBool("SELECTDLG", "SHOWDISABLED", cbShowDisabled->isChecked());
}

// --- Layout ---------------------------------------------------------------------------------

QWidget* TdlgSelectBoreholes::Range_Page(const char* caption, QLineEdit*& from1, QLineEdit*& to1,
                                         const char* caption2, QLineEdit** from2, QLineEdit** to2) {
  // Pages are made without a parent; the stacked widget takes ownership when Build adds them.
  auto* page = new QWidget;
  auto* form = new QGridLayout(page);
  // Takes the edits as references to pointers, so the new widgets land directly in the dialog's
  // members.
  auto add = [page, form](int row, const char* text, QLineEdit*& from, QLineEdit*& to) {
    form->addWidget(new QLabel(QString::fromUtf8(text), page), row, 0);
    from = new QLineEdit(page);
    to = new QLineEdit(page);
    form->addWidget(new QLabel(QStringLiteral("from"), page), row, 1);
    form->addWidget(from, row, 2);
    form->addWidget(new QLabel(QStringLiteral("to"), page), row, 3);
    form->addWidget(to, row, 4);
  };
  add(0, caption, from1, to1);
  // from2 and to2 are followed only when there is a second caption, so a page with one range may
  // pass null for them.
  if (caption2) add(1, caption2, *from2, *to2);
  // The stretch goes to an empty row below the inputs and keeps them at the top of the page.
  form->setRowStretch(4, 1);
  return page;
}

// The layout must stay a QFormLayout: data_page and date_rows in Build cast it to that type
// without a check in order to add their rows.
QWidget* TdlgSelectBoreholes::Type_Page(const char* caption, QComboBox*& list) {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  list = new QComboBox(page);
  form->addRow(QString::fromUtf8(caption), list);
  return page;
}

void TdlgSelectBoreholes::Build() {
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body, 1);

  // "Select By:" panel.
  auto* select_by = new QGroupBox(QStringLiteral("Select By:"), this);
  auto* by = new QVBoxLayout(select_by);
  auto check = [select_by, by](const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), select_by);
    by->addWidget(box);
    return box;
  };
  cbSurface = check("Surface Region");
  rbRectangle = new QRadioButton(QStringLiteral("Rectilinear"), select_by);
  rbCircle = new QRadioButton(QStringLiteral("Circular"), select_by);
  rbPolygon = new QRadioButton(QStringLiteral("Polygon"), select_by);
  // The three buttons share one parent, which makes them exclude each other.
  for (QRadioButton* radio : {rbRectangle, rbCircle, rbPolygon}) {
    radio->setContentsMargins(16, 0, 0, 0);
    by->addWidget(radio);
  }
  rbRectangle->setChecked(true);
  cbOptional = check("Optional Fields");
  cbVertical = check("Vertical Region");
  cbLith = check("Lithology");
  cbStrat = check("Stratigraphy");
  cbBitmap = check("Bitmap");
  cbHydro = check("Hydro-Stratigraphy");
  cbHydro->setVisible(false);  // its page is not offered
  cbTData = check("Time-Interval Data");
  cbIData = check("Interval Data");
  cbPData = check("Point Data");
  cbWater = check("Water Level");
  by->addStretch();
  body->addWidget(select_by);

  // Pages.
  Pages = new QStackedWidget(this);
  pgRectangle = Range_Page("Easting", edEastFrom, edEastTo, "Northing", &edNorthFrom, &edNorthTo);
  pgCircle = new QWidget;
  {
    auto* form = new QFormLayout(pgCircle);
    edCircleEast = new QLineEdit(pgCircle);
    edCircleNorth = new QLineEdit(pgCircle);
    edRadius = new QLineEdit(pgCircle);
    auto* origin = new QHBoxLayout;
    origin->addWidget(edCircleEast);
    origin->addWidget(edCircleNorth);
    form->addRow(QStringLiteral("Origin at:"), origin);
    form->addRow(QStringLiteral("Radius:"), edRadius);
  }
  pgPolygon = new QWidget;
  {
    auto* form = new QFormLayout(pgPolygon);
    btnPolygonTable = new QPushButton(pgPolygon);
    form->addRow(QStringLiteral("Polygon Table"), btnPolygonTable);
    connect(btnPolygonTable, &QPushButton::clicked, this, [this] {
      bool ok = false;
      const QString name = QInputDialog::getText(this, QStringLiteral("Polygon Table"), QStringLiteral("Polygon Table"),
                                                 QLineEdit::Normal, btnPolygonTable->text(), &ok);
      // Cancel keeps the old name. An accepted name is trimmed, and an empty one means that no
      // polygon is drawn.
      if (ok) btnPolygonTable->setText(name.trimmed());
      PlotPoints();
    });
  }
  pgOptional = new QWidget;
  {
    auto* grid = new QGridLayout(pgOptional);
    cbxOptField = new QComboBox(pgOptional);
    cbxOptOperator = new QComboBox(pgOptional);
    lblOperator = new QLabel(QStringLiteral("Operator"), pgOptional);
    edOptValue = new QLineEdit(pgOptional);
    dtOptValue = date_picker(pgOptional);
    // Has a parent of its own for the True and False buttons, so they form a separate exclusive
    // pair.
    grpOptBool = new QGroupBox(QStringLiteral("equal to"), pgOptional);
    auto* bools = new QHBoxLayout(grpOptBool);
    rbOptTrue = new QRadioButton(QStringLiteral("True"), grpOptBool);
    rbOptFalse = new QRadioButton(QStringLiteral("False"), grpOptBool);
    rbOptTrue->setChecked(true);
    bools->addWidget(rbOptTrue);
    bools->addWidget(rbOptFalse);
    btnOptAdd = new QPushButton(QStringLiteral("Add"), pgOptional);
    btnOptRemove = new QPushButton(QStringLiteral("Remove"), pgOptional);
    btnOptClear = new QPushButton(QStringLiteral("Clear All"), pgOptional);
    lstConditions = new QListWidget(pgOptional);
    grid->addWidget(new QLabel(QStringLiteral("Field"), pgOptional), 0, 0);
    grid->addWidget(cbxOptField, 0, 1);
    grid->addWidget(lblOperator, 1, 0);
    grid->addWidget(cbxOptOperator, 1, 1);
    grid->addWidget(edOptValue, 2, 1);
    grid->addWidget(dtOptValue, 3, 1);
    grid->addWidget(grpOptBool, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOptAdd);
    buttons->addWidget(btnOptRemove);
    buttons->addWidget(btnOptClear);
    grid->addLayout(buttons, 5, 1);
    grid->addWidget(lstConditions, 6, 0, 1, 2);
    connect(cbxOptField, &QComboBox::currentIndexChanged, this, [this] { OptField_Changed(); });
    connect(btnOptAdd, &QPushButton::clicked, this, [this] { btnOptAddClick(); });
    connect(btnOptRemove, &QPushButton::clicked, this, [this] {
      const int row = lstConditions->currentRow();
      if (row < 0) return;
      // takeItem hands the item over to the caller, so it has to be deleted here.
      delete lstConditions->takeItem(row);
      // fConditions and the list rows share their indexes, so the same row goes from both.
      fConditions.erase(fConditions.begin() + row);
      // With no condition left the criterion has nothing to test, so its tick goes too.
      if (fConditions.empty()) cbOptional->setChecked(false);
    });
    connect(btnOptClear, &QPushButton::clicked, this, [this] {
      lstConditions->clear();
      fConditions.clear();
      cbOptional->setChecked(false);
    });
  }
  pgVertical = Range_Page("Elevation", edElevFrom, edElevTo, "Total Depth", &edTdFrom, &edTdTo);
  pgLith = Type_Page("Lithology Type", cbxLith);
  pgStrat = Type_Page("Stratigraphy Type", cbxStrat);
  pgBitmap = Type_Page("Bitmap Type", cbxBitmap);
  pgHydro = Type_Page("Hydro-Stratigraphy Type", cbxHydro);
  // Adds a value range below the type list, for the three kinds of measured data.
  auto data_page = [this](const char* caption, QComboBox*& list, QLineEdit*& from, QLineEdit*& to) {
    QWidget* page = Type_Page(caption, list);
    auto* form = static_cast<QFormLayout*>(page->layout());
    from = new QLineEdit(page);
    to = new QLineEdit(page);
    form->addRow(QStringLiteral("Value from"), from);
    form->addRow(QStringLiteral("Value to"), to);
    return page;
  };
  // The tick in front of a date decides whether it counts, because a QDateTimeEdit always holds
  // some date and cannot be left empty.
  auto date_rows = [](QWidget* page, QCheckBox*& tick_from, QDateTimeEdit*& from, QCheckBox*& tick_to,
                      QDateTimeEdit*& to) {
    auto* form = static_cast<QFormLayout*>(page->layout());
    tick_from = new QCheckBox(QStringLiteral("Date from"), page);
    from = date_picker(page);
    tick_to = new QCheckBox(QStringLiteral("Date to"), page);
    to = date_picker(page);
    form->addRow(tick_from, from);
    form->addRow(tick_to, to);
  };
  pgTData = data_page("T-Data Name", cbxTData, edTValueFrom, edTValueTo);
  date_rows(pgTData, cbTDateFrom, dtTDateFrom, cbTDateTo, dtTDateTo);
  pgIData = data_page("I-Data Name", cbxIData, edIValueFrom, edIValueTo);
  pgPData = data_page("P-Data Name", cbxPData, edPValueFrom, edPValueTo);
  pgWater = Type_Page("Aquifer Type", cbxAquifer);
  date_rows(pgWater, cbWDateFrom, dtWDateFrom, cbWDateTo, dtWDateTo);
  pgSummary = new QWidget;
  {
    auto* box = new QVBoxLayout(pgSummary);
    memSummary = new QPlainTextEdit(pgSummary);
    memSummary->setReadOnly(true);
    box->addWidget(memSummary);
  }
  // The first page added becomes the current one, so the rectangle page is in front while the
  // constructor fills the inputs. The text handlers in Wire_Criteria rely on this.
  for (QWidget* page : {pgRectangle, pgCircle, pgPolygon, pgOptional, pgVertical, pgLith, pgStrat, pgBitmap, pgHydro,
                        pgTData, pgIData, pgPData, pgWater, pgSummary})
    Pages->addWidget(page);
  body->addWidget(Pages, 1);

  // Map.
  auto* map_panel = new QVBoxLayout;
  BoreMap = new QLabel(this);
  BoreMap->setFixedSize(map_size, map_size);
  // QLabel has no signal for a mouse click, so eventFilter picks the releases out of the label's
  // events.
  BoreMap->installEventFilter(this);
  map_panel->addWidget(BoreMap);
  cbShowEnabled = new QCheckBox(QStringLiteral("Show Enabled Boreholes"), this);
  cbShowDisabled = new QCheckBox(QStringLiteral("Show Disabled Boreholes"), this);
  map_panel->addWidget(cbShowEnabled);
  map_panel->addWidget(cbShowDisabled);
  map_panel->addStretch();
  body->addLayout(map_panel);
  connect(cbShowEnabled, &QCheckBox::clicked, this, [this] { PlotPoints(); });
  connect(cbShowDisabled, &QCheckBox::clicked, this, [this] { PlotPoints(); });

  // Modes and buttons.
  auto* modes = new QHBoxLayout;
  // Each pair of radio buttons has its own group box. In a common parent all four would exclude
  // each other.
  grpUpdates = new QGroupBox(QStringLiteral("Updates"), this);
  auto* updates = new QVBoxLayout(grpUpdates);
  rbInside = new QRadioButton(QStringLiteral("Points inside the Range"), grpUpdates);
  rbOutside = new QRadioButton(QStringLiteral("Points outside the Range"), grpUpdates);
  updates->addWidget(rbInside);
  updates->addWidget(rbOutside);
  rbInside->setChecked(true);
  grpSelection = new QGroupBox(QStringLiteral("Selection "), this);
  auto* selection = new QVBoxLayout(grpSelection);
  rbEnables = new QRadioButton(QStringLiteral("Enables Boreholes"), grpSelection);
  rbDisables = new QRadioButton(QStringLiteral("Disables Boreholes"), grpSelection);
  selection->addWidget(rbEnables);
  selection->addWidget(rbDisables);
  rbEnables->setChecked(true);
  modes->addWidget(grpUpdates);
  modes->addWidget(grpSelection);
  btnEnableAll = new QPushButton(QStringLiteral("Enable All"), this);
  btnDisableAll = new QPushButton(QStringLiteral("Disable All"), this);
  modes->addWidget(btnEnableAll);
  modes->addWidget(btnDisableAll);
  modes->addStretch();
  layout->addLayout(modes);
  // These belong to select mode only and start hidden; SetScreenMode shows them.
  for (QWidget* w : std::initializer_list<QWidget*>{grpUpdates, grpSelection, btnEnableAll, btnDisableAll}) w->hide();
  // The summary text depends on these four, so it is built again when one is clicked while the
  // summary page is in front.
  for (QRadioButton* radio : {rbInside, rbOutside, rbEnables, rbDisables})
    connect(radio, &QRadioButton::clicked, this, [this] {
      if (Pages->currentWidget() == pgSummary) btnShowSummaryClick();
    });
  // Acts on the project at once, without waiting for OK, and Cancel does not take it back. The map
  // is redrawn because its colours show the enabled state.
  auto enable_all = [this](bool enable) {
    dm->EnableAllBoreholes(enable);
    PlotPoints();
  };
  // enable_all is local to Build, so the slots hold a copy of it; a reference would dangle once
  // Build returns.
  connect(btnEnableAll, &QPushButton::clicked, this, [enable_all] { enable_all(true); });
  connect(btnDisableAll, &QPushButton::clicked, this, [enable_all] { enable_all(false); });

  auto* buttons = new QHBoxLayout;
  btnShowSummary = new QPushButton(QStringLiteral("Show Summary"), this);
  btnSQL = new QPushButton(QStringLiteral("SQL Statement"), this);
  btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnApply = new QPushButton(QStringLiteral("&Apply"), this);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addWidget(btnShowSummary);
  buttons->addWidget(btnSQL);
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnApply);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  connect(btnShowSummary, &QPushButton::clicked, this, [this] { btnShowSummaryClick(); });
  connect(btnSQL, &QPushButton::clicked, this, [this] { btnSQLClick(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { bbtnOkClick(); });
  connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  StatusBar = new QStatusBar(this);
  layout->addWidget(StatusBar);
}

// --- Filling the inputs from the project --------------------------------------------------

void TdlgSelectBoreholes::Fill_Type_List(QComboBox* list, const std::string& sql) {
  list->clear();
  // Row 0 stands for no choice. Other code tests the index for being above 0 and never looks for
  // the text.
  list->addItem(QStringLiteral("- none -"), 0);
  TDbQuery query(fConn);
  query.SetSQL(sql);
  query.Open();
  for (; !query.Eof(); query.Next())
    list->addItem(QString::fromStdString(query.Fields(0).AsString()), static_cast<int>(query.Fields(1).AsInteger()));
  list->setCurrentIndex(0);
}

void TdlgSelectBoreholes::Fill_Inputs() {
  TDbQuery extent(fConn);
  extent.SetSQL(
      "SELECT Max([Easting]   ) AS MaxEasting   , Min([Easting]   ) AS MinEasting   ,   Max([Northing]  ) AS "
      "MaxNorthing  , Min([Northing]  ) AS MinNorthing  ,   Max([Elevation] ) AS MaxElevation , Min([Elevation] ) AS "
      "MinElevation ,   Max([TotalDepth]) AS MaxTotalDepth, Min([TotalDepth]) AS MinTotalDepth    FROM Location ");
  extent.Open();
  // A null extreme, as from a column with no values, is read as 0.
  auto value = [&extent](const char* name) {
    const TDbField& field = extent.FieldByName(name);
    return field.IsNull() ? 0.0 : field.AsFloat();
  };
  // Max over a table without rows still returns one row, but with nulls. The inputs then stay
  // empty instead of showing zeros.
  if (!extent.Eof() && !extent.FieldByName("MaxEasting").IsNull()) {
    edEastFrom->setText(number_text(value("MinEasting")));
    edEastTo->setText(number_text(value("MaxEasting")));
    edNorthFrom->setText(number_text(value("MinNorthing")));
    edNorthTo->setText(number_text(value("MaxNorthing")));
    edElevFrom->setText(number_text(value("MinElevation")));
    edElevTo->setText(number_text(value("MaxElevation")));
    edTdFrom->setText(number_text(value("MinTotalDepth")));
    edTdTo->setText(number_text(value("MaxTotalDepth")));
    // Half the extent in each direction gives the circle's centre, and the larger half its radius.
    // Easting 100 to 300 and Northing 50 to 150 give hx 100 and hy 50, so the centre is 200, 100
    // and the radius 100.
    const double hx = round1((value("MaxEasting") - value("MinEasting")) / 2);
    const double hy = round1((value("MaxNorthing") - value("MinNorthing")) / 2);
    edCircleEast->setText(number_text(value("MinEasting") + hx));
    edCircleNorth->setText(number_text(value("MinNorthing") + hy));
    edRadius->setText(number_text(std::max(hx, hy)));
    x_min = value("MinEasting");
    x_max = value("MaxEasting");
    y_min = value("MinNorthing");
    y_max = value("MaxNorthing");
  }
  // The map is a square over the boreholes, with a margin so that the
  // outermost ones are not drawn on the edge.
  const double side = std::max({x_max - x_min, y_max - y_min, 1.0});
  x_min -= side * 0.05;
  y_min -= side * 0.05;
  // One range for both axes gives them the same scale, so a circle in world units is round on the
  // map.
  x_range = y_range = side * 1.1;
  x_max = x_min + x_range;
  y_max = y_min + y_range;

  Fill_Type_List(cbxLith, "SELECT [Name], [LithTypeId] FROM LithType ORDER BY 1");
  Fill_Type_List(cbxStrat, "SELECT [Name], [StratTypeId] FROM StratType ORDER BY [GValue]");
  Fill_Type_List(cbxHydro, "SELECT [Name], [HydroStratTypeId] FROM HydroStratType ORDER BY [GValue]");
  Fill_Type_List(cbxBitmap, "SELECT [Name], [BitmapTypeId] FROM BitmapType ORDER BY [GValue]");
  Fill_Type_List(cbxTData, "SELECT [Name], [TmIntervalTypeId] FROM TmIntervalType ORDER BY 1");
  Fill_Type_List(cbxIData, "SELECT [Name], [IntervalTypeId] FROM IntervalType ORDER BY 1");
  Fill_Type_List(cbxPData, "SELECT [Name], [PointTypeId] FROM PointType ORDER BY 1");
  Fill_Type_List(cbxAquifer, "SELECT [Name], [AquiferTypeId] FROM AquiferType ORDER BY [GValue]");
  // Filling the lists must leave their criteria unchecked.
  for (QCheckBox* box : {cbLith, cbStrat, cbHydro, cbBitmap, cbTData, cbIData, cbPData, cbWater})
    box->setChecked(false);

  TDbQuery dates(fConn);
  dates.SetSQL("SELECT Min([SampleDate]) AS MinDate, Max([SampleDate]) AS MaxDate FROM Aquifer");
  dates.Open();
  // Min and Max are null together, so one test serves for both dates.
  if (!dates.Eof() && !dates.Fields(0).IsNull()) {
    dtWDateFrom->setDateTime(qt_date_time(dates.Fields(0).AsFloat()));
    dtWDateTo->setDateTime(qt_date_time(dates.Fields(1).AsFloat()));
  }
  // Setting the two pickers has ticked Water Level through their dateTimeChanged connection; this
  // undoes it.
  cbWater->setChecked(false);
  btnPolygonTable->setText(QString::fromStdString(GetVarString("TABLES", "POLYGON_TABLE", "")));
  cbSurface->setChecked(true);
}

// --- Keeping the criteria in step with their inputs ----------------------------------------

void TdlgSelectBoreholes::Show_Criterion_Page(QWidget* page) {
  Pages->setCurrentWidget(page);
  // Puts the focus on the widget that follows the page in the focus chain, provided it lies inside
  // the page. Without that test, a page with no inputs would send the focus to some other part of
  // the dialog.
  if (QWidget* first = page->nextInFocusChain(); first && page->isAncestorOf(first)) first->setFocus();
}

void TdlgSelectBoreholes::Surface_Page() {
  // Anything but rectangle or circle means polygon, the same order of tests as in Criteria.
  Show_Criterion_Page(rbRectangle->isChecked() ? pgRectangle : rbCircle->isChecked() ? pgCircle : pgPolygon);
}

void TdlgSelectBoreholes::Wire_Criteria() {
  // Pages are switched on clicked, which only the user causes. Ticks set by code, as by the text
  // handlers below, therefore leave the page in view alone.
  connect(cbSurface, &QCheckBox::clicked, this, [this] { Surface_Page(); });
  for (QRadioButton* radio : {rbRectangle, rbCircle, rbPolygon})
    connect(radio, &QRadioButton::clicked, this, [this] {
      Surface_Page();
      PlotPoints();
    });
  const std::pair<QCheckBox*, QWidget*> pages[] = {{cbOptional, pgOptional}, {cbVertical, pgVertical},
                                                   {cbLith, pgLith},         {cbStrat, pgStrat},
                                                   {cbBitmap, pgBitmap},     {cbHydro, pgHydro},
                                                   {cbTData, pgTData},       {cbIData, pgIData},
                                                   {cbPData, pgPData},       {cbWater, pgWater}};
  for (const auto& [box, page] : pages)
    connect(box, &QCheckBox::clicked, this, [this, page] { Show_Criterion_Page(page); });
  for (QCheckBox* box : {cbSurface, cbOptional, cbVertical, cbLith, cbStrat, cbBitmap, cbHydro, cbTData, cbIData,
                         cbPData, cbWater})
    connect(box, &QCheckBox::toggled, box, [box](bool on) {
      QFont font = box->font();
      font.setUnderline(on);
      box->setFont(font);
    });

  // Ties one edit to its criterion. radio and page are null for edits outside the surface region,
  // which have no shape to choose and nothing to redraw on the map.
  auto checks = [this](QLineEdit* edit, QCheckBox* box, QRadioButton* radio, QWidget* page) {
    connect(edit, &QLineEdit::textChanged, this, [this, box, radio, page] {
      box->setChecked(true);
      // The shape is switched only if its own page is in front. While Fill_Inputs writes the
      // circle's texts the rectangle page is in front, so Rectilinear stays chosen.
      if (radio && Pages->currentWidget() == page && !radio->isChecked()) radio->setChecked(true);
      if (!isCreating && radio) PlotPoints();
    });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { Check_Number(edit); });
  };
  for (QLineEdit* edit : {edEastFrom, edEastTo, edNorthFrom, edNorthTo}) checks(edit, cbSurface, rbRectangle, pgRectangle);
  for (QLineEdit* edit : {edCircleEast, edCircleNorth, edRadius}) checks(edit, cbSurface, rbCircle, pgCircle);
  for (QLineEdit* edit : {edElevFrom, edElevTo, edTdFrom, edTdTo}) checks(edit, cbVertical, nullptr, nullptr);
  for (QLineEdit* edit : {edTValueFrom, edTValueTo}) checks(edit, cbTData, nullptr, nullptr);
  for (QLineEdit* edit : {edIValueFrom, edIValueTo}) checks(edit, cbIData, nullptr, nullptr);
  for (QLineEdit* edit : {edPValueFrom, edPValueTo}) checks(edit, cbPData, nullptr, nullptr);
  // Changing a date ticks the criterion but not the tick beside the date, which Criteria reads
  // separately.
  for (QDateTimeEdit* picker : {dtTDateFrom, dtTDateTo})
    connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this] { cbTData->setChecked(true); });
  for (QDateTimeEdit* picker : {dtWDateFrom, dtWDateTo})
    connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this] { cbWater->setChecked(true); });

  const std::pair<QComboBox*, QCheckBox*> lists[] = {{cbxLith, cbLith},   {cbxStrat, cbStrat}, {cbxBitmap, cbBitmap},
                                                     {cbxHydro, cbHydro}, {cbxTData, cbTData}, {cbxIData, cbIData},
                                                     {cbxPData, cbPData}, {cbxAquifer, cbWater}};
  for (const auto& [list, box] : lists)
    connect(list, &QComboBox::activated, this, [list, box](int index) {
      (void)list;
      box->setChecked(index > 0);
    });
  // Connected after the loop above, so for these three lists the tick is set first and the value
  // range is filled after it.
  connect(cbxIData, &QComboBox::activated, this, [this] {
    Data_Type_Chosen(cbxIData, "Interval", "IntervalTypeId", edIValueFrom, edIValueTo);
  });
  connect(cbxPData, &QComboBox::activated, this,
          [this] { Data_Type_Chosen(cbxPData, "Point", "PointTypeId", edPValueFrom, edPValueTo); });
  connect(cbxTData, &QComboBox::activated, this, [this] {
    Data_Type_Chosen(cbxTData, "TmInterval", "TmIntervalTypeId", edTValueFrom, edTValueTo);
  });
}

// Empty text passes. Otherwise a text that is not a number is reported and the edit gets the focus
// back, but the text is left for the user to correct.
bool TdlgSelectBoreholes::Check_Number(QLineEdit* edit) {
  const std::string text = edit->text().trimmed().toStdString();
  double value = 0;
  if (text.empty() || Try_Text_To_Real(text, value)) return true;
  ShowMessage("The value '" + text + "' is not a valid number.");
  edit->setFocus();
  return false;
}

// The value range (and for time-interval data the date range) of the
// chosen type fills the inputs, so the user starts from what is there.
void TdlgSelectBoreholes::Data_Type_Chosen(QComboBox* list, const char* table, const char* type_column,
                                           QLineEdit* from, QLineEdit* to) {
  // Of the lists that come here, only the time-interval one has date inputs to reset and fill.
  const bool time_data = list == cbxTData;
  const bool chosen = list->currentIndex() > 0;
  // With signals on, clearing or filling the edits would tick the criterion again, even right
  // after the user picked the first row to switch it off.
  const QSignalBlocker block_from(from), block_to(to);
  from->clear();
  to->clear();
  if (time_data) {
    // The old type's dates must not limit the new one, so both ticks go before its own dates are
    // looked up.
    for (QCheckBox* tick : {cbTDateFrom, cbTDateTo}) tick->setChecked(false);
    for (QDateTimeEdit* picker : {dtTDateFrom, dtTDateTo}) {
      const QSignalBlocker block(picker);
      picker->setDateTime(QDateTime::currentDateTime());
    }
  }
  // Returning only here means that choosing the first row still clears the old type's range.
  if (!chosen) return;
  const TDbParams id = {{"id", TDbValue::Integer(list->currentData().toInt())}};
  // Table and column names cannot be bound as parameters, so they are joined into the text; they
  // come from the constants in Wire_Criteria. The id is bound.
  auto range = [this, table, type_column, &id](const char* column, TDbValue& low, TDbValue& high) {
    TDbQuery query(fConn);
    query.SetSQL(std::string("SELECT Min([") + column + "]) AS MinVal, Max([" + column + "]) AS MaxVal FROM [" + table +
                 "] WHERE [" + type_column + "] = :id");
    query.ParamByName("id").Value = id.front().Value;
    query.Open();
    // An aggregate without GROUP BY gives one row even if nothing matches, so the fields can be
    // read without testing for the end. Both are then null and the edits stay empty.
    low = query.Fields(0).Value();
    high = query.Fields(1).Value();
  };
  TDbValue low, high;
  range("Value", low, high);
  if (!low.IsNull()) from->setText(number_text(low.AsFloat()));
  if (!high.IsNull()) to->setText(number_text(high.AsFloat()));
  if (time_data) {
    range("SampleDate", low, high);
    const std::pair<TDbValue*, std::pair<QCheckBox*, QDateTimeEdit*>> dates[] = {
        {&low, {cbTDateFrom, dtTDateFrom}}, {&high, {cbTDateTo, dtTDateTo}}};
    for (const auto& [value, input] : dates) {
      // A missing date, or a day number of 0 or less, leaves the tick off and the picker at the
      // present moment.
      const double day = value->IsNull() ? 0 : value->AsFloat();
      input.first->setChecked(day > 0);
      if (day > 0) {
        const QSignalBlocker block(input.second);
        input.second->setDateTime(qt_date_time(day));
      }
    }
  }
}

// --- Optional-field conditions -------------------------------------------------------------

void TdlgSelectBoreholes::LoadOptFields() {
  // Rebuilding the list would call OptField_Changed while list and fOptFields are out of step.
  // Signals are held back, and the method is called once at the end.
  const QSignalBlocker block(cbxOptField);
  cbxOptField->clear();
  fOptFields.clear();
  // This row has no entry in fOptFields, so row i of the list stands for fOptFields[i - 1].
  cbxOptField->addItem(QStringLiteral("- none -"));
  if (dm && dm->Connected()) {
    if (!dm->qLocNames.Active()) dm->qLocNames.Open();
    // Opening the current log's record makes its fields known, so that add can leave out
    // dictionary fields the record does not have.
    if (!dm->qLocNames.IsEmpty() && !dm->qLocData.Active()) dm->SetLocData(dm->current_log());
  }
  if (dmDict && dmDict->cdTable.Locate("TableName", {TDbValue::Text("Location")}, {true, false})) {
    dmDict->RefreshTable(dmDict->cdField);
    auto flag = [](const char* name) {
      const TField& field = dmDict->cdField.FieldByName(name);
      return !field.IsNull() && field.AsBoolean();
    };
    // Appends the current dictionary row to fOptFields and the list together; adding to only one
    // of them would shift all later choices.
    auto add = [this]() {
      TOptField field{dmDict->cdField.FieldByName("FieldName").AsString(),
                      dmDict->cdField.FieldByName("ShortDesc").AsString(),
                      dmDict->cdField.FieldByName("ColType").AsString()};
      // The test applies only while qLocData is open; otherwise the dictionary alone decides.
      if (dm && dm->qLocData.Active() && !dm->qLocData.FindField(field.Name)) return;
      for (const TOptField& known : fOptFields)
        if (known.Name == field.Name) return;
      fOptFields.push_back(field);
      cbxOptField->addItem(QString::fromStdString(field.Caption.empty() ? field.Name : field.Caption));
    };
    // Puts Name first whatever its flags say. When the loop below meets it again, add drops it as
    // already known.
    if (dmDict->cdField.Locate("FieldName", {TDbValue::Text("Name")}, {true, false})) add();
    for (dmDict->cdField.First(); !dmDict->cdField.Eof(); dmDict->cdField.Next())
      if (flag("IsEditable") && !(flag("IsRequired") && flag("IsOV"))) add();
  }
  cbxOptField->setCurrentIndex(0);
  OptField_Changed();
}

// Fits the value input and the operators to the chosen field's type. The first row gives an empty
// type, which shows the plain text input and six operators.
void TdlgSelectBoreholes::OptField_Changed() {
  const int index = cbxOptField->currentIndex();
  const std::string type = index > 0 ? fOptFields[index - 1].Type : std::string();
  const bool boolean = type == "Boolean", date = type == "Datetime";
  const bool text = index > 0 && (is_string_type(type));
  edOptValue->setVisible(!boolean && !date);
  dtOptValue->setVisible(date);
  grpOptBool->setVisible(boolean);
  // A Boolean is only tested for being equal to the chosen button, so it gets no operator list.
  lblOperator->setVisible(!boolean);
  cbxOptOperator->setVisible(!boolean);
  if (index > 0) {
    if (is_integer_type(type))
      edOptValue->setValidator(new QIntValidator(edOptValue));
    else if (type == "Float") {
      auto* validator = new QDoubleValidator(edOptValue);
      validator->setDecimals(6);
      edOptValue->setValidator(validator);
    } else
      edOptValue->setValidator(nullptr);
  }
  cbxOptOperator->clear();
  // The first six captions serve every type and the last two only text. The row number is stored
  // as OperatorIndex, so the order has to stay that of Operator_Captions.
  const int operators = text ? 8 : 6;
  for (int i = 0; i < operators; ++i) cbxOptOperator->addItem(QString::fromStdString(Operator_Captions()[i]));
  cbxOptOperator->setCurrentIndex(0);
}

void TdlgSelectBoreholes::btnOptAddClick() {
  const int index = cbxOptField->currentIndex();
  if (index <= 0) {
    ShowMessage("Pick a field.");
    cbxOptField->setFocus();
    return;
  }
  // The edit is hidden for Boolean and Datetime fields, whose inputs always hold a value, so its
  // being empty does not matter for them.
  if (edOptValue->isVisible() && edOptValue->text().isEmpty()) {
    ShowMessage("Enter a value");
    edOptValue->setFocus();
    return;
  }
  const TOptField& field = fOptFields[index - 1];
  TOptFieldCondition condition;
  condition.Field = field.Name;
  // The operator list is hidden for a Boolean but still has a current row, so index 0 is set
  // outright.
  condition.OperatorIndex = field.Type == "Boolean" ? 0 : cbxOptOperator->currentIndex();
  std::string shown;
  if (field.Type == "Boolean") {
    condition.Value = rbOptTrue->isChecked() ? "True" : "False";
    shown = condition.Value;
  } else if (field.Type == "Datetime") {
    const double day = day_number(dtOptValue->dateTime());
    // The condition keeps the exact date; the list shows it in the user's
    // format, whose year may have only two digits.
    condition.Value = Day_Number_To_Db_Text(day);
    shown = Date_To_Short_Text(day, Local_Format_Settings()) + " " + Time_To_Long_Text(day, Local_Format_Settings());
  } else {
    condition.Value = edOptValue->text().toStdString();
    if (is_string_type(field.Type)) {
      shown = "'";
      // Doubles each quote, so O'Brien is shown as 'O''Brien'. Only the shown text is changed;
      // condition.Value keeps what was typed.
      for (char ch : condition.Value) shown += ch == '\'' ? std::string("''") : std::string(1, ch);
      shown += "'";
    } else {
      shown = condition.Value;
    }
  }
  condition.Line = field.Caption + " is " + Operator_Captions()[condition.OperatorIndex] + " " + shown;
  // Added to fConditions and to the list in the same order, which Remove relies on when it deletes
  // by row.
  fConditions.push_back(condition);
  lstConditions->addItem(QString::fromStdString(condition.Line));
  // Back to the first row, which also calls OptField_Changed, so the form is ready for another
  // condition.
  cbxOptField->setCurrentIndex(0);
  edOptValue->clear();
  cbOptional->setChecked(true);
}

// --- Criteria, statement and summary --------------------------------------------------------

TBoreholeCriteria TdlgSelectBoreholes::Criteria() const {
  TBoreholeCriteria c;
  auto text = [](const QLineEdit* edit) { return edit->text().trimmed().toStdString(); };
  auto type = [](const QComboBox* list) {
    TTypeChoice choice;
    // The first row carries id 0, but Chosen is what tells no choice from a real type.
    choice.Chosen = list->currentIndex() > 0;
    choice.Id = list->currentData().toInt();
    choice.Name = list->currentText().toStdString();
    return choice;
  };
  auto dates = [](const QCheckBox* from_tick, const QDateTimeEdit* from, const QCheckBox* to_tick,
                  const QDateTimeEdit* to) {
    TDateRange range;
    // From and To are filled in any case and mean something only together with these two flags.
    range.FromGiven = from_tick->isChecked();
    range.ToGiven = to_tick->isChecked();
    range.From = day_number(from->dateTime());
    range.To = day_number(to->dateTime());
    return range;
  };
  c.Surface = cbSurface->isChecked();
  c.Region = rbRectangle->isChecked() ? srRectangle : rbCircle->isChecked() ? srCircle : srPolygon;
  c.Easting = {text(edEastFrom), text(edEastTo)};
  c.Northing = {text(edNorthFrom), text(edNorthTo)};
  c.CircleEasting = text(edCircleEast);
  c.CircleNorthing = text(edCircleNorth);
  c.Radius = text(edRadius);
  c.PolygonTable = btnPolygonTable->text().trimmed().toStdString();
  c.OptionalFields = cbOptional->isChecked();
  c.Conditions = fConditions;
  c.Vertical = cbVertical->isChecked();
  c.Elevation = {text(edElevFrom), text(edElevTo)};
  c.TotalDepth = {text(edTdFrom), text(edTdTo)};
  c.Lithology = cbLith->isChecked();
  c.LithType = type(cbxLith);
  c.Stratigraphy = cbStrat->isChecked();
  c.StratType = type(cbxStrat);
  c.Bitmap = cbBitmap->isChecked();
  c.BitmapType = type(cbxBitmap);
  c.HydroStratigraphy = cbHydro->isChecked();
  c.HydroStratType = type(cbxHydro);
  c.TimeData = cbTData->isChecked();
  c.TimeType = type(cbxTData);
  c.TimeValue = {text(edTValueFrom), text(edTValueTo)};
  c.TimeDate = dates(cbTDateFrom, dtTDateFrom, cbTDateTo, dtTDateTo);
  c.IntervalData = cbIData->isChecked();
  c.IntervalType = type(cbxIData);
  c.IntervalValue = {text(edIValueFrom), text(edIValueTo)};
  c.PointData = cbPData->isChecked();
  c.PointType = type(cbxPData);
  c.PointValue = {text(edPValueFrom), text(edPValueTo)};
  c.WaterLevel = cbWater->isChecked();
  c.AquiferType = type(cbxAquifer);
  c.WaterDate = dates(cbWDateFrom, dtWDateFrom, cbWDateTo, dtWDateTo);
  // The condition covers the whole && expression. Outside filter mode's reach, 1 stands for points
  // outside the range and, in the next line, for disabling; in filter mode both are 0.
  c.Updates = fMode == ovsmSelect && rbOutside->isChecked() ? 1 : 0;
  c.Selection = fMode == ovsmSelect && rbDisables->isChecked() ? 1 : 0;
  return c;
}

void TdlgSelectBoreholes::SetScreenMode(TOVScreenMode mode) {
  // A repeated call with the same mode keeps the user's choice of the radio buttons.
  if (mode == fMode) return;
  fMode = mode;
  const bool select = mode == ovsmSelect;
  setWindowTitle(select ? QStringLiteral("Select Boreholes") : QStringLiteral("Filter Boreholes"));
  // The groups are about to be hidden, so their buttons go back to the defaults and no unseen
  // choice is left behind.
  if (!select) {
    rbInside->setChecked(true);
    rbEnables->setChecked(true);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{grpUpdates, grpSelection, btnEnableAll, btnDisableAll})
    w->setVisible(select);
}

void TdlgSelectBoreholes::btnShowSummaryClick() {
  // The summary page has no criterion box of its own; clicking a criterion brings that criterion's
  // page back.
  Pages->setCurrentWidget(pgSummary);
  memSummary->clear();
  std::string text;
  for (const std::string& line : BuildSummary(Criteria())) text += line + "\n";
  memSummary->setPlainText(QString::fromStdString(text));
}

// Shows the statement that OK would run, without running it. Needs dm to be set, as the project
// context is taken from it.
void TdlgSelectBoreholes::btnSQLClick() {
  Pages->setCurrentWidget(pgSummary);
  memSummary->clear();
  try {
    const TSelectionStatement statement = BuildSQL(Criteria(), Project_Selection_Context(*dm));
    std::string text = statement.Text;
    // Lists the parameters with their values below the text, since the statement itself holds only
    // their names.
    for (const TDbParam& param : statement.Params) text += "\r\n  :" + param.Name + " = " + param.Value.AsString();
    memSummary->setPlainText(QString::fromStdString(text));
  } catch (const std::exception& error) {
    // An error in building the statement appears in place of the text, so the user can read it
    // next to the criteria and correct them.
    memSummary->setPlainText(QString::fromUtf8(error.what()));
  }
}

// The result tells OK whether to close the dialog. It is false only when no criteria were
// selected; after an error the message is shown and the result is true.
bool TdlgSelectBoreholes::Run_Selection() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  StatusBar->clearMessage();
  bool stays_open = false;
  try {
    const TSelectionStatement statement = BuildSQL(Criteria(), Project_Selection_Context(*dm));
    std::string status;
    // A negative result means there was nothing to run; otherwise status holds the text for the
    // status bar.
    stays_open = Run_Borehole_Selection(*dm, fMode, statement, status) < 0;
    if (stays_open) {
      // Qt keeps override cursors on a stack, so each way out must restore exactly once. It is
      // done before the message, which would otherwise appear under the wait cursor.
      QApplication::restoreOverrideCursor();
      ShowMessage("No criteria selected.");
      return false;
    }
    StatusBar->showMessage(QString::fromStdString(status));
  } catch (const std::exception& error) {
    QApplication::restoreOverrideCursor();
    ShowError("Borehole Selection", error.what());
    return true;
  }
  QApplication::restoreOverrideCursor();
  return !stays_open;
}

void TdlgSelectBoreholes::bbtnOkClick() {
  if (Run_Selection()) accept();
}

void TdlgSelectBoreholes::btnApplyClick() {
  // The result is not needed, since Apply leaves the dialog open either way.
  Run_Selection();
  // The run may have changed which boreholes are enabled, so the map is drawn afresh.
  PlotPoints();
  // Reloads the field list and goes back to its first row; the conditions already added stay.
  LoadOptFields();
}

// --- Map ------------------------------------------------------------------------------------

void TdlgSelectBoreholes::Pixel_To_World(int px, int py, double& x, double& y) const {
  x = static_cast<double>(px) / map_size * x_range + x_min;
  // Pixel rows count downwards and northings upwards, hence map_size - py. With y_min 40 and
  // y_range 220, row 220 gives 40 and row 0 gives 260.
  y = static_cast<double>(map_size - py) / map_size * y_range + y_min;
}

// Draws boreholes and region into an image and sets it on the label in one go. With both Show
// boxes off, or without a connection, the map is blank and the region is not drawn either.
void TdlgSelectBoreholes::PlotPoints() {
  if (isCreating) return;
  QImage image(map_size, map_size, QImage::Format_RGB32);
  image.fill(Qt::white);
  if ((cbShowEnabled->isChecked() || cbShowDisabled->isChecked()) && dm && dm->Connected()) {
    // The painter lives in this block only, so it has finished with the image before the image is
    // made into a pixmap below.
    QPainter painter(&image);
    // The reverse of Pixel_To_World. With x_min 90, y_min 40 and both ranges 220, the point 200,
    // 100 falls on column 110 and row 220 - 60 = 160.
    auto pixel = [this](double x, double y) {
      return QPoint(static_cast<int>(std::lround((x - x_min) / x_range * map_size)),
                    map_size - static_cast<int>(std::lround((y - y_min) / y_range * map_size)));
    };
    TDbQuery query(dm->ADOConnection1);
    query.SetSQL("SELECT [BhId], [Enabled], [Easting], [Northing] FROM [Location] ORDER BY [Name]");
    query.Open();
    for (; !query.Eof(); query.Next()) {
      // A borehole without both coordinates has no place on the map.
      if (query.Fields(2).IsNull() || query.Fields(3).IsNull()) continue;
      // A null Enabled field counts as disabled, so such a borehole is grey and follows the second
      // Show box.
      const bool enabled = !query.Fields(1).IsNull() && query.Fields(1).AsBoolean();
      if (enabled ? !cbShowEnabled->isChecked() : !cbShowDisabled->isChecked()) continue;
      const QPoint p = pixel(query.Fields(2).AsFloat(), query.Fields(3).AsFloat());
      painter.setPen(enabled ? QColor(Qt::black) : QColor(0xC0, 0xC0, 0xC0));
      painter.setBrush(enabled ? QColor(Qt::red) : QColor(0xC0, 0xC0, 0xC0));
      // Starting two pixels up and left centres the five-pixel dot on the point.
      painter.drawEllipse(QRect(p.x() - 2, p.y() - 2, 5, 5));
    }
    if (cbSurface->isChecked()) {
      auto number = [](const QLineEdit* edit) {
        double value = Failed_Conversion_Value;
        Try_Text_To_Real(edit->text().trimmed().toStdString(), value);
        return value;
      };
      painter.setPen(QPen(Qt::blue, 1, Qt::DashLine));
      painter.setBrush(Qt::NoBrush);
      if (rbRectangle->isChecked()) {
        painter.drawRect(QRect(pixel(number(edEastFrom), number(edNorthFrom)),
                               pixel(number(edEastTo), number(edNorthTo))));
      } else if (rbCircle->isChecked()) {
        const double e = number(edCircleEast), n = number(edCircleNorth), r = number(edRadius);
        // The top left corner takes n + r, because a larger northing lies higher on the map. Parts
        // beyond the image are clipped.
        painter.drawEllipse(QRect(pixel(e - r, n + r), pixel(e + r, n - r)));
      } else if (!btnPolygonTable->text().isEmpty() &&
                 Misc_Table_Exists(btnPolygonTable->text().toStdString(), mttPolygon)) {
        polystream_object polygon;
        polygon.load_from_db(btnPolygonTable->text().toStdString());
        std::vector<xy_type> vertices;
        // The stream is set to its start before points are fetched from it.
        polygon.ResetStream();
        xy_type point{};
        while (polygon.GetNextPoint(point)) vertices.push_back(point);
        QPolygon outline;
        for (const xy_type& v : vertices) outline << pixel(v.x, v.y);
        // drawPolygon joins the last vertex to the first, so the outline is closed even if the
        // table does not repeat its first point.
        painter.drawPolygon(outline);
      }
    }
  }
  BoreMap->setPixmap(QPixmap::fromImage(image));
}

// The right button shows the coordinates under the mouse. Any other button looks for the nearest
// borehole, shows its position and name and moves the mouse pointer onto it.
void TdlgSelectBoreholes::BoreMapImageMouseUp(Qt::MouseButton button, int px, int py) {
  double x = 0, y = 0;
  Pixel_To_World(px, py, x, y);
  if (button == Qt::RightButton) {
    BoreMap->setToolTip(QString::fromStdString("X=" + Real_To_Text(2, x) + " Y=" + Real_To_Text(2, y)));
    return;
  }
  std::string name;
  const int id = dm->GetClosestPoint(x, y, dm->OutXYUnits(), false, name);
  // A negative id means no borehole was found; tooltip and pointer then stay as they are.
  if (id < 0) return;
  auto row = dm->load_index(id);
  if (!row || row->IsEmpty()) return;
  const double easting = row->FieldByName("Easting").AsFloat(), northing = row->FieldByName("Northing").AsFloat();
  BoreMap->setToolTip(QString::fromStdString("X=" + Real_To_Text(6, easting) + " Y=" + Real_To_Text(6, northing) +
                                             "\r" + name));
  // The same mapping as in PlotPoints, so the pointer lands on the drawn dot. The two must be
  // changed together.
  const QPoint pixel(static_cast<int>(std::lround((easting - x_min) / x_range * map_size)),
                     map_size - static_cast<int>(std::lround((northing - y_min) / y_range * map_size)));
  QCursor::setPos(BoreMap->mapToGlobal(pixel));
}

bool TdlgSelectBoreholes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == BoreMap && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The position is relative to the label, which has the size of the image, so it can be used as
    // map pixels directly.
    BoreMapImageMouseUp(mouse->button(), mouse->position().toPoint().x(), mouse->position().toPoint().y());
    // The release is used up here; all other events go on to QDialog.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
