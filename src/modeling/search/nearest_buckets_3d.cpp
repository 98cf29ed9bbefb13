#include "modeling/search/nearest_buckets_3d.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "modeling/block/q3d_tree.h"
#include "core/records.h"
#include "platform/portion_threads.h"

namespace {
// Shells of buckets looked at before the look-up is left to the tree: a
// sample this far away means sparse or clustered samples, where the tree is
// the better tool.
constexpr std::int32_t max_shells_buckets_3d = 8;

// Samples per part of the building at least: below that a thread costs more
// than it saves.
constexpr std::size_t samples_per_part_buckets_3d = 16384;

// Sorts data[0 .. count) by `less`, a strict total order (no two items
// equal), so that the result is the one order whatever the number of parts:
// each part sorts its slice, then neighbouring slices are merged, pairs side
// by side, through `scratch` (room for count items). Returns where the sorted
// items ended up: data or scratch.
template <typename T, typename Less>
T* sort_in_parts_buckets_3d(T* data, T* scratch, std::size_t count, std::int32_t parts, Less less) {
  platform::Run_Portions_On_Threads(parts, static_cast<std::size_t>(parts), [&](std::int32_t k) {
    const auto [first, last] = platform::Part_Range(count, parts, k);
    std::sort(data + first, data + last, less);
  });
  std::vector<std::size_t> bounds;
  for (std::int32_t k = 0; k <= parts; ++k) bounds.push_back(platform::Part_Range(count, parts, k).first);
  T* from = data;
  T* to = scratch;
  while (bounds.size() > 2) {
    // Slices bounds.size() - 1, merged two by two (the last alone when odd).
    const auto pairs = static_cast<std::int32_t>(bounds.size() / 2);
    platform::Run_Portions_On_Threads(pairs, static_cast<std::size_t>(pairs), [&](std::int32_t k) {
      const std::size_t a = bounds[static_cast<std::size_t>(2 * k)];
      const std::size_t b = bounds[std::min(static_cast<std::size_t>(2 * k + 1), bounds.size() - 1)];
      const std::size_t c = bounds[std::min(static_cast<std::size_t>(2 * k + 2), bounds.size() - 1)];
      std::merge(from + a, from + b, from + b, from + c, to + a, less);
    });
    std::vector<std::size_t> merged;
    for (std::size_t k = 0; k < bounds.size(); k += 2) merged.push_back(bounds[k]);
    if (merged.back() != bounds.back()) merged.push_back(bounds.back());
    bounds = std::move(merged);
    std::swap(from, to);
  }
  return from;
}

// A sample of the location order: the tree's order of locations (x, then y),
// their samples by z and, at one depth, in the order given.
struct TLocated_Sample_Buckets_3D {
  double x, y, z;
  std::int32_t index;
};

// The samples' extent.
struct TBox_Buckets_3D {
  double x_min = std::numeric_limits<double>::infinity(), x_max = -x_min;
  double y_min = x_min, y_max = -x_min, z_min = x_min, z_max = -x_min;
};

// Copies the samples into `located` and finds their extent; false when a
// coordinate is not finite: such a sample has no bucket, and every look-up
// is then left to the tree. Each part works in a local record and stores it
// once: the parts' records share cache lines, which stores at every sample
// would make the threads fight over.
bool locate_samples_buckets_3d(std::span<const xyzg_type> samples, std::int32_t parts,
                               TLocated_Sample_Buckets_3D* located, TBox_Buckets_3D& box) {
  struct TSlice {
    bool finite = true;
    TBox_Buckets_3D box;
  };
  const std::size_t count = samples.size();
  std::vector<TSlice> slices(static_cast<std::size_t>(parts));
  platform::Run_Portions_On_Threads(parts, static_cast<std::size_t>(parts), [&](std::int32_t k) {
    TSlice slice;
    const auto [first, last] = platform::Part_Range(count, parts, k);
    for (std::size_t i = first; i < last; ++i) {
      const xyzg_type& e = samples[i];
      located[i] = {e.x, e.y, e.z, static_cast<std::int32_t>(i)};
      if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(e.z)) {
        slice.finite = false;
        break;
      }
      slice.box.x_min = std::min(slice.box.x_min, e.x);
      slice.box.x_max = std::max(slice.box.x_max, e.x);
      slice.box.y_min = std::min(slice.box.y_min, e.y);
      slice.box.y_max = std::max(slice.box.y_max, e.y);
      slice.box.z_min = std::min(slice.box.z_min, e.z);
      slice.box.z_max = std::max(slice.box.z_max, e.z);
    }
    slices[static_cast<std::size_t>(k)] = slice;
  });
  for (const TSlice& slice : slices) {
    if (!slice.finite) return false;
    box.x_min = std::min(box.x_min, slice.box.x_min);
    box.x_max = std::max(box.x_max, slice.box.x_max);
    box.y_min = std::min(box.y_min, slice.box.y_min);
    box.y_max = std::max(box.y_max, slice.box.y_max);
    box.z_min = std::min(box.z_min, slice.box.z_min);
    box.z_max = std::max(box.z_max, slice.box.z_max);
  }
  return true;
}

