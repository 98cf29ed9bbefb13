// Comparing a project database with the dictionary and bringing it in line.
// The embedded database is repaired through its catalogue at once
// (dict_jet_check.cpp); the server gets every repair as a statement of one
// script, run in one transaction at the end or offered to the user.

#include <algorithm>
#include <exception>

#include "core/format_text.h"
#include "core/html_message.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "core/db/db_connection.h"
#include "core/db/sql_tokens.h"
#include "database/project_questions.h"

// Walks the dictionary's tables and compares each with the connected database, noting differences
// as lines in a list. For the server, the methods below also append repairs, as statements closed
// by "|", to the strings held here, and nothing in the database changes until Check_Server_Db
// joins them. They read the current rows of cdTable, cdField and cdIndex, so a helper works only
// while the cursor of its caller stands on the item being checked. They also use PvrSupp, which
// CheckDb creates before the comparison and releases after it.
struct TdmDict::TCheck {
  TDbConnection& connection;
  TLst& list;
  std::string script;        // the main script
  std::string foreign_keys;  // foreign-key statements, appended last
  std::string fill;          // filling new foreign-key columns, before them
  std::vector<std::string> tables;
};

namespace {

// Gives an iterator rather than a flag so that the caller can erase the entry; end() means no such
// name.
std::vector<std::string>::iterator Find_Name(std::vector<std::string>& names, const std::string& name) {
  return std::find_if(names.begin(), names.end(), [&](const std::string& n) { return Sql_Same_Name(n, name); });
}

// The pointer leads into the caller's vector, so it is good only while that vector lives
// unchanged; null means the table lacks the column.
const TDbColumnInfo* Find_Column(const std::vector<TDbColumnInfo>& columns, const std::string& name) {
  for (const TDbColumnInfo& column : columns)
    if (Sql_Same_Name(column.Name, name)) return &column;
  return nullptr;
}

// Only an explicit Yes allows the reduction; No is the default answer.
bool Ask_Reduce(const std::string& text) {
  TMessageRequest question;
  question.kind = TMessageKind::Warning;
  question.title = "Warning";
  question.text = text;
  question.yes_no = true;
  question.default_answer = TMessageAnswer::No;
  return Project_Question_Answer(question) == TMessageAnswer::Yes;
}

}  // namespace

// With a null sList the lines go to a list made here, which lives only for this call. An exception
// from the check still reaches the caller, but only after the provider helper is released and the
// lines are logged.
void TdmDict::CheckDb(TDbConnection& Conn, TLst* sList) {
  std::unique_ptr<TLst> own;
  if (!sList) own = std::make_unique<TLst>();
  TLst& list = sList ? *sList : *own;
  Zardoz_Show_Line("Checking database structure ");
  // Both branches depend on this object: the server checks quote names through it, and the
  // embedded check adjusts its UPDATE statements with it. It must therefore exist before either
  // starts.
  PvrSupp = std::make_unique<TProviderSupp>();
  PvrSupp->CheckProvider(Conn);
  std::exception_ptr failure;
  try {
    if (PvrSupp->ProviderType() == ptAccess) {
      CheckJetDb(Conn, list);
    } else {
      // Without a stored setting the script is executed; when the setting is false, the finished
      // script is handed to ReportScript instead.
      PvrSupp->ExecuteScripts = GetVarBool("GENERAL", "EXECUTE_SCRIPTS", true);
      TCheck check{Conn, list, {}, {}, {}, {}};
      Check_Server_Db(Conn, check);
    }
  } catch (...) {
    // Held back rather than passed on at once, so that the release and the logging below also
    // happen after a failure.
    failure = std::current_exception();
  }
  PvrSupp.reset();
  // A list that keeps its lines has them joined into one log entry. The progress display is closed
  // here only when the list was made by this call and keeps no lines; otherwise it is left open.
  if (list.Lst) {
    std::string text;
    for (const std::string& line : *list.Lst) text += line + "\r\n";
    Zardoz_Log_Line(text);
  } else if (own) {
    own.reset();
    Zardoz_Close();
  }
  if (failure) std::rethrow_exception(failure);
}

// ---------------------------------------------------------------- the server

