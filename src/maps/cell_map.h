#pragma once

#include <string>

#include "maps/map_layer_options.h"
#include "modeling/grid/grd.h"

class TGPrime;

// A grid drawn as its node values: each node's value written at the node,
// sized to fit its cell, optionally framed by the cell, in fixed colours or
// in spectrum colours by value. Texts go to "<layer>.CellMap.Labels", cell
// borders to "<layer>.CellMap.Borders".
class cellmap_object : public TGrd {
 public:
  // True when every column was drawn; false when cancelled (the columns
  // drawn so far stay).
  bool process(TGPrime& plt, const std::string& layer_name, const TCell_Map_Options& options);
};

// Loads the grid file and draws it as a cell map; false, drawing nothing,
// when the file cannot be loaded.
bool Cell_Map_Grid_File_Into_Diagram(const std::string& layer_name, const std::string& grid_file,
                                     const TCell_Map_Options& options, TGPrime& plt);
