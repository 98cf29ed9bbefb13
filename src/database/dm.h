#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "coords/units.h"
#include "core/connection_observer.h"
#include "platform/errors/ov_error.h"
#include "core/records.h"
#include "database/data_track_type.h"
#include "database/provider_supp.h"
#include "database/track_kinds.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

class EDbError;
class TClientDataSet;
class TDbCommand;
class TField;
class TLst;
struct TMessageRequest;
struct TProjectUnitsRequest;
class TOutfo;
class TUpdateQueryCustom;
class TWorm;
struct TUnitz;
struct TSurveyRec;
struct TWormRec;

using TUpdateQueryList = std::vector<std::unique_ptr<TUpdateQueryCustom>>;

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
  // Whether the connection to the database server broke: every later use of
  // the project database would fail the same way.
  bool Connection_Lost() const { return ADOConnection1.Connection_Lost(); }
  // Runs `work` as one transaction on the project database (connected first
  // when it is not): committed when it returns, rolled back when it throws.
  void Run_In_Transaction(const std::function<void()>& work);

  // (Re)connects: closes first when connected (observers see coDisconnecting
  // and coDisconnected), connects, loads version and units, then tells the
  // observers coConnected. Errors of the connect step propagate.
  void OpenDatabase();
  // Observers see coDisconnecting before and coDisconnected after.
  void CloseDatabase();
  // The project names this embedded database file, which does not exist: the
  // project stays without a database (none is made in its place), and every
  // use of the database, connecting included, fails saying that the file was
  // not found. The project units become undefined. A new connection string
  // clears it.
  void Set_Missing_Database(const std::string& file);
  void RefreshDatabase();
  // Reads the project's units, coordinate settings and dimensions again from
  // the project information of the open connection, writing nothing; the
  // observers see coSettingsRead. A script does this after each SQL block.
  void Reread_Project_Settings();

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
  // Runs a script's SQL block (one statement or several, as one
  // transaction; see TDbConnection::Execute_Block): "<n> Record(s)
  // Affected", or the error text and false, the block undone. Never raises
  // for an error of the statements.
  bool process_sql_statement(const std::string& CommandText, std::string& ResultMsg);

  // Deletes the borehole's rows of a table. A table name that cannot be
  // written as a bracketed identifier raises EOvError.
  void Delete_From_Table(const std::string& TableName, int BhId);
  void DeleteColors(int BhId);
  void DeleteFence();
  void DeleteSection();
  // The current section line (SectionId order) and fence panel ends, as
  // stored. Writing replaces every row.
  std::vector<xy_type> ReadSection();
  void WriteSection(const std::vector<xy_type>& points);
  std::vector<xy_line_type> ReadFence();
  void WriteFence(const std::vector<xy_line_type>& segments);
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
  void DisableLocDataControls() { qLocData.DisableControls(); }
  void EnableLocDataControls() { qLocData.EnableControls(); }
  bool LocDataControlsDisabled() const { return qLocData.ControlsDisabled(); }

  // The question for the project units (the new-project wizard in units-only
  // mode), asked when a project with boreholes opens without units and before
  // the first borehole is written; it stores the units chosen and gives false
  // when the user cancels. Never asked while a script runs.
  using TProjectUnitsPrompt = std::function<bool(Tdm& Sender)>;
  TProjectUnitsPrompt OnAskProjectUnits;

  // --- Dataset event handlers that other parts attach ------------------------------

  // A new row of a borehole table takes the current borehole's id; without
  // a current borehole the insert is cancelled (message, silent abort).
  void DataSetAfterInsert(TDbQuery& DataSet);
  // The same for the rows of a wide track table.
  void DataSetAfterInsert(TClientDataSet& DataSet);
  void SetDefaults(TDbQuery& DataSet);
  // An empty type table gets the row "Undefined" with GValue 1.
  void fkAfterOpen(TDbQuery& DataSet);
  // A concurrency conflict becomes a warning and a cancelled edit.
  void qPostError(TDbQuery& DataSet, const EDbError& E, TDataAction& Action);
  // Posts through qPostError: an aborting action ends in EZardozAbort, a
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
  // The usable stations of one borehole's survey, by depth, inclinations in
  // the internal convention (-90 straight down). A station without an
  // inclination, or inclined without an azimuth (when UseAzimuth), is left
  // out with a warning naming the borehole (BhName, looked up when empty)
  // and the depth; a vertical station's empty azimuth is read as 0.
  std::vector<TSurveyRec> Read_Survey(int BhId, const std::string& BhName = std::string(), bool UseAzimuth = true);
  // The same read on another connection to the project (an import's, inside
  // its transaction).
  std::vector<TSurveyRec> Read_Survey(TDbConnection& connection, int BhId, const std::string& BhName, bool UseAzimuth);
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
  // the database Z unit is neither feet nor metres, and null with a progress
  // warning naming the borehole when its collar is unusable (see below).
  std::unique_ptr<TWorm> GetAnOutputWorm(double& zConversion, int id, double resolution);
  // The first of a Location row's position (Easting and Northing, or dd_lon
  // and dd_lat in a decimal-degree project), Elevation and TotalDepth that
  // is null, or empty when the collar is complete. A collar missing one of
  // them has no place on a map, section, model or log; read as 0 it would
  // silently stand at the origin or at sea level.
  std::string Missing_Collar_Field(TDbQuery& DataSet) const;
  // Collar X and Y of a Location row in out_units (a local, State Plane or
  // UTM kind), ground elevation, total depth and collar elevation in
  // OutZUnits. False when the position could not be converted, and false
  // with the missing values set to No_Data_Value when the collar is
  // unusable (Missing_Collar_Field).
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
  // The boreholes of the list without survey stations: their paths go
  // straight down from the collar and need nothing of the database but the
  // collar, so that they are computed many at once.
  std::vector<int> Unsurveyed_Boreholes(const std::vector<int>& BhIds);
  std::vector<int> Unsurveyed_Boreholes(TDbConnection& connection, const std::vector<int>& BhIds);
  // Recomputes such boreholes in one transaction, a statement a table for
  // all of them that share a stickup, with the coordinates UpdateXYZValues
  // gives each; Tables: the updaters of the tables that hold rows. A
  // failure rolls them back, is shown, and sets the cancel flag.
  void UpdateXYZValues_Unsurveyed(const std::vector<int>& BhIds, const std::vector<TUpdateQueryCustom*>& Tables);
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
  // The database's own marks of stale positions: triggers that flag a
  // borehole (NeedXYZCalc) whenever a row of a depth-keyed table is added
  // or its depths or borehole change, a survey station is added, changed or
  // removed, or the collar's elevations or total depth change, whoever
  // writes it (an import, an editor or a script's SQL). Made when missing;
  // a table without the columns a mark needs gets none.
  void Install_Position_Marks();
  // The integrity check of the stored positions: the marks are made where
  // missing, every borehole is recomputed, and the report says how many
  // rows had missing or stale positions (which are mended), or that all
  // were verified. False when the recomputation was cancelled.
  bool Check_Positions(TLst& Report);
  // Brings every marked borehole up to date on another connection to the
  // project, inside the transaction that connection has open: an import's
  // positions are committed, or undone, with its rows. A failure raises.
  void Update_Marked_Positions(TDbConnection& connection);
  // Whether any borehole is marked stale (one look at the collars).
  bool Has_Marked_Positions();
  // X, Y, Z (or X1 to Z2) of the current row of a depth-keyed dataset from
  // the path cache, for saving one sample without rebuilding the path.
  void SetRowXYZFromSnake(TDbQuery& DataSet);

  // --- State used by the borehole list's events -----------------------------------------

  int _bhid = -1;
  bool InsertingANameRecord = false;
  bool LocDataScrolling = true;

  // --- Boreholes: the list qLocNames and the record qLocData ---------------------------
  //
  // The list's current row is the current borehole of the whole program;
  // the record shows every column of the same Location row. A borehole is
  // created by inserting into the list: the record gets a new row with the
  // defaults at once, the user fills both, and posting the list stores the
  // record's row and re-opens the list on the new borehole.

  void SetLocData(int BhId);
  void SetLocCollar(int BhId);
  // Empty when there is no such borehole.
  std::string GetBhName(int BhId);
  // -1 when there is none; names compare as the database compares them.
  int GetBoreholeByName(const std::string& BhName);
  // Collar elevation minus ground elevation; 0 when unknown.
  double GetBhStickup(int BhId);
  // The values of the columns named in lst ("Name,Elevation"; empty means
  // Name) joined by single blanks. A column name holding a bracket raises EOvError.
  std::string GetBoreholeTitle(int BhId, const std::string& lst);

  // Handlers of the two datasets (attached when the module is made). The
  // before-insert handler also makes sure the project units are defined and
  // the record's before-post handler validates a pending record edit: other
  // parts call them for that.
  void qLocNamesBeforeOpen(TDbQuery& DataSet);
  void qLocNamesBeforeInsert(TDbQuery& DataSet);
  void qLocNamesNewRecord(TDbQuery& DataSet);
  void qLocNamesAfterInsert(TDbQuery& DataSet);
  void qLocNamesBeforePost(TDbQuery& DataSet);
  void qLocNamesAfterPost(TDbQuery& DataSet);
  void qLocNamesBeforeScroll(TDbQuery& DataSet);
  void qLocNamesAfterScroll(TDbQuery& DataSet);
  void qLocDataNewRecord(TDbQuery& DataSet);
  void qLocDataAfterInsert(TDbQuery& DataSet);
  void qLocDataAfterOpen(TDbQuery& DataSet);
  void qLocDataBeforePost(TDbQuery& DataSet);
  void qLocDataAfterCancel(TDbQuery& DataSet);

  // --- Handlers of the borehole and type tables' pages -----------------------------------

  // Cancels an insert or edit whose required fields (after the first, not
  // BhId, not Boolean) all hold their default or nothing; true when it did.
  // With untouched_only (the borehole tables' pages) every other field must
  // hold its default or nothing as well: depths typed without their type
  // are not thrown away unasked but refused with a message.
  bool CancelEmptyRecord(TDbQuery& DataSet, bool untouched_only = false);
  void qFkBeforePost(TDbQuery& DataSet);
  // A row typed in part is refused (EOvError) naming what is missing as the
  // page shows it: Caption gives a column's title by field name (a type key
  // by its type column), empty for one not shown; column names otherwise.
  using TColumnCaption = std::function<std::string(const std::string& FieldName)>;
  void qBeforePost(TDbQuery& DataSet, const TColumnCaption& Caption = {});
  void OrientationBeforePost(TDbQuery& DataSet, const TColumnCaption& Caption = {});
  void OrientationAfterDelete(TDbQuery& DataSet);
  // A survey row, the collar's elevations or the total depth of the
  // borehole were saved: its samples take the coordinates of the new path
  // at once, so that no reader meets
  // the old ones. The flag is stored first, so that a failed or cancelled
  // computation leaves the borehole marked for the next one. A path that
  // climbs above its collar is reported once (a wrong inclination sign is
  // the usual cause); the survey is kept.
  void Recalculate_Saved_Borehole(int BhId);
  // Depths of a saved row below the borehole's total depth are reported in
  // a warning; the row is kept.
  void Warn_Depths_Below_Total_Depth(int BhId, const std::vector<TDbValue>& Depths);
  // Deletes the row by its StratId with a statement of its own and ends the
  // dataset's delete silently (EZardozAbort).
  void StratigraphyBeforeDelete(TDbQuery& DataSet);
  // Checks a Bitmap row's depths and image and completes its image geometry;
  // findings go to a warning and to DataOk, the post always goes on.
  void CheckBitmap(TDbQuery& DataSet);
  // Writes a read-only field; it is read-only afterwards.
  static void SetReadOnlyFieldValue(TDbField& Field, const TDbValue& Value);
  static void SetReadOnlyFieldValue(TField& Field, const TDbValue& Value);
  // X1, Y1, Z1 (End 1) or X2, Y2, Z2 (any other End) to null.
  static void ClearEndXYZ(TDbQuery& DataSet, int End);
  // The pick list of a field: the stored values (sorted), then, unless
  // IncSavedOnly, the distinct trimmed values of the column that the list
  // does not hold yet (ignoring case). Names of tables and fields holding a
  // bracket raise EOvError.
  void FillComboList(const std::string& TableName, const std::string& FieldName, std::vector<std::string>& List,
                     bool IncSavedOnly);
  // Makes the stored pick list hold the trimmed values of List; nothing
  // happens for a null list.
  void UpdateComboList(const std::string& TableName, const std::string& FieldName,
                       const std::vector<std::string>* List);

  // --- Track and layer type tables -------------------------------------------------------

  // An empty names table gets the row "Undefined", except while a command or
  // a script runs; a new names row is visible, on page 1, and sorts last.
  void NamesAfterOpen(TDbQuery& DataSet);
  void NamesAfterInsert(TDbQuery& DataSet);
  void qIntervalNamesBeforePost(TDbQuery& DataSet);
  void qTmIntervalNamesBeforePost(TDbQuery& DataSet);
  void qITextNamesBeforePost(TDbQuery& DataSet);
  void qPointNamesBeforePost(TDbQuery& DataSet);
  void qPTextNamesBeforePost(TDbQuery& DataSet);
  // Refuses (EDbError) a track name that is, as written or reduced to
  // letters, digits and underscores, one of the first FixedColumns columns
  // of the kind's wide table. Nothing happens while there is no wide table.
  void CheckTrackName(const std::string& Name, TClientDataSet* DataSet, int FixedColumns);
  // Renames the type row on which Names stands to "<name>_NN" (the first
  // number from Counter + 1 whose reduced form is not in Used and which no
  // other row of Names carries), stores it, and gives the reduced new name
  // in Name. Past _99 it raises EOvError.
  void MakeUniqueTrackName(TDbQuery& Names, const std::vector<std::string>& Used, int& Counter, std::string& Name);
  // Removes the kind's "Undefined" type row when no value uses it.
  void ClearUndefinedTrack(TDataTrackType typ);
  // Every unit of a type table (only those shown in the legend unless
  // Show_All), ordered by OrderBy (empty: Name); a read that writes nothing,
  // so an empty table gives no unit. Names holding a bracket raise EOvError;
  // lttUnknown raises EOvError.
  std::unique_ptr<TDbQuery> GetUnits(const std::string& TableName, bool Show_All, const std::string& OrderBy);
  std::unique_ptr<TDbQuery> GetUnits(TLayerTrackType UnitType, bool Show_All, const std::string& OrderBy);
  std::unique_ptr<TDbQuery> GetAquiferUnits(bool Show_All, const std::string& OrderBy = {});
  std::unique_ptr<TDbQuery> GetBitmapUnits(bool Show_All, const std::string& OrderBy = {});
  std::unique_ptr<TDbQuery> GetLithUnits(bool Show_All, const std::string& OrderBy = {});
  std::unique_ptr<TDbQuery> GetStratUnits(bool Show_All, const std::string& OrderBy = {});
  std::unique_ptr<TDbQuery> GetHydroStratUnits(bool Show_All, const std::string& OrderBy = {});
  std::unique_ptr<TDbQuery> GetWellConstUnits(bool Show_All, const std::string& OrderBy = {});
  // Dip and position of a stratigraphic unit's top (or base) in every
  // borehole that records them (only enabled ones unless AllBhs).
  std::unique_ptr<TDbQuery> GetStratStructure(const std::string& Strat_Name, bool AllBhs, bool Top);

  // --- Per-borehole wide track tables ----------------------------------------------------
  //
  // For the current borehole, one in-memory row per depth key (Depth1 and
  // Depth2, with SampleDate for the time-interval kind, or Depth) and one
  // value column per visible track type in SortOrder order, each followed by
  // a hidden id column (tag 1) holding the stored row's id. Every post and
  // delete of a wide row is written to the value table at once.

  std::unique_ptr<TClientDataSet> cdsInterval, cdsTmInterval, cdsIText, cdsPoint, cdsPText;
  // Build (when the names dataset is closed or the table is new) and fill
  // the kind's wide table for the current borehole.
  void LoadIntervalTable();
  void LoadTmIntervalTable();
  void LoadITextTable();
  void LoadPointTable();
  void LoadPTextTable();
  // The kind's wide table; null before its first load.
  TClientDataSet* TrackTable(TDataTrackType Kind);
  // Called with the old table just before a kind's wide table is replaced
  // by a new object (its track names changed), so that views holding it let
  // go before it is freed. Returns a key for Remove_Track_Table_Listener.
  using TTrackTableReplaced = std::function<void(TClientDataSet* old_table)>;
  int Add_Track_Table_Listener(TTrackTableReplaced listener);
  void Remove_Track_Table_Listener(int key);

  // --- Track type services and direct track writes ------------------------------------------

  // The names dataset of a kind; null for dttUnknown.
  TDbQuery* TrackNames(TDataTrackType Kind);
  // The Name of a type row; empty when there is none. Leaves the names
  // dataset on that row.
  std::string Track_Title(TDataTrackType Kind, int Track);
  // Moves the borehole list to a borehole (its first when BhId is 0 or less
  // or not found); nothing when the list is closed or already there.
  void GoToBorehole(int BhId);
  // Every value of a type, in every borehole.
  void DeleteIColumn(int IntervalTypeId);
  void DeleteTColumn(int TmIntervalTypeId);
  void DeleteITColumn(int ITextTypeId);
  void DeletePColumn(int PointTypeId);
  void DeletePTColumn(int PTextTypeId);
  // The values of a type in one borehole.
  void DeleteIBhColumn(int BhId, int IntervalTypeId);
  void DeleteTBhColumn(int BhId, int TmIntervalTypeId);
  void DeleteITBhColumn(int BhId, int ITextTypeId);
  void DeletePBhColumn(int BhId, int PointTypeId);
  void DeletePTBhColumn(int BhId, int PTextTypeId);
  // One value row each; no coordinates are computed.
  void InsertIValue(int IntervalTypeId, int BhId, double Depth1, double Depth2, double Value);
  void InsertTValue(int TmIntervalTypeId, int BhId, double Depth1, double Depth2, double Date, double Value);
  void InsertITValue(int ITextTypeId, int BhId, double Depth1, double Depth2, const std::string& Value);
  void InsertPValue(int PointTypeId, int BhId, double Depth, double Value);
  void InsertPTValue(int PTextTypeId, int BhId, double Depth, const std::string& Value);
  // A type row with values is deleted only after the user agrees, and takes
  // its values with it.
  void qIntervalNamesBeforeDelete(TDbQuery& DataSet);
  void qTmIntervalNamesBeforeDelete(TDbQuery& DataSet);
  void qITextNamesBeforeDelete(TDbQuery& DataSet);
  void qPointNamesBeforeDelete(TDbQuery& DataSet);
  void qPTextNamesBeforeDelete(TDbQuery& DataSet);

  // --- Track readers and filters -------------------------------------------------------------

  // One borehole's values of one track with the track's name, as stored,
  // in depth order; open and attached.
  std::unique_ptr<TDbQuery> Get_idata(int BhId, int IntervalTypeId);
  std::unique_ptr<TDbQuery> Get_tdata(int BhId, int TmIntervalTypeId);
  std::unique_ptr<TDbQuery> Get_itext(int BhId, int ITextTypeId);
  std::unique_ptr<TDbQuery> Get_pdata(int BhId, int PointTypeId);
  std::unique_ptr<TDbQuery> Get_ptext(int BhId, int PTextTypeId);
  // One borehole's values (BhId -1: the current borehole) with values
  // outside the cutoffs removed, values beyond the replace cutoffs replaced,
  // and optionally resampled to regular steps of resample_interval (in the
  // output depth unit) from depth 0 to the total depth by inverse-distance
  // weighting. The result is an in-memory copy on its first row; editing it
  // writes nothing.
  std::unique_ptr<TClientDataSet> filter_idata(int BhId, int IntervalTypeId, bool remove_lows, bool replace_lows,
                                               double low_remove_cutoff, double low_replace_cutoff,
                                               double low_replacement, bool remove_highs, bool replace_highs,
                                               double high_remove_cutoff, double high_replace_cutoff,
                                               double high_replacement, bool include_xyz, bool resample,
                                               double resample_interval);
  std::unique_ptr<TClientDataSet> filter_tdata(int BhId, int TmIntervalTypeId, double beg_date, double end_date,
                                               bool remove_lows, bool replace_lows, double low_remove_cutoff,
                                               double low_replace_cutoff, double low_replacement, bool remove_highs,
                                               bool replace_highs, double high_remove_cutoff,
                                               double high_replace_cutoff, double high_replacement, bool include_xyz,
                                               bool Include_Time, bool resample, double resample_interval);
  std::unique_ptr<TClientDataSet> filter_pdata(int BhId, int PointTypeId, bool remove_lows, bool replace_lows,
                                               double low_remove_cutoff, double low_replace_cutoff,
                                               double low_replacement, bool remove_highs, bool replace_highs,
                                               double high_remove_cutoff, double high_replace_cutoff,
                                               double high_replacement, bool include_xyz, bool resample,
                                               double resample_interval);

  // --- Borehole data readers -------------------------------------------------------------------
  //
  // The borehole lists carry the collar in output units in ProjectX,
  // ProjectY, ProjectZ, ProjectTD and ProjectCE; they and most layer readers
  // are in-memory copies, so that editing them never writes back.

  std::unique_ptr<TClientDataSet> BoreHoleData(bool IncludeOnlyEnabled, const std::string& ExtraFieldName,
                                               const std::string& BoleholeName);
  std::unique_ptr<TClientDataSet> BoreHoleData_dd(int id);
  std::unique_ptr<TClientDataSet> BoreHolePicks();
  std::unique_ptr<TClientDataSet> StratPicks();
  std::unique_ptr<TClientDataSet> StratData();
  std::unique_ptr<TClientDataSet> HydroStratData();
  // id 0 or more: one borehole; otherwise all.
  std::unique_ptr<TDbQuery> ColorData(int id);
  std::unique_ptr<TClientDataSet> LithData(int id);
  std::unique_ptr<TClientDataSet> WellConstData(int id);
  // The borehole's Location row without memo columns; null when there is none.
  std::unique_ptr<TDbQuery> load_index(int BhId);
  // The collar in output units; zeros and false for a missing borehole,
  // false as Compute_Collar gives it for an unusable collar.
  bool GetXYZValues(int BhId, double& x, double& y, double& z, double& td, double& ce);
  // Row count and depth range of one borehole's rows of a table; zeros when it has none.
  void GetPopMinMaxPoint(const std::string& TableName, int BhId, int& Population, double& MinVal, double& MaxVal);
  void GetPopMinMaxInterval(const std::string& TableName, int BhId, int& Population, double& MinVal, double& MaxVal,
                            double& MinDt, double& MaxDt, bool AddDate);
  // The layer unit's type row, left open in the module's type-value query.
  bool load_aquifer_unit(int Id);
  bool load_lith_unit(int Id);
  bool load_strat_unit(int Id);
  bool load_hydrostrat_unit(int Id);
  bool load_well_const_unit(int Id);
  bool load_aquifer_unit(const std::string& Name);
  bool load_strat_unit(const std::string& Name);
  void EnableAllBoreholes(bool Enable);
  // The wide table of "TmInterval", "Interval", "Point", "IText" or "PText",
  // reloaded; any other name raises EDbError.
  TClientDataSet& ReLoadTable(const std::string& aTableName);
  std::string ZUnitCaption() const;
  // The borehole whose collar is nearest (in out_units); -1 when there is none.
  int GetClosestPoint(double XRef, double YRef, TOV_Units out_units, bool IncludeOnlyEnabled, std::string& bhName);
  // The collars GetClosestPoint chooses from, read once, in its order: a
  // caller that asks for many points (the vertices of a traverse, the ends
  // of fence panels) reads the Location table once instead of per point.
  struct TCollarPoint {
    int BhId;
    std::string Name;
    double X, Y;
  };
  std::vector<TCollarPoint> Collar_Points(TOV_Units out_units, bool IncludeOnlyEnabled);
  // GetClosestPoint's answer from collars read by Collar_Points.
  static int Closest_Collar(const std::vector<TCollarPoint>& collars, double XRef, double YRef, std::string& bhName);
  // With snap, moves the point onto the nearest enabled collar.
  void ClosestPoint(double& x, double& y, bool snap);

  // --- Project limits, statistics and users ----------------------------------------------------

  // The extent of the boreholes (collars, bottoms and computed paths) in
  // project_units and the output Z unit; (0, 0, 0) to (100, 100, 100) when
  // nothing counts. False when the coordinate recomputation was cancelled.
  bool GetProjLimits(xyz_type& Max, xyz_type& Min, TOV_Units project_units, bool AllHoles);
  // The value range of a track over the enabled boreholes (BhId -1) or one
  // borehole; false when it has no (positive, with Positive) values.
  bool GetILimits(int IntervalId, bool Positive, std::string& bhName, double& MinVal, double& MaxVal, int BhId);
  bool GetTLimits(int TmIntervalId, bool Positive, std::string& bhName, double& MinVal, double& MaxVal, int BhId);
  bool GetPLimits(int PointId, bool Positive, std::string& bhName, double& MinVal, double& MaxVal, int BhId);
  // The project dimensions and the range, count and average of every numeric track.
  std::vector<std::string> Statistics();
  // Who is connected: "  login on host\r\n" lines.
  std::string GetUsers();
  // Whether the server of the connection string holds a database of that
  // name; errors are shown and give false.
  static bool IsDatabasesOnServer(const std::string& SQLServerConnectionString, const std::string& Catalog);

  // --- Project maintenance: compositing, checks, consolidation, conversion ------------------

  // Replaces every value of the interval track OutTrack (in every borehole)
  // by thickness-weighted composites of InTrack over the selected boreholes
  // (BoreOpts 1 the current, 2 the enabled, 3 all). Method 0: the intervals
  // of the stratigraphic unit StratUnit; 1: elevation steps of ElevIncr on
  // the grid through Elevation; 2: depth steps of DepthIncr; 3: the whole
  // borehole. Refusals are shown as errors and change nothing. The output
  // track is emptied without a question: its command asks first.
  void IDataComposite(int InTrack, int OutTrack, int Method, const std::string& StratUnit, double Elevation,
                      double ElevIncr, double DepthIncr, int BoreOpts);
  // The question the composite's command asks before the output track is
  // emptied: "Overwrite?" with the track's title. A script answers Yes: its
  // line is the user's request, which a No could never carry out.
  TMessageRequest Composite_Overwrite_Question(int OutTrack);

  // Data checks of the borehole manager: findings as HTML lines in List.
  void CheckStratigraphy(TLst& List);
  void CheckLithology(TLst& List);
  // Duplicate depth keys of a track kind; FixIt keeps the first row of each group.
  void CheckDupTData(TLst& List, bool FixIt);
  void CheckDupIData(TLst& List, bool FixIt);
  void CheckDupITData(TLst& List, bool FixIt);
  void CheckDupPData(TLst& List, bool FixIt);
  void CheckDupPTData(TLst& List, bool FixIt);
  // Repairs missing symbols, colours and survey kinds of Location rows.
  void CheckLocationSymbol(TLst& List);
  // Completes the layer type tables and points null type ids at their first row.
  void CheckTypeTables(TLst& List);
  // The project description table gets its one row.
  void CheckDbForProjectDesc();

  // Reclaims the free space of the embedded database file (VACUUM, or
  // VACUUM INTO NewName, leaving the project on its own file). Returns the
  // file holding the database as it was before (NewName, or the backup copy
  // in the project's backup folder); empty when nothing was done, as for a
  // server database.
  std::string CompactDatabase(const std::string& NewName);
  std::uint64_t GetSpaceSavings() const { return fSpaceSavings; }
  // Merges consecutive touching or overlapping rows of one type in the
  // Lithology (LithTypeId) or Stratigraphy (StratTypeId) table. AllHoles 1:
  // the borehole BoreId (-1: the current one), 2: the enabled boreholes,
  // other: all.
  void Consolidate(const std::string& Tablename, const std::string& TypeField, int AllHoles, int BoreId);
  // Multiplies Location values (Option 0: FieldName; 1: elevations; 2:
  // elevations and depths; 3: depths) of the selected boreholes by the
  // factor, rounded to decimals, in one transaction; false with errmsg when
  // nothing was changed.
  bool ConvertLocationFieldValue(int Option, const std::string& FieldName, double ConversionFactor,
                                 int IncludedBoreholes, int BhId, int decimals, std::string& errmsg);
  // Multiplies the depth columns of every borehole table under Where.
  void ConvertDepthFields(const std::string& Where, int decimals, double ConversionFactor);

  // Gives every stratigraphic layer a base (the next layer's top or the
  // deepest depth so far) and, with AddZeroThickness, inserts the types
  // missing between a borehole's layers (only those shown in the legend
  // unless Show_All; with AddAbove also those above its uppermost layer) as
  // zero-thickness layers. One line per change in List.
  void FillStratigraphy(bool Show_All, std::vector<std::string>& List, bool AddZeroThickness, bool AddAbove);

  // The units-only wizard on the project's coordinate system and units.
  // Reassign stores the user's choice and converts nothing; Reproject, after
  // a backup offer, converts the collars and every depth and elevation and
  // stores the choice in one transaction, all or nothing. True when stored.
  bool GetProjUnitsReassign();
  bool GetProjUnitsReproject();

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
  // The G value of a new type row: the row count + 1 unless a type holds it.
  static double New_GValue(TDbQuery& DataSet);
  struct TTrackBinding;
  struct TFixedStatement {
    TDbQuery* DataSet;
    std::string Text;  // as written, in the bracket dialect
  };

  std::string fConnectionString;  // may hold a password; never leaves the module
  std::string fMissingDatabase;   // the message of Set_Missing_Database, else empty
  TScreenCallback fScreenCallback;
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
  // Boreholes whose path climbs above the collar and has been reported so.
  std::vector<int> fClimbReported;
  std::vector<TFixedStatement> fStatements;
  std::uint64_t fSpaceSavings = 0;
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
  // Makes sure the project's coordinate type and Z units are known: a project
  // without them asks the user (OnAskProjectUnits), or, while a script runs,
  // takes the units the script gives. A declined question, or a script that
  // gives none or gives them wrongly, raises EZardozAbort when a borehole is
  // to be written (after saying why); otherwise the project stays as it is.
  void Ask_Project_Units(bool borehole_to_write);
  void Load_DB_Units();
  void Load_Output_Units();
  // The fields of the DBUnits and Units categories from their lines; zones
  // and datum are left to the callers.
  void Read_DB_Units(const std::vector<std::string>& lines);
  void Read_Output_Units(const std::vector<std::string>& lines);
  // The collar query on a borehole; reopened when forced, closed or on
  // another borehole. Raises EOvError when there is no such borehole.
  void Position_Collar(int BhId, bool force);
  // The project's vertical resolution converted into the database Z unit.
  double Resolution_In_Z_Units();
  int Orientation_Offset();
  std::vector<std::string> Depths_Measure_Items();

  void Write_Units(TOV_Units& field, TOV_Units value, bool allowed, TOV_Units fallback, const std::string& message,
                   const std::string& Category, const std::string& Item);

  void Attach_Dataset_Handlers();
  void Value_Required(const std::string& Caption, const std::string& Where);
  std::string Adjusted(const std::string& sql) const { return fPvrSupp->AdjustQueryString(sql); }
  std::unique_ptr<TDbQuery> New_Query(const std::string& sql, TDbCursorType Cursor = TDbCursorType::Static);

  // Wide track tables
  TTrackBinding Track_Binding(TDataTrackType Kind);
  void Create_Track_DataSet(TDataTrackType Kind);
  std::vector<std::pair<int, TTrackTableReplaced>> fTrackTableListeners;
  int fNextTrackTableListener = 0;
  void Load_Track_Table(TDataTrackType Kind);
  void Fill_Track_Table(TTrackBinding& b);
  void Track_Before_Post(TDataTrackType Kind, TClientDataSet& DataSet);
  void Track_After_Post(TDataTrackType Kind, TClientDataSet& DataSet);
  void Track_Before_Delete(TDataTrackType Kind, TClientDataSet& DataSet);
  bool Write_Track_Row(TTrackBinding& b, TClientDataSet& DataSet);
  std::int64_t Insert_Track_Value(TTrackBinding& b, TClientDataSet& DataSet, int TypeId, const TDbValue& Value);
  void Recalc_Track_XYZ(TDataTrackType Kind, const std::vector<TDbValue>& Key);
  bool fTrackWriting = false;
  void Check_Duplicates(TDataTrackType Kind, TLst& List, bool FixIt);
  void Store_Project_Units(const TProjectUnitsRequest& units);
  // Visible type ids of each kind's wide table, in column order.
  std::vector<int> fTrackColumns[6];

  void Names_Before_Post(TDataTrackType Kind, TDbQuery& DataSet);
  void Names_Before_Delete(TDataTrackType Kind, TDbQuery& DataSet);
  void Run_Track_Command(TDbQuery& Command, const TDbParams& Params);
  std::unique_ptr<TDbQuery> Get_Track_Data(const std::string& sql, int BhId, int TypeId);
  bool Get_Track_Limits(TDataTrackType Kind, int TypeId, bool Positive, std::string& bhName, double& MinVal,
                        double& MaxVal, int BhId);
  // LeaveOutUnplaced: a list that places boreholes (maps, sections, models)
  // drops an unusable collar with a warning; any other keeps its row with
  // null placeholders.
  std::unique_ptr<TClientDataSet> Collar_List(TDbQuery& Query, bool Degrees, bool LeaveOutUnplaced);
  // The progress warning for a borehole left out for want of a collar value.
  static void Warn_Unplaced_Borehole(const std::string& name, const std::string& missing);
  bool Load_Unit(TDbQuery& Query, int Id);
  bool Load_Unit_By_Name(TDbQuery& Query, const std::string& Table, const std::string& Key, const std::string& Name);
};

// The one project database module, made by the program main.
extern std::unique_ptr<Tdm> dm;

// The "Item=Value" entries of a category of the project information, read
// on any connection to a project database (the loader's own, too).
std::vector<std::string> Project_Info_Category(TDbConnection& connection, const TProviderSupp& provider,
                                               const std::string& Category);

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
