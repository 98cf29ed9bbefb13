#include "modeling/search/nearest_buckets_3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "modeling/block/q3d_tree.h"
#include "core/records.h"

namespace {
// Shells of buckets looked at before the look-up is left to the tree: a
// sample this far away means sparse or clustered samples, where the tree is
// the better tool.
constexpr std::int32_t max_shells_buckets_3d = 8;
}  // namespace

TNearest_Buckets_3D::TNearest_Buckets_3D(std::span<const xyzg_type> samples) {
  const std::size_t count = samples.size();
  if (count == 0) {
    m_usable = true;
    return;
  }
  double x_min = std::numeric_limits<double>::infinity(), x_max = -x_min;
  double y_min = x_min, y_max = -x_min, z_min = x_min, z_max = -x_min;
  for (const xyzg_type& e : samples) {
    // A coordinate that is not finite has no bucket: every look-up is then
    // left to the tree.
    if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(e.z)) return;
    x_min = std::min(x_min, e.x);
    x_max = std::max(x_max, e.x);
    y_min = std::min(y_min, e.y);
    y_max = std::max(y_max, e.y);
    z_min = std::min(z_min, e.z);
    z_max = std::max(z_max, e.z);
  }
  // The tree's locations: the samples of one x, y, in z order and, at one
  // depth, in the order given (the tree sorts each location's samples, met
  // in that order, by a stable sort on z).
  std::vector<std::int32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::int32_t>(i);
  std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    const xyzg_type &p = samples[static_cast<std::size_t>(a)], &q = samples[static_cast<std::size_t>(b)];
    if (p.x != q.x) return p.x < q.x;
    if (p.y != q.y) return p.y < q.y;
    if (p.z != q.z) return p.z < q.z;
    return a < b;
  });
  std::vector<std::int32_t> location_first(count), location_count(count);
  std::vector<std::size_t> locations;  // the first sample of each location
  m_depths.resize(count);
  for (std::size_t i = 0; i < count;) {
    const xyzg_type& p = samples[static_cast<std::size_t>(order[i])];
    std::size_t j = i + 1;
    while (j < count && samples[static_cast<std::size_t>(order[j])].x == p.x &&
           samples[static_cast<std::size_t>(order[j])].y == p.y)
      ++j;
    for (std::size_t m = i; m < j; ++m) {
      m_depths[m] = samples[static_cast<std::size_t>(order[m])].z;
      location_first[m] = static_cast<std::int32_t>(i);
      location_count[m] = static_cast<std::int32_t>(j - i);
    }
    locations.push_back(i);
    i = j;
  }
  // The tree stops splitting at a depth where distinct locations closer
  // than about 2^-48 of the extent share a leaf, and so their per-location
  // limit. Where any two locations come that close (with room to spare),
  // or where too many lie within that reach in x to check them all cheaply,
  // the buckets leave every look-up to the tree.
  {
    const double near_x = (x_max - x_min) * 0x1p-44, near_y = (y_max - y_min) * 0x1p-44;
    auto at = [&](std::size_t t) -> const xyzg_type& {
      return samples[static_cast<std::size_t>(order[locations[t]])];
    };
    std::size_t budget = 4 * locations.size() + 64;
    for (std::size_t t = 0; t < locations.size();) {
      // Locations of one x, by y: the nearest to each is the next one.
      std::size_t run_end = t + 1;
      while (run_end < locations.size() && at(run_end).x == at(t).x) {
        if (at(run_end).y - at(run_end - 1).y <= near_y) return;
        ++run_end;
      }
      // Locations of a larger x within reach: against each of this x.
      for (std::size_t u = run_end; u < locations.size() && at(u).x - at(t).x <= near_x; ++u)
        for (std::size_t m = t; m < run_end; ++m)
          if (budget-- == 0 || std::fabs(at(u).y - at(m).y) <= near_y) return;
      t = run_end;
    }
  }

  // About two samples per bucket; samples spread over a plane or along a
  // line get buckets over the plane or the line rather than many empty ones.
  const double target = std::max(1.0, static_cast<double>(count) / 2);
  const double w = x_max - x_min, h = y_max - y_min, d = z_max - z_min;
  double cell = std::max({std::cbrt(w * h * d / target), std::sqrt(std::max({w * h, w * d, h * d}) / target),
                          std::max({w, h, d}) / target});
  if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
  m_x_min = x_min;
  m_y_min = y_min;
  m_z_min = z_min;
  m_cell = cell;
  m_columns = static_cast<std::int32_t>(std::min(w / cell, target)) + 1;
  m_rows = static_cast<std::int32_t>(std::min(h / cell, target)) + 1;
  m_levels = static_cast<std::int32_t>(std::min(d / cell, target)) + 1;
  const std::size_t buckets =
      static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_levels);

  // Sample m of the location order goes to its bucket; within a bucket the
  // samples keep that order.
  std::vector<std::uint32_t> bucket(count);
  m_start.assign(buckets + 1, 0);
  for (std::size_t m = 0; m < count; ++m) {
    const xyzg_type& e = samples[static_cast<std::size_t>(order[m])];
    const auto c = std::min(m_columns - 1, static_cast<std::int32_t>((e.x - x_min) / cell));
    const auto r = std::min(m_rows - 1, static_cast<std::int32_t>((e.y - y_min) / cell));
    const auto l = std::min(m_levels - 1, static_cast<std::int32_t>((e.z - z_min) / cell));
    bucket[m] = static_cast<std::uint32_t>((static_cast<std::size_t>(l) * static_cast<std::size_t>(m_rows) +
                                            static_cast<std::size_t>(r)) *
                                               static_cast<std::size_t>(m_columns) +
                                           static_cast<std::size_t>(c));
    ++m_start[bucket[m] + 1];
  }
  for (std::size_t b = 0; b < buckets; ++b) m_start[b + 1] += m_start[b];
  std::vector<std::int32_t> next(m_start.begin(), m_start.end() - 1);
  m_x.resize(count);
  m_y.resize(count);
  m_z.resize(count);
  m_g.resize(count);
  m_place.resize(count);
  m_location_first.resize(count);
  m_location_count.resize(count);
  for (std::size_t m = 0; m < count; ++m) {
    const auto at = static_cast<std::size_t>(next[bucket[m]]++);
    const xyzg_type& e = samples[static_cast<std::size_t>(order[m])];
    m_x[at] = e.x;
    m_y[at] = e.y;
    m_z[at] = e.z;
    m_g[at] = e.g;
    m_location_first[at] = location_first[m];
    m_location_count[at] = location_count[m];
    m_place[at] = static_cast<std::int32_t>(m) - location_first[m];
  }
  m_usable = true;
}

TNearest_Buckets_3D::TAnswer TNearest_Buckets_3D::Nearest_K(const xyz_type& p, std::int32_t n,
                                                            std::int32_t per_location, TXYZNodeArray& found) const {
  found.clear();
  if (n < 1) return TAnswer::Found;
  constexpr std::int32_t most = 63;
  if (n > most || !m_usable) return TAnswer::Undecided;
  if (m_x.empty()) return TAnswer::Found;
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
      const std::int32_t k = TQ3DTree::DepthSearch(m_depths.data() + m_location_first[i], 0, samples - 1, p.Z);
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
