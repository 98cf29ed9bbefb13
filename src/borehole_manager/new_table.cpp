/*
 * Registers a new borehole data table in the data dictionary, with its standard fields, indexes
 * and tab page. Register_Borehole_Table first collects the Location ids, then posts the table row,
 * lets Add_Field write each entry of Fields_Of, and has the dictionary add the coordinate fields.
 * The datasets depend on each other's cursors: fields follow the current table and index fields
 * the current index, so the order of inserts and refreshes matters. When a field is refused,
 * Remove_New_Table takes the rows out again and no tab is added.
 */
#include "borehole_manager/new_table.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/errors/ov_error.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "core/db/sql_tokens.h"

namespace {

const TLocateOptions kAnyCase{true, false};

// The first `count` characters (code points) of a UTF-8 text.
std::string Utf8_Prefix(const std::string& text, size_t count) {
  // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls before a
  // lead byte. With "aéb" and count 2, it stops at byte 3 and returns "aé"; a shorter text comes
  // back whole.
  size_t at = 0;
  for (size_t seen = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (seen++ == count) break;
  }
  return text.substr(0, at);
}

// One field row of the new table, with the index it is the only column of.
struct TNewField {
  TNewField(std::string name, std::string short_desc, std::string long_desc, std::string type)
      : Name(std::move(name)), ShortDesc(std::move(short_desc)), LongDesc(std::move(long_desc)), Type(std::move(type)) {}
  std::string Name, ShortDesc, LongDesc, Type;
  bool PrimaryKey = false, AutoInc = false, Required = false, Editable = false, Displayed = false;
  // A foreign key to Location.BhId showing Location.Name.
  bool BoreholeKey = false;
  std::string IndexName;  // empty: no index
  bool IndexPrimary = false;
};

// Dictionary ids that a borehole foreign key points to: the Location table, its BhId field and the
// Name field shown in its place.
struct TLocationIds {
  TDbValue Table, BhId, Name;
};

// Moves the table cursor to Location and reloads the field list for it, so it has to run before
// the new table's row becomes current. A missing table or field raises before this code has
// written anything.
TLocationIds Location_Ids(TdmDict& dict) {
  TLocationIds ids;
  if (!dict.cdTable.Locate("TableName", {TDbValue::Text("Location")}, kAnyCase))
    throw EOvError("Location table was not found in dictionary");
  ids.Table = dict.cdTable.FieldByName("TableId").Value();
  dict.RefreshTable(dict.cdField);
  if (!dict.cdField.Locate("FieldName", {TDbValue::Text("BhId")}, kAnyCase))
    throw EOvError("BhId field was not found in Location table in dictionary");
  ids.BhId = dict.cdField.FieldByName("FieldId").Value();
  if (!dict.cdField.Locate("FieldName", {TDbValue::Text("Name")}, kAnyCase))
    throw EOvError("Name field was not found in Location table in dictionary");
  ids.Name = dict.cdField.FieldByName("FieldId").Value();
  return ids;
}

// Appends one row and lets fill set its values before the post; the posted row is then the current
// one, which Add_Field relies on when it reads FieldId.
template <typename Fill>
void Insert_Posted(TClientDataSet& ds, Fill fill) {
  Post_Row(ds, TRowStart::Append, fill);
}

// Adds one field (and its index) to the current table; false, with nothing
// written, when the name is taken or the type unknown.
bool Add_Field(TdmDict& dict, const TNewField& f, const TLocationIds& location) {
  TClientDataSet& field = dict.cdField;
  for (field.First(); !field.Eof(); field.Next())
    if (Sql_Same_Name(field.FieldByName("FieldName").AsString(), f.Name)) return false;
  // The type is looked up before the insert, so an unknown type name leaves no half-made field row
  // behind.
  const TDbValue type_id = dict.cdFieldType.Lookup("Name", {TDbValue::Text(f.Type)}, "FieldTypeId");
  if (type_id.IsNull()) return false;
  Insert_Posted(field, [&] {
    field.FieldByName("FieldName").SetAsString(f.Name);
    field.FieldByName("ShortDesc").SetAsString(f.ShortDesc);
    field.FieldByName("LongDesc").SetAsString(f.LongDesc);
    field.FieldByName("ColTypeId").SetValue(type_id);
    if (f.Type == "String") field.FieldByName("Size").SetAsInteger(50);
    field.FieldByName("IsPrimaryKey").SetAsBoolean(f.PrimaryKey);
    field.FieldByName("IsAutoInc").SetAsBoolean(f.AutoInc);
    field.FieldByName("IsForeignKey").SetAsBoolean(f.BoreholeKey);
    if (f.BoreholeKey) {
      field.FieldByName("ForeignTableId").SetValue(location.Table);
      field.FieldByName("ForeignFieldId").SetValue(location.BhId);
      field.FieldByName("ForeignResultFieldId").SetValue(location.Name);
    }
    field.FieldByName("IsRequired").SetAsBoolean(f.Required);
    field.FieldByName("IsEditable").SetAsBoolean(f.Editable);
    field.FieldByName("IsDisplayed").SetAsBoolean(f.Displayed);
    field.FieldByName("IsComputed").SetAsBoolean(false);
    field.FieldByName("IsOV").SetAsBoolean(true);
  });
  if (f.IndexName.empty()) return true;
  // Both ids are read after the field is posted, since the index field row has to refer to the
  // stored field and its table.
  const TDbValue field_id = field.FieldByName("FieldId").Value();
  const TDbValue table_id = dict.cdTable.FieldByName("TableId").Value();
  Insert_Posted(dict.cdIndex, [&] {
    dict.cdIndex.FieldByName("IndexName").SetAsString(f.IndexName);
    dict.cdIndex.FieldByName("IsPrimary").SetAsBoolean(f.IndexPrimary);
    // Only the primary key's index is unique; the index on BhId must accept many rows for the same
    // borehole.
    dict.cdIndex.FieldByName("IsUnique").SetAsBoolean(f.IndexPrimary);
    dict.cdIndex.FieldByName("IsPreferredSort").SetAsBoolean(false);
    dict.cdIndex.FieldByName("IsOV").SetAsBoolean(true);
  });
  // Moves the index field list to the index just posted, so the row below is added under that one.
  dict.RefreshTable(dict.cdIndexField);
  Insert_Posted(dict.cdIndexField, [&] {
    dict.cdIndexField.FieldByName("FieldId").SetValue(field_id);
    dict.cdIndexField.FieldByName("TableId").SetValue(table_id);
  });
  return true;
}

// Lists the fields in the order they are created. For a table "Assay" these are AssayId with index
// Assay_PK, BhId with index BoreholeAssay, and then Depth1 and Depth2 for an interval table or a
// single Depth otherwise. The coordinate fields are not in this list.
std::vector<TNewField> Fields_Of(const TNewTableRequest& r) {
  const std::string& t = r.TableName;
  std::vector<TNewField> fields;
  TNewField key{t + "Id", t + "Id", "Primary key for " + t, "Integer"};
  key.PrimaryKey = key.AutoInc = true;
  key.IndexName = t + "_PK";
  key.IndexPrimary = true;
  fields.push_back(key);
  TNewField borehole{"BhId", "BhId", "Borehole Id", "Integer"};
  borehole.BoreholeKey = borehole.Required = true;
  borehole.IndexName = "Borehole" + t;
  fields.push_back(borehole);
  auto depth = [](const char* name, const char* caption) {
    TNewField f{name, caption, caption, "Float"};
    f.Editable = f.Displayed = true;
    return f;
  };
  if (r.Interval) {
    fields.push_back(depth("Depth1", "Depth to Top"));
    fields.push_back(depth("Depth2", "Depth to Base"));
  } else {
    fields.push_back(depth("Depth", "Depth"));
  }
  return fields;
}

// Removes the rows of the current (new) table, without the questions the
// dictionary's editors ask before a delete.
void Remove_New_Table(TdmDict& dict) {
  // The delete handlers are taken off for the clean-up and put back on both the normal and the
  // failing path, so later deletes in the editors still ask their questions.
  auto table_rule = std::exchange(dict.cdTable.BeforeDelete, nullptr);
  auto index_rule = std::exchange(dict.cdIndex.BeforeDelete, nullptr);
  try {
    dict.RefreshTable(dict.cdIndex);
    // Works from the dependent rows up: the fields of each index, the index, the table's fields
    // and last the table. The index field list is reloaded each time because deleting an index
    // makes another one current.
    while (!dict.cdIndex.IsEmpty()) {
      dict.RefreshTable(dict.cdIndexField);
      while (!dict.cdIndexField.IsEmpty()) dict.cdIndexField.Delete();
      dict.cdIndex.Delete();
    }
    dict.RefreshTable(dict.cdField);
    while (!dict.cdField.IsEmpty()) dict.cdField.Delete();
    dict.cdTable.Delete();
  } catch (...) {
    dict.cdTable.BeforeDelete = std::move(table_rule);
    dict.cdIndex.BeforeDelete = std::move(index_rule);
    throw;
  }
  dict.cdTable.BeforeDelete = std::move(table_rule);
  dict.cdIndex.BeforeDelete = std::move(index_rule);
}

}  // namespace

