#include "database/db_base_data.h"

#include <filesystem>

#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "database/dm.h"
#include "database/provider_supp.h"
#include "core/db/connection_string.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/db_query.h"
#include "platform/mem_ini_file.h"
#include "database/project_questions.h"

namespace fs = std::filesystem;

namespace {

std::string Folder_Name(const std::string& folder) { return fs::path(folder).filename().string(); }

std::string Embedded_Database_Of(const std::string& folder) {
  return (fs::path(folder) / (Folder_Name(folder) + Project_Database_Extension)).string();
}

std::string Embedded_Connection_String(const std::string& file) { return "Provider=SQLite;Data Source=" + file; }

// The open project's settings are read through the settings store; any other
// project's file is only read, never written.
bool Is_Open_Settings_File(const std::string& file_name) {
  if (!Project_INI) return false;
  return fs::path(Project_INI->FileName()).lexically_normal() == fs::path(file_name).lexically_normal();
}

// The database file an embedded connection string names.
std::string Database_File_Of(const std::string& connection_string) {
  try {
    return Parse_Db_Connection_String(connection_string).File;
  } catch (const EDbError&) {
    return Value_After_Key(connection_string, "Data Source", ';');
  }
}

}  // namespace

TDBBaseData::TDBBaseData(TDbConnection& aConn, TProviderSupp& aPrvd, const std::string& aFolder)
    : Owned(false), Conn(&aConn), Prvd(&aPrvd) {
  SetFolder(aFolder);
  Version();
}

TDBBaseData::TDBBaseData(const std::string& path, const std::string& settings_file_name) : Owned(true) {
  SetFolder(path);
  Read_Connection_Settings(settings_file_name);
  fOwnConn = std::make_unique<TDbConnection>();
  fOwnPrvd = std::make_unique<TProviderSupp>();
  Conn = fOwnConn.get();
  Prvd = fOwnPrvd.get();
  Prvd->SetProvider(fConnectionString);
  if (Prvd->ProviderType() == ptAccess) Check_Database_Folder();
}

TDBBaseData::~TDBBaseData() {
  qInsertInfoVal.reset();
  qInfoVal.reset();
}

void TDBBaseData::SetFolder(const std::string& value) {
  fFolder = value;
  while (fFolder.size() > 1 && fFolder.back() == '/') fFolder.pop_back();
}

std::string TDBBaseData::ConnectionString() const {
  return Db_Connection_String_Without_Password(Owned ? fConnectionString : Conn->ConnectionString());
}

void TDBBaseData::Read_Connection_Settings(const std::string& settings_file_name) {
  std::string data_source;
  if (Is_Open_Settings_File(settings_file_name)) {
    data_source = GetVarString("GENERAL", "DATA_SOURCE", "");
    fLoginPrompt = GetVarBool("GENERAL", "LOGIN_PROMPT", false);
  } else {
    const platform::TMemIniFile settings(settings_file_name);
    data_source = settings.ReadString("GENERAL", "DATA_SOURCE", "");
    fLoginPrompt = settings.ReadBool("GENERAL", "LOGIN_PROMPT", false);
  }
  if (data_source.empty() || Texts_Equal(data_source, "UNDEFINED", false)) {
    const std::string file = Embedded_Database_Of(fFolder);
    if (!fs::exists(file))
      throw EOvError(Format_Text("The folder: %s\r\n is not a valid Orvane project folder", fFolder));
    fConnectionString = Embedded_Connection_String(file);
  } else {
    fConnectionString = data_source;
  }
}

