// Datasets, persistent fields and field lists made from the dictionary, and
// the positioning on a table or tab sheet that the other dictionary
// operations use.

#include "core/drawing_attributes.h"
#include "core/text_utilities.h"
#include "database/dict_data.h"
#include "database/edit_fields.h"
#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"

namespace {

bool Is(TClientDataSet& ds, const char* field) { return ds.FieldByName(field).AsBoolean(); }

std::string Text_Of(TClientDataSet& ds, const char* field) { return ds.FieldByName(field).AsString(); }

// A field the table editors show: shown, required, editable or computed.
bool Shown_In_Editors(TClientDataSet& field) {
  return Is(field, "IsRequired") || Is(field, "IsDisplayed") || Is(field, "IsEditable") || Is(field, "IsComputed");
}

std::vector<std::string> Split_At_Commas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Parts are not trimmed, and there is one more part than there are commas: "A,B" gives A and B,
  // while "A," gives A and an empty part.
  for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// Takes out the marks in upper or lower case: "Depth1 DESC,BhId" becomes "Depth1,BhId". After an
// erase the index stays put, because new text has moved into its place.
std::string Without_Desc_Marks(std::string text) {
  const std::string mark = " desc";
  for (size_t i = 0; i + mark.size() <= text.size();) {
    if (Sql_Same_Name(std::string_view(text).substr(i, mark.size()), mark))
      text.erase(i, mark.size());
    else
      ++i;
  }
  return text;
}

}  // namespace

// ---------------------------------------------------------------- positioning

void TdmDict::PositionCdTable(const std::string& TableName) {
  if (!cdTable.Active()) cdTable.Open();
  if (!cdTable.IsEmpty() && Sql_Same_Name(Text_Of(cdTable, "TableName"), TableName)) {
    // When the table is already current, the fields are not read again; the cursor only returns to
    // the first one.
    cdField.First();
  } else {
    if (!cdTable.Locate("TableName", {TDbValue::Text(TableName)}, {true, false}))
      throw EDbError("Table '" + TableName + "' not found in data dictionary.");
    // A filtered child keeps its old rows until it is read again, so moving cdTable alone would
    // leave the fields of the previous table.
    RefreshTable(cdField);
  }
  // Catches a cdField that is empty or still holds another table's fields before a caller builds
  // anything from it.
  if (cdField.IsEmpty() || cdField.FieldByName("TableId").AsInteger() != cdTable.FieldByName("TableId").AsInteger())
    throw EOvError("Internal consistency error: the field list of the dictionary table " + TableName +
                   " does not follow the table");
}

void TdmDict::PositionCdTabSheet(const std::string& TableName) {
  if (!cdTabSheet.Active()) cdTabSheet.Open();
  if (!cdTabSheet.Locate("TableName", {TDbValue::Text(TableName)}, {true, false}))
    throw EDbError("Table '" + TableName + "' not found in data dictionary (TabSheet).");
  if (!cdTabColumn.Active()) cdTabColumn.Open();
  // Build_Datasets gives cdTabColumn no filter, so this only places the cursor; rows further on
  // may belong to another sheet.
  cdTabColumn.Locate("TabId", {cdTabSheet.FieldByName("TabId").Value()});
}

// ---------------------------------------------------------------- datasets

