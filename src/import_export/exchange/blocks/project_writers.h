#pragma once

#include <string>
#include <vector>

#include "coords/units.h"
#include "import_export/exchange/blocks/import_writers.h"

// The blocks of project-wide data: the project dimensions and the unit
// system. Both hold one row, and both change the project only once the
// import's data are in it.

// One line of twelve values: the extents and spacings, and the node counts
// (an empty node cell keeps the project's count).
class TOVDimension : public TOVCustomPrime, public TFieldMapped {
 public:
  explicit TOVDimension(const std::vector<int>& NewMap);
  // Raises EImportFault for a block of more than one row.
  TRowRules Fields(const TRawGroup& group, TSchemaFields& schema) override;
  void Write(TImportRows& rows) override;
  // The dimensions go to the project's temporary dimensions file, which the
  // import command loads.
  void After_Commit() override;

  double XMin, XMax, XSpacing, YMin, YMax, YSpacing, ZMin, ZMax, ZSpacing;
  int XNodes, YNodes, ZNodes;

 private:
  bool fRead = false;
};

// One line of ten values; only the area, volume and mass units are applied
// to the project (the coordinate system of a project is not changed by an
// import). A unit that is not one the block may hold makes a bad row.
class TOVUnitSettings : public TOVCustomPrime, public TFieldMapped {
 public:
  explicit TOVUnitSettings(const std::vector<int>& NewMap);
  TRowRules Fields(const TRawGroup& group, TSchemaFields& schema) override;
  bool Check(const std::vector<TFieldValue>& values, std::string& reason) override;
  void Write(TImportRows& rows) override;
  void After_Commit() override;
  // Reads the units of one row; false with the first bad one in `reason`.
  bool ParseString(const std::vector<TFieldValue>& values, std::string& reason);
  // The same for the cells of a Units block as the import wizard shows it,
  // to propose the file's units; false when a unit does not read.
  bool ParseString(const std::vector<std::string>& cells);

  TOV_Units CoordType = XY_LCS_Meters, ZUnits = Linear_Meters;
  TOV_Units Area = Area_Square_Meters, Volume = Volume_Cubic_Meters, Mass = Mass_Kilograms;
  double LCSOriginLon = 0, LCSOriginLat = 0;
  int SPCZone = 502, UTMDatum = 22, UTMZone = 13;

 private:
  bool fRead = false;
};
