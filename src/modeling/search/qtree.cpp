#include "modeling/search/qtree.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/format_text.h"

// Child references: a value of 0 or more is a parent index, a negative one a
// leaf index (~leaf), and `absent` marks an empty quadrant.
struct TQTree::TStorage {
  static constexpr std::int32_t absent = INT32_MIN;
  struct TParent {
    std::int32_t child[4];  // NW, NE, SE, SW
  };
  struct TLeaf {
    double x, y, z;
  };
  std::vector<TParent> parents;
  std::vector<TLeaf> leaves;
  // Only inserts need these.
  std::vector<double> z_sum;
  std::vector<std::int32_t> z_count;
  std::int32_t root = absent;
  // Leaves at the last depth-first renumbering. Searches between inserts
  // renumber again only once the tree has doubled, so building and searching
  // in turn stays n log n.
  std::size_t ordered_leaves = 0;

  std::int32_t new_leaf(double x, double y, double z) {
    const bool value = Counts_As_Value(z);
    leaves.push_back({x, y, z});
    z_sum.push_back(value ? z : 0);
    z_count.push_back(value ? 1 : 0);
    return ~static_cast<std::int32_t>(leaves.size() - 1);
  }
  std::int32_t new_parent() {
    parents.push_back({{absent, absent, absent, absent}});
    return static_cast<std::int32_t>(parents.size() - 1);
  }
};

namespace {

using TStorage = TQTree::TStorage;
enum : int { qNW_qtree = 0, qNE_qtree = 1, qSE_qtree = 2, qSW_qtree = 3 };

// The centre of a quadrant. When halving can no longer make the quadrant
// narrower (its sides are adjacent doubles) the dividing line is put on the
// low side, so that the two points there still fall apart instead of
// splitting forever.
inline double middle(double low, double high) {
  const double mid = (low + high) * 0.5;
  return mid < high ? mid : low;
}

inline int which_quad(double x, double y, double mid_x, double mid_y) {
  const bool east = x > mid_x, north = y > mid_y;
  return north ? (east ? qNE_qtree : qNW_qtree) : (east ? qSE_qtree : qSW_qtree);
}

inline TXYRect quad_rect(const TXYRect& b, int quad, double mid_x, double mid_y) {
  switch (quad) {
    case qNW_qtree:
      return {b.xmin, b.ymax, mid_x, mid_y};
    case qNE_qtree:
      return {mid_x, b.ymax, b.xmax, mid_y};
    case qSE_qtree:
      return {mid_x, mid_y, b.xmax, b.ymin};
    default:
      return {b.xmin, mid_y, mid_x, b.ymin};
  }
}

// Squared distance from the point to the rectangle (0 inside). A point in
// the rectangle is never nearer than this, in floating point too, since
// every step below is monotonic.
inline double rect_squared(const TXY& p, const TXYRect& r) {
  double dx = 0, dy = 0;
  if (p.x < r.xmin)
    dx = r.xmin - p.x;
  else if (p.x > r.xmax)
    dx = p.x - r.xmax;
  if (p.y < r.ymin)
    dy = r.ymin - p.y;
  else if (p.y > r.ymax)
    dy = p.y - r.ymax;
  return dx * dx + dy * dy;
}

// Renumbers parents and leaves in depth-first order (children NW, NE, SE,
// SW), the order in which searches visit them.
void order_depth_first(TStorage& s) {
  if (s.root == TStorage::absent) return;
  std::vector<TStorage::TParent> parents;
  std::vector<TStorage::TLeaf> leaves;
  std::vector<double> sums;
  std::vector<std::int32_t> counts;
  parents.reserve(s.parents.size());
  leaves.reserve(s.leaves.size());
  sums.reserve(s.leaves.size());
  counts.reserve(s.leaves.size());
  // Iterative, so that a deep chain of splits cannot exhaust the stack.
  std::int32_t new_root = TStorage::absent;
  std::vector<std::pair<std::int32_t, std::int32_t>> stack;  // (old ref, new parent index * 4 + quad or -1 for root)
  stack.push_back({s.root, -1});
  while (!stack.empty()) {
    const auto [old_reference, slot] = stack.back();
    stack.pop_back();
    std::int32_t new_reference;
    if (old_reference < 0) {
      const auto leaf = static_cast<std::size_t>(~old_reference);
      leaves.push_back(s.leaves[leaf]);
      sums.push_back(s.z_sum[leaf]);
      counts.push_back(s.z_count[leaf]);
      new_reference = ~static_cast<std::int32_t>(leaves.size() - 1);
    } else {
      parents.push_back({{TStorage::absent, TStorage::absent, TStorage::absent, TStorage::absent}});
      new_reference = static_cast<std::int32_t>(parents.size() - 1);
      const TStorage::TParent& old_parent = s.parents[static_cast<std::size_t>(old_reference)];
      for (int quad = 3; quad >= 0; --quad)
        if (old_parent.child[quad] != TStorage::absent)
          stack.push_back({old_parent.child[quad], new_reference * 4 + quad});
    }
    if (slot < 0)
      new_root = new_reference;
    else
      parents[static_cast<std::size_t>(slot / 4)].child[slot % 4] = new_reference;
  }
  s.parents = std::move(parents);
  s.leaves = std::move(leaves);
  s.z_sum = std::move(sums);
  s.z_count = std::move(counts);
  s.root = new_root;
  s.ordered_leaves = s.leaves.size();
}

void print_node(const TStorage& s, std::int32_t reference, const std::string& indent, std::vector<std::string>& out) {
  if (reference < 0) {
    const TStorage::TLeaf& leaf = s.leaves[static_cast<std::size_t>(~reference)];
    out.push_back(Format_Text("%s%f %f", indent, leaf.x, leaf.y));
    return;
  }
  out.push_back(indent + "Parent");
  const std::string inner = indent + "   ";
  static const char* const names[4] = {"NW=", "NE=", "SE=", "SW="};
  const TStorage::TParent& parent = s.parents[static_cast<std::size_t>(reference)];
  for (int quad = 0; quad < 4; ++quad) {
    if (parent.child[quad] == TStorage::absent)
      out.push_back(inner + names[quad]);
    else
      print_node(s, parent.child[quad], inner, out);
  }
}

}  // namespace

