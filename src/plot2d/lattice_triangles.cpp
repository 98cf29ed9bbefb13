#include "plot2d/lattice_triangles.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/portion_threads.h"

namespace {

std::uint64_t Next_Lattice_Serial() {
  static std::atomic<std::uint64_t> serial{0};
  return ++serial;
}

// The triangles of one cell (corners LL, UL, UR, LR) as a network keeps
// them; their count.
int Lattice_Cell_Triangles(double x1, double y1, double x2, double y2, const double (&corners)[4],
                           triangle_item_type (&out)[4]) {
  int n = 0;
  Split_Cell_At_Centre(x1, y1, x2, y2, corners[0], corners[1], corners[2], corners[3],
                       [&](const xyz_type& a, const xyz_type& b, const xyz_type& c) {
                         if (Network_Triangle(a, b, c, out[n])) ++n;
                       });
  return n;
}

// The vertex of a triangle that shares neither its x nor its y with the
// other two (a cell's centre, cut against an edge); -1 when not exactly one
// does.
int Centre_Vertex(const triangle_item_type& t) {
  const xyz_type* p[3] = {&t.p1, &t.p2, &t.p3};
  int found = -1;
  for (int k = 0; k < 3; ++k) {
    const xyz_type& a = *p[k];
    const xyz_type& b = *p[(k + 1) % 3];
    const xyz_type& c = *p[(k + 2) % 3];
    if (a.X != b.X && a.X != c.X && a.Y != b.Y && a.Y != c.Y) {
      if (found >= 0) return -1;
      found = k;
    }
  }
  return found;
}

const xyz_type& Vertex(const triangle_item_type& t, int k) { return k == 0 ? t.p1 : k == 1 ? t.p2 : t.p3; }

// Whether a corner of the triangle lies at (x, y).
bool Has_Corner_At(const triangle_item_type& t, double x, double y) {
  return (t.p1.X == x && t.p1.Y == y) || (t.p2.X == x && t.p2.Y == y) || (t.p3.X == x && t.p3.Y == y);
}

// The distinct values of one coordinate of a lattice's records, which come
// in long runs of the same few values: each is compared with the last two
// and then looked for next to the last one found before it is searched
// for. False once the values are too many or one is not finite.
class TDistinct_Values {
 public:
  static constexpr std::size_t Most = std::size_t(1) << 18;

  bool Add(double v) {
    if (v == m_last || v == m_before_last) return true;
    if (!std::isfinite(v)) return false;
    m_before_last = m_last;
    m_last = v;
    if (!m_sorted.empty()) {
      for (const std::size_t d : {m_hint, m_hint + 1, m_hint - 1, m_hint + 2})
        if (d < m_sorted.size() && m_sorted[d] == v) {
          m_hint = d;
          return true;
        }
      const auto at = std::lower_bound(m_sorted.begin(), m_sorted.end(), v);
      if (at != m_sorted.end() && *at == v) {
        m_hint = static_cast<std::size_t>(at - m_sorted.begin());
        return true;
      }
    }
    m_fresh.push_back(v);
    if (m_fresh.size() >= 4096) Settle();
    return m_sorted.size() + m_fresh.size() <= Most;
  }
  // The values in rising order, each once.
  const std::vector<double>& Settle() {
    m_sorted.insert(m_sorted.end(), m_fresh.begin(), m_fresh.end());
    m_fresh.clear();
    std::sort(m_sorted.begin(), m_sorted.end());
    m_sorted.erase(std::unique(m_sorted.begin(), m_sorted.end()), m_sorted.end());
    return m_sorted;
  }
  // Takes in the values another collector found.
  void Merge(TDistinct_Values& other) {
    const std::vector<double>& values = other.Settle();
    m_fresh.insert(m_fresh.end(), values.begin(), values.end());
    Settle();
  }

