/*
 * Turns table descriptions held in memory into bracket-dialect SQL and runs it on a borrowed
 * connection. New tables collect columns, keys and indexes until Commit, which takes their SQL
 * from Table_Statements. For a table whose Exists flag is set, the same Append calls execute at
 * once and then update the description. Table reads a database table on first request and keeps it
 * in m_tables, so later lookups see that kept description, not the database.
 */
#include "database/jet_catalog.h"

#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"

namespace {

// A name between brackets ends at its first closing bracket: one that holds
// a bracket would end the identifier early and change what the statement
// does, so it is refused before any SQL is built from it.
std::string Bracketed_jet_catalog(const std::string& name) {
  if (name.find_first_of("[]") != std::string::npos)
    throw EDbError("Invalid table, column or index name \"" + name + "\"");
  return "[" + name + "]";
}

bool Is_Text_Type(TAdoDataType type) { return type == adVarWChar || type == adLongVarWChar; }

// A lone quote mark has equal front and back, so the length test is what keeps it from passing as
// a complete literal.
bool Is_Quoted(const std::string& text) {
  return text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front();
}

// A default as SQL: text columns take a text literal (quoted unless it is
// already), Booleans their -1/0, other columns the expression as written.
std::string Default_Sql(const TCatalogColumn& column) {
  if (Is_Text_Type(column.Type)) return Is_Quoted(column.Default) ? column.Default : Sql_Quote_Text(column.Default);
  if (column.Type == adBoolean) return column.Default;
  // The expression goes in parentheses: a default of 0 on a LONG column becomes DEFAULT (0).
  return "(" + column.Default + ")";
}

// Example: a text column Code of size 10 that is not nullable gives [Code] TEXT(10) NOT NULL.
std::string Column_Definition(const TCatalogColumn& column) {
  std::string text = Bracketed_jet_catalog(column.Name) + " " + Catalog_Column_Type(column);
  if (!column.Nullable) text += " NOT NULL";
  // HasDefault decides, not the text, so an empty text default is still written. An auto-number
  // column takes its values from the counter, so its default is left out.
  if (column.HasDefault && !column.AutoIncrement) text += " DEFAULT " + Default_Sql(column);
  return text;
}

// With related set, the list names the referenced columns instead of the local ones. Both sides of
// a foreign key come from the same vector, so they pair up by position.
std::string Name_List(const std::vector<TCatalogColumn>& columns, bool related, bool with_order) {
  std::string text;
  for (const TCatalogColumn& column : columns) {
    if (!text.empty()) text += ", ";
    text += Bracketed_jet_catalog(related ? column.RelatedColumn : column.Name);
    if (with_order) text += column.SortOrder == adSortDescending ? " DESC" : " ASC";
  }
  return text;
}

// The clause fits both places that use it: inside CREATE TABLE and after ALTER TABLE ... ADD.
std::string Key_Clause(const TCatalogKey& key) {
  std::string text = "CONSTRAINT " + Bracketed_jet_catalog(key.Name);
  switch (key.Type) {
    case adKeyPrimary:
      return text + " PRIMARY KEY (" + Name_List(key.Columns, false, false) + ")";
    case adKeyUnique:
      return text + " UNIQUE (" + Name_List(key.Columns, false, false) + ")";
    case adKeyForeign:
      return text + " FOREIGN KEY (" + Name_List(key.Columns, false, false) + ") REFERENCES " +
             Bracketed_jet_catalog(key.RelatedTable) + " (" + Name_List(key.Columns, true, false) + ")";
  }
  return text;
}

// WITH PRIMARY arises when a primary index is appended to an existing table. For a new table,
// Table_Statements handles primary indexes itself and passes just the others here.
std::string Index_Statement(const std::string& table, const TCatalogIndex& index) {
  return std::string("CREATE ") + (index.Unique ? "UNIQUE " : "") + "INDEX " + Bracketed_jet_catalog(index.Name) + " ON " +
         Bracketed_jet_catalog(table) + " (" + Name_List(index.Columns, false, true) + ")" +
         (index.PrimaryKey ? " WITH PRIMARY" : "");
}

// Several field types share one catalogue type, so a BCD column reads back as adDouble. An unknown
// type becomes adEmpty: such a column can be loaded, but Catalog_Column_Type throws when it has to
// be written.
TAdoDataType Ado_Type_Of(TDbFieldType type) {
  switch (type) {
    case TDbFieldType::ftString:
      return adVarWChar;
    case TDbFieldType::ftInteger:
      return adInteger;
    case TDbFieldType::ftBoolean:
      return adBoolean;
    case TDbFieldType::ftFloat:
    case TDbFieldType::ftBCD:
      return adDouble;
    case TDbFieldType::ftDateTime:
      return adDate;
    case TDbFieldType::ftBlob:
      return adLongVarBinary;
    case TDbFieldType::ftMemo:
    case TDbFieldType::ftWideMemo:
      return adLongVarWChar;
    case TDbFieldType::ftUnknown:
      break;
  }
  return adEmpty;
}

// Description, Increment, Seed and the key and index members keep their defaults, as they are not
// filled from the database.
TCatalogColumn Column_Of(const TDbColumnInfo& info) {
  TCatalogColumn column;
  column.Name = info.Name;
  column.Type = Ado_Type_Of(info.FieldType);
  column.DefinedSize = info.Size;
  column.Nullable = info.Nullable;
  column.AutoIncrement = info.AutoIncrement;
  column.HasDefault = info.HasDefault;
  column.Default = info.Default;
  return column;
}

}  // namespace

