#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "coords/units.h"
#include "core/connection_observer.h"
#include "core/ov_error.h"
#include "core/records.h"
#include "database/data_track_type.h"
#include "database/provider_supp.h"
#include "platform/db/db_connection.h"
#include "platform/db/db_query.h"

class EDbError;
class TDbCommand;
class TOutfo;
class TUpdateQueryCustom;
class TWorm;
struct TUnitz;
struct TWormRec;

using TUpdateQueryList = std::vector<std::unique_ptr<TUpdateQueryCustom>>;

// Ends a dataset operation after its reason has been shown: the handler that
// refuses to go on shows its message first, and whoever drives the dataset
// catches this and reports nothing more.
class EDmAbort : public EOvError {
 public:
  EDmAbort() : EOvError("Operation aborted") {}
};

// What a post-error handler decides: let the error through, end silently
// (the handler has told the user already) or try the post again.
enum TDataAction { daFail, daAbort, daRetry };

// The project database module: one instance (dm) from start-up to exit. It
// owns the one connection to the current project database, the provider
// traits of that connection, the subject that tells observers of every
// connect and disconnect, the project units and the fixed datasets of the
// project schema. Every other part of the program reaches the project
// database through it.
//
// The caller sets the connection string (and the login-prompt flag) and then
// calls OpenDatabase. A connection string may hold a password: it is kept
// for connecting only and never shown, logged or handed out.
class Tdm : public ISubject, public IConnectionController {
 public:
  Tdm();
  ~Tdm() override;
  Tdm(const Tdm&) = delete;
  Tdm& operator=(const Tdm&) = delete;

  // --- Connection ------------------------------------------------------------------

  TDbConnection ADOConnection1;
  void SetConnectionString(const std::string& value);
  // Without any password item.
  std::string ConnectionString() const;
  bool LoginPrompt = false;
  bool Connected() const { return ADOConnection1.Connected(); }

  // (Re)connects: closes first when connected (observers see coDisconnecting
  // and coDisconnected), connects, loads version and units, then tells the
  // observers coConnected. Errors of the connect step propagate.
  void OpenDatabase();
  // Observers see coDisconnecting before and coDisconnected after.
  void CloseDatabase();
  void RefreshDatabase();

  // Posts a pending edit, closes, sets the parameter BhId and reopens. An
  // open failure is reported in a message and the dataset stays closed.
  void RefreshDataset(TDbQuery& DataSet, int id);
  // The fixed dataset of that name, reopened; nothing when there is none.
  void RefreshCodeDataset(const std::string& Name);
  // Posts every fixed dataset that is being edited or inserted.
  void PostConnection();
  // The embedded database file the user picks; empty when cancelled.
  std::string SelectDatabase();

  // An unopened query of the first row of the table; null when the table does not exist.
  std::unique_ptr<TDbQuery> GetDataSet(const std::string& aName);
  // Runs one statement (command scripts): "<n> Record(s) Affected", or the
  // error text and false. Never raises for an error of the statement.
  bool process_sql_statement(const std::string& CommandText, std::string& ResultMsg);

  // Deletes the borehole's rows of a table. A table name that cannot be
  // written as a bracketed identifier raises EOvError.
  void Delete_From_Table(const std::string& TableName, int BhId);
  void DeleteColors(int BhId);
  void DeleteFence();
  void DeleteSection();
  // Whether the lookup-table register holds the table with that type.
  bool MiscTableExists(const std::string& TableName, const std::string& TableType);

  // BhId of the borehole list's current row (the list is opened when closed).
  int current_log();
  int enabled_logs();
  int total_logs();
  // 1 vertical (no survey station), 2 inclined (one), 3 deviated (more).
  int GetOrientation(int BhId);
  std::string DateTimeToSQLStrQuoted(double Value, bool Include_Time) const;
  // Appends ", [name]" for each name.
  static void AddFields(std::string& str, const std::vector<std::string>& flds);

  // --- Hooks of later parts -----------------------------------------------------------

  // The borehole manager's redraw; called by DoScreenCallback.
  using TScreenCallback = std::function<void(Tdm& Sender)>;
  void SetScreenCallback(TScreenCallback callback) { fScreenCallback = std::move(callback); }
  void DoScreenCallback();
  // Data-aware controls on the borehole record; DoScreenCallback stays quiet
  // while they are disabled. Disabling is counted.
  void DisableLocDataControls() { ++fLocDataControlsDisabled; }
  void EnableLocDataControls();
  bool LocDataControlsDisabled() const { return fLocDataControlsDisabled > 0; }