 private:
  std::vector<double> m_sorted, m_fresh;
  std::size_t m_hint = 0;
  double m_last = std::numeric_limits<double>::quiet_NaN();
  double m_before_last = std::numeric_limits<double>::quiet_NaN();
};

// The nodes of one axis of the lattice from the values its records carry as
// corners and as centres, both in rising order: each centre lies halfway
// between the nodes on either side, exactly as a cell's centre is made. A
// node that no record carries (a column of nulls at a margin or inside) is
// put where the centre beside it needs it: a centre without a corner
// value on one side has its cell's other node there. False when the
// values are laid out otherwise.
bool Lattice_Axis(const std::vector<double>& corners, const std::vector<double>& centres, std::vector<double>& nodes) {
  nodes = corners;
  for (std::size_t k = 0; k < centres.size(); ++k) {
    const double c = centres[k];
    const auto after = std::upper_bound(corners.begin(), corners.end(), c);
    const bool has_a = after != corners.begin(), has_b = after != corners.end();
    const double a = has_a ? *(after - 1) : 0, b = has_b ? *after : 0;
    if (has_a && a == c) return false;
    if (has_a && has_b && (a + b) / 2 == c) continue;
    // The cell runs from the corner before the centre when no other centre
    // comes between them, else up to the corner after it.
    const bool from_a = has_a && (k == 0 || centres[k - 1] < a);
    const double m = from_a ? 2 * c - a : 2 * c - b;
    const bool fits = from_a ? (a + m) / 2 == c && c < m && (!has_b || m < b)
                             : has_b && (m + b) / 2 == c && m < c && (!has_a || a < m);
    if (!std::isfinite(m) || !fits) return false;
    nodes.push_back(m);
  }
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  if (nodes.size() < 2) return false;
  // Every centre is that of the cell it lies in.
  for (const double c : centres) {
    const auto after = std::upper_bound(nodes.begin(), nodes.end(), c);
    if (after == nodes.begin() || after == nodes.end() || (*(after - 1) + *after) / 2 != c) return false;
  }
  return true;
}

constexpr std::uint8_t node_unknown = 0, node_present = 1, node_null = 2;
constexpr std::size_t Lattice_Read_Run = 8192;
// Fewer records are looked at on one thread.
constexpr std::size_t Lattice_Threaded_Records = std::size_t(1) << 18;

// What the records have shown of a lattice's nodes: their values and
// whether each is present, null or not yet known.
struct TNode_Record {
  std::vector<double> value;
  std::vector<std::uint8_t> state;
};

// Takes a corner of a cell into the record of its node: false when it
// contradicts what another cell showed of the node.
bool Record_Node(double& value, std::uint8_t& state, bool present, double z) {
  if (present) {
    if (state == node_null) return false;
    if (state == node_present && std::memcmp(&value, &z, sizeof(double)) != 0) return false;
    value = z;
    state = node_present;
  } else {
    if (state == node_present) return false;
    state = node_null;
  }
  return true;
}

}  // namespace

TLattice_Triangles::TLattice_Triangles(std::vector<double> xs, std::vector<double> ys, std::vector<double> nodes,
                                       std::int32_t threads)
    : m_x(std::move(xs)), m_y(std::move(ys)), m_nodes(std::move(nodes)), m_serial(Next_Lattice_Serial()) {
  const std::size_t columns = m_x.size() > 1 ? m_x.size() - 1 : 0;
  const std::size_t cells = m_y.size() > 1 ? columns * cells_in_column() : 0;
  std::vector<std::uint8_t> counts(cells);
  const std::size_t parts = std::clamp<std::size_t>(cells / 65536, 1, static_cast<std::size_t>(std::max(threads, 1)));
  platform::Run_Portions_On_Threads(static_cast<std::int32_t>(parts), parts, [&](std::size_t k) {
    const auto [first, last] = platform::Part_Range(cells, static_cast<std::int32_t>(parts), static_cast<std::int32_t>(k));
    for (std::size_t c = first; c < last; ++c) {
      double x1, y1, x2, y2, corners[4];
      cell(c, x1, y1, x2, y2, corners);
      triangle_item_type made[4];
      counts[c] = static_cast<std::uint8_t>(Lattice_Cell_Triangles(x1, y1, x2, y2, corners, made));
    }
  });
  set_counts(counts);
}

