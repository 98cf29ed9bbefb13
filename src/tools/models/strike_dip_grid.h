#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "maps/grid_map.h"
#include "tools/maps/strike_dip_map.h"

class S2D_Object;
class TSuperGrid;

// Command 604, as its command reads the options.
struct TStrikeDipGridOptions {
  TDip_Columns Dips;
  std::string Grid_Name;
  // Every plane for each node, or only the nearest Max_Points; planes
  // farther than the cutoff left out when Use_Distance is set.
  bool Use_All = false;
  std::int32_t Max_Points = 3;
  bool Use_Distance = false;
  double Distance_Cutoff = 0;
  // The grid map's options, its points taken from the dips' X, Y and Z
  // columns.
  TGrid_Map_Options Map;
  bool Include_Symbols = false;
  TStrikeDipMapOptions Symbols;
};

// A structure surface gridded from the strike-and-dip observations of the
// datasheet (each node's elevation projected from the nearest planes),
// saved, and drawn as a grid map with an optional strike-and-dip symbol at
// every observation.
class TGU_StrikeDip_to_Grid {
 public:
  TGU_StrikeDip_to_Grid(TSuperGrid& datasheet, const TStrikeDipGridOptions& options);
  ~TGU_StrikeDip_to_Grid();
  // False when no observation, no grid or no map resulted (the tools
  // called have said why) or on Cancel.
  bool Process();
  std::unique_ptr<S2D_Object> S2D;

 private:
  TSuperGrid& m_sheet;
  TStrikeDipGridOptions m_options;
};
