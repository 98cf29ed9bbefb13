#include "modeling/search/nearest_buckets.h"

#include <algorithm>
#include <atomic>
#include <cmath>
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
}  // namespace

TNearest_Buckets::TNearest_Buckets(const TXYRect& Bounds, std::span<const double> x, std::span<const double> y,
                                   std::span<const double> z, std::int32_t threads) {
  const std::size_t count = std::min({x.size(), y.size(), z.size()});
  // The work below runs over chunks of points or runs of buckets, dealt to
  // the threads as they ask, and whatever a chunk or run produces is joined
  // in order, so the buckets hold the same positions in the same order
  // whatever the number of threads. Some sixteen thousand points per
  // thread at least: below that a thread costs more than it saves (with
  // fifty thousand, a set of 100,000 points was sorted on two threads).
  const auto parts = static_cast<std::int32_t>(
      std::clamp<std::size_t>(count / 16384, 1, static_cast<std::size_t>(std::max(threads, 1))));
  constexpr std::size_t chunk_points = 32768;
  const std::size_t chunks = (count + chunk_points - 1) / chunk_points;
  auto chunk_range = [&](std::size_t c) {
    return std::pair<std::size_t, std::size_t>{c * chunk_points, std::min(count, (c + 1) * chunk_points)};
  };
  // The arrays below hold a few bytes per point or bucket, fresh memory that
  // would otherwise be faulted in 4 KB at a time: they take huge pages
  // (TUninitialised_Allocator), and each is written first by the thread
  // that works on its part.
  struct TSlice {
    std::size_t valid = 0;
    double x_min = std::numeric_limits<double>::infinity(), x_max = -x_min, y_min = x_min, y_max = -x_min;
  };
  auto usable = [&](std::size_t i) {
    return std::isfinite(x[i]) && std::isfinite(y[i]) && x[i] >= Bounds.xmin && x[i] <= Bounds.xmax &&
           y[i] >= Bounds.ymin && y[i] <= Bounds.ymax;
  };
  // Every chunk works in its own local record and stores it once at its
  // end: the chunks' records share cache lines, and stores to them at every
  // point (the compiler cannot tell them from the coordinates) would make
  // the threads fight over those lines.
  std::vector<TSlice> slices(chunks);
  platform::Run_Portions_On_Threads(parts, chunks, [&](std::size_t c) {
    TSlice slice;
    const auto [first, last] = chunk_range(c);
    for (std::size_t i = first; i < last; ++i) {
      if (!usable(i)) continue;
      ++slice.valid;
      slice.x_min = std::min(slice.x_min, x[i]);
      slice.x_max = std::max(slice.x_max, x[i]);
      slice.y_min = std::min(slice.y_min, y[i]);
      slice.y_max = std::max(slice.y_max, y[i]);
    }
    slices[c] = slice;
  });
  double x_min = std::numeric_limits<double>::infinity(), x_max = -x_min, y_min = x_min, y_max = -x_min;
  std::size_t valid_count = 0;
  for (const TSlice& slice : slices) {
    x_min = std::min(x_min, slice.x_min);
    x_max = std::max(x_max, slice.x_max);
    y_min = std::min(y_min, slice.y_min);
    y_max = std::max(y_max, slice.y_max);
    valid_count += slice.valid;
  }
  if (valid_count == 0) return;
  // About two points per bucket; a set spread along a line gets buckets
  // along the line rather than a huge number of empty ones.
  const double target = std::max(1.0, static_cast<double>(valid_count) / 2);
  const double width = x_max - x_min, height = y_max - y_min;
  double cell = std::max(std::sqrt(width * height / target), std::max(width, height) / target);
  if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
  m_x_min = x_min;
  m_y_min = y_min;
  m_cell = cell;
  m_columns = static_cast<std::int32_t>(std::min(width / cell, target)) + 1;
  m_rows = static_cast<std::int32_t>(std::min(height / cell, target)) + 1;

  // Point k's bucket row and bucket.
  auto row_and_bucket = [&](std::size_t k) {
    const auto c = std::min(m_columns - 1, static_cast<std::int32_t>((x[k] - x_min) / cell));
    const auto r = std::min(m_rows - 1, static_cast<std::int32_t>((y[k] - y_min) / cell));
    return std::pair<std::size_t, std::size_t>{
        static_cast<std::size_t>(r),
        static_cast<std::size_t>(r) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(c)};
  };
  const std::size_t buckets = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows);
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
  const std::size_t runs = parts == 1 ? 1 : static_cast<std::size_t>(parts) * 4;
  const bool one_run = runs == 1;
  std::vector<std::size_t> run_first_bucket(runs + 1);
  for (std::size_t r = 0; r <= runs; ++r) run_first_bucket[r] = buckets * r / runs;
  // The run holding each bucket row's first bucket: a point's run is then
  // found from its row with a compare or two, not a division per point.
  std::vector<std::uint32_t> row_run(static_cast<std::size_t>(m_rows));
  for (std::size_t row = 0, r = 0; row < row_run.size(); ++row) {
    const std::size_t b = row * static_cast<std::size_t>(m_columns);
    while (b >= run_first_bucket[r + 1]) ++r;
    row_run[row] = static_cast<std::uint32_t>(r);
  }
  // Point k's bucket and run.
  auto bucket_and_run = [&](std::size_t k) {
    const auto [row, b] = row_and_bucket(k);
    std::size_t r = row_run[row];
    while (b >= run_first_bucket[r + 1]) ++r;
    return std::pair<std::size_t, std::size_t>{b, r};
  };
  constexpr std::uint32_t left_out = std::numeric_limits<std::uint32_t>::max();
  // On one thread: each point's bucket, found once for both passes.
  std::vector<std::uint32_t, platform::TUninitialised_Allocator<std::uint32_t>> point_bucket(one_run ? count : 0);
  // chunk_run[c * runs + r]: the points of chunk c in run r; then the place
  // of the chunk's first point of run r in the run's stretch.
  std::vector<std::int32_t> chunk_run(chunks * runs, 0);
  // Each chunk counts in its own array, as the slices above, and stores its
  // counts once.
  platform::Run_Portions_On_Threads(parts, chunks, [&](std::size_t c) {
    const auto [first, last] = chunk_range(c);
    std::vector<std::int32_t> in_run(runs, 0);
    for (std::size_t i = first; i < last; ++i) {
      if (!usable(i)) {
        if (one_run) point_bucket[i] = left_out;
        continue;
      }
      if (one_run)
        point_bucket[i] = static_cast<std::uint32_t>(row_and_bucket(i).second);
      else
        ++in_run[bucket_and_run(i).second];
    }
    if (one_run) in_run[0] = static_cast<std::int32_t>(slices[c].valid);
    std::copy(in_run.begin(), in_run.end(), chunk_run.begin() + static_cast<std::ptrdiff_t>(c * runs));
  });
  // Run r's points, chunk after chunk, take run_start[r] .. run_start[r + 1]
  // of the sorted points.
  std::vector<std::int32_t> run_start(runs + 1, 0);
  for (std::size_t r = 0; r < runs; ++r) {
    std::int32_t place = run_start[r];
    for (std::size_t c = 0; c < chunks; ++c) {
      const std::int32_t n = chunk_run[c * runs + r];
      chunk_run[c * runs + r] = place;
      place += n;
    }
    run_start[r + 1] = place;
  }
  m_ranges.resize(buckets);
  using TEntry = TPosition;
  // On several threads each thread places a run's stretch through a buffer
  // of its own (placing within the stretch itself would be a chain of
  // swaps, each waiting for the entry before it). The buffers lie behind
  // the sorted points, in the same block: that block is rounded up to whole
  // huge pages, so the buffers often take room already paid for, where
  // blocks of their own would be fresh pages, each faulted in on its own.
  std::size_t longest_run = 0;
  for (std::size_t r = 0; r < runs; ++r)
    longest_run = std::max(longest_run, static_cast<std::size_t>(run_start[r + 1] - run_start[r]));
  const std::size_t buffers = one_run ? 0 : std::min(runs, static_cast<std::size_t>(parts));
  std::vector<TEntry, platform::TUninitialised_Allocator<TEntry>> sorted(valid_count + buffers * longest_run);
  const double *const xs = x.data(), *const ys = y.data(), *const zs = z.data();
  if (!one_run)
    platform::Run_Portions_On_Threads(parts, chunks, [&](std::size_t c) {
      const auto [first, last] = chunk_range(c);
      const auto row = chunk_run.begin() + static_cast<std::ptrdiff_t>(c * runs);
      std::vector<std::int32_t> next(row, row + static_cast<std::ptrdiff_t>(runs));
      TEntry* const placed = sorted.data();
      for (std::size_t i = first; i < last; ++i) {
        if (!usable(i)) continue;
        const auto [b, r] = bucket_and_run(i);
        placed[next[r]++] = {xs[i], ys[i], zs[i], static_cast<std::int32_t>(i), static_cast<std::uint32_t>(b)};
      }
    });
  std::vector<std::int32_t> kept(runs, 0);
  // The buffers not in use, handed on from run to run so that each is
  // fresh memory only once.
  std::vector<std::size_t> spare(buffers);
  std::iota(spare.begin(), spare.end(), std::size_t(0));
  std::mutex scratch_lock;
  platform::Run_Portions_On_Threads(parts, runs, [&](std::size_t r) {
    const std::size_t first_bucket = run_first_bucket[r], last_bucket = run_first_bucket[r + 1];
    const std::int32_t start = run_start[r], run_end = run_start[r + 1];
    TEntry* const placed = sorted.data();
    // Each bucket's count, then its next free place while its points are
    // placed, in an array of the run's own that stays in the cache.
    std::vector<std::int32_t> next(last_bucket - first_bucket, 0);
    if (one_run) {
      for (std::size_t i = 0; i < count; ++i)
        if (point_bucket[i] != left_out) ++next[point_bucket[i]];
    } else {
      for (std::int32_t k = start; k < run_end; ++k) ++next[placed[k].bucket - first_bucket];
    }
    std::int32_t place = start;
    for (std::size_t b = first_bucket; b < last_bucket; ++b) {
      const std::int32_t n = next[b - first_bucket];
      m_ranges[b].first = place;
      next[b - first_bucket] = place;
      place += n;
    }
    if (one_run) {
      for (std::size_t i = 0; i < count; ++i)
        if (point_bucket[i] != left_out)
          placed[next[point_bucket[i]]++] = {xs[i], ys[i], zs[i], static_cast<std::int32_t>(i), point_bucket[i]};
    }
    // On several threads the stretch is placed in bucket order through a
    // buffer, and the merging below reads the buffer and writes the stretch.
    // No more runs are placed at once than there are threads, hence buffers.
    std::size_t buffer = 0;
    TEntry* by_bucket = placed;
    if (!one_run) {
      {
        const std::lock_guard hold(scratch_lock);
        buffer = spare.back();
        spare.pop_back();
      }
      by_bucket = placed + valid_count + buffer * longest_run - start;
      for (std::int32_t k = start; k < run_end; ++k) by_bucket[next[placed[k].bucket - first_bucket]++] = placed[k];
    }
    for (std::size_t b = first_bucket; b < last_bucket; ++b) m_ranges[b].last = next[b - first_bucket];
    // Repeated positions become one, their values averaged in the given
    // order. The run's repeats are merged into its stretch, where they stay:
    // a run's positions may end before the next run's begin.
    std::int32_t out = start;
    for (std::size_t b = first_bucket; b < last_bucket; ++b) {
      const std::int32_t bucket_first = out;
      TEntry *const first = by_bucket + m_ranges[b].first, *const last = by_bucket + m_ranges[b].last;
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
        sorted[static_cast<std::size_t>(out++)] = {run->x, run->y, z, run->index, run->bucket};
        run = end;
      }
      m_ranges[b] = {bucket_first, out};
    }
    kept[r] = out - start;
    if (!one_run) {
      const std::lock_guard hold(scratch_lock);
      spare.push_back(buffer);
    }
  });
  sorted.resize(valid_count);
  point_bucket = {};
  m_positions = 0;
  for (const std::int32_t n : kept) m_positions += n;
  m_points = std::move(sorted);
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
  double gap = std::numeric_limits<double>::infinity();
  if (qc - 1 > 0) gap = std::min(gap, px - (m_x_min + (qc - 1) * m_cell));
  if (qc + 1 < m_columns - 1) gap = std::min(gap, m_x_min + (qc + 1 + 1) * m_cell - px);
  if (qr - 1 > 0) gap = std::min(gap, py - (m_y_min + (qr - 1) * m_cell));
  if (qr + 1 < m_rows - 1) gap = std::min(gap, m_y_min + (qr + 1 + 1) * m_cell - py);
  const bool covered = qc - 1 <= 0 && qr - 1 <= 0 && qc + 1 >= m_columns - 1 && qr + 1 >= m_rows - 1;
  if (!covered && !(gap - margin > best_distance)) return false;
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

