#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/value_lists.h"
#include "import_export/loader/borehole_records.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

class TDbCommand;
class TProjectTableWriter;
class TExportQuery;
class TProviderSupp;
class Tdm;
struct TBlockExportOptions;

// What an import does with a borehole that exists already.
enum TOverWriteOption { owoSkip, owoCreateNew, owoReplace, owoUpdate, owoError };

// The loader module: the write layer between the borehole imports (and the
// block export) and the project database. It has a connection of its own to
// the project's database, opened on first use with the project module's
// connection string and login, and one prepared statement per kind of row,
// prepared on first use and reused for every row. It also serves the
// Borehole Manager's delete and duplicate commands.
//
// Table and column names in statements built at run time are bracketed
// names of the program's own schema; every value is a bound parameter.
class TdmLoad {
 public:
  explicit TdmLoad(Tdm& project);
  ~TdmLoad();
  TdmLoad(const TdmLoad&) = delete;
  TdmLoad& operator=(const TdmLoad&) = delete;

  TDbConnection ADOConnection1;
  // The project module's provider traits, shared.
  TProviderSupp* fPvrSupp = nullptr;
  // The borehole current in the Borehole Manager; the block export of the
  // current borehole writes it.
  std::int32_t active_borehole = -1;
  // Set by the writers of a Dimensions block and of orientation data; the
  // import command reads them afterwards.
  bool dimensions_imported = false;
  bool Orientation_Imported = false;
  // Scratch column lists of the lookup-table export.
  std::string MiscTableFields, MiscTableIndexFields;

  // The connection, opened when it is closed.
  TDbConnection& Connection();

  // --- Look-ups, names and clearing ---------------------------------------------------

  // 0 to 3 give owoSkip to owoUpdate; any other value is reported through
  // the import reporter (which must exist) and gives owoError.
  static TOverWriteOption To_OverWrite_Option(int value);
  // The id (first column) of the row of an open type dataset whose Name is
  // the trimmed name, ignoring case; -1 when none. Moves the dataset.
  static int GetDbIndex(TDbQuery& DataSet, const std::string& Name);
  // BhId of the borehole of exactly that name with its total depth and
  // elevation; -1 for an empty name or none (TD and Elev then unchanged).
  int GetBhId(const std::string& aName, double& TD, double& Elev);
  // aName when no borehole has it, else the first free of aName_1 to
  // aName_999 (cut to keep within the 80 characters of a name); raises
  // "Could not form a new name" when all are taken.
  std::string GetNewBhName(const std::string& aName);
  // (id, Name) of every row of the table, by name.
  TIdValueList LoadList(const std::string& KeyName, const std::string& TableName);
  void ClearTable(const std::string& TableName);
  // The borehole's rows (raises for a BhId of 0 or less), optionally only
  // those meeting ExtraWhere or of the listed type ids (an empty list
  // restricts nothing).
  void ClearTable(const std::string& TableName, std::int32_t BhId, const std::string& ExtraWhere = {});
  void ClearTable(const std::string& TableName, std::int32_t BhId, const TIdValueList& lst);
  // Removes the "Undefined" type rows that no data row uses.
  void ClearUndefinedTypes();
  // Deletes the borehole from every borehole table, the well picks, the
  // path cache and Location, in one transaction.
  void DeleteBh(std::int32_t bhId);
  // The borehole tables that the Borehole Manager shows as pages, in
  // dictionary order, without Location: what DeleteBh empties of a
  // borehole's rows, which an import that replaces a borehole tells.
  std::vector<std::string> Borehole_Page_Tables();
  // Copies the borehole's Location row under the first free name_1,
  // name_2, ... and its rows of every borehole table, in one transaction.
  // NewBhId is left as it was when the borehole does not exist.
  void DupBh(std::int32_t BhId, std::int32_t& NewBhId);
  void UpdateBhComment(std::int32_t bhId, const std::string& comments);
  void UpdateListValues(const std::string& TableName, const std::string& FieldName,
                        const std::vector<std::string>& List);
  // The id of a new Location row; -1 when it cannot be found again.
  std::int32_t InsertLocation(const std::string& BhName, bool Enabled, double Easting, double Northing,
                              double Elevation, double CElevation, double TotalDepth, std::int32_t SymbolTypeId,
                              std::int32_t Color);
  static double NewInclination(double Value, int current, int target);

  // --- Record inserts ------------------------------------------------------------------

