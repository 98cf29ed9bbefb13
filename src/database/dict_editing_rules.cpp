// The rules every edit of the dictionary goes through: what an index column
// may hold, what a field row must hold before it is posted, what a delete
// takes with it, and how field and index-column order numbers are kept.

#include <algorithm>

#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"
#include "core/db/table_rebuild.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "database/dict_data.h"

namespace {

// Never returns: the message is shown first, then the exception abandons the post that called it.
// Code after a call to Refuse can rely on the rule being met.
void Refuse(const std::string& text) {
  Report_Run_Error("Error", text);
  throw EZardozAbort();
}

// OK answers go on; anything else abandons the delete.
bool Confirm_Delete(const std::string& text) {
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Warning";
  request.text = text;
  request.with_cancel = true;
  return Show_Message_Request(request) == TMessageAnswer::Ok;
}

// Position of a name in a list, ignoring case; -1 when absent.
int Name_Position(const std::vector<std::string>& names, const std::string& name) {
  // The position counts from 0 and doubles as the ColOrder of an index column, whereas
  // RenumberFields numbers table fields from 1.
  for (size_t i = 0; i < names.size(); ++i)
    if (Sql_Same_Name(names[i], name)) return static_cast<int>(i);
  return -1;
}

// Posts a pending edit; false when a rule abandoned the post.
bool Posted(TClientDataSet& ds) {
  // Only EZardozAbort becomes false, as its message has been shown by then. Other exceptions, such
  // as the EDbError for a bad field type, pass through to the caller.
  try {
    ds.CheckBrowseMode();
  } catch (const EZardozAbort&) {
    return false;
  }
  return true;
}

// Display updates off for the life of the guard.
class TControlsOff {
 public:
  // The destructor turns the controls on again on early returns and exceptions too. Copying is
  // ruled out because a second destructor would enable them once too often.
  explicit TControlsOff(TClientDataSet& ds) : m_ds(ds) { m_ds.DisableControls(); }
  ~TControlsOff() { m_ds.EnableControls(); }
  TControlsOff(const TControlsOff&) = delete;
  TControlsOff& operator=(const TControlsOff&) = delete;

 private:
  TClientDataSet& m_ds;
};

}  // namespace

void TdmDict::Attach_Editing_Rules() {
  cdIndexField.BeforePost = [this](TClientDataSet& ds) { cdIndexFieldBeforePost(ds); };
  cdIndexField.BeforeDelete = [this](TClientDataSet& ds) { cdIndexFieldBeforeDelete(ds); };
  // Takes the place of the plain AfterPost handler set in Build_Datasets, so it has to call
  // AfterPost itself before the remaining columns are renumbered.
  cdIndexField.AfterDelete = [this](TClientDataSet& ds) {
    AfterPost(ds);
    cdIndexFieldAfterDelete(ds);
  };
  cdIndexField.AfterCancel = [this](TClientDataSet& ds) { cdIndexFieldAfterCancel(ds); };
  cdIndex.BeforeDelete = [this](TClientDataSet& ds) { cdIndexBeforeDelete(ds); };
  cdTable.BeforeDelete = [this](TClientDataSet& ds) { cdTableBeforeDelete(ds); };
  cdField.BeforePost = [this](TClientDataSet& ds) { cdFieldBeforePost(ds); };
  // Remembers the type the row had when editing began, so that cdFieldColTypeIdChange can tell a
  // real change from the same type being set again.
  cdField.BeforeEdit = [this](TClientDataSet& ds) { fColTypeIdBefore = ds.FieldByName("ColTypeId").Value(); };
  // A new row has no earlier type, so the first type chosen for it counts as a change and fills in
  // its sizes.
  cdField.OnNewRecord = [this](TClientDataSet&) { fColTypeIdBefore = TDbValue(); };
  cdField.FieldByName("ColTypeId").OnChange = [this](TField& field) { cdFieldColTypeIdChange(field); };
}

// ---------------------------------------------------------------- index columns