std::unique_ptr<TDictDataSet> TdmDict::CreateDataSet(const std::string& TableName, TDbConnection& Conn,
                                                     const std::function<void(TDbQuery&)>& DataSetAfterInsert) {
  // Also puts cdField on its first field, which the SELECT below takes without testing whether it
  // is shown. The loop then starts from the second.
  PositionCdTable(TableName);
  auto query = std::make_unique<TDictDataSet>(Conn, "qrym" + TableName);
  std::string fields = "SELECT [" + TableName + "].[" + Text_Of(cdField, "FieldName") + "]";
  bool borehole_filter = false;
  for (cdField.Next(); !cdField.Eof(); cdField.Next()) {
    const std::string name = Text_Of(cdField, "FieldName");
    const bool bhid = Sql_Same_Name(name, "BhId");
    borehole_filter = borehole_filter || bhid;
    // BhId is selected even when editors do not show it, as the query is narrowed by it. Columns
    // carry their table name because the joins below bring in a second table.
    if (Shown_In_Editors(cdField) || bhid) fields += ", [" + TableName + "].[" + name + "]";
  }
  std::string sql = fields + "\r\n FROM [" + TableName + "]";
  const bool strat = Sql_Same_Name(TableName, "Stratigraphy");
  const bool hydro = Sql_Same_Name(TableName, "HydroStratigraphy");
  // The type table is joined only for sorting by its GValue; none of its columns are selected.
  if (strat) sql += " INNER JOIN [StratType] ON [Stratigraphy].[StratTypeId]=[StratType].[StratTypeId]";
  if (hydro)
    sql += " INNER JOIN [HydroStratType] ON [HydroStratigraphy].[HydroStratTypeId]=[HydroStratType].[HydroStratTypeId]";
  if (borehole_filter) sql += "\r\n WHERE ([BhId] = :BhId) ";
  if (strat) {
    sql += "\r\n ORDER BY [StratType].[GValue], [Stratigraphy].[Depth1]";
  } else if (hydro) {
    sql += "\r\n ORDER BY [HydroStratType].[GValue], [HydroStratigraphy].[Depth1]";
  } else {
    // Other tables sort by the columns of the first index marked IsPreferredSort. One on BhId and
    // Depth1 gives ORDER BY [BhId], [Depth1]. Without such an index, or if it has no columns,
    // there is no ORDER BY.
    RefreshTable(cdIndex);
    for (cdIndex.First(); !cdIndex.Eof(); cdIndex.Next()) {
      if (!Is(cdIndex, "IsPreferredSort")) continue;
      // Read again for each candidate, because the index columns follow the current row of
      // cdIndex.
      RefreshTable(cdIndexField);
      std::string order;
      for (cdIndexField.First(); !cdIndexField.Eof(); cdIndexField.Next())
        order += (order.empty() ? "\r\n ORDER BY [" : ", [") + Text_Of(cdIndexField, "Field") + "]";
      sql += order;
      break;
    }
  }
  query->SetSQL(sql);
  if (DataSetAfterInsert) query->AfterInsert = DataSetAfterInsert;
  return query;
}

void TdmDict::CreatePersistentFields(const std::string& TableName, TDictDataSet& aDataSet) {
  PositionCdTable(TableName);
  for (cdField.First(); !cdField.Eof(); cdField.Next()) {
    if (!Shown_In_Editors(cdField)) continue;
    // The lookup is added ahead of its key column. CreateLookupField moves cdTable and cdField to
    // the foreign table and back, so ColField and the loop go on from the same row.
    if (Is(cdField, "IsForeignKey")) CreateLookupField(aDataSet);
    ColField(aDataSet);
  }
}

