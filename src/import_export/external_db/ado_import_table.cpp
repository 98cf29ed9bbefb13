/*
 * Imports project tables from an external database through a connection string and a mapping
 * template. Run_Ado_Import_Template drives it: a TOclAdoImporter opens the source, turns the
 * template into a list of table importers, and hands them with its row source to Run_Table_Import.
 * The importer owns the connection and the borehole key; TOdbcRowSource holds only pointers to
 * them and builds the SELECT statements that read rows, columns and distinct values. The
 * connection and the name delimiters must be set before tables are added, and the Location table
 * comes first because the other tables are joined to it by the key it supplies. Units and datum of
 * the source go into the shared Coordinate_Converter.InDat, with the open project filling the
 * gaps. The slots for the overwrite question and the status display also live here, along with a
 * status display that works without a window.
 */
#include "import_export/external_db/ado_import_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "core/date_time.h"
#include "core/file_utilities.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/external_db/dict_table_fields.h"
#include "import_export/loader/load_dm.h"
#include "import_export/external_db/table_import_text.h"
#include "core/db/connection_string.h"
#include "core/db/db_command.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/db_query.h"
#include "core/db/db_row_inserter.h"
#include "core/db/odbc_connection.h"
#include "platform/text_lines.h"

namespace {

// Replaces the first "%s" only; a pattern without one comes back unchanged. "Table '%s'" with a =
// Wells gives "Table 'Wells'".
std::string format1(const char* pattern, const std::string& a) {
  std::string text = pattern;
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, a);
  return text;
}

// The first pass uses up the first "%s", so the second pass finds the next one: "%s in %s" with A
// and B gives "A in B".
std::string format2(const char* pattern, const std::string& a, const std::string& b) {
  return format1(format1(pattern, a).c_str(), b);
}

bool same(const std::string& a, const std::string& b) { return Texts_Equal(a, b, false); }

