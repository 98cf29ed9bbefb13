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

// The blocks' lanes from `first` on, as many as Lanes holds. The four
// squares of a block's lane share one division: r = 1 / (a b c d) gives
// 1/a = r (c d) b, and so on. The products stay far from overflow and
// underflow while every square is within square_range of 1: where the row
// does not rule out a square beyond it, `checked` loops keep the least and
// the most of them. The sums are named, not an array: indexed, the
// compiler keeps them in memory and every addition waits on a store.
template <typename Lanes, bool checked, bool fused>
[[gnu::always_inline]] inline void block_sums(const double* x, const double* dy_squares, const double* z,
                                              std::size_t blocks, double node_x, std::size_t first,
                                              TLane_Sums& sums) {
  Lanes px, one;
  for (std::size_t l = 0; l < sizeof(Lanes) / sizeof(double); ++l) px[l] = node_x, one[l] = 1;
  Lanes s0, s1, s2, s3, t0, t1, t2, t3, least, most;
  load(s0, sums.s[0] + first), load(s1, sums.s[1] + first), load(s2, sums.s[2] + first), load(s3, sums.s[3] + first);
  load(t0, sums.t[0] + first), load(t1, sums.t[1] + first), load(t2, sums.t[2] + first), load(t3, sums.t[3] + first);
  load(least, sums.least + first), load(most, sums.most + first);
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::size_t i = b * block + first;
    Lanes a, c, e, f;
    square<Lanes, fused>(a, x, dy_squares, i, px);
    square<Lanes, fused>(c, x, dy_squares, i + lanes, px);
    square<Lanes, fused>(e, x, dy_squares, i + 2 * lanes, px);
    square<Lanes, fused>(f, x, dy_squares, i + 3 * lanes, px);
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
    Lanes za, zc, ze, zf;
    load(za, z + i);
    load(zc, z + i + lanes);
    load(ze, z + i + 2 * lanes);
    load(zf, z + i + 3 * lanes);
    s0 += wa;
    s1 += wc;
    s2 += we;
    s3 += wf;
    multiply_add<fused>(t0, wa, za);
    multiply_add<fused>(t1, wc, zc);
    multiply_add<fused>(t2, we, ze);
    multiply_add<fused>(t3, wf, zf);
  }
  store(s0, sums.s[0] + first), store(s1, sums.s[1] + first), store(s2, sums.s[2] + first), store(s3, sums.s[3] + first);
  store(t0, sums.t[0] + first), store(t1, sums.t[1] + first), store(t2, sums.t[2] + first), store(t3, sums.t[3] + first);
  store(least, sums.least + first), store(most, sums.most + first);
}

#if defined(__x86_64__) && defined(__GNUC__)
// All eight lanes at once: twice the points of a 256-bit step for about the
// same time, the divisions above all.
template <bool checked>
__attribute__((target("avx512f"))) void block_sums_widest(const double* x, const double* dy_squares, const double* z,
                                                          std::size_t blocks, double node_x, TLane_Sums& sums) {
  block_sums<TWide_Lanes, checked, true>(x, dy_squares, z, blocks, node_x, 0, sums);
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

TInverse_Square_Sums TInverse_Square_Row::Sums(const double* x, const double* z, double node_x) const {
  const std::size_t n = m_dy_squares.size();
  const double* dy_squares = m_dy_squares.data();
  // Where no point of the set can come within 1E-7 of the node or beyond
  // the range, as the row's y distances and the points' x extent tell, the
  // loop need not look at each square (most rows of a lattice).
  const double far_dx = std::max(std::fabs(m_x_high - node_x), std::fabs(node_x - m_x_low));
  const bool checked = !(m_least_dy_square > on_node_square && m_most_dy_square + far_dx * far_dx < square_range / 2);
  TLane_Sums sums;
  for (std::size_t l = 0; l < lanes; ++l) {
    for (std::size_t g = 0; g < groups; ++g) sums.s[g][l] = sums.t[g][l] = 0;
    sums.least[l] = 1E300;
    sums.most[l] = 0;
  }
  const std::size_t blocks = n / block;
#if defined(__x86_64__) && defined(__GNUC__)
  if (processor_has_avx512f()) {
    if (checked)
      block_sums_widest<true>(x, dy_squares, z, blocks, node_x, sums);
    else
      block_sums_widest<false>(x, dy_squares, z, blocks, node_x, sums);
  } else if (platform::Processor_Has_Avx2() && processor_has_fma()) {
    if (checked)
      block_sums_wide<true>(x, dy_squares, z, blocks, node_x, sums);
    else
      block_sums_wide<false>(x, dy_squares, z, blocks, node_x, sums);
  } else
#endif
  {
    if (checked)
      block_sums_plain<true>(x, dy_squares, z, blocks, node_x, sums);
    else
      block_sums_plain<false>(x, dy_squares, z, blocks, node_x, sums);
  }
  // The last points, fewer than a block, each to its own group and lane
  // with a division of its own.
  for (std::size_t i = blocks * block; i < n; ++i) {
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
    result.least = m_least_dy_square;
  }
  return result;
}
