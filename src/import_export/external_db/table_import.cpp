/*
 * Runs the import of source tables into project tables. Run_Table_Import has the row source read
 * each chosen table into one raw group, puts the importers behind a TTableImportTarget and hands
 * both to Import_Raw_File, whose callbacks reach the importer at the group's index. An importer's
 * Prepare turns its field map into rules and a parallel list of uses; Check and Write read the row
 * values by that list, so Prepare comes first, and Check gathers the type codes that Write turns
 * into keys. TTableRun is the state the importers share: borehole ids by name, prepared counts,
 * positions and the units that depths are converted between.
 */
#include "import_export/external_db/table_import.h"
#include "import_export/external_db/table_import_text.h"

#include <algorithm>
#include <cmath>

#include "coords/coordinate_converter.h"
#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "import_export/loader/borehole_records.h"
#include "database/dm.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/exchange/blocks/straight_hole_positions.h"
#include "import_export/external_db/dict_table_fields.h"
#include "database/project_writers/project_table_writer.h"
#include "import_export/loader/load_dm.h"
#include "core/db/db_command.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/db_query.h"

namespace {

// Gives the first field whose short description matches, or null. The pointer goes into the
// caller's vector, so it holds as long as that vector is neither changed nor destroyed.
const TDictTableField* field_by_description(const std::vector<TDictTableField>& fields, const std::string& name) {
  for (const TDictTableField& field : fields)
    if (Same_Name(field.ShortDesc, name)) return &field;
  return nullptr;
}

TDbValue text_or_null(const TFieldValue& value) {
  return value.Null || value.Text.empty() ? TDbValue::Null() : TDbValue::Text(Field_Text(value));
}

// The value of a rule as the project column takes it: a number for a read
// number, a text for a text, none for none.
TDbValue plain_value(const TFieldRule& rule, const TFieldValue& value) {
  // Null is settled before the kind is looked at, so a missing number becomes a database null and
  // not 0. An integer column drops the fraction: 12.9 is written as 12.
  if (value.Null) return TDbValue::Null();
  switch (rule.Kind) {
    case TValueKind::Text:
      return TDbValue::Text(Field_Text(value));
    case TValueKind::Integer:
      return TDbValue::Integer(static_cast<std::int64_t>(value.Number));
    case TValueKind::Boolean:
      return TDbValue::Boolean(value.Number != 0);
    case TValueKind::DateTime:
      return TDbValue::DateTime(value.Number);
    default:
      return TDbValue::Real(value.Number);
  }
}

// The source's borehole name of a row: the first rule of every table but
// Location.
TFieldRule borehole_rule(const TSourceTable& source) {
  TFieldRule rule;
  // The caption is the source's own title when the cell lies within the titles; a cell of -1 or
  // one past the end gets the plain word "Borehole". The cell itself goes into the rule unchanged.
  rule.Caption = source.Borehole_Cell >= 0 && static_cast<std::size_t>(source.Borehole_Cell) < source.Group.Titles.size()
                     ? source.Group.Titles[static_cast<std::size_t>(source.Borehole_Cell)]
                     : std::string("Borehole");
  rule.Kind = TValueKind::Text;
  rule.Required = true;
  rule.Cell = source.Borehole_Cell;
  return rule;
}

}  // namespace

// ---------------------------------------------------------------- the source

std::string TTableRowSource::Type_Name(const std::string&, const std::string& code) const { return code; }

// Takes two notations: year-month-day with dashes, optionally followed by a time, and eight
// characters without separators. "2024-03-05T14:30" gives 5 March 2024 at 14:30:00, and "20240305"
// gives the same day at midnight. The first parameter, the notation the source states, is not used
// here; a source with other notations overrides this.
bool TTableRowSource::Read_Date(const std::string&, std::string_view text, double& day) const {
  const std::string value = Trim_Text(std::string(text));
  int year = 0, month = 0, date = 0, hour = 0, minute = 0, second = 0;
  // The dashes at positions 4 and 7 choose the branch. A text such as "05/03/2024" has none there
  // and is not eight characters long, so it is refused rather than read with day and month
  // guessed.
  const bool iso = value.size() >= 10 && value[4] == '-' && value[7] == '-';
  const std::size_t at = iso ? 0 : std::string::npos;
  if (iso) {
    if (!Try_Val_Integer(value.substr(at, 4), year) || !Try_Val_Integer(value.substr(5, 2), month) ||
        !Try_Val_Integer(value.substr(8, 2), date))
      return false;
    // A time needs at least hours and minutes, 16 characters in all; seconds are read from 19
    // characters on and are otherwise 0. A length of 11 to 15, such as "2024-03-05 14", is refused
    // instead of losing its time silently.
    if (value.size() >= 16 && (value[10] == ' ' || value[10] == 'T')) {
      if (!Try_Val_Integer(value.substr(11, 2), hour) || !Try_Val_Integer(value.substr(14, 2), minute)) return false;
      if (value.size() >= 19 && !Try_Val_Integer(value.substr(17, 2), second)) return false;
    } else if (value.size() != 10) {
      return false;
    }
  } else if (value.size() != 8 || !Try_Val_Integer(value.substr(0, 4), year) ||
             !Try_Val_Integer(value.substr(4, 2), month) || !Try_Val_Integer(value.substr(6, 2), date)) {
    return false;
  }
  double time = 0;
  // The parts so far are just integers; the two encoders refuse those that form no date or time,
  // such as month 13.
  if (!Try_Encode_Date(year, month, date, day) || !Try_Encode_Time(hour, minute, second, 0, time)) return false;
  day = Combine_Date_Time(day, time);
  return true;
}

