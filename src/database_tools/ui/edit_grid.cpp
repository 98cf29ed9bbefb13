/*
 * Copies a table editor's visible columns, or a list of coordinates, into a spreadsheet and writes
 * the edited sheet back. Load or LoadList must run first: they set fTrack and fList, which decide
 * which of three ways cmdSaveExecute saves. Both database ways replace the stored rows instead of
 * updating them: inside one transaction the old rows are deleted, the enabled and filled sheet
 * rows are written, and the user's answer commits or rolls back. The list way touches no database;
 * it tidies the cells, which RetrieveList then reads. Sheet data starts in column 2, so entry k of
 * a column list belongs to sheet column k + 2.
 */
#include "database_tools/ui/edit_grid.h"

#include <QAction>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <vector>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/message_boxes.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/edit_fields.h"
#include "database/edit_grid_cells.h"
#include "database/track_writers.h"
#include "database_tools/ui/abstract_db_bob.h"
#include "database_tools/ui/db_grid_model.h"
#include "database_tools/ui/multi_bob.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "datasheet_tools/ui/super_grid_view.h"
#include "graphics_tables/color_helpers.h"

namespace {

// Columns without a field, and field classes not named here, become plain text columns.
std::int32_t Sheet_Type_Of(const TEditField* field) {
  const std::string kind = field ? field->ClassName() : "";
  if (kind == "TSymbolField") return ctSymbol;
  if (kind == "TLineField") return ctLine;
  if (kind == "TPatternField") return ctPattern;
  if (kind == "TColorField") return ctColor;
  return ctText;
}

// True while a record is begun but not posted; the save uses it to know whether there is something
// to cancel after a failure.
bool Editing_edit_grid(const TDbQuery& data) {
  return data.State() == TDataSetState::dsEdit || data.State() == TDataSetState::dsInsert;
}

// A track table's cell as the user reads and types it: numbers with the
// user's decimal separator, dates in the short date format with the time
// of day when there is one.
std::string Track_Cell_Text(const TDbValue& value) {
  const TFormatSettings& settings = Process_Format_Settings();
  switch (value.Kind()) {
    case TDbValueKind::Null: return {};
    case TDbValueKind::DateTime: {
      const double day = value.AsDateTime();
      std::string text = Date_To_Short_Text(day, settings);
      // A day without a fraction shows the date alone: 45000.0 gives just the date, 45000.25 the
      // date and the time.
      if (day != static_cast<double>(static_cast<long long>(day))) text += " " + Time_To_Long_Text(day, settings);
      return text;
    }
    case TDbValueKind::Real: {
      std::string text = value.AsString();
      // For a decimal comma "3.5" becomes "3,5"; a text without a point stays as it is.
      if (const auto point = text.find('.'); point != std::string::npos && settings.DecimalSeparator != ".")
        text.replace(point, 1, settings.DecimalSeparator);
      return text;
    }
    default: return value.AsString();
  }
}

// The table is recognised by identity: the pointer is compared with the client datasets dm owns,
// so a copy of one of them counts as unknown.
TDataTrackType Kind_Of_Track_Table(const TClientDataSet* data) {
  if (!dm || !data) return dttUnknown;
  if (data == dm->cdsInterval.get()) return dttIData;
  if (data == dm->cdsTmInterval.get()) return dttTData;
  if (data == dm->cdsIText.get()) return dttIText;
  if (data == dm->cdsPoint.get()) return dttPData;
  if (data == dm->cdsPText.get()) return dttPText;
  return dttUnknown;
}

// Asked while the transaction is still open, so that any answer but Yes can still undo the
// deletion and the new rows.
bool Keep_Changes() {
  TMessageRequest question;
  question.kind = TMessageKind::Question;
  question.title = "Committing changes";
  question.text = "Data has been copied back.\rDisabled rows will be deleted.\r\rLast chance, keep these changes?";
  question.yes_no = true;
  question.default_answer = TMessageAnswer::Yes;
  return Show_Message_Request(question) == TMessageAnswer::Yes;
}

void Show_Write_Error(const std::exception& error) {
  TMessageRequest message;
  message.kind = TMessageKind::Error;
  message.title = "Error occured";
  message.text = std::string("Could not complete writing changes.\r") + error.what();
  Show_Message_Request(message);
}

}  // namespace

