/*
 * Cuts a grid along a line and turns the cut into a run of fixed-size records. Extraction clips
 * the line to the grid, has the step length worked out for the clipped part, samples the grid at
 * each step and appends the records to the caller's stream. Smoothing then rewrites the z values
 * inside that same stream memory, so it relies on the records lying end to end and on the count
 * matching them.
 */
#include "modeling/gridding/grid_profiles.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/angles.h"
#include "core/ov_memory_stream.h"
#include "core/plane_geometry.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_compatibility.h"

namespace {

// The padding is spelled out so that every byte written to the stream is a set value; smoothing
// casts the stream's memory back to an array of this type.
struct TSample {
  double x, y, z;
  std::uint8_t null_flag;
  std::uint8_t padding[7];
};
static_assert(sizeof(TSample) == Profile_Sample_Size);

// Inverse squared distance mean of the defined nodes in the 3 x 3 block around the point's own
// node. That node decides whether there is a value at all: if it is null, defined neighbours do
// not fill the gap.
double sample_grid(const TGrd& grid, double x, double y) {
  const std::int32_t cx = grid.X_Local(x), cy = grid.Y_Local(y);
  if (cx < 0 || cx >= grid.X_Nodes || cy < 0 || cy >= grid.Y_Nodes) return No_Data_Value;
  const double nearest = grid.data[cx][cy];
  if (Is_No_Data(nearest)) return nearest;
  const double on_node = Node_Coincidence_Squared(grid.x_spacing, grid.y_spacing);
  double sum = 0, weights = 0;
  for (std::int32_t i = cx - 1; i <= cx + 1; ++i)
    for (std::int32_t j = cy - 1; j <= cy + 1; ++j) {
      if (i < 0 || i >= grid.X_Nodes || j < 0 || j >= grid.Y_Nodes) continue;
      const double dx = grid.X_Global(i) - x, dy = grid.Y_Global(j) - y;
      const double d2 = dx * dx + dy * dy;
      const double v = grid.data[i][j];
      // Tested before the division, which a distance of zero would break.
      if (d2 <= on_node) return v;
      if (Is_No_Data(v)) continue;
      sum += v / d2;
      weights += 1 / d2;
    }
  return weights == 0 ? No_Data_Value : sum / weights;
}

void append(TOVMemoryStream& stream, double x, double y, double z, std::int32_t& count) {
  TSample s{x, y, z, static_cast<std::uint8_t>(Is_No_Data(z) ? 1 : 0), {0, 0, 0, 0, 0, 0, 0}};
  stream.Write(&s, sizeof s);
  ++count;
}

}  // namespace

bool Compute_Slice_Parameters(double& length, double& increment, double& step_x, double& step_y, double x_spacing,
                              double y_spacing, double X1, double Y1, double X2, double Y2) {
  Zardoz_Show_Line("Creating slice: X1=" + Real_To_Text(6, X1) + " Y1=" + Real_To_Text(6, Y1) +
                   " X2=" + Real_To_Text(6, X2) + " Y2=" + Real_To_Text(6, Y2));
  length = std::hypot(X2 - X1, Y2 - Y1);
  // On this return only the length has been set; the increment and steps are left untouched.
  if (length < 1E-7) return false;
  const double half_diagonal = 0.5 * std::sqrt(x_spacing * x_spacing + y_spacing * y_spacing);
  // The smallest division count, from 2 up, whose step fits: spacings 3 and 4 give a half diagonal
  // of 2.5, so a length of 10 is cut into t = 4 steps of 2.5.
  int t = 2;
  while (length / t > half_diagonal) ++t;
  increment = length / t;
  double x, y;
  Move_Along_Azimuth(x, y, X1, Y1, Azimuth_From_Delta(X2 - X1, Y2 - Y1), increment);
  step_x = x - X1;
  step_y = y - Y1;
  return true;
}

