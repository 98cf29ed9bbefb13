// The Location and value-table importers of the table imports, and the
// value tables' template elements.
#include <algorithm>

#include "coords/coordinate_converter.h"
#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "import_export/external_db/dict_table_fields.h"
#include "import_export/external_db/table_import.h"
#include "import_export/external_db/table_import_text.h"
#include "import_export/import_layer/import_inserter.h"
#include "database/project_writers/project_table_writer.h"
#include "import_export/loader/load_dm.h"
#include "core/db/db_command.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

namespace {

// The coordinate fields a Location import offers beside the shown ones.
const char* const Coordinate_Field_Names[] = {
    "dd_lon",       "dd_lat",      "lcs_x",        "lcs_y",     "lcs_unit",         "spc_zone",
    "spc_x",        "spc_y",       "spc_unit",     "utm_datum", "utm_zone",         "utm_x",
    "utm_y",        "utm_unit",    "pls_meridian", "pls_range", "pls_township",     "pls_section",
    "pls_offset_based", "pls_x_offset", "pls_fwl", "pls_y_offset", "pls_fsl", "pls_description"};

// The measured columns of Location: a mapped one is read as a number (a
// blank cell leaving it empty), one the map leaves out is 0.
bool measured_field(const std::string& field) {
  // The same five names stand in the list Write sets to 0 when the map leaves them out, so the two
  // lists have to stay in step.
  for (const char* name : {"Easting", "Northing", "Elevation", "CollarElevation", "TotalDepth"})
    if (Same_Name(field, name)) return true;
  return false;
}

// The measured columns that are depths or heights. Prepare settles a length unit for them and
// Write passes them through Project_Z, while Easting and Northing go through the coordinate
// converter instead.
bool vertical(const std::string& field) {
  return Same_Name(field, "Elevation") || Same_Name(field, "CollarElevation") || Same_Name(field, "TotalDepth");
}

// "Remarks .......... " : the source column's name padded to 20 characters.
std::string comment_label(const std::string& column) {
  // For "Remarks", 7 characters, this gives the name, a blank, 18 - 7 = 11 dots and a blank: 7 + 1
  // + 11 + 1 = 20.
  if (column.size() < 18) return column + " " + std::string(18 - column.size(), '.') + " ";
  // A 25-character name keeps its first 19 characters and one blank, 20 in all, and gets no dots.
  return column.substr(0, 19) + " ";
}

// A sample of a straight hole lies right below the collar: X and Y 0 and
// Z minus its depth, as the recomputation writes them. An interval's end
// without a depth has no position; a point without one lies at the collar.
// Unplaced rows keep their columns empty.
void Place_Row(std::vector<TDbValue>& row, std::size_t at, const std::vector<std::size_t>& depth_uses, bool placed) {
  // The caller lists the depth positions in column order: two of them are the top and base of an
  // interval, one is a point.
  const bool interval = depth_uses.size() == 2;
  for (const std::size_t use : depth_uses) {
    // The first two columns of the row are the borehole and the type, so position 0 is found in
    // column 2.
    const TDbValue& depth = row[2 + use];
    if (!placed || (interval && depth.IsNull())) {
      // Three columns are passed over for each depth even when they stay empty, so that the second
      // end still lands in its own X, Y and Z.
      for (int k = 0; k < 3; ++k) row[at++] = TDbValue::Null();
      continue;
    }
    row[at++] = TDbValue::Real(0);
    row[at++] = TDbValue::Real(0);
    // A depth of 12.5 gives Z -12.5. Subtracting from 0 instead of negating keeps a depth of 0
    // from becoming a negative zero.
    row[at++] = TDbValue::Real(0 - (depth.IsNull() ? 0 : depth.AsFloat()));
  }
}

}  // namespace

// ---------------------------------------------------------------- Location

