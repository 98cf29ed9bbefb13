/*
 * Keeps a working copy of the AGS 3 or AGS 4 dictionary in a data folder and serves its groups,
 * headings, abbreviations, units and types from memory. Ags_Dictionary_File finds or renews that
 * copy and moves over rows added to the old one; SetVersion opens it and must come before the
 * lookups. The lists are read when asked for, each with its own open flag. Inserting a group,
 * unit, type or heading of the loaded group leads to a reread, so pointers from the Find methods
 * must not be kept across such a change.
 */
#include "import_export/ags/ags_dm.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "platform/errors/ov_error.h"
#include "core/program_environment.h"
#include "core/run_messages.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "import_export/ags/ags_dictionary_source.h"
#include "import_export/exchange/error_obj.h"
#include "core/db/db_query.h"
#include "platform/text_lines.h"
#include "platform/run_journal.h"

TdmAGS* dmAGS = nullptr;

namespace {

namespace fs = std::filesystem;

bool same_text(const std::string& a, const std::string& b) { return Texts_Equal(a, b, false); }

// NULL and an empty text become the same here, so use it only where that difference does not
// matter.
std::string text_of(const TDbField& field) { return field.IsNull() ? std::string() : field.AsString(); }

// Keeps a NULL reference apart from id 0; optional_id turns the empty optional back into NULL when
// a row is written.
std::optional<std::int32_t> id_of(const TDbField& field) {
  if (field.IsNull()) return std::nullopt;
  return static_cast<std::int32_t>(field.AsInteger());
}

TDbValue optional_id(std::optional<std::int32_t> id) { return id ? TDbValue::Integer(*id) : TDbValue::Null(); }

const char* dictionary_name(int version) { return version == 3 ? "AGS3DD.sqlite" : "AGS4DD.sqlite"; }

}  // namespace

namespace {

// What identifies the shipped dictionary a copy was made from: its size and
// a hash of its bytes, kept beside the copy.
std::string source_identity(const fs::path& source) {
  // The hash takes in one byte at a time by XOR and multiply, wrapping at 64 bits. Changing either
  // constant changes the identity of an unchanged dictionary, so that existing copies would be
  // made again.
  std::ifstream in(source, std::ios::binary);
  std::uint64_t hash = 1469598103934665603ull, size = 0;
  char buffer[1 << 16];
  // The last block is usually short, which makes read fail although bytes arrived, hence the
  // gcount test. A file of 70000 bytes gives 65536, then 4464 with the stream failed, then 0,
  // which ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      // Without the cast a signed char above 127 would be sign-extended and flip the upper bits of
      // the hash as well, giving another identity where char is unsigned.
      hash ^= static_cast<unsigned char>(buffer[i]);
      hash *= 1099511628211ull;
    }
    size += static_cast<std::uint64_t>(in.gcount());
  }
  return std::to_string(size) + " " + std::to_string(hash);
}

// A missing stamp reads as an empty line. That never equals an identity, which has at least two
// numbers and a space, so the copy counts as outdated.
std::string read_stamp(const fs::path& stamp) {
  std::ifstream in(stamp);
  std::string line;
  std::getline(in, line);
  return line;
}

bool write_stamp(const fs::path& stamp, const std::string& identity) {
  // Written beside the stamp and renamed into place, so a broken write does not leave a partial
  // stamp. The inner block closes the stream before the rename, which Windows would refuse on an
  // open file.
  const fs::path part = stamp.string() + ".part";
  {
    std::ofstream out(part, std::ios::trunc);
    out << identity << "\n";
    if (!out.flush()) return false;
  }
  std::error_code error;
  fs::rename(part, stamp, error);
  return !error;
}

// The statement must select a count as its first column, because the result is whether that number
// is above zero.
bool row_exists(TDbConnection& db, const std::string& sql, const TDbParams& params) {
  TDbQuery query(db);
  query.SetSQL(sql);
  for (const auto& [name, value] : params) query.ParamByName(name).Value = value;
  query.Open();
  const bool found = !query.Eof() && query.Fields(0).AsInteger() > 0;
  query.Close();
  return found;
}

