// Bringing a project's dictionary up to the master copy: files of a previous
// version converted to the current layout, then the master merged in by
// name while everything the user added is kept.

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"
#include "core/run_messages.h"
#include "core/safe_save.h"
#include "core/zardoz.h"
#include "database/dict_data.h"

namespace fs = std::filesystem;

namespace {

// A null pointer counts as an empty text, so the comparison never receives a null.
bool Same_Text(const char* a, const char* b) { return Sql_Same_Name(a ? a : "", b ? b : ""); }

// Searches depth first in document order: a child's whole subtree is looked through before its
// next sibling. The result is a null node, which tests false, when no element matches.
pugi::xml_node Find_Xml_Node(pugi::xml_node node, const char* name) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && Same_Text(child.name(), name)) return child;
    if (pugi::xml_node found = Find_Xml_Node(child, name)) return found;
  }
  return {};
}

// An empty path stays empty, because adding the slash would turn "the current folder" into the
// root. "data" becomes "data/", while "data/" is left as it is.
std::string Folder(const std::string& path) { return path.empty() || path.back() == '/' ? path : path + "/"; }

// The stored columns of the current row by name.
using TRow = std::vector<std::pair<std::string, TDbValue>>;

// Takes a copy of the values, so the row stays usable after the dataset has moved on. Columns of
// another kind than fkData are left out, since they hold nothing stored to carry over.
TRow Row_Of(TClientDataSet& ds) {
  TRow row;
  for (int i = 0; i < ds.FieldCount(); ++i)
    if (ds.Fields(i).FieldKind() == TFieldKind::fkData)
      row.emplace_back(ds.Fields(i).FieldName(), ds.Fields(i).Value());
  return row;
}

// A column the row lacks reads as null instead of failing. The name must be spelled exactly as in
// the dataset, case included. The reference points into the row, or to the shared static null, so
// the row has to outlive it.
const TDbValue& Value_Of(const TRow& row, const std::string& name) {
  static const TDbValue null;
  for (const auto& [column, value] : row)
    if (column == name) return value;
  return null;
}

// The rows of a dataset, in its order, that pass a test.
template <typename Test>
std::vector<TRow> Rows_Of(TClientDataSet& ds, Test test) {
  // The result is a snapshot: callers can edit, delete or reposition in the same dataset while
  // they loop over it. The dataset's cursor is left at the end. Rows hidden by an active filter
  // are not seen, which is why the merge lifts filters first.
  std::vector<TRow> rows;
  for (ds.First(); !ds.Eof(); ds.Next())
    if (test(ds)) rows.push_back(Row_Of(ds));
  return rows;
}

// Copies every stored column the target has, but the key (the first column).
void Copy_Row(const TRow& row, TClientDataSet& target) {
  // The key is skipped so that the target's own key stands. The target must already be in insert
  // or edit state, and posting is left to the caller. Columns that refer to other tables, such as
  // TableId or TabId, arrive with the master's numbers, so callers overwrite them before they
  // post.
  const std::string key = target.Fields(0).FieldName();
  for (const auto& [column, value] : row) {
    if (column == key) continue;
    if (TField* field = target.FindField(column); field && field->FieldKind() == TFieldKind::fkData)
      field->SetValue(value);
  }
}

// The first row whose columns hold the values (texts ignoring case).
bool Find_Row(TClientDataSet& ds, const std::string& fields, const std::vector<TDbValue>& values) {
  // On success the row found is the current one, and callers read or edit it without positioning
  // again. On failure they append.
  return ds.Locate(fields, values, {true, false});
}

TDbValue Int(std::int64_t value) { return TDbValue::Integer(value); }