TLattice_Triangles::TLattice_Triangles(std::vector<double> xs, std::vector<double> ys, std::vector<double> nodes,
                                       const std::vector<std::uint8_t>& counts)
    : m_x(std::move(xs)), m_y(std::move(ys)), m_nodes(std::move(nodes)), m_serial(Next_Lattice_Serial()) {
  set_counts(counts);
}

void TLattice_Triangles::set_counts(const std::vector<std::uint8_t>& counts) {
  std::size_t total = 0;
  bool four_each = true;
  for (const std::uint8_t n : counts) {
    total += n;
    four_each = four_each && n == 4;
  }
  m_count = total;
  m_start.clear();
  if (four_each) return;
  m_start.resize(counts.size() + 1);
  total = 0;
  for (std::size_t c = 0; c < counts.size(); ++c) {
    m_start[c] = static_cast<std::uint32_t>(total);
    total += counts[c];
  }
  m_start[counts.size()] = static_cast<std::uint32_t>(total);
}

void TLattice_Triangles::cell(std::size_t c, double& x1, double& y1, double& x2, double& y2,
                              double (&corners)[4]) const {
  const std::size_t rows = cells_in_column(), column = m_y.size();
  const std::size_t i = c / rows, j = c % rows;
  x1 = m_x[i];
  x2 = m_x[i + 1];
  y1 = m_y[j];
  y2 = m_y[j + 1];
  const double* left = m_nodes.data() + i * column;
  const double* right = left + column;
  corners[0] = left[j];
  corners[1] = left[j + 1];
  corners[2] = right[j + 1];
  corners[3] = right[j];
}

void TLattice_Triangles::locate(std::size_t k, std::size_t& c, std::size_t& place) const {
  if (m_start.empty()) {
    c = k / 4;
    place = k % 4;
    return;
  }
  c = static_cast<std::size_t>(std::upper_bound(m_start.begin(), m_start.end(), static_cast<std::uint32_t>(k)) -
                               m_start.begin()) -
      1;
  place = k - m_start[c];
}

triangle_item_type TLattice_Triangles::At(std::size_t k) const {
  struct TLast_Cell {
    std::uint64_t lattice = 0;  // no lattice has serial 0
    std::size_t first = 0, count = 0;
    triangle_item_type made[4];
  };
  thread_local TLast_Cell last;
  if (last.lattice == m_serial && k - last.first < last.count) return last.made[k - last.first];
  std::size_t c = 0, place = 0;
  locate(k, c, place);
  double x1, y1, x2, y2, corners[4];
  cell(c, x1, y1, x2, y2, corners);
  last.lattice = 0;
  last.count = static_cast<std::size_t>(Lattice_Cell_Triangles(x1, y1, x2, y2, corners, last.made));
  last.first = k - place;
  last.lattice = m_serial;
  return last.made[place];
}

void TLattice_Triangles::Copy(std::size_t first, std::size_t count, triangle_item_type* out) const {
  if (count == 0) return;
  std::size_t c = 0, place = 0;
  locate(first, c, place);
  while (count > 0) {
    double x1, y1, x2, y2, corners[4];
    cell(c++, x1, y1, x2, y2, corners);
    triangle_item_type made[4];
    const auto n = static_cast<std::size_t>(Lattice_Cell_Triangles(x1, y1, x2, y2, corners, made));
    for (; place < n && count > 0; ++place, --count) *out++ = made[place];
    place = 0;
  }
}