TOV_Units TTableRowSource::Length_Unit(const std::string& table, const std::string& heading,
                                       const std::string& unit) const {
  const std::string text = Trim_Text(unit);
  // A heading without a unit is taken to be in the source's general depth unit, so a blank unit is
  // no error.
  if (text.empty()) return Depth_Units();
  // The abbreviations files write, and the spellings of the two common
  // units the unit table's names ("Meters", "Feet") do not cover.
  static const std::pair<const char*, TOV_Units> abbreviations[] = {
      {"m", Linear_Meters},      {"ft", Linear_Feet},        {"cm", Linear_Centimeters}, {"in", Linear_Inches},
      {"km", Linear_Kilometers}, {"mi", Linear_Miles},       {"yd", Linear_Yards},       {"metres", Linear_Meters},
      {"metre", Linear_Meters},  {"meter", Linear_Meters},   {"foot", Linear_Feet}};
  // The short forms are tried before the unit table's names, and the first match ends the search.
  for (const auto& [name, known] : abbreviations)
    if (Same_Name(text, name)) return known;
  // Degrees are a length of the unit table, but no depth is measured in them.
  const TOV_Units named = Units_From_Name_In_Set(Unit_Range_Set(Linear_Centimeters, Linear_Yards), text);
  if (named != Units_Undefined && named != Linear_Degrees) return named;
  // An unknown unit stops the import instead of falling back to the depth unit: a wrong factor
  // would put wrong depths into the project without any sign of it.
  throw EImportFault(Import_File_Name(Name()) + ", " + table + ", heading " + heading + ": the unit \"" + text +
                     "\" is not a length the program knows (m, ft, cm, in, km, mi, yd), so its values cannot be "
                     "converted into the project's units.");
}

// ---------------------------------------------------------------- the run

TTableRun::TTableRun(TDbConnection& connection, TTableRowSource& source, TOV_Units project_z)
    : m_connection(connection), m_source(source), m_schema(connection), m_project_z(project_z) {
  // The project's boreholes are read once, keyed by lower-case name, so later lookups need no
  // query. Of two names that differ only in case, emplace keeps the first one read. Boreholes
  // added during the run are not entered here but through Set_Borehole.
  TDbQuery query(connection);
  query.SetSQL("SELECT [Name], [BhId] FROM [Location]");
  query.SetCursorType(TDbCursorType::ForwardOnly);
  for (query.Open(); !query.Eof(); query.Next())
    m_project.emplace(Lower_Case(query.Fields(0).AsString()), static_cast<std::int32_t>(query.Fields(1).AsInteger()));
}

TTableRun::~TTableRun() = default;

// Tells whether a row of this borehole can be written with its position. This is tried just for
// boreholes the run created, and the position helper is made on first need. A single failure puts
// the id into m_unpositioned, which keeps the borehole out of Positioned_Boreholes even if its
// other tables succeed.
bool TTableRun::Positioned(const std::string& table, std::int32_t id) {
  if (!Writes_Positions || m_created.count(id) == 0) return false;
  if (!m_positions) m_positions = std::make_unique<TStraightHolePositions>(m_connection);
  if (m_positions->Positioned(table, id)) return true;
  m_unpositioned.insert(id);
  return false;
}

// The created boreholes less those that failed at least once in Positioned. The result is complete
// when the last group is written, which is why the target asks for it before the commit.
std::set<std::int32_t> TTableRun::Positioned_Boreholes() const {
  std::set<std::int32_t> positioned;
  for (const std::int32_t id : m_created)
    if (m_unpositioned.count(id) == 0) positioned.insert(id);
  return positioned;
}

double TTableRun::Project_Z(double value) const { return Convert_Unit_Value(m_source.Depth_Units(), m_project_z, value); }

// Converts a depth from the unit of its own column, with Units_Undefined standing for the source's
// depth unit. In a project in metres, 10 with Linear_Feet becomes 3.048.
double TTableRun::Project_Z(double value, TOV_Units from) const {
  return Convert_Unit_Value(from == Units_Undefined ? m_source.Depth_Units() : from, m_project_z, value);
}

