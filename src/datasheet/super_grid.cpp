/*
 * Keeps a sheet as a list of columns, each with its own cells, width, type and unit, under one row
 * count shared by all of them. Edits of rows and columns change every column alike and mostly
 * finish in Renew, which refreshes the units row, repaints, places the cursor and sets the
 * modified flag. The view is optional and is tested before use. Commands that ask the user do
 * nothing when no dialogs are installed or the question is cancelled, and otherwise pass the
 * answer to a method that works without dialogs.
 */
#include "datasheet/super_grid.h"

#include <algorithm>
#include <unordered_map>

#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/datasheet_dialogs.h"

namespace {

// Red is the lowest byte: rgb(1, 2, 3) is 1 + 512 + 196608 = 197121.
constexpr TColor rgb(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }

bool has_units_row(TPersonality personality) {
  return personality != Table_Personality && personality != Text_Block_Personality;
}

// Shows and hides the busy state of a view around a large change.
class TViewUpdate {
 public:
  // The destructor pairs End_Update with this call on every way out of the scope; a null view
  // makes both do nothing.
  explicit TViewUpdate(ISheetView* view) : m_view(view) {
    if (m_view) m_view->Begin_Update();
  }
  ~TViewUpdate() {
    if (m_view) m_view->End_Update();
  }
  TViewUpdate(const TViewUpdate&) = delete;
  TViewUpdate& operator=(const TViewUpdate&) = delete;

 private:
  ISheetView* m_view;
};

}  // namespace

TSuperGrid::TSuperGrid(TPersonality personality, bool with_status_bar)
    : Personality(personality), m_has_status_bar(with_status_bar) {
  // Has to be set before Clear below, whose call of Renew writes unit names only when this is 1.
  Units_Row = has_units_row(personality) ? 1 : -1;
  const bool blue = personality == Dispatcher_Personality || personality == Text_Block_Personality;
  Even_Color = blue ? rgb(236, 236, 255) : rgb(234, 255, 234);
  NumericFormat = Local_Format_Settings();
  if (personality == Table_Personality)
    Clear(2, 2);
  else
    Clear(100, 100);
}

TSuperGrid::~TSuperGrid() = default;

// --- Grid geometry --------------------------------------------------------------

void TSuperGrid::Set_ColCount(std::int32_t count) {
  count = std::clamp(count, 1, Max_Columns);
  // Read before the resize, so that the loop passes only the added columns to Resize_Column.
  // Columns cut off at the end lose their cells.
  const auto old_count = ColCount();
  m_columns.resize(static_cast<std::size_t>(count));
  for (auto c = old_count; c < count; ++c) Resize_Column(m_columns[static_cast<std::size_t>(c)]);
}

void TSuperGrid::Set_RowCount(std::int32_t count) {
  m_row_count = std::max(count, 1);
  for (TColumn& column : m_columns) Resize_Column(column);
  // Pulls the cursor row back when the sheet shrinks. The selection is not touched here, so
  // Delete_Row_Range depends on the Renew that follows to reset it.
  Row = std::min(Row, m_row_count - 1);
}

std::string_view TSuperGrid::Cell(std::int32_t col, std::int32_t row) const {
  if (col < 0 || col >= ColCount() || row < 0 || row >= m_row_count) return {};
  return m_columns[static_cast<std::size_t>(col)].cells.Get(row);
}

void TSuperGrid::Set_Cells(std::int32_t col, std::int32_t row, std::string_view text) {
  // Unlike Add, this neither adds rows nor marks the sheet modified: a caller that changes data
  // sets the flag itself, as Paste_Text does.
  if (col < 0 || col >= ColCount() || row < 0 || row >= m_row_count) return;
  m_columns[static_cast<std::size_t>(col)].cells.Set(row, text);
}

bool TSuperGrid::Cell_Is_Empty(std::int32_t col, std::int32_t row) const {
  if (col < 0 || col >= ColCount() || row < 0 || row >= m_row_count) return true;
  return m_columns[static_cast<std::size_t>(col)].cells.Is_Empty(row);
}

void TSuperGrid::Reserve_Column(std::int32_t col, std::int32_t rows, std::size_t pool_bytes) {
  if (col >= 0 && col < ColCount()) m_columns[static_cast<std::size_t>(col)].cells.Reserve(rows, pool_bytes);
}