// The buckets: cubes of one size from the box's lowest corner.
struct TBucket_Grid_3D {
  double cell = 1;
  std::int32_t columns = 0, rows = 0, levels = 0;
  std::size_t count() const {
    return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) * static_cast<std::size_t>(levels);
  }
};

// About two samples per bucket; samples spread over a plane or along a line
// get buckets over the plane or the line rather than many empty ones.
TBucket_Grid_3D bucket_grid_3d(const TBox_Buckets_3D& box, std::size_t samples) {
  const double target = std::max(1.0, static_cast<double>(samples) / 2);
  const double w = box.x_max - box.x_min, h = box.y_max - box.y_min, d = box.z_max - box.z_min;
  double cell = std::max({std::cbrt(w * h * d / target), std::sqrt(std::max({w * h, w * d, h * d}) / target),
                          std::max({w, h, d}) / target});
  if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
  return {cell, static_cast<std::int32_t>(std::min(w / cell, target)) + 1,
          static_cast<std::int32_t>(std::min(h / cell, target)) + 1,
          static_cast<std::int32_t>(std::min(d / cell, target)) + 1};
}

// Per place m of the location order: its location (the first place and the
// number of its samples), its depth and its key, bucket above place. A
// location may reach across the ends of a part: the part looks past them
// for its ends.
void mark_locations_buckets_3d(const TLocated_Sample_Buckets_3D* order, std::size_t count, std::int32_t parts,
                               const TBox_Buckets_3D& box, const TBucket_Grid_3D& grid, std::int32_t* location_first,
                               std::int32_t* location_count, double* depths, std::uint64_t* key) {
  const auto same_location = [&](std::size_t a, std::size_t b) {
    return order[a].x == order[b].x && order[a].y == order[b].y;
  };
  platform::Run_Portions_On_Threads(parts, static_cast<std::size_t>(parts), [&](std::int32_t k) {
    const auto [first, last] = platform::Part_Range(count, parts, k);
    std::size_t i = first;
    while (i > 0 && same_location(i - 1, first)) --i;
    while (i < last) {
      std::size_t j = i + 1;
      while (j < count && same_location(j, i)) ++j;
      for (std::size_t m = std::max(i, first); m < std::min(j, last); ++m) {
        location_first[m] = static_cast<std::int32_t>(i);
        location_count[m] = static_cast<std::int32_t>(j - i);
        depths[m] = order[m].z;
        const TLocated_Sample_Buckets_3D& e = order[m];
        const auto c = std::min(grid.columns - 1, static_cast<std::int32_t>((e.x - box.x_min) / grid.cell));
        const auto r = std::min(grid.rows - 1, static_cast<std::int32_t>((e.y - box.y_min) / grid.cell));
        const auto l = std::min(grid.levels - 1, static_cast<std::int32_t>((e.z - box.z_min) / grid.cell));
        const std::uint64_t bucket = (static_cast<std::uint64_t>(l) * static_cast<std::uint64_t>(grid.rows) +
                                      static_cast<std::uint64_t>(r)) *
                                         static_cast<std::uint64_t>(grid.columns) +
                                     static_cast<std::uint64_t>(c);
        key[m] = bucket << 32 | static_cast<std::uint64_t>(m);
      }
      i = j;
    }
  });
}

