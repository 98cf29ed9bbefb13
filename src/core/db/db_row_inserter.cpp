#include "core/db/db_row_inserter.h"

#include <algorithm>
#include <utility>

#include "core/db/db_command.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"

namespace {

constexpr std::size_t max_group_rows = 64;
constexpr std::size_t max_parameters = 999;

std::string insert_sql(const std::string& table, const std::vector<std::string>& columns, std::size_t rows) {
  std::string sql = "INSERT INTO [" + table + "] (";
  for (std::size_t c = 0; c < columns.size(); ++c) sql += (c ? ", [" : "[") + columns[c] + "]";
  sql += ") VALUES ";
  for (std::size_t r = 0; r < rows; ++r) {
    sql += r ? ", (" : "(";
    for (std::size_t c = 0; c < columns.size(); ++c)
      sql += (c ? ", :v" : ":v") + std::to_string(r) + "_" + std::to_string(c);
    sql += ")";
  }
  return sql;
}

}  // namespace

TDbRowInserter::TDbRowInserter(TDbConnection& connection, const std::string& table,
                               const std::vector<std::string>& columns)
    : m_connection(connection), m_columns(columns.size()), m_row(columns.size()) {
  if (columns.empty()) throw EDbError("An insert names no column");
  const bool server_transaction = connection.Provider() == TDbProvider::PostgreSQL && connection.InTransaction();
  m_group_rows = server_transaction ? 1 : std::clamp<std::size_t>(max_parameters / m_columns, 1, max_group_rows);
  m_pending.resize(m_group_rows * m_columns);
  m_single = std::make_unique<TDbCommand>(connection, insert_sql(table, columns, 1));
  if (m_group_rows > 1) m_group = std::make_unique<TDbCommand>(connection, insert_sql(table, columns, m_group_rows));
}

TDbRowInserter::~TDbRowInserter() = default;

void TDbRowInserter::Add() {
  std::move(m_row.begin(), m_row.end(), m_pending.begin() + static_cast<std::ptrdiff_t>(m_pending_rows * m_columns));
  m_row.assign(m_columns, TDbValue());
  if (++m_pending_rows == m_group_rows) write_group();
}

void TDbRowInserter::Flush() { write_singly(); }

void TDbRowInserter::write_group() {
  if (!m_group) {
    write_singly();
    return;
  }
  // Parameters are numbered in the order of their first use: row by row.
  std::vector<TDbParameter>& parameters = m_group->Parameters();
  for (std::size_t i = 0; i < m_pending.size(); ++i) parameters[i].Value = m_pending[i];
  try {
    m_group->Execute();
  } catch (const EDbConnectionLost&) {
    throw;
  } catch (const EDbError&) {
    // A failure that ended the transaction (a full disk) is the one to
    // report: the rows one by one would fail for want of the rows it took.
    if (m_connection.Transaction_Ended_By_Database()) throw;
    // The failed statement wrote none of its rows: write them one by one,
    // up to the row that fails.
    write_singly();
    return;
  }
  m_pending_rows = 0;
}

void TDbRowInserter::write_singly() {
  std::vector<TDbParameter>& parameters = m_single->Parameters();
  std::size_t written = 0;
  try {
    for (; written < m_pending_rows; ++written) {
      for (std::size_t c = 0; c < m_columns; ++c) parameters[c].Value = m_pending[written * m_columns + c];
      m_single->Execute();
    }
  } catch (...) {
    // The rows after the failing one stay pending; the failing one is dropped
    // so that a caller that goes on does not write it twice.
    const std::size_t kept_from = written + 1;
    std::move(m_pending.begin() + static_cast<std::ptrdiff_t>(kept_from * m_columns),
              m_pending.begin() + static_cast<std::ptrdiff_t>(m_pending_rows * m_columns), m_pending.begin());
    m_pending_rows -= kept_from;
    throw;
  }
  m_pending_rows = 0;
}
