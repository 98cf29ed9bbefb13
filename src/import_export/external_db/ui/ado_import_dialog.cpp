/*
 * Shows the import from an ADO source as a wizard of stacked pages: the source, the units, then a
 * page for each project table. The mapping widgets hold no mapping of their own: a click or drop
 * changes the frame object behind them, and Show_Frame redraws them from it, with fFilling set so
 * that the redraw is not taken for input. Units and delimiters stay in their widgets until
 * Take_Units and Take_Delims copy them into Wizard, for instance on leaving a page. A source must
 * be open and the Location page must have its key before a table can be imported.
 */
#include "import_export/external_db/ui/ado_import_dialog.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "commands/option_node_dialogs.h"
#include "coords/ui/projection_pickers.h"
#include "core/guarded_click.h"
#include "core/message_boxes.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/text_utilities.h"
#include "core/ui/mapping_drag_drop.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database_tools/ui/ado_connection_dialog.h"
#include "database/global_obj.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/external_db/ado_import_table.h"
#include "import_export/external_db/ui/dual_status_dialog.h"
#include "import_export/external_db/ui/table_import_questions.h"
#include "core/db/db_connection.h"
#include "core/db/odbc_connection.h"
#include "database/location_field_map.h"

namespace {

// A delimiter edit: a double click puts a blank into it when it is empty and
// opens the character-code picker at its first character; the chosen
// character replaces its text.
class TAdoDelimiterEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  // The event is accepted without calling the base class, so the line edit's own double-click
  // selection does not take place.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    event->accept();
    // Guarantees that there is a first character for the next lines to read.
    if (text().isEmpty()) setText(QStringLiteral(" "));
    const auto& pick = Option_Node_Dialogs().Pick_Ascii_Character;
    int code = text().at(0).unicode();
    // The picker is a hook that may not be installed, so it is tested before the call. It takes
    // the present code as its start and changes it in place; when it returns false the text is
    // left alone.
    if (pick && pick(code)) setText(QString(QChar(code)));
  }
};

}  // namespace

namespace {

// This pair converts between the widgets' text and the wizard's, both ways as UTF-8, so that
// column and table names compare equal after a trip through a list.
QString q(const std::string& text) { return QString::fromStdString(text); }
std::string s(const QString& text) { return text.toStdString(); }

// The caption is more than a title: the data pages pass it to Wizard.Frame to find their frame, so
// rewording one breaks that lookup. The import caption is the text of the import button on that
// page.
struct TPageInfo {
  const char* caption;
  const char* import_caption;
  int help;
};

// Pages 2 on are the project tables in Ado_Wizard_Tables() order.
const TPageInfo page_info[] = {
    {"Source", "", 901},
    {"Units", "", 920},
    {"Location", "Import Location", 902},
    {"Orientation", "Import Orientation", 903},
    {"Bitmap", "Import Bitmap", 904},
    {"RockColor", "Import Colors", 919},
    {"Fracture", "Import Fracture", 905},
    {"Interval", "Import Interval", 906},
    {"IText", "Import Interval Text", 907},
    {"Lithology", "Import Lithology", 908},
    {"Pattern", "Import Pattern", 909},
    {"Point", "Import Point", 910},
    {"PText", "Import Point Text", 911},
    {"Stratigraphy", "Import Stratigraphy", 912},
    {"Symbol", "Import Symbol", 913},
    {"TmInterval", "Import Time Interval", 914},
    {"Vector", "Import Vector", 915},
    {"Aquifer", "Import Water Level", 916},
    {"WellConstruction", "Import Well Construction", 917},
};
// Counted from the array, here 19, so a page added to it is also built, numbered in the header and
// reached by Next.
constexpr int Page_Count = static_cast<int>(sizeof page_info / sizeof page_info[0]);

// Runs parallel to coordinate_units: the index of the chosen item picks the unit, so the two
// arrays change together. The eighth item gives local meters, as the second does.
const char* const coordinate_items[] = {"Local (Feet)",      "Local (Meters)", "Lon/Lat (Decimal Degrees)",
                                        "State Plane (Feet)", "State Plane (Meters)", "UTM (Feet)",
                                        "UTM (Meters)",      ""};
const TOV_Units coordinate_units[] = {XY_LCS_Feet,   XY_LCS_Meters, XY_DD,         XY_SPC_Feet,
                                      XY_SPC_Meters, XY_UTM_Feet,   XY_UTM_Meters, XY_LCS_Meters};

// "Template files (*.xml)|*.xml|All files (*.*)|*.*" as Qt writes a filter.
QString qt_filter(const std::string& filter) {
  // The parts alternate between a description and its patterns.
  QStringList parts = q(filter).split('|');
  QStringList result;
  // Takes two parts a round, and the test on i + 1 leaves out a last part without a partner. The
  // text before the first bracket is joined with the patterns, whose semicolons become blanks:
  // "Data (*.a;*.b)|*.a;*.b" turns into "Data (*.a *.b)".
  for (int i = 0; i + 1 < parts.size(); i += 2)
    result << parts[i].section('(', 0, 0).trimmed() + " (" + parts[i + 1].replace(';', ' ') + ")";
  return result.join(";;");
}

// Refilling drops the current item, so a caller that needs the selection has to read it first.
void fill_list(QListWidget* list, const std::vector<std::string>& items) {
  list->clear();
  for (const std::string& item : items) list->addItem(q(item));
}

// Without a current item the result is empty, and that empty name is what the frames' methods then
// receive.
std::string current_item(QListWidget* list) {
  QListWidgetItem* item = list->currentItem();
  return item ? s(item->text()) : std::string();
}

}  // namespace

// =====================================================================================
// TfrAssay
// =====================================================================================

