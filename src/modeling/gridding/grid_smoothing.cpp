#include "modeling/gridding/grid_smoothing.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "platform/large_buffers.h"
#include "platform/portion_threads.h"
#include "platform/vector_state.h"

namespace grid_smoothing_detail {

// The window's terms in the order a node sums them: column offset slowest,
// then row offset, each from the lowest, as a plain walk over the window
// meets them. Only the terms within the radius are kept, with their weight
// 1 / e^2 (1 for the node itself) worked out once instead of per node.
struct TSmoothing_Window {
  std::int32_t half = 0;             // window half-width in nodes (2F, at least 0)
  std::vector<std::int32_t> column;  // column offset + half
  std::vector<std::int32_t> row;     // row offset
  std::vector<double> weight;
  // The furthest any term lies from the node, in columns or rows.
  std::int32_t reach = 0;
  // The weights summed in window order: the weight sum of a node whose
  // window terms are all defined.
  double total = 0;
};

TSmoothing_Window smoothing_window(std::int32_t filter_size) {
  TSmoothing_Window window;
  const double radius2 = 2 * (1.1 * filter_size) * (1.1 * filter_size);
  const std::int32_t half = 2 * filter_size;
  window.half = std::max(half, 0);
  // A negative size has no window: every node's weights sum to 0.
  for (std::int32_t a = -half; a <= half; ++a)
    for (std::int32_t b = -half; b <= half; ++b) {
      const double e2 = double(a) * a + double(b) * b;
      if (e2 > radius2) continue;
      window.column.push_back(a + half);
      window.row.push_back(b);
      window.weight.push_back(e2 == 0 ? 1 : 1 / e2);
      window.reach = std::max({window.reach, a < 0 ? -a : a, b < 0 ? -b : b});
      window.total += window.weight.back();
    }
  return window;
}

// The most rows one pass of the widest kernel below works at a time; the
// copies of the columns carry that many null rows past their last, so that
// every kernel reads whole blocks and no row needs a separate tail.
constexpr std::int32_t widest_block = 32;

// A column copied with `half` null rows below and half + widest_block above,
// so that every window term of every row reads a value: rows outside the
// lattice are null and so skipped like null nodes.
struct TColumn_Layout {
  std::int32_t rows = 0, half = 0;
  std::size_t Stride() const { return static_cast<std::size_t>(rows) + 2 * half + widest_block; }
  void Copy(const double* column, double* slot) const {
    std::memcpy(slot + half, column, static_cast<std::size_t>(rows) * sizeof(double));
  }
};

// --- The kernels: window sums of a block of rows ---------------------------

// By reference and inlined: a wide value handed across a function built
// without its instructions would change how it is passed.
template <typename Lanes>
[[gnu::always_inline]] inline void load(Lanes& v, const double* at) {
  std::memcpy(&v, at, sizeof v);
}
template <typename Lanes>
[[gnu::always_inline]] inline void store(const Lanes& v, double* at) {
  std::memcpy(at, &v, sizeof v);
}
template <typename Lanes>
[[gnu::always_inline]] inline void splat(Lanes& v, double value) {
  for (std::size_t k = 0; k < sizeof(Lanes) / sizeof(double); ++k) v[k] = value;
}

template <typename Lanes>
[[gnu::always_inline]] inline void unfused(Lanes& v) {
#if defined(__x86_64__) && defined(__GNUC__)
  __asm__("" : "+v"(v));
#else
  (void)v;
#endif
}

// The terms of one block of rows added into the sums `s` of v w and `w`
// of w, `groups` registers of lanes: with `tested`, a null term adds +0 to
// both, which leaves a sum as it is (a sum that starts at +0 never becomes
// -0), so each lane rounds exactly as a walk that skips the term; without,
// every term is taken as defined and `w` is left alone. The product is
// fenced from the sum: where the instructions allow it the compiler would
// otherwise fuse the two into one rounding, which the plain walk does not
// have.
template <typename Lanes, int groups, bool tested>
[[gnu::always_inline]] inline void add_terms(const double* const* terms, std::size_t count, std::int32_t j,
                                             Lanes (&s)[groups], Lanes (&w)[groups]) {
  constexpr std::int32_t lanes = sizeof(Lanes) / sizeof(double);
  Lanes threshold, zero;
  splat(threshold, -Null_Threshold);
  splat(zero, 0.0);
  for (std::size_t k = 0; k < count; ++k) {
    const double* at = terms[2 * k] + j;
    Lanes weight;
    load(weight, terms[2 * k + 1]);
    // Unrolled, so that the sums stay in registers.
#pragma GCC unroll 8
    for (int g = 0; g < groups; ++g) {
      Lanes v;
      load(v, at + g * lanes);
      Lanes product = v * weight;
      unfused(product);
      if constexpr (tested) {
        const auto defined = v > threshold;
        s[g] += defined ? product : zero;
        w[g] += defined ? weight : zero;
      } else {
        s[g] += product;
      }
    }
  }
}

// Sums over every row of the column, a block of `groups` registers of lanes
// at a time: sums[j] = sum of v w and weights[j] = sum of w over the
// defined terms of row j, in window order. A block whose terms are all
// defined (`clean`, one flag a block) adds every product without the
// tests, and its weights sum to the window's total: the same additions in
// the same order.
template <typename Lanes, int groups>
[[gnu::always_inline]] inline void window_sums(const double* const* terms, std::size_t count, std::int32_t rows,
                                               const std::uint8_t* clean, double total, double* sums,
                                               double* weights) {
  constexpr std::int32_t lanes = sizeof(Lanes) / sizeof(double), block = lanes * groups;
  static_assert(block <= widest_block);
  Lanes zero, totals;
  splat(zero, 0.0);
  splat(totals, total);
  for (std::int32_t j = 0; j < rows; j += block) {
    Lanes s[groups], w[groups];
#pragma GCC unroll 8
    for (int g = 0; g < groups; ++g) {
      s[g] = zero;
      w[g] = clean[j / block] ? totals : zero;
    }
    if (clean[j / block])
      add_terms<Lanes, groups, false>(terms, count, j, s, w);
    else
      add_terms<Lanes, groups, true>(terms, count, j, s, w);
#pragma GCC unroll 8
    for (int g = 0; g < groups; ++g) {
      store(s[g], sums + j + g * lanes);
      store(w[g], weights + j + g * lanes);
    }
  }
}

typedef double TLanes2 __attribute__((vector_size(16)));
typedef double TLanes4 __attribute__((vector_size(32)));
typedef double TLanes8 __attribute__((vector_size(64)));

// Whether any of the values is null (or not a number), two at a time: most
// columns have none, and theirs need no count of their own.
bool any_null(const double* values, std::size_t count) {
  TLanes2 threshold;
  splat(threshold, -Null_Threshold);
  std::size_t k = 0;
  bool found = false;
  for (; k + 8 <= count && !found; k += 8) {
    TLanes2 v[4];
    for (int g = 0; g < 4; ++g) load(v[g], values + k + 2 * g);
    const auto kept = (v[0] > threshold) & (v[1] > threshold) & (v[2] > threshold) & (v[3] > threshold);
    found = !(kept[0] && kept[1]);
  }
  for (; k < count && !found; ++k) found = !(values[k] > -Null_Threshold);
  return found;
}

// The rows each kernel below sums at a time.
constexpr std::int32_t plain_block = 8, avx_block = 16, avx512_block = 32;

void window_sums_plain(const double* const* terms, std::size_t count, std::int32_t rows, const std::uint8_t* clean,
                       double total, double* sums, double* weights) {
  window_sums<TLanes2, plain_block / 2>(terms, count, rows, clean, total, sums, weights);
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx"))) void window_sums_avx(const double* const* terms, std::size_t count,
                                                    std::int32_t rows, const std::uint8_t* clean, double total,
                                                    double* sums, double* weights) {
  window_sums<TLanes4, avx_block / 4>(terms, count, rows, clean, total, sums, weights);
}
__attribute__((target("avx512f"))) void window_sums_avx512(const double* const* terms, std::size_t count,
                                                           std::int32_t rows, const std::uint8_t* clean,
                                                           double total, double* sums, double* weights) {
  window_sums<TLanes8, avx512_block / 8>(terms, count, rows, clean, total, sums, weights);
}
#endif

// The weighted means of a column from its sums, as the plain walk stores
// them (no weight: null; a mean that is not a number or infinite: null),
// `Lanes` rows at a time; the division is the same correctly rounded one.
template <typename Lanes>
[[gnu::always_inline]] inline void weighted_means(const double* sums, const double* weights, std::int32_t rows,
                                                  double* column) {
  constexpr std::int32_t lanes = sizeof(Lanes) / sizeof(double);
  Lanes tiny, largest, null, zero;
  splat(tiny, 1E-12);
  splat(largest, std::numeric_limits<double>::max());
  splat(null, No_Data_Value);
  splat(zero, 0.0);
  std::int32_t j = 0;
  for (; j + lanes <= rows; j += lanes) {
    Lanes s, w;
    load(s, sums + j);
    load(w, weights + j);
    const Lanes size = w < zero ? -w : w;
    const Lanes mean = s / w;
    const Lanes magnitude = mean < zero ? -mean : mean;
    // A NaN mean fails the comparison and is null too.
    const auto kept = (size > tiny) & (magnitude <= largest);
    const Lanes value = kept ? mean : null;
    store(value, column + j);
  }
  for (; j < rows; ++j) {
    const double value = std::fabs(weights[j]) <= 1E-12 ? No_Data_Value : sums[j] / weights[j];
    column[j] = std::isfinite(value) ? value : No_Data_Value;
  }
}

void weighted_means_plain(const double* sums, const double* weights, std::int32_t rows, double* column) {
  weighted_means<TLanes2>(sums, weights, rows, column);
}
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx"))) void weighted_means_avx(const double* sums, const double* weights, std::int32_t rows,
                                                       double* column) {
  weighted_means<TLanes4>(sums, weights, rows, column);
}
__attribute__((target("avx512f"))) void weighted_means_avx512(const double* sums, const double* weights,
                                                              std::int32_t rows, double* column) {
  weighted_means<TLanes8>(sums, weights, rows, column);
}
#endif