std::int32_t TSuperGrid::ColWidths(std::int32_t col) const {
  return col >= 0 && col < ColCount() ? m_columns[static_cast<std::size_t>(col)].width : 0;
}

void TSuperGrid::Set_ColWidths(std::int32_t col, std::int32_t width) {
  if (col >= 0 && col < ColCount()) m_columns[static_cast<std::size_t>(col)].width = width;
}

std::int32_t TSuperGrid::ColType(std::int32_t col) const {
  return col >= 0 && col < ColCount() ? m_columns[static_cast<std::size_t>(col)].type : ctText;
}

void TSuperGrid::Set_ColType(std::int32_t col, std::int32_t type) {
  if (col >= 0 && col < ColCount()) m_columns[static_cast<std::size_t>(col)].type = type;
}

TOV_Units TSuperGrid::ColUnit(std::int32_t col) const {
  return col >= 0 && col < ColCount() ? m_columns[static_cast<std::size_t>(col)].unit : Units_Undefined;
}

void TSuperGrid::Set_ColUnit(std::int32_t col, TOV_Units unit) {
  if (col >= 0 && col < ColCount()) m_columns[static_cast<std::size_t>(col)].unit = unit;
}

void TSuperGrid::Move_Cursor(std::int32_t col, std::int32_t row) {
  Col = std::clamp(col, 0, ColCount() - 1);
  Row = std::clamp(row, 0, m_row_count - 1);
  // Each cursor move reduces the selection to one cell. Renew moves the cursor too, so the edits
  // that end in it lose a larger selection.
  Selection = {Col, Row, Col, Row};
  Update_Status(true, true, false, false);
}

void TSuperGrid::Update_Status(bool update_col, bool update_row, bool update_total_rows, bool update_file) {
  if (!m_has_status_bar) return;
  if (update_col) m_status[0] = "Column: " + Integer_To_Grouped_Text(Col);
  if (update_row) m_status[1] = "Row: " + Integer_To_Grouped_Text(Data_Row_Of(Row));
  if (update_total_rows) m_status[2] = "Rows: " + Integer_To_Grouped_Text(Data_Row_Count());
  if (update_file) {
    const auto lower = [](std::string text) {
      // The cast to unsigned char is needed because tolower is undefined for negative values,
      // which accented characters can have where char is signed.
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return text;
    };
    // Both names are lowered, so the untitled file is recognised whatever the case of its path.
    m_status[3] = lower(File_Name) == lower(Untitled_File_Name()) ? "UNTITLED" : File_Name;
  }
}

void TSuperGrid::Set_Status_Panel(std::int32_t panel, const std::string& text) {
  if (m_has_status_bar && panel >= 0 && panel < static_cast<std::int32_t>(m_status.size()))
    m_status[static_cast<std::size_t>(panel)] = text;
}

// --- Construction and layout ---------------------------------------------------------

std::string TSuperGrid::Untitled_File_Name() { return Current_Project_Folder() + "/Untitled.ovDat"; }

void TSuperGrid::Reset_File_Name() {
  File_Name = Untitled_File_Name();
  Update_Status(false, false, false, true);
}

void TSuperGrid::Clear(std::int32_t initial_columns, std::int32_t initial_rows) {
  Reset_File_Name();
  Notes.clear();
  Unitz.LCS_Lon = 0;
  Unitz.LCS_Lat = 0;
  // The ellipsoid too, not the index alone: UTM positions are computed on it.
  Unitz.Datum = Datum_Of_Index(Default_Datum);
  Unitz.SPC_Zone = Default_SPC_Zone;
  Unitz.UTM_Zone = Default_UTM_Zone;

  // Dropping the columns first makes Set_ColCount treat all of them as new, so no old cell, width,
  // type or unit survives.
  m_columns.clear();
  // Leaves room for at least one data row below the fixed rows.
  m_row_count = std::max(initial_rows, FixedRows() + 1);
  // The added one is the row-number column: Clear(2, 2) gives grid columns 0 to 2. The lower bound
  // of 2 guarantees that the switch column taken on the next line exists.
  Set_ColCount(std::clamp(initial_columns + 1, 2, Max_Columns));
  TColumn& use = m_columns[Use_Column];
  use.type = ctStatus;
  use.width = Use_Column_Width;
  for (auto row = First_Data_Row(); row < m_row_count; ++row) use.cells.Set(row, "1");

  const TFormatSettings& local = Local_Format_Settings();
  NumericFormat.DecimalSeparator = local.DecimalSeparator;
  NumericFormat.ThousandSeparator = local.ThousandSeparator;
  Renew(true, true, Use_Column, First_Data_Row(), false);
  Update_Status(true, true, true, true);
}