TfrAssay::TfrAssay(TAssayFrame& frame, QWidget* parent) : QWidget(parent), fFrame(frame) {
  // Builds the choice of types: the columns to import on the left, those to choose from in the
  // middle, the layout on the right. Buttons, double clicks, the Delete key and dragging all end
  // in the same moves of the frame.
  auto* layout = new QHBoxLayout(this);
  auto* import_box = new QVBoxLayout;
  import_box->addWidget(new QLabel(QStringLiteral("Fields to Import:"), this));
  lbImportFields = new QListWidget(this);
  lbImportFields->setObjectName(QStringLiteral("lbImportFields"));
  import_box->addWidget(lbImportFields);
  layout->addLayout(import_box);
  auto* buttons = new QVBoxLayout;
  // The arrows point the way the names travel. The import list is on the left, so "<" and "<<" add
  // to it, and ">" and ">>" take names out of it.
  sbtnI1 = new QPushButton(QStringLiteral("<"), this);
  sbtnI2 = new QPushButton(QStringLiteral("<<"), this);
  sbtnI3 = new QPushButton(QStringLiteral(">>"), this);
  sbtnI4 = new QPushButton(QStringLiteral(">"), this);
  for (QPushButton* button : {sbtnI1, sbtnI2, sbtnI3, sbtnI4}) buttons->addWidget(button);
  buttons->addStretch();
  layout->addLayout(buttons);
  auto* choose_box = new QVBoxLayout;
  choose_box->addWidget(new QLabel(QStringLiteral("Fields to Choose From:"), this));
  lbAvailDataFields = new QListWidget(this);
  lbAvailDataFields->setObjectName(QStringLiteral("lbAvailDataFields"));
  choose_box->addWidget(lbAvailDataFields);
  layout->addLayout(choose_box);
  auto* layout_box = new QGroupBox(QStringLiteral("Data Layout"), this);
  auto* layout_layout = new QFormLayout(layout_box);
  rbDatasheet = new QRadioButton(QStringLiteral("Datasheet"), layout_box);
  rbColumnar = new QRadioButton(QStringLiteral("Columnar"), layout_box);
  layout_layout->addRow(rbDatasheet);
  layout_layout->addRow(rbColumnar);
  cbAssayName = new QComboBox(layout_box);
  cbAssayValue = new QComboBox(layout_box);
  layout_layout->addRow(QStringLiteral("Column for Name"), cbAssayName);
  layout_layout->addRow(QStringLiteral("Column for Value"), cbAssayValue);
  layout->addWidget(layout_box);

  // Redraws both lists after each move, since a name leaving one of them appears in the other.
  auto refresh = [this] { Show_Frame(); };
  connect(sbtnI1, &QPushButton::clicked, this, [this, refresh] {
    fFrame.MoveToImport(current_item(lbAvailDataFields));
    refresh();
  });
  connect(sbtnI4, &QPushButton::clicked, this, [this, refresh] {
    fFrame.MoveToChoose(current_item(lbImportFields));
    refresh();
  });
  connect(sbtnI2, &QPushButton::clicked, this, [this, refresh] {
    fFrame.MoveAllToImport();
    refresh();
  });
  connect(sbtnI3, &QPushButton::clicked, this, [this, refresh] {
    fFrame.MoveAllToChoose();
    refresh();
  });
  connect(lbAvailDataFields, &QListWidget::itemDoubleClicked, this, [this, refresh](QListWidgetItem* item) {
    fFrame.MoveToImport(s(item->text()));
    refresh();
  });
  connect(lbImportFields, &QListWidget::itemDoubleClicked, this, [this, refresh](QListWidgetItem* item) {
    fFrame.MoveToChoose(s(item->text()));
    refresh();
  });
  auto layout_clicked = [this] {
    // A redraw sets the radio buttons too; while it runs, nothing is passed back to the frame.
    if (fFilling) return;
    Guarded_Click([this] {
      fFrame.SetLayout(rbColumnar->isChecked());
      Show_Frame();
    });
  };
  // The clicked signal comes only from the user, not from setChecked. Both buttons share one
  // handler, which reads the state of the columnar button and so need not know which was pressed.
  connect(rbDatasheet, &QRadioButton::clicked, this, layout_clicked);
  connect(rbColumnar, &QRadioButton::clicked, this, layout_clicked);
  connect(cbAssayName, &QComboBox::activated, this, [this] {
    Guarded_Click([this] {
      // The frame is redrawn because a new name column can bring other type names to choose from.
      fFrame.SetNameColumn(s(cbAssayName->currentText()));
      Show_Frame();
    });
  });
  // Stores the choice without a redraw, unlike the name column above.
  connect(cbAssayValue, &QComboBox::activated, this,
          [this] { fFrame.AssayValue = s(cbAssayValue->currentText()); });
  // Qt delivers keys to the list itself but drag and drop events to its viewport, so the filter
  // has to watch both.
  for (QListWidget* list : {lbImportFields, lbAvailDataFields}) {
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    list->viewport()->setAcceptDrops(true);
    list->setDragEnabled(true);
  }
  Show_Frame();
}

