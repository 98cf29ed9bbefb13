#pragma once

#include <cstdint>
#include <vector>

#include "core/records.h"

// A cubic spline through a one-dimensional series of (distance, value)
// points, evaluated at regularly spaced distances and clamped between the
// values of the two input points that bracket each result, so that the curve
// never overshoots the data. Create with a capacity, add the points in
// increasing distance, interpolate once, read output_array.
class spline_object {
 public:
  explicit spline_object(std::int32_t total_points);

  std::int32_t total_input = 0;
  double x_min = 1E27, x_max = -1E27;
  // Also the working range of the last clamped output after interpolate.
  double y_min = 1E27, y_max = -1E27;
  std::vector<xy_type> input_array;
  // points_output + 1 entries after interpolate; entries 0 .. points_output - 1 hold the results.
  std::vector<xy_type> output_array;

  // Stores the point at the index. An index beyond the capacity shows "Spline
  // input exceeds allocated amount." and a distance below the previous
  // point's shows "Spline distance is decreasing!"; neither is stored.
  void add_point(std::int32_t point_number, double x, double y);
  // The spline at points_output distances from x_min_new to x_max_new.
  // Raises EOvError when x_max_new lies below x_min_new, or for several
  // outputs between equal bounds.
  void interpolate(double x_min_new, double x_max_new, std::int32_t points_output);

 private:
  std::vector<double> second_derivatives() const;
  double evaluate(const std::vector<double>& m, double x) const;
  double clamp(double x, double y);
};
