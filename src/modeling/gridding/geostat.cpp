#include "modeling/gridding/geostat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "core/angles.h"
#include "core/file_utilities.h"
#include "core/menu_settings.h"
#include "core/safe_save.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/slice_runs.h"
#include "modeling/points/particles.h"
#include "platform/large_buffers.h"
#include "platform/portion_threads.h"
#include "platform/vector_state.h"

namespace {

const char* const model_names[8] = {"Exponential With Nugget", "Exponential Without Nugget", "Gaussian With Nugget",
                                    "Gaussian Without Nugget", "Linear With Nugget",         "Linear Without Nugget",
                                    "Spherical With Nugget",   "Spherical Without Nugget"};

constexpr int max_spokes = 19;
constexpr int max_bands = 201;

// The semivariance of one model record, with what does not change from pair
// to pair worked out once. An isotropic model (equal ranges) has the same
// range in every direction, so its directions need not be computed at all.
struct TModel_Evaluator {
  std::int32_t type;
  double nugget, sill, minor_direction, a, b;
  bool isotropic;

  TModel_Evaluator(const TVariogram_Rec& m, std::int32_t t)
      : type(t),
        nugget(m.nugget),
        sill(m.relative_sill),
        minor_direction(m.minor_direction),
        a(m.major_range),
        b(m.minor_range),
        isotropic(m.major_range == m.minor_range) {}

  double range(double dir) const {
    if (isotropic) return a;
    double alpha = dir - minor_direction;
    while (alpha < 0) alpha += 360;
    const double s = std::sin(alpha * Radians_Per_Degree), c = std::cos(alpha * Radians_Per_Degree);
    const double denominator = std::sqrt(b * b * s * s + a * a * c * c);
    return denominator == 0 ? a : a * b / denominator;
  }
  double variance_at_range(double h, double r) const {
    double v;
    switch (type) {
      case 0:
      case 1:
        v = sill * (1 - std::exp(-h / r));
        break;
      case 2:
      case 3:
        v = sill * (1 - std::exp(-(h * h) / (r * r)));
        break;
      case 4:
      case 5:
        v = h > r ? sill : sill * h / r;
        break;
      case 6:
      case 7:
        v = h > r ? sill : sill * (1.5 * h / r - 0.5 * (h * h * h) / (r * r * r));
        break;
      default:
        v = 0;
    }
    if (v > sill) v = sill;
    v += nugget;
    return v < 0 ? 0 : v;
  }
  double variance(double dir, double h) const { return variance_at_range(h, range(dir)); }
  // The semivariance for an offset (dx, dy) in the plane and length h.
  double variance_offset(double dx, double dy, double h) const {
    if (isotropic) return variance_at_range(h, a);
    return variance(axis_direction(dx, dy), h);
  }
  // Direction of an offset as an axis, in [0, 180).
  static double axis_direction(double dx, double dy) {
    if (std::fabs(dx) >= 60 * std::fabs(dy)) return 90;
    double t = std::atan(dx / dy) * 57.29578;
    if (t < 0) t += 180;
    if (t >= 180) t -= 180;
    return t;
  }
};

// Solves A w = rhs (n x n, row-major with row stride `stride`) by LU
// decomposition with partial pivoting, in place. The kriging matrix is
// symmetric but not positive definite (its Lagrange corner is 0), so
// Cholesky does not apply; row pivoting keeps the elimination stable. False
// for a singular system.
bool solve_in_place(double* A, int n, int stride, double* rhs) {
  for (int k = 0; k < n; ++k) {
    int pivot = k;
    double largest = std::fabs(A[k * stride + k]);
    for (int i = k + 1; i < n; ++i) {
      const double value = std::fabs(A[i * stride + k]);
      if (value > largest) {
        largest = value;
        pivot = i;
      }
    }
    if (!(largest > 1E-300)) return false;
    if (pivot != k) {
      for (int j = 0; j < n; ++j) std::swap(A[k * stride + j], A[pivot * stride + j]);
      std::swap(rhs[k], rhs[pivot]);
    }
    const double* row_k = A + k * stride;
    const double inverse = 1 / row_k[k];
    for (int i = k + 1; i < n; ++i) {
      double* row_i = A + i * stride;
      const double factor = row_i[k] * inverse;
      if (factor == 0) continue;
      row_i[k] = 0;
      for (int j = k + 1; j < n; ++j) row_i[j] -= factor * row_k[j];
      rhs[i] -= factor * rhs[k];
    }
  }
  for (int i = n - 1; i >= 0; --i) {
    const double* row = A + i * stride;
    double sum = rhs[i];
    for (int j = i + 1; j < n; ++j) sum -= row[j] * rhs[j];
    rhs[i] = sum / row[i];
  }
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(rhs[i])) return false;
  return true;
}

// Ordinary kriging weights of n neighbours from their covariance matrix
// (filled above the diagonal by `pair`) and node covariances `node`; returns
// false when there is no usable weight vector. Outputs the kriging variance
// in percent and the normalised non-negative weights.
template <typename Pair, typename NodeCov>
bool kriging_weights(int n, Pair pair, NodeCov node, double* weights, double& variance_percent) {
  constexpr int stride = Max_Kriging_Neighbors + 1;
  double A[stride * stride];
  double b[stride];
  double w[stride];
  const int N = n + 1;
  for (int i = 0; i < n; ++i) {
    A[i * stride + i] = 1;
    for (int j = i + 1; j < n; ++j) A[i * stride + j] = A[j * stride + i] = pair(i, j);
    A[i * stride + n] = 1;
    A[n * stride + i] = 1;
    b[i] = node(i);
  }
  A[n * stride + n] = 0;
  b[n] = 1;
  for (int i = 0; i < N; ++i) w[i] = b[i];
  if (!solve_in_place(A, N, stride, w)) return false;
  double sum = 0;
  for (int k = 0; k < N; ++k) sum += w[k] * b[k];
  variance_percent = (1 - sum) * 100;
  double s = 0;
  for (int i = 0; i < n; ++i) {
    weights[i] = w[i] < 0 ? 0 : w[i];
    s += weights[i];
  }
  if (!(s > 0)) return false;
  for (int i = 0; i < n; ++i) weights[i] /= s;
  return true;
}

