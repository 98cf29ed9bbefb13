/*
 * Gathers the named values of one row and writes it to a table through parameterised SQL: as an
 * insert, as an update by key, or as a copy of an existing row with some columns replaced. The
 * first m_count entries of m_names and m_values are the current row; the writes leave them in
 * place, so call Clear before naming the next row. Bulk forms made by one writer share m_held,
 * which points to the one whose rows still wait.
 */
#include "database/project_writers/project_table_writer.h"

#include <utility>

#include "core/db/db_catalog.h"
#include "core/db/db_command.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"

TProjectTableWriter::TProjectTableWriter(TDbConnection& connection, std::string table)
    : m_connection(connection), m_table(std::move(table)) {
  checked(m_table);
}

TProjectTableWriter::~TProjectTableWriter() = default;

// Names reach the statement only between brackets; one that holds a
// bracket cannot be written so and is refused.
const std::string& TProjectTableWriter::checked(const std::string& name) const {
  if (name.empty() || name.find_first_of("[]") != std::string::npos)
    throw EDbError("The " + m_table + " field \"" + name + "\" cannot be written.");
  return name;
}

// The reference holds until a further field is added, as the vector may then move. A reused slot
// still has the previous row's value until the caller assigns it.
TDbValue& TProjectTableWriter::Field(const std::string& field) {
  for (std::size_t i = 0; i < m_count; ++i)
    if (Sql_Same_Name(m_names[i], field)) return m_values[i];
  // The field the last row named next keeps its place and its statement.
  if (m_count < m_names.size() && m_names[m_count] == field) return m_values[m_count++];
  // The row departs from the last one here, so the remembered tail goes: after A, B, C, a row
  // naming A then C keeps A, appends C and needs a new statement.
  m_names.resize(m_count);
  m_values.resize(m_count);
  m_names.push_back(checked(field));
  m_values.emplace_back();
  m_insert = nullptr;
  return m_values[m_count++];
}

TProjectTableWriter& TProjectTableWriter::Set(const std::string& field, TDbValue value) {
  Field(field) = std::move(value);
  return *this;
}

// Names and values stay behind, so a next row with the same fields in the same order reuses
// m_insert.
void TProjectTableWriter::Clear() { m_count = 0; }

TDbCommand& TProjectTableWriter::command(const std::string& sql) {
  // One command per SQL text, owned by m_commands, so m_insert can point to it across calls.
  std::unique_ptr<TDbCommand>& slot = m_commands[sql];
  if (!slot) slot = std::make_unique<TDbCommand>(m_connection, sql);
  return *slot;
}

// The values are the statement's first parameters, :V0 .. in field order.
void TProjectTableWriter::bind(TDbCommand& command) const {
  std::vector<TDbParameter>& parameters = command.Parameters();
  for (std::size_t i = 0; i < m_count; ++i) parameters[i].Value = m_values[i];
}

// --- The bulk form ----------------------------------------------------------------------------------

TProjectTableWriter::TBulk::TBulk(TProjectTableWriter& writer, const std::vector<std::string>& fields)
    : m_writer(writer), m_inserter(writer.m_connection, writer.m_table, [&] {
        for (const std::string& field : fields) writer.checked(field);
        return fields;
      }()) {}

TProjectTableWriter::TBulk::~TBulk() {
  // Otherwise the writer's next write would flush a destroyed object; the writer itself must
  // outlive this form.
  if (m_writer.m_held == this) m_writer.m_held = nullptr;
}

void TProjectTableWriter::TBulk::Add() {
  // Passing this keeps the form's own waiting rows from being flushed at each Add.
  m_writer.write_held(this);
  m_inserter.Add();
  m_writer.m_held = m_inserter.Pending() > 0 ? this : nullptr;
}

void TProjectTableWriter::TBulk::Flush() {
  m_inserter.Flush();
  if (m_writer.m_held == this) m_writer.m_held = nullptr;
}

std::unique_ptr<TProjectTableWriter::TBulk> TProjectTableWriter::Bulk(const std::vector<std::string>& fields) {
  return std::make_unique<TBulk>(*this, fields);
}

// A row given to one form first writes what another form holds, so that
// the table receives the rows in the order they came.
void TProjectTableWriter::write_held(const TBulk* before) {
  if (m_held && m_held != before) m_held->Flush();
}

