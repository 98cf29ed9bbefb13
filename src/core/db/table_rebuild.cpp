/*
 * Rebuilds an SQLite table under a changed definition by creating a new table, copying the rows
 * across and giving it the old name. The constructor splits the stored CREATE TABLE text into
 * column and constraint items, the editing methods change that list in memory only, and Run
 * carries the result out in one transaction. Two lists drive the work: m_old_items describes the
 * table as the database has it, m_items as it will be, and the copy pairs them by column name. An
 * empty Column marks a table constraint in both.
 */
#include "core/db/table_rebuild.h"

#include "core/db/db_backend.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/sql_rewrite.h"
#include "platform/text_lines.h"

using sql_rewrite::TTokenList;

namespace {

// The first word alone decides: "PRIMARY KEY (a, b)" is a constraint, while "id INTEGER PRIMARY
// KEY" opens with a name and is a column.
bool Is_Constraint(const TTokenList& item) {
  const size_t first = item.First();
  return item.Is_Word(first, "constraint") || item.Is_Word(first, "primary") || item.Is_Word(first, "foreign") ||
         item.Is_Word(first, "unique") || item.Is_Word(first, "check");
}

// The clauses of a column definition after its name and type.
std::string Constraint_Clauses(const std::string& definition) {
  TTokenList item{Tokenize_Sql(definition)};
  // From here i rests on the last token that belongs to the type. For "Name TEXT(50) COLLATE
  // NOCASE NOT NULL" it moves from TEXT to the closing parenthesis, then to NOCASE, and "NOT NULL"
  // is returned. The collation counts as part of the type, so it is not carried over to a new one.
  size_t i = item.Next(item.First());  // the type
  if (item.Is_Sym(item.Next(i), "(")) i = item.Match(item.Next(i));
  if (i == sql_rewrite::npos) return {};
  if (item.Is_Word(item.Next(i), "collate")) i = item.Next(item.Next(i));
  if (i >= item.Size()) return {};
  return Trim_Text(item.Joined(i + 1, item.Size() - 1));
}

std::string Column_Name(const std::string& definition) {
  TTokenList item{Tokenize_Sql(definition)};
  const size_t first = item.First();
  return first < item.Size() ? Sql_Token_Name(item.t[first]) : std::string();
}

}  // namespace

TTableRebuild::TTableRebuild(TDbConnection& connection, const std::string& table) : m_connection(connection) {
  if (connection.Provider() != TDbProvider::SQLite)
    throw EDbError("Tables are rebuilt on the embedded database only; the server alters them in place");
  auto cursor = connection.Backend().Query(
      "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE", {TDbValue::Text(table)},
      false);
  std::vector<TDbValue> row;
  if (!cursor->Fetch(row)) throw EDbError("The table " + table + " does not exist");
  // The lookup ignores case, but later queries on tbl_name and sqlite_sequence compare exactly, so
  // the stored spelling replaces the caller's.
  m_table = row[0].AsString();
  TTokenList list{Tokenize_Sql(row[1].AsString())};
  size_t open = list.First();
  while (open < list.Size() && !list.Is_Sym(open, "(")) open = list.Next(open);
  const size_t close = open < list.Size() ? list.Match(open) : sql_rewrite::npos;
  if (close == sql_rewrite::npos) throw EDbError("The definition of the table " + m_table + " cannot be read");
  // The range leaves out the outer parentheses. "CREATE TABLE t (a INTEGER, PRIMARY KEY (a))
  // STRICT" gives the column item a, one constraint item and the tail STRICT.
  for (auto [from, to] : sql_rewrite::Split_Commas(list, open + 1, close - 1)) {
    TTokenList item{list.Slice(from, to)};
    const std::string text = Trim_Text(item.Joined(0, item.Size() - 1));
    m_old_items.push_back({Is_Constraint(item) ? std::string() : Sql_Token_Name(item.t[item.First()]), text});
  }
  // Table options such as WITHOUT ROWID stand after the parenthesis and would be lost if they were
  // not put back by Create_Statement.
  m_tail = close + 1 < list.Size() ? list.Joined(close + 1, list.Size() - 1) : std::string();
  m_items = m_old_items;
}

// With keep_constraints, "Qty INTEGER NOT NULL" replaced by "Qty REAL" becomes "Qty REAL NOT
// NULL". The name is taken from the new definition, and since rows are copied by name, a column
// given another name does not receive the old values.
void TTableRebuild::Replace_Column(const std::string& column, const std::string& definition, bool keep_constraints) {
  for (TItem& item : m_items) {
    if (item.Column.empty() || !Sql_Same_Name(item.Column, column)) continue;
    std::string text = Trim_Text(definition);
    if (keep_constraints) {
      const std::string clauses = Constraint_Clauses(item.Text);
      if (!clauses.empty()) text += " " + clauses;
    }
    item = {Column_Name(text), text};
    return;
  }
  throw EDbError("The table " + m_table + " has no column " + column);
}