// The index rules detached while the program's indexes are removed in bulk:
// no question per index and no renumbering per column.
class TIndexHandlersOff {
 public:
  // Each handler is moved out and replaced with an empty one in a single step. Lookup fields are
  // switched off for the same period.
  explicit TIndexHandlersOff(TdmDict& dict)
      : m_dict(dict),
        m_index_before_delete(std::exchange(dict.cdIndex.BeforeDelete, nullptr)),
        m_before_delete(std::exchange(dict.cdIndexField.BeforeDelete, nullptr)),
        m_after_delete(std::exchange(dict.cdIndexField.AfterDelete, nullptr)),
        m_before_post(std::exchange(dict.cdIndexField.BeforePost, nullptr)) {
    dict.cdIndexField.LookupFieldsEnabled = false;
  }
  // Restoring in the destructor puts the handlers back even when a removal throws.
  ~TIndexHandlersOff() {
    m_dict.cdIndex.BeforeDelete = std::move(m_index_before_delete);
    m_dict.cdIndexField.BeforeDelete = std::move(m_before_delete);
    m_dict.cdIndexField.AfterDelete = std::move(m_after_delete);
    m_dict.cdIndexField.BeforePost = std::move(m_before_post);
    m_dict.cdIndexField.LookupFieldsEnabled = true;
  }
  TIndexHandlersOff(const TIndexHandlersOff&) = delete;
  TIndexHandlersOff& operator=(const TIndexHandlersOff&) = delete;

 private:
  TdmDict& m_dict;
  TClientDataSet::TEvent m_index_before_delete, m_before_delete, m_after_delete, m_before_post;
};

}  // namespace

// ---------------------------------------------------------------- previous versions

void TdmDict::WidenStringFields(const std::string& file) {
  // Changes fields of type "string" to "string.uni" and doubles their width. A converted field no
  // longer matches "string", so running this again on the same file does not double the width a
  // second time.
  pugi::xml_document document;
  // parse_declaration keeps the XML declaration in the tree, so it is written back with its
  // attributes. The default flags alone would drop it.
  const pugi::xml_parse_result parsed = document.load_file(file.c_str(), pugi::parse_default | pugi::parse_declaration);
  if (!parsed) throw EOvError("Cannot read " + file + ": " + parsed.description());
  pugi::xml_node fields = Find_Xml_Node(document, "FIELDS");
  if (!fields) return;
  bool changed = false;
  for (pugi::xml_node field = fields.first_child(); field; field = field.next_sibling()) {
    if (field.type() != pugi::node_element) continue;
    for (pugi::xml_attribute attribute = field.first_attribute(); attribute; attribute = attribute.next_attribute()) {
      if (!Same_Text(attribute.name(), "fieldtype") || !Same_Text(attribute.value(), "string")) continue;
      attribute.set_value("string.uni");
      // The width is expected directly after the type attribute. If anything else stands there,
      // the conversion stops with an error, and the file is still untouched because saving comes
      // last.
      pugi::xml_attribute width = attribute.next_attribute();
      if (!width || !Same_Text(width.name(), "WIDTH")) throw EOvError("Conversion to Unicode string failed.");
      // Widths of 8-bit texts count characters, of Unicode texts bytes.
      width.set_value(std::to_string(2 * width.as_int()).c_str());
      changed = true;
    }
  }
  // A file without plain string fields is not rewritten.
  if (!changed) return;
  std::ostringstream text;
  document.save(text, "", pugi::format_raw, pugi::encoding_utf8);
  Save_File_Safely(file, text.str());
}

// Takes the column layout from the master's field file and the rows from the project's old one.
// Values are matched by column name: an old column the new layout lacks is dropped, and a new
// column without an old counterpart gets no value here, except IsInternal, which is set to false.
void TdmDict::RebuildFieldFile(const std::string& file, const std::string& master_field_file) {
  TClientDataSet rebuilt("cdField"), old("cdFieldOld");
  rebuilt.LoadMetadataFromFile(master_field_file);
  old.LoadFromFile(file);
  for (old.First(); !old.Eof(); old.Next()) {
    rebuilt.Append();
    for (int i = 0; i < old.FieldCount(); ++i)
      if (TField* column = rebuilt.FindField(old.Fields(i).FieldName())) column->SetValue(old.Fields(i).Value());
    if (TField* internal = rebuilt.FindField("IsInternal")) internal->SetAsBoolean(false);
    rebuilt.Post();
  }
  // Folds the appended rows into the base data, so that the file holds them as plain rows and not
  // as pending changes.
  rebuilt.MergeChangeLog();
  // Written in place: a safe save replaces the old file only once the new
  // one is complete.
  rebuilt.SaveToFile(file);
}