void TImportLocTable::SetOvTable(const std::string& name) {
  // Builds the empty field map the user then fills: Name first, the other shown fields in the
  // dictionary's order, the coordinate fields, and Comments last. The fields come from the
  // Location dictionary whatever name is passed; the name is only stored.
  fOvTable = Trim_Text(name);
  fForeignKeyTable.clear();
  ForeignKeyField.clear();
  FieldMap.clear();
  // An empty name is the way to clear the importer: the map, the key and the table name are gone
  // and nothing is built.
  if (fOvTable.empty()) return;
  const std::vector<TDictTableField> fields = Dict_Table_Fields("Location");
  int name_entry = -1;
  for (const TDictTableField& field : fields) {
    if (!field.Displayed || !field.Editable) continue;
    if (Same_Name(field.FieldName, "Comments")) continue;  // always the last entry
    // Taken before the push, the size of the map is the index the entry is about to get.
    if (Same_Name(field.FieldName, "Name")) name_entry = static_cast<int>(FieldMap.size());
    // The flag marks a field the user has to map. A required Boolean field is not marked.
    FieldMap.push_back({field.ShortDesc, "", field.Required && !Same_Name(field.ColType, "Boolean") ? 1 : 0});
  }
  // Has to come before the rotation below, which would otherwise start from index -1.
  if (name_entry < 0) throw EOvError("The field 'Name' is missing in the Location table.");
  // A list set in Coordinate_Fields replaces the built-in names altogether; the two are not
  // merged.
  const std::vector<std::string> offered =
      Coordinate_Fields.empty()
          ? std::vector<std::string>(std::begin(Coordinate_Field_Names), std::end(Coordinate_Field_Names))
          : Coordinate_Fields;
  // The offered names lead the outer loop, so the entries follow that list's order and not the
  // dictionary's. A name the dictionary lacks is passed over, and a field the first loop has
  // already entered is not entered twice.
  for (const std::string& coordinate : offered)
    for (const TDictTableField& field : fields)
      if (Same_Name(field.FieldName, coordinate) && FieldMapIndex(field.ShortDesc) < 0) {
        // Coordinate fields are offered without a mark, even where the dictionary calls them
        // required.
        FieldMap.push_back({field.ShortDesc, "", 0});
        break;
      }
  // Moves the single Name entry to the front and shifts those before it down by one, keeping their
  // order: A, B, Name, C becomes Name, A, B, C. The coordinate entries were appended behind it, so
  // name_entry still holds.
  std::rotate(FieldMap.begin(), FieldMap.begin() + name_entry, FieldMap.begin() + name_entry + 1);
  // Added after the rotation so that it stays last. Prepare finds a field by its caption, so the
  // dictionary's caption for this one has to read "Comments" too.
  FieldMap.push_back({"Comments", "", 0});
}

// Writes one table element holding the key column and the mapped fields. Nothing is written until
// both the file's table and the project's are chosen.
void TImportLocTable::SaveToTemplate(TXMLTableTypeList Tables) {
  if (fImportTable.empty() || fOvTable.empty()) return;
  TXMLTableType table = Tables.Add();
  table.SetTableName(fImportTable);
  table.SetOvTableName(fOvTable);
  // The key is an ordinary field element that carries Borehole_Reference as its Orvane field;
  // SetFromTemplate tells it from the mapped fields by that name alone.
  TXMLFieldType key = table.Field().Add();
  key.SetImField(ForeignKeyField);
  key.SetOvField(Borehole_Reference);
  for (const TFieldMapEntry& entry : FieldMap) {
    if (entry.Value.empty()) continue;
    TXMLFieldType field = table.Field().Add();
    field.SetImField(entry.Value);
    field.SetOvField(entry.Name);
  }
}

// Reads back what SaveToTemplate wrote. The key is recognised wherever it stands in the list, and
// the other elements set the value of the map entry they name.
void TImportLocTable::SetFromTemplate(const TXMLTableType& Table) {
  const TXMLFieldTypeList fields = Table.Field();
  for (int i = 0; i < fields.Count(); ++i) {
    const TXMLFieldType field = fields.Items(i);
    if (Same_Name(Trim_Text(field.OvField()), Borehole_Reference))
      ForeignKeyField = Trim_Text(field.ImField());
    else
      SetFieldMapValue(field.OvField(), field.ImField());
  }
}

// Returns the unit Write has to convert a coordinate from, or Units_Undefined when the number is
// taken as it stands. Contradictions between the heading's unit and the chosen system are raised
// here, before a row is read.
TOV_Units TImportLocTable::coordinate_unit(TTableRun& run, const TFieldUse& use) const {
  // A coordinate column's declared length is converted into the length of
  // the coordinate system the file is read in; degrees, and a column that
  // declares no unit, are taken as written.
  const std::string unit = Trim_Text(use.Unit);
  if (unit.empty()) return Units_Undefined;
  const TOV_Units system = XY_Units_To_Z_Units(Coordinate_Converter.InDat.XY_Units);
  // True for a system measured in feet as well as in meters; what it sets apart is longitude and
  // latitude, which have no length unit.
  const bool metric_system = system == Linear_Meters || system == Linear_Feet;
  TOV_Units declared = Units_Undefined;
  try {
    declared = run.Source().Length_Unit(fImportTable, use.Heading, unit);
  } catch (const EImportFault&) {
    // A unit that is not a length is acceptable beside longitude and latitude, where the numbers
    // are degrees. In a system of lengths the same fault goes on to the caller.
    if (!metric_system) return Units_Undefined;
    throw;
  }
  if (!metric_system)
    throw EImportFault(Import_File_Name(run.Source().Name()) + ", " + fImportTable + ", heading " + use.Heading +
                       ": the coordinates are in \"" + unit +
                       "\", a length, but the file's coordinate system is chosen as longitude and latitude.");
  // Equal units need no conversion and are reported as undefined: a column in feet for a system in
  // meters returns feet, a column in meters returns Units_Undefined.
  return declared == system ? Units_Undefined : declared;
}