  // The question for the project units (the new-project wizard in units-only
  // mode), asked when a project with boreholes opens without units; it
  // stores the units chosen and gives false when the user cancels.
  using TProjectUnitsPrompt = std::function<bool(Tdm& Sender)>;
  TProjectUnitsPrompt OnAskProjectUnits;

  // --- Dataset event handlers that other parts attach ------------------------------

  // A new row of a borehole table takes the current borehole's id; without
  // a current borehole the insert is cancelled (message, silent abort).
  void DataSetAfterInsert(TDbQuery& DataSet);
  void SetDefaults(TDbQuery& DataSet);
  // An empty type table gets the row "Undefined" with GValue 1.
  void fkAfterOpen(TDbQuery& DataSet);
  // A concurrency conflict becomes a warning and a cancelled edit.
  void qPostError(TDbQuery& DataSet, const EDbError& E, TDataAction& Action);
  // Posts through qPostError: an aborting action ends in EDmAbort, a
  // failing one raises the error again, a retry posts again.
  void PostDataSet(TDbQuery& DataSet);

  // --- ISubject --------------------------------------------------------------------------

  void Attach(const std::shared_ptr<IObserver>& AObserver) override;
  void Detach(const std::shared_ptr<IObserver>& AObserver) override;
  void Notify(TConnectionOperation ConnectionOp) override;
  TSubject& Subject() { return *fSubject; }
  TProviderSupp& ProviderSupp() { return *fPvrSupp; }
  const TProviderSupp& ProviderSupp() const { return *fPvrSupp; }

  // --- Project information store --------------------------------------------------------

  std::string GetProjInfoVal(const std::string& Category, const std::string& Item, const std::string& Default);
  // Connects when closed; writes only when the value differs.
  void SetProjInfoVal(const std::string& Category, const std::string& Item, const std::string& Value);
  void InsertProjInfoVal(const std::string& Category, const std::string& Item, const std::string& Value);
  std::string GetString(const std::string& Category, const std::string& Item, const std::string& Default) {
    return GetProjInfoVal(Category, Item, Default);
  }
  void SetString(const std::string& Category, const std::string& Item, const std::string& Value) {
    SetProjInfoVal(Category, Item, Value);
  }
  // Unreadable or empty text gives the default.
  double GetFloat(const std::string& Category, const std::string& Item, double Default);
  void SetFloat(const std::string& Category, const std::string& Item, double Value);
  // Empty text gives the default; other text that is no integer raises EConvertError.
  int GetInt(const std::string& Category, const std::string& Item, int Default);
  void SetInt(const std::string& Category, const std::string& Item, int Value);
  // "Item=Value" lines of the category in the order the database returns them.
  std::vector<std::string> GetProjInfoCategory(const std::string& Category);

  int Version() const { return fVersion; }
  void SetVersion(int value);

  // --- Project units (stored in the project information) --------------------------------

  TOV_Units CoordType() const { return fCoordType; }
  TOV_Units ZUnits() const { return fZUnits; }
  TOV_Units OutXYUnits() const { return fOutUnits; }
  TOV_Units OutZUnits() const { return XY_Units_To_Z_Units(fOutUnits); }
  TOV_Units Mass() const { return fMass; }
  TOV_Units Volume() const { return fVolume; }
  TOV_Units Area() const { return fArea; }
  // Units_Undefined is ignored; a value outside the property's kind shows a
  // message and takes the fallback. The value taken is always written.
  void SetCoordType(TOV_Units value);
  void SetZUnits(TOV_Units value);
  void SetOutXYUnits(TOV_Units value);
  void SetMass(TOV_Units value);
  void SetVolume(TOV_Units value);
  void SetArea(TOV_Units value);

  const xy_type& LCSOrigin() const { return fLCSOrigin; }
  int SPCZone() const { return fSPCZone; }
  int UTMDatum() const { return fUTMDatum; }
  int UTMZone() const { return fUTMZone; }
  void SetLCSOrigin(const xy_type& value);
  void SetSPCZone(int value);
  void SetUTMDatum(int value);
  void SetUTMZone(int value);

  void SetUnitzFromDB(TUnitz& units) const;
  // The program's coordinate converter set to the project's system: as its
  // output, or as its input with X and Y from a Location row.
  void SetCCOutDatFromDB() const;
  void SetCCInDatFromDB(TDbQuery& DataSet) const;
  // Collar values in output units: x and y of a collar stored in CoordType,
  // scaled into the length unit of out_units when that is the other unit of
  // the same system (local, State Plane or UTM); elevations and depths from
  // ZUnits into OutZUnits.
  void Collar_XY_To_Output(TOV_Units out_units, double& x, double& y) const;
  void Collar_Z_To_Output(double& elevation, double& collar_elevation, double& total_depth) const;

