#include "database/detached_dataset.h"

#include <vector>

#include "database/client_dataset.h"
#include "core/db/db_query.h"

namespace {

// The column type of a query field; a column whose type the database does
// not say (an expression) takes the kind of its first value.
TFieldType Column_Type(TDbField& field, const std::vector<std::vector<TDbValue>>& rows, int& size) {
  size = 0;
  switch (field.DataType()) {
    case TDbFieldType::ftString:
      if (field.Size() > 0) {
        size = field.Size();
        return TFieldType::ftWideString;
      }
      return TFieldType::ftWideMemo;
    case TDbFieldType::ftInteger:
      return TFieldType::ftLargeint;
    case TDbFieldType::ftBoolean:
      return TFieldType::ftBoolean;
    case TDbFieldType::ftFloat:
    case TDbFieldType::ftBCD:
      return TFieldType::ftFloat;
    case TDbFieldType::ftDateTime:
      return TFieldType::ftDateTime;
    case TDbFieldType::ftBlob:
      return TFieldType::ftBlob;
    case TDbFieldType::ftMemo:
    case TDbFieldType::ftWideMemo:
      return TFieldType::ftWideMemo;
    case TDbFieldType::ftUnknown:
      break;
  }
  for (const auto& row : rows) {
    const TDbValue& value = row[static_cast<size_t>(field.Index())];
    switch (value.Kind()) {
      case TDbValueKind::Null:
        continue;
      case TDbValueKind::Integer:
        return TFieldType::ftLargeint;
      case TDbValueKind::Real:
        return TFieldType::ftFloat;
      case TDbValueKind::Boolean:
        return TFieldType::ftBoolean;
      case TDbValueKind::DateTime:
        return TFieldType::ftDateTime;
      case TDbValueKind::Blob:
        return TFieldType::ftBlob;
      case TDbValueKind::Text:
        return TFieldType::ftWideMemo;
    }
  }
  return TFieldType::ftFloat;
}

std::unique_ptr<TClientDataSet> Copy(TDbQuery& query, const std::string& name, bool with_rows) {
  std::vector<std::vector<TDbValue>> rows;
  if (with_rows) {
    for (; !query.Eof(); query.Next()) {
      std::vector<TDbValue> row;
      for (int i = 0; i < query.FieldCount(); ++i) row.push_back(query.Fields(i).Value());
      rows.push_back(std::move(row));
    }
  }
  auto copy = std::make_unique<TClientDataSet>(name);
  for (int i = 0; i < query.FieldCount(); ++i) {
    TDbField& field = query.Fields(i);
    int size = 0;
    const TFieldType type = Column_Type(field, rows, size);
    copy->AddField(field.FieldName(), type, size);
  }
  copy->CreateDataSet();
  for (const auto& row : rows) {
    copy->Append();
    for (size_t i = 0; i < row.size(); ++i) copy->Fields(static_cast<int>(i)).SetValue(row[i]);
    copy->Post();
  }
  copy->MergeChangeLog();
  copy->First();
  return copy;
}

}  // namespace

std::unique_ptr<TClientDataSet> Detached_Copy(TDbQuery& query, const std::string& name) {
  return Copy(query, name, true);
}

std::unique_ptr<TClientDataSet> Detached_Structure(TDbQuery& query, const std::string& name) {
  return Copy(query, name, false);
}