// The run's own assignments come before the project's, so a name given to another borehole by
// Set_Borehole leads there even if the project has a borehole of that name. Gives -1 for a name
// neither map holds.
std::int32_t TTableRun::Borehole(const std::string& name) const {
  const std::string key = Lower_Case(name);
  if (const auto at = m_run.find(key); at != m_run.end()) return at->second;
  return Project_Borehole(name);
}

void TTableRun::Set_Borehole(const std::string& name, std::int32_t id) { m_run[Lower_Case(name)] = id; }

std::int32_t TTableRun::Project_Borehole(const std::string& name) const {
  const auto at = m_project.find(Lower_Case(name));
  return at == m_project.end() ? -1 : at->second;
}

// Records a name the file itself brings, before it has an id. Known_Borehole accepts such a name,
// so rows can be checked before their borehole is written.
void TTableRun::Note_File_Borehole(const std::string& name) { m_file.insert(Lower_Case(name)); }

bool TTableRun::Known_Borehole(const std::string& name) const {
  return m_file.count(Lower_Case(name)) != 0 || m_project.count(Lower_Case(name)) != 0;
}

// Gives the key of each code, adding the types the project lacks. The codes may repeat: a code
// already in the result is passed over, compared in lower case. The result is keyed by lower-case
// code, so callers must look up with Lower_Case as well.
std::map<std::string, std::int32_t> TTableRun::Type_Ids(
    const std::string& type_table, const std::string& key_field,
    const std::vector<std::pair<std::string, std::string>>& codes_and_names, const std::string& units) {
  std::map<std::string, std::int32_t> ids;  // by the code, in lower case
  std::map<std::string, std::int32_t> existing;
  {
    // The inner block destroys this query before any type is added, so the reading is over when
    // the writing to the same table starts.
    TDbQuery query(m_connection);
    query.SetSQL("SELECT [Name], [" + key_field + "] FROM [" + type_table + "]");
    query.SetCursorType(TDbCursorType::ForwardOnly);
    for (query.Open(); !query.Eof(); query.Next())
      existing.emplace(Lower_Case(query.Fields(0).AsString()), static_cast<std::int32_t>(query.Fields(1).AsInteger()));
  }
  // A table with a PatternTypeId column holds styled types, whose rows need a pattern besides the
  // name; other type tables take the name alone.
  const bool styled = m_schema.Has_Column(type_table, "PatternTypeId");
  const bool with_units = !units.empty() && m_schema.Has_Column(type_table, "Units");
  std::unique_ptr<TDbQuery> table;
  for (const auto& [code, name] : codes_and_names) {
    if (ids.count(Lower_Case(code))) continue;
    // A type the project has under this name, or under the code an import
    // without the code's description gave it, is the same type.
    auto found = existing.find(Lower_Case(name));
    if (found == existing.end()) found = existing.find(Lower_Case(code));
    if (found != existing.end()) {
      ids.emplace(Lower_Case(code), found->second);
      continue;
    }
    // The editable record set is opened at the first missing type and then reused, so an import
    // whose types all exist leaves the type table untouched.
    if (!table) {
      table = std::make_unique<TDbQuery>(m_connection);
      table->SetSQL("SELECT * FROM [" + type_table + "]");
      table->Open();
    }
    std::int32_t id = -1;
    if (styled) {
      bh_geo_unit_type geo;
      geo.name = name;
      geo.pattern = m_styles.Next(*table);
      geo.percent = 100;
      geo.rock_density = 1.0;
      geo.g = -1;
      id = dmLoad->InsertGeoType(geo, *table, false);
    } else {
      id = dmLoad->InsertNameType(name, *table);
    }
    // A negative id means that no row was added. Going on would store that number as a foreign key
    // in the imported rows.
    if (id < 0) throw EDbError("The type \"" + name + "\" could not be added to " + type_table + ".");
    // The units are set on newly added types alone; a type the project had before keeps its own.
    if (with_units)
      m_connection.Execute("UPDATE [" + type_table + "] SET [Units] = :Units WHERE [" + key_field + "] = :Id",
                           {{"Units", TDbValue::Text(units)}, {"Id", TDbValue::Integer(id)}});
    // Entered under its name as well, so that a later code with the same name finds this type.
    // With the codes A and B both named "Clay", A adds the type and B gets the same id.
    existing.emplace(Lower_Case(name), id);
    ids.emplace(Lower_Case(code), id);
  }
  return ids;
}