TfrmEditGrid::TfrmEditGrid(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Edit Grid"));
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QToolBar(this);
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  cmdSave = tools->addAction(QStringLiteral("Save"));
  cmdSave->setToolTip(QStringLiteral("Save changes back to database"));
  cmdCancel = tools->addAction(QStringLiteral("Cancel"));
  cmdCancel->setToolTip(QStringLiteral("Cancel changes"));
  connect(cmdSave, &QAction::triggered, this, [this] { cmdSaveExecute(); });
  connect(cmdCancel, &QAction::triggered, this, [this] { cmdCancelExecute(); });
  layout->addWidget(tools);
  SGF = new TSuperGridFrame(this, Table_Personality);
  layout->addWidget(SGF);
  resize(700, 450);
}

TfrmEditGrid::~TfrmEditGrid() = default;

void TfrmEditGrid::Load(TAbstractDbBob& Bob, const std::string& aTitle) {
  fBob = &Bob;
  fList = false;
  auto* multi = qobject_cast<TdbMultiBob*>(&Bob);
  fTrack = multi && multi->TrackData();
  // For track data the dataset pointer stays null, and the code below uses it as the sign to read
  // the rows from the grid's model instead.
  TDictDataSet* data = fTrack ? nullptr : Bob.DataSet();
  TSuperGrid& sheet = SGF->SuperGrid();
  if (data) data->DisableControls();
  // Rows are shaded like the editor's grid, in a lightened form of its colour alternating with
  // white.
  const QColor grid = Bob.Model().GridColor();
  sheet.Odd_Color = Lighten_Color(RGB_Color(grid.red(), grid.green(), grid.blue()));
  sheet.Even_Color = clWhite;
  setWindowTitle(QString::fromStdString(aTitle));

  // Maps sheet columns to the editor's columns, leaving out hidden ones. With columns 0, 2 and 5
  // visible, they land in sheet columns 2, 3 and 4.
  std::vector<int> shown;
  const auto& columns = Bob.Model().Columns();
  for (size_t i = 0; i < columns.size(); ++i)
    if (!Bob.Grid->isColumnHidden(static_cast<int>(i))) shown.push_back(static_cast<int>(i));
  const int records = fTrack ? Bob.Model().Record_Count() : (data && data->Active() ? data->RecordCount() : 0);
  // An empty table still gets one data row to type into.
  sheet.Clear(1 + static_cast<std::int32_t>(shown.size()), sheet.FixedRows() + std::max(records, 1));
  sheet.Set_ColWidths(0, 35);
  for (size_t k = 0; k < shown.size(); ++k) {
    const TDbGridColumn& column = columns[shown[k]];
    sheet.Define_Column(static_cast<std::int32_t>(k) + 2, column.Title, Sheet_Type_Of(column.Field), Units_Undefined,
                        Bob.Grid->columnWidth(shown[k]));
  }
  if (fTrack) {
    // The grid holds the wide table's rows as they were read.
    for (int record = 0; record < records; ++record)
      for (size_t k = 0; k < shown.size(); ++k)
        sheet.Set_Cells(static_cast<std::int32_t>(k) + 2, sheet.First_Data_Row() + record,
                        Track_Cell_Text(Bob.Model().Value(record, shown[k])));
  } else if (records > 0) {
    std::int32_t row = sheet.First_Data_Row();
    // Walks the dataset itself, so the controls were disabled above to keep attached views from
    // following each step. Columns without a field stay blank.
    for (data->First(); !data->Eof(); data->Next(), ++row)
      for (size_t k = 0; k < shown.size(); ++k)
        if (TEditField* field = columns[shown[k]].Field)
          sheet.Set_Cells(static_cast<std::int32_t>(k) + 2, row, FieldToCellText(*field));
  }
  if (data) data->EnableControls();
  // Filling the sheet is not an edit: done offers to save only when the sheet counts as modified.
  sheet.Set_Modified(false);
  if (SGF->Grid_View()) SGF->Grid_View()->Refresh();
}

