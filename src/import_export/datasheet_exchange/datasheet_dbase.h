#pragma once

#include <functional>
#include <string>
#include <vector>

#include "import_export/import_layer/row_validation.h"

class TDbfReader;
class TSuperGrid;

// The datasheet to and from dBase III tables (.dbf): chosen data columns
// written as typed fields, and chosen fields of a table read into a fresh
// sheet as text.

// One row of the export's field list, as the user edits it: the type is one
// of "Character", "Numeric", "Date", "Boolean" (only its first letter
// counts), length and decimals are texts that must hold integers.
struct TDbfExportField {
  std::int32_t Column = 0;  // the datasheet column
  bool Selected = true;
  std::string Name;
  std::string Type = "Numeric";
  std::string Length = "19";
  std::string Decimals = "11";
};

// The type names the export offers.
const std::vector<std::string>& Dbf_Field_Type_Names();

// A field name for a column title: upper case, a letter or "_" first, then
// letters, digits, "-", "/" and "_", at most 10 characters; an empty title
// gives "UNTITLED" + the next number.
std::string Dbf_Field_Name(const std::string& title, int& field_name_number);

// The field list the export starts with: every data column up to the last
// used one, numeric 19.11, character 80 when the first data cell is no number,
// unselected when it is blank; a COLOR column gets no decimals, and a DATE
// column whose first cell is a date without a time of day is a date field.
std::vector<TDbfExportField> Default_Dbf_Export_Fields(const TSuperGrid& sheet);

// The length and decimals a field takes when its type is changed to
// `type` (by its first letter; numeric keeps its decimals).
void Dbf_Type_Defaults(const std::string& type, std::string& length, std::string& decimals);

// Why the file cannot take the export ("The DBF filename is not valid." and
// the others), or empty.
std::string Dbf_Export_File_Problem(const std::string& file_name);

// Asked when a row cannot be written: Yes abandons the export (nothing is
// saved), No skips the row, No to All skips it and every later failing row.
enum class TDbfRowFailure { Abandon, Skip, Skip_All };
using TDbfRowFailureAsk = std::function<TDbfRowFailure(std::int32_t grid_row, const std::string& message)>;

// Writes the selected columns of every switched-on row that has a selected
// cell which is not blank. The table replaces the file in one step; an
// abandoned export leaves the file as it was. Raises EOvError for a length
// or decimals that is no integer and for a type the writer rejects. True
// when the table was saved.
bool Export_Datasheet_Dbf(TSuperGrid& sheet, const std::string& file_name, const std::vector<TDbfExportField>& fields,
                          const TDbfRowFailureAsk& ask);

// One field of a table offered for import.
struct TDbfImportField {
  std::string Name;
  char Type = 'C';
  int Length = 0;
  int Decimals = 0;
  bool Checked = true;
};

// How the import reads a field of that dBase type: numbers for N and F,
// dates for D, true or false for L, text for the rest.
TValueKind Dbf_Field_Kind(char type);
// The open table's field of the current record as the import reads it: the
// reader's text (numbers and dates in the user's locale), or the field's own
// bytes when the reader cannot read them, so that the refusal shows them.
std::string Dbf_Field_Cell(const TDbfReader& table, int index);

// The table's fields but memos, in file order, all checked.
std::vector<TDbfImportField> Dbf_Import_Fields(const TDbfReader& table);

// Replaces the sheet by the checked fields of the open table's records,
// through the import layer: columns from 2 titled by field, DATE for date
// fields and TEXT for the others, one row per record not marked deleted,
// each field read by its type (a numeric field that holds no number, a date
// that is no day, a logical that is neither refuses the table with its
// record and field). The sheet becomes untitled; the number of rows
// written. -1, with the refusal reported (on screen, on a script's stderr
// and in ImportError.log) and the sheet as it was, when the table is
// refused, holds no record, or the import is cancelled.
std::int32_t Import_Datasheet_Dbf(TSuperGrid& sheet, TDbfReader& table, const std::vector<TDbfImportField>& fields);