// The separator goes in only once some text has been gathered, so the first part has none before
// it, and an empty list gives an empty text.
std::string Join_Texts(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

std::string lower(std::string text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes above 127 are where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The slot is a static inside a function so that it exists from its first use. Code that runs
// during static initialisation can then fill or test it whatever the order in which source files
// are initialised.
TAskBoreholeOverwrite& overwrite_asker() {
  static TAskBoreholeOverwrite ask;
  return ask;
}

TDualStatusMaker& dual_status_maker() {
  static TDualStatusMaker maker;
  return maker;
}

// The registrations run as a side effect of initialising this constant. The lambdas look at the
// slots when they are called, not now, so a dialog installed later still counts. The second
// registration is made only if the first returns true.
[[maybe_unused]] const bool slots =
    Register_Window_Slot("Borehole Overwrite Options dialog", [] { return static_cast<bool>(overwrite_asker()); }) &&
    Register_Window_Slot("Import status dialog", [] { return static_cast<bool>(dual_status_maker()); });

// Scripts and runs without the window: the progress window carries the
// text and the overall percentage, and its Cancel stops the run.
class TZardozDualStatus : public IDualStatus {
 public:
  // There is no window to lay out or show here, so the three set-up calls do nothing and may come
  // in any order or be left out.
  void InitDlgSingle() override {}
  void InitDlgDouble() override {}
  void Show() override {}
  void UpdateStatus(int overall, int, const std::string& text, bool& cancelled) override {
    // A text equal to the last one is not shown again, while the percentage and the cancel flag
    // are handled on every call.
    if (text != m_text) {
      Zardoz_Show_Line(text.rfind("Progress: Importing", 0) == 0 ? m_table_line(text) : text);
      m_text = text;
    }
    Zardoz_Progress(overall, 100);
    // The flag is overwritten each time, with false as well as true, so whatever the caller had in
    // it before is lost.
    cancelled = Zardoz_Cancelled;
  }

 private:
  // One line per table in the log: the record counts change with every row.
  std::string m_table_line(const std::string& text) {
    // The part before ": record " identifies the table: "Progress: Importing Wells: record 12" has
    // the head "Progress: Importing Wells". A text without that mark is its own head.
    const size_t record = text.find(": record ");
    const std::string head = record == std::string::npos ? text : text.substr(0, record);
    if (head == m_head) return text;
    m_head = head;
    return head + " ...";
  }
  std::string m_text, m_head;
};

}  // namespace

void Set_Ask_Borehole_Overwrite(TAskBoreholeOverwrite ask) { overwrite_asker() = std::move(ask); }
const TAskBoreholeOverwrite& Borehole_Overwrite_Asker() { return overwrite_asker(); }

// Returns true once the project has a linear unit. When it has none, the handler that runs before
// a location is inserted is called to get one, and the unit is then read again, since that
// handler's outcome is judged by the unit alone. Without an open project the answer is false and
// nothing is reported.
bool Ensure_Project_Z_Units() {
  if (!dm) return false;
  if (dm->ZUnits() != Units_Undefined) return true;
  try {
    TDbQuery none(dm->ADOConnection1);
    // The query is only an argument the handler requires; nothing is run on it here. An abort
    // raised by the handler is swallowed, so that it ends in the message below; other exceptions
    // pass to the caller.
    dm->qLocNamesBeforeInsert(none);
  } catch (const EZardozAbort&) {
  }
  if (dm->ZUnits() != Units_Undefined) return true;
  Report_Run_Error("Error", "The project must have a value for linear value's units to continue");
  return false;
}
void Set_Dual_Status_Maker(TDualStatusMaker maker) { dual_status_maker() = std::move(maker); }

// The installed maker is used only outside batch mode; a batch run gets the display without a
// window even when a maker is set. The caller owns the result.
std::unique_ptr<IDualStatus> Make_Dual_Status() {
  if (dual_status_maker() && !Zardoz_Get_Batch_Mode()) return dual_status_maker()();
  return std::make_unique<TZardozDualStatus>();
}

// =====================================================================================
// TOdbcRowSource
// =====================================================================================

namespace {

// The signature is 16 bytes long including its closing zero byte, so the length is given
// explicitly; a view made from the bare literal would stop before the zero. A head shorter than 16
// bytes does not match.
bool sqlite_head(std::string_view head) { return head.substr(0, 16) == std::string_view("SQLite format 3\0", 16); }

// Every table of the file as a group of records, its columns the titles;
// the file is opened read-only by the program's own engine.
TRawFile read_source_database(const std::string& file, const TReadOptions&) {
  TOdbcConnection connection;
  try {
    connection.Open("Provider=SQLite;Data Source=" + file);
  } catch (const EDbError& error) {
    Refuse_File(file, std::string("the database cannot be opened: ") + error.what());
  }
  TRawFile raw;
  raw.File = file;
  for (const std::string& table : connection.Table_Names()) {
    TRawGroup& group = raw.Groups.emplace_back();
    group.Name = table;
    group.Records = true;
    std::string quoted = "\"";
    // A quote inside a table name is doubled, as SQL requires within a quoted identifier: a"b
    // becomes "a""b".
    for (const char c : table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    const std::unique_ptr<TDbCursor> rows = connection.Query("SELECT * FROM " + quoted + "\"");
    for (const TDbColumnDescription& column : rows->Columns()) group.Titles.push_back(column.Name);
    std::vector<TDbValue> values;
    // Records are numbered from 1 and start again for each table.
    for (int record = 1; rows->Fetch(values); ++record) {
      TRawRow& row = group.Rows.emplace_back(record);
      for (const TDbValue& value : values) Add_Database_Cell(row, value);
    }
  }
  return raw;
}

}  // namespace

// The format is registered on the first request, and call_once keeps it to a single registration
// even when several threads ask together. Code that needs the format should get it through this
// function, since that is what guarantees it has been added.
const TImportFormat& Source_Database_Format() {
  static std::once_flag added;
  std::call_once(added, [] {
    Add_Import_Format({Source_Database_Format_Name, "db;sqlite", &sqlite_head, &read_source_database,
                       "SQLite Databases"});
  });
  return Import_Format(Source_Database_Format_Name);
}

// A blank on either side means the source uses no delimiters, and the name is returned as it
// stands. With '[' and ']' the name a]b becomes [a]]b]; only the closing delimiter is doubled,
// because an opening one does not end the identifier.
std::string TOdbcRowSource::QuoteName(const std::string& name) const {
  if (lDelim == ' ' || rDelim == ' ') return name;
  // A delimiter inside the name is doubled, so that no name can end the
  // quoted identifier early and add text of its own to the statement.
  std::string quoted(1, lDelim);
  for (char c : name) {
    quoted += c;
    if (c == rDelim) quoted += c;
  }
  return quoted + rDelim;
}

// Throws EDbError for a missing connection as well as a closed one. The statements of this class
// go through it before they touch the pointer.
void TOdbcRowSource::check_open() const {
  if (!Connection || !Connection->Connected()) throw EDbError("The data source is not open.");
}

// Fetches no rows: the statement is run only for its column descriptions. They are returned by
// value because the cursor is gone when the call ends.
std::vector<TDbColumnDescription> TOdbcRowSource::Columns(const std::string& table) {
  check_open();
  return Connection->Query("SELECT * FROM " + QuoteName(table))->Columns();
}

std::unique_ptr<TDbCursor> TOdbcRowSource::All_Rows(const std::string& table) {
  check_open();
  return Connection->Query("SELECT * FROM " + QuoteName(table));
}

// A name for messages, so it does not throw for a closed connection. An SQLite source is named by
// its file even when it is not open, since the connection string is enough; the database system is
// asked for its name only while connected.
std::string TOdbcRowSource::Name() const {
  if (!Connection) return "data source";
  if (const std::string file = Source_Database_File(Connection->ConnectionString()); !file.empty()) return file;
  return Connection->Connected() ? Connection->Dbms_Name() + " data source" : std::string("data source");
}

// Gives the file of an SQLite connection string, and an empty text for other sources. The decision
// waits until the whole string has been read, so the keys may come in any order:
// "Database=a.db;Driver=SQLite3 ODBC Driver" gives a.db. If both Database and Data Source occur,
// the later one counts.
std::string Source_Database_File(const std::string& connection_string) {
  bool sqlite = false;
  std::string file;
  for (const auto& [key, value] : Split_Db_Connection_String(connection_string)) {
    if ((Same_Name(key, "Provider") && Same_Name(value, "SQLite")) ||
        (Same_Name(key, "Driver") && Lower_Case(value).find("sqlite") != std::string::npos))
      sqlite = true;
    if (Same_Name(key, "Database") || Same_Name(key, "Data Source")) file = value;
  }
  return sqlite ? file : std::string();
}

// Reads a whole table into memory. The Location table is read as it is; another table is joined to
// the borehole table, so that each row carries its borehole's display name in an extra last
// column. Failures leave as EImportFault with the source and table named.
TSourceTable TOdbcRowSource::Read_Table(const TImportTable& importer) {
  TSourceTable result;
  TRawGroup& group = result.Group;
  group.Name = importer.ImportTable();
  std::string sql;
  const bool location = dynamic_cast<const TImportLocTable*>(&importer) != nullptr;
  const std::string table = QuoteName(importer.ImportTable());
  if (location) {
    sql = "SELECT * FROM " + table;
  } else {
    // The join needs both ends: the column mapped to the borehole reference in this table, and the
    // key that OpenFromTemplate took from the Location mapping.
    const std::string reference = importer.Mapped(Borehole_Reference);
    if (reference.empty() || !Key || !Key->IsRefSet())
      throw EImportFault("The borehole reference of " + importer.ImportTable() + " has not been set.");
    const std::string boreholes = QuoteName(Key->fkTable);
    // A row whose borehole the borehole table lacks stays, without a name,
    // so that it is reported instead of passed over.
    sql = "SELECT " + table + ".*, " + boreholes + "." + QuoteName(Key->Display) + " FROM " + table +
          " LEFT JOIN " + boreholes + " ON " + table + "." + QuoteName(reference) + " = " + boreholes + "." +
          QuoteName(Key->fkField);
  }
  std::unique_ptr<TDbCursor> cursor;
  try {
    check_open();
    cursor = Connection->Query(sql);
  } catch (const std::exception& error) {
    throw EImportFault(Import_File_Name(Name()) + ": the table " + importer.ImportTable() + " cannot be read: " +
                       error.what());
  }
  const std::vector<TDbColumnDescription>& columns = cursor->Columns();
  // The joined display name is the last column and is left out of the source titles. For a table
  // of 5 columns the query returns 6: titles 0 to 4 are the table's own, and "Borehole" is added
  // as cell 5.
  const std::size_t count = location ? columns.size() : columns.size() - 1;
  for (std::size_t c = 0; c < count; ++c) group.Titles.push_back(columns[c].Name);
  if (!location) {
    group.Titles.emplace_back("Borehole");
    result.Borehole_Cell = static_cast<int>(count);
  }
  std::vector<TDbValue> values;
  int record = 0;
  try {
    while (cursor->Fetch(values)) {
      // Cancel is looked at once every 1024 records, which keeps the test cheap while a long read
      // can still be stopped.
      if ((++record & 1023) == 0 && Zardoz_Cancelled) throw EZardozAbort();
      TRawRow row(record);
      for (const TDbValue& value : values) Add_Database_Cell(row, value);
      group.Rows.push_back(std::move(row));
    }
  } catch (const EZardozAbort&) {
    throw;
  } catch (const std::exception& error) {
    // The counter rises only after a successful fetch, so if fetching the eighth row fails the
    // message says "after record 7".
    throw EImportFault(Import_File_Name(Name()) + ": the table " + importer.ImportTable() + " cannot be read after record " +
                       std::to_string(record) + ": " + error.what());
  }
  return result;
}

// Nulls are skipped, and the source does the sorting. An error is reported together with the
// statement and is not thrown; the values read up to then are dropped, so the caller gets a full
// list or an empty one.
std::vector<std::string> TOdbcRowSource::Distinct_Values(const TImportTable& table, const std::string& column) {
  std::vector<std::string> list;
  // The column is delimited like every other source name: a column name is
  // never let change what the statement does.
  const std::string quoted = QuoteName(column);
  const std::string sql =
      "SELECT DISTINCT " + quoted + " FROM " + QuoteName(table.ImportTable()) + " ORDER BY " + quoted;
  try {
    check_open();
    std::unique_ptr<TDbCursor> cursor = Connection->Query(sql);
    std::vector<TDbValue> row;
    while (cursor->Fetch(row))
      if (!row[0].IsNull()) list.push_back(row[0].AsString());
  } catch (const std::exception& error) {
    Report_Run_Error("Error", std::string(error.what()) + "\n" + sql);
    list.clear();
  }
  return list;
}

// Works by exclusion: it goes through the table's columns and strikes the names of those that are
// not integer, float or BCD. A name in the list that matches no column therefore stays. Unlike
// Distinct_Values it lets errors through to the caller.
void TOdbcRowSource::Remove_Non_Numeric(const TImportTable& table, std::vector<std::string>& list) {
  for (const TDbColumnDescription& column : Columns(table.ImportTable())) {
    if (column.Type == TDbFieldType::ftInteger || column.Type == TDbFieldType::ftFloat ||
        column.Type == TDbFieldType::ftBCD)
      continue;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const std::string& name) { return same(name, column.Name); }),
               list.end());
  }
}