// Turns the mapped fields into reading rules. fUses, the rules and later the cells of a row share
// one index, so the rules must arrive empty and both lists grow together at the end of the loop.
void TImportLocTable::Prepare(TTableRun& run, const TSourceTable& source, TRowRules& rules) {
  // What the last run collected is dropped, so that the names seen and the boreholes reported
  // belong to this run only.
  fUses.clear();
  fNames.clear();
  fReplaced.clear();
  fUnplaced.clear();
  fEastingUnit = fNorthingUnit = Units_Undefined;
  // An index of -1 means the field is not mapped; Check and Write test for it before they use a
  // coordinate's index.
  fNameRule = fCommentRule = fEastingRule = fNorthingRule = -1;
  const std::vector<TDictTableField> fields = Dict_Table_Fields("Location");
  for (const TFieldMapEntry& entry : FieldMap) {
    if (entry.Value.empty()) continue;
    const TDictTableField* field = nullptr;
    for (const TDictTableField& f : fields)
      if (Same_Name(f.ShortDesc, entry.Name)) field = &f;
    if (!field) throw EOvError("The field '" + entry.Name + "' was not found in the Orvane 'Location' table.");
    // Two captions can lead to the same Location field. The first mapping wins, and skipping the
    // second here, before either list grows, keeps the indexes equal and the insert free of a
    // doubled column.
    if (std::any_of(fUses.begin(), fUses.end(), [&](const TFieldUse& use) { return Same_Name(use.Field, field->FieldName); }))
      continue;
    TFieldRule rule = column_rule(run, source, "Location", field->FieldName, entry.Value, entry.Name);
    TFieldUse use;
    use.Field = field->FieldName;
    use.Heading = entry.Value;
    const int index = static_cast<int>(rules.size());
    if (Same_Name(use.Field, "Name")) {
      fNameRule = index;
      rule.Required = true;
    } else if (Same_Name(use.Field, "Comments")) {
      fCommentRule = index;
      fCommentHeading = entry.Value;
      rule.Max_Length = 0;
    } else if (measured_field(use.Field)) {
      // Overrides the dictionary: a blank measured cell does not refuse the row but is stored as
      // an empty column.
      rule.Required = false;
      // The list of units can be shorter than the row, and a column beyond its end keeps an empty
      // unit. The cast turns a negative cell into a huge number, which fails the test as well.
      if (static_cast<std::size_t>(rule.Cell) < source.Units.size())
        use.Unit = source.Units[static_cast<std::size_t>(rule.Cell)];
      if (vertical(use.Field)) {
        use.Use = TUse::Depth;
        depth_unit(run, use);
      }
      if (Same_Name(use.Field, "Easting")) {
        fEastingRule = index;
        fEastingUnit = coordinate_unit(run, use);
      }
      if (Same_Name(use.Field, "Northing")) {
        fNorthingRule = index;
        fNorthingUnit = coordinate_unit(run, use);
      }
    } else if (rule.Kind == TValueKind::DateTime) {
      use.Use = TUse::Date;
      // The cell is read as text because read_date does the date reading, first in Check to refuse
      // a bad one and again in Write to store it.
      rule.Kind = TValueKind::Text;
    }
    rules.push_back(rule);
    fUses.push_back(use);
  }
  if (fNameRule < 0) throw EOvError("You must specify a field for the borehole name.");
  // Check takes the captions for its messages from this copy, and Write the kinds that decide how
  // a cell is stored.
  fRules = rules;
}

// Decides whether a row is taken; when it is not, reason holds the text for the user. Write relies
// on the rows it gets having passed here.
bool TImportLocTable::Check(TTableRun& run, const std::vector<TFieldValue>& values, std::string& reason) {
  const std::string name = Field_Text(values[static_cast<std::size_t>(fNameRule)]);
  // Names are compared in lower case, so "BH-1" and "bh-1" are one borehole. The name is recorded
  // before the other tests, so a row refused further down still makes a later row of that name a
  // duplicate.
  if (!fNames.insert(Lower_Case(name)).second) {
    reason = "the borehole \"" + name + "\" is in the table a second time";
    return false;
  }
  for (std::size_t i = 0; i < fUses.size(); ++i) {
    double day = 0;
    // The day itself is thrown away; the call only finds out whether the date can be read. Blank
    // dates pass.
    if (fUses[i].Use == TUse::Date && !values[i].Null && !read_date(run, fUses[i], values[i], day, reason)) return false;
  }
  // A position is both coordinates: one alone cannot be converted, and
  // stored as written it would put the borehole somewhere else.
  if (fEastingRule >= 0 && fNorthingRule >= 0 &&
      values[static_cast<std::size_t>(fEastingRule)].Null != values[static_cast<std::size_t>(fNorthingRule)].Null) {
    const bool easting_blank = values[static_cast<std::size_t>(fEastingRule)].Null;
    reason = (easting_blank ? fRules[static_cast<std::size_t>(fEastingRule)].Caption
                            : fRules[static_cast<std::size_t>(fNorthingRule)].Caption) +
             " is blank while " +
             (easting_blank ? fRules[static_cast<std::size_t>(fNorthingRule)].Caption
                            : fRules[static_cast<std::size_t>(fEastingRule)].Caption) +
             " is given: a position needs both coordinates";
    return false;
  }
  // Reached only by rows that passed the tests above, so a refused borehole is not noted as one of
  // the file's.
  run.Note_File_Borehole(name);
  return true;
}