void TLattice_Triangles::Corner_Z(std::size_t first, std::size_t count, std::array<double, 3>* out,
                                  std::array<double, 3>* y) const {
  if (count == 0) return;
  std::size_t c = 0, place = 0;
  locate(first, c, place);
  while (count > 0) {
    double x1, y1, x2, y2, corners[4];
    cell(c++, x1, y1, x2, y2, corners);
    // The cell's triangles as Network_Triangle keeps them: none with a
    // null value.
    std::array<double, 3> made[4], made_y[4];
    std::size_t n = 0;
    Split_Cell_At_Centre(x1, y1, x2, y2, corners[0], corners[1], corners[2], corners[3],
                         [&](const xyz_type& a, const xyz_type& b, const xyz_type& d) {
                           if (a.Z <= -Null_Threshold || b.Z <= -Null_Threshold || d.Z <= -Null_Threshold) return;
                           made_y[n] = {a.Y, b.Y, d.Y};
                           made[n++] = {a.Z, b.Z, d.Z};
                         });
    for (; place < n && count > 0; ++place, --count) {
      *out++ = made[place];
      if (y != nullptr) *y++ = made_y[place];
    }
    place = 0;
  }
}

namespace {

// The values of one axis that the triangles carry when every cell makes
// all four: every node and every centre between two nodes.
std::vector<double> Nodes_And_Centres(const std::vector<double>& nodes) {
  std::vector<double> values(nodes);
  for (std::size_t k = 0; k + 1 < nodes.size(); ++k) values.push_back((nodes[k] + nodes[k + 1]) / 2);
  return values;
}

// Whether zeros of both signs are among the values: only then could the
// order in which std::min and std::max meet them change the bounds.
bool Both_Zeros(const std::vector<double>& values) {
  bool positive = false, negative = false;
  for (const double v : values)
    if (v == 0) (std::signbit(v) ? negative : positive) = true;
  return positive && negative;
}

}  // namespace

bool TLattice_Triangles::Extend_Bounds(double& x_min, double& x_max, double& y_min, double& y_max) const {
  const std::vector<double> xs = Nodes_And_Centres(m_x), ys = Nodes_And_Centres(m_y);
  if (Both_Zeros(xs) || Both_Zeros(ys)) return false;
  if (m_count == 0) return true;
  if (m_start.empty()) {
    for (const double x : xs) {
      x_min = std::min(x_min, x);
      x_max = std::max(x_max, x);
    }
    for (const double y : ys) {
      y_min = std::min(y_min, y);
      y_max = std::max(y_max, y);
    }
    return true;
  }
  // A cell's triangles hold its centre and the two ends of each edge whose
  // corners are present; a triangle is kept when none of its three values
  // is null, as Network_Triangle keeps it.
  for (std::size_t c = 0; c + 1 < m_start.size(); ++c) {
    if (m_start[c] == m_start[c + 1]) continue;
    double x1, y1, x2, y2, corners[4];
    cell(c, x1, y1, x2, y2, corners);
    Split_Cell_At_Centre(x1, y1, x2, y2, corners[0], corners[1], corners[2], corners[3],
                         [&](const xyz_type& a, const xyz_type& b, const xyz_type& d) {
                           if (a.Z <= -Null_Threshold || b.Z <= -Null_Threshold || d.Z <= -Null_Threshold) return;
                           for (const xyz_type* p : {&a, &b, &d}) {
                             x_min = std::min(x_min, p->X);
                             x_max = std::max(x_max, p->X);
                             y_min = std::min(y_min, p->Y);
                             y_max = std::max(y_max, p->Y);
                           }
                         });
  }
  return true;
}

namespace {

// The columns and rows of a lattice's records: the coordinates their
// corners and centres carry.
struct TLattice_Axes {
  TDistinct_Values corner_x, corner_y, centre_x, centre_y;