// Moves the columns out of the other sheet and leaves that one without columns or rows, so it must
// be filled again before further use. This sheet becomes untitled and keeps its personality, but
// takes over Units_Row because the layout of the moved rows depends on it.
void TSuperGrid::Take_Contents(TSuperGrid& fresh) {
  Reset_File_Name();
  Notes = std::move(fresh.Notes);
  Unitz = fresh.Unitz;
  NumericFormat = fresh.NumericFormat;
  Units_Row = fresh.Units_Row;
  m_columns = std::move(fresh.m_columns);
  m_row_count = fresh.m_row_count;
  fresh.m_columns.clear();
  fresh.m_row_count = 0;
  Renew(true, true, Use_Column, First_Data_Row(), true);
  Update_Status(true, true, true, true);
}

void TSuperGrid::Define_Column(std::int32_t col, const std::string& title, std::int32_t data_type, TOV_Units unit,
                               std::int32_t width) {
  if (col < 0 || col >= ColCount()) return;
  TColumn& column = m_columns[static_cast<std::size_t>(col)];
  column.cells.Set(0, title);
  column.width = width;
  column.type = data_type;
  column.unit = unit;
  // An undefined unit blanks the cell, so that the name of an earlier unit does not remain.
  if (Units_Row == 1) column.cells.Set(1, unit == Units_Undefined ? "" : Unit_Table[unit].Name);
}

void TSuperGrid::Initialize_Column_Titles() {
  Define_Column(Use_Column, "", ctStatus, Units_Undefined, Use_Column_Width);
  // Giving a column its grid index as title is what lets Renumber_Moved_Title recognise it as
  // unnamed after a shift.
  for (auto col = 2; col <= Total_Columns(); ++col)
    Define_Column(col, std::to_string(col), ctText, Units_Undefined, Default_Column_Width);
}

void TSuperGrid::Renew(bool renew_units, bool repaint_all, std::int32_t cursor_col, std::int32_t cursor_row,
                       bool set_modified) {
  // The stored unit of each column decides: text written into the units row by other means is
  // replaced here.
  if (renew_units && Units_Row == 1)
    for (auto col = 1; col < ColCount(); ++col) {
      const TOV_Units unit = ColUnit(col);
      Set_Cells(col, 1, unit == Units_Undefined ? "" : Unit_Table[unit].Name);
    }
  if (repaint_all && m_view) m_view->Repaint();
  // A cursor row of 0 or less means the first data row, one past the end the last row; Move_Cursor
  // does the same clamping for the column.
  if (cursor_row <= 0) cursor_row = First_Data_Row();
  if (cursor_row >= m_row_count) cursor_row = m_row_count - 1;
  Move_Cursor(cursor_col, cursor_row);
  // Replaces the flag rather than adding to it: false, as Clear passes, removes an earlier
  // modified mark.
  m_modified = set_modified;
}

void TSuperGrid::Optimize() {
  for (auto col = 1; col < ColCount(); ++col) {
    int widest = 0;
    // Only the cells holding text are measured, and a text met before (the
    // row switches, codes, names) only once: an empty cell has no width, and
    // a sheet of a million rows has some two hundred million of them.
    const TCellColumn& cells = m_columns[static_cast<std::size_t>(col)].cells;
    // The keys are views of the cell texts and not copies, so the cells must not change while this
    // map is in use.
    std::unordered_map<std::string_view, int> measured;
    if (m_view)
      for (auto row = 0; row < std::min(m_row_count, cells.Stored_Count()); ++row) {
        if (cells.Is_Empty(row)) continue;
        const std::string_view text = cells.Get(row);
        const auto known = measured.find(text);
        if (known != measured.end()) continue;
        const int width = m_view->Text_Width(text);
        widest = std::max(widest, width);
        // The limit bounds the memory used in a column of mostly different texts. Past 4096
        // entries a new text is simply measured each time it occurs.
        if (measured.size() < 4096) measured.emplace(text, width);
      }
    // The 4 is a margin around the widest text: with a default of 64, a widest text of 80 gives 84
    // and one of 50 gives 64. Without a view nothing is measured and each column gets the default
    // width.
    Set_ColWidths(col, Default_Column_Width > widest ? Default_Column_Width : widest + 4);
  }
  // The switch column stays narrow unless it has been given a title of its own.
  if (Cell(Use_Column, 0).empty() || Cell(Use_Column, 0) == "Use") Set_ColWidths(Use_Column, 24);
  Renew(true, true, Use_Column, First_Data_Row(), true);
  Update_Status(true, true, true, true);
}

