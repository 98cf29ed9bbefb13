/*
 * Copies the contents of a template project database into the database of a new project, table by
 * table, matching columns by name and dropping those the new table lacks. Rows get new keys on
 * insertion, so the copy keeps maps from template key to new key and rewrites the references of
 * dependent rows through them. Copy_Data sets the order: project description, then Location, which
 * fills BhIdList, then the borehole tables and typed data that look their boreholes up there, and
 * last the register of project tables with its lookup rows. Free functions at both ends prepare
 * defaults for an upgrade, parse old township, range and legal texts, and carry the unit settings
 * over.
 */
#include "database/project_data_copy.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/format_text.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/db_base_data.h"
#include "database/dm.h"
#include "database/misc_table.h"
#include "database/misc_table_maker.h"
#include "database/project_writers/project_table_writer.h"
#include "database/provider_supp.h"
#include "core/db/db_catalog.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "platform/mem_ini_file.h"

namespace fs = std::filesystem;

namespace {

// A kind of borehole data: its data table, the table of its types, and the key column by which a
// data row points at its type.
struct TCopyKind {
  const char* Data;
  const char* Types;
  const char* TypeKey;
};

// Copy_Typed indexes this array by TCopyDataItem, so the rows must stand in the order of that
// enumeration. The key names are spelt out because they do not all follow from the table names, as
// WellConstTypeId shows.
const TCopyKind Copy_Kinds[Copy_Data_Item_Count] = {
    {"Aquifer", "AquiferType", "AquiferTypeId"},     {"Bitmap", "BitmapType", "BitmapTypeId"},
    {"Interval", "IntervalType", "IntervalTypeId"},  {"IText", "ITextType", "ITextTypeId"},
    {"Lithology", "LithType", "LithTypeId"},         {"Point", "PointType", "PointTypeId"},
    {"PText", "PTextType", "PTextTypeId"},           {"Stratigraphy", "StratType", "StratTypeId"},
    {"TmInterval", "TmIntervalType", "TmIntervalTypeId"},
    {"WellConstruction", "WellConstructionType", "WellConstTypeId"},
};

// The column of the list spelt like name, ignoring case; empty when none.
std::string Column_Named(const std::vector<TDbColumnInfo>& columns, const std::string& name) {
  // Returns the spelling of the list, not that of the caller, so the result can go straight into
  // an insert. The first match wins.
  for (const TDbColumnInfo& c : columns)
    if (Texts_Equal(c.Name, name, false)) return c.Name;
  return {};
}

// A text of the default list as a value of the column it is written to.
TDbValue Typed_Value(const std::string& text, TDbFieldType type) {
  // An empty default becomes NULL whatever the column type, text columns included.
  if (text.empty()) return TDbValue();
  switch (type) {
    case TDbFieldType::ftBoolean:
      // False is "0" or "False" in either case; other text counts as true, so "1" and "-1" both
      // give true.
      return TDbValue::Boolean(text != "0" && !Texts_Equal(text, "False", false));
    case TDbFieldType::ftInteger:
      // An integer that cannot be read falls back to 0, whereas an unreadable real number below
      // becomes NULL.
      return TDbValue::Integer(Text_To_Integer_Def(text, 0));
    case TDbFieldType::ftFloat:
    case TDbFieldType::ftBCD: {
      double value = 0;
      return Try_Val_Double(text, value) ? TDbValue::Real(value) : TDbValue();
    }
    // Also takes ftUnknown, which the type lookup in Copy_Location returns for a column it does
    // not find.
    default:
      return TDbValue::Text(text);
  }
}


// Progress of a table copy in whole steps of the given percentage, not per row.
class TStepProgress {
 public:
  // The step is a divisor in Row, so it must not be zero.
  TStepProgress(long long total, int step) : m_total(total), m_step(step) {}
  void Row() {
    ++m_done;
    // An empty table would otherwise lead to a division by zero.
    if (m_total <= 0) return;
    // Both divisions drop the remainder, which rounds down to a whole step. With 250 rows and a
    // step of 10, row 60 gives 6000 / 250 = 24, then 24 / 10 * 10 = 20; that was already shown at
    // row 50, so nothing is reported again until row 75 reaches 30.
    const int percent = static_cast<int>(m_done * 100 / m_total) / m_step * m_step;
    if (percent != m_shown) {
      m_shown = percent;
      Zardoz_Progress(percent, 100);
    }
  }

 private:
  long long m_total, m_done = 0;
  int m_step, m_shown = 0;
};

// A file name of a Bitmap row as a path inside the project folder: names
// written on other systems separate folders with "\". A name that is
// absolute or climbs out of the folder names a file the project shares with
// others; it is not copied, so that a stored name never makes the copy write
// outside the new project.
std::optional<fs::path> Inside_Project_File(std::string name) {
  // Separators are unified before the tests below, so that "\maps\a.png" and "..\a.png" are caught
  // by the same checks as their forms with "/".
  std::replace(name.begin(), name.end(), '\\', '/');
  name = Trim_Text(name);
  // The colon test catches drive names such as "C:/maps/a.png" on systems too where the path
  // library sees nothing absolute in them.
  if (name.empty() || name.front() == '/' || (name.size() >= 2 && name[1] == ':')) return std::nullopt;
  // Normalising folds inner steps upwards, so looking at the first component is enough:
  // "a/../../b" becomes "../b" and is refused, while "a/../b" becomes "b" and is accepted.
  const fs::path relative = fs::path(name).lexically_normal();
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  return relative;
}

// Counts the whole table, without the filter for enabled boreholes; the result only scales the
// progress display.
long long Row_Count(TDbConnection& connection, const std::string& table) {
  TDbQuery count(connection);
  count.SetSQL("SELECT Count(*) FROM [" + table + "]");
  count.Open();
  return count.Fields(0).AsInteger();
}

// Finds the key of the row just inserted by taking the largest one. This holds while new keys are
// higher than the old ones and nobody else inserts into the table, so call it directly after the
// insert.
long long Last_Key(TDbConnection& connection, const std::string& table, const std::string& key) {
  TDbQuery query(connection);
  query.SetSQL("SELECT Max([" + key + "]) FROM [" + table + "]");
  query.Open();
  return query.Fields(0).AsInteger();
}

}  // namespace