// How many weights each term's broadcast needs: the widest kernel's lanes.
constexpr std::size_t weight_lanes = 8;

// --- One band of columns ------------------------------------------------------

// Where a band finds the old node column x (rows from the southern one): the
// grid's own column, or a copy of it read from the grid file.
using TOld_Columns = std::function<const double*(std::int32_t x)>;

// Columns first .. last - 1 of one pass, smoothed by one thread into the
// output it is given, which may be the grid's own columns. The old columns
// a node reads are kept in a ring of 2 half + 1 copies: a column is copied
// in just before the window first reaches it, and its own node is
// overwritten after its copy is taken. The half columns to the left of the
// band (which the band to the left overwrites) are copied in before any
// band starts, and so are the half columns to the right (kept apart, read
// from there).
class TSmoothing_Band {
 public:
  TSmoothing_Band(const TColumn_Layout& layout, std::int32_t first, std::int32_t last)
      : m_layout(layout), m_first(first), m_last(last), m_slots(2 * layout.half + 1),
        m_ring(m_slots * layout.Stride(), No_Data_Value),
        m_right(static_cast<std::size_t>(layout.half) * layout.Stride(), No_Data_Value),
        m_ring_nulls(m_slots * (layout.Stride() + 1)),
        m_right_nulls(static_cast<std::size_t>(layout.half) * (layout.Stride() + 1)),
        m_padding_nulls(layout.Stride() + 1), m_counts(m_slots + static_cast<std::size_t>(layout.half)),
        m_sums(layout.Stride()), m_weights(layout.Stride()), m_clean(layout.Stride() / plain_block + 1) {
    // The copy's rows before `half` and from half + rows on are null.
    const auto below = static_cast<std::size_t>(layout.half), above = below + static_cast<std::size_t>(layout.rows);
    for (std::size_t k = 0; k < layout.Stride(); ++k)
      m_padding_nulls[k + 1] = m_padding_nulls[k] + (k >= below && k < above ? 0 : 1);
  }

