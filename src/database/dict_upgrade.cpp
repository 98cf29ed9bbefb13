// Bringing a project's dictionary up to the master copy: files of a previous
// version converted to the current layout, then the master merged in by
// name while everything the user added is kept.

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "core/message_boxes.h"
#include "core/safe_save.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_tokens.h"

namespace fs = std::filesystem;

namespace {

bool Same_Text(const char* a, const char* b) { return Sql_Same_Name(a ? a : "", b ? b : ""); }

pugi::xml_node Find_Xml_Node(pugi::xml_node node, const char* name) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && Same_Text(child.name(), name)) return child;
    if (pugi::xml_node found = Find_Xml_Node(child, name)) return found;
  }
  return {};
}

std::string Folder(const std::string& path) { return path.empty() || path.back() == '/' ? path : path + "/"; }

// The stored columns of the current row by name.
using TRow = std::vector<std::pair<std::string, TDbValue>>;

TRow Row_Of(TClientDataSet& ds) {
  TRow row;
  for (int i = 0; i < ds.FieldCount(); ++i)
    if (ds.Fields(i).FieldKind() == TFieldKind::fkData) row.emplace_back(ds.Fields(i).FieldName(), ds.Fields(i).Value());
  return row;
}

const TDbValue& Value_Of(const TRow& row, const std::string& name) {
  static const TDbValue null;
  for (const auto& [column, value] : row)
    if (column == name) return value;
  return null;
}

// The rows of a dataset, in its order, that pass a test.
template <typename Test>
std::vector<TRow> Rows_Of(TClientDataSet& ds, Test test) {
  std::vector<TRow> rows;
  for (ds.First(); !ds.Eof(); ds.Next())
    if (test(ds)) rows.push_back(Row_Of(ds));
  return rows;
}

// Copies every stored column the target has, but the key (the first column).
void Copy_Row(const TRow& row, TClientDataSet& target) {
  const std::string key = target.Fields(0).FieldName();
  for (const auto& [column, value] : row) {
    if (column == key) continue;
    if (TField* field = target.FindField(column); field && field->FieldKind() == TFieldKind::fkData)
      field->SetValue(value);
  }
}

// The first row whose columns hold the values (texts ignoring case).
bool Find_Row(TClientDataSet& ds, const std::string& fields, const std::vector<TDbValue>& values) {
  return ds.Locate(fields, values, {true, false});
}

TDbValue Int(std::int64_t value) { return TDbValue::Integer(value); }

// Guards the merge: whatever happens, the project's filters, handlers and
// type table are put back.
struct TMergeState {
  TdmDict& dict;
  TClientDataSet::TEvent index_before_delete, index_field_before_delete, index_field_after_delete,
      index_field_before_post;
  explicit TMergeState(TdmDict& d) : dict(d) {}
  void Detach_Index_Handlers() {
    index_before_delete = std::exchange(dict.cdIndex.BeforeDelete, nullptr);
    index_field_before_delete = std::exchange(dict.cdIndexField.BeforeDelete, nullptr);
    index_field_after_delete = std::exchange(dict.cdIndexField.AfterDelete, nullptr);
    index_field_before_post = std::exchange(dict.cdIndexField.BeforePost, nullptr);
    dict.cdIndexField.LookupFieldsEnabled = false;
  }
  void Attach_Index_Handlers() {
    if (index_before_delete) dict.cdIndex.BeforeDelete = std::exchange(index_before_delete, nullptr);
    if (index_field_before_delete) dict.cdIndexField.BeforeDelete = std::exchange(index_field_before_delete, nullptr);
    if (index_field_after_delete) dict.cdIndexField.AfterDelete = std::exchange(index_field_after_delete, nullptr);
    if (index_field_before_post) dict.cdIndexField.BeforePost = std::exchange(index_field_before_post, nullptr);
    dict.cdIndexField.LookupFieldsEnabled = true;
  }
  ~TMergeState() {
    Attach_Index_Handlers();
    dict.cdFieldType.ReadOnly = true;
    for (TClientDataSet* ds : {&dict.cdField, &dict.cdIndex, &dict.cdIndexField}) {
      try {
        ds->SetFiltered(true);
      } catch (const std::exception& e) {
        Zardoz_Log_Line(std::string("Restoring a dictionary filter failed: ") + e.what());
      }
    }
  }
};

}  // namespace

// ---------------------------------------------------------------- previous versions

