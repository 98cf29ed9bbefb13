#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/db/db_row_inserter.h"
#include "core/db/db_value.h"

class TDbCommand;
class TDbConnection;

// The writer of one project table's rows. A row is the fields a caller
// names, each with its value: the statement's column list is built from
// the fields given, every value is bound as a parameter (never spliced into
// the text), and the statement of each list of fields is prepared once for
// the writer's life, so an import that keeps its writer pays for one
// statement per table however many rows it writes.
//
// A caller that writes the same fields row after row names them in the
// same order after each Clear (or not at all: the values stay), and may
// keep the references Field gives: one stays valid until a row names
// another field in its place.
class TProjectTableWriter {
 public:
  // The bulk form of the writer: rows of the same fields written a group
  // of rows per statement (TDbRowInserter), for the imports of many rows.
  // The caller owns it; rows it still holds when it goes are not written
  // (a caller that stops on an error must not have rows written behind its
  // back). The rows of all the writer's forms reach the table in the order
  // they were given: a row given to one form first writes the rows another
  // still holds.
  class TBulk {
   public:
    TBulk(TProjectTableWriter& writer, const std::vector<std::string>& fields);
    ~TBulk();
    TBulk(const TBulk&) = delete;
    TBulk& operator=(const TBulk&) = delete;

    // The values of the next row, one per field in the order named.
    std::vector<TDbValue>& Row() { return m_inserter.Row(); }
    // Takes the row; writes the group when it is full.
    void Add();
    // Writes the rows not written yet.
    void Flush();
    std::size_t Pending() const { return m_inserter.Pending(); }
    std::size_t Group_Rows() const { return m_inserter.Group_Rows(); }

   private:
    TProjectTableWriter& m_writer;
    TDbRowInserter m_inserter;
  };

  TProjectTableWriter(TDbConnection& connection, std::string table);
  ~TProjectTableWriter();
  TProjectTableWriter(const TProjectTableWriter&) = delete;
  TProjectTableWriter& operator=(const TProjectTableWriter&) = delete;

  const std::string& Table() const { return m_table; }
  // The value of `field` in the row; a field not named yet joins the row.
  TDbValue& Field(const std::string& field);
  // Sets a field of the row; the writer, for chaining.
  TProjectTableWriter& Set(const std::string& field, TDbValue value);
  // Forgets which fields the row has; the next row names its own.
  void Clear();

  // Writes the row as a new row of the table.
  void Insert();
  // Writes the row's fields into the rows whose `key` field holds `key_value`;
  // the rows changed.
  std::int64_t Update(const std::string& key, const TDbValue& key_value);
  // The same into the rows whose `key` holds any of `key_values`, one
  // statement for them all (keep the list within the database's parameters:
  // a few hundred).
  std::int64_t Update(const std::string& key, const std::vector<TDbValue>& key_values);
  // Writes a copy of each row whose `key` field holds `key_value`: every
  // column but the table's own counter is copied, the row's fields written
  // in place of theirs (`key` itself only when the row gives it).
  void Insert_Copy(const std::string& key, const TDbValue& key_value);
  // The bulk form for rows of `fields`, in that order.
  std::unique_ptr<TBulk> Bulk(const std::vector<std::string>& fields);

 private:
  TDbConnection& m_connection;
  std::string m_table;
  std::vector<std::string> m_names;  // the fields named since the last Clear come first
  std::deque<TDbValue> m_values;     // one per name; a deque keeps references valid
  std::size_t m_count = 0;           // fields of the row
  TDbCommand* m_insert = nullptr;    // the insert of the row's fields, while they stay
  std::map<std::string, std::unique_ptr<TDbCommand>> m_commands;  // by statement text
  TBulk* m_held = nullptr;           // the bulk form that holds rows not written yet

  void write_held(const TBulk* before);

  TDbCommand& command(const std::string& sql);
  void bind(TDbCommand& command) const;
  const std::string& checked(const std::string& field) const;
};
