// The dictionary datasets: their fields in stored order, sort orders,
// filters, lookups and handlers.

#include "database/dict_data.h"
#include "database/dict_fields.h"
#include "core/db/sql_tokens.h"

namespace {

using F = TFieldType;

// Text, Integer and Boolean return the new field, so a caller can set more on it in the same
// statement, as CreateTab does with its DefaultExpression. A label left out makes DisplayLabel an
// empty text.
TField& Text(TClientDataSet& ds, const char* name, int size, const char* label = "", bool required = false) {
  TField& field = ds.AddField(name, F::ftWideString, size, required);
  field.DisplayLabel = label;
  return field;
}

TField& Integer(TClientDataSet& ds, const char* name, const char* label = "", bool required = false) {
  TField& field = ds.AddField(name, F::ftInteger, 0, required);
  field.DisplayLabel = label;
  return field;
}

// The default is kept as expression text, "True" or "False" in the calls below, not as a bool.
TField& Boolean(TClientDataSet& ds, const char* name, const char* label, const char* default_value) {
  TField& field = ds.AddField(name, F::ftBoolean);
  field.DisplayLabel = label;
  field.DefaultExpression = default_value;
  return field;
}

// The value of a field of another dataset's current record (the field
// found beforehand; null when that dataset has none): what the filters of
// the child datasets compare with.
TDbValue Current(const TClientDataSet& parent, const TField* field) {
  // Active is tested first, so no value is read from a closed parent. The null returned instead
  // matches nothing in Same_Id.
  return parent.Active() && field ? field->Value() : TDbValue();
}

// Null equals nothing, not even another null: 7 and 7 match, null and null do not. A child row
// without a parent id therefore stays hidden, and a parent without a current row shows no
// children.
bool Same_Id(const TDbValue& a, const TDbValue& b) { return !a.IsNull() && !b.IsNull() && a.AsInteger() == b.AsInteger(); }

}  // namespace

void Define_Table_Fields(TClientDataSet& ds) {
  Integer(ds, "TableId");
  Text(ds, "TableName", 50, "Table Name", true);
  Text(ds, "ShortDesc", 100, "Short Description");
  Text(ds, "LongDesc", 255, "Long Description");
  Integer(ds, "SchemaVer", "Schema Version");
  Boolean(ds, "IsOV", "Vantorel's", "False");
  ds.SetIndexFieldNames("TableName");
}

// The order of these calls matters beyond display: GetForeignKeyData reads the clone of this
// dataset by position, with FieldId at 0, FieldName at 1, ShortDesc at 2 and Size at 7. A field
// added or moved ahead of Size would make it read the wrong columns.
void Define_Field_Fields(TClientDataSet& ds, TClientDataSet& field_types) {
  Integer(ds, "FieldId");
  Text(ds, "FieldName", 50, "Field Name", true);
  Text(ds, "ShortDesc", 100, "Short Description");
  Text(ds, "LongDesc", 255, "Long Description");
  Integer(ds, "TableId");
  Integer(ds, "ColOrder", "Column Order");
  Integer(ds, "ColTypeId", "", true);
  Integer(ds, "Size");
  Integer(ds, "Prec", "Precision");
  Integer(ds, "Scale");
  Text(ds, "DefaultValue", 50, "Default Value");
  Text(ds, "MinValue", 50, "Minimum Value");
  Text(ds, "MaxValue", 50, "Maximum Value");
  Boolean(ds, "IsPrimaryKey", "Primary Key", "False");
  Boolean(ds, "IsForeignKey", "Foreign Key", "False");
  Boolean(ds, "IsAutoInc", "Auto Number", "False");
  Boolean(ds, "IsRequired", "Required", "False");
  Boolean(ds, "IsDisplayed", "Displayed", "True");
  Boolean(ds, "IsEditable", "Editable", "True");
  Boolean(ds, "IsComputed", "Computed", "False");
  Boolean(ds, "IsOV", "Vantorel's", "False");
  Boolean(ds, "IsInternal", "", "False");
  Integer(ds, "ForeignTableId", "Foreign Table Id");
  Integer(ds, "ForeignFieldId");
  Integer(ds, "ForeignResultFieldId");
  // IsFixed and ColType follow ColTypeId into the field types. cdFieldBeforePost checks Size only
  // where IsFixed is false, and ColField picks the field class by the ColType name.
  ds.AddLookupField("IsFixed", F::ftBoolean, 0, "ColTypeId", field_types, "FieldTypeId", "IsFixedLength");
  ds.AddLookupField("ColType", F::ftWideString, 50, "ColTypeId", field_types, "FieldTypeId", "Name").DisplayLabel =
      "Column Type";
  // Walks over cdField meet the columns of a table in ColOrder because of this order.
  // RenumberFields replaces it for a while and must put it back.
  ds.SetIndexFieldNames("TableId;ColOrder");
}

