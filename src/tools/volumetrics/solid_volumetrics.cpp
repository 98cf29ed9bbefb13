#include "tools/volumetrics/solid_volumetrics.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "modeling/streams/point_streams.h"
#include "platform/large_buffers.h"
#include "platform/portion_threads.h"
#include "platform/vector_state.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// More benches than this are a slip of the bench height, not a report.
constexpr std::int64_t Most_Levels = 100000;

bool clip_to_window(bool on, double minimum, double maximum, double& low, double& high) {
  if (!on) return false;
  if (low >= maximum || high <= minimum) return true;
  low = std::max(low, minimum);
  high = std::min(high, maximum);
  return false;
}


// A band of layers as planes: left unset where nothing is copied (the
// columns outside the X window, never read) and in huge pages. Cleared
// and faulted in 4 KB at a time, a band's few megabytes on each thread
// cost more than the copy into them.
using TPlanes = std::vector<float, platform::TUninitialised_Allocator<float>>;

// A layer's part inside one level.
struct level_reach {
  std::size_t level;
  double top, bottom;
};

// The column's or row's range after the X or Y window.
struct axis_range {
  bool kept;
  double low, high;
};

// Layers first .. last of the model as planes of X x Y voxels (row fastest).
// Columns x0 .. x1 - 1 of levels first .. first + depth - 1 into the planes.
// With `file_levels` (level by level, each row after row) the planes are
// each one level turned over: a level is read and written within the
// cache.
void copy_columns(const TSolid& solid, const float* file_levels, std::int32_t first, std::size_t depth,
                  std::size_t x0, std::size_t x1, TPlanes& planes) {
  const auto nx = static_cast<std::size_t>(solid.X_Nodes), ny = static_cast<std::size_t>(solid.Y_Nodes);
  if (file_levels) {
    for (std::size_t k = 0; k < depth; ++k) {
      const float* level = file_levels + (static_cast<std::size_t>(first) + k) * nx * ny;
      float* plane = planes.data() + k * nx * ny;
      for (std::size_t x = x0; x < x1; ++x)
        for (std::size_t y = 0; y < ny; ++y) plane[x * ny + y] = level[y * nx + x];
    }
    return;
  }
  // Sixteen node columns at a time: their levels stay in the cache while
  // each level's row of sixteen is written in one go, where a column at
  // a time wrote one value into each of the band's planes.
  constexpr std::size_t block = 16;
  const auto nz = static_cast<std::size_t>(solid.Z_Nodes);
  for (std::size_t x = x0; x < x1; ++x) {
    const float* slab = solid.model[static_cast<std::int32_t>(x)][0] + first;
    for (std::size_t y0 = 0; y0 < ny; y0 += block) {
      const std::size_t y1 = std::min(ny, y0 + block);
      for (std::size_t k = 0; k < depth; ++k) {
        float* row = planes.data() + (k * nx + x) * ny;
        for (std::size_t y = y0; y < y1; ++y) row[y] = slab[y * nz + k];
      }
    }
  }
}

// On several threads each copies a run of columns: the copy waits on the
// model's memory, and threads wait side by side.
// Only columns x0 .. x1 - 1 are copied (those the X window keeps); the
// planes keep their whole lattice.
void layer_major_copy(const TSolid& solid, const float* file_levels, std::int32_t first, std::int32_t last,
                      std::size_t x0, std::size_t x1, TPlanes& planes, std::size_t threads) {
  const auto nx = static_cast<std::size_t>(solid.X_Nodes), ny = static_cast<std::size_t>(solid.Y_Nodes);
  const auto depth = static_cast<std::size_t>(last - first + 1);
  planes.resize(depth * nx * ny);
  if (threads > 1) {
    const std::size_t width = x1 - x0;
    platform::Run_Portions_On_Threads(static_cast<std::int32_t>(threads), threads, [&](std::size_t part) {
      copy_columns(solid, file_levels, first, depth, x0 + part * width / threads, x0 + (part + 1) * width / threads,
                   planes);
    });
  } else {
    copy_columns(solid, file_levels, first, depth, x0, x1, planes);
  }
}

// One cell's running sums while a column's voxels of one class are added.
struct TCell_Sums {
  std::int64_t nodes;
  double volume, minimum, maximum, sum, part;
  TCell_Sums(const reserves_type& cell, const level_reach& r, const axis_range& column)
      : nodes(cell.nodes),
        volume(cell.volume),
        minimum(cell.minimum),
        maximum(cell.maximum),
        sum(cell.average),
        // The volume's first product, (top - bottom) x width, as the voxel's takes it.
        part((r.top - r.bottom) * (column.high - column.low)) {}
  void Add(double value, double row_width) {
    ++nodes;
    volume += part * row_width;
    minimum = std::min(minimum, value);
    maximum = std::max(maximum, value);
    sum += value;
  }
  void Store(reserves_type& cell) const {
    cell.nodes = nodes;
    cell.volume = volume;
    cell.minimum = minimum;
    cell.maximum = maximum;
    cell.average = sum;
  }
};

// Classes counted side by side, one to a lane, where the layer has no more
// (the undefined class among them): every voxel is put to all of them at
// once, without lists of each class's voxels.
constexpr std::size_t Class_Lanes = 4;