void TdmDict::Check_Server_Db(TDbConnection& Conn, TCheck& check) {
  check.script.reserve(1000);
  check.foreign_keys.reserve(250);
  // Read once, before the walk. The script runs only at the end, so this copy must be adjusted by
  // hand when a table is scheduled for dropping.
  check.tables = Conn.TableNames();
  std::exception_ptr failure;
  try {
    check.list.AddLn("<b>Tables Validated</b>");
    if (!cdTable.Active()) cdTable.Open();
    cdTable.First();
    const int total = cdTable.RecordCount();
    Zardoz_Progress(0, total);
    // The cursor moves on only at the bottom of the loop, so a "continue" visits the same
    // dictionary row again.
    while (!cdTable.Eof()) {
      const std::string table = cdTable.FieldByName("TableName").AsString();
      const auto found = Find_Name(check.tables, table);
      if (found != check.tables.end()) {
        check.list.LstAddLn();
        check.list.Add("<i>" + table + "</i>");
        // Any line the column or index check adds raises the count, so an unchanged count
        // afterwards is what makes the table "verified". A check that finds a difference must
        // therefore write a line, or the table passes as correct.
        const int count = check.list.Count;
        // False means that the DROP is already in the script. With the name erased, the second
        // pass over this row takes the branch for absent tables, so the creation lands behind the
        // DROP; if the name stayed, the row would be dropped again without end.
        if (!CheckSQLColumns(check, table)) {
          // Dropped: the same row again makes it anew.
          check.tables.erase(Find_Name(check.tables, table));
          continue;
        }
        CheckSQLIndexes(check, table);
        if (check.list.Count == count)
          check.list.Add("   - verified<br>");
        else
          check.list.Add("<br><font color=\"blue\">&#160;&#160;&#160;&#160;*<i>" + table +
                         "</i> has differences *</font><br>");
      } else {
        // Foreign keys are collected apart because a new table may refer to one that is created
        // further down the script.
        SQLTableScript(check.script, check.foreign_keys);
        check.list.AddLn("  <i>" + table + "</i> - added");
      }
      cdTable.Next();
      Zardoz_Progress(cdTable.RecNo(), total);
    }
  } catch (...) {
    // A failure ends the walk, but the repairs collected until then are still run or reported
    // below before it is rethrown.
    failure = std::current_exception();
  }
  check.list.Add("");
  check.list.Add("");
  // The order matters: tables and columns come first, then the values for new foreign-key columns,
  // and last the constraints, which the server accepts only when the stored values already match
  // rows of the related table.
  check.script += check.fill + check.foreign_keys;
  if (check.script.size() > 1) {
    if (PvrSupp->ExecuteScripts)
      ExecuteDDLScript(Conn, check.script);
    else
      ReportScript(check.script);
  }
  if (failure) std::rethrow_exception(failure);
}