namespace {
inline bool inside_qtree_bounds(const TXYRect& b, double x, double y) {
  return x >= b.xmin && x <= b.xmax && y >= b.ymin && y <= b.ymax;
}
}  // namespace

std::int64_t QTree_Points_Outside(const TXYRect& bounds, std::span<const double> x, std::span<const double> y) {
  std::int64_t outside = 0;
  for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i)
    if (!inside_qtree_bounds(bounds, x[i], y[i])) ++outside;
  return outside;
}

TQTree::TQTree(const TXYRect& ABounds) : Bounds(ABounds), m_storage(std::make_shared<TStorage>()) {}

TQTree::TQTree(std::shared_ptr<TStorage> storage, const TXYRect& ABounds)
    : Cloned(true), Bounds(ABounds), m_storage(std::move(storage)) {}

std::unique_ptr<TQTree> TQTree::Clone(TQTree& AQTree) {
  // Clones are made before worker threads start, so this is the last moment
  // at which the shared nodes may still be rearranged.
  AQTree.prepare_for_search();
  return std::unique_ptr<TQTree>(new TQTree(AQTree.m_storage, AQTree.Bounds));
}

void TQTree::prepare_for_search() {
  // A clone never rearranges nodes that other threads may be reading.
  if (!Cloned && m_storage->leaves.size() >= 2 * m_storage->ordered_leaves + 64) order_depth_first(*m_storage);
}