// With IsAltField set, aValue is the name of a template column to read for each row; otherwise it
// is the value itself, as text.
void TDefaultList::AddDefaultItem(const std::string& aFieldName, const std::string& aValue, bool IsAltField) {
  Items.push_back({aFieldName, aValue, IsAltField});
}

// Builds the Location defaults for an upgrade from the coordinate type and zones. For XY_SPC_Feet,
// spc_x is paired with Easting, spc_y with Northing, and spc_unit is "0", while lcs_unit and
// utm_unit are "1".
TDefaultList Make_Default_List(TOV_Units CoordType, int SPC_Zone, int UTM_Zone, int UTM_Datum,
                               const TProviderSupp& ProviderSupp) {
  TDefaultList list;
  const char* prefix = nullptr;
  if (CoordType == XY_LCS_Feet || CoordType == XY_LCS_Meters) prefix = "lcs";
  if (CoordType == XY_SPC_Feet || CoordType == XY_SPC_Meters) prefix = "spc";
  if (CoordType == XY_UTM_Feet || CoordType == XY_UTM_Meters) prefix = "utm";
  // A coordinate type outside the three systems leaves prefix null, and then neither the x and y
  // columns nor longitude and latitude get an entry. That matters because Copy_Location throws
  // when an entry names a template column that does not exist.
  if (prefix) {
    list.AddField(std::string(prefix) + "_x", "Easting");
    list.AddField(std::string(prefix) + "_y", "Northing");
    list.AddField("dd_lon", "Longitude");
    list.AddField("dd_lat", "Latitude");
  }
  // The three unit entries follow one rule: "0" when the project uses that system in feet, "1" in
  // all other cases, also when the project uses a different system.
  list.AddVal("lcs_unit", CoordType == XY_LCS_Feet ? "0" : "1");
  list.AddVal("spc_zone", SPC_Zone);
  list.AddVal("spc_unit", CoordType == XY_SPC_Feet ? "0" : "1");
  list.AddVal("utm_zone", UTM_Zone);
  list.AddVal("utm_datum", UTM_Datum);
  list.AddVal("utm_unit", CoordType == XY_UTM_Feet ? "0" : "1");
  list.AddField("pls_meridian", "Meridian");
  list.AddField("pls_section", "Section");
  list.AddField("pls_description", "Legal");
  list.AddVal("pls_offset_based", ProviderSupp.SQLBoolValue(true));
  list.AddVal("pls_fwl", ProviderSupp.SQLBoolValue(false));
  list.AddVal("pls_fsl", ProviderSupp.SQLBoolValue(false));
  list.AddVal("NeedXYZCalc", ProviderSupp.SQLBoolValue(true));
  return list;
}

// Turns a township or range into a signed number, with south and west negative: "T12N" loses its T
// and its N and gives 12, "R5W" gives -5, and a plain "12" stays 12. Text that does not fit this
// form gives no value.
std::optional<int> Township_Range_Value(const std::string& text) {
  std::string work = Upper_Case(Trim_Text(text));
  if (work.empty()) return std::nullopt;
  if (work.front() >= 'A' && work.front() <= 'Z') work.erase(0, 1);
  bool negative = false;
  // A text of one letter is empty by now, and back() must not be called on an empty string.
  if (!work.empty() && work.back() >= 'A' && work.back() <= 'Z') {
    negative = work.back() == 'S' || work.back() == 'W';
    work.pop_back();
  }
  int value = 0;
  const auto [end, error] = std::from_chars(work.data(), work.data() + work.size(), value);
  // The number has to fill all that is left, so "12.5" or "12 N" gives nothing instead of a
  // silently shortened 12. A number too large for int ends here as well, through the error code.
  if (work.empty() || error != std::errc() || end != work.data() + work.size()) return std::nullopt;
  return negative ? -value : value;
}

