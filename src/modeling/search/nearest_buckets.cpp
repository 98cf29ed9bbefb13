#include "modeling/search/nearest_buckets.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <numeric>
#include <utility>

#include "platform/large_buffers.h"
#include "platform/portion_threads.h"

namespace {
// Rings of buckets looked at before the look-up is left to the quadtree: a
// position this far away means sparse or clustered points, where the tree
// is the better tool.
constexpr std::int32_t max_rings_nearest_buckets = 12;
// The most nearest positions a look-up lists.
constexpr std::int32_t most_nearest_k = 63;
// The largest circle, in buckets, that a trail's bound may span before the
// rings are the cheaper search: a ring walk reads some 25 buckets.
constexpr double trail_reach_buckets = 3;
}  // namespace

// The building of the buckets, stage by stage. The work runs over chunks of
// points or runs of buckets, dealt to the threads as they ask, and whatever
// a chunk or run produces is joined in order, so the buckets hold the same
// positions in the same order whatever the number of threads. The arrays
// hold a few bytes per point or bucket, fresh memory that would otherwise be
// faulted in 4 KB at a time: they take huge pages (TUninitialised_Allocator),
// and each is written first by the thread that works on its part.
class TNearest_Buckets::TBuild {
 public:
  TBuild(TNearest_Buckets& buckets, const TXYRect& bounds, std::span<const double> x, std::span<const double> y,
         std::span<const double> z, std::int32_t threads)
      : m_buckets(buckets),
        m_bounds(bounds),
        m_x(x),
        m_y(y),
        m_z(z),
        m_count(std::min({x.size(), y.size(), z.size()})),
        // Some sixteen thousand points per thread at least: below that a
        // thread costs more than it saves (with fifty thousand, a set of
        // 100,000 points was sorted on two threads).
        m_parts(static_cast<std::int32_t>(
            std::clamp<std::size_t>(m_count / 16384, 1, static_cast<std::size_t>(std::max(threads, 1))))),
        m_chunks((m_count + chunk_points - 1) / chunk_points) {}

  // The buckets over the extent of the usable points; false when there are
  // none.
  bool lay_out() {
    find_extent();
    if (m_valid_count == 0) return false;
    // About two points per bucket; a set spread along a line gets buckets
    // along the line rather than a huge number of empty ones.
    const double target = std::max(1.0, static_cast<double>(m_valid_count) / 2);
    const double width = m_extent.x_max - m_extent.x_min, height = m_extent.y_max - m_extent.y_min;
    double cell = std::max(std::sqrt(width * height / target), std::max(width, height) / target);
    if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
    m_buckets.m_x_min = m_extent.x_min;
    m_buckets.m_y_min = m_extent.y_min;
    m_buckets.m_cell = cell;
    m_buckets.m_columns = static_cast<std::int32_t>(std::min(width / cell, target)) + 1;
    m_buckets.m_rows = static_cast<std::int32_t>(std::min(height / cell, target)) + 1;
    m_grid = {m_extent.x_min, m_extent.y_min, cell, m_buckets.m_columns, m_buckets.m_rows};
    m_bucket_count = static_cast<std::size_t>(m_grid.columns) * static_cast<std::size_t>(m_grid.rows);
    return true;
  }

  // A sort by bucket over runs of buckets. Each run sorts and merges its
  // own stretch of the sorted points while the stretch is still in its
  // cache, and no two runs write to the same cache lines (placing from
  // slices of points would put the points of one bucket from several
  // threads side by side). Several runs per thread let the dealing even out
  // the threads. Points left out get no bucket.
  //
  // On one thread the points are counted by bucket and placed in one pass.
  // On several, each chunk of points first copies its points, with their
  // buckets, into the stretches of their runs, reading the points once in
  // the given order; each run then puts its stretch in bucket order.
  // Reading each run's points from the given arrays instead would read
  // every array once per run, as a run's points are spread over them.
  void sort_by_bucket() {
    divide_into_runs();
    count_by_run();
    find_run_starts();
    m_buckets.m_ranges.resize(m_bucket_count);
    make_room_to_sort();
    if (!m_one_run) copy_into_runs();
    m_kept.assign(m_runs, 0);
    // The buffers not in use, handed on from run to run so that each is
    // fresh memory only once.
    m_spare.resize(m_buffers);
    std::iota(m_spare.begin(), m_spare.end(), std::size_t(0));
    platform::Run_Portions_On_Threads(m_parts, m_runs, [&](std::size_t r) { sort_run(r); });
    m_sorted.resize(m_valid_count);
    m_point_bucket = {};
    m_buckets.m_positions = 0;
    for (const std::int32_t n : m_kept) m_buckets.m_positions += n;
    m_buckets.m_points = std::move(m_sorted);
    mark_rows_with_gaps();
  }

 private:
  using TEntry = TPosition;
  static constexpr std::size_t chunk_points = 32768;
  static constexpr std::uint32_t left_out = std::numeric_limits<std::uint32_t>::max();

  struct TSlice {
    std::size_t valid = 0;
    double x_min = std::numeric_limits<double>::infinity(), x_max = -x_min, y_min = x_min, y_max = -x_min;
  };
  struct TGrid {
    double x_min = 0, y_min = 0, cell = 1;
    std::int32_t columns = 0, rows = 0;
  };

