// The structure check of the embedded database: compared through its
// catalogue and repaired at once, table by table. A column whose type,
// nullability or default must change is rebuilt by copying its table into
// the new shape, counting the rows and only then replacing the old table, so
// a repair never loses what is stored.

#include <algorithm>

#include "core/format_text.h"
#include "core/html_message.h"
#include "core/message_boxes.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"
#include "core/db/table_rebuild.h"
#include "database/project_questions.h"

namespace {

const char* const kBlue = "<font color=\"blue\">";
const char* const kRed = "<font color=\"red\">";

// A bracketed name ends at its first closing bracket, so a name holding a
// bracket never reaches a statement.
std::string Bracketed_dict_jet_check(const std::string& name) {
  if (name.find_first_of("[]") != std::string::npos)
    throw EDbError("Invalid table, column or index name \"" + name + "\"");
  return "[" + name + "]";
}

size_t Find_Column_Position(const TCatalogTable& table, const std::string& name) {
  for (size_t i = 0; i < table.Columns.size(); ++i)
    if (Sql_Same_Name(table.Columns[i].Name, name)) return i;
  return table.Columns.size();
}

// A default text as the value its column stores.
TDbValue Default_Value_Of(const std::string& type_name, const std::string& text) {
  const TAdoDataType type = TdmDict::ColTypeAdo(type_name);
  try {
    if (type == adBoolean) return TDbValue::Boolean(Text_Is_True(text));
    if (type == adInteger) return TDbValue::Integer(TDbValue::Text(text).AsInteger());
    if (type == adDouble) return TDbValue::Real(TDbValue::Text(text).AsFloat());
  } catch (const EOvError&) {
    // A default that does not read as a number is stored as written.
  }
  return TDbValue::Text(text);
}

void Report_Column_Property(TLst& list, const std::string& column, const std::string& property,
                            const std::string& value) {
  list.AddLn(
      Format_Text("%s&#160;&#160;* column '<i>%s</i>' property: '<i>%s</i>' is incorrectly set to "
                  "[<i>%s</i>]</font>",
                  kBlue, column, property, value));
}

// Whether the column is the table's primary key now: a new definition of it
// keeps the key, one of any other column adds none.
bool Is_Key_Of(TDbConnection& connection, const std::string& table, const std::string& column) {
  const std::vector<std::string> key = connection.PrimaryKey(table);
  return key.size() == 1 && Sql_Same_Name(key.front(), column);
}

std::string Comma_Text(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

}  // namespace

void TdmDict::CheckJetDb(TDbConnection& Conn, TLst& List) {
  TJetCatalog catalog(Conn);
  std::vector<TForeignKeyInfo> foreign_keys;
  List.AddLn("<b>Tables Validated</b>");
  if (!cdTable.Active()) cdTable.Open();
  cdTable.First();
  const int total = cdTable.RecordCount();
  Zardoz_Progress(0, total);
  for (; !cdTable.Eof(); cdTable.Next()) {
    const std::string table = cdTable.FieldByName("TableName").AsString();
    if (Conn.TableExists(table)) {
      List.LstAddLn();
      List.Add("<i>" + table + "</i>");
      const int count = List.Count;
      try {
        TCatalogTable& catalog_table = catalog.Table(table);
        CheckJetColumns(catalog, catalog_table, foreign_keys, List);
        CheckJetIndexes(catalog, catalog_table, List);
        if (List.Count == count)
          List.Add("   - verified<br>");
        else
          List.Add(std::string("<br>") + kBlue + "&#160;&#160;&#160;&#160;*<i>" + table +
                   "</i> has differences *</font><br>");
      } catch (const EOvError& e) {
        List.AddLn(std::string(kRed) + "<b>&#160;&#160;** Error with <i>" + table + "</i></b>");
        List.AddLn(std::string("<i>") + e.what() + "</i></font>");
      }
    } else {
      try {
        AddJetTable(catalog, foreign_keys);
        catalog.Commit();
        List.AddLn(" <i>" + table + "</i> - added");
      } catch (const EOvError& e) {
        List.AddLn(std::string(kRed) + "<b>&#160;&#160;** Error Adding <i>" + table + "</i></b></font>");
        List.AddLn(std::string("<i>") + e.what() + "</i></font>");
      }
    }
    Zardoz_Progress(cdTable.RecNo(), total);
  }
  AddJetForeignKeys(catalog, foreign_keys);
}

void TdmDict::CheckJetColumns(TJetCatalog& Catalog, TCatalogTable& Table, std::vector<TForeignKeyInfo>& ForeignKeys,
                              TLst& List) {
  RefreshTable(cdField);
  for (cdField.First(); !cdField.Eof(); cdField.Next()) {
    const std::string name = cdField.FieldByName("FieldName").AsString();
    const size_t position = Find_Column_Position(Table, name);
    if (position == Table.Columns.size()) {
      AddJetColumn(Catalog, Table, ForeignKeys);
      List.AddLn(Format_Text("%s&#160;&#160;&#160;&#160;column '<i>%s</i>' added to table '<i>%s</i>'</font>", kBlue,
                             name, Table.Name));
      TCatalogColumn* added = Table.FindColumn(name);
      if (added && added->Nullable && cdField.FieldByName("IsRequired").AsBoolean()) {
        // Added allowing Nulls (the table has rows and the field no
        // default): the rows take the default, then the column refuses Nulls.
        Fill_Nulls(Catalog.Connection(), Table.Name, name);
        Catalog.ReplaceColumn(Table, Field_Catalog_Column(), Is_Key_Of(Catalog.Connection(), Table.Name, name));
      }
      continue;
    }
    Check_Jet_Column_Shape(Catalog, Table, position, List);
    Check_Jet_Column_Properties(Catalog, Table, position, List);
    Check_Jet_Keys(Catalog, Table, ForeignKeys, List);
  }
}

// Nulls of a column that is to refuse them take the field's default, or 0.
void TdmDict::Fill_Nulls(TDbConnection& Conn, const std::string& table, const std::string& column) {
  const std::string value = cdField.FieldByName("DefaultValue").AsString();
  const std::string quoted_table = Bracketed_dict_jet_check(table), quoted_column = Bracketed_dict_jet_check(column);
  Conn.Execute(PvrSupp->AdjustQueryString("UPDATE " + quoted_table + " SET " + quoted_column + " = :var WHERE " +
                                          quoted_column + " IS NULL"),
               {{"var", Default_Value_Of(cdField.FieldByName("ColType").AsString(), value.empty() ? "0" : value)}});
}

// Type, size and nullability. A wrong type or a column that allows Nulls
// against the dictionary is given its dictionary definition, and the field
// is then examined again, once.
void TdmDict::Check_Jet_Column_Shape(TJetCatalog& Catalog, TCatalogTable& Table, size_t Position, TLst& List) {
  TDbConnection& connection = Catalog.Connection();
  const std::string name = cdField.FieldByName("FieldName").AsString();
  const std::string type_name = cdField.FieldByName("ColType").AsString();
  const bool required = cdField.FieldByName("IsRequired").AsBoolean();
  const bool primary_key = Is_Key_Of(connection, Table.Name, name);
  const int size = static_cast<int>(cdField.FieldByName("Size").AsInteger());
  bool rebuilt = false;
  for (;;) {
    TCatalogColumn& column = Table.Columns[Position];
    const TAdoDataType expected = ColTypeAdo(type_name);
    if (column.Type != expected) {
      if (rebuilt) throw EDbError("The column " + column.Name + " keeps the wrong type after its repair");
      List.AddLn(Format_Text("%s&#160;&#160;* column '<i>%s</i>' is the wrong type, field should be <i>%s</i></font> ",
                             kBlue, column.Name, type_name));
      if (required) Fill_Nulls(connection, Table.Name, column.Name);
      Catalog.ReplaceColumn(Table, Field_Catalog_Column(), primary_key);
      rebuilt = true;
      continue;
    }
    if (expected == adVarWChar && column.DefinedSize != size) {
      List.AddLn(
          Format_Text("%s&#160;&#160;* column '<i>%s</i>' is the wrong size, field length should be %d, "
                      "instead it is %d </font>",
                      kBlue, column.Name, size, column.DefinedSize));
      bool change = column.DefinedSize < size;
      if (!change) {
        TMessageRequest question;
        question.kind = TMessageKind::Warning;
        question.title = "Warning";
        question.text = Format_Text(
            "Reducing the size of the field %s from %d to %d may result in some lost data, "
            "make this change?",
            name, column.DefinedSize, size);
        question.yes_no = true;
        question.default_answer = TMessageAnswer::No;
        change = Project_Question_Answer(question) == TMessageAnswer::Yes;
      }
      if (change) {
        // The embedded database keeps texts longer than their column's size,
        // so a smaller size loses nothing stored.
        connection.Execute(Format_Text("ALTER TABLE %s ALTER COLUMN %s TEXT( %d )", Bracketed_dict_jet_check(Table.Name),
                                        Bracketed_dict_jet_check(column.Name), size));
        column.DefinedSize = size;
      }
    }
    // A column that refuses Nulls against the dictionary (a field the
    // program has since made optional, as the stratigraphy depths) is given
    // its dictionary definition too: else every row that leaves it empty is
    // refused. Keys, auto numbers and Booleans refuse Nulls by their kind.
    if (!column.Nullable && !required && !primary_key && !column.AutoIncrement && expected != adBoolean) {
      if (rebuilt) throw EDbError("The column " + column.Name + " still refuses Nulls after its repair");
      List.AddLn(
          Format_Text("%s&#160;&#160;* column '<i>%s</i>' attribute: '<i>Required</i>' is incorrectly set to "
                      "[<i>True</i>]</font>",
                      kBlue, column.Name));
      Catalog.ReplaceColumn(Table, Field_Catalog_Column(), primary_key);
      rebuilt = true;
      continue;
    }
    if (column.Nullable && required) {
      if (rebuilt) throw EDbError("The column " + column.Name + " still allows Nulls after its repair");
      List.AddLn(
          Format_Text("%s&#160;&#160;* column '<i>%s</i>' attribute: '<i>Required</i>' is incorrectly set to "
                      "[<i>False</i>]</font>",
                      kBlue, column.Name));
      Fill_Nulls(connection, Table.Name, column.Name);
      Catalog.ReplaceColumn(Table, Field_Catalog_Column(), primary_key);
      rebuilt = true;
      continue;
    }
    return;
  }
}

// Column properties: the embedded database keeps no descriptions to
// compare; auto numbers are reported, defaults set.
void TdmDict::Check_Jet_Column_Properties(TJetCatalog& Catalog, TCatalogTable& Table, size_t Position, TLst& List) {
  TCatalogColumn& column = Table.Columns[Position];
  const bool auto_number = cdField.FieldByName("IsAutoInc").AsBoolean();
  if (auto_number != column.AutoIncrement)
    Report_Column_Property(List, column.Name, "AutoIncrement", column.AutoIncrement ? "True" : "False");
  if (auto_number || cdField.FieldByName("DefaultValue").IsNull()) return;
  const std::string wanted = cdField.FieldByName("DefaultValue").AsString();
  std::string present = column.HasDefault ? column.Default : std::string();
  present.erase(std::remove(present.begin(), present.end(), '"'), present.end());
  const bool differs = column.Type == adBoolean ? Text_Is_True(present) != Text_Is_True(wanted) : present != wanted;
  if (!differs) return;
  Report_Column_Property(List, column.Name, "Default", present);
  TCatalogColumn replacement = column;
  replacement.HasDefault = true;
  replacement.Default = column.Type == adBoolean ? (Text_Is_True(wanted) ? "-1" : "0") : wanted;
  Catalog.ReplaceColumn(Table, replacement, Is_Key_Of(Catalog.Connection(), Table.Name, column.Name));
}

void TdmDict::Check_Jet_Keys(TJetCatalog& Catalog, TCatalogTable& Table, std::vector<TForeignKeyInfo>& ForeignKeys,
                             TLst& List) {
  TDbConnection& connection = Catalog.Connection();
  const std::string name = cdField.FieldByName("FieldName").AsString();
  if (cdField.FieldByName("IsPrimaryKey").AsBoolean()) {
    const std::vector<std::string> key = connection.PrimaryKey(Table.Name);
    if (!key.empty() && key.front() != name) {
      List.AddLn(
          Format_Text("%s&#160;&#160;**column '<i>%s</i>' should be the Primary Key for table '<i>%s</i>', "
                      "instead it is '<i>%s</i>'**</font>",
                      kBlue, name, Table.Name, key.front()));
      // Names of the embedded database ignore case: a key on the same
      // column spelt otherwise is already the key of this field.
      if (!Sql_Same_Name(key.front(), name)) {
        TTableRebuild rebuild(connection, Table.Name);
        rebuild.Drop_Primary_Key();
        rebuild.Add_Constraint("CONSTRAINT " + connection.Quote_Name("PrimaryKey") + " PRIMARY KEY (" +
                               connection.Quote_Name(name) + ")");
        rebuild.Run();
      }
    } else if (key.empty()) {
      Catalog.AppendKey(Table, {"PrimaryKey", adKeyPrimary, {}, {*Table.FindColumn(name)}});
      List.AddLn(Format_Text("&#160;&#160;&#160;&#160;Primary Key index on '<i>%s</i>' added to table '<i>%s</i>'",
                             name, Table.Name));
    }
  }
  if (!cdField.FieldByName("IsForeignKey").AsBoolean()) return;
  // The database keeps no names of its foreign keys, so a key is also known
  // by its column.
  std::string related_table, related_column;
  Resolve_Foreign_Key(related_table, related_column);
  const std::string key_name = "fk_" + related_table + Table.Name;
  const TCatalogKey* found = nullptr;
  for (const TCatalogKey& key : Table.Keys) {
    if (key.Type != adKeyForeign || key.Columns.empty()) continue;
    if (Sql_Same_Name(key.Name, key_name) || (key.Name.empty() && Sql_Same_Name(key.Columns[0].Name, name))) {
      found = &key;
      break;
    }
  }
  if (!found) {
    const int size =
        cdField.FieldByName("IsFixed").AsBoolean() ? 0 : static_cast<int>(cdField.FieldByName("Size").AsInteger());
    ForeignKeys.push_back(
        {Table.Name, name, ColTypeAdo(cdField.FieldByName("ColType").AsString()), size, related_table, related_column});
  } else if (!Sql_Same_Name(found->RelatedTable, related_table)) {
    List.AddLn(
        Format_Text("%s&#160;&#160;**column '<i>%s</i>' should be a Foreign Key for table '<i>%s</i>' into "
                    "'<i>%s</i>', instead it is to '<i>%s</i>'**</font>",
                    kBlue, name, Table.Name, related_table, found->RelatedTable));
  } else if (!Sql_Same_Name(found->Columns[0].RelatedColumn, related_column)) {
    List.AddLn(
        Format_Text("%s&#160;&#160;**column '<i>%s</i>' should be a Foreign Key for table '<i>%s</i>' into "
                    "'<i>%s.%s</i>', instead it is to '<i>%s</i>'**</font>",
                    kBlue, name, Table.Name, related_table, related_column, found->Columns[0].RelatedColumn));
  }
}

void TdmDict::CheckJetIndexes(TJetCatalog& Catalog, TCatalogTable& Table, TLst& List) {
  RefreshTable(cdIndex);
  for (cdIndex.First(); !cdIndex.Eof(); cdIndex.Next()) {
    if (cdIndex.FieldByName("IsPrimary").AsBoolean()) continue;
    const std::string name = cdIndex.FieldByName("IndexName").AsString();
    size_t position = Table.Indexes.size();
    for (size_t i = 0; i < Table.Indexes.size() && position == Table.Indexes.size(); ++i)
      if (Sql_Same_Name(Table.Indexes[i].Name, name)) position = i;
    if (position == Table.Indexes.size()) {
      AddJetIndex(Catalog, Table);
      List.AddLn(Format_Text("&#160;&#160;&#160;&#160;index '<i>%s</i>' added to table '<i>%s</i>'", name, Table.Name));
      continue;
    }
    const bool unique = cdIndex.FieldByName("IsUnique").AsBoolean();
    if (Table.Indexes[position].Unique != unique)
      List.AddLn(unique
                     ? Format_Text("%s&#160;&#160;* index '<i>%s</i>' should be an unique index, but is not. </font>",
                                   kRed, name)
                     : Format_Text("%s&#160;&#160;* index '<i>%s</i>' should not be an unique index, but it is. "
                                   "</font>",
                                   kRed, name));
    // The embedded database keeps no null rule with its indexes, so there
    // is none to compare.
    CheckJetIndexColumns(Catalog, Table, position, List);
  }
}

void TdmDict::CheckJetIndexColumns(TJetCatalog& Catalog, TCatalogTable& Table, size_t Position, TLst& List) {
  RefreshTable(cdIndexField);
  const TCatalogIndex& index = Table.Indexes[Position];
  bool differ = false;
  size_t k = 0;
  for (cdIndexField.First();; cdIndexField.Next(), ++k) {
    if (cdIndexField.Eof()) {
      differ = index.Columns.size() > k;
      break;
    }
    const std::string field = cdIndexField.FieldByName("Field").AsString();
    if (k >= index.Columns.size() || !Sql_Same_Name(index.Columns[k].Name, field)) {
      differ = true;
      break;
    }
    const bool ascending = cdIndexField.FieldByName("IsAscending").AsBoolean();
    const bool descending_column = index.Columns[k].SortOrder == adSortDescending;
    if (ascending == descending_column)
      List.AddLn(Format_Text("%s&#160;&#160;**the index field '<i>%s.%s</i>' should be indexed %s.</font>", kRed,
                             index.Name, index.Columns[k].Name, ascending ? "ascending" : "descending"));
  }
  if (!differ) return;
  List.AddLn(Format_Text("%s&#160;&#160;**the index '<i>%s</i>' should be indexed on [<i>%s</i>]</font>", kBlue,
                         index.Name, Comma_Text(fIndexFields)));
  Catalog.DeleteIndex(Table, Position);
  AddJetIndex(Catalog, Table);
}