// Name of each row id of a table of the dictionary.
std::map<std::int64_t, std::string> names_by_id(TDbConnection& db, const std::string& sql) {
  std::map<std::int64_t, std::string> names;
  TDbQuery query(db);
  query.SetSQL(sql);
  query.Open();
  for (; !query.Eof(); query.Next()) names[query.Fields(0).AsInteger()] = text_of(query.Fields(1));
  query.Close();
  return names;
}

// The statement must name its parameter :name and select the id first. No row gives an empty
// optional, which callers store as NULL or take as a reason to skip.
std::optional<std::int32_t> id_named(TDbConnection& db, const std::string& sql, const std::string& name) {
  TDbQuery query(db);
  query.SetSQL(sql);
  query.ParamByName("name").Value = TDbValue::Text(name);
  query.Open();
  std::optional<std::int32_t> id;
  if (!query.Eof()) id = static_cast<std::int32_t>(query.Fields(0).AsInteger());
  query.Close();
  return id;
}

TDbValue text_or_null(const TDbField& field) { return field.IsNull() ? TDbValue::Null() : TDbValue::Text(field.AsString()); }

// Copies each row `select` gives from one dictionary to the other unless the
// other holds one of the same key (the row's first `keys` values, bound to
// `exists` as :k0, :k1 ...). `insert` takes the row's values as :v0, :v1 ...
// and, when `marked`, :t as the mark of rows files added.
void copy_missing_rows(TDbConnection& from, TDbConnection& to, const std::string& select, const std::string& exists,
                       std::size_t keys, const std::string& insert, bool marked) {
  // The key columns must come first in the select, since the same row supplies both the key and
  // the values. With two keys, a row of heading, code and description binds :k0 and :k1 for the
  // check and :v0 to :v2 for the insert.
  TDbQuery query(from);
  query.SetSQL(select);
  query.Open();
  for (; !query.Eof(); query.Next()) {
    TDbParams key, values;
    for (std::size_t k = 0; k < keys; ++k)
      key.push_back({"k" + std::to_string(k), TDbValue::Text(text_of(query.Fields(static_cast<int>(k))))});
    // A row present in both stays as the new dictionary has it, so a newer shipped description
    // wins over the older one.
    if (row_exists(to, exists, key)) continue;
    for (int v = 0; v < query.FieldCount(); ++v) values.push_back({"v" + std::to_string(v), text_or_null(query.Fields(v))});
    // Bound only when the insert statement has a :t, which the one for data types lacks.
    if (marked) values.push_back({"t", TDbValue::Boolean(true)});
    to.Execute(insert, values);
  }
  query.Close();
}