// Handles Delete and dragging for the two lists. Returning true ends the event here, and what is
// not handled goes on to the base class.
bool TfrAssay::eventFilter(QObject* watched, QEvent* event) {
  // Finds the list the event belongs to, whether it came from the list or its viewport. Null means
  // another object, which is none of this filter's business.
  QListWidget* from = nullptr;
  for (QListWidget* list : {lbImportFields, lbAvailDataFields})
    if (watched == list || watched == list->viewport()) from = list;
  if (!from) return QWidget::eventFilter(watched, event);
  // The direction follows from the list the name leaves: out of the import list it goes back to
  // the choice, otherwise it is added to the import.
  auto move = [this](QListWidget* list, const std::string& item) {
    if (list == lbImportFields)
      fFrame.MoveToChoose(item);
    else
      fFrame.MoveToImport(item);
    Show_Frame();
  };
  // Delete removes nothing for good; it sends the current name to the opposite list, in either
  // direction.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    move(from, current_item(from));
    return true;
  }
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    // The enter and move events both derive from QDropEvent, so one cast serves the two.
    auto* drag = static_cast<QDropEvent*>(event);
    // Null when the drag comes from another program or from a widget that is not a list; such a
    // drag is refused, as is one that has not left its own list.
    auto* source = qobject_cast<QListWidget*>(drag->source());
    if (source && source != from)
      drag->acceptProposedAction();
    else
      drag->ignore();
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    auto* source = qobject_cast<QListWidget*>(drop->source());
    if (source && source != from) {
      move(source, current_item(source));
      // A copy is reported although the name has moved: after a move action the source view would
      // remove the dragged row itself, yet the lists have just been refilled from the frame.
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Redraws the whole frame from fFrame, so it can be called after a change of whatever kind and
// does not need to know what changed.
void TfrAssay::Show_Frame() {
  // Held to the end of the filling, because setting the controls can set off handlers that would
  // write half-filled values back.
  fFilling = true;
  fill_list(lbImportFields, fFrame.Import);
  fill_list(lbAvailDataFields, fFrame.Choose);
  rbColumnar->setChecked(fFrame.Columnar);
  rbDatasheet->setChecked(!fFrame.Columnar);
  cbAssayName->clear();
  cbAssayValue->clear();
  for (const std::string& column : fFrame.NameColumns) cbAssayName->addItem(q(column));
  for (const std::string& column : fFrame.ValueColumns) cbAssayValue->addItem(q(column));
  // A name that is not among the columns gives index -1, which leaves the box without a selection
  // instead of showing a wrong column.
  cbAssayName->setCurrentIndex(cbAssayName->findText(q(fFrame.AssayName)));
  cbAssayValue->setCurrentIndex(cbAssayValue->findText(q(fFrame.AssayValue)));
  // The two columns mean something only in the columnar layout; in a datasheet each column is its
  // own type.
  cbAssayName->setEnabled(fFrame.Columnar);
  cbAssayValue->setEnabled(fFrame.Columnar);
  fFilling = false;
  // Every step of the frame ends here: why the source could not list the
  // type names is shown now, while the wizard is open, not when its
  // command ends.
  Show_Run_Messages();
}

// =====================================================================================
// TfrFieldMap
// =====================================================================================

TfrFieldMap::TfrFieldMap(TFieldMapFrame& frame, QWidget* parent) : QWidget(parent), fFrame(frame) {
  // Builds the mapping page of one table: the source table on top, the project's fields with their
  // columns on the left, the unused columns on the right, and the choice of types below where the
  // table has one.
  auto* layout = new QVBoxLayout(this);
  lblTables = new QLabel(q("Choose the table for " + frame.ProjectTable() + " data:"), this);
  cbTables = new QComboBox(this);
  cbTables->setObjectName(QStringLiteral("cbTables"));
  layout->addWidget(lblTables);
  layout->addWidget(cbTables);
  auto* map_row = new QHBoxLayout;
  vlMappedFields = new QTableWidget(0, 2, this);
  vlMappedFields->setObjectName(QStringLiteral("vlMappedFields"));
  vlMappedFields->setHorizontalHeaderLabels({QStringLiteral("Orvane Field"), QStringLiteral("Import Field")});
  vlMappedFields->horizontalHeader()->setStretchLastSection(true);
  vlMappedFields->setSelectionBehavior(QAbstractItemView::SelectRows);
  vlMappedFields->setSelectionMode(QAbstractItemView::SingleSelection);
  // The cells cannot be typed into. A mapping changes only through the buttons, double clicks and
  // dragging, which all go through the frame.
  vlMappedFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
  map_row->addWidget(vlMappedFields, 2);
  auto* buttons = new QVBoxLayout;
  btnAdd = new QPushButton(QStringLiteral("<"), this);
  btnAdd->setToolTip(QStringLiteral("Add Data Field"));
  btnRemove = new QPushButton(QStringLiteral(">"), this);
  btnRemove->setToolTip(QStringLiteral("Remove Data Field"));
  buttons->addWidget(btnAdd);
  buttons->addWidget(btnRemove);
  buttons->addStretch();
  map_row->addLayout(buttons);
  auto* available = new QGroupBox(QStringLiteral("Available Fields"), this);
  auto* available_layout = new QVBoxLayout(available);
  lbAvailFields = new QListWidget(available);
  lbAvailFields->setObjectName(QStringLiteral("lbAvailFields"));
  available_layout->addWidget(lbAvailFields);
  btnClear = new QPushButton(QStringLiteral("Clear Import Fields"), available);
  btnClear->setToolTip(QStringLiteral("Remove all Data Blocks"));
  btnViewTable = new QPushButton(QStringLiteral("View Table Data"), available);
  btnViewTable->setToolTip(QStringLiteral("View Data in the Table"));
  cbxUnique = new QCheckBox(QStringLiteral("Unique field mappings"), available);
  cbxUnique->setChecked(frame.Unique);
  available_layout->addWidget(btnClear);
  available_layout->addWidget(btnViewTable);
  available_layout->addWidget(cbxUnique);
  map_row->addWidget(available, 1);
  layout->addLayout(map_row, 1);
  // Null for a table without typed values; AssayFrame is tested before each later use for that
  // reason.
  if (TAssayFrame* assay = frame.Assay()) {
    AssayFrame = new TfrAssay(*assay, this);
    layout->addWidget(AssayFrame, 1);
  }

  // The last step of the edits below: the widget redraws itself first and then tells the dialog.
  // Changed is set after construction and may be empty.
  auto changed = [this] {
    Show_Frame();
    if (Changed) Changed();
  };
  connect(cbTables, &QComboBox::activated, this, [this](int index) { Guarded_Click([this, index] { Choose_Table(index); }); });
  connect(btnAdd, &QPushButton::clicked, this, [this, changed] {
    // Add reports whether a column was there to be mapped. On a refusal nothing has changed, so
    // the message is shown without a redraw.
    if (!fFrame.Add(Current_Row(), current_item(lbAvailFields))) {
      ShowMessage("Select an available field.");
      return;
    }
    changed();
  });
  connect(btnRemove, &QPushButton::clicked, this, [this, changed] {
    fFrame.Remove(Current_Row());
    changed();
  });
  connect(vlMappedFields, &QTableWidget::cellDoubleClicked, this, [this, changed](int row) {
    fFrame.Remove(row);
    changed();
  });
  // A double click maps the column to the row selected in the table, just as the "<" button does.
  connect(lbAvailFields, &QListWidget::itemDoubleClicked, this, [this, changed](QListWidgetItem* item) {
    fFrame.Add(Current_Row(), s(item->text()));
    changed();
  });
  connect(btnClear, &QPushButton::clicked, this, [this, changed] {
    fFrame.ClearImportFields();
    changed();
  });
  connect(cbxUnique, &QCheckBox::toggled, this, [this, changed](bool on) {
    // Unlike clicked, toggled is also sent when Show_Frame sets the box. Without this test a
    // redraw would change the frame and start another redraw.
    if (fFilling) return;
    fFrame.SetUnique(on);
    changed();
  });
  connect(btnViewTable, &QPushButton::clicked, this, [this] { Guarded_Click([this] { View_Table(); }); });
  // The drag helper knows nothing of the frame; it is given these functions to ask whether a row
  // is mapped, to move or remove a mapping and to announce the change. The row it passes indexes
  // Rows directly, so it has to be a row of the table.
  TMappingDragDrop::TActions actions;
  actions.Row_Mapped = [this](int row) { return !fFrame.Rows[static_cast<std::size_t>(row)].Value.empty(); };
  actions.Move_Row = [this](int from, int to) { fFrame.DropRow(from, to); };
  actions.Map_Item = [this](const QString& column, int row) { fFrame.DropColumn(s(column), row); };
  actions.Unmap_Row = [this](int row) { fFrame.Remove(row); };
  actions.Changed = changed;
  DragDrop = new TMappingDragDrop(vlMappedFields, lbAvailFields, std::move(actions), this);
  Show_Frame();
}

// Offers the tables of a newly opened source. The first entry stands for no table, so the source's
// tables start at index 1, which Choose_Table counts on.
void TfrFieldMap::Set_Tables(const std::vector<std::string>& tables) {
  fFilling = true;
  cbTables->clear();
  cbTables->addItem(QStringLiteral("- none -"));
  for (const std::string& table : tables) cbTables->addItem(q(table));
  fFilling = false;
  Show_Frame();
}

// Gives -1 when no row is selected. Show_Frame selects a row whenever there is one, so that is the
// case of an empty map.
int TfrFieldMap::Current_Row() const { return vlMappedFields->currentRow(); }

void TfrFieldMap::Choose_Table(int index) {
  // Index 0 is the "- none -" entry; it is turned into an empty name and never passed on as a
  // table.
  const std::string table = index <= 0 ? std::string() : s(cbTables->itemText(index));
  try {
    fFrame.SetImportTable(table);
  } catch (const std::exception& error) {
    // After a failure the code goes on to the redraw, which sets the box to the table the importer
    // really holds, so the display cannot claim a choice that did not take effect.
    ShowError("Error", error.what());
  }
  Show_Frame();
  if (Changed) Changed();
}

// Redraws the map, the free columns, the table box and the nested choice of types from the frame.
void TfrFieldMap::Show_Frame() {
  fFilling = true;
  // Read before the table is resized, since the rebuild could otherwise lose the selected row.
  const int row = vlMappedFields->currentRow();
  vlMappedFields->setRowCount(static_cast<int>(fFrame.Rows.size()));
  for (int r = 0; r < vlMappedFields->rowCount(); ++r) {
    const TFieldMapEntry& entry = fFrame.Rows[static_cast<std::size_t>(r)];
    // The star marks entries whose flag is set. The table takes ownership of the new item and
    // deletes the one it replaces.
    vlMappedFields->setItem(r, 0, new QTableWidgetItem(q(entry.Flag ? entry.Name + " *" : entry.Name)));
    vlMappedFields->setItem(r, 1, new QTableWidgetItem(q(entry.Value)));
  }
  // The same row stays selected while it exists, and otherwise the first is taken, so that the add
  // and remove buttons have a row to work on.
  if (row >= 0 && row < vlMappedFields->rowCount()) vlMappedFields->selectRow(row);
  else if (vlMappedFields->rowCount() > 0) vlMappedFields->selectRow(0);
  fill_list(lbAvailFields, fFrame.Available);
  const int table = cbTables->findText(q(fFrame.Importer().ImportTable()));
  // A table missing from the list shows as "- none -"; without the test findText's -1 would leave
  // the box empty.
  cbTables->setCurrentIndex(fFrame.Importer().ImportTable().empty() || table < 0 ? 0 : table);
  cbxUnique->setChecked(fFrame.Unique);
  if (AssayFrame) AssayFrame->Show_Frame();
  fFilling = false;
}

// Shows the first rows of the chosen table and, on request, the names and types of its columns.
// Both windows are modal and live on the stack, and the widgets inside go with them.
void TfrFieldMap::View_Table() {
  auto cursor = fFrame.Preview();
  // Without a preview there is no window.
  if (!cursor) return;
  QDialog viewer(this);
  viewer.setWindowTitle(QStringLiteral("View Data"));
  auto* layout = new QVBoxLayout(&viewer);
  // The columns are created from the cursor's description before a row is fetched, so an empty
  // table still shows its headings.
  auto* grid = new QTableWidget(0, static_cast<int>(cursor->Columns().size()), &viewer);
  QStringList titles;
  for (const TDbColumnDescription& column : cursor->Columns()) titles << q(column.Name);
  grid->setHorizontalHeaderLabels(titles);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  std::vector<TDbValue> row;
  // A view of the first rows; the import reads them all.
  while (grid->rowCount() < 1000 && cursor->Fetch(row)) {
    const int r = grid->rowCount();
    grid->insertRow(r);
    // A null is shown as an empty cell, so in this view it looks the same as an empty text.
    for (std::size_t c = 0; c < row.size(); ++c)
      grid->setItem(r, static_cast<int>(c), new QTableWidgetItem(row[c].IsNull() ? QString() : q(row[c].AsString())));
  }
  layout->addWidget(grid);
  auto* structure = new QPushButton(QStringLiteral("View Structure"), &viewer);
  auto* close = new QPushButton(QStringLiteral("Close"), &viewer);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(structure);
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);
  // The handler below gets its own copy of the descriptions and does not have to reach for the
  // cursor.
  const std::vector<TDbColumnDescription> columns = cursor->Columns();
  connect(close, &QPushButton::clicked, &viewer, &QDialog::accept);
  connect(structure, &QPushButton::clicked, &viewer, [&viewer, columns] {
    QDialog fields(&viewer);
    fields.setWindowTitle(QStringLiteral("Field View"));
    auto* fields_layout = new QVBoxLayout(&fields);
    auto* list = new QTableWidget(static_cast<int>(columns.size()), 2, &fields);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      list->setItem(static_cast<int>(i), 0, new QTableWidgetItem(q(columns[i].Name)));
      std::string type = Db_Field_Type_Name(columns[i].Type);
      // Type names carry a prefix that is of no use to the reader: ftString is shown as String. A
      // name without it is left whole.
      if (type.rfind("ft", 0) == 0) type = type.substr(2);
      list->setItem(static_cast<int>(i), 1, new QTableWidgetItem(q(type)));
    }
    fields_layout->addWidget(list);
    auto* ok = new QPushButton(QStringLiteral("Close"), &fields);
    fields_layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, &fields, &QDialog::accept);
    Apply_Form_Style(&fields);
    fields.exec();
  });
  Apply_Form_Style(&viewer);
  viewer.resize(700, 400);
  viewer.exec();
}