  // --- Borehole paths and collar coordinates ---------------------------------------------

  // The inclination column in the project's convention (ProjectInfo General
  // OrientationOffset: 0 stored as used, -90 straight down; 90: 0 straight
  // down; 180: 90 straight down), Alias before the column name. Raises
  // EOvError "Invalid Orientation Offset" for any other convention.
  std::string GetOrientationQryString(const std::string& Alias);
  // The stations of one borehole in depth order: Depth, Azimuth and the
  // inclination expression above, in that order.
  std::string GetOrientationQryString(int BhId);
  // Rewrites every stored inclination into another convention and records it.
  void RotateInclinationTo(int NewOrientation);
  static double NewInclination(double Value, int current, int target);
  // One borehole's path at the origin in database depth units. control 0:
  // the stored survey; 1: vertical; 2: the stored survey with every azimuth
  // Direction. A negative resolution takes the project's.
  std::unique_ptr<TWorm> MakeAWorm(int id, double ProjectTD, int control, double Direction, double resolution);
  // The path of a borehole (-1: the current one) in output units at its
  // collar; resolution -1 takes the project's. A stale borehole is brought
  // up to date first; ECancelledXYZCalc when that is cancelled. Null when
  // the database Z unit is neither feet nor metres.
  std::unique_ptr<TWorm> GetAnOutputWorm(double& zConversion, int id, double resolution);
  // Collar X and Y of a Location row in out_units (a local, State Plane or
  // UTM kind), ground elevation, total depth and collar elevation in
  // OutZUnits. False when the position could not be converted.
  bool Compute_Collar(TDbQuery& DataSet, TOV_Units out_units, double& x, double& y, double& z, double& td, double& ce);
  bool Compute_Collar(TDbQuery& DataSet, xyz_type& pt, double& td, double& ce);
  bool Compute_Collar(int BhId, double& x, double& y, double& z, double& td, double& ce);
  // Longitude and latitude in decimal degrees; elevations and depth in metres.
  bool Compute_Collar_DD(TDbQuery& DataSet, double& x, double& y, double& z, double& td, double& ce);
  bool Compute_LonLat(TDbQuery& DataSet, double& lon, double& lat);
  // A depth or elevation from ZUnits into OutZUnits.
  double Compute_Z(double z) const;
  // A stored offset (database units) made an output position at Origin.
  void AdjustPt(TWormRec& pt, const xyz_type& Origin) const;
  void AdjustPt(const TWormRec& pt, const xyz_type& Origin, xyz_type& NewPt) const;
  // Whether the table's depths are measured from the collar (ProjectInfo
  // DepthsMeasure, item the table name, nonzero).
  bool UseDepthOffset(const std::string& Tablename);

  // --- Sample coordinates and the path cache ----------------------------------------------

  // The Location flag that marks a borehole's stored sample coordinates stale.
  void SetNeedXYZCalc(int BhId, bool Value);
  // Nothing when the list is empty or begins with a negative identifier.
  void SetNeedXYZCalc(const std::vector<int>& BhIds, bool Value);
  void SetNeedXYZCalcForDeviated();
  // Updaters of every depth-keyed table the database has, in update order.
  TUpdateQueryList BuildUpdateQueryList();
  std::unique_ptr<TUpdateQueryCustom> CreateUpdateQuery(const std::string& TableName);
  // Rebuilds the borehole's path at the origin in database units, replaces
  // its rows of the path cache Ouroboros and stores its orientation code.
  std::unique_ptr<TWorm> BuildSnake(int BhId);
  // Recomputes one borehole in one transaction (oList null: every table);
  // worm receives the path, or null when the run was cancelled or failed, in
  // which case the transaction is rolled back and the cancel flag stays set.
  void UpdateXYZValues(int BhId, TUpdateQueryList* oList, std::unique_ptr<TWorm>& worm);
  void UpdateXYZValues(int BhId, TUpdateQueryList* oList);
  // The loop over boreholes ({-1}: every borehole; OnlyIfNeeded: the stale ones).
  void CalculateXYZForBoreholes(const std::vector<int>& BhIds, bool& Success, TUpdateQueryList* oList,
                                bool OnlyIfNeeded);
  void CalculateXYZValues(TDataTrackType TrackType, const std::vector<int>& BhIds, const std::vector<int>& Tracks,
                          bool& Success);
  void CalculateXYZValues(const std::string& TableName, const std::vector<int>& BhIds, bool& Success);
  // Every borehole (OnlyIfNeeded: every stale one), every table or the
  // track type's (OnlyDoNulls: rows with a null coordinate only); whether
  // the run went through uncancelled.
  bool CalculateXYZValues(bool OnlyIfNeeded, bool OnlyDoNulls, TDataTrackType TrackType);
  // As CalculateXYZValues; boreholes of a run that did not succeed stay stale.
  void CalcXYZValues(TDataTrackType TrackType, const std::vector<int>& BhIds, const std::vector<int>& Tracks);
  void CalcXYZValues(const std::string& TableName, const std::vector<int>& BhIds);
  // Brings every stale borehole up to date. A cancelled run gives false
  // after a warning (ShowDlg) or raises ECancelledXYZCalc.
  bool CheckXYZValues(bool ShowDlg);
  // X, Y, Z (or X1 to Z2) of the current row of a depth-keyed dataset from
  // the path cache, for saving one sample without rebuilding the path.
  void SetRowXYZFromSnake(TDbQuery& DataSet);