// =====================================================================================
// TOclAdoImporter
// =====================================================================================

TOclAdoImporter::TOclAdoImporter() : cnImport(std::make_unique<TOdbcConnection>()) {
  // The row source gets plain pointers to members of this object, so it must not be used after the
  // importer is gone. Reopening keeps the same connection object, which leaves the pointer valid.
  Source.Connection = cnImport.get();
  Source.Key = &BhRefKey;
  if (ErrorObj) {
    // The log's mode is kept so that the destructor can put it back; ErrorObj must therefore exist
    // before the importer is made and outlive it.
    fErrorLogOrigMode = ErrorObj->Mode();
    if (ErrorObj->Mode() != elmFile) ErrorObj->SetMode(elmFile);
  }
  if (dm) dm->SetCCOutDatFromDB();
}

TOclAdoImporter::~TOclAdoImporter() {
  // The table importers hold a pointer to Source, so they are destroyed while it still exists.
  Tables.clear();
  if (ErrorObj) ErrorObj->SetMode(static_cast<TErrorLogMode>(fErrorLogOrigMode));
}

void TOclAdoImporter::OpenImportConnection(const std::string& connection_string) {
  // An SQLite source is a file: one that is missing, a folder or empty
  // would be made a new empty database by opening it.
  fSourceFile = Source_Database_File(connection_string);
  if (const std::string& file = fSourceFile; !file.empty()) {
    Check_Import_File(Source_Database_Format(), file);
  }
  // The table names are read anew after each opening, because AddTableFromTemplate looks its
  // tables up in that list.
  cnImport->Close();
  cnImport->Open(connection_string);
  lstImportTableNames = cnImport->Table_Names();
}