// An embedded database that lies outside the project folder (or is missing)
// usually means a project folder that was moved or copied without it.
void TDBBaseData::Check_Database_Folder() {
  const std::string file = Database_File_Of(fConnectionString);
  const bool in_folder = !file.empty() && fs::exists(file) &&
                         Texts_Equal(fs::path(file).parent_path().lexically_normal().string(),
                                     fs::path(fFolder).lexically_normal().string(), false);
  if (in_folder) return;
  TMessageRequest question;
  question.kind = TMessageKind::Warning;
  question.title = "Warning";
  question.text =
      "The database for this project is not in the project directory. Do you want to browse for the database?";
  question.yes_no = true;
  question.default_answer = TMessageAnswer::No;
  if (Project_Question_Answer(question) != TMessageAnswer::Yes) return;
  TDatabaseFileRequest request;
  request.Title = "Choose the Database for the Project";
  request.InitialFolder = fFolder;
  request.FileName = Embedded_Database_Of(fFolder);
  request.Filter = Project_Database_Filter();
  request.DefaultExt = std::string(Project_Database_Extension).substr(1);
  if (Prompt_Database_File(request) && !request.FileName.empty())
    fConnectionString = Embedded_Connection_String(request.FileName);
}

void TDBBaseData::Ensure_Connected() {
  if (Owned && !Conn->Connected()) Open_Database_Connection(*Conn, fConnectionString, fLoginPrompt);
}

TDbQuery& TDBBaseData::Open_Info_Value(const std::string& Category, const std::string& Item) {
  Ensure_Connected();
  if (!qInfoVal) {
    qInfoVal = std::make_unique<TDbQuery>(*Conn);
    qInfoVal->SetSQL(Prvd->AdjustQueryString(
        "SELECT [ProjectInfoId], [Value] FROM [ProjectInfo] WHERE Item = :Item and Category = :Category"));
  }
  if (qInfoVal->Active()) qInfoVal->Close();
  qInfoVal->ParamByName("Item").Value = TDbValue::Text(Item);
  qInfoVal->ParamByName("Category").Value = TDbValue::Text(Category);
  qInfoVal->Open();
  return *qInfoVal;
}

std::string TDBBaseData::GetProjInfoVal(const std::string& Category, const std::string& Item,
                                        const std::string& Default) {
  TDbQuery& query = Open_Info_Value(Category, Item);
  const std::string value = query.IsEmpty() ? Default : query.FieldByName("Value").AsString();
  query.Close();
  return value;
}

void TDBBaseData::SetProjInfoVal(const std::string& Category, const std::string& Item, const std::string& Value) {
  TDbQuery& query = Open_Info_Value(Category, Item);
  if (!query.IsEmpty()) {
    TDbField& field = query.FieldByName("Value");
    if (field.IsNull() || field.AsString() != Value) {
      query.Edit();
      field.SetAsString(Value);
      query.Post();
    }
    query.Close();
    return;
  }
  query.Close();
  if (!qInsertInfoVal) {
    qInsertInfoVal = std::make_unique<TDbQuery>(*Conn);
    qInsertInfoVal->SetSQL(Prvd->AdjustQueryString(
        "INSERT INTO ProjectInfo ( [Item], [Category], [Value] ) VALUES( :Item, :Category, :Value )"));
  }
  qInsertInfoVal->ParamByName("Item").Value = TDbValue::Text(Item);
  qInsertInfoVal->ParamByName("Category").Value = TDbValue::Text(Category);
  qInsertInfoVal->ParamByName("Value").Value = TDbValue::Text(Value);
  qInsertInfoVal->ExecSQL();
}

int TDBBaseData::Version() {
  if (fVers == -1) fVers = Text_To_Integer_Strict(GetProjInfoVal("General", "Version", "-1"));
  return fVers;
}

TDBData::TDBData(const std::string& path) : TDBBaseData(path, Project_Settings_File_Name(path, "_")) {}

TOV_Units TDBData::ZUnits() { return Units_From_Enum_Name(GetProjInfoVal("DBUnits", "Z Units", "Units_Undefined")); }

void TDBData::SetZUnits(TOV_Units value) {
  if (value == Linear_Feet || value == Linear_Meters) SetProjInfoVal("DBUnits", "Z Units", Units_To_Name(value));
}

TOV_Units TDBData::CoordType() {
  return Units_From_Enum_Name(GetProjInfoVal("DBUnits", "Coordinate Type", "Units_Undefined"));
}

void TDBData::SetCoordType(TOV_Units value) {
  if (value >= XY_LCS_Feet && value <= XY_UTM_Meters)
    SetProjInfoVal("DBUnits", "Coordinate Type", Units_To_Name(value));
}
