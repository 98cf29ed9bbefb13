/*
 * Binds the persistent fields of a dataset to the columns of its open result. Opening the dataset
 * runs a handler that copies the field settings onto the columns, opens the lookup queries and
 * then calls OnOpened. Values are read on demand: a data field asks its column, while a lookup
 * field takes the key from the current row and finds the matching row in the lookup dataset.
 */
#include "database/edit_fields.h"

#include "core/db/sql_tokens.h"

TDbField* TEditField::Field() const {
  if (FieldKind != TEditFieldKind::fkData || !m_dataset.Active()) return nullptr;
  return m_dataset.FindField(FieldName);
}

// For a lookup field this is more than a read, though const: it may open LookupDataSet, and it
// moves that dataset's current row.
TDbValue TEditField::Value() const {
  if (FieldKind == TEditFieldKind::fkData) {
    TDbField* field = Field();
    return field ? field->Value() : TDbValue();
  }
  if (!LookupDataSet || !m_dataset.Active() || m_dataset.IsEmpty()) return {};
  TDbField* key = m_dataset.FindField(KeyFields);
  if (!key || key->IsNull()) return {};
  if (!LookupDataSet->Active()) LookupDataSet->Open();
  if (!LookupDataSet->Locate(LookupKeyFields, {key->Value()})) return {};
  return LookupDataSet->FieldByName(LookupResultField).Value();
}

TDictDataSet::TDictDataSet(TDbConnection& connection, std::string name)
    : TDbQuery(connection), m_name(std::move(name)) {
  // Settings go first, so OnOpened already sees the columns set up and the lookups open.
  AfterOpen = [this](TDbQuery&) {
    Apply_Field_Settings();
    if (OnOpened) OnOpened(*this);
  };
}

TEditField& TDictDataSet::AddField(std::unique_ptr<TEditField> field) {
  m_fields.push_back(std::move(field));
  return *m_fields.back();
}

// The second pass reaches a lookup field only when no data field bears the name.
TEditField* TDictDataSet::FindEditField(const std::string& field_name) const {
  for (const auto& field : m_fields)
    if (field->FieldKind == TEditFieldKind::fkData && Sql_Same_Name(field->FieldName, field_name)) return field.get();
  for (const auto& field : m_fields)
    if (Sql_Same_Name(field->FieldName, field_name)) return field.get();
  return nullptr;
}

TDictDataSet& TDictDataSet::OwnLookup(std::unique_ptr<TDictDataSet> dataset) {
  m_lookups.push_back(std::move(dataset));
  return *m_lookups.back();
}

void TDictDataSet::Apply_Field_Settings() {
  for (const auto& field : m_fields) {
    TDbField* column = field->Field();
    if (!column) continue;
    column->ReadOnly = field->ReadOnly;
    column->DefaultExpression = field->DefaultExpression;
    // The before-post handlers drop a new row whose required columns are
    // still empty; without the flag such a row reaches the database and
    // fails there instead.
    column->Required = field->Required;
  }
  // A lookup that is already open is left as it is, not read again.
  for (const auto& field : m_fields)
    if (field->FieldKind == TEditFieldKind::fkLookup && field->LookupDataSet && !field->LookupDataSet->Active())
      field->LookupDataSet->Open();
}
