#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/errors/ov_error.h"
#include "import_export/exchange/workbook_reader.h"

// One block of the block exchange format as a reader hands it over: the
// block's key, the name found in the file, its column titles and its rows of
// text fields. Readers reuse one block: every NextBlock clears it first, so
// a caller copies what it needs before the next call.
// The line without blanks and control characters at its ends, except that
// delimiters at its start (and the blanks between them) stay.
std::string Trim_Keeping_Leading_Delimiters(std::string_view line, std::string_view delimiter);

class TInputBlock {
 public:
  TInputBlock();
  virtual ~TInputBlock() = default;
  TInputBlock(const TInputBlock&) = delete;
  TInputBlock& operator=(const TInputBlock&) = delete;

  // Empties the titles, the rows, Title and Name; the capacity returns to
  // its start. hasColTitles and LineWidth stay.
  virtual void Clear();

  // The index of the first column title equal to `title` (A-Z folded);
  // raises EOvError "The column '<title>' was not found in input block".
  int ColumnByName(const std::string& title) const;

  // Adds one text line: the title line while the block has no titles and
  // hasColTitles is set, else a row of fields cut at the delimiter.
  void AddDelimString(const std::string& line, std::string_view delimiter);
  // Adds a worksheet's used range: the first row gives the titles while the
  // block has none and hasColTitles is set; the others are rows.
  void AddVarArray(const TWorkbookRange& range);
  // What AddVarArray of the sheet's range leaves in the titles, ColCount
  // and LineWidth, without the rows: for a caller that only looks at the
  // block's columns, which then needs no range laid out.
  void AddVarArrayTitles(const TWorkbookValues& values);

  int LineCount() const { return fLineCount; }
  int LineWidth() const { return fLineWidth; }
  // Widens every row (never narrows); fields beyond a row's own are empty.
  void SetLineWidth(int width);
  int Capacity() const { return fCapacity; }
  // The field `column` of row `row`; empty beyond the row's fields.
  const std::string& Cell(int row, int column) const;

  std::string Title;  // the block's key in the system
  std::string Name;   // the tag name found in a text file
  std::vector<std::string> ColTitles;
  // The rows, LineCount of them. A row keeps only the fields it was given;
  // Cell reads the fields up to LineWidth, those beyond a row's own empty,
  // so a wide block does not hold empty texts for every short row.
  std::vector<std::vector<std::string>> Lines;
  int ColCount = 0;
  bool hasColTitles = true;

 protected:
  // A new empty row at the end; readers of other formats fill it themselves.
  std::vector<std::string>& append_row();

 private:
  void grow();
  // The titles from the range's row `row`, when the block still wants them;
  // whether that row was taken as the titles.
  bool take_titles(const TWorkbookRange& range, int row);
  // The titles from the texts of a title row's cells, an empty one named
  // after its place in the row.
  void set_titles(std::vector<std::string> texts);

  int fLineCount = 0;
  int fLineWidth = 25;
  int fCapacity = 8;
};
