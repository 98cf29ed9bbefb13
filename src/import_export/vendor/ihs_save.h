#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "import_export/import_layer/import_run.h"
#include "import_export/loader/load_dm.h"
#include "core/db/db_catalog.h"
#include "import_export/vendor/ihs_records.h"
#include "import_export/vendor/loc_field_list.h"

class TdlgOverwriteOpt;

// Writes the records read from one well of a vendor file: one Location row
// (inserted or updated) with its comment, then the well's Stratigraphy,
// Orientation, Pattern and WellConstruction rows. Depths in feet are scaled
// by the depth multiplier into the project's Z unit. All database work goes
// through the loader module dmLoad.

// The text trimmed and cut to its first 80 characters.
std::string Trim_Name_80(const std::string& text);
// API state codes 1 to 51 (the 48 contiguous states and the District of
// Columbia alphabetically, then Alaska and Hawaii); "n/a" otherwise.
std::string State_Name_From_Code(int code);
// Two-letter postal codes, exact and upper case; "n/a" otherwise.
std::string State_Name_From_Abbreviation(const std::string& abbreviation);

class TSaveLocation {
 public:
  // Raises EIhsError "TSaveLocation must have a borehole name." for an empty name.
  TSaveLocation(const std::string& Name, TOverWriteOption OverWrite, double DepthMultiplier, TdlgOverwriteOpt& dup);

  void AddToWellName(const std::string& aName);
  void SaveField(const TIhsField& field);
  // The name from the name fields, else the driver's; at most 80 characters.
  std::string WellName() const;
  void SetWellName(const std::string& value) { fWellName = value; }
  // Locate by longitude/latitude (true) or by the land-grid description.
  void SetUse_LonLat(bool value);
  bool Use_LonLat() const { return fUse_LonLat; }
  // Writes the row and the comment; the borehole's id.
  std::int32_t WriteToDb();
  bool ConvertLandGrid();

  std::vector<std::string> Comments;
  TLcFieldList LocationLst;
  char NameDelimiter = ' ';
  bool SetSymbol = false;
  // The Location table's columns, when the import read them once for all
  // its wells; otherwise each well reads them.
  std::shared_ptr<const std::vector<TDbColumnInfo>> LocationColumns;
  // The borehole existed and the duplicate choice was Skip: neither its
  // Location row nor its downhole rows are touched.
  bool Skipped = false;
  // The borehole was in the project and keeps its id (it was updated): its
  // downhole rows may be there already.
  bool Existed = false;

 private:
  std::vector<std::pair<std::string, std::string>> fNameLst;
  TOverWriteOption fOverWrite;
  std::string fWellName;
  bool fUse_LonLat = true;
  double fDepthMultiplier;
  TdlgOverwriteOpt& fDup;

  void Add_Value(const std::string& column, const std::string& value);
  std::string Value_Of(const std::string& column) const;
  void Write_Row(std::int32_t& BhId, bool new_borehole, const std::string& name);
};

// The savers of the downhole rows: each record appends an item; WriteToDb
// writes the items as the borehole's rows of its table, in place of the
// rows it had unless `clear` is false.
class TSaveRelated {
 public:
  explicit TSaveRelated(double DepthMultiplier) : fDepthMultiplier(DepthMultiplier) {}
  virtual ~TSaveRelated() = default;
  virtual void SaveRecord(const TCustomIhsRecord& record);
  virtual void SaveField(const TIhsField& field) = 0;
  virtual void WriteToDb(std::int32_t BhId, bool clear = true) = 0;
  virtual bool Empty() const = 0;

 protected:
  virtual void New_Item() = 0;
  double fDepthMultiplier;
};

struct TStrat_type {
  std::string StratType;
  bool d1_defined = false, d2_defined = false;
  double d1 = 0, d2 = 0;
};
struct TSurvey_type {
  double Depth = 0, Azimuth = 0, Inclination = 0;
};
struct TPattern_type {
  double Depth1 = 0, Depth2 = 0;
  std::string Pattern, Comment;
};
struct TWellConst_type {
  std::string WellConstType;
  double Depth1 = 0, Depth2 = 0, Offset = 0, Dia1 = 0, Dia2 = 0;
  std::string Comment;
};

class TSaveStratigraphy : public TSaveRelated {
 public:
  using TSaveRelated::TSaveRelated;
  void SaveField(const TIhsField& field) override;
  void WriteToDb(std::int32_t BhId, bool clear = true) override;
  bool Empty() const override { return fList.empty(); }
  // Rebuilds a consistent column from separate tops and bases: each unit
  // ends where the next entry begins.
  void CleanStratigraphy();
  std::vector<TStrat_type> fList;

 protected:
  void New_Item() override { fList.emplace_back(); }
};

class TSaveOrientation : public TSaveRelated {
 public:
  using TSaveRelated::TSaveRelated;
  void SaveRecord(const TCustomIhsRecord& record) override;
  void SaveField(const TIhsField& field) override;
  void WriteToDb(std::int32_t BhId, bool clear = true) override;
  bool Empty() const override { return fList.empty(); }
  std::vector<TSurvey_type> fList;

 protected:
  void New_Item() override { fList.emplace_back(); }
};

class TSavePattern : public TSaveRelated {
 public:
  using TSaveRelated::TSaveRelated;
  void SaveField(const TIhsField& field) override;
  void WriteToDb(std::int32_t BhId, bool clear = true) override;
  bool Empty() const override { return fList.empty(); }
  std::vector<TPattern_type> fList;

 protected:
  void New_Item() override { fList.emplace_back(); }
};

class TSaveWellConst : public TSaveRelated {
 public:
  using TSaveRelated::TSaveRelated;
  void SaveField(const TIhsField& field) override;
  void WriteToDb(std::int32_t BhId, bool clear = true) override;
  bool Empty() const override { return fList.empty(); }
  std::vector<TWellConst_type> fList;

 protected:
  void New_Item() override { fList.emplace_back(); }
};

// One well of a vendor file.
class TSaveIhsData {
 public:
  TSaveIhsData(const std::string& aName, TOverWriteOption OverWrite, double DepthMultiplier, TdlgOverwriteOpt& dup);

  void AddToWellName(const std::string& aName) { fSaveLocation.AddToWellName(aName); }
  // Routes the record by its table: Location fields to the location saver,
  // the downhole tables to theirs; other tables are ignored.
  void SaveRecord(const TCustomIhsRecord& record);
  // The Location row first (its id serves the rest), then, when asked, the
  // cleaned stratigraphy, then stratigraphy, orientation, pattern and well
  // construction. Of an updated borehole that holds rows of such a table
  // already, Existing_Rows says whether the well's rows are left out, added
  // or put in their place (unset: put in their place).
  void WriteToDb(bool CleanStratigraphy);
  std::function<TExistingData(const std::string& table)> Existing_Rows;
  // The downhole rows written by WriteToDb.
  std::size_t Rows_Written = 0;

  bool SetSymbol() const { return fSaveLocation.SetSymbol; }
  void SetSetSymbol(bool value) { fSaveLocation.SetSymbol = value; }
  char WellNameDelimiter() const { return fSaveLocation.NameDelimiter; }
  void SetWellNameDelimiter(char value) { fSaveLocation.NameDelimiter = value; }
  bool Use_LonLat = true;

  TSaveLocation fSaveLocation;
  TSaveStratigraphy fSaveStratigraphy;
  TSaveOrientation fSaveOrientation;
  TSavePattern fSavePattern;
  TSaveWellConst fSaveWellConst;
};