void TdmDict::cdIndexFieldBeforePost(TClientDataSet& DataSet) {
  // Type and Field are lookups through FieldId, so both tests follow the column chosen in the row.
  const std::string type = DataSet.FieldByName("Type").AsString();
  const std::string name = DataSet.FieldByName("Field").AsString();
  if (type == "Blob" || type == "Memo") Refuse(Format_Text("The field '%s' cannot be indexed.", name));
  // The type test above holds for every post, the duplicate test for new rows only. A row being
  // edited already has its name in fIndexFields, and the posts of RenumberIndexColOrder would
  // otherwise be refused as duplicates of themselves.
  if (DataSet.State() != TDataSetState::dsInsert) return;
  if (Name_Position(fIndexFields, name) >= 0) Refuse(Format_Text("The field '%s' is already in this index.", name));
  // The name joins the list before the row is stored. If the insert is then cancelled,
  // cdIndexFieldAfterCancel loads the list afresh.
  fIndexFields.push_back(name);
}

// The name has to be taken out before the delete, while the row can still be read. With A, B and C
// in the list, deleting B leaves A and C, and the renumbering after the delete moves C from 2 to
// 1.
void TdmDict::cdIndexFieldBeforeDelete(TClientDataSet& DataSet) {
  const int position = Name_Position(fIndexFields, DataSet.FieldByName("Field").AsString());
  if (position >= 0) fIndexFields.erase(fIndexFields.begin() + position);
}

void TdmDict::cdIndexFieldAfterDelete(TClientDataSet&) {
  // The empty name asks for no move, only for the rows to be numbered by the list. While a whole
  // index is being deleted the flag holds this back.
  if (!fHoldRenumberOfIndexFields) RenumberIndexColOrder(std::string(), false);
}

void TdmDict::cdIndexFieldAfterCancel(TClientDataSet&) { LoadIndexFields(); }

// ---------------------------------------------------------------- cascading deletes

void TdmDict::cdIndexBeforeDelete(TClientDataSet& DataSet) {
  const std::string name = DataSet.FieldByName("IndexName").AsString();
  // Throwing from a BeforeDelete handler is what stops the delete; nothing has been changed up to
  // here.
  if (!Confirm_Delete(Format_Text("You about to delete the index: '%s'.  Are you sure?", name))) throw EZardozAbort();
  // The index columns are read again so that the filter shows those of the index being deleted.
  // ClearDataSet works on what cdIndexField shows at that moment.
  RefreshTable(cdIndexField);
  fIndexFields.clear();
  // Without the hold, each deleted row would start a renumbering of rows that are about to go as
  // well. The flag is cleared on failure too, or later single deletes would no longer close their
  // gaps.
  fHoldRenumberOfIndexFields = true;
  try {
    ClearDataSet(cdIndexField);
  } catch (...) {
    fHoldRenumberOfIndexFields = false;
    throw;
  }
  fHoldRenumberOfIndexFields = false;
}

void TdmDict::cdTableBeforeDelete(TClientDataSet& DataSet) {
  const std::string name = DataSet.FieldByName("TableName").AsString();
  if (!Confirm_Delete(
          Format_Text("You about to delete the table: '%s', all of its fields and indicies.  Are you sure?", name)))
    throw EZardozAbort();
  // Each index asks its own question; a Cancel there ends the cascade and
  // keeps the table.
  RefreshTable(cdIndex);
  // Indexes go before fields because their column rows look up names and types in cdField. Both
  // datasets are read again first, so that they follow the table being deleted.
  ClearDataSet(cdIndex);
  RefreshTable(cdField);
  ClearDataSet(cdField);
}

// ---------------------------------------------------------------- fields