std::string Catalog_Column_Type(const TCatalogColumn& column) {
  switch (column.Type) {
    case adInteger:
      return column.AutoIncrement ? "COUNTER" : "LONG";
    case adDouble:
      return "DOUBLE";
    case adDate:
      return "DATETIME";
    case adBoolean:
      return "YESNO";
    case adVarWChar:
      // A size of 50 gives TEXT(50); 0 or a negative size gives TEXT(255).
      return "TEXT(" + std::to_string(column.DefinedSize > 0 ? column.DefinedSize : 255) + ")";
    case adLongVarWChar:
      return "MEMO";
    case adLongVarBinary:
      return "LONGBINARY";
    case adEmpty:
      break;
  }
  throw EDbError("The column " + column.Name + " has no type");
}

// The pointer leads into Columns, so adding a column to the table can invalidate it.
TCatalogColumn* TCatalogTable::FindColumn(const std::string& name) {
  for (TCatalogColumn& column : Columns)
    if (Sql_Same_Name(column.Name, name)) return &column;
  return nullptr;
}

TJetCatalog::TJetCatalog(TDbConnection& connection) : m_connection(connection) {}

TJetCatalog::~TJetCatalog() = default;

TCatalogTable& TJetCatalog::AppendTable(const std::string& name) {
  for (const auto& table : m_tables)
    if (Sql_Same_Name(table->Name, name)) throw EDbError("The table " + name + " already exists");
  // The loop above finds tables appended but not yet committed; this check finds those in the
  // database that the catalogue has not loaded.
  if (m_connection.TableExists(name)) throw EDbError("The table " + name + " already exists");
  // Each table has its own allocation, so references handed out earlier stay valid when m_tables
  // grows.
  m_tables.push_back(std::make_unique<TCatalogTable>());
  m_tables.back()->Name = name;
  return *m_tables.back();
}

TCatalogTable& TJetCatalog::Table(const std::string& name) {
  for (const auto& table : m_tables)
    if (Sql_Same_Name(table->Name, name)) return *table;
  if (!m_connection.TableExists(name)) throw EDbError("The table " + name + " does not exist");
  auto table = std::make_unique<TCatalogTable>();
  table->Name = name;
  // From here on, changes to this table are executed at once and Commit passes it by.
  table->Exists = true;
  for (const TDbColumnInfo& info : m_connection.Columns(name)) table->Columns.push_back(Column_Of(info));
  for (const TDbIndexInfo& info : m_connection.Indexes(name)) {
    TCatalogIndex index;
    index.Name = info.Name;
    index.PrimaryKey = info.Primary;
    index.Unique = info.Unique;
    for (const TDbIndexField& field : info.Fields) {
      TCatalogColumn column;
      column.Name = field.Name;
      column.SortOrder = field.Descending ? adSortDescending : adSortAscending;
      index.Columns.push_back(column);
    }
    table->Indexes.push_back(index);
  }
  // Each foreign key record becomes a key of its own with a single column pair.
  for (const TDbForeignKeyInfo& info : m_connection.ForeignKeys(name)) {
    TCatalogKey key;
    key.Name = info.Name;
    key.Type = adKeyForeign;
    key.RelatedTable = info.RelatedTable;
    TCatalogColumn column;
    column.Name = info.Column;
    column.RelatedColumn = info.RelatedColumn;
    key.Columns.push_back(column);
    table->Keys.push_back(key);
  }
  // The table joins the catalogue after everything has been read, so an exception during loading
  // leaves no half-filled entry for later lookups to find.
  m_tables.push_back(std::move(table));
  return *m_tables.back();
}

// The statement runs before the description changes. If the database refuses the column, the
// exception leaves the catalogue without it; AppendIndex and AppendKey keep the same order.
void TJetCatalog::AppendColumn(TCatalogTable& table, const TCatalogColumn& column) {
  if (table.FindColumn(column.Name)) throw EDbError("The column " + column.Name + " already exists in " + table.Name);
  if (table.Exists)
    m_connection.Execute("ALTER TABLE " + Bracketed_jet_catalog(table.Name) + " ADD COLUMN " + Column_Definition(column));
  table.Columns.push_back(column);
}

void TJetCatalog::AppendIndex(TCatalogTable& table, const TCatalogIndex& index) {
  if (table.Exists) m_connection.Execute(Index_Statement(table.Name, index));
  table.Indexes.push_back(index);
}

