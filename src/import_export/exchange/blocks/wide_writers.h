#pragma once

#include <string>
#include <vector>

#include "import_export/exchange/blocks/import_writers.h"
#include "import_export/exchange/blocks/track_writers.h"
#include "import_export/loader/load_dm.h"

// The wide writers of assay and log tables: one line per sample depth or
// interval with one column per track (two per unit for stratigraphy tops
// and bases), each line turned into one row per mapped column. Made by the
// assay import with a column map of its own: the fixed columns first, then
// one (or two) per entry of the caller's type list.
class TOVFkPrimitiveW : public TOVFkPrimitive {
 public:
  // Raises "Attempt to incorrectly assign Field mapping " when NewMap lacks
  // a fixed column or maps more types than FkList holds.
  TOVFkPrimitiveW(TNameMap& Map, int fixed_count, int per_type, const std::vector<int>& NewMap, TIdValueList& FkList,
                  std::string Table, std::string TypeColumn, TNegativeRule Negative);
  // Deletes the borehole's rows of the mapped types (replace mode).
  void ClearBorehole() override;
  void SaveBlock(TInputBlock& Block) override;
  // Closes the loader's connection (the caller does when done).
  void CloseConnection();

  std::vector<int> value_map;
  double Elevation = 0;
  std::vector<std::int32_t> BhIdsUpdated;
  std::vector<double> Values;
  bool ClearExistingTracks = true;

 protected:
  // A mapped cell as a value after the negative rule; Failed_Conversion_Value
  // when it has none.
  double Numeric_Cell(const std::vector<std::string>& line, int column) const;
  std::int32_t Type_Id(std::size_t index) const { return fList[index].Id; }

  std::string TableName, TableTypeName;
  TNegativeRule fNegative;

 private:
  void note_borehole(std::int32_t id);
};

class TOVIntervalW : public TOVFkPrimitiveW {
 public:
  TOVIntervalW(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative = {});
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
  double Depth1 = 0, Depth2 = 0;
};

class TOVITextW : public TOVFkPrimitiveW {
 public:
  TOVITextW(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList);
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
  double Depth1 = 0, Depth2 = 0;
  std::vector<std::string> StringValues;
};

class TOVTmIntervalW : public TOVFkPrimitiveW {
 public:
  TOVTmIntervalW(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative = {});
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
  double Depth1 = 0, Depth2 = 0, fDate = 0, DefaultDate = 0;
};

class TOVPointW : public TOVFkPrimitiveW {
 public:
  TOVPointW(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative = {});
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
  double Depth = 0;
};

class TOVPTextW : public TOVFkPrimitiveW {
 public:
  TOVPTextW(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList);
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
  double Depth = 0;
  std::vector<std::string> StringValues;
};

// Two columns per unit, top then base; with areElev they hold elevations,
// turned into depths below the borehole's elevation.
class TOVStratigraphyW : public TOVFkPrimitiveW {
 public:
  TOVStratigraphyW(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative = {});
  ~TOVStratigraphyW() override;
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
  bool areElev = false;
};