  void InsertOrientationData(std::int32_t bhId, double Depth, double Azimuth, double Inclination);
  void InsertInterval(std::int32_t bhId, std::int32_t ITypeId, double d1, double d2, double g);
  void InsertInterval(std::int32_t bhId, std::int32_t ITypeId, const bh_chem_type& Interval);
  void InsertIText(std::int32_t bhId, std::int32_t ITypeId, const std::string& d1, const std::string& d2,
                   const std::string& g);
  void InsertPText(std::int32_t bhId, std::int32_t PTypeId, const std::string& d, const std::string& g);
  void InsertPoint(std::int32_t bhId, std::int32_t PTypeId, const bh_elog_type& Point);
  void InsertSymbol(std::int32_t bhId, const bh_sym_type& sym);
  void InsertPattern(std::int32_t bhId, const bh_pat_type& Pattern);
  void InsertPatternData(std::int32_t bhId, double d1, double d2, const std::string& Ptrn, const std::string& Desc);
  void InsertBitmap(std::int32_t bhId, const bh_bitmap_type& btmap);
  void InsertLithology(std::int32_t bhId, double d1, double d2, std::int32_t LithTypeId, const std::string& Desc);
  void InsertLithology(std::int32_t bhId, std::int32_t LithId, const bh_lith_type& Lith);
  void InsertStratigraphy(std::int32_t bhId, std::int32_t StratId, const bh_strat_type& Strat);
  void InsertLithologyData(std::int32_t bhId, double d1, double d2, const std::string& LithType,
                           const std::string& Desc);
  void InsertStratigraphyData(std::int32_t bhId, double d1, double d2, bool d1_defined, bool d2_defined,
                              const std::string& StratType);
  void InsertHydroStratigraphyData(std::int32_t bhId, double d1, double d2, bool d1_defined, bool d2_defined,
                                   const std::string& HydroStratType);
  void InsertWellConstData(std::int32_t bhId, double d1, double d2, double offset, double dia1, double dia2,
                           const std::string& WellConstType, const std::string& Desc);
  // The id of the track type named Name (trimmed), added when missing.
  int InsertNameType(const std::string& Name, TDbQuery& DataSet);
  // The id of the geologic type named geo.name, added with geo's values
  // when missing; with UpdateVals an existing row takes geo's values (its
  // own G value kept when geo's is -1).
  int InsertGeoType(bh_geo_unit_type& geo, TDbQuery& DataSet, bool UpdateVals);
  // Whether the borehole image can be stored: checks the interval and the
  // file under Path, fills the image's size and the depths of its edges;
  // what is wrong goes to msg.
  static bool CheckBitmap(const std::string& Path, std::string& msg, bh_bitmap_type& bitmap);
  // The depths of the image's top and bottom edges: the pixel rows from
  // header_base to footer_top (0 or -1: the image's height) span the
  // interval, the rows outside it follow at the same scale. With no rows
  // between them there is no scale, and the interval's own depths stand
  // for the edges.
  static void Adjust_Bitmap_Depths(bh_bitmap_type& bitmap);
  // Brings MinValue and MaxValue of the interval, time-interval and point
  // types up to their data.
  void UpdateTypeRanges();

  // --- Block export (block_export.cpp, block_export_queries.cpp) -------------------

  // The text or workbook export of the project's borehole data with the
  // given options, on this module's connection. False when nothing was
  // written because of an error, a refusal or a missing file name (each
  // reported); true also when the options choose no borehole.
  bool ASCIIExport(const TBlockExportOptions& options);
  bool XLSExport(const TBlockExportOptions& options);
  // BhId 1 or more: that borehole; else, unless AllLogs, the enabled ones.
  bool WriteASCIIFiles(const std::string& path, bool AllLogs, bool IncXYZ, std::int32_t BhId,
                       const TBlockExportOptions& options);
  bool WriteExcelFiles(const std::string& path, bool AllLogs, bool IncXYZ, std::int32_t BhId,
                       const TBlockExportOptions& options);

