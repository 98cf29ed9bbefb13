/*
 * Builds the system database from tab-separated text files, one per table. The list in schemas()
 * drives everything: which files are read, the CREATE TABLE statements, the columns a file may
 * name and how its texts become values. Build_System_Database lets build() work on a temporary
 * file and renames it into place only after success. Inside build() all text files are parsed
 * before the database is created, and the tables are then filled in one transaction. Errors travel
 * up as exceptions and turn into a false result and a message at the outermost function.
 */
#include "graphics_tables/system_tables.h"

#include <unistd.h>
#include <charconv>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/db/db_connection.h"
#include "platform/run_journal.h"

namespace fs = std::filesystem;

namespace {

// Selects both the SQL type in create_statement and the parsing in value_of. Counter is the
// primary key there, but its values are parsed like those of Integer.
enum class TColumnKind { Counter, Integer, Real, Text };

struct TColumn {
  const char* name;
  TColumnKind kind;
  int size;  // texts only
};

struct TTableSchema {
  const char* name;
  std::vector<TColumn> columns;
};

// The list is made on the first call and lives until the program ends, so the TTableSchema and
// TColumn pointers kept by build and fill_table stay valid. Its order is also the order in which
// tables are created and named.
const std::vector<TTableSchema>& schemas() {
  static const std::vector<TTableSchema> tables{
      {"ColorNames",
       {{"Id", TColumnKind::Counter, 0},
        {"Caption", TColumnKind::Text, 60},
        {"Color", TColumnKind::Integer, 0},
        {"ColorSystem", TColumnKind::Integer, 0}}},
      {"DlgAttributes",
       {{"Id", TColumnKind::Counter, 0},
        {"Major", TColumnKind::Integer, 0},
        {"MinorMin", TColumnKind::Integer, 0},
        {"MinorMax", TColumnKind::Integer, 0},
        {"LineColor", TColumnKind::Integer, 0},
        {"LineStyle", TColumnKind::Integer, 0},
        {"LineWidth", TColumnKind::Integer, 0},
        {"Description", TColumnKind::Text, 255}}},
      {"WellStatus",
       {{"Id", TColumnKind::Counter, 0},
        {"Term", TColumnKind::Text, 60},
        {"Comments", TColumnKind::Text, 255},
        {"SymbolTypeId", TColumnKind::Integer, 0},
        {"Color", TColumnKind::Integer, 0}}},
      {"LandGrid",
       {{"Id", TColumnKind::Counter, 0},
        {"Meridian", TColumnKind::Integer, 0},
        {"Range", TColumnKind::Text, 25},
        {"Township", TColumnKind::Text, 25},
        {"Section", TColumnKind::Integer, 0},
        {"SWLongitude", TColumnKind::Real, 0},
        {"SWLatitude", TColumnKind::Real, 0},
        {"NWLongitude", TColumnKind::Real, 0},
        {"NWLatitude", TColumnKind::Real, 0},
        {"NELongitude", TColumnKind::Real, 0},
        {"NELatitude", TColumnKind::Real, 0},
        {"SELongitude", TColumnKind::Real, 0},
        {"SELatitude", TColumnKind::Real, 0},
        {"Acreage", TColumnKind::Real, 0},
        {"Points", TColumnKind::Integer, 0},
        {"PointStream", TColumnKind::Text, 255},
        {"Range_num", TColumnKind::Integer, 0},
        {"Township_num", TColumnKind::Integer, 0}}},
      {"RockDensity",
       {{"Id", TColumnKind::Counter, 0}, {"RockType", TColumnKind::Text, 255}, {"GPerCuCm", TColumnKind::Real, 0}}},
  };
  return tables;
}

// RockDensity, for example, gives "CREATE TABLE [RockDensity] ([Id] COUNTER PRIMARY KEY,
// [RockType] TEXT(255), [GPerCuCm] DOUBLE)".
std::string create_statement(const TTableSchema& table) {
  std::string sql = "CREATE TABLE [" + std::string(table.name) + "] (";
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const TColumn& column = table.columns[i];
    if (i > 0) sql += ", ";
    sql += "[" + std::string(column.name) + "] ";
    switch (column.kind) {
      case TColumnKind::Counter:
        sql += "COUNTER PRIMARY KEY";
        break;
      case TColumnKind::Integer:
        sql += "LONG";
        break;
      case TColumnKind::Real:
        sql += "DOUBLE";
        break;
      case TColumnKind::Text:
        sql += "TEXT(" + std::to_string(column.size) + ")";
        break;
    }
  }
  return sql + ")";
}

