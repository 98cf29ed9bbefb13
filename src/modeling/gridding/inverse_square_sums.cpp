#include "modeling/gridding/inverse_square_sums.h"

#include <algorithm>
#include <cmath>
#include <cstring>


#include "platform/vector_state.h"

namespace {

// Eight lanes and four groups: point 32b + 8g + l of block b goes to group
// g, lane l. Where the processor has 512-bit registers a group is one of
// them; elsewhere the lanes are worked in two halves of four (256-bit
// registers with AVX2, 128-bit pairs without), each half over every block.
// A lane's arithmetic is the same either way. Where the processor has fused
// multiply-adds (every one with AVX2 measured) the squares and the z sums
// take them: a quarter fewer operations in a loop that the arithmetic
// bounds, and one rounding fewer. The other products are kept apart from
// the sums, so that every processor with them rounds alike; one without
// differs only in the last places.
typedef double TLanes __attribute__((vector_size(32)));
typedef double TWide_Lanes __attribute__((vector_size(64)));

constexpr std::size_t lanes = 8, groups = 4, block = lanes * groups;

// Each lane and group's running sums.
struct TLane_Sums {
  double s[groups][lanes], t[groups][lanes];
  double least[lanes], most[lanes];
};

// By reference: a wide value returned from code built without it would
// change how it is passed.
template <typename Lanes>
[[gnu::always_inline]] inline void load(Lanes& v, const double* at) {
  std::memcpy(&v, at, sizeof v);
}
template <typename Lanes>
[[gnu::always_inline]] inline void store(const Lanes& v, double* at) {
  std::memcpy(at, &v, sizeof v);
}

// Where fused multiply-adds are enabled, the compiler may form them from a
// product and a sum: the products meant to be rounded on their own are
// hidden from it first.
template <bool fence, typename Lanes>
[[gnu::always_inline]] inline void unfused(Lanes& v) {
  if constexpr (fence) __asm__("" : "+v"(v));
}

// sum += a b, in one rounding where `fused`. By reference, as above.
template <bool fused, typename Lanes>
[[gnu::always_inline]] inline void multiply_add(Lanes& sum, const Lanes& a, const Lanes& b) {
#if defined(__x86_64__) && defined(__GNUC__)
  // Written out: the compiler's own forms are declared only where the
  // whole file is built for the instructions. Inlined into the functions
  // built for them, the registers are ymm or zmm as the lanes are wide.
  if constexpr (fused) {
    __asm__("vfmadd231pd %2, %1, %0" : "+v"(sum) : "v"(a), "v"(b));
    return;
  }
#endif
  Lanes product = a * b;
  unfused<fused>(product);
  sum += product;
}

template <typename Lanes, bool fused>
[[gnu::always_inline]] inline void square(Lanes& d, const double* x, const double* dy_squares, std::size_t i,
                                          const Lanes& px) {
  Lanes xs, dy2;
  load(xs, x + i);
  load(dy2, dy_squares + i);
  const Lanes dx = xs - px;
  d = dy2;
  multiply_add<fused>(d, dx, dx);
}

// One node's pass over the blocks' lanes from `first` on, as many as Lanes
// holds. The four squares of a block's lane share one division: r = 1 /
// (a b c d) gives 1/a = r (c d) b, and so on. The products stay far from
// overflow and underflow while every square is within square_range of 1:
// where the row does not rule out a square beyond it, `checked` passes keep
// the least and the most of them. The sums are named, not an array:
// indexed, the compiler keeps them in memory and every addition waits on a
// store.
// A block's points: x, squared y distance from the row and z of each group.
// Named, not arrays, for the reason below.
template <typename Lanes>
struct TBlock {
  Lanes x0, x1, x2, x3, d0, d1, d2, d3, z0, z1, z2, z3;
  [[gnu::always_inline]] inline void load_at(const double* x, const double* dy_squares, const double* z,
                                             std::size_t i) {
    load(x0, x + i), load(x1, x + i + lanes), load(x2, x + i + 2 * lanes), load(x3, x + i + 3 * lanes);
    load(d0, dy_squares + i), load(d1, dy_squares + i + lanes), load(d2, dy_squares + i + 2 * lanes);
    load(d3, dy_squares + i + 3 * lanes);
    load(z0, z + i), load(z1, z + i + lanes), load(z2, z + i + 2 * lanes), load(z3, z + i + 3 * lanes);
  }
};

// One node's running sums of a pass over the blocks' lanes from `first` on,
// as many as Lanes holds. Loose locals of the pass, not members of a struct
// or an array: either way the compiler keeps them in memory and every
// addition waits on a store.
#define OV_NODE_SUMS(n) s0##n, s1##n, s2##n, s3##n, t0##n, t1##n, t2##n, t3##n, least##n, most##n
template <typename Lanes>
[[gnu::always_inline]] inline void begin_sums(const TLane_Sums& sums, std::size_t first, Lanes& s0, Lanes& s1,
                                              Lanes& s2, Lanes& s3, Lanes& t0, Lanes& t1, Lanes& t2, Lanes& t3,
                                              Lanes& least, Lanes& most) {
  load(s0, sums.s[0] + first), load(s1, sums.s[1] + first), load(s2, sums.s[2] + first), load(s3, sums.s[3] + first);
  load(t0, sums.t[0] + first), load(t1, sums.t[1] + first), load(t2, sums.t[2] + first), load(t3, sums.t[3] + first);
  load(least, sums.least + first), load(most, sums.most + first);
}
template <typename Lanes>
[[gnu::always_inline]] inline void end_sums(TLane_Sums& sums, std::size_t first, const Lanes& s0, const Lanes& s1,
                                            const Lanes& s2, const Lanes& s3, const Lanes& t0, const Lanes& t1,
                                            const Lanes& t2, const Lanes& t3, const Lanes& least, const Lanes& most) {
  store(s0, sums.s[0] + first), store(s1, sums.s[1] + first), store(s2, sums.s[2] + first);
  store(s3, sums.s[3] + first);
  store(t0, sums.t[0] + first), store(t1, sums.t[1] + first), store(t2, sums.t[2] + first);
  store(t3, sums.t[3] + first);
  store(least, sums.least + first), store(most, sums.most + first);
}

// One block of one node. The four squares of a block's lane share one
// division: r = 1 / (a b c d) gives 1/a = r (c d) b, and so on. The
// products stay far from overflow and underflow while every square is
// within square_range of 1: where the row does not rule out a square beyond
// it, `checked` passes keep the least and the most of them.
template <typename Lanes, bool checked, bool fused>
[[gnu::always_inline]] inline void node_step(const TBlock<Lanes>& p, const Lanes& px, const Lanes& one, Lanes& s0,
                                             Lanes& s1, Lanes& s2, Lanes& s3, Lanes& t0, Lanes& t1, Lanes& t2,
                                             Lanes& t3, Lanes& least, Lanes& most) {
  Lanes a = p.d0, c = p.d1, e = p.d2, f = p.d3;
  const Lanes dxa = p.x0 - px, dxc = p.x1 - px, dxe = p.x2 - px, dxf = p.x3 - px;
  multiply_add<fused>(a, dxa, dxa);
  multiply_add<fused>(c, dxc, dxc);
  multiply_add<fused>(e, dxe, dxe);
  multiply_add<fused>(f, dxf, dxf);
  if constexpr (checked) {
    const Lanes low = (a < c ? a : c) < (e < f ? e : f) ? (a < c ? a : c) : (e < f ? e : f);
    const Lanes high = (a > c ? a : c) > (e > f ? e : f) ? (a > c ? a : c) : (e > f ? e : f);
    least = low < least ? low : least;
    most = high > most ? high : most;
  }
  const Lanes ac = a * c, ef = e * f;
  const Lanes r = one / (ac * ef);
  const Lanes r_ac = r * ef, r_ef = r * ac;
  Lanes wa = r_ac * c, wc = r_ac * a, we = r_ef * f, wf = r_ef * e;
  unfused<fused>(wa), unfused<fused>(wc), unfused<fused>(we), unfused<fused>(wf);
  s0 += wa;
  s1 += wc;
  s2 += we;
  s3 += wf;
  multiply_add<fused>(t0, wa, p.z0);
  multiply_add<fused>(t1, wc, p.z1);
  multiply_add<fused>(t2, we, p.z2);
  multiply_add<fused>(t3, wf, p.z3);
}

// By reference, as above.
template <typename Lanes>
[[gnu::always_inline]] inline void ones(Lanes& one) {
  for (std::size_t l = 0; l < sizeof(Lanes) / sizeof(double); ++l) one[l] = 1;
}

template <typename Lanes>
[[gnu::always_inline]] inline void broadcast(Lanes& v, double value) {
  for (std::size_t l = 0; l < sizeof(Lanes) / sizeof(double); ++l) v[l] = value;
}

template <typename Lanes, bool checked, bool fused>
[[gnu::always_inline]] inline void block_sums(const double* x, const double* dy_squares, const double* z,
                                              std::size_t blocks, double node_x, std::size_t first,
                                              TLane_Sums& sums) {
  Lanes one, px, OV_NODE_SUMS(_a);
  ones(one);
  broadcast(px, node_x);
  begin_sums(sums, first, OV_NODE_SUMS(_a));
  for (std::size_t b = 0; b < blocks; ++b) {
    TBlock<Lanes> points;
    points.load_at(x, dy_squares, z, b * block + first);
    node_step<Lanes, checked, fused>(points, px, one, OV_NODE_SUMS(_a));
  }
  end_sums(sums, first, OV_NODE_SUMS(_a));
}

// Two nodes in one pass: each node's arithmetic is the one above, the loads
// of the points are shared.
template <typename Lanes, bool checked, bool fused>
[[gnu::always_inline]] inline void block_sums_pair(const double* x, const double* dy_squares, const double* z,
                                                   std::size_t blocks, const double node_x[2], std::size_t first,
                                                   TLane_Sums& sums_0, TLane_Sums& sums_1) {
  Lanes one, px_a, px_b, OV_NODE_SUMS(_a), OV_NODE_SUMS(_b);
  ones(one);
  broadcast(px_a, node_x[0]);
  broadcast(px_b, node_x[1]);
  begin_sums(sums_0, first, OV_NODE_SUMS(_a));
  begin_sums(sums_1, first, OV_NODE_SUMS(_b));
  for (std::size_t b = 0; b < blocks; ++b) {
    TBlock<Lanes> points;
    points.load_at(x, dy_squares, z, b * block + first);
    node_step<Lanes, checked, fused>(points, px_a, one, OV_NODE_SUMS(_a));
    node_step<Lanes, checked, fused>(points, px_b, one, OV_NODE_SUMS(_b));
  }
  end_sums(sums_0, first, OV_NODE_SUMS(_a));
  end_sums(sums_1, first, OV_NODE_SUMS(_b));
}
#undef OV_NODE_SUMS

#if defined(__x86_64__) && defined(__GNUC__)
// All eight lanes at once: twice the points of a 256-bit step for about the
// same time, the divisions above all.
template <bool checked>
__attribute__((target("avx512f"))) void block_sums_widest(const double* x, const double* dy_squares, const double* z,
                                                          std::size_t blocks, double node_x, TLane_Sums& sums) {
  block_sums<TWide_Lanes, checked, true>(x, dy_squares, z, blocks, node_x, 0, sums);
}

// Two nodes at once where the 32 wide registers hold both nodes' sums.
template <bool checked>
__attribute__((target("avx512f"))) void block_sums_widest_pair(const double* x, const double* dy_squares,
                                                               const double* z, std::size_t blocks,
                                                               const double node_x[2], TLane_Sums& sums_0,
                                                               TLane_Sums& sums_1) {
  block_sums_pair<TWide_Lanes, checked, true>(x, dy_squares, z, blocks, node_x, 0, sums_0, sums_1);
}

template <bool checked>
__attribute__((target("avx2,fma"))) void block_sums_wide(const double* x, const double* dy_squares, const double* z,
                                                     std::size_t blocks, double node_x, TLane_Sums& sums) {
  block_sums<TLanes, checked, true>(x, dy_squares, z, blocks, node_x, 0, sums);
  block_sums<TLanes, checked, true>(x, dy_squares, z, blocks, node_x, lanes / 2, sums);
}

bool processor_has_fma() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") != 0;
  }();
  return has;
}