void TdmDict::cdFieldColTypeIdChange(TField& Sender) {
  const TDbValue value = Sender.Value();
  // An unchanged type returns early, so setting it again does not overwrite a Size, Prec or Scale
  // entered by hand.
  if (value.IsNull() || (!fColTypeIdBefore.IsNull() && fColTypeIdBefore.AsInteger() == value.AsInteger())) return;
  // Kept up to date within the edit: going from type 1 to 2 and back to 1 counts as two changes,
  // and each fills in the defaults.
  fColTypeIdBefore = value;
  const TDbValue key = TDbValue::Integer(value.AsInteger());
  const TDbValue name = cdFieldType.Lookup("FieldTypeId", {key}, "Name");
  if (name.IsNull()) throw EDbError(Format_Text("Bad Field Type: (%d) %s", value.AsInteger(), CurrentPath()));
  TClientDataSet& ds = Sender.DataSet();
  // A String starts at 50, whatever its type's Length is; other types start at their Length. For a
  // type that is not fixed, cdFieldBeforePost later uses that same Length as the upper limit.
  ds.FieldByName("Size").SetValue(name.AsString() == "String" ? TDbValue::Integer(50)
                                                              : cdFieldType.Lookup("FieldTypeId", {key}, "Length"));
  ds.FieldByName("Prec").SetValue(cdFieldType.Lookup("FieldTypeId", {key}, "Prec"));
  ds.FieldByName("Scale").SetValue(cdFieldType.Lookup("FieldTypeId", {key}, "Scale"));
}

void TdmDict::cdFieldBeforePost(TClientDataSet& DataSet) {
  // Types of fixed length skip the size check. For the rest, Size runs from 1 to the Length of the
  // type: with a Length of 255, sizes 1 and 255 pass while 0 and 256 are refused.
  if (!DataSet.FieldByName("IsFixed").AsBoolean()) {
    const TDbValue type_id = DataSet.FieldByName("ColTypeId").Value();
    const TDbValue key = TDbValue::Integer(type_id.AsInteger());
    if (type_id.IsNull() || cdFieldType.Lookup("FieldTypeId", {key}, "FieldTypeId").IsNull())
      throw EDbError(Format_Text("Bad Field Type: (%d) %s", type_id.AsInteger(), CurrentPath()));
    const std::int64_t length = cdFieldType.Lookup("FieldTypeId", {key}, "Length").AsInteger();
    const std::int64_t size = DataSet.FieldByName("Size").AsInteger();
    if (size > length || size <= 0)
      Refuse("Invalid Value for Field Size! Must be between 1 and " + std::to_string(length));
  }
  // A key column cannot be left empty, so the flag is set here even if the user cleared it.
  if (DataSet.FieldByName("IsPrimaryKey").AsBoolean()) DataSet.FieldByName("IsRequired").SetAsBoolean(true);
  static const char* const references[] = {"ForeignTableId", "ForeignFieldId", "ForeignResultFieldId"};
  // A foreign key needs all three references, and the first one missing stops the post after a
  // single warning. If the field is no foreign key, leftover references are cleared so that no
  // stale ids are stored.
  if (DataSet.FieldByName("IsForeignKey").AsBoolean()) {
    for (const char* reference : references)
      if (DataSet.FieldByName(reference).IsNull()) {
        TMessageRequest warning;
        warning.kind = TMessageKind::Warning;
        warning.title = "Warning";
        warning.text = "All the foreign key references must be entered.";
        Show_Message_Request(warning);
        throw EZardozAbort();
      }
  } else {
    for (const char* reference : references)
      if (!DataSet.FieldByName(reference).IsNull()) DataSet.FieldByName(reference).Clear();
  }
  // Boolean columns are required as well. Field_Listed allows for this and lists them even when
  // required fields are left out.
  if (DataSet.FieldByName("ColType").AsString() == "Boolean") DataSet.FieldByName("IsRequired").SetAsBoolean(true);
}

// ---------------------------------------------------------------- order numbers

void TdmDict::RenumberFields() {
  if (!Posted(cdField)) return;
  TControlsOff off(cdField);
  std::vector<std::int64_t> ids;
  for (cdField.First(); !cdField.Eof(); cdField.Next()) ids.push_back(cdField.FieldByName("FieldId").AsInteger());
  // Ordered by table alone, a new number does not move the row under the cursor.
  const std::string order = cdField.IndexFieldNames();
  cdField.SetIndexFieldNames("TableId");
  try {
    for (cdField.First(); !cdField.Eof(); cdField.Next()) {
      const auto found = std::find(ids.begin(), ids.end(), cdField.FieldByName("FieldId").AsInteger());
      if (found == ids.end()) continue;
      const std::int64_t position = found - ids.begin() + 1;
      // Rows that already have the right number are not edited, which spares them a post and its
      // rules.
      if (cdField.FieldByName("ColOrder").AsInteger() == position) continue;
      cdField.Edit();
      cdField.FieldByName("ColOrder").SetAsInteger(position);
      cdField.Post();
    }
  } catch (...) {
    // A post can be refused by cdFieldBeforePost, so the order is restored on this way out too;
    // otherwise cdField would stay sorted by table alone.
    cdField.SetIndexFieldNames(order);
    throw;
  }
  cdField.SetIndexFieldNames(order);
  cdField.First();
}