void TJetCatalog::AppendKey(TCatalogTable& table, const TCatalogKey& key) {
  if (table.Exists) m_connection.Execute("ALTER TABLE " + Bracketed_jet_catalog(table.Name) + " ADD " + Key_Clause(key));
  table.Keys.push_back(key);
}

bool TJetCatalog::DeleteKey(TCatalogTable& table, size_t position) {
  // The position is tested first, so a position past the end returns false even for an existing
  // table, where a valid one throws.
  if (position >= table.Keys.size()) return false;
  if (table.Exists) throw EDbError("A key of the existing table " + table.Name + " cannot be removed");
  table.Keys.erase(table.Keys.begin() + static_cast<long>(position));
  return true;
}

// A position past the end is ignored. The index is dropped while its entry still supplies the
// name, and erased afterwards.
void TJetCatalog::DeleteIndex(TCatalogTable& table, size_t position) {
  if (position >= table.Indexes.size()) return;
  if (table.Exists)
    m_connection.Execute("DROP INDEX " + Bracketed_jet_catalog(table.Indexes[position].Name) + " ON " + Bracketed_jet_catalog(table.Name));
  table.Indexes.erase(table.Indexes.begin() + static_cast<long>(position));
}

void TJetCatalog::ReplaceColumn(TCatalogTable& table, const TCatalogColumn& column, bool primary_key) {
  TCatalogColumn* old = table.FindColumn(column.Name);
  if (!old) throw EDbError("The table " + table.Name + " has no column " + column.Name);
  if (table.Exists) {
    // Nullability is always written, so that none of the old column's
    // constraints outlives the new definition; an auto-number key keeps
    // its key with its column.
    std::string definition = Column_Definition(column);
    if (column.Nullable && !column.AutoIncrement) definition += " NULL";
    if (primary_key && column.AutoIncrement) definition += " PRIMARY KEY";
    m_connection.Execute("ALTER TABLE " + Bracketed_jet_catalog(table.Name) + " ALTER COLUMN " + definition);
    // The column as the database now has it, which is what a later
    // comparison must see.
    for (const TDbColumnInfo& info : m_connection.Columns(table.Name))
      if (Sql_Same_Name(info.Name, column.Name)) *old = Column_Of(info);
    // The existing table's entry has been refreshed from the database, so the in-memory
    // replacement below is for new tables.
    return;
  }
  // The lookup ignores case, so the table's own spelling is kept: a definition named "code"
  // replacing "Code" leaves the column called "Code".
  const std::string name = old->Name;
  *old = column;
  old->Name = name;
}

std::vector<std::string> TJetCatalog::Table_Statements(const TCatalogTable& table) const {
  std::string create = "CREATE TABLE " + Bracketed_jet_catalog(table.Name) + " (";
  bool first = true;
  auto add = [&](const std::string& item) {
    create += (first ? "\r\n  " : ",\r\n  ") + item;
    first = false;
  };
  for (const TCatalogColumn& column : table.Columns) add(Column_Definition(column));
  bool has_primary = false;
  for (const TCatalogKey& key : table.Keys) {
    add(Key_Clause(key));
    has_primary = has_primary || key.Type == adKeyPrimary;
  }
  std::vector<std::string> statements;
  // Keys are added before the indexes are looked at, so an explicit primary key takes precedence.
  // Without one, the first primary index becomes the PRIMARY KEY constraint inside CREATE TABLE;
  // further primary indexes produce no statement.
  for (const TCatalogIndex& index : table.Indexes) {
    if (index.PrimaryKey && !has_primary) {
      add(Key_Clause({index.Name, adKeyPrimary, {}, index.Columns}));
      has_primary = true;
    } else if (!index.PrimaryKey) {
      statements.push_back(Index_Statement(table.Name, index));
    }
  }
  create += ")";
  // CREATE TABLE is complete only after the index loop, yet must run first, so it is inserted at
  // the front. A table with one primary and two plain indexes gives three statements.
  statements.insert(statements.begin(), create);
  return statements;
}

// Two transaction levels are used: the outer one spans the whole run, the inner one a single
// table. This relies on the connection accepting nested BeginTrans calls.
void TJetCatalog::Commit() {
  m_connection.BeginTrans();
  try {
    for (const auto& table : m_tables) {
      if (table->Exists) continue;
      // Each table all or nothing; tables written before a failing one stay.
      m_connection.BeginTrans();
      try {
        for (const std::string& statement : Table_Statements(*table)) m_connection.Execute(statement);
        m_connection.CommitTrans();
      } catch (...) {
        m_connection.RollbackTrans();
        throw;
      }
      // Set once the table's own level is committed, so a later Commit after a failure skips the
      // finished tables and starts again at the one that failed.
      table->Exists = true;
    }
  } catch (...) {
    // The outer level is committed even on failure, because a rollback here would also undo the
    // tables already completed. The exception then goes on to the caller.
    m_connection.CommitTrans();
    throw;
  }
  m_connection.CommitTrans();
}