// Returns false only when the whole table is to be dropped and made anew, true in every other
// case, whether or not differences were found. The columns are read once, so repairs put into the
// script do not show up in later comparisons of the same run.
bool TdmDict::CheckSQLColumns(TCheck& check, const std::string& T) {
  TProviderSupp& supp = *PvrSupp;
  RefreshTable(cdField);
  const std::vector<TDbColumnInfo> columns = check.connection.Columns(T);
  // A WellPick table with a single column is not repaired field by field; it is replaced as a
  // whole.
  if (Sql_Same_Name(T, "WellPick") && columns.size() == 1) {
    DropSQLTable(check, T);
    return false;
  }
  std::vector<TForeignKeyInfo> foreign_keys;
  for (cdField.First(); !cdField.Eof(); cdField.Next()) {
    const std::string name = cdField.FieldByName("FieldName").AsString();
    const std::string type_name = cdField.FieldByName("ColType").AsString();
    const TDbFieldType expected = ColTypeFt(type_name);
    const bool required = cdField.FieldByName("IsRequired").AsBoolean();
    const int size = static_cast<int>(cdField.FieldByName("Size").AsInteger());
    const TDbColumnInfo* column = Find_Column(columns, name);
    bool added = false;
    if (column) {
      if (column->FieldType != expected) {
        check.list.AddLn(Format_Text("  * column '%s' is the wrong type, field should be %s (%s).", name,
                                     Db_Field_Type_Name(expected), Db_Field_Type_Name(column->FieldType)));
        RebuildSQLColumn(check, T, name);
        // The rebuild applies the field's full definition, so size and nullability need no
        // statement of their own. The foreign key of this field is not compared in this run
        // either.
        continue;
      }
      // Size counts for text columns only. From 40 to 60 the first condition holds and no question
      // is asked; from 60 to 40 the user decides, and after a No the difference stays listed but
      // the column is not altered.
      if (expected == TDbFieldType::ftString && column->Size != size) {
        check.list.AddLn(Format_Text("  * column '%s' is the wrong size, field length should be %d (%d). ", name, size,
                                     column->Size));
        if (size > column->Size ||
            Ask_Reduce(Format_Text("Reducing the size of the field %s from %d to %d may result in some lost data, "
                                   "add this change?",
                                   name, column->Size, size)))
          check.script +=
              Format_Text("ALTER TABLE %s ALTER COLUMN %s |", supp.QuotedIdentifier(T), SQLColumnDef(false));
      }
      // Equal flags are the mismatch. Both true: the column allows Nulls although the field is
      // required. Both false: it refuses Nulls although the field is optional.
      if (column->Nullable == required) {
        if (required) {
          check.list.AddLn(Format_Text("  * column '%s' should be marked as required. ", name));
          RebuildSQLColumn(check, T, name);
          continue;
        }
        check.list.AddLn(Format_Text("  * column '%s' should *not* be marked as required. ", name));
        // Left as it is, the column refuses every row that leaves it empty
        // (the stratigraphy depths the program made optional): it takes its
        // dictionary definition. Keys, auto numbers and Booleans refuse
        // Nulls by their kind.
        if (type_name != "Boolean" && !cdField.FieldByName("IsPrimaryKey").AsBoolean() &&
            !cdField.FieldByName("IsAutoInc").AsBoolean())
          check.script +=
              Format_Text("ALTER TABLE %s ALTER COLUMN %s |", supp.QuotedIdentifier(T), SQLColumnDef(false));
      }
    } else {
      check.list.AddLn(Format_Text("  * column '%s' is the missing.", name));
      // A new foreign-key column gets its values and its NOT NULL only later, from the statements
      // of FillNewForeignKeyColumn.
      check.script += Format_Text("ALTER TABLE %s ADD %s |", supp.QuotedIdentifier(T),
                                  SQLColumnDef(cdField.FieldByName("IsForeignKey").AsBoolean()));
      added = true;
    }
    if (cdField.FieldByName("IsForeignKey").AsBoolean()) {
      TForeignKeyInfo info;
      info.TableName = T;
      info.ColumnName = name;
      info.ColumnType = ColTypeAdo(type_name);
      info.ColumnSize = size;
      // Works from the field cdField stands on, so it has to be called inside this loop; the
      // collected entries can then be compared after the cursor has moved on.
      Resolve_Foreign_Key(info.RelatedTable, info.RelatedColumn);
      foreign_keys.push_back(info);
      // Only a column added in this run is filled; an existing one keeps its values.
      if (added) FillNewForeignKeyColumn(check, info);
    }
  }
  if (!foreign_keys.empty()) CheckSQLForeignKeys(check, T, foreign_keys);
  return true;
}

// The server changes a column's type in place: every value is converted in
// one statement, which fails, and with it the whole script, when a value
// does not convert, so nothing is lost. A column that must refuse Nulls
// first has its Nulls filled with the field's default, or 0.
void TdmDict::RebuildSQLColumn(TCheck& check, const std::string& T, const std::string& C) {
  TProviderSupp& supp = *PvrSupp;
  const std::string table = supp.QuotedIdentifier(T);
  const std::string column = supp.QuotedIdentifier(C);
  // Booleans count as refusing Nulls even when the dictionary does not mark them as required.
  const bool not_null =
      cdField.FieldByName("IsRequired").AsBoolean() || cdField.FieldByName("ColType").AsString() == "Boolean";
  if (not_null) {
    std::string value = cdField.FieldByName("DefaultValue").AsString();
    if (value.empty()) value = "0";
    // This must precede the ALTER, which the server refuses while Nulls remain. A required field
    // without a default has its Nulls set to the text 0, which the server converts to the column's
    // type.
    check.script +=
        Format_Text("UPDATE %s SET %s = %s WHERE %s IS NULL |", table, column, Sql_Quote_Text(value), column);
  }
  check.script += Format_Text("ALTER TABLE %s ALTER COLUMN %s |", table, SQLColumnDef(false));
}