void TdmDict::WidenStringFields(const std::string& file) {
  pugi::xml_document document;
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
      pugi::xml_attribute width = attribute.next_attribute();
      if (!width || !Same_Text(width.name(), "WIDTH")) throw EOvError("Conversion to Unicode string failed.");
      // Widths of 8-bit texts count characters, of Unicode texts bytes.
      width.set_value(std::to_string(2 * width.as_int()).c_str());
      changed = true;
    }
  }
  if (!changed) return;
  std::ostringstream text;
  document.save(text, "", pugi::format_raw, pugi::encoding_utf8);
  Save_File_Safely(file, text.str());
}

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
  rebuilt.MergeChangeLog();
  // Written in place: a safe save replaces the old file only once the new
  // one is complete.
  rebuilt.SaveToFile(file);
}

void TdmDict::FixTablesForUnicode(const std::string& apath, const std::string& MstrPath) {
  const std::string folder = Folder(apath);
  for (const char* name : {"Key.xml", "TabSheet.xml", "TabColumn.xml"}) WidenStringFields(folder + name);
  RebuildFieldFile(folder + "Field.xml", Folder(MstrPath) + "Field.xml");
}

// ---------------------------------------------------------------- merging the master

void TdmDict::UpdateDictionary(const std::string& path) {
  const std::string master_folder = Folder(path);
  if (!cdKey.Active()) throw EOvError("A data dictionary to be updated is not open, cannot run update.");
  std::unique_ptr<TdmDict> master = CreateMstr();
  std::string message;
  if (!master->TestDictionaryExists(master_folder, message))
    throw EOvError("Could not open master dictionary at " + master_folder + "\n" + message);
  master->Config_Folder = master_folder;
  master->OpenDictionary(master_folder);
  const std::string project_folder = CurrentPath();
  const bool versions_differ = fVersion != master->Version();

  try {
    TMergeState state(*this);
    TdmDict& m = *master;

    // Field types, and the map from the master's keys to the project's.
    std::map<std::int64_t, std::int64_t> type_map;
    cdFieldType.ReadOnly = false;
    for (const TRow& type : Rows_Of(m.cdFieldType, [](TClientDataSet&) { return true; })) {
      if (!Find_Row(cdFieldType, "Name", {Value_Of(type, "Name")})) {
        cdFieldType.Append();
        Copy_Row(type, cdFieldType);
        cdFieldType.Post();
      }
      type_map[Value_Of(type, "FieldTypeId").AsInteger()] = cdFieldType.FieldByName("FieldTypeId").AsInteger();
    }
    cdFieldType.ReadOnly = true;
    auto mapped_type = [&](const TDbValue& master_type) {
      if (master_type.IsNull()) return master_type;
      const auto found = type_map.find(master_type.AsInteger());
      return found == type_map.end() ? master_type : Int(found->second);
    };

    // Tables and fields.
    struct TDeferredKey {
      std::int64_t field_id;
      TDbValue table, field, result;
    };
    std::vector<TDeferredKey> deferred;
    cdField.SetFiltered(false);
    m.cdField.SetFiltered(false);
    for (const TRow& table : Rows_Of(m.cdTable, [](TClientDataSet&) { return true; })) {
      if (Find_Row(cdTable, "TableName", {Value_Of(table, "TableName")})) {
        cdTable.Edit();
        for (const char* column : {"SchemaVer", "ShortDesc", "LongDesc", "IsOV"})
          cdTable.FieldByName(column).SetValue(Value_Of(table, column));
        cdTable.Post();
      } else {
        cdTable.Append();
        Copy_Row(table, cdTable);
        cdTable.Post();
      }
      const TDbValue table_id = cdTable.FieldByName("TableId").Value();
      const std::int64_t master_table_id = Value_Of(table, "TableId").AsInteger();

      // Names of the master's fields, compared without case.
      std::set<std::string> names{"api"};
      std::int64_t counter = 2;
      const std::vector<TRow> master_fields = Rows_Of(m.cdField, [&](TClientDataSet& ds) {
        return ds.FieldByName("TableId").AsInteger() == master_table_id;
      });
      for (const TRow& field : master_fields) {
        const TDbValue& name = Value_Of(field, "FieldName");
        names.insert(Sql_Lower(name.AsString()));
        const bool key = Value_Of(field, "IsPrimaryKey").AsBoolean();
        if (Find_Row(cdField, "TableId;FieldName", {table_id, name})) {
          if (!Value_Of(field, "IsOV").AsBoolean() || !versions_differ) continue;
          cdField.Edit();
          // The type first: a new type brings its own size, which the
          // master's size then replaces.
          cdField.FieldByName("ColTypeId").SetValue(mapped_type(Value_Of(field, "ColTypeId")));
          for (const char* column :
               {"ShortDesc", "LongDesc", "IsOV", "IsInternal", "IsRequired", "IsEditable", "IsDisplayed", "Size"})
            cdField.FieldByName(column).SetValue(Value_Of(field, column));
          cdField.FieldByName("ColOrder").SetAsInteger(key ? 1 : counter++);
          cdField.FieldByName("IsPrimaryKey").SetAsBoolean(key);
          cdField.Post();
          continue;
        }
        cdField.Append();
        bool held_back = false;
        for (const auto& [column, value] : field) {
          if (column == "FieldId") continue;
          if (Sql_Lower(column).rfind("foreign", 0) == 0 && !value.IsNull()) {
            held_back = true;
            continue;
          }
          cdField.FieldByName(column).SetValue(column == "ColTypeId" ? mapped_type(value) : value);
        }
        cdField.FieldByName("TableId").SetValue(table_id);
        if (held_back) cdField.FieldByName("IsForeignKey").SetAsBoolean(false);
        cdField.FieldByName("ColOrder").SetAsInteger(key ? 1 : counter++);
        cdField.Post();
        if (held_back)
          deferred.push_back({cdField.FieldByName("FieldId").AsInteger(), Value_Of(field, "ForeignTableId"),
                              Value_Of(field, "ForeignFieldId"), Value_Of(field, "ForeignResultFieldId")});
      }

      // Program fields the master no longer has leave the dictionary (their
      // columns stay in the database); user fields follow the program's.
      std::vector<std::int64_t> user_fields;
      std::int64_t highest_program = 0;
      const std::vector<TRow> project_fields = Rows_Of(cdField, [&](TClientDataSet& ds) {
        return ds.FieldByName("TableId").AsInteger() == table_id.AsInteger();
      });
      for (const TRow& field : project_fields) {
        const std::int64_t id = Value_Of(field, "FieldId").AsInteger();
        const std::string name = Value_Of(field, "FieldName").AsString();
        const bool program = Value_Of(field, "IsOV").AsBoolean();
        if (program && !names.count(Sql_Lower(name))) {
          if (PositionDataSet(cdField, id)) cdField.Delete();
        } else if (name == "API") {
          if (program && PositionDataSet(cdField, id)) {
            cdField.Edit();
            cdField.FieldByName("IsOV").SetAsBoolean(false);
            cdField.Post();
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
      ++counter;
      for (const std::int64_t id : user_fields) {
        if (!PositionDataSet(cdField, id)) continue;
        cdField.Edit();
        cdField.FieldByName("ColOrder").SetAsInteger(counter++);
        cdField.Post();
      }
    }

    // Foreign keys of the fields added, now that every table is there.
    auto project_table_of = [&](const TDbValue& master_table, TDbValue& project_table) {
      const TDbValue name = m.cdTable.Lookup("TableId", {master_table}, "TableName");
      if (name.IsNull() || !Find_Row(cdTable, "TableName", {name})) return false;
      project_table = cdTable.FieldByName("TableId").Value();
      return true;
    };
    auto project_field_of = [&](const TDbValue& master_field, const TDbValue& project_table, TDbValue& project_field) {
      const TDbValue name = m.cdField.Lookup("FieldId", {master_field}, "FieldName");
      if (name.IsNull() || !Find_Row(cdField, "TableId;FieldName", {project_table, name})) return false;
      project_field = cdField.FieldByName("FieldId").Value();
      return true;
    };
    for (const TDeferredKey& key : deferred) {
      TDbValue table, field, result;
      const bool resolved = project_table_of(key.table, table) && project_field_of(key.field, table, field) &&
                            project_field_of(key.result, table, result);
      if (!resolved || !PositionDataSet(cdField, key.field_id)) {
        ShowMessage("FieldId: " + std::to_string(key.field_id) + " was not found!");
        continue;
      }
      cdField.Edit();
      cdField.FieldByName("IsForeignKey").SetAsBoolean(true);
      cdField.FieldByName("ForeignTableId").SetValue(table);
      cdField.FieldByName("ForeignFieldId").SetValue(field);
      cdField.FieldByName("ForeignResultFieldId").SetValue(result);
      cdField.Post();
    }

    // Indexes: the program's are made again from the master.
    cdIndex.SetFiltered(false);
    m.cdIndex.SetFiltered(false);
    m.cdIndexField.SetFiltered(false);
    state.Detach_Index_Handlers();
    std::vector<std::int64_t> program_indexes;
    for (cdIndex.First(); !cdIndex.Eof(); cdIndex.Next())
      if (cdIndex.FieldByName("IsOV").AsBoolean()) program_indexes.push_back(cdIndex.FieldByName("IndexId").AsInteger());
    for (const std::int64_t id : program_indexes) {
      if (!PositionDataSet(cdIndex, id)) continue;
      RefreshTable(cdIndexField);
      ClearDataSet(cdIndexField);
      cdIndex.Delete();
    }
    state.Attach_Index_Handlers();
    cdIndexField.SetFiltered(false);

    for (const TRow& index : Rows_Of(m.cdIndex, [](TClientDataSet&) { return true; })) {
      TDbValue table_id;
      if (!project_table_of(Value_Of(index, "TableId"), table_id)) continue;
      if (!Find_Row(cdIndex, "TableId;IndexName", {table_id, Value_Of(index, "IndexName")})) {
        cdIndex.Append();
        Copy_Row(index, cdIndex);
        cdIndex.FieldByName("TableId").SetValue(table_id);
        cdIndex.Post();
      }
      const TDbValue index_id = cdIndex.FieldByName("IndexId").Value();
      fIndexFields.clear();
      const std::int64_t master_index = Value_Of(index, "IndexId").AsInteger();
      for (const TRow& column : Rows_Of(m.cdIndexField, [&](TClientDataSet& ds) {
             return ds.FieldByName("IndexId").AsInteger() == master_index;
           })) {
        TDbValue field_id;
        if (!project_field_of(Value_Of(column, "FieldId"), table_id, field_id)) {
          Zardoz_Log_Line("The index " + Value_Of(index, "IndexName").AsString() +
                          " names a field the project's dictionary lacks; the column is left out.");
          continue;
        }
        if (Find_Row(cdIndexField, "IndexId;FieldId", {index_id, field_id})) continue;
        cdIndexField.Append();
        try {
          cdIndexField.FieldByName("IndexId").SetValue(index_id);
          cdIndexField.FieldByName("TableId").SetValue(table_id);
          cdIndexField.FieldByName("FieldId").SetValue(field_id);
          cdIndexField.FieldByName("ColOrder").SetValue(Value_Of(column, "ColOrder"));
          cdIndexField.FieldByName("IsAscending").SetValue(Value_Of(column, "IsAscending"));
          cdIndexField.Post();
        } catch (const EZardozAbort&) {
          // The column was refused with its message (a field the project
          // made a memo, say); the merge goes on with the next.
          cdIndexField.Cancel();
        }
      }
    }

    // Tab sheets and their columns.
    for (const TRow& sheet : Rows_Of(m.cdTabSheet, [](TClientDataSet&) { return true; })) {
      const TDbValue& table_name = Value_Of(sheet, "TableName");
      const bool program_tab =
          Value_Of(sheet, "CreateTab").AsInteger() == 0 && !Sql_Same_Name(table_name.AsString(), "Location");
      if (Find_Row(cdTabSheet, "TableName", {table_name})) {
        if (!(cdTabSheet.FieldByName("Visible").Value() == Value_Of(sheet, "Visible"))) {
          cdTabSheet.Edit();
          cdTabSheet.FieldByName("Visible").SetValue(Value_Of(sheet, "Visible"));
          cdTabSheet.Post();
        }
      } else {
        cdTabSheet.Append();
        Copy_Row(sheet, cdTabSheet);
        cdTabSheet.Post();
      }
      const TDbValue tab_id = cdTabSheet.FieldByName("TabId").Value();
      const std::int64_t master_tab = Value_Of(sheet, "TabId").AsInteger();
      bool inserted = false;
      std::int64_t position = 0;
      for (const TRow& column : Rows_Of(m.cdTabColumn, [&](TClientDataSet& ds) {
             return ds.FieldByName("TabId").AsInteger() == master_tab;
           })) {
        if (Find_Row(cdTabColumn, "TabId;FieldName", {tab_id, Value_Of(column, "FieldName")})) {
          if (program_tab) {
            cdTabColumn.Edit();
            for (const char* name : {"ColIndex", "Width", "Visible", "Caption"})
              cdTabColumn.FieldByName(name).SetValue(Value_Of(column, name));
            cdTabColumn.Post();
          } else if (inserted) {
            cdTabColumn.Edit();
            cdTabColumn.FieldByName("ColIndex").SetAsInteger(position);
            cdTabColumn.Post();
          }
        } else {
          cdTabColumn.Append();
          Copy_Row(column, cdTabColumn);
          cdTabColumn.FieldByName("TabId").SetValue(tab_id);
          cdTabColumn.FieldByName("ColIndex").SetAsInteger(position);
          cdTabColumn.Post();
          inserted = true;
        }
        ++position;
      }
    }
  } catch (...) {
    master.reset();
    OpenDictionary(project_folder);
    throw;
  }
  master.reset();
  OpenDictionary(project_folder);
}
