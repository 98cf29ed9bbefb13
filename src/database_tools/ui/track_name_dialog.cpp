/*
 * Edits the column names of one track kind in a grid that works directly on the caller's names
 * dataset. Open_On binds the dataset and shapes the grid for the kind. Most commands then pass
 * their work to Run, which cancels a half-finished edit, reports errors and reloads the grid.
 * Closing through btnOkClick posts the pending row and makes sure that at least one column exists
 * and is visible. The same dialog serves as editor and as picker: a starting name makes it a
 * picker, in which a double click confirms the row. The dataset must outlive the dialog, and the
 * two entry functions at the end close it afterwards.
 */
#include "database_tools/ui/track_name_dialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <exception>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/text_utilities.h"
#include "core/ui/help_window.h"
#include "core/zardoz.h"
#include "database/db_base_data.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/track_kinds.h"
#include "database_tools/ui/db_grid_model.h"
#include "database_tools/ui/survey_format_dialog.h"
#include "graphics_tables/color_helpers.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

namespace {

// The table member is a stem from which other names are built: "Interval" is the data table,
// "IntervalType" the table of its types and "IntervalTypeId" the key that links them. The text
// flag marks kinds that have no numeric range or units.
struct TNameKind {
  TDataTrackType kind;
  const char* table;
  const char* caption;
  const char* id_field;
  bool text;
};

const TNameKind Name_Kinds[] = {
    {dttIData, "Interval", "Interval (I-Data) ", "IntervalTypeId", false},
    {dttIText, "IText", "Text (I-Text) ", "ITextTypeId", true},
    {dttPData, "Point", "Point (P-Data)", "PointTypeId", false},
    {dttPText, "PText", "Text (P-Text) ", "PTextTypeId", true},
    {dttTData, "TmInterval", "Time (T-Data) ", "TmIntervalTypeId", false},
};

// Gives nullptr for a kind that is not in the table; Open_On turns that into an exception.
const TNameKind* Name_Kind(TDataTrackType kind) {
  for (const TNameKind& k : Name_Kinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

// True while the current row has unposted changes, which must be posted or cancelled before the
// dataset is moved.
bool Editing_track_name_dialog(const TDbQuery& data) {
  return data.State() == TDataSetState::dsEdit || data.State() == TDataSetState::dsInsert;
}

// A column made with visible false still belongs to the model; Open_On hides it in the view.
TDbGridColumn Column(const char* field, const char* title, int width, bool visible = true) {
  TDbGridColumn column;
  column.FieldName = field;
  column.Title = title;
  column.Width = width;
  column.Visible = visible;
  return column;
}

}  // namespace

TdlgName::TdlgName(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Data Columns"));
  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  layout->setMenuBar(menu);

  cmdInsertRow = new QAction(QStringLiteral("Insert a Row"), this);
  cmdInsertRow->setToolTip(QStringLiteral("Insert a new column/type"));
  cmdDeleteRow = new QAction(QStringLiteral("Delete a Row"), this);
  cmdDeleteRow->setToolTip(QStringLiteral("Delete a column/type"));
  cmdRenumber = new QAction(QStringLiteral("Renumber"), this);
  cmdRenumber->setToolTip(QStringLiteral("Renumber the columns"));
  cmdSetMinMax = new QAction(QStringLiteral("Set Min Max Values"), this);
  cmdSetMinMax->setToolTip(QStringLiteral("Set Min/Max values from the data"));
  cmdClose = new QAction(QStringLiteral("Close"), this);
  cmdClose->setToolTip(QStringLiteral("Exit data editor and return to main menu."));
  // Alt+F4 is bound to the same path as the Close button, so the pending row is posted and the
  // visibility check runs.
  cmdClose->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  connect(cmdInsertRow, &QAction::triggered, this, [this] { cmdInsertRowExecute(); });
  connect(cmdDeleteRow, &QAction::triggered, this, [this] { cmdDeleteRowExecute(); });
  connect(cmdRenumber, &QAction::triggered, this, [this] { cmdRenumberExecute(); });
  connect(cmdSetMinMax, &QAction::triggered, this, [this] { cmdFindMinMaxExecute(); });
  connect(cmdClose, &QAction::triggered, this, [this] { btnOkClick(); });

  QMenu* file = menu->addMenu(QStringLiteral("File"));
  connect(file->addAction(QStringLiteral("Import from Another Project...")), &QAction::triggered, this,
          [this] { mmiImportFromDBClick(); });
  file->addSeparator();
  file->addAction(cmdClose);
  QMenu* edit = menu->addMenu(QStringLiteral("Edit"));
  edit->addAction(cmdInsertRow);
  edit->addAction(cmdDeleteRow);
  edit->addSeparator();
  edit->addAction(cmdRenumber);
  edit->addAction(cmdSetMinMax);

  dbgNames = new TDbGridView(this);
  fModel = new TDbGridModel(this);
  // A provisional colour, kept when Open_On finds no tab sheet for the table.
  fModel->SetGridColor(palette().color(QPalette::ToolTipBase));
  dbgNames->setModel(fModel);
  dbgNames->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* popup = new QMenu(this);
  popup->addAction(cmdDeleteRow);
  popup->addAction(cmdInsertRow);
  popup->addAction(cmdRenumber);
  // For a scroll area the requested point is relative to the viewport, so it is mapped from there
  // and not from the view itself.
  connect(dbgNames, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& at) { popup->popup(dbgNames->viewport()->mapToGlobal(at)); });
  connect(dbgNames, &QTableView::doubleClicked, this, [this] { dbgNamesDblClick(); });
  Wire_Bool_Cells(*dbgNames, *fModel);
  Follow_Current_Row(*dbgNames, *fModel);
  layout->addWidget(dbgNames);

  auto* bottom = new QHBoxLayout;
  btnSetMinMax = new QPushButton(QStringLiteral("Set Min Max Values"), this);
  connect(btnSetMinMax, &QPushButton::clicked, this, [this] { cmdFindMinMaxExecute(); });
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  connect(help, &QPushButton::clicked, this, [] { Show_Help_Topic("type_tables.htm#track_names"); });
  btnOk = new QPushButton(QStringLiteral("Close"), this);
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  btnEnableAll = new QPushButton(QStringLiteral("Enable All"), this);
  btnEnableAll->setToolTip(QStringLiteral("Enable all fields"));
  connect(btnEnableAll, &QPushButton::clicked, this, [this] { btnEnableAllClick(); });
  btnDisableAll = new QPushButton(QStringLiteral("Disable All"), this);
  btnDisableAll->setToolTip(QStringLiteral("Disable all fields"));
  connect(btnDisableAll, &QPushButton::clicked, this, [this] { btnDisableAllClick(); });
  for (QPushButton* button : {btnSetMinMax, help, btnOk, btnEnableAll, btnDisableAll}) bottom->addWidget(button);
  layout->addLayout(bottom);
  resize(604, 251);
}

TdlgName::~TdlgName() = default;

void TdlgName::Open_On(TDbQuery& names, TDataTrackType kind, const std::string& Name) {
  // The kind is checked before any member changes, so an unsupported one throws with the dialog
  // still unbound.
  const TNameKind* k = Name_Kind(kind);
  if (!k) throw EOvError("Assertion failed: a track kind is required");
  fNames = &names;
  fTrackType = kind;
  fTableName = k->table;
  setWindowTitle(QString::fromStdString(std::string(k->caption) + " Columns"));

  std::vector<TDbGridColumn> columns = {Column("Visible", "Visible", 39),
                                        Column("SortOrder", "Order", 39),
                                        Column("Name", "Column Name", 110),
                                        Column("MinValue", "Min Value", 61),
                                        Column("MaxValue", "Max Value", 59),
                                        Column("RangeChecking", "Range Checking", 64, false),
                                        Column("Units", "Units", 51),
                                        Column("DetectionLimit", "Detection Limit", 64, false),
                                        Column("Description", "Description", 209)};
  if (k->text) {
    std::erase_if(columns, [](const TDbGridColumn& c) {
      return c.FieldName == "MinValue" || c.FieldName == "MaxValue" || c.FieldName == "RangeChecking" ||
             c.FieldName == "Units";
    });
    // The action is shared with the Edit menu, so hiding it removes the menu entry; the push
    // button is a separate widget and is hidden on its own.
    cmdSetMinMax->setVisible(false);
    btnSetMinMax->setVisible(false);
  }
  // The grid takes the tab sheet's colour, lightened halfway to white.
  if (dmDict) {
    dmDict->RefreshTable(dmDict->cdTabSheet);
    for (dmDict->cdTabSheet.First(); !dmDict->cdTabSheet.Eof(); dmDict->cdTabSheet.Next())
      if (Texts_Equal(dmDict->cdTabSheet.FieldByName("TableName").AsString(), fTableName, false)) {
        const TColor c = Lighten_Color(static_cast<TColor>(dmDict->cdTabSheet.FieldByName("Background").AsInteger()));
        fModel->SetGridColor(QColor(Red_Of(c), Green_Of(c), Blue_Of(c)));
        break;
      }
  }
  if (!names.Active()) names.Open();
  // Finds the position of the key field, which renumbering uses to recognise rows. Field 0 is
  // assumed if the name is not found.
  fTableIdField = 0;
  for (int i = 0; i < names.FieldCount(); ++i)
    if (Texts_Equal(names.Fields(i).FieldName(), k->id_field, false)) fTableIdField = i;
  names.First();
  // A starting name switches on picker behaviour; with an empty one a double click does not close
  // the dialog.
  CloseOnDblClick = !Name.empty();
  if (!Name.empty()) names.Locate("Name", {TDbValue::Text(Name)}, {true, false});
  // RecNo counts from 1 and grid rows from 0, so record 3 is row 2; -1 stands for an empty
  // dataset. The position is noted before the model is attached and restored once the columns are
  // set up.
  const int current = names.IsEmpty() ? -1 : names.RecNo() - 1;
  fModel->SetDataSet(&names);
  fModel->SetColumns(columns);
  for (size_t i = 0; i < columns.size(); ++i) {
    dbgNames->setColumnHidden(static_cast<int>(i), !columns[i].Visible);
    dbgNames->setColumnWidth(static_cast<int>(i), columns[i].Width);
  }
  if (current >= 0) Set_Current_Row(current);
}

// Moves the dataset first and the grid cursor after it, and does nothing if the row cannot be
// reached. The cursor goes to the Name cell, which is column 2 for every kind, because the columns
// dropped for text kinds come after it.
void TdlgName::Set_Current_Row(int row) {
  if (!fModel->Move_To(row)) return;
  int name_column = 0;
  for (size_t i = 0; i < fModel->Columns().size(); ++i)
    if (fModel->Columns()[i].FieldName == "Name") name_column = static_cast<int>(i);
  dbgNames->setCurrentIndex(fModel->index(row, name_column));
}

// Runs one piece of work on the dataset and returns true if it threw nothing; an early return
// inside the work counts as success. EZardozAbort ends the work silently, other exceptions show a
// message, and both cancel an open edit. Work that throws after DisableControls leaves the
// controls disabled, so the loop below enables them again until none of those calls is
// outstanding.
bool TdlgName::Run(const std::function<void(TDbQuery&)>& work) {
  if (!fNames) return false;
  bool done_well = false;
  try {
    work(*fNames);
    done_well = true;
  } catch (const EZardozAbort&) {
    if (Editing_track_name_dialog(*fNames)) fNames->Cancel();
  } catch (const std::exception& error) {
    if (Editing_track_name_dialog(*fNames)) fNames->Cancel();
    ShowError("Error", error.what());
  }
  while (fNames->ControlsDisabled()) fNames->EnableControls();
  // Reloaded after a failure too, since rows posted before the exception stay changed.
  fModel->Reload();
  return done_well;
}

void TdlgName::btnOkClick() {
  const bool posted = Run([this](TDbQuery& names) {
    if (Editing_track_name_dialog(names)) names.Post();
    // The name a picker returns is the row the user confirmed on; the
    // grid may move the dataset while the window closes.
    PickedName = names.IsEmpty() ? std::string() : names.FieldByName("Name").AsString();
    // The walks below must not change the row a picker returns.
    const int current = names.IsEmpty() ? 0 : names.RecNo();
    // An empty dataset gets one visible placeholder row. PickedName was read before this, so a
    // picker then returns an empty name and not "Undefined".
    if (names.IsEmpty()) {
      names.Append();
      names.FieldByName("Name").SetAsString("Undefined");
      names.FieldByName("Visible").SetAsBoolean(true);
      names.FieldByName("SortOrder").SetAsFloat(names.RecordCount() + 1);
      names.FieldByName("Page").SetAsInteger(1);
      names.Post();
    }
    // If every column is hidden, all of them are made visible; one visible column is enough to
    // leave the others as the user set them.
    bool any_visible = false;
    for (names.First(); !names.Eof(); names.Next()) any_visible = any_visible || names.FieldByName("Visible").AsBoolean();
    if (!any_visible)
      for (names.First(); !names.Eof(); names.Next()) {
        names.Edit();
        names.FieldByName("Visible").SetAsBoolean(true);
        names.Post();
      }
    for (names.First(); !names.Eof() && names.RecNo() < current;) names.Next();
  });
  // A failed post keeps the dialog open, so the user can correct the row after the message.
  if (posted) done(QDialog::Accepted);
}

// Edits only the rows whose flag differs, so rows that already agree are not written. Afterwards
// the first row is current.
void TdlgName::Set_All_Visible(bool visible) {
  Run([visible](TDbQuery& names) {
    if (Editing_track_name_dialog(names)) names.Post();
    names.DisableControls();
    for (names.First(); !names.Eof(); names.Next())
      if (names.FieldByName("Visible").AsBoolean() != visible) {
        names.Edit();
        names.FieldByName("Visible").SetAsBoolean(visible);
        names.Post();
      }
    names.EnableControls();
    names.First();
  });
}

void TdlgName::cmdFindMinMaxExecute() {
  // For the stem "Interval" this gives "IntervalTypeId", the key both in the data table and in the
  // names dataset.
  const std::string id = fTableName + "TypeId";
  Run([this, &id](TDbQuery& names) {
    if (Editing_track_name_dialog(names)) names.Post();
    TDbQuery ranges(names.Connection());
    // One group per type that occurs in the data. A type without data rows yields no group and
    // keeps the limits it had.
    ranges.SetSQL("SELECT [" + id + "], Min([Value]) AS MinOfValue, Max([Value]) AS MaxOfValue FROM [" + fTableName +
                  "] GROUP BY [" + id + "]");
    ranges.Open();
    names.DisableControls();
    for (; !ranges.Eof(); ranges.Next()) {
      // Data may carry a type id that the names dataset does not hold; such a group is skipped.
      if (!names.Locate(id, {ranges.Fields(0).Value()})) continue;
      names.Edit();
      names.FieldByName("MinValue").SetValue(ranges.Fields(1).Value());
      names.FieldByName("MaxValue").SetValue(ranges.Fields(2).Value());
      names.Post();
    }
    names.EnableControls();
  });
}

void TdlgName::cmdRenumberExecute() {
  Run([this](TDbQuery& names) {
    if (!names.FindField("SortOrder")) return;
    if (Editing_track_name_dialog(names)) names.Post();
    struct TEntry {
      double order;
      std::int64_t id;
    };
    std::vector<TEntry> entries;
    for (names.First(); !names.Eof(); names.Next())
      entries.push_back({names.FieldByName("SortOrder").AsFloat(), names.Fields(fTableIdField).AsInteger()});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TEntry& a, const TEntry& b) { return a.order < b.order; });
    names.DisableControls();
    for (names.First(); !names.Eof(); names.Next()) {
      const std::int64_t id = names.Fields(fTableIdField).AsInteger();
      // Rows are matched by id and not by position, so the result does not depend on the order in
      // which this second walk meets them.
      const auto at = std::find_if(entries.begin(), entries.end(), [id](const TEntry& e) { return e.id == id; });
      names.Edit();
      names.FieldByName("SortOrder").SetAsFloat(static_cast<double>(at - entries.begin() + 1));
      names.Post();
    }
    names.EnableControls();
    // The names dataset is ordered by SortOrder.
    names.Close();
    names.Open();
  });
}