void TTableRebuild::Add_Column(const std::string& definition) {
  // SQLite accepts no column after a table constraint, so the new one goes in before the first
  // constraint, or at the end if there is none.
  size_t position = 0;
  while (position < m_items.size() && !m_items[position].Column.empty()) ++position;
  m_items.insert(m_items.begin() + static_cast<long>(position), {Column_Name(definition), Trim_Text(definition)});
}

// Only the column's own item goes; table constraints that mention it stay in the list.
void TTableRebuild::Drop_Column(const std::string& column) {
  for (auto it = m_items.begin(); it != m_items.end(); ++it)
    if (!it->Column.empty() && Sql_Same_Name(it->Column, column)) {
      m_items.erase(it);
      return;
    }
  throw EDbError("The table " + m_table + " has no column " + column);
}

void TTableRebuild::Add_Constraint(const std::string& constraint) {
  m_items.push_back({std::string(), Trim_Text(constraint)});
}

void TTableRebuild::Drop_Primary_Key() {
  for (auto it = m_items.begin(); it != m_items.end();) {
    TTokenList item{Tokenize_Sql(it->Text)};
    size_t first = item.First();
    if (it->Column.empty()) {
      // Steps over the keyword and the constraint's name, so that "CONSTRAINT pk PRIMARY KEY (a)"
      // is recognised too.
      if (item.Is_Word(first, "constraint")) first = item.Next(item.Next(first));
      if (item.Is_Word(first, "primary")) {
        it = m_items.erase(it);
        continue;
      }
      ++it;
      continue;
    }
    // A key written within a column loses only its own words: "id INTEGER PRIMARY KEY
    // AUTOINCREMENT NOT NULL" keeps the type and NOT NULL. AUTOINCREMENT has to go as well, as it
    // is a syntax error without the key.
    for (size_t i = first; i < item.Size(); i = item.Next(i)) {
      if (!item.Is_Word(i, "primary") || !item.Is_Word(item.Next(i), "key")) continue;
      size_t last = item.Next(i);
      for (size_t next = item.Next(last);
           next < item.Size() &&
           (item.Is_Word(next, "asc") || item.Is_Word(next, "desc") || item.Is_Word(next, "autoincrement"));
           next = item.Next(next))
        last = next;
      item.Replace(i, last, {});
      it->Text = Trim_Text(item.Joined(0, item.Size() - 1));
      break;
    }
    ++it;
  }
}

std::string TTableRebuild::Create_Statement(const std::string& name) const {
  std::string sql = "CREATE TABLE " + m_connection.Quote_Name(name) + " (";
  for (size_t i = 0; i < m_items.size(); ++i) sql += (i ? ",\n  " : "\n  ") + m_items[i].Text;
  return sql + "\n)" + m_tail;
}

std::string TTableRebuild::New_Definition() const { return Create_Statement(m_table); }

std::int64_t TTableRebuild::Run() {
  TDbBackend& backend = m_connection.Backend();
  // Must be read before BeginTrans, after which the answer would always be that a transaction is
  // open.
  const bool outer = !backend.In_Transaction();
  auto pragma = [&](const std::string& sql) {
    auto cursor = backend.Query(sql, {}, false);
    std::vector<TDbValue> row;
    return cursor->Fetch(row) ? row[0] : TDbValue();
  };
  const bool keys_on = pragma("PRAGMA foreign_keys").AsInteger() != 0;
  // SQLite ignores a change of foreign_keys inside a transaction, so enforcement cannot be lifted
  // here. Dropping a table deletes its rows first, which would set off the actions of keys that
  // refer to it or break them.
  if (!outer && keys_on) {
    for (const std::string& other : m_connection.TableNames())
      for (const TDbForeignKeyInfo& key : m_connection.ForeignKeys(other))
        if (Sql_Same_Name(key.RelatedTable, m_table))
          throw EDbError("The table " + m_table + " is referred to by " + other +
                         " and cannot be rebuilt inside a transaction");
  }
  if (outer && keys_on) backend.Execute("PRAGMA foreign_keys = OFF", {});
  std::int64_t copied = 0;
  try {
    m_connection.BeginTrans();
    try {
      copied = Copy_And_Swap();
      if (outer && keys_on && !pragma("PRAGMA foreign_key_check").IsNull())
        throw EDbError("The rebuilt table " + m_table + " breaks a foreign key");
      m_connection.CommitTrans();
    } catch (...) {
      m_connection.RollbackTrans();
      throw;
    }
  } catch (...) {
    // Comes after the rollback, because the setting has no effect while the transaction is open.
    if (outer && keys_on) backend.Execute("PRAGMA foreign_keys = ON", {});
    throw;
  }
  if (outer && keys_on) backend.Execute("PRAGMA foreign_keys = ON", {});
  m_connection.Schema_Changed();
  // The database now matches the edited list, so a further Run on this object copies from the new
  // columns.
  m_old_items = m_items;
  return copied;
}