bool processor_has_avx512f() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
  }();
  return has;
}
#endif

template <bool checked>
void block_sums_plain(const double* x, const double* dy_squares, const double* z, std::size_t blocks, double node_x,
                      TLane_Sums& sums) {
  block_sums<TLanes, checked, false>(x, dy_squares, z, blocks, node_x, 0, sums);
  block_sums<TLanes, checked, false>(x, dy_squares, z, blocks, node_x, lanes / 2, sums);
}

// A row's squared y distances and the bounds of them and of the points' x,
// a step of several points at a time, each bound kept in every lane: a row
// is prepared for every row of the lattice, and a single bound at a time
// would wait on its last value at every point. Bounds are exact whatever
// the order.
struct TRow_Bounds {
  double least = 1E300, most = 0, x_low = 1E300, x_high = -1E300;
};

template <typename Lanes>
[[gnu::always_inline]] inline void row_squares(const double* x, const double* y, std::size_t n, double node_y,
                                               double* squares, TRow_Bounds& bounds) {
  constexpr std::size_t step = sizeof(Lanes) / sizeof(double);
  Lanes least, most, low, high, row_y;
  for (std::size_t l = 0; l < step; ++l)
    least[l] = bounds.least, most[l] = bounds.most, low[l] = bounds.x_low, high[l] = bounds.x_high, row_y[l] = node_y;
  std::size_t i = 0;
  for (; i + step <= n; i += step) {
    Lanes xs, ys;
    load(xs, x + i);
    load(ys, y + i);
    const Lanes dy = ys - row_y, square = dy * dy;
    store(square, squares + i);
    least = square < least ? square : least;
    most = square > most ? square : most;
    low = xs < low ? xs : low;
    high = xs > high ? xs : high;
  }
  for (std::size_t l = 0; l < step; ++l) {
    bounds.least = std::min(bounds.least, least[l]);
    bounds.most = std::max(bounds.most, most[l]);
    bounds.x_low = std::min(bounds.x_low, low[l]);
    bounds.x_high = std::max(bounds.x_high, high[l]);
  }
  for (; i < n; ++i) {
    const double dy = y[i] - node_y, square = dy * dy;
    squares[i] = square;
    bounds.least = std::min(bounds.least, square);
    bounds.most = std::max(bounds.most, square);
    bounds.x_low = std::min(bounds.x_low, x[i]);
    bounds.x_high = std::max(bounds.x_high, x[i]);
  }
}

