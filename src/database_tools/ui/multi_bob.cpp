/*
 * Shows a wide table with columns for named tracks and keeps the grid in step when that table is
 * replaced or its track names are edited. RefreshDataset is the centre: it posts pending changes,
 * reloads the table by name, passes a new table object to SetDataSet and lets AddNameColumns
 * append what is missing. The table name and the names table must be set before SetDataSet, which
 * throws otherwise. fTrackData is borrowed and becomes null when the listener reports that its
 * table is going away. ShowNameDlg records column widths and positions before the names are edited
 * and puts them back afterwards.
 */
#include "database_tools/ui/multi_bob.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QToolBar>

#include <algorithm>
#include <exception>

#include "core/message_boxes.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/track_writers.h"
#include "database_tools/ui/db_grid_model.h"
#include "database_tools/ui/track_name_dialog.h"
#include "core/db/db_error.h"
#include "core/db/db_query.h"

namespace {

// Compares through QString, so case is ignored for letters beyond ASCII too.
bool Same_Text_Ignoring_Case(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// What a track's column looked like before the track-name editor ran.
struct TTrackPlace {
  // Matches a track before and after the editor, since its label may have changed in between. In
  // the other members -1 means not found: without a saved index or a field index the column is not
  // moved.
  int TypeId = -1;
  int SavedWidth = -1;
  int SavedIndex = -1;
  int FieldIndex = -1;
};

}  // namespace

TdbMultiBob::TdbMultiBob(QWidget* parent) : TAbstractDbBob(parent) {
  SetGridColor(0x0046BAFF);
  ToolBar->setVisible(true);
}

TdbMultiBob::~TdbMultiBob() {
  // The callback captures this object, so it must be removed before the object goes.
  // fListenerOwner is only compared, not dereferenced, since the dm it was registered with may
  // have been replaced.
  if (fListenerOwner && fListenerOwner == dm.get()) dm->Remove_Track_Table_Listener(fListenerKey);
}

// The kind's wide table is replaced when its track names change elsewhere:
// the grid lets go of the old object before it is freed and reads the new
// one once the change is done.
void TdbMultiBob::Follow_Track_Table() {
  // Registers once for each dm; calling again with the same one does nothing.
  if (!dm || fListenerOwner == dm.get()) return;
  fListenerOwner = dm.get();
  fListenerKey = dm->Add_Track_Table_Listener([this](TClientDataSet* old_table) {
    // The listener also hears of tables that this grid does not show.
    if (old_table != fTrackData) return;
    fTrackData = nullptr;
    fModel->SetClientDataSet(nullptr);
    // Queued, so the reload runs from the event loop after the replacement has finished. With this
    // object as the context, Qt drops the call if the object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
          // By the time this runs a table may have been set already, the grid hidden or the
          // connection closed.
          if (fTrackData || !isVisible() || !dm || !dm->Connected()) return;
          try {
            RefreshDataset();
          } catch (const std::exception& error) {
            // Shown here because an exception must not escape into Qt's event loop.
            ShowError("Error", error.what());
          }
        },
        Qt::QueuedConnection);
  });
}

void TdbMultiBob::SetTableName(const std::string& value) {
  // Only stores the name; the table is loaded by RefreshDataset.
  if (value != fTableName) fTableName = value;
}

void TdbMultiBob::SetDataSet(TClientDataSet* value) {
  if (value == fTrackData) return;
  if (fTableName.empty()) throw EDbError("TableName property must be set before the DataSet property");
  if (!fNamesTable) throw EDbError("NamesTable property must be set before the DataSet property");
  fTrackData = value;
  fModel->SetClientDataSet(value);
  Follow_Track_Table();
  // The menu entry is made with the first dataset and kept for later ones.
  if (!mmiShowNameDlg) {
    mmiShowNameDlg = new QAction(QStringLiteral("Show Column Names dialog..."), this);
    mmiShowNameDlg->setObjectName(QStringLiteral("mmiShowNameDlg"));
    connect(mmiShowNameDlg, &QAction::triggered, this, [this] { ShowNameDlg(); });
    // Both insertions go before the old first entry, giving the action, a separator, then the old
    // entries. With an empty menu first is null and Qt appends them.
    QAction* first = Popup->actions().isEmpty() ? nullptr : Popup->actions().first();
    Popup->insertAction(first, mmiShowNameDlg);
    Popup->insertSeparator(first);
  }
  // A stored value other than 0 selects collar depths; 0, also the default, selects elevation.
  if (dm) Depths_Measure_Click(dm->GetInt("DepthsMeasure", fTableName, 0) != 0 ? cmdCollar : cmdElevation);
}

bool TdbMultiBob::Has_DataSet() const { return fTrackData != nullptr; }

