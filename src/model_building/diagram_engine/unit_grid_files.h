#pragma once

#include <string>

#include "core/ranges.h"

class TGrd;

// The grid file of a stratigraphic unit or aquifer in the project folder:
// the project grid name of (name, suffix), or, when a file of that name in
// another letter case exists there ("Sand_Top" written, "Sand_top" asked
// for), that file, since unit grids are matched without regard to case.
std::string Unit_Grid_File_Name(const std::string& name, const std::string& suffix);
// Whether the unit grid file exists, in any letter case.
bool Unit_Grid_Exists(const std::string& file_name);
// Reads a unit grid; false when it cannot be read.
bool Load_Unit_Grid(const std::string& file_name, TGrd& grid);
// Missing surface nodes hold the grid null value.
inline constexpr double Unit_Grid_Null = No_Data_Value;
inline bool Is_Unit_Grid_Null(double value) { return Is_No_Data(value); }

#include <vector>

class TDbQuery;

// One row of the stratigraphy type table as the surface and model steps
// walk it: first row uppermost, "next" the unit below.
struct TStrat_Unit_Row {
  std::string Name;
  double GValue = 0;
  bool ShowInLegend = false;
};
// Every row of the unit table from its first; the table's cursor is left
// at its end.
std::vector<TStrat_Unit_Row> Read_Strat_Unit_Rows(TDbQuery& units);
// Whether the unit takes part: every unit, or only those shown in the legend.
inline bool Unit_Passes_Filter(const TStrat_Unit_Row& unit, bool Model_All_StrataTypes) {
  return Model_All_StrataTypes || unit.ShowInLegend;
}