// The rows users' files added to an older copy (marked Temp; data types
// carry no mark, so every type the new dictionary lacks) go into the new
// copy, their group, unit and type ids looked up again by name there.
void carry_over_added_rows(const std::string& old_file, const std::string& new_file) {
  TDbConnection from, to;
  from.Open("Provider=SQLite;Data Source=" + old_file);
  to.Open("Provider=SQLite;Data Source=" + new_file);
  // Types, units and groups go over before the headings, because a heading needs their new ids.
  // Copied any later, they would not be found by name, and the heading would be skipped or lose
  // its unit or type.
  copy_missing_rows(from, to, "SELECT TYPE_TYPE, TYPE_DESC FROM DTYP", "SELECT COUNT(*) FROM DTYP WHERE TYPE_TYPE = :k0",
                    1, "INSERT INTO DTYP (TYPE_TYPE, TYPE_DESC) VALUES (:v0, :v1)", false);
  copy_missing_rows(from, to, "SELECT UNIT_UNIT, UNIT_DESC FROM UNIT WHERE [Temp] <> 0",
                    "SELECT COUNT(*) FROM UNIT WHERE UNIT_UNIT = :k0", 1,
                    "INSERT INTO UNIT (UNIT_UNIT, UNIT_DESC, [Temp]) VALUES (:v0, :v1, :t)", true);
  copy_missing_rows(from, to, "SELECT DICT_GRP, DICT_DESC, DICT_PGRP, RevMarker FROM GRP WHERE [Temp] <> 0",
                    "SELECT COUNT(*) FROM GRP WHERE DICT_GRP = :k0", 1,
                    "INSERT INTO GRP (DICT_GRP, DICT_DESC, DICT_PGRP, RevMarker, [Temp]) VALUES (:v0, :v1, :v2, :v3, :t)",
                    true);
  copy_missing_rows(from, to, "SELECT ABBR_HDNG, ABBR_CODE, ABBR_DESC FROM ABBR WHERE [Temp] <> 0",
                    "SELECT COUNT(*) FROM ABBR WHERE ABBR_HDNG = :k0 AND ABBR_CODE = :k1", 2,
                    "INSERT INTO ABBR (ABBR_HDNG, ABBR_CODE, ABBR_DESC, [Temp]) VALUES (:v0, :v1, :v2, :t)", true);
  const auto groups = names_by_id(from, "SELECT GRPID, DICT_GRP FROM GRP");
  const auto units = names_by_id(from, "SELECT UnitId, UNIT_UNIT FROM UNIT");
  const auto types = names_by_id(from, "SELECT DtypId, TYPE_TYPE FROM DTYP");
  // Translates an id of the old file into one of the new by way of the name, as the same number
  // may mean another row there. If old unit 57 is "kPa" and the new file has "kPa" as 61, the
  // result is 61. A NULL id, an id without a row or a name the new file lacks gives an empty
  // optional.
  const auto new_id = [&to](const std::map<std::int64_t, std::string>& names, const TDbField& old_id,
                            const std::string& sql) -> std::optional<std::int32_t> {
    if (old_id.IsNull()) return std::nullopt;
    const auto name = names.find(old_id.AsInteger());
    if (name == names.end()) return std::nullopt;
    return id_named(to, sql, name->second);
  };
  TDbQuery query(from);
  query.SetSQL(
      "SELECT GRPID, DICT_HDNG, DICT_STAT, DICT_DESC, DICT_EXMP, UNITID, DTYPID, RevMarker, SchemaVers FROM HDNG "
      "WHERE [Temp] <> 0");
  query.Open();
  for (; !query.Eof(); query.Next()) {
    const std::optional<std::int32_t> group = new_id(groups, query.Fields(0), "SELECT GRPID FROM GRP WHERE DICT_GRP = :name");
    if (!group) continue;  // a heading whose group is nowhere cannot be placed
    const std::string heading = text_of(query.Fields(1));
    if (row_exists(to, "SELECT COUNT(*) FROM HDNG WHERE GRPID = :g AND DICT_HDNG = :h",
                   {{"g", TDbValue::Integer(*group)}, {"h", TDbValue::Text(heading)}}))
      continue;
    // Unlike a missing group, an unresolved unit or type does not drop the heading; the reference
    // becomes NULL. Temp is set again so that the next renewal carries the row over too, and the
    // schema version stays that of the old row.
    to.Execute(
        "INSERT INTO HDNG (GRPID, DICT_HDNG, DICT_STAT, DICT_DESC, DICT_EXMP, UNITID, DTYPID, RevMarker, [Temp], "
        "SchemaVers) VALUES (:g, :h, :s, :d, :e, :u, :y, :r, :t, :v)",
        {{"g", TDbValue::Integer(*group)},
         {"h", TDbValue::Text(heading)},
         {"s", text_or_null(query.Fields(2))},
         {"d", text_or_null(query.Fields(3))},
         {"e", text_or_null(query.Fields(4))},
         {"u", optional_id(new_id(units, query.Fields(5), "SELECT UnitId FROM UNIT WHERE UNIT_UNIT = :name"))},
         {"y", optional_id(new_id(types, query.Fields(6), "SELECT DtypId FROM DTYP WHERE TYPE_TYPE = :name"))},
         {"r", text_or_null(query.Fields(7))},
         {"t", TDbValue::Boolean(true)},
         {"v", query.Fields(8).IsNull() ? TDbValue::Null() : TDbValue::Integer(query.Fields(8).AsInteger())}});
  }
  query.Close();
  // Both files are closed before returning, because the caller renames the new one over the old,
  // which Windows refuses while either is open.
  to.Close();
  from.Close();
}

}  // namespace