  // The old columns of the neighbouring bands, copied before a pass starts.
  void Copy_Margins(const TOld_Columns& old, std::int32_t columns) {
    const std::int32_t half = m_layout.half;
    for (std::int32_t x = std::max(0, m_first - half); x < m_first; ++x) copy_in(old(x), x);
    for (std::int32_t x = m_last; x < std::min(columns, m_last + half); ++x) copy_in(old(x), x);
  }

  // The band's means go to `out`, column after column (the grid's own
  // columns from the band's first, when it is smoothed in place).
  void Set_Output(double* out) { m_out = out; }
  std::int32_t First() const { return m_first; }

  template <typename Column_Done>
  void Smooth(const TGrd& lattice, const TOld_Columns& old, const TSmoothing_Window& window,
              const double* null_column, Column_Done&& done) {
    const std::int32_t half = m_layout.half;
    for (std::int32_t x = m_first; x < std::min(m_first + half, m_last); ++x) copy_in(old(x), x);
    std::vector<const double*> columns(m_slots), terms(2 * window.weight.size());
    std::vector<const std::int32_t*> nulls(m_slots);
    const bool faulted = !lattice.faults.empty();
    for (std::int32_t i = m_first; i < m_last; ++i) {
      if (Zardoz_Cancelled) throw EZardozAbort();
      if (i + half < m_last) copy_in(old(i + half), i + half);
      for (std::int32_t a = -half; a <= half; ++a) {
        const std::int32_t x = i + a;
        const bool outside = x < 0 || x >= lattice.X_Nodes;
        columns[a + half] = (outside ? null_column : copy_of(x)) + half;
        nulls[a + half] = outside ? nullptr : nulls_of(x);
      }
      if (faulted)
        faulted_sums(lattice, window, columns.data(), i);
      else
        vector_sums(window, columns.data(), nulls.data(), terms);
      finish(m_out + static_cast<std::size_t>(i - m_first) * static_cast<std::size_t>(m_layout.rows));
      done();
    }
  }