// =====================================================================================
// TdlgImportAdo
// =====================================================================================

TdlgImportAdo::TdlgImportAdo(QWidget* parent) : QDialog(parent), Wizard(dm ? &dm->ADOConnection1 : nullptr) {
  // Builds the pages in the order of page_info, because a page's index in the stack is also its
  // index in that array.
  setWindowTitle(QStringLiteral("Import from an ADO Source Wizard"));
  auto* layout = new QVBoxLayout(this);
  lblHeader = new QLabel(this);
  layout->addWidget(lblHeader);
  pcWizard = new QStackedWidget(this);
  layout->addWidget(pcWizard, 1);

  // Source.
  auto* source = new QWidget(pcWizard);
  auto* source_layout = new QVBoxLayout(source);
  source_layout->addWidget(new QLabel(
      QStringLiteral("For repeated imports of similar files, you may set up a template of how the data is imported."),
      source));
  auto* template_row = new QHBoxLayout;
  template_row->addWidget(new QLabel(QStringLiteral("Template File:"), source));
  edtTemplate = new QLineEdit(source);
  edtTemplate->setObjectName(QStringLiteral("edtTemplate"));
  auto* btnTemplate = new QPushButton(QStringLiteral("..."), source);
  auto* btnSaveTemplate = new QPushButton(QStringLiteral("Save as Template"), source);
  template_row->addWidget(edtTemplate, 1);
  template_row->addWidget(btnTemplate);
  template_row->addWidget(btnSaveTemplate);
  source_layout->addLayout(template_row);
  cbxIncludeSource = new QCheckBox(QStringLiteral("Include Data Source in template file"), source);
  source_layout->addWidget(cbxIncludeSource);
  btnSelectSource = new QPushButton(QStringLiteral("Select Data Source"), source);
  source_layout->addWidget(btnSelectSource);
  mmoConnection = new QPlainTextEdit(source);
  mmoConnection->setReadOnly(true);
  source_layout->addWidget(mmoConnection);
  auto* delimiters = new QHBoxLayout;
  cbxDelimit = new QCheckBox(QStringLiteral("Delimit Identifiers"), source);
  edtLeft = new TAdoDelimiterEdit(source);
  edtRight = new TAdoDelimiterEdit(source);
  // A delimiter is a single character, which also fits the picker that replaces the whole text by
  // one.
  for (QLineEdit* edit : {edtLeft, edtRight}) edit->setMaxLength(1);
  delimiters->addWidget(cbxDelimit);
  delimiters->addWidget(new QLabel(QStringLiteral("Left"), source));
  delimiters->addWidget(edtLeft);
  delimiters->addWidget(new QLabel(QStringLiteral("Right"), source));
  delimiters->addWidget(edtRight);
  delimiters->addStretch();
  source_layout->addLayout(delimiters);
  pcWizard->addWidget(source);

  // Units.
  auto* units = new QWidget(pcWizard);
  auto* units_layout = new QVBoxLayout(units);
  auto* horizontal = new QGroupBox(QStringLiteral("Imported Data Coordinate System"), units);
  auto* horizontal_layout = new QFormLayout(horizontal);
  cbxCoordinates = new QComboBox(horizontal);
  for (const char* item : coordinate_items) cbxCoordinates->addItem(QString::fromLatin1(item));
  horizontal_layout->addRow(cbxCoordinates);
  lblProjectXY = new QLabel(horizontal);
  horizontal_layout->addRow(QStringLiteral("Project Values"), lblProjectXY);
  units_layout->addWidget(horizontal);
  auto* settings = new QGroupBox(QStringLiteral("Horizontal Coordinate System Settings"), units);
  auto* settings_layout = new QFormLayout(settings);
  // Fills in the edits for the origin, the zones and the datum, which Take_Units and Show_Units
  // read and write later.
  Add_Coordinate_Setting_Rows(settings_layout, settings, edtLon, edtLat, edtSPCZone, edtUTMDatum, edtUTMZone);
  units_layout->addWidget(settings);
  auto* vertical = new QGroupBox(QStringLiteral("Vertical Values Settings"), units);
  auto* vertical_layout = new QFormLayout(vertical);
  cbxZUnits = new QComboBox(vertical);
  // Take_Units and Show_Units go by position: index 0 is feet and 1 is meters.
  cbxZUnits->addItems({QStringLiteral("Feet"), QStringLiteral("Meters")});
  vertical_layout->addRow(QStringLiteral("Imported Values"), cbxZUnits);
  vertical_layout->addRow(QStringLiteral("Project Values"),
                          new QLabel(dm ? QString::fromLatin1(Unit_Table[dm->ZUnits()].Name) : QString(), vertical));
  units_layout->addWidget(vertical);
  pcWizard->addWidget(units);

  // The data pages.
  for (int page = 2; page < Page_Count; ++page) {
    auto* holder = new QWidget(pcWizard);
    auto* holder_layout = new QVBoxLayout(holder);
    TfrFieldMap* frame = new TfrFieldMap(Wizard.Frame(page_info[page].caption), holder);
    // Only the Location page has the primary key and the button for a new field. The boreholes are
    // identified here, and the rows of the other pages refer to them.
    if (page == 2) {
      auto* key_row = new QHBoxLayout;
      key_row->addWidget(new QLabel(QStringLiteral("Primary Key:"), holder));
      cbPrimaryKey = new QComboBox(holder);
      cbPrimaryKey->setObjectName(QStringLiteral("cbPrimaryKey"));
      key_row->addWidget(cbPrimaryKey, 1);
      btnNewField = new QPushButton(QStringLiteral("New OV Field"), holder);
      btnNewField->setToolTip(QStringLiteral("Add a new Field to the Location table."));
      key_row->addWidget(btnNewField);
      holder_layout->addLayout(key_row);
      frame->Changed = [this] {
        // The table that borehole references point to is the one Location is imported from, so it
        // follows each change on that page. Without a table the key is cleared too. The buttons
        // come last, because they depend on the key.
        Wizard.BhRefKey.fkTable = Wizard.Frame("Location").Importer().ImportTable();
        Wizard.UpdateDisplay();
        if (Wizard.BhRefKey.fkTable.empty()) Wizard.BhRefKey.Clear();
        Fill_Primary_Keys();
        Update_Buttons();
      };
    } else {
      frame->Changed = [this] { Update_Buttons(); };
    }
    holder_layout->addWidget(frame, 1);
    fFrames.push_back(frame);
    pcWizard->addWidget(holder);
  }

  auto* buttons = new QHBoxLayout;
  // Has no text yet; Update_Buttons gives it the caption of the page shown.
  btnImport = new QPushButton(this);
  btnImport->setObjectName(QStringLiteral("btnImport"));
  btnPrevious = new QPushButton(QStringLiteral("<< Previous"), this);
  btnNext = new QPushButton(QStringLiteral("Next >>"), this);
  btnNext->setObjectName(QStringLiteral("btnNext"));
  auto* btnClose = new QPushButton(QStringLiteral("Close"), this);
  buttons->addWidget(btnImport);
  buttons->addStretch();
  buttons->addWidget(btnPrevious);
  buttons->addWidget(btnNext);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);

  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnNext, &QPushButton::clicked, this, [this] {
    Guarded_Click([this] {
      // Leaving comes first: Leave_Page looks at the current page to know which settings to take.
      // If it throws, the page does not change.
      Leave_Page();
      Go_To_Page(Page() + 1);
    });
  });
  connect(btnPrevious, &QPushButton::clicked, this, [this] {
    Guarded_Click([this] {
      Leave_Page();
      Go_To_Page(Page() - 1);
    });
  });
  connect(btnImport, &QPushButton::clicked, this, [this] { Guarded_Click([this] { Import_Page(); }); });
  connect(btnSelectSource, &QPushButton::clicked, this, [this] {
    TdlgADOConn dialog(this);
    // The present connection string is the starting point of the dialog; cancelling keeps the open
    // source as it is.
    if (!dialog.Execute(s(mmoConnection->toPlainText()))) return;
    Guarded_Click([this, &dialog] { Open_Source(dialog.ConnectionString()); });
  });
  connect(btnTemplate, &QPushButton::clicked, this, [this] {
    const QString name = QFileDialog::getOpenFileName(this, QString(), q(Current_Project_Folder()),
                                                      qt_filter(Template_File_Filter));
    if (!name.isEmpty()) Guarded_Click([this, name] { Open_Template(s(name)); });
  });
  connect(btnSaveTemplate, &QPushButton::clicked, this, [this] {
    // A name already in the edit is proposed again; otherwise the default file name in the
    // project's folder is.
    const std::string proposed = edtTemplate->text().trimmed().isEmpty()
                                     ? (std::filesystem::path(Current_Project_Folder()) / Default_Template_File_Name).string()
                                     : s(edtTemplate->text().trimmed());
    QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Select Filename for Template"), q(proposed),
                                                qt_filter(Template_File_Filter));
    if (name.isEmpty()) return;
    // A name typed without a suffix gets one: "wells" becomes "wells.xml".
    if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".xml");
    Guarded_Click([this, name] { Save_Template(s(name)); });
  });
  connect(cbxIncludeSource, &QCheckBox::toggled, this, [this](bool on) { Wizard.IncludeSource = on; });
  // Switching the delimiters off also empties the two edits. This runs as well when the box is set
  // by code, which matters for the order in Show_Units.
  connect(cbxDelimit, &QCheckBox::toggled, this, [this](bool on) {
    edtLeft->setEnabled(on);
    edtRight->setEnabled(on);
    if (!on) {
      edtLeft->clear();
      edtRight->clear();
    }
  });
  connect(cbPrimaryKey, &QComboBox::activated, this, [this] {
    // With no entry selected the key is set to an empty name, and the buttons are then brought up
    // to date with it.
    Wizard.SetPrimaryKey(cbPrimaryKey->currentIndex() < 0 ? std::string() : s(cbPrimaryKey->currentText()));
    Update_Buttons();
  });
  connect(btnNewField, &QPushButton::clicked, this, [this] { Guarded_Click([this] { New_Field(); }); });
  Apply_Form_Style(this);
  resize(760, 560);
  // Puts the header and the buttons into their first state, so it needs the widgets made above.
  Go_To_Page(0);
}

