#include "modeling/grid/triangulation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <random>
#include <span>

#include "core/ov_memory_stream.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/grid/robust_predicates.h"
#include "modeling/points/particles.h"
#include "platform/large_buffers.h"
#include "platform/portion_threads.h"

namespace {

// The vertex at infinity: a triangle (a, b, infinite) stands outside the
// hull edge a -> b, which the finite triangle beside it holds as b -> a.
constexpr std::int32_t infinite = -1;
constexpr std::int32_t none = -1;

struct TTriangle_Slot {
  std::int32_t v[3];
  std::int32_t n[3];  // n[i]: the triangle across the edge opposite v[i]
  bool alive;
};

// Position along a Hilbert curve over a 65536 x 65536 lattice. The turns
// are taken by masks, not branches: a point's quadrant at each level is as
// good as random to a branch predictor.
std::uint64_t hilbert_index(std::uint32_t x, std::uint32_t y) {
  std::uint64_t d = 0;
  for (int level = 15; level >= 0; --level) {
    const std::uint32_t s = 1u << level;
    const std::uint32_t rx = (x >> level) & 1u, ry = (y >> level) & 1u;
    d += static_cast<std::uint64_t>(s) * s * ((3 * rx) ^ ry);
    const std::uint32_t turn = 0u - (ry ^ 1u);        // all ones in the lower half
    const std::uint32_t flip = turn & (0u - rx);       // ... and the right quadrant
    const std::uint32_t fx = 65535 - x, fy = 65535 - y;
    x = (fx & flip) | (x & ~flip);
    y = (fy & flip) | (y & ~flip);
    const std::uint32_t swapped = (x ^ y) & turn;
    x ^= swapped;
    y ^= swapped;
  }
  return d;
}

// Calls work(first, last) over [0, count) in blocks that `threads` threads
// (the caller among them) take as they finish the previous one. Each block
// writes its own places only, so the result is the one of a single thread.
template <typename F>
void triangulation_blocks(std::size_t count, std::int32_t threads, F&& work) {
  constexpr std::size_t block = std::size_t(1) << 16;
  platform::Run_Portions_On_Threads(threads, (count + block - 1) / block,
                                    [&](std::size_t b) { work(b * block, std::min(count, (b + 1) * block)); });
}

// The point indices by Hilbert position, ties by index: two stable passes
// of 16 bits each.
// Working arrays of a million or more entries, each written in full before
// it is read: not zero-filled first, and on huge pages where the system has
// them.
template <typename T>
using TTriangulation_Array = std::vector<T, platform::TUninitialised_Allocator<T>>;

template <typename T>
TTriangulation_Array<T> triangulation_array(std::size_t count) {
  TTriangulation_Array<T> items;
  platform::Reserve_Large(items, count);
  items.resize(count);
  return items;
}

TTriangulation_Array<std::int32_t> hilbert_order(const TTriangulation_Array<std::uint32_t>& keys) {
  const std::size_t count = keys.size();
  auto order = triangulation_array<std::int32_t>(count), swap = triangulation_array<std::int32_t>(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::int32_t>(i);
  std::vector<std::size_t> start(65537);
  for (const int shift : {0, 16}) {
    std::fill(start.begin(), start.end(), 0);
    for (const std::uint32_t key : keys) ++start[((key >> shift) & 0xFFFF) + 1];
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    for (const std::int32_t i : order) swap[start[(keys[static_cast<std::size_t>(i)] >> shift) & 0xFFFF]++] = i;
    order.swap(swap);
  }
  return order;
}

class TDelaunay {
 public:
  TDelaunay(std::span<const xy_type> points, std::int32_t threads) : m_input(points), m_threads(threads) {}

  // Builds the network; false when it has no triangle.
  bool Run();
  // The distinct positions in the network (0 when it has no triangle).
  std::int64_t Vertices() const { return m_vertices; }
  // Calls visit(a, b, c) with the input indices of every triangle,
  // counter-clockwise, in the order of their slots.
  template <typename F>
  void For_Each_Triangle(F&& visit) const {
    For_Each_Triangle_In(0, Slots(), visit);
  }
  // The same for the slots first .. last - 1 alone.
  template <typename F>
  void For_Each_Triangle_In(std::size_t first, std::size_t last, F&& visit) const {
    for (std::size_t k = first; k < last; ++k) {
      const TTriangle_Slot& slot = m_slots[k];
      if (slot.alive && slot.v[0] != infinite && slot.v[1] != infinite && slot.v[2] != infinite)
        visit(m_order[static_cast<std::size_t>(slot.v[0])], m_order[static_cast<std::size_t>(slot.v[1])],
              m_order[static_cast<std::size_t>(slot.v[2])]);
    }
  }
  std::size_t Slots() const { return m_slots.size(); }

 private:
  const std::span<const xy_type> m_input;
  const std::int32_t m_threads;  // for the steps around the insertions, which stay on one thread
  // The points in insertion order, so that the points of neighbouring
  // triangles lie close in memory too; m_order gives each one's input index.
  TTriangulation_Array<xy_type> m_points;
  TTriangulation_Array<std::int32_t> m_order;
  std::vector<TTriangle_Slot> m_slots;
  std::int64_t m_vertices = 0;
  std::vector<std::int32_t> m_free;
  std::int32_t m_last = none;
  // Working lists of one insertion, kept between insertions.
  std::vector<std::int32_t> m_cavity, m_stack;
  struct TBoundary {
    std::int32_t a, b;      // the edge a -> b of a removed triangle
    std::int32_t outside;   // the kept triangle across it (or none)
    std::int32_t created;   // the new triangle (a, b, p)
  };
  std::vector<TBoundary> m_boundary;
  std::vector<std::uint32_t> m_mark;
  std::uint32_t m_stamp = 0;

  double orient(std::int32_t a, std::int32_t b, std::int32_t c) const {
    const xy_type &p = m_points[a], &q = m_points[b], &r = m_points[c];
    return Orient_2D(p.x, p.y, q.x, q.y, r.x, r.y);
  }
  double orient(std::int32_t a, std::int32_t b, const xy_type& r) const {
    const xy_type &p = m_points[a], &q = m_points[b];
    return Orient_2D(p.x, p.y, q.x, q.y, r.x, r.y);
  }
  std::int32_t new_triangle(std::int32_t a, std::int32_t b, std::int32_t c);
  bool in_conflict(std::int32_t t, std::int32_t p) const;
  std::int32_t locate(std::int32_t p) const;
  void insert(std::int32_t p, std::int32_t start);
  void link(std::int32_t t, std::int32_t a, std::int32_t b, std::int32_t other);
  std::int32_t edge_index(std::int32_t t, std::int32_t a, std::int32_t b) const;
  bool make_first_triangle();
  std::int32_t first_three[3] = {none, none, none};
};

std::int32_t TDelaunay::new_triangle(std::int32_t a, std::int32_t b, std::int32_t c) {
  std::int32_t t;
  if (!m_free.empty()) {
    t = m_free.back();
    m_free.pop_back();
  } else {
    t = static_cast<std::int32_t>(m_slots.size());
    m_slots.push_back({});
    m_mark.push_back(0);
  }
  m_slots[static_cast<std::size_t>(t)] = {{a, b, c}, {none, none, none}, true};
  return t;
}

// The index i of the edge a -> b in t (the edge opposite v[i]).
std::int32_t TDelaunay::edge_index(std::int32_t t, std::int32_t a, std::int32_t b) const {
  const auto& v = m_slots[static_cast<std::size_t>(t)].v;
  for (std::int32_t i = 0; i < 3; ++i)
    if (v[(i + 1) % 3] == a && v[(i + 2) % 3] == b) return i;
  return -1;
}

void TDelaunay::link(std::int32_t t, std::int32_t a, std::int32_t b, std::int32_t other) {
  m_slots[static_cast<std::size_t>(t)].n[edge_index(t, a, b)] = other;
}

// Whether p lies strictly inside the circumcircle of t. For a triangle at
// infinity that circle is the open half-plane beyond its hull edge, plus the
// inside of the edge itself.
bool TDelaunay::in_conflict(std::int32_t t, std::int32_t p) const {
  const TTriangle_Slot& s = m_slots[static_cast<std::size_t>(t)];
  for (std::int32_t i = 0; i < 3; ++i) {
    if (s.v[i] != infinite) continue;
    const std::int32_t a = s.v[(i + 1) % 3], b = s.v[(i + 2) % 3];
    const double side = orient(a, b, p);
    if (side != 0) return side > 0;
    const xy_type &pa = m_points[a], &pb = m_points[b], &pp = m_points[p];
    // On the hull line: inside the edge when strictly between its ends.
    return (pp.x - pa.x) * (pp.x - pb.x) + (pp.y - pa.y) * (pp.y - pb.y) < 0;
  }
  const xy_type &a = m_points[s.v[0]], &b = m_points[s.v[1]], &c = m_points[s.v[2]], &d = m_points[p];
  return In_Circle(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y) > 0;
}

// Walks from the last triangle towards p; ends at a finite triangle that
// holds p (inside or on its boundary) or at a triangle at infinity whose
// half-plane holds it.
std::int32_t TDelaunay::locate(std::int32_t p) const {
  std::int32_t t = m_last;
  const xy_type& target = m_points[p];
  // The walk's turns are drawn from the point's input index.
  std::uint32_t turn = static_cast<std::uint32_t>(m_order[static_cast<std::size_t>(p)]) * 2654435761u;
  for (;;) {
    const TTriangle_Slot& s = m_slots[static_cast<std::size_t>(t)];
    if (s.v[0] == infinite || s.v[1] == infinite || s.v[2] == infinite) return t;
    bool moved = false;
    const std::int32_t first = static_cast<std::int32_t>((turn >> 16) % 3);
    turn = turn * 1103515245u + 12345u;
    for (std::int32_t k = 0; k < 3; ++k) {
      const std::int32_t i = (first + k) % 3;
      if (orient(s.v[(i + 1) % 3], s.v[(i + 2) % 3], target) < 0) {
        t = s.n[i];
        moved = true;
        break;
      }
    }
    if (!moved) return t;
  }
}

void TDelaunay::insert(std::int32_t p, std::int32_t start) {
  ++m_stamp;
  m_cavity.clear();
  m_boundary.clear();
  m_stack.assign(1, start);
  m_mark[static_cast<std::size_t>(start)] = m_stamp;
  // The triangles whose circles hold p form a connected region around it.
  while (!m_stack.empty()) {
    const std::int32_t t = m_stack.back();
    m_stack.pop_back();
    m_cavity.push_back(t);
    const TTriangle_Slot s = m_slots[static_cast<std::size_t>(t)];
    for (std::int32_t i = 0; i < 3; ++i) {
      const std::int32_t across = s.n[i];
      const std::int32_t a = s.v[(i + 1) % 3], b = s.v[(i + 2) % 3];
      if (m_mark[static_cast<std::size_t>(across)] == m_stamp) continue;
      if (in_conflict(across, p)) {
        m_mark[static_cast<std::size_t>(across)] = m_stamp;
        m_stack.push_back(across);
      } else {
        m_boundary.push_back({a, b, across, none});
      }
    }
  }
  for (const std::int32_t t : m_cavity) {
    m_slots[static_cast<std::size_t>(t)].alive = false;
    m_free.push_back(t);
  }
  // Join p to every boundary edge; the cavity is star-shaped from p, so the
  // new triangles (a, b, p) keep the counter-clockwise turn.
  for (TBoundary& edge : m_boundary) {
    edge.created = new_triangle(edge.a, edge.b, p);
    TTriangle_Slot& created = m_slots[static_cast<std::size_t>(edge.created)];
    created.n[2] = edge.outside;
    link(edge.outside, edge.b, edge.a, edge.created);
  }
  // Neighbours among the new triangles: the edge b -> p of one is the edge
  // p -> b of the triangle whose boundary edge starts at b.
  for (const TBoundary& edge : m_boundary)
    for (const TBoundary& next : m_boundary)
      if (next.a == edge.b) {
        m_slots[static_cast<std::size_t>(edge.created)].n[0] = next.created;
        m_slots[static_cast<std::size_t>(next.created)].n[1] = edge.created;
        break;
      }
  m_last = m_boundary.front().created;
  for (const TBoundary& edge : m_boundary)
    if (edge.a != infinite && edge.b != infinite) {
      m_last = edge.created;
      break;
    }
}

bool TDelaunay::make_first_triangle() {
  const auto count = static_cast<std::int32_t>(m_points.size());
  const std::int32_t a = 0;
  std::int32_t i = 1;
  while (i < count && m_points[static_cast<std::size_t>(i)].x == m_points[0].x &&
         m_points[static_cast<std::size_t>(i)].y == m_points[0].y)
    ++i;
  if (i >= count) return false;
  const std::int32_t b = i;
  std::int32_t j = i + 1;
  while (j < count && orient(a, b, j) == 0) ++j;
  if (j >= count) return false;
  std::int32_t c = j;
  std::int32_t first = a, second = b;
  if (orient(a, b, c) < 0) std::swap(first, second);
  // (first, second, c) counter-clockwise, closed by three triangles at infinity.
  const std::int32_t t = new_triangle(first, second, c);
  const std::int32_t g0 = new_triangle(second, first, infinite);
  const std::int32_t g1 = new_triangle(c, second, infinite);
  const std::int32_t g2 = new_triangle(first, c, infinite);
  link(t, first, second, g0), link(g0, second, first, t);
  link(t, second, c, g1), link(g1, c, second, t);
  link(t, c, first, g2), link(g2, first, c, t);
  link(g0, first, infinite, g2), link(g2, infinite, first, g0);
  link(g1, second, infinite, g0), link(g0, infinite, second, g1);
  link(g2, c, infinite, g1), link(g1, infinite, c, g2);
  m_last = t;
  first_three[0] = a, first_three[1] = b, first_three[2] = c;
  return true;
}

bool TDelaunay::Run() {
  const std::size_t count = m_input.size();
  if (count < 3) return false;
  double x_min = m_input[0].x, x_max = x_min, y_min = m_input[0].y, y_max = y_min;
  for (const xy_type& point : m_input) {
    x_min = std::min(x_min, point.x), x_max = std::max(x_max, point.x);
    y_min = std::min(y_min, point.y), y_max = std::max(y_max, point.y);
  }
  const double x_scale = x_max > x_min ? 65535.0 / (x_max - x_min) : 0;
  const double y_scale = y_max > y_min ? 65535.0 / (y_max - y_min) : 0;
  auto keys = triangulation_array<std::uint32_t>(count);
  triangulation_blocks(count, m_threads, [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
      const auto x = static_cast<std::uint32_t>((m_input[i].x - x_min) * x_scale);
      const auto y = static_cast<std::uint32_t>((m_input[i].y - y_min) * y_scale);
      keys[i] = static_cast<std::uint32_t>(hilbert_index(x, y));  // 32 bits: 16 per axis
    }
  });
  m_order = hilbert_order(keys);
  m_points = triangulation_array<xy_type>(count);
  triangulation_blocks(count, m_threads, [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) m_points[i] = m_input[static_cast<std::size_t>(m_order[i])];
  });

