#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/search/neighbour_queues.h"
#include "modeling/search/search_records.h"

// A point quadtree over a fixed rectangle with one distinct position per
// leaf: values added at the same position are averaged in their leaf, and two
// distinct points split quadrants until they fall apart. A point on a
// dividing line belongs to the west or south side.
//
// It answers the N points nearest to a position (sorted by distance, ties in
// the order the search meets them: own quadrant first, then NW, NE, SE, SW)
// and every point within a radius (in that search order).
//
// Layout: the nodes live in two flat arrays, not one allocation each. A
// parent is four child references (16 bytes); a leaf is its position and
// value (24 bytes); the quadrant rectangles are derived while descending,
// never stored. Before the first search the arrays are put into depth-first
// order, so that a search walks memory forwards. A search fills the tree
// object's own queue and the caller's result array, both reused from query
// to query, so searching allocates nothing.
//
// Threads: a tree object serves one thread at a time; Clone makes a search
// object for another thread that shares the nodes. Points may not be added
// while any clone searches.
class TQTree {
 public:
  bool Cloned = false;
  TXYRect Bounds{};
  TXYDistanceQueue DistQueue;
  TXYRadiusQueue RadiusQueue;

  explicit TQTree(const TXYRect& ABounds);
  // A search object over AQTree's nodes.
  static std::unique_ptr<TQTree> Clone(TQTree& AQTree);

  // Ignored outside Bounds (bounds inclusive).
  void AddPoint(const TXY& XY, double AZ);
  // Up to N (at least 1) nearest points, nearest first; returns their number.
  std::int32_t FindPoints(std::int32_t N, const TXY& AnXY, TXYNodeArray& Points);
  // Every point at a distance of at most MaxRadius, in search order.
  std::int32_t RadiusFind(const TXY& AnXY, double MaxRadius, TXYNodeArray& points);
  // "Empty", or the indented listing of the tree.
  std::vector<std::string> Print();

  struct TStorage;

 private:
  explicit TQTree(std::shared_ptr<TStorage> storage, const TXYRect& ABounds);
  void prepare_for_search();
  void find_closest(std::int32_t node, const TXYRect& bounds);
  void visit_leaf(std::int32_t node);
  void find_in_radius(std::int32_t node, const TXYRect& bounds);

  std::shared_ptr<TStorage> m_storage;
  TXY m_search{0, 0};
  double m_radius_squared = 0;
};