TdlgImportAdo::~TdlgImportAdo() = default;

// Has to succeed before the wizard is shown: it takes over the project's units and describes them
// on the units page. False means there is no project data module, or the vertical units were not
// settled.
bool TdlgImportAdo::Prepare() {
  if (!dm) return false;
  if (!Ensure_Project_Z_Units()) return false;
  Wizard.Units_From_Project();
  std::string project = Unit_Table[dm->CoordType()].Name;
  // The system's name is followed by what defines it: the origin of a local system, the zone of
  // State Plane, the datum and zone of UTM. Other systems show the name alone. The text is cut if
  // it does not fit the buffer.
  char extra[160] = "";
  if (dm->CoordType() == XY_LCS_Feet || dm->CoordType() == XY_LCS_Meters)
    std::snprintf(extra, sizeof extra, ", LCS Origin: (%g, %g)", dm->LCSOrigin().x, dm->LCSOrigin().y);
  else if (dm->CoordType() == XY_SPC_Feet || dm->CoordType() == XY_SPC_Meters)
    std::snprintf(extra, sizeof extra, ", Zone: %d", dm->SPCZone());
  else if (dm->CoordType() == XY_UTM_Feet || dm->CoordType() == XY_UTM_Meters)
    std::snprintf(extra, sizeof extra, ", %d, Zone: %d", dm->UTMDatum(), dm->UTMZone());
  lblProjectXY->setText(q(project + extra));
  // Comes after Units_From_Project, whose values it puts into the widgets.
  Show_Units();
  return true;
}