bool Register_Borehole_Table(TdmDict& dict, const TNewTableRequest& request) {
  const std::string& t = request.TableName;
  // Fetched even when the table turns out to be registered already, so a dictionary without
  // Location raises in that case too.
  const TLocationIds location = Location_Ids(dict);
  bool ok = true;
  // A table that is already listed keeps its rows as they are and ok stays true, so only a missing
  // tab page is added. Repeating a successful call therefore adds nothing.
  if (dict.cdTable.Locate("TableName", {TDbValue::Text(t)}, kAnyCase)) {
    // The field list follows the table the cursor is on.
    dict.RefreshTable(dict.cdField);
  } else {
    const TField& long_desc = dict.cdTable.FieldByName("LongDesc");
    // A LongDesc field without a size sets no limit: the description's byte count is at least its
    // character count, so nothing is cut.
    const size_t limit = long_desc.Size() > 0 ? static_cast<size_t>(long_desc.Size()) : request.Description.size();
    Insert_Posted(dict.cdTable, [&] {
      dict.cdTable.FieldByName("TableName").SetAsString(t);
      dict.cdTable.FieldByName("ShortDesc").SetAsString(request.DisplayLabel);
      dict.cdTable.FieldByName("LongDesc").SetAsString(Utf8_Prefix(request.Description, limit));
      dict.cdTable.FieldByName("IsOV").SetAsBoolean(false);
      dict.cdTable.FieldByName("SchemaVer").SetAsInteger(0);
    });
    dict.RefreshTable(dict.cdField);
    for (const TNewField& field : Fields_Of(request)) {
      if (!ok) break;
      // The first refused field ends the loop on its next pass, and the coordinate fields are then
      // skipped as well.
      ok = Add_Field(dict, field, location);
    }
    if (ok) {
      if (request.Interval)
        dict.AddX1Y1Z1X2Y2Z2();
      else
        dict.AddXYZ();
    }
    dict.RefreshTable(dict.cdField);
    // The table cursor must still be on the new row here, because the removal deletes whatever
    // table is current.
    if (!ok) Remove_New_Table(dict);
  }
  // The tab page comes last and only after success, so a table that was removed again does not
  // leave a page behind.
  if (ok && !dict.cdTabSheet.Locate("TableName", {TDbValue::Text(t)}, kAnyCase))
    Insert_Posted(dict.cdTabSheet, [&] {
      dict.cdTabSheet.FieldByName("TableName").SetAsString(t);
      dict.cdTabSheet.FieldByName("Caption").SetAsString(request.DisplayLabel);
      dict.cdTabSheet.FieldByName("Background").SetAsInteger(0xFFF8F8);
      dict.cdTabSheet.FieldByName("Visible").SetAsBoolean(true);
      dict.cdTabSheet.FieldByName("CreateTab").SetAsInteger(1);
    });
  return ok;
}