typedef double TNarrow_Lanes __attribute__((vector_size(16)));

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx512f"))) void row_squares_widest(const double* x, const double* y, std::size_t n,
                                                           double node_y, double* squares, TRow_Bounds& bounds) {
  row_squares<TWide_Lanes>(x, y, n, node_y, squares, bounds);
}

__attribute__((target("avx2"))) void row_squares_wide(const double* x, const double* y, std::size_t n, double node_y,
                                                      double* squares, TRow_Bounds& bounds) {
  row_squares<TLanes>(x, y, n, node_y, squares, bounds);
}
#endif

// The squares' range, beyond which the shared divisions are not used; a
// point within 1E-7 of a node (a square of 1E-14) takes the node's value.
constexpr double square_range = 1E70, on_node_square = 1E-14;

}  // namespace

void TInverse_Square_Row::Prepare(const double* x, const double* y, std::size_t n, double node_y) {
  m_dy_squares.resize(n);
  TRow_Bounds bounds;
#if defined(__x86_64__) && defined(__GNUC__)
  if (processor_has_avx512f())
    row_squares_widest(x, y, n, node_y, m_dy_squares.data(), bounds);
  else if (platform::Processor_Has_Avx2())
    row_squares_wide(x, y, n, node_y, m_dy_squares.data(), bounds);
  else
#endif
    row_squares<TNarrow_Lanes>(x, y, n, node_y, m_dy_squares.data(), bounds);
  m_least_dy_square = bounds.least, m_most_dy_square = bounds.most;
  m_x_low = bounds.x_low, m_x_high = bounds.x_high;
}

