/*
 * Writes lookup-table blocks into the project database. The constructor asks the kind's table for
 * its fields, Fields ties them to input columns, and Write goes through the rows, opening a table
 * when the name in column 0 changes and inserting the rows that hold a value. The rules that
 * Fields returns run parallel to FieldList, so rows[f] is the value of FieldList[f]. begin_table
 * has to come before save_record, because it sets the table id and restarts the row number that
 * the records take.
 */
#include "import_export/exchange/blocks/misc_table_writer.h"

#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/misc_table_maker.h"
#include "database/provider_supp.h"
#include "database/project_writers/project_table_writer.h"
#include "import_export/loader/load_dm.h"
#include "core/db/db_command.h"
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

// The Boolean test comes before the blank test on purpose: a blank Boolean is stored as false,
// while a blank of another kind is stored as null.
TDbValue typed_value(const TLocField& field, const TFieldValue& value) {
  if (field.FieldType == lfBoolean) return TDbValue::Boolean(!value.Null && value.Number != 0);
  if (value.Null) return TDbValue();
  switch (field.FieldType) {
    case lfFloat:
      return TDbValue::Real(value.Number);
    case lfInteger:
      // The cast drops the fraction, so 3.9 is stored as 3.
      return TDbValue::Integer(static_cast<std::int64_t>(value.Number));
    case lfDateTime:
      return TDbValue::DateTime(value.Number);
    default:
      return TDbValue::Text(std::string(value.Text));
  }
}

}  // namespace

TOVMiscTable::TOVMiscTable(TMTableType Kind) : fKind(Kind), fTable(TMTableMaker::CreateMiscTable(Kind)) {
  // A field whose type Field_Kind refuses gets no entry, so positions in FieldList count only the
  // fields that a line can fill.
  fTable->DefineFields([this](const std::string& Title, const std::string& FieldName, TFieldType FieldType,
                              lookup::TColumnType, int, int, bool, bool) {
    TLocFieldType kind = lfString;
    if (Field_Kind(FieldType, kind)) FieldList.emplace_back(Title, FieldName, false, kind, "");
  });
}

// Defined here because the header only declares TDbCommand, and destroying the command map needs
// the complete type.
TOVMiscTable::~TOVMiscTable() = default;

TDbCommand& TOVMiscTable::command(const std::string& sql) {
  // Commands are kept under the SQL text as it was before AdjustQueryString, so a repeated text
  // reuses its command for the life of the writer.
  auto& slot = fCommands[sql];
  if (!slot) slot = std::make_unique<TDbCommand>(dmLoad->Connection(), dmLoad->fPvrSupp->AdjustQueryString(sql));
  return *slot;
}

TRowRules TOVMiscTable::Fields(const TRawGroup& group, TSchemaFields&) {
  // Columns: by field name or caption when the block has titles; else by
  // position, the sort order read only when the first line has every field.
  TRowRules rules(1);
  rules[0].Caption = "Table";
  rules[0].Required = true;
  rules[0].Cell = 0;
  for (std::size_t f = 1; f < FieldList.size(); ++f) {
    TLocField& field = FieldList[f];
    // Forgets the column of an earlier call; the search below stops at once when a column is
    // already set.
    field.InputFieldNo = -1;
    if (!group.Titles.empty()) {
      // The field name is tried against the whole title line before the caption is, and the first
      // matching column wins.
      for (const std::string& name : {field.FieldName, field.Caption}) {
        for (std::size_t c = 0; c < group.Titles.size() && field.InputFieldNo < 0; ++c)
          if (Texts_Equal(group.Titles[c], name, false)) field.InputFieldNo = static_cast<int>(c);
        if (field.InputFieldNo >= 0) break;
      }
    } else if (!group.Rows.empty() && group.Rows.front().Size() >= FieldList.size()) {
      // With five fields and a first line of five cells, field 1 reads cell 1 and field 2 reads
      // cell 2. The first line decides for the whole group.
      field.InputFieldNo = static_cast<int>(f);
    } else if (f >= 2) {
      // With five fields and only four cells, field 2 reads cell 1 and field 3 reads cell 2; field
      // 1, the sort order, keeps -1.
      field.InputFieldNo = static_cast<int>(f - 1);
    }
    // A field without a column still gets its rule, which keeps the rule numbers in step with
    // FieldList.
    TFieldRule entry;
    entry.Caption = field.Caption;
    entry.Kind = Field_Value_Kind(field.FieldType);
    entry.Cell = field.InputFieldNo;
    rules.push_back(std::move(entry));
  }
  return rules;
}

