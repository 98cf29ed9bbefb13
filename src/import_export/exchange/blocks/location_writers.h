#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "import_export/exchange/blocks/import_writers.h"
#include "import_export/exchange/input_block.h"

class TCoordinateConverter;
class TdlgOverwriteOpt;
struct TDictFieldRow;

// The Location block: one line a borehole with its switch, symbol,
// coordinates, elevations, depth and any of the project's further location
// fields. The only block that meets boreholes already in the project: it
// asks the import's "Duplicate Borehole" choice and fills the name map that
// the later blocks of the import follow. A field the user did not map is
// not read: a new borehole gets its default, an updated one keeps its value.
class TOVLocation : public TOVCustomPrime {
 public:
  // The ten standard fields; NewMap gives the columns of fields 0, 1, 2 ...
  TOVLocation(const std::vector<int>& NewMap, TdlgOverwriteOpt& DupDlg);
  ~TOVLocation() override;

  // Adds a field without a column unless one of that name is there.
  void AddLocField(const std::string& Caption, const std::string& FieldName, bool Required, TLocFieldType FieldType,
                   const std::string& Default);
  int FindLocField(const std::string& FieldName) const;
  // "Comments", then the dictionary's Location fields that are displayed and
  // editable and either optional or Boolean.
  void AddOptionLocFields();
  // The dictionary's Location fields named in the list.
  void AddLocFieldArray(const std::vector<std::string>& FieldNames);
  void RemoveLocField(const std::string& FieldName);
  void RemoveLocFields(const std::vector<std::string>& FieldNames);

  // One field per entry of LocationLst, read from its input column.
  TRowRules Fields(const TRawGroup& group, TSchemaFields& schema) override;
  // Refuses a symbol or colour that does not read, and coordinates that
  // must be converted and are missing; a good row's borehole becomes known
  // to the later blocks.
  bool Check(const std::vector<TFieldValue>& values, std::string& reason) override;
  void Write(TImportRows& rows) override;
  // The pick lists of the list fields take the values the block brought.
  void After_Commit() override;
  // A collar has no sample position of its own.
  bool Rows_Positioned() const override { return true; }

  std::vector<TLocField> LocationLst;
  // The distinct values of the list fields, collected over the block.
  std::map<std::string, std::set<std::string>> fLookupLists;
  bool SetNeedXYZCalc = true;
  // The import's converter from the file's coordinate system into the
  // project's (set up by the import controller); none: no conversion.
  TCoordinateConverter* Converter = nullptr;

 private:
  void AddDictField(const TDictFieldRow& row);
  int index_of(const std::string& name) const;
  TDbValue& value(const std::string& name);
  // The row's values into fValues: the file's for mapped fields, the
  // defaults for the others.
  void read_row(const TImportRows& rows);
  bool converts() const;
  void convert_coordinates();
  // Writes the row as the duplicate choice says; false when it was kept out.
  bool save_row(TImportWrite& write);
  void write_row(bool insert, std::int32_t bhid);

  TdlgOverwriteOpt& fDupDlg;
  std::vector<TDbValue> fValues;
  // Which fields the current row gives a value (not blank).
  std::vector<bool> fGiven;
};

// The Comments block: lines of (borehole, one line of comment text); each
// borehole's lines become its comment, joined by line breaks.
class TOVComments : public TOVTablePrimitive {
 public:
  TOVComments();

  void SetBhId(std::int32_t value) override;
  void Write(TImportRows& rows) override;
  // Writes the pending lines.
  void Flush();

 protected:
  TRowRules Value_Fields(TSchemaFields& schema) override;
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  bool Has_Rows() override;
  void Remove_Rows() override { fExisting.clear(); }

 private:
  std::string fValue, fExisting;
  std::vector<std::string> fList;
  std::int32_t fPendingBhId = -1;
};

// The one block of a penetrometer file: each line a probe, named after
// "N=", with its pressure readings every depth_increment of depth. Its lines
// hold as many readings as the probe took, so they do not make a table of
// fixed columns; the penetrometer import reads them as they come.
class TOVPenLocation : public TFieldMapped {
 public:
  TOVPenLocation(TNameMap& Map, const std::vector<int>& NewMap, TdlgOverwriteOpt& DupDlg, std::int32_t PressureTypeId,
                 double Increment);

  bool ParseLine(const std::vector<std::string>& Values);
  bool SaveRecord();
  void SaveBlock(TInputBlock& Block);

  std::string BhName;
  double TotalDepth = 0, Longitude = 0, Latitude = 0;
  std::int32_t TypeNameId = -1;
  std::vector<double> Points;
  double depth_increment = 0;
  double DepthMultiplier = 1.0;
  // The 1-based number of the block line being processed.
  int ErrorLine = 0;

 private:
  double Stored_Depth(double depth) const { return Round_Two_Decimals(depth * DepthMultiplier); }
  std::string Field_Text(const std::vector<std::string>& line, int i) const;
  TNameMap& fMap;
  TdlgOverwriteOpt& fDupDlg;
};
