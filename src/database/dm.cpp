#include "database/dm.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/db/connection_string.h"
#include "core/db/db_command.h"
#include "core/db/db_error.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/outfo.h"

std::unique_ptr<Tdm> dm;

namespace {

TDatabaseFilePrompt database_file_prompt = nullptr;
TDatabaseLoginPrompt database_login_prompt = nullptr;
[[maybe_unused]] const bool database_file_prompt_slot =
    Register_Window_Slot("Database_File_Prompt", [] { return database_file_prompt != nullptr; });
[[maybe_unused]] const bool database_login_prompt_slot =
    Register_Window_Slot("Database_Login_Prompt", [] { return database_login_prompt != nullptr; });

bool Editing(const TDbQuery& DataSet) {
  return DataSet.State() == TDataSetState::dsEdit || DataSet.State() == TDataSetState::dsInsert;
}

std::string Project_Name() { return std::filesystem::path(Current_Project_Folder()).filename().string(); }

// A table name goes into the statement between brackets; one that holds a
// bracket could end the identifier and change what the statement does.
std::string Bracketed_Table(const std::string& TableName) {
  if (TableName.empty() || TableName.find_first_of("[]") != std::string::npos)
    throw EOvError("Invalid table name \"" + TableName + "\"");
  return "[" + TableName + "]";
}

TProject_Extent Outfo_Extent() {
  if (!Outfo) throw EOvError("The project dimensions are not available.");
  return {Outfo->X_Min, Outfo->X_Max, Outfo->Y_Min, Outfo->Y_Max};
}

}  // namespace

void Set_Database_Login_Prompt(TDatabaseLoginPrompt prompt) { database_login_prompt = prompt; }

void Open_Database_Connection(TDbConnection& connection, const std::string& connection_string, bool login_prompt) {
  std::string text = connection_string;
  std::string password;
  if (login_prompt && !database_login_prompt) {
    Zardoz_Log_Line(Zardoz_Get_Batch_Mode() ? "A script run cannot ask for the database login; connecting without it."
                                            : "The database login prompt is not available yet; connecting without it.");
  } else if (login_prompt) {
    std::string user = Parse_Db_Connection_String(text).User;
    if (!database_login_prompt(user, password)) throw EDbError("The database login was cancelled.");
    std::string with_user;
    Set_Keyed_Value(text, "User ID", user, with_user, ';');
    text = with_user;
  }
  connection.Open(text, password);
}

void Set_Database_File_Prompt(TDatabaseFilePrompt prompt) { database_file_prompt = prompt; }

bool Prompt_Database_File(TDatabaseFileRequest& request) {
  if (!database_file_prompt) {
    if (Zardoz_Get_Batch_Mode())
      Zardoz_Error("A script run cannot ask for a database file (\"" + request.Title +
                   "\"): the script's options must name it.");
    else
      Report_Run_Information("Choosing a database file is not available yet: no file dialog has been installed.");
    return false;
  }
  return database_file_prompt(request);
}

std::string Project_Database_Filter() {
  return Format_Text("SQLite Database (*%s)|*%s|All Files (*.*)|*.*", Project_Database_Extension,
                     Project_Database_Extension);
}

// --- Creation and destruction -------------------------------------------------------------

Tdm::Tdm() {
  InsertingANameRecord = false;
  _bhid = -1;
  fZUnits = Linear_Meters;
  fCoordType = XY_LCS_Meters;
  fOutUnits = XY_LCS_Meters;
  fSubject = std::make_unique<TSubject>(this);
  fPvrSupp = std::make_unique<TProviderSupp>();
  LocDataScrolling = true;
  Define_Fixed_Datasets();
  Attach_Dataset_Handlers();
  // Server notices and warnings go to the run log, one entry each.
  ADOConnection1.OnInfoMessage = [](const std::string& message) { Zardoz_Log_Line(message); };
  fOutfo = std::make_shared<TOutfo>();
  Outfo = fOutfo;
  fSubject->Attach(fOutfo);
  Set_Project_Extent_Source(&Outfo_Extent);
}

Tdm::~Tdm() {
  fSubject->Detach(fOutfo);
  Set_Project_Extent_Source(nullptr);
  fSubject.reset();
  fPvrSupp.reset();
  if (ADOConnection1.Connected()) ADOConnection1.Close();
}