// Moves the current field one place by swapping ColOrder with its neighbour. With A at 3 and B at
// 4, moving B up first writes 4 to A and then 3 to B. The cursor ends on the moved field.
void TdmDict::RenumberFieldColOrder(bool Up) {
  if (!Posted(cdField)) return;
  if (cdField.IsEmpty()) return;
  // RecNo counts from 1, so these two tests catch the first field going up and the last one going
  // down.
  if (Up && cdField.RecNo() == 1) return;
  if (!Up && cdField.RecNo() == cdField.RecordCount()) return;
  TControlsOff off(cdField);
  // Both values are read before the cursor moves, since the neighbour's row is current from then
  // on.
  const TDbValue id = cdField.FieldByName("FieldId").Value();
  const TDbValue order = cdField.FieldByName("ColOrder").Value();
  if (Up)
    cdField.Prior();
  else
    cdField.Next();
  // If the cursor could not move, the row is its own neighbour and there is nothing to swap.
  if (cdField.FieldByName("FieldId").Value() == id) return;
  const TDbValue neighbour_order = cdField.FieldByName("ColOrder").Value();
  cdField.Edit();
  cdField.FieldByName("ColOrder").SetValue(order);
  cdField.Post();
  // The neighbour took its new place in the order; find the field again.
  PositionDataSet(cdField, id.AsInteger());
  cdField.Edit();
  cdField.FieldByName("ColOrder").SetValue(neighbour_order);
  cdField.Post();
}

// fIndexFields decides the order and the rows follow it. With a name, the list entry is first
// swapped with its neighbour: moving B up in A, B, C gives B, A, C, stored as 0, 1, 2. With an
// empty name the rows are only brought in line with the list.
void TdmDict::RenumberIndexColOrder(const std::string& Fieldname, bool Up) {
  if (!Posted(cdIndexField)) return;
  if (!Fieldname.empty()) {
    const int position = Name_Position(fIndexFields, Fieldname);
    if (position < 0) return;
    if (Up && position == 0) return;
    if (!Up && position == static_cast<int>(fIndexFields.size()) - 1) return;
    std::swap(fIndexFields[static_cast<size_t>(position)], fIndexFields[static_cast<size_t>(position + (Up ? -1 : 1))]);
  }
  // Taken after the swap, so this is the new place of the column under the cursor, or -1 if there
  // is no row or no match.
  const int current =
      cdIndexField.IsEmpty() ? -1 : Name_Position(fIndexFields, cdIndexField.FieldByName("Field").AsString());
  TControlsOff off(cdIndexField);
  // Each row takes its field's place in the list. The rows are named by key
  // first, since every post moves a row within the order.
  std::vector<std::pair<std::int64_t, std::string>> rows;
  for (cdIndexField.First(); !cdIndexField.Eof(); cdIndexField.Next())
    rows.emplace_back(cdIndexField.FieldByName("IndexKeyId").AsInteger(), cdIndexField.FieldByName("Field").AsString());
  for (const auto& [key, name] : rows) {
    const int position = Name_Position(fIndexFields, name);
    // A row whose column is not in the list keeps its number.
    if (position < 0 || !PositionDataSet(cdIndexField, key)) continue;
    if (cdIndexField.FieldByName("ColOrder").AsInteger() == position) continue;
    cdIndexField.Edit();
    cdIndexField.FieldByName("ColOrder").SetAsInteger(position);
    cdIndexField.Post();
  }
  cdIndexField.First();
  // Positions start at 0 and record numbers at 1. Position 0 needs nothing more, as First has
  // already gone there.
  if (current > 0) cdIndexField.SetRecNo(current + 1);
}