// Splits a footage description into offsets. "660FSL, 1980FWL" gives fsl true with y_offset 660
// and fwl true with x_offset 1980, and allows the text to be cleared. Fields that could not be
// determined stay unset, so that Copy_Location leaves the matching columns as the defaults filled
// them.
TLegalOffsets Read_Legal_Description(const std::string& text) {
  TLegalOffsets result;
  const std::string work = Upper_Case(Trim_Text(text));
  if (work.empty()) return result;
  auto has = [&](const char* tag) { return work.find(tag) != std::string::npos; };
  // Footage needs one east-west tag and one north-south tag. Without both, the text is taken as an
  // ordinary legal description and marked as not based on offsets. Empty text has returned earlier
  // and leaves even that mark unset.
  if (!((has("FWL") || has("FEL")) && (has("FSL") || has("FNL")))) {
    result.offset_based = false;
    return result;
  }
  const size_t comma = work.find(',');
  // Without a comma the first part is the whole text and the second is empty. The second then has
  // no tag, so all_read ends false and the description is kept.
  std::string parts[2] = {work.substr(0, comma),
                          comma == std::string::npos ? std::string() : work.substr(comma + 1, 100)};
  bool all_read = true;
  for (std::string& part : parts) {
    // Drops the commas still left after the split, which are thousands separators in a text such
    // as "660FSL, 1,980FWL": the second part reads as 1980.
    part.erase(std::remove(part.begin(), part.end(), ','), part.end());
    part = Trim_Text(part);
    const char* found = nullptr;
    size_t at = std::string::npos;
    for (const char* tag : {"FSL", "FWL", "FNL", "FEL"})
      if ((at = part.find(tag)) != std::string::npos) {
        found = tag;
        break;
      }
    double value = 0;
    int status = -1;
    // Cutting the three letters of the tag out leaves the number for the conversion; a status
    // other than 0 means that it could not be read.
    if (found) Text_To_Real_NSEW(part.erase(at, 3), value, status);
    if (!found || status != 0) {
      // An unreadable part does not discard the other one, whose offset is still recorded, but it
      // keeps the description from being cleared.
      all_read = false;
      continue;
    }
    // Made a std::string so that the comparisons below compare text and not pointers.
    const std::string tag = found;
    if (tag == "FSL" || tag == "FNL") {
      result.fsl = tag == "FSL";
      result.y_offset = value;
    } else {
      result.fwl = tag == "FWL";
      result.x_offset = value;
    }
  }
  // The original text may go only when both parts have been turned into offsets; otherwise it
  // would be lost without a full replacement.
  if (all_read) {
    result.clear_description = true;
    result.offset_based = true;
  }
  return result;
}

// Reads the template's table names once, so the template connection must be usable at this point.
// Template_Has answers from this list afterwards.
TDbCopy::TDbCopy(TDbConnection& Current, TDbConnection& Template, const std::string& TemplateFolder,
                 const std::string& NewFolder)
    : fCurrent(Current), fTemplate(Template), fTemplateFolder(TemplateFolder), fNewFolder(NewFolder) {
  TemplateList = fTemplate.TableNames();
}

bool TDbCopy::Template_Has(const std::string& table) const {
  for (const std::string& name : TemplateList)
    if (Texts_Equal(name, table, false)) return true;
  return false;
}

// In an upgrade the coordinate columns are not taken over; Copy_Location sets NeedXYZCalc on the
// boreholes in the same mode. The comment column is dropped just for the kinds Copy_Typed flags.
// Copy_Borehole_Table passes false, because the Comment of RockColor has to get through to be
// renamed to ColorText.
bool TDbCopy::Left_Out(const std::string& column, bool value_kind) const {
  if (!Upgrade15) return false;
  for (const char* name : {"X", "X1", "X2", "Y", "Y1", "Y2", "Z", "Z1", "Z2"})
    if (Texts_Equal(column, name, false)) return true;
  return value_kind && Texts_Equal(column, "comment", false);
}

// Copies a table that does not refer to boreholes. If map is given, it receives template key to
// new key for each row. There is no transaction and no catch here, so unlike in the borehole
// tables an error ends up with the caller.
void TDbCopy::Simple_Copy(const std::string& table, std::map<long long, long long>* map) {
  if (Zardoz_Cancelled || !Template_Has(table)) return;
  Zardoz_Show_Line_Fmt("Copying \"%s\" data.", table);
  const std::vector<TDbColumnInfo> target = fCurrent.Columns(table);
  // The first column is taken to be the key, in the new table as well as in the template, where
  // field 0 feeds the map.
  const std::string key = target.front().Name;
  const std::string counter =
      !Column_Named(target, "SortOrder").empty() ? Column_Named(target, "SortOrder") : Column_Named(target, "GValue");
  const bool project_desc = Texts_Equal(table, "ProjectDesc", false);
  // The new database's own description row gives way to the template's.
  if (project_desc) fCurrent.Execute("DELETE FROM [" + table + "]");

  TDbQuery rows(fTemplate);
  rows.SetCursorType(TDbCursorType::ForwardOnly);
  rows.SetSQL("SELECT * FROM [" + table + "] ");
  rows.Open();
  // The older description columns went by other names.
  static const std::pair<const char*, const char*> Desc_Renames[] = {
      {"Desc", "ProjDesc"}, {"Top", "DlgTop"}, {"Left", "DlgLeft"}, {"Height", "DlgHeight"}, {"Width", "DlgWidth"}};
  std::vector<std::string> columns;
  std::vector<int> sources;
  // Starts after the template's key: the new database assigns its own. A column that resolves to
  // the new key's name is dropped below for the same reason.
  for (int i = 1; i < rows.FieldCount(); ++i) {
    const std::string field = rows.Fields(i).FieldName();
    // A column of the same name is preferred, and the general renames apply only when there is
    // none. The project description is the exception: in an upgrade its old names override a
    // direct match.
    std::string name = Column_Named(target, field);
    if (project_desc && Upgrade15)
      for (const auto& [from, to] : Desc_Renames)
        if (Texts_Equal(field, from, false)) name = Column_Named(target, to);
    if (name.empty() && Texts_Equal(field, "G-Value", false)) name = Column_Named(target, "GValue");
    if (name.empty() && Texts_Equal(field, "Desc", false)) name = Column_Named(target, "Description");
    if (name.empty() || Texts_Equal(name, key, false)) continue;
    // Through the renames two template columns can lead to the same target, for instance "Desc"
    // and "Description". The first one in template order keeps it, so no column appears twice in
    // the insert.
    if (std::find_if(columns.begin(), columns.end(), [&](const std::string& c) { return Texts_Equal(c, name, false); }) !=
        columns.end())
      continue;
    columns.push_back(name);
    sources.push_back(i);
  }
  // Templates without these columns get defaults in the new rows: visible, and on page 1.
  const bool add_visible = !Column_Named(target, "Visible").empty() && !rows.FindField("Visible");
  const bool add_page = !Column_Named(target, "Page").empty() && !rows.FindField("Page");
  std::vector<std::string> insert_columns = columns;
  if (add_visible) insert_columns.push_back(Column_Named(target, "Visible"));
  if (add_page) insert_columns.push_back(Column_Named(target, "Page"));
  TProjectTableWriter writer(fCurrent, table);

  // Next free order value. Template values 0, 5 and NULL become 1, 5 and 6: the first takes the
  // count, the second moves the count to 6, and the third takes that.
  double count = 1;
  for (; !rows.Eof(); rows.Next()) {
    writer.Clear();
    for (size_t i = 0; i < columns.size(); ++i) {
      TDbValue value = rows.Fields(sources[i]).Value();
      // The order column: empty or zero takes the running count; another
      // value stays and the count goes on from it.
      if (!counter.empty() && Texts_Equal(columns[i], counter, false)) {
        if (value.IsNull() || value.AsFloat() == 0)
          value = TDbValue::Real(count);
        else
          count = value.AsFloat();
        count += 1;
      }
      writer.Set(columns[i], value);
    }
    for (std::size_t i = columns.size(); i < insert_columns.size(); ++i)
      writer.Set(insert_columns[i], Texts_Equal(insert_columns[i], "Page", false) ? TDbValue::Integer(1)
                                                                                  : TDbValue::Boolean(true));
    writer.Insert();
    // Must follow the insert at once, since Last_Key sees nothing but the highest key.
    if (map) (*map)[rows.Fields(0).AsInteger()] = Last_Key(fCurrent, table, key);
  }
}