// Three files only need their texts widened, while Field.xml is rebuilt on the master's layout. An
// error stops the sequence and leaves the files before it converted; a repeated call finds nothing
// to widen in those.
void TdmDict::FixTablesForUnicode(const std::string& apath, const std::string& MstrPath) {
  const std::string folder = Folder(apath);
  for (const char* name : {"Key.xml", "TabSheet.xml", "TabColumn.xml"}) WidenStringFields(folder + name);
  RebuildFieldFile(folder + "Field.xml", Folder(MstrPath) + "Field.xml");
}

// ---------------------------------------------------------------- merging the master

// One merge of a master dictionary into the open project dictionary. Rows
// are matched by name, never by key; keys of rows added come from the
// project's own Key table.
class TDictionaryMerge {
 public:
  // The versions are compared here, before the merge changes any row, and the answer is kept for
  // the whole run.
  TDictionaryMerge(TdmDict& project, TdmDict& master)
      : p(project), m(master), versions_differ(project.Version() != master.Version()) {}

  // The order matters. Field types come first because fields need the type map, tables and fields
  // come before the foreign keys and indexes that refer to them by name, and the filters are
  // lifted so that rows of every table are found.
  void Run() {
    Merge_Field_Types();
    p.cdField.SetFiltered(false);
    m.cdField.SetFiltered(false);
    for (const TRow& table : Rows_Of(m.cdTable, [](TClientDataSet&) { return true; })) Merge_Table(table);
    Resolve_Deferred_Keys();
    Merge_Indexes();
    Merge_Tab_Sheets();
  }

 private:
  // A foreign key waiting for its target: field_id is already the project's key, while table,
  // field and result are still the master's keys.
  struct TDeferredKey {
    std::int64_t field_id;
    TDbValue table, field, result;
  };
  TdmDict& p;
  TdmDict& m;
  const bool versions_differ;
  // From the master's FieldTypeId to the project's, filled by Merge_Field_Types. If a type is
  // number 7 in the master and 12 in the project, the entry is 7 to 12, and each ColTypeId of 7 is
  // written as 12.
  std::map<std::int64_t, std::int64_t> type_map;
  std::vector<TDeferredKey> deferred;

  TDbValue Mapped_Type(const TDbValue& master_type) const {
    if (master_type.IsNull()) return master_type;
    const auto found = type_map.find(master_type.AsInteger());
    // A type number without an entry in the map is passed on unchanged.
    return found == type_map.end() ? master_type : Int(found->second);
  }

  // The project's table of a master table key, made current.
  bool Project_Table_Of(const TDbValue& master_table, TDbValue& project_table) {
    // Goes from the master's key to the table name, and from the name to the project's key. The
    // output is written only on success.
    const TDbValue name = m.cdTable.Lookup("TableId", {master_table}, "TableName");
    if (name.IsNull() || !Find_Row(p.cdTable, "TableName", {name})) return false;
    project_table = p.cdTable.FieldByName("TableId").Value();
    return true;
  }

  // Works like Project_Table_Of, but the name is sought within one table, since different tables
  // can share field names. The table passed must be the project's key, not the master's.
  bool Project_Field_Of(const TDbValue& master_field, const TDbValue& project_table, TDbValue& project_field) {
    const TDbValue name = m.cdField.Lookup("FieldId", {master_field}, "FieldName");
    if (name.IsNull() || !Find_Row(p.cdField, "TableId;FieldName", {project_table, name})) return false;
    project_field = p.cdField.FieldByName("FieldId").Value();
    return true;
  }