// Four doubles side by side and their masks (compiler vectors: two 128-bit
// registers each on the plain instructions, one 256-bit register in the
// AVX2 build of the column loop). They stay inside that loop, which is
// built once for each instruction set.
typedef double Quad __attribute__((vector_size(32)));
typedef std::int64_t Quad_Mask __attribute__((vector_size(32)));

// The lanes that hold a voxel as a mask, for each of the 16 sets of lanes.
struct lane_masks {
  alignas(32) std::int64_t lanes[1 << Class_Lanes][Class_Lanes];
};
constexpr lane_masks Lane_Masks = [] {
  lane_masks masks{};
  for (std::size_t set = 0; set < (1 << Class_Lanes); ++set)
    for (std::size_t k = 0; k < Class_Lanes; ++k) masks.lanes[set][k] = (set >> k) & 1 ? -1 : 0;
  return masks;
}();

// One column of a layer and the cells it counts into, for the lanes.
struct lane_column {
  const float* values;
  const double* widths;  // the rows' widths after the Y window
  std::size_t ny;
  // The classes' value windows; the undefined class's lane and the lanes
  // past the last class have an empty window (+inf to -inf).
  double low[Class_Lanes], high[Class_Lanes];
  std::size_t undefined, classes;
  double column_width;
  const level_reach* reach;
  std::size_t reaches;
  // The cells of each reached level (reaches x classes).
  reserves_type* const* cells;
  // Each row's -1 where it is kept, 0 where the Y window removes it.
  const std::int64_t* open;
  // Room for ny voxels: the set of lanes that hold each (bit k for lane
  // k), and its value.
  std::int64_t* held;
  double* value;
};

// The running sums of one level's cells over a column, lane by lane. A
// lane that does not hold a voxel adds +0 to its volume and sum, which
// leaves them as they were (sums that start at +0 never become -0), keeps
// its count, and compares +inf for its minimum and -inf for its maximum,
// which keeps them too: each cell so takes exactly the additions and
// comparisons of the class lists, in their order, and each running sum waits
// on one operation per voxel.
[[gnu::always_inline]] inline void add_column_to_level(const lane_column& c, std::size_t r) {
  const Quad zero = {0, 0, 0, 0};
  const double inf = std::numeric_limits<double>::infinity();
  const Quad high_end = {inf, inf, inf, inf}, low_end = -high_end;
  reserves_type* const cells = c.cells[r];
  Quad_Mask nodes = {0, 0, 0, 0};
  Quad volume = zero, minimum = zero, maximum = zero, sum = zero;
  for (std::size_t k = 0; k < c.classes; ++k) {
    nodes[k] = cells[k].nodes;
    volume[k] = cells[k].volume;
    minimum[k] = cells[k].minimum;
    maximum[k] = cells[k].maximum;
    sum[k] = cells[k].average;
  }
  // The volume's first product, (top - bottom) x width, as the voxel's takes it.
  const double part = (c.reach[r].top - c.reach[r].bottom) * c.column_width;
  for (std::size_t y = 0; y < c.ny; ++y) {
    Quad_Mask in;
    std::memcpy(&in, Lane_Masks.lanes[c.held[y]], sizeof in);
    const double value = c.value[y], voxel_volume = part * c.widths[y];
    const Quad v = {value, value, value, value}, add = {voxel_volume, voxel_volume, voxel_volume, voxel_volume};
    nodes -= in;
    volume += in ? add : zero;
    // std::min and std::max as the class lists take them: the new value
    // only where it is below (above) the one so far.
    const Quad below = in ? v : high_end, above = in ? v : low_end;
    minimum = below < minimum ? below : minimum;
    maximum = maximum < above ? above : maximum;
    sum += in ? v : zero;
  }
  for (std::size_t k = 0; k < c.classes; ++k) {
    cells[k].nodes = nodes[k];
    cells[k].volume = volume[k];
    cells[k].minimum = minimum[k];
    cells[k].maximum = maximum[k];
    cells[k].average = sum[k];
  }
}