// Copies the boreholes and fills BhIdList, so it has to run before any table whose rows belong to
// a borehole. Each row is built in three layers, later ones replacing earlier ones: the matching
// template columns, then the defaults, then the values worked out for an upgrade.
void TDbCopy::Copy_Location() {
  Zardoz_Show_Line("Copying \"Location\" data ...");
  // A default list implies an upgrade. The flag is a member, so this also changes what Left_Out
  // drops and whether Copy_Data renames the RockColor comment afterwards.
  if (DefaultList) Upgrade15 = true;
  const TDefaultList defaults = DefaultList ? *DefaultList : TDefaultList();
  const std::vector<TDbColumnInfo> target = fCurrent.Columns("Location");
  auto target_type = [&](const std::string& name) {
    for (const TDbColumnInfo& c : target)
      if (Texts_Equal(c.Name, name, false)) return c.FieldType;
    return TDbFieldType::ftUnknown;
  };
  TDbQuery rows(fTemplate);
  rows.SetCursorType(TDbCursorType::ForwardOnly);
  std::string sql = "SELECT * FROM [Location] ";
  if (EnabledOnly) sql += "WHERE [Enabled] = :enabled ";
  // Inserting in name order makes the new keys follow the borehole names instead of the template's
  // keys.
  rows.SetSQL(sql + "ORDER BY [Name] ");
  if (EnabledOnly) rows.ParamByName("enabled").Value = TDbValue::Boolean(true);
  rows.Open();
  std::vector<std::string> columns;
  std::vector<int> sources;
  for (int i = 1; i < rows.FieldCount(); ++i) {
    const std::string name = Column_Named(target, rows.Fields(i).FieldName());
    if (name.empty() || Texts_Equal(name, "BhId", false)) continue;
    columns.push_back(name);
    sources.push_back(i);
  }
  // A default naming a template column that is not there is an error of the
  // whole copy, found before anything is written.
  for (const TDefaultItem& item : defaults.Items)
    if (item.AltField && !Column_Named(target, item.FieldName).empty() && !rows.FindField(item.Value))
      throw EOvError(Format_Text("Field '%s' not found", item.Value));
  auto has_target = [&](const char* name) { return !Column_Named(target, name).empty(); };
  TStepProgress progress(Row_Count(fTemplate, "Location"), 10);
  TProjectTableWriter values(fCurrent, "Location");
  for (; !rows.Eof(); rows.Next()) {
    progress.Row();
    values.Clear();
    for (size_t i = 0; i < columns.size(); ++i) values.Set(columns[i], rows.Fields(sources[i]).Value());
    for (const TDefaultItem& item : defaults.Items) {
      const std::string name = Column_Named(target, item.FieldName);
      // A default for a column the new table lacks is passed over, just as the check before the
      // loop ignores it.
      if (name.empty()) continue;
      values.Set(name, item.AltField ? rows.FieldByName(item.Value).Value()
                                     : Typed_Value(item.Value, target_type(name)));
    }
    if (Upgrade15) {
      // The collar elevation is the old elevation plus the offset, with a missing offset counted
      // as 0: 1200.5 and 2 give 1202.5. Without an elevation nothing is set here.
      TDbField* elevation = rows.FindField("Elevation");
      TDbField* offset = rows.FindField("CollarOffset");
      if (has_target("CollarElevation") && elevation && offset && !elevation->IsNull())
        values.Set("CollarElevation", TDbValue::Real(elevation->AsFloat() + (offset->IsNull() ? 0 : offset->AsFloat())));
      for (auto [to, from] : {std::pair{"pls_range", "Range"}, std::pair{"pls_township", "Township"}})
        if (TDbField* field = rows.FindField(from); field && has_target(to)) {
          const std::optional<int> number = Township_Range_Value(field->AsString());
          // An unreadable township or range is written as NULL, so the numeric column does not get
          // a made-up number.
          values.Set(to, number ? TDbValue::Integer(*number) : TDbValue());
        }
      // Runs after the defaults on purpose: they set pls_offset_based to true and fill
      // pls_description from Legal, and the parsed text then corrects both where it can.
      if (TDbField* legal = rows.FindField("Legal")) {
        const TLegalOffsets offsets = Read_Legal_Description(legal->AsString());
        auto set = [&](const char* name, TDbValue value) {
          if (has_target(name)) values.Set(name, std::move(value));
        };
        if (offsets.fsl) set("pls_fsl", TDbValue::Boolean(*offsets.fsl));
        if (offsets.fwl) set("pls_fwl", TDbValue::Boolean(*offsets.fwl));
        if (offsets.x_offset) set("pls_x_offset", TDbValue::Real(*offsets.x_offset));
        if (offsets.y_offset) set("pls_y_offset", TDbValue::Real(*offsets.y_offset));
        if (offsets.clear_description) set("pls_description", TDbValue::Text(""));
        if (offsets.offset_based) set("pls_offset_based", TDbValue::Boolean(*offsets.offset_based));
      }
      if (has_target("NeedXYZCalc")) values.Set("NeedXYZCalc", TDbValue::Boolean(true));
    }
    values.Insert();
    // The dependent tables translate their BhId through this entry; a borehole without one makes
    // their copy fail.
    BhIdList[rows.FieldByName("BhId").AsInteger()] = Last_Key(fCurrent, "Location", "BhId");
  }
}

