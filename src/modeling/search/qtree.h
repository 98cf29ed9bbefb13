#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "modeling/search/neighbour_queues.h"
#include "modeling/search/search_records.h"

// A point quadtree over a fixed rectangle with one distinct position per
// leaf: values added at the same position are averaged in their leaf (the
// values only: a null or NaN added there takes no part, and a leaf of nulls
// alone stays null; Counts_As_Value), and two distinct points split
// quadrants until they fall apart. A point on a dividing line belongs to the
// west or south side. Points outside the rectangle (or without numeric
// coordinates) are not added but counted, so that a caller can say how many
// it left out.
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
// How many of the points a tree over the rectangle refuses: those outside
// it (bounds inclusive) or without numeric coordinates.
std::int64_t QTree_Points_Outside(const TXYRect& bounds, std::span<const double> x, std::span<const double> y);

class TQTree {
 public:
  bool Cloned = false;
  TXYRect Bounds{};
  TXYDistanceQueue DistQueue;
  TXYRadiusQueue RadiusQueue;

  explicit TQTree(const TXYRect& ABounds);
  // A search object over AQTree's nodes.
  static std::unique_ptr<TQTree> Clone(TQTree& AQTree);

  // False, and counted in Points_Outside, outside Bounds (bounds inclusive).
  bool AddPoint(const TXY& XY, double AZ);
  // The points refused by AddPoint and AddPoints so far.
  std::int64_t Points_Outside() const { return m_outside; }
  // Adds many points at once (the same tree as adding them one by one in
  // this order), several times faster for large sets.
  void AddPoints(std::span<const double> x, std::span<const double> y, std::span<const double> z);
  // Up to N (at least 1) nearest points, nearest first; returns their number.
  std::int32_t FindPoints(std::int32_t N, const TXY& AnXY, TXYNodeArray& Points);
  // The nearest point, exactly as FindPoints(1, ...) finds it, without the
  // list. Hint_Squared is the squared distance (computed as the search does,
  // point minus position) of a point known to be in the tree, e.g. the one
  // found for the previous node of a lattice: quadrants beyond it are skipped
  // from the start. False only for an empty tree or a hint that is no point's.
  bool FindNearest(const TXY& AnXY, TXYNode& Found, double Hint_Squared);
  // Every point at a distance of at most MaxRadius, in search order.
  std::int32_t RadiusFind(const TXY& AnXY, double MaxRadius, TXYNodeArray& points);
  // The number of distinct positions held, and each of them with its value
  // (distance 0) in storage order: for callers that want every point.
  std::int32_t Point_Count() const;
  void All_Points(TXYNodeArray& points) const;
  // "Empty", or the indented listing of the tree.
  std::vector<std::string> Print();

  struct TStorage;

 private:
  explicit TQTree(std::shared_ptr<TStorage> storage, const TXYRect& ABounds);
  void prepare_for_search();
  void find_closest(std::int32_t node, const TXYRect& bounds);
  void visit_leaf(std::int32_t node);
  // The k-th best distance so far (1E300 while fewer are known), its square
  // (infinite then), and whether k are known.
  bool queue_full() const;
  double last_distance() const;
  double last_squared() const;
  void find_in_radius(std::int32_t node, const TXYRect& bounds);
  void find_nearest(std::int32_t node, const TXYRect& bounds);

  std::shared_ptr<TStorage> m_storage;
  std::int64_t m_outside = 0;
  // Searches for many points keep their candidates in a heap ordered by
  // distance and then by arrival, which keeps exactly the points (and the
  // order) of the sorted list while costing log k per candidate instead of k.
  struct THeapEntry {
    double distance, squared;
    std::uint64_t arrival;
    double x, y, z;
  };
  std::vector<THeapEntry> m_heap;
  bool m_use_heap = false;
  std::int32_t m_wanted = 0;
  std::uint64_t m_arrivals = 0;
  TXY m_search{0, 0};
  double m_radius_squared = 0;
  double m_best_distance = 0, m_best_squared = 0, m_hint_squared = 0;
  std::int32_t m_best_leaf = -1;
};
