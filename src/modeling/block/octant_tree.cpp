/*
 * Finds the nearest points per octant by descending a binary tree of tight boxes and skipping
 * boxes too far away to matter. The constructor copies the points and build splits them
 * recursively at the median of the widest axis. Find sets up a TSearch, search walks the tree
 * nearer child first, and offer ranks the points of each bucket it reaches. A query changes only
 * its own TSearch, never the tree, which is what allows concurrent searches.
 */
#include "modeling/block/octant_tree.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

constexpr std::int32_t bucket_size = 8;
// Must equal the limit in TModeler_Core::Scan_Closest_Points_Within_Octants, or the tree and the
// scan would disagree on which points lie on a node.
constexpr double on_node_distance = 1E-7;
// Distances are compared with this margin against the bounds that prune,
// since a rounded box distance must never drop a point whose rounded
// distance would still tie with a kept one.
constexpr double margin = 1 + 1E-9;

template <typename Entry>
double coordinate(const Entry& e, int axis) {
  return axis == 0 ? e.x : axis == 1 ? e.y : e.z;
}

}  // namespace

struct TOctant_Tree::TSearch {
  xyz_type P{};
  std::int32_t k = 0;
  TAccept accept = nullptr;
  const void* context = nullptr;
  TPoint best[8][3];
  std::int32_t counts[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  // Per octant, the distance a point must not exceed to enter its list.
  double bound[8];
  // INT32_MAX means that no point on the node has been found; otherwise this is the lowest list
  // position among those found so far.
  std::int32_t on_order = INT32_MAX;
  double on_g = 0;

  // The farthest distance at which a point of the octants in mask (bit o
  // for octant o) could still count.
  double reach(unsigned mask) const {
    // The floor of 1E-7 keeps boxes around the node in reach even when the lists are full or
    // unused. Once a point on the node is known, only another such point could still change the
    // result.
    double r = on_node_distance;
    if (on_order != INT32_MAX) return r;
    for (int o = 0; o < 8; ++o)
      if (mask & (1u << o)) r = std::max(r, bound[o]);
    return r;
  }

  // The octants a box can hold points of.
  unsigned mask_of(const TNode& n) const {
    // The comparisons mirror those in offer, so a box is never denied an octant its points would
    // fall in. For a node at (4, 12, 5) and a box of x 0..10, y 0..10, z 5..8, the quadrants are 1
    // + 8 = 9 and the mask is 9 + 144 = 153.
    const bool east = n.high[0] > P.X, west = n.low[0] <= P.X, north = n.high[1] > P.Y, south = n.low[1] <= P.Y;
    unsigned quadrants = 0;
    if (south && west) quadrants |= 1u;
    if (north && west) quadrants |= 2u;
    if (north && east) quadrants |= 4u;
    if (south && east) quadrants |= 8u;
    unsigned mask = 0;
    if (n.high[2] > P.Z) mask |= quadrants;
    if (n.low[2] <= P.Z) mask |= quadrants << 4;
    return mask;
  }

  double box_squared(const TNode& n) const {
    const double p[3] = {P.X, P.Y, P.Z};
    double sum = 0;
    for (int a = 0; a < 3; ++a) {
      // The gap on one axis, 0 when the node lies within the box's range: x 7 against 10..20 gives
      // 3.
      const double d = p[a] < n.low[a] ? n.low[a] - p[a] : p[a] > n.high[a] ? p[a] - n.high[a] : 0.0;
      sum += d * d;
    }
    return sum;
  }

  bool worth_visiting(const TNode& n) const {
    const double r = reach(mask_of(n));
    // A box exactly at the limit is still visited, because a tied point with a lower order would
    // displace a kept one.
    return !(box_squared(n) > r * r * margin);
  }

  void offer(const TEntry& e) {
    // The same arithmetic as the scan of every point, so that distances and
    // hence ties come out bit for bit the same.
    const double dx = e.x - P.X, dy = e.y - P.Y, dz = e.z - P.Z;
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const xyz_type point{e.x, e.y, e.z};
    if (d <= on_node_distance) {
      // Buckets are reached in spatial order, so the earliest point of the list has to be picked
      // by its order, not by arrival.
      if (e.order < on_order && accept(context, P, point)) {
        on_order = e.order;
        on_g = e.g;
      }
      return;
    }
    if (on_order != INT32_MAX || k < 1) return;
    const bool east = e.x > P.X, north = e.y > P.Y, above = e.z > P.Z;
    const int quadrant = north ? (east ? 2 : 1) : (east ? 3 : 0);
    const int octant = (above ? 0 : 4) + quadrant;
    std::int32_t& n = counts[octant];
    TPoint* list = best[octant];
    const auto before = [&](const TPoint& p) { return d < p.Dist || (d == p.Dist && e.order < p.Order); };
    // Ranking comes before accept because the callback may have to intersect fault surfaces.
    if (n == k && !before(list[n - 1])) return;
    if (!accept(context, P, point)) return;
    std::int32_t position = n < k ? n : k - 1;
    while (position > 0 && before(list[position - 1])) {
      list[position] = list[position - 1];
      --position;
    }
    list[position] = {e.x, e.y, e.z, e.g, d, e.order};
    if (n < k) ++n;
    // Until the list is full the bound stays infinite, so boxes touching this octant remain in
    // reach; afterwards it can only shrink.
    if (n == k) bound[octant] = list[k - 1].Dist;
  }
};

TOctant_Tree::TOctant_Tree(const TXyzg_List& Points) {
  m_entries.reserve(Points.size());
  for (std::size_t k = 0; k < Points.size(); ++k)
    m_entries.push_back({Points[k].x, Points[k].y, Points[k].z, Points[k].g, static_cast<std::int32_t>(k)});
  // A size hint only: 1000 points reserve 251 places, and the vector may still grow.
  m_nodes.reserve(Points.size() / (bucket_size / 2) + 1);
  if (!m_entries.empty()) build(0, static_cast<std::int32_t>(m_entries.size()));
}

std::int32_t TOctant_Tree::build(std::int32_t first, std::int32_t count) {
  TNode node{};
  node.first = first;
  node.count = count;
  for (int a = 0; a < 3; ++a) {
    node.low[a] = std::numeric_limits<double>::infinity();
    node.high[a] = -std::numeric_limits<double>::infinity();
  }
  for (std::int32_t k = first; k < first + count; ++k) {
    const double p[3] = {m_entries[std::size_t(k)].x, m_entries[std::size_t(k)].y, m_entries[std::size_t(k)].z};
    for (int a = 0; a < 3; ++a) {
      node.low[a] = std::min(node.low[a], p[a]);
      node.high[a] = std::max(node.high[a], p[a]);
    }
  }
  // The node is stored before its children, which puts the root at index 0. The links are written
  // through the index afterwards, since the recursion can move m_nodes in memory.
  const auto index = static_cast<std::int32_t>(m_nodes.size());
  m_nodes.push_back(node);
  int axis = 0;
  for (int a = 1; a < 3; ++a)
    if (node.high[a] - node.low[a] > node.high[axis] - node.low[axis]) axis = a;
  // A bucket, or points that all share one position, stay together.
  if (count <= bucket_size || !(node.high[axis] > node.low[axis])) return index;
  // Half goes to each side whatever the spacing: 20 points become 10 and 10, then four buckets of
  // 5. Equal coordinates may land on both sides, which is why each child measures its own box.
  const std::int32_t half = count / 2;
  const auto begin = m_entries.begin() + first;
  std::nth_element(begin, begin + half, begin + count, [axis](const TEntry& a, const TEntry& b) {
    return coordinate(a, axis) < coordinate(b, axis);
  });
  const std::int32_t left = build(first, half);
  const std::int32_t right = build(first + half, count - half);
  m_nodes[std::size_t(index)].left = left;
  m_nodes[std::size_t(index)].right = right;
  return index;
}

void TOctant_Tree::search(TSearch& s, std::int32_t index) const {
  const TNode& node = m_nodes[std::size_t(index)];
  if (node.left < 0) {
    for (std::int32_t k = node.first; k < node.first + node.count; ++k) s.offer(m_entries[std::size_t(k)]);
    return;
  }
  const TNode& a = m_nodes[std::size_t(node.left)];
  const TNode& b = m_nodes[std::size_t(node.right)];
  const bool left_first = s.box_squared(a) <= s.box_squared(b);
  const std::int32_t first = left_first ? node.left : node.right, second = left_first ? node.right : node.left;
  if (s.worth_visiting(m_nodes[std::size_t(first)])) search(s, first);
  // Tested only after the nearer child was searched, so that the bounds tightened there can rule
  // this one out.
  if (s.worth_visiting(m_nodes[std::size_t(second)])) search(s, second);
}

std::int32_t TOctant_Tree::Find(const xyz_type& Node, std::int32_t K, TAccept Accept, const void* Context,
                                TPoint (&Points)[24], bool& On_Node, double& On_Node_G) const {
  On_Node = false;
  if (m_nodes.empty()) return 0;
  TSearch s;
  s.P = Node;
  s.k = std::min(K, 3);
  s.accept = Accept;
  s.context = Context;
  // With K below 1 the bounds are 0, which limits the search to finding a point on the node.
  const double open = s.k < 1 ? 0.0 : std::numeric_limits<double>::infinity();
  for (double& b : s.bound) b = open;
  if (s.worth_visiting(m_nodes[0])) search(s, 0);
  if (s.on_order != INT32_MAX) {
    On_Node = true;
    On_Node_G = s.on_g;
    return 0;
  }
  std::int32_t population = 0;
  for (int octant = 0; octant < 8; ++octant)
    for (std::int32_t i = 0; i < s.counts[octant]; ++i) Points[population++] = s.best[octant][i];
  return population;
}