// --- Connection ----------------------------------------------------------------------------

void Tdm::SetConnectionString(const std::string& value) {
  if (ADOConnection1.Connected()) CloseDatabase();
  fConnectionString = value;
  fMissingDatabase.clear();
  ADOConnection1.Set_Closed_Reason(std::string());
}

void Tdm::Set_Missing_Database(const std::string& file) {
  CloseDatabase();
  // The project's units are stored in the database: without it they are
  // unknown, as in a new project, and datasheet coordinates are taken as
  // they stand rather than converted between units nobody chose.
  fOutUnits = fCoordType = fZUnits = Units_Undefined;
  fMissingDatabase = "The project database \"" + file + "\" was not found.";
  ADOConnection1.Set_Closed_Reason(fMissingDatabase);
}

std::string Tdm::ConnectionString() const { return Db_Connection_String_Without_Password(fConnectionString); }

void Tdm::OpenDatabase() {
  if (Connected()) CloseDatabase();
  Connect();
  Notify(coConnected);
  try {
    Ensure_Project_Units();
  } catch (const EZardozAbort&) {
    return;  // the user declined the units question: the opening ends quietly
  }
  Zardoz_Close();
}

// A database whose first-connection work fails is not left half open.
void Tdm::Connect() {
  if (!fMissingDatabase.empty()) throw EDbError(fMissingDatabase);
  Open_Database_Connection(ADOConnection1, fConnectionString, LoginPrompt);
  try {
    // A new project's database gets its first dozen values here: as one
    // transaction they cost one flush to the disk instead of one each.
    Run_In_Transaction([this] { ConnectionComplete(); });
  } catch (...) {
    ADOConnection1.Close();
    throw;
  }
  // A project from before the marks, or one whose table was rebuilt, gets
  // them now. A database that takes no schema change takes no writes
  // either, so its positions cannot go stale: it still opens.
  try {
    Run_In_Transaction([this] { Install_Position_Marks(); });
  } catch (const std::exception& error) {
    Zardoz_Log_Line(std::string("The marks of stale sample positions could not be made: ") + error.what());
  }
}

void Tdm::Run_In_Transaction(const std::function<void()>& work) {
  if (!Connected()) Connect();
  const int level = ADOConnection1.BeginTrans();
  try {
    work();
    ADOConnection1.CommitTrans();
  } catch (...) {
    if (ADOConnection1.TransactionLevel() >= level) ADOConnection1.RollbackTrans();
    throw;
  }
}

void Tdm::ConnectionComplete() {
  fPvrSupp->SetProvider(ADOConnection1.Provider() == TDbProvider::PostgreSQL ? "PostgreSQL" : "SQLite");
  Adjust_Fixed_Datasets();
  fVersion = GetInt("General", "Version", -1);
  if (fVersion == -1) {
    InsertProjInfoVal("General", "Version", "1");
    fVersion = 1;
  }
  Load_DB_Units();
  Load_Output_Units();
  CheckDbForProjectDesc();
}

void Tdm::CloseDatabase() {
  if (!ADOConnection1.Connected()) return;
  Notify(coDisconnecting);
  ADOConnection1.Close();
  Notify(coDisconnected);
}

void Tdm::RefreshDatabase() {
  Zardoz_Show_Line_Fmt("Refreshing Project: %s", Project_Name());
  OpenDatabase();
}

// A project whose borehole list is not empty needs its units before anything
// is computed from the boreholes' coordinates.
void Tdm::Ensure_Project_Units() {
  if (total_logs() == 0) return;
  Ask_Project_Units(false);
}

// --- Datasets -----------------------------------------------------------------------------

void Tdm::RefreshDataset(TDbQuery& DataSet, int id) {
  if (Editing(DataSet)) DataSet.Post();
  if (DataSet.Active()) DataSet.Close();
  DataSet.ParamByName("BhId").Value = TDbValue::Integer(id);
  try {
    DataSet.Open();
  } catch (const std::exception& error) {
    Report_Run_Information(Format_Text("Could not open dataset: %s (%d)\r\n%s\r\n%s", ComponentName(DataSet), id,
                                       error.what(), DataSet.SQL()));
  }
}

