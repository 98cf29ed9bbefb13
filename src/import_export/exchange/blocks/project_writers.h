#pragma once

#include <string>
#include <vector>

#include "coords/units.h"
#include "import_export/exchange/blocks/import_writers.h"

// The blocks of project-wide data: the project dimensions and the unit system.

// One line of twelve values: the extents and spacings, and the node counts
// (an empty node cell keeps the project's count).
class TOVDimension : public TOVCustomPrime, public TFieldMapped {
 public:
  explicit TOVDimension(const std::vector<int>& NewMap);
  bool SaveRecord() override;
  // Raises "Consistency error: Multiple "Dimension" lines." for more than one line.
  void SaveBlock(TInputBlock& Block) override;

  double XMin, XMax, XSpacing, YMin, YMax, YSpacing, ZMin, ZMax, ZSpacing;
  int XNodes, YNodes, ZNodes;
};

// One line of ten values; only the area, volume and mass units are applied
// to the project (the coordinate system of a project is not changed by an import).
class TOVUnitSettings : public TOVCustomPrime, public TFieldMapped {
 public:
  explicit TOVUnitSettings(const std::vector<int>& NewMap);
  // Reads and checks one Units line; false (with a "Units Warning" report)
  // when a unit is not one the block may hold.
  bool ParseString(const std::vector<std::string>& cells);
  bool SaveRecord() override;
  void SaveBlock(TInputBlock& Block) override;

  TOV_Units CoordType = XY_LCS_Meters, ZUnits = Linear_Meters;
  TOV_Units Area = Area_Square_Meters, Volume = Volume_Cubic_Meters, Mass = Mass_Kilograms;
  double LCSOriginLon = 0, LCSOriginLat = 0;
  int SPCZone = 502, UTMDatum = 22, UTMZone = 13;
};