  std::pair<std::size_t, std::size_t> chunk_range(std::size_t c) const {
    return {c * chunk_points, std::min(m_count, (c + 1) * chunk_points)};
  }
  bool usable(std::size_t i) const {
    return std::isfinite(m_x[i]) && std::isfinite(m_y[i]) && m_x[i] >= m_bounds.xmin && m_x[i] <= m_bounds.xmax &&
           m_y[i] >= m_bounds.ymin && m_y[i] <= m_bounds.ymax;
  }
  // Point k's bucket row and bucket.
  std::pair<std::size_t, std::size_t> row_and_bucket(std::size_t k) const {
    const auto c = std::min(m_grid.columns - 1, static_cast<std::int32_t>((m_x[k] - m_grid.x_min) / m_grid.cell));
    const auto r = std::min(m_grid.rows - 1, static_cast<std::int32_t>((m_y[k] - m_grid.y_min) / m_grid.cell));
    return {static_cast<std::size_t>(r),
            static_cast<std::size_t>(r) * static_cast<std::size_t>(m_grid.columns) + static_cast<std::size_t>(c)};
  }
  // Point k's bucket and run.
  std::pair<std::size_t, std::size_t> bucket_and_run(std::size_t k) const {
    const auto [row, b] = row_and_bucket(k);
    std::size_t r = m_row_run[row];
    while (b >= m_run_first_bucket[r + 1]) ++r;
    return {b, r};
  }

  // A run's positions end where its repeated positions were merged, before
  // the next run's begin: the bucket row holding such a join inside it is
  // not one run of positions. Nowhere else do neighbouring buckets leave a
  // gap.
  void mark_rows_with_gaps() {
    const auto columns = static_cast<std::size_t>(m_grid.columns);
    m_buckets.m_row_joined.assign(static_cast<std::size_t>(m_grid.rows), 1);
    const auto& ranges = m_buckets.m_ranges;
    for (std::size_t r = 1; r < m_runs; ++r) {
      const std::size_t b = m_run_first_bucket[r];
      if (b == 0 || b >= m_bucket_count || b % columns == 0) continue;
      if (ranges[b - 1].last != ranges[b].first) m_buckets.m_row_joined[b / columns] = 0;
    }
  }

  // The usable points' count and extent. Every chunk works in its own local
  // record and stores it once at its end: the chunks' records share cache
  // lines, and stores to them at every point (the compiler cannot tell them
  // from the coordinates) would make the threads fight over those lines.
  void find_extent() {
    m_slices.resize(m_chunks);
    platform::Run_Portions_On_Threads(m_parts, m_chunks, [&](std::size_t c) {
      TSlice slice;
      const auto [first, last] = chunk_range(c);
      for (std::size_t i = first; i < last; ++i) {
        if (!usable(i)) continue;
        ++slice.valid;
        slice.x_min = std::min(slice.x_min, m_x[i]);
        slice.x_max = std::max(slice.x_max, m_x[i]);
        slice.y_min = std::min(slice.y_min, m_y[i]);
        slice.y_max = std::max(slice.y_max, m_y[i]);
      }
      m_slices[c] = slice;
    });
    for (const TSlice& slice : m_slices) {
      m_extent.x_min = std::min(m_extent.x_min, slice.x_min);
      m_extent.x_max = std::max(m_extent.x_max, slice.x_max);
      m_extent.y_min = std::min(m_extent.y_min, slice.y_min);
      m_extent.y_max = std::max(m_extent.y_max, slice.y_max);
      m_valid_count += slice.valid;
    }
  }

  // The runs' first buckets, and the run holding each bucket row's first
  // bucket: a point's run is then found from its row with a compare or
  // two, not a division per point.
  void divide_into_runs() {
    m_runs = m_parts == 1 ? 1 : static_cast<std::size_t>(m_parts) * 4;
    m_one_run = m_runs == 1;
    m_run_first_bucket.resize(m_runs + 1);
    for (std::size_t r = 0; r <= m_runs; ++r) m_run_first_bucket[r] = m_bucket_count * r / m_runs;
    m_row_run.resize(static_cast<std::size_t>(m_grid.rows));
    for (std::size_t row = 0, r = 0; row < m_row_run.size(); ++row) {
      const std::size_t b = row * static_cast<std::size_t>(m_grid.columns);
      while (b >= m_run_first_bucket[r + 1]) ++r;
      m_row_run[row] = static_cast<std::uint32_t>(r);
    }
  }

  // m_chunk_run[c * runs + r]: the points of chunk c in run r. On one
  // thread, each point's bucket too, found once for both passes. Each chunk
  // counts in its own array, as the slices above, and stores its counts once.
  void count_by_run() {
    m_point_bucket.resize(m_one_run ? m_count : 0);
    m_chunk_run.assign(m_chunks * m_runs, 0);
    platform::Run_Portions_On_Threads(m_parts, m_chunks, [&](std::size_t c) {
      const auto [first, last] = chunk_range(c);
      std::vector<std::int32_t> in_run(m_runs, 0);
      for (std::size_t i = first; i < last; ++i) {
        if (!usable(i)) {
          if (m_one_run) m_point_bucket[i] = left_out;
          continue;
        }
        if (m_one_run)
          m_point_bucket[i] = static_cast<std::uint32_t>(row_and_bucket(i).second);
        else
          ++in_run[bucket_and_run(i).second];
      }
      if (m_one_run) in_run[0] = static_cast<std::int32_t>(m_slices[c].valid);
      std::copy(in_run.begin(), in_run.end(), m_chunk_run.begin() + static_cast<std::ptrdiff_t>(c * m_runs));
    });
  }

