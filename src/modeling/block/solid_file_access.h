#pragma once

#include <string>

#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"

// What every block-model operation needs to read its inputs and recognise
// empty nodes; the loaders take their names by value because the model and
// grid readers may rewrite them (extension, folder).
namespace solid_files {

constexpr double Null_Value = -1E27;

inline bool is_null(double v) { return v <= -9.99999E26; }

inline bool load(std::string file_name, TSolid& solid) { return solid.Load_Model(file_name, false); }

inline bool load_grid(std::string file_name, TGrd& grid) { return grid.Load(file_name, ""); }

}  // namespace solid_files