bool TQTree::AddPoint(const TXY& XY, double AZ) {
  const double x = XY.x, y = XY.y;
  if (!inside_qtree_bounds(Bounds, x, y)) {
    ++m_outside;
    return false;
  }
  TStorage& s = *m_storage;
  if (s.root == TStorage::absent) {
    s.root = s.new_leaf(x, y, AZ);
    return true;
  }
  // The reference being followed: the root, or child `quad` of `parent`.
  std::int32_t parent = -1, quad = 0;
  auto reference = [&]() -> std::int32_t& {
    return parent < 0 ? s.root : s.parents[static_cast<std::size_t>(parent)].child[quad];
  };
  TXYRect b = Bounds;
  for (;;) {
    const std::int32_t current = reference();
    const double mid_x = middle(b.xmin, b.xmax), mid_y = middle(b.ymin, b.ymax);
    if (current < 0) {
      const auto leaf = static_cast<std::size_t>(~current);
      if (s.leaves[leaf].x == x && s.leaves[leaf].y == y) {
        if (Counts_As_Value(AZ)) {
          s.z_sum[leaf] += AZ;
          s.z_count[leaf] += 1;
          s.leaves[leaf].z = s.z_sum[leaf] / s.z_count[leaf];
        }
        return true;
      }
      // The leaf becomes a parent; its point moves one level down with its
      // running sum and count, so that a value added there later is averaged
      // with every earlier one alike, whatever the order of insertion.
      const std::int32_t split = s.new_parent();
      s.parents[static_cast<std::size_t>(split)].child[which_quad(s.leaves[leaf].x, s.leaves[leaf].y, mid_x, mid_y)] =
          current;
      reference() = split;
      continue;
    }
    const int next = which_quad(x, y, mid_x, mid_y);
    const std::int32_t child = s.parents[static_cast<std::size_t>(current)].child[next];
    if (child == TStorage::absent) {
      const std::int32_t leaf = s.new_leaf(x, y, AZ);
      s.parents[static_cast<std::size_t>(current)].child[next] = leaf;
      return true;
    }
    b = quad_rect(b, next, mid_x, mid_y);
    parent = current;
    quad = next;
  }
}

namespace {
// Spreads the low 16 bits of v to the even bit positions.
inline std::uint32_t spread_bits_qtree(std::uint32_t v) {
  v &= 0xFFFF;
  v = (v | (v << 8)) & 0x00FF00FF;
  v = (v | (v << 4)) & 0x0F0F0F0F;
  v = (v | (v << 2)) & 0x33333333;
  v = (v | (v << 1)) & 0x55555555;
  return v;
}
}  // namespace

void TQTree::AddPoints(std::span<const double> x, std::span<const double> y, std::span<const double> z) {
  const std::size_t count = std::min({x.size(), y.size(), z.size()});
  // Points that follow one another along a Z-order curve descend nearly the
  // same path, so the parents they touch are still in cache. The tree comes
  // out the same whatever the order: its quadrants are fixed halvings of the
  // bounds, and a stable sort keeps repeated positions in their given order.
  const double width = Bounds.xmax - Bounds.xmin, height = Bounds.ymax - Bounds.ymin;
  const double sx = width > 0 ? 65535.0 / width : 0, sy = height > 0 ? 65535.0 / height : 0;
  std::vector<std::uint64_t> keyed;  // key << 32 | index: sorting these is a stable sort by key
  keyed.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!inside_qtree_bounds(Bounds, x[i], y[i])) {
      ++m_outside;
      continue;
    }
    const auto cx = static_cast<std::uint32_t>(std::clamp((x[i] - Bounds.xmin) * sx, 0.0, 65535.0));
    const auto cy = static_cast<std::uint32_t>(std::clamp((y[i] - Bounds.ymin) * sy, 0.0, 65535.0));
    // Digits in the order searches renumber the tree (NW, NE, SE, SW), so
    // that the renumbering before the first search mostly moves memory
    // forwards: per level the high bit is "south", the low bit "east" for
    // the northern and "west" for the southern pair.
    const std::uint32_t south = 65535u - cy;
    const std::uint64_t key = spread_bits_qtree(cx ^ south) | (spread_bits_qtree(south) << 1);
    keyed.push_back(key << 32 | static_cast<std::uint64_t>(i));
  }
  // Radix sort on the 32 key bits, eight at a time (stable by construction).
  std::vector<std::uint64_t> spare(keyed.size());
  for (int shift = 32; shift < 64; shift += 8) {
    std::size_t offsets[257] = {};
    for (const std::uint64_t k : keyed) ++offsets[((k >> shift) & 0xFF) + 1];
    for (int b = 0; b < 256; ++b) offsets[b + 1] += offsets[b];
    for (const std::uint64_t k : keyed) spare[offsets[(k >> shift) & 0xFF]++] = k;
    keyed.swap(spare);
  }
  spare = {};
  TStorage& s = *m_storage;
  s.leaves.reserve(s.leaves.size() + keyed.size());
  s.z_sum.reserve(s.z_sum.size() + keyed.size());
  s.z_count.reserve(s.z_count.size() + keyed.size());
  s.parents.reserve(s.parents.size() + keyed.size() / 2);
  for (const std::uint64_t k : keyed) {
    const auto i = static_cast<std::size_t>(k & 0xFFFFFFFFu);
    AddPoint({x[i], y[i]}, z[i]);
  }
}

