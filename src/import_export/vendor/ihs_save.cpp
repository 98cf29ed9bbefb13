/*
 * Gathers the parsed records of one vendor well in memory and then writes them to the project
 * database as one Location row plus its downhole rows. TSaveIhsData::SaveRecord sends a record to
 * a saver by its table name, and nothing reaches the project tables until TSaveIhsData::WriteToDb.
 * The Location row is written first, because it yields the BhId that keys the downhole rows, and a
 * skipped borehole ends the write there. The savers share the global loader, the system database
 * and the global coordinate converter, so one well must be finished before the next is converted.
 * Name parts have to be registered before the records are saved, since saving the fields is what
 * fills them.
 */
#include "import_export/vendor/ihs_save.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "coords/coordinate_converter.h"
#include "coords/vorn_grid.h"
#include "core/format_text.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "graphics_tables/system_database.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "database/project_writers/project_table_writer.h"
#include "core/db/db_catalog.h"
#include "core/db/db_command.h"
#include "platform/text_lines.h"

namespace {

// Checked on each use, so that a loader module that is not open raises an error with a message
// instead of a null dereference.
TdmLoad& save_loader() {
  if (!dmLoad) throw EOvError("The loader module is not open.");
  return *dmLoad;
}

// Whether the borehole has rows of the table.
bool holds_rows(const char* table, std::int32_t BhId) {
  // A table name cannot be a bound parameter, so it is joined into the text; the callers here pass
  // literals. The id is bound.
  TDbCommand count(save_loader().Connection(), std::string("SELECT COUNT(*) FROM [") + table + "] WHERE [BhId] = :BhId");
  count.ParamByName("BhId").Value = TDbValue::Integer(BhId);
  count.Open();
  std::vector<TDbValue> row;
  return count.Fetch(row) && !row.empty() && row[0].AsInteger() > 0;
}

// Exact comparison works because the missing value is a marker that is assigned, not calculated.
// Test before scaling: a marker multiplied by a depth factor may no longer compare equal.
bool is_missing(double value) { return value == Failed_Conversion_Value; }

// Defined means neither missing nor 0.
bool defined(double value) { return !is_missing(value) && value != 0; }

// Orientation, pattern and well-construction numbers: a missing one is 0.
double number_or_zero(const TIhsField& field) {
  const double value = Field_Number(field);
  return is_missing(value) ? 0 : value;
}

// The description comes back through the reference parameter; SaveField uses the symbol, the
// description or both, depending on how the status is mapped.
symbol_rec well_status_symbol(const std::string& text, std::string& description) {
  if (!dmSys) throw EOvError("The system database is not open.");
  return dmSys->WellStatusToSymbol(text, description, false);
}

// With the description "Oil well" and the text "OIL" this gives "Oil well (OIL)"; without a
// description the vendor's text stands alone.
std::string status_text(const std::string& description, const std::string& text) {
  return description.empty() ? text : description + " (" + text + ")";
}

// Two decimals: 0.125 becomes 12.5, then 12, and ends as 0.12, while 0.375 becomes 37.5, then 38,
// and ends as 0.38. This relies on the default floating-point rounding mode.
std::string round_text(double value) {
  // Halves go to the even neighbour, as the converter's outputs always have.
  return Real_To_Full_Text(std::nearbyint(value * 100.0) / 100.0);
}

}  // namespace

// Trimming comes first, so leading blanks do not use up the limit. The limit counts bytes, not
// characters.
std::string Trim_Name_80(const std::string& text) {
  std::string name = Trim_Text(text);
  if (name.size() > 80) name.resize(80);
  return name;
}

// The code is the 1-based position in the list, so the order of the names must not change: 42
// reads names[41], "Texas". Alaska and Hawaii stand at the end as 50 and 51, outside the
// alphabetical run.
std::string State_Name_From_Code(int code) {
  static const char* const names[] = {
      "Alabama",       "Arizona",      "Arkansas",       "California",     "Colorado",   "Connecticut",
      "Delaware",      "District of Columbia", "Florida", "Georgia",      "Idaho",      "Illinois",
      "Indiana",       "Iowa",         "Kansas",         "Kentucky",       "Louisiana",  "Maine",
      "Maryland",      "Massachusetts", "Michigan",      "Minnesota",      "Mississippi", "Missouri",
      "Montana",       "Nebraska",     "Nevada",         "New Hampshire",  "New Jersey", "New Mexico",
      "New York",      "North Carolina", "North Dakota", "Ohio",           "Oklahoma",   "Oregon",
      "Pennsylvania",  "Rhode Island", "South Carolina", "South Dakota",   "Tennessee",  "Texas",
      "Utah",          "Vermont",      "Virginia",       "Washington",     "West Virginia", "Wisconsin",
      "Wyoming",       "Alaska",       "Hawaii"};
  // Both bounds are needed, since 0 or 52 would index outside the array.
  if (code < 1 || code > 51) return "n/a";
  return names[code - 1];
}