// Each voxel of the column is held by the lanes whose window takes it, or
// by the undefined lane when none does (a null or a removed row by none),
// four voxels at a time; then the levels' cells take the voxels row after
// row.
[[gnu::always_inline]] inline void count_column_in_lanes_body(const lane_column& c) {
  // A float is null below -Null_Threshold as a float; as a double it
  // compares the same with that float widened.
  const double null_below = static_cast<float>(-Null_Threshold);
  const Quad_Mask one = {1, 1, 1, 1};
  // (Through a reference: a vector returned by value would change the
  // calling convention between the two builds.)
  const auto held_of = [&](const Quad& v, const Quad_Mask& open, Quad_Mask& held) {
    Quad_Mask set = {0, 0, 0, 0};
#pragma GCC unroll 4
    for (std::size_t k = 0; k < Class_Lanes; ++k) {
      const Quad low = {c.low[k], c.low[k], c.low[k], c.low[k]}, high = {c.high[k], c.high[k], c.high[k], c.high[k]};
      set |= ((low <= v) & (v <= high) & one) << static_cast<std::int64_t>(k);
    }
    set |= (set == 0) & (one << static_cast<std::int64_t>(c.undefined));
    const Quad nulls = {null_below, null_below, null_below, null_below};
    held = set & open & (v > nulls);
  };
  std::size_t y = 0;
  for (; y + 4 <= c.ny; y += 4) {
    const float* stored = c.values + y;
    const Quad v = {stored[0], stored[1], stored[2], stored[3]};
    Quad_Mask open;
    std::memcpy(c.value + y, &v, sizeof v);
    std::memcpy(&open, c.open + y, sizeof open);
    Quad_Mask set;
    held_of(v, open, set);
    std::memcpy(c.held + y, &set, sizeof set);
  }
  for (; y < c.ny; ++y) {
    c.value[y] = c.values[y];
    const Quad v = {c.value[y], 0, 0, 0};
    const Quad_Mask open = {c.open[y], 0, 0, 0};
    Quad_Mask set;
    held_of(v, open, set);
    c.held[y] = set[0];
  }
  for (std::size_t r = 0; r < c.reaches; ++r) add_column_to_level(c, r);
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void count_column_in_lanes_wide(const lane_column& c) {
  count_column_in_lanes_body(c);
}
#endif

void count_column_in_lanes_plain(const lane_column& c) { count_column_in_lanes_body(c); }

// Counts the voxels of one layer into the levels it reaches.
struct TVoxel_Pass {
  const TSolid& solid;
  TVolSpatialFilter* voxel_filter;  // only a filter that can clip or remove a voxel's column
  const std::vector<axis_range>& columns;
  const std::vector<axis_range>& rows;
  const std::vector<component_type>& components;
  std::vector<std::vector<reserves_type>>& table;
  std::vector<std::size_t> held;
  std::vector<double> parts;

  void Count_Layer(const float* plane, const std::vector<level_reach>& reach) {
    if (!voxel_filter)
      return components.size() <= Class_Lanes ? Count_Layer_In_Lanes(plane, reach) : Count_Layer_By_Class(plane, reach);
    const auto nx = static_cast<std::size_t>(solid.X_Nodes), ny = static_cast<std::size_t>(solid.Y_Nodes);
    const std::size_t undefined = components.size() - 1, reaches = reach.size();
    parts.resize(reaches);
    cells.resize(reaches);
    held.resize(components.size());
    for (std::size_t r = 0; r < reaches; ++r) cells[r] = table[reach[r].level].data();
    for (std::size_t x = 0; x < nx; ++x) {
      const axis_range& column = columns[x];
      if (!column.kept) continue;
      const double xc = solid.x_min + static_cast<std::int32_t>(x) * solid.x_spacing;
      // The volume's first product, (top - bottom) x width, as the voxel's takes it.
      for (std::size_t r = 0; r < reaches; ++r) parts[r] = (reach[r].top - reach[r].bottom) * (column.high - column.low);
      const float* values = plane + x * ny;
      for (std::size_t y = 0; y < ny; ++y) {
        const axis_range& row = rows[y];
        if (!row.kept) continue;
        const double value = values[y];
        // A null voxel is no material: air above the ground or a part the
        // model does not reach. It counts in no class.
        if (Is_No_Data(value)) continue;
        // Without branches: grades fall into the classes at random, and
        // a guessed branch per class would be missed half the time.
        std::size_t count = 0;
        for (std::size_t c = 0; c < undefined; ++c) {
          held[count] = c;
          count += static_cast<std::size_t>((components[c].min <= value) & (value <= components[c].max));
        }
        held[count] = undefined;
        count += count == 0;
        const double width = row.high - row.low;
        for (std::size_t r = 0; r < reaches; ++r) {
          double volume = parts[r] * width;
          if (voxel_filter) {
            double top = reach[r].top, bottom = reach[r].bottom;
            if (voxel_filter->XYZFilter(top, bottom, xc, solid.y_min + static_cast<std::int32_t>(y) * solid.y_spacing))
              continue;
            volume = (top - bottom) * (column.high - column.low) * width;
          }
          for (std::size_t h = 0; h < count; ++h) {
            reserves_type& cell = cells[r][held[h]];
            ++cell.nodes;
            cell.volume += volume;
            cell.minimum = std::min(cell.minimum, value);
            cell.maximum = std::max(cell.maximum, value);
            cell.average += value;
          }
        }
      }
    }
  }
  std::vector<reserves_type*> cells;

  // Without a filter at the voxels and with few classes: the classes side
  // by side in lanes, column by column.
  std::vector<std::int64_t> row_open{};
  std::vector<std::int64_t> lane_held{};
  std::vector<double> lane_values{};
  std::vector<reserves_type*> lane_cells{};
  void Count_Layer_In_Lanes(const float* plane, const std::vector<level_reach>& reach) {
    const auto nx = static_cast<std::size_t>(solid.X_Nodes), ny = static_cast<std::size_t>(solid.Y_Nodes);
    if (row_widths.size() != ny) {
      row_widths.resize(ny);
      for (std::size_t y = 0; y < ny; ++y) row_widths[y] = rows[y].high - rows[y].low;
    }
    if (row_open.size() != ny) {
      row_open.resize(ny);
      for (std::size_t y = 0; y < ny; ++y) row_open[y] = rows[y].kept ? -1 : 0;
    }
    lane_held.resize(ny);
    lane_values.resize(ny);
    lane_cells.resize(reach.size());
    for (std::size_t r = 0; r < reach.size(); ++r) lane_cells[r] = table[reach[r].level].data();
    lane_column column_lanes{};
    column_lanes.widths = row_widths.data();
    column_lanes.ny = ny;
    column_lanes.classes = components.size();
    column_lanes.undefined = components.size() - 1;
    for (std::size_t k = 0; k < Class_Lanes; ++k) {
      const bool window = k < column_lanes.undefined;
      column_lanes.low[k] = window ? components[k].min : std::numeric_limits<double>::infinity();
      column_lanes.high[k] = window ? components[k].max : -std::numeric_limits<double>::infinity();
    }
    column_lanes.reach = reach.data();
    column_lanes.reaches = reach.size();
    column_lanes.cells = lane_cells.data();
    column_lanes.open = row_open.data();
    column_lanes.held = lane_held.data();
    column_lanes.value = lane_values.data();
    [[maybe_unused]] const bool wide = platform::Processor_Has_Avx2();
    for (std::size_t x = 0; x < nx; ++x) {
      const axis_range& column = columns[x];
      if (!column.kept) continue;
      column_lanes.values = plane + x * ny;
      column_lanes.column_width = column.high - column.low;
#if defined(__x86_64__) && defined(__GNUC__)
      if (wide) {
        count_column_in_lanes_wide(column_lanes);
        continue;
      }
#endif
      count_column_in_lanes_plain(column_lanes);
    }
  }

  // Without a filter at the voxels: for each class, the column's voxels it
  // holds are listed first (without a branch per voxel), then counted into
  // each level's cell in turn. A cell so takes the layer's voxels in column
  // and row order as the voxel-by-voxel pass does, while each sum's chain of
  // additions runs only over the voxels it holds, and the chains of the
  // cells run side by side.
  std::vector<std::uint32_t> members{};
  std::vector<std::size_t> class_counts{};
  std::vector<double> row_widths{};
  std::vector<std::uint8_t> open{}, taken{};
  void Count_Layer_By_Class(const float* plane, const std::vector<level_reach>& reach) {
    const auto nx = static_cast<std::size_t>(solid.X_Nodes), ny = static_cast<std::size_t>(solid.Y_Nodes);
    const std::size_t classes = components.size(), undefined = classes - 1;
    // Each class's voxels of a column, class after class; four rows of
    // room more for the classes that pad the last group of four.
    // The rows' widths after the Y window, once for all layers.
    if (row_widths.size() != ny) {
      row_widths.resize(ny);
      for (std::size_t y = 0; y < ny; ++y) row_widths[y] = rows[y].high - rows[y].low;
    }
    members.resize((classes + 3) * ny);
    class_counts.resize(classes);
    open.resize(ny);
    taken.resize(ny);
    // Through local pointers: a store through a byte pointer may change any
    // object, so the loops below would fetch each vector's data pointer again
    // after every store into open or taken.
    std::uint8_t* const open_at = open.data();
    std::uint8_t* const taken_at = taken.data();
    std::uint32_t* const members_at = members.data();
    const double* const widths_at = row_widths.data();
    const axis_range* const rows_at = rows.data();
    for (std::size_t x = 0; x < nx; ++x) {
      const axis_range& column = columns[x];
      if (!column.kept) continue;
      const float* values = plane + x * ny;
      // The voxels that count at all (rows kept, not null), and those a
      // class has held so far, for the undefined class after the others.
      std::size_t open_count = 0;
      for (std::size_t y = 0; y < ny; ++y) {
        open_at[y] = static_cast<std::uint8_t>(rows_at[y].kept & !Is_No_Data(values[y]));
        open_count += open_at[y];
        taken_at[y] = 0;
      }
      // Four classes in one walk over the column: each class's list grows
      // by a count that waits on its last step, and four such counts side
      // by side take about the time of one. A class past the last holds no
      // value (its range is empty).
      std::size_t held_count = 0;
      for (std::size_t g = 0; g < undefined; g += 4) {
        double low[4], high[4];
        std::uint32_t* list[4];
        for (std::size_t j = 0; j < 4; ++j) {
          const bool real = g + j < undefined;
          low[j] = real ? components[g + j].min : std::numeric_limits<double>::infinity();
          high[j] = real ? components[g + j].max : -std::numeric_limits<double>::infinity();
          list[j] = members_at + (g + j) * ny;
        }
        std::size_t n0 = 0, n1 = 0, n2 = 0, n3 = 0;
        for (std::size_t y = 0; y < ny; ++y) {
          const double value = values[y];
          const std::uint8_t o = open_at[y];
          const std::uint8_t i0 = o & (low[0] <= value) & (value <= high[0]);
          const std::uint8_t i1 = o & (low[1] <= value) & (value <= high[1]);
          const std::uint8_t i2 = o & (low[2] <= value) & (value <= high[2]);
          const std::uint8_t i3 = o & (low[3] <= value) & (value <= high[3]);
          const auto index = static_cast<std::uint32_t>(y);
          list[0][n0] = index;
          list[1][n1] = index;
          list[2][n2] = index;
          list[3][n3] = index;
          n0 += i0;
          n1 += i1;
          n2 += i2;
          n3 += i3;
          const std::uint8_t was = taken_at[y];
          const std::uint8_t now = was | i0 | i1 | i2 | i3;
          held_count += now & !was;
          taken_at[y] = now;
        }
        const std::size_t n[4] = {n0, n1, n2, n3};
        for (std::size_t j = 0; j < 4 && g + j < undefined; ++j) class_counts[g + j] = n[j];
      }
      // The undefined class: the open voxels no class held.
      {
        std::uint32_t* list = members_at + undefined * ny;
        std::size_t count = 0;
        if (held_count < open_count)
          for (std::size_t y = 0; y < ny; ++y) {
            list[count] = static_cast<std::uint32_t>(y);
            count += open_at[y] & !taken_at[y];
          }
        class_counts[undefined] = count;
      }
      for (std::size_t c = 0; c < classes; ++c) {
        const std::size_t count = class_counts[c];
        const std::uint32_t* const class_members = members_at + c * ny;
        if (count == 0) continue;
        // Two levels at a time: each cell's sums are chains of additions
        // that wait on one another, and two chains side by side in one loop
        // take about the time of one. Each cell still takes its voxels in
        // the same order.
        std::size_t r = 0;
        for (; r + 1 < reach.size(); r += 2) {
          TCell_Sums first(table[reach[r].level][c], reach[r], column), second(table[reach[r + 1].level][c],
                                                                              reach[r + 1], column);
          for (std::size_t m = 0; m < count; ++m) {
            const std::uint32_t y = class_members[m];
            const double value = values[y], width = widths_at[y];
            first.Add(value, width);
            second.Add(value, width);
          }
          first.Store(table[reach[r].level][c]);
          second.Store(table[reach[r + 1].level][c]);
        }
        if (r < reach.size()) {
          TCell_Sums only(table[reach[r].level][c], reach[r], column);
          for (std::size_t m = 0; m < count; ++m) {
            const std::uint32_t y = class_members[m];
            only.Add(values[y], widths_at[y]);
          }
          only.Store(table[reach[r].level][c]);
        }
      }
    }
  }
};

}  // namespace

