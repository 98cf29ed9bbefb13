#pragma once

#include <string>
#include <vector>

#include "import_export/exchange/blocks/import_writers.h"

// The downhole blocks of rows at one depth without a type table: the
// survey (orientation), fractures, vectors and symbols. A row without a
// depth, and a survey or fracture or vector row without its direction, is
// a bad row; the other values left blank take the block's defaults.
class TOVDepthPrimitive : public TOVTablePrimitive {
 public:
  TOVDepthPrimitive(int value_count, const std::vector<int>& NewMap, std::string Table, std::string Caption);

  double Depth = 0, Azimuth = 0, Inclination = 0;

 protected:
  // A column of the table that the block cannot leave blank.
  TFieldRule Needed(TSchemaFields& schema, const std::string& column);
};

class TOVOrientation : public TOVDepthPrimitive {
 public:
  explicit TOVOrientation(const std::vector<int>& NewMap);
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;

 protected:
  TRowRules Value_Fields(TSchemaFields& schema) override;
};

class TOVFracture : public TOVDepthPrimitive {
 public:
  explicit TOVFracture(const std::vector<int>& NewMap);
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  std::int32_t Color = 0;
  double Radius = 1, Aperture = 1;

 protected:
  TRowRules Value_Fields(TSchemaFields& schema) override;
};

class TOVVector : public TOVDepthPrimitive {
 public:
  explicit TOVVector(const std::vector<int>& NewMap);
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  std::int32_t Color = 0;
  double Value = 0;

 protected:
  TRowRules Value_Fields(TSchemaFields& schema) override;
};

// Symbols are placed to a tenth of the depth unit; a symbol cell may hold
// the colour after a "/" ("7/Red").
class TOVSymbol : public TOVDepthPrimitive {
 public:
  explicit TOVSymbol(const std::vector<int>& NewMap);
  bool Check(const std::vector<TFieldValue>& values, std::string& reason) override;
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  std::int32_t Number = 1;
  TColor Color = 0;
  std::string Comment;

 protected:
  TRowRules Value_Fields(TSchemaFields& schema) override;
};