// The comparison is exact, so "KS" finds Kansas, but "ks" or a code with blanks around it gives
// "n/a". SaveField passes trimmed text.
std::string State_Name_From_Abbreviation(const std::string& abbreviation) {
  static const std::pair<const char*, const char*> states[] = {
      {"AL", "Alabama"}, {"AK", "Alaska"}, {"AZ", "Arizona"}, {"AR", "Arkansas"}, {"CA", "California"},
      {"CO", "Colorado"}, {"CT", "Connecticut"}, {"DE", "Delaware"}, {"DC", "District of Columbia"},
      {"FL", "Florida"}, {"GA", "Georgia"}, {"HI", "Hawaii"}, {"ID", "Idaho"}, {"IL", "Illinois"},
      {"IN", "Indiana"}, {"IA", "Iowa"}, {"KS", "Kansas"}, {"KY", "Kentucky"}, {"LA", "Louisiana"},
      {"ME", "Maine"}, {"MD", "Maryland"}, {"MA", "Massachusetts"}, {"MI", "Michigan"}, {"MN", "Minnesota"},
      {"MS", "Mississippi"}, {"MO", "Missouri"}, {"MT", "Montana"}, {"NE", "Nebraska"}, {"NV", "Nevada"},
      {"NH", "New Hampshire"}, {"NJ", "New Jersey"}, {"NM", "New Mexico"}, {"NY", "New York"},
      {"NC", "North Carolina"}, {"ND", "North Dakota"}, {"OH", "Ohio"}, {"OK", "Oklahoma"}, {"OR", "Oregon"},
      {"PA", "Pennsylvania"}, {"RI", "Rhode Island"}, {"SC", "South Carolina"}, {"SD", "South Dakota"},
      {"TN", "Tennessee"}, {"TX", "Texas"}, {"UT", "Utah"}, {"VT", "Vermont"}, {"VA", "Virginia"},
      {"WA", "Washington"}, {"WV", "West Virginia"}, {"WI", "Wisconsin"}, {"WY", "Wyoming"},
      {"AS", "American Samoa"}, {"FM", "Federated States Of Micronesia"}, {"GU", "Guam"},
      {"MH", "Marshall Islands"}, {"MP", "Northern Mariana Islands"}, {"PW", "Palau"}, {"PR", "Puerto Rico"},
      {"VI", "Virgin Islands"}, {"AE", "Armed Forces Africa"}, {"AA", "Armed Forces Americas"},
      {"AP", "Armed Forces Pacific"}};
  for (const auto& [code, name] : states)
    if (abbreviation == code) return name;
  return "n/a";
}

// --- Location ------------------------------------------------------------------------------

TSaveLocation::TSaveLocation(const std::string& Name, TOverWriteOption OverWrite, double DepthMultiplier,
                             TdlgOverwriteOpt& dup)
    : fOverWrite(OverWrite), fWellName(Name), fDepthMultiplier(DepthMultiplier), fDup(dup) {
  // The name is what WellName falls back on when the name parts give nothing, so it may not be
  // blank.
  if (Trim_Text(Name).empty()) throw EIhsError("TSaveLocation must have a borehole name.");
}

// Registers the display name of a field as a part of the well name, with an empty value that
// SaveField fills in later. The order of these calls is the order of the parts in the name.
void TSaveLocation::AddToWellName(const std::string& aName) {
  if (Trim_Text(aName).empty()) return;
  fNameLst.emplace_back(aName, std::string());
}

// The units go straight to the shared converter as well; Write_Row and ConvertLandGrid set them
// again just before they convert.
void TSaveLocation::SetUse_LonLat(bool value) {
  fUse_LonLat = value;
  Coordinate_Converter.InDat.XY_Units = value ? XY_DD : XY_PLS;
}

