/*
 * Moves datasheet columns out to a dBase table and table fields back into a datasheet. The export
 * starts from a field list guessed from the titles and the first data row, then makes one pass
 * over the rows and ends in a single save. The import reads the checked fields of the whole table
 * as text into a TRawFile, and only then hands them to the import layer, which validates them by
 * kind and fills the sheet. The order of the checked fields ties these two steps together: cell k
 * of a row belongs to column k of TDbfSheetTarget.
 */
#include "import_export/datasheet_exchange/datasheet_dbase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/legacy_code_page.h"
#include "platform/errors/ov_error.h"
#include "core/output_contents.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "core/loop_progress.h"
#include "datasheet/super_grid.h"
#include "import_export/import_layer/datasheet_target.h"
#include "shapefile/dbf_table.h"

namespace {

// The cast matters where char is signed: a byte above 127, as in UTF-8 text, would be negative,
// and std::isalpha is undefined for such values. The same holds for upper and for the digit test.
bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// An integer cell of the field list; a text that is none stops the export.
int integer_of(const std::string& text) { return Text_To_Integer_Strict(Trim_Text(text)); }

}  // namespace

const std::vector<std::string>& Dbf_Field_Type_Names() {
  static const std::vector<std::string> names = {"Character", "Numeric", "Date", "Boolean"};
  return names;
}

std::string Dbf_Field_Name(const std::string& title, int& field_name_number) {
  // The counter belongs to the caller and advances only here, so with a start of 1 two blank
  // titles become UNTITLED1 and UNTITLED2.
  if (title.empty()) return "UNTITLED" + std::to_string(field_name_number++);
  std::string name;
  std::size_t k = 0;
  if (is_letter(title[0])) {
    name += upper(title[0]);
    k = 1;
  } else {
    // k stays 0, so the first character is not lost but tested again by the loop: "2nd" becomes
    // "_2ND".
    name += '_';
  }
  // Characters that are not allowed are dropped without using up the limit of 10: "Au (g/t) 2020"
  // gives "AUG/T2020". Different titles can end as one name, as "Description 1" and "Description
  // 2" both give "DESCRIPTIO", so names must not serve as keys later.
  for (; k < title.size() && name.size() < 10; ++k) {
    const char c = upper(title[k]);
    if (is_letter(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '/' || c == '_') name += c;
  }
  return name;
}

std::vector<TDbfExportField> Default_Dbf_Export_Fields(const TSuperGrid& sheet) {
  std::int32_t last_column = 0, last_row = 0;
  sheet.Get_Used_Cols_Rows(last_column, last_row);
  std::vector<TDbfExportField> fields;
  int field_name_number = 1;
  const std::int32_t first = sheet.First_Data_Row();
  // Data columns begin at 2 and row 0 holds the titles. The type is judged from the first data row
  // alone, so later rows of another kind do not change the proposal.
  for (std::int32_t col = 2; col <= last_column; ++col) {
    TDbfExportField field;
    field.Column = col;
    field.Name = Dbf_Field_Name(sheet.Cells(col, 0), field_name_number);
    const std::string cell = Trim_Text(sheet.Cell(col, first));
    // A blank first cell tells nothing about the type, so the field keeps its numeric defaults and
    // is merely switched off. It stays in the list, where it can still be selected.
    if (cell.empty()) {
      field.Selected = false;
    } else {
      std::string plain = cell;
      // Commas are removed for this test only, so a cell such as "1,234.5" counts as a number and
      // leaves the field numeric.
      plain.erase(std::remove(plain.begin(), plain.end(), ','), plain.end());
      double value = 0;
      if (!Try_Text_To_Real(plain, value)) {
        field.Type = "Character";
        field.Length = "80";
        field.Decimals = "0";
      }
    }
    if (sheet.ColType(col) == ctColor) field.Decimals = "0";
    // A date column travels as dates when its first date has no time of
    // day, which a date field cannot hold.
    double date = 0;
    // -1 means that no date was tried; only a parse that sets 0 lets the test below pass. A date
    // cell that was just made Character 80 for not being a number is then turned into Date 8.
    int status = -1;
    if (!cell.empty() && sheet.ColType(col) == ctDate) Text_To_DateTime_Status(cell, date, status);
    if (status == 0 && date > 0 && date == std::floor(date)) {
      field.Type = "Date";
      field.Length = "8";
      field.Decimals = "0";
    }
    fields.push_back(field);
  }
  return fields;
}

void Dbf_Type_Defaults(const std::string& type, std::string& length, std::string& decimals) {
  // Only the first letter is looked at, in either case. An empty or unknown type reaches the
  // default branch and leaves both texts as they were.
  switch (type.empty() ? ' ' : upper(type[0])) {
    case 'B':
      length = "1";
      decimals = "0";
      break;
    case 'C':
      length = "80";
      decimals = "0";
      break;
    case 'D':
      length = "8";
      decimals = "0";
      break;
    case 'F':
    // Decimals are left alone here, so a change from Character to Numeric keeps the "0" that
    // Character had set.
    case 'N':
      length = "19";
      break;
    case 'M':
      length = "10";
      decimals = "0";
      break;
    default:
      break;
  }
}

std::string Dbf_Export_File_Problem(const std::string& file_name) {
  const std::filesystem::path path(file_name);
  std::string name = path.filename().string();
  // Cuts at the first dot to see whether a name stands before it: "a.dbf" leaves "a", while ".dbf"
  // leaves nothing and is refused. The cut text is used for this test only.
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot, 6);
  if (name.empty()) return "The DBF filename is not valid.";
  if (!Texts_Equal(path.extension().string(), ".dbf", false))
    return "The DBF filename is not valid, the file extension must be .dbf.";
  const std::filesystem::path folder = path.parent_path();
  std::error_code error;
  // A bare file name has no folder part and passes. The error_code overload makes a folder that
  // cannot be examined a problem text instead of an exception.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) return "The DBF output path is not valid.";
  return {};
}