void TImportLocTable::Write(TTableRun& run, TImportRows& rows) {
  TDbConnection& connection = run.Connection();
  // One value per field of the map, in its order; a position or depth the
  // map leaves out is 0, as a borehole entered by hand starts.
  TProjectTableWriter insert(connection, "Location");
  // Slot i belongs to fUses[i] and to cell i of the row. The loop below assigns each slot in each
  // row it stores, so no value is carried over from the borehole before.
  std::vector<TDbValue*> slots;
  for (const TFieldUse& use : fUses) slots.push_back(&insert.Field(use.Field));
  for (const char* zero : {"Easting", "Northing", "TotalDepth", "Elevation", "CollarElevation"})
    if (std::none_of(fUses.begin(), fUses.end(), [&](const TFieldUse& use) { return Same_Name(use.Field, zero); }))
      insert.Set(zero, TDbValue::Integer(0));
  TDbCommand key(connection, "SELECT [BhId] FROM [Location] WHERE [Name] = :Name");
  // With only one of the two coordinates mapped there is no pair to convert, and the mapped one is
  // stored as read.
  const bool convert_xy = fEastingRule >= 0 && fNorthingRule >= 0;
  std::vector<TDbValue> found;
  while (rows.Next()) {
    // The file's name is kept apart from the stored one. A borehole that gets a new name is still
    // registered under the file's name, by which rows of other tables refer to it.
    const std::string file_name = Field_Text(rows[static_cast<std::size_t>(fNameRule)]);
    std::string name = file_name;
    if (const std::int32_t existing = run.Project_Borehole(name); existing >= 0) {
      const TExistingData answer = rows.Write().Existing({name, "Location"});
      if (answer == TExistingData::Skip) {
        // The skipped row still ties the file's name to the borehole the project already has.
        run.Set_Borehole(file_name, existing);
        continue;
      }
      if (answer == TExistingData::Create) {
        // Only the stored name changes; the existing borehole and its rows stay as they are.
        name = dmLoad->GetNewBhName(name);
      } else {
        // What the replaced borehole held goes with it: told after the run,
        // table by table.
        std::vector<std::string> went;
        // The rows are counted before DeleteBh, since afterwards there would be nothing left to
        // count. Tables without rows are left out, giving a line such as "BH-1: Interval 12, Point
        // 3".
        for (const std::string& table : dmLoad->Borehole_Page_Tables()) {
          TDbQuery count(connection);
          count.SetSQL("SELECT COUNT(*) FROM [" + table + "] WHERE [BhId] = :BhId");
          count.ParamByName("BhId").Value = TDbValue::Integer(existing);
          count.Open();
          if (const std::int64_t held = count.Eof() ? 0 : count.Fields(0).AsInteger(); held > 0)
            went.push_back(table + " " + std::to_string(held));
        }
        fReplaced.push_back(name + ": " + (went.empty() ? std::string("no rows") : Joined_Texts(went, ", ")));
        // The old borehole has to go before the insert: the new one takes the same name, and the
        // query for its id below searches by name alone.
        dmLoad->DeleteBh(existing);
      }
    }
    for (std::size_t i = 0; i < fUses.size(); ++i) {
      const TFieldValue& value = rows[i];
      TDbValue& out = *slots[i];
      std::string ignored;
      double day = 0;
      if (static_cast<int>(i) == fNameRule) {
        // The name as decided above, not the cell's text, which may belong to another borehole of
        // the project.
        out = TDbValue::Text(name);
      } else if (static_cast<int>(i) == fCommentRule) {
        // The heading is put in front of the text so that the comment shows which column it came
        // from. A blank cell stores no label either.
        out = value.Null ? TDbValue::Null() : TDbValue::Text(comment_label(fCommentHeading) + Field_Text(value));
      } else if (measured_field(fUses[i].Field)) {
        // A blank number is no number: the column stays empty, as a column
        // the map leaves out does not.
        out = value.Null ? TDbValue::Null()
                         : TDbValue::Real(fUses[i].Use == TUse::Depth ? run.Project_Z(value.Number, fUses[i].Length)
                                                                      : value.Number);
      } else if (fUses[i].Use == TUse::Date) {
        // The reason is ignored because Check has already refused the rows whose date cannot be
        // read.
        out = read_date(run, fUses[i], value, day, ignored) ? TDbValue::DateTime(day) : TDbValue::Null();
      } else if (value.Null) {
        out = TDbValue::Null();
      } else {
        switch (fRules[i].Kind) {
          case TValueKind::Text:
            out = TDbValue::Text(Field_Text(value));
            break;
          case TValueKind::Integer:
            // The cast drops a fraction, so 3.7 would be stored as 3.
            out = TDbValue::Integer(static_cast<std::int64_t>(value.Number));
            break;
          case TValueKind::Boolean:
            out = TDbValue::Boolean(value.Number != 0);
            break;
          default:
            out = TDbValue::Real(value.Number);
        }
      }
    }
    // Testing the easting is enough: Check lets no row through in which only one of the two mapped
    // coordinates is blank.
    if (convert_xy && rows[static_cast<std::size_t>(fEastingRule)].Null) fUnplaced.push_back(name);
    if (convert_xy && !rows[static_cast<std::size_t>(fEastingRule)].Null &&
        !rows[static_cast<std::size_t>(fNorthingRule)].Null) {
      const TOV_Units system = XY_Units_To_Z_Units(Coordinate_Converter.InDat.XY_Units);
      const double x = rows[static_cast<std::size_t>(fEastingRule)].Number;
      const double y = rows[static_cast<std::size_t>(fNorthingRule)].Number;
      // Each coordinate is first brought from its own column's unit into the unit of the file's
      // system, because the converter expects its input in that system. X and Y are both set
      // before Process, which leaves its result in the same two members.
      Coordinate_Converter.X = fEastingUnit == Units_Undefined ? x : Convert_Unit_Value(fEastingUnit, system, x);
      Coordinate_Converter.Y = fNorthingUnit == Units_Undefined ? y : Convert_Unit_Value(fNorthingUnit, system, y);
      Coordinate_Converter.Process();
      *slots[static_cast<std::size_t>(fEastingRule)] = TDbValue::Real(Coordinate_Converter.X);
      *slots[static_cast<std::size_t>(fNorthingRule)] = TDbValue::Real(Coordinate_Converter.Y);
    }
    insert.Insert();
    // The id is read back from the table by the stored name, which is therefore needed even when
    // it differs from the file's.
    key.ParamByName("Name").Value = TDbValue::Text(name);
    key.Open();
    if (!key.Fetch(found) || found.empty()) throw EOvError("The borehole \"" + name + "\" was not stored.");
    const std::int32_t id = static_cast<std::int32_t>(found[0].AsInteger());
    run.Set_Borehole(file_name, id);
    run.Note_Created(id);
    rows.Write().Count_Written();
  }
}