// Joins the values of the parts in the order they were registered and leaves out later parts that
// are empty: "Smith", "" and "3" with the delimiter "-" give "Smith-3". If no part has a value,
// the name given to the constructor is used.
std::string TSaveLocation::WellName() const {
  std::string name;
  if (!fNameLst.empty()) {
    name = fNameLst.front().second;
    for (std::size_t i = 1; i < fNameLst.size(); ++i)
      if (!fNameLst[i].second.empty()) name += NameDelimiter + fNameLst[i].second;
  }
  if (Trim_Text(name).empty()) name = fWellName;
  return Trim_Name_80(name);
}

// Several fields may be mapped to one column; their values are joined with a blank in the order
// they are saved, so "SMITH" and then "A" give "SMITH A".
void TSaveLocation::Add_Value(const std::string& column, const std::string& value) {
  const int index = LocationLst.FindLocField(column);
  if (index < 0) {
    LocationLst.AddALocField(column, value);
    return;
  }
  TLcField& field = LocationLst[static_cast<std::size_t>(index)];
  field.Value = field.Value.empty() ? value : field.Value + " " + value;
}

// The column has to be in the list: the index is used here without a test for a negative result.
std::string TSaveLocation::Value_Of(const std::string& column) const {
  return LocationLst[static_cast<std::size_t>(LocationLst.FindLocFieldE(column))].Value;
}

// A blank value is dropped at once, so it neither creates a column nor overwrites a name part, and
// the defaults of Write_Row can still apply to that column.
void TSaveLocation::SaveField(const TIhsField& field) {
  std::string text = Trim_Text(field.AsString());
  if (text.empty()) return;
  // Done before the mapping is looked at, so a field that is otherwise ignored can still supply a
  // part of the name. If records repeat the field, the last value that is not blank wins.
  for (auto& [name, value] : fNameLst)
    if (Texts_Equal(name, field.DisplayName, false)) value = text;
  // A copy, so that the redirection below does not change the mapping held by the record's field.
  TIhsFieldMap map = field.FieldMap;
  // A well status mapped onto the symbol column is a symbol only when the
  // user asked for one; otherwise its text, which that numeric column
  // cannot take, goes to the comment as a status kept nowhere else would.
  if (map == IhsFmField && !SetSymbol && Texts_Equal(field.DataFieldName, "SymbolTypeId", false)) map = IhsFmComment;
  switch (map) {
    case IhsFmField: {
      if (field.DataFieldName.empty()) throw EIhsError("Data Field name cannot be blank");
      const bool status = SetSymbol && field.DisplayName == "Well Status";
      if (status) {
        std::string description;
        const symbol_rec symbol = well_status_symbol(text, description);
        LocationLst.AddALocField("SymbolTypeId", std::to_string(symbol.Number));
        LocationLst.AddALocField("Color", std::to_string(symbol.Color));
        // The symbol number already fills this column. Going on to Add_Value would append the
        // status text to it, and Write_Row refuses text in a numeric column, so the wording goes
        // to the comment instead.
        if (field.DataFieldName == "SymbolTypeId") {
          Comments.push_back(Pad_With_Dot_Leader(field.DisplayName, 30) + status_text(description, text));
          break;
        }
      }
      Add_Value(field.DataFieldName, text);
      break;
    }
    case IhsFmComment: {
      // Codes are turned into words, because the comment is meant for reading: the State Code "42"
      // is written under the label "State" as "Texas". The label is padded with dots so that the
      // values line up.
      std::string label = field.DisplayName;
      if (label == "State Code") {
        text = State_Name_From_Code(Text_To_Integer_Strict(text));
        label = "State";
      } else if (label == "State Abbreviation") {
        text = State_Name_From_Abbreviation(text);
        label = "State";
      } else if (label == "Elevation Reference") {
        text = Elevation_Reference_Description(text);
      } else if (label == "Well Status") {
        std::string description;
        well_status_symbol(text, description);
        text = status_text(description, text);
      }
      Comments.push_back(Pad_With_Dot_Leader(label, 30) + text);
      break;
    }
    case IhsFmIgnore:
      break;
  }
}