// Null when the table has no such column; otherwise a pointer into the static schema list.
const TColumn* find_column(const TTableSchema& table, const std::string& name) {
  for (const TColumn& column : table.columns)
    if (Texts_Equal(column.name, name, false)) return &column;
  return nullptr;
}

// Accepts exactly "#" and six hexadecimal digits and leaves value alone otherwise. "#FF8000" gives
// 255 + 128 * 256 = 33023.
bool parse_hex_color(const std::string& text, std::int64_t& value) {
  if (text.size() != 7 || text[0] != '#') return false;
  unsigned rgb = 0;
  const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), rgb, 16);
  // from_chars stops at the first character that is no digit, so the end must be checked too:
  // "#12G456" would otherwise pass as 12 hexadecimal.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  // "#RRGGBB" reads red first; the packed colour keeps red in the low byte.
  value = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  return true;
}

// Turns one field into a database value; where is the place in the file that opens the error
// message.
TDbValue value_of(const TColumn& column, const std::string& text, const std::string& where) {
  // An empty field means NULL in every kind of column, texts included.
  if (text.empty()) return TDbValue::Null();
  const char* first = text.data();
  const char* last = text.data() + text.size();
  switch (column.kind) {
    case TColumnKind::Counter:
    case TColumnKind::Integer: {
      std::int64_t value = 0;
      // The "#" form is accepted in any integer column, not just in those that hold colours.
      if (parse_hex_color(text, value)) return TDbValue::Integer(value);
      const auto [end, error] = std::from_chars(first, last, value);
      // The whole field has to be consumed: "12a" stops at the "a" and ends in the error below, as
      // does a number too large for 64 bits. from_chars also ignores the locale, so a Real always
      // needs a decimal point.
      if (error == std::errc() && end == last) return TDbValue::Integer(value);
      break;
    }
    case TColumnKind::Real: {
      double value = 0;
      const auto [end, error] = std::from_chars(first, last, value);
      if (error == std::errc() && end == last) return TDbValue::Real(value);
      break;
    }
    case TColumnKind::Text:
      return TDbValue::Text(text);
  }
  throw EOvError(where + ": \"" + text + "\" is no value for the column " + column.name + ".");
}

// A file may name its columns in any order and leave some out; the statement lists only those it
// names. Each row must have one field per column, which Read_System_Text_Table has already
// enforced, so the indexing below stays in range.
void fill_table(TDbConnection& db, const TTableSchema& schema, const TSystemTextTable& table,
                const std::string& file_name) {
  std::vector<const TColumn*> columns;
  std::string names, markers;
  for (const std::string& name : table.Columns) {
    const TColumn* column = find_column(schema, name);
    if (!column) throw EOvError(file_name + ": the table " + schema.name + " has no column " + name + ".");
    if (!names.empty()) {
      names += ", ";
      markers += ", ";
    }
    names += "[" + std::string(column->name) + "]";
    // Numbered before the column is appended, so the first is :p0 and marker, column and field
    // share one index. Columns Caption and Color give "([Caption], [Color]) VALUES (:p0, :p1)".
    markers += ":p" + std::to_string(columns.size());
    columns.push_back(column);
  }
  const std::string insert = "INSERT INTO [" + std::string(schema.name) + "] (" + names + ") VALUES (" + markers + ")";
  for (std::size_t row = 0; row < table.Rows.size(); ++row) {
    TDbParams parameters;
    for (std::size_t i = 0; i < columns.size(); ++i)
      parameters.push_back({"p" + std::to_string(i),
                            value_of(*columns[i], table.Rows[row][i], file_name + ", row " + std::to_string(row + 1))});
    db.Execute(insert, parameters);
  }
}