  void Merge_Field_Types() {
    // The type table is normally read-only. If an exception skips the line that locks it again,
    // UpdateDictionary's clean-up does so.
    p.cdFieldType.ReadOnly = false;
    for (const TRow& type : Rows_Of(m.cdFieldType, [](TClientDataSet&) { return true; })) {
      // A type the project already has under that name keeps the project's definition and is
      // merely entered in the map.
      if (!Find_Row(p.cdFieldType, "Name", {Value_Of(type, "Name")})) {
        p.cdFieldType.Append();
        Copy_Row(type, p.cdFieldType);
        p.cdFieldType.Post();
      }
      // Holds for both cases: the current row is either the one just found or the one just posted.
      type_map[Value_Of(type, "FieldTypeId").AsInteger()] = p.cdFieldType.FieldByName("FieldTypeId").AsInteger();
    }
    p.cdFieldType.ReadOnly = true;
  }

  void Merge_Table(const TRow& table) {
    TClientDataSet& tables = p.cdTable;
    if (Find_Row(tables, "TableName", {Value_Of(table, "TableName")})) {
      tables.Edit();
      // For a table the project already has, just these four columns follow the master; its other
      // columns keep the project's values.
      for (const char* column : {"SchemaVer", "ShortDesc", "LongDesc", "IsOV"})
        tables.FieldByName(column).SetValue(Value_Of(table, column));
      tables.Post();
    } else {
      tables.Append();
      Copy_Row(table, tables);
      tables.Post();
    }
    const TDbValue table_id = tables.FieldByName("TableId").Value();
    const std::int64_t master_table_id = Value_Of(table, "TableId").AsInteger();

    // Names of the master's fields, compared without case.
    std::set<std::string> names{"api"};
    // Position 1 belongs to the primary key, so the other fields start at 2. With a key and three
    // more fields, all of them written, the places are 1, 2, 3 and 4, and the counter ends at 5.
    std::int64_t counter = 2;
    for (const TRow& field : Rows_Of(
             m.cdField, [&](TClientDataSet& ds) { return ds.FieldByName("TableId").AsInteger() == master_table_id; })) {
      names.insert(Sql_Lower(Value_Of(field, "FieldName").AsString()));
      Merge_Field(field, table_id, counter);
    }
    Order_User_Fields(table_id, names, counter);
  }

  void Merge_Field(const TRow& field, const TDbValue& table_id, std::int64_t& counter) {
    TClientDataSet& fields = p.cdField;
    const bool key = Value_Of(field, "IsPrimaryKey").AsBoolean();
    if (Find_Row(fields, "TableId;FieldName", {table_id, Value_Of(field, "FieldName")})) {
      // An existing field is overwritten only if the master marks it IsOV and the versions differ.
      // Otherwise it keeps its settings and its place, and the counter does not move.
      if (!Value_Of(field, "IsOV").AsBoolean() || !versions_differ) return;
      fields.Edit();
      // The type first: a new type brings its own size, which the master's
      // size then replaces.
      fields.FieldByName("ColTypeId").SetValue(Mapped_Type(Value_Of(field, "ColTypeId")));
      for (const char* column :
           {"ShortDesc", "LongDesc", "IsOV", "IsInternal", "IsRequired", "IsEditable", "IsDisplayed", "Size"})
        fields.FieldByName(column).SetValue(Value_Of(field, column));
      fields.FieldByName("ColOrder").SetAsInteger(key ? 1 : counter++);
      fields.FieldByName("IsPrimaryKey").SetAsBoolean(key);
      fields.Post();
      return;
    }
    fields.Append();
    bool held_back = false;
    // For a new field the master's columns are copied one by one instead of with Copy_Row, because
    // type numbers have to be mapped and foreign keys held back.
    for (const auto& [column, value] : field) {
      if (column == "FieldId") continue;
      // A foreign key is resolved once every table is there.
      if (Sql_Lower(column).rfind("foreign", 0) == 0 && !value.IsNull()) {
        held_back = true;
        continue;
      }
      fields.FieldByName(column).SetValue(column == "ColTypeId" ? Mapped_Type(value) : value);
    }
    fields.FieldByName("TableId").SetValue(table_id);
    // Until its target is known the field is posted as an ordinary one, so no row claims a foreign
    // key without its target. Resolve_Deferred_Keys sets the flag again.
    if (held_back) fields.FieldByName("IsForeignKey").SetAsBoolean(false);
    fields.FieldByName("ColOrder").SetAsInteger(key ? 1 : counter++);
    fields.Post();
    if (held_back)
      deferred.push_back({fields.FieldByName("FieldId").AsInteger(), Value_Of(field, "ForeignTableId"),
                          Value_Of(field, "ForeignFieldId"), Value_Of(field, "ForeignResultFieldId")});
  }

