#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "database/project_writers/project_table_writer.h"

class TImportRows;

// The good rows of an import written into one table a group at a time
// (the bulk form of the table's writer), each remembered with its line in the file: the database
// may refuse a row only when its group is written, rows after it, and the
// import must still name the row it refused.
class TImportInserter {
 public:
  // `columns` are the fields of every row, in order; `rows` is the walk
  // whose rows are added, told the line of a refused row.
  TImportInserter(TProjectTableWriter& writer, const std::vector<std::string>& columns, TImportRows& rows);

  // The values of the next row, one per column, to fill before Add.
  std::vector<TDbValue>& Row() { return m_inserter->Row(); }
  // Takes the row the walk is at; writes the group when it is full.
  void Add();
  // Writes the rows held; called after the last row (the destructor writes
  // nothing, so that rows are never written behind an error).
  void Flush();

 private:
  // Points the walk at the refused row: the inserter keeps the rows after it.
  void name_refused(std::size_t held_before);

  std::unique_ptr<TProjectTableWriter::TBulk> m_inserter;
  TImportRows& m_rows;
  std::vector<int> m_lines;  // of the rows held, in order
};