bool TVolSpatialFilter::XFilter(double& low, double& high) {
  if (!active || !clip_to_window(filter_x, x_min_filter, x_max_filter, low, high)) return false;
  ++xyz_removals;
  return true;
}

bool TVolSpatialFilter::YFilter(double& low, double& high) {
  if (!active || !clip_to_window(filter_y, y_min_filter, y_max_filter, low, high)) return false;
  ++xyz_removals;
  return true;
}

bool TVolSpatialFilter::ZFilter(double& low, double& high) {
  if (!active || !clip_to_window(filter_z, z_min_filter, z_max_filter, low, high)) return false;
  ++xyz_removals;
  return true;
}

bool TVolSpatialFilter::XYZFilter(double& top, double& bottom, double x, double y) {
  if (!active) return false;
  // The surfaces' nodes nearest to the column, as the point test takes
  // them; outside a surface's lattice the node is null, which removes the
  // column below an upper surface and keeps it above a lower one.
  if (Upper_Filter && SuperFace) {
    const double surface = SuperFace->Node(SuperFace->X_Local(x), SuperFace->Y_Local(y));
    if (bottom > surface) {
      ++upper_removals;
      return true;
    }
    if (top > surface) top = surface;
  }
  if (Lower_Filter && SubFace) {
    const double surface = SubFace->Node(SubFace->X_Local(x), SubFace->Y_Local(y));
    if (top < surface) {
      ++lower_removals;
      return true;
    }
    if (bottom < surface) bottom = surface;
  }
  if (polygon_filter && polystream && polystream->Inside(x, y) != polygon_inside) {
    ++poly_removals;
    return true;
  }
  return false;
}