// Only the settings are replaced; no cell is converted and no column unit changes.
void TSuperGrid::UpdateUnits(const TUnitz& new_units) { Unitz = new_units; }

// --- Cell access ------------------------------------------------------------------------

void TSuperGrid::Add(std::int32_t col, std::int32_t row, std::string_view value) {
  // Rows grow in steps of 100 until the row exists: writing to row 250 of a 101-row sheet leaves
  // 301 rows. Columns do not grow, so a value beyond the last one is dropped.
  if (col < 0 || col >= ColCount() || row < 0) return;
  while (row >= m_row_count) Increase_Rows();
  m_columns[static_cast<std::size_t>(col)].cells.Set(row, value);
  m_modified = true;
}

void TSuperGrid::Add(std::int32_t col, std::int32_t row, std::int64_t value) { Add(col, row, std::to_string(value)); }

void TSuperGrid::Add(std::int32_t col, std::int32_t row, double value, int decimals) {
  Add(col, row, Real_To_Text_Plain_Settings(decimals, NumericFormat, value));
}

void TSuperGrid::Get_Used_Cols_Rows(std::int32_t& cols, std::int32_t& rows) const {
  // These defaults stand when no data cell is filled. Otherwise both results are grid indices of
  // the last filled column and row, not counts. The switch column is left out of the search.
  cols = 2;
  rows = First_Data_Row() + 1;
  std::int32_t last_row = -1;
  for (auto col = 2; col < ColCount(); ++col) {
    const TCellColumn& cells = m_columns[static_cast<std::size_t>(col)].cells;
    // Scans upwards from the last stored cell and stops at the first filled one, so a column
    // filled to its end costs a single test.
    for (auto row = std::min(m_row_count, cells.Stored_Count()) - 1; row >= First_Data_Row(); --row) {
      if (cells.Is_Empty(row)) continue;
      cols = col;
      last_row = std::max(last_row, row);
      break;
    }
  }
  if (last_row >= 0) rows = last_row;
}

void TSuperGrid::Col_Row_Count(std::int32_t& used_columns, std::int32_t& used_rows) const {
  std::int32_t last_col = 0, last_row = First_Data_Row() - 1;
  // Starts at the switch column, unlike Get_Used_Cols_Rows. Clear puts "1" into every data row of
  // that column, so the rows of a cleared sheet all count as used.
  for (auto col = 1; col < ColCount(); ++col) {
    const TCellColumn& cells = m_columns[static_cast<std::size_t>(col)].cells;
    for (auto row = std::min(m_row_count, cells.Stored_Count()) - 1; row >= First_Data_Row(); --row) {
      if (cells.Is_Empty(row)) continue;
      last_col = col;
      last_row = std::max(last_row, row);
      break;
    }
  }
  // Turns the last index into a count that includes column 0: a last filled column 5 gives 6, and
  // a sheet with nothing filled gives 1.
  used_columns = 1 + last_col;
  used_rows = 1 + Data_Row_Of(last_row);
}

TCellType TSuperGrid::Cell_Type(std::int32_t col, std::int32_t row) const {
  if (col < 0 || row < 0 || col >= ColCount() || row >= m_row_count) return Not_A_Cell;
  // The tests go from the top down: the title row first, then the units row if there is one, then
  // the row numbers. On a sheet without a units row, row 1 falls through to the last line as data.
  // The switch cells of the data rows also count as Data_Cell.
  if (row == 0) return col == 0 ? Row_Title_Cell : col == 1 ? Status_Title_Cell : Title_Cell;
  if (Units_Row == 1 && row == 1) return col == 0 ? Dead_Cell_1 : col == 1 ? Dead_Cell_2 : Units_Cell;
  return col == 0 ? Row_Number_Cell : Data_Cell;
}

bool TSuperGrid::Row_Is_Blank(std::int32_t row) const {
  // The switch column is skipped, as its "1" would keep every row from being blank.
  for (auto col = 2; col < ColCount(); ++col)
    if (!Cell_Is_Empty(col, row)) return false;
  return true;
}