  // --- State used by the borehole list's events -----------------------------------------

  int _bhid = -1;
  bool InsertingANameRecord = false;
  bool LocDataScrolling = true;

  // --- Fixed datasets of the project schema ------------------------------------------------

  // Track kinds: names dataset and nine statements each.
  TDbQuery qIntervalNames{ADOConnection1}, qGetIntervalDepths{ADOConnection1}, qGetIValues{ADOConnection1},
      qUpdateIDepths{ADOConnection1}, qUpdateIValue{ADOConnection1}, qDeleteIValue{ADOConnection1},
      qInsertIValue{ADOConnection1}, qDeleteAllIValues{ADOConnection1}, qDeleteIName{ADOConnection1},
      qDeleteIColumn{ADOConnection1};
  TDbQuery qTmIntervalNames{ADOConnection1}, qGetTmIntervalDepths{ADOConnection1}, qGetTValues{ADOConnection1},
      qUpdateTDepths{ADOConnection1}, qUpdateTValue{ADOConnection1}, qDeleteTValue{ADOConnection1},
      qInsertTValue{ADOConnection1}, qDeleteAllTValues{ADOConnection1}, qDeleteTName{ADOConnection1},
      qDeleteTColumn{ADOConnection1};
  TDbQuery qITextNames{ADOConnection1}, qGetITextDepths{ADOConnection1}, qGetITValues{ADOConnection1},
      qUpdateITDepths{ADOConnection1}, qUpdateITValue{ADOConnection1}, qDeleteITValue{ADOConnection1},
      qInsertITValue{ADOConnection1}, qDeleteAllITValues{ADOConnection1}, qDeleteITName{ADOConnection1},
      qDeleteITColumn{ADOConnection1};
  TDbQuery qPointNames{ADOConnection1}, qGetPointDepths{ADOConnection1}, qGetPValues{ADOConnection1},
      qUpdatePDepths{ADOConnection1}, qUpdatePValue{ADOConnection1}, qDeletePValue{ADOConnection1},
      qInsertPValue{ADOConnection1}, qDeleteAllPValues{ADOConnection1}, qDeletePName{ADOConnection1},
      qDeletePColumn{ADOConnection1};
  TDbQuery qPTextNames{ADOConnection1}, qGetPTextDepths{ADOConnection1}, qGetPTValues{ADOConnection1},
      qUpdatePTDepths{ADOConnection1}, qUpdatePTValue{ADOConnection1}, qDeletePTValue{ADOConnection1},
      qInsertPTValue{ADOConnection1}, qDeleteAllPTValues{ADOConnection1}, qDeletePTName{ADOConnection1},
      qDeletePTColumn{ADOConnection1};
  // Layer and downhole values of a borehole.
  TDbQuery qStratValues{ADOConnection1}, qLithValues{ADOConnection1}, qHydroStratValues{ADOConnection1},
      qAquiferValues{ADOConnection1}, qBitmapValues{ADOConnection1}, qWellConstValues{ADOConnection1},
      qFractureValues{ADOConnection1}, qPatternValues{ADOConnection1}, qSymbolValues{ADOConnection1},
      qVectorValues{ADOConnection1};
  // Layer types.
  TDbQuery qStratTypeValues{ADOConnection1}, qLithTypeValues{ADOConnection1}, qHydroStratTypeValues{ADOConnection1},
      qWellConstTypeValues{ADOConnection1}, qAquiferTypeValues{ADOConnection1}, qBitmapTypeValues{ADOConnection1};
  // Boreholes.
  TDbQuery qLocNames{ADOConnection1}, qLocData{ADOConnection1}, qLocCollar{ADOConnection1}, qGetBhName{ADOConnection1},
      qEnabledCnt{ADOConnection1}, qUpLocXYZ{ADOConnection1}, qUpDeviatedLoc{ADOConnection1};
  // Project tables.
  TDbQuery qProjectInfoVal{ADOConnection1}, qInsertProjectInfoVal{ADOConnection1}, qProjectDesc{ADOConnection1},
      qFence{ADOConnection1}, qSection{ADOConnection1}, qDeleteFence{ADOConnection1}, qDeleteSection{ADOConnection1},
      qMiscTable{ADOConnection1}, qLookupList{ADOConnection1}, qInsertLookupListItem{ADOConnection1},
      qDeleteLookupListItem{ADOConnection1};