void TdbMultiBob::Add_All_Field_Columns(std::vector<TDbGridColumn>& columns) {
  for (int i = 0; i < fTrackData->FieldCount(); ++i) Add_Field_Column(columns, fTrackData->Fields(i));
}

bool TdbMultiBob::Add_Named_Field_Column(std::vector<TDbGridColumn>& columns, const std::string& field_name) {
  TField* field = fTrackData->FindField(field_name);
  // False when the field does not exist or Add_Field_Column turns it down.
  return field && Add_Field_Column(columns, *field);
}

void TdbMultiBob::CreateGridColumns(bool Reset) {
  if (!fTrackData || !fTrackData->Active() || fTrackData->FieldCount() == 0) return;
  try {
    TAbstractDbBob::CreateGridColumns(Reset);
  } catch (const std::exception&) {
    // The grid keeps the columns it has.
  }
}

// Widths and visibility that the user changed are known to the view and not to the model, so they
// are read from the grid.
std::vector<TDbGridColumn> TdbMultiBob::Current_Columns() const {
  std::vector<TDbGridColumn> columns = fModel->Columns();
  for (size_t i = 0; i < columns.size(); ++i) {
    columns[i].Width = Grid->columnWidth(static_cast<int>(i));
    columns[i].Visible = !Grid->isColumnHidden(static_cast<int>(i));
  }
  return columns;
}

void TdbMultiBob::Show_Columns(std::vector<TDbGridColumn> columns) {
  fModel->SetColumns(std::move(columns));
  Apply_Column_Looks();
}

void TdbMultiBob::RefreshDataset() {
  PostDataSet();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    TClientDataSet& table = dm->ReLoadTable(fTableName);
    // ReLoadTable may return the object already shown. SetDataSet returns at once for that one, so
    // the model has to be given it directly.
    if (&table == fTrackData)
      fModel->SetClientDataSet(fTrackData);  // the same table, filled again
    else
      SetDataSet(&table);
    const std::string project = Current_Project_Folder();
    // Columns are rebuilt only for another project or an empty grid; otherwise a refresh would
    // throw away the user's layout.
    if (project != fProject || fModel->Columns().empty()) {
      fProject = project;
      CreateGridColumns(false);
    }
    AddNameColumns();
    Reload_Grid();
  } catch (...) {
    // Qt stacks override cursors, so the one set above needs exactly one restore on the failing
    // path as well.
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
}

void TdbMultiBob::AddNameColumns() {
  if (!fNamesTable || !fTrackData) return;
  if (!fNamesTable->Active()) fNamesTable->Open();
  std::vector<TDbGridColumn> columns = Current_Columns();
  const size_t before = columns.size();
  for (fNamesTable->First(); !fNamesTable->Eof(); fNamesTable->Next()) {
    const std::string name = fNamesTable->FieldByName("Name").AsString();
    if (!fNamesTable->FieldByName("Visible").AsBoolean() || name.empty()) continue;
    // The field is looked up by the stripped name, while the names table keeps the name as typed.
    const std::string field_name = Strip_To_Alphanumeric(name);
    // The searched list includes columns added earlier in this loop, so a repeated name does not
    // add its field twice.
    const bool shown = std::any_of(columns.begin(), columns.end(),
                                   [&](const TDbGridColumn& column) { return column.FieldName == field_name; });
    TField* field = shown ? nullptr : fTrackData->FindField(field_name);
    if (!field) continue;
    TDbGridColumn column;
    column.FieldName = field->FieldName();
    column.Title = field->DisplayName();
    column.ReadOnly = field->ReadOnly;
    column.Visible = field->Visible;
    // Widths from 0 to 10 become 64 and others are kept: 8 gives 64, 25 stays 25.
    column.Width = field->DisplayWidth >= 0 && field->DisplayWidth <= 10 ? 64 : field->DisplayWidth;
    columns.push_back(std::move(column));
  }
  // Setting the columns again is avoided when nothing was added.
  if (columns.size() != before) Show_Columns(std::move(columns));
}

void TdbMultiBob::ResetTabColumns() {
  if (fNamesTable) {
    if (!fNamesTable->Active()) fNamesTable->Open();
    for (fNamesTable->First(); !fNamesTable->Eof(); fNamesTable->Next()) {
      fNamesTable->Edit();
      fNamesTable->FieldByName("Visible").SetAsBoolean(true);
      fNamesTable->Post();
    }
    // AddNameColumns, called within RefreshDataset, opens the names again and adds the tracks just
    // made visible, before the inherited reset runs.
    fNamesTable->Close();
    RefreshDataset();
  }
  TAbstractDbBob::ResetTabColumns();
}

