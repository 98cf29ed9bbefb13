#include "modeling/extraction/spline_object.h"

#include <algorithm>
#include <cmath>

#include "platform/errors/ov_error.h"
#include "core/ranges.h"
#include "core/zardoz.h"

spline_object::spline_object(std::int32_t total_points)
    : total_input(std::max(total_points, 0)), input_array(static_cast<std::size_t>(total_input), xy_type{0, 0}) {}

void spline_object::add_point(std::int32_t point_number, double x, double y) {
  // The capacity is checked first: the distance test reads the point before.
  if (point_number < 0 || point_number > total_input - 1) {
    Zardoz_Error("Spline input exceeds allocated amount.");
    return;
  }
  if (point_number > 0 && input_array[static_cast<std::size_t>(point_number - 1)].x > x) {
    Zardoz_Error("Spline distance is decreasing!");
    return;
  }
  input_array[static_cast<std::size_t>(point_number)] = {x, y};
  Update_Min_Max(x_min, x_max, x);
  Update_Min_Max(y_min, y_max, y);
}

// The second derivatives M of the tridiagonal system: the first row is held
// at M = 0.5 (diagonal 1, upper 0.5, right side 0.5) and the last at M = 0;
// the inner rows are those of the cubic spline. The elimination takes the
// upper entry of the row before as the lower entry of the row.
std::vector<double> spline_object::second_derivatives() const {
  const auto n = static_cast<std::size_t>(total_input);
  const std::vector<xy_type>& p = input_array;
  std::vector<double> diagonal(n, 0), upper(n, 0), right(n, 0), m(n, 0);
  diagonal[0] = 1, upper[0] = 0.5, right[0] = 0.5;
  for (std::size_t j = 1; j + 1 < n; ++j) {
    diagonal[j] = 2 * (p[j + 1].x - p[j - 1].x);
    upper[j] = p[j + 1].x - p[j].x;
    right[j] = 6 * ((p[j + 1].y - p[j].y) / (p[j + 1].x - p[j].x) - (p[j].y - p[j - 1].y) / (p[j].x - p[j - 1].x));
  }
  upper[n - 2] = 0;
  upper[n - 1] = 0;
  diagonal[n - 1] = 1;
  right[n - 1] = 0;
  for (std::size_t i = 1; i < n; ++i) {
    const double factor = upper[i - 1] / diagonal[i - 1];
    diagonal[i] -= factor * upper[i - 1];
    right[i] -= factor * right[i - 1];
  }
  m[n - 1] = right[n - 1] / diagonal[n - 1];
  for (std::size_t i = n - 2; i >= 1; --i) m[i] = (right[i] - upper[i] * m[i + 1]) / diagonal[i];
  m[0] = right[0];
  return m;
}

double spline_object::evaluate(const std::vector<double>& m, double x) const {
  const auto n = static_cast<std::int32_t>(input_array.size());
  const std::vector<xy_type>& p = input_array;
  if (n >= 2 && x_min < x && x < x_max) {
    std::int32_t i = n - 2;
    while (i > 0 && x < p[static_cast<std::size_t>(i)].x && i != 1) --i;
    const auto k = static_cast<std::size_t>(i);
    const double h = p[k + 1].x - p[k].x, d = x - p[k].x;
    return p[k].y + d * ((p[k + 1].y - p[k].y) / h - h * (2 * m[k] + m[k + 1]) / 6 +
                         d * (m[k] / 2 + d * (m[k + 1] - m[k]) / (6 * h)));
  }
  return x == p.front().x ? p.front().y : p.back().y;
}

// An input within 1E-7 of x gives its value; otherwise the result is held
// between the values of the nearest inputs before and at-or-after x.
double spline_object::clamp(double x, double y) {
  const xy_type* before = nullptr;
  const xy_type* after = nullptr;
  for (const xy_type& input : input_array) {
    if (std::fabs(input.x - x) <= 1E-7) return input.y;
    if (x - input.x <= 0) {
      if (!after || input.x - x < after->x - x) after = &input;
    } else if (!before || x - input.x < x - before->x) {
      before = &input;
    }
  }
  Init_Min_Max(y_min, y_max);
  if (before) Update_Min_Max(y_min, y_max, before->y);
  if (after) Update_Min_Max(y_min, y_max, after->y);
  return std::min(std::max(y, y_min), y_max);
}

void spline_object::interpolate(double x_min_new, double x_max_new, std::int32_t points_output) {
  // Both calls would never end their abscissa walk.
  if (x_max_new < x_min_new) throw EOvError("The spline's output range ends before it begins.");
  if (points_output > 1 && x_max_new == x_min_new)
    throw EOvError("The spline cannot place several outputs at one distance.");
  const auto outputs = static_cast<std::size_t>(std::max(points_output, 0));
  output_array.assign(outputs + 1, xy_type{0, 0});
  if (input_array.empty() || outputs == 0) return;
  for (std::size_t i = 1; i < input_array.size(); ++i)
    if (input_array[i - 1].x == input_array[i].x) input_array[i].x += 1E-6;

  // Abscissae by repeated addition of the step. The bound allows for the
  // rounding of that addition: without it the last abscissa could fall just
  // beyond x_max_new and its entry would be evaluated at distance 0.
  const double step = points_output > 1 ? (x_max_new - x_min_new) / (points_output - 1) : 0;
  const double bound = x_max_new + std::fabs(step) * 1E-9;
  double x = x_min_new;
  output_array[0].x = x;
  for (std::size_t i = 1; i < outputs; ++i) {
    x += step;
    if (x > bound) break;
    output_array[i].x = x;
  }

  std::vector<double> m;
  if (input_array.size() >= 2) m = second_derivatives();
  for (std::size_t i = 0; i < outputs; ++i) {
    const double abscissa = output_array[i].x;
    const double y = input_array.size() >= 2 ? evaluate(m, abscissa) : input_array.front().y;
    output_array[i].y = clamp(abscissa, y);
  }
}
