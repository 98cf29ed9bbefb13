#include "database/dict_data.h"

#include <filesystem>
#include <fstream>

#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"
#include "core/file_utilities.h"
#include "core/program_environment.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "database/data_packet.h"
#include "database/dict_fields.h"
#include "platform/atomic_file.h"

namespace fs = std::filesystem;

std::unique_ptr<TdmDict> dmDict;

namespace {

const char* const kRegisterNames[] = {"Table", "Field", "Index", "IndexField", "FieldType", "TabSheet", "TabColumn"};
const char* const kKeyFile = "Key.xml";
const char* const kOpenMarker = "dictionary.txt";

std::string With_Separator(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  return path + "/";
}

std::string Without_Separator(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// A dictionary file of a folder. A folder copied from a system that ignores
// case may spell the names differently; the file is then found by a name
// equal ignoring case.
std::string Dictionary_File(const std::string& folder, const std::string& name) {
  const fs::path exact = fs::path(folder) / name;
  std::error_code error;
  if (fs::exists(exact, error)) return exact.string();
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (Sql_Same_Name(entry.path().filename().string(), name)) return entry.path().string();
  return exact.string();
}

// The SchemaVer of the Location row of a folder's Table.xml; -1 when the
// file cannot be read.
int Dictionary_Version(const std::string& folder) {
  try {
    const TDataPacket packet = Read_Data_Packet_File(Dictionary_File(folder, "Table.xml"));
    int name = -1, version = -1;
    for (size_t i = 0; i < packet.Fields.size(); ++i) {
      if (Sql_Same_Name(packet.Fields[i].Name(), "TableName")) name = static_cast<int>(i);
      if (Sql_Same_Name(packet.Fields[i].Name(), "SchemaVer")) version = static_cast<int>(i);
    }
    if (name < 0 || version < 0) return -1;
    for (const auto& row : packet.Rows)
      if (Sql_Same_Name(row[static_cast<size_t>(name)].AsString(), "Location"))
        return static_cast<int>(row[static_cast<size_t>(version)].AsInteger());
    return 0;
  } catch (const EOvError&) {
    return -1;
  }
}

// Each register file exists in the folder and is not empty; otherwise the
// message names the first that fails.
bool Dictionary_Complete(const std::string& folder, std::string& message) {
  for (const char* name : kRegisterNames) {
    const std::string file = Dictionary_File(folder, std::string(name) + ".xml");
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
      message = std::string(name) + ".xml is missing.";
      return false;
    }
    if (fs::file_size(file, error) == 0) {
      message = std::string(name) + ".xml is empty.";
      return false;
    }
  }
  return true;
}

// The largest first-column value over all rows; 0 for an empty table.
std::int64_t Largest_Key(TClientDataSet& ds) {
  std::int64_t largest = 0;
  for (ds.First(); !ds.Eof(); ds.Next()) largest = std::max(largest, ds.Fields(0).AsInteger());
  return largest;
}

}  // namespace

// ---------------------------------------------------------------- life

TdmDict::TdmDict(TMasterTag) { Build_Datasets(); }

TdmDict::TdmDict() : TdmDict(TMasterTag{}) {
  if (!DNA) throw EOvError("The program environment must be made before the data dictionary");
  Config_Folder = DNA->Orvane_PrgData_Folder;
  Data_Folder = DNA->User_Root_Folder;
  Install_Master_Dictionary((fs::path(DNA->Orvane_Tables_Folder) / "Dictionary").string(), Config_Folder);
}

std::unique_ptr<TdmDict> TdmDict::CreateMstr() { return std::unique_ptr<TdmDict>(new TdmDict(TMasterTag{})); }

TdmDict::~TdmDict() {
  try {
    CloseDictionary();
  } catch (const std::exception& e) {
    // A destructor cannot pass the failure on; the run log keeps it.
    Zardoz_Log_Line(std::string("Closing the data dictionary failed: ") + e.what());
  }
}


// The program has no installer: the master copy in the program-data folder is
// seeded from the tables shipped with the program, and replaced by them when
// they describe a newer database (the master copy is the program's, never
// the user's).
void Install_Master_Dictionary(const std::string& shipped_folder, const std::string& master_folder) {
  std::string message;
  if (!Dictionary_Complete(shipped_folder, message)) {
    Zardoz_Log_Line("The shipped data dictionary is incomplete: " + message + " (" + shipped_folder + ")");
    return;
  }
  if (Dictionary_Complete(master_folder, message) &&
      Dictionary_Version(master_folder) >= Dictionary_Version(shipped_folder))
    return;
  std::error_code error;
  fs::create_directories(master_folder, error);
  std::vector<std::string> names(std::begin(kRegisterNames), std::end(kRegisterNames));
  names.push_back("Key");
  for (const std::string& name : names)
    Copy_File_Checked((fs::path(shipped_folder) / (name + ".xml")).string(),
                      (fs::path(master_folder) / (name + ".xml")).string());
  Zardoz_Log_Line("Master data dictionary installed at: " + master_folder);
}

// ---------------------------------------------------------------- opening