bool TVolSpatialFilter::Tests_Columns() const {
  return active && ((Upper_Filter && SuperFace) || (Lower_Filter && SubFace) || (polygon_filter && polystream));
}

void Class_Window(double g, double& minimum, double& maximum) {
  const double stored = static_cast<double>(static_cast<float>(g));
  minimum = std::min(g, stored) - 1E-4;
  maximum = std::max(g, stored) + 1E-4;
}

Solid_Volumetrics_Object::Solid_Volumetrics_Object(TSolid_Volumetrics_Options o) : options(std::move(o)) {}

void Solid_Volumetrics_Object::Add_Component(const std::string& name, double minimum, double maximum,
                                             double density) {
  if (name.empty()) return;
  component_list.push_back({name, minimum, maximum, density});
  total_columns = static_cast<std::int32_t>(component_list.size());
}

void Solid_Volumetrics_Object::add_undefined() {
  if (!component_list.empty() && component_list.back().name == "Undefined" && component_list.back().min == -1 &&
      component_list.back().max == -1)
    return;
  Add_Component("Undefined", -1, -1, 0);
}

std::vector<interval_type> Solid_Volumetrics_Object::Levels(const TSolid& solid,
                                                           const TSolid_Volumetrics_Options& o) {
  std::vector<interval_type> levels;
  if (o.all_layers) {
    for (std::int32_t k = solid.Z_Nodes - 1; k >= 0; --k) {
      const double centre = solid.z_min + k * solid.z_spacing;
      levels.push_back({centre + solid.z_spacing / 2, centre - solid.z_spacing / 2});
    }
    return levels;
  }
  if (!(o.bench_height > 0)) return levels;
  // Counted benches, so that the levels do not drift by the running sum's
  // rounding.
  for (std::int64_t k = 0; k < Most_Levels; ++k) {
    const double top = o.top_elevation - static_cast<double>(k) * o.bench_height;
    if (!(top > o.base_elevation)) break;
    levels.push_back({top, top - o.bench_height});
  }
  return levels;
}

