#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

struct TParticles;

// Answers "is a point of the set closer than the distance to (x, y, z)?"
// for a point set that grows while it is asked, as duplicate removal does
// while loading: points added since the last question are hashed into cubic
// cells of the distance's size, so a question looks at 27 cells instead of
// every point loaded so far.
class TParticle_Proximity {
 public:
  TParticle_Proximity(const TParticles& particles, double distance);
  TParticle_Proximity(const TParticle_Proximity&) = delete;
  TParticle_Proximity& operator=(const TParticle_Proximity&) = delete;

  bool Has_Point_Near(double x, double y, double z);

 private:
  struct TCell {
    std::int64_t i, j, k;
    bool operator==(const TCell&) const = default;
  };
  struct TCell_Hash {
    std::size_t operator()(const TCell& c) const;
  };

  bool cell_of(double x, double y, double z, TCell& cell) const;
  void index_new_points();
  bool close(std::int32_t index, double x, double y, double z) const;

  const TParticles& points;
  double size;
  double limit;  // the distance squared
  std::int32_t indexed = 0;
  std::unordered_map<TCell, std::vector<std::int32_t>, TCell_Hash> cells;
  // Points too far out for a cell number; compared one by one.
  std::vector<std::int32_t> outside;
};