template <typename Scan, typename Settled>
bool TNearest_Buckets::walk_rings(double px, double py, Scan scan, Settled settled) const {
  const double fc = std::floor((px - m_x_min) / m_cell), fr = std::floor((py - m_y_min) / m_cell);
  if (!std::isfinite(fc) || !std::isfinite(fr)) return false;
  // Far outside the buckets: leave it to the tree.
  const double reach = max_rings_nearest_buckets;
  if (fc < -reach || fr < -reach || fc > m_columns + reach || fr > m_rows + reach) return false;
  const auto qc = static_cast<std::int32_t>(fc), qr = static_cast<std::int32_t>(fr);
  auto scan_bucket = [&](std::int32_t c, std::int32_t r) {
    if (c < 0 || r < 0 || c >= m_columns || r >= m_rows) return;
    const std::size_t b = static_cast<std::size_t>(r) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(c);
    scan(m_ranges[b].first, m_ranges[b].last);
  };
  // A ring's top and bottom rows: the positions of neighbouring buckets of
  // a row follow each other, so a row is one run of positions (checked: a
  // build on threads may leave unused places between its parts). One loop
  // over the run costs less than a short loop per bucket, whose end the
  // processor cannot foresee. The order in which positions are met does not
  // change an answer: equal distances make it undecided in any order.
  auto scan_row = [&](std::int32_t first_column, std::int32_t last_column, std::int32_t r) {
    if (r < 0 || r >= m_rows) return;
    first_column = std::max(first_column, 0);
    last_column = std::min(last_column, m_columns - 1);
    if (first_column > last_column) return;
    const TRange* const row = m_ranges.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(m_columns);
    bool joined = true;
    for (std::int32_t c = first_column; c < last_column; ++c) joined = joined && row[c].last == row[c + 1].first;
    if (!joined) {
      for (std::int32_t c = first_column; c <= last_column; ++c) scan_bucket(c, r);
      return;
    }
    scan(row[first_column].first, row[last_column].last);
  };
  // The margin covers rounding in the bucket a position was put in.
  const double margin = m_cell * 1E-9;
  // The query's bucket and the first ring are read as one block of three
  // rows: a look-up is hardly ever settled by its own bucket alone, and
  // settling later changes no answer, since nothing beyond a settled
  // distance can be nearer or tie.
  for (std::int32_t ring = 1; ring <= max_rings_nearest_buckets; ++ring) {
    if (ring == 1) {
      for (std::int32_t r = qr - 1; r <= qr + 1; ++r) scan_row(qc - 1, qc + 1, r);
    } else {
      scan_row(qc - ring, qc + ring, qr - ring);
      scan_row(qc - ring, qc + ring, qr + ring);
      for (std::int32_t r = qr - ring + 1; r <= qr + ring - 1; ++r) {
        scan_bucket(qc - ring, r);
        scan_bucket(qc + ring, r);
      }
    }
    // Every bucket not yet scanned lies beyond the block of rings scanned;
    // sides of the block past the last bucket hide nothing.
    if (qc - ring <= 0 && qr - ring <= 0 && qc + ring >= m_columns - 1 && qr + ring >= m_rows - 1) return true;
    double gap = std::numeric_limits<double>::infinity();
    if (qc - ring > 0) gap = std::min(gap, px - (m_x_min + (qc - ring) * m_cell));
    if (qc + ring < m_columns - 1) gap = std::min(gap, m_x_min + (qc + ring + 1) * m_cell - px);
    if (qr - ring > 0) gap = std::min(gap, py - (m_y_min + (qr - ring) * m_cell));
    if (qr + ring < m_rows - 1) gap = std::min(gap, m_y_min + (qr + ring + 1) * m_cell - py);
    if (settled(gap - margin)) return true;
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
  found.clear();
  if (m_positions == 0 || k < 1) return TAnswer::Empty;
  constexpr std::int32_t most = 63;
  if (k > most) return TAnswer::Undecided;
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
  double squares[most + 1];
  std::int32_t places[most + 1];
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
  if (!settled) return TAnswer::Undecided;
  double distances[most + 1];
  for (std::int32_t m = 0; m < held; ++m) {
    // A sum of squares is never negative: the root needs no error check.
    if (!(squares[m] >= 0)) __builtin_unreachable();
    distances[m] = std::sqrt(squares[m]);
  }
  for (std::int32_t m = 1; m < held; ++m)
    if (distances[m] == distances[m - 1]) return TAnswer::Undecided;
  const std::int32_t count = std::min(held, k);
  found.resize(static_cast<std::size_t>(count));
  for (std::int32_t m = 0; m < count; ++m) {
    const TPosition& at = points[places[m]];
    found[static_cast<std::size_t>(m)] = {{at.x, at.y}, distances[m], at.z};
  }
  return TAnswer::Found;
}