// The browser starts in the user's root folder, or with an empty path when DNA is not set.
// Cancelling imports nothing.
void TdlgName::mmiImportFromDBClick() {
  std::string folder = DNA ? DNA->User_Root_Folder : std::string();
  if (!Browse_For_Folder("Select a project to import from", true, folder)) return;
  Import_From_Project(folder);
}

// Copies the column names of the same kind from the project in the folder. It handles its own
// errors instead of using Run, because the dataset may be closed on entry and is then closed again
// at the end.
void TdlgName::Import_From_Project(const std::string& folder) {
  if (!fNames) return;
  TDbQuery& names = *fNames;
  const bool was_open = names.Active();
  try {
    TDbConnection connection;
    Open_Database_Connection(connection, TDBData(folder).ConnectionString(), false);
    // An empty result means that the other project has no such table; nothing is imported and no
    // message appears.
    const std::string table = connection.StoredTableName(fTableName + "Type");
    if (!table.empty()) {
      TDbQuery rows(connection);
      // The second column is the type's name: the rows come in name order.
      rows.SetSQL("SELECT * FROM [" + table + "] ORDER BY 2");
      rows.Open();
      if (!names.Active()) names.Open();
      if (Editing_track_name_dialog(names)) names.Post();
      const std::string caption = windowTitle().toStdString() + " Import";
      // The answer is stored each time, but it is used without asking only once the question has
      // cleared this flag.
      bool ask = true;
      int remembered = 0;
      for (; !rows.Eof(); rows.Next()) {
        const std::string name = rows.FieldByName("Name").AsString();
        if (names.Locate("Name", {TDbValue::Text(name)}, {true, false})) {
          int answer = remembered;
          if (ask) {
            answer = Ask_Yes_No_With_Remember(
                "Same Column Name Found", caption, "A column with the same name already exists: '" + name + "'",
                "Keep Current", "Keep the current column name", "Replace with New",
                "Replace the current column name with the imported one", "Remember my choice", ask, false);
            remembered = answer;
          }
          // 6 keeps the current column and goes on to the next; 2 stops the import, and the rows
          // already posted remain. Any other answer replaces the column.
          if (answer == 6) continue;
          if (answer == 2) break;
          names.Edit();
        } else {
          names.Append();
        }
        // Both branches above leave the row open for editing, and these fields are filled in
        // before the post. A field that either side lacks is skipped. A replaced column keeps its
        // order, visibility and limits.
        for (const char* column : {"Name", "Description", "Units"}) {
          TDbField* source = rows.FindField(column);
          TDbField* target = names.FindField(column);
          if (source && target) target->SetValue(source->Value());
        }
        names.Post();
      }
    }
  } catch (const std::exception& error) {
    if (Editing_track_name_dialog(names)) names.Cancel();
    Zardoz_Error(error.what());
  }
  // Closes the dataset only if this import opened it.
  if (!was_open && names.Active()) names.Close();
  fModel->Reload();
}

