#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "import_export/import_layer/import_rows.h"

class TDbConnection;
struct TFormatSettings;

// The one step between a reader and the database: every cell an import
// takes is read by the type of the field it fills, in the file's own
// notation, and a cell that does not read is refused, never turned into a
// 0, a neighbour's value or a default. A row with a refused cell is a bad
// row; the import run (import_run.h) decides what a bad row does to the file.

enum class TValueKind { Text, Real, Integer, Boolean, DateTime };

// One value an import takes from a row.
struct TFieldRule {
  // What messages call the field ("Easting", "Depth1").
  std::string Caption;
  TValueKind Kind = TValueKind::Text;
  // A blank cell (or one holding a null marker) is refused; otherwise it
  // reads as no value.
  bool Required = false;
  // The row's cell the field is read from, counted from 0; -1 when the file
  // has none for it (the field then has no value).
  int Cell = -1;
  // Text: the characters the database column holds; a longer text is
  // refused rather than cut. 0: any length.
  std::size_t Max_Length = 0;
  // The field is the base depth of an interval whose top is the field this
  // many places before it in the same rules; 0: no interval's base. A row
  // whose base lies above its top is refused naming both depths: storing it
  // inverted, or swapping the two, would hide a mistake in the file.
  std::size_t Interval_Top_Before = 0;
  // The interval's depths are compared by their size: a format that writes
  // depths below ground as negative numbers as well as positive ones.
  bool Absolute_Depths = false;
};
using TRowRules = std::vector<TFieldRule>;

// The base field of an interval whose top is `top_before` fields earlier.
inline TFieldRule Interval_Base(TFieldRule base, std::size_t top_before = 1, bool absolute_depths = false) {
  base.Interval_Top_Before = top_before;
  base.Absolute_Depths = absolute_depths;
  return base;
}

// The fields of the project database's tables as the schema declares them:
// the kind from the column's type, Required when the column is NOT NULL
// without a default, the length of a sized text. The columns of a table are
// read once per instance.
class TSchemaFields {
 public:
  explicit TSchemaFields(TDbConnection& connection) : m_connection(connection) {}
  // Raises EOvError when the table has no such column.
  TFieldRule Field(const std::string& table, const std::string& column, const std::string& caption = {},
                   int cell = -1);
  bool Has_Column(const std::string& table, const std::string& column);

 private:
  struct TColumn {
    std::string Name;
    TValueKind Kind;
    bool Required;
    std::size_t Size;
  };
  const std::vector<TColumn>& Columns(const std::string& table);
  TDbConnection& m_connection;
  std::map<std::string, std::vector<TColumn>> m_tables;
};

// How the file writes its values.
struct TImportNotation {
  std::string Decimal_Separator = ".";
  // Texts that stand for "no value" (a logging program's -999.25 or NULL),
  // compared ignoring case; a blank cell always does.
  std::vector<std::string> Null_Markers;
  // How dates are written; null: as the user's locale writes them, which is
  // how the program's own exports write them.
  const TFormatSettings* Dates = nullptr;
};

// A field of a row as read: no value, or its number (Real, Integer, Boolean
// as 1 or 0, DateTime as a day number) or its text (a view of the row's cell).
struct TFieldValue {
  bool Null = true;
  double Number = 0;
  std::string_view Text;
};

// Why one cell was refused.
struct TCellRefusal {
  std::size_t Field = 0;  // index in the rules
  std::string Value;      // the cell's text
  std::string Reason;     // "is not a number (the decimal separator is \".\")"
};

// Reads every field of the rules from the row into `values` (one per field).
// False when a cell was refused; each refused cell is added to `refusals`
// (when given), not only the first.
bool Read_Row(const TRawRow& row, const TRowRules& rules, const TImportNotation& notation,
              std::vector<TFieldValue>& values, std::vector<TCellRefusal>* refusals);

// One cell read as a field of those rules; false with the reason when it
// cannot be (Required blank, not a number ...).
bool Read_Cell(const TRawRow& row, const TFieldRule& field, const TImportNotation& notation, TFieldValue& value,
               std::string& reason);

// The line a bad row gets in the import's messages: its place, then each
// refused cell's column, caption, text and reason.
std::string Bad_Row_Text(const TRawFile& file, const TRawGroup& group, const TRawRow& row, const TRowRules& rules,
                         const std::vector<TCellRefusal>& refusals);