 private:
  // The copy of old column x (a slot of the ring, or of the columns right
  // of the band), which starts with `half` null rows, and its null counts:
  // how many of its values before each place are null.
  std::size_t index_of(std::int32_t x) const {
    return x >= m_last ? static_cast<std::size_t>(x - m_last)
                       : static_cast<std::size_t>(x % static_cast<std::int32_t>(m_slots));
  }
  double* copy_of(std::int32_t x) {
    return (x >= m_last ? m_right : m_ring).data() + index_of(x) * m_layout.Stride();
  }
  const std::int32_t* nulls_of(std::int32_t x) const {
    return m_counts[x >= m_last ? m_slots + index_of(x) : index_of(x)];
  }
  // A column without a null has the counts of the null rows around it,
  // which every such column shares.
  void copy_in(const double* column, std::int32_t x) {
    double* copy = copy_of(x);
    m_layout.Copy(column, copy);
    const std::size_t at = x >= m_last ? m_slots + index_of(x) : index_of(x);
    if (!any_null(column, static_cast<std::size_t>(m_layout.rows))) {
      m_counts[at] = m_padding_nulls.data();
      return;
    }
    std::int32_t* nulls =
        (x >= m_last ? m_right_nulls : m_ring_nulls).data() + index_of(x) * (m_layout.Stride() + 1);
    nulls[0] = 0;
    const std::size_t stride = m_layout.Stride();
    for (std::size_t k = 0; k < stride; ++k) nulls[k + 1] = nulls[k] + (copy[k] > -Null_Threshold ? 0 : 1);
    m_counts[at] = nulls;
  }

  // Which blocks of `block` rows read only defined values: every term of
  // a block's rows lies within `reach` columns and rows of them. A column
  // outside the lattice (no counts) is null throughout.
  void mark_clean_blocks(const TSmoothing_Window& window, const std::int32_t* const* nulls, std::int32_t block) {
    const std::int32_t half = m_layout.half, reach = window.reach;
    const std::int32_t blocks = (m_layout.rows + block - 1) / block;
    std::fill(m_clean.begin(), m_clean.begin() + blocks, std::uint8_t(1));
    for (std::int32_t a = half - reach; a <= half + reach; ++a) {
      const std::int32_t* counts = nulls[a];
      for (std::int32_t b = 0; b < blocks; ++b) {
        if (!m_clean[static_cast<std::size_t>(b)]) continue;
        // Rows j - reach .. j + block - 1 + reach, after the copy's half
        // null rows.
        const std::int32_t from = b * block + half - reach, to = b * block + block + half + reach;
        if (!counts || counts[to] != counts[from]) m_clean[static_cast<std::size_t>(b)] = 0;
      }
    }
  }