// Fills the shared converter's land-grid object from the pls_ columns and converts it. On success
// the caller reads the result from the converter's X and Y. Numbers that cannot be read count as
// 0.
bool TSaveLocation::ConvertLandGrid() {
  TCoordinateConverter& converter = Coordinate_Converter;
  converter.Init_PLS_Object_If_Necessary();
  const auto real = [](const std::string& text) { return Text_To_Real_Def(Trim_Text(text), 0); };
  converter.PLS->_Meridian = Text_To_Integer_Def(Trim_Text(Value_Of("pls_meridian")), 0);
  converter.PLS->_Range = real(Value_Of("pls_range"));
  converter.PLS->_Township = real(Value_Of("pls_township"));
  // Read as a real and then truncated, so "12.0" gives section 12.
  converter.PLS->_Section = static_cast<std::int32_t>(real(Value_Of("pls_section")));
  // Offsets are turned into a description with the section lines they are measured from: 660 and
  // 1980 with pls_fwl true and pls_fsl false give "660FWL,1980FNL".
  if (Text_Is_True(Value_Of("pls_offset_based"))) {
    converter.PLS->_Description = Value_Of("pls_x_offset") + (Text_Is_True(Value_Of("pls_fwl")) ? "FWL" : "FEL") +
                                  "," + Value_Of("pls_y_offset") + (Text_Is_True(Value_Of("pls_fsl")) ? "FSL" : "FNL");
  } else {
    converter.PLS->_Description = Value_Of("pls_description");
  }
  converter.InDat.XY_Units = XY_PLS;
  return converter.Process();
}

