#pragma once

#include <cstdint>
#include <vector>

#include "core/records.h"
#include "modeling/search/search_records.h"

enum TQuad : std::int32_t { qNW, qNE, qSE, qSW };

// The three-dimensional point search of block modelling. Its shape follows
// borehole data, where many samples share one x, y location: a point-region
// tree that splits only in x and y, four ways, whose leaves each hold one
// location with all its samples sorted by z. A nearest search finds the
// closest depth of a location by binary search and walks up and down from
// there, so a deep borehole offers only its samples nearest in z.
//
// Distances are three-dimensional, ten times longer across a fault of
// Faults when they are set.
//
// Layout: nodes in one flat array (a parent is four child indexes, a leaf a
// span of the depth array), the quadrant boxes derived while descending.
// DepthSort lays every location's samples side by side, sorted by z. A
// search keeps its candidate list in the calling thread's own reusable
// buffers, so searches allocate nothing once warm, and any number of threads
// may search one sorted tree at once.
class TQ3DTree {
 public:
  const TFault_Triangle_List* Faults = nullptr;  // not owned
  TCube Bounds{};

  explicit TQ3DTree(const TCube& ABounds);

  void AddPoint(const xyz_type& XYZ, double G);
  // Room for that many samples, so that adding them does not move the arrays.
  void Reserve(std::size_t samples);
  // Must run after the last AddPoint and before the first search.
  void DepthSort();
  // At most N nearest points in ascending distance (equal distances in the
  // order met), each location offering at most ANperNode samples either side
  // of its depth nearest to AnXYZ; returns their number.
  std::int32_t FindPoints(std::int32_t N, std::int32_t ANperNode, const xyz_type& AnXYZ, TXYZNodeArray& Points) const;
  // Every point within MaxRadius in the order found, a coincident one first
  // (which then closes the list); 0 for an empty tree.
  std::int32_t RadiusFind(const xyz_type& AnXYZ, double MaxRadius, TXYZNodeArray& Points) const;

  // Index of the entry of the sorted depths lo .. hi nearest to z; of two
  // equally near entries the lower.
  static std::int32_t DepthSearch(const double* depths, std::int32_t lo, std::int32_t hi, double z);
  // The quadrant of a position: east when x > the centre's x, north when
  // y > the centre's y.
  static TQuad WhichQuad(double x, double y, double mid_x, double mid_y);

  struct TEntry {
    double x, y, z, g;
  };
  struct TNode {
    // Parent: children NW, NE, SE, SW (-1 when absent). Leaf: child[0] is -2.
    std::int32_t child[4];
    std::int32_t first = 0;  // leaf: its samples in m_entries
    std::int32_t count = 0;
    std::int32_t build_head = -1;  // the samples before DepthSort, a linked list
    std::int32_t build_tail = -1;
    bool leaf() const { return child[0] == -2; }
  };

  std::int32_t Node_Count() const { return static_cast<std::int32_t>(m_nodes.size()); }

 private:
  struct TSearch;
  std::int32_t new_leaf(const TEntry& entry);
  void append(std::int32_t leaf, const TEntry& entry);
  void find_closest(TSearch& search, std::int32_t node, const TCube& box) const;
  void find_in_radius(TSearch& search, std::int32_t node, const TCube& box) const;
  void visit_leaf_closest(TSearch& search, const TNode& leaf) const;
  void visit_leaf_radius(TSearch& search, const TNode& leaf) const;

  std::vector<TNode> m_nodes;
  std::vector<TEntry> m_entries;       // sorted by leaf and z after DepthSort
  std::vector<std::int32_t> m_next;    // build lists
  std::vector<double> m_depths;        // z of m_entries, for the binary search
  std::int32_t m_root = -1;
  bool m_sorted = true;
};