// Copies one table of rows that hang on a borehole, inside its own transaction: on an error or a
// cancel none of its rows stay, and tables finished before are not touched. Renames are pairs of
// template column and new column.
void TDbCopy::Copy_Borehole_Table(const std::string& table,
                                  const std::vector<std::pair<std::string, std::string>>& renames) {
  if (Zardoz_Cancelled || !Template_Has(table) || !fCurrent.TableExists(table)) return;
  Zardoz_Show_Line_Fmt("Copying \"%s\" data.", table);
  const std::vector<TDbColumnInfo> target = fCurrent.Columns(table);
  const int level = fCurrent.BeginTrans();
  try {
    TDbQuery rows(fTemplate);
    rows.SetCursorType(TDbCursorType::ForwardOnly);
    // The template's BhId comes last under a name of its own: the engine may
    // rename the BhId column of a joined table.
    std::string sql = "SELECT L9.[Name] AS BhName, A1.*, L9.[BhId] AS [TemplateBhId] FROM [" + table +
                      "] A1 INNER JOIN [Location] L9 ON A1.[BhId] = L9.[BhId] ";
    // The same filter as in Copy_Location. If the two differed, rows would turn up here whose
    // borehole has no entry in BhIdList.
    if (EnabledOnly) sql += "WHERE L9.[Enabled] = :enabled ";
    rows.SetSQL(sql + "ORDER BY L9.[BhId]");
    if (EnabledOnly) rows.ParamByName("enabled").Value = TDbValue::Boolean(true);
    rows.Open();
    // The key (second column) and BhId are the new project's own.
    std::vector<std::string> columns = {"BhId"};
    // -1 stands for a value that comes from a key map and not from a field of the row; the loops
    // that read sources start behind it.
    std::vector<int> sources = {-1};
    // Field 0 is the borehole name, wanted for the error message, field 1 the old key, and the
    // last field TemplateBhId. With 8 fields, indexes 2 to 6 are looked at.
    for (int i = 2; i < rows.FieldCount() - 1; ++i) {
      std::string field = rows.Fields(i).FieldName();
      // Tested on the template's own name, before the renames.
      if (Left_Out(field, false)) continue;
      for (const auto& [from, to] : renames)
        if (Texts_Equal(field, from, false)) field = to;
      const std::string name = Column_Named(target, field);
      if (name.empty() || Texts_Equal(name, "BhId", false)) continue;
      columns.push_back(name);
      sources.push_back(i);
    }
    TProjectTableWriter writer(fCurrent, table);
    TStepProgress progress(Row_Count(fTemplate, table), 10);
    for (; !rows.Eof() && !Zardoz_Cancelled; rows.Next()) {
      progress.Row();
      const auto bh = BhIdList.find(rows.FieldByName("TemplateBhId").AsInteger());
      if (bh == BhIdList.end()) throw EOvError("Borehole not copied: " + rows.Fields(0).AsString());
      // The writer needs no clearing between rows, because each row sets the same full list of
      // columns.
      writer.Set(columns[0], TDbValue::Integer(bh->second));
      for (size_t i = 1; i < columns.size(); ++i) writer.Set(columns[i], rows.Fields(sources[i]).Value());
      writer.Insert();
    }
    if (Zardoz_Cancelled)
      fCurrent.RollbackTrans();
    else
      fCurrent.CommitTrans();
  } catch (const std::exception& error) {
    // Rolls back only if the transaction begun here is still open; the error may have come after
    // it was already closed.
    if (fCurrent.TransactionLevel() >= level) fCurrent.RollbackTrans();
    // The copy goes on with the next table, but a new project that lacks a
    // table's rows must not look complete.
    Zardoz_Show_Line_Fmt("* Error copying \"%s\" data: %s *", table, error.what());
  }
}