namespace {

bool xy_kind_from_template(TOV_Units units) {
  return units == XY_LCS_Feet || units == XY_LCS_Meters || units == XY_SPC_Feet || units == XY_SPC_Meters ||
         units == XY_UTM_Feet || units == XY_UTM_Meters;
}

// Only a failed conversion leads to the fallback; other exceptions pass through. The fallback's
// value is converted to the getter's type.
template <typename Getter, typename Fallback>
auto template_number(Getter getter, Fallback fallback) -> decltype(getter()) {
  try {
    return getter();
  } catch (const EConvertError&) {
    return fallback();
  }
}

}  // namespace

// Sets up the whole import from the template: source, delimiters, coordinate system, then tables.
// It is meant for one call per importer, because Tables is not emptied here and the check for the
// Location table expects exactly one entry.
void TOclAdoImporter::OpenFromTemplate(const std::string& file_name) {
  std::optional<TXMLAdoImportTemplateType> loaded;
  try {
    loaded.emplace(Load_Ado_Import_Template(file_name));
  } catch (const ETemplateRootError& error) {
    throw EOvError(std::string(error.what()) + "\n" + Invalid_Template_Root_Text);
  }
  const TXMLAdoImportTemplateType& t = *loaded;

  // A source named in the template replaces one already open; without it the connection opened
  // earlier is kept, and having neither is an error.
  const std::string source = Trim_Text(t.ConnectionString());
  if (!source.empty())
    OpenImportConnection(source);
  else if (!cnImport->Connected())
    throw EOvError("The template does not contain the Data Source information and none was defined.");

  const std::string delims = t.KeyDelims();
  // Two characters are needed, opening then closing: "[]" gives '[' and ']'. Anything shorter
  // turns quoting off, which QuoteName recognises by the blanks.
  if (delims.size() < 2) {
    lDelim = rDelim = ' ';
  } else {
    lDelim = delims[0];
    rDelim = delims[1];
  }
  // Must be done before tables are added, since AddTableFromTemplate already queries the source
  // with quoted names.
  Source.lDelim = lDelim;
  Source.rDelim = rDelim;

  // The source's coordinate system; what the template does not say is the project's.
  TUnitz& in = Coordinate_Converter.InDat;
  const TOV_Units xy = Units_From_Enum_Name(t.XYUnits());
  // Only the six local, state plane and UTM kinds in feet or metres are taken from the template;
  // any other value falls back to the project's, or to local metres without a project.
  in.XY_Units = xy_kind_from_template(xy) ? xy : (dm ? dm->CoordType() : XY_LCS_Meters);
  const TOV_Units z = Units_From_Enum_Name(t.ZUnits());
  BhRefKey.zUnits = (z == Linear_Feet || z == Linear_Meters) ? z : (dm ? dm->ZUnits() : Linear_Meters);
  in.Z_Units = BhRefKey.zUnits;
  // The origin is taken as a pair: if the longitude converts but the latitude does not, both come
  // from the project, so that the two halves never mix.
  try {
    in.LCS_Lon = t.LCSLon();
    in.LCS_Lat = t.LCSLat();
  } catch (const EConvertError&) {
    in.LCS_Lon = dm ? dm->LCSOrigin().x : 0;
    in.LCS_Lat = dm ? dm->LCSOrigin().y : 0;
  }
  const std::int32_t datum = template_number([&] { return static_cast<std::int64_t>(t.UTMDatum()); },
                                             [&] { return static_cast<std::int64_t>(dm ? dm->UTMDatum() : Default_Datum); });
  Datum_Record_By_Index(static_cast<std::int32_t>(datum), in.Datum);
  in.SPC_Zone = static_cast<std::int32_t>(template_number([&] { return static_cast<std::int64_t>(t.SPCZone()); },
                                                          [&] { return static_cast<std::int64_t>(dm ? dm->SPCZone() : Default_SPC_Zone); }));
  in.UTM_Zone = static_cast<std::int32_t>(template_number([&] { return static_cast<std::int64_t>(t.UTMZone()); },
                                                          [&] { return static_cast<std::int64_t>(dm ? dm->UTMZone() : Default_UTM_Zone); }));

  const TXMLTableTypeList tables = t.Table();
  // Location may stand anywhere in the template, so it is searched for and added ahead of the
  // rest; the first entry of that name wins.
  int location = -1;
  for (int i = 0; i < tables.Count() && location < 0; ++i)
    if (same(Trim_Text(tables.Items(i).OvTableName()), "Location")) location = i;
  if (location >= 0 && AddTableFromTemplate(tables.Items(location), std::make_unique<TImportLocTable>())) {
    const TImportTable& importer = *Tables.front();
    // The later tables reach their boreholes through this key. Its display column is the source
    // field of the first mapping of Location, and is empty when nothing is mapped.
    BhRefKey.fkTable = importer.ImportTable();
    BhRefKey.fkField = importer.ForeignKeyField;
    BhRefKey.Display = importer.FieldMap.empty() ? std::string() : importer.FieldMap[0].Value;
  }
  // Catches both a template without Location and one whose Location table the source lacks, as
  // AddTableFromTemplate then returned false.
  if (Tables.size() != 1) throw EOvError("The template must contain mappings for the Location table.");
  // The results are ignored on purpose of the rule that only Location is required: another table
  // absent from the source is skipped with a warning.
  for (int i = 0; i < tables.Count(); ++i) {
    const TXMLTableType table = tables.Items(i);
    const std::string project_table = Trim_Text(table.OvTableName());
    if (same(project_table, "Location")) continue;
    if (Is_Value_Table(project_table))
      AddTableFromTemplate(table, std::make_unique<TImportIPTable>());
    else
      AddTableFromTemplate(table, std::make_unique<TImportTable>());
  }
}