  // Each term as its first row's address and its weight's lanes.
  void vector_sums(const TSmoothing_Window& window, const double* const* columns, const std::int32_t* const* nulls,
                   std::vector<const double*>& terms) {
    if (m_weight_lanes.empty())
      for (double w : window.weight) m_weight_lanes.insert(m_weight_lanes.end(), weight_lanes, w);
    const std::size_t count = window.weight.size();
    for (std::size_t k = 0; k < count; ++k) {
      terms[2 * k] = columns[window.column[k]] + window.row[k];
      terms[2 * k + 1] = m_weight_lanes.data() + k * weight_lanes;
    }
    const std::int32_t rows = m_layout.rows;
#if defined(__x86_64__) && defined(__GNUC__)
    if (platform::Processor_Has_Avx512f()) {
      mark_clean_blocks(window, nulls, avx512_block);
      return window_sums_avx512(terms.data(), count, rows, m_clean.data(), window.total, m_sums.data(),
                                m_weights.data());
    }
    if (platform::Processor_Has_Avx()) {
      mark_clean_blocks(window, nulls, avx_block);
      return window_sums_avx(terms.data(), count, rows, m_clean.data(), window.total, m_sums.data(),
                             m_weights.data());
    }
#endif
    mark_clean_blocks(window, nulls, plain_block);
    window_sums_plain(terms.data(), count, rows, m_clean.data(), window.total, m_sums.data(), m_weights.data());
  }

  // With faults every term of every node asks whether the segment between
  // the two nodes crosses one: node by node, in the same order.
  void faulted_sums(const TGrd& grid, const TSmoothing_Window& window, const double* const* columns, std::int32_t i) {
    const std::int32_t half = m_layout.half;
    for (std::int32_t j = 0; j < m_layout.rows; ++j) {
      double sum = 0, weights = 0;
      for (std::size_t k = 0; k < window.weight.size(); ++k) {
        const double v = columns[window.column[k]][j + window.row[k]];
        if (Is_No_Data(v)) continue;
        if (grid.line_intersects_fault(grid.X_Global(i), grid.Y_Global(j), grid.X_Global(i + window.column[k] - half),
                                       grid.Y_Global(j + window.row[k])))
          continue;
        const double w = window.weight[k];
        sum += v * w;
        weights += w;
      }
      m_sums[static_cast<std::size_t>(j)] = sum;
      m_weights[static_cast<std::size_t>(j)] = weights;
    }
  }

  // The weighted means into the grid's column, as Save_Node stores them.
  void finish(double* column) const {
#if defined(__x86_64__) && defined(__GNUC__)
    if (platform::Processor_Has_Avx512f()) return weighted_means_avx512(m_sums.data(), m_weights.data(), m_layout.rows, column);
    if (platform::Processor_Has_Avx()) return weighted_means_avx(m_sums.data(), m_weights.data(), m_layout.rows, column);
#endif
    weighted_means_plain(m_sums.data(), m_weights.data(), m_layout.rows, column);
  }

  TColumn_Layout m_layout;
  std::int32_t m_first, m_last;
  std::size_t m_slots;
  std::vector<double> m_ring, m_right;
  std::vector<std::int32_t> m_ring_nulls, m_right_nulls, m_padding_nulls;
  // Each copy's null counts: its own, or the padding's.
  std::vector<const std::int32_t*> m_counts;
  std::vector<double> m_sums, m_weights, m_weight_lanes;
  std::vector<std::uint8_t> m_clean;
  double* m_out = nullptr;
};

// The bands of columns [first, last) for up to `threads` threads.
std::vector<TSmoothing_Band> make_bands(const TColumn_Layout& layout, std::int32_t first, std::int32_t last,
                                        std::int32_t threads) {
  const auto count = std::clamp<std::int32_t>(threads, 1, last - first);
  std::vector<TSmoothing_Band> bands;
  bands.reserve(static_cast<std::size_t>(count));
  for (std::int32_t b = 0; b < count; ++b) {
    const auto [from, to] = platform::Part_Range(static_cast<std::size_t>(last - first), count, b);
    bands.emplace_back(layout, first + static_cast<std::int32_t>(from), first + static_cast<std::int32_t>(to));
  }
  return bands;
}