// Fills in defaults, converts the coordinates, scales the heights and then inserts or updates.
// BhId is the key for an update and receives the new id after an insert. The column list is
// changed in place, depths included, so a second call on the same object would scale them twice.
void TSaveLocation::Write_Row(std::int32_t& BhId, bool new_borehole, const std::string& name) {
  // The borehole's name is the one computed, whatever a mapped field says.
  if (const int index = LocationLst.FindLocField("Name"); index >= 0) LocationLst.erase(LocationLst.begin() + index);
  const auto add_default = [this](const char* column, const char* value) {
    if (LocationLst.FindLocField(column) < 0) LocationLst.AddALocField(column, value);
  };
  add_default("NeedXYZCalc", "True");
  if (new_borehole) {
    LocationLst.AddALocField("Name", name, 0);
    for (const char* column : {"Enabled"}) add_default(column, "True");
    // A collar elevation that defaults to 0 here is then replaced by the elevation, through the
    // rule for a zero collar further down.
    for (const char* column : {"Easting", "Northing", "Elevation", "CollarElevation", "TotalDepth"})
      add_default(column, "0");
  } else {
    // An update needs these two entries as well, because the converted coordinates are written
    // into them without a check that they exist.
    add_default("Easting", "0");
    add_default("Northing", "0");
  }

  // Coordinates in the project's system.
  TCoordinateConverter& converter = Coordinate_Converter;
  if (fUse_LonLat) {
    converter.InDat.XY_Units = XY_DD;
    const double lon = Text_To_Real_Def(Trim_Text(Value_Of("dd_lon")), Failed_Conversion_Value);
    const double lat = Text_To_Real_Def(Trim_Text(Value_Of("dd_lat")), Failed_Conversion_Value);
    converter.X = lon;
    converter.Y = lat;
    // The missing values are tested first, so the marker is not handed to the conversion as a
    // coordinate.
    if (is_missing(lon) || is_missing(lat) || !converter.Process())
      throw EIhsError("Conversion from Latitude/Longitude failed.");
  } else if (!ConvertLandGrid()) {
    throw EIhsError("Conversion from PLSS data failed.");
  }
  // The converted values replace whatever a field mapped to these columns had put there.
  LocationLst[static_cast<std::size_t>(LocationLst.FindLocField("Easting"))].Value = round_text(converter.X);
  LocationLst[static_cast<std::size_t>(LocationLst.FindLocField("Northing"))].Value = round_text(converter.Y);

  // Feet into the project's Z unit.
  const auto number = [this](const char* column, double& value) {
    // False means that the column is absent and the value is untouched. True may still come with
    // the missing marker, for text that is no number, so the callers test for both.
    const int index = LocationLst.FindLocField(column);
    if (index < 0) return false;
    value = Text_To_Real_Def(Trim_Text(LocationLst[static_cast<std::size_t>(index)].Value), Failed_Conversion_Value);
    return true;
  };
  // The column must exist; the calls below come after a successful read of the same column.
  const auto set = [this](const char* column, double value) {
    LocationLst[static_cast<std::size_t>(LocationLst.FindLocField(column))].Value = Real_To_Full_Text(value);
  };
  double elevation = 0, collar = 0, depth = 0;
  const bool has_elevation = number("Elevation", elevation) && !is_missing(elevation);
  if (has_elevation) {
    // Scaled in the variable as well, so that a zero collar below can take it over without a
    // second multiplication: with a factor of 0.3048, an elevation of 1000 and a collar of 0 both
    // end as 304.8.
    elevation *= fDepthMultiplier;
    set("Elevation", elevation);
  }
  if (number("CollarElevation", collar) && !is_missing(collar)) {
    if (collar != 0) {
      set("CollarElevation", collar * fDepthMultiplier);
    } else if (has_elevation) {
      set("CollarElevation", elevation);
    } else if (!new_borehole) {
      // An update with a zero collar and no elevation of its own takes the value the project
      // already holds. That one is not multiplied, since it does not come from the vendor's file.
      double td = 0, existing = 0;
      save_loader().GetBhId(name, td, existing);
      set("CollarElevation", existing);
    }
  }
  if (number("TotalDepth", depth) && !is_missing(depth)) set("TotalDepth", depth * fDepthMultiplier);

  // The statement: every value a bound parameter, converted to its column's kind.
  TDbConnection& db = save_loader().Connection();
  // The column list is read from the database only when none has been set, which spares the query
  // when a list is already held.
  if (!LocationColumns) LocationColumns = std::make_shared<const std::vector<TDbColumnInfo>>(db.Columns("Location"));
  const std::vector<TDbColumnInfo>& columns = *LocationColumns;
  TProjectTableWriter& writer = save_loader().Writer("Location");
  writer.Clear();
  for (const TLcField& field : LocationLst) {
    const std::string text = Trim_Text(field.Value);
    // A column that is not found in the table keeps the text kind.
    TDbFieldType kind = TDbFieldType::ftString;
    for (const TDbColumnInfo& column : columns)
      if (Texts_Equal(column.Name, field.FieldName, false)) kind = column.FieldType;
    TDbValue value;
    // Tested before the column's kind, so "True" and "False" become booleans in any column; the
    // defaults for NeedXYZCalc and Enabled rely on this.
    if (Texts_Equal(text, "true", false)) {
      value = TDbValue::Boolean(true);
    } else if (Texts_Equal(text, "false", false)) {
      value = TDbValue::Boolean(false);
    } else if (kind == TDbFieldType::ftInteger || kind == TDbFieldType::ftFloat || kind == TDbFieldType::ftBCD) {
      double number = 0;
      if (text.empty()) {
        value = TDbValue::Null();
      } else if (Try_Text_To_Real(text, number) || Try_Val_Real(text, number)) {
        // Integer columns take the nearest whole number with halves away from zero, so 2.5 is
        // stored as 3, unlike the half-to-even rounding of the coordinates.
        value = kind == TDbFieldType::ftInteger ? TDbValue::Integer(static_cast<std::int64_t>(std::llround(number)))
                                                : TDbValue::Real(number);
      } else {
        // A column of numbers does not take a text, whichever the provider.
        throw EIhsError("'" + text + "' is not a valid value for the field " + field.FieldName + ".");
      }
    } else {
      // The value goes in as it was collected; the trimmed copy serves only the tests above.
      value = TDbValue::Text(field.Value);
    }
    writer.Set(field.FieldName, value);
  }
  if (new_borehole)
    writer.Insert();
  else
    writer.Update("BhId", TDbValue::Integer(BhId));
  // The id of the new row is looked up by name, and a negative result means that the borehole
  // cannot be found after the insert.
  if (new_borehole) {
    double td = 0, elev = 0;
    BhId = save_loader().GetBhId(name, td, elev);
    if (BhId < 0) throw EIhsError("Could not save Location record (Well-" + name + ").");
  }
}