  // Run r's points, chunk after chunk, take run_start[r] .. run_start[r + 1]
  // of the sorted points; m_chunk_run then holds the place of each chunk's
  // first point of each run in the run's stretch.
  void find_run_starts() {
    m_run_start.assign(m_runs + 1, 0);
    for (std::size_t r = 0; r < m_runs; ++r) {
      std::int32_t place = m_run_start[r];
      for (std::size_t c = 0; c < m_chunks; ++c) {
        const std::int32_t n = m_chunk_run[c * m_runs + r];
        m_chunk_run[c * m_runs + r] = place;
        place += n;
      }
      m_run_start[r + 1] = place;
    }
  }

  // On several threads each thread places a run's stretch through a buffer
  // of its own (placing within the stretch itself would be a chain of
  // swaps, each waiting for the entry before it). The buffers lie behind
  // the sorted points, in the same block: that block is rounded up to whole
  // huge pages, so the buffers often take room already paid for, where
  // blocks of their own would be fresh pages, each faulted in on its own.
  void make_room_to_sort() {
    for (std::size_t r = 0; r < m_runs; ++r)
      m_longest_run = std::max(m_longest_run, static_cast<std::size_t>(m_run_start[r + 1] - m_run_start[r]));
    m_buffers = m_one_run ? 0 : std::min(m_runs, static_cast<std::size_t>(m_parts));
    m_sorted.resize(m_valid_count + m_buffers * m_longest_run);
  }

  // On several threads: each chunk copies its points into the stretches of
  // their runs.
  void copy_into_runs() {
    const double *const xs = m_x.data(), *const ys = m_y.data(), *const zs = m_z.data();
    platform::Run_Portions_On_Threads(m_parts, m_chunks, [&](std::size_t c) {
      const auto [first, last] = chunk_range(c);
      const auto row = m_chunk_run.begin() + static_cast<std::ptrdiff_t>(c * m_runs);
      std::vector<std::int32_t> next(row, row + static_cast<std::ptrdiff_t>(m_runs));
      TEntry* const placed = m_sorted.data();
      for (std::size_t i = first; i < last; ++i) {
        if (!usable(i)) continue;
        const auto [b, r] = bucket_and_run(i);
        placed[next[r]++] = {xs[i], ys[i], zs[i], static_cast<std::int32_t>(i), static_cast<std::uint32_t>(b)};
      }
    });
  }

  // Run r's stretch in bucket order, each bucket's positions sorted, and
  // repeated positions merged.
  void sort_run(std::size_t r) {
    const std::size_t first_bucket = m_run_first_bucket[r], last_bucket = m_run_first_bucket[r + 1];
    const std::int32_t start = m_run_start[r], run_end = m_run_start[r + 1];
    TEntry* const placed = m_sorted.data();
    auto& ranges = m_buckets.m_ranges;
    // Each bucket's count, then its next free place while its points are
    // placed, in an array of the run's own that stays in the cache.
    std::vector<std::int32_t> next(last_bucket - first_bucket, 0);
    if (m_one_run) {
      for (std::size_t i = 0; i < m_count; ++i)
        if (m_point_bucket[i] != left_out) ++next[m_point_bucket[i]];
    } else {
      for (std::int32_t k = start; k < run_end; ++k) ++next[placed[k].bucket - first_bucket];
    }
    std::int32_t place = start;
    for (std::size_t b = first_bucket; b < last_bucket; ++b) {
      const std::int32_t n = next[b - first_bucket];
      ranges[b].first = place;
      next[b - first_bucket] = place;
      place += n;
    }
    if (m_one_run) {
      const double *const xs = m_x.data(), *const ys = m_y.data(), *const zs = m_z.data();
      for (std::size_t i = 0; i < m_count; ++i)
        if (m_point_bucket[i] != left_out)
          placed[next[m_point_bucket[i]]++] = {xs[i], ys[i], zs[i], static_cast<std::int32_t>(i), m_point_bucket[i]};
    }
    // On several threads the stretch is placed in bucket order through a
    // buffer, and the merging below reads the buffer and writes the stretch.
    // No more runs are placed at once than there are threads, hence buffers.
    std::size_t buffer = 0;
    TEntry* by_bucket = placed;
    if (!m_one_run) {
      {
        const std::lock_guard hold(m_scratch_lock);
        buffer = m_spare.back();
        m_spare.pop_back();
      }
      by_bucket = placed + m_valid_count + buffer * m_longest_run - start;
      for (std::int32_t k = start; k < run_end; ++k) by_bucket[next[placed[k].bucket - first_bucket]++] = placed[k];
    }
    for (std::size_t b = first_bucket; b < last_bucket; ++b) ranges[b].last = next[b - first_bucket];
    // Repeated positions become one, their values averaged in the given
    // order. The run's repeats are merged into its stretch, where they stay:
    // a run's positions may end before the next run's begin.
    std::int32_t out = start;
    for (std::size_t b = first_bucket; b < last_bucket; ++b) {
      const std::int32_t bucket_first = out;
      merge_bucket(by_bucket + ranges[b].first, by_bucket + ranges[b].last, out);
      ranges[b] = {bucket_first, out};
    }
    m_kept[r] = out - start;
    if (!m_one_run) {
      const std::lock_guard hold(m_scratch_lock);
      m_spare.push_back(buffer);
    }
  }

