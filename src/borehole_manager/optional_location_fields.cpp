/*
 * Brings Location's tab sheet in line with the dictionary and returns the optional fields in
 * display order. The tab columns are first all hidden, then each optional field shows its column
 * again or gets a new one, and those still hidden are deleted. The Visible flag thus serves as the
 * mark between passes, and their order must not change. On the way, the defaults of fields that
 * are not optional set the global projection defaults. The work goes through the global
 * dictionary's datasets and leaves their cursors moved.
 */
#include "borehole_manager/optional_location_fields.h"

#include <algorithm>
#include <cstdint>

#include "database/location_field_map.h"
#include "coords/coordinate_converter.h"
#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "core/db/db_query.h"

namespace {

// Null counts as false, so an unset IsDisplayed or IsEditable keeps a field from becoming
// optional.
bool flag(TClientDataSet& rows, const char* name) {
  const TField& field = rows.FieldByName(name);
  return !field.IsNull() && field.AsBoolean();
}

// The fixed pages of the Location page edit these; listing them again as
// optional fields would give one field two editors.
bool fixed_page_field(const std::string& name) {
  static const char* const fixed[] = {"Name",       "Easting",  "Northing",     "Elevation", "CollarElevation",
                                      "TotalDepth", "Comments", "SymbolTypeId", "Color",     "GEIcon"};
  for (const char* field : fixed)
    if (Texts_Equal(name, field, false)) return true;
  // Adds the coordinate fields of systems 0 to 4 to the names above, so they stay off the optional
  // list too.
  for (int system = 0; system < 5; ++system)
    for (const std::string& field : TLocationFieldMap::System_Fields(system))
      if (Texts_Equal(name, field, false)) return true;
  return false;
}

// The projection entry default a field's dictionary default sets.
void take_projection_default(const std::string& name, const std::string& value) {
  struct TDefault {
    const char* field;
    std::int32_t* target;
    std::int32_t fallback;
  };
  // Pairs each field name with the global it sets and the value used when the text is not an
  // integer. For "utm_zone", "15" sets Default_UTM_Zone to 15, while "abc" sets it to 13. Other
  // field names change nothing.
  const TDefault defaults[] = {{"spc_zone", &Default_SPC_Zone, 502},    {"utm_datum", &Default_Datum, 22},
                               {"utm_zone", &Default_UTM_Zone, 13},     {"pls_meridian", &Default_PLS_Meridian, 6},
                               {"pls_range", &Default_PLS_Range, 0},    {"pls_township", &Default_PLS_Township, 0},
                               {"pls_section", &Default_PLS_Section, 0}};
  for (const TDefault& d : defaults)
    if (Texts_Equal(name, d.field, false)) {
      int number = 0, status = 0;
      Text_To_Integer_Status(Trim_Text(value), number, status);
      *d.target = status == 0 ? number : d.fallback;
    }
}

// An empty result means the type is null or unknown. The caller then treats the field as not text
// and gives a new column the width -1.
std::string column_type_name(TdmDict& dict, const TField& type_id) {
  if (type_id.IsNull()) return {};
  if (!dict.cdFieldType.Active()) dict.cdFieldType.Open();
  if (!dict.cdFieldType.Locate("FieldTypeId", {type_id.Value()})) return {};
  return dict.cdFieldType.FieldByName("Name").AsString();
}

// A copy of what later passes need from a Field row, so they don't depend on the cursor of
// cdField.
struct TFieldRow {
  std::string Name, Label, Type, Default;
  int Size = 0;
  bool Displayed = false, Optional = false;
};

}  // namespace