  platform::Reserve_Large(m_slots, 2 * count + 8);
  platform::Reserve_Large(m_mark, 2 * count + 8);
  if (!make_first_triangle()) return false;
  m_vertices = 3;
  for (std::int32_t p = 0; p < static_cast<std::int32_t>(count); ++p) {
    if (p == first_three[0] || p == first_three[1] || p == first_three[2]) continue;
    const std::int32_t t = locate(p);
    const TTriangle_Slot& s = m_slots[static_cast<std::size_t>(t)];
    bool repeat = false;
    for (const std::int32_t v : s.v)
      if (v != infinite && m_points[v].x == m_points[p].x && m_points[v].y == m_points[p].y) repeat = true;
    if (repeat) continue;
    insert(p, t);
    ++m_vertices;
  }
  return true;
}

}  // namespace

namespace {

// FNV-1a over the bytes of every coordinate and value, in row order.
std::uint64_t data_seed(const TParticles& Points) {
  std::uint64_t hash = 14695981039346656037ULL;
  const auto mix = [&](double value) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    for (const unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ULL;
  };
  for (std::int32_t i = 0; i < Points.Population; ++i) {
    const auto row = static_cast<std::size_t>(i);
    mix(Points.X3.Dat[row]);
    mix(Points.Y3.Dat[row]);
    if (Points.Z3.Defined) mix(Points.Z3.Dat[row]);
  }
  return hash;
}

}  // namespace