// Returns false, with a warning in the error log, when the source has no such table; the importer
// is then discarded. On success it is moved to the end of Tables, which owns it from there on.
bool TOclAdoImporter::AddTableFromTemplate(const TXMLTableType& Table, std::unique_ptr<TImportTable> importer) {
  const std::string wanted = Trim_Text(Table.TableName());
  std::string stored;
  for (const std::string& name : lstImportTableNames)
    if (same(name, wanted)) {
      stored = name;
      break;
    }
  if (stored.empty()) {
    if (ErrorObj)
      ErrorObj->ReportError(esWarning, "Mising Table", format1("Table '%s' was not found in the import data.", wanted),
                            -1);
    return false;
  }
  if (!dm) throw EOvError("No project database is open.");
  importer->Source = &Source;
  importer->SetOvTable(Table.OvTableName());
  // The source's own spelling: a server compares delimited names exactly.
  importer->SetImportTable(stored);
  // The columns themselves are not kept. The call matters for its errors: one thrown here leaves
  // Tables as it was, because the importer is added last.
  Source.Columns(stored);
  importer->SetFromTemplate(Table);
  Tables.push_back(std::move(importer));
  return true;
}

// The run works on plain pointers in the order of Tables, Location first; ownership stays with the
// importer.
bool TOclAdoImporter::ImportData(const TImportOptions& options) {
  std::vector<TImportTable*> tables;
  for (const std::unique_ptr<TImportTable>& table : Tables) tables.push_back(table.get());
  return Run_Table_Import(tables, Source, options).Imported;
}

