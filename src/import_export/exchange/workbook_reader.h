#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Worksheets of a spreadsheet file as names and cell values, read without a
// spreadsheet program: Office Open XML workbooks (.xlsx) from their zip
// parts, and the older binary workbooks (.xls) through libfreexl. The kind is
// told by the file's first bytes, not by its extension.

struct TWorkbookCell {
  enum class TKind { Empty, Number, Text, Boolean, DateTime, Error };
  TKind Kind = TKind::Empty;
  // Number and Boolean (1 or 0); DateTime as a day number (core/date_time.h).
  double Number = 0;
  // Text, and the error code of an Error cell ("#DIV/0!").
  std::string Text;
  // The number format code of a Number cell ("0.00", "#,##0"); empty for
  // the general format.
  std::string Format;
};

// A worksheet's used range: the rectangle from its first to its last cell
// that holds a value, row by row. Empty for a sheet without values.
struct TWorkbookRange {
  int Rows = 0;
  int Columns = 0;
  // Where the range begins on the sheet, counted from 0 (cell A1 is 0, 0).
  int First_Row = 0;
  int First_Column = 0;
  std::vector<TWorkbookCell> Cells;  // Rows * Columns, row after row
  bool Empty() const { return Rows == 0 || Columns == 0; }
  const TWorkbookCell& At(int row, int column) const {
    return Cells[static_cast<std::size_t>(row) * Columns + column];
  }
};

// A cell of a worksheet that holds a value, where the sheet places it.
struct TWorkbookValue {
  // On the sheet, counted from 0 (cell A1 is 0, 0).
  long long Row = 0, Column = 0;
  double Number = 0;
  // Text, and the error code of an Error cell; it lies in storage of the
  // TWorkbookValues that holds it or of the reader that read it.
  std::string_view Text;
  // The reader's number format of a Number cell; -1 for the general format.
  int Format = -1;
  TWorkbookCell::TKind Kind = TWorkbookCell::TKind::Empty;
};

// A worksheet's cells that hold values, row by row and left to right, each
// place once (a later cell of a place having won): the used range without
// its empty cells laid out, for a reader of a whole sheet that walks it in
// order once. Valid while the reader that read it is.
struct TWorkbookValues {
  // The used range's rectangle, as TWorkbookRange gives it.
  int Rows = 0;
  int Columns = 0;
  int First_Row = 0;
  int First_Column = 0;
  std::vector<TWorkbookValue> Values;
  // The reader's number format codes that Format counts in.
  const std::vector<std::string>* Formats = nullptr;
  // What the texts point into: the unpacked part and texts of their own,
  // kept apart so that they stay where they are when the values move, and
  // shared by copies, since it is not changed once the sheet is read.
  struct TStorage {
    std::string Part;
    std::deque<std::string> Texts;
  };
  std::shared_ptr<TStorage> Storage;
  bool Empty() const { return Values.empty(); }
};

class TWorkbookReader {
 public:
  virtual ~TWorkbookReader() = default;
  // The names of the worksheets in the workbook's order.
  const std::vector<std::string>& Sheet_Names() const { return m_sheet_names; }
  // The used range of the sheet with that index. Raises EOvError when the
  // sheet cannot be read.
  TWorkbookRange Used_Range(int sheet_index);
  // The same sheet's values without the range laid out, which is what a
  // reader of the whole sheet row by row needs; a range kept for the sheet
  // is handed over as its values.
  TWorkbookValues Used_Values(int sheet_index);
  // While set, every sheet read is also kept, and the next Used_Range or
  // Used_Values of it hands the kept one over instead of reading the sheet
  // again: the block import's set-up reads the Location sheet for its
  // titles just before the import reads every sheet of the same open
  // workbook.
  void Keep_Ranges(bool keep) { m_keep = keep; }
  // The used range of the sheet to look at without taking it: read and
  // kept (or the one kept already) for the next Used_Range of the sheet to
  // hand over, so that the look costs no copy of the range. Raises EOvError
  // as Used_Range does.
  const TWorkbookRange& Kept_Range(int sheet_index);
  // The same for a look at the sheet's values, which lays out no range.
  const TWorkbookValues& Kept_Values(int sheet_index);

  // Opens the workbook; raises EOvError naming the file and the reason when
  // it is missing, damaged, protected or not a workbook.
  static std::unique_ptr<TWorkbookReader> Open(const std::string& file_name);

 protected:
  virtual TWorkbookValues Read_Values(int sheet_index) = 0;
  std::vector<std::string> m_sheet_names;

 private:
  // A sheet read while kept: its values, and its range once a look laid it out.
  struct TKept {
    TWorkbookValues Values;
    std::unique_ptr<TWorkbookRange> Range;
  };
  // Read_Values, the values kept too while ranges are kept.
  TWorkbookValues read_values(int sheet_index);
  // The sheet's kept entry, read and kept when there is none.
  TKept& kept(int sheet_index);
  bool m_keep = false;
  std::map<int, TKept> m_kept;
};

// The used range with every cell of its rectangle, the empty ones too.
TWorkbookRange Lay_Out_Range(const TWorkbookValues& values);

// The text of a cell as a reader of the block format sees it: numbers in the
// general format and dates in the user's locale, True or False, the error
// code, and the text itself; empty for an empty cell.
std::string Workbook_Cell_Text(const TWorkbookCell& cell);
// The same text without a copy where the cell holds it (a text, an error
// code); the text of other kinds is written into `scratch`. Readers of a
// whole sheet ask this of every cell.
std::string_view Workbook_Cell_View(const TWorkbookCell& cell, std::string& scratch);
std::string_view Workbook_Value_View(const TWorkbookValue& value, std::string& scratch);

// A date and time as the user's locale writes it: the short date, and the
// long time when the time of day is not midnight; a time alone (day 0) as
// the time only. Block files carry dates so in both directions.
std::string Date_Time_Local_Text(double value);