// The tree stops splitting at a depth where distinct locations closer than
// about 2^-48 of the extent share a leaf, and so their per-location limit.
// True where any two locations come that close (with room to spare), or
// where too many lie within that reach in x to check them all cheaply: the
// buckets then leave every look-up to the tree.
bool locations_too_close_buckets_3d(const TLocated_Sample_Buckets_3D* order, const std::int32_t* location_count,
                                    std::size_t count, const TBox_Buckets_3D& box) {
  // Locations are walked by their first places, location_count apart.
  std::size_t locations = 0;
  for (std::size_t m = 0; m < count; m += static_cast<std::size_t>(location_count[m])) ++locations;
  const auto after = [&](std::size_t m) { return m + static_cast<std::size_t>(location_count[m]); };
  const double near_x = (box.x_max - box.x_min) * 0x1p-44, near_y = (box.y_max - box.y_min) * 0x1p-44;
  std::size_t budget = 4 * locations + 64;
  for (std::size_t t = 0; t < count;) {
    // Locations of one x, by y: the nearest to each is the next one.
    std::size_t run_end = after(t);
    for (std::size_t before = t; run_end < count && order[run_end].x == order[t].x; run_end = after(run_end)) {
      if (order[run_end].y - order[before].y <= near_y) return true;
      before = run_end;
    }
    // Locations of a larger x within reach: against each of this x.
    for (std::size_t u = run_end; u < count && order[u].x - order[t].x <= near_x; u = after(u))
      for (std::size_t m = t; m < run_end; m = after(m))
        if (budget-- == 0 || std::fabs(order[u].y - order[m].y) <= near_y) return true;
    t = run_end;
  }
  return false;
}

// The arrays the buckets keep, per place of the bucket order, and the
// first place of each bucket.
struct TKept_Buckets_3D {
  double *x = nullptr, *y = nullptr, *z = nullptr, *g = nullptr, *depths = nullptr;
  std::int32_t *place = nullptr, *first_of_location = nullptr, *count_of_location = nullptr, *start = nullptr;
};

// Place m of the location order goes to its bucket: `sorted` holds the keys
// in bucket order.
void place_in_buckets_3d(std::span<const xyzg_type> samples, const TLocated_Sample_Buckets_3D* order,
                         const std::uint64_t* sorted, const std::int32_t* location_first,
                         const std::int32_t* location_count, std::int32_t parts, std::size_t buckets,
                         const TKept_Buckets_3D& kept) {
  const std::size_t count = samples.size();
  platform::Run_Portions_On_Threads(parts, static_cast<std::size_t>(parts), [&](std::int32_t k) {
    const auto [first, last] = platform::Part_Range(count, parts, k);
    for (std::size_t at = first; at < last; ++at) {
      const std::size_t m = sorted[at] & 0xFFFFFFFFu;
      const TLocated_Sample_Buckets_3D& e = order[m];
      kept.x[at] = e.x;
      kept.y[at] = e.y;
      kept.z[at] = e.z;
      kept.g[at] = samples[static_cast<std::size_t>(e.index)].g;
      kept.first_of_location[at] = location_first[m];
      kept.count_of_location[at] = location_count[m];
      kept.place[at] = static_cast<std::int32_t>(m) - location_first[m];
      // Bucket b starts at the first sample of a bucket b or above: the
      // buckets after the one before this sample up to this one's start here.
      const std::uint64_t bucket = sorted[at] >> 32;
      const std::uint64_t previous = at == 0 ? 0 : (sorted[at - 1] >> 32) + 1;
      for (std::uint64_t b = previous; b <= bucket; ++b) kept.start[b] = static_cast<std::int32_t>(at);
      if (at + 1 == count)
        for (std::uint64_t b = bucket + 1; b <= buckets; ++b) kept.start[b] = static_cast<std::int32_t>(count);
    }
  });
}

}  // namespace