// ---------------------------------------------------------------- dropping a field

bool TdmDict::DeleteField(TDbConnection& Connection, const std::string& TableName, const std::string& FieldName,
                          bool AllowOVFieldDelete) {
  // Order matters: cdField is filtered by the current table, so it is read again only after the
  // table has been found. The field is then looked for among that table's fields.
  RefreshTable(cdTable);
  if (!cdTable.Locate("TableName", {TDbValue::Text(TableName)}, {true, false})) return false;
  RefreshTable(cdField);
  if (!cdField.Locate("FieldName", {TDbValue::Text(FieldName)}, {true, false})) {
    Report_Run_Error("Error", Format_Text("The field %s was not found.", FieldName));
    return false;
  }
  // Fields marked IsOV go only if the caller allows it.
  if (cdField.FieldByName("IsOV").AsBoolean() && !AllowOVFieldDelete) {
    Report_Run_Error("Error", Format_Text("The field %s is a Orvane field and cannot be deleted.",
                                          cdField.FieldByName("ShortDesc").AsString()));
    return false;
  }
  // From here on the names come from the dictionary rows, not from the arguments, whose case may
  // differ.
  const std::string table = cdTable.FieldByName("TableName").AsString();
  const std::string column = cdField.FieldByName("FieldName").AsString();
  // The database is changed first and the dictionary row goes last, so a failed drop can still
  // keep the row.
  try {
    if (Connection.Provider() == TDbProvider::SQLite) {
      // The copy takes the table's indexes on other columns with it; a
      // plain DROP COLUMN refuses a column that an index names.
      TTableRebuild rebuild(Connection, table);
      rebuild.Drop_Column(column);
      rebuild.Run();
    } else {
      Connection.Execute("ALTER TABLE [" + table + "] DROP COLUMN [" + column + "]");
    }
  } catch (const EOvError& e) {
    // A column the database does not have leaves only its dictionary row to
    // remove; one it has and would not drop (a read-only file, a lock)
    // keeps the row, or its values would drop out of sight unannounced.
    bool present = false;
    try {
      for (const TDbColumnInfo& info : Connection.Columns(table)) present = present || Sql_Same_Name(info.Name, column);
    } catch (const EOvError&) {
      // If the columns cannot be read either, the column is taken to exist and the row is kept.
      present = true;
    }
    if (present) {
      Report_Run_Error("Error", Format_Text("The field %s could not be deleted.\r%s", column, e.what()));
      return false;
    }
    Zardoz_Log_Line("The column " + table + "." + column + " was not dropped: " + e.what());
  }
  // The cursor is still on the row located above, so this removes the dropped field.
  cdField.Delete();
  cdField.First();
  return true;
}

// ---------------------------------------------------------------- foreign keys

void TdmDict::GetForeignKeyData(std::int64_t luKeyId, std::int64_t luResultId, std::string& luKeyField,
                                std::string& luResultField, int& luSize, std::string& luDisplayLabel) {
  // Columns by position: FieldId, FieldName, ShortDesc, ..., Size (eighth).
  cdForeignField.SetFiltered(false);
  bool key_found = false, result_found = false;
  for (cdForeignField.First(); !cdForeignField.Eof() && !(key_found && result_found); cdForeignField.Next()) {
    const std::int64_t id = cdForeignField.Fields(0).AsInteger();
    if (id == luKeyId) {
      luKeyField = cdForeignField.Fields(1).AsString();
      key_found = true;
    }
    // Tested separately, not as an else, because the key and the result may be the same field.
    if (id == luResultId) {
      luResultField = cdForeignField.Fields(1).AsString();
      luSize = static_cast<int>(cdForeignField.Fields(7).AsInteger());
      luDisplayLabel = cdForeignField.Fields(2).AsString();
      result_found = true;
    }
  }
  // The filter goes back on, so that the clone again follows the foreign table of the current
  // field.
  cdForeignField.SetFiltered(true);
  cdForeignField.First();
}
