/*
 * Parses a bar-separated dictionary text line by line and writes each record into a freshly
 * created SQLite database. The tables are created first and then filled in one transaction. Order
 * in the text matters: a heading belongs to the last GROUP line above it and refers to units and
 * types by the ids that earlier UNIT and TYPE lines received. The first line that breaks a rule
 * throws, which skips the commit.
 */
#include "import_export/ags/ags_dictionary_source.h"

#include <filesystem>
#include <map>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/db/db_command.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "platform/text_lines.h"

namespace {

// Returns at least one field, since the text after the last bar is added even when empty:
// "UNIT|m|" gives "UNIT", "m" and "", so a blank last column still counts. A bar cannot be
// escaped; one inside a description adds a field and fails the count check.
std::vector<std::string> split_bars(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = line.find('|', start);
    fields.push_back(Trim_Text(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
    if (bar == std::string::npos) return fields;
    start = bar + 1;
  }
}

TDbValue text_or_null(const std::string& text) { return text.empty() ? TDbValue::Null() : TDbValue::Text(text); }

// Gets the id of the row just inserted as the largest key in the table. This relies on rising
// counter keys and on nobody else inserting, so it has to be called directly after the insert.
std::int64_t last_id(TDbConnection& db, const std::string& table, const std::string& key) {
  TDbQuery query(db);
  query.SetSQL("SELECT MAX([" + key + "]) FROM [" + table + "]");
  query.Open();
  return query.Fields(0).AsInteger();
}

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// bytes above 127 have where char is signed.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void Build_Ags_Dictionary(const std::string& text_file, const std::string& database_file) {
  const std::vector<std::string> lines = Read_Text_File_Lines(text_file);
  std::error_code ignored;
  std::filesystem::remove(database_file, ignored);
  const std::string connection_string = "Provider=SQLite;Data Source=" + database_file;
  TDbConnection::Create_Database(connection_string);
  TDbConnection db;
  db.Open(connection_string);
  db.Execute(
      "CREATE TABLE [GRP] ([GRPID] COUNTER PRIMARY KEY, [DICT_GRP] TEXT(50), [DICT_DESC] MEMO, [DICT_PGRP] TEXT(50), "
      "[RevMarker] TEXT(20), [Temp] YESNO)");
  db.Execute(
      "CREATE TABLE [HDNG] ([HDNGID] COUNTER PRIMARY KEY, [GRPID] LONG, [DICT_HDNG] TEXT(50), [DICT_STAT] TEXT(50), "
      "[DICT_DESC] MEMO, [DICT_EXMP] MEMO, [UNITID] LONG, [DTYPID] LONG, [RevMarker] TEXT(20), [Temp] YESNO, "
      "[SchemaVers] LONG)");
  db.Execute("CREATE TABLE [UNIT] ([UnitId] COUNTER PRIMARY KEY, [UNIT_UNIT] TEXT(50), [UNIT_DESC] MEMO, [Temp] YESNO)");
  db.Execute("CREATE TABLE [DTYP] ([DtypId] COUNTER PRIMARY KEY, [TYPE_TYPE] TEXT(20), [TYPE_DESC] MEMO)");
  db.Execute(
      "CREATE TABLE [ABBR] ([ABBRID] COUNTER PRIMARY KEY, [ABBR_HDNG] TEXT(50), [ABBR_CODE] TEXT(50), "
      "[ABBR_DESC] MEMO, [Temp] YESNO)");
  db.Execute("CREATE INDEX [GRP_NAME] ON [GRP] ([DICT_GRP])");
  db.Execute("CREATE INDEX [HDNG_GROUP] ON [HDNG] ([GRPID])");
  db.Execute("CREATE INDEX [ABBR_PAIR] ON [ABBR] ([ABBR_HDNG], [ABBR_CODE])");

  // The schema version written with the standard's own headings: the file
  // name tells which dictionary this is.
  const int schema = std::filesystem::path(text_file).filename().string().find('3') != std::string::npos ? 3 : 4;
  // Upper-case names mapped to row ids, so a heading may write a unit or type in another letter
  // case than its definition.
  std::map<std::string, std::int64_t> units, types;
  std::int64_t group = -1;
  auto fail = [&](std::size_t line, const std::string& why) {
    throw EOvError(text_file + ":" + std::to_string(line + 1) + ": " + why);
  };
  // One transaction holds all the records; without it SQLite would commit every insert on its own,
  // which is far slower.
  db.BeginTrans();
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string line = Trim_Text(lines[n]);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = split_bars(line);
    const std::string& kind = f[0];
    // The count includes the record kind itself. It is checked first, because fail throws and f[1]
    // may only be read once the line is known to have that field.
    auto expect = [&](std::size_t count) {
      if (f.size() != count)
        fail(n, kind + " takes " + std::to_string(count) + " fields, the line has " + std::to_string(f.size()));
      if (f[1].empty()) fail(n, kind + " without a name");
    };
    if (kind == "TYPE") {
      expect(3);
      db.Execute("INSERT INTO [DTYP] ([TYPE_TYPE], [TYPE_DESC]) VALUES (:T, :D)",
                 {{"T", TDbValue::Text(f[1])}, {"D", text_or_null(f[2])}});
      types[upper(f[1])] = last_id(db, "DTYP", "DtypId");
    } else if (kind == "UNIT") {
      expect(3);
      db.Execute("INSERT INTO [UNIT] ([UNIT_UNIT], [UNIT_DESC], [Temp]) VALUES (:U, :D, :T)",
                 {{"U", TDbValue::Text(f[1])}, {"D", text_or_null(f[2])}, {"T", TDbValue::Boolean(false)}});
      units[upper(f[1])] = last_id(db, "UNIT", "UnitId");
    } else if (kind == "GROUP") {
      expect(4);
      db.Execute(
          "INSERT INTO [GRP] ([DICT_GRP], [DICT_DESC], [DICT_PGRP], [RevMarker], [Temp]) VALUES (:G, :D, :P, '', :T)",
          {{"G", TDbValue::Text(f[1])}, {"D", text_or_null(f[2])}, {"P", text_or_null(f[3])},
           {"T", TDbValue::Boolean(false)}});
      group = last_id(db, "GRP", "GRPID");
    } else if (kind == "HEADING") {
      expect(7);
      if (group < 0) fail(n, "HEADING before the first GROUP");
      // Both references are optional: an empty field stores NULL, while a name with no definition
      // above stops the build. The type is field 3 and the unit field 4.
      TDbValue unit = TDbValue::Null(), type = TDbValue::Null();
      if (!f[4].empty()) {
        const auto at = units.find(upper(f[4]));
        if (at == units.end()) fail(n, "unit '" + f[4] + "' is not defined by a UNIT line above");
        unit = TDbValue::Integer(at->second);
      }
      if (!f[3].empty()) {
        const auto at = types.find(upper(f[3]));
        if (at == types.end()) fail(n, "type '" + f[3] + "' is not defined by a TYPE line above");
        type = TDbValue::Integer(at->second);
      }
      // Temp false marks the row as part of the dictionary itself; the carry-over to a newer copy
      // picks up just the headings whose Temp is set.
      db.Execute(
          "INSERT INTO [HDNG] ([GRPID], [DICT_HDNG], [DICT_STAT], [DICT_DESC], [DICT_EXMP], [UNITID], [DTYPID], "
          "[RevMarker], [Temp], [SchemaVers]) VALUES (:G, :H, :S, :D, :E, :U, :Y, '', :T, :V)",
          {{"G", TDbValue::Integer(group)}, {"H", TDbValue::Text(f[1])}, {"S", text_or_null(f[2])},
           {"D", text_or_null(f[5])}, {"E", text_or_null(f[6])}, {"U", unit}, {"Y", type},
           {"T", TDbValue::Boolean(false)}, {"V", TDbValue::Integer(schema)}});
    } else if (kind == "ABBR") {
      expect(4);
      if (f[2].empty()) fail(n, "ABBR without a code");
      db.Execute("INSERT INTO [ABBR] ([ABBR_HDNG], [ABBR_CODE], [ABBR_DESC], [Temp]) VALUES (:H, :C, :D, :T)",
                 {{"H", TDbValue::Text(f[1])}, {"C", TDbValue::Text(f[2])}, {"D", text_or_null(f[3])},
                  {"T", TDbValue::Boolean(false)}});
    } else {
      fail(n, "unknown record '" + kind + "'");
    }
  }
  db.CommitTrans();
}