std::string real_text_geostat(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool read_real(std::istream& in, double& value) {
  std::string line;
  if (!std::getline(in, line)) return false;
  const std::string text = Trim_Text(line);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc();
}

// The largest square whose root is at most `distance`: a distance is then
// within it exactly when its square is at most this.
double largest_square_within(double distance) {
  double square = distance * distance;
  while (square > 0 && std::sqrt(square) > distance) square = std::nextafter(square, 0.0);
  while (std::sqrt(std::nextafter(square, std::numeric_limits<double>::infinity())) <= distance)
    square = std::nextafter(square, std::numeric_limits<double>::infinity());
  return square;
}

// Takes each lane's smallest and largest square into lo2 and hi2 (a lane
// with no square taken holds infinity and -1).
void merge_square_lanes(const double* lows, const double* highs, int lanes, double& lo2, double& hi2) {
  for (int k = 0; k < lanes; ++k) {
    if (lows[k] < lo2) lo2 = lows[k];
    if (highs[k] >= 0 && highs[k] > hi2) hi2 = highs[k];
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four pairs at a time where the processor has 256-bit vectors; the
// products and sums are kept apart here too (no fused multiply-add).
// Returns the first point not done.
__attribute__((target("avx2"))) std::int32_t nearest_and_farthest_squares_wide(const double* xs, const double* ys,
                                                                               std::int32_t i, std::int32_t n,
                                                                               double skip, double& lo2,
                                                                               double& hi2) {
  const __m256d vx = _mm256_set1_pd(xs[i]), vy = _mm256_set1_pd(ys[i]), vskip = _mm256_set1_pd(skip);
  const __m256d none_low = _mm256_set1_pd(std::numeric_limits<double>::infinity()), none_high = _mm256_set1_pd(-1.0);
  __m256d low = none_low, high = none_high;
  std::int32_t j = i + 1;
  for (; j + 4 <= n; j += 4) {
    const __m256d dx = _mm256_sub_pd(_mm256_loadu_pd(xs + j), vx), dy = _mm256_sub_pd(_mm256_loadu_pd(ys + j), vy);
    const __m256d d2 = _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy));
    const __m256d taken = _mm256_cmp_pd(d2, vskip, _CMP_GT_OQ);
    low = _mm256_min_pd(low, _mm256_blendv_pd(none_low, d2, taken));
    high = _mm256_max_pd(high, _mm256_blendv_pd(none_high, d2, taken));
  }
  double lows[4], highs[4];
  _mm256_storeu_pd(lows, low);
  _mm256_storeu_pd(highs, high);
  merge_square_lanes(lows, highs, 4, lo2, hi2);
  return j;
}
#endif

// The smallest and largest squared horizontal distance from point i to the
// points after it, over the squares above `skip` (a square that is not a
// number is passed over, as its distance would be); lo2 and hi2 are left
// as they are when there is none.
void nearest_and_farthest_squares(const double* xs, const double* ys, std::int32_t i, std::int32_t n, double skip,
                                  double& lo2, double& hi2) {
  const double px = xs[i], py = ys[i];
  std::int32_t j = i + 1;
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool wide = platform::Processor_Has_Avx2();
  if (wide) j = nearest_and_farthest_squares_wide(xs, ys, i, n, skip, lo2, hi2);
#endif
#if defined(__SSE2__)
  // Two pairs at a time; separate products and sums, as the plain loop
  // computes them, so the squares are the same to the last bit.
  const __m128d vx = _mm_set1_pd(px), vy = _mm_set1_pd(py), vskip = _mm_set1_pd(skip);
  const __m128d none_low = _mm_set1_pd(std::numeric_limits<double>::infinity()), none_high = _mm_set1_pd(-1.0);
  __m128d low = none_low, high = none_high;
  for (; j + 2 <= n; j += 2) {
    const __m128d dx = _mm_sub_pd(_mm_loadu_pd(xs + j), vx), dy = _mm_sub_pd(_mm_loadu_pd(ys + j), vy);
    const __m128d d2 = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
    const __m128d taken = _mm_cmpgt_pd(d2, vskip);
    low = _mm_min_pd(low, _mm_or_pd(_mm_and_pd(taken, d2), _mm_andnot_pd(taken, none_low)));
    high = _mm_max_pd(high, _mm_or_pd(_mm_and_pd(taken, d2), _mm_andnot_pd(taken, none_high)));
  }
  double lows[2], highs[2];
  _mm_storeu_pd(lows, low);
  _mm_storeu_pd(highs, high);
  merge_square_lanes(lows, highs, 2, lo2, hi2);
#endif
  for (; j < n; ++j) {
    const double dx = xs[j] - px, dy = ys[j] - py;
    const double d2 = dx * dx + dy * dy;
    if (!(d2 > skip)) continue;
    if (d2 < lo2) lo2 = d2;
    if (d2 > hi2) hi2 = d2;
  }
}

}  // namespace

const char* Variogram_Model_Name(std::int32_t type) { return type >= 0 && type < 8 ? model_names[type] : ""; }

TGeoStat::TGeoStat() { Points.Initialize(); }

bool TGeoStat::Load_Particles(const TParticles& Particles, std::int32_t threads) {
  Points.Initialize();
  const auto count = static_cast<std::size_t>(std::max(0, Particles.Population));
  // The copy runs in chunks on the threads, before any worker starts: a
  // million points copied on one thread hold back the kriging, which scales
  // with the threads only as far as this lets it. Each chunk keeps its
  // ranges in registers; the chunks' ranges are joined in order, which
  // gives what one pass would, the first of equal values included.
  platform::Reserve_Large(Points.Dat, count);
  Points.Dat.resize(count);
  const double* x = Particles.X3.Dat.data();
  const double* y = Particles.Y3.Dat.data();
  const double* z = Particles.Z3.Dat.data();
  const double* g = Particles.G.Defined ? Particles.G.Dat.data() : z;
  struct TChunk_Range {
    double x_min = 1E27, x_max = -1E27, y_min = 1E27, y_max = -1E27;
    double z_min = 1E27, z_max = -1E27, g_min = 1E27, g_max = -1E27;
  };
  constexpr std::size_t chunk = std::size_t(1) << 16;
  const std::size_t chunks = (count + chunk - 1) / chunk;
  std::vector<TChunk_Range> ranges(chunks);
  xyzg_type* const to = Points.Dat.data();
  platform::Run_Portions_On_Threads(std::max(threads, 1), chunks, [&](std::size_t c) {
    TChunk_Range r;
    const std::size_t last = std::min(count, (c + 1) * chunk);
    for (std::size_t k = c * chunk; k < last; ++k) {
      to[k] = {x[k], y[k], z[k], g[k]};
      Update_Min_Max(r.x_min, r.x_max, x[k]);
      Update_Min_Max(r.y_min, r.y_max, y[k]);
      Update_Min_Max(r.z_min, r.z_max, z[k]);
      Update_Min_Max(r.g_min, r.g_max, g[k]);
    }
    ranges[c] = r;
  });
  for (const TChunk_Range& r : ranges) {
    // A chunk with no value in range keeps its ends at +-1E27, which the
    // joining skips as the null they stand for.
    Update_Min_Max(Points.X_Min, Points.X_Max, r.x_min);
    Update_Min_Max(Points.X_Min, Points.X_Max, r.x_max);
    Update_Min_Max(Points.Y_Min, Points.Y_Max, r.y_min);
    Update_Min_Max(Points.Y_Min, Points.Y_Max, r.y_max);
    Update_Min_Max(Points.Z_Min, Points.Z_Max, r.z_min);
    Update_Min_Max(Points.Z_Min, Points.Z_Max, r.z_max);
    Update_Min_Max(Points.G_Min, Points.G_Max, r.g_min);
    Update_Min_Max(Points.G_Min, Points.G_Max, r.g_max);
  }
  Points.Population = static_cast<std::int32_t>(count);
  Threads = std::max(threads, 1);
  return true;
}

