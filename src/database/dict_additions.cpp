// Additions to the dictionary: fields and tables the user or an import adds,
// the columns of an existing database table taken over, the computed
// coordinate fields of a new borehole table and grid columns of a tab. The
// structure check then builds what was added in the database.

#include <filesystem>

#include "core/db/db_error.h"
#include "core/db/db_query.h"
#include "core/db/sql_tokens.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "database/dict_fields.h"

namespace {

bool Is_Text_Type(const std::string& type) { return Sql_Same_Name(type, "String") || Sql_Same_Name(type, "List"); }

// A posted row or none.
template <typename Fill>
void Insert_Row(TClientDataSet& ds, bool append, Fill fill) {
  Post_Row(ds, append ? TRowStart::Append : TRowStart::Insert, fill);
}

}  // namespace

bool TdmDict::AddAField(const std::string& TableName, const std::string& Fieldname, const std::string& ShortDesc,
                        const std::string& LongDesc, const std::string& FType, bool Display, int Size, bool IsOv) {
  if (Trim_Text(TableName).empty() || Trim_Text(Fieldname).empty()) return false;
  if (!cdFieldType.Locate("Name", {TDbValue::Text(FType)}, {true, false})) return false;
  const std::int64_t type_id = cdFieldType.FieldByName("FieldTypeId").AsInteger();
  if (!cdTable.Locate("TableName", {TDbValue::Text(TableName)}, {true, false})) return false;
  RefreshTable(cdField);

  const std::string name = Strip_To_Alphanumeric(Fieldname);
  const std::string caption = Trim_Text(ShortDesc).empty() ? name : ShortDesc;
  const std::string description = Trim_Text(LongDesc).empty() ? caption : LongDesc;
  std::int64_t highest = -1;
  for (cdField.First(); !cdField.Eof(); cdField.Next()) {
    if (Sql_Same_Name(cdField.FieldByName("FieldName").AsString(), name) ||
        Sql_Same_Name(cdField.FieldByName("ShortDesc").AsString(), caption))
      return false;
    highest = std::max(highest, cdField.FieldByName("ColOrder").AsInteger());
  }
  const bool text = Is_Text_Type(FType);
  if (text && Size <= 0) return false;

  Insert_Row(cdField, false, [&] {
    cdField.FieldByName("FieldName").SetAsString(name);
    cdField.FieldByName("ShortDesc").SetAsString(caption);
    cdField.FieldByName("LongDesc").SetAsString(description);
    cdField.FieldByName("IsPrimaryKey").SetAsBoolean(false);
    cdField.FieldByName("IsForeignKey").SetAsBoolean(false);
    cdField.FieldByName("IsRequired").SetAsBoolean(false);
    cdField.FieldByName("IsComputed").SetAsBoolean(false);
    cdField.FieldByName("IsEditable").SetAsBoolean(true);
    cdField.FieldByName("IsDisplayed").SetAsBoolean(Display);
    cdField.FieldByName("IsOV").SetAsBoolean(IsOv);
    cdField.FieldByName("ColTypeId").SetAsInteger(type_id);
    cdField.FieldByName("ColOrder").SetAsInteger(highest < 0 ? 0 : highest + 1);
    if (text) cdField.FieldByName("Size").SetAsInteger(Size);
    if (Sql_Same_Name(FType, "Boolean")) cdField.FieldByName("DefaultValue").SetAsString("True");
  });
  return true;
}