bool TOVMiscTable::begin_table(const std::string& name, TImportWrite& write) {
  fIndex = 0;
  fProjectTableName = name;
  // Registers the named table of this kind when it is new.
  fTable->Load(name, &dmLoad->Connection());
  auto* table = dynamic_cast<TMiscTable*>(fTable.get());
  fProjectTablesId = table ? table->ProjectTablesId() : -1;
  // A table of another class and a failed registration both end here, and the exception stops the
  // block before a row is written under a wrong id.
  if (fProjectTablesId <= 0) throw EOvError("The lookup table '" + name + "' cannot be written.");
  const std::string data_table = Misc_Data_Table_Name(fKind);
  TDbCommand& probe = command("SELECT TOP 1 [ProjectTablesId] FROM [" + data_table +
                              "] WHERE [ProjectTablesId] = :ProjectTablesId");
  probe.ParamByName("ProjectTablesId").Value = TDbValue::Integer(fProjectTablesId);
  probe.Open();
  std::vector<TDbValue> row;
  const bool found = probe.Fetch(row);
  // Reads the result to its end, so the cached command is not left with unread rows.
  while (found && probe.Fetch(row)) {
  }
  // A table without rows, such as one just registered, needs no question.
  if (!found) return true;
  switch (write.Existing({name, "Lookup table " + Table_Type_Name(fKind)})) {
    case TExistingData::Skip:
      return false;
    case TExistingData::Create:
      return true;
    case TExistingData::Replace:
      break;
  }
  TDbCommand& clear = command("DELETE FROM [" + data_table + "] WHERE ProjectTablesId = :ProjectTablesId ");
  clear.ParamByName("ProjectTablesId").Value = TDbValue::Integer(fProjectTablesId);
  clear.Execute();
  return true;
}

void TOVMiscTable::Write(TImportRows& rows) {
  bool writable = false;
  fProjectTableName.clear();
  while (rows.Next()) {
    const std::string name(Trim_View(rows[0].Text));
    if (fProjectTableName.empty() || !Texts_Equal(name, fProjectTableName, false))
      writable = begin_table(name, rows.Write());
    // The refusal holds until the table name changes, so the remaining rows of a skipped table
    // pass by here.
    if (!writable) continue;
    // Counted before the test for blank rows, so a blank line uses up a number: a filled, a blank
    // and a filled row give sort orders 1 and 3.
    ++fIndex;
    bool any = false;
    // Starts at 1 because column 0 is the table name and does not make a row worth storing.
    for (std::size_t f = 1; f < FieldList.size(); ++f) any = any || !rows[f].Null;
    if (!any) continue;
    save_record(rows);
    rows.Write().Count_Written();
  }
}

void TOVMiscTable::save_record(const TImportRows& rows) {
  TProjectTableWriter& insert = dmLoad->Writer(Misc_Data_Table_Name(fKind));
  // The writer belongs to dmLoad and serves row after row; a field left out below could otherwise
  // keep the value of the row before.
  insert.Clear();
  for (std::size_t f = 0; f < FieldList.size(); ++f) {
    const TLocField& field = FieldList[f];
    // The first eight fields are set even when blank; from the ninth on, a field is left out of
    // the insert unless it has a column and a value.
    if (f >= 8 && (!field.Included() || rows[f].Null)) continue;
    // The names are the kind's own field names, never text of the file.
    if (field.FieldName.find_first_of("[]:'\" ") != std::string::npos) continue;
    // Field 0 takes the registered id in place of the table name in the row, and a sort order
    // without a column takes the running row number.
    if (f == 0)
      insert.Set(field.FieldName, TDbValue::Integer(fProjectTablesId));
    else if (f == 1 && !field.Included())
      insert.Set(field.FieldName, TDbValue::Integer(fIndex));
    else
      insert.Set(field.FieldName, typed_value(field, rows[f]));
  }
  insert.Insert();
}
