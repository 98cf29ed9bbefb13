#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "import_export/exchange/blocks/import_writers.h"

class TCoordinateConverter;
class TDbCommand;
class TdlgOverwriteOpt;
struct TDictFieldRow;

// The Location block: one line a borehole with its switch, symbol,
// coordinates, elevations, depth and any of the project's further location
// fields. The only block that meets boreholes already in the project: it
// asks the import's "Duplicate Borehole" choice and fills the name map that
// the later blocks of the import follow.
class TOVLocation : public TOVCustomPrime {
 public:
  // The ten standard fields; NewMap gives the columns of fields 0, 1, 2 ...
  TOVLocation(TNameMap& Map, const std::vector<int>& NewMap, TdlgOverwriteOpt& DupDlg);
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

  bool ParseLine(const std::vector<std::string>& Values);
  bool SaveRecord() override;
  void SaveBlock(TInputBlock& Block) override;

  std::vector<TLocField> LocationLst;
  // The distinct values of the list fields, collected over the block.
  std::map<std::string, std::set<std::string>> fLookupLists;
  bool SetNeedXYZCalc = true;
  // The import's converter from the file's coordinate system into the
  // project's (set up by the import controller); none: no conversion.
  TCoordinateConverter* Converter = nullptr;

 private:
  void AddDictField(const TDictFieldRow& row);
  TLocField& field(const std::string& name);
  void convert_coordinates();
  void write_row(bool insert, std::int32_t bhid);

  TNameMap& fMap;
  TdlgOverwriteOpt& fDupDlg;
  // One prepared statement per set of columns written.
  std::map<std::string, std::unique_ptr<TDbCommand>> fCommands;
};

// The Comments block: lines of (borehole, one line of comment text); each
// borehole's lines become its comment, joined by line breaks.
class TOVComments : public TOVPrimitive {
 public:
  explicit TOVComments(TNameMap& Map);
  // Writes the pending lines of the last borehole.
  ~TOVComments() override;

  void SetBhId(std::int32_t value) override;
  void ClearBorehole() override;
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
  // Writes the pending lines; also done when the writer is freed.
  void Flush();

  std::string Value;

 private:
  std::vector<std::string> fList;
  std::int32_t fPendingBhId = -1;
};

// The one block of a penetrometer file: each line a probe, named after
// "N=", with its pressure readings every depth_increment of depth.
class TOVPenLocation : public TOVCustomPrime, public TFieldMapped {
 public:
  TOVPenLocation(TNameMap& Map, const std::vector<int>& NewMap, TdlgOverwriteOpt& DupDlg, std::int32_t PressureTypeId,
                 double Increment);

  bool ParseLine(const std::vector<std::string>& Values);
  bool SaveRecord() override;
  void SaveBlock(TInputBlock& Block) override;

  std::string BhName;
  double TotalDepth = 0, Longitude = 0, Latitude = 0;
  std::int32_t TypeNameId = -1;
  std::vector<double> Points;
  double depth_increment = 0;

 private:
  TNameMap& fMap;
  TdlgOverwriteOpt& fDupDlg;
};