void TdbMultiBob::ShowNameDlg() {
  if (!fNamesTable) return;
  // RefreshDataset posts by itself, so only the other branch has to.
  if (!fTrackData)
    RefreshDataset();
  else
    PostDataSet();
  // Must come before the saved places are read below, so that they describe the grid as the user
  // has it now.
  SaveTabSettings();

  std::vector<std::string> labels;
  std::vector<TTrackPlace> places;
  if (!fNamesTable->Active()) fNamesTable->Open();
  for (fNamesTable->First(); !fNamesTable->Eof(); fNamesTable->Next()) {
    // labels and places are filled together, so entry k of one belongs to entry k of the other.
    labels.push_back(Track_Column_Label(*fNamesTable));
    places.push_back({static_cast<int>(fNamesTable->Fields(0).AsInteger()), -1, -1, -1});
  }
  if (dmDict) {
    try {
      dmDict->PositionCdTabSheet(fTableName);
      TClientDataSet& tab = dmDict->cdTabColumn;
      const std::int64_t tab_id = dmDict->cdTabSheet.FieldByName("TabId").AsInteger();
      // Relies on the columns of one tab lying together: the loop stops at the first row with
      // another TabId. Captions are compared with the labels from before the edit.
      for (; !tab.Eof() && tab.FieldByName("TabId").AsInteger() == tab_id; tab.Next())
        for (size_t k = 0; k < labels.size(); ++k)
          if (Same_Text_Ignoring_Case(tab.FieldByName("Caption").AsString(), labels[k])) {
            places[k].SavedWidth = static_cast<int>(tab.FieldByName("Width").AsInteger());
            places[k].SavedIndex = static_cast<int>(tab.FieldByName("ColIndex").AsInteger());
          }
    } catch (const EDbError&) {
      // A table without a tab sheet has no saved places.
    }
  }

  Edit_Track_Names_Dialog(*fNamesTable);
  fNamesTable->Close();
  RefreshDataset();
  // A full rebuild is needed because AddNameColumns only adds and would leave columns of removed
  // or renamed tracks standing.
  CreateGridColumns(true);

  std::vector<TDbGridColumn> columns = Current_Columns();
  // Runs parallel to columns. A field index still identifies a column after columns have been
  // moved; -1 marks one without a field.
  std::vector<int> field_index(columns.size(), -1);
  for (size_t c = 0; c < columns.size(); ++c)
    if (TField* field = fTrackData->FindField(columns[c].FieldName)) field_index[c] = field->Index();
  // Starts at the last column and is lowered to the leftmost track that existed before the edit;
  // the restored order begins there.
  int j = static_cast<int>(columns.size()) - 1;
  if (!fNamesTable->Active()) fNamesTable->Open();
  for (fNamesTable->First(); !fNamesTable->Eof(); fNamesTable->Next()) {
    const std::string label = Track_Column_Label(*fNamesTable);
    const auto at = std::find_if(columns.begin(), columns.end(), [&](const TDbGridColumn& column) {
      return Same_Text_Ignoring_Case(column.Title, label);
    });
    if (at == columns.end()) continue;
    const int c = static_cast<int>(at - columns.begin());
    const int type_id = static_cast<int>(fNamesTable->Fields(0).AsInteger());
    const auto place = std::find_if(places.begin(), places.end(), [&](const TTrackPlace& p) { return p.TypeId == type_id; });
    // A track that is new since the edit keeps this width and its present position.
    at->Width = 64;
    if (place == places.end()) continue;
    place->FieldIndex = field_index[c];
    j = std::min(j, c);
    // A saved width of 10 or less, including the -1 for none, leaves the 64.
    if (place->SavedWidth >= 11) at->Width = place->SavedWidth;
  }
  // Tracks without a saved index sort to the front and are skipped below; equal indexes keep the
  // order of the names table.
  std::stable_sort(places.begin(), places.end(),
                   [](const TTrackPlace& a, const TTrackPlace& b) { return a.SavedIndex < b.SavedIndex; });
  for (const TTrackPlace& place : places) {
    if (place.SavedIndex < 0 || place.FieldIndex < 0) continue;
    // Looked up anew for each track, because earlier moves have shifted the columns. With Depth,
    // A, B, C, a saved order of C, A, B and j = 1, C moves to 1, then A to 2 and B to 3.
    const auto from = std::find(field_index.begin(), field_index.end(), place.FieldIndex);
    if (from == field_index.end()) continue;
    const size_t k = static_cast<size_t>(from - field_index.begin());
    // The limit is taken before the erase, when the last index equals the end position after it,
    // so the insertion stays in range.
    const size_t to = std::min(static_cast<size_t>(std::max(j, 0)), columns.size() - 1);
    TDbGridColumn column = columns[k];
    columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(k));
    columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(to), std::move(column));
    // The same move is made in field_index, or the two lists would no longer match for the next
    // track.
    field_index.erase(field_index.begin() + static_cast<std::ptrdiff_t>(k));
    field_index.insert(field_index.begin() + static_cast<std::ptrdiff_t>(to), place.FieldIndex);
    ++j;
  }
  Show_Columns(std::move(columns));
}
