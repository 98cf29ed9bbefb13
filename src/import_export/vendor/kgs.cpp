/*
 * Turns the first line of a well or tops list into record fields and, for wells, reworks the
 * land-grid values of a row. Kgs_Column_Names cuts the line into names, and AddFields of either
 * record runs them through its own rule table, which decides each field's type and destination. A
 * name that no rule knows still gets a field, so the fields keep the order of the names.
 * PostProcessData depends on that order and on the row's values, so it has to come after AddFields
 * and after the values are set.
 */
#include "import_export/vendor/kgs.h"

#include <cctype>
#include <cmath>
#include <utility>

#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "platform/text_lines.h"

namespace {

// How a rule's names are compared with a column name: the whole name, its start, or any part of
// it.
enum TRule { Is, Begins, Contains };

// One line of a rule table: a column name that fits any of Names gets a field with the remaining
// settings. Column is empty for ignored and comment fields, and also for the two direction fields,
// whose text PostProcessData picks up by position.
struct TColumnRule {
  TRule Rule;
  std::vector<const char*> Names;
  const char* DisplayName;
  int Size;
  TIhsFieldType Type;
  TIhsFieldMap Map;
  const char* Column;
};

// The comparison is exact in case, so the name must come in upper case, as the rule names are
// written.
bool matches(const TColumnRule& rule, const std::string& name) {
  for (const char* n : rule.Names) {
    const std::string part = n;
    switch (rule.Rule) {
      case Is:
        if (name == part) return true;
        break;
      case Begins:
        // Searching backwards from position 0 can only find the part at the very start, so this is
        // a prefix test that doesn't scan the rest of the name.
        if (name.rfind(part, 0) == 0) return true;
        break;
      case Contains:
        if (name.find(part) != std::string::npos) return true;
        break;
    }
  }
  return false;
}

// Rebuilds the record's fields from the names, one for each, trying the rules from the top and
// stopping at the first that fits. The order of a rule table is therefore part of its meaning.
void add_by_rules(TCustomIhsRecord& record, const std::vector<TColumnRule>& rules,
                  const std::vector<std::string>& names) {
  record.Fields.clear();
  for (const std::string& column : names) {
    const std::string name = Upper_Case(Trim_Text(column));
    bool added = false;
    for (const TColumnRule& rule : rules) {
      if (!matches(rule, name)) continue;
      record.AddField(rule.DisplayName, rule.Size, rule.Type, rule.Map, rule.Column);
      added = true;
      break;
    }
    // An unknown column keeps its place as an ignored text field. Leaving it out would move each
    // later field one column to the left of its data.
    if (!added) record.AddField(Trim_Text(column), 30, IhsFtString, IhsFmIgnore);
  }
}

// The narrower rules must stay above the wider ones. FOOT_REF has an exact rule ahead of the
// "_REF" one, or it would become the elevation reference; a name with "_AT_DEPTH" also contains
// "DEPTH" and would otherwise be stored as the total depth. ELEVATION is matched exactly, so
// ELEVATION_REF passes it and reaches "_REF". The table is built once, on the first call.
const std::vector<TColumnRule>& header_rules() {
  static const std::vector<TColumnRule> rules = {
      {Is, {"KID"}, "Kansas Geological Survey ID", 7, IhsFtNum, IhsFmIgnore, ""},
      {Is, {"API", "API_NUMBER"}, "API Number", 12, IhsFtString, IhsFmField, "API"},
      {Is, {"API_NUM_NODASH"}, "API Number (no dashes)", 12, IhsFtString, IhsFmIgnore, ""},
      {Begins, {"LEASE"}, "Lease Name", 19, IhsFtString, IhsFmComment, ""},
      {Begins, {"WELL"}, "Well Number", 35, IhsFtString, IhsFmComment, ""},
      {Begins, {"FIELD"}, "Field Name", 30, IhsFtString, IhsFmComment, ""},
      {Contains, {"LATITUDE"}, "Latitude", 9, IhsFtNum, IhsFmField, "dd_lat"},
      {Contains, {"LONGITUDE"}, "Longitude", 10, IhsFtNum, IhsFmField, "dd_lon"},
      {Is, {"TOWNSHIP"}, "Township Number", 5, IhsFtNum, IhsFmField, "pls_township"},
      {Is, {"TWN_DIR", "TOWNSHIP_DIR"}, "Township Direction", 1, IhsFtString, IhsFmField, ""},
      {Is, {"RANGE"}, "Range Number", 5, IhsFtNum, IhsFmField, "pls_range"},
      {Is, {"RANGE_DIR"}, "Range Direction", 1, IhsFtString, IhsFmField, ""},
      {Is, {"SECTION"}, "Section Number", 5, IhsFtNum, IhsFmField, "pls_section"},
      {Is, {"SPOT"}, "Spot", 15, IhsFtString, IhsFmField, "pls_description"},
      {Is, {"FEET_NORTH"}, "North/South Footage", 5, IhsFtNum, IhsFmField, "pls_y_offset"},
      {Is, {"FEET_EAST"}, "East/West Footage", 5, IhsFtNum, IhsFmField, "pls_x_offset"},
      {Is, {"FOOT_REF"}, "Footage Reference", 12, IhsFtString, IhsFmComment, ""},
      {Is, {"OPERATOR"}, "Operator", 35, IhsFtString, IhsFmComment, ""},
      {Is, {"ORIG_OPERATOR"}, "Original Operator", 35, IhsFtString, IhsFmComment, ""},
      {Is, {"CURR_OPERATOR"}, "Current Operator", 35, IhsFtString, IhsFmComment, ""},
      {Is, {"ELEVATION"}, "Elevation", 6, IhsFtNum, IhsFmField, "Elevation"},
      {Contains, {"_REF"}, "Elevation Reference", 2, IhsFtString, IhsFmComment, ""},
      {Contains, {"_AT_DEPTH"}, "Formation at Total Depth", 80, IhsFtString, IhsFmIgnore, ""},
      {Contains, {"DEPTH"}, "Total Depth", 6, IhsFtNum, IhsFmField, "TotalDepth"},
      {Begins, {"PRODUC"}, "Producing Formation", 80, IhsFtString, IhsFmIgnore, ""},
      {Begins, {"PERMIT"}, "Permit Date", 6, IhsFtDateKgs, IhsFmIgnore, ""},
      {Begins, {"SPUD"}, "Start Date", 6, IhsFtDateKgs, IhsFmIgnore, ""},
      {Is, {"COMPLETION", "COMPLETION_DATE"}, "Completion Date", 8, IhsFtDateKgs, IhsFmIgnore, ""},
      {Is, {"PLUGGING", "PLUG_DATE"}, "Plug Date", 6, IhsFtDateKgs, IhsFmIgnore, ""},
      {Is, {"OIL_KID"}, "KID for Oil production data", 7, IhsFtNum, IhsFmIgnore, ""},
      {Is, {"GAS_KID"}, "KID for Gas production data", 7, IhsFtNum, IhsFmIgnore, ""},
      {Is, {"STATUS"}, "Well Status", 80, IhsFtString, IhsFmField, "WellStatus"},
      {Is, {"STATUS2"}, "Additional Well Status", 30, IhsFtString, IhsFmComment, ""},
  };
  return rules;
}

// Only the formation, its two depths and the source go to columns here; the well's own data is
// recognised but ignored. Prefix rules let longer headings such as TOP_DEPTH or FORMATION_NAME
// through.
const std::vector<TColumnRule>& top_rules() {
  static const std::vector<TColumnRule> rules = {
      {Is, {"KID"}, "Kansas Geological Survey ID", 7, IhsFtNum, IhsFmIgnore, ""},
      {Begins, {"API"}, "API Number", 12, IhsFtString, IhsFmIgnore, ""},
      {Contains, {"NODASH"}, "API Number (no dashes)", 12, IhsFtString, IhsFmIgnore, ""},
      {Contains, {"LONGITUDE"}, "Longitude", 10, IhsFtNum, IhsFmIgnore, ""},
      {Contains, {"LATITUDE"}, "Latitude", 9, IhsFtNum, IhsFmIgnore, ""},
      {Is, {"ELEVATION"}, "Elevation", 6, IhsFtNum, IhsFmIgnore, ""},
      {Contains, {"_REF"}, "Elevation Reference", 2, IhsFtString, IhsFmIgnore, ""},
      {Begins, {"FORMATION"}, "Formation", 80, IhsFtString, IhsFmField, "StratType"},
      {Begins, {"TOP"}, "Top Depth", 5, IhsFtNum, IhsFmField, "Depth1"},
      {Begins, {"BASE"}, "Base Depth", 5, IhsFtNum, IhsFmField, "Depth2"},
      {Begins, {"SOURCE"}, "Source of Data", 80, IhsFtString, IhsFmField, "Comment"},
      {Begins, {"UPDATED"}, "Updated Date", 8, IhsFtDateKgs, IhsFmIgnore, ""},
  };
  return rules;
}

}  // namespace