// Returns true only when the import ran and reported rows imported. Standard exceptions are turned
// into a report here and do not reach the caller.
bool Run_Ado_Import_Template(const std::string& DataLinkFile, const std::string& TemplateFile,
                             const TImportOptions& options) {
  std::error_code error;
  if (TemplateFile.empty() || !std::filesystem::is_regular_file(TemplateFile, error)) {
    Report_Run_Note("Template file \"" + TemplateFile + "\" does not exist.");
    return false;
  }
  const std::string folder = Current_Project_Folder();
  // Created before the importer, whose constructor switches the log's mode.
  ErrorObj = std::make_unique<TErrorObj>((std::filesystem::path(folder) / "ImportError.log").string());
  bool done = false;
  {
    // The inner block destroys the importer before ErrorObj is reset, so its destructor can still
    // restore the mode. The pointer is declared outside the try so that the handler can ask it for
    // the source file.
    std::unique_ptr<TOclAdoImporter> importer;
    try {
      importer = std::make_unique<TOclAdoImporter>();
      std::string connection;
      // The data link is optional: if it is missing or cannot be read, the template has to name
      // the source itself.
      if (!DataLinkFile.empty() && std::filesystem::is_regular_file(DataLinkFile, error) &&
          Read_UDL_Connection_String(DataLinkFile, connection))
        importer->OpenImportConnection(connection);
      importer->OpenFromTemplate(TemplateFile);
      done = importer->ImportData(options);
      if (dm) dm->RefreshDatabase();
    } catch (const std::exception& failure) {
      // The source's file is named, whatever step failed on it.
      const std::string source = importer ? importer->Source_File() : std::string();
      const auto* fault = dynamic_cast<const EImportFault*>(&failure);
      std::string reason = fault ? fault->Reason() : std::string(failure.what());
      // The file name is put in front only when the reason does not mention it yet, to avoid
      // naming it twice.
      if (!source.empty() && reason.find(Import_File_Name(source)) == std::string::npos)
        reason = Import_File_Name(source) + ": " + reason;
      TImportReport(source.empty() ? TemplateFile : source).Nothing_Imported(reason);
    }
  }
  ErrorObj.reset();
  return done;
}
