#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/client_dataset.h"

class TDbConnection;
class TDataLoader;

// Lookup tables: small named tables that commands read as options (colour
// fills, contour levels, polygons, fault segments, sectors, synonyms,
// legend indexes) and a few tables shared by every project.
//
// A table lives in one of three stores: the project database (kinds 1 to
// 19; the register ProjectTables names each table and all tables of a kind
// share one data table "t" + the kind's name, every row carrying the
// ProjectTablesId of its table), the system database (kinds 20 to 24; one
// table per kind named by the kind's name, no register) or a tab-delimited
// text file (any kind). Whatever the store, the rows sit in one in-memory
// dataset; for a database table every posted insert, edit and delete is
// written through to the database at once, locating rows by their id only.

// The kinds of lookup table, in the order their ordinals are stored.
enum TMTableType : int {
  mttUnknown,
  mttMinMaxColor,
  mttContour,
  mttPointmapRange,
  mttPointmap3DRange,
  mttXy,
  mttXyPair,
  mttXyz,
  mttFaults,
  mttProfile,
  mttPolygon,
  mttPolygons,
  mttBargraphScale,
  mttIdwtbSector,
  mttDw2DtbSector,
  mttSynonym,
  mttColorIndex,
  mttLineStyleIndex,
  mttPatternIndex,
  mttSymbolIndex,
  mttColorName,
  mttDensity,
  mttDlgAttribute,
  mttLandGrid,
  mttWellStatus
};

inline constexpr int Misc_Table_Type_Count = 25;  // mttUnknown .. mttWellStatus

// What register rows store and data-table names are made of ("MinMaxColor").
std::string Table_Type_Name(TMTableType type);
// What the user sees ("Color Fill Table").
std::string Table_Type_Caption(TMTableType type);
// The enumeration's own name ("mttMinMaxColor"); the ordinal in decimal for
// a value outside the enumeration.
std::string Table_Type_Identifier(TMTableType type);
// The kind whose table-type name equals the text, ignoring case; false when
// there is none.
bool Table_Type_Of_Name(const std::string& name, TMTableType& type);
// Kinds 1 to 19 live in the project database, 20 to 24 in the system database.
bool Is_Project_Table_Type(TMTableType type);
bool Is_System_Table_Type(TMTableType type);
// The shared data table of a project kind: "t" + the table-type name, cut
// to 20 characters ("tIDWSolidModelingSec").
std::string Misc_Data_Table_Name(TMTableType type);

// The column kinds of lookup tables. They live in their own namespace: the
// datasheet has column kinds of the same names that mean other things.
namespace lookup {
enum TColumnType : int {
  ctBoolean,
  ctColor,
  ctDate,
  ctFile,
  ctFloat,
  ctImageFile,
  ctInteger,
  ctKey,
  ctFKey,
  ctLine,  // style; LineWidth and LineColor follow and complete it
  ctMemo,
  ctMeridian,
  ctPattern,  // number; PatternSize, PatternThick, Background, Foreground follow
  ctString,
  ctSymbol  // number; Color follows
};
}  // namespace lookup

// One declared column of a lookup table, as DefineFields visits it.
struct TMiscColumn {
  std::string Title;
  std::string FieldName;
  TFieldType FieldType = TFieldType::ftUnknown;
  lookup::TColumnType ColumnType = lookup::ctString;
  int ColWidth = 0;
  int FieldWidth = 0;
  bool IsDisplayed = true;
  bool IsIndexed = false;
  // Computed when the rows are read (the order of an older data table that
  // has no SortOrder column), never written to the database.
  bool Calculated = false;
};

using TVisitFieldProc =
    std::function<void(const std::string& Title, const std::string& FieldName, TFieldType FieldType,
                       lookup::TColumnType ColumnType, int ColWidth, int FieldWidth, bool IsDisplayed, bool IsIndexed)>;

// The lookup-table object. Engines create a kind (TMinMaxColor, TXYPair ...),
// Load it by name from the project connection (or from a file name with no
// connection), Open it, walk Dataset() and free it; the editors edit the
// same objects.
class TCustomMiscTable {
 public:
  virtual ~TCustomMiscTable();
  TCustomMiscTable(const TCustomMiscTable&) = delete;
  TCustomMiscTable& operator=(const TCustomMiscTable&) = delete;

