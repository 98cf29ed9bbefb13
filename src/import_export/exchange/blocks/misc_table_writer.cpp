#include "import_export/exchange/blocks/misc_table_writer.h"

#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/misc_table_maker.h"
#include "database/provider_supp.h"
#include "import_export/loader/load_dm.h"
#include "platform/db/db_command.h"
#include "platform/text_lines.h"

namespace {

// The field kinds a line can fill; ids, memos and blobs are none of them.
bool Field_Kind(TFieldType type, TLocFieldType& kind) {
  switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
      kind = lfString;
      return true;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
      kind = lfInteger;
      return true;
    case TFieldType::ftBoolean:
      kind = lfBoolean;
      return true;
    case TFieldType::ftFloat:
      kind = lfFloat;
      return true;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
      kind = lfDateTime;
      return true;
    default:
      return false;
  }
}

TDbValue Field_Value(const TLocField& field) {
  if (field.FieldType == lfBoolean) return TDbValue::Boolean(Texts_Equal(field.Value(), "True", false));
  if (field.IsNull()) return TDbValue();
  switch (field.FieldType) {
    case lfFloat:
      return TDbValue::Real(Text_To_Real_Def(field.Value(), 0));
    case lfInteger:
      return TDbValue::Integer(static_cast<std::int64_t>(Text_To_Real_Def(field.Value(), 0)));
    case lfDateTime:
      return TDbValue::DateTime(Text_To_DateTime_Def(field.Value(), 0));
    default:
      return TDbValue::Text(field.Value());
  }
}

}  // namespace

TOVMiscTable::TOVMiscTable(TMTableType Kind) : fKind(Kind), fTable(TMTableMaker::CreateMiscTable(Kind)) {
  fTable->DefineFields([this](const std::string& Title, const std::string& FieldName, TFieldType FieldType,
                              lookup::TColumnType, int, int, bool, bool) {
    TLocFieldType kind = lfString;
    if (Field_Kind(FieldType, kind)) FieldList.emplace_back(Title, FieldName, false, kind, "");
  });
}

TOVMiscTable::~TOVMiscTable() = default;

TDbCommand& TOVMiscTable::command(const std::string& sql) {
  auto& slot = fCommands[sql];
  if (!slot) slot = std::make_unique<TDbCommand>(dmLoad->Connection(), dmLoad->fPvrSupp->AdjustQueryString(sql));
  return *slot;
}

void TOVMiscTable::SaveBlock(TInputBlock& Block) {
  // Columns: by field name or caption when the block has titles; else by
  // position, the sort order read only when the first line has every field.
  for (std::size_t f = 1; f < FieldList.size(); ++f) {
    TLocField& field = FieldList[f];
    field.InputFieldNo = -1;
    if (Block.hasColTitles && !Block.ColTitles.empty()) {
      for (const std::string& name : {field.FieldName, field.Caption}) {
        for (std::size_t c = 0; c < Block.ColTitles.size() && field.InputFieldNo < 0; ++c)
          if (Texts_Equal(Block.ColTitles[c], name, false)) field.InputFieldNo = static_cast<int>(c);
        if (field.InputFieldNo >= 0) break;
      }
    } else if (Block.LineCount() > 0 && Block.Lines[0].size() >= FieldList.size()) {
      field.InputFieldNo = static_cast<int>(f);
    } else if (f >= 2) {
      field.InputFieldNo = static_cast<int>(f - 1);
    }
  }
  const std::string data_table = Misc_Data_Table_Name(fKind);
  fProjectTableName.clear();
  Walk_Lines(Block, [&](const std::vector<std::string>& line) {
    ++fIndex;
    const std::string name = Trim_Text(line.empty() ? std::string() : line[0]);
    if (fProjectTableName.empty() || !Texts_Equal(name, fProjectTableName, false)) {
      fIndex = 1;
      fProjectTableName = name;
      // Registers the named table of this kind when it is new.
      fTable->Load(name, &dmLoad->Connection());
      auto* table = dynamic_cast<TMiscTable*>(fTable.get());
      fProjectTablesId = table ? table->ProjectTablesId() : -1;
      if (fProjectTablesId <= 0) throw EOvError("The lookup table '" + name + "' cannot be written.");
      TDbCommand& clear = command("DELETE FROM [" + data_table + "] WHERE ProjectTablesId = :ProjectTablesId ");
      clear.ParamByName("ProjectTablesId").Value = TDbValue::Integer(fProjectTablesId);
      clear.Execute();
    }
    FieldList[0].SetValue(std::to_string(fProjectTablesId));
    bool any = false;
    for (std::size_t f = 1; f < FieldList.size(); ++f) {
      TLocField& field = FieldList[f];
      field.SetValue(field.Default);
      if (field.Included())
        field.SetValue(field.InputFieldNo < static_cast<int>(line.size())
                           ? Trim_Text(line[static_cast<std::size_t>(field.InputFieldNo)])
                           : std::string());
      else if (f == 1)
        field.SetValue(std::to_string(fIndex));
      any = any || !field.IsNull();
    }
    return any;
  });
}

bool TOVMiscTable::SaveRecord() {
  std::string names, values;
  std::vector<const TLocField*> written;
  for (std::size_t f = 0; f < FieldList.size(); ++f) {
    const TLocField& field = FieldList[f];
    if (f >= 8 && (!field.Included() || field.IsNull())) continue;
    // The names are the kind's own field names, never text of the file.
    if (field.FieldName.find_first_of("[]:'\" ") != std::string::npos) continue;
    names += (names.empty() ? "" : ", ") + ("[" + field.FieldName + "]");
    values += (values.empty() ? "" : ", ") + (":" + field.FieldName);
    written.push_back(&field);
  }
  TDbCommand& insert =
      command("INSERT INTO [" + Misc_Data_Table_Name(fKind) + "] (" + names + ") \r\n VALUES (" + values + ")");
  for (const TLocField* field : written) insert.ParamByName(field->FieldName).Value = Field_Value(*field);
  insert.Execute();
  return true;
}