bool Extract_Grid_Profile(const TGrd& grid, TOVMemoryStream& stream, std::int32_t passes, double X1, double Y1,
                          double X2, double Y2, std::int32_t& sample_count) {
  sample_count = 0;
  stream.Clear();
  double cx1, cy1, cx2, cy2;
  bool visible = false, clipped = false;
  Clip_Segment_To_Rect(X1, Y1, X2, Y2, grid.X_Min - grid.x_spacing / 2, grid.Y_Min - grid.y_spacing / 2,
                       grid.X_Max + grid.x_spacing / 2, grid.Y_Max + grid.y_spacing / 2, cx1, cy1, cx2, cy2, visible,
                       clipped);
  if (!visible) return false;
  double length, increment, step_x, step_y;
  if (!Compute_Slice_Parameters(length, increment, step_x, step_y, grid.x_spacing, grid.y_spacing, cx1, cy1, cx2, cy2))
    return false;
  // The steps are counted rather than walked to a distance: a tolerance on
  // the walked distance would either sample the far end twice (a smoothing
  // pass then moves the copy but not the end, leaving a vertical step) or,
  // on a grid whose cells are smaller than the tolerance, walk on past the
  // end of the segment. The far end is sampled exactly, once.
  const auto steps = static_cast<std::int32_t>(std::lround(length / increment));
  // Each point is computed from the start, so rounding does not build up. With length 10 and
  // increment 2.5, k runs 0 to 3 and the far end makes the fifth sample.
  for (std::int32_t k = 0; k < steps; ++k) {
    const double x = cx1 + k * step_x, y = cy1 + k * step_y;
    append(stream, x, y, sample_grid(grid, x, y), sample_count);
    Zardoz_Progress(k * increment, length);
  }
  append(stream, cx2, cy2, sample_grid(grid, cx2, cy2), sample_count);
  Zardoz_Progress(length, length);
  Smooth_Grid_Profile(passes, stream, sample_count);
  return true;
}

// Each pass replaces a defined inner sample by the mean of itself and the nearest defined sample
// on either side, however far off. In 1, null, 4, 7 the 4 becomes (4 + 1 + 7) / 3 = 4. The two end
// samples never move.
void Smooth_Grid_Profile(std::int32_t passes, TOVMemoryStream& stream, std::int32_t sample_count) {
  if (sample_count < 3) return;
  TSample* samples = reinterpret_cast<TSample*>(stream.Memory());
  std::vector<double> z(static_cast<std::size_t>(sample_count)), next;
  for (std::int32_t k = 0; k < sample_count; ++k) z[static_cast<std::size_t>(k)] = samples[k].z;
  auto is_null = [](double v) { return Is_No_Data(v); };
  for (std::int32_t pass = 1; pass <= passes; ++pass) {
    Zardoz_Show_Line("Smoothing Profile: Pass #" + Integer_To_Grouped_Text(pass));
    // Means are read from z and written to next, so a pass never sees its own results; the copy
    // carries the ends and nulls over.
    next = z;
    for (std::int32_t k = 1; k + 1 < sample_count; ++k) {
      if (is_null(z[static_cast<std::size_t>(k)])) continue;
      double sum = z[static_cast<std::size_t>(k)];
      int count = 1;
      for (std::int32_t l = k - 1; l >= 0; --l)
        if (!is_null(z[static_cast<std::size_t>(l)])) {
          sum += z[static_cast<std::size_t>(l)];
          ++count;
          break;
        }
      for (std::int32_t r = k + 1; r < sample_count; ++r)
        if (!is_null(z[static_cast<std::size_t>(r)])) {
          sum += z[static_cast<std::size_t>(r)];
          ++count;
          break;
        }
      next[static_cast<std::size_t>(k)] = sum / count;
    }
    z.swap(next);
  }
  // Only z is written back: nulls stay null and defined samples stay defined, so the null flags
  // still hold.
  for (std::int32_t k = 0; k < sample_count; ++k) samples[k].z = z[static_cast<std::size_t>(k)];
}
