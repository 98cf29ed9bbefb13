#include "core/db/db_command.h"

#include <algorithm>

#include "core/db/db_backend.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"

TDbCommand::TDbCommand(TDbConnection& connection, const std::string& sql) : m_connection(connection), m_sql(sql) {
  for (const TSqlToken& token : Tokenize_Sql(sql)) {
    if (token.Kind != TSqlTokenKind::Parameter) continue;
    const std::string name = token.Text.substr(1);
    const bool known = std::any_of(m_parameters.begin(), m_parameters.end(),
                                   [&](const TDbParameter& p) { return Sql_Same_Name(p.Name, name); });
    if (!known) m_parameters.push_back({name, TDbValue()});
  }
}

TDbCommand::~TDbCommand() {
  if (m_registered) m_connection.m_commands.erase(this);
}

TDbParameter& TDbCommand::ParamByName(const std::string& name) {
  for (TDbParameter& parameter : m_parameters)
    if (Sql_Same_Name(parameter.Name, name)) return parameter;
  throw EDbError("Parameter '" + name + "' not found");
}

void TDbCommand::Prepare() {
  if (m_statement) return;
  const TSqlTranslation translation = m_connection.Translate(m_sql);
  if (translation.ChangesSchema || translation.TableChange != TSqlTableChange::None)
    throw EDbError("A prepared statement cannot change the schema");
  m_marker_parameters.clear();
  for (const std::string& name : translation.Parameters) {
    auto found = std::find_if(m_parameters.begin(), m_parameters.end(),
                              [&](const TDbParameter& p) { return Sql_Same_Name(p.Name, name); });
    if (found == m_parameters.end()) throw EDbError("No value given for the parameter " + name);
    m_marker_parameters.push_back(static_cast<size_t>(found - m_parameters.begin()));
  }
  m_insert_table = translation.InsertTable;
  m_insert_columns = translation.InsertColumns;
  TDbBackend& backend = m_connection.Backend();
  if (translation.UsesNoCaseCollation) backend.Prepare_Text_Collation();
  m_statement = backend.Prepare(translation.Text);
  if (!m_registered) {
    m_connection.m_commands.insert(this);
    m_registered = true;
  }
}

const std::vector<TDbValue>& TDbCommand::Bound() {
  m_bound.resize(m_marker_parameters.size());
  for (size_t i = 0; i < m_marker_parameters.size(); ++i) m_bound[i] = m_parameters[m_marker_parameters[i]].Value;
  return m_bound;
}

std::int64_t TDbCommand::Execute() {
  Prepare();
  // Written on its own it would stay when the caller rolls back, and a row
  // that needs a row of the lost transaction would fail for a reason that
  // is none of its own.
  if (m_connection.Transaction_Ended_By_Database())
    throw EDbError("The database ended the transaction after an earlier failure; nothing more is written in it");
  const std::int64_t count = m_statement->Execute(Bound());
  if (!m_insert_table.empty() && count > 0) m_connection.Keep_Numbering_Ahead(m_insert_table, m_insert_columns);
  return count;
}

void TDbCommand::Open() {
  Prepare();
  m_statement->Open(Bound());
}

bool TDbCommand::Fetch(std::vector<TDbValue>& row) { return m_statement && m_statement->Fetch(row); }

void TDbCommand::Release() {
  m_statement.reset();
  m_registered = false;
}
