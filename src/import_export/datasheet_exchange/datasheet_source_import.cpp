/*
 * Copies one table of an ODBC source into the datasheet in three steps that share one connection.
 * Connect opens it, Open_Table builds and stores the SELECT statement with its field list and
 * record count, and Import runs the stored statement again to fill the sheet. Import therefore
 * needs an Open_Table on the same connection before it, and the field list it receives should come
 * from that call, since fields are matched to columns by name. The record count serves the
 * progress display alone; the copy ends when the cursor has no more rows.
 */
#include "import_export/datasheet_exchange/datasheet_source_import.h"

#include <algorithm>
#include <cctype>

#include "core/format_settings.h"
#include "core/general_real_text.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "core/db/db_backend.h"
#include "core/db/db_catalog.h"
#include "core/db/db_error.h"
#include "core/db/odbc_connection.h"

namespace {

// ASCII letters, digits and underscores pass in the default locale, but not a leading digit:
// "Wells_2" is plain, "2_Wells" and "Well Data" are not. The casts matter because the character
// tests are undefined for negative char values.
bool plain_identifier(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
  });
}

// Encloses the name; every closing delimiter inside is doubled, as SQL
// writes it, so the name cannot end the quoting early.
std::string enclosed(const std::string& name, const std::string& left, const std::string& right) {
  // With brackets, a]b becomes [a]]b]; an opening bracket inside the name stays single.
  std::string out = left;
  for (char c : name) {
    out += c;
    if (!right.empty() && c == right[0]) out += c;
  }
  return out + right;
}

std::string type_name(TDbFieldType type) {
  switch (type) {
    case TDbFieldType::ftString: return "String";
    case TDbFieldType::ftInteger: return "Integer";
    case TDbFieldType::ftBoolean: return "Boolean";
    case TDbFieldType::ftFloat: return "Float";
    case TDbFieldType::ftBCD: return "BCD";
    case TDbFieldType::ftDateTime: return "DateTime";
    case TDbFieldType::ftBlob: return "Blob";
    case TDbFieldType::ftMemo: return "Memo";
    case TDbFieldType::ftWideMemo: return "WideMemo";
    case TDbFieldType::ftUnknown: break;
  }
  return "Unknown";
}

// Texts, whole numbers and reals start checked; dates, logicals, decimals,
// memos and binary data do not.
bool checked_by_default(TDbFieldType type) {
  return type == TDbFieldType::ftString || type == TDbFieldType::ftInteger || type == TDbFieldType::ftFloat;
}

// Exactly one byte other than a blank; a longer text such as "[[" fails.
bool valid_delimiter(const std::string& text) { return text.size() == 1 && text != " "; }

// A value as the datasheet shows it: reals in the user's locale and in full
// (a northing of 3000000 not as 3e+06), the rest as the source gives it.
std::string cell_text(const TDbValue& value) {
  if (value.Kind() == TDbValueKind::Real) return Real_To_General_Text_Settings(value.AsFloat(), Local_Format_Settings());
  return value.AsString();
}

}  // namespace

std::string Delimited_Table_Name(const std::string& name, const std::string& left, const std::string& right,
                                 bool source_uses_brackets) {
  // A single blank on either side, or two empty texts, means that no delimiters are wanted.
  const bool delimit = left != " " && right != " " && !(left.empty() && right.empty());
  if (delimit && valid_delimiter(left) && valid_delimiter(right)) return enclosed(name, left, right);
  if (!delimit && plain_identifier(name)) return name;
  // Reached by a name that needs quoting though none was asked for, and by delimiters that fail
  // the check, such as one side empty: the source's own quotes replace them.
  return source_uses_brackets ? enclosed(name, "[", "]") : enclosed(name, "\"", "\"");
}

TSourceImport::TSourceImport() : cnImport(std::make_unique<TOdbcConnection>()) {}
// Defined here, where TOdbcConnection is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TSourceImport::~TSourceImport() = default;

void TSourceImport::Connect(const std::string& connection_string) {
  // The earlier connection is gone even when the new one then fails to open.
  cnImport->Close();
  cnImport->Open(connection_string);
}

bool TSourceImport::Connected() const { return cnImport->Connected(); }

std::string TSourceImport::Source_Text() const { return "Connected using: " + cnImport->Dbms_Name(); }

bool TSourceImport::Uses_Brackets() const { return Odbc_Source_Uses_Brackets(cnImport->Dbms_Name()); }

std::vector<std::string> TSourceImport::Tables() { return cnImport->Table_Names(); }