// Decides what happens to one group of one borehole. With no rows held the answer is Create and
// nobody is asked; otherwise the import layer answers from the options or by asking.
TExistingData TTableRun::Existing(TImportWrite& write, const std::string& borehole, const std::string& group,
                                  const std::string& count_sql, const TDbParams& parameters) {
  // One prepared command is kept per SQL text, since the same count runs for borehole after
  // borehole; just the parameter values change. The values therefore belong in the parameters:
  // written into the text, they would make a new command each time.
  std::unique_ptr<TDbCommand>& prepared = m_counts[count_sql];
  if (!prepared) prepared = std::make_unique<TDbCommand>(m_connection, count_sql);
  TDbCommand& count = *prepared;
  for (const TDbParam& parameter : parameters) count.ParamByName(parameter.Name).Value = parameter.Value;
  count.Open();
  std::vector<TDbValue> row, rest;
  const bool held = count.Fetch(row) && !row.empty() && row[0].AsInteger() != 0;
  // Fetched to its end, the statement is finished: none stays open over
  // the writes and the commit that follow.
  while (count.Fetch(rest)) {
  }
  if (!held) return TExistingData::Create;
  return write.Existing({borehole, group});
}

// ---------------------------------------------------------------- groups of a borehole

bool TBoreholeGroups::Take(TTableRun& run, TImportWrite& write, const std::string& name, const std::string& group,
                           const std::string& table, const std::string& extra_where, const TDbParams& extra) {
  const std::string key = Lower_Case(name);
  // The first row of a borehole decides for all its later rows. Without this memory a Replace
  // answer would run the delete again at the second row and remove the row just written. The key
  // is the name alone, so an object of this class serves one group of one table.
  if (const auto at = m_decided.find(key); at != m_decided.end()) return at->second;
  TDbParams parameters = extra;
  parameters.push_back({"BhId", TDbValue::Integer(run.Borehole(name))});
  const TExistingData answer = run.Existing(
      write, name, group, "SELECT COUNT(*) FROM [" + table + "] WHERE [BhId] = :BhId" + extra_where, parameters);
  // The delete uses the same condition and parameters as the count, so exactly the rows that were
  // asked about go, and a restriction in extra_where spares the others.
  if (answer == TExistingData::Replace)
    run.Connection().Execute("DELETE FROM [" + table + "] WHERE [BhId] = :BhId" + extra_where, parameters);
  const bool take = answer != TExistingData::Skip;
  m_decided.emplace(key, take);
  return take;
}

// ---------------------------------------------------------------- the plain table

TImportTable::TImportTable() = default;
TImportTable::~TImportTable() = default;

// Rebuilds the field map for a project table; mappings made before are dropped, so the table is
// chosen first and the headings after it. An empty name leaves an empty map.
void TImportTable::SetOvTable(const std::string& name) {
  fOvTable = Trim_Text(name);
  fForeignKeyTable.clear();
  ForeignKeyField.clear();
  FieldMap.clear();
  if (fOvTable.empty()) return;
  if (!Dict_Has_Table(fOvTable)) throw EOvError("The table '" + fOvTable + "' was not found in the Orvane database.");
  FieldMap.push_back({Borehole_Reference, "", 1});
  for (const TDictTableField& field : Dict_Table_Fields(fOvTable)) {
    if (field.ForeignKey && Same_Name(field.ForeignTable, "Location")) continue;  // the borehole itself
    // The key of a type table is mapped under the name of the project table itself, not under a
    // short description. Prepare recognises the type column by that name, and Write uses the table
    // and field kept here to find or add the types.
    if (field.ForeignKey && field.Editable) {
      FieldMap.push_back({fOvTable, "", 1});
      fForeignKeyTable = field.ForeignTable;
      ForeignKeyField = field.ForeignField;
    } else if (field.Displayed && field.Editable) {
      FieldMap.push_back({field.ShortDesc, "", field.Required ? 1 : 0});
    }
  }
}

int TImportTable::FieldMapIndex(const std::string& name) const {
  for (std::size_t i = 0; i < FieldMap.size(); ++i)
    if (Same_Name(FieldMap[i].Name, name)) return static_cast<int>(i);
  return -1;
}

// Gives an empty text both for a name the map lacks and for an entry without a heading;
// FieldMapIndex tells the two apart.
std::string TImportTable::Mapped(const std::string& name) const {
  const int index = FieldMapIndex(name);
  return index < 0 ? std::string() : FieldMap[static_cast<std::size_t>(index)].Value;
}

// A name the map does not hold is passed over without an error, so a template with fields this
// table lacks still fills those it has. An empty value removes the mapping.
void TImportTable::SetFieldMapValue(const std::string& name, const std::string& value) {
  const std::string trimmed = Trim_Text(name);
  if (trimmed.empty()) return;
  const int index = FieldMapIndex(trimmed);
  if (index < 0) return;
  FieldMap[static_cast<std::size_t>(index)].Value = Trim_Text(value);
}