// Existing rows need a valid reference before the column can refuse Nulls. A row of defaults is
// inserted into the related table first, since with an empty table the subquery would yield Null
// and the ALTER would fail. The UPDATE needs no WHERE because the column is new and holds nothing
// worth keeping.
void TdmDict::FillNewForeignKeyColumn(TCheck& check, const TForeignKeyInfo& ForeignKey) {
  if (check.fill.empty()) check.fill.reserve(500);
  const TProviderSupp& supp = *PvrSupp;
  const std::string table = supp.QuotedIdentifier(ForeignKey.TableName);
  const std::string column = supp.QuotedIdentifier(ForeignKey.ColumnName);
  const std::string related_table = supp.QuotedIdentifier(ForeignKey.RelatedTable);
  check.fill += Format_Text("INSERT INTO %s DEFAULT VALUES |", related_table);
  check.fill += Format_Text("UPDATE %s SET %s = (SELECT TOP 1 %s FROM %s ) |", table, column,
                            supp.QuotedIdentifier(ForeignKey.RelatedColumn), related_table);
  check.fill += Format_Text("ALTER TABLE %s ALTER COLUMN %s INT NOT NULL  |", table, column);
}

// Adds a constraint for each field that has no key to its related table. A key that reaches the
// right table but another column is only listed, not replaced.
void TdmDict::CheckSQLForeignKeys(TCheck& check, const std::string& T,
                                  const std::vector<TForeignKeyInfo>& ForeignKeys) {
  TProviderSupp& supp = *PvrSupp;
  const std::vector<TDbForeignKeyInfo> rows = check.connection.ForeignKeys(T);
  // Numbering continues after the existing keys: if table Well has two, the next constraints are
  // named Well_FK02 and Well_FK03.
  int n = static_cast<int>(rows.size());
  for (const TForeignKeyInfo& key : ForeignKeys) {
    // A key of the column to the related table is this field's key; a
    // second field with a key to the same table has its own.
    bool found = false;
    for (const TDbForeignKeyInfo& row : rows) {
      // Both the related table and the column must match, so a key from this column into another
      // table does not count as found.
      if (!Sql_Same_Name(row.RelatedTable, key.RelatedTable) || !Sql_Same_Name(row.Column, key.ColumnName)) continue;
      found = true;
      if (!Sql_Same_Name(row.RelatedColumn, key.RelatedColumn))
        check.list.Add(
            Format_Text("  **column '%s' should be a Foreign Key for table '%s' into '%s.%s', instead it is "
                        "to '%s'**",
                        key.ColumnName, T, key.RelatedTable, key.RelatedColumn, row.RelatedColumn));
    }
    if (found) continue;
    check.list.Add(
        Format_Text("  ** Foreign Key constraint on table '%s' is missing, column '%s' should reference "
                    "'%s.%s' **",
                    T, key.ColumnName, key.RelatedTable, key.RelatedColumn));
    // Every name quoted: a blank or a quote in a table name would otherwise
    // break the statement, and with it the whole script of the check.
    check.foreign_keys += Format_Text("ALTER TABLE %s ADD CONSTRAINT %s FOREIGN KEY( %s ) REFERENCES %s ( %s )|",
                                      supp.QuotedIdentifier(T), supp.QuotedIdentifier(Format_Text("%s_FK%.2d", T, n)),
                                      supp.QuotedIdentifier(key.ColumnName), supp.QuotedIdentifier(key.RelatedTable),
                                      supp.QuotedIdentifier(key.RelatedColumn));
    ++n;
  }
}

