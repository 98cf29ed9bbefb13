#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/records.h"
#include "datasheet/data_gator.h"

class TSpatial_Filter;

// Command 502, as its command reads section POINT_DISTANCE_STATS.
struct TPointDistanceOptions {
  std::int32_t X_Column = 2, Y_Column = 3;
  bool Include_Z = false;
  std::int32_t Z_Column = 4;
  // The project's output units: points are read in them and distances
  // reported in the Z unit.
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
  // Points it rejects are left out of every figure; none: all points count.
  TSpatial_Filter* Spatial_Filter = nullptr;
  std::string Report_File_Name;
  std::int32_t Threads = 1;
};

// The figures of every pair of points, each pair once.
struct TPointDistanceFigures {
  std::int64_t Points = 0;
  std::int64_t Pairs = 0;
  // 3D length, horizontal and vertical distances; a horizontal (vertical)
  // separation counts only above 1E-7.
  struct Measure {
    std::int64_t Count = 0;
    double Min = 0, Max = 0, Sum = 0;
    // The sum, over the points, of each point's distance to its nearest
    // later point (in row order).
    double Nearest_Sum = 0;
  } Length, Horizontal, Vertical;
  // Azimuth folded into 0 to 180 and inclination made positive, of every pair.
  struct Angle {
    double Min = 0, Max = 0, Sum = 0;
  } Azimuth, Inclination;
};

// Every pair of the points on up to `threads` threads; the figures do not
// depend on the thread count. False when cancelled.
bool Point_Distance_Figures(const std::vector<xyz_type>& points, std::int32_t threads, TPointDistanceFigures& figures);

// The text report of pairwise point distances: horizontal distances and
// azimuths, and with Z also 3D and vertical distances and inclinations.
class TGU_Point_Distance_Stats : public TDataGator {
 public:
  TGU_Point_Distance_Stats(TSuperGrid& datasheet, const TPointDistanceOptions& options);
  bool Process() override;
  void Process_Row() override;
  // Measures the pairs and writes the report; false (and no report) without
  // a point or when cancelled.
  bool Finish();

  std::vector<xyz_type> Points;
  TPointDistanceFigures Figures;

 private:
  TPointDistanceOptions m_options;
  TGatorXY XY;
  TGatorReal Z1;
};
