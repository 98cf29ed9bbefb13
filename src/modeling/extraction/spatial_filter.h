#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TGrd;
class polystream_object;

// The region the user wants extracted points to lie in, from the options of
// section SPATIAL_FILTER: an X, Y and Z window (bounds included), below an
// upper surface grid, above a lower surface grid, inside or outside a
// polygon table of the project. Each removal is counted under the first test
// that removes the point. One filter serves one extraction run.
class TSpatial_Filter {
 public:
  // Reads the options; only an active filter loads its grids ("Missing Upper
  // Grid Filter" / "Missing Lower Grid Filter" go with a missing file, and a
  // grid that does not load switches its test off) and its polygon.
  TSpatial_Filter();
  ~TSpatial_Filter();
  TSpatial_Filter(const TSpatial_Filter&) = delete;
  TSpatial_Filter& operator=(const TSpatial_Filter&) = delete;

  bool active = false;
  bool filter_x = false;
  double x_min_filter = 0, x_max_filter = 0;
  bool filter_y = false;
  double y_min_filter = 0, y_max_filter = 0;
  bool filter_z = false;
  double z_min_filter = 0, z_max_filter = 0;
  bool Upper_Filter = false;
  std::string Upper_Filter_Grid_Name;
  bool Lower_Filter = false;
  std::string Lower_Filter_Grid_Name;
  bool polygon_filter = false;
  std::string polygon_name;
  bool polygon_inside = false;
  std::unique_ptr<TGrd> SuperFace;
  std::unique_ptr<TGrd> SubFace;
  std::unique_ptr<polystream_object> polystream;
  std::int32_t xyz_removals = 0, upper_removals = 0, lower_removals = 0, poly_removals = 0;

  // True when the point is to be removed.
  bool Is_Spatially_Filtered(double x, double y, double z);
  // The settings (the polygon's not among them), each line behind `indent`
  // blanks and ending in CR LF, then an empty line.
  std::string Report(int indent) const;
  // "Points Removed By Filters:" and the four counters.
  std::string ReportRemovals(int indent) const;
};

// The project's SPATIAL_FILTER REMOVE_DUPLICATES: whether an extraction
// drops a point that (almost) repeats one it has already kept.
bool Remove_Duplicate_Points();

// The scale settings of one log track.
enum TScale_Style { Automatic_Scale_Type, Manual_Scale_Type, Table_Scale_Type };

struct TData_Info {
  std::int32_t Track = 0;
  std::string Title;
  TScale_Style Scale_Type = Automatic_Scale_Type;
  bool Logarithmic = false;
  double Min = 0, Max = 0, Range = 0;
};

// The value range of a numeric track (kind 0 interval, 1 time-interval, 2
// point data) over the enabled boreholes, or the manual range as it is;
// logarithmic ranges become decimal logarithms (0 for values not above 0).
// False when the project holds no value (Min 1E27, Max -1E27, Title empty)
// or the kind is unknown.
bool Get_Track_Depth_Limits(std::int32_t track_kind, TData_Info& info);
// "<low> to <high>" (or high first), each with `decimals` decimals and digit
// grouping; logarithmic ranges are written as powers of ten.
std::string Format_Data_Range(const TData_Info& info, bool ascending, int decimals);