// Missing indexes and a missing primary key are added through the script; wrong uniqueness,
// columns or direction are only listed.
void TdmDict::CheckSQLIndexes(TCheck& check, const std::string& T) {
  TProviderSupp& supp = *PvrSupp;
  const std::vector<TDbIndexInfo> indexes = check.connection.Indexes(T);
  RefreshTable(cdIndex);
  for (cdIndex.First(); !cdIndex.Eof(); cdIndex.Next()) {
    const std::string name = cdIndex.FieldByName("IndexName").AsString();
    if (cdIndex.FieldByName("IsPrimary").AsBoolean()) {
      RefreshTable(cdIndexField);
      // The primary key is built and looked for by the first field of its dictionary index alone.
      const std::string first = cdIndexField.IsEmpty() ? std::string() : cdIndexField.FieldByName("Field").AsString();
      const std::string add_key =
          Format_Text("ALTER TABLE %s ADD CONSTRAINT %s PRIMARY KEY ( %s ) |", supp.QuotedIdentifier(T),
                      supp.QuotedIdentifier(T + "_PK"), supp.QuotedIdentifier(first));
      // A table without any index gets its key and its other indexes in one go; returning here
      // keeps the rest of the walk from scripting the same indexes again.
      if (indexes.empty()) {
        check.list.AddLn(Format_Text("    indexes for table '%s' are missing.", T));
        check.script += add_key;
        SQLIndexesScript(check.script);
        return;
      }
      // The key's name plays no part: a primary index that contains the field, at whatever
      // position, is enough.
      bool keyed = false;
      for (const TDbIndexInfo& index : indexes)
        for (const TDbIndexField& field : index.Fields)
          keyed = keyed || (index.Primary && Sql_Same_Name(field.Name, first));
      if (!keyed) {
        check.list.AddLn(Format_Text("    Primary key index/constraint for table '%s' is missing.", T));
        check.script += add_key;
      }
      continue;
    }
    // The vector's size stands for "not found", and the loop stops at the first match.
    size_t found = indexes.size();
    for (size_t i = 0; i < indexes.size() && found == indexes.size(); ++i)
      if (Sql_Same_Name(indexes[i].Name, name)) found = i;
    if (found == indexes.size()) {
      SQLIndexScript(check.script);
      check.list.AddLn(Format_Text("    index '%s' added to table '%s'", name, T));
      continue;
    }
    const bool unique = cdIndex.FieldByName("IsUnique").AsBoolean();
    if (indexes[found].Unique != unique)
      check.list.AddLn(unique ? Format_Text("  * index '%s' should be an unique index, but is not. ", name)
                              : Format_Text("  * index '%s' should not be an unique index, but it is. ", name));
    CheckSQLIndexColumns(check, indexes, found);
  }
}

// Compares the two field lists pair by pair, so the same columns in another order count as a
// difference. The first wrong name ends the comparison, since directions of columns that do not
// correspond would say nothing.
void TdmDict::CheckSQLIndexColumns(TCheck& check, const std::vector<TDbIndexInfo>& indexes, size_t found) {
  const TDbIndexInfo& index = indexes[found];
  const std::string name = cdIndex.FieldByName("IndexName").AsString();
  RefreshTable(cdIndexField);
  std::string comma_text;
  for (const std::string& field : fIndexFields) comma_text += (comma_text.empty() ? "" : ",") + field;
  const std::string differs = Format_Text("  **the index '%s' should be indexed on [%s]", name, comma_text);
  size_t pairs = 0;
  for (cdIndexField.First(); !cdIndexField.Eof() && pairs < index.Fields.size(); cdIndexField.Next(), ++pairs) {
    const std::string field = cdIndexField.FieldByName("Field").AsString();
    const TDbIndexField& column = index.Fields[pairs];
    if (!Sql_Same_Name(column.Name, field)) {
      check.list.AddLn(differs);
      return;
    }
    const bool ascending = cdIndexField.FieldByName("IsAscending").AsBoolean();
    // The flags have opposite meanings, so equal values are the mismatch: both true means the
    // dictionary wants ascending and the index is descending.
    if (ascending == column.Descending)
      check.list.AddLn(Format_Text("  **the index field '%s.%s' should be indexed %s.", name, field,
                                   ascending ? "ascending" : "descending"));
  }
  // The walk also ends when the index runs out of columns: with three dictionary fields and two
  // index columns, pairs is 2 against 3 and the difference is listed.
  if (pairs != static_cast<size_t>(cdIndexField.RecordCount())) check.list.AddLn(differs);
}

// Only writes statements; the table exists until the script runs. Its own foreign keys are dropped
// before it, except those without a name, which DROP CONSTRAINT could not address.
void TdmDict::DropSQLTable(TCheck& check, const std::string& T) {
  const std::string table = PvrSupp->QuotedIdentifier(T);
  for (const TDbForeignKeyInfo& key : check.connection.ForeignKeys(T))
    if (!key.Name.empty())
      check.script +=
          Format_Text("ALTER TABLE %s DROP CONSTRAINT %s |", table, PvrSupp->QuotedIdentifier(key.Name)) + "\r\n";
  check.script += Format_Text("DROP TABLE %s |", table) + "\r\n";
}