void Tdm::RefreshCodeDataset(const std::string& Name) {
  TDbQuery* DataSet = FindComponent(Name);
  if (!DataSet) return;
  if (Editing(*DataSet)) DataSet->Post();
  if (DataSet->Active()) DataSet->Close();
  DataSet->Open();
}

void Tdm::PostConnection() {
  for (const auto& [name, DataSet] : fComponents)
    if (Editing(*DataSet)) DataSet->Post();
}

TDbQuery* Tdm::FindComponent(const std::string& Name) const {
  for (const auto& [name, DataSet] : fComponents)
    if (Texts_Equal(name, Name, false)) return DataSet;
  return nullptr;
}

std::string Tdm::ComponentName(const TDbQuery& DataSet) const {
  for (const auto& [name, component] : fComponents)
    if (component == &DataSet) return name;
  return {};
}

std::string Tdm::SelectDatabase() {
  TDatabaseFileRequest request;
  request.Title = "Choose Database to Open";
  request.InitialFolder = Current_Project_Folder();
  request.Filter = Project_Database_Filter();
  request.DefaultExt = std::string(Project_Database_Extension).substr(1);
  if (!Prompt_Database_File(request)) return {};
  return request.FileName;
}

std::unique_ptr<TDbQuery> Tdm::GetDataSet(const std::string& aName) {
  const std::vector<std::string> names = ADOConnection1.TableNames();
  const bool found =
      std::any_of(names.begin(), names.end(), [&](const std::string& name) { return Texts_Equal(name, aName, false); });
  if (!found) return nullptr;
  auto query = std::make_unique<TDbQuery>(ADOConnection1);
  query->SetSQL(fPvrSupp->AdjustQueryString("SELECT TOP 1 * FROM " + Bracketed_Table(aName)));
  return query;
}

bool Tdm::process_sql_statement(const std::string& CommandText, std::string& ResultMsg) {
  try {
    const std::int64_t n = ADOConnection1.Execute_Block(fPvrSupp->AdjustQueryString(CommandText));
    ResultMsg = Format_Text("%d Record%s Affected", n, n == 1 ? "" : "s");
    return true;
  } catch (const std::exception& error) {
    ResultMsg = error.what();
    return false;
  }
}

// --- Deletions and counts -------------------------------------------------------------------

void Tdm::Delete_From_Table(const std::string& TableName, int BhId) {
  ADOConnection1.Execute(
      fPvrSupp->AdjustQueryString("DELETE FROM " + Bracketed_Table(TableName) + " WHERE [BhId] = :BhId"),
      {{"BhId", TDbValue::Integer(BhId)}});
}

void Tdm::DeleteColors(int BhId) { Delete_From_Table("RockColor", BhId); }

void Tdm::DeleteFence() {
  if (qFence.Active()) qFence.Close();
  qDeleteFence.ExecSQL();
}

void Tdm::DeleteSection() {
  if (qSection.Active()) qSection.Close();
  qDeleteSection.ExecSQL();
}

namespace {

// Runs the rows of a freshly emptied table through the module's query; the
// query is closed again whatever happens, so that the next reader sees the
// table as stored.
template <typename TRow, typename TWrite>
void write_rows(TDbQuery& query, const std::vector<TRow>& rows, TWrite write) {
  query.Open();
  try {
    for (const TRow& row : rows) {
      query.Insert();
      write(query, row);
      query.Post();
    }
  } catch (...) {
    query.Close();
    throw;
  }
  query.Close();
}

template <typename TRow, typename TRead>
std::vector<TRow> read_rows(TDbQuery& query, TRead read) {
  if (query.Active()) query.Close();
  query.Open();
  std::vector<TRow> rows;
  try {
    for (; !query.Eof(); query.Next()) rows.push_back(read(query));
  } catch (...) {
    query.Close();
    throw;
  }
  query.Close();
  return rows;
}

}  // namespace

std::vector<xy_type> Tdm::ReadSection() {
  return read_rows<xy_type>(qSection, [](TDbQuery& q) {
    return xy_type{q.FieldByName("X").AsFloat(), q.FieldByName("Y").AsFloat()};
  });
}