// Throws before changing anything when there is no dictionary or it lacks Location. The record is
// not read for values, just asked which fields it has.
std::vector<TOptionalLocationField> Update_Optional_Location_Fields(TDbQuery& record) {
  if (!dmDict || dmDict->CurrentPath().empty()) throw EOvError("'Location' table not found in Tables.xml");
  TdmDict& dict = *dmDict;
  dict.RefreshTable(dict.cdTable);
  // Location has to be the current table row before cdField is refreshed below, as the fields read
  // there are those of the current table.
  if (!dict.cdTable.Locate("TableName", {TDbValue::Text("Location")}, {true, false}))
    throw EOvError("'Location' table not found in Tables.xml");
  dict.PositionCdTabSheet("Location");
  const std::int64_t tab_id = dict.cdTabSheet.FieldByName("TabId").AsInteger();
  TClientDataSet& columns = dict.cdTabColumn;
  // The column dataset can hold rows of other sheets, so each pass filters by TabId; without it,
  // columns of other tables would be hidden or deleted.
  auto on_sheet = [&] { return columns.FieldByName("TabId").AsInteger() == tab_id; };

  // Every column row of the sheet is hidden until a field claims it.
  for (columns.First(); !columns.Eof(); columns.Next())
    if (on_sheet() && flag(columns, "Visible")) {
      columns.Edit();
      columns.FieldByName("Visible").SetAsBoolean(false);
      columns.Post();
    }

  // Reads all fields once, including those that are not optional, because the final step looks up
  // names among them.
  dict.RefreshTable(dict.cdField);
  std::vector<TFieldRow> fields;
  TClientDataSet& rows = dict.cdField;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    TFieldRow field;
    field.Name = rows.FieldByName("FieldName").AsString();
    field.Label = rows.FieldByName("ShortDesc").AsString();
    field.Type = column_type_name(dict, rows.FieldByName("ColTypeId"));
    field.Size = rows.FieldByName("Size").IsNull() ? 0 : static_cast<int>(rows.FieldByName("Size").AsInteger());
    field.Displayed = flag(rows, "IsDisplayed");
    field.Default = rows.FieldByName("DefaultValue").AsString();
    const bool own_required = flag(rows, "IsRequired") && flag(rows, "IsOV");
    // Fields that are required and IsOV, hidden or not editable are not offered, but their
    // dictionary defaults may still feed the projection globals.
    if (own_required || !field.Displayed || !flag(rows, "IsEditable")) {
      take_projection_default(field.Name, rows.FieldByName("DefaultValue").AsString());
    } else {
      // A field the record lacks is left out, since there would be no value to show or edit.
      field.Optional = !fixed_page_field(field.Name) && record.FindField(field.Name) != nullptr;
    }
    fields.push_back(field);
  }

  // New columns go after the existing ones: indexes 0 and 3 make the next one 4, then 5. Hidden
  // rows count too, and gaps do no harm because the numbers serve for sorting. Without any index,
  // numbering starts at 0.
  std::int64_t next_index = 0;
  for (columns.First(); !columns.Eof(); columns.Next())
    if (on_sheet() && !columns.FieldByName("ColIndex").IsNull())
      next_index = std::max(next_index, columns.FieldByName("ColIndex").AsInteger() + 1);
  for (const TFieldRow& field : fields) {
    if (!field.Optional) continue;
    bool found = false;
    // Stops at the first match, so a second column row for the same field stays hidden and is
    // deleted later.
    for (columns.First(); !columns.Eof() && !found; columns.Next())
      if (on_sheet() && Texts_Equal(columns.FieldByName("FieldName").AsString(), field.Name, false)) {
        found = true;
        columns.Edit();
        // This claims the row and keeps it out of the deletion pass.
        columns.FieldByName("Visible").SetAsBoolean(true);
        columns.Post();
      }
    if (found) continue;
    // A String field of size 40 gets a column 40 wide; types other than String and List get -1.
    const bool text = Texts_Equal(field.Type, "String", false) || Texts_Equal(field.Type, "List", false);
    dict.InsertTabColumn(static_cast<int>(next_index++), text ? field.Size : -1, field.Name, "Optional", true);
  }

  // Rows no field claimed go.
  for (columns.First(); !columns.Eof();)
    if (on_sheet() && !flag(columns, "Visible"))
      columns.Delete();
    else
      columns.Next();

  struct TColumn {
    std::int64_t Index;
    std::string Field, Caption;
    int Width;
  };
  // The rows are copied out and sorted here, so the result does not depend on the dataset's own
  // order. A null index counts as 0 and a null width as -1.
  std::vector<TColumn> sheet_rows;
  for (columns.First(); !columns.Eof(); columns.Next())
    if (on_sheet() && flag(columns, "Visible"))
      sheet_rows.push_back(
          {columns.FieldByName("ColIndex").IsNull() ? 0 : columns.FieldByName("ColIndex").AsInteger(),
           columns.FieldByName("FieldName").AsString(), columns.FieldByName("Caption").AsString(),
           columns.FieldByName("Width").IsNull() ? -1 : static_cast<int>(columns.FieldByName("Width").AsInteger())});
  // Being stable, the sort keeps columns with equal indexes in the order they were read.
  std::stable_sort(sheet_rows.begin(), sheet_rows.end(),
                   [](const TColumn& a, const TColumn& b) { return a.Index < b.Index; });

  std::vector<TOptionalLocationField> result;
  for (const TColumn& row : sheet_rows) {
    const auto field =
        std::find_if(fields.begin(), fields.end(), [&](const TFieldRow& f) { return Texts_Equal(f.Name, row.Field, false); });
    // Drops a column whose name matches no dictionary field or whose field is not displayed.
    if (field == fields.end() || !field->Displayed) continue;
    // The caption comes from the tab column and the label from the field; a field without a label
    // shows its name instead.
    result.push_back(
        {field->Name, row.Caption, field->Label.empty() ? field->Name : field->Label, field->Type, row.Width,
         field->Default});
  }
  return result;
}