// --- Row switch ------------------------------------------------------------------------------

bool TSuperGrid::RowEnabled(std::int32_t row) const {
  // Only the exact text "0" switches a row off; an empty switch cell counts as on. The title and
  // units rows are not enabled rows.
  return row >= First_Data_Row() && row < m_row_count && Cell(Use_Column, row) != "0";
}

void TSuperGrid::Set_Row(std::int32_t row, bool enabled) { Set_Cells(Use_Column, row, enabled ? "1" : "0"); }

void TSuperGrid::ToggleRowEnabled(std::int32_t row, bool state) {
  // Sets the given state and does not flip the present one. The range test protects the title and
  // units rows, which Set_Row would overwrite.
  if (row >= First_Data_Row() && row < m_row_count) Set_Row(row, state);
}

// --- Rows and columns --------------------------------------------------------------------------

void TSuperGrid::Add_Row() {
  Set_RowCount(m_row_count + 1);
  // The new row is at the end of the sheet, but the cursor only goes one row down. Growing first
  // lets it move even from the former last row.
  Move_Cursor(Col, Row + 1);
  Update_Status(false, true, true, false);
}

void TSuperGrid::Increase_Rows() {
  Set_RowCount(m_row_count + 100);
  Zardoz_Show_Line("Number of rows increased to " + std::to_string(m_row_count));
  m_modified = true;
}

void TSuperGrid::Insert_Rows() {
  std::int32_t first = 0, count = 0;
  IDatasheetDialogs* dialogs = Datasheet_Dialogs();
  if (!dialogs || !dialogs->Ask_Insert_Rows(*this, first, count)) return;
  Insert_Rows_At(first, count);
}

void TSuperGrid::Insert_Rows_At(std::int32_t row, std::int32_t count) {
  if (count < 1) return;
  row = std::clamp(row, First_Data_Row(), m_row_count - 1);
  // All columns, row numbers and switches included, take the insertion at the same place; leaving
  // one out would shift its cells against the rest of their rows.
  for (TColumn& column : m_columns) column.cells.Insert(row, count);
  m_row_count += count;
  Renew(false, false, Use_Column, row, true);
}

void TSuperGrid::Delete_Rows() {
  std::int32_t first = 0, last = 0;
  IDatasheetDialogs* dialogs = Datasheet_Dialogs();
  if (!dialogs || !dialogs->Ask_Row_Range(*this, "Delete Row(s) ...", first, last)) return;
  Delete_Row_Range(first, last);
}

void TSuperGrid::Delete_Row_Range(std::int32_t first, std::int32_t last) {
  if (first > last) std::swap(first, last);
  // Title and units rows are cut out of the range. A range with no data row left in it is empty
  // after the clamping and changes nothing.
  first = std::max(first, First_Data_Row());
  last = std::min(last, m_row_count - 1);
  if (first > last) return;
  {
    // This inner scope ends the busy state before Renew asks for the repaint.
    TViewUpdate update(m_view);
    const std::int32_t height = last - first + 1;
    for (TColumn& column : m_columns) column.cells.Erase(first, height);
    m_row_count -= height;
    // Keeps one data row when all are deleted: with two fixed rows, erasing rows 2 to 101 of 102
    // leaves a count of 2, which is raised to 3.
    Set_RowCount(std::max(m_row_count, FixedRows() + 1));
  }
  Renew(false, true, Use_Column, first, true);
}

void TSuperGrid::Renumber_Moved_Title(std::int32_t col, std::int32_t old_index) {
  // Only a title that still equals the old index is renumbered: "5" on a column moved from 5 to 6
  // becomes "6", while "Depth" stays.
  if (Cell(col, 0) == std::to_string(old_index)) Set_Cells(col, 0, std::to_string(col));
}

void TSuperGrid::Shift_Columns_Right(std::int32_t from) {
  // Decided before the insertion. A sheet that already has 200 columns does not grow: its last
  // column is removed together with its cells.
  const bool grow = ColCount() < 200;
  TColumn fresh;
  Resize_Column(fresh);
  m_columns.insert(m_columns.begin() + from, std::move(fresh));
  if (!grow) m_columns.pop_back();
  for (auto col = from + 1; col < ColCount(); ++col) Renumber_Moved_Title(col, col - 1);
}