// Makes the field for the current row of cdField and hands it to the dataset, which owns it; the
// returned pointer is only borrowed. An unknown type gives null and adds nothing.
TEditField* TdmDict::ColField(TDictDataSet& aDataSet) {
  const std::string type = Text_Of(cdField, "ColType");
  const int size = static_cast<int>(cdField.FieldByName("Size").AsInteger());
  std::unique_ptr<TEditField> field;
  // Tested before the type, so an auto number column becomes a TAutoIncField whatever its ColType
  // says.
  if (Is(cdField, "IsAutoInc")) {
    field = std::make_unique<TAutoIncField>(aDataSet);
  } else if (type == "Integer") {
    field = std::make_unique<TIntegerField>(aDataSet);
  } else if (type == "Float") {
    auto real = std::make_unique<TFloatField>(aDataSet);
    real->DisplayFormat = Float_Display_Format;
    real->EditFormat = Float_Edit_Format;
    field = std::move(real);
  } else if (type == "String" || type == "List") {
    field = std::make_unique<TWideStringField>(aDataSet);
    field->Size = size;
    // Sizes from 10 to 220 keep the width the field class provides. A size of 5 or 255 is shown
    // 220 wide.
    if (size < 10 || size > 220) field->DisplayWidth = 220;
    // The tag is all that sets a List field apart from a String field here.
    if (type == "List") field->Tag = 5;
  } else if (type == "Color") {
    field = std::make_unique<TColorField>(aDataSet);
  } else if (type == "Symbol") {
    field = std::make_unique<TSymbolField>(aDataSet);
  } else if (type == "Line") {
    field = std::make_unique<TLineField>(aDataSet);
  } else if (type == "Pattern") {
    field = std::make_unique<TPatternField>(aDataSet);
  } else if (type == "BitmapFile") {
    field = std::make_unique<TBitmapFileField>(aDataSet);
    field->Size = size;
    if (size > 220) field->DisplayWidth = 220;
  } else if (type == "Boolean") {
    field = std::make_unique<TBooleanField>(aDataSet);
  } else if (type == "Datetime") {
    field = std::make_unique<TDateTimeField>(aDataSet);
  } else if (type == "Memo") {
    auto memo = std::make_unique<TWideMemoField>(aDataSet);
    memo->BlobType = TBlobType::ftWideMemo;
    memo->DisplayWidth = 220;
    field = std::move(memo);
  } else if (type == "Blob") {
    field = std::make_unique<TBlobField>(aDataSet);
  } else {
    return nullptr;
  }
  field->FieldName = Text_Of(cdField, "FieldName");
  field->DisplayLabel = Text_Of(cdField, "ShortDesc");
  field->Name = Strip_To_Alphanumeric(Text_Of(cdTable, "TableName") + field->FieldName);
  field->Visible = Is(cdField, "IsDisplayed");
  // A primary key stays read-only even when it is marked editable.
  field->ReadOnly = Is(cdField, "IsPrimaryKey") || !Is(cdField, "IsEditable");
  field->Required = Is(cdField, "IsRequired");
  field->DefaultExpression = Text_Of(cdField, "DefaultValue");
  return &aDataSet.AddField(std::move(field));
}

void TdmDict::CreateLookupField(TDictDataSet& aDataSet) {
  // No lookup is made if the foreign table is not in the dictionary, nor for references to
  // Location; the key column itself is still added by the caller.
  if (!PositionDataSet(cdForeignTable, cdField.FieldByName("ForeignTableId").AsInteger())) return;
  const std::string foreign_table = Text_Of(cdForeignTable, "TableName");
  if (Sql_Same_Name(foreign_table, "Location")) return;
  // Building the lookup dataset moves the shared cursors, and goes on through the foreign table's
  // own foreign keys. The two ids are what brings the cursors back.
  const std::int64_t table_id = cdTable.FieldByName("TableId").AsInteger();
  const std::int64_t field_id = cdField.FieldByName("FieldId").AsInteger();
  std::unique_ptr<TDictDataSet> lookup = CreateDataSet(foreign_table, aDataSet.Connection(), nullptr);
  CreatePersistentFields(foreign_table, *lookup);
  // The order is fixed: first the table, then its fields read again, and only then the field,
  // which the filter would otherwise hide.
  PositionDataSet(cdTable, table_id);
  RefreshTable(cdField);
  PositionDataSet(cdField, field_id);
  lookup->SetName("qryFk" + foreign_table);

  std::string key_field, result_field, display_label;
  int size = 0;
  // The clone's filter compares with the current field's ForeignTableId, so it is read again only
  // once cdField is back in place.
  RefreshTable(cdForeignField);
  GetForeignKeyData(cdField.FieldByName("ForeignFieldId").AsInteger(),
                    cdField.FieldByName("ForeignResultFieldId").AsInteger(), key_field, result_field, size,
                    display_label);
  auto field = std::make_unique<TWideStringLookupField>(aDataSet);
  field->FieldKind = TEditFieldKind::fkLookup;
  field->Name = aDataSet.Name() + foreign_table;
  // The lookup is named after the foreign table and keyed on the column of this table. In
  // Stratigraphy, a StratTypeId pointing to StratType gives a field StratType with StratTypeId in
  // KeyFields.
  field->FieldName = foreign_table;
  // The dataset being built takes over the lookup dataset, which has to live as long as the field
  // pointing to it.
  field->LookupDataSet = &aDataSet.OwnLookup(std::move(lookup));
  field->Size = size;
  field->DisplayLabel = display_label;
  field->LookupKeyFields = key_field;
  field->LookupResultField = result_field;
  field->KeyFields = Text_Of(cdField, "FieldName");
  aDataSet.AddField(std::move(field));
}