void Tdm::WriteSection(const std::vector<xy_type>& points) {
  DeleteSection();
  write_rows(qSection, points, [](TDbQuery& q, const xy_type& p) {
    q.FieldByName("X").SetAsFloat(p.x);
    q.FieldByName("Y").SetAsFloat(p.y);
  });
}

std::vector<xy_line_type> Tdm::ReadFence() {
  return read_rows<xy_line_type>(qFence, [](TDbQuery& q) {
    return xy_line_type{q.FieldByName("X1").AsFloat(), q.FieldByName("Y1").AsFloat(), q.FieldByName("X2").AsFloat(),
                        q.FieldByName("Y2").AsFloat()};
  });
}

void Tdm::WriteFence(const std::vector<xy_line_type>& segments) {
  DeleteFence();
  write_rows(qFence, segments, [](TDbQuery& q, const xy_line_type& s) {
    q.FieldByName("X1").SetAsFloat(s.x1);
    q.FieldByName("Y1").SetAsFloat(s.y1);
    q.FieldByName("X2").SetAsFloat(s.x2);
    q.FieldByName("Y2").SetAsFloat(s.y2);
  });
}

bool Tdm::MiscTableExists(const std::string& TableName, const std::string& TableType) {
  qMiscTable.ParamByName("Name").Value = TDbValue::Text(TableName);
  qMiscTable.ParamByName("Type").Value = TDbValue::Text(TableType);
  qMiscTable.Open();
  const bool exists = !qMiscTable.IsEmpty();
  qMiscTable.Close();
  return exists;
}

int Tdm::current_log() {
  if (!qLocNames.Active()) qLocNames.Open();
  if (qLocNames.IsEmpty()) return 0;
  return static_cast<int>(qLocNames.Fields(0).AsInteger());
}

int Tdm::total_logs() {
  if (!qLocNames.Active()) qLocNames.Open();
  return qLocNames.RecordCount();
}

int Tdm::enabled_logs() {
  qEnabledCnt.ParamByName("val").Value = TDbValue::Boolean(true);
  qEnabledCnt.Open();
  const int count = qEnabledCnt.IsEmpty() ? 0 : static_cast<int>(qEnabledCnt.Fields(0).AsInteger());
  qEnabledCnt.Close();
  return count;
}

int Tdm::GetOrientation(int BhId) {
  TDbQuery query(ADOConnection1);
  query.SetSQL(fPvrSupp->AdjustQueryString("SELECT Count(*) FROM [Orientation] WHERE [BhId] = :BhId "));
  query.ParamByName("BhId").Value = TDbValue::Integer(BhId);
  query.Open();
  const std::int64_t stations = query.IsEmpty() ? 0 : query.Fields(0).AsInteger();
  return stations == 0 ? 1 : stations == 1 ? 2 : 3;
}

std::string Tdm::DateTimeToSQLStrQuoted(double Value, bool Include_Time) const {
  return ::DateTimeToSQLStrQuoted(*fPvrSupp, Value, Include_Time);
}

void Tdm::AddFields(std::string& str, const std::vector<std::string>& flds) {
  for (const std::string& field : flds) str += ", [" + field + "]";
}

// --- Hooks ------------------------------------------------------------------------------------

void Tdm::DoScreenCallback() {
  if (fScreenCallback && !LocDataControlsDisabled()) fScreenCallback(*this);
}

// --- Dataset event handlers ---------------------------------------------------------------

void Tdm::DataSetAfterInsert(TDbQuery& DataSet) {
  if (!qLocNames.Active()) qLocNames.Open();
  if (qLocNames.IsEmpty() || qLocNames.FieldByName("BhId").IsNull()) {
    Report_Run_Information("You must first create a Borehole.");
    DataSet.Cancel();
    throw EZardozAbort();
  }
  TDbField& bhid = DataSet.FieldByName("BhId");
  bhid.ReadOnly = false;
  bhid.SetAsInteger(current_log());
  SetDefaults(DataSet);
}