  // One bucket's entries [first, last) sorted, and its distinct positions
  // written from `out` on.
  void merge_bucket(TEntry* const first, TEntry* const last, std::int32_t& out) {
    // By position, then by the given order; no two entries are equal,
    // so any sort gives this one order. Buckets hold about two points:
    // an insertion sort handles those without std::sort's set-up.
    auto before = [](const TEntry& p, const TEntry& q) {
      if (p.x != q.x) return p.x < q.x;
      if (p.y != q.y) return p.y < q.y;
      return p.index < q.index;
    };
    if (last - first > 16) {
      std::sort(first, last, before);
    } else {
      for (auto at = first + 1; at < last; ++at) {
        const TEntry entry = *at;
        auto to = at;
        for (; to != first && before(entry, *(to - 1)); --to) *to = *(to - 1);
        *to = entry;
      }
    }
    // Values only, as the quadtree averages them: a null or NaN at a
    // position takes no part, and a position of nulls alone keeps its first.
    for (auto run = first; run != last;) {
      double sum = 0;
      std::int32_t n = 0;
      auto end = run;
      for (; end != last && end->x == run->x && end->y == run->y; ++end)
        if (Counts_As_Value(end->z)) {
          sum += end->z;
          ++n;
        }
      const bool single = end == run + 1;
      const double z = single || n == 0 ? run->z : sum / n;
      m_sorted[static_cast<std::size_t>(out++)] = {run->x, run->y, z, run->index, run->bucket};
      run = end;
    }
  }

  TNearest_Buckets& m_buckets;
  const TXYRect& m_bounds;
  const std::span<const double> m_x, m_y, m_z;
  const std::size_t m_count;
  const std::int32_t m_parts;
  const std::size_t m_chunks;
  std::vector<TSlice> m_slices;
  TSlice m_extent;
  std::size_t m_valid_count = 0;
  TGrid m_grid;
  std::size_t m_bucket_count = 0;
  std::size_t m_runs = 1;
  bool m_one_run = true;
  std::vector<std::size_t> m_run_first_bucket;
  std::vector<std::uint32_t> m_row_run;
  std::vector<std::uint32_t, platform::TUninitialised_Allocator<std::uint32_t>> m_point_bucket;
  std::vector<std::int32_t> m_chunk_run;
  std::vector<std::int32_t> m_run_start;
  std::size_t m_longest_run = 0, m_buffers = 0;
  std::vector<TEntry, platform::TUninitialised_Allocator<TEntry>> m_sorted;
  std::vector<std::int32_t> m_kept;
  std::vector<std::size_t> m_spare;
  std::mutex m_scratch_lock;
};

TNearest_Buckets::TNearest_Buckets(const TXYRect& Bounds, std::span<const double> x, std::span<const double> y,
                                   std::span<const double> z, std::int32_t threads) {
  TBuild build(*this, Bounds, x, y, z, threads);
  if (!build.lay_out()) return;
  build.sort_by_bucket();
  m_per_cell = 1 / m_cell;
}