  // The export query of each block: its SELECT, page name, flags and count
  // statement. A column that the table of this project lacks is left out.
  void QryDimensions(TExportQuery& q);
  void QryUnitSystem(TExportQuery& q);
  void QryAquiferType(TExportQuery& q);
  void QryBitmapType(TExportQuery& q);
  void QryLithType(TExportQuery& q);
  void QryStratType(TExportQuery& q);
  void QryWellConstType(TExportQuery& q);
  void QryIntervalType(TExportQuery& q);
  void QryITextType(TExportQuery& q);
  void QryTmIntervalType(TExportQuery& q);
  void QryPointType(TExportQuery& q);
  void QryPTextType(TExportQuery& q);
  // Page "Locations" (text) or "Location" (workbook, with the comments).
  void QryLocation(TExportQuery& q, bool excel);
  void QryOrientation(TExportQuery& q);
  void QryLithology(TExportQuery& q);
  void QryStratigraphy(TExportQuery& q);
  void QryWellConstruction(TExportQuery& q);
  void QryInterval(TExportQuery& q);
  void QryIText(TExportQuery& q);
  void QryTmInterval(TExportQuery& q);
  void QryPoint(TExportQuery& q);
  void QryPText(TExportQuery& q);
  void QryFracture(TExportQuery& q);
  void QryRockColor(TExportQuery& q);
  void QryVector(TExportQuery& q);
  void QryAquifer(TExportQuery& q);
  void QrySymbol(TExportQuery& q);
  void QryPattern(TExportQuery& q);
  void QryBitmap(TExportQuery& q);
  void QryComments(TExportQuery& q);
  // The lookup tables of one kind (1 to 19), by table name.
  void QryMiscTable(TExportQuery& q, int kind);
  // Whether the table of the project database has the column (ignoring case).
  bool Has_Column(const std::string& table, const std::string& column);

  // The prepared statements, by the table they write; each takes its
  // parameters by column name (Latitude and Longitude for dd_lat and
  // dd_lon, Comment for Comments, TypeId for the type column of the
  // comment updates).
  enum TCommandKind {
    ckInsertLith,
    ckInsertStrat, ckInsertHydroStrat, ckInsertWellConst, ckInsertInterval, ckInsertTmInterval, ckInsertIText,
    ckInsertPText, ckInsertFracture, ckInsertAquifer, ckInsertSymbol, ckInsertPattern,
    ckInsertVector, ckInsertRockColor, ckInsertBitmap, ckUpdateLithComment, ckUpdateStratComment,
    ckUpdateWellConstComment, ckUpdateAquiferComment, ckGetBhId, ckCommandCount
  };
  TDbCommand& Command(TCommandKind which);
  // The writer of a project table's rows (Location, Point, Orientation and
  // PointType), kept with the statements so that an import prepares each
  // list of fields once.
  TProjectTableWriter& Writer(const std::string& table);

  // The type datasets, opened as needed and left open.
  TDbQuery qLithType{ADOConnection1}, qStratType{ADOConnection1}, qHydroStratType{ADOConnection1},
      qWellConstType{ADOConnection1}, qAquiferType{ADOConnection1}, qBitmapType{ADOConnection1};
  TDbQuery qIntervalType{ADOConnection1}, qTmIntervalType{ADOConnection1}, qPointType{ADOConnection1},
      qITextType{ADOConnection1}, qPTextType{ADOConnection1};

 private:
  struct TCommands;
  Tdm& fProject;
  std::unique_ptr<TCommands> fCommands;
  // The columns of the tables asked about by Has_Column, upper-cased.
  std::vector<std::pair<std::string, std::vector<std::string>>> fTableColumns;
  int Insert_By_Type_Name(const std::string& TypeName, TDbQuery& DataSet, double g_value);
};

// "7/Red" (or tab-separated) or "7": the symbol number (at least 1) and its
// colour; an empty text gives symbol 14 in black.
void Parse_Symbol_Text(const std::string& text, std::int32_t& symbol, TColor& color);

// The one loader module while one exists.
extern std::unique_ptr<TdmLoad> dmLoad;

// Makes sure dmLoad exists, on the project module dm; with Recreate an
// existing one is freed first.
void Open_Load_Module(bool Recreate);

// A loader module made for one operation and freed (dmLoad cleared) when
// the operation ends, also after an error.
class TLoadModuleScope {
 public:
  TLoadModuleScope() { Open_Load_Module(true); }
  ~TLoadModuleScope() { dmLoad.reset(); }
  TLoadModuleScope(const TLoadModuleScope&) = delete;
  TLoadModuleScope& operator=(const TLoadModuleScope&) = delete;
  TdmLoad& operator*() const { return *dmLoad; }
  TdmLoad* operator->() const { return dmLoad.get(); }
};