namespace {
// Heap order: the farthest on top; of equal distances the later arrival,
// which a sorted list would drop first.
template <typename Entry>
bool heap_before(const Entry& a, const Entry& b) {
  return a.distance < b.distance || (a.distance == b.distance && a.arrival < b.arrival);
}
constexpr std::int32_t heap_from = 65;
}  // namespace

bool TQTree::queue_full() const {
  return m_use_heap ? static_cast<std::int32_t>(m_heap.size()) == m_wanted : DistQueue.Full();
}
double TQTree::last_distance() const {
  if (!m_use_heap) return DistQueue.Last_Distance();
  return queue_full() ? m_heap.front().distance : 1E300;
}
double TQTree::last_squared() const {
  if (!m_use_heap) return DistQueue.Last_Squared();
  return queue_full() ? m_heap.front().squared : std::numeric_limits<double>::infinity();
}

void TQTree::visit_leaf(std::int32_t node) {
  const TStorage::TLeaf& leaf = m_storage->leaves[static_cast<std::size_t>(~node)];
  const double dx = leaf.x - m_search.x, dy = leaf.y - m_search.y;
  const double squared = dx * dx + dy * dy;
  if (m_use_heap) {
    if (queue_full() && squared > last_squared()) return;
    const THeapEntry entry{std::sqrt(squared), squared, m_arrivals++, leaf.x, leaf.y, leaf.z};
    auto before = [](const THeapEntry& a, const THeapEntry& b) { return heap_before(a, b); };
    if (!queue_full()) {
      m_heap.push_back(entry);
      std::push_heap(m_heap.begin(), m_heap.end(), before);
    } else if (entry.distance < m_heap.front().distance) {
      std::pop_heap(m_heap.begin(), m_heap.end(), before);
      m_heap.back() = entry;
      std::push_heap(m_heap.begin(), m_heap.end(), before);
    }
    return;
  }
  // A full list refuses a point farther than its last entry; the square
  // decides that without a root.
  if (DistQueue.Full() && squared > DistQueue.Last_Squared()) return;
  DistQueue.insert({leaf.x, leaf.y}, leaf.z, std::sqrt(squared), squared);
}