int TdlgImportAdo::Page() const { return pcWizard->currentIndex(); }

TfrFieldMap* TdlgImportAdo::Frame_Widget(int page) {
  // Page 2 is the first frame, at index 0. Pages 0 and 1 have none and give null, which
  // Import_Page uses to do nothing there.
  return page >= 2 && page < Page_Count ? fFrames[static_cast<std::size_t>(page - 2)] : nullptr;
}

void TdlgImportAdo::Go_To_Page(int page) {
  // Keeps a step past either end on the first or last page, so the buttons can pass the
  // neighbouring number without a test of their own.
  page = std::clamp(page, 0, Page_Count - 1);
  pcWizard->setCurrentIndex(page);
  // The pages count from 0 and the header from 1: the first reads "Step 1 of 19: Source".
  lblHeader->setText(QStringLiteral("Step %1 of %2: %3").arg(page + 1).arg(Page_Count).arg(QString::fromLatin1(page_info[page].caption)));
  Update_Buttons();
}

// Derives the state of the buttons afresh from the page, the connection and the key, so it is
// called after whatever may change one of the three.
void TdlgImportAdo::Update_Buttons() {
  const int page = Page();
  const bool connected = Wizard.Connected();
  const bool keyed = Wizard.Keyed();
  btnPrevious->setEnabled(page > 0);
  // Each early page holds back Next until it is done: the source has to be open and Location
  // keyed. Behind them the pages can be passed without importing, up to the last.
  if (page == 0)
    btnNext->setEnabled(connected);
  else if (page == 1)
    btnNext->setEnabled(true);
  else if (page == 2)
    btnNext->setEnabled(keyed);
  else
    btnNext->setEnabled(page < Page_Count - 1);
  btnImport->setVisible(page >= 2);
  btnImport->setText(QString::fromLatin1(page_info[page].import_caption));
  // The key is needed for the other tables as well, since their rows are tied to boreholes through
  // it.
  btnImport->setEnabled(connected && keyed);
}