// How many columns the last pass writes to the file at a time, unless the
// caller asks for a number: about two megabytes of nodes, so that a band is
// still in the cache when it is encoded, but wide enough beside the window
// that the margins each thread copies in cost little.
std::int32_t file_band_columns(const TGrd& lattice, std::int32_t half, std::int32_t threads, std::int32_t asked) {
  if (asked > 0) return std::min(asked, lattice.X_Nodes);
  const std::size_t column_bytes = static_cast<std::size_t>(lattice.Y_Nodes) * sizeof(double);
  return static_cast<std::int32_t>(std::min<std::size_t>(
      std::max((std::size_t(2) << 20) / column_bytes,
               std::size_t(16) * static_cast<std::size_t>(half + 1) * static_cast<std::size_t>(std::max(threads, 1))),
      static_cast<std::size_t>(lattice.X_Nodes)));
}

// The last pass, straight into the file: each band of the file's columns is
// smoothed into the buffer the file is written from, reading the old
// columns that `old_columns(first, last)` gives for the band [first, last)
// (those within half a window of it); nothing is written into the grid.
bool save_last_pass(TGrd& lattice, std::int32_t filter_size, std::int32_t threads, const std::string& file_name,
                    std::int32_t band_asked,
                    const std::function<TOld_Columns(std::int32_t first, std::int32_t last)>& old_columns) {
  const TSmoothing_Window window = smoothing_window(filter_size);
  const TColumn_Layout layout{lattice.Y_Nodes, window.half};
  const std::vector<double> null_column(layout.Stride(), No_Data_Value);
  const std::int32_t band = file_band_columns(lattice, window.half, threads, band_asked);
  return lattice.Save_Columns(file_name, threads, [&](std::int32_t first, std::int32_t last, double* nodes) {
    const TOld_Columns old = old_columns(first, last);
    std::vector<TSmoothing_Band> bands = make_bands(layout, first, last, threads);
    for (TSmoothing_Band& part : bands) {
      part.Copy_Margins(old, lattice.X_Nodes);
      part.Set_Output(nodes + static_cast<std::size_t>(part.First() - first) * static_cast<std::size_t>(layout.rows));
    }
    platform::Run_Portions_On_Threads(static_cast<std::int32_t>(bands.size()), bands.size(), [&](std::size_t b) {
      bands[b].Smooth(lattice, old, window, null_column.data(), [] {});
    });
  }, band);
}

// Raised when the grid file's node block turns out not to be as saved
// while it is read band by band.
struct TNot_As_Saved {};

// The old columns of a grid file, read band by band as the last pass moves
// through it: the buffer holds the columns within half a window of the
// band, and those the next band reads again are moved to its front instead
// of being read twice.
class TFile_Column_Window {
 public:
  TFile_Column_Window(TGrid_File_Columns& file, std::int32_t half, std::int32_t band, std::int32_t threads)
      : m_file(file), m_rows(file.Grid().Y_Nodes), m_columns(file.Grid().X_Nodes), m_half(half), m_threads(threads),
        m_nodes(static_cast<std::size_t>(std::min(band + 2 * half, m_columns)) * static_cast<std::size_t>(m_rows)) {}

  // The bands come in the file's order, each starting where the one before
  // ended.
  TOld_Columns Band(std::int32_t first, std::int32_t last) {
    const std::int32_t low = std::max(0, first - m_half), high = std::min(m_columns, last + m_half);
    if (low >= m_high) {
      m_low = m_high = low;
    } else if (low > m_low) {
      std::memmove(m_nodes.data(), column(low), static_cast<std::size_t>(m_high - low) * column_bytes());
      m_low = low;
    }
    if (high > m_high) {
      if (!m_file.Read_Columns(m_high, high, column(m_high), m_threads)) throw TNot_As_Saved{};
      m_high = high;
    }
    return [this](std::int32_t x) -> const double* { return column(x); };
  }

 private:
  double* column(std::int32_t x) {
    return m_nodes.data() + static_cast<std::size_t>(x - m_low) * static_cast<std::size_t>(m_rows);
  }
  std::size_t column_bytes() const { return static_cast<std::size_t>(m_rows) * sizeof(double); }