std::string TdmDict::CurrentPath() const {
  if (cdTable.FileName.empty()) return {};
  return With_Separator(fs::path(cdTable.FileName).parent_path().string());
}

void TdmDict::SetCurrentPath(const std::string& folder) {
  const std::string table_file = (fs::path(folder) / "Table.xml").string();
  if (!Sql_Same_Name(table_file, cdTable.FileName)) OpenDictionary(folder);
}

bool TdmDict::TestDictionaryExists(const std::string& path, std::string& Msg) const {
  return Dictionary_Complete(path, Msg);
}

void TdmDict::Point_Files(const std::string& folder) {
  for (const TTableListItem& item : fDictTables) item.Table->FileName = Dictionary_File(folder, item.TableName + ".xml");
  cdKey.FileName = Dictionary_File(folder, kKeyFile);
}

void TdmDict::OpenDictionary(const std::string& path) {
  const std::string folder = With_Separator(path);
  CloseDictionary();
  std::string message;
  if (TestDictionaryExists(folder, message)) {
    Point_Files(folder);
  } else {
    Report_Run_Information("Could not open a dictionary at " + folder + "\n" + message + "\n" +
                           "Opening dictionary at " + Config_Folder);
    Point_Files(With_Separator(Config_Folder));
  }
  UpdateKeyValues();
  std::string names;
  for (const TTableListItem& item : fDictTables) names += item.TableName + "\n";
  // The marker says that the dictionary is open and is removed on closing:
  // after a crash it is stale whatever it holds, so it is not worth a flush
  // to the disk at every opening. It still replaces any old one whole.
  const std::string marker = (fs::path(CurrentPath()) / kOpenMarker).string();
  if (!platform::File_Holds(marker, names)) {
    platform::TAtomicFile file(marker);
    file.Write(names);
    file.Commit(false);
  }
  Zardoz_Log_Line("Data Dictionary opened at: " + CurrentPath());
}

void TdmDict::CloseDictionary() {
  const std::string current = CurrentPath();
  Zardoz_Log_Line("Closing current Dictionary: " + current);
  if (!current.empty()) {
    std::error_code error;
    fs::remove(fs::path(current) / kOpenMarker, error);
  }
  for (const TTableListItem& item : fDictTables) item.Table->Close();
  cdKey.Close();
  cdForeignTable.Close();
  cdForeignField.Close();
  for (const TTableListItem& item : fDictTables) item.Table->FileName.clear();
  cdKey.FileName.clear();
  fClonedTable = false;
  fClonedField = false;
}

bool TdmDict::TestDictionaryUpgrade(const std::string& path) {
  const std::string key_file = Dictionary_File(path, kKeyFile);
  std::error_code error;
  if (!fs::exists(key_file, error)) return true;
  // The files are read into datasets of this layout beside the module's own,
  // so that the open dictionary keeps its cursors.
  TClientDataSet key("cdKey"), field_types("cdFieldType"), fields("cdField");
  Define_Key_Fields(key);
  Define_FieldType_Fields(field_types);
  Define_Field_Fields(fields, field_types);
  try {
    key.LoadFromFile(key_file);
    field_types.LoadFromFile(Dictionary_File(path, "FieldType.xml"));
    fields.LoadFromFile(Dictionary_File(path, "Field.xml"));
  } catch (const EDbError&) {
    return false;
  }
  return true;
}

void TdmDict::RefreshTable(TClientDataSet& DataSet) {
  if (DataSet.Active() && DataSet.FileName.empty()) {
    // A clone cursor has no file to read again: its records are read anew.
    DataSet.Refresh();
    DataSet.First();
    return;
  }
  if (DataSet.Active()) {
    DataSet.CheckBrowseMode();
    DataSet.Close();
  }
  DataSet.Open();
  if (&DataSet == &cdIndexField) LoadIndexFields();
}

// ---------------------------------------------------------------- keys

void TdmDict::UpdateKeyValues() {
  if (!cdKey.Active()) {
    // The Key is rebuilt from the data below, so a folder without its
    // Key.xml gets a new one when the dictionary closes.
    std::error_code error;
    if (fs::exists(cdKey.FileName, error))
      cdKey.Open();
    else
      cdKey.CreateDataSet();
  }
  ClearDataSet(cdKey);
  DisableAllControls();
  try {
    for (const TTableListItem& item : fDictTables) {
      TClientDataSet& ds = *item.Table;
      if (!ds.Active()) ds.Open();
      const bool filtered = ds.Filtered();
      if (filtered) ds.SetFiltered(false);
      const std::int64_t largest = Largest_Key(ds);
      if (filtered) ds.SetFiltered(true);
      cdKey.Append();
      cdKey.FieldByName("TableName").SetAsString(ds.Name());
      cdKey.FieldByName("KeyValue").SetAsInteger(largest);
      cdKey.Post();
    }
  } catch (...) {
    EnableAllControls();
    throw;
  }
  EnableAllControls();
  cdKey.MergeChangeLog();
}

void TdmDict::GetNextKey(TClientDataSet& DataSet) { GetNextKeyVal(DataSet.Name(), DataSet); }