  bool Add(const triangle_item_type& t) {
    const int centre = Centre_Vertex(t);
    if (centre < 0) return false;
    for (int v = 0; v < 3; ++v) {
      const xyz_type& p = Vertex(t, v);
      if (!(v == centre ? centre_x.Add(p.X) && centre_y.Add(p.Y) : corner_x.Add(p.X) && corner_y.Add(p.Y)))
        return false;
    }
    return true;
  }
  void Merge(TLattice_Axes& other) {
    corner_x.Merge(other.corner_x);
    corner_y.Merge(other.corner_y);
    centre_x.Merge(other.centre_x);
    centre_y.Merge(other.centre_y);
  }
};

// A first look takes the records at the start, which hold every row of
// the first columns, and then a short run every Lattice_Sample_Stride
// records, which meets every column.
constexpr std::size_t Lattice_Sample_Head = 65536;
constexpr std::size_t Lattice_Sample_Run = 64;
constexpr std::size_t Lattice_Sample_Stride = 61 * Lattice_Sample_Run;

// The runs a look takes: all records, or the first look's sample.
std::vector<std::pair<std::size_t, std::size_t>> Lattice_Look_Runs(std::size_t count, bool sampled) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  if (!sampled || count <= 2 * Lattice_Sample_Head) {
    for (std::size_t first = 0; first < count; first += Lattice_Read_Run)
      runs.emplace_back(first, std::min(Lattice_Read_Run, count - first));
    return runs;
  }
  for (std::size_t first = 0; first < Lattice_Sample_Head; first += Lattice_Read_Run)
    runs.emplace_back(first, std::min(Lattice_Read_Run, Lattice_Sample_Head - first));
  for (std::size_t first = Lattice_Sample_Head; first < count; first += Lattice_Sample_Stride)
    runs.emplace_back(first, std::min(Lattice_Sample_Run, count - first));
  runs.emplace_back(count - 1, 1);
  return runs;
}

// The check that a network's records are exactly the lattice of the axes
// xs and ys, cell by cell, in parts of whole columns. Each cell's records
// (those about its centre) must be exactly the ones the cell makes of the
// corners they carry, every node the same in every cell it is a corner of,
// and a corner that none of its cell's triangles carries null.
class TLattice_Check {
 public:
  TLattice_Check(std::size_t count, const TLattice_Triangles::TFetch& fetch, std::int32_t parts,
                 std::int32_t threads, const std::vector<double>& xs, const std::vector<double>& ys)
      : m_count(count),
        m_fetch(fetch),
        m_parts(parts),
        m_threads(threads),
        m_xs(xs),
        m_ys(ys),
        m_columns(xs.size()),
        m_rows(ys.size() - 1),
        m_cx(m_columns - 1),
        m_cy(m_rows) {
    for (std::size_t k = 0; k + 1 < m_columns; ++k) m_cx[k] = (xs[k] + xs[k + 1]) / 2;
    for (std::size_t k = 0; k < m_rows; ++k) m_cy[k] = (ys[k] + ys[k + 1]) / 2;
  }

  // Part k takes the records of columns column_from[k] up to
  // column_from[k + 1], starting at the first record of a column at or
  // after its share of the records. False when the records do not come
  // column after column.
  bool split_parts(std::vector<std::size_t>& record_from, std::vector<std::size_t>& column_from) const {
    record_from.assign(static_cast<std::size_t>(m_parts) + 1, m_count);
    column_from.assign(static_cast<std::size_t>(m_parts) + 1, m_columns - 1);
    record_from[0] = 0;
    column_from[0] = 0;
    std::vector<triangle_item_type> run(1024);
    for (std::int32_t k = 1; k < m_parts; ++k) {
      std::size_t r = std::max(platform::Part_Range(m_count, m_parts, k).first, record_from[k - 1]);
      if (r == 0 || r >= m_count) {
        record_from[k] = m_count;
        column_from[k] = m_columns - 1;
        continue;
      }
      m_fetch(r - 1, 1, run.data());
      const std::size_t before = column_of(run[0]);
      std::size_t next = m_cx.size();
      while (r < m_count) {
        const std::size_t n = std::min(run.size(), m_count - r);
        m_fetch(r, n, run.data());
        std::size_t k2 = 0;
        while (k2 < n && (next = column_of(run[k2])) == before) ++k2;
        r += k2;
        if (k2 < n) break;
      }
      record_from[k] = r;
      column_from[k] = r < m_count ? next : m_columns - 1;
      if (before >= m_cx.size() || (r < m_count && (next >= m_cx.size() || next <= before))) return false;
    }
    return true;
  }