namespace {

// The fill of a new type: pale hues stepped round the colour wheel by the
// golden angle in the order the types are made, so that neighbouring
// numbers differ most and no two of the first dozens look alike.
TColor New_Type_Colour(double number) {
  const double hue = std::fmod(std::fabs(number) * 137.50776, 360.0) / 60.0;
  const double value = 0.93, saturation = 0.45;
  const double chroma = value * saturation;
  const double second = chroma * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue) % 6) {
    case 0: r = chroma, g = second; break;
    case 1: r = second, g = chroma; break;
    case 2: g = chroma, b = second; break;
    case 3: g = second, b = chroma; break;
    case 4: r = second, b = chroma; break;
    default: r = chroma, b = second; break;
  }
  const double lift = value - chroma;
  auto byte = [lift](double part) { return static_cast<TColor>(std::lround((part + lift) * 255)); };
  return byte(r) | (byte(g) << 8) | (byte(b) << 16);
}

}  // namespace

void Tdm::SetDefaults(TDbQuery& DataSet) {
  for (int index = 1; index < DataSet.FieldCount(); ++index) {
    TDbField& field = DataSet.Fields(index);
    if (!field.DefaultExpression.empty() && field.IsNull()) field.SetAsString(field.DefaultExpression);
    if (Texts_Equal(field.FieldName(), "GValue", false)) field.SetAsFloat(New_GValue(DataSet));
  }
  // A type drawn with a fill pattern gets a fill colour of its own: with
  // the table's white (or none), every new type drew as the same white box
  // in a model.
  TDbField* background = DataSet.FindField("Background");
  const TDbField* number = DataSet.FindField("GValue");
  if (background && number && DataSet.FindField("PatternTypeId") &&
      (background->IsNull() || background->AsInteger() == 0xFFFFFF))
    background->SetAsInteger(static_cast<std::int64_t>(New_Type_Colour(number->AsFloat())));
}

// A new type is numbered after the rows it joins. Once a row has been deleted
// that number can already belong to another type, and two types of one G value
// are one unit to the models; the new row then goes after the largest value.
double Tdm::New_GValue(TDbQuery& DataSet) {
  const double next = DataSet.RecordCount() + 1;
  if (DataSet.TableName().empty()) return next;
  const std::string table = Bracketed_Table(DataSet.TableName());
  TDbQuery rows(DataSet.Connection());
  rows.SetSQL("SELECT Count(*) FROM " + table + " WHERE [GValue] = :g");
  rows.ParamByName("g").Value = TDbValue::Real(next);
  rows.Open();
  if (rows.Fields(0).AsInteger() == 0) return next;
  rows.Close();
  rows.SetSQL("SELECT Max([GValue]) FROM " + table);
  rows.Open();
  return rows.Fields(0).AsFloat() + 1;
}

void Tdm::fkAfterOpen(TDbQuery& DataSet) {
  if (DataSet.IsEmpty()) {
    DataSet.Append();
    DataSet.FieldByName("Name").SetAsString("Undefined");
    DataSet.FieldByName("GValue").SetAsFloat(1);
    DataSet.Post();
  }
  // Called on its own (not as the dataset's handler), the dataset is read
  // again so that it shows the row as stored.
  if (!DataSet.AfterOpen) {
    DataSet.Close();
    DataSet.Open();
  }
}

void Tdm::qPostError(TDbQuery& DataSet, const EDbError& E, TDataAction& Action) {
  if (Lower_Case(E.what()).find("row cannot be located") == std::string::npos) return;
  TMessageRequest warning;
  warning.kind = TMessageKind::Warning;
  warning.title = "Warning";
  warning.text =
      "Someone else has changed the record. Your edit was canceled. Please refresh your data and then "
      "retry your edit.";
  Show_Message_Request(warning);
  DataSet.Cancel();
  Action = daAbort;
}

void Tdm::PostDataSet(TDbQuery& DataSet) {
  for (;;) {
    try {
      DataSet.Post();
      return;
    } catch (const EDbError& error) {
      TDataAction action = daFail;
      qPostError(DataSet, error, action);
      if (action == daAbort) throw EZardozAbort();
      if (action == daFail) throw;
    }
  }
}

// --- ISubject -----------------------------------------------------------------------------------

void Tdm::Attach(const std::shared_ptr<IObserver>& AObserver) { fSubject->Attach(AObserver); }
void Tdm::Detach(const std::shared_ptr<IObserver>& AObserver) { fSubject->Detach(AObserver); }
void Tdm::Notify(TConnectionOperation ConnectionOp) { fSubject->Notify(ConnectionOp); }
