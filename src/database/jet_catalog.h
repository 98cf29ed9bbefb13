#pragma once

#include <memory>
#include <string>
#include <vector>

class TDbConnection;

// The catalogue through which the embedded project database is built from
// the dictionary: tables with their columns and column properties, keys and
// indexes, named and typed as the dictionary builders set them. A table
// appended to the catalogue is written when the catalogue is committed, as
// one CREATE TABLE with its primary and foreign keys (the embedded database
// adds no key to a table afterwards without rebuilding it) followed by its
// indexes, all in one transaction. Tables that already exist in the database
// take new columns, indexes and keys at once.

// Column types of the catalogue.
enum TAdoDataType {
  adEmpty = 0,
  adInteger = 3,
  adDouble = 5,
  adDate = 7,
  adBoolean = 11,
  adVarWChar = 202,
  adLongVarWChar = 203,
  adLongVarBinary = 205
};
enum TKeyType { adKeyPrimary = 1, adKeyForeign = 2, adKeyUnique = 3 };
enum TIndexNulls { adIndexNullsAllow = 0, adIndexNullsDisallow = 1 };
enum TSortOrder { adSortAscending = 1, adSortDescending = 2 };

struct TCatalogColumn {
  std::string Name;
  TAdoDataType Type = adEmpty;
  int DefinedSize = 0;  // characters of adVarWChar; 0 leaves it to the provider (255)
  // Column properties.
  bool Nullable = true;
  // The embedded database keeps no column descriptions; kept here for
  // callers that compare them.
  std::string Description;
  bool AutoIncrement = false;
  int Increment = 1;
  int Seed = 1;
  bool HasDefault = false;
  std::string Default;  // the default as an expression: a number, -1/0, or text
  // As a key or index column.
  std::string RelatedColumn;
  TSortOrder SortOrder = adSortAscending;
};

struct TCatalogKey {
  std::string Name;
  TKeyType Type = adKeyPrimary;
  std::string RelatedTable;
  std::vector<TCatalogColumn> Columns;
};

struct TCatalogIndex {
  std::string Name;
  bool PrimaryKey = false;
  bool Unique = false;
  // The embedded database indexes Null values in every index; the setting
  // is kept, not enforced.
  TIndexNulls IndexNulls = adIndexNullsAllow;
  std::vector<TCatalogColumn> Columns;
};

struct TCatalogTable {
  std::string Name;
  std::vector<TCatalogColumn> Columns;
  std::vector<TCatalogKey> Keys;
  std::vector<TCatalogIndex> Indexes;
  bool Exists = false;  // in the database already (not written by Commit)

  TCatalogColumn* FindColumn(const std::string& name);
};

class TJetCatalog {
 public:
  // The connection must stay open while the catalogue lives.
  explicit TJetCatalog(TDbConnection& connection);
  ~TJetCatalog();
  TJetCatalog(const TJetCatalog&) = delete;
  TJetCatalog& operator=(const TJetCatalog&) = delete;

  TDbConnection& Connection() const { return m_connection; }

  // A new table of that name, to be created by Commit. Raises EDbError
  // when a table of the name exists already.
  TCatalogTable& AppendTable(const std::string& name);
  // A table by name (ignoring case): one appended, or one of the database,
  // whose columns are read from it. Raises EDbError when there is none.
  TCatalogTable& Table(const std::string& name);

  // Adds to a table: kept for Commit on a new table, written at once on an
  // existing one (ALTER TABLE ... ADD COLUMN, CREATE INDEX, ADD CONSTRAINT).
  void AppendColumn(TCatalogTable& table, const TCatalogColumn& column);
  void AppendIndex(TCatalogTable& table, const TCatalogIndex& index);
  void AppendKey(TCatalogTable& table, const TCatalogKey& key);
  // Removes a key of a new table; false when it has none of that position.
  bool DeleteKey(TCatalogTable& table, size_t position);
  // Removes an index; from an existing table at once.
  void DeleteIndex(TCatalogTable& table, size_t position);
  // Gives an existing column a new definition (type, size, nullability,
  // default). The embedded database copies the table into the new shape,
  // counts the rows and only then replaces it; values keep their text and
  // numbers whatever the new type, so nothing stored is lost. With
  // primary_key the column is the table's key and stays it.
  void ReplaceColumn(TCatalogTable& table, const TCatalogColumn& column, bool primary_key);

  // Writes the new tables in the order appended, in one transaction.
  void Commit();

  // The statements Commit runs for a new table: its CREATE TABLE, then one
  // CREATE INDEX per index (the bracket dialect).
  std::vector<std::string> Table_Statements(const TCatalogTable& table) const;

 private:
  TDbConnection& m_connection;
  std::vector<std::unique_ptr<TCatalogTable>> m_tables;
};

// The column type in the bracket dialect ("LONG", "TEXT(50)", "COUNTER", ...).
std::string Catalog_Column_Type(const TCatalogColumn& column);
