#include "datasheet_tools/engine/transfer_support.h"

#include "core/message_boxes.h"
#include "core/text_conversions.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database/project_questions.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

Tdm& Transfer_Database() {
  if (!dm || !dm->Connected()) throw EOvError("The project database is not available.");
  return *dm;
}

int Ask_Transfer_Backup() {
  if (!GlobalObj) throw EOvError("The current project is not available.");
  return GlobalObj->BackupDatabase(true);
}

bool Abort_Chosen(const std::string& text) {
  TMessageRequest request;
  request.kind = TMessageKind::Error;
  request.title = "Error";
  request.text = text;
  request.with_cancel = true;
  request.default_answer = TMessageAnswer::Ok;
  return Project_Question_Answer(request) == TMessageAnswer::Cancel;
}

bool Read_Compass_Value(const std::string& text, double& value) {
  int status = 0;
  Text_To_Real_NSEW(text, value, status);
  return status == 0;
}

TTransferTransaction::TTransferTransaction(TDbConnection& connection) : m_connection(connection) {
  m_connection.BeginTrans();
}

TTransferTransaction::~TTransferTransaction() {
  if (!m_open) return;
  try {
    m_connection.RollbackTrans();
  } catch (...) {
    // A connection that broke during the transfer has nothing left to undo.
  }
}

void TTransferTransaction::Commit() {
  m_connection.CommitTrans();
  m_open = false;
}

void TTransferTransaction::Rollback() {
  if (!m_open) return;
  m_open = false;
  m_connection.RollbackTrans();
}

int Find_Borehole(Tdm& database, const std::string& name) {
  // The comparison is the database's own, as the check that refuses a
  // second borehole of a name makes it, so a name that check takes for an
  // existing borehole is found here too and never inserted. Among names
  // that differ in case alone (a project made before names had to differ)
  // the exact spelling wins, so that each keeps its own rows; the text is
  // compared here since a column may compare without regard to case.
  TDbQuery query(database.ADOConnection1);
  query.SetSQL(database.ProviderSupp().AdjustQueryString(
      "SELECT [BhId], [Name] FROM [Location] WHERE UPPER([Name]) = UPPER(:Name) ORDER BY [BhId]"));
  query.ParamByName("Name").Value = TDbValue::Text(name);
  query.Open();
  int found = -1;
  for (; !query.Eof(); query.Next()) {
    const int bhid = static_cast<int>(query.Fields(0).AsInteger());
    if (query.Fields(1).AsString() == name) return bhid;
    if (found < 0) found = bhid;
  }
  return found;
}
