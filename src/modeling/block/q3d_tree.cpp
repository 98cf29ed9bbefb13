/*
 * Builds a quadtree over x and y from samples added one at a time, then answers nearest-point and
 * radius searches on it. AddPoint descends by quadrant and hangs samples on linked chains in the
 * leaves; DepthSort turns these chains into contiguous spans ordered by z, which the searches
 * need. Both searches recurse from the root, take the quadrant holding the point first, skip child
 * boxes out of reach and offer leaf samples outward from the closest depth. Boxes are not stored,
 * so insertion and search must derive them with the same midpoint and quadrant rules.
 */
#include "modeling/block/q3d_tree.h"

#include <algorithm>
#include <cmath>

#include "platform/errors/ov_error.h"
#include "modeling/search/neighbour_queues.h"

namespace {

// Splitting stops here: locations this close share a leaf (their samples
// keep their own positions).
constexpr int maximum_depth = 48;

// The centre of a side; when halving cannot narrow it any more (adjacent
// doubles) the line goes to the low side so that two points still part.
inline double middle_q3d_tree(double low, double high) {
  const double mid = (low + high) * 0.5;
  return mid < high ? mid : low;
}

// Only x and y are halved; the z range passes through unchanged.
TCube quad_box(const TCube& b, int quad, double mid_x, double mid_y) {
  switch (quad) {
    case qNW:
      return {b.xmin, mid_y, b.zmin, mid_x, b.ymax, b.zmax};
    case qNE:
      return {mid_x, mid_y, b.zmin, b.xmax, b.ymax, b.zmax};
    case qSE:
      return {mid_x, b.ymin, b.zmin, b.xmax, mid_y, b.zmax};
    default:
      return {b.xmin, b.ymin, b.zmin, mid_x, mid_y, b.zmax};
  }
}

// Squared distance from the point to the box (0 inside).
double box_squared(const xyz_type& p, const TCube& c) {
  // Gap along one axis: for a range of 10 to 20, 7 gives 3, 24 gives 4 and 15 gives 0.
  const auto axis = [](double v, double low, double high) { return v < low ? low - v : v > high ? v - high : 0.0; };
  const double dx = axis(p.X, c.xmin, c.xmax), dy = axis(p.Y, c.ymin, c.ymax), dz = axis(p.Z, c.zmin, c.zmax);
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// State of one search, passed down the recursion. FindPoints sets queue and limit, RadiusFind sets
// radius; the offer methods return false when the walk along a leaf should stop.
struct TQ3DTree::TSearch {
  xyz_type P{};
  std::int32_t limit = 0;
  TXYZDistanceQueue* queue = nullptr;
  TXYZRadiusQueue* radius = nullptr;
  const TFault_Triangle_List* faults = nullptr;

  double distance(const TEntry& e) const { return Fault_Weighted_Distance(P, xyz_type{e.x, e.y, e.z}, faults); }
  bool offer(const TEntry& e) const { return queue->Insert(xyz_type{e.x, e.y, e.z}, e.g, distance(e)); }
  bool offer_radius(const TEntry& e) const { return radius->InsertXYZg(xyz_type{e.x, e.y, e.z}, e.g, distance(e)); }
  // Reads the last slot of the list, so Size must be at least 1; FindPoints turns away a smaller N
  // first.
  double last() const { return queue->List[static_cast<std::size_t>(queue->Size - 1)].Distance; }
};

TQ3DTree::TQ3DTree(const TCube& ABounds) : Bounds(ABounds) {}

TQuad TQ3DTree::WhichQuad(double x, double y, double mid_x, double mid_y) {
  // A tie goes west or south: with the centre at 50, 50, the point 50, 60 is NW. This fits the
  // midpoint falling back to the low side, since the high value then still counts as east or
  // north.
  const bool east = x > mid_x, north = y > mid_y;
  return north ? (east ? qNE : qNW) : (east ? qSE : qSW);
}

// Returns an index, not a reference, because a growing m_nodes may move its elements.
std::int32_t TQ3DTree::new_leaf(const TEntry& entry) {
  TNode node{{-2, -1, -1, -1}};
  const auto index = static_cast<std::int32_t>(m_nodes.size());
  m_nodes.push_back(node);
  append(index, entry);
  return index;
}

void TQ3DTree::append(std::int32_t leaf, const TEntry& entry) {
  const auto e = static_cast<std::int32_t>(m_entries.size());
  m_entries.push_back(entry);
  // m_next runs parallel to m_entries; -1 ends a chain. Appending at the tail keeps the order of
  // arrival, which the stable sort later preserves among equal depths.
  m_next.push_back(-1);
  TNode& node = m_nodes[static_cast<std::size_t>(leaf)];
  if (node.build_tail >= 0)
    m_next[static_cast<std::size_t>(node.build_tail)] = e;
  else
    node.build_head = e;
  node.build_tail = e;
  ++node.count;
}

void TQ3DTree::Reserve(std::size_t samples) {
  m_entries.reserve(samples);
  m_next.reserve(samples);
  // A leaf per location and a parent for about every third leaf; chains of
  // parents over close locations may take more.
  m_nodes.reserve(samples + samples / 2 + 1);
}

// With bounds 0 to 100, adding 10, 10 and then 20, 20 splits at 50, 25 and 12.5; only the last
// centre parts them, leaving three parents and two leaves.
void TQ3DTree::AddPoint(const xyz_type& XYZ, double G) {
  // A new tree starts out marked as sorted, so the check on entries lets the first point in. After
  // DepthSort the chains are gone and nothing could be appended.
  if (m_sorted && !m_entries.empty()) throw EOvError("Points cannot be added to a sorted block-model search tree.");
  m_sorted = false;
  const TEntry entry{XYZ.X, XYZ.Y, XYZ.Z, G};
  if (m_root < 0) {
    m_root = new_leaf(entry);
    return;
  }
  std::int32_t current = m_root;
  TCube box = Bounds;
  for (int depth = 0;; ++depth) {
    const double mid_x = middle_q3d_tree(box.xmin, box.xmax), mid_y = middle_q3d_tree(box.ymin, box.ymax);
    TNode& node = m_nodes[static_cast<std::size_t>(current)];
    if (node.leaf()) {
      const TEntry& own = m_entries[static_cast<std::size_t>(node.build_head)];
      if ((own.x == entry.x && own.y == entry.y) || depth >= maximum_depth) {
        append(current, entry);
        return;
      }
      // The leaf becomes a parent; its location with all its samples moves
      // into the child of its quadrant.
      TNode moved = node;
      const auto child = static_cast<std::int32_t>(m_nodes.size());
      // This push may move the array and invalidate node, hence the copy before it and the fresh
      // reference after it. The reference own stays valid because m_entries is untouched.
      m_nodes.push_back(moved);
      TNode& parent = m_nodes[static_cast<std::size_t>(current)];
      parent = TNode{{-1, -1, -1, -1}};
      parent.child[WhichQuad(own.x, own.y, mid_x, mid_y)] = child;
      // The same node and box are handled again, now as a parent, so the new entry either finds a
      // free quadrant or follows the moved leaf down.
      continue;
    }
    const TQuad quad = WhichQuad(entry.x, entry.y, mid_x, mid_y);
    if (node.child[quad] < 0) {
      const std::int32_t leaf = new_leaf(entry);
      // Indexed afresh, since new_leaf may have moved the nodes.
      m_nodes[static_cast<std::size_t>(current)].child[quad] = leaf;
      return;
    }
    current = node.child[quad];
    box = quad_box(box, quad, mid_x, mid_y);
  }
}

void TQ3DTree::DepthSort() {
  if (m_sorted) return;
  std::vector<TEntry> sorted;
  sorted.reserve(m_entries.size());
  for (TNode& node : m_nodes) {
    if (!node.leaf()) continue;
    const auto first = static_cast<std::int32_t>(sorted.size());
    for (std::int32_t e = node.build_head; e >= 0; e = m_next[static_cast<std::size_t>(e)])
      sorted.push_back(m_entries[static_cast<std::size_t>(e)]);
    // A location of one sample (the usual case) needs no sorting, nor the
    // buffer a stable sort takes.
    if (node.count > 1)
      std::stable_sort(sorted.begin() + first, sorted.end(),
                       [](const TEntry& a, const TEntry& b) { return a.z < b.z; });
    // From here first and count describe the leaf: a chain with depths 30, 10, 20 becomes the span
    // 10, 20, 30.
    node.first = first;
    node.build_head = node.build_tail = -1;
  }
  // Replaced only after the loop, as the chains index the old order.
  m_entries = std::move(sorted);
  m_next.clear();
  m_next.shrink_to_fit();
  m_depths.resize(m_entries.size());
  for (std::size_t k = 0; k < m_entries.size(); ++k) m_depths[k] = m_entries[k].z;
  m_sorted = true;
}

// Needs lo <= hi and ascending depths. For 0, 10, 20, 40 and z = 15 the bounds close in on 10 and
// 20, and the tie gives index 1. A z outside the range ends at the nearer end.
std::int32_t TQ3DTree::DepthSearch(const double* depths, std::int32_t lo, std::int32_t hi, double z) {
  for (;;) {
    const std::int32_t m = (lo + hi) / 2;
    if (m != lo && m != hi) {
      if (z < depths[m])
        hi = m;
      else if (z == depths[m])
        return m;
      else
        lo = m;
      continue;
    }
    return z - depths[lo] > depths[hi] - z ? hi : lo;
  }
}

void TQ3DTree::visit_leaf_closest(TSearch& search, const TNode& leaf) const {
  const TEntry* entries = m_entries.data() + leaf.first;
  const std::int32_t k = leaf.count == 1 ? 0 : DepthSearch(m_depths.data() + leaf.first, 0, leaf.count - 1, search.P.Z);
  if (!search.offer(entries[k])) return;
  // The start sample counts towards the limit: 1 offers it alone, 3 adds up to two on either side.
  for (std::int32_t i = k - 1; i >= 0 && k - i < search.limit; --i)
    if (!search.offer(entries[i])) break;
  for (std::int32_t i = k + 1; i < leaf.count && i - k < search.limit; ++i)
    if (!search.offer(entries[i])) break;
}

void TQ3DTree::find_closest(TSearch& search, std::int32_t node_index, const TCube& box) const {
  const TNode& node = m_nodes[static_cast<std::size_t>(node_index)];
  if (node.leaf()) {
    visit_leaf_closest(search, node);
    return;
  }
  const double mid_x = middle_q3d_tree(box.xmin, box.xmax), mid_y = middle_q3d_tree(box.ymin, box.ymax);
  const TQuad own = WhichQuad(search.P.X, search.P.Y, mid_x, mid_y);
  // The point's own quadrant goes first so that near candidates tighten the list before the other
  // boxes are tested.
  if (node.child[own] >= 0) find_closest(search, node.child[own], quad_box(box, own, mid_x, mid_y));
  for (int quad = qNW; quad <= qSW; ++quad) {
    if (quad == own || node.child[quad] < 0) continue;
    const TCube child = quad_box(box, quad, mid_x, mid_y);
    // Read again for each child, because the previous one may have improved the list.
    const double last = search.last();
    if (!Point_In_Cube_Margin(search.P, child, last)) continue;
    // A box whose nearest side lies beyond the last entry of a full list can
    // only offer points the list refuses.
    if (search.queue->Count() == search.queue->Size) {
      const double squared = box_squared(search.P, child);
      // The squared test spares most roots. Faults only lengthen distances, so the plain distance
      // to the box remains a lower bound.
      if (squared > last * last && std::sqrt(squared) > last) continue;
    }
    find_closest(search, node.child[quad], child);
  }
}

std::int32_t TQ3DTree::FindPoints(std::int32_t N, std::int32_t ANperNode, const xyz_type& AnXYZ,
                                  TXYZNodeArray& Points) const {
  thread_local TXYZDistanceQueue queue;
  Points.clear();
  if (N < 1) return 0;
  // Reset comes before the root check because an empty tree also reports the queue's count.
  queue.Reset(N, AnXYZ);
  if (m_root >= 0) {
    // Before DepthSort the leaves have no valid spans and m_depths does not match the entries.
    if (!m_sorted) throw EOvError("The block-model search tree was searched before its depths were sorted.");
    TSearch search;
    search.P = AnXYZ;
    search.limit = ANperNode;
    search.queue = &queue;
    search.faults = Faults;
    find_closest(search, m_root, Bounds);
  }
  Points.assign(queue.List.begin(), queue.List.begin() + queue.Count());
  return queue.Count();
}

void TQ3DTree::visit_leaf_radius(TSearch& search, const TNode& leaf) const {
  const TEntry* entries = m_entries.data() + leaf.first;
  const std::int32_t k = leaf.count == 1 ? 0 : DepthSearch(m_depths.data() + leaf.first, 0, leaf.count - 1, search.P.Z);
  if (!search.offer_radius(entries[k])) return;
  // Unlike the nearest search, no limit per location applies; only a refusal or the end of the
  // leaf stops the walk.
  for (std::int32_t i = k - 1; i >= 0; --i)
    if (!search.offer_radius(entries[i])) break;
  for (std::int32_t i = k + 1; i < leaf.count; ++i)
    if (!search.offer_radius(entries[i])) break;
}

void TQ3DTree::find_in_radius(TSearch& search, std::int32_t node_index, const TCube& box) const {
  const TNode& node = m_nodes[static_cast<std::size_t>(node_index)];
  if (node.leaf()) {
    visit_leaf_radius(search, node);
    return;
  }
  const double mid_x = middle_q3d_tree(box.xmin, box.xmax), mid_y = middle_q3d_tree(box.ymin, box.ymax);
  const TQuad own = WhichQuad(search.P.X, search.P.Y, mid_x, mid_y);
  if (node.child[own] >= 0) find_in_radius(search, node.child[own], quad_box(box, own, mid_x, mid_y));
  for (int quad = qNW; quad <= qSW; ++quad) {
    if (quad == own || node.child[quad] < 0) continue;
    const TCube child = quad_box(box, quad, mid_x, mid_y);
    // The margin is the search radius, not a shrinking candidate distance, so visiting order does
    // not serve pruning here.
    if (!Point_In_Cube_Margin(search.P, child, search.radius->Radius)) continue;
    find_in_radius(search, node.child[quad], child);
  }
}

std::int32_t TQ3DTree::RadiusFind(const xyz_type& AnXYZ, double MaxRadius, TXYZNodeArray& Points) const {
  thread_local TXYZRadiusQueue list;
  Points.clear();
  if (m_root < 0) return 0;
  if (!m_sorted) throw EOvError("The block-model search tree was searched before its depths were sorted.");
  list.Reset(AnXYZ, MaxRadius);
  TSearch search;
  search.P = AnXYZ;
  search.radius = &list;
  search.faults = Faults;
  find_in_radius(search, m_root, Bounds);
  for (std::int32_t k = 0; k < list.Count(); ++k) Points.push_back(list.GetPoint(k));
  return list.Count();
}