bool TNearest_Buckets::nearest_in_block(double px, double py, TXYNode& found) const {
  // With about two positions per bucket the nearest is almost always
  // settled once the query's bucket and the ring around it are scanned, so
  // those nine buckets are read at once, bucket run after bucket run (runs
  // of neighbouring buckets need not touch). Scanning the ring even where the query's
  // own bucket alone would settle changes nothing: a position beyond a
  // settled distance can neither be nearer nor tie. Anything else (edges,
  // ties, a nearest beyond the ring) goes the general way.
  const double fc = std::floor((px - m_x_min) / m_cell), fr = std::floor((py - m_y_min) / m_cell);
  if (!(fc >= 1 && fr >= 1 && fc <= m_columns - 2 && fr <= m_rows - 2)) return false;
  const auto qc = static_cast<std::int32_t>(fc), qr = static_cast<std::int32_t>(fr);
  const auto columns = static_cast<std::size_t>(m_columns);
  const TPosition* const points = m_points.data();
  std::int32_t first[9], last[9];
  for (std::int32_t row = 0; row < 3; ++row) {
    const std::size_t b = static_cast<std::size_t>(qr - 1 + row) * columns + static_cast<std::size_t>(qc - 1);
    for (std::int32_t c = 0; c < 3; ++c) {
      first[3 * row + c] = m_ranges[b + static_cast<std::size_t>(c)].first;
      last[3 * row + c] = m_ranges[b + static_cast<std::size_t>(c)].last;
    }
  }
  // The nearest and the second nearest square, kept without branches: a
  // second one clearly larger rules out a tie without taking roots.
  double best_squared = std::numeric_limits<double>::infinity(), second_squared = best_squared;
  std::int32_t best = -1;
  for (std::int32_t run = 0; run < 9; ++run)
    for (std::int32_t k = first[run]; k < last[run]; ++k) {
      // As the tree computes it: position minus query.
      const double dx = points[k].x - px, dy = points[k].y - py;
      const double squared = dx * dx + dy * dy;
      const double larger = best_squared < squared ? squared : best_squared;
      second_squared = larger < second_squared ? larger : second_squared;
      best = squared < best_squared ? k : best;
      best_squared = squared < best_squared ? squared : best_squared;
    }
  if (best < 0) return false;
  const double best_distance = std::sqrt(best_squared);
  // The distance within which every position has been scanned, as the ring
  // walk computes it after its first ring.
  const double margin = m_cell * 1E-9;
  if (!block_covers_all(qc, qr, 1) && !(block_gap(px, py, qc, qr, 1) - margin > best_distance)) return false;
  // Squares a little larger than the best may still round to the same
  // distance: two positions at the best distance are a tie.
  const double near_enough = best_squared * (1 + 1E-12);
  if (!(second_squared > near_enough)) {
    std::int32_t at_best = 0;
    for (std::int32_t run = 0; run < 9; ++run)
      for (std::int32_t k = first[run]; k < last[run]; ++k) {
        const double dx = points[k].x - px, dy = points[k].y - py;
        const double squared = dx * dx + dy * dy;
        if (squared <= near_enough && std::sqrt(squared) == best_distance && ++at_best > 1) return false;
      }
  }
  const TPosition& at = points[best];
  found = {{at.x, at.y}, best_distance, at.z};
  return true;
}

bool TNearest_Buckets::query_bucket(double px, double py, std::int32_t& qc, std::int32_t& qr) const {
  const double fc = std::floor((px - m_x_min) / m_cell), fr = std::floor((py - m_y_min) / m_cell);
  if (!std::isfinite(fc) || !std::isfinite(fr)) return false;
  // Far outside the buckets: leave it to the tree.
  const double reach = max_rings_nearest_buckets;
  if (fc < -reach || fr < -reach || fc > m_columns + reach || fr > m_rows + reach) return false;
  qc = static_cast<std::int32_t>(fc);
  qr = static_cast<std::int32_t>(fr);
  return true;
}

bool TNearest_Buckets::block_covers_all(std::int32_t qc, std::int32_t qr, std::int32_t ring) const {
  return qc - ring <= 0 && qr - ring <= 0 && qc + ring >= m_columns - 1 && qr + ring >= m_rows - 1;
}

double TNearest_Buckets::block_gap(double px, double py, std::int32_t qc, std::int32_t qr, std::int32_t ring) const {
  // Sides of the block past the last bucket hide nothing.
  double gap = std::numeric_limits<double>::infinity();
  if (qc - ring > 0) gap = std::min(gap, px - (m_x_min + (qc - ring) * m_cell));
  if (qc + ring < m_columns - 1) gap = std::min(gap, m_x_min + (qc + ring + 1) * m_cell - px);
  if (qr - ring > 0) gap = std::min(gap, py - (m_y_min + (qr - ring) * m_cell));
  if (qr + ring < m_rows - 1) gap = std::min(gap, m_y_min + (qr + ring + 1) * m_cell - py);
  return gap;
}

// The positions of neighbouring buckets of a row follow each other, so a
// row is one run of positions (checked: a build on threads may leave unused
// places between its parts). One loop over the run costs less than a short
// loop per bucket, whose end the processor cannot foresee. The order in
// which positions are met does not change an answer: equal distances make
// it undecided in any order.
template <typename Scan>
void TNearest_Buckets::scan_row(std::int32_t first_column, std::int32_t last_column, std::int32_t r, Scan scan) const {
  if (r < 0 || r >= m_rows) return;
  first_column = std::max(first_column, 0);
  last_column = std::min(last_column, m_columns - 1);
  if (first_column > last_column) return;
  const TRange* const row = m_ranges.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(m_columns);
  bool joined = true;
  if (m_row_joined[static_cast<std::size_t>(r)] == 0)
    for (std::int32_t c = first_column; c < last_column; ++c) joined = joined && row[c].last == row[c + 1].first;
  if (!joined) {
    for (std::int32_t c = first_column; c <= last_column; ++c) scan(row[c].first, row[c].last);
    return;
  }
  scan(row[first_column].first, row[last_column].last);
}

