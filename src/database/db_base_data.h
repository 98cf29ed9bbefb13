#pragma once

#include <memory>
#include <string>

#include "coords/units.h"

class TDbConnection;
class TDbQuery;
class TProviderSupp;

// The project information of any project's database, not only the open one:
// on a connection it is given, or on one it opens itself from a project
// folder and that folder's settings. The current project, the project copy
// and the new-project wizard use it to look into a project that is not open.
class TDBBaseData {
 public:
  // A store on a given connection (not owned); reads the version at once.
  TDBBaseData(TDbConnection& aConn, TProviderSupp& aPrvd, const std::string& aFolder);
  virtual ~TDBBaseData();
  TDBBaseData(const TDBBaseData&) = delete;
  TDBBaseData& operator=(const TDBBaseData&) = delete;

  std::string GetProjInfoVal(const std::string& Category, const std::string& Item, const std::string& Default);
  // Writes only when the stored value differs.
  void SetProjInfoVal(const std::string& Category, const std::string& Item, const std::string& Value);

  const std::string& Folder() const { return fFolder; }
  // Without a trailing "/".
  void SetFolder(const std::string& value);
  // General / Version, read once (-1 when missing); a text that is no
  // integer raises EConvertError.
  int Version();

  // The connection string of the store's own connection, without password.
  std::string ConnectionString() const;

 protected:
  // A store on the project database of a folder, as the folder's settings
  // file names it (GENERAL DATA_SOURCE; empty or "UNDEFINED" means the
  // embedded database named after the folder). The connection opens at the
  // first read. Raises EOvError when the folder holds no project database.
  TDBBaseData(const std::string& path, const std::string& settings_file_name);

 private:
  std::string fFolder;
  int fVers = -1;
  bool Owned = false;
  std::string fConnectionString;  // owned connections only; may hold a password
  bool fLoginPrompt = false;
  std::unique_ptr<TDbConnection> fOwnConn;
  std::unique_ptr<TProviderSupp> fOwnPrvd;
  TDbConnection* Conn = nullptr;
  TProviderSupp* Prvd = nullptr;
  std::unique_ptr<TDbQuery> qInsertInfoVal;
  std::unique_ptr<TDbQuery> qInfoVal;

  void Read_Connection_Settings(const std::string& settings_file_name);
  void Check_Database_Folder();
  void Ensure_Connected();
  TDbQuery& Open_Info_Value(const std::string& Category, const std::string& Item);
};

// The store every part of the program makes: its folder's settings file is
// the project settings file of the current user prefix.
class TDBData : public TDBBaseData {
 public:
  using TDBBaseData::TDBBaseData;
  explicit TDBData(const std::string& path);

  // DBUnits / Z Units; writing stores Linear_Feet or Linear_Meters only.
  TOV_Units ZUnits();
  void SetZUnits(TOV_Units value);
  // DBUnits / Coordinate Type; writing stores the six local, State Plane and
  // UTM kinds only.
  TOV_Units CoordType();
  void SetCoordType(TOV_Units value);
};