// Returns true only after a commit. After a refusal or an error the window stays open with the
// sheet as typed, so the user can correct it and save again.
bool TfrmEditGrid::cmdSaveExecute() {
  if (fList) return cmdSaveExecuteList();
  if (fTrack) return cmdSaveExecuteCDS();
  if (!fBob || !fBob->DataSet() || !dm) return false;
  TDictDataSet& data = *fBob->DataSet();
  TSuperGrid& sheet = SGF->SuperGrid();
  const auto& columns = fBob->Model().Columns();
  // Each sheet column writes the frame column of the same title.
  std::vector<int> map;
  // Columns are matched by title, and the first editor column with that title wins. A sheet column
  // that finds none is not written.
  for (std::int32_t c = 2; c < sheet.ColCount(); ++c) {
    int found = -1;
    for (size_t j = 0; j < columns.size() && found < 0; ++j)
      if (columns[j].Title == sheet.Cells(c, 0)) found = static_cast<int>(j);
    // Computed columns (the sample coordinates) are shown, not written.
    if (found >= 0 && (columns[found].ReadOnly || !columns[found].Field || columns[found].Field->ReadOnly)) found = -1;
    // The -1 is stored too, since the position in map stands for the sheet column: map[0] belongs
    // to column 2, map[1] to column 3.
    map.push_back(found);
  }
  // A key shown beside its lookup is written by the lookup (the name the
  // user sees); its own stale number must not overwrite it.
  for (size_t k = 0; k < map.size(); ++k) {
    if (map[k] < 0) continue;
    const TEditField* lookup = columns[map[k]].Field;
    if (!lookup || lookup->FieldKind != TEditFieldKind::fkLookup) continue;
    // A column already ruled out is skipped; the key field's name is compared without regard to
    // case.
    for (int& other : map)
      if (other >= 0 && QString::fromStdString(columns[other].FieldName)
                                .compare(QString::fromStdString(lookup->KeyFields), Qt::CaseInsensitive) == 0)
        other = -1;
  }
  TDbConnection& connection = data.Connection();
  bool committed = false;
  data.DisableControls();
  try {
    // Deleting and appending share one transaction, so a row that fails halfway does not cost the
    // user the old rows.
    connection.BeginTrans();
    if (!dm->qLocNames.Active()) dm->qLocNames.Open();
    const int bhid = static_cast<int>(dm->qLocNames.Fields(0).AsInteger());
    dm->Delete_From_Table(fBob->TableName(), bhid);
    for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
      // The stored rows are already deleted at this point, so skipping a disabled or blank row is
      // what removes it from the table.
      if (!sheet.RowEnabled(row) || sheet.Row_Is_Blank(row)) continue;
      data.Append();
      for (size_t k = 0; k < map.size(); ++k)
        if (map[k] >= 0 && columns[map[k]].Field)
          CellTextToField(*columns[map[k]].Field, sheet.Cells(static_cast<std::int32_t>(k) + 2, row));
      data.Post();
    }
    if (Keep_Changes()) {
      connection.CommitTrans();
      committed = true;
    } else {
      connection.RollbackTrans();
    }
  } catch (const std::exception& error) {
    // A failed cell or Post leaves the dataset in the middle of a record; that record is cancelled
    // before the transaction is rolled back.
    if (Editing_edit_grid(data)) data.Cancel();
    Show_Write_Error(error);
    while (connection.InTransaction()) connection.RollbackTrans();
  }
  data.EnableControls();
  Zardoz_Close();
  // The dataset holds the rows it wrote; after a rollback they are gone.
  fBob->RefreshDataset();
  if (committed) {
    data.First();
    // The base class is called directly: this class's own done is for closings that may still need
    // to offer a save.
    QDialog::done(Yes);
  }
  return committed;
}