void TdmDict::CheckTable(const std::string& TableName, TDbQuery& Table, bool DisplayNewFields) {
  const bool was_open = Table.Active();
  if (!was_open) Table.Open();
  struct TColumn {
    std::string name, type;
    int size;
  };
  std::vector<TColumn> columns;
  int size = 50;
  for (int i = 0; i < Table.FieldCount(); ++i) {
    TDbField& field = Table.Fields(i);
    std::string type;
    switch (field.DataType()) {
      case TDbFieldType::ftString:
        type = "String";
        size = field.Size();
        break;
      case TDbFieldType::ftInteger:
        type = "Integer";
        break;
      case TDbFieldType::ftBoolean:
        type = "Boolean";
        break;
      case TDbFieldType::ftFloat:
        type = "Float";
        break;
      case TDbFieldType::ftDateTime:
        type = "Datetime";
        break;
      default:
        continue;
    }
    columns.push_back({field.FieldName(), type, size});
  }
  if (!was_open) Table.Close();
  for (const TColumn& column : columns)
    AddAField(TableName, column.name, column.name, std::string(), column.type, DisplayNewFields, column.size, false);
}

void TdmDict::SetFloat() {
  // The dictionary's own Float type, whatever key its data gave it.
  const TDbValue float_type = cdFieldType.Lookup("Name", {TDbValue::Text("Float")}, "FieldTypeId");
  if (float_type.IsNull()) throw EDbError("The data dictionary has no field type Float");
  cdField.FieldByName("ColTypeId").SetValue(float_type);
  cdField.FieldByName("Size").SetAsInteger(8);
  cdField.FieldByName("Prec").SetAsInteger(53);
  cdField.FieldByName("Scale").SetAsInteger(0);
  for (const char* flag : {"IsPrimaryKey", "IsForeignKey", "IsRequired", "IsDisplayed", "IsEditable"})
    cdField.FieldByName(flag).SetAsBoolean(false);
  cdField.FieldByName("IsComputed").SetAsBoolean(true);
  cdField.FieldByName("IsOV").SetAsBoolean(true);
}

namespace {

void Add_Coordinates(TdmDict& dict, std::initializer_list<const char*> names) {
  for (const char* name : names)
    Insert_Row(dict.cdField, false, [&] {
      for (const char* column : {"FieldName", "ShortDesc", "LongDesc"})
        dict.cdField.FieldByName(column).SetAsString(name);
      dict.SetFloat();
    });
}

}  // namespace

void TdmDict::AddXYZ() { Add_Coordinates(*this, {"X", "Y", "Z"}); }

void TdmDict::AddX1Y1Z1X2Y2Z2() { Add_Coordinates(*this, {"X1", "Y1", "Z1", "X2", "Y2", "Z2"}); }