// Settles what happens to a borehole of the same name, writes the row and then the comment, and
// returns the id. On Skip it returns the existing id with Skipped set and writes nothing, so the
// caller must look at Skipped before using the id.
std::int32_t TSaveLocation::WriteToDb() {
  std::string name = WellName();
  double td = 0, elev = 0;
  std::int32_t BhId = save_loader().GetBhId(name, td, elev);
  bool new_borehole = BhId < 0;
  if (!new_borehole) {
    switch (fDup.ShowDupDlg(name)) {
      case owoSkip:
        Skipped = true;
        return BhId;
      case owoCreateNew:
        // The row goes in under the name from the dialog. BhId still holds the old borehole's id
        // until Write_Row reads back the new one.
        name = fDup.BhName;
        new_borehole = true;
        break;
      case owoReplace:
        // The old borehole is deleted before the insert, and from here on the well is treated as
        // new.
        save_loader().DeleteBh(BhId);
        new_borehole = true;
        break;
      default:
        break;
    }
  }
  // Tells the downhole step whether the borehole may hold older rows. A replaced or newly named
  // borehole counts as new, so none of its tables are cleared.
  Existed = !new_borehole;
  try {
    Write_Row(BhId, new_borehole, name);
  } catch (const EIhsError& error) {
    // A message that already starts with this text passes unchanged, so it is not wrapped twice.
    // The test depends on the wording used in Write_Row, and both must change together.
    if (std::string(error.what()).rfind("Could not save Location record", 0) == 0) throw;
    throw EIhsError("Could not save Location record (Well-" + name + ").\r\n" + error.what());
  } catch (const std::exception& error) {
    throw EIhsError("Could not save Location record (Well-" + name + ").\r\n" + error.what());
  }
  std::string comment;
  for (std::size_t i = 0; i < Comments.size(); ++i) comment += (i ? "\r\n" : "") + Comments[i];
  save_loader().UpdateBhComment(BhId, comment);
  return BhId;
}

// --- Downhole rows -------------------------------------------------------------------------

void TSaveRelated::SaveRecord(const TCustomIhsRecord& record) {
  // The new item has to come first, because the SaveField methods write into the last item of
  // their list.
  New_Item();
  for (const auto& field : record.Fields) SaveField(*field);
}

// Depth1 is the top and Depth2 the base. A missing depth or a depth of 0 leaves its flag false,
// and WriteToDb passes over an item with neither depth.
void TSaveStratigraphy::SaveField(const TIhsField& field) {
  if (field.FieldMap != IhsFmField || fList.empty()) return;
  TStrat_type& item = fList.back();
  if (field.DataFieldName == "StratType") {
    item.StratType = Trim_Name_80(field.AsString());
  } else if (field.DataFieldName == "Depth1" || field.DataFieldName == "Depth2") {
    const bool top = field.DataFieldName == "Depth1";
    double value = Field_Number(field);
    // Decided before scaling, so that the missing marker is neither multiplied nor taken for a
    // depth.
    const bool is_defined = defined(value);
    if (is_defined) value *= fDepthMultiplier;
    (top ? item.d1 : item.d2) = value;
    (top ? item.d1_defined : item.d2_defined) = is_defined;
  }
}

void TSaveStratigraphy::WriteToDb(std::int32_t BhId, bool clear) {
  if (clear) save_loader().ClearTable("Stratigraphy", BhId);
  for (const TStrat_type& item : fList)
    if (item.d1_defined || item.d2_defined)
      save_loader().InsertStratigraphyData(BhId, item.d1, item.d2, item.d1_defined, item.d2_defined, item.StratType);
}