// Gives the one type that all rows of a kind receive when the template has no type table: the
// lowest key in the new database, or that of a row created here when the table is empty.
long long TDbCopy::Fixed_Type_Id(const std::string& types) {
  const std::vector<TDbColumnInfo> target = fCurrent.Columns(types);
  const std::string key = target.front().Name;
  TDbQuery first(fCurrent);
  first.SetSQL("SELECT [" + key + "] FROM [" + types + "] ORDER BY 1");
  first.Open();
  if (!first.Eof()) return first.Fields(0).AsInteger();
  // The read query is closed before a row is inserted into the same table.
  first.Close();
  // An empty type table gets its "Undefined" row, as the project database
  // gives one when the table is opened.
  TProjectTableWriter values(fCurrent, types);
  values.Set("Name", TDbValue::Text("Undefined"));
  // The type tables do not all have these columns, so each is set only where it exists.
  if (!Column_Named(target, "GValue").empty()) values.Set("GValue", TDbValue::Real(1));
  if (!Column_Named(target, "Visible").empty()) values.Set("Visible", TDbValue::Boolean(true));
  if (!Column_Named(target, "SortOrder").empty()) values.Set("SortOrder", TDbValue::Real(1));
  if (!Column_Named(target, "Page").empty()) values.Set("Page", TDbValue::Integer(1));
  values.Insert();
  return Last_Key(fCurrent, types, key);
}

// Copies the types of a kind and, with with_data, its rows too. The types come first because the
// rows need the new type keys. Rows also need BhIdList, and Copy_Data therefore passes with_data
// only when it has copied the boreholes.
void TDbCopy::Copy_Typed(TCopyDataItem item, bool with_data) {
  if (Zardoz_Cancelled) return;
  const TCopyKind& kind = Copy_Kinds[item];
  const bool value_kind =
      item == cdiIData || item == cdiIText || item == cdiPData || item == cdiPText || item == cdiTData;
  std::map<long long, long long> types;  // template type id -> new type id
  const bool template_types = Template_Has(kind.Types);
  long long fixed_type = 0;
  if (template_types)
    Simple_Copy(kind.Types, &types);
  else
    fixed_type = Fixed_Type_Id(kind.Types);
  if (!with_data || !Template_Has(kind.Data)) return;
  Zardoz_Show_Line_Fmt("Copying \"%s\" data.", kind.Data);
  const std::vector<TDbColumnInfo> target = fCurrent.Columns(kind.Data);
  TDbQuery rows(fTemplate);
  rows.SetCursorType(TDbCursorType::ForwardOnly);
  // Both queries start with two extra fields, followed by the old key as the first field of A1, so
  // data columns begin at index 3 in either case. They differ at the end, which trailing accounts
  // for: with 10 fields and template types, indexes 3 to 7 are copied.
  std::string sql;
  // The template's BhId and type id come last under names of their own, as
  // above.
  if (template_types)
    sql = std::string("SELECT L9.[Name] AS BhName, T2.[Name] AS TypeName, A1.*, L9.[BhId] AS [TemplateBhId], T2.[") +
          kind.TypeKey + "] AS [TemplateTypeId] FROM [" + kind.Types + "] T2 INNER JOIN ([Location] L9 INNER JOIN [" +
          kind.Data + "] A1 ON L9.[BhId] = A1.[BhId]) ON T2.[" + kind.TypeKey + "] = A1.[" + kind.TypeKey + "] ";
  else
    sql = "SELECT L9.[Name] AS BhName, " + std::to_string(fixed_type) + " AS [" + kind.TypeKey +
          "], A1.*, L9.[BhId] AS [TemplateBhId] FROM [Location] L9 INNER JOIN [" + kind.Data +
          "] A1 ON L9.[BhId] = A1.[BhId] ";
  if (EnabledOnly) sql += "WHERE L9.[Enabled] = :enabled ";
  rows.SetSQL(sql + (template_types ? "ORDER BY L9.[BhId], T2.[" + std::string(kind.TypeKey) + "] "
                                    : std::string("ORDER BY L9.[BhId] ")));
  if (EnabledOnly) rows.ParamByName("enabled").Value = TDbValue::Boolean(true);
  rows.Open();
  std::vector<std::string> columns = {"BhId", kind.TypeKey};
  std::vector<int> sources = {-1, -1};
  const int trailing = template_types ? 2 : 1;
  for (int i = 3; i < rows.FieldCount() - trailing; ++i) {
    std::string field = rows.Fields(i).FieldName();
    if (Left_Out(field, value_kind)) continue;
    if (Texts_Equal(field, "Date", false)) field = "SampleDate";
    const std::string name = Column_Named(target, field);
    // BhId and the type key appear again among the A1 fields with the template's numbers. They are
    // skipped here because the first two columns already carry the translated keys.
    if (name.empty() || Texts_Equal(name, "BhId", false) || Texts_Equal(name, kind.TypeKey, false)) continue;
    columns.push_back(name);
    sources.push_back(i);
  }
  TProjectTableWriter writer(fCurrent, kind.Data);
  TStepProgress progress(Row_Count(fTemplate, kind.Data), 5);
  // Covers the data rows alone. The types were written before, so they remain when the rows are
  // rolled back.
  const int level = fCurrent.BeginTrans();
  try {
    for (; !rows.Eof() && !Zardoz_Cancelled; rows.Next()) {
      progress.Row();
      const auto bh = BhIdList.find(rows.FieldByName("TemplateBhId").AsInteger());
      long long type_id = fixed_type;
      if (template_types) {
        const auto type = types.find(rows.FieldByName("TemplateTypeId").AsInteger());
        if (type == types.end()) throw EOvError("Type not copied in " + std::string(kind.Data));
        type_id = type->second;
      }
      if (bh == BhIdList.end()) throw EOvError("Row of a borehole not copied in " + std::string(kind.Data));
      writer.Set(columns[0], TDbValue::Integer(bh->second)).Set(columns[1], TDbValue::Integer(type_id));
      for (size_t i = 2; i < columns.size(); ++i) writer.Set(columns[i], rows.Fields(sources[i]).Value());
      writer.Insert();
      // A bitmap's picture goes along, never over a file that is there.
      if (item == cdiBitmp)
        if (TDbField* file = rows.FindField("Filename"); file && !file->AsString().empty()) {
          // A refused name gives an empty path in both places and is ruled out by the test of name
          // before anything is copied.
          const std::optional<fs::path> name = Inside_Project_File(file->AsString());
          const fs::path from = fs::path(fTemplateFolder) / name.value_or(fs::path());
          const fs::path to = fs::path(fNewFolder) / name.value_or(fs::path());
          std::error_code error;
          // The calls with an error code do not throw on file errors, so a missing or unreadable
          // picture does not roll back the rows of the table.
          if (name && fs::is_regular_file(from, error) && !fs::exists(to, error)) {
            // The name may contain subfolders, as in "maps/a.png", which the new project need not
            // have yet.
            fs::create_directories(to.parent_path(), error);
            fs::copy_file(from, to, error);
          }
        }
    }
    if (Zardoz_Cancelled)
      fCurrent.RollbackTrans();
    else
      fCurrent.CommitTrans();
  } catch (const std::exception& error) {
    if (fCurrent.TransactionLevel() >= level) fCurrent.RollbackTrans();
    Zardoz_Show_Line_Fmt("* Error copying \"%s\" data: %s *", kind.Data, error.what());
  }
}