  // Program fields the master no longer has leave the dictionary (their
  // columns stay in the database); user fields follow the program's.
  void Order_User_Fields(const TDbValue& table_id, const std::set<std::string>& names, std::int64_t counter) {
    // Sorts the table's fields into three groups: program fields to delete, user fields to
    // renumber, and remaining program fields, which just supply the highest place in use.
    TClientDataSet& fields = p.cdField;
    std::vector<std::int64_t> user_fields;
    std::int64_t highest_program = 0;
    for (const TRow& field : Rows_Of(fields, [&](TClientDataSet& ds) {
           return ds.FieldByName("TableId").AsInteger() == table_id.AsInteger();
         })) {
      const std::int64_t id = Value_Of(field, "FieldId").AsInteger();
      const std::string name = Value_Of(field, "FieldName").AsString();
      const bool program = Value_Of(field, "IsOV").AsBoolean();
      if (program && !names.count(Sql_Lower(name))) {
        // The loop runs over a snapshot, so deleting here does not disturb it.
        if (TdmDict::PositionDataSet(fields, id)) fields.Delete();
      } else if (name == "API") {
        // The API field counts as the user's from here on: a program mark is taken off, and the
        // field is placed after the program's fields. The "api" entry put into the name set
        // beforehand keeps it from being deleted when the master has no such field.
        if (program && TdmDict::PositionDataSet(fields, id)) {
          fields.Edit();
          fields.FieldByName("IsOV").SetAsBoolean(false);
          fields.Post();
        }
        user_fields.push_back(id);
      } else if (!program) {
        user_fields.push_back(id);
      } else {
        highest_program = std::max(highest_program, Value_Of(field, "ColOrder").AsInteger());
      }
    }
    // Program fields that were not renumbered (equal versions) keep their
    // places; the user's fields still follow all of them.
    counter = std::max(counter, highest_program + 1);
    // With places 1 to 4 taken and the counter at 5, this makes it 6: the first user field gets 6,
    // the next 7.
    ++counter;
    // User fields keep their order relative to one another, as the list was filled in the
    // dataset's order.
    for (const std::int64_t id : user_fields) {
      if (!TdmDict::PositionDataSet(fields, id)) continue;
      fields.Edit();
      fields.FieldByName("ColOrder").SetAsInteger(counter++);
      fields.Post();
    }
  }

  // Runs after all tables are merged, since a field can refer to a table that comes later in the
  // master's list.
  void Resolve_Deferred_Keys() {
    TClientDataSet& fields = p.cdField;
    for (const TDeferredKey& key : deferred) {
      TDbValue table, field, result;
      // The order of the tests matters: the first fills in the project's table, and both field
      // searches are made within that table.
      const bool resolved = Project_Table_Of(key.table, table) && Project_Field_Of(key.field, table, field) &&
                            Project_Field_Of(key.result, table, result);
      // A key that cannot be resolved is reported and skipped. The field itself stays in the
      // dictionary with IsForeignKey false.
      if (!resolved || !TdmDict::PositionDataSet(fields, key.field_id)) {
        Report_Run_Information("FieldId: " + std::to_string(key.field_id) + " was not found!");
        continue;
      }
      fields.Edit();
      fields.FieldByName("IsForeignKey").SetAsBoolean(true);
      fields.FieldByName("ForeignTableId").SetValue(table);
      fields.FieldByName("ForeignFieldId").SetValue(field);
      fields.FieldByName("ForeignResultFieldId").SetValue(result);
      fields.Post();
    }
  }

