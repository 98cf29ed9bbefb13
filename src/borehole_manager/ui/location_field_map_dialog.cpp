/*
 * Lets the user match datasheet columns to Location fields before a copy.
 * Map_Datasheet_Fields_To_Location prepares a TLocationFieldMap from the column titles, the dialog
 * edits that map by reference, and after OK the map is applied to the caller's entries. Choices
 * and added fields go into the map first, and Show_Rows then rebuilds the grid and the drop-down
 * from it. One combo box is moved over the current cell instead of each row having its own.
 */
#include "borehole_manager/ui/location_field_map_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "commands/command_services.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/text_utilities.h"
#include "datasheet/super_grid.h"

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// --- Coordinate system selector -----------------------------------------------------------------

TdlgCoordFieldsSelect::TdlgCoordFieldsSelect(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgCoordFieldsSelect"));
  setWindowTitle(QStringLiteral("Coordinate System Fields Selector"));
  auto* layout = new QVBoxLayout(this);
  auto* explanation = new QLabel(
      QStringLiteral("Each coordinate system's values are stored in specific data fields, allowing saving of "
                     "coordinates in multiple systems.  The data may contain values for more than one system. "
                     "\n\nChoose to show (and import into) additional system's fields."),
      this);
  explanation->setWordWrap(true);
  layout->addWidget(explanation);
  // The captions, hints and settings run in parallel with Systems, and Checked() returns the same
  // order. Index 3 is State Plane in all of them, so a reorder has to touch every list.
  static const char* const captions[] = {
      "Include Local &Coordinate System (LCS) fields", "Include &Longitude && Latitude fields",
      "Include &Public Land Survey System (PLSS) fields", "Include &State Plane (SPC) fields",
      "Include &Universal Transverse Mercator (UTM) fields"};
  static const char* const hints[] = {
      "Show the Local Coordinate System (LCS) fields", "Show the Longitude & Latitude fields",
      "Show the Public Land Survey System (PLSS) fields", "Show the State Plane (SPC) fields",
      "Show the Universal Transverse Mercator (UTM) fields"};
  static const char* const settings[] = {"BM_COORD_LCS", "BM_COORD_DD", "BM_COORD_PLS", "BM_COORD_SPC",
                                         "BM_COORD_UTM"};
  for (int i = 0; i < 5; ++i) {
    Systems[i] = new QCheckBox(QString::fromUtf8(captions[i]), this);
    Systems[i]->setToolTip(QString::fromUtf8(hints[i]));
    Systems[i]->setChecked(GetVarBool("LOC_2_RU", settings[i], false));
    layout->addWidget(Systems[i]);
  }
  cbAll = new QCheckBox(QStringLiteral("Include &All Coordinate System fields"), this);
  cbAll->setToolTip(QStringLiteral("Show all coordinate system fields"));
  layout->addWidget(cbAll);
  // Ticking this box ticks the other five. Unticking it leaves them alone, and Checked() does not
  // look at it, so the five boxes alone decide the result.
  connect(cbAll, &QCheckBox::toggled, this, [this](bool on) {
    if (on)
      for (QCheckBox* box : Systems) box->setChecked(true);
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

std::array<bool, 5> TdlgCoordFieldsSelect::Checked() const {
  std::array<bool, 5> checked{};
  for (int i = 0; i < 5; ++i) checked[i] = Systems[i]->isChecked();
  return checked;
}

// --- Field map ---------------------------------------------------------------------------------

TdlgLocFieldMap::TdlgLocFieldMap(TLocationFieldMap& map, QWidget* parent) : QDialog(parent), Map(map) {
  setObjectName(QStringLiteral("dlgLocFieldMap"));
  setWindowTitle(QStringLiteral("Map Utility Fields to Location Fields"));
  resize(460, 420);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Verify where the Utility fields are saved in the Location table"), this));
  grdHeader = new QTableWidget(this);
  grdHeader->setObjectName(QStringLiteral("grdHeader"));
  grdHeader->setColumnCount(2);
  grdHeader->setHorizontalHeaderLabels({QStringLiteral("Column Title"), QStringLiteral("Database Fieldname")});
  grdHeader->horizontalHeader()->setStretchLastSection(true);
  grdHeader->setColumnWidth(0, 180);
  grdHeader->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdHeader->setSelectionMode(QAbstractItemView::SingleSelection);
  // With a font 16 pixels high at 96 dpi a row gets 16 * 144 / 96 + 2 = 26 pixels. The max keeps a
  // zero dpi from dividing by zero.
  grdHeader->verticalHeader()->setDefaultSectionSize(fontMetrics().height() * 144 / std::max(1, logicalDpiY()) + 2);
  // A table's mouse events arrive at its viewport, so the filter has to sit there and not on the
  // table itself.
  grdHeader->viewport()->installEventFilter(this);
  layout->addWidget(grdHeader, 1);

  // As a child of the viewport the drop-down shares its coordinates, so the rectangle from
  // visualRect can be used unchanged.
  cbxFields = new QComboBox(grdHeader->viewport());
  cbxFields->setObjectName(QStringLiteral("cbxFields"));
  cbxFields->hide();
  cbxFields->installEventFilter(this);
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so moving
  // the drop-down to another row does not change the map.
  connect(cbxFields, &QComboBox::activated, this, [this](int index) { Choose_Item(index); });

  auto* bottom = new QHBoxLayout;
  btnAddCoordinates = new QPushButton(QStringLiteral("Add Coordinate Fields"), this);
  btnAddCoordinates->setObjectName(QStringLiteral("btnAddCoordinates"));
  bottom->addWidget(btnAddCoordinates);
  bottom->addStretch();
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  bottom->addWidget(Buttons);
  layout->addLayout(bottom);
  connect(btnAddCoordinates, &QPushButton::clicked, this, [this] { Add_Coordinate_Fields(); });
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(grdHeader, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    // Only the field cells take the cursor; the drop-down follows it.
    if (row >= 0 && column == 0) {
      // This raises the signal again with column 1, and that call places the drop-down.
      grdHeader->setCurrentCell(row, 1);
      return;
    }
    Place_Drop_Down();
  });
  Run_Selector = [](TdlgCoordFieldsSelect& selector) { return selector.exec() == QDialog::Accepted; };
  Show_Rows();
}

// Rebuilds both columns and the drop-down's list from the map and keeps the current row. While
// fShowing is set, Place_Drop_Down just hides the drop-down, so it is not laid over rows that are
// still being filled.
void TdlgLocFieldMap::Show_Rows() {
  fShowing = true;
  const int current = grdHeader->currentRow();
  grdHeader->setRowCount(static_cast<int>(Map.Rows.size()));
  for (int i = 0; i < grdHeader->rowCount(); ++i) {
    auto* title = new QTableWidgetItem(q(Map.Rows[i].Title));
    title->setFlags(Qt::ItemIsEnabled);
    grdHeader->setItem(i, 0, title);
    auto* label = new QTableWidgetItem(q(Map.Rows[i].Label));
    label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grdHeader->setItem(i, 1, label);
  }
  {
    const QSignalBlocker block(cbxFields);
    cbxFields->clear();
    for (const std::string& item : Map.Items) cbxFields->addItem(q(item));
  }
  fShowing = false;
  // Before the first fill the current row is -1, which the max turns into row 0.
  if (grdHeader->rowCount() > 0) grdHeader->setCurrentCell(std::max(0, current), 1);
  // setCurrentCell gives no signal when the cell is already current, so the drop-down is placed
  // here as well.
  Place_Drop_Down();
}

// Gives -1 when the cursor is outside the field column, which callers treat as having no row.
int TdlgLocFieldMap::Current_Row() const {
  return grdHeader->currentColumn() == 1 ? grdHeader->currentRow() : -1;
}

void TdlgLocFieldMap::Place_Drop_Down() {
  const int row = Current_Row();
  if (fShowing || row < 0) {
    cbxFields->hide();
    return;
  }
  const QRect cell = grdHeader->visualRect(grdHeader->model()->index(row, 1));
  cbxFields->setGeometry(cell.left() + 2, cell.top(), cell.width() + 2, cell.height());
  const QSignalBlocker block(cbxFields);
  // The whole label is compared without regard to case. A label that is not in the list gives -1
  // and leaves the drop-down blank.
  cbxFields->setCurrentIndex(cbxFields->findText(grdHeader->item(row, 1)->text(), Qt::MatchFixedString));
  cbxFields->show();
  cbxFields->raise();
  cbxFields->setFocus();
}

// The index is used as a position in Map.Items, which holds because Show_Rows fills the drop-down
// in that order.
void TdlgLocFieldMap::Choose_Item(int index) {
  const int row = Current_Row();
  if (row < 0 || index < 0 || index >= static_cast<int>(Map.Items.size())) return;
  std::string label = Map.Items[index];
  if (label == TLocationFieldMap::New_Item) {
    const TAsk_New_Location_Field& ask = Ask_New_Location_Field();
    if (!ask) {
      ShowMessage(Not_Available_Text("The \"New Field\" dialog"));
      // The drop-down still shows the new-field item here; placing it again puts the row's own
      // label back.
      Place_Drop_Down();
      return;
    }
    // The column title supplies the proposed identifier and caption. On OK the caption joins the
    // map's items and becomes this row's label.
    std::string name = Make_Identifier(Map.Rows[row].Title), caption = Map.Rows[row].Title;
    int type = 0;
    if (!ask(Map.Items, name, caption, type)) {
      Place_Drop_Down();
      return;
    }
    Map.FieldAdded = true;
    Map.Add_Item(caption);
    label = caption;
  }
  Map.Choose(row, label);
  Show_Rows();
}

void TdlgLocFieldMap::Add_Coordinate_Fields() {
  TdlgCoordFieldsSelect selector(this);
  if (!Run_Selector(selector)) return;
  try {
    Map.Add_Coordinate_Fields(selector.Checked());
  } catch (const std::exception& error) {
    ShowError("Map Utility Fields to Location Fields", error.what());
  }
  Show_Rows();
}

// Opening the drop-down's own list also takes the focus from it, so that reason is left out;
// hiding the box then would take away the list being opened.
bool TdlgLocFieldMap::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cbxFields && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
    cbxFields->hide();
  // A click in the grid aligns a visible drop-down with the current cell and returns the focus to
  // it.
  if (watched == grdHeader->viewport() && event->type() == QEvent::MouseButtonRelease && cbxFields->isVisible())
    Place_Drop_Down();
  return QDialog::eventFilter(watched, event);
}

void TdlgLocFieldMap::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The last column stretches with the dialog, so the old geometry no longer fits the cell. The
  // next Place_Drop_Down shows the box again.
  cbxFields->hide();
}

bool Map_Datasheet_Fields_To_Location(TSuperGrid& sheet, std::vector<int>& entries, int last_index,
                                      int& name_column) {
  // The caller's last index counts sheet columns; the entries themselves
  // say how many data columns there are.
  (void)last_index;
  std::vector<std::string> titles;
  // Data columns start at sheet column 2: entry 0 takes that column's name and entry 3 the name of
  // column 5.
  for (size_t i = 0; i < entries.size(); ++i) titles.push_back(sheet.Column_Name(static_cast<std::int32_t>(i) + 2));
  TLocationFieldMap map;
  // The map counts data columns from 1, so name_column 4 goes in as 3, and a name_row of 3 comes
  // back below as 4. Having no name column is -1 on both sides.
  map.Prepare(titles, entries, name_column >= 2 ? name_column - 1 : -1);
  TdlgLocFieldMap dialog(map, QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  dialog.Buttons->setEnabled(false);
  int name_row = -1;
  try {
    map.Apply(entries, name_row);
  } catch (...) {
    // Override cursors are stacked, so a failure must remove this one too, or the wait cursor
    // would stay for the whole application. The error then goes on to the caller.
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  name_column = name_row >= 1 ? name_row + 1 : -1;
  return true;
}