void TProjectTableWriter::Insert() {
  write_held(nullptr);
  if (m_count < m_names.size()) m_insert = nullptr;  // fewer fields than the statement holds
  if (!m_insert) {
    if (m_count == 0) throw EDbError("A row of " + m_table + " without any field cannot be written.");
    std::string names, values;
    for (std::size_t i = 0; i < m_count; ++i) {
      names += (i ? ", [" : "[") + m_names[i] + "]";
      values += (i ? ", :V" : ":V") + std::to_string(i);
    }
    // Dropping the old tail makes the stored names match this statement, so the next row of the
    // same fields does not rebuild it.
    m_names.resize(m_count);
    m_values.resize(m_count);
    m_insert = &command("INSERT INTO [" + m_table + "] (" + names + ") VALUES (" + values + ")");
  }
  bind(*m_insert);
  m_insert->Execute();
}

std::int64_t TProjectTableWriter::Update(const std::string& key, const TDbValue& key_value) {
  if (m_count == 0) return 0;
  write_held(nullptr);
  std::string assignments;
  for (std::size_t i = 0; i < m_count; ++i)
    assignments += (i ? ", [" : "[") + m_names[i] + "] = :V" + std::to_string(i);
  TDbCommand& update = command("UPDATE [" + m_table + "] SET " + assignments + " WHERE [" + checked(key) + "] = :Key");
  bind(update);
  update.ParamByName("Key").Value = key_value;
  return update.Execute();
}

std::int64_t TProjectTableWriter::Update(const std::string& key, const std::vector<TDbValue>& key_values) {
  if (m_count == 0 || key_values.empty()) return 0;
  write_held(nullptr);
  std::string assignments, keys;
  for (std::size_t i = 0; i < m_count; ++i)
    assignments += (i ? ", [" : "[") + m_names[i] + "] = :V" + std::to_string(i);
  for (std::size_t k = 0; k < key_values.size(); ++k) keys += (k ? ", :K" : ":K") + std::to_string(k);
  TDbCommand& update =
      command("UPDATE [" + m_table + "] SET " + assignments + " WHERE [" + checked(key) + "] IN (" + keys + ")");
  bind(update);
  // Keys follow the fields: with 2 fields and 3 keys they are parameters 2, 3 and 4.
  for (std::size_t k = 0; k < key_values.size(); ++k) update.Parameters()[m_count + k].Value = key_values[k];
  return update.Execute();
}

void TProjectTableWriter::Insert_Copy(const std::string& key, const TDbValue& key_value) {
  write_held(nullptr);
  std::string columns, values;
  std::vector<bool> written(m_count, false);
  for (const TDbColumnInfo& column : m_connection.Columns(m_table)) {
    // Left to the database to number; a field set for such a column stays unwritten and raises the
    // error below.
    if (column.AutoIncrement) continue;
    const std::string quoted = "[" + checked(column.Name) + "]";
    std::string value = quoted;
    for (std::size_t i = 0; i < m_count; ++i)
      if (Sql_Same_Name(m_names[i], column.Name)) {
        value = ":V" + std::to_string(i);
        written[i] = true;
      }
    // The source row's key is not repeated; the key column is written only when a field gives its
    // new value.
    if (value == quoted && Sql_Same_Name(column.Name, key)) continue;
    columns += (columns.empty() ? "" : ", ") + quoted;
    values += (values.empty() ? "" : ", ") + value;
  }
  // A field the copy would not hold is not left out silently.
  for (std::size_t i = 0; i < m_count; ++i)
    if (!written[i]) throw EDbError("The table " + m_table + " has no field \"" + m_names[i] + "\" to write.");
  TDbCommand& copy = command("INSERT INTO [" + m_table + "] (" + columns + ") SELECT " + values + " FROM [" +
                             m_table + "] WHERE [" + checked(key) + "] = :Key");
  // By name, not through bind: the placeholders stand in the table's column order, so :V1 may come
  // before :V0.
  for (std::size_t i = 0; i < m_count; ++i) copy.ParamByName("V" + std::to_string(i)).Value = m_values[i];
  copy.ParamByName("Key").Value = key_value;
  copy.Execute();
}
