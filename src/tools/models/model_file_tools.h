#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datasheet/data_gator.h"

// Command 286: the rows list grid and block-model files; each row gets the
// file's mean, volume and sum in columns 3, 4 and 5.
struct TGridBlockStatsOptions {
  std::int32_t File_Column = 0;
  std::int32_t Decimals = 2;
};

class TGU_Grid_And_Block_Stats : public TDataGator {
 public:
  TGU_Grid_And_Block_Stats(TSuperGrid& datasheet, const TGridBlockStatsOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGridBlockStatsOptions m_options;
  TGatorFile File_Name;
};

// Command 662: a block model reclassified by the datasheet's table of value
// ranges (minimum, maximum, replacement per row). A node takes the
// replacement of the first row whose range holds it; a node no range holds
// keeps its value, or takes the default when unfiltered nodes are changed.
struct TTableFilterOptions {
  std::int32_t Min_Column = 0, Max_Column = 0, Replacement_Column = 0;
  std::string Input_Name, Output_Name;
  bool Change_Unfiltered_Nodes = false;
  double Default_Value = 0;
};

struct TFilter {
  double Min = 0, Max = 0, Replacement = 0;
};

// The replacement of the first filter whose range holds v (a range whose
// minimum exceeds its maximum holds nothing); `unfiltered` when none does.
double Table_Filtered_Value(const std::vector<TFilter>& filters, double v, double unfiltered);

class TGU_Solid_Table_Filter : public TDataGator {
 public:
  TGU_Solid_Table_Filter(TSuperGrid& datasheet, const TTableFilterOptions& options);
  // False when the run was cancelled, the model could not be read or the
  // filtered model could not be saved.
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  std::vector<TFilter> List;
  bool Saved = false;

 private:
  TTableFilterOptions m_options;
  TGatorReal Min, Max, Replacement;
};

// Command 665: for each row, a zone between a top and a bottom surface grid:
// the block model's columns inside the zone reduced to one grid (named by
// the row, in the project folder), optionally also written as a point
// shapefile of its nodes.
struct TSolidToZonesOptions {
  std::int32_t Superface_Column = 0, Subface_Column = 0, Grid_Output_Column = 0;
  std::string Input_Model;
  // How a column of nodes becomes one grid value, as the block-model to
  // grid conversion counts them (1 maximum ... 10 harmonic mean).
  std::int32_t Conversion_Type = 3;
  bool Create_Shape_Files = false;
  bool Null_Replace = false;
  double Null_Value = 0;
  bool Elevation = true;
};

class TSolid_To_Zones : public TDataGator {
 public:
  TSolid_To_Zones(TSuperGrid& datasheet, const TSolidToZonesOptions& options);
  bool Process() override;
  void Process_Row() override;
  // The grids written by the last Process.
  std::int32_t Grids_Written = 0;

 private:
  TSolidToZonesOptions m_options;
  TGatorFile Superface, Subface;
  TGatorString Grid_Output;
};