void Define_Index_Fields(TClientDataSet& ds) {
  Integer(ds, "IndexId");
  Text(ds, "IndexName", 50, "Index Name");
  Integer(ds, "TableId");
  Boolean(ds, "IsUnique", "Unique", "False");
  Boolean(ds, "IsPrimary", "Primary Key", "False");
  Boolean(ds, "AllowNulls", "Allow Nulls", "False");
  Boolean(ds, "IsOV", "Vantorel's", "False");
  Boolean(ds, "IsPreferredSort", "", "False");
}

void Define_IndexField_Fields(TClientDataSet& ds, TClientDataSet& fields, TClientDataSet& field_types) {
  Integer(ds, "IndexKeyId");
  Integer(ds, "TableId");
  Integer(ds, "IndexId");
  Integer(ds, "FieldId", "", true);
  Integer(ds, "ColOrder", "Column Order");
  Boolean(ds, "IsAscending", "Ascending", "True");
  ds.AddLookupField("Field", F::ftWideString, 50, "FieldId", fields, "FieldId", "FieldName").DisplayLabel =
      "Field Name";
  // ColType is a type id here, while in cdField it is the name of the type. Type is keyed on this
  // lookup in turn: FieldId 12 may give type id 3, and 3 the name "Memo", which is the text
  // cdIndexFieldBeforePost tests.
  ds.AddLookupField("ColType", F::ftInteger, 0, "FieldId", fields, "FieldId", "ColTypeId");
  ds.AddLookupField("Type", F::ftWideString, 50, "ColType", field_types, "FieldTypeId", "Name");
  ds.SetIndexFieldNames("TableId;IndexId;ColOrder");
}

void Define_FieldType_Fields(TClientDataSet& ds) {
  Integer(ds, "FieldTypeId");
  Text(ds, "Name", 50, "", true);
  Integer(ds, "Length", "", true);
  Integer(ds, "Prec", "Precision");
  Integer(ds, "Scale");
  Text(ds, "DataType", 20);
  ds.AddField("IsFixedLength", F::ftBoolean);
  Text(ds, "SQLName", 25);
  Text(ds, "JetName", 25);
  Text(ds, "XsdName", 25);
  ds.SetIndexFieldNames("Name");
}

void Define_TabSheet_Fields(TClientDataSet& ds) {
  Integer(ds, "TabId");
  Text(ds, "Caption", 50);
  Integer(ds, "Background");
  ds.AddField("Visible", F::ftBoolean);
  Text(ds, "TableName", 50);
  // The field is required, so the default lets a new row be posted without anyone filling it in.
  Integer(ds, "CreateTab", "", true).DefaultExpression = "0";
  Integer(ds, "TabIndex");
  Integer(ds, "HelpContext");
  ds.SetIndexFieldNames("TabIndex");
}

void Define_TabColumn_Fields(TClientDataSet& ds) {
  Integer(ds, "ColumnId");
  Integer(ds, "TabId");
  Integer(ds, "ColIndex");
  Integer(ds, "Width");
  ds.AddField("Visible", F::ftBoolean);
  Text(ds, "FieldName", 50, "", true);
  Text(ds, "Caption", 50);
  ds.SetIndexFieldNames("TabId;ColIndex");
}

void Define_Key_Fields(TClientDataSet& ds) {
  Text(ds, "TableName", 25);
  Integer(ds, "KeyValue");
  ds.SetIndexFieldNames("TableName");
}