template <typename Scan, typename Settled>
bool TNearest_Buckets::walk_rings(double px, double py, Scan scan, Settled settled) const {
  std::int32_t qc = 0, qr = 0;
  if (!query_bucket(px, py, qc, qr)) return false;
  // The margin covers rounding in the bucket a position was put in.
  const double margin = m_cell * 1E-9;
  // The query's bucket and the first ring are read as one block of three
  // rows: a look-up is hardly ever settled by its own bucket alone, and
  // settling later changes no answer, since nothing beyond a settled
  // distance can be nearer or tie.
  for (std::int32_t ring = 1; ring <= max_rings_nearest_buckets; ++ring) {
    if (ring == 1) {
      for (std::int32_t r = qr - 1; r <= qr + 1; ++r) scan_row(qc - 1, qc + 1, r, scan);
    } else {
      scan_row(qc - ring, qc + ring, qr - ring, scan);
      scan_row(qc - ring, qc + ring, qr + ring, scan);
      for (std::int32_t r = qr - ring + 1; r <= qr + ring - 1; ++r) {
        scan_row(qc - ring, qc - ring, r, scan);
        scan_row(qc + ring, qc + ring, r, scan);
      }
    }
    // Every bucket not yet scanned lies beyond the block of rings scanned.
    if (block_covers_all(qc, qr, ring)) return true;
    if (settled(block_gap(px, py, qc, qr, ring) - margin)) return true;
  }
  return false;
}

TNearest_Buckets::TAnswer TNearest_Buckets::Nearest(double px, double py, TXYNode& found) const {
  if (m_positions == 0) return TAnswer::Empty;
  if (nearest_in_block(px, py, found)) return TAnswer::Found;
  double best_distance = std::numeric_limits<double>::infinity(), best_squared = best_distance;
  std::int32_t best = -1;
  bool tie = false;
  auto scan = [&](std::int32_t k) {
    const auto i = static_cast<std::size_t>(k);
    // As the tree computes it: position minus query.
    const TPosition& at = m_points[i];
    const double dx = at.x - px, dy = at.y - py;
    const double squared = dx * dx + dy * dy;
    // Squares a little larger than the best may still round to the same
    // distance: those are ties, not losers.
    if (squared > best_squared * (1 + 1E-12)) return;
    const double distance = std::sqrt(squared);
    if (distance < best_distance) {
      best_distance = distance;
      best_squared = squared;
      best = k;
      tie = false;
    } else if (distance == best_distance) {
      tie = true;
    }
  };
  auto scan_run = [&](std::int32_t first, std::int32_t last) {
    for (std::int32_t k = first; k < last; ++k) scan(k);
  };
  const bool settled = walk_rings(px, py, scan_run, [&](double gap) { return best >= 0 && gap > best_distance; });
  if (!settled || best < 0 || tie) return TAnswer::Undecided;
  const auto i = static_cast<std::size_t>(best);
  found = {{m_points[i].x, m_points[i].y}, best_distance, m_points[i].z};
  return TAnswer::Found;
}

TNearest_Buckets::TAnswer TNearest_Buckets::Nearest_K(double px, double py, std::int32_t k, TXYNodeArray& found) const {
  return nearest_k_by_rings(px, py, k, found, nullptr);
}

TNearest_Buckets::TAnswer TNearest_Buckets::Nearest_K(double px, double py, std::int32_t k, TXYNodeArray& found,
                                                      TTrail& trail) const {
  TAnswer answer = TAnswer::Undecided;
  if (m_positions > 0 && k >= 1 && k <= most_nearest_k && trail.m_owner == this && trail.m_count == k + 1 &&
      nearest_k_from_trail(px, py, k, found, trail, answer))
    return answer;
  return nearest_k_by_rings(px, py, k, found, &trail);
}

namespace {
// The `keep` smallest squares of squares[0, count), nearest first, with
// their places, into nearest[0, keep) (both arrays one longer). Each
// candidate's place in the order is counted (the candidates with a smaller
// square, and those gathered before it with an equal one) and it is
// written there: no branch on the data, where an insertion sort of the
// twenty or so candidates of a look-up mispredicts at almost every entry.
// The counting runs four squares at a time; squares[count, count + 3) must
// be there to be read, and are set to infinity here. Equal squares keep
// their gathering order; they are equal distances, which leave the answer
// undecided wherever their order would matter.
void rank_nearest(double* squares, const std::int32_t* places, std::int32_t count, std::int32_t keep, double* nearest,
                  std::int32_t* nearest_places) {
  // Pairs, the width every x86-64 processor compares at once.
  using TPair = double __attribute__((vector_size(16)));
  using TPair_Counts = std::int64_t __attribute__((vector_size(16)));
  const double beyond = std::numeric_limits<double>::infinity();
  std::fill(squares + count, squares + count + 3, beyond);
  const std::int32_t fours = (count + 3) / 4;
  // Counted by smaller squares alone first: candidates of equal squares
  // then share a place, and a place before the spare one is left empty.
  std::fill(nearest_places, nearest_places + keep, -1);
  for (std::int32_t i = 0; i < count; ++i) {
    const double square = squares[i];
    const TPair against = {square, square};
    TPair_Counts below = {0, 0};
    for (std::int32_t f = 0; f < fours; ++f) {
      TPair low, high;
      std::memcpy(&low, squares + 4 * f, sizeof low);
      std::memcpy(&high, squares + 4 * f + 2, sizeof high);
      // A true comparison is all ones, minus one as a number.
      below -= (low < against) + (high < against);
    }
    // Those past the kept ones all land in the last, spare place.
    const auto rank = static_cast<std::int32_t>(std::min<std::int64_t>(below[0] + below[1], keep));
    nearest[rank] = square;
    nearest_places[rank] = places[i];
  }
  if (std::find(nearest_places, nearest_places + keep, -1) == nearest_places + keep) return;
  // Equal squares among the kept (rare): counted again with the gathering
  // order between them.
  for (std::int32_t i = 0; i < count; ++i) {
    const double square = squares[i];
    std::int32_t rank = 0;
    for (std::int32_t j = 0; j < count; ++j) rank += squares[j] < square || (squares[j] == square && j < i) ? 1 : 0;
    rank = std::min(rank, keep);
    nearest[rank] = square;
    nearest_places[rank] = places[i];
  }
}

// Keeps the `keep` smallest squares of squares[0, count) with their places
// (in no particular order) and returns how many are kept.
std::int32_t keep_nearest(double* squares, std::int32_t* places, std::int32_t count, std::int32_t keep) {
  double nearest[most_nearest_k + 2];
  std::int32_t nearest_places[most_nearest_k + 2];
  rank_nearest(squares, places, count, keep, nearest, nearest_places);
  std::copy(nearest, nearest + keep, squares);
  std::copy(nearest_places, nearest_places + keep, places);
  return keep;
}

// The answer from the k + 1 nearest squares (fewer when fewer positions are
// held), nearest first: undecided where two neighbouring distances are
// equal, as the tree's search order would then choose.
TNearest_Buckets::TAnswer answer_from_nearest(const double* squares, std::int32_t held, double* distances) {
  for (std::int32_t m = 0; m < held; ++m) {
    // A sum of squares is never negative: the root needs no error check.
    if (!(squares[m] >= 0)) __builtin_unreachable();
    distances[m] = std::sqrt(squares[m]);
  }
  for (std::int32_t m = 1; m < held; ++m)
    if (distances[m] == distances[m - 1]) return TNearest_Buckets::TAnswer::Undecided;
  return TNearest_Buckets::TAnswer::Found;
}
}  // namespace