bool Solid_Volumetrics_Object::Measure(const TSolid& solid, TVolSpatialFilter* filter, const float* file_levels) {
  add_undefined();
  const std::size_t components = component_list.size();
  table.assign(levels.size(), std::vector<reserves_type>(components));
  // The columns' and rows' ranges after the X and Y windows, worked out
  // once: they are the same on every layer of every level.
  const auto ranges = [&](std::int32_t count, double minimum, double spacing, bool x) {
    std::vector<axis_range> result(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t i = 0; i < count; ++i) {
      const double centre = minimum + i * spacing;
      double low = centre - spacing / 2, high = centre + spacing / 2;
      const bool removed = filter && (x ? filter->XFilter(low, high) : filter->YFilter(low, high));
      result[static_cast<std::size_t>(i)] = {!removed, low, high};
    }
    return result;
  };
  const std::vector<axis_range> columns = ranges(solid.X_Nodes, solid.x_min, solid.x_spacing, true);
  const std::vector<axis_range> rows = ranges(solid.Y_Nodes, solid.y_min, solid.y_spacing, false);
  // The run of columns the X window keeps: the others are never counted, so
  // never read.
  std::size_t kept_columns_begin = 0, kept_columns_end = columns.size();
  while (kept_columns_begin < kept_columns_end && !columns[kept_columns_begin].kept) ++kept_columns_begin;
  while (kept_columns_end > kept_columns_begin && !columns[kept_columns_end - 1].kept) --kept_columns_end;

  // One pass over the voxels: layer by layer from the top, each voxel
  // classed once and counted into every level its layer reaches, with the
  // part of the layer inside that level. A cell of the table so receives its
  // voxels layer by layer from the top, column after column, row after row:
  // the order of a pass per level, and so the same sums to the last bit.
  // The layers are read a band at a time in layer-major copies, so that a
  // layer's voxels are met one after another in memory; bands that reach no
  // level are not read.
  std::vector<std::vector<level_reach>> reaches(static_cast<std::size_t>(std::max(solid.Z_Nodes, 0)));
  for (std::int32_t k = 0; k < solid.Z_Nodes; ++k) {
    const double centre = solid.z_min + k * solid.z_spacing;
    double zb = centre - solid.z_spacing / 2, zt = centre + solid.z_spacing / 2;
    if (filter && filter->ZFilter(zb, zt)) continue;
    for (std::size_t l = 0; l < levels.size(); ++l) {
      const interval_type& level = levels[l];
      if (zb >= level.max_elevation || zt <= level.min_elevation) continue;
      reaches[static_cast<std::size_t>(k)].push_back(
          {l, std::min(zt, level.max_elevation), std::max(zb, level.min_elevation)});
    }
  }
  TVolSpatialFilter* const voxel_filter = filter && filter->Tests_Columns() ? filter : nullptr;
  // Without a filter at the voxels (whose counts are shared), the levels
  // are split among the options' threads into runs of levels,
  // each with the layers' reaches into its own levels.
  const std::size_t workers =
      voxel_filter ? 1 : std::min<std::size_t>(static_cast<std::size_t>(std::max(1, options.threads)), levels.size());
  std::size_t lines_shown = 0;
  // Each level's line as the pass first reaches it (levels run from the top down).
  const auto show_levels_to = [&](std::size_t end) {
    for (; lines_shown < std::min(end, levels.size()); ++lines_shown)
      Zardoz_Show_Line("Computing " + Real_To_Text(6, levels[lines_shown].max_elevation) + " to " +
                       Real_To_Text(6, levels[lines_shown].min_elevation) + " volumetrics...");
  };
  // The layers that `own` reaches, band by band from the top into `planes`
  // and layer by layer from the top into the counter's levels; each layer is
  // told to `visit` before it is counted. False when cancelled.
  constexpr std::int32_t band = 32;
  const auto count_bands = [&](TVoxel_Pass& counter, const std::vector<std::vector<level_reach>>& own,
                               TPlanes& planes, std::size_t copy_threads, const auto& visit) {
    for (std::int32_t band_top = solid.Z_Nodes - 1; band_top >= 0; band_top -= band) {
      const std::int32_t band_bottom = std::max(0, band_top - band + 1);
      bool reached = false;
      for (std::int32_t k = band_bottom; k <= band_top; ++k) reached |= !own[static_cast<std::size_t>(k)].empty();
      if (!reached) continue;
      layer_major_copy(solid, file_levels, band_bottom, band_top, kept_columns_begin, kept_columns_end, planes,
                       copy_threads);
      for (std::int32_t k = band_top; k >= band_bottom; --k) {
        if (Zardoz_Cancelled) return false;
        const std::vector<level_reach>& reach = own[static_cast<std::size_t>(k)];
        visit(k, reach);
        if (reach.empty()) continue;
        counter.Count_Layer(planes.data() + static_cast<std::size_t>(k - band_bottom) * solid.X_Nodes * solid.Y_Nodes,
                            reach);
      }
    }
    return true;
  };
  if (workers <= 1) {
    TVoxel_Pass pass{solid, voxel_filter, columns, rows, component_list, table, {}, {}, {}, {}};
    TPlanes planes;
    const bool done = count_bands(pass, reaches, planes, 1, [&](std::int32_t k, const std::vector<level_reach>& reach) {
      Zardoz_Progress(static_cast<double>(solid.Z_Nodes - k), static_cast<double>(solid.Z_Nodes));
      if (!reach.empty()) show_levels_to(reach.back().level + 1);
    });
    if (!done) return false;
    show_levels_to(levels.size());
    return true;
  }
  // The levels shared out among threads, each thread reading the layers its
  // levels reach into planes of its own and counting them into its own
  // levels only, layer by layer from the top as one thread does: a level's
  // cells so take the same voxels in the same order on any number of
  // threads, and the threads work on their runs of layers side by side.
  std::vector<std::vector<std::vector<level_reach>>> group_reaches;
  std::size_t counted_layers = 0;
  for (std::size_t g = 0; g < workers; ++g) {
    const std::size_t first = g * levels.size() / workers, last = (g + 1) * levels.size() / workers;
    std::vector<std::vector<level_reach>> own(reaches.size());
    for (std::size_t k = 0; k < reaches.size(); ++k)
      for (const level_reach& r : reaches[k])
        if (r.level >= first && r.level < last) own[k].push_back(r);
    for (const std::vector<level_reach>& reach : own) counted_layers += !reach.empty();
    group_reaches.push_back(std::move(own));
  }
  show_levels_to(levels.size());
  std::atomic<std::size_t> layers_done{0};
  platform::Run_Portions_On_Threads(static_cast<std::int32_t>(workers), workers, [&](std::size_t g) {
    TVoxel_Pass counter{solid, nullptr, columns, rows, component_list, table, {}, {}, {}, {}};
    TPlanes planes;
    count_bands(counter, group_reaches[g], planes, 1, [&](std::int32_t, const std::vector<level_reach>& reach) {
      if (reach.empty()) return;
      Zardoz_Progress(static_cast<double>(++layers_done), static_cast<double>(counted_layers));
    });
  });
  return !Zardoz_Cancelled;
}