// Saves a track table through a writer chosen for its kind, because the grid shows an in-memory
// wide table rather than the stored rows.
bool TfrmEditGrid::cmdSaveExecuteCDS() {
  auto* multi = qobject_cast<TdbMultiBob*>(fBob);
  if (!multi || !multi->NamesTable() || !dm) return false;
  TSuperGrid& sheet = SGF->SuperGrid();
  TDbConnection& connection = multi->NamesTable()->Connection();
  const std::int32_t first = sheet.First_Data_Row();
  const std::int32_t rows = sheet.RowCount() - first;
  const bool progress = rows > 200;
  bool committed = false;
  try {
    std::unique_ptr<TTrackWriter> writer = Create_Track_Writer(Kind_Of_Track_Table(multi->TrackData()));
    if (!writer) throw EOvError("Invalid DataSet");
    if (progress) Zardoz_Show_Line("Writing back changes");
    std::vector<std::string> titles;
    // Titles are collected from column 0 on, just like the cells of each row below, so an index
    // means the same column in both.
    for (std::int32_t c = 0; c < sheet.ColCount(); ++c) titles.push_back(sheet.Cells(c, 0));
    std::vector<TTrackGridColumn> shown;
    const auto& columns = multi->Model().Columns();
    for (size_t i = 0; i < columns.size(); ++i)
      if (!multi->Grid->isColumnHidden(static_cast<int>(i))) shown.push_back({columns[i].Title, columns[i].FieldName});
    // The columns are resolved before the transaction begins, so a failure here happens before
    // anything is deleted.
    writer->SetRequiredFields(titles, shown, *multi->NamesTable());
    if (!dm->qLocNames.Active()) dm->qLocNames.Open();
    writer->BhId = static_cast<int>(dm->qLocNames.Fields(0).AsInteger());
    connection.BeginTrans();
    writer->DeleteBhColumns();
    // About ten progress steps: 450 rows give a step of 45, so the display moves at rows 0, 45, 90
    // and so on up to 405.
    const std::int32_t step = std::max<std::int32_t>(1, rows / 10);
    for (std::int32_t row = first; row < sheet.RowCount(); ++row) {
      if (progress && (row - first) % step == 0) Zardoz_Progress(row - first, rows);
      if (!sheet.RowEnabled(row) || sheet.Row_Is_Blank(row)) continue;
      std::vector<std::string> cells;
      for (std::int32_t c = 0; c < sheet.ColCount(); ++c) cells.push_back(sheet.Cells(c, row));
      writer->SaveRow(cells);
    }
    if (Keep_Changes()) {
      connection.CommitTrans();
      // Set before the calculation, which runs after the commit: if that throws, the error is
      // shown, but the rows are stored and the window still closes as saved.
      committed = true;
      writer->CalculateXYZValues();
    } else {
      connection.RollbackTrans();
    }
  } catch (const std::exception& error) {
    Show_Write_Error(error);
    while (connection.InTransaction()) connection.RollbackTrans();
  }
  Zardoz_Close();
  // Rows were written by the writer and not through the shown dataset, so after a rollback the
  // grid is still right and needs no refresh.
  if (committed) {
    fBob->RefreshDataset();
    QDialog::done(Yes);
  }
  return committed;
}