void TGeoStat::Point_Spacing(double& average_minimum, double& average_maximum) const {
  const std::int32_t n = std::max<std::int32_t>(Points.Population, 0);
  std::vector<double> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    xs[static_cast<std::size_t>(i)] = Points.Dat[static_cast<std::size_t>(i)].x;
    ys[static_cast<std::size_t>(i)] = Points.Dat[static_cast<std::size_t>(i)].y;
  }
  // Every pair is visited, so the loop works on squared distances: the
  // square root is monotonic and correctly rounded, so the root of the
  // smallest (largest) square is the smallest (largest) distance, exactly.
  // Pairs at or within 1E-7 are passed over, the squares whose root is.
  const double skip = largest_square_within(1E-7);
  std::vector<double> lowest(static_cast<std::size_t>(n)), highest(static_cast<std::size_t>(n));
  const auto point_range = [&](std::int32_t i) {
    double lo2 = std::numeric_limits<double>::infinity(), hi2 = -lo2;
    nearest_and_farthest_squares(xs.data(), ys.data(), i, n, skip, lo2, hi2);
    // Starting from 1E27 and -1E27 as the distances themselves would.
    const bool any = hi2 >= 0;
    lowest[static_cast<std::size_t>(i)] = any ? std::min(1E27, std::sqrt(lo2)) : 1E27;
    highest[static_cast<std::size_t>(i)] = any ? std::sqrt(hi2) : -1E27;
  };
  // Point i meets n - 1 - i later points: the slabs take equal shares of
  // the pairs, the gauge moves and the cancel flag is tested between them,
  // and each slab is dealt to the threads in portions of equal work too.
  const double pairs = 0.5 * static_cast<double>(n) * static_cast<double>(std::max(n - 1, 0));
  constexpr int slabs = 64;
  const std::int32_t threads = std::max(Threads, 1);
  std::int32_t slab_first = 0;
  double pairs_before = 0;
  for (int slab = 1; slab <= slabs && slab_first < n - 1; ++slab) {
    std::vector<std::int32_t> cuts{slab_first};
    const int portions = threads > 1 ? threads * 4 : 1;
    std::int32_t i = slab_first;
    for (int portion = 1; portion <= portions; ++portion) {
      const double goal = pairs * ((slab - 1) + static_cast<double>(portion) / portions) / slabs;
      while (i < n - 1 && (pairs_before < goal || (slab == slabs && portion == portions))) {
        pairs_before += n - 1 - i;
        ++i;
      }
      if (i > cuts.back()) cuts.push_back(i);
    }
    platform::Run_Portions_On_Threads(threads, cuts.size() - 1, [&](std::size_t k) {
      for (std::int32_t p = cuts[k]; p < cuts[k + 1]; ++p) point_range(p);
    });
    slab_first = cuts.back();
    Zardoz_Progress(pairs_before, pairs);
    if (Zardoz_Cancelled) return;
  }
  // A point whose later points all lie on it (a repeated sample at the end
  // of the set) or at no finite distance has no spacing of its own: its
  // starting values of 1E27 and -1E27 would swamp the averages and leave
  // the automatic lags with a negative cutoff. The averages are over the
  // points that have one, which is every point but the last in a set
  // without such points; with none at all they are 0, and no lag forms.
  double sum_min = 0, sum_max = 0;
  std::int32_t spaced = 0;
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    if (!(highest[static_cast<std::size_t>(i)] >= 0)) continue;
    sum_min += lowest[static_cast<std::size_t>(i)];
    sum_max += highest[static_cast<std::size_t>(i)];
    ++spaced;
  }
  average_minimum = spaced > 0 ? sum_min / spaced : 0;
  average_maximum = spaced > 0 ? sum_max / spaced : 0;
}

namespace {

// The fabric nodes of one line (the same x, and z in a model; y from y_min
// by spacing), a few at a time, into out[0 .. nodes): every point weighted
// by the inverse of its squared distance, summed in the points' order, or
// the value of the first point lying on the node. Each lane does what one
// node at a time does, operation for operation (the products and sums kept
// apart, no fused multiply-add), so the values are the same to the last
// bit; a lane whose node a point lies on takes that point's value and adds
// no more. Past the last node a group repeats it.
struct TFabric_Line {
  const TXyzg_List* points;
  double gx, gz, y_min, spacing;
  std::int32_t nodes;
  double* out;
};

template <typename Lanes, typename Mask, int Width, bool Three_D>
__attribute__((always_inline)) inline void weigh_fabric_lanes(const TFabric_Line& line) {
  const Lanes zero{};
  for (std::int32_t first = 0; first < line.nodes; first += Width) {
    Lanes gy{};
    for (int k = 0; k < Width; ++k) gy[k] = line.y_min + std::min(first + k, line.nodes - 1) * line.spacing;
    Lanes sum = zero, weights = zero, on_point = zero;
    Mask done{};
    for (const xyzg_type& p : *line.points) {
      const double dx = p.x - line.gx;
      const Lanes dy = p.y - gy;
      Lanes d2 = dx * dx + dy * dy;
      if constexpr (Three_D) {
        const double dz = p.z - line.gz;
        d2 = d2 + dz * dz;
      }
      const double value = Three_D ? p.g : p.z;
      const Mask hit = (d2 == zero) & ~done;
      bool any = false, all = true;
      for (int k = 0; k < Width; ++k) any |= hit[k] != 0;
      if (any) {
        on_point = hit ? zero + value : on_point;
        done |= hit;
        for (int k = 0; k < Width; ++k) all &= done[k] != 0;
        if (all) break;
      }
      sum = done ? sum : sum + value / d2;
      weights = done ? weights : weights + 1 / d2;
    }
    const Lanes size = weights < zero ? -weights : weights;
    const Lanes result = done ? on_point : size <= zero + 1E-12 ? sum : sum / weights;
    for (int k = 0; k < Width && first + k < line.nodes; ++k) line.out[first + k] = result[k];
  }
}

typedef double TFabric_Pair __attribute__((vector_size(16)));
typedef std::int64_t TFabric_Pair_Mask __attribute__((vector_size(16)));
typedef double TFabric_Quad __attribute__((vector_size(32)));
typedef std::int64_t TFabric_Quad_Mask __attribute__((vector_size(32)));

template <bool Three_D>
void weigh_fabric_line_narrow(const TFabric_Line& line) {
  weigh_fabric_lanes<TFabric_Pair, TFabric_Pair_Mask, 2, Three_D>(line);
}

// Four nodes at a time where the processor has AVX2 (no FMA: see above).
template <bool Three_D>
__attribute__((target("avx2"))) void weigh_fabric_line_wide(const TFabric_Line& line) {
  weigh_fabric_lanes<TFabric_Quad, TFabric_Quad_Mask, 4, Three_D>(line);
}

template <bool Three_D>
void weigh_fabric_line(const TFabric_Line& line) {
  static const bool wide = platform::Processor_Has_Avx2();
  if (wide)
    weigh_fabric_line_wide<Three_D>(line);
  else
    weigh_fabric_line_narrow<Three_D>(line);
}

}  // namespace