namespace {

void clear(TLane_Sums& sums) {
  for (std::size_t l = 0; l < lanes; ++l) {
    for (std::size_t g = 0; g < groups; ++g) sums.s[g][l] = sums.t[g][l] = 0;
    sums.least[l] = 1E300;
    sums.most[l] = 0;
  }
}

void run_blocks(const double* x, const double* dy_squares, const double* z, std::size_t blocks, double node_x,
                bool checked, TLane_Sums& sums) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (processor_has_avx512f()) {
    if (checked)
      block_sums_widest<true>(x, dy_squares, z, blocks, node_x, sums);
    else
      block_sums_widest<false>(x, dy_squares, z, blocks, node_x, sums);
    return;
  }
  if (platform::Processor_Has_Avx2() && processor_has_fma()) {
    if (checked)
      block_sums_wide<true>(x, dy_squares, z, blocks, node_x, sums);
    else
      block_sums_wide<false>(x, dy_squares, z, blocks, node_x, sums);
    return;
  }
#endif
  if (checked)
    block_sums_plain<true>(x, dy_squares, z, blocks, node_x, sums);
  else
    block_sums_plain<false>(x, dy_squares, z, blocks, node_x, sums);
}

// The last points, fewer than a block, each to its own group and lane with
// a division of its own; then the lanes and groups summed in their fixed
// order.
TInverse_Square_Sums finish(const double* x, const double* dy_squares, const double* z, std::size_t n, double node_x,
                            bool checked, double least_dy_square, TLane_Sums& sums) {
  for (std::size_t i = n / block * block; i < n; ++i) {
    const std::size_t g = (i % block) / lanes, l = i % lanes;
    const double dx = x[i] - node_x, d = dx * dx + dy_squares[i];
    const double w = 1 / d;
    sums.s[g][l] += w;
    sums.t[g][l] += w * z[i];
    if (d < sums.least[l]) sums.least[l] = d;
    if (d > sums.most[l]) sums.most[l] = d;
  }
  TInverse_Square_Sums result;
  double least = sums.least[0], most = sums.most[0];
  for (std::size_t l = 0; l < lanes; ++l) {
    for (std::size_t g = 0; g < groups; ++g) {
      result.sum += sums.s[g][l];
      result.total += sums.t[g][l];
    }
    least = sums.least[l] < least ? sums.least[l] : least;
    most = sums.most[l] > most ? sums.most[l] : most;
  }
  if (checked) {
    result.least = least;
    result.in_range = least >= 1 / square_range && most <= square_range;
  } else {
    result.least = least_dy_square;
  }
  return result;
}

}  // namespace

