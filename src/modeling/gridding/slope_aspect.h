#pragma once

#include <cstdint>
#include <string>

// Slope, aspect and second-derivative grids of a grid file. The caller names
// the source, switches on the grids it wants with their file names and runs
// Process. A node whose plane takes in a null node is null in every result.
class TSlope_And_Aspect {
 public:
  std::string source_name;
  bool normalize = false;
  bool auto_normalize = false;
  double normalize_z_min = 0, normalize_z_max = 0;
  bool save_slope = false;
  std::string slope_name;
  bool save_aspect = false;
  std::string aspect_name;
  bool save_deriv = false;
  std::string deriv_name;
  // 2: degrees / 0.9 (90 degrees reads 100); 3: radians; else degrees.
  std::int32_t slope_units = 0;

  // False when the input grid cannot be loaded, when the user stops the run
  // (nothing is written then) or when a grid cannot be written (the others
  // of the run are removed).
  bool Process();
};