void TdmDict::GetNextKeyVal(const std::string& Name, TClientDataSet& DataSet) {
  if (cdKey.Active())
    for (cdKey.First(); !cdKey.Eof(); cdKey.Next()) {
      if (cdKey.FieldByName("TableName").AsString() != Name) continue;
      const std::int64_t key = cdKey.FieldByName("KeyValue").AsInteger() + 1;
      cdKey.Edit();
      cdKey.FieldByName("KeyValue").SetAsInteger(key);
      cdKey.Post();
      DataSet.Fields(0).SetAsInteger(key);
      return;
    }
  throw EDbError("Bad Key, BAD, BAD key for " + Name);
}

void TdmDict::MergeChanges() {
  for (const TTableListItem& item : fDictTables)
    if (item.Table->Active()) item.Table->MergeChangeLog();
}

void TdmDict::AfterPost(TClientDataSet& DataSet) { DataSet.MergeChangeLog(); }

void TdmDict::AfterInsertSetId(TClientDataSet& DataSet) {
  GetNextKey(DataSet);
  DataSet.FieldByName("TableId").SetValue(cdTable.FieldByName("TableId").Value());
  if (&DataSet == &cdField) DataSet.FieldByName("ColOrder").SetAsInteger(cdField.RecordCount() + 1);
}

void TdmDict::cdIndexFieldAfterInsert(TClientDataSet& DataSet) {
  AfterInsertSetId(DataSet);
  DataSet.FieldByName("IndexId").SetValue(cdIndex.FieldByName("IndexId").Value());
  DataSet.FieldByName("IsAscending").SetAsBoolean(true);
  DataSet.FieldByName("ColOrder").SetAsInteger(static_cast<std::int64_t>(fIndexFields.size()));
}

void TdmDict::AfterInsertTabColSetId(TClientDataSet& DataSet) {
  GetNextKey(DataSet);
  DataSet.FieldByName("TabId").SetValue(cdTabSheet.FieldByName("TabId").Value());
  DataSet.FieldByName("ColIndex").SetAsInteger(cdTabColumn.RecordCount());
}

void TdmDict::LoadIndexFields() {
  fIndexFields.clear();
  if (!cdIndexField.Active()) return;
  for (cdIndexField.First(); !cdIndexField.Eof(); cdIndexField.Next())
    fIndexFields.push_back(cdIndexField.FieldByName("Field").AsString());
  cdIndexField.First();
}

// ---------------------------------------------------------------- files

void TdmDict::GetCdFilenames(std::vector<std::string>* List) const {
  if (!List) return;
  List->clear();
  for (const TTableListItem& item : fDictTables) List->push_back(item.Table->FileName);
  List->push_back(cdKey.FileName);
}

void TdmDict::GetCdTableNames(std::vector<std::string>& List) const {
  List.clear();
  for (const TTableListItem& item : fDictTables) List.push_back(item.TableName);
  List.push_back("Key");
}

namespace {

std::string Make_Folder(const std::string& path) {
  const std::string folder = Without_Separator(path);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder, error)) throw EOvError("Could not create new directory:\n" + folder);
  return folder;
}

}  // namespace

void TdmDict::CopyCdFiles(const std::string& path) {
  const std::string folder = Make_Folder(path);
  for (const TTableListItem& item : fDictTables)
    Copy_File_Checked(item.Table->FileName, (fs::path(folder) / (item.TableName + ".xml")).string());
  Copy_File_Checked(cdKey.FileName, (fs::path(folder) / kKeyFile).string());
}

void TdmDict::CopyCdFiles(const std::string& FromPath, const std::string& ToPath) {
  const std::string folder = Make_Folder(ToPath);
  std::vector<std::string> names;
  GetCdTableNames(names);
  for (const std::string& name : names)
    Copy_File_Checked(Dictionary_File(FromPath, name + ".xml"), (fs::path(folder) / (name + ".xml")).string());
}

void TdmDict::DisableAllControls() {
  for (const TTableListItem& item : fDictTables) item.Table->DisableControls();
  cdForeignTable.DisableControls();
  cdForeignField.DisableControls();
}

void TdmDict::EnableAllControls() {
  for (const TTableListItem& item : fDictTables) item.Table->EnableControls();
  cdForeignTable.EnableControls();
  cdForeignField.EnableControls();
}

void TdmDict::ClearDataSet(TClientDataSet& DataSet) {
  DataSet.First();
  const TFieldType type = DataSet.Fields(0).DataType();
  const bool keyed = type == TFieldType::ftInteger || type == TFieldType::ftSmallint ||
                     type == TFieldType::ftLargeint || type == TFieldType::ftAutoInc;
  while (!DataSet.Eof() && !DataSet.IsEmpty()) {
    if (!keyed || DataSet.Fields(0).AsInteger() > 0)
      DataSet.Delete();
    else
      DataSet.Next();
  }
}

bool TdmDict::PositionDataSet(TClientDataSet& DataSet, std::int64_t Id) {
  for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
    if (!DataSet.Fields(0).IsNull() && DataSet.Fields(0).AsInteger() == Id) return true;
  return false;
}