void TdmDict::AddATable(const std::string& FromTable, const std::string& ToTable, const std::string& ToShortDesc,
                        const std::string& ToLongDesc, bool IsOv) {
  if (Trim_Text(FromTable).empty() || Trim_Text(ToTable).empty()) return;
  if (!cdTable.Locate("TableName", {TDbValue::Text(FromTable)}, {true, false})) return;
  const TDbValue from_id = cdTable.FieldByName("TableId").Value();
  Insert_Row(cdTable, true, [&] {
    cdTable.FieldByName("TableName").SetAsString(ToTable);
    cdTable.FieldByName("ShortDesc").SetAsString(ToShortDesc);
    cdTable.FieldByName("LongDesc").SetAsString(ToLongDesc);
    cdTable.FieldByName("IsOV").SetAsBoolean(IsOv);
  });
  const TDbValue to_id = cdTable.FieldByName("TableId").Value();

  // The copies, first under keys of their own so that the source rows stay
  // as they are.
  PositionDataSet(cdTable, from_id.AsInteger());
  RefreshTable(cdField);
  TClientDataSet copies("cdFieldCopy");
  Define_Field_Fields(copies, cdFieldType);
  copies.CreateDataSet();
  std::int64_t copy_id = 0;
  for (cdField.First(); !cdField.Eof(); cdField.Next()) {
    copies.Append();
    for (int i = 0; i < cdField.FieldCount(); ++i) {
      TField& source = cdField.Fields(i);
      if (source.FieldKind() != TFieldKind::fkData) continue;
      copies.FieldByName(source.FieldName()).SetValue(source.Value());
    }
    copies.FieldByName("FieldId").SetAsInteger(++copy_id);
    if (copy_id == 1)
      for (const char* column : {"FieldName", "ShortDesc", "LongDesc"})
        copies.FieldByName(column).SetAsString(ToTable + "Id");
    copies.Post();
  }

  PositionDataSet(cdTable, to_id.AsInteger());
  RefreshTable(cdField);
  for (copies.First(); !copies.Eof(); copies.Next())
    Insert_Row(cdField, true, [&] {
      for (int i = 0; i < copies.FieldCount(); ++i) {
        TField& source = copies.Fields(i);
        if (source.FieldKind() != TFieldKind::fkData || source.FieldName() == "FieldId") continue;
        cdField.FieldByName(source.FieldName()).SetValue(source.Value());
      }
      cdField.FieldByName("TableId").SetValue(to_id);
      cdField.FieldByName("IsOV").SetAsBoolean(IsOv);
    });

  RefreshTable(cdField);
  const TDbValue first_field = cdField.FieldByName("FieldId").Value();
  RefreshTable(cdIndex);
  Insert_Row(cdIndex, true, [&] {
    cdIndex.FieldByName("TableId").SetValue(to_id);
    cdIndex.FieldByName("IndexName").SetAsString(ToTable + "_PK");
    cdIndex.FieldByName("IsPrimary").SetAsBoolean(true);
    cdIndex.FieldByName("IsUnique").SetAsBoolean(true);
    cdIndex.FieldByName("IsOV").SetAsBoolean(IsOv);
    cdIndex.FieldByName("AllowNulls").SetAsBoolean(false);
    cdIndex.FieldByName("IsPreferredSort").SetAsBoolean(false);
  });
  const TDbValue index_id = cdIndex.FieldByName("IndexId").Value();
  RefreshTable(cdIndexField);
  Insert_Row(cdIndexField, true, [&] {
    cdIndexField.FieldByName("TableId").SetValue(to_id);
    cdIndexField.FieldByName("IndexId").SetValue(index_id);
    cdIndexField.FieldByName("FieldId").SetValue(first_field);
    cdIndexField.FieldByName("ColOrder").SetAsInteger(0);
    cdIndexField.FieldByName("IsAscending").SetAsBoolean(true);
  });
}

void TdmDict::InsertTabColumn(int ColIndex, int Width, const std::string& FieldName, const std::string& Caption,
                              bool Visible) {
  Insert_Row(cdTabColumn, false, [&] {
    cdTabColumn.FieldByName("FieldName").SetAsString(Strip_To_Alphanumeric(FieldName));
    cdTabColumn.FieldByName("Caption").SetAsString(Caption);
    cdTabColumn.FieldByName("ColIndex").SetAsInteger(ColIndex);
    cdTabColumn.FieldByName("Width").SetAsInteger(Width);
    cdTabColumn.FieldByName("Visible").SetAsBoolean(Visible);
  });
}

void TdmDict::SaveXmlToFile(const std::string& path) {
  const std::string folder = path.empty() || path.back() == '/' ? path : path + "/";
  try {
    for (const TTableListItem& item : fDictTables) item.Table->SaveToFile(folder + item.TableName + ".xml");
    cdKey.SaveToFile(folder + "Key.xml");
  } catch (const EOvError& e) {
    Report_Run_Error("Error", e.what());
  }
}

void TdmDict::SetVersion(int value) {
  const TDbValue current = cdTable.IsEmpty() ? TDbValue() : cdTable.FieldByName("TableId").Value();
  cdTable.DisableControls();
  try {
    for (cdTable.First(); !cdTable.Eof(); cdTable.Next()) {
      cdTable.Edit();
      cdTable.FieldByName("SchemaVer").SetAsInteger(value);
      cdTable.Post();
    }
  } catch (...) {
    cdTable.EnableControls();
    throw;
  }
  cdTable.EnableControls();
  if (!current.IsNull()) PositionDataSet(cdTable, current.AsInteger());
  fVersion = value;
}
