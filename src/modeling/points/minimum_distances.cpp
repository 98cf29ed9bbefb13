/*
 * Finds nearest later neighbours by walking the points from last to first and asking a tree that
 * holds just the points already passed.
 */
#include "modeling/points/minimum_distances.h"

#include <cmath>

#include "modeling/search/qtree.h"

std::vector<double> Minimum_Distances_To_Later_Points(const double* x, const double* y, std::size_t count,
                                                      bool (*cancelled)(), std::size_t* completed_from) {
  std::vector<double> distances(count, 1E27);
  if (completed_from) *completed_from = count;
  TXYRect bounds{1E308, -1E308, -1E308, 1E308};
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
    bounds.xmin = std::min(bounds.xmin, x[i]);
    bounds.xmax = std::max(bounds.xmax, x[i]);
    bounds.ymin = std::min(bounds.ymin, y[i]);
    bounds.ymax = std::max(bounds.ymax, y[i]);
  }
  TQTree tree(bounds);
  TXYNodeArray nearest;
  nearest.reserve(1);
  // The search comes before the insertion, or a point would find itself at distance 0.
  for (std::size_t i = count; i-- > 0;) {
    if (cancelled && cancelled()) {
      // Point i is not done yet: cancelled at i = 2 of 5, points 3 and 4 are finished and 3 is
      // reported.
      if (completed_from) *completed_from = i + 1;
      return distances;
    }
    if (tree.FindPoints(1, {x[i], y[i]}, nearest) == 1) distances[i] = nearest[0].Distance;
    tree.AddPoint({x[i], y[i]}, 0);
  }
  if (completed_from) *completed_from = 0;
  return distances;
}