  TGrid_File_Columns& m_file;
  std::int32_t m_rows, m_columns, m_half, m_threads;
  std::vector<double, platform::TUninitialised_Allocator<double>> m_nodes;
  std::int32_t m_low = 0, m_high = 0;  // the columns held, [m_low, m_high)
};

}  // namespace grid_smoothing_detail

void Smooth_Grid_Nodes(TGrd& grid, std::int32_t filter_size, std::int32_t passes, std::int32_t threads) {
  if (grid.X_Nodes <= 0 || grid.Y_Nodes <= 0 || passes <= 0) return;
  const grid_smoothing_detail::TSmoothing_Window window = grid_smoothing_detail::smoothing_window(filter_size);
  const grid_smoothing_detail::TColumn_Layout layout{grid.Y_Nodes, window.half};
  const std::vector<double> null_column(layout.Stride(), No_Data_Value);
  std::vector<grid_smoothing_detail::TSmoothing_Band> bands =
      grid_smoothing_detail::make_bands(layout, 0, grid.X_Nodes, threads);
  const auto band_count = static_cast<std::int32_t>(bands.size());
  const grid_smoothing_detail::TOld_Columns old = [&grid](std::int32_t x) -> const double* { return grid.data[x]; };
  for (grid_smoothing_detail::TSmoothing_Band& band : bands) band.Set_Output(grid.data[band.First()]);
  for (std::int32_t pass = 1; pass <= passes; ++pass) {
    Zardoz_Show_Line("Pass #" + std::to_string(pass) + "...");
    for (grid_smoothing_detail::TSmoothing_Band& band : bands) band.Copy_Margins(old, grid.X_Nodes);
    std::atomic<std::int32_t> columns_done{0};
    const std::int32_t columns = grid.X_Nodes;
    const auto column_done = [&] {
      const std::int32_t done = ++columns_done;
      // About a hundred steps of the gauge a pass, from whichever band.
      if (std::int64_t(done) * 100 / columns != std::int64_t(done - 1) * 100 / columns) Zardoz_Progress(done, columns);
    };
    platform::Run_Portions_On_Threads(band_count, bands.size(), [&](std::size_t b) {
      bands[b].Smooth(grid, old, window, null_column.data(), column_done);
    });
  }
}

bool Save_Smoothed_Grid(TGrd& grid, std::int32_t filter_size, std::int32_t passes, std::int32_t threads,
                        const std::string& file_name, std::int32_t band) {
  if (grid.X_Nodes <= 0 || grid.Y_Nodes <= 0 || passes <= 0) return grid.Save(file_name, threads);
  Smooth_Grid_Nodes(grid, filter_size, passes - 1, threads);
  Zardoz_Show_Line("Pass #" + std::to_string(passes) + "...");
  // The last pass reads the grid as the one before left it and writes
  // nowhere into it, so the old columns need no copies beyond each band's.
  const grid_smoothing_detail::TOld_Columns old = [&grid](std::int32_t x) -> const double* { return grid.data[x]; };
  return grid_smoothing_detail::save_last_pass(grid, filter_size, threads, file_name, band,
                                               [&](std::int32_t, std::int32_t) { return old; });
}

bool Stream_Smoothed_Grid_File(const std::string& input, const std::string& output, std::int32_t filter_size,
                               std::int32_t threads, std::int32_t band) {
  TGrid_File_Columns file;
  if (!file.Open(input)) return false;
  Zardoz_Show_Line("Loading grid from " + input + " file a band of columns at a time ...");
  TGrd lattice = file.Grid();
  const std::int32_t half = grid_smoothing_detail::smoothing_window(filter_size).half;
  grid_smoothing_detail::TFile_Column_Window columns(
      file, half, grid_smoothing_detail::file_band_columns(lattice, half, threads, band), threads);
  Zardoz_Show_Line("Pass #1...");
  try {
    return grid_smoothing_detail::save_last_pass(
        lattice, filter_size, threads, output, band,
        [&](std::int32_t first, std::int32_t last) { return columns.Band(first, last); });
  } catch (const grid_smoothing_detail::TNot_As_Saved&) {
    // The file changed under the reading (nothing was put in place of the
    // output): a whole load reads it again and says what is wrong with it.
    return false;
  }
}
