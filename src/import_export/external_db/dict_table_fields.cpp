/*
 * Reads a project table's field descriptions out of the data dictionary. Both public functions go
 * through dictionary(), which insists on an open dictionary, and locate(), which places the table
 * cursor. Dict_Table_Fields then walks the field records twice: once to copy them, and once to
 * resolve the foreign keys.
 */
#include "import_export/external_db/dict_table_fields.h"

#include "platform/errors/ov_error.h"
#include "database/dict_data.h"
#include "core/db/db_value.h"

namespace {

TdmDict& dictionary() {
  if (!dmDict) throw EOvError("The data dictionary is not open.");
  // The table dataset is opened on first use, so callers need not prepare it.
  if (!dmDict->cdTable.Active()) dmDict->cdTable.Open();
  return *dmDict;
}

// A hit also moves the cursor of cdTable onto the record, which the field refresh in
// Dict_Table_Fields depends on.
bool locate(TdmDict& dict, const std::string& table) {
  return dict.cdTable.Locate("TableName", {TDbValue::Text(table)}, {true, false});
}

}  // namespace

bool Dict_Has_Table(const std::string& table) {
  // Answered before the dictionary is asked for, so an empty name gives false even when none is
  // open.
  if (table.empty()) return false;
  return locate(dictionary(), table);
}

std::vector<TDictTableField> Dict_Table_Fields(const std::string& table) {
  TdmDict& dict = dictionary();
  if (!locate(dict, table)) throw EOvError("Table '" + table + "' not found in data dictionary.");
  dict.RefreshTable(dict.cdField);
  std::vector<TDictTableField> fields;
  TClientDataSet& f = dict.cdField;
  for (f.First(); !f.Eof(); f.Next()) {
    TDictTableField field;
    field.FieldName = f.FieldByName("FieldName").AsString();
    field.ShortDesc = f.FieldByName("ShortDesc").AsString();
    field.ColType = f.FieldByName("ColType").AsString();
    field.Size = static_cast<int>(f.FieldByName("Size").AsInteger());
    field.Displayed = f.FieldByName("IsDisplayed").AsBoolean();
    field.Editable = f.FieldByName("IsEditable").AsBoolean();
    field.Required = f.FieldByName("IsRequired").AsBoolean();
    field.Internal = f.FieldByName("IsInternal").AsBoolean();
    field.OV = f.FieldByName("IsOV").AsBoolean();
    field.ForeignKey = f.FieldByName("IsForeignKey").AsBoolean();
    fields.push_back(field);
  }
  // The referenced tables and keys, once the walk of the fields is over: the
  // look-ups move other datasets of the dictionary.
  std::size_t index = 0;
  // The second walk meets the same records in the same order, so index pairs each one with its
  // entry in fields.
  for (f.First(); !f.Eof(); f.Next(), ++index) {
    TDictTableField& field = fields[index];
    if (!field.ForeignKey) continue;
    // ForeignTable stays empty when the referenced table is not found.
    if (TdmDict::PositionDataSet(dict.cdForeignTable, f.FieldByName("ForeignTableId").AsInteger()))
      field.ForeignTable = dict.cdForeignTable.FieldByName("TableName").AsString();
    // Only key is kept; the other three are there because the call fills them too.
    std::string key, result, label;
    int size = 0;
    dict.GetForeignKeyData(f.FieldByName("ForeignFieldId").AsInteger(), f.FieldByName("ForeignResultFieldId").AsInteger(),
                           key, result, size, label);
    field.ForeignField = key;
  }
  return fields;
}