// Pairs tops with bases in depth order and rebuilds the list as intervals. Tops A at 100, B at 200
// and C at 300 give A 100 to 200, B 200 to 300, and C from 300 with no base, since nothing follows
// it. It changes the number of items, so it has to run before the rows are counted and written.
void TSaveStratigraphy::CleanStratigraphy() {
  struct TEntry {
    std::string Name;
    bool Top = true;
    double Depth = 0;
  };
  std::vector<TEntry> entries;
  for (const TStrat_type& item : fList) {
    // One entry per item: the top if it is defined, otherwise the base.
    if (item.d1_defined)
      entries.push_back({item.StratType, true, item.d1});
    else
      entries.push_back({item.StratType, false, item.d2});
  }
  // Names are taken as equal when their first 16 characters agree; shorter names must match in
  // full.
  const auto same = [](const std::string& a, const std::string& b) { return a.substr(0, 16) == b.substr(0, 16); };
  // After pass p, entry p holds the smallest depth that was left. Entries of equal depth may
  // change places.
  for (std::size_t p = 0; p < entries.size(); ++p)
    for (std::size_t q = p; q < entries.size(); ++q)
      if (entries[p].Depth > entries[q].Depth) std::swap(entries[p], entries[q]);
  for (std::size_t p = 0; p + 1 < entries.size(); ++p) {
    if (!entries[p].Top) continue;
    const TEntry& next = entries[p + 1];
    if (next.Top || !same(next.Name, entries[p].Name)) {
      // The top is not followed directly by its own base, so one is looked for deeper down and
      // pulled up to close the interval where the next entry lies. Top A at 100, top B at 200 and
      // base A at 250 become A 100 to 200 and B from 200.
      for (std::size_t q = p + 2; q < entries.size(); ++q) {
        if (entries[q].Top || !same(entries[q].Name, entries[p].Name)) continue;
        // Copied, because the erase destroys the original. Erasing at q leaves position p + 1
        // valid, as q lies beyond it.
        TEntry base = entries[q];
        base.Depth = entries[p + 1].Depth;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(q));
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(p + 1), base);
        break;
      }
    }
    // Read by index again, since the move above may have put another entry in this place. If a top
    // still follows, no base was found, and one is made at that top's depth.
    if (entries[p + 1].Top) {
      entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(p + 1),
                     TEntry{entries[p].Name, false, entries[p + 1].Depth});
      // Steps over the base just inserted, so the loop goes on with the next top.
      ++p;
    }
  }
  std::vector<TStrat_type> items;
  for (const TEntry& entry : entries) {
    // Neighbouring entries of one name become a single interval that keeps the first top and the
    // last base: A 100 to 200 followed by A 200 to 300 gives A 100 to 300.
    if (items.empty() || entry.Name != items.back().StratType) {
      items.emplace_back();
      items.back().StratType = Trim_Name_80(entry.Name.substr(0, 79));
    }
    TStrat_type& item = items.back();
    if (entry.Top) {
      if (!item.d1_defined) {
        item.d1 = entry.Depth;
        item.d1_defined = defined(entry.Depth);
      }
    } else {
      item.d2 = entry.Depth;
      item.d2_defined = defined(entry.Depth);
    }
  }
  fList = std::move(items);
}

// The loader's flag is raised when a survey record is collected, before any row is written.
void TSaveOrientation::SaveRecord(const TCustomIhsRecord& record) {
  TSaveRelated::SaveRecord(record);
  save_loader().Orientation_Imported = true;
}

void TSaveOrientation::SaveField(const TIhsField& field) {
  if (field.FieldMap != IhsFmField || fList.empty()) return;
  TSurvey_type& item = fList.back();
  // A missing drift angle counts as 0 and so as vertical; a drift of 30 gives an inclination of
  // -60. Depth is scaled, the angles are not.
  const double value = number_or_zero(field);
  if (field.DataFieldName == "Depth")
    item.Depth = value * fDepthMultiplier;
  else if (field.DataFieldName == "Azimuth")
    item.Azimuth = value;
  else if (field.DataFieldName == "Inclination")
    // A vendor drift angle of 0 is vertical; the project's inclination of a
    // straight downward hole is -90.
    item.Inclination = value - 90;
}

void TSaveOrientation::WriteToDb(std::int32_t BhId, bool clear) {
  if (clear) save_loader().ClearTable("Orientation", BhId);
  for (const TSurvey_type& item : fList) save_loader().InsertOrientationData(BhId, item.Depth, item.Azimuth, item.Inclination);
}

// A missing depth becomes 0 here, and WriteToDb inserts the row all the same, unlike a
// stratigraphy item without depths.
void TSavePattern::SaveField(const TIhsField& field) {
  if (field.FieldMap != IhsFmField || fList.empty()) return;
  TPattern_type& item = fList.back();
  if (field.DataFieldName == "Depth1")
    item.Depth1 = number_or_zero(field) * fDepthMultiplier;
  else if (field.DataFieldName == "Depth2")
    item.Depth2 = number_or_zero(field) * fDepthMultiplier;
  else if (field.DataFieldName == "Comment")
    item.Comment = field.AsString();
  else if (field.DataFieldName == "Pattern")
    item.Pattern = field.AsString();
}

void TSavePattern::WriteToDb(std::int32_t BhId, bool clear) {
  if (clear) save_loader().ClearTable("Pattern", BhId);
  for (const TPattern_type& item : fList)
    save_loader().InsertPatternData(BhId, item.Depth1, item.Depth2, item.Pattern, item.Comment);
}