// Updates existing items only: a dimension that the new database does not list is not added.
void TDbCopy::Copy_Dimensions() {
  Zardoz_Show_Line("Copying \"Dimensions\".");
  TDbQuery rows(fTemplate);
  rows.SetSQL("SELECT * FROM [ProjectInfo] WHERE [Category] = 'Dimensions'");
  rows.Open();
  for (; !rows.Eof(); rows.Next())
    fCurrent.Execute("UPDATE [ProjectInfo] SET [Value] = :val WHERE [Category] = 'Dimensions' AND [Item] = :item ",
                     {{"val", rows.FieldByName("Value").Value()}, {"item", rows.FieldByName("Item").Value()}});
}

// The rows of every copied register entry, from the template's shared data
// table of its kind, under the new register key.
void TDbCopy::Copy_Lookup_Tables(int TemplateVersion) {
  // Walks the register of the new database, so ProjectTables must have been copied before. Sorting
  // by type lets the template rows of a type be read once and used for all its tables.
  TDbQuery registry(fCurrent);
  registry.SetSQL("SELECT * FROM [ProjectTables] ORDER BY [TableType] ");
  registry.Open();
  std::string kind;
  // Table holds the register name in upper case for comparison. Values matches columns shifted by
  // one, since columns starts with the register key.
  struct TTemplateRow {
    std::string Table;
    std::vector<TDbValue> Values;
  };
  std::vector<TTemplateRow> template_rows;
  std::vector<std::string> columns;
  std::unique_ptr<TProjectTableWriter> writer;
  // Remembers that reading a type failed. The error is raised again for each further table of that
  // type, so each is reported instead of ending up silently empty.
  std::string error_of_kind;
  bool add_sort_order = false;
  for (; !registry.Eof(); registry.Next()) {
    const std::string type = registry.FieldByName("TableType").AsString();
    const std::string table = registry.FieldByName("TableName").AsString();
    try {
      // The test for an empty kind makes the first pass load its rows even if the type itself is
      // empty text.
      if (!Texts_Equal(type, kind, false) || kind.empty()) {
        kind = type;
        template_rows.clear();
        error_of_kind.clear();
        TMTableType table_type = mttUnknown;
        // A type name that is not known falls back to "t" plus the name, so "Foo" would be read
        // from tFoo.
        const std::string data = Table_Type_Of_Name(type, table_type) ? Misc_Data_Table_Name(table_type) : "t" + type;
        try {
          TDbQuery rows(fTemplate);
          rows.SetSQL("SELECT PT1.[TableName], ST1.* FROM [" + data + "] ST1 INNER JOIN [ProjectTables] PT1 ON "
                      "ST1.[ProjectTablesId] = PT1.[ProjectTablesId] ORDER BY ST1.[ProjectTablesId], ST1.[id] ");
          rows.Open();
          const std::vector<TDbColumnInfo> target = fCurrent.Columns(data);
          columns = {"ProjectTablesId"};
          std::vector<int> sources;
          // Skips the register name and the first two fields of the data table, which are taken to
          // be its row id and its register key.
          for (int i = 3; i < rows.FieldCount(); ++i) {
            std::string field = rows.Fields(i).FieldName();
            if (Texts_Equal(field, "Index", false)) field = "SortOrder";
            if (Texts_Equal(field, "Size", false)) field = "DisplaySize";
            const std::string name = Column_Named(target, field);
            if (name.empty()) continue;
            columns.push_back(name);
            sources.push_back(i);
          }
          // When the template has no order column, the rows are numbered 1, 2, 3 within each
          // table, in the order of their ids.
          add_sort_order = std::none_of(columns.begin(), columns.end(),
                                        [](const std::string& c) { return Texts_Equal(c, "SortOrder", false); });
          if (add_sort_order) columns.push_back("SortOrder");
          writer = std::make_unique<TProjectTableWriter>(fCurrent, data);
          for (; !rows.Eof(); rows.Next()) {
            TTemplateRow row{Upper_Case(rows.Fields(0).AsString()), {}};
            for (int source : sources) row.Values.push_back(rows.Fields(source).Value());
            template_rows.push_back(std::move(row));
          }
        } catch (const std::exception& error) {
          error_of_kind = error.what();
        }
      }
      if (!error_of_kind.empty()) throw EOvError(error_of_kind);
      const long long key = registry.FieldByName("ProjectTablesId").AsInteger();
      int order = 0;
      for (const TTemplateRow& row : template_rows) {
        if (row.Table != Upper_Case(table)) continue;
        writer->Set(columns[0], TDbValue::Integer(key));
        for (std::size_t i = 0; i < row.Values.size(); ++i) writer->Set(columns[i + 1], row.Values[i]);
        if (add_sort_order) writer->Set(columns.back(), TDbValue::Real(++order));
        writer->Insert();
      }
    } catch (const std::exception& error) {
      Zardoz_Show_Line_Fmt("* Error copying \"%s\" data: %s *", type, error.what());
    }
  }
  // Versions 1 to 16 may still have index tables in files; for 0 or 17 nothing is imported.
  if (TemplateVersion >= 1 && TemplateVersion <= 16) Import_Index_Tables();
}

