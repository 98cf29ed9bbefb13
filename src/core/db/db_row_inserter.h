#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/db/db_value.h"

class TDbCommand;
class TDbConnection;

// Writes many rows into one table a group at a time: one INSERT with the
// VALUES of a whole group is prepared once and run for every full group.
// A run of a prepared statement costs the database more than the row it
// writes (the statement starts, opens the table's indexes and the tables its
// keys point to, and moves an autoincrement number), so a bulk import pays
// that once per group instead of once per row.
//
// The rows are written in the order they were added. A group that fails is
// written again row by row, so that the rows before the failing one are
// stored and the error is raised at the row that caused it, as a row-by-row
// writer would. Rows still in a partial group are written by Flush (the
// destructor does not write: a caller that stops on an error must not have
// rows written behind its back).
class TDbRowInserter {
 public:
  // `table` and `columns` are names as the bracket dialect writes them,
  // without brackets.
  TDbRowInserter(TDbConnection& connection, const std::string& table, const std::vector<std::string>& columns);
  ~TDbRowInserter();
  TDbRowInserter(const TDbRowInserter&) = delete;
  TDbRowInserter& operator=(const TDbRowInserter&) = delete;

  // The values of the next row, one per column, to fill before Add.
  std::vector<TDbValue>& Row() { return m_row; }
  // Takes the row; writes the group when it is full.
  void Add();
  // Writes the rows not written yet.
  void Flush();
  // Rows per group: a group's parameters stay below the 999 every
  // database version takes; a server inside a transaction writes row by row
  // (a failed statement there spoils the whole transaction, so a failed
  // group could not be written again).
  std::size_t Group_Rows() const { return m_group_rows; }
  // Rows added and not written yet.
  std::size_t Pending() const { return m_pending_rows; }

 private:
  TDbConnection& m_connection;
  std::size_t m_columns;
  std::size_t m_group_rows;
  std::vector<TDbValue> m_row;
  std::vector<TDbValue> m_pending;  // m_pending_rows rows of m_columns values
  std::size_t m_pending_rows = 0;
  std::unique_ptr<TDbCommand> m_group;
  std::unique_ptr<TDbCommand> m_single;

  void write_group();
  void write_singly();
};