// False comes back only when ask answers Abandon. The file name is not used before the final save,
// so leaving earlier, by an answer or by an exception, writes nothing to it.
bool Export_Datasheet_Dbf(TSuperGrid& sheet, const std::string& file_name, const std::vector<TDbfExportField>& fields,
                          const TDbfRowFailureAsk& ask) {
  Zardoz_Show_Line("   Adding fields to header...");
  TDbfWriter table;
  std::vector<const TDbfExportField*> selected;
  for (const TDbfExportField& field : fields) {
    if (!field.Selected) continue;
    char letter = field.Type.empty() ? ' ' : upper(field.Type[0]);
    // The list offers "Boolean", but the field type written for it is L, the letter the switch
    // over FieldType below expects.
    if (letter == 'B') letter = 'L';
    // Kept as bytes, as the table's descriptors hold them.
    const int length = integer_of(field.Length) & 0xFF;
    const int decimals = integer_of(field.Decimals) & 0xFF;
    table.AddFieldDef(field.Name, letter, length, decimals);
    // Grows in step with the field definitions, so selected[k] and table.Fields[k] describe the
    // same field. The pointers lead into the caller's list, which must not change during the
    // export.
    selected.push_back(&field);
  }

  Zardoz_Show_Line("   Writing records...");
  bool asking = true;
  std::int64_t records = 0;
  const std::int32_t first = sheet.First_Data_Row();
  TZardozLoopProgress progress(first, sheet.RowCount());
  for (std::int32_t row = first; row < sheet.RowCount(); ++row) {
    // Stands outside the try block, so a cancelled run ends the export and is not offered to ask
    // as a row that failed.
    progress.Step_Or_Abort(row);
    if (!sheet.RowEnabled(row)) continue;
    const bool has_value = std::any_of(selected.begin(), selected.end(), [&](const TDbfExportField* field) {
      return !Trim_Text(sheet.Cell(field->Column, row)).empty();
    });
    // Rows blank in all selected columns write no record, so record numbers can fall behind sheet
    // rows.
    if (!has_value) continue;
    try {
      table.Insert();
      for (std::size_t k = 0; k < selected.size(); ++k) {
        // Each column writes its own field, also when two of them clean to
        // one name: looked up by name, the second would overwrite the first.
        const int index = static_cast<int>(k);
        const TDbfField& def = table.Fields[k];
        const std::string cell(sheet.Cell(selected[k]->Column, row));
        // A blank cell leaves its field blank rather than inventing a 0, a
        // False or a date.
        if (Trim_Text(cell).empty()) continue;
        switch (def.FieldType) {
          case 'L':
            table.WriteBoolean(index, Text_Is_True(cell));
            break;
          case 'C':
            table.WriteString(index, cell);
            break;
          case 'D':
            table.WriteDate(index, Text_To_DateTime_Def(cell, 0));
            break;
          case 'F':
          case 'N':
            table.WriteNumber(index, Text_To_Real_Def(cell, 0));
            break;
          default:
            break;
        }
      }
      table.Post();
      // Counted only after Post has succeeded, so rows that failed do not keep the table from
      // being treated as empty.
      ++records;
    } catch (const EOvError& error) {
      // Without a callback, or after Skip_All, a failing row is passed over silently and the loop
      // goes on.
      if (!asking || !ask) continue;
      switch (ask(row, error.what())) {
        case TDbfRowFailure::Abandon:
          return false;
        case TDbfRowFailure::Skip:
          break;
        case TDbfRowFailure::Skip_All:
          asking = false;
          break;
      }
    }
  }
  // A table of field definitions alone would replace one of records.
  if (records == 0) {
    Report_No_Data("no switched-on datasheet row holds a value of the chosen columns");
    return true;
  }
  table.Save(file_name);
  return true;
}