TNearest_Buckets_3D::TNearest_Buckets_3D(std::span<const xyzg_type> samples, std::int32_t threads) {
  const std::size_t count = samples.size();
  if (count == 0) {
    m_usable = true;
    return;
  }
  // Each part of the work below runs over a contiguous slice of samples or
  // buckets, and sorts keep total orders, so the buckets hold the same
  // samples in the same order whatever the number of threads.
  const auto parts = static_cast<std::int32_t>(std::clamp<std::size_t>(
      count / samples_per_part_buckets_3d, 1, static_cast<std::size_t>(std::max(threads, 1))));
  // Scratch of the building, in one block of huge pages (fresh memory
  // faulted in 4 KB at a time costs more than the work done here), each
  // part first written by the thread that owns it: the samples in the tree's
  // location order and the merge room of their sort, the bucket keys and
  // theirs, and per place of the location order its location.
  using TSample = TLocated_Sample_Buckets_3D;
  static_assert(sizeof(TSample) % sizeof(std::uint64_t) == 0);
  constexpr std::size_t sample_words = sizeof(TSample) / sizeof(std::uint64_t);
  std::vector<std::uint64_t, platform::TUninitialised_Allocator<std::uint64_t>> scratch((2 * sample_words + 3) *
                                                                                         count);
  auto* const located = reinterpret_cast<TSample*>(scratch.data());
  std::uint64_t* const key = scratch.data() + 2 * sample_words * count;
  auto* const location_first = reinterpret_cast<std::int32_t*>(key + 2 * count);
  std::int32_t* const location_count = location_first + count;

  TBox_Buckets_3D box;
  if (!locate_samples_buckets_3d(samples, parts, located, box)) return;
  // The tree's locations: the samples of one x, y, in z order and, at one
  // depth, in the order given (the tree sorts each location's samples, met
  // in that order, by a stable sort on z).
  const TSample* order = sort_in_parts_buckets_3d(
      located, located + count, count, parts, [](const TSample& p, const TSample& q) {
        if (p.x != q.x) return p.x < q.x;
        if (p.y != q.y) return p.y < q.y;
        if (p.z != q.z) return p.z < q.z;
        return p.index < q.index;
      });
  const TBucket_Grid_3D grid = bucket_grid_3d(box, count);
  const std::size_t buckets = grid.count();

  // The kept arrays, in one block: five of doubles, then four of 32-bit
  // integers.
  const std::size_t integers = 3 * count + buckets + 1;
  m_storage.resize(5 * count + (integers + 1) / 2);
  TKept_Buckets_3D kept;
  kept.x = m_storage.data();
  kept.y = kept.x + count;
  kept.z = kept.y + count;
  kept.g = kept.z + count;
  kept.depths = kept.g + count;
  kept.place = reinterpret_cast<std::int32_t*>(kept.depths + count);
  kept.first_of_location = kept.place + count;
  kept.count_of_location = kept.first_of_location + count;
  kept.start = kept.count_of_location + count;

  mark_locations_buckets_3d(order, count, parts, box, grid, location_first, location_count, kept.depths, key);
  if (locations_too_close_buckets_3d(order, location_count, count, box)) return;
  // Within a bucket the samples keep the location order: the keys sort by
  // bucket, then place.
  const std::uint64_t* const sorted =
      sort_in_parts_buckets_3d(key, key + count, count, parts, std::less<std::uint64_t>());
  place_in_buckets_3d(samples, order, sorted, location_first, location_count, parts, buckets, kept);
  m_x_min = box.x_min;
  m_y_min = box.y_min;
  m_z_min = box.z_min;
  m_cell = grid.cell;
  m_columns = grid.columns;
  m_rows = grid.rows;
  m_levels = grid.levels;
  m_start = kept.start;
  m_x = kept.x;
  m_y = kept.y;
  m_z = kept.z;
  m_g = kept.g;
  m_depths = kept.depths;
  m_place = kept.place;
  m_location_first = kept.first_of_location;
  m_location_count = kept.count_of_location;
  m_count = static_cast<std::int32_t>(count);
  m_usable = true;
}