void TSuperGrid::Insert_Column(std::int32_t col, bool silent) {
  if (!silent) {
    // When the user is asked, the argument is ignored and the cursor column is the value offered
    // to the dialog.
    col = Col;
    IDatasheetDialogs* dialogs = Datasheet_Dialogs();
    if (!dialogs || !dialogs->Ask_Insert_Column(*this, col)) return;
  }
  if (col == Use_Column) {
    Report_Run_Warning("Sorry ... you cannot insert a column to the left of the \"Use\" column.");
    return;
  }
  if (col < Use_Column || col >= ColCount()) return;
  Shift_Columns_Right(col);
  Set_Cells(col, 0, std::to_string(col));
  Renew(true, true, col, First_Data_Row(), true);
}

void TSuperGrid::Delete_Column() {
  std::int32_t first = 0, last = 0;
  IDatasheetDialogs* dialogs = Datasheet_Dialogs();
  if (!dialogs || !dialogs->Ask_Delete_Columns(*this, first, last)) return;
  Delete_Columns(first, last);
}

bool TSuperGrid::Delete_Columns(std::int32_t first, std::int32_t last) {
  if (first > last) std::swap(first, last);
  // Catches any range that contains the switch column, such as 0 to 5, and tells the user. Other
  // ranges outside the data columns are refused below without a message.
  if (first <= Use_Column && last >= Use_Column) {
    Report_Run_Warning("Sorry ... you cannot delete the \"Use\" column.");
    return false;
  }
  if (first < 2 || last >= ColCount()) return false;
  {
    TViewUpdate update(m_view);
    const std::int32_t width = last - first + 1;
    m_columns.erase(m_columns.begin() + first, m_columns.begin() + last + 1);
    // A column now at col stood width places further right: after deleting 3 and 4, the old column
    // 5 is at 3 and its title "5" becomes "3".
    for (auto col = first; col < ColCount(); ++col) Renumber_Moved_Title(col, col + width);
  }
  // When the last columns were deleted, first lies past the end and Move_Cursor brings the cursor
  // back to the last column.
  Renew(true, true, first, First_Data_Row(), true);
  return true;
}

void TSuperGrid::Check_Cols(std::int32_t col) {
  if (col != ColCount() - 1 || !Auto_Column_Add || ColCount() >= 200) return;
  Set_ColCount(ColCount() + 1);
  const std::int32_t added = ColCount() - 1;
  Set_Cells(added, 0, Integer_To_Grouped_Text(added - 1));
}

void TSuperGrid::Check_Rows(std::int32_t row) {
  if (row != m_row_count - 1 || !Auto_Row_Add) return;
  const TGridRect selection = Selection;
  Set_RowCount(m_row_count + 1);
  Selection = selection;
  Update_Status(false, true, true, false);
  if (m_view) {
    // Leaves half the width of the largest row number as margin: a number 40 wide asks for 60. The
    // column is widened when needed but not narrowed.
    const int wanted = m_view->Text_Width(std::to_string(m_row_count)) * 3 / 2;
    if (ColWidths(0) < wanted) Set_ColWidths(0, wanted);
  }
}

void TSuperGrid::Go_Home() { Move_Cursor(Use_Column, First_Data_Row()); }
void TSuperGrid::Go_First_Row() { Move_Cursor(Col, First_Data_Row()); }
void TSuperGrid::Go_Last_Row() { Move_Cursor(Col, m_row_count - 1); }

void TSuperGrid::Go_Row() {
  std::int32_t row = Row;
  IDatasheetDialogs* dialogs = Datasheet_Dialogs();
  if (!dialogs || !dialogs->Ask_Row_Number(*this, "Goto Row #", row)) return;
  Move_Cursor(Col, row);
}

// Covers the data cells only, so clearing this selection leaves titles, units and row switches in
// place.
void TSuperGrid::Select_All() { Selection = {2, First_Data_Row(), ColCount() - 1, m_row_count - 1}; }

void TSuperGrid::Select_Column(std::int32_t col) {
  // Column 0 stands for the whole sheet. For another column the selection starts at row 0 and so
  // takes in the title and the units, which Select_All leaves out.
  if (col == 0)
    Select_All();
  else
    Selection = {col, 0, col, m_row_count - 1};
}

// Starts at the switch column, so a row copied from this selection has its switch value as first
// field.
void TSuperGrid::Select_Row(std::int32_t row) { Selection = {Use_Column, row, ColCount() - 1, row}; }