  // The program's indexes are made again from the master; the user's stay.
  void Merge_Indexes() {
    TClientDataSet& indexes = p.cdIndex;
    TClientDataSet& columns = p.cdIndexField;
    indexes.SetFiltered(false);
    m.cdIndex.SetFiltered(false);
    m.cdIndexField.SetFiltered(false);
    {
      TIndexHandlersOff off(p);
      // The keys are collected first and the indexes deleted afterwards, so that the scan does not
      // run over a dataset that is losing rows.
      std::vector<std::int64_t> program_indexes;
      for (indexes.First(); !indexes.Eof(); indexes.Next())
        if (indexes.FieldByName("IsOV").AsBoolean())
          program_indexes.push_back(indexes.FieldByName("IndexId").AsInteger());
      for (const std::int64_t id : program_indexes) {
        if (!TdmDict::PositionDataSet(indexes, id)) continue;
        // The index's columns are cleared before the index itself, while it is still the current
        // row.
        p.RefreshTable(columns);
        p.ClearDataSet(columns);
        indexes.Delete();
      }
    }
    // Lifted only after the removal, which clears the column dataset as it is filtered at that
    // point. From here on columns are sought by index and field, so rows of every index must be
    // visible. The index handlers are back in force as well, since the block above has ended.
    columns.SetFiltered(false);
    for (const TRow& index : Rows_Of(m.cdIndex, [](TClientDataSet&) { return true; })) {
      TDbValue table_id;
      if (!Project_Table_Of(Value_Of(index, "TableId"), table_id)) continue;
      // A match at this point is an index that survived the removal, such as a user's index of the
      // same name. It is kept, and the master's columns it lacks are added to it.
      if (!Find_Row(indexes, "TableId;IndexName", {table_id, Value_Of(index, "IndexName")})) {
        indexes.Append();
        Copy_Row(index, indexes);
        indexes.FieldByName("TableId").SetValue(table_id);
        indexes.Post();
      }
      // Emptied before each index, so that nothing carries over from the one before.
      p.fIndexFields.clear();
      const std::int64_t master_index = Value_Of(index, "IndexId").AsInteger();
      for (const TRow& column : Rows_Of(m.cdIndexField, [&](TClientDataSet& ds) {
             return ds.FieldByName("IndexId").AsInteger() == master_index;
           }))
        Merge_Index_Column(column, table_id, indexes.FieldByName("IndexId").Value(),
                           Value_Of(index, "IndexName").AsString());
    }
  }

  void Merge_Index_Column(const TRow& column, const TDbValue& table_id, const TDbValue& index_id,
                          const std::string& index_name) {
    TClientDataSet& columns = p.cdIndexField;
    TDbValue field_id;
    // A missing field costs the index that one column, and its remaining columns are still merged.
    if (!Project_Field_Of(Value_Of(column, "FieldId"), table_id, field_id)) {
      Zardoz_Log_Line("The index " + index_name +
                      " names a field the project's dictionary lacks; the column is left out.");
      return;
    }
    // A column the index already has is left as it is, including its order and direction.
    if (Find_Row(columns, "IndexId;FieldId", {index_id, field_id})) return;
    columns.Append();
    // Other exceptions are not caught here and end the merge.
    try {
      columns.FieldByName("IndexId").SetValue(index_id);
      columns.FieldByName("TableId").SetValue(table_id);
      columns.FieldByName("FieldId").SetValue(field_id);
      columns.FieldByName("ColOrder").SetValue(Value_Of(column, "ColOrder"));
      columns.FieldByName("IsAscending").SetValue(Value_Of(column, "IsAscending"));
      columns.Post();
    } catch (const EZardozAbort&) {
      // Refused with its message (a field the project made a memo, say);
      // the merge goes on with the next column.
      columns.Cancel();
    }
  }