  // The dataset's insert and post rules (bound by the project and file loaders).
  virtual void AfterInsert(TClientDataSet& DataSet) = 0;
  virtual void BeforePost(TClientDataSet& DataSet) = 0;
  // Calls DoField once per column, in column order; here the id column.
  virtual void DefineFields(const TVisitFieldProc& DoField);
  // Binds the table to the project connection or, without one, to the file
  // AName. A second call replaces the binding and the dataset.
  virtual void Load(const std::string& AName, TDbConnection* AConnection);
  // Binds the table to the system database connection or, without one, to a file.
  virtual void LoadSys(const std::string& AName, TDbConnection* AConnection);

  // Reads the rows (a file-bound table reads its file).
  void Open();
  // A database table posts a pending row; a file-bound table writes its file.
  void Save();
  // Writes the rows to a text file with the delimiter.
  void SaveAsTab(const std::string& FileName, char Delimiter);
  // Copies the rows into the project table NewName of the same kind on the
  // connection (registering the name when it is new), replacing its rows.
  void SaveAsTable(const std::string& NewName, TDbConnection* AConnection);

  const std::string& SourceTableName() const { return fSourceTableName; }
  void SetSourceTableName(const std::string& value) { fSourceTableName = value; }
  TMTableType TableType() const { return fTableType; }
  std::string TableTypeName() const { return Table_Type_Name(fTableType); }
  std::string TableTypeCaption() const { return Table_Type_Caption(fTableType); }
  // The help topic of the kind.
  std::string HelpLink = "undefined.htm";

  // The rows; none before Load.
  TClientDataSet* Dataset() const { return fDataset.get(); }
  TDbConnection* Connection() const { return fConnection; }
  TDataLoader* TableLoader() const { return fTableLoader.get(); }
  // The columns as the loader declared them (the editors draw and edit by
  // their kinds); empty before Load.
  const std::vector<TMiscColumn>& Columns() const { return fColumns; }
  const TMiscColumn* FindColumn(const std::string& FieldName) const;

 protected:
  TCustomMiscTable();
  TMTableType fTableType = mttUnknown;

 private:
  friend class TDataLoader;
  friend class TDbRowLoader;
  friend class TDbDataLoader;
  friend class TSysDbDataLoader;
  friend class TFileDataLoader;

  std::string fSourceTableName;
  std::unique_ptr<TDataLoader> fTableLoader;
  std::unique_ptr<TClientDataSet> fDataset;
  TDbConnection* fConnection = nullptr;
  std::vector<TMiscColumn> fColumns;

  void Bind(std::unique_ptr<TDataLoader> loader, const std::string& AName, TDbConnection* AConnection);
};

// The kinds of the project database.
class TMiscTable : public TCustomMiscTable {
 public:
  // A new row belongs to this table and goes last; a profile table keeps
  // one row, so a second insert is cancelled at once (unless lifted below).
  void AfterInsert(TClientDataSet& DataSet) override;
  // Lets a profile table take more than one row: saving several lines of a
  // plot as a profile keeps a row for each, where an editor adds only one.
  void Allow_Several_Profile_Rows() { fSeveralProfileRows = true; }
  // A new row without any data is dropped silently; one with data but no
  // order is refused with a warning.
  void BeforePost(TClientDataSet& DataSet) override;
  // Adds ProjectTablesId and SortOrder after id.
  void DefineFields(const TVisitFieldProc& DoField) override;

  // -1 when the table has no register row (a file, or a file name given to
  // the database loader).
  int ProjectTablesId() const { return fProjectTablesId; }
  void SetProjectTablesId(int value) { fProjectTablesId = value; }

 protected:
  TMiscTable() = default;

 private:
  int fProjectTablesId = -1;
  bool fSeveralProfileRows = false;
};

// The kinds of the system database.
class TSysMiscTable : public TCustomMiscTable {
 public:
  void AfterInsert(TClientDataSet&) override {}
  // A new row without any data is dropped silently.
  void BeforePost(TClientDataSet& DataSet) override;

 protected:
  TSysMiscTable() = default;
};

// True when the project's register has a table of that name and kind
// (asked of the project database module; false while there is none).
bool Misc_Table_Exists(const std::string& TableName, TMTableType TableType);