// Older projects kept their legend index tables as files named in the
// settings file; they move into the new database.
void TDbCopy::Import_Index_Tables() {
  const std::string settings = Project_Settings_File_Name(fTemplateFolder, "_");
  if (!fs::exists(settings)) return;
  platform::TMemIniFile ini(settings);
  const std::pair<const char*, TMTableType> keys[] = {{"COLOR_INDEX_TABLE", mttColorIndex},
                                                      {"LINE_STYLE_INDEX_TABLE", mttLineStyleIndex},
                                                      {"PATTERN_INDEX_TABLE", mttPatternIndex},
                                                      {"SYMBOL_INDEX_TABLE", mttSymbolIndex}};
  for (const auto& [key, type] : keys) {
    fs::path file = ini.ReadString("TABLES", key, "");
    if (file.empty()) continue;
    // A bare file name is looked for in the template folder; one that comes with a folder is used
    // as it stands.
    if (!file.has_parent_path()) file = fs::path(fTemplateFolder) / file;
    if (!fs::exists(file)) continue;
    // Caught per file, so an unreadable table is reported and the remaining ones are still
    // imported.
    try {
      std::unique_ptr<TCustomMiscTable> table = TMTableMaker::CreateMiscTable(type);
      table->Load(file.string(), nullptr);
      table->Open();
      // The file name without its extension becomes the table name: colors.tab is saved as
      // "colors".
      table->SaveAsTable(file.stem().string(), &fCurrent);
    } catch (const std::exception& error) {
      Zardoz_Show_Line_Fmt("* Error copying \"%s\" data: %s *", Table_Type_Name(type), error.what());
    }
  }
}

// Runs the whole copy. The options go into members first, because the steps below read them from
// there.
void TDbCopy::Copy_Data(const TProjectCopyOptions& options) {
  EnabledOnly = options.EnabledOnly;
  Upgrade15 = options.Upgrade15;
  DefaultList = options.DefaultList;
  Simple_Copy("ProjectDesc", nullptr);
  if (options.CopyBhData) {
    Copy_Location();
    for (const char* table : {"Fracture", "Orientation", "Ouroboros", "Pattern", "Symbol", "Vector"})
      Copy_Borehole_Table(table, {});
    // In an upgrade the comment of a rock colour moves to ColorText. Copy_Location may have
    // switched Upgrade15 on by now, so this line has to stay behind it.
    Copy_Borehole_Table("RockColor", Upgrade15 ? std::vector<std::pair<std::string, std::string>>{{"Comment", "ColorText"}}
                                               : std::vector<std::pair<std::string, std::string>>{});
    Copy_Dimensions();
  }
  // The types of a chosen kind are copied even without borehole data; the second argument then
  // holds back the rows alone.
  for (int i = 0; i < Copy_Data_Item_Count; ++i)
    if (options.ToCopy[static_cast<size_t>(i)]) Copy_Typed(static_cast<TCopyDataItem>(i), options.CopyBhData);
  if (options.CopyProjectTables) {
    // The register goes first, since Copy_Lookup_Tables reads the new register keys from it.
    Simple_Copy("ProjectTables", nullptr);
    Copy_Lookup_Tables(options.TemplateVersion);
  }
}

// Carries the unit settings of the template into dm, the project in use. Empty template entries
// leave the value in dm alone, except for OrientationOffset, which is written in any case, with
// "0" as its default.
void Copy_Template_Units(const std::string& TemplateFolder) {
  TDBData templ(TemplateFolder);
  dm->SetZUnits(templ.ZUnits());
  dm->SetCoordType(templ.CoordType());
  for (const char* item : {"LCS Lon", "LCS Lat", "UTM Datum", "UTM Zone", "SPC Zone"}) {
    const std::string value = templ.GetProjInfoVal("DBUnits", item, "");
    if (!value.empty()) dm->SetProjInfoVal("DBUnits", item, value);
  }
  const std::string output = templ.GetProjInfoVal("Units", "Output Units", "");
  if (!output.empty()) dm->SetProjInfoVal("Units", "Output Units", output);
  dm->SetProjInfoVal("General", "OrientationOffset", templ.GetProjInfoVal("General", "OrientationOffset", "0"));
}