void TQTree::find_closest(std::int32_t node, const TXYRect& b) {
  if (node < 0) {
    visit_leaf(node);
    return;
  }
  const TStorage::TParent& parent = m_storage->parents[static_cast<std::size_t>(node)];
  const double mid_x = middle(b.xmin, b.xmax), mid_y = middle(b.ymin, b.ymax);
  const int own = which_quad(m_search.x, m_search.y, mid_x, mid_y);
  if (parent.child[own] != TStorage::absent) find_closest(parent.child[own], quad_rect(b, own, mid_x, mid_y));
  for (int quad = 0; quad < 4; ++quad) {
    const std::int32_t child = parent.child[quad];
    if (quad == own || child == TStorage::absent) continue;
    // A leaf is simply offered to the list, which refuses it when it is no
    // nearer than the last entry: the same outcome as testing its quadrant.
    if (child < 0) {
      visit_leaf(child);
      continue;
    }
    const TXYRect rect = quad_rect(b, quad, mid_x, mid_y);
    // The widened box decides which quadrants are searched; a quadrant whose
    // nearest corner or side lies beyond the last entry could only offer
    // points the full list refuses, so it is skipped as well.
    if (!Point_In_Rect_Margin(m_search, rect, last_distance())) continue;
    if (queue_full() && rect_squared(m_search, rect) > last_squared()) continue;
    find_closest(child, rect);
  }
}

void TQTree::find_nearest(std::int32_t node, const TXYRect& b) {
  const TStorage& s = *m_storage;
  const TStorage::TParent& parent = s.parents[static_cast<std::size_t>(node)];
  const double mid_x = middle(b.xmin, b.xmax), mid_y = middle(b.ymin, b.ymax);
  const int own = which_quad(m_search.x, m_search.y, mid_x, mid_y);
  // As a one-entry list would: a point replaces the best only when its
  // distance (not merely its square) is smaller, so the first met of equally
  // near points stays.
  auto offer = [&](std::int32_t reference) {
    const TStorage::TLeaf& leaf = s.leaves[static_cast<std::size_t>(~reference)];
    const double dx = leaf.x - m_search.x, dy = leaf.y - m_search.y;
    const double squared = dx * dx + dy * dy;
    if (!(squared < m_best_squared)) return;
    const double distance = std::sqrt(squared);
    if (distance < m_best_distance) {
      m_best_distance = distance;
      m_best_squared = squared;
      m_best_leaf = ~reference;
    }
  };
  const std::int32_t first = parent.child[own];
  if (first != TStorage::absent) {
    if (first < 0)
      offer(first);
    else
      find_nearest(first, quad_rect(b, own, mid_x, mid_y));
  }
  for (int quad = 0; quad < 4; ++quad) {
    const std::int32_t child = parent.child[quad];
    if (quad == own || child == TStorage::absent) continue;
    if (child < 0) {
      offer(child);
      continue;
    }
    const TXYRect rect = quad_rect(b, quad, mid_x, mid_y);
    if (!Point_In_Rect_Margin(m_search, rect, m_best_distance)) continue;
    const double squared = rect_squared(m_search, rect);
    if (squared > m_best_squared || squared > m_hint_squared) continue;
    find_nearest(child, rect);
  }
}

bool TQTree::FindNearest(const TXY& AnXY, TXYNode& Found, double Hint_Squared) {
  const TStorage& s = *m_storage;
  if (s.root == TStorage::absent) return false;
  prepare_for_search();
  m_search = AnXY;
  m_best_distance = 1E300;
  m_best_squared = std::numeric_limits<double>::infinity();
  m_hint_squared = std::isnan(Hint_Squared) ? std::numeric_limits<double>::infinity() : Hint_Squared;
  m_best_leaf = -1;
  if (s.root < 0) {
    const TStorage::TLeaf& leaf = s.leaves[static_cast<std::size_t>(~s.root)];
    const double dx = leaf.x - AnXY.x, dy = leaf.y - AnXY.y;
    m_best_distance = std::sqrt(dx * dx + dy * dy);
    m_best_leaf = ~s.root;
  } else {
    find_nearest(s.root, Bounds);
  }
  if (m_best_leaf < 0) return false;  // only with a hint nearer than every point
  const TStorage::TLeaf& leaf = s.leaves[static_cast<std::size_t>(m_best_leaf)];
  Found = {{leaf.x, leaf.y}, m_best_distance, leaf.z};
  return true;
}