  // One part's records, cell after cell. The nodes of its last column's
  // right side, which the next part also sees, go to `apart`, to be joined
  // after. False at the first record or cell that does not fit; the part
  // also stops when another has refused.
  bool check_part(std::size_t part, const std::vector<std::size_t>& record_from,
                  const std::vector<std::size_t>& column_from, TNode_Record& nodes, TNode_Record& apart,
                  std::vector<std::uint8_t>& made_count, const std::atomic<bool>& refused) const {
    const std::size_t first_cell = column_from[part] * m_rows, end_cell = column_from[part + 1] * m_rows;
    const std::size_t edge_column = column_from[part + 1];
    triangle_item_type pending[4];
    std::size_t have = 0, c = first_cell;
    auto finish_cell = [&]() {
      if (have == 0) return true;
      if (!check_cell(c, pending, have, edge_column, nodes, apart, made_count)) return false;
      have = 0;
      return true;
    };
    const std::size_t begin = record_from[part], end = record_from[part + 1];
    std::vector<triangle_item_type> run(std::min(std::max<std::size_t>(end - begin, 1), Lattice_Read_Run));
    for (std::size_t first = begin; first < end && !refused; first += run.size()) {
      const std::size_t n = std::min(run.size(), end - first);
      m_fetch(first, n, run.data());
      for (std::size_t k = 0; k < n; ++k) {
        const triangle_item_type& t = run[k];
        // Cells without triangles are passed over.
        while (c < end_cell && !Has_Corner_At(t, m_cx[c / m_rows], m_cy[c % m_rows])) {
          if (!finish_cell()) return false;
          ++c;
        }
        if (c == end_cell || have == 4) return false;
        pending[have++] = t;
      }
    }
    return finish_cell();
  }

  // The right side of each part's last column joins what the next part saw
  // of that column as its left side.
  bool join_edges(const std::vector<std::size_t>& column_from, const std::vector<TNode_Record>& edge,
                  TNode_Record& nodes) const {
    for (std::size_t part = 0; part < edge.size(); ++part) {
      const std::size_t column = column_from[part + 1];
      for (std::size_t j = 0; j < m_ys.size(); ++j) {
        const std::uint8_t s = edge[part].state[j];
        if (s == node_unknown) continue;
        const std::size_t at = column * m_ys.size() + j;
        if (!Record_Node(nodes.value[at], nodes.state[at], s == node_present, edge[part].value[j])) return false;
      }
    }
    return true;
  }

  // A cell none of whose triangles were found must make none.
  bool empty_cells_make_none(const std::vector<double>& nodes, const std::vector<std::uint8_t>& made_count) const {
    const std::size_t cells = made_count.size();
    std::atomic<bool> refused{false};
    platform::Run_Portions_On_Threads(m_threads, static_cast<std::size_t>(m_parts), [&](std::size_t part) {
      const auto [first, last] = platform::Part_Range(cells, m_parts, static_cast<std::int32_t>(part));
      const std::size_t node_column = m_ys.size();
      for (std::size_t k = first; k < last && !refused; ++k) {
        if (made_count[k] != 0) continue;
        const std::size_t i = k / m_rows, j = k % m_rows;
        const double* left = nodes.data() + i * node_column;
        const double corners[4] = {left[j], left[j + 1], left[node_column + j + 1], left[node_column + j]};
        triangle_item_type made[4];
        if (Lattice_Cell_Triangles(m_xs[i], m_ys[j], m_xs[i + 1], m_ys[j + 1], corners, made) != 0) refused = true;
      }
    });
    return !refused;
  }