TNearest_Buckets::TAnswer TNearest_Buckets::nearest_k_by_rings(double px, double py, std::int32_t k,
                                                               TXYNodeArray& found, TTrail* trail) const {
  found.clear();
  if (m_positions == 0 || k < 1) return TAnswer::Empty;
  if (k > most_nearest_k) return TAnswer::Undecided;
  // The k nearest so far and one more, by squared distance: the extra one
  // shows a tie at the k-th place. Only squares and places are moved while
  // the list fills; the roots are taken once, for the positions kept.
  //
  // Ordering by squares keeps the answer of an ordering by distances: the
  // root never reverses an order, so both lists hold the same k + 1 smallest
  // distances at every step. Where those distances all differ, each position
  // of the first k is the only one at its distance, so both lists name the
  // same positions; where two are equal, both lists see the tie.
  const std::int32_t keep = k + 1;
  double squares[most_nearest_k + 1];
  std::int32_t places[most_nearest_k + 1];
  std::int32_t held = 0;
  const TPosition* const points = m_points.data();
  // A run of positions at a time, with the query, the count held and the
  // largest square held kept in registers: the loop is where a look-up
  // spends its time, and through the captured references the compiler
  // would read them from memory for every position.
  auto scan = [&, qx = px, qy = py](std::int32_t first, std::int32_t last) {
    std::int32_t n = held;
    double largest = n == keep ? squares[keep - 1] : 0;
    for (std::int32_t j = first; j < last; ++j) {
      // As the tree computes it: position minus query.
      const double dx = points[j].x - qx, dy = points[j].y - qy;
      const double squared = dx * dx + dy * dy;
      // An equal square comes after those held, so it would land past the end.
      if (n == keep && !(squared < largest)) continue;
      std::int32_t position = std::min(n, keep - 1);
      while (position > 0 && squares[position - 1] > squared) {
        squares[position] = squares[position - 1];
        places[position] = places[position - 1];
        --position;
      }
      squares[position] = squared;
      places[position] = j;
      n = std::min(n + 1, keep);
      if (n == keep) largest = squares[keep - 1];
    }
    held = n;
  };
  const bool settled =
      walk_rings(px, py, scan, [&](double gap) { return held >= k && gap > std::sqrt(squares[k - 1]); });
  // Any k + 1 positions bound the next query's (k+1)-th distance, settled
  // here or not.
  static_assert(sizeof(TTrail::m_places) / sizeof(std::int32_t) >= most_nearest_k + 1);
  if (trail != nullptr) {
    trail->m_owner = this;
    trail->m_count = held;
    std::copy(places, places + held, trail->m_places);
  }
  if (!settled) return TAnswer::Undecided;
  double distances[most_nearest_k + 1];
  if (answer_from_nearest(squares, held, distances) != TAnswer::Found) return TAnswer::Undecided;
  const std::int32_t count = std::min(held, k);
  found.resize(static_cast<std::size_t>(count));
  for (std::int32_t m = 0; m < count; ++m) {
    const TPosition& at = points[places[m]];
    found[static_cast<std::size_t>(m)] = {{at.x, at.y}, distances[m], at.z};
  }
  return TAnswer::Found;
}