std::int32_t TQTree::FindPoints(std::int32_t N, const TXY& AnXY, TXYNodeArray& Points) {
  Points.clear();
  if (m_storage->root == TStorage::absent || N < 1) return 0;
  prepare_for_search();
  m_search = AnXY;
  m_use_heap = N >= heap_from;
  if (m_use_heap) {
    m_wanted = N;
    m_arrivals = 0;
    m_heap.clear();
    find_closest(m_storage->root, Bounds);
    std::sort(m_heap.begin(), m_heap.end(), [](const THeapEntry& a, const THeapEntry& b) { return heap_before(a, b); });
    // The list holds the same entries in the same order as after inserting them one by one.
    DistQueue.Reset(N, AnXY);
    for (const THeapEntry& e : m_heap) DistQueue.insert({e.x, e.y}, e.z, e.distance, e.squared);
    m_use_heap = false;
  } else {
    DistQueue.Reset(N, AnXY);
    find_closest(m_storage->root, Bounds);
  }
  Points.assign(DistQueue.List.begin(), DistQueue.List.begin() + DistQueue.Count());
  return DistQueue.Count();
}

void TQTree::find_in_radius(std::int32_t node, const TXYRect& b) {
  const TStorage& s = *m_storage;
  if (node < 0) {
    const TStorage::TLeaf& leaf = s.leaves[static_cast<std::size_t>(~node)];
    const double dx = leaf.x - m_search.x, dy = leaf.y - m_search.y;
    RadiusQueue.Insert({leaf.x, leaf.y}, std::sqrt(dx * dx + dy * dy), leaf.z);
    return;
  }
  const TStorage::TParent& parent = s.parents[static_cast<std::size_t>(node)];
  const double mid_x = middle(b.xmin, b.xmax), mid_y = middle(b.ymin, b.ymax);
  const int own = which_quad(m_search.x, m_search.y, mid_x, mid_y);
  if (parent.child[own] != TStorage::absent) find_in_radius(parent.child[own], quad_rect(b, own, mid_x, mid_y));
  for (int quad = 0; quad < 4; ++quad) {
    if (quad == own || parent.child[quad] == TStorage::absent) continue;
    const TXYRect child = quad_rect(b, quad, mid_x, mid_y);
    if (!Point_In_Rect_Margin(m_search, child, RadiusQueue.Radius)) continue;
    // Corners of the widened box lie farther than the radius.
    const double squared = rect_squared(m_search, child);
    if (squared > m_radius_squared && std::sqrt(squared) > RadiusQueue.Radius) continue;
    find_in_radius(parent.child[quad], child);
  }
}

std::int32_t TQTree::RadiusFind(const TXY& AnXY, double MaxRadius, TXYNodeArray& points) {
  points.clear();
  if (m_storage->root == TStorage::absent) return 0;
  prepare_for_search();
  RadiusQueue.Reset(AnXY, MaxRadius);
  m_search = AnXY;
  m_radius_squared = MaxRadius * MaxRadius;
  find_in_radius(m_storage->root, Bounds);
  points.assign(RadiusQueue.Items().begin(), RadiusQueue.Items().end());
  return RadiusQueue.Count();
}

std::int32_t TQTree::Point_Count() const { return static_cast<std::int32_t>(m_storage->leaves.size()); }

void TQTree::All_Points(TXYNodeArray& points) const {
  points.clear();
  points.reserve(m_storage->leaves.size());
  for (const TStorage::TLeaf& leaf : m_storage->leaves) points.push_back({{leaf.x, leaf.y}, 0, leaf.z});
}

std::vector<std::string> TQTree::Print() {
  if (m_storage->root == TStorage::absent) return {"Empty"};
  std::vector<std::string> lines;
  print_node(*m_storage, m_storage->root, "", lines);
  return lines;
}