void Solid_Volumetrics_Object::Write_Report(TSuperGrid& report) {
  const TSolid_Volumetrics_Options& o = options;
  add_undefined();
  const std::int32_t n = static_cast<std::int32_t>(component_list.size());
  const std::int32_t total_column = 5 + n;
  report.Define_Column(2, "Maximum Elevation", ctZValue, o.Z_Units, 40);
  report.Define_Column(3, "Minimum Elevation", ctZValue, o.Z_Units, 40);
  report.Define_Column(4, "Item", ctText, Units_Undefined, 40);
  for (std::int32_t c = 0; c < n; ++c)
    report.Define_Column(5 + c, component_list[static_cast<std::size_t>(c)].name, ctText, Units_Undefined, 40);
  report.Define_Column(total_column, "Total", ctText, Units_Undefined, 40);

  // Volumes into the output unit, masses, and each level's shares.
  for (std::vector<reserves_type>& cells : table) {
    double level_volume = 0;
    for (std::int32_t c = 0; c < n; ++c) {
      reserves_type& cell = cells[static_cast<std::size_t>(c)];
      const component_type& component = component_list[static_cast<std::size_t>(c)];
      std::string volume_text, mass_text;
      cell.Density = component.density;
      s3d_object::Compute_Volume_And_Mass_Texts(o.Coordinate_Kind, o.Density_Units, cell.volume, component.density,
                                                cell.Mass, volume_text, mass_text);
      level_volume += cell.volume;
    }
    if (level_volume > 0)
      for (reserves_type& cell : cells) cell.percent = cell.volume / level_volume * 100;
  }

  std::int32_t row = report.First_Data_Row();
  const auto put_real = [&](std::int32_t column, double value) { report.Add(column, row, value, o.decimals); };
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const std::vector<reserves_type>& cells = table[l];
    put_real(2, levels[l].max_elevation);
    put_real(3, levels[l].min_elevation);
    const std::int32_t first_row = row;
    if (o.show_nodes) {
      report.Add(4, row, "Frequency" + o.node_suffix);
      std::int64_t sum = 0;
      for (std::int32_t c = 0; c < n; ++c) {
        report.Add(5 + c, row, cells[static_cast<std::size_t>(c)].nodes);
        sum += cells[static_cast<std::size_t>(c)].nodes;
      }
      report.Add(total_column, row, sum);
      ++row;
    }
    if (o.show_volume) {
      report.Add(4, row, "Volume" + o.volume_suffix);
      double sum = 0;
      for (std::int32_t c = 0; c < n; ++c) {
        put_real(5 + c, cells[static_cast<std::size_t>(c)].volume);
        sum += cells[static_cast<std::size_t>(c)].volume;
      }
      put_real(total_column, sum);
      ++row;
    }
    if (o.show_mass) {
      report.Add(4, row, "Mass" + o.mass_suffix);
      double sum = 0;
      for (std::int32_t c = 0; c + 1 < n; ++c) {
        put_real(5 + c, cells[static_cast<std::size_t>(c)].Mass);
        sum += cells[static_cast<std::size_t>(c)].Mass;
      }
      put_real(total_column, sum);
      ++row;
    }
    if (o.show_percent) {
      report.Add(4, row, "Percent" + o.percent_suffix);
      double sum = 0;
      for (std::int32_t c = 0; c < n; ++c) {
        put_real(5 + c, cells[static_cast<std::size_t>(c)].percent);
        sum += cells[static_cast<std::size_t>(c)].percent;
      }
      put_real(total_column, sum);
      ++row;
    }
    const auto grade_row = [&](bool shown, const char* caption, auto value_of) {
      if (!shown) return;
      report.Add(4, row, caption + o.grade_suffix);
      for (std::int32_t c = 0; c + 1 < n; ++c) {
        const reserves_type& cell = cells[static_cast<std::size_t>(c)];
        if (cell.nodes > 0) put_real(5 + c, value_of(cell));
      }
      ++row;
    };
    grade_row(o.show_minimum, "Minimum", [](const reserves_type& cell) { return cell.minimum; });
    grade_row(o.show_maximum, "Maximum", [](const reserves_type& cell) { return cell.maximum; });
    grade_row(o.show_average, "Average",
              [](const reserves_type& cell) { return cell.average / static_cast<double>(cell.nodes); });
    // A level with no rows still keeps its own line for its elevations.
    if (row == first_row) ++row;
  }

  // The totals over every level.
  std::vector<reserves_type> totals(static_cast<std::size_t>(n));
  for (const std::vector<reserves_type>& cells : table)
    for (std::int32_t c = 0; c < n; ++c) {
      totals[static_cast<std::size_t>(c)].nodes += cells[static_cast<std::size_t>(c)].nodes;
      totals[static_cast<std::size_t>(c)].volume += cells[static_cast<std::size_t>(c)].volume;
      totals[static_cast<std::size_t>(c)].Mass += cells[static_cast<std::size_t>(c)].Mass;
    }
  report.Add(2, row, "Totals:");
  if (o.show_nodes) {
    report.Add(4, row, "Frequency" + o.node_suffix);
    std::int64_t sum = 0;
    for (std::int32_t c = 0; c < n; ++c) {
      report.Add(5 + c, row, totals[static_cast<std::size_t>(c)].nodes);
      sum += totals[static_cast<std::size_t>(c)].nodes;
    }
    report.Add(total_column, row, sum);
    ++row;
  }
  if (o.show_volume) {
    report.Add(4, row, "Volume" + o.volume_suffix);
    double sum = 0;
    for (std::int32_t c = 0; c < n; ++c) {
      put_real(5 + c, totals[static_cast<std::size_t>(c)].volume);
      sum += totals[static_cast<std::size_t>(c)].volume;
    }
    put_real(total_column, sum);
    ++row;
  }
  // The totals read as the levels do: "Undefined" has no density and so no
  // mass, and each share is of the volume of every class, "Undefined"
  // included, so that the shares of the whole model are the levels' shares
  // weighted by their volumes and sum as theirs do.
  if (o.show_mass) {
    report.Add(4, row, "Mass" + o.mass_suffix);
    double sum = 0;
    for (std::int32_t c = 0; c + 1 < n; ++c) {
      put_real(5 + c, totals[static_cast<std::size_t>(c)].Mass);
      sum += totals[static_cast<std::size_t>(c)].Mass;
    }
    put_real(total_column, sum);
    ++row;
  }
  if (o.show_percent) {
    report.Add(4, row, "Percent" + o.percent_suffix);
    double whole = 0;
    for (std::int32_t c = 0; c < n; ++c) whole += totals[static_cast<std::size_t>(c)].volume;
    double sum = 0;
    for (std::int32_t c = 0; c < n; ++c) {
      const double share = whole > 0 ? totals[static_cast<std::size_t>(c)].volume / whole * 100 : 0;
      put_real(5 + c, share);
      sum += share;
    }
    put_real(total_column, sum);
    ++row;
  }
  report.Optimize();
}

