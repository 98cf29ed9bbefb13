#pragma once

#include <string>

#include "core/ranges.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"

// What every block-model operation needs to read its inputs and recognise
// empty nodes; the loaders take their names by value because the model and
// grid readers may rewrite them (extension, folder).
namespace solid_files {

constexpr double Null_Value = No_Data_Value;

inline bool is_null(double v) { return Is_No_Data(v); }

inline bool load(std::string file_name, TSolid& solid) { return solid.Load_Model(file_name, false); }

inline bool load_grid(std::string file_name, TGrd& grid) { return grid.Load(file_name, ""); }

}  // namespace solid_files