bool TInverse_Square_Row::checked(double node_x) const {
  // Where no point of the set can come within 1E-7 of the node or beyond
  // the range, as the row's y distances and the points' x extent tell, the
  // loop need not look at each square (most rows of a lattice).
  const double far_dx = std::max(std::fabs(m_x_high - node_x), std::fabs(node_x - m_x_low));
  return !(m_least_dy_square > on_node_square && m_most_dy_square + far_dx * far_dx < square_range / 2);
}

TInverse_Square_Sums TInverse_Square_Row::Sums(const double* x, const double* z, double node_x) const {
  const std::size_t n = m_dy_squares.size();
  const bool check = checked(node_x);
  TLane_Sums sums;
  clear(sums);
  run_blocks(x, m_dy_squares.data(), z, n / block, node_x, check, sums);
  return finish(x, m_dy_squares.data(), z, n, node_x, check, m_least_dy_square, sums);
}

void TInverse_Square_Row::Sums_Pair(const double* x, const double* z, const double node_x[2],
                                    TInverse_Square_Sums result[2]) const {
#if defined(__x86_64__) && defined(__GNUC__)
  if (processor_has_avx512f()) {
    const std::size_t n = m_dy_squares.size();
    // Checking changes only what the loop keeps beside the sums, and a node
    // that needs no check comes out the same when checked: the pair is
    // checked when either node is.
    const bool check_0 = checked(node_x[0]), check_1 = checked(node_x[1]);
    TLane_Sums sums[2];
    clear(sums[0]);
    clear(sums[1]);
    if (check_0 || check_1)
      block_sums_widest_pair<true>(x, m_dy_squares.data(), z, n / block, node_x, sums[0], sums[1]);
    else
      block_sums_widest_pair<false>(x, m_dy_squares.data(), z, n / block, node_x, sums[0], sums[1]);
    for (int k = 0; k < 2; ++k)
      result[k] = finish(x, m_dy_squares.data(), z, n, node_x[k], check_0 || check_1, m_least_dy_square, sums[k]);
    return;
  }
#endif
  result[0] = Sums(x, z, node_x[0]);
  result[1] = Sums(x, z, node_x[1]);
}