 private:
  // The column of the cell whose centre a record holds.
  std::size_t column_of(const triangle_item_type& t) const {
    const int centre = Centre_Vertex(t);
    if (centre < 0) return m_cx.size();
    const double x = Vertex(t, centre).X;
    const auto at = std::lower_bound(m_cx.begin(), m_cx.end(), x);
    return at != m_cx.end() && *at == x ? static_cast<std::size_t>(at - m_cx.begin()) : m_cx.size();
  }

  // Cell c's `have` records against the triangles the cell makes of the
  // corners they carry; the corners go into the nodes' record.
  bool check_cell(std::size_t c, const triangle_item_type* pending, std::size_t have, std::size_t edge_column,
                  TNode_Record& nodes, TNode_Record& apart, std::vector<std::uint8_t>& made_count) const {
    const std::size_t i = c / m_rows, j = c % m_rows;
    const double x[2] = {m_xs[i], m_xs[i + 1]}, y[2] = {m_ys[j], m_ys[j + 1]};
    double corners[4] = {-1E27, -1E27, -1E27, -1E27};
    bool seen[4] = {false, false, false, false};
    for (std::size_t k = 0; k < have; ++k)
      for (int v = 0; v < 3; ++v) {
        const xyz_type& p = Vertex(pending[k], v);
        if (p.X == m_cx[i] && p.Y == m_cy[j]) continue;
        const int xi = p.X == x[0] ? 0 : p.X == x[1] ? 1 : -1;
        const int yi = p.Y == y[0] ? 0 : p.Y == y[1] ? 1 : -1;
        if (xi < 0 || yi < 0) return false;
        const int corner = xi == 0 ? yi : 3 - yi;  // LL 0, UL 1, UR 2, LR 3
        if (seen[corner] && std::memcmp(&corners[corner], &p.Z, sizeof(double)) != 0) return false;
        corners[corner] = p.Z;
        seen[corner] = true;
      }
    const std::size_t node_column = m_ys.size();
    const std::size_t row[4] = {j, j + 1, j + 1, j};
    const std::size_t column[4] = {i, i, i + 1, i + 1};
    for (int k = 0; k < 4; ++k) {
      const bool own = column[k] != edge_column;
      const std::size_t at = own ? column[k] * node_column + row[k] : row[k];
      if (!Record_Node(own ? nodes.value[at] : apart.value[at], own ? nodes.state[at] : apart.state[at], seen[k],
                       corners[k]))
        return false;
    }
    triangle_item_type made[4];
    const auto n = static_cast<std::size_t>(Lattice_Cell_Triangles(x[0], y[0], x[1], y[1], corners, made));
    if (n != have || std::memcmp(made, pending, n * sizeof(triangle_item_type)) != 0) return false;
    made_count[c] = static_cast<std::uint8_t>(n);
    return true;
  }

  const std::size_t m_count;
  const TLattice_Triangles::TFetch& m_fetch;
  const std::int32_t m_parts, m_threads;
  const std::vector<double>& m_xs;
  const std::vector<double>& m_ys;
  const std::size_t m_columns, m_rows;
  std::vector<double> m_cx, m_cy;
};

}  // namespace