std::vector<TDelaunay_Triangle> Delaunay_Triangulation(const std::vector<xy_type>& points) {
  std::vector<TDelaunay_Triangle> triangles;
  TDelaunay delaunay(points, 1);
  if (!delaunay.Run()) return triangles;
  triangles.reserve(static_cast<std::size_t>(2 * delaunay.Vertices()));
  delaunay.For_Each_Triangle([&](std::int32_t a, std::int32_t b, std::int32_t c) { triangles.push_back({{a, b, c}}); });
  return triangles;
}

void Triangulate_Points(const TParticles& Points, TOVMemoryStream& Stream, std::int32_t threads) {
  const std::int32_t n = Points.Population;
  TTriangulation_Array<xy_type> xy;
  TTriangulation_Array<double> z;
  platform::Reserve_Large(xy, static_cast<std::size_t>(std::max(n, 0)));
  platform::Reserve_Large(z, static_cast<std::size_t>(std::max(n, 0)));
  const bool has_z = Points.Z3.Defined && Points.Z3.Max >= Points.Z3.Min;
  const double jitter = has_z ? (Points.Z3.Max - Points.Z3.Min) / 100000 : 0;
  // The raise only breaks ties between coincident and co-circular points;
  // seeded from the data rather than the clock, one data set gives the same
  // network, and so the same grid, run after run.
  std::mt19937_64 generator(data_seed(Points));
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (std::int32_t i = 0; i < n; ++i) {
    const auto row = static_cast<std::size_t>(i);
    const double x = Points.X3.Dat[row], y = Points.Y3.Dat[row];
    const double raised = (Points.Z3.Defined ? Points.Z3.Dat[row] : 0) + uniform(generator) * jitter;
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    xy.push_back({x, y});
    z.push_back(raised);
  }
  Zardoz_Show_Line("Initializing triplet array ...");
  Zardoz_Show_Line("Generating network ...");
  TDelaunay delaunay(xy, threads);
  delaunay.Run();
  Zardoz_Progress(n + 3, n + 3);

  Zardoz_Show_Line("Saving triangulation network ...");
  // Each triangle's vertices in working order (which follows the set's row
  // order), and the triangles in order of those triples: grouped by their
  // lowest vertex, then sorted within each small group. Threads count and
  // place the triangles of blocks of slots; the order in which they take a
  // group's places does not matter, as the group is sorted after.
  const std::size_t points = xy.size();
  const bool shared = threads > 1;
  const auto add_one = [shared](std::size_t& counter) {
    if (shared) return std::atomic_ref<std::size_t>(counter).fetch_add(1, std::memory_order_relaxed);
    return counter++;
  };
  auto group = triangulation_array<std::size_t>(points + 1);
  std::fill(group.begin(), group.end(), std::size_t{0});
  triangulation_blocks(delaunay.Slots(), threads, [&](std::size_t first, std::size_t last) {
    delaunay.For_Each_Triangle_In(first, last, [&](std::int32_t a, std::int32_t b, std::int32_t c) {
      add_one(group[static_cast<std::size_t>(std::min({a, b, c})) + 1]);
    });
  });
  for (std::size_t k = 1; k <= points; ++k) group[k] += group[k - 1];
  auto sorted = triangulation_array<std::array<std::int32_t, 3>>(group[points]);
  triangulation_blocks(delaunay.Slots(), threads, [&](std::size_t first, std::size_t last) {
    delaunay.For_Each_Triangle_In(first, last, [&](std::int32_t a, std::int32_t b, std::int32_t c) {
      std::array<std::int32_t, 3> v{a, b, c};
      std::sort(v.begin(), v.end());
      // group[k] moves on through group k's places; it ends where group k + 1
      // starts, and is put back below.
      sorted[add_one(group[static_cast<std::size_t>(v[0])])] = v;
    });
  });
  for (std::size_t k = points; k > 0; --k) group[k] = group[k - 1];
  group[0] = 0;
  triangulation_blocks(points, threads, [&](std::size_t first, std::size_t last) {
    for (std::size_t k = first; k < last; ++k)
      if (group[k + 1] - group[k] > 1)
        std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(group[k]),
                  sorted.begin() + static_cast<std::ptrdiff_t>(group[k + 1]));
  });
  // The records are made in place, after one placeholder record of zeros,
  // by blocks of triangles on the threads.
  // Huge pages also spare the grid fill, which reads the records band by
  // band out of network order.
  Stream.Clear();
  const std::int64_t stream_bytes = 72 * (static_cast<std::int64_t>(sorted.size()) + 1);
  Stream.Reserve(stream_bytes);
  platform::Prefer_Huge_Pages(Stream.Memory(), static_cast<std::size_t>(stream_bytes));
  Stream.Set_Size_For_Overwrite(stream_bytes);
  std::memset(Stream.Memory(), 0, 72);
  std::uint8_t* const records = Stream.Memory() + 72;
  triangulation_blocks(sorted.size(), threads, [&](std::size_t first, std::size_t last) {
    std::uint8_t* out = records + first * 72;
    for (std::size_t k = first; k < last; ++k)
      for (const std::int32_t vertex : sorted[k]) {
        const auto at = static_cast<std::size_t>(vertex);
        const double record[3] = {xy[at].x, xy[at].y, z[at]};
        std::memcpy(out, record, 24);
        out += 24;
      }
  });
  Stream.Set_Position(stream_bytes);
  // The count of a network closed by three enclosing vertices: each distinct
  // point inserted into it adds two triangles to the one it starts with.
  std::int64_t distinct_count = delaunay.Vertices();
  if (distinct_count == 0) {  // no network: the points are counted apart
    std::vector<xy_type> distinct(xy.begin(), xy.end());
    std::sort(distinct.begin(), distinct.end(),
              [](const xy_type& a, const xy_type& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    distinct_count = std::unique(distinct.begin(), distinct.end(),
                                 [](const xy_type& a, const xy_type& b) { return a.x == b.x && a.y == b.y; }) -
                     distinct.begin();
  }
  const long long total = 2LL * distinct_count + 1;
  Zardoz_Show_Line("Done creating " + Integer_To_Grouped_Text(total) + " triangle network.");
}

bool Add_Interpolated_Edge_Points(TParticles& Points) {
  const std::int32_t n = Points.Population;
  Zardoz_Show_Line("Interpolating edge points (initial population = " + std::to_string(n) + ") ...");
  Zardoz_Clear();
  static constexpr double fractions[16][2] = {{0, 0},    {0, 0.25}, {0, 0.5}, {0, 0.75}, {0, 1},    {0.25, 1},
                                              {0.5, 1},  {0.75, 1}, {1, 1},   {1, 0.75}, {1, 0.5},  {1, 0.25},
                                              {1, 0},    {0.75, 0}, {0.5, 0}, {0.25, 0}};
  const double x_range = Points.X3.Max - Points.X3.Min, y_range = Points.Y3.Max - Points.Y3.Min;
  std::vector<xyz_type> edge_points;
  for (int k = 0; k < 16; ++k) {
    const double x = Points.X3.Min + fractions[k][0] * x_range;
    const double y = Points.Y3.Min + fractions[k][1] * y_range;
    // The six nearest, nearest first; a point as near as a listed one goes
    // before it.
    std::array<std::pair<double, double>, 6> nearest{};  // (distance, z)
    int listed = 0;
    bool on_location = false;
    for (std::int32_t i = 0; i < n; ++i) {
      const auto row = static_cast<std::size_t>(i);
      const double dx = Points.X3.Dat[row] - x, dy = Points.Y3.Dat[row] - y;
      const double distance = std::sqrt(dx * dx + dy * dy);
      if (distance == 0) on_location = true;
      int at = listed;
      while (at > 0 && nearest[static_cast<std::size_t>(at - 1)].first >= distance) --at;
      if (at >= 6) continue;
      for (int m = std::min(listed, 5); m > at; --m)
        nearest[static_cast<std::size_t>(m)] = nearest[static_cast<std::size_t>(m - 1)];
      nearest[static_cast<std::size_t>(at)] = {distance, Points.Z3.Dat[row]};
      listed = std::min(listed + 1, 6);
    }
    Zardoz_Progress(k + 1, 16);
    if (on_location || listed == 0) continue;
    double numerator = 0, denominator = 0;
    for (int m = 0; m < listed; ++m) {
      numerator += nearest[static_cast<std::size_t>(m)].second / nearest[static_cast<std::size_t>(m)].first;
      denominator += 1 / nearest[static_cast<std::size_t>(m)].first;
    }
    edge_points.push_back({x, y, numerator / denominator});
  }
  Zardoz_Show_Line("Adding interpolated edge points...");
  for (const xyz_type& point : edge_points) Points.Add_XYZ(-1, point.X, point.Y, point.Z);
  return Points.Finalize(3, false);
}