std::vector<TSourceField> TSourceImport::Open_Table(const std::string& table, const std::string& left,
                                                    const std::string& right) {
  const std::string name = Delimited_Table_Name(table, left, right, Uses_Brackets());
  m_statement = "SELECT " + name + ".* FROM " + name;
  std::vector<TSourceField> fields;
  try {
    std::unique_ptr<TDbCursor> cursor = cnImport->Query(m_statement);
    // SQLite has one text type, which its driver reports as a memo: there
    // it is the string type the list checks.
    const bool one_text_type = cnImport->Dbms_Name() == "SQLite";
    for (const TDbColumnDescription& column : cursor->Columns()) {
      TDbFieldType type = column.Type;
      // Changed before the field is listed, so that both the shown type name and the default check
      // follow the string type.
      if (one_text_type && (type == TDbFieldType::ftMemo || type == TDbFieldType::ftWideMemo))
        type = TDbFieldType::ftString;
      fields.push_back({column.Name, type_name(type), column.Size, checked_by_default(type)});
    }
    std::unique_ptr<TDbCursor> count = cnImport->Query("SELECT Count(*) FROM " + name);
    std::vector<TDbValue> row;
    m_records = count->Fetch(row) && !row.empty() ? row[0].AsInteger() : 0;
  } catch (const EDbError& error) {
    throw EDbError(std::string(error.what()) + "\n" + m_statement);
  }
  return fields;
}

bool TSourceImport::Import(TSuperGrid& sheet, const std::string& table, const std::vector<TSourceField>& fields) {
  std::vector<std::size_t> checked;
  for (std::size_t k = 0; k < fields.size(); ++k)
    if (fields[k].Checked) checked.push_back(k);
  if (checked.empty()) return false;
  const auto count = static_cast<std::int32_t>(checked.size());

  // Runs before the sheet is touched, so a statement the source refuses raises its error with the
  // old rows still in place.
  std::unique_ptr<TDbCursor> cursor = cnImport->Query(m_statement);
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    sheet.Set_Row(row, true);
    for (std::int32_t col = 2; col < sheet.ColCount(); ++col) sheet.Set_Cells(col, row, "");
  }
  // Fields start at column 2, after the two leading columns, and two spare columns follow: 3
  // fields give 7 columns, with the fields in 2 to 4.
  sheet.Set_ColCount(count + 4);
  for (std::int32_t col = 2; col < sheet.ColCount(); ++col) {
    sheet.Define_Column(col, "", ctText, Units_Undefined);
  }
  for (std::int32_t k = 0; k < count; ++k) {
    sheet.Set_Cells(k + 2, 0, fields[checked[static_cast<std::size_t>(k)]].Name);
    sheet.Set_Cells(k + 2, 1, "");
  }

  Zardoz_Show_Line("Importing " + table + " Values");
  // The fields' places in the statement's rows, by name.
  std::vector<std::size_t> places;
  for (std::size_t k : checked) {
    const auto& columns = cursor->Columns();
    // Stays one past the last column when no name matches; the bounds test in the copy loop then
    // leaves that field's cells unwritten.
    std::size_t place = columns.size();
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (columns[c].Name == fields[k].Name) {
        place = c;
        break;
      }
    places.push_back(place);
  }
  std::vector<TDbValue> values;
  std::int32_t row = sheet.First_Data_Row();
  std::int64_t done = 0;
  int shown = -1;
  // The flag is tested before each fetch, so a cancel falls between records and no row is left
  // half copied.
  while (!Zardoz_Cancelled && cursor->Fetch(values)) {
    if (row >= sheet.RowCount()) sheet.Set_RowCount(sheet.RowCount() + 10);
    for (std::int32_t k = 0; k < count; ++k) {
      const std::size_t place = places[static_cast<std::size_t>(k)];
      if (place < values.size() && !values[place].IsNull()) sheet.Set_Cells(k + 2, row, cell_text(values[place]));
    }
    ++row;
    ++done;
    // Capped at 100 because the table can gain records after the count. Of 250 records, the second
    // gives 0 and the third gives 1.
    const int percent = m_records > 0 ? static_cast<int>(std::min<std::int64_t>(done * 100 / m_records, 100)) : 0;
    // Starting from -1 lets the first record report even at 0 percent; after that the display is
    // called only when the whole percentage rises.
    if (percent > shown) {
      shown = percent;
      Zardoz_Progress(static_cast<double>(done), static_cast<double>(std::max<std::int64_t>(m_records, 1)));
    }
  }
  if (Zardoz_Cancelled) Zardoz_Show_Aborted();
  // Drops surplus rows left from the old sheet or from growing by tens, and keeps two spare rows
  // after the last record.
  sheet.Set_RowCount(row + 2);
  sheet.Optimize();
  sheet.Renew(true, true, 2, sheet.First_Data_Row(), true);
  return true;
}