// Entries without a heading are left out, and an importer without a source or project table writes
// nothing.
void TImportTable::SaveToTemplate(TXMLTableTypeList Tables) {
  if (fImportTable.empty() || fOvTable.empty()) return;
  TXMLTableType table = Tables.Add();
  table.SetTableName(fImportTable);
  table.SetOvTableName(fOvTable);
  for (const TFieldMapEntry& entry : FieldMap) {
    if (entry.Value.empty()) continue;
    TXMLFieldType field = table.Field().Add();
    field.SetImField(entry.Value);
    field.SetOvField(entry.Name);
  }
}

// Fills the map that SetOvTable built, so the project table must be set first; on an empty map
// this does nothing. Entries the template does not mention keep their headings.
void TImportTable::SetFromTemplate(const TXMLTableType& Table) {
  const TXMLFieldTypeList fields = Table.Field();
  for (int i = 0; i < fields.Count(); ++i) SetFieldMapValue(fields.Items(i).OvField(), fields.Items(i).ImField());
}

TFieldRule TImportTable::column_rule(TTableRun& run, const TSourceTable& source, const std::string& table,
                                     const std::string& field, const std::string& heading,
                                     const std::string& caption) {
  // A mapped heading the source lacks ends the import here, before any row is checked, with the
  // table, the heading and the field in the message.
  const int cell = Title_Cell(source.Group, heading);
  if (cell < 0)
    throw EImportFault(Import_File_Name(run.Source().Name()) + ": " + fImportTable + " has no column \"" + heading +
                       "\" for " + caption + ".");
  return run.Schema().Field(table, field, heading, cell);
}

bool TImportTable::read_date(TTableRun& run, const TFieldUse& use, const TFieldValue& value, double& day,
                             std::string& reason) const {
  if (value.Null || value.Text.empty()) return false;
  if (run.Source().Read_Date(use.Unit, value.Text, day)) return true;
  reason = use.Heading + " \"" + Field_Text(value) + "\" is not a date" + (use.Unit.empty() ? "" : " (" + use.Unit + ")");
  return false;
}

void TImportTable::depth_unit(TTableRun& run, TFieldUse& use) const {
  use.Length = run.Source().Length_Unit(fImportTable, use.Heading, use.Unit);
}

// Ties the rule of a lower depth to that of the upper one by their distance in the list. With the
// uses Type, Depth1, Depth2 the top is 1 and the base 2; the rule of the base is at 1 + 2 = 3 and
// its top lies 1 rule before it. A base mapped ahead of its top keeps its plain rule.
void TImportTable::mark_interval(TRowRules& rules, std::size_t first_use_rule) const {
  int top = -1, base = -1;
  for (std::size_t i = 0; i < fUses.size(); ++i) {
    if (fUses[i].Use != TUse::Depth) continue;
    if (Same_Name(fUses[i].Field, "Depth1")) top = static_cast<int>(i);
    if (Same_Name(fUses[i].Field, "Depth2")) base = static_cast<int>(i);
  }
  if (top < 0 || base <= top) return;
  TFieldRule& rule = rules[first_use_rule + static_cast<std::size_t>(base)];
  rule = Interval_Base(rule, static_cast<std::size_t>(base - top));
}

// Keeps one order throughout: rule 0 is the borehole, and rule i + 1 belongs to fUses[i]. Check
// and Write find the values by that offset, so each new use needs exactly one rule, added in the
// same order. The rules must be empty on entry.
void TImportTable::Prepare(TTableRun& run, const TSourceTable& source, TRowRules& rules) {
  fUses.clear();
  fTypeCodes.clear();
  fPointBase = -1;
  rules.push_back(borehole_rule(source));
  const std::vector<TDictTableField> fields = Dict_Table_Fields(fOvTable);
  for (const TFieldMapEntry& entry : FieldMap) {
    // The borehole has its rule already, taken from the source's borehole cell, so its entry in
    // the map is skipped here.
    if (entry.Value.empty() || Same_Name(entry.Name, Borehole_Reference)) continue;
    TFieldUse use;
    use.Heading = entry.Value;
    if (Same_Name(entry.Name, fOvTable)) {
      const auto key = std::find_if(fields.begin(), fields.end(), [](const TDictTableField& f) {
        return f.ForeignKey && !Same_Name(f.ForeignTable, "Location");
      });
      if (key == fields.end()) throw EOvError("The foreign key was not found in the table '" + fOvTable + "'.");
      use.Use = TUse::Type;
      use.Field = key->FieldName;
      TFieldRule rule = column_rule(run, source, fOvTable, use.Field, entry.Value, entry.Name);
      // The type's name is a text of the source, its key the project's.
      rule.Kind = TValueKind::Text;
      rule.Max_Length = 0;
      rules.push_back(rule);
    } else {
      const TDictTableField* field = field_by_description(fields, entry.Name);
      if (!field) throw EOvError("The field '" + entry.Name + "' was not found in the Orvane table '" + fOvTable + "'.");
      use.Field = field->FieldName;
      TFieldRule rule = column_rule(run, source, fOvTable, use.Field, entry.Value, entry.Name);
      // A date is passed through as text, because the general number and date reading does not
      // know the source's notation; Check and Write read it through read_date.
      if (rule.Kind == TValueKind::DateTime) {
        // Read by the source's own notation of dates (the column's unit).
        use.Use = TUse::Date;
        rule.Kind = TValueKind::Text;
      } else if (rule.Kind == TValueKind::Real && field->OV && Lower_Case(field->FieldName).find("depth") != std::string::npos) {
        // Marks the value for conversion into the project's unit. Real columns that do not pass
        // this test are written with the number as read.
        use.Use = TUse::Depth;
      }
      // The units can be fewer than the columns; a column beyond them has an empty unit. The cell
      // cannot be negative here, as column_rule raises for a missing heading.
      if (static_cast<std::size_t>(rule.Cell) < source.Units.size())
        use.Unit = source.Units[static_cast<std::size_t>(rule.Cell)];
      // Must follow the reading of the unit above. An unknown unit thus stops the import before
      // the first row instead of in the middle of the writing.
      if (use.Use == TUse::Depth) depth_unit(run, use);
      rules.push_back(rule);
    }
    fUses.push_back(use);
  }
  // This may append a Depth2 use and its rule, so it runs before the interval is marked and before
  // the rules are copied for Write.
  require_mapped(run, fields, rules);
  mark_interval(rules, 1);
  fRules = rules;
}