void TdlgName::cmdInsertRowExecute() {
  // The new row is filled in the grid and stored once the user leaves it
  // (or closes the dialog with OK).
  int row = -1;
  // An abort is silent and other errors show a message; in both cases the row stays at -1 and the
  // grid cursor is not moved.
  try {
    row = fModel->Append_Record();
  } catch (const EZardozAbort&) {
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
  if (row < 0) return;
  int name_column = 0;
  for (size_t i = 0; i < fModel->Columns().size(); ++i)
    if (fModel->Columns()[i].FieldName == "Name") name_column = static_cast<int>(i);
  dbgNames->setCurrentIndex(fModel->index(row, name_column));
}

void TdlgName::cmdDeleteRowExecute() {
  // The row is taken from the grid before Run starts. Move_To then brings the dataset to that row,
  // because Delete removes the dataset's current record. Without a current cell the row is -1,
  // which is raised to 0.
  const int row = dbgNames->currentIndex().row();
  Run([this, row](TDbQuery& names) {
    if (names.IsEmpty()) return;
    fModel->Move_To(std::max(0, row));
    names.Delete();
  });
}

void TdlgName::dbgNamesDblClick() {
  if (CloseOnDblClick) btnOkClick();
}

// An exception from Open_On passes through to the caller, which has to close the dataset.
std::unique_ptr<TdlgName> Create_Track_Name_Dialog(TDbQuery& names, TDataTrackType kind, const std::string& Name) {
  auto dialog = std::make_unique<TdlgName>(nullptr);
  dialog->Open_On(names, kind, Name);
  return dialog;
}

void Pick_Track_Name_Dialog(TDataTrackType TrackType, std::string& Name) {
  if (!dm) throw EOvError("The project database is not open.");
  TDbQuery* names = dm->TrackNames(TrackType);
  if (!names) throw EOvError("Assertion failed: a track kind is required");
  try {
    std::unique_ptr<TdlgName> dialog = Create_Track_Name_Dialog(*names, TrackType, Name);
    // The name changes only if the dialog was accepted and had been opened with a non-empty name.
    // The dialog is destroyed at the end of the try block, so it is gone before the dataset is
    // closed.
    if (dialog->exec() == QDialog::Accepted && dialog->CloseOnDblClick) Name = dialog->PickedName;
  } catch (...) {
    names->Close();
    throw;
  }
  names->Close();
}

// Works out the kind from the component name of the dataset: "qPointNames" gives dttPData, for
// example. Without a project database, or with a dataset not listed here, it returns without
// showing anything and leaves the dataset as it is.
void Edit_Track_Names_Dialog(TDbQuery& names) {
  if (!dm) return;
  const std::string component = dm->ComponentName(names);
  const std::pair<const char*, TDataTrackType> kinds[] = {{"qTmIntervalNames", dttTData},
                                                          {"qIntervalNames", dttIData},
                                                          {"qITextNames", dttIText},
                                                          {"qPointNames", dttPData},
                                                          {"qPTextNames", dttPText}};
  TDataTrackType kind = dttUnknown;
  for (const auto& [name, k] : kinds)
    if (Texts_Equal(component, name, false)) kind = k;
  if (kind == dttUnknown) return;
  try {
    // The empty name opens the dialog purely as an editor, so its result is not needed.
    std::unique_ptr<TdlgName> dialog = Create_Track_Name_Dialog(names, kind, "");
    dialog->exec();
  } catch (...) {
    names.Close();
    throw;
  }
  names.Close();
}