// The depth factor applies to the two depths; the offset and the diameters are passed on in the
// units of the file.
void TSaveWellConst::SaveField(const TIhsField& field) {
  if (field.FieldMap != IhsFmField || fList.empty()) return;
  TWellConst_type& item = fList.back();
  const std::string& column = field.DataFieldName;
  if (column == "Depth1")
    item.Depth1 = number_or_zero(field) * fDepthMultiplier;
  else if (column == "Depth2")
    item.Depth2 = number_or_zero(field) * fDepthMultiplier;
  else if (column == "Offset")
    item.Offset = number_or_zero(field);
  else if (column == "Diameter1")
    item.Dia1 = number_or_zero(field);
  else if (column == "Diameter2")
    item.Dia2 = number_or_zero(field);
  else if (column == "WellConstType")
    item.WellConstType = Trim_Name_80(field.AsString());
  else if (column == "Comment")
    item.Comment = field.AsString();
}

void TSaveWellConst::WriteToDb(std::int32_t BhId, bool clear) {
  if (clear) save_loader().ClearTable("WellConstruction", BhId);
  for (const TWellConst_type& item : fList)
    save_loader().InsertWellConstData(BhId, item.Depth1, item.Depth2, item.Offset, item.Dia1, item.Dia2,
                                 item.WellConstType, item.Comment);
}

// --- One well ------------------------------------------------------------------------------

TSaveIhsData::TSaveIhsData(const std::string& aName, TOverWriteOption OverWrite, double DepthMultiplier,
                           TdlgOverwriteOpt& dup)
    : fSaveLocation(aName, OverWrite, DepthMultiplier, dup),
      fSaveStratigraphy(DepthMultiplier),
      fSaveOrientation(DepthMultiplier),
      fSavePattern(DepthMultiplier),
      fSaveWellConst(DepthMultiplier) {}

// Location records are saved field by field into one shared row, so several records can complete
// it, while a record of another table makes a row of its own. A record with any other table name
// is passed over without an error.
void TSaveIhsData::SaveRecord(const TCustomIhsRecord& record) {
  const std::string& table = record.TableName;
  if (table == "Location") {
    for (const auto& field : record.Fields) fSaveLocation.SaveField(*field);
  } else if (table == "Stratigraphy") {
    fSaveStratigraphy.SaveRecord(record);
  } else if (table == "Orientation") {
    fSaveOrientation.SaveRecord(record);
  } else if (table == "Pattern") {
    fSavePattern.SaveRecord(record);
  } else if (table == "WellConstruction") {
    fSaveWellConst.SaveRecord(record);
  }
}

void TSaveIhsData::WriteToDb(bool CleanStratigraphy) {
  // Must come before the Location write, which chooses between longitude/latitude and the land
  // grid by this flag.
  fSaveLocation.SetUse_LonLat(Use_LonLat);
  const std::int32_t BhId = fSaveLocation.WriteToDb();
  // Skip leaves the borehole as it was, downhole rows included, as the
  // block import does with a skipped borehole.
  if (fSaveLocation.Skipped) return;
  if (CleanStratigraphy) fSaveStratigraphy.CleanStratigraphy();
  const auto write = [this, BhId](TSaveRelated& saver, const char* table, std::size_t items) {
    // A table the well brings no rows of is left as the project holds it.
    if (saver.Empty()) return;
    // A new borehole needs no clearing. For an existing one the old rows are cleared, unless
    // Existing_Rows is set and the table holds rows: then Skip leaves the table alone, Replace
    // clears it, and any other answer adds the new rows to the old.
    bool clear = fSaveLocation.Existed;
    if (clear && Existing_Rows && holds_rows(table, BhId)) {
      const TExistingData answer = Existing_Rows(table);
      if (answer == TExistingData::Skip) return;
      clear = answer == TExistingData::Replace;
    }
    saver.WriteToDb(BhId, clear);
    Rows_Written += items;
  };
  // The size is taken here, after the cleaning, so the total counts the rebuilt intervals.
  write(fSaveStratigraphy, "Stratigraphy", fSaveStratigraphy.fList.size());
  write(fSaveOrientation, "Orientation", fSaveOrientation.fList.size());
  write(fSavePattern, "Pattern", fSavePattern.fList.size());
  write(fSaveWellConst, "WellConstruction", fSaveWellConst.fList.size());
}