// Reports what the user should know after the run: the boreholes stored without a position and
// those that were replaced. With neither, nothing is added to the report.
void TImportLocTable::Tell(TImportReport& report) {
  if (!fUnplaced.empty()) {
    // With 12 such boreholes the message names the first ten and ends in " and 2 more".
    constexpr std::size_t shown = 10;
    std::vector<std::string> names(fUnplaced.begin(), fUnplaced.begin() + static_cast<std::ptrdiff_t>(
                                                                            std::min(shown, fUnplaced.size())));
    report.Warning("Boreholes Without Position",
                   std::to_string(fUnplaced.size()) +
                       (fUnplaced.size() == 1 ? " borehole has" : " boreholes have") +
                       " no easting and northing in the file and " + (fUnplaced.size() == 1 ? "is" : "are") +
                       " stored without them: " + Joined_Texts(names, ", ") +
                       (fUnplaced.size() > shown ? " and " + std::to_string(fUnplaced.size() - shown) + " more" : "") +
                       ".");
  }
  if (fReplaced.empty()) return;
  std::string text = std::to_string(fReplaced.size()) +
                     (fReplaced.size() == 1 ? " borehole was replaced" : " boreholes were replaced") +
                     " by the file's, and the rows each held went with it (table and rows):";
  // One line for each replaced borehole, as Write put it together before the deletion.
  for (const std::string& borehole : fReplaced) text += "\n" + borehole;
  report.Warning("Boreholes Replaced", text);
}

// ---------------------------------------------------------------- value tables

const TValueTable* Value_Table_Of(const std::string& name) {
  // Built once and kept for the life of the program, so the returned pointer stays valid. The
  // order of the position names is the order of the rules and of the inserted columns; the last
  // member says that the values are text.
  static const std::vector<TValueTable> tables = {
      {"Interval", "IntervalType", "IntervalTypeId", {"Depth1", "Depth2"}, false},
      {"Point", "PointType", "PointTypeId", {"Depth"}, false},
      {"TmInterval", "TmIntervalType", "TmIntervalTypeId", {"Depth1", "Depth2", "SampleDate"}, false},
      {"PText", "PTextType", "PTextTypeId", {"Depth"}, true},
      {"IText", "ITextType", "ITextTypeId", {"Depth1", "Depth2"}, true},
  };
  for (const TValueTable& table : tables)
    if (Same_Name(table.Table, name)) return &table;
  return nullptr;
}

bool Is_Value_Table(const std::string& name) { return Value_Table_Of(name) != nullptr; }