void TdlgImportAdo::Leave_Page() {
  // The delimiters are on page 0 and the units on page 1. The data pages take the units again,
  // which changes nothing there.
  if (Page() == 0)
    Take_Delims();
  else
    Take_Units();
}

void TdlgImportAdo::Take_Delims() {
  Wizard.DelimitIdentifiers = cbxDelimit->isChecked();
  Wizard.LeftDelimiter = s(edtLeft->text());
  Wizard.RightDelimiter = s(edtRight->text());
  // Hands the three values on together, so they must all be set before it.
  Wizard.ApplyDelims();
}

void TdlgImportAdo::Take_Units() {
  const int item = cbxCoordinates->currentIndex();
  // The range test covers a box without a selection, whose index is -1; local meters are then
  // assumed.
  Wizard.XYUnits = item >= 0 && item < 8 ? coordinate_units[item] : XY_LCS_Meters;
  Wizard.ZUnits = cbxZUnits->currentIndex() == 0 ? Linear_Feet : Linear_Meters;
  Wizard.LCSLon = edtLon->value();
  Wizard.LCSLat = edtLat->value();
  Wizard.SPCZone = edtSPCZone->value();
  Wizard.UTMDatum = edtUTMDatum->value();
  Wizard.UTMZone = edtUTMZone->value();
  // As with the delimiters, the settings are applied once, after the last of them is stored.
  Wizard.ApplyUnits();
}

void TdlgImportAdo::Show_Units() {
  int item = 0;
  // Searches only the first seven items. The eighth has the same unit as the second and, as the
  // last match wins, would be shown in place of "Local (Meters)".
  for (int i = 0; i < 7; ++i)
    if (coordinate_units[i] == Wizard.XYUnits) item = i;
  cbxCoordinates->setCurrentIndex(item);
  cbxZUnits->setCurrentIndex(Wizard.ZUnits == Linear_Feet ? 0 : 1);
  cbxZUnits->setToolTip(q(std::string("Import Data Linear Values are in ") + Unit_Table[Wizard.ZUnits].Name));
  edtLon->setValue(Wizard.LCSLon);
  edtLat->setValue(Wizard.LCSLat);
  edtSPCZone->setValue(Wizard.SPCZone);
  edtUTMDatum->setValue(Wizard.UTMDatum);
  edtUTMZone->setValue(Wizard.UTMZone);
  // The box has to be set before the two edits: unticking it empties them, and in the other order
  // that would wipe the texts just filled in.
  cbxDelimit->setChecked(Wizard.DelimitIdentifiers);
  edtLeft->setText(q(Wizard.LeftDelimiter));
  edtRight->setText(q(Wizard.RightDelimiter));
}

// Opens the source and then refreshes what depends on it. After a failure the connection text and
// the table lists are left as they were, and only the buttons are updated.
void TdlgImportAdo::Open_Source(const std::string& connection_string) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    Wizard.OpenSource(connection_string);
  } catch (const std::exception& error) {
    // Override cursors are stacked, so each path restores exactly one. Here it comes before the
    // message, which would otherwise appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    ShowError("Error", std::string("Could not open Data Source.  \n") + error.what());
    Update_Buttons();
    return;
  }
  QApplication::restoreOverrideCursor();
  mmoConnection->setPlainText(q(connection_string));
  // Gives each data page the tables of the new source, which the wizard has listed by now.
  for (TfrFieldMap* frame : fFrames) frame->Set_Tables(Wizard.lstImportTableNames);
  Show_Units();
  Fill_Primary_Keys();
  Update_Buttons();
}