// A line with n tabs gives n + 1 fields: "a", tab, tab, "b" becomes "a", "", "b", and a tab at the
// end adds an empty last field.
std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(Trim_Text(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Leaves a finished, closed database in file or throws; a partly made file is left for
// Build_System_Database to remove.
void build(const std::string& file, const std::string& tables_folder) {
  std::vector<std::pair<const TTableSchema*, TSystemTextTable>> tables;
  for (const TTableSchema& schema : schemas()) {
    const std::string text_file = (fs::path(tables_folder) / (std::string(schema.name) + ".txt")).string();
    // All files are read before the database is created, so a missing or malformed one stops the
    // build early.
    tables.emplace_back(&schema, Read_System_Text_Table(text_file, schema.name));
  }
  const std::string connection_string = System_Database_Connection_String(file);
  TDbConnection::Create_Database(connection_string);
  TDbConnection db;
  db.Open(connection_string);
  db.BeginTrans();
  try {
    for (const auto& [schema, table] : tables) {
      db.Execute(create_statement(*schema));
      fill_table(db, *schema, table, (fs::path(tables_folder) / (table.Name + ".txt")).string());
    }
    // Serves the search by Caption that Find_Color_Name makes; it is made after the rows, so the
    // inserts need not maintain it.
    db.Execute("CREATE INDEX [ColorNames_Caption] ON [ColorNames] ([Caption])");
    db.CommitTrans();
  } catch (...) {
    db.RollbackTrans();
    throw;
  }
  // Closed here so that the caller renames a file no connection still has open.
  db.Close();
}

}  // namespace

// The first line that is neither blank nor a comment names the columns, and each later one is a
// row. A file with only the heading is valid and gives a table without rows.
TSystemTextTable Read_System_Text_Table(const std::string& file_name, const std::string& table_name) {
  std::error_code ec;
  // The error_code form reports trouble as false instead of throwing, so a folder or an
  // unreachable path ends in this same message.
  if (!fs::is_regular_file(file_name, ec)) throw EOvError("The table file " + file_name + " does not exist.");
  TSystemTextTable table;
  table.Name = table_name;
  const std::vector<std::string> lines = Read_Text_File_Lines(file_name);
  for (std::size_t number = 0; number < lines.size(); ++number) {
    const std::string& line = lines[number];
    // The blank test must come first, because front() needs a non-empty line. A data row cannot
    // begin with "#" either, so a colour such as "#FF8000" has to stand in a later column.
    if (Trim_Text(line).empty() || line.front() == '#') continue;
    // The line is split untrimmed: trimming it first could drop tabs at its ends and with them the
    // empty fields they mark.
    std::vector<std::string> fields = split_tabs(line);
    if (table.Columns.empty()) {
      table.Columns = std::move(fields);
      continue;
    }
    if (fields.size() != table.Columns.size())
      throw EOvError(file_name + ", line " + std::to_string(number + 1) + ": " + std::to_string(fields.size()) +
                     " values for " + std::to_string(table.Columns.size()) + " columns.");
    table.Rows.push_back(std::move(fields));
  }
  if (table.Columns.empty()) throw EOvError("The table file " + file_name + " names no columns.");
  return table;
}

// Used both for building the database and for opening it later, so the two name the file in the
// same way.
std::string System_Database_Connection_String(const std::string& database_file) {
  // A ";" in the path would end the item; quoting keeps it whole.
  if (database_file.find(';') != std::string::npos && database_file.find('"') == std::string::npos)
    return "Provider=SQLite;Data Source=\"" + database_file + "\"";
  return "Provider=SQLite;Data Source=" + database_file;
}

// Derived once from schemas(), in the same order, so a table added there appears here without
// further change.
const std::vector<std::string>& System_Table_Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const TTableSchema& schema : schemas()) list.emplace_back(schema.name);
    return list;
  }();
  return names;
}

// The temporary file lies beside the target, so the rename stays within one folder and replaces
// the old database in one step; until then database_file is not touched. error_text is written
// only on failure.
bool Build_System_Database(const std::string& database_file, const std::string& tables_folder,
                           std::string& error_text) {
  // The process id keeps two program instances that build at the same moment from writing into one
  // file.
  const std::string building = database_file + ".building" + std::to_string(::getpid());
  std::error_code ec;
  // Removes a leftover of an earlier process that had the same id; finding none is no error.
  fs::remove(building, ec);
  try {
    build(building, tables_folder);
    fs::rename(building, database_file);
    platform::Flush_Folder_Of(fs::path(database_file).string());
    return true;
  } catch (const std::exception& error) {
    error_text = error.what();
    // Uses the error_code form so that a failing clean-up cannot throw and hide the message just
    // stored.
    fs::remove(building, ec);
    return false;
  }
}
