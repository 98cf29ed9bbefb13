#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TGrd;

// Small helpers shared by the section drawings.

// One sample of a grid along a segment.
struct TProfile_Sample {
  double x = 0, y = 0, z = 0;
  bool null = false;
};

// The grid cut along (x1, y1)-(x2, y2) with the smoothing passes, unpacked
// from the 32-byte records of the profile stream; false when nothing of the
// segment lies on the grid.
bool Sample_Grid_Profile(const TGrd& grid, std::int32_t passes, double x1, double y1, double x2, double y2,
                         std::vector<TProfile_Sample>& samples);

// The name after the last "/" or "\" (older projects store Windows paths).
std::string File_Name_Only(const std::string& file_name);
