#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDbConnection;

// Changes the shape of a table on the embedded database, which has no ALTER
// COLUMN and no ADD CONSTRAINT: a new table is created in the new shape, the
// rows are copied and counted, and only when both counts agree is the old
// table dropped and the new one renamed into its place, its indexes and
// triggers made again. All of it happens in one transaction (a savepoint
// inside the caller's transaction), so a failure leaves the table as it was.
//
// Outside a transaction foreign keys are switched off for the rebuild and
// checked before it commits. Inside a transaction they cannot be switched
// off, so a table that other tables refer to is refused there.
//
// Definitions are the provider's SQL (as the translator writes it).
class TTableRebuild {
 public:
  // Reads the table's current definition; raises EDbError on the server
  // (which alters columns in place) and for a table that does not exist.
  TTableRebuild(TDbConnection& connection, const std::string& table);

  // A column's new definition ("name type constraints"). With
  // keep_constraints the old NOT NULL, DEFAULT and key clauses stay.
  void Replace_Column(const std::string& column, const std::string& definition, bool keep_constraints);
  void Add_Column(const std::string& definition);
  void Drop_Column(const std::string& column);
  // A table constraint: "[CONSTRAINT name] PRIMARY KEY (...)", "FOREIGN KEY ...", "UNIQUE ...", "CHECK ...".
  void Add_Constraint(const std::string& constraint);
  // Removes the primary key, written with its column or as a table
  // constraint; the column of an auto-number key keeps its values but no
  // longer numbers new rows.
  void Drop_Primary_Key();

  // The CREATE TABLE statement of the new shape (under the table's own name).
  std::string New_Definition() const;

  // Carries the rebuild out; the number of rows copied.
  std::int64_t Run();

 private:
  struct TItem {
    std::string Column;  // empty for a table constraint
    std::string Text;
  };
  TDbConnection& m_connection;
  std::string m_table;
  std::vector<TItem> m_old_items, m_items;
  std::string m_tail;

  std::string Create_Statement(const std::string& name) const;
  std::int64_t Copy_And_Swap();
};