bool TGeoStat::pre_grid_2d(double spacing) {
  Points.Save_To_Binary_File(Make_Temp_File_Name("original_xyz_data"));
  blok_type b{};
  b.x_min = Points.X_Min;
  b.y_min = Points.Y_Min;
  b.x_nodes = Nodes_From_Spacing(Points.X_Min, Points.X_Max, spacing);
  b.y_nodes = Nodes_From_Spacing(Points.Y_Min, Points.Y_Max, spacing);
  b.x_spacing = b.x_nodes > 1 ? Spacing_From_Nodes(b.x_nodes, Points.X_Min, Points.X_Max) : spacing;
  b.y_spacing = b.y_nodes > 1 ? Spacing_From_Nodes(b.y_nodes, Points.Y_Min, Points.Y_Max) : spacing;
  b.x_max = b.x_min + (b.x_nodes - 1) * b.x_spacing;
  b.y_max = b.y_min + (b.y_nodes - 1) * b.y_spacing;
  TGrd grid;
  grid.AllocateNewGrid(b);
  Zardoz_Show_Line("Creating initial fabric grid ...");
  const auto rows = static_cast<std::size_t>(std::max(grid.Y_Nodes, 0));
  const std::int32_t threads = std::max(Threads, 1);
  std::vector<double> run_values(static_cast<std::size_t>(threads) * 2 * rows);
  const auto column = [&](std::int32_t x, std::size_t slot) {
    const double gx = grid.X_Global(x);
    double* values = run_values.data() + slot * rows;
    weigh_fabric_line<false>({&Points.Dat, gx, 0, grid.Y_Min, grid.y_spacing, grid.Y_Nodes, values});
  };
  const auto stored = [&](std::int32_t first, std::int32_t end) {
    for (std::int32_t x = first; x < end; ++x)
      for (std::int32_t y = 0; y < grid.Y_Nodes; ++y)
        grid.Save_Node(x, y, run_values[static_cast<std::size_t>(x - first) * rows + static_cast<std::size_t>(y)]);
  };
  if (!Run_Slices_In_Order(grid.X_Nodes, threads, column, stored)) return false;
  Points.Initialize();
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const double v = grid.data[x][y];
      Points.Add({grid.X_Global(x), grid.Y_Global(y), v, v});
    }
  return true;
}

bool TGeoStat::pre_model_3d(double spacing) {
  Points.Save_To_Binary_File(Make_Temp_File_Name("original_xyz_data"));
  auto axis = [spacing](double lo, double hi, int& nodes, double& step) {
    nodes = Nodes_From_Spacing(lo, hi, spacing);
    step = nodes > 1 ? Spacing_From_Nodes(nodes, lo, hi) : spacing;
  };
  int nx, ny, nz;
  double sx, sy, sz;
  axis(Points.X_Min, Points.X_Max, nx, sx);
  axis(Points.Y_Min, Points.Y_Max, ny, sy);
  axis(Points.Z_Min, Points.Z_Max, nz, sz);
  // The model's voxels hold single-precision values, as block models do.
  std::vector<float> voxels(static_cast<std::size_t>(nx) * ny * nz);
  Zardoz_Show_Line("Creating initial fabric model ...");
  // A slice is one column of one layer; each writes only its own voxels.
  const auto column = [&](std::int32_t k, std::size_t) {
    const int z = k / nx, x = k % nx;
    const double gx = Points.X_Min + x * sx, gz = Points.Z_Min + z * sz;
    std::vector<double> values(static_cast<std::size_t>(ny));
    weigh_fabric_line<true>({&Points.Dat, gx, gz, Points.Y_Min, sy, ny, values.data()});
    float* line = voxels.data() + (static_cast<std::size_t>(z) * nx + x) * ny;
    for (int y = 0; y < ny; ++y) line[y] = static_cast<float>(values[static_cast<std::size_t>(y)]);
  };
  if (!Run_Slices_In_Order(nx * nz, Threads, column, [](std::int32_t, std::int32_t) {})) return false;
  const double x0 = Points.X_Min, y0 = Points.Y_Min, z0 = Points.Z_Min;
  Points.Initialize();
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x)
      for (int y = 0; y < ny; ++y)
        Points.Add({x0 + x * sx, y0 + y * sy, z0 + z * sz, voxels[(static_cast<std::size_t>(z) * nx + x) * ny + y]});
  return true;
}

bool TGeoStat::Create_Variograms() {
  double average_minimum = 0, average_maximum = 0;
  if (Pre_Grid || Automatic) {
    Zardoz_Show_Line("Computing optimal bin size ...");
    Point_Spacing(average_minimum, average_maximum);
    if (Zardoz_Cancelled) return false;
  }
  if (Automatic) {
    Spoke_Spacing = 90;
    Spoke_Tolerance = Spoke_Spacing * 0.5;
    Distance_Increment = average_minimum * 0.5;
    Distance_Tolerance = Distance_Increment * 0.5;
    Cutoff_Distance = std::min(average_minimum * 8, average_maximum * 0.5);
  }
  if (Pre_Grid) {
    if (!(Two_Dimensional ? pre_grid_2d(average_minimum * 0.5) : pre_model_3d(average_minimum * 0.5))) return false;
    Zardoz_Show_Line("Computing average minimum and maximum point spacings ...");
    Point_Spacing(average_minimum, average_maximum);
    if (Zardoz_Cancelled) return false;
  }
  if (!Create_Lag_Stream()) {
    if (!Zardoz_Cancelled) Zardoz_Error("Unable to create lags.", 0);
    return false;
  }
  Fit_Variograms();
  return true;
}

