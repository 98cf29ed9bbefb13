#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The providers a project database can live on.
enum class TDbProvider { SQLite, PostgreSQL };

// A schema change the embedded database has no statement for; the
// connection carries it out by rebuilding the table.
enum class TSqlTableChange { None, AlterColumn, AddConstraint };

struct TSqlTranslation {
  std::string Text;                     // the provider's SQL; empty when TableChange does the work
  std::vector<std::string> Parameters;  // parameter names by marker position (?1/$1 first)
  // Result column names the server folds to lower case, mapped back to the
  // spelling of the statement's select list (folded name, spelling).
  std::vector<std::pair<std::string, std::string>> Titles;
  bool ReturnsRows = false;          // a query (SELECT, VALUES, WITH ...)
  bool ChangesSchema = false;        // CREATE, ALTER or DROP
  bool IsDataChange = false;         // INSERT, UPDATE or DELETE
  bool UsesNoCaseCollation = false;  // a text column declared with the server's case-blind collation
  // INSERT: the table written and the columns named (none named: all of
  // them), so that the connection can keep the table's row numbering ahead
  // of numbers given explicitly.
  std::string InsertTable;
  std::vector<std::string> InsertColumns;
  TSqlTableChange TableChange = TSqlTableChange::None;
  std::string ChangeTable;              // the table to rebuild
  std::string ChangeColumn;             // AlterColumn: the column redefined
  std::string ChangeDefinition;         // the column definition or table constraint, in provider SQL
  bool ChangeKeepsConstraints = false;  // AlterColumn without NULL/NOT NULL/DEFAULT keeps the old ones
};

// What the catalogue says of a column of a table. Boolean columns let the
// translator write the provider's Boolean where the dialect compares or sets
// them with -1, 0 or 1; known columns tell which table of a joined UPDATE is
// the one updated. Unknown when there is no catalogue to ask.
enum class TSqlColumnKind { Unknown, Absent, Boolean, Other };
using TSqlColumnTest = std::function<TSqlColumnKind(const std::string& table, const std::string& column)>;

// Translates the program's bracket dialect of SQL (the Access dialect) into
// SQLite or PostgreSQL:
// - [name] identifiers: quoted; for PostgreSQL folded to lower case, so that
//   the different spellings of one name meet. Result columns keep the select
//   list's spelling through Titles.
// - "text" and 'text' are text literals, N'text' too.
// - #mm/dd/yyyy[ hh:nn[:ss]]# (":" or "." between the time parts) and
//   #yyyy-mm-dd ...#: SQLite 'yyyy-mm-dd hh:nn:ss' text (how it stores
//   dates), PostgreSQL TIMESTAMP '...'.
// - :name parameters become positional markers; values are always bound.
// - True/False; -1, 0 and 1 compared with, assigned or inserted into a
//   Boolean column (TSqlColumnTest); Boolean defaults in DDL.
// - SELECT TOP n -> LIMIT n; IsNull(x) -> (x IS NULL); IIF -> CASE on
//   PostgreSQL (SQLite has iif); a ^ b -> power(a, b) on SQLite; a & b ->
//   concatenation that treats Null as empty text; ROUND(x, n) on PostgreSQL
//   rounds a numeric.
// - Text comparison ignores case: SQLite text columns are created COLLATE
//   NOCASE; PostgreSQL text columns use the case-blind ICU collation
//   ov_nocase, and LIKE becomes ILIKE under the default collation (LIKE does
//   not work with case-blind collations on this server version).
// - UPDATE a INNER JOIN b ON ... SET ... (Access) and UPDATE a SET ... FROM a
//   INNER JOIN b ON ... (the other server form) -> UPDATE a SET ... FROM b
//   WHERE ..., without joining the target to itself. The table updated is
//   the one that qualifies or holds the columns set.
// - DDL: Jet types (TEXT(n), MEMO, LONG, COUNTER, DOUBLE, YESNO, DATETIME,
//   OLEOBJECT and the server spellings NVARCHAR, NTEXT, BIT, INT IDENTITY,
//   FLOAT ...) mapped per provider; index names are made unique per
//   database by prefixing the table name (Access keeps them per table);
//   ALTER TABLE ... ALTER COLUMN and ADD CONSTRAINT become table rebuilds on
//   SQLite.
// Raises EDbError for a text it cannot translate (an invalid date literal,
// TOP n PERCENT, an outer join in an UPDATE).
class TSqlTranslator {
 public:
  explicit TSqlTranslator(TDbProvider provider, TSqlColumnTest columns = {});

  TDbProvider Provider() const { return m_provider; }
  TSqlTranslation Translate(std::string_view sql) const;

  // An identifier as the provider's SQL writes it.
  std::string Quote_Name(std::string_view name) const;
  // The name under which the provider keeps an index of a table, and back.
  std::string Index_Storage_Name(std::string_view table, std::string_view index) const;
  static std::string Index_Name_From_Storage(std::string_view table, std::string_view stored);

 private:
  TDbProvider m_provider;
  TSqlColumnTest m_columns;
};