// ---------------------------------------------------------------- field lists

bool TdmDict::Field_Listed(bool IncludeOVRequired, bool test_internal) {
  if (!Is(cdField, "IsDisplayed") || !Is(cdField, "IsEditable")) return false;
  if (test_internal && Is(cdField, "IsInternal")) return false;
  // Required fields are listed only on request, except Booleans: cdFieldBeforePost makes each of
  // those required, so the flag says nothing special about them.
  return !Is(cdField, "IsRequired") || IncludeOVRequired || Text_Of(cdField, "ColType") == "Boolean";
}

void TdmDict::ListLocationFields(std::vector<std::string>* List, bool IncludeOVRequired) {
  if (!List) return;
  if (!cdTable.Locate("TableName", {TDbValue::Text("Location")}, {true, false})) return;
  RefreshTable(cdField);
  // Names are added to what the list already holds; it is not cleared first.
  for (cdField.First(); !cdField.Eof(); cdField.Next())
    if (Field_Listed(IncludeOVRequired, true)) List->push_back(Text_Of(cdField, "FieldName"));
}

void TdmDict::ListLocationFieldsWType(std::vector<std::string>* List, bool IncludeOVRequired) {
  if (!List) return;
  if (!cdTable.Locate("TableName", {TDbValue::Text("Location")}, {true, false})) return;
  RefreshTable(cdField);
  // Internal fields are included here, unlike in ListLocationFields. Entries have the form
  // name=type, such as Depth1=Float.
  for (cdField.First(); !cdField.Eof(); cdField.Next())
    if (Field_Listed(IncludeOVRequired, false))
      List->push_back(Text_Of(cdField, "FieldName") + "=" + Text_Of(cdField, "ColType"));
}

void TdmDict::ListTableFields(const std::string& TableName, std::vector<std::string>& List, bool IncludeOVRequired) {
  cdTable.Locate("TableName", {TDbValue::Text(TableName)}, {true, false});
  RefreshTable(cdField);
  for (cdField.First(); !cdField.Eof(); cdField.Next()) {
    // Computed fields are left out too, and required Booleans get no exception, so this list can
    // differ from the Location lists.
    if (!Is(cdField, "IsDisplayed") || !Is(cdField, "IsEditable") || Is(cdField, "IsComputed")) continue;
    if (Is(cdField, "IsRequired") && !IncludeOVRequired) continue;
    List.push_back(Is(cdField, "IsForeignKey") ? TableName + " name" : Text_Of(cdField, "ShortDesc"));
  }
}

// Drops the names that are not fields of the table cdField currently shows; the caller has to
// position it beforehand. True means SortList was rewritten.
bool TdmDict::CheckLocationIndex(std::string& SortList) {
  const std::vector<std::string> names = Split_At_Commas(Without_Desc_Marks(SortList));
  std::vector<std::string> kept;
  for (const std::string& name : names)
    if (cdField.Locate("FieldName", {TDbValue::Text(name)}, {true, false})) kept.push_back(name);
  // With nothing dropped, SortList stays untouched and keeps its desc marks. A rewritten list
  // loses them: if Foo is unknown, "Depth1 desc,Foo" becomes "Depth1".
  if (kept.size() == names.size()) return false;
  std::string joined;
  for (const std::string& name : kept) joined += (joined.empty() ? "" : ",") + name;
  SortList = joined;
  return true;
}