bool Solid_Volumetrics_Object::Compute(TSuperGrid& report, TVolSpatialFilter* filter) {
  add_undefined();
  if (!options.all_layers && !(options.bench_height > 0)) {
    Zardoz_Error("The bench height (" + Real_To_Text(6, options.bench_height) +
                 ") must be greater than 0 to divide the model into levels; no volumetrics were computed.");
    return false;
  }
  if (!options.all_layers &&
      (options.top_elevation - options.base_elevation) / options.bench_height > static_cast<double>(Most_Levels)) {
    Zardoz_Error("The bench height (" + Real_To_Text(6, options.bench_height) + ") divides " +
                 Real_To_Text(6, options.top_elevation) + " to " + Real_To_Text(6, options.base_elevation) +
                 " into more than " + std::to_string(Most_Levels) + " benches; choose a larger bench height.");
    return false;
  }
  // The values stay in the file's order, level by level, which is the
  // order the count reads them in: turned into the model's node columns
  // they would only be turned back.
  TSolid solid;
  std::vector<float, platform::TUninitialised_Allocator<float>> file_levels;
  std::string name = options.model_name;
  if (!solid.Load_Model(name, false, &file_levels, std::max(1, options.threads))) {
    // The load said why; the report keeps its headings.
    levels.clear();
    table.clear();
    Write_Report(report);
    return false;
  }
  levels = Levels(solid, options);
  if (!Measure(solid, filter, file_levels.data())) {
    Zardoz_Show_Aborted();
    return false;
  }
  Write_Report(report);
  return true;
}