// Expects an open transaction: an exception at any step leaves it to Run to roll back the
// half-finished swap.
std::int64_t TTableRebuild::Copy_And_Swap() {
  TDbBackend& backend = m_connection.Backend();
  const std::string temporary = "ov_rebuild_" + m_table;
  const std::string quoted = m_connection.Quote_Name(m_table);
  const std::string quoted_temporary = m_connection.Quote_Name(temporary);
  auto value = [&](const std::string& sql, const std::vector<TDbValue>& parameters = {}) {
    auto cursor = backend.Query(sql, parameters, false);
    std::vector<TDbValue> row;
    return cursor->Fetch(row) ? row[0] : TDbValue();
  };

  // Indexes and triggers go with the old table; keep their statements.
  std::vector<std::string> dependants;
  {
    auto cursor = backend.Query(
        "SELECT sql FROM sqlite_schema WHERE tbl_name = ?1 AND type IN ('index', 'trigger') "
        "AND sql IS NOT NULL",
        {TDbValue::Text(m_table)}, false);
    std::vector<TDbValue> row;
    while (cursor->Fetch(row)) dependants.push_back(row[0].AsString());
  }
  TDbValue sequence;
  // The sqlite_sequence table exists only once some table has used AUTOINCREMENT, and selecting
  // from it earlier would fail. The counter is read now because dropping the table removes its
  // row.
  if (value("SELECT count(*) FROM sqlite_schema WHERE name = 'sqlite_sequence'").AsInteger() > 0)
    sequence = value("SELECT seq FROM sqlite_sequence WHERE name = ?1", {TDbValue::Text(m_table)});

  std::string columns;
  // Collects the columns present in both lists: old a, b, c and new a, c, d give "a, c". Column d
  // then starts with its default, and b is left behind.
  for (const TItem& item : m_items) {
    if (item.Column.empty()) continue;
    for (const TItem& old : m_old_items)
      if (!old.Column.empty() && Sql_Same_Name(old.Column, item.Column)) {
        columns += (columns.empty() ? "" : ", ") + m_connection.Quote_Name(item.Column);
        break;
      }
  }
  backend.Execute(Create_Statement(temporary), {});
  // Without a shared column nothing is copied, and the count check below then passes only if the
  // old table is empty.
  if (!columns.empty())
    backend.Execute("INSERT INTO " + quoted_temporary + " (" + columns + ") SELECT " + columns + " FROM " + quoted, {});
  const std::int64_t before = value("SELECT count(*) FROM " + quoted).AsInteger();
  const std::int64_t after = value("SELECT count(*) FROM " + quoted_temporary).AsInteger();
  if (before != after)
    throw EDbError("Rebuilding the table " + m_table + " copied " + std::to_string(after) + " of " +
                   std::to_string(before) + " rows; the table is left unchanged");
  backend.Execute("DROP TABLE " + quoted, {});
  // Views that read the table would stop the rename while the table is
  // missing; the older rename checks nothing but the table itself.
  backend.Execute("PRAGMA legacy_alter_table = ON", {});
  try {
    backend.Execute("ALTER TABLE " + quoted_temporary + " RENAME TO " + quoted, {});
  } catch (...) {
    // The setting belongs to the connection and is not undone by a rollback, so it is reset on the
    // failure path too.
    backend.Execute("PRAGMA legacy_alter_table = OFF", {});
    throw;
  }
  backend.Execute("PRAGMA legacy_alter_table = OFF", {});
  // Runs after the rename, since these statements name the original table.
  for (const std::string& sql : dependants) {
    try {
      backend.Execute(sql, {});
    } catch (const EDbError&) {
      // An index or trigger on a column that no longer exists goes with it;
      // any other failure is real.
      bool refers_to_dropped = false;
      TTokenList list{Tokenize_Sql(sql)};
      // Looks for an old column that is missing from the new list and is named in the failed
      // statement. If Qty was dropped, an index on Qty is let go, while an index that names only
      // kept columns raises its error again and undoes the rebuild.
      for (const TItem& old : m_old_items) {
        if (old.Column.empty()) continue;
        bool kept = false;
        for (const TItem& item : m_items) kept = kept || Sql_Same_Name(item.Column, old.Column);
        if (kept) continue;
        for (const TSqlToken& token : list.t)
          if ((token.Kind == TSqlTokenKind::QuotedName || token.Kind == TSqlTokenKind::Word ||
               token.Kind == TSqlTokenKind::BracketName) &&
              Sql_Same_Name(Sql_Token_Name(token), old.Column))
            refers_to_dropped = true;
      }
      if (!refers_to_dropped) throw;
    }
  }
  // The copy sets the counter to the highest id it inserted. With ids up to 90 and an old counter
  // of 120, max keeps 120, so the numbers of deleted rows are not given out again.
  if (!sequence.IsNull())
    backend.Execute("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2",
                    {sequence, TDbValue::Text(m_table)});
  return after;
}
