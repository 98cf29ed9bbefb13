#pragma once

#include <cstddef>
#include <vector>

// For every point i, the smallest horizontal distance sqrt(dx² + dy²) to any
// point that comes later in the sequence (j > i); 1E27 for the last point.
// Computed backwards through a quadtree of the later points, so it costs
// n log n rather than the n² of comparing every pair, with the same result.
// `cancelled` is polled between points; when it returns true the remaining
// (earlier) points keep 1E27 and `completed_from` tells the first index done.
std::vector<double> Minimum_Distances_To_Later_Points(const double* x, const double* y, std::size_t count,
                                                      bool (*cancelled)(), std::size_t* completed_from);
