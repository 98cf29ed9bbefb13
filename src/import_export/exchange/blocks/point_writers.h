#pragma once

#include <string>
#include <vector>

#include "import_export/exchange/blocks/import_writers.h"

// The downhole blocks of rows at one depth without a type table: the
// survey (orientation), fractures, vectors and symbols. Each borehole's old
// rows of the block's table go when its first line is met.
class TOVDepthPrimitive : public TOVPrimitive {
 public:
  TOVDepthPrimitive(TNameMap& Map, int value_count, const std::vector<int>& NewMap, std::string Table);
  void ClearBorehole() override;

  double Depth = 0, Azimuth = 0, Inclination = 0;

 private:
  std::string fTable;
};

// Written only when depth, azimuth and inclination are all numbers.
class TOVOrientation : public TOVDepthPrimitive {
 public:
  TOVOrientation(TNameMap& Map, const std::vector<int>& NewMap);
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
};

class TOVFracture : public TOVDepthPrimitive {
 public:
  TOVFracture(TNameMap& Map, const std::vector<int>& NewMap);
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
  std::int32_t Color = 0;
  double Radius = 1, Aperture = 1;
};

class TOVVector : public TOVDepthPrimitive {
 public:
  TOVVector(TNameMap& Map, const std::vector<int>& NewMap);
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
  std::int32_t Color = 0;
  double Value = 0;
};

// Symbols are placed to a tenth of the depth unit.
class TOVSymbol : public TOVDepthPrimitive {
 public:
  TOVSymbol(TNameMap& Map, const std::vector<int>& NewMap);
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
  std::int32_t Number = 1;
  TColor Color = 0;
  std::string Comment;
};