void TImportTable::require_mapped(TTableRun& run, const std::vector<TDictTableField>& fields, TRowRules& rules) {
  // A water level or strike is a depth: a base the source has no column
  // for, or leaves blank, is its top, as a sample's is.
  const bool point_like = Same_Name(fOvTable, "Aquifer") && run.Source().Blank_Base_Is_Point();
  auto use_of = [&](const std::string& column) {
    for (std::size_t i = 0; i < fUses.size(); ++i)
      if (Same_Name(fUses[i].Field, column)) return static_cast<int>(i);
    return -1;
  };
  const int top = use_of("Depth1");
  if (point_like && top >= 0) {
    int base = use_of("Depth2");
    if (base < 0) {
      // The added base copies the use of the top, and with it the heading, the unit and the
      // conversion. Its rule has cell -1, as no source column stands behind it.
      TFieldUse use = fUses[static_cast<std::size_t>(top)];
      use.Field = "Depth2";
      fUses.push_back(use);
      TFieldRule rule = run.Schema().Field(fOvTable, "Depth2", "Depth2", -1);
      rules.push_back(rule);
      base = static_cast<int>(fUses.size()) - 1;
    }
    // The base may now be blank without the row being refused; Write recognises it by fPointBase
    // and puts the top in its place.
    rules[static_cast<std::size_t>(base) + 1].Required = false;
    fPointBase = base;
  }
  // Every field the table cannot be without has a column before anything
  // is read: otherwise the database would refuse the first row written, after
  // the whole file was read and checked.
  std::vector<std::string> missing;
  // Looks for columns that can be neither null nor filled by the database itself. BhId is left out
  // because Write sets it. All the gaps are collected first, so one message names them together.
  for (const TDbColumnInfo& column : run.Connection().Columns(fOvTable)) {
    if (column.Nullable || column.HasDefault || column.AutoIncrement || Same_Name(column.Name, "BhId")) continue;
    if (use_of(column.Name) >= 0) continue;
    std::string caption = column.Name;
    for (const TDictTableField& field : fields)
      if (Same_Name(field.FieldName, column.Name))
        caption = field.ForeignKey && !Same_Name(field.ForeignTable, "Location") ? fOvTable : field.ShortDesc;
    missing.push_back("'" + caption + "'");
  }
  if (!missing.empty())
    throw EImportFault(Import_File_Name(run.Source().Name()) + ": the " + fOvTable + " import of " + fImportTable +
                       " has no heading mapped to " + Joined_Texts(missing, ", ") + ", which the table needs.");
}

// Accepts a row whose borehole is known and whose dates can be read. It also collects the type
// codes of the rows, which Write needs to have the types ready before its first insert.
bool TImportTable::Check(TTableRun& run, const std::vector<TFieldValue>& values, std::string& reason) {
  const std::string borehole = Field_Text(values[0]);
  if (!run.Known_Borehole(borehole)) {
    reason = "the borehole \"" + borehole + "\" is neither in the project nor in the file's Location table";
    return false;
  }
  for (std::size_t i = 0; i < fUses.size(); ++i) {
    double day = 0;
    if (fUses[i].Use == TUse::Date && !values[i + 1].Null && !read_date(run, fUses[i], values[i + 1], day, reason))
      return false;
    if (fUses[i].Use == TUse::Type && !values[i + 1].Null) fTypeCodes.push_back(Field_Text(values[i + 1]));
  }
  return true;
}

