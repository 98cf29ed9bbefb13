#pragma once

#include <any>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import_export/import_layer/import_refusal.h"

class TDbValue;

// What a reader makes of a file before anything in it is interpreted:
// groups of rows of raw cells, every row with its line in the file and every
// cell with its column. A group is what the format calls a block, a
// worksheet or a table. A cell is the text the file holds, with the blanks
// at its ends removed; a workbook's number, date and Boolean cells also keep
// their typed value. Nothing here knows a field's type: reading a cell as a
// number, a date or a name is the validation's (row_validation.h), which
// then names the cell by the place these types give it.

enum class TRawKind : std::uint8_t { Text, Number, Boolean, DateTime };

class TRawRow {
 public:
  explicit TRawRow(int line = 0) : Line(line) {}

  // The line of a text file, or the row of a worksheet, counted from 1.
  int Line = 0;

  std::size_t Size() const { return m_cells.size(); }
  std::string_view Text(std::size_t cell) const;
  TRawKind Kind(std::size_t cell) const { return m_cells[cell].Kind; }
  // The value of a Number, Boolean (1 or 0) or DateTime (day number) cell.
  double Number(std::size_t cell) const { return m_cells[cell].Number; }
  bool Empty(std::size_t cell) const { return m_cells[cell].Size == 0 && m_cells[cell].Kind == TRawKind::Text; }

  void Add(std::string_view text) { Add(TRawKind::Text, 0, text); }
  // A cell whose column in the line the reader knows (a fixed-width line, a
  // line of values of varying width), counted from 1: messages name it by
  // that column rather than by its place among the row's cells.
  void Add_At(std::string_view text, int column) {
    Add(text);
    m_cells.back().Column = static_cast<std::uint32_t>(std::max(column, 0));
  }
  // The column Add_At gave; 0 when the reader gave none.
  int Column(std::size_t cell) const { return static_cast<int>(m_cells[cell].Column); }
  // A typed cell with the text a reader shows for it.
  void Add(TRawKind kind, double number, std::string_view text);
  // Room for that many cells and bytes of their texts, for a reader that
  // knows a row's width before it adds the cells: one allocation each
  // instead of the doublings on the way.
  void Reserve(std::size_t cells, std::size_t text_bytes) {
    m_cells.reserve(cells);
    m_text.reserve(text_bytes);
  }
  // The bytes of all the row's cell texts.
  std::size_t Text_Bytes() const { return m_text.size(); }
  // Drops the empty cells at the end of the row: a worksheet's used range is
  // as wide as its widest row.
  void Trim_Empty_End();

 private:
  // The cells' texts are kept one after the other in one string, so that a
  // row costs one allocation however many cells it has.
  struct TSpan {
    std::uint32_t Begin = 0, Size = 0, Column = 0;
    TRawKind Kind = TRawKind::Text;
    double Number = 0;
  };
  std::string m_text;
  std::vector<TSpan> m_cells;
};

struct TRawGroup {
  // As the file names it: a block's tag, a worksheet's name; "untitled" for
  // a text file without tags.
  std::string Name;
  // What kind of group it is where the format says so beside its name (a
  // data file's section keyword, "HISTOGRAM", beside its title "Gold").
  std::string Kind;
  // The line of a block's opening tag; 0 for a worksheet.
  int Line = 0;
  // The file's column of the first cell, from 1 (a worksheet's used range
  // may begin right of column A).
  int First_Column = 1;
  // Cells are named as a spreadsheet names them ("cell F12").
  bool Worksheet = false;
  // The rows are a table's records, each line its record's number (a dBase
  // table): places say "record 12, field DEPTH".
  bool Records = false;
  // The file the group's rows are in when it is not the import's own (the
  // tops list beside a well list); empty: the import's file.
  std::string File;
  // The column titles, and the line they are on; empty when the file has none.
  std::vector<std::string> Titles;
  int Titles_Line = 0;
  std::vector<TRawRow> Rows;
};

struct TRawFile {
  std::string File;
  std::vector<TRawGroup> Groups;
  // What a format's reader made beyond the rows, for the import of that
  // format (the vendor files' wells and their records); empty for most.
  std::any Reader_Result;
};

// The file's name without its folder, as every message of an import names it.
std::string Import_File_Name(const std::string& file);
// Where a row or a cell is, as messages say it: "blocks.txt, line 12",
// "blocks.txt, line 12, column 6 (Easting)"; in a workbook "wells.xlsx,
// sheet Location, row 3" and "wells.xlsx, sheet Location, cell F3 (Easting)".
std::string Row_Place(const TRawFile& file, const TRawGroup& group, int line);
std::string Cell_Place(const TRawFile& file, const TRawGroup& group, int line, std::size_t cell,
                       const std::string& caption);
// The same for a cell of a row, by the column its reader gave it when it did.
std::string Cell_Place(const TRawFile& file, const TRawGroup& group, const TRawRow& row, std::size_t cell,
                       const std::string& caption);
// Spreadsheet letters of a column counted from 1: 1 is A, 27 is AA.
std::string Column_Letters(int column);
// A value of a source database as a raw cell of `row`: numbers and booleans
// keep their value beside the text that shows it, dates read as ISO 8601,
// nothing as a blank cell.
void Add_Database_Cell(TRawRow& row, const TDbValue& value);