void TdmDict::Build_Datasets() {
  Define_Table_Fields(cdTable);
  // cdFieldType is handed over before its own fields are declared further down; the lookups name
  // its fields by text only.
  Define_Field_Fields(cdField, cdFieldType);
  Define_Index_Fields(cdIndex);
  Define_IndexField_Fields(cdIndexField, cdField, cdFieldType);
  Define_FieldType_Fields(cdFieldType);
  Define_TabSheet_Fields(cdTabSheet);
  Define_TabColumn_Fields(cdTabColumn);
  Define_Key_Fields(cdKey);
  cdFieldType.ReadOnly = true;

  // cdKey is not in this map, though it gets the post and delete handlers below like the others.
  fDictTables = {{"Table", &cdTable},         {"Field", &cdField},         {"Index", &cdIndex},
                 {"IndexField", &cdIndexField}, {"FieldType", &cdFieldType}, {"TabSheet", &cdTabSheet},
                 {"TabColumn", &cdTabColumn}};

  // Each child shows the rows of its parent's current row, as of the last
  // time it was read. The filters run for every row each time a child is
  // read again (for each table while a project's database is built), so
  // the fields they compare are found once here: the fields declared above
  // stay as long as their datasets. The foreign field rows are a clone
  // whose fields come and go with what it opens, so it finds its own.
  const TField* field_table = &cdField.FieldByName("TableId");
  const TField* index_table = &cdIndex.FieldByName("TableId");
  const TField* index_field_index = &cdIndexField.FieldByName("IndexId");
  const TField* table_id = cdTable.FindField("TableId");
  const TField* index_id = cdIndex.FindField("IndexId");
  const TField* foreign_table_id = cdField.FindField("ForeignTableId");
  // Only the handler is set here. Unlike cdIndex and cdIndexField, cdField gets its filter
  // switched on in cdFieldAfterOpen, once the clone has been taken.
  cdField.OnFilterRecord = [this, field_table, table_id](TClientDataSet&) {
    return Same_Id(field_table->Value(), Current(cdTable, table_id));
  };
  cdIndex.OnFilterRecord = [this, index_table, table_id](TClientDataSet&) {
    return Same_Id(index_table->Value(), Current(cdTable, table_id));
  };
  cdIndex.SetFiltered(true);
  cdIndexField.OnFilterRecord = [this, index_field_index, index_id](TClientDataSet&) {
    return Same_Id(index_field_index->Value(), Current(cdIndex, index_id));
  };
  cdIndexField.SetFiltered(true);
  // Compares with the ForeignTableId of the current field row, not with the current table, so the
  // clone lists the columns of the table that a foreign key points to.
  cdForeignField.OnFilterRecord = [this, foreign_table_id](TClientDataSet& ds) {
    return Same_Id(ds.FieldByName("TableId").Value(), Current(cdField, foreign_table_id));
  };

  auto next_key = [this](TClientDataSet& ds) { GetNextKey(ds); };
  cdTable.AfterInsert = next_key;
  cdFieldType.AfterInsert = next_key;
  cdTabSheet.AfterInsert = next_key;
  cdField.AfterInsert = [this](TClientDataSet& ds) { AfterInsertSetId(ds); };
  cdIndex.AfterInsert = [this](TClientDataSet& ds) { AfterInsertSetId(ds); };
  cdIndexField.AfterInsert = [this](TClientDataSet& ds) { cdIndexFieldAfterInsert(ds); };
  cdTabColumn.AfterInsert = [this](TClientDataSet& ds) { AfterInsertTabColSetId(ds); };
  // A delete runs the same AfterPost handler as a post.
  for (TClientDataSet* ds : {&cdTable, &cdField, &cdIndex, &cdIndexField, &cdFieldType, &cdTabSheet, &cdTabColumn,
                             &cdKey}) {
    ds->AfterPost = [this](TClientDataSet& d) { AfterPost(d); };
    ds->AfterDelete = [this](TClientDataSet& d) { AfterPost(d); };
  }
  cdTable.AfterOpen = [this](TClientDataSet&) { cdTableAfterOpen(); };
  cdField.AfterOpen = [this](TClientDataSet&) { cdFieldAfterOpen(); };
  // Has to follow the loop above: it gives cdIndexField another AfterDelete, which calls AfterPost
  // itself and then renumbers. Called earlier, that handler would be overwritten and deletes would
  // leave gaps in the column order. It also needs ColTypeId to be declared already.
  Attach_Editing_Rules();
}

void TdmDict::cdTableAfterOpen() {
  // The version is the SchemaVer of the Location row, so a row with 12 gives 12. Without such a
  // row it stays 0, whatever an earlier opening found.
  fVersion = 0;
  for (cdTable.First(); !cdTable.Eof(); cdTable.Next())
    if (Sql_Same_Name(cdTable.FieldByName("TableName").AsString(), "Location")) {
      fVersion = static_cast<int>(cdTable.FieldByName("SchemaVer").AsInteger());
      break;
    }
  // The scan stops on Location or runs past the end, so the cursor is brought back to the first
  // row.
  cdTable.First();
  // The flag keeps the clone to the first opening; cdTable may be opened again later.
  if (!fClonedTable) {
    cdForeignTable.CloneCursor(cdTable);
    fClonedTable = true;
  }
}

void TdmDict::cdFieldAfterOpen() {
  // Later openings leave here, so the clone and both filters stay as the first opening set them.
  if (fClonedField) return;
  // The clone is taken while cdField is unfiltered. Each dataset then filters by its own handler,
  // cdField on the current table and the clone on the foreign table.
  cdField.SetFiltered(false);
  cdForeignField.CloneCursor(cdField);
  cdForeignField.SetIndexFieldNames("TableId;ColOrder");
  cdForeignField.SetFiltered(true);
  cdField.SetFiltered(true);
  fClonedField = true;
}