namespace {

// The bins of the experimental variogram, spoke after spoke, each spoke's
// distance bands in order.
struct TLag_Bins {
  std::vector<double> spokes;
  int bands = 0;
  // Directions are axes: a pair at 170 degrees lies 10 degrees off north.
  // When a spoke sits at 180 it takes those pairs and is merged into the
  // spoke at 0 below; when the spacing does not divide 180 no spoke does,
  // and the spoke at 0 takes the pairs near 180 itself (merging it with the
  // last spoke, some other direction, would mix two directions).
  bool last_spoke_reverses_first = false;
  bool first_spoke_wraps = true;
  std::vector<Lag_Type> bins;
};

// A pair's term, once for each bin that holds it.
struct TLag_Term {
  std::int32_t bin;
  double term;
};

// Spokes from 0 to 180 degrees at the spoke spacing and distance bands out
// past the cutoff; false, with the error shown, when there are more spokes
// than a variogram holds.
bool make_lag_bins(const TGeoStat& geostat, TLag_Bins& lags) {
  std::vector<double>& spokes = lags.spokes;
  for (int k = 0;; ++k) {
    const double centre = k * geostat.Spoke_Spacing;
    if (k > 0 && !(centre <= 180)) break;
    if (static_cast<int>(spokes.size()) == max_spokes) {
      Zardoz_Error("Maximum variography spokes exceeded.", 0);
      return false;
    }
    spokes.push_back(centre);
    if (!(geostat.Spoke_Spacing > 0)) break;
  }
  double running = 0;
  while (lags.bands < max_bands) {
    running += geostat.Distance_Increment;
    ++lags.bands;
    if (running > geostat.Cutoff_Distance || !(geostat.Distance_Increment > 0)) break;
  }
  const int spoke_count = static_cast<int>(spokes.size());
  const int bands = lags.bands;
  lags.last_spoke_reverses_first = spoke_count > 1 && std::fabs(spokes.back() - 180) <= 1E-9;
  lags.first_spoke_wraps = !lags.last_spoke_reverses_first;
  lags.bins.resize(static_cast<std::size_t>(spoke_count) * bands);
  for (int s = 0; s < spoke_count; ++s)
    for (int b = 0; b < bands; ++b)
      lags.bins[static_cast<std::size_t>(s) * bands + b] = {spokes[static_cast<std::size_t>(s)],
                                                            b * geostat.Distance_Increment, 0, 0};
  return true;
}

// The terms of the pair (p, q) for each bin that holds it, added to `out`.
// Pairs not farther than d_min or not nearer than the cutoff hold none.
inline void pair_lag_terms(const TGeoStat& geostat, const TLag_Bins& lags, double d_min, const xyzg_type& p,
                           const xyzg_type& q, std::vector<TLag_Term>& out) {
  double azimuth, distance, value_difference;
  if (geostat.Two_Dimensional) {
    Azimuth_And_Distance(azimuth, distance, p.x, p.y, q.x, q.y);
    value_difference = p.z - q.z;
  } else {
    double inclination;
    Segment_Azimuth_Inclination_Coords(azimuth, inclination, distance, p.x, p.y, p.z, q.x, q.y, q.z);
    value_difference = p.g - q.g;
  }
  if (!(d_min < distance && distance < geostat.Cutoff_Distance)) return;
  if (azimuth > 179) azimuth -= 180;
  const double term = 0.5 * value_difference * value_difference;
  const double increment = geostat.Distance_Increment, tolerance = geostat.Distance_Tolerance;
  const int bands = lags.bands, spoke_count = static_cast<int>(lags.spokes.size());
  // Only the bands near the distance can hold it; each is still tested
  // with the inclusive bounds.
  int first_band = 0, last_band = bands - 1;
  if (increment > 0) {
    first_band = std::max(0, static_cast<int>(std::floor((distance - tolerance) / increment)) - 1);
    last_band = std::min(bands - 1, static_cast<int>(std::ceil((distance + tolerance) / increment)) + 1);
  }
  for (int s = 0; s < spoke_count; ++s) {
    if (std::fabs(azimuth - lags.spokes[static_cast<std::size_t>(s)]) > geostat.Spoke_Tolerance &&
        !(s == 0 && lags.first_spoke_wraps && std::fabs(azimuth - 180) <= geostat.Spoke_Tolerance))
      continue;
    for (int b = first_band; b <= last_band; ++b) {
      if (std::fabs(distance - b * increment) > tolerance) continue;
      out.push_back({static_cast<std::int32_t>(s * bands + b), term});
    }
  }
}

// The points in square cells at least `reach` wide, each cell's points in
// their order. Points without finite coordinates are in no cell.
struct TPoint_Cells {
  double x0 = 0, y0 = 0, cell = 0;
  std::int64_t columns = 1, rows = 1;
  std::vector<std::int32_t> cell_start, in_cell;
  std::vector<std::int64_t> cell_of;
};

TPoint_Cells point_cells(const TPoints& points, std::int32_t n, double reach) {
  double x0, x1, y0, y1;
  Init_Min_Max(x0, x1);
  Init_Min_Max(y0, y1);
  std::int32_t placed = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const xyzg_type& p = points.Dat[static_cast<std::size_t>(i)];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    Update_Min_Max(x0, x1, p.x);
    Update_Min_Max(y0, y1, p.y);
    ++placed;
  }
  TPoint_Cells cells;
  cells.x0 = x0;
  cells.y0 = y0;
  cells.cell = reach;
  if (placed > 0 && std::isfinite(reach * reach)) {
    // No more cells than about four per point.
    const double most = 4.0 * placed + 16;
    cells.cell = std::max(cells.cell, std::sqrt((x1 - x0) * (y1 - y0) / most));
    cells.cell = std::max(cells.cell, std::max(x1 - x0, y1 - y0) / most);
    if (std::isfinite(cells.cell) && cells.cell > 0) {
      cells.columns = static_cast<std::int64_t>((x1 - x0) / cells.cell) + 1;
      cells.rows = static_cast<std::int64_t>((y1 - y0) / cells.cell) + 1;
    }
  }
  const auto column_of = [&](double x) {
    return cells.columns == 1 ? std::int64_t(0)
                              : std::min(cells.columns - 1, static_cast<std::int64_t>((x - x0) / cells.cell));
  };
  const auto row_of = [&](double y) {
    return cells.rows == 1 ? std::int64_t(0)
                           : std::min(cells.rows - 1, static_cast<std::int64_t>((y - y0) / cells.cell));
  };
  cells.cell_start.assign(static_cast<std::size_t>(cells.columns * cells.rows) + 1, 0);
  cells.cell_of.assign(static_cast<std::size_t>(n), -1);
  for (std::int32_t i = 0; i < n; ++i) {
    const xyzg_type& p = points.Dat[static_cast<std::size_t>(i)];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    cells.cell_of[static_cast<std::size_t>(i)] = row_of(p.y) * cells.columns + column_of(p.x);
    ++cells.cell_start[static_cast<std::size_t>(cells.cell_of[static_cast<std::size_t>(i)]) + 1];
  }
  for (std::size_t c = 1; c < cells.cell_start.size(); ++c) cells.cell_start[c] += cells.cell_start[c - 1];
  cells.in_cell.resize(static_cast<std::size_t>(placed));
  std::vector<std::int32_t> next(cells.cell_start.begin(), cells.cell_start.end() - 1);
  for (std::int32_t i = 0; i < n; ++i)
    if (cells.cell_of[static_cast<std::size_t>(i)] >= 0)
      cells.in_cell[static_cast<std::size_t>(
          next[static_cast<std::size_t>(cells.cell_of[static_cast<std::size_t>(i)])]++)] = i;
  return cells;
}

