#pragma once

#include <cstdint>
#include <string>

class TGrd;

// Keeps the patches of a grid that are both strong and large: nodes below
// the minimum value become 0, and so does every patch of nodes at or above
// it (nodes joined through the four nodes beside them) whose area (its
// node count times the cell area) does not reach the minimum area. Null
// nodes stay null.
class grid_min_area_filter_object {
 public:
  std::string input_grid, output_grid;
  double minimum_value = 0;
  double minimum_area = 0;
  // The patches removed by the last Process.
  std::int64_t patches_removed = 0;

  // False (after the loader's message) when the input cannot be loaded or
  // the output cannot be saved; the output may be the input.
  bool Process();
};

// The same on a grid in memory; returns the patches removed.
std::int64_t Min_Area_Filter_Grid(TGrd& grid, double minimum_value, double minimum_area);