// The list is flat, longitude and latitude in turn. With fBob null, fList must be set so that
// cmdSaveExecute takes the list way.
void TfrmEditGrid::LoadList(const std::vector<std::string>& List, const std::string& aTitle) {
  fBob = nullptr;
  fTrack = false;
  fList = true;
  setWindowTitle(QString::fromStdString(aTitle));
  TSuperGrid& sheet = SGF->SuperGrid();
  // An odd last entry is dropped: five entries make two points.
  const auto points = static_cast<std::int32_t>(List.size() / 2);
  // One empty row more to add a point to.
  sheet.Clear(3, points + sheet.FixedRows() + 1);
  sheet.Set_ColWidths(0, 35);
  sheet.Define_Column(2, "Longitude", ctText, Units_Undefined, 90);
  sheet.Define_Column(3, "Latitude", ctText, Units_Undefined, 90);
  for (std::int32_t k = 0; k < points; ++k)
    for (std::int32_t part = 0; part < 2; ++part) {
      // For k = 1 and part = 1 this reads List[3], the second point's latitude, into column 3.
      // Text that is no number becomes 0, which the save treats as missing.
      const double value = Text_To_Real_Def_Settings(List[2 * k + part], US_Format_Settings(), 0);
      sheet.Set_Cells(2 + part, sheet.First_Data_Row() + k, Real_To_Text_Plain(7, value));
    }
  sheet.Set_Modified(false);
  if (SGF->Grid_View()) SGF->Grid_View()->Refresh();
}

// Rewrites complete points as US-format text with the user's own separator gone, and disables the
// others, including the spare empty row. A zero in either coordinate counts as missing. It has no
// failing outcome.
bool TfrmEditGrid::cmdSaveExecuteList() {
  TSuperGrid& sheet = SGF->SuperGrid();
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    if (!sheet.RowEnabled(row)) continue;
    double longitude = 0, latitude = 0;
    const bool complete = !sheet.Cells(2, row).empty() && !sheet.Cells(3, row).empty() &&
                          Try_Text_To_Real(sheet.Cells(2, row), longitude) &&
                          Try_Text_To_Real(sheet.Cells(3, row), latitude) && longitude != 0 && latitude != 0;
    if (complete) {
      sheet.Set_Cells(2, row, Real_To_US_Text(7, longitude));
      sheet.Set_Cells(3, row, Real_To_US_Text(7, latitude));
    } else {
      sheet.Set_Row(row, false);
    }
  }
  QDialog::done(Yes);
  return true;
}

// Returns the enabled rows in sheet order, as text, and closes the outline: points A, B, C come
// back as A, B, C, A, eight strings instead of six.
void TfrmEditGrid::RetrieveList(std::vector<std::string>& List) const {
  List.clear();
  const TSuperGrid& sheet = SGF->SuperGrid();
  std::string first_longitude, first_latitude;
  bool have_first = false;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    if (!sheet.RowEnabled(row)) continue;
    const std::string longitude = sheet.Cells(2, row), latitude = sheet.Cells(3, row);
    List.push_back(longitude);
    List.push_back(latitude);
    if (!have_first && !longitude.empty() && !latitude.empty()) {
      have_first = true;
      first_longitude = longitude;
      first_latitude = latitude;
    }
  }
  // A single point, or an outline whose last point repeats the first, gets nothing added. The
  // comparison is between texts, which works because the save wrote both in the same format.
  if (have_first && (List[List.size() - 2] != first_longitude || List.back() != first_latitude)) {
    List.push_back(first_longitude);
    List.push_back(first_latitude);
  }
}

void TfrmEditGrid::done(int result) {
  // Closed by the window, not by Save or Cancel: unsaved edits are offered
  // for saving once; the window closes whatever happens.
  if (result != Yes && result != No && (fBob || fList) && SGF->SuperGrid().Modified() &&
      AskYesNo("Save changes?", "Save changes?") && cmdSaveExecute())
    return;
  // Reached when the user declines or the save fails; a successful save has already closed the
  // dialog, hence the return above.
  QDialog::done(result);
}
