#pragma once

#include <string>

// The options of the collar shift (section SHIFT_COLLARS).
struct TShift_Collars_Options {
  // The reference surface grid.
  std::string grid_name;
  // Write the report file.
  bool report = true;
  // The grid's values are in feet (otherwise in metres).
  bool feet = false;
};

// Moves the ground elevation of every enabled borehole onto the node of the
// surface grid nearest to its collar and the collar elevation with it, so
// that each borehole keeps its stick-up. Boreholes outside the grid or under
// a null node are reported and left alone; one already within 1E-7 of the
// grid is neither reported nor changed. Each borehole is posted at once; at
// the end the project is reopened and the sample coordinates recomputed.
// False, changing nothing, when the grid cannot be loaded; a cancel through
// the progress window stops between boreholes (those done stay changed, and
// the coordinates are still recomputed) and gives false.
bool Shift_Collars(const std::string& report_file, const TShift_Collars_Options& options);
