#pragma once

#include <cstdint>
#include <vector>

#include "core/records.h"

// The point search of the octant-based block algorithms (kriging, the
// closest point of each octant): for a node, the K nearest points of each
// of the eight octants around it. A k-d tree over x, y and z with small
// buckets and tight boxes, so that a search looks at the few dozen points
// around the node whatever the data's shape (scattered samples or deep
// boreholes). Built once, then searched by any number of threads at once.
class TOctant_Tree {
 public:
  // A point found: position, value, plain distance to the node and its
  // place in the list the tree was built from.
  struct TPoint {
    double X, Y, Z, G, Dist;
    std::int32_t Order;
  };
  // Whether a point may take part for the node (cutoffs, faults); asked
  // only of points that would enter a list.
  using TAccept = bool (*)(const void* Context, const xyz_type& Node, const xyz_type& Point);

  explicit TOctant_Tree(const TXyzg_List& Points);

  // The K (at most 3) nearest accepted points of each octant, ranked by
  // distance and of equal distances the one earlier in the list; octants
  // above the node (z greater) first, each in the order SW, NW, NE, SE, a
  // point counting as east when its x is greater than the node's and north
  // when its y is. An accepted point within 1E-7 of the node wins instead
  // (of several, the earliest): On_Node is set, its value given and no
  // point returned. Returns the number of points.
  std::int32_t Find(const xyz_type& Node, std::int32_t K, TAccept Accept, const void* Context,
                    TPoint (&Points)[24], bool& On_Node, double& On_Node_G) const;

 private:
  struct TEntry {
    double x, y, z, g;
    std::int32_t order;
  };
  struct TNode {
    double low[3], high[3];
    std::int32_t first, count;  // the node's entries
    std::int32_t left = -1, right = -1;
  };
  struct TSearch;
  std::int32_t build(std::int32_t first, std::int32_t count);
  void search(TSearch& s, std::int32_t node) const;

  std::vector<TEntry> m_entries;
  std::vector<TNode> m_nodes;
};