// Returns the path of a usable copy, or an empty string when there is none and none could be put
// in place. An older copy is preferred to failure: problems while renewing it fall back to it, and
// an exception leaves only when no copy existed before.
std::string Ags_Dictionary_File(int version, const std::string& folder, const std::string& tables_folder) {
  const fs::path file = fs::path(folder) / dictionary_name(version);
  const fs::path stamp = file.string() + ".source";
  const fs::path shipped = fs::path(tables_folder) / dictionary_name(version);
  const fs::path text = fs::path(tables_folder) / (std::string(version == 3 ? "AGS3DD" : "AGS4DD") + ".txt");
  std::error_code error;
  // The overload with an error code gives false for a missing file or folder instead of throwing.
  const bool have_copy = fs::is_regular_file(file, error);
  const bool from_shipped = fs::is_regular_file(shipped, error);
  // The ready-made database is preferred; the text is used only when that is absent. With neither,
  // an existing copy is returned without a check of its stamp.
  const fs::path source = from_shipped ? shipped : fs::is_regular_file(text, error) ? text : fs::path();
  if (source.empty()) return have_copy ? file.string() : std::string();
  // The copy is used as long as it was made from the dictionary now shipped;
  // a newer one replaces it, keeping what the user's files added.
  const std::string identity = source_identity(source);
  // Both tests are needed, as a stamp can outlast the copy it describes.
  if (have_copy && read_stamp(stamp) == identity) return file.string();
  // A failure here is not examined, because making the part file in that folder then fails and is
  // handled below.
  fs::create_directories(folder, error);
  // Made under a temporary name first, so that a failed copy never leaves a
  // half dictionary that the next start would take for a whole one.
  const fs::path part = file.string() + ".part";
  try {
    if (from_shipped) {
      fs::copy_file(shipped, part, fs::copy_options::overwrite_existing, error);
      if (error) return have_copy ? file.string() : std::string();
    } else {
      // A tables folder of texts alone (a source tree) builds the dictionary
      // as the build does.
      Build_Ags_Dictionary(text.string(), part.string());
    }
    // The added rows are put into the part file before it takes the old copy's place, so the old
    // copy stays complete if this throws.
    if (have_copy) carry_over_added_rows(file.string(), part.string());
  } catch (const std::exception& failure) {
    fs::remove(part, error);
    // The copy in use stays when the newer dictionary cannot be taken over.
    if (!have_copy) throw;
    Report_Run_Warning(std::string("The AGS dictionary ") + file.string() + " was not brought up to date: " + failure.what());
    return file.string();
  }
  // The rename replaces the old copy in one step. If it fails, the part file is removed and the
  // old copy, if any, stays in use.
  fs::rename(part, file, error);
  if (error) {
    fs::remove(part, error);
    return have_copy ? file.string() : std::string();
  }
  platform::Flush_Folder_Of(file.string());
  // The stamp comes last. If the program stops after the rename, or the stamp cannot be written,
  // it does not match at the next start and the copy is made again, with the added rows carried
  // over once more. That is why the result can be ignored.
  write_stamp(stamp, identity);
  return file.string();
}

// Empty arguments are filled from DNA when it exists, while given folders are kept. Nothing is
// opened here; that is left to SetVersion.
TdmAGS::TdmAGS(std::string folder, std::string tables_folder)
    : m_folder(std::move(folder)), m_tables_folder(std::move(tables_folder)) {
  if (m_folder.empty() && DNA) m_folder = DNA->Orvane_PrgData_Folder;
  if (m_tables_folder.empty() && DNA) m_tables_folder = DNA->Orvane_Tables_Folder;
}

// The global pointer is cleared only if it refers to this object, so destroying a second instance
// does not unset the one in use.
TdmAGS::~TdmAGS() {
  if (dmAGS == this) dmAGS = nullptr;
}

// Drops everything read from the current dictionary. Row ids hold within one database only, so
// lists kept across a change of version would give wrong units, types and groups.
void TdmAGS::close_datasets() {
  m_groups.clear();
  m_groups_open = false;
  m_fields.clear();
  m_fields_open = false;
  m_field_group = -1;
  m_abbrs.clear();
  m_abbr_open = false;
  m_abbr_headings.clear();
  m_abbr_headings_open = false;
  m_units.clear();
  m_units_open = false;
  m_types.clear();
  m_types_open = false;
}