std::vector<TDbfImportField> Dbf_Import_Fields(const TDbfReader& table) {
  std::vector<TDbfImportField> fields;
  for (const TDbfField& field : table.Fields)
    if (field.FieldType != 'M') fields.push_back({field.FieldName, field.FieldType, field.FieldLen, field.FieldDec, true});
  return fields;
}

// A field's value as the layer reads it: its kind from the field's type, its
// text as the table reader gives it (numbers and dates in the user's
// locale), or the bytes of a field that reader cannot read (a number that is
// none, a date that is no day, a logical that is neither), which the
// validation then refuses with its record and field.
TValueKind Dbf_Field_Kind(char type) {
  switch (type) {
    case 'N':
    case 'F':
      return TValueKind::Real;
    case 'D':
      return TValueKind::DateTime;
    case 'L':
      return TValueKind::Boolean;
    default:
      return TValueKind::Text;
  }
}

std::string Dbf_Field_Cell(const TDbfReader& table, int index) {
  // Fetched first because both fallbacks need it. The reader may show an unreadable value in two
  // ways, by an empty text beside bytes that are not empty or by EConvertError, and both must
  // return the bytes; a blank would pass as a missing value.
  const std::string raw = table.Field_Text(index);
  try {
    const std::string text = table.AsString(index);
    // A logical never set is blank or "?".
    if (text.empty() && !raw.empty() && raw != "?") return raw;
    return text;
  } catch (const EConvertError&) {
    return raw;
  }
}