// The ring walk's answer without the walk. The trail's k + 1 positions lie
// within the largest of their squares, `bound`, from the query, so the
// query's k + 1 nearest do too: every position beyond is set aside, and a
// bucket row is read only over the columns the circle of that radius
// crosses. The positions within are the k + 1 nearest, in the order of the
// walk's list.
//
// The circle spans at most trail_reach_buckets buckets, and the query lies
// that close to a position, well inside the reach of the walk. The walk
// settles once the gap to the inner sides of its block of rings exceeds the
// k-th distance met, and the gap of its last ring is twelve buckets or more,
// so it settles with the same k nearest, at the latest there. Its list's
// last entry may be one met before the true (k+1)-th, which then lies
// beyond the gap; either is farther than the k-th, so both lists see a tie
// at the k-th place or neither does.
static_assert(trail_reach_buckets + 1 < max_rings_nearest_buckets);
bool TNearest_Buckets::nearest_k_from_trail(double px, double py, std::int32_t k, TXYNodeArray& found, TTrail& trail,
                                            TAnswer& answer) const {
  const TPosition* const points = m_points.data();
  const std::int32_t keep = k + 1;
  double bound = 0;
  for (std::int32_t m = 0; m < keep; ++m) {
    const TPosition& at = points[trail.m_places[m]];
    // As the tree computes it: position minus query.
    const double dx = at.x - px, dy = at.y - py;
    bound = std::max(bound, dx * dx + dy * dy);
  }
  // A trail left far away (the start of the next row of nodes) bounds too
  // large a circle: the rings are then cheaper. A query not finite goes
  // there too, and the walk gives it up.
  const double radius = std::sqrt(bound);
  if (!(radius <= trail_reach_buckets * m_cell)) return false;

  // The circle, widened by a margin far above the rounding of a
  // position's bucket and of the roots below, so that no bucket holding a
  // position within the bound is passed over.
  const double edge = m_cell * 1E-6;
  const double reach = radius * (1 + 1E-9) + edge;
  // A bucket's column or row as the building finds it, clamped to the
  // buckets (the product differs from the building's quotient by far less
  // than the margin); clamped first, the truncation is the floor (a call of
  // its own without the newer instructions).
  auto bucket_of = [&](double at, double origin, std::int32_t count) {
    const double f = (at - origin) * m_per_cell;
    return static_cast<std::int32_t>(std::min(f < 0 ? 0.0 : f, static_cast<double>(count - 1)));
  };
  const std::int32_t first_row = bucket_of(py - reach, m_y_min, m_rows),
                     last_row = bucket_of(py + reach, m_y_min, m_rows);

  // Candidates within the bound, gathered without branches: each position's
  // square and place is written, and the count moves on only for those
  // within. Should the buffer fill (crowded points), the k + 1 smallest are
  // kept and the bound drops to the largest of them.
  constexpr std::int32_t room = 256;
  // Three more for the counting in rank_nearest.
  double squares[room + 3];
  std::int32_t places[room];
  std::int32_t n = 0;
  auto gather = [&, qx = px, qy = py](std::int32_t first, std::int32_t last) {
    while (first < last) {
      if (n > room - (most_nearest_k + 1)) {
        n = keep_nearest(squares, places, n, keep);
        bound = *std::max_element(squares, squares + n);
      }
      const std::int32_t stop = std::min(last, first + (room - n));
      std::int32_t count = n;
      const double within = bound;
      for (std::int32_t j = first; j < stop; ++j) {
        // As the tree computes it: position minus query.
        const double dx = points[j].x - qx, dy = points[j].y - qy;
        const double squared = dx * dx + dy * dy;
        squares[count] = squared;
        places[count] = j;
        count += squared <= within ? 1 : 0;
      }
      n = count;
      first = stop;
    }
  };
  for (std::int32_t r = first_row; r <= last_row; ++r) {
    // The row's band; the outer rows reach on without end, as their
    // buckets take whatever lies past the last bucket's side.
    const double low = r == 0 ? -std::numeric_limits<double>::infinity() : m_y_min + r * m_cell;
    const double high = r == m_rows - 1 ? std::numeric_limits<double>::infinity() : m_y_min + (r + 1) * m_cell;
    const double across = std::max(0.0, std::max(low - py, py - high) - edge);
    if (across > reach) continue;
    const double half = std::sqrt(reach * reach - across * across) + edge;
    scan_row(bucket_of(px - half, m_x_min, m_columns), bucket_of(px + half, m_x_min, m_columns), r, gather);
  }
  // The trail's own positions are within the bound: fewer means a bucket
  // was passed over, and the rings answer instead.
  if (n < keep) return false;
  double nearest[most_nearest_k + 2];
  std::int32_t nearest_places[most_nearest_k + 2];
  rank_nearest(squares, places, n, keep, nearest, nearest_places);
  std::copy(nearest_places, nearest_places + keep, trail.m_places);
  trail.m_count = keep;

  found.clear();
  double distances[most_nearest_k + 1];
  answer = answer_from_nearest(nearest, keep, distances);
  if (answer != TAnswer::Found) return true;
  found.resize(static_cast<std::size_t>(k));
  for (std::int32_t m = 0; m < k; ++m) {
    const TPosition& at = points[trail.m_places[m]];
    found[static_cast<std::size_t>(m)] = {{at.x, at.y}, distances[m], at.z};
  }
  return true;
}