  void Merge_Tab_Sheets() {
    TClientDataSet& sheets = p.cdTabSheet;
    for (const TRow& sheet : Rows_Of(m.cdTabSheet, [](TClientDataSet&) { return true; })) {
      const TDbValue& table_name = Value_Of(sheet, "TableName");
      // The columns of the program's own tabs follow the master.
      const bool program_tab =
          Value_Of(sheet, "CreateTab").AsInteger() == 0 && !Sql_Same_Name(table_name.AsString(), "Location");
      if (Find_Row(sheets, "TableName", {table_name})) {
        // For a tab the project already has, visibility is the one setting taken over, and the row
        // is edited only when it differs.
        if (!(sheets.FieldByName("Visible").Value() == Value_Of(sheet, "Visible"))) {
          sheets.Edit();
          sheets.FieldByName("Visible").SetValue(Value_Of(sheet, "Visible"));
          sheets.Post();
        }
      } else {
        sheets.Append();
        Copy_Row(sheet, sheets);
        sheets.Post();
      }
      // The sheet is current in the project whether it was found or added, so its TabId can be
      // read here. It generally differs from the master's, which is why both are passed.
      Merge_Tab_Columns(Value_Of(sheet, "TabId").AsInteger(), sheets.FieldByName("TabId").Value(), program_tab);
    }
  }

  void Merge_Tab_Columns(std::int64_t master_tab, const TDbValue& tab_id, bool program_tab) {
    TClientDataSet& columns = p.cdTabColumn;
    bool inserted = false;
    // Counts the master's columns from 0, whether or not the project already has them.
    std::int64_t position = 0;
    for (const TRow& column : Rows_Of(
             m.cdTabColumn, [&](TClientDataSet& ds) { return ds.FieldByName("TabId").AsInteger() == master_tab; })) {
      if (Find_Row(columns, "TabId;FieldName", {tab_id, Value_Of(column, "FieldName")})) {
        if (program_tab) {
          columns.Edit();
          for (const char* name : {"ColIndex", "Width", "Visible", "Caption"})
            columns.FieldByName(name).SetValue(Value_Of(column, name));
          // On other tabs the user's layout is kept until a column is inserted; from then on the
          // columns that follow are moved to the master's position. With A, B, C in the master and
          // A, C in the project, A is untouched, B is added at 1 and C is set to 2.
          columns.Post();
        } else if (inserted) {
          columns.Edit();
          columns.FieldByName("ColIndex").SetAsInteger(position);
          columns.Post();
        }
      } else {
        columns.Append();
        Copy_Row(column, columns);
        columns.FieldByName("TabId").SetValue(tab_id);
        columns.FieldByName("ColIndex").SetAsInteger(position);
        columns.Post();
        inserted = true;
      }
      ++position;
    }
  }
};

// Merges the master dictionary found at the path into the one that is open. The checks and the
// opening of the master come before the first change, so a failure there leaves the project
// dictionary as it was.
void TdmDict::UpdateDictionary(const std::string& path) {
  const std::string master_folder = Folder(path);
  if (!cdKey.Active()) throw EOvError("A data dictionary to be updated is not open, cannot run update.");
  std::unique_ptr<TdmDict> master = CreateMstr();
  std::string message;
  if (!master->TestDictionaryExists(master_folder, message))
    throw EOvError("Could not open master dictionary at " + master_folder + "\n" + message);
  master->Config_Folder = master_folder;
  master->OpenDictionary(master_folder);
  // Read before the merge, because the clean-up needs it to open the project again.
  const std::string project_folder = CurrentPath();
  // Whatever happens, the project's filters and type table are put back,
  // the master is closed and the project dictionary opened again; what was
  // merged before a failure stays.
  auto finish = [&] {
    cdFieldType.ReadOnly = true;
    // Each filter is restored on its own, and a failure is logged, so that it stops neither the
    // other filters nor the reopening.
    for (TClientDataSet* ds : {&cdField, &cdIndex, &cdIndexField}) {
      try {
        ds->SetFiltered(true);
      } catch (const std::exception& e) {
        Zardoz_Log_Line(std::string("Restoring a dictionary filter failed: ") + e.what());
      }
    }
    master.reset();
    OpenDictionary(project_folder);
  };
  try {
    TDictionaryMerge(*this, *master).Run();
  } catch (...) {
    finish();
    // The original error goes on to the caller once the clean-up has run.
    throw;
  }
  finish();
}