std::vector<std::string> Kgs_Column_Names(const std::string& line) {
  // One double quote anywhere in the line turns off cutting at blanks for the whole line,
  // including its unquoted names.
  const bool quoted = line.find('"') != std::string::npos;
  std::vector<std::string> names;
  std::string name;
  bool in_quotes = false, any = false;
  // `any` records that a quote was seen, so "" counts as a column with an empty name, while
  // nothing at all between two separators adds none. A comma at the end of the line thus gives no
  // extra column.
  const auto flush = [&]() {
    if (any || !name.empty()) names.push_back(name);
    name.clear();
    any = false;
  };
  for (const char c : line) {
    if (c == '"') {
      in_quotes = !in_quotes;
      any = true;
    } else if (!in_quotes && (c == ',' || (!quoted && c == ' '))) {
      // Skips blanks before a name, so a run of blanks or a blank after a comma counts as one
      // separator: KID,  API gives KID and API.
      if (c == ' ' && name.empty() && !any) continue;
      flush();
    } else if (c != '\r' && c != '\n') {
      name += c;
    }
  }
  // The last name has no separator after it and is stored here.
  flush();
  return names;
}

TKgsHeaderRecord::TKgsHeaderRecord() : TCustomIhsRecord("Header Information", "H", "Location") {}