// Adds every pair's terms to the bins; false when cancelled.
// Only pairs closer than the cutoff count, and a pair's horizontal distance
// is never more than its distance. The points are put in square cells at
// least a little wider than the cutoff, so that a point's pairs that may
// count lie in its own cell and the eight around it; those are taken in the
// order of the points, as a pass over every pair takes them, so each bin
// sums the same terms in the same order. Points without finite coordinates
// are at no finite distance and never count. With no cutoff worth the name
// every point shares one cell.
bool sum_pair_terms(const TGeoStat& geostat, TLag_Bins& lags, double d_min) {
  const TPoints& points = geostat.Points;
  const std::int32_t n = std::max<std::int32_t>(points.Population, 0);
  const double reach = geostat.Cutoff_Distance * (1 + 1E-6);
  const double reach2 = reach * reach;
  const TPoint_Cells cells = point_cells(points, n, reach);
  const std::int64_t columns = cells.columns, rows = cells.rows;
  // The pairs' terms are worked out on the threads, block of points by
  // block, each block's in the order of its pairs; they are then added to
  // the bins block after block on this thread, so every bin sums its terms
  // in the order of a single pass.
  constexpr std::int32_t block_points = 256;
  const std::int32_t blocks = (n + block_points - 1) / block_points;
  const std::int32_t threads = std::max(geostat.Threads, 1);
  const std::int32_t batch = threads * 8;
  std::vector<std::vector<TLag_Term>> terms(static_cast<std::size_t>(std::min(blocks, batch)));
  for (std::int32_t first_block = 0; first_block < blocks; first_block += batch) {
    if (Zardoz_Cancelled) return false;
    Zardoz_Progress(static_cast<double>(first_block) * block_points, n);
    const std::int32_t batch_blocks = std::min(batch, blocks - first_block);
    platform::Run_Portions_On_Threads(threads, static_cast<std::size_t>(batch_blocks), [&](std::size_t k) {
      std::vector<TLag_Term>& out = terms[k];
      out.clear();
      std::vector<std::int32_t> near;
      const std::int32_t block = first_block + static_cast<std::int32_t>(k);
      for (std::int32_t i = block * block_points; i < std::min(n, (block + 1) * block_points); ++i) {
        const std::int64_t home = cells.cell_of[static_cast<std::size_t>(i)];
        if (home < 0) continue;
        const xyzg_type& p = points.Dat[static_cast<std::size_t>(i)];
        const std::int64_t column = home % columns, row = home / columns;
        near.clear();
        for (std::int64_t r = std::max<std::int64_t>(row - 1, 0); r <= std::min(row + 1, rows - 1); ++r)
          for (std::int64_t c = std::max<std::int64_t>(column - 1, 0); c <= std::min(column + 1, columns - 1); ++c) {
            const std::size_t cell_index = static_cast<std::size_t>(r * columns + c);
            const auto first = cells.in_cell.begin() + cells.cell_start[cell_index];
            const auto last = cells.in_cell.begin() + cells.cell_start[cell_index + 1];
            for (auto at = std::upper_bound(first, last, i); at != last; ++at) {
              const xyzg_type& q = points.Dat[static_cast<std::size_t>(*at)];
              const double dx = q.x - p.x, dy = q.y - p.y;
              if (dx * dx + dy * dy < reach2) near.push_back(*at);
            }
          }
        if (!std::is_sorted(near.begin(), near.end())) std::sort(near.begin(), near.end());
        for (const std::int32_t j : near)
          pair_lag_terms(geostat, lags, d_min, p, points.Dat[static_cast<std::size_t>(j)], out);
      }
    });
    for (std::int32_t k = 0; k < batch_blocks; ++k)
      for (const TLag_Term& t : terms[static_cast<std::size_t>(k)]) {
        Lag_Type& bin = lags.bins[static_cast<std::size_t>(t.bin)];
        bin.Variance += t.term;
        bin.Population += 1;
      }
  }
  return true;
}

// The first and the last spoke are the same direction when the last sits at
// 180 (a lone spoke is merged with itself, which doubles its sums and keeps
// its mean); then each bin's sum becomes its mean.
void merge_reversed_spoke_and_average(TLag_Bins& lags) {
  const int spoke_count = static_cast<int>(lags.spokes.size());
  if (lags.last_spoke_reverses_first || spoke_count == 1)
    for (int b = 0; b < lags.bands; ++b) {
      Lag_Type& first = lags.bins[static_cast<std::size_t>(b)];
      Lag_Type& last = lags.bins[static_cast<std::size_t>(spoke_count - 1) * lags.bands + b];
      first.Variance += last.Variance;
      first.Population += last.Population;
      last.Variance = first.Variance;
      last.Population = first.Population;
    }
  for (Lag_Type& bin : lags.bins)
    if (bin.Population > 1) bin.Variance /= bin.Population;
}

}  // namespace

bool TGeoStat::Create_Lag_Stream() {
  Zardoz_Show_Line("Creating lag stream ...");
  TLag_Bins lags;
  if (!make_lag_bins(*this, lags)) return false;
  const double d_min = std::fabs(Distance_Increment - Distance_Tolerance);
  if (Cutoff_Distance > d_min && !sum_pair_terms(*this, lags, d_min)) return false;
  merge_reversed_spoke_and_average(lags);

  Init_Min_Max(min_lag_variance, max_lag_variance);
  Init_Min_Max(min_lag_distance, max_lag_distance);
  total_lags = 0;
  average_bin_population = 0;
  Lag_Stream.clear();
  for (const Lag_Type& bin : lags.bins) {
    if (bin.Population < 1) continue;
    Lag_Stream.push_back(bin);
    lag = bin;
    ++total_lags;
    average_bin_population += bin.Population;
    Update_Min_Max(min_lag_distance, max_lag_distance, bin.Distance);
    if (bin.Variance > 0) Update_Min_Max(min_lag_variance, max_lag_variance, bin.Variance);
  }
  if (total_lags >= 2) {
    average_bin_population /= total_lags;
    return true;
  }
  Zardoz_Show_Line("< 2 Lags.");
  return false;
}

double TGeoStat::Variance_From_Equation(std::int32_t VarioType, double dir, double dist) const {
  if (VarioType < 0 || VarioType > 7) return 0;
  return TModel_Evaluator(Variograms[static_cast<std::size_t>(VarioType)], VarioType).variance(dir, dist);
}

double TGeoStat::Range_From_Equation(std::int32_t VarioType, double dir) const {
  if (VarioType < 0 || VarioType > 7) return 0;
  TModel_Evaluator model(Variograms[static_cast<std::size_t>(VarioType)], VarioType);
  model.isotropic = false;  // the formula itself, also for equal ranges
  return model.range(dir);
}

double TGeoStat::Correlation_Coefficient(std::int32_t VarioType) const {
  double mean_x = 0, mean_y = 0, sxx = 0, syy = 0, sxy = 0;
  int n = 0;
  for (const Lag_Type& l : Lag_Stream) {
    const double x = l.Variance, y = Variance_From_Equation(VarioType, l.Azimuth, l.Distance);
    ++n;
    const double dx = x - mean_x, dy = y - mean_y;
    mean_x += dx / n;
    mean_y += dy / n;
    sxx += dx * (x - mean_x);
    syy += dy * (y - mean_y);
    sxy += dx * (y - mean_y);
  }
  const double product = std::sqrt(sxx) * std::sqrt(syy);
  return product == 0 ? sxy : sxy / product;
}