std::shared_ptr<const TLattice_Triangles> TLattice_Triangles::Recognise(std::size_t count, const TFetch& fetch,
                                                                        std::int32_t threads) {
  if (count == 0) return nullptr;
  const auto parts = static_cast<std::int32_t>(
      std::clamp<std::size_t>(count / Lattice_Threaded_Records, 1, static_cast<std::size_t>(std::max(threads, 1))));
  // The axes are first found from a sample of the records; only when the
  // records do not all fit them are they found from every record.
  for (const bool sampled : {true, false}) {
    const std::vector<std::pair<std::size_t, std::size_t>> runs = Lattice_Look_Runs(count, sampled);
    std::vector<TLattice_Axes> found(static_cast<std::size_t>(parts));
    std::atomic<bool> refused{false};
    platform::Run_Portions_On_Threads(parts, static_cast<std::size_t>(parts), [&](std::size_t part) {
      const auto [begin, end] = platform::Part_Range(runs.size(), parts, static_cast<std::int32_t>(part));
      std::vector<triangle_item_type> run(Lattice_Read_Run);
      TLattice_Axes axes;
      for (std::size_t r = begin; r < end && !refused; ++r) {
        fetch(runs[r].first, runs[r].second, run.data());
        for (std::size_t k = 0; k < runs[r].second; ++k)
          if (!axes.Add(run[k])) {
            refused = true;
            return;
          }
      }
      found[part] = std::move(axes);
    });
    // A record that is no triangle of a cell: no lattice, sample or not.
    if (refused) return nullptr;
    for (std::size_t part = 1; part < found.size(); ++part) found[0].Merge(found[part]);
    std::vector<double> xs, ys;
    if (Lattice_Axis(found[0].corner_x.Settle(), found[0].centre_x.Settle(), xs) &&
        Lattice_Axis(found[0].corner_y.Settle(), found[0].centre_y.Settle(), ys))
      if (auto lattice = Check_Records(count, fetch, parts, std::move(xs), std::move(ys))) return lattice;
    if (sampled && count > 2 * Lattice_Sample_Head) continue;
    return nullptr;
  }
  return nullptr;
}

std::shared_ptr<const TLattice_Triangles> TLattice_Triangles::Check_Records(std::size_t count, const TFetch& fetch,
                                                                            std::int32_t threads, std::vector<double> xs,
                                                                            std::vector<double> ys) {
  const std::size_t columns = xs.size(), rows = ys.size() - 1, cells = (columns - 1) * rows;
  if (cells * 4 < count) return nullptr;
  // A few parts a thread, each taken by the next thread to come free: equal
  // shares of the records are not equal shares of the time (a thread that
  // starts late, a part of empty cells or reading slower), and the map waits
  // for the last part.
  const auto parts =
      threads > 1 ? static_cast<std::int32_t>(std::clamp<std::size_t>(count / Lattice_Threaded_Records,
                                                                      static_cast<std::size_t>(threads),
                                                                      static_cast<std::size_t>(threads) * 4))
                  : 1;
  const TLattice_Check check(count, fetch, parts, threads, xs, ys);
  std::vector<std::size_t> record_from, column_from;
  if (!check.split_parts(record_from, column_from)) return nullptr;
  TNode_Record nodes{std::vector<double>(columns * ys.size(), -1E27),
                     std::vector<std::uint8_t>(columns * ys.size(), node_unknown)};
  std::vector<TNode_Record> edge(static_cast<std::size_t>(parts),
                                 TNode_Record{std::vector<double>(ys.size(), -1E27),
                                              std::vector<std::uint8_t>(ys.size(), node_unknown)});
  std::vector<std::uint8_t> made_count(cells, 0);
  std::atomic<bool> refused{false};
  platform::Run_Portions_On_Threads(threads, static_cast<std::size_t>(parts), [&](std::size_t part) {
    if (!check.check_part(part, record_from, column_from, nodes, edge[part], made_count, refused)) refused = true;
  });
  if (refused) return nullptr;
  if (!check.join_edges(column_from, edge, nodes)) return nullptr;
  edge.clear();
  nodes.state.clear();
  nodes.state.shrink_to_fit();
  if (!check.empty_cells_make_none(nodes.value, made_count)) return nullptr;
  auto lattice = std::shared_ptr<const TLattice_Triangles>(
      new TLattice_Triangles(std::move(xs), std::move(ys), std::move(nodes.value), made_count));
  if (lattice->Size() != count) return nullptr;
  return lattice;
}