void TdlgImportAdo::Fill_Primary_Keys() {
  cbPrimaryKey->clear();
  for (const std::string& column : Wizard.Frame("Location").Available) cbPrimaryKey->addItem(q(column));
  // A mapped column may no longer be among the available ones, yet it can still be the key. Such
  // columns are added behind them, and the search keeps a column from being listed twice.
  for (const TFieldMapEntry& entry : Wizard.Frame("Location").Rows)
    if (!entry.Value.empty() && cbPrimaryKey->findText(q(entry.Value)) < 0) cbPrimaryKey->addItem(q(entry.Value));
  // The box was emptied above, so the key is selected again from the wizard; a key not in the list
  // leaves it without a selection.
  cbPrimaryKey->setCurrentIndex(cbPrimaryKey->findText(q(Wizard.BhRefKey.fkField)));
}

void TdlgImportAdo::Open_Template(const std::string& file) {
  // The wizard gets the units on screen before the template is read, so values the template sets
  // come later and are not overwritten by the widgets.
  Take_Units();
  TRunMessage message;
  const bool opened = Wizard.OpenTemplate(file, message);
  // Shown before the result is tested, so that a message reaches the user whether or not the
  // template opened.
  Show_Run_Message(message);
  if (!opened) return;
  edtTemplate->setText(q(file));
  if (Wizard.Connected()) {
    mmoConnection->setPlainText(q(Wizard.cnImport->ConnectionString()));
    for (TfrFieldMap* frame : fFrames) {
      frame->Set_Tables(Wizard.lstImportTableNames);
      frame->Show_Frame();
    }
  } else {
    // The template has not led to an open source, so the next step for the user is to select one.
    btnSelectSource->setFocus();
  }
  cbxIncludeSource->setChecked(Wizard.IncludeSource);
  // The template can change units and delimiters, so the widgets are filled from the wizard again.
  Show_Units();
  Fill_Primary_Keys();
  Update_Buttons();
}

void TdlgImportAdo::Save_Template(const std::string& file) {
  // Delimiters and units may have been edited since they were last taken; without these two calls
  // the file would hold the old ones.
  Take_Delims();
  Take_Units();
  Wizard.SaveTemplate(file);
  edtTemplate->setText(q(file));
}

// Imports the table of the current page and leaves the wizard open. Errors are shown here and do
// not travel further, so the page is usable again after a failure.
void TdlgImportAdo::Import_Page() {
  TfrFieldMap* widget = Frame_Widget(Page());
  if (!widget) return;
  TFieldMapFrame& frame = Wizard.Frame(page_info[Page()].caption);
  // The user may have changed the units without leaving a page since, so they are taken once more
  // right before the import.
  Take_Units();
  if (Page() == 2 && Wizard.FieldAdded && dmDict && dm) {
    dmDict->CheckDb(dm->ADOConnection1, nullptr);
    // Cleared only after CheckDb has returned: if it throws, the flag stands and the next attempt
    // runs the check again.
    Wizard.FieldAdded = false;
  }
  // Blocks the mapping page while the import runs, so that the map cannot change under it. Both
  // ways out enable it again.
  widget->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // The layer asks in the window what to do with groups the project has
    // and with rows that cannot be read, and says itself what came of it.
    if (frame.Assay() && !frame.Assay()->SetupImport())
      ShowMessage("Choose the data to import and, in the columnar layout, the columns of the names and the values.");
    else
      Wizard.ImportFrame(frame, Window_Table_Import_Options(TExistingData::Skip, false));
  } catch (const std::exception& error) {
    // The cursor and the page are put right before the windows open. The run's own messages come
    // first and the error after them, with the table's name in front.
    QApplication::restoreOverrideCursor();
    widget->setEnabled(true);
    Show_Run_Messages();
    Zardoz_Warning("'" + frame.Importer().ImportTable() + "'\n" + error.what());
    return;
  }
  QApplication::restoreOverrideCursor();
  widget->setEnabled(true);
  // The wizard stays open for the next table: why this one imported
  // nothing is shown now, not when the wizard's command ends.
  Show_Run_Messages();
}

// Adds a field to Location through a question window and offers it for mapping at once. Without an
// installed question, or when it is cancelled, nothing changes.
void TdlgImportAdo::New_Field() {
  const TAsk_New_Location_Field& ask = Ask_New_Location_Field();
  if (!ask) return;
  TFieldMapFrame& location = Wizard.Frame("Location");
  // Passed along so that the question knows the captions already taken.
  std::vector<std::string> in_use;
  for (const TFieldMapEntry& entry : location.Rows) in_use.push_back(entry.Name);
  // The column selected in the available list serves as the proposed name, since it is likely to
  // be the one waiting for a field.
  std::string name = Proper_Case(current_item(Frame_Widget(2)->lbAvailFields)), caption;
  int type = 0;
  if (!ask(in_use, name, caption, type)) return;
  Wizard.FieldAdded = true;
  location.Rows.push_back({caption, "", type == lfBoolean ? 1 : 0});
  // The entry goes into both lists: the page draws the frame's rows, while the Location importer
  // prepares its run from its own FieldMap.
  location.Importer().FieldMap.push_back(location.Rows.back());
  Frame_Widget(2)->Show_Frame();
  // The new entry is the last row. Selecting it lets the next "<" map a column straight to it.
  Frame_Widget(2)->vlMappedFields->selectRow(static_cast<int>(location.Rows.size()) - 1);
}

// Runs the wizard from start to end, with the error log object existing just for that time.
void Show_Ado_Import_Wizard() {
  Zardoz_Close();
  const std::string folder = Current_Project_Folder();
  // Created before the wizard and released after it, so it is there for as long as an import can
  // run.
  ErrorObj = std::make_unique<TErrorObj>((std::filesystem::path(folder) / "ImportError.log").string());
  {
    // The inner block ends the wizard's life before the database is refreshed and the error object
    // goes.
    TdlgImportAdo wizard(QApplication::activeWindow());
    if (wizard.Prepare()) wizard.exec();
  }
  // Done whether or not something was imported, and also when Prepare refused to show the wizard.
  if (dm) dm->RefreshDatabase();
  ErrorObj.reset();
}

// Registers the function above as the wizard's window, so that the caller can open it without
// depending on this dialog. It has to run before the wizard is first asked for.
void Install_Ado_Import_Wizard() { Set_Ado_Import_Wizard_Window(&Show_Ado_Import_Wizard); }