void TImportTable::Write(TTableRun& run, TImportRows& rows) {
  std::map<std::string, std::int32_t> types;
  std::string type_heading;
  for (const TFieldUse& use : fUses)
    if (use.Use == TUse::Type) type_heading = use.Heading;
  // The types are found or added once for the whole table, ahead of the rows, so the loop below
  // needs just a lookup in the map.
  if (!type_heading.empty()) {
    std::vector<std::pair<std::string, std::string>> names;
    for (const std::string& code : fTypeCodes) names.emplace_back(code, run.Source().Type_Name(type_heading, code));
    types = run.Type_Ids(fForeignKeyTable, ForeignKeyField, names);
  }
  // The borehole, then one value per field of the map, in its order.
  TProjectTableWriter insert(run.Connection(), fOvTable);
  // The pointers follow the order of the rules: bound[0] is the borehole and bound[i + 1] the
  // column of fUses[i]. They are fetched once and filled anew for each row, so each branch below
  // must assign a value, null included, or the previous row's would be written again.
  std::vector<TDbValue*> bound = {&insert.Field("BhId")};
  for (const TFieldUse& use : fUses) bound.push_back(&insert.Field(use.Field));
  int top_use = -1;
  for (std::size_t i = 0; i < fUses.size(); ++i)
    if (fUses[i].Use == TUse::Depth && Same_Name(fUses[i].Field, "Depth1")) top_use = static_cast<int>(i);
  TBoreholeGroups groups;
  while (rows.Next()) {
    const std::string borehole = Field_Text(rows[0]);
    // Asked before any value is set: the first row of a borehole may bring the question about
    // existing data and the delete, and a skipped borehole's rows are not counted as written.
    if (!groups.Take(run, rows.Write(), borehole, fOvTable, fOvTable, "", {})) continue;
    *bound[0] = TDbValue::Integer(run.Borehole(borehole));
    for (std::size_t i = 0; i < fUses.size(); ++i) {
      const TFieldValue& value = rows[i + 1];
      TDbValue& out = *bound[i + 1];
      std::string ignored;
      double day = 0;
      switch (fUses[i].Use) {
        case TUse::Type: {
          const auto at = value.Null ? types.end() : types.find(Lower_Case(Field_Text(value)));
          out = at == types.end() ? TDbValue::Null() : TDbValue::Integer(at->second);
          break;
        }
        case TUse::Date:
          out = read_date(run, fUses[i], value, day, ignored) ? TDbValue::DateTime(day) : TDbValue::Null();
          break;
        case TUse::Depth:
          // A blank base of a water level or strike gets its top, converted with the top's own
          // unit so that both are equal. A top of 12.5 ft with no base gives 3.81 and 3.81 in a
          // project in metres.
          if (value.Null && static_cast<int>(i) == fPointBase && top_use >= 0)
            out = rows[static_cast<std::size_t>(top_use) + 1].Null
                      ? TDbValue::Null()
                      : TDbValue::Real(run.Project_Z(rows[static_cast<std::size_t>(top_use) + 1].Number,
                                                     fUses[static_cast<std::size_t>(top_use)].Length));
          else
            out = value.Null ? TDbValue::Null() : TDbValue::Real(run.Project_Z(value.Number, fUses[i].Length));
          break;
        default:
          out = plain_value(fRules[i + 1], value);
          break;
      }
    }
    insert.Insert();
    rows.Write().Count_Written();
  }
}

// ---------------------------------------------------------------- Run

namespace {

// The import layer's target for a run of table importers: group i of the
// raw file is the source table of importer i.
class TTableImportTarget : public TImportTarget {
 public:
  TTableImportTarget(std::vector<TImportTable*> tables, std::vector<TSourceTable>& sources, TTableRun& run)
      : m_tables(std::move(tables)), m_sources(sources), m_run(run) {}

  // Finds the index from the group's address within the file's vector. The group must therefore be
  // the element itself and not a copy, and the vector must not grow during the import.
  std::size_t Index(const TRawFile& file, const TRawGroup& group) const {
    return static_cast<std::size_t>(&group - file.Groups.data());
  }
  bool Prepare_Group(const TRawFile& file, const TRawGroup& group, TRowRules& rules) override {
    const std::size_t index = Index(file, group);
    // Remembered for the callbacks that get a group without its file; they work only after a group
    // has been prepared.
    m_file = &file;
    m_tables[index]->Prepare(m_run, m_sources[index], rules);
    m_rules[&group] = rules;
    return true;
  }
  int Group_Order(const TRawGroup& group) const override {
    // Location tables get the lower rank, since the other tables look up the ids of the boreholes
    // that a Location table may create.
    return dynamic_cast<TImportLocTable*>(m_tables[Index(*m_file, group)]) ? 0 : 1;
  }
  bool Check_Row(const TRawGroup& group, const std::vector<TFieldValue>& values, std::string& reason) override {
    return m_tables[Index(*m_file, group)]->Check(m_run, values, reason);
  }
  void Write_Group(TImportRows& rows) override { m_tables[Index(*m_file, rows.Group())]->Write(m_run, rows); }
  // The created boreholes whose samples all got their positions are left
  // as the recomputation after the import would leave them, in the file's
  // transaction.
  void Before_Commit() override {
    if (m_run.Writes_Positions)
      TStraightHolePositions::Mark_Positioned(m_run.Connection(), m_run.Positioned_Boreholes());
  }