TNearest_Buckets_3D::TAnswer TNearest_Buckets_3D::Nearest_K(const xyz_type& p, std::int32_t n,
                                                            std::int32_t per_location, TXYZNodeArray& found) const {
  found.clear();
  if (n < 1) return TAnswer::Found;
  constexpr std::int32_t most = 63;
  if (n > most || !m_usable) return TAnswer::Undecided;
  if (m_count == 0) return TAnswer::Found;
  const double fc = std::floor((p.X - m_x_min) / m_cell), fr = std::floor((p.Y - m_y_min) / m_cell),
               fl = std::floor((p.Z - m_z_min) / m_cell);
  if (!std::isfinite(fc) || !std::isfinite(fr) || !std::isfinite(fl)) return TAnswer::Undecided;
  const double reach = max_shells_buckets_3d;
  if (fc < -reach || fr < -reach || fl < -reach || fc > m_columns + reach || fr > m_rows + reach ||
      fl > m_levels + reach)
    return TAnswer::Undecided;
  const auto qc = static_cast<std::int32_t>(fc), qr = static_cast<std::int32_t>(fr),
             ql = static_cast<std::int32_t>(fl);

  // The n nearest so far and one more, sorted by distance: the extra one
  // shows a tie at the n-th place.
  const std::int32_t keep = n + 1;
  TXYZNode list[most + 1];
  double squares[most + 1];
  std::int32_t held = 0;
  auto scan = [&](std::int32_t j) {
    const auto i = static_cast<std::size_t>(j);
    // As the tree computes it: node minus sample.
    const double dx = p.X - m_x[i], dy = p.Y - m_y[i], dz = p.Z - m_z[i];
    const double squared = dx * dx + dy * dy + dz * dz;
    if (held == keep && squared > squares[keep - 1] * (1 + 1E-12)) return;
    const std::int32_t samples = m_location_count[i];
    if (samples > 1 && per_location < samples) {
      // The tree offers a location's samples from its depth nearest to the
      // node outwards, fewer than per_location places either way.
      const std::int32_t k = TQ3DTree::DepthSearch(m_depths + m_location_first[i], 0, samples - 1, p.Z);
      const std::int32_t place = m_place[i];
      if (place != k && std::abs(place - k) >= per_location) return;
    }
    const double distance = std::sqrt(squared);
    std::int32_t position = held - 1;
    while (position >= 0 && list[position].Distance > distance) --position;
    ++position;
    if (position >= keep) return;
    const std::int32_t last = std::min(held, keep - 1);
    for (std::int32_t m = last; m > position; --m) {
      list[m] = list[m - 1];
      squares[m] = squares[m - 1];
    }
    list[position] = {{m_x[i], m_y[i], m_z[i]}, m_g[i], distance};
    squares[position] = squared;
    held = std::min(held + 1, keep);
  };
  // Buckets in a row of x are neighbours in m_start, so each row of a shell
  // is one run of samples.
  auto scan_row = [&](std::int32_t c0, std::int32_t c1, std::int32_t r, std::int32_t l) {
    if (r < 0 || l < 0 || r >= m_rows || l >= m_levels) return;
    c0 = std::max(c0, 0);
    c1 = std::min(c1, m_columns - 1);
    if (c0 > c1) return;
    const std::size_t row = (static_cast<std::size_t>(l) * static_cast<std::size_t>(m_rows) +
                             static_cast<std::size_t>(r)) *
                            static_cast<std::size_t>(m_columns);
    for (std::int32_t j = m_start[row + static_cast<std::size_t>(c0)]; j < m_start[row + static_cast<std::size_t>(c1) + 1];
         ++j)
      scan(j);
  };
  // The margin covers rounding in the bucket a sample was put in.
  const double margin = m_cell * 1E-9;
  for (std::int32_t shell = 0; shell <= max_shells_buckets_3d; ++shell) {
    for (std::int32_t dl = -shell; dl <= shell; ++dl)
      for (std::int32_t dr = -shell; dr <= shell; ++dr) {
        if (dl == -shell || dl == shell || dr == -shell || dr == shell) {
          scan_row(qc - shell, qc + shell, qr + dr, ql + dl);
        } else {
          scan_row(qc - shell, qc - shell, qr + dr, ql + dl);
          scan_row(qc + shell, qc + shell, qr + dr, ql + dl);
        }
      }
    // Every bucket not yet scanned lies beyond the block of shells scanned;
    // sides of the block past the last bucket hide nothing.
    const bool all = qc - shell <= 0 && qr - shell <= 0 && ql - shell <= 0 && qc + shell >= m_columns - 1 &&
                     qr + shell >= m_rows - 1 && ql + shell >= m_levels - 1;
    double gap = std::numeric_limits<double>::infinity();
    if (qc - shell > 0) gap = std::min(gap, p.X - (m_x_min + (qc - shell) * m_cell));
    if (qc + shell < m_columns - 1) gap = std::min(gap, m_x_min + (qc + shell + 1) * m_cell - p.X);
    if (qr - shell > 0) gap = std::min(gap, p.Y - (m_y_min + (qr - shell) * m_cell));
    if (qr + shell < m_rows - 1) gap = std::min(gap, m_y_min + (qr + shell + 1) * m_cell - p.Y);
    if (ql - shell > 0) gap = std::min(gap, p.Z - (m_z_min + (ql - shell) * m_cell));
    if (ql + shell < m_levels - 1) gap = std::min(gap, m_z_min + (ql + shell + 1) * m_cell - p.Z);
    if (all || (held >= n && gap - margin > list[n - 1].Distance)) {
      for (std::int32_t m = 1; m < held; ++m)
        if (list[m].Distance == list[m - 1].Distance) return TAnswer::Undecided;
      found.assign(list, list + std::min(held, n));
      return TAnswer::Found;
    }
  }
  return TAnswer::Undecided;
}