namespace {

// The records not marked deleted as rows, the record's number their line.
TRawFile read_records(TDbfReader& table, const std::vector<const TDbfImportField*>& checked) {
  TRawFile raw;
  raw.File = table.Filename();
  TRawGroup& group = raw.Groups.emplace_back();
  group.Name = Import_File_Name(table.Filename());
  group.Records = true;
  std::vector<int> index;
  for (const TDbfImportField* field : checked) {
    group.Titles.push_back(field->Name);
    int found = -1;
    // Table names are converted to UTF-8 before the comparison. A checked field that the table
    // lacks refuses the file before a record is read.
    for (int k = 0; k < table.FieldCount() && found < 0; ++k)
      if (Texts_Equal(Legacy_To_Utf8(table.Fields[static_cast<std::size_t>(k)].FieldName), field->Name, false))
        found = k;
    if (found < 0) Refuse_File(table.Filename(), "it has no field " + field->Name);
    index.push_back(found);
  }
  const std::int32_t records = table.RecordCount();
  group.Rows.reserve(static_cast<std::size_t>(std::max(records, 0)));
  table.First();
  for (std::int32_t done = 0; !table.Eof(); ++done, table.Next()) {
    // True at records 0, 1024, 2048 and so on, which keeps the cost of progress and cancel checks
    // low. The total passed is at least 1 even for an empty table.
    if ((done & 1023) == 0) {
      if (Zardoz_Cancelled) throw EZardozAbort();
      Zardoz_Progress(done, std::max(records, 1));
    }
    if (table.Deleted()) continue;
    // Rows keep the table's own record numbers: if record 2 of 3 is deleted, the two rows carry 1
    // and 3, so a refusal points to the right record.
    TRawRow& row = group.Rows.emplace_back(table.RecNo());
    for (const int k : index) row.Add(Dbf_Field_Cell(table, k));
  }
  return raw;
}

// Each checked field a column of its own: dates a DATE column, so that a
// sheet exported with its dates comes back with them, the rest text.
class TDbfSheetTarget : public TDatasheetTarget {
 public:
  // Keeps a reference to the list, not a copy, so the list must outlive the target.
  TDbfSheetTarget(TSuperGrid& sheet, const std::vector<const TDbfImportField*>& checked)
      : TDatasheetTarget(sheet), m_checked(checked) {}
  bool Sheet_Columns(const TRawFile&, const TRawGroup&, std::vector<TSheetColumn>& columns) override {
    for (std::size_t k = 0; k < m_checked.size(); ++k) {
      TSheetColumn& column = columns.emplace_back();
      column.Title = m_checked[k]->Name;
      column.Type = m_checked[k]->Type == 'D' ? ctDate : ctText;
      column.Field.Kind = Dbf_Field_Kind(m_checked[k]->Type);
      // Must match the order in which read_records adds cells, since both walk the same checked
      // list.
      column.Field.Cell = static_cast<int>(k);
    }
    return true;
  }

 private:
  const std::vector<const TDbfImportField*>& m_checked;
};

}  // namespace

// Reading fills only a TRawFile, so a refusal or a cancel during it returns -1 before the sheet
// has been touched. Column widths and Optimize follow only once the rows are in.
std::int32_t Import_Datasheet_Dbf(TSuperGrid& sheet, TDbfReader& table, const std::vector<TDbfImportField>& fields) {
  std::vector<const TDbfImportField*> checked;
  for (const TDbfImportField& field : fields)
    if (field.Checked) checked.push_back(&field);
  const std::string& file = table.Filename();
  TImportReport report(file);
  if (checked.empty()) {
    const TSheetImportLog log;
    report.Nothing_Imported(Import_File_Name(file) + ": no field is chosen");
    return -1;
  }
  Zardoz_Show_Line("Importing data to datasheet...");
  TDbfSheetTarget target(sheet, checked);
  TImportOptions options;
  // Dbf_Field_Cell gives numbers in the user's locale, so the validation has to read them with the
  // same separator; otherwise "3,5" from a comma locale would be misread.
  options.Notation.Decimal_Separator = Local_Format_Settings().DecimalSeparator;
  TRawFile raw;
  TImportOutcome outcome;
  {
    const TSheetImportLog log;
    try {
      raw = read_records(table, checked);
    } catch (const EImportFault& fault) {
      report.Nothing_Imported(fault.Reason());
      return -1;
    } catch (const EZardozAbort&) {
      report.Nothing_Imported("The import of " + Import_File_Name(file) + " was cancelled.");
      return -1;
    }
    outcome = Import_Into_Sheet(raw, target, options, report);
  }
  if (!outcome.Imported) return -1;
  for (std::int32_t col = 2; col < sheet.ColCount(); ++col) sheet.Set_ColWidths(col, 20);
  sheet.Optimize();
  return target.Rows_Written();
}