 private:
  std::vector<TImportTable*> m_tables;
  std::vector<TSourceTable>& m_sources;
  TTableRun& m_run;
  const TRawFile* m_file = nullptr;
  std::map<const TRawGroup*, TRowRules> m_rules;
};

}  // namespace

TImportOutcome Run_Table_Import(const std::vector<TImportTable*>& tables, TTableRowSource& source,
                                const TImportOptions& options) {
  TImportReport report(source.Name());
  TImportOutcome outcome;
  std::vector<TSourceTable> sources;
  TRawFile raw;
  raw.File = source.Name();
  std::vector<TImportTable*> taken;
  try {
    for (TImportTable* table : tables) {
      // Entries that are null or have no source or project table chosen are left out, not
      // reported.
      if (!table || table->ImportTable().empty() || table->OvTable().empty()) continue;
      sources.push_back(source.Read_Table(*table));
      // Added in step with the source above, so that sources[i], taken[i] and later raw.Groups[i]
      // belong together. A fault in reading comes before the project is touched and ends the run
      // with its reason.
      taken.push_back(table);
    }
  } catch (const EImportFault& fault) {
    outcome.Reason = fault.Reason();
    report.Nothing_Imported(outcome.Reason);
    return outcome;
  }
  if (taken.empty()) {
    outcome.Reason = "No table of " + Import_File_Name(source.Name()) + " is chosen for the import.";
    report.Nothing_Imported(outcome.Reason);
    return outcome;
  }
  for (TSourceTable& table : sources) raw.Groups.push_back(std::move(table.Group));
  // The groups moved into the file; the sources keep their cells and units.
  for (std::size_t i = 0; i < sources.size(); ++i) sources[i].Group.Titles = raw.Groups[i].Titles;
  // A load module made for this run, on the project open now: one kept from
  // an earlier run would still write into the project open then.
  Open_Load_Module(true);
  // Lets go of the load module on each way out, exceptions included. It is declared ahead of the
  // run and the target, so it is destroyed after them, while the connection they refer to still
  // exists.
  struct TLoadModuleRelease {
    ~TLoadModuleRelease() { dmLoad.reset(); }
  } release;
  TTableRun run(dmLoad->Connection(), source, dm ? dm->ZUnits() : Linear_Meters);
  // Holds for the whole run: a single table that is neither of these two kinds turns the writing
  // of positions off for all of them.
  run.Writes_Positions = std::all_of(taken.begin(), taken.end(), [](TImportTable* table) {
    return dynamic_cast<TImportLocTable*>(table) || dynamic_cast<TImportIPTable*>(table);
  });
  TTableImportTarget target(taken, sources, run);
  outcome = Import_Raw_File(raw, target, options, *dmLoad, report);
  if (outcome.Imported) {
    // Done after a successful import alone; a failed one returns the outcome with nothing further
    // told by the tables.
    dmLoad->UpdateTypeRanges();
    for (TImportTable* table : taken) table->Tell(report);
  }
  return outcome;
}

// Builds the options for a run started from a script. Just the adding mode installs an answer of
// its own: with EXISTING_DATA 1, a Location row for a borehole the project has is skipped, while
// that borehole's rows in other tables are added beside the old ones.
TImportOptions Table_Import_Options(TExistingData existing, bool skip_bad_rows) {
  TImportOptions options;
  options.Existing_Data = existing;
  options.Skip_Bad_Rows = skip_bad_rows;
  options.Skip_Setting = "BM_EXCHANGE SKIP_BAD_ROWS";
  options.Existing_Hint = "BM_EXCHANGE EXISTING_DATA 1 adds the file's rows beside them, 2 replaces them.";
  // A script that adds the file's rows (EXISTING_DATA 1) adds them to the
  // boreholes the project has, whose records it keeps: a borehole under a
  // new name is the window's answer only.
  if (existing == TExistingData::Create)
    options.Ask_Existing_Data = [](const TExistingGroup& group, bool&) {
      return Same_Name(group.Group, "Location") ? TExistingData::Skip : TExistingData::Create;
    };
  return options;
}