// The name and value columns are written only for the columnar layout, where one column names the
// type of each row. In the horizontal layout each chosen column is a type of its own, and the list
// of columns says it all.
void Save_Value_Table_Template(TXMLTableTypeList Tables, const std::string& import_table, const std::string& ov_table,
                               bool horizontal, const std::string& assay_name, const std::string& assay_value,
                               const std::vector<TFieldMapEntry>& field_map, const std::vector<std::string>& columns) {
  if (import_table.empty() || ov_table.empty()) return;
  TXMLTableType table = Tables.Add();
  table.SetMode(horizontal ? "Horizontal" : "Columnar");
  table.SetTableName(import_table);
  table.SetOvTableName(ov_table);
  if (!horizontal) {
    table.SetColName(assay_name);
    table.SetColValue(assay_value);
  }
  for (const TFieldMapEntry& entry : field_map) {
    if (entry.Value.empty()) continue;
    TXMLFieldType field = table.Field().Add();
    field.SetImField(entry.Value);
    field.SetOvField(entry.Name);
  }
  for (const std::string& column : columns) table.Column().Add(column);
}

void Load_Value_Table_Template(const TXMLTableType& Table, bool& horizontal, std::string& assay_name,
                               std::string& assay_value, std::vector<std::string>& columns) {
  // A template that is not columnar is read as horizontal, and both column names are then emptied
  // so that none is left from an earlier choice.
  horizontal = !Table.Columnar();
  assay_name = horizontal ? std::string() : Table.ColName();
  assay_value = horizontal ? std::string() : Table.ColValue();
  columns.clear();
  const TXMLString_List list = Table.Column();
  for (int i = 0; i < list.Count(); ++i) columns.push_back(list.Items(i));
}

// A blank text gives 0 instead of an error, so a caller cannot tell it from a date whose number is
// 0.
double DateFromYYYYMMDD(const std::string& value) {
  const std::string text = Trim_Text(value);
  if (text.empty()) return 0;
  int year = 0, month = 0, day = 0;
  double date = 0;
  // The parts are cut by position: "20240315" gives 2024, 03 and 15. Characters after the eighth
  // are not looked at. The length is tested first, which keeps the cuts inside the text.
  if (text.size() < 8 || !Try_Val_Integer(text.substr(0, 4), year) || !Try_Val_Integer(text.substr(4, 2), month) ||
      !Try_Val_Integer(text.substr(6, 2), day) || !Try_Encode_Date(year, month, day, date))
    throw EConvertError("'" + text + "' is not a valid date");
  return date;
}

// Builds the map for a table of typed values and notes where its types and positions are kept. The
// value is not in the map, because its column is chosen separately.
void TImportIPTable::SetOvTable(const std::string& name) {
  fOvTable = Trim_Text(name);
  fForeignKeyTable.clear();
  FieldMap.clear();
  fPositionFields.clear();
  if (fOvTable.empty()) return;
  if (!Dict_Has_Table(fOvTable)) throw EOvError("The table '" + fOvTable + "' was not found in the Orvane database.");
  const TValueTable* table = Value_Table_Of(fOvTable);
  if (!table) throw EOvError("The table '" + fOvTable + "' is not a table of typed values.");
  // The name was matched ignoring case; from here on the table's own spelling is used, also in the
  // texts of statements.
  fOvTable = table->Table;
  FieldMap.push_back({Borehole_Reference, "", 1});
  const std::vector<TDictTableField> fields = Dict_Table_Fields(fOvTable);
  for (const TDictTableField& field : fields)
    if (field.Displayed && field.Editable && !field.ForeignKey && !Same_Name(field.FieldName, "Value"))
      FieldMap.push_back({field.ShortDesc, "", field.Required ? 1 : 0});
  // The position fields, found by their names so that another shown field
  // of the table cannot take a depth's place.
  for (const char* position : table->Positions) {
    // A position the dictionary does not list keeps its field name as caption, so the captions
    // stay one for one with the table's Positions, which Prepare walks by the same index.
    std::string caption = position;
    for (const TDictTableField& field : fields)
      if (Same_Name(field.FieldName, position)) caption = field.ShortDesc;
    fPositionFields.push_back(caption);
  }
  fTypeTable = table->TypeTable;
  fTypeIdName = table->TypeIdName;
  TextValues = table->Text;
}

void TImportIPTable::SetImportTable(const std::string& name) {
  TImportTable::SetImportTable(name);
  // The chosen type columns belong to the table chosen before and would mean nothing in another
  // one.
  ImportCols.clear();
}

void TImportIPTable::SaveToTemplate(TXMLTableTypeList Tables) {
  Save_Value_Table_Template(Tables, fImportTable, fOvTable, HorizontalMode, AssayName, AssayValue, FieldMap,
                            ImportCols);
}

void TImportIPTable::SetFromTemplate(const TXMLTableType& Table) {
  TImportTable::SetFromTemplate(Table);
  // Loaded after the base class has done its part: SetImportTable empties ImportCols, so running
  // it later would lose the columns read here.
  Load_Value_Table_Template(Table, HorizontalMode, AssayName, AssayValue, ImportCols);
}