// A version other than 3 or 4 throws, but a dictionary that cannot be found or opened does not:
// the failure is reported and AgsVersion becomes -1, which callers have to check.
void TdmAGS::SetVersion(int AgsVer) {
  if (AgsVer != 3 && AgsVer != 4) {
    AgsVersion = AgsVer;
    throw EOvError("Invalid AGS version requested. (" + std::to_string(AgsVer) + ")");
  }
  close_datasets();
  if (cnAGS.Connected()) cnAGS.Close();
  AgsVersion = AgsVer;
  try {
    const std::string file = Ags_Dictionary_File(AgsVer, m_folder, m_tables_folder);
    if (file.empty())
      throw EOvError("The AGS " + std::to_string(AgsVer) + " dictionary " + dictionary_name(AgsVer) +
                     " was not found in \"" + m_tables_folder + "\".");
    cnAGS.Open("Provider=SQLite;Data Source=" + file);
  } catch (const std::exception& error) {
    AgsVersion = -1;
    // The message goes to the error list when one exists, otherwise to the general error handler.
    if (ErrorObj)
      ErrorObj->ReportError(esError, "AGS Version", error.what(), -1);
    else
      Zardoz_Error(error.what());
  }
}

// Read once and then served from memory until InsertGroup or a change of version resets the flag.
// The reference stays bound to the member, but its elements are replaced by a reread.
const std::vector<TAgsGroup>& TdmAGS::Groups() {
  if (m_groups_open) return m_groups;
  m_groups.clear();
  TDbQuery query(cnAGS);
  query.SetSQL("SELECT GRPID, DICT_GRP, DICT_DESC, DICT_PGRP, RevMarker, [Temp] FROM [GRP] ORDER BY DICT_GRP");
  for (query.Open(); !query.Eof(); query.Next())
    m_groups.push_back({static_cast<std::int32_t>(query.Fields(0).AsInteger()), text_of(query.Fields(1)),
                        text_of(query.Fields(2)), text_of(query.Fields(3)), text_of(query.Fields(4)),
                        !query.Fields(5).IsNull() && query.Fields(5).AsBoolean()});
  // Set only after the last row, so that a query which throws halfway is run again by the next
  // call instead of leaving a partial list in use.
  m_groups_open = true;
  return m_groups;
}

const TAgsGroup* TdmAGS::FindGroup(const std::string& name) {
  for (const TAgsGroup& group : Groups())
    if (same_text(group.Name, name)) return &group;
  return nullptr;
}

// Holds the headings of one group at a time, replacing those loaded before. Ordering by HDNGID
// gives the order in which they were inserted, so added headings follow those of the dictionary.
void TdmAGS::SetFieldTable(std::int32_t Id) {
  m_fields.clear();
  TDbQuery query(cnAGS);
  query.SetSQL(
      "SELECT UNITID, DTYPID, GRPID, DICT_HDNG, DICT_DESC, DICT_STAT, DICT_EXMP, [Temp], RevMarker FROM [HDNG] "
      "WHERE GRPID=:Id ORDER BY HDNGID");
  query.ParamByName("Id").Value = TDbValue::Integer(Id);
  for (query.Open(); !query.Eof(); query.Next()) {
    TAgsHeading heading;
    heading.UnitId = id_of(query.Fields(0));
    heading.DtypId = id_of(query.Fields(1));
    heading.GroupId = static_cast<std::int32_t>(query.Fields(2).AsInteger());
    heading.Name = text_of(query.Fields(3));
    heading.Desc = text_of(query.Fields(4));
    heading.Stat = text_of(query.Fields(5));
    heading.Exmp = text_of(query.Fields(6));
    heading.Temp = !query.Fields(7).IsNull() && query.Fields(7).AsBoolean();
    heading.RevMarker = text_of(query.Fields(8));
    m_fields.push_back(std::move(heading));
  }
  m_field_group = Id;
  m_fields_open = true;
}

// An unknown name throws before anything is changed, so the headings loaded earlier remain.
void TdmAGS::SetFieldTable(const std::string& Grp) {
  const TAgsGroup* group = FindGroup(Grp);
  if (!group) throw EOvError("The group '" + Grp + "' was not found");
  SetFieldTable(group->Id);
}

// Searches only the group last loaded by SetFieldTable and loads nothing itself; before that call
// it finds nothing.
const TAgsHeading* TdmAGS::FindField(const std::string& name) const {
  for (const TAgsHeading& heading : m_fields)
    if (same_text(heading.Name, name)) return &heading;
  return nullptr;
}