double TGeoStat::misfit(std::int32_t type, double* p) {
  const double upper = max_lag_distance, lower = max_lag_distance / 3;
  p[0] = std::fabs(p[0]);
  p[1] = std::fabs(p[1]);
  while (p[2] < 0) p[2] += 180;
  while (p[2] > 180) p[2] -= 180;
  for (int k = 3; k <= 4; ++k) {
    p[k] = std::fabs(p[k]);
    if (p[k] > upper) p[k] = (p[k] + upper) / 2;
    if (p[k] < lower) p[k] = (p[k] + lower) / 2;
  }
  if (p[4] >= p[3]) p[4] = p[3] * 0.99999;
  if (type % 2 == 1 && p[0] > p[1] / 100) p[0] = p[1] / 100;
  TVariogram_Rec& m = Variograms[static_cast<std::size_t>(type)];
  m.nugget = p[0];
  m.relative_sill = p[1];
  m.minor_direction = p[2];
  m.major_range = p[3];
  m.minor_range = p[4];
  const TModel_Evaluator model(m, type);
  double sum = 0;
  for (const Lag_Type& l : Lag_Stream) {
    const double d = l.Variance - model.variance(l.Azimuth, l.Distance);
    sum += d * d;
  }
  return sum;
}

void TGeoStat::Fit_Variogram(std::int32_t t) {
  constexpr int V = 6, P = 5;
  const double vmax = max_lag_variance, dmax = max_lag_distance;
  const double tolerance[P] = {vmax / 100, vmax / 100, 1, dmax / 100, dmax / 100};
  double v[V][P];
  double f[V];
  const double first[P] = {0, vmax / 2, 0, dmax / 2, dmax / 4};
  const double last[P] = {t % 2 == 0 ? vmax / 2 : 0, vmax * 2, 179.999, dmax, dmax};
  for (int k = 0; k < V; ++k)
    for (int i = 0; i < P; ++i)
      v[k][i] = k == 0 ? first[i] : k == V - 1 ? last[i] : first[i] + (k + 1) / 6.0 * (last[i] - first[i]);
  for (int k = 0; k < V; ++k) f[k] = misfit(t, v[k]);

  int worst = 0;
  auto centroid = [&](int skip, double* c) {
    for (int i = 0; i < P; ++i) {
      c[i] = 0;
      for (int k = 0; k < V; ++k)
        if (k != skip) c[i] += v[k][i];
      c[i] /= V - 1;
    }
  };
  for (int iteration = 1;; ++iteration) {
    int best = 0;
    for (int k = 1; k < V; ++k)
      if (f[k] < f[best]) best = k;
    worst = f[0] > f[1] ? 0 : 1;
    for (int k = 2; k < V; ++k)
      if (f[k] > f[worst]) worst = k;
    double c[P];
    centroid(worst, c);
    bool converged = true;
    for (int k = 0; k < V && converged; ++k)
      for (int i = 0; i < P; ++i)
        if (std::fabs(v[k][i] - v[best][i]) > tolerance[i]) {
          converged = false;
          break;
        }
    double r[P];
    for (int i = 0; i < P; ++i) r[i] = c[i] + (c[i] - v[worst][i]);
    const double fr = misfit(t, r);
    if (fr < f[best]) {
      std::copy(r, r + P, v[worst]);
      f[worst] = fr;
    } else if (fr > f[worst]) {
      double contracted[P];
      for (int i = 0; i < P; ++i) contracted[i] = (v[worst][i] + c[i]) / 2;
      const double fc = misfit(t, contracted);
      if (fc > f[worst]) {
        double anchor[P];
        std::copy(v[best], v[best] + P, anchor);
        for (int k = 0; k < V; ++k) {
          for (int i = 0; i < P; ++i) v[k][i] = (v[k][i] + anchor[i]) / 2;
          f[k] = misfit(t, v[k]);
        }
      } else {
        std::copy(contracted, contracted + P, v[worst]);
        f[worst] = fc;
      }
    } else {
      std::copy(r, r + P, v[worst]);
      f[worst] = fr;
    }
    if (converged || iteration >= 51) break;
  }
  int best = 0;
  for (int k = 1; k < V; ++k)
    if (f[k] < f[best]) best = k;
  double c[P];
  centroid(worst, c);
  const double fc = misfit(t, c);
  if (fc < f[best]) {
    std::copy(c, c + P, v[best]);
    f[best] = fc;
  }
  for (int k = 0; k < 8; ++k) Variograms[static_cast<std::size_t>(k)].name = model_names[k];
  // The vertex was constrained when its misfit was taken; constraining it
  // again would pull a range beyond its bound once more and keep a model
  // that the fit never weighed.
  TVariogram_Rec& m = Variograms[static_cast<std::size_t>(t)];
  m.nugget = v[best][0];
  m.relative_sill = v[best][1];
  m.minor_direction = v[best][2];
  m.major_range = v[best][3];
  m.minor_range = v[best][4];
  m.correlation = Correlation_Coefficient(t);
  m.major_direction = m.minor_direction + 90;
  if (m.major_direction > 180) m.major_direction -= 180;
}

void TGeoStat::Fit_Variograms() {
  Zardoz_Show_Line("Fitting variograms ...");
  best_correlation = -1E27;
  best_variogram = -1;
  for (std::int32_t t = 0; t < 8; ++t) {
    Fit_Variogram(t);
    if (Variograms[static_cast<std::size_t>(t)].correlation >= best_correlation) {
      best_correlation = Variograms[static_cast<std::size_t>(t)].correlation;
      best_variogram = t;
    }
  }
}

namespace {

// Inverse-distance-squared mean, the fallback of a kriging system without a
// usable solution; a neighbour on the node gives its value.
template <typename Value>
double inverse_distance_fallback(std::int32_t n, Value value, const double* distances) {
  double sum = 0, weights = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    if (distances[i] == 0) return value(i);
    const double w = 1 / (distances[i] * distances[i]);
    sum += value(i) * w;
    weights += w;
  }
  return sum / weights;
}

}  // namespace