void TKgsHeaderRecord::AddFields(const std::vector<std::string>& ColumnNames) {
  add_by_rules(*this, header_rules(), ColumnNames);
}

void TKgsHeaderRecord::PostProcessData() {
  // The direction is the column right after the number.
  for (const auto& [column, reader] : {std::pair{"pls_township", &Township_Text_To_Real},
                                       std::pair{"pls_range", &Range_Text_To_Real}}) {
    // A list without the column, or a row with no value in it, is left as it is.
    const int index = FindDataField(column);
    if (index < 0 || Field(index).AsString().empty()) continue;
    const std::string direction =
        static_cast<std::size_t>(index) + 1 < Fields.size() ? Field(index + 1).AsString() : std::string();
    // The number and direction are joined before they are read: 12 followed by a field holding S
    // is handed over as 12S. When the number is the last column the direction is empty.
    Set_Field_Number(Field(index), reader(Trim_Text(Field(index).AsString()) + direction));
  }
  // Added only after the loop above, since a township or range in the last column would otherwise
  // take this field's "6" for its direction.
  AddField("Meridian", 2, IhsFtNum, IhsFmField, "pls_meridian").SetAsString("6");
  TIhsField& offset = AddField("Offset Based", 5, IhsFtString, IhsFmField, "pls_offset_based");
  const int north = FindDataField("pls_y_offset");
  const int east = FindDataField("pls_x_offset");
  // A missing column, a field that isn't numeric and an empty text all give
  // Failed_Conversion_Value, so that an absent footage isn't mistaken for an offset of 0.
  const auto value = [this](int index) {
    const auto* number = index >= 0 ? dynamic_cast<const TIhsNumField*>(&Field(index)) : nullptr;
    return number && !Field(index).AsString().empty() ? number->Value() : Failed_Conversion_Value;
  };
  const double n = value(north), e = value(east);
  // One footage alone doesn't fix a position, so both are needed. Otherwise the row is marked as
  // not offset-based, its footages stay unchanged and no direction fields are added.
  if (n == Failed_Conversion_Value || e == Failed_Conversion_Value) {
    offset.SetAsString("false");
    return;
  }
  offset.SetAsString("true");
  // The sign moves into the direction fields and the offset keeps only its size. FEET_NORTH -660
  // with FEET_EAST 1980 becomes 660 with pls_fsl "false" and 1980 with pls_fwl "true"; a footage
  // of 0 counts as "true".
  Set_Field_Number(Field(north), std::fabs(n));
  Set_Field_Number(Field(east), std::fabs(e));
  AddField("North/South Direction", 5, IhsFtString, IhsFmField, "pls_fsl").SetAsString(n < 0 ? "false" : "true");
  AddField("East/West Direction", 5, IhsFtString, IhsFmField, "pls_fwl").SetAsString(e < 0 ? "false" : "true");
}

TKgsTopRecord::TKgsTopRecord() : TCustomIhsRecord("Formation Tops", "T", "Stratigraphy") {}

void TKgsTopRecord::AddFields(const std::vector<std::string>& ColumnNames) {
  add_by_rules(*this, top_rules(), ColumnNames);
}

// Builds a real tops record from the names, so the check accepts just the headings that an import
// would. A list with KID and TOP only returns FORMATION; a missing base depth isn't reported.
std::vector<std::string> Kgs_Missing_Top_Columns(const std::vector<std::string>& ColumnNames) {
  TKgsTopRecord record;
  record.AddFields(ColumnNames);
  std::vector<std::string> missing;
  for (const auto& [column, display] : {std::pair{"StratType", "FORMATION"}, std::pair{"Depth1", "TOP"}})
    if (record.FindDataField(column) < 0) missing.emplace_back(display);
  return missing;
}