// A heading without abbreviations leaves an open but empty list, which differs from the closed
// state CloseAbbr sets.
void TdmAGS::SetAbbrTable(const std::string& Hdng) {
  m_abbrs.clear();
  TDbQuery query(cnAGS);
  query.SetSQL("SELECT ABBR_CODE, ABBR_DESC FROM [ABBR] WHERE ABBR_HDNG = :Hdng ORDER BY ABBR_CODE");
  query.ParamByName("Hdng").Value = TDbValue::Text(Hdng);
  for (query.Open(); !query.Eof(); query.Next()) m_abbrs.push_back({text_of(query.Fields(0)), text_of(query.Fields(1))});
  m_abbr_open = true;
}

void TdmAGS::CloseAbbr() {
  m_abbrs.clear();
  m_abbr_open = false;
}

// More than a test: on a match it also loads the abbreviations of that field, ready for the caller
// to read.
bool TdmAGS::IsFieldPickList(const std::string& fieldname) {
  if (!m_abbr_headings_open) {
    m_abbr_headings.clear();
    TDbQuery query(cnAGS);
    query.SetSQL("select Distinct ABBR_HDNG  from ABBR order by ABBR_HDNG");
    for (query.Open(); !query.Eof(); query.Next()) m_abbr_headings.push_back(text_of(query.Fields(0)));
    m_abbr_headings_open = true;
  }
  for (const std::string& heading : m_abbr_headings)
    if (same_text(heading, fieldname)) {
      SetAbbrTable(fieldname);
      return true;
    }
  // Closing the list keeps the abbreviations of the field asked about before from being taken for
  // this one's.
  CloseAbbr();
  return false;
}

const std::vector<TAgsUnit>& TdmAGS::Units() {
  if (m_units_open) return m_units;
  m_units.clear();
  TDbQuery query(cnAGS);
  query.SetSQL("SELECT UnitId, UNIT_UNIT, UNIT_DESC FROM [UNIT] ORDER BY UNIT_UNIT");
  for (query.Open(); !query.Eof(); query.Next())
    m_units.push_back(
        {static_cast<std::int32_t>(query.Fields(0).AsInteger()), text_of(query.Fields(1)), text_of(query.Fields(2))});
  m_units_open = true;
  return m_units;
}

const TAgsUnit* TdmAGS::FindUnit(const std::string& unit) {
  for (const TAgsUnit& entry : Units())
    if (same_text(entry.Unit, unit)) return &entry;
  return nullptr;
}

// Resolves the UnitId of a heading. An id that is not in the table gives a null pointer, as
// FindUnit does for an unknown name.
const TAgsUnit* TdmAGS::UnitById(std::int32_t id) {
  for (const TAgsUnit& entry : Units())
    if (entry.Id == id) return &entry;
  return nullptr;
}

const std::vector<TAgsType>& TdmAGS::Types() {
  if (m_types_open) return m_types;
  m_types.clear();
  TDbQuery query(cnAGS);
  query.SetSQL("SELECT DtypId, TYPE_TYPE, TYPE_DESC FROM [DTYP] ORDER BY TYPE_TYPE");
  for (query.Open(); !query.Eof(); query.Next())
    m_types.push_back(
        {static_cast<std::int32_t>(query.Fields(0).AsInteger()), text_of(query.Fields(1)), text_of(query.Fields(2))});
  m_types_open = true;
  return m_types;
}

const TAgsType* TdmAGS::FindType(const std::string& type) {
  for (const TAgsType& entry : Types())
    if (same_text(entry.Type, type)) return &entry;
  return nullptr;
}

const TAgsType* TdmAGS::TypeById(std::int32_t id) {
  for (const TAgsType& entry : Types())
    if (entry.Id == id) return &entry;
  return nullptr;
}

// An existing pair of heading and code keeps its description. The check asks the database, because
// the list in memory covers only one heading at a time.
void TdmAGS::InsertAbbr(const std::string& Hdng, const std::string& Code, const std::string& Desc) {
  TDbQuery find(cnAGS);
  find.SetSQL("select ABBRID, ABBR_DESC from ABBR where ABBR_HDNG = :hdng and ABBR_CODE = :code");
  find.ParamByName("hdng").Value = TDbValue::Text(Hdng);
  find.ParamByName("code").Value = TDbValue::Text(Code);
  find.Open();
  const bool found = !find.Eof();
  find.Close();
  if (found) return;
  cnAGS.Execute("INSERT INTO ABBR (ABBR_HDNG, ABBR_CODE, ABBR_DESC, [Temp]) VALUES  (:HDNG, :CODE, :DESC, :Temp)",
                {{"HDNG", TDbValue::Text(Hdng)},
                 {"CODE", TDbValue::Text(Code)},
                 {"DESC", TDbValue::Text(Desc)},
                 {"Temp", TDbValue::Boolean(true)}});
}