double TGeoStat::Krig_2D_Node(double Node_X, double Node_Y, std::int32_t VarioType, std::int32_t Neighbors,
                              const TXyzDist* Pts) const {
  const std::int32_t n = std::min(Neighbors, Max_Kriging_Neighbors);
  if (n < 1 || VarioType < 0 || VarioType > 7) return No_Data_Value;
  const TVariogram_Rec& record = Variograms[static_cast<std::size_t>(VarioType)];
  const TModel_Evaluator model(record, VarioType);
  const double c0 = record.relative_sill + record.nugget;
  double weights[Max_Kriging_Neighbors];
  double variance_percent = 0;
  const bool solved = kriging_weights(
      n,
      [&](int i, int j) {
        const double dx = Pts[i].X - Pts[j].X, dy = Pts[i].Y - Pts[j].Y;
        return (c0 - model.variance_offset(dx, dy, std::sqrt(dx * dx + dy * dy))) / c0;
      },
      [&](int i) { return (c0 - model.variance_offset(Pts[i].X - Node_X, Pts[i].Y - Node_Y, Pts[i].Dist)) / c0; },
      weights, variance_percent);
  if (!solved || variance_percent > 1000) {
    double distances[Max_Kriging_Neighbors];
    for (std::int32_t i = 0; i < n; ++i) distances[i] = Pts[i].Dist;
    return inverse_distance_fallback(
        n, [&](std::int32_t i) { return Pts[i].Z; }, distances);
  }
  double estimate = 0;
  for (std::int32_t i = 0; i < n; ++i) estimate += weights[i] * Pts[i].Z;
  return estimate;
}

double TGeoStat::Krig_3D_Node(double Node_X, double Node_Y, double Node_Z, std::int32_t VarioType,
                              std::int32_t Neighbors, const TXyzgDist* Pts) const {
  (void)Node_Z;  // the neighbours carry their distances to the node
  const std::int32_t n = std::min(Neighbors, Max_Kriging_Neighbors);
  if (n < 1 || VarioType < 0 || VarioType > 7) return No_Data_Value;
  const TVariogram_Rec& record = Variograms[static_cast<std::size_t>(VarioType)];
  const TModel_Evaluator model(record, VarioType);
  const double c0 = record.relative_sill + record.nugget;
  double weights[Max_Kriging_Neighbors];
  double variance_percent = 0;
  const bool solved = kriging_weights(
      n,
      [&](int i, int j) {
        const double dx = Pts[i].X - Pts[j].X, dy = Pts[i].Y - Pts[j].Y, dz = Pts[i].Z - Pts[j].Z;
        return (c0 - model.variance_offset(dx, dy, std::sqrt(dx * dx + dy * dy + dz * dz))) / c0;
      },
      [&](int i) { return (c0 - model.variance_offset(Pts[i].X - Node_X, Pts[i].Y - Node_Y, Pts[i].Dist)) / c0; },
      weights, variance_percent);
  if (!solved || variance_percent > 1000) return No_Data_Value;
  double estimate = 0;
  for (std::int32_t i = 0; i < n; ++i) estimate += weights[i] * Pts[i].G;
  return estimate;
}

std::string TGeoStat::Create_Report(const std::string& Model_Name, std::int32_t VarioType) const {
  const std::string file_name = Make_Temp_File_Name("Kriging Report") + ".txt";
  Remove_Temp_File_At_Exit(file_name);
  const TVariogram_Rec empty;
  const TVariogram_Rec& used =
      VarioType >= 0 && VarioType < 8 ? Variograms[static_cast<std::size_t>(VarioType)] : empty;
  const std::string best_name =
      best_variogram >= 0 && best_variogram < 8 ? Variograms[static_cast<std::size_t>(best_variogram)].name : "";
  const std::pair<const char*, std::string> entries[] = {
      {"Name", Model_Name},
      {"Spoke Spacing", Real_To_Text(2, Spoke_Spacing) + " degrees."},
      {"Spoke Tolerance", "+/- " + Real_To_Text(2, Spoke_Tolerance) + " degrees."},
      {"Distance Increment", Real_To_Text(2, Distance_Increment)},
      {"Distance Tolerance", "+/- " + Real_To_Text(2, Distance_Tolerance)},
      {"Maximum Cutoff Distance", Real_To_Text(2, Cutoff_Distance)},
      {"Best Variogram (i.e. Best Correlation)", best_name},
      {"Correlation Coefficient of Best Variogram", Real_To_Text(2, best_correlation)},
      {"Variogram That Was Actually Used", used.name},
      {"   Correlation Coefficient", Real_To_Text(2, used.correlation)},
      {"   Nugget", Real_To_Text(2, used.nugget)},
      {"   Relative Sill", Real_To_Text(2, used.relative_sill)},
      {"   Major Axis Direction", "N" + Real_To_Text(1, used.major_direction) + " degrees."},
      {"   Major Axis Range", Real_To_Text(2, used.major_range)},
      {"   Minor Axis Direction", "N" + Real_To_Text(1, used.minor_direction) + " degrees."},
      {"   Minor Axis Range", Real_To_Text(2, used.minor_range)},
  };
  {
    std::string text;
    for (const auto& [heading, value] : entries) text += std::string(heading) + "\r\n\r\n   " + value + "\r\n\r\n";
    Save_File_Safely(file_name, text);
  }
  Show_Report_File(file_name, "Kriging Report");
  return file_name;
}

bool TGeoStat::Save_Variodata() const {
  std::ostringstream out;
  for (const TVariogram_Rec& m : Variograms) {
    out << m.name << '\n';
    for (const double v :
         {m.nugget, m.relative_sill, m.major_direction, m.minor_direction, m.major_range, m.minor_range, m.correlation})
      out << real_text_geostat(v) << '\n';
  }
  out << total_lags << '\n';
  for (const Lag_Type& l : Lag_Stream)
    out << real_text_geostat(l.Azimuth) << ' ' << real_text_geostat(l.Distance) << ' ' << real_text_geostat(l.Variance) << '\n';
  // Written whole or not at all: a half-written file would lose the
  // variograms that the editor reads back from it.
  Save_File_Safely(Variogram_File_Name, out.str());
  return true;
}

bool TGeoStat::Load_Variodata() {
  std::ifstream in(Variogram_File_Name, std::ios::binary);
  if (!in) throw EOvError("Unable to open " + Variogram_File_Name);
  for (TVariogram_Rec& m : Variograms) {
    std::string name;
    std::getline(in, name);
    if (!name.empty() && name.back() == '\r') name.pop_back();
    m.name = name.substr(0, 80);
    for (double* v : {&m.nugget, &m.relative_sill, &m.major_direction, &m.minor_direction, &m.major_range,
                      &m.minor_range, &m.correlation})
      if (!read_real(in, *v)) throw EOvError("Invalid variogram data in " + Variogram_File_Name);
  }
  double count = 0;
  if (!read_real(in, count)) throw EOvError("Invalid variogram data in " + Variogram_File_Name);
  total_lags = static_cast<std::int32_t>(count);
  Lag_Stream.clear();
  for (std::int32_t i = 0; i < total_lags; ++i) {
    std::string line;
    if (!std::getline(in, line)) throw EOvError("Invalid variogram data in " + Variogram_File_Name);
    std::istringstream fields(line);
    std::string a, d, v;
    fields >> a >> d >> v;
    Lag_Type l{0, 0, 0, 0};
    // A lag field that is not a number is damage, not a lag of 0.
    for (const auto& [text, value] : {std::pair<const std::string&, double&>{a, l.Azimuth}, {d, l.Distance},
                                      {v, l.Variance}}) {
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw EOvError("Invalid variogram data in " + Variogram_File_Name);
    }
    Lag_Stream.push_back(l);
  }
  return true;
}