void TImportIPTable::SetLbAssayFields(std::vector<std::string>& list, const std::string& column) {
  list.clear();
  if (column.empty() || !Source || fImportTable.empty()) return;
  // Set before the source is asked, which is handed this importer along with the column.
  AssayName = column;
  list = Source->Distinct_Values(*this, column);
}

void TImportIPTable::RemoveNonNumericFields(std::vector<std::string>& list) {
  // In a text table a column need not hold numbers, so the list stays as it is.
  if (TextValues || !Source || fImportTable.empty()) return;
  Source->Remove_Non_Numeric(*this, list);
}

// Lays out the rules as borehole, positions, type name if columnar, then values. Write finds the
// cells by this order alone.
void TImportIPTable::Prepare(TTableRun& run, const TSourceTable& source, TRowRules& rules) {
  if (ImportCols.empty()) throw EOvError("No data type of " + fImportTable + " is chosen for " + fOvTable + ".");
  if (!HorizontalMode && (AssayName.empty() || AssayValue.empty()))
    throw EOvError("The columns of the type names and of the values have not been set.");
  // The borehole, then the positions in the insert's order, then the values.
  const TValueTable& table = *Value_Table_Of(fOvTable);
  fUses.clear();
  fTypeCodes.clear();
  fPointBase = -1;
  rules.clear();
  TFieldRule borehole;
  borehole.Caption = "Borehole";
  borehole.Required = true;
  borehole.Cell = source.Borehole_Cell;
  if (source.Borehole_Cell >= 0 && static_cast<std::size_t>(source.Borehole_Cell) < source.Group.Titles.size())
    borehole.Caption = source.Group.Titles[static_cast<std::size_t>(source.Borehole_Cell)];
  rules.push_back(borehole);
  for (std::size_t p = 0; p < table.Positions.size(); ++p) {
    const std::string heading = Mapped(fPositionFields[p]);
    TFieldUse use;
    use.Field = table.Positions[p];
    use.Heading = heading.empty() ? fPositionFields[p] : heading;
    // A position without a column still gets a rule, with cell -1, so that the places of the rules
    // behind it do not move.
    TFieldRule rule = heading.empty() ? run.Schema().Field(fOvTable, use.Field, fPositionFields[p], -1)
                                      : column_rule(run, source, fOvTable, use.Field, heading, fPositionFields[p]);
    if (rule.Kind == TValueKind::DateTime) {
      use.Use = TUse::Date;
      rule.Kind = TValueKind::Text;
    } else {
      use.Use = TUse::Depth;
    }
    // Only a base the file has a column for: a template that maps no base
    // is incomplete, not a file of point samples.
    if (p == 1 && Same_Name(use.Field, "Depth2") && !heading.empty() && rule.Required &&
        run.Source().Blank_Base_Is_Point()) {
      rule.Required = false;
      // Remembers which position may be blank; Write then copies the top into it.
      fPointBase = static_cast<int>(p);
    }
    if (rule.Cell >= 0 && static_cast<std::size_t>(rule.Cell) < source.Units.size())
      use.Unit = source.Units[static_cast<std::size_t>(rule.Cell)];
    if (use.Use == TUse::Depth && !heading.empty()) depth_unit(run, use);
    rules.push_back(rule);
    fUses.push_back(use);
  }
  fNameRule = -1;
  if (!HorizontalMode) {
    TFieldRule name;
    name.Caption = AssayName;
    name.Cell = Title_Cell(source.Group, AssayName);
    if (name.Cell < 0) throw EImportFault(fImportTable + " has no column \"" + AssayName + "\".");
    fNameRule = static_cast<int>(rules.size());
    rules.push_back(name);
  }
  // For Interval with three horizontal columns the rules are 0 borehole, 1 and 2 depths, 3 to 5
  // values, so this is 3. In the columnar layout the type name takes 3 and the single value 4.
  fFirstValue = rules.size();
  fValueUnits.clear();
  const std::vector<std::string> value_columns = HorizontalMode ? ImportCols : std::vector<std::string>{AssayValue};
  for (const std::string& column : value_columns) {
    TFieldRule rule = column_rule(run, source, fOvTable, "Value", column, column);
    rule.Required = false;  // a blank value is no row of its type
    // One unit for each value column, so a columnar table has a single entry that all its types
    // share.
    fValueUnits.push_back(static_cast<std::size_t>(rule.Cell) < source.Units.size()
                              ? source.Units[static_cast<std::size_t>(rule.Cell)]
                              : std::string());
    rules.push_back(rule);
  }
  // The 1 is the place of the first position, right behind the borehole.
  mark_interval(rules, 1);
  fRules = rules;
}