// Does nothing for a known unit. After an insert the flag makes the next Units call read the table
// again, with the new id and in sorted order.
void TdmAGS::InsertUnit(const std::string& Dunit, const std::string& Desc) {
  if (FindUnit(Dunit)) return;
  cnAGS.Execute("INSERT INTO UNIT (UNIT_UNIT, UNIT_DESC, [Temp]) VALUES (:UNIT, :DESC, :Temp)",
                {{"UNIT", TDbValue::Text(Dunit)}, {"DESC", TDbValue::Text(Desc)}, {"Temp", TDbValue::Boolean(true)}});
  m_units_open = false;
}

// Types have no Temp column, so an added one cannot be told from the dictionary's own; the
// carry-over therefore compares all of them by name.
void TdmAGS::InsertType(const std::string& Dtype, const std::string& Desc) {
  if (FindType(Dtype)) return;
  cnAGS.Execute("INSERT INTO DTYP (TYPE_TYPE, TYPE_DESC) VALUES (:TYPE, :DESC)",
                {{"TYPE", TDbValue::Text(Dtype)}, {"DESC", TDbValue::Text(Desc)}});
  m_types_open = false;
}

// There is no check for an existing heading here, so callers should look with FindField first. An
// empty UnitId or DtypeId is stored as NULL.
void TdmAGS::InsertField(const std::string& Hdng, const std::string& Stat, const std::string& Desc,
                         const std::string& Exmp, std::int32_t GroupId, std::optional<std::int32_t> UnitId,
                         std::optional<std::int32_t> DtypeId) {
  cnAGS.Execute(
      "INSERT INTO HDNG (GRPID, DICT_HDNG, DICT_STAT, DICT_DESC, DICT_EXMP, UnitId, DTYPID, RevMarker, [Temp], "
      "SchemaVers) VALUES (:GRPID, :HDNG, :STAT, :DESC, :EXMP, :UnitId, :DtypId, 'New', :Temp, :Schema)",
      {{"GRPID", TDbValue::Integer(GroupId)},
       {"HDNG", TDbValue::Text(Hdng)},
       {"STAT", TDbValue::Text(Stat)},
       {"DESC", TDbValue::Text(Desc)},
       {"EXMP", TDbValue::Text(Exmp)},
       {"UnitId", optional_id(UnitId)},
       {"DtypId", optional_id(DtypeId)},
       {"Temp", TDbValue::Boolean(true)},
       {"Schema", TDbValue::Integer(AgsVersion)}});
  // Rereads only when the changed group is the one loaded, so adding to another group does not
  // switch the caller's current headings.
  if (m_fields_open && m_field_group == GroupId) SetFieldTable(GroupId);
}

// Does not look for an existing group of that name; callers can do so with FindGroup. An empty
// description or parent is stored as NULL.
std::int32_t TdmAGS::InsertGroup(const std::string& Grp, const std::string& Desc, const std::string& Parent) {
  cnAGS.Execute(
      "INSERT INTO GRP (DICT_GRP, DICT_DESC, DICT_PGRP, RevMarker, [Temp]) VALUES (:GRP, :DESC, :PGRP, 'New', :Temp)",
      {{"GRP", TDbValue::Text(Grp)},
       {"DESC", Desc.empty() ? TDbValue::Null() : TDbValue::Text(Desc)},
       {"PGRP", Parent.empty() ? TDbValue::Null() : TDbValue::Text(Parent)},
       {"Temp", TDbValue::Boolean(true)}});
  // Must come before FindGroup, which would otherwise search the old list, miss the new row and
  // end in the exception below.
  m_groups_open = false;
  const TAgsGroup* group = FindGroup(Grp);
  if (!group) throw EOvError("The group '" + Grp + "' was not found");
  return group->Id;
}