  // The fixed datasets by component name, in declaration order.
  const std::vector<std::pair<std::string, TDbQuery*>>& Components() const { return fComponents; }
  TDbQuery* FindComponent(const std::string& Name) const;
  // The component name of a fixed dataset; empty for any other.
  std::string ComponentName(const TDbQuery& DataSet) const;

 private:
  struct TFixedStatement {
    TDbQuery* DataSet;
    std::string Text;  // as written, in the bracket dialect
  };

  std::string fConnectionString;  // may hold a password; never leaves the module
  TScreenCallback fScreenCallback;
  int fLocDataControlsDisabled = 0;
  std::unique_ptr<TSubject> fSubject;
  std::unique_ptr<TProviderSupp> fPvrSupp;
  int fVersion = -1;
  TOV_Units fCoordType = Units_Undefined, fZUnits = Units_Undefined, fOutUnits = Units_Undefined,
            fMass = Units_Undefined, fVolume = Units_Undefined, fArea = Units_Undefined;
  int fUTMZone = 0;
  xy_type fLCSOrigin{0, 0};
  int fUTMDatum = 0;
  int fSPCZone = 0;
  std::shared_ptr<TOutfo> fOutfo;
  std::vector<std::pair<std::string, TDbQuery*>> fComponents;
  std::vector<TFixedStatement> fStatements;
  std::unique_ptr<TDbCommand> fSnakeInsert;  // path cache rows, prepared once per connection

  void Define_Fixed_Datasets();
  void Define_Track_Datasets();
  void Define_Value_Datasets();
  void Define_Project_Datasets();
  void Define(const std::string& Name, TDbQuery& DataSet, const std::string& Text,
              TDbCursorType Cursor = TDbCursorType::Static);
  void Adjust_Fixed_Datasets();

  void Connect();
  void ConnectionComplete();
  void Disconnect();
  void Ensure_Project_Units();
  void Load_DB_Units();
  void Load_Output_Units();
  // The collar query on a borehole; reopened when forced, closed or on
  // another borehole. Raises EOvError when there is no such borehole.
  void Position_Collar(int BhId, bool force);
  // The project's vertical resolution converted into the database Z unit.
  double Resolution_In_Z_Units();
  int Orientation_Offset();
  std::vector<std::string> Depths_Measure_Items();

  void Write_Units(TOV_Units& field, TOV_Units value, bool allowed, TOV_Units fallback, const std::string& message,
                   const std::string& Category, const std::string& Item);
};

// The one project database module, made by the program main.
extern std::unique_ptr<Tdm> dm;

// The database login of a connection whose login prompt is on: the user
// (preset from the connection string) and the password. False when the user
// cancels. Installed by the window side; nullptr removes it.
using TDatabaseLoginPrompt = bool (*)(std::string& UserID, std::string& Password);
void Set_Database_Login_Prompt(TDatabaseLoginPrompt prompt);
// Opens the connection, asking for the login first when login_prompt is set
// and a prompt is installed (without one, the run log says so and the
// connection is made without asking). The password is used for this
// connection only.
void Open_Database_Connection(TDbConnection& connection, const std::string& connection_string, bool login_prompt);

// The open-file prompt with which the user picks a project database file:
// the request's FileName is the preset name and, on OK, the chosen file.
struct TDatabaseFileRequest {
  std::string Title;
  std::string InitialFolder;
  std::string FileName;
  std::string Filter;  // "description|mask|description|mask"
  std::string DefaultExt;
};
using TDatabaseFilePrompt = bool (*)(TDatabaseFileRequest& request);
// Installed by the window side; nullptr removes it.
void Set_Database_File_Prompt(TDatabaseFilePrompt prompt);
// False, after saying that no file dialog is available, while none is installed.
bool Prompt_Database_File(TDatabaseFileRequest& request);

// The extension of an embedded project database ("project folder/<folder
// name>.sqlite") and the file-dialog filter that offers it.
inline constexpr const char* Project_Database_Extension = ".sqlite";
std::string Project_Database_Filter();