void TImportIPTable::Write(TTableRun& run, TImportRows& rows) {
  // The types, matched by name before any is added.
  std::vector<std::int32_t> type_ids;
  for (std::size_t k = 0; k < ImportCols.size(); ++k) {
    const std::string name = run.Source().Type_Name(HorizontalMode ? std::string() : AssayName, ImportCols[k]);
    const std::string unit = fValueUnits[HorizontalMode ? k : 0];
    // A single type is passed at a time, so the first entry of the answer is its id, and type_ids
    // runs parallel to ImportCols.
    const auto ids = run.Type_Ids(fTypeTable, fTypeIdName, {{ImportCols[k], name}}, unit);
    type_ids.push_back(ids.begin()->second);
  }
  std::vector<std::string> columns = {"BhId", fTypeIdName};
  for (const TFieldUse& use : fUses) columns.push_back(use.Field);
  columns.emplace_back("Value");
  // The positions of the rows of the boreholes the run created, in straight
  // holes, go in with them; the other rows leave them empty (what the
  // columns hold when not given) for the recomputation after the import.
  std::vector<std::size_t> depth_uses;
  // A date is a position but no depth: TmInterval yields 0 and 1 and leaves SampleDate out.
  for (std::size_t p = 0; p < fUses.size(); ++p)
    if (fUses[p].Use == TUse::Depth) depth_uses.push_back(p);
  const bool positions = run.Writes_Positions && !depth_uses.empty();
  const std::size_t position_column = columns.size();
  if (positions) {
    const std::vector<std::string> ends =
        depth_uses.size() == 2 ? std::vector<std::string>{"1", "2"} : std::vector<std::string>{""};
    for (const std::string& end : ends)
      for (const char* axis : {"X", "Y", "Z"}) columns.push_back(axis + end);
  }
  // The values go in a group of rows at a time: a statement a row would
  // cost the database more than the row. A borehole's rows the answer for
  // its group replaces are deleted when it is decided, before any row of
  // that group is held.
  TProjectTableWriter writer(run.Connection(), fOvTable);
  TImportInserter insert(writer, columns, rows);
  // One row buffer is filled again for each value, which is why the empty positions are written
  // into it explicitly.
  std::vector<TDbValue>& row = insert.Row();
  // For Interval the columns are borehole, type, two depths, then the value at 2 + 2 = 4; the
  // coordinates, if written, start at 5.
  const std::size_t value_column = 2 + fUses.size();
  std::vector<TBoreholeGroups> groups(ImportCols.size());
  // What a borehole's group is asked by, made once rather than for every row.
  // "+ 0" keeps the type's own index out of the search: without statistics
  // a database takes it over the borehole's and counts every value of the
  // type for each borehole, which grows with the run.
  const std::string type_where = " AND [" + fTypeIdName + "] + 0 = :TypeId";
  std::vector<std::string> group_names;
  std::vector<TDbParams> type_parameters;
  for (std::size_t k = 0; k < ImportCols.size(); ++k) {
    group_names.push_back(fOvTable + " " + ImportCols[k]);
    type_parameters.push_back({{"TypeId", TDbValue::Integer(type_ids[k])}});
  }
  while (rows.Next()) {
    const std::string borehole = Field_Text(rows[0]);
    for (std::size_t k = 0; k < ImportCols.size(); ++k) {
      // A columnar row goes only to the chosen type it names and is dropped if none matches. A
      // horizontal row can give as many rows as it has chosen columns with a value.
      if (!HorizontalMode && !Same_Name(Field_Text(rows[static_cast<std::size_t>(fNameRule)]), ImportCols[k])) continue;
      const TFieldValue& value = rows[fFirstValue + (HorizontalMode ? k : 0)];
      // Tested before the group is decided, so blank cells alone never cause the project's rows of
      // that type to be asked about or replaced.
      if (value.Null) continue;
      if (!groups[k].Take(run, rows.Write(), borehole, group_names[k], fOvTable, type_where, type_parameters[k]))
        continue;
      row[0] = TDbValue::Integer(run.Borehole(borehole));
      row[1] = TDbValue::Integer(type_ids[k]);
      for (std::size_t p = 0; p < fUses.size(); ++p) {
        // Rule 0 is the borehole, so position p is cell p + 1 of the file's row and column 2 + p
        // of the inserted one.
        const TFieldValue& position = rows[p + 1];
        TDbValue& out = row[2 + p];
        std::string ignored;
        double day = 0;
        if (fUses[p].Use == TUse::Date)
          out = read_date(run, fUses[p], position, day, ignored) ? TDbValue::DateTime(day) : TDbValue::Null();
        else if (position.Null && static_cast<int>(p) == fPointBase)
          out = row[2];  // the top, already in project units
        else
          out = position.Null ? TDbValue::Null() : TDbValue::Real(run.Project_Z(position.Number, fUses[p].Length));
      }
      row[value_column] = TextValues ? TDbValue::Text(Field_Text(value)) : TDbValue::Real(value.Number);
      if (positions) Place_Row(row, position_column, depth_uses, run.Positioned(fOvTable, static_cast<std::int32_t>(row[0].AsInteger())));
      insert.Add();
      rows.Write().Count_Written();
    }
  }
  // Stores the last rows still held; without it an incomplete group at the end would be lost.
  insert.Flush();
}
