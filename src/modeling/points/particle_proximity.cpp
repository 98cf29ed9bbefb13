/*
 * Finds close neighbours through a hash of cubic cells that catches up with the growing point set
 * at the start of a question. It reads the X3, Y3 and Z3 columns of a set it merely refers to, so
 * that set must outlive it and have those columns defined.
 */
#include "modeling/points/particle_proximity.h"

#include <cmath>

#include "modeling/points/particles.h"

namespace {

// Cell numbers stay well inside the 64-bit range.
constexpr double Max_Cell = 4E18;

}  // namespace

std::size_t TParticle_Proximity::TCell_Hash::operator()(const TCell& c) const {
  std::size_t h = static_cast<std::size_t>(c.i) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::size_t>(c.j) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
  h ^= static_cast<std::size_t>(c.k) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
  return h;
}

// A distance of 0 cannot serve as a cell size, so 1 stands in; the limit is then 0 and no point is
// ever closer.
TParticle_Proximity::TParticle_Proximity(const TParticles& particles, double distance)
    : points(particles), size(distance > 0 ? distance : 1), limit(distance * distance) {}

bool TParticle_Proximity::cell_of(double x, double y, double z, TCell& cell) const {
  const double a = std::floor(x / size), b = std::floor(y / size), c = std::floor(z / size);
  // Written as a negation so that NaN fails too. The limit also leaves room for the neighbour
  // steps of -1 and +1 without overflow.
  if (!(std::fabs(a) < Max_Cell && std::fabs(b) < Max_Cell && std::fabs(c) < Max_Cell)) return false;
  cell = {static_cast<std::int64_t>(a), static_cast<std::int64_t>(b), static_cast<std::int64_t>(c)};
  return true;
}

void TParticle_Proximity::index_new_points() {
  // A smaller population means the stored row numbers no longer fit, so the index is rebuilt from
  // row 0.
  if (points.Population < indexed) {  // the set was started again
    cells.clear();
    outside.clear();
    indexed = 0;
  }
  for (; indexed < points.Population; ++indexed) {
    const auto at = static_cast<std::size_t>(indexed);
    TCell cell;
    if (cell_of(points.X3.Dat[at], points.Y3.Dat[at], points.Z3.Dat[at], cell))
      cells[cell].push_back(indexed);
    else
      outside.push_back(indexed);
  }
}

bool TParticle_Proximity::close(std::int32_t index, double x, double y, double z) const {
  const auto at = static_cast<std::size_t>(index);
  const double dx = points.X3.Dat[at] - x, dy = points.Y3.Dat[at] - y, dz = points.Z3.Dat[at] - z;
  // Strictly less: a point at exactly the distance does not count as near.
  return dx * dx + dy * dy + dz * dz < limit;
}

bool TParticle_Proximity::Has_Point_Near(double x, double y, double z) {
  index_new_points();
  for (const std::int32_t index : outside)
    if (close(index, x, y, z)) return true;
  TCell centre;
  if (!cell_of(x, y, z, centre)) {
    // So far out that no cell number fits: only a scan can tell.
    for (std::int32_t i = 0; i < points.Population; ++i)
      if (close(i, x, y, z)) return true;
    return false;
  }
  // A cell is as wide as the distance, so a closer point lies at most one cell away on an axis.
  // With distance 10, a question at x = 12 falls in cell 1 and cells 0 to 2 cover x from 0 up to
  // 30.
  for (std::int64_t di = -1; di <= 1; ++di)
    for (std::int64_t dj = -1; dj <= 1; ++dj)
      for (std::int64_t dk = -1; dk <= 1; ++dk) {
        const auto found = cells.find({centre.i + di, centre.j + dj, centre.k + dk});
        if (found == cells.end()) continue;
        for (const std::int32_t index : found->second)
          if (close(index, x, y, z)) return true;
      }
  return false;
}
