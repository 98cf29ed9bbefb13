// The contour-line stage of the grid contour builder: level by level, every
// triangle of the network gives at most one segment, and the segments are
// chained into polylines, first from the network's border, then the rest.
// Without a network the triangles are made from the grid's cells a column
// strip at a time, only where a level can cross them, so that a large grid
// never holds its whole network nor more than a few levels' segments.
// Levels may be traced on several threads; their polylines still go into
// the plot level after level, each level's in the order it chained them.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "core/composite_options.h"
#include "core/plane_geometry.h"
#include "core/ranges.h"
#include "core/stream_lists.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "maps/contour_table.h"
#include "maps/megacon_object.h"
#include "modeling/gridding/gridding_threads.h"
#include "platform/large_buffers.h"
#include "platform/portion_threads.h"
#include "plot2d/gprime.h"
#include "plot2d/lattice_triangles.h"
#include "platform/vector_state.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

struct contour_segment {
  double x1, y1, x2, y2;
};

struct contour_line_options {
  bool skip_zero, skip_low, skip_high, omit_faulted;
  double low_cutoff, high_cutoff, omission;
  TColor font_color, opaque_color;
  double font_size, spacing;
  bool opaque;
  std::int32_t smoothing;
};

// Makes room for `count` items in a buffer of the tracing (most are kept
// from level to level and grow with the largest level). Once past a few
// pages it takes a large block at once, in huge pages: growing by doubling
// through every size between on 4 KB pages would fault each of them in
// anew, and a fault costs far more than the bytes it brings.
template <typename Buffer>
void reserve_level_buffer(Buffer& items, std::size_t count) {
  if (count <= items.capacity()) return;
  using item = typename Buffer::value_type;
  constexpr std::size_t few_pages = std::size_t(256) << 10;
  count = std::max(count, 2 * items.capacity());
  if (count * sizeof(item) > few_pages) count = std::max(count, platform::Large_Block_Bytes / sizeof(item));
  platform::Reserve_Large(items, count);
}

// Blocks of 64 KB for what the levels of one drawing gather, cut from
// regions of huge pages and shared by all its levels: a fault then brings
// a region for many blocks, and no level leaves most of a region of its own
// unused. A block given back is handed out again.
class contour_block_pool {
 public:
  static constexpr std::size_t block_bytes = std::size_t(64) << 10;

  contour_block_pool() = default;
  contour_block_pool(const contour_block_pool&) = delete;
  contour_block_pool& operator=(const contour_block_pool&) = delete;
  ~contour_block_pool() {
    for (void* region : fRegions) platform::Free_Large_Block(region);
  }

  void* take() {
    const std::lock_guard<std::mutex> lock(fMutex);
    if (!fFree.empty()) {
      void* block = fFree.back();
      fFree.pop_back();
      return block;
    }
    if (fRegions.empty() || fUsed == region_bytes) {
      fRegions.reserve(fRegions.size() + 1);
      fRegions.push_back(platform::Allocate_Large_Block(region_bytes));
      fUsed = 0;
    }
    void* block = static_cast<std::byte*>(fRegions.back()) + fUsed;
    fUsed += block_bytes;
    return block;
  }
  void give(void* block) {
    const std::lock_guard<std::mutex> lock(fMutex);
    fFree.push_back(block);
  }

 private:
  static constexpr std::size_t region_bytes = std::size_t(2) << 20;
  std::mutex fMutex;
  std::vector<void*> fRegions, fFree;
  std::size_t fUsed = 0;
};

// What a level gathers, in blocks of the drawing's pool: the levels of a
// grid read a band at a time are all held until the last band, and a
// buffer that doubles as it grows would clear fresh memory for twice what
// it holds and copy it over at every step. Emptying keeps the blocks.
template <typename T>
class contour_blocks {
 public:
  static constexpr std::size_t per_block = contour_block_pool::block_bytes / sizeof(T);

  contour_blocks() = default;
  contour_blocks(const contour_blocks&) = delete;
  contour_blocks& operator=(const contour_blocks&) = delete;
  ~contour_blocks() { release(); }

  // The pool the blocks come from; the blocks held go back to the old one.
  void use(contour_block_pool* pool) {
    if (pool == fPool) return;
    release();
    fPool = pool;
  }
  std::size_t size() const { return fSize; }
  void clear() { fSize = 0; }
  void push_back(const T& item) {
    if (fSize == fBlocks.size() * per_block) [[unlikely]] {
      fBlocks.reserve(fBlocks.size() + 1);
      fBlocks.push_back(static_cast<T*>(fPool->take()));
    }
    fBlocks[fSize / per_block][fSize % per_block] = item;
    ++fSize;
  }
  T& operator[](std::size_t k) { return fBlocks[k / per_block][k % per_block]; }
  const T& operator[](std::size_t k) const { return fBlocks[k / per_block][k % per_block]; }
  // Every item, in order, into `out` from its start.
  void copy_to(T* out) const {
    for (std::size_t k = 0; k < fSize; k += per_block)
      std::copy_n(fBlocks[k / per_block], std::min(per_block, fSize - k), out + k);
  }
  // Gives every block back to the pool.
  void release() {
    for (T* block : fBlocks) fPool->give(block);
    fBlocks.clear();
    fSize = 0;
  }

 private:
  contour_block_pool* fPool = nullptr;
  std::vector<T*> fBlocks;
  std::size_t fSize = 0;
};

// The segments of one level, their ends hashed on square buckets much wider
// than the matching tolerance, so that a chain finds its next segment in one
// or two buckets without scanning the list. Every end within the tolerance
// of a point lies in the buckets that the point's box of twice the tolerance
// touches, whatever the rounding. Removal keeps the indices, so "first in
// list order" stays well defined. The table is rebuilt in place for every
// level: nothing is allocated once the largest level has been seen.
class contour_segment_index {
 public:
  // The bucket width is kept above the smallest normal numbers so that its
  // inverse stays finite: a product with an infinite one would make zero
  // coordinates not a number.
  explicit contour_segment_index(double tolerance)
      : fTol(tolerance), fPer_Bucket(1 / std::max(tolerance * 1024, 1E-300)) {}

  // A level of a large grid has megabytes of segments, in memory that grows
  // with them: huge pages spare a fault every 4 KB on every tracing thread.
  std::vector<contour_segment, platform::TUninitialised_Allocator<contour_segment>> items;
  std::vector<std::uint8_t, platform::TUninitialised_Allocator<std::uint8_t>> removed;

  // Every segment in the list, none removed, both ends indexed.
  void index() {
    const std::size_t n = items.size();
    reset(n);
    for (std::size_t k = 0; k < n; ++k) {
      insert(pack(bucket(items[k].x1), bucket(items[k].y1)), static_cast<std::int32_t>(2 * k));
      insert(pack(bucket(items[k].x2), bucket(items[k].y2)), static_cast<std::int32_t>(2 * k + 1));
    }
  }

  // Every segment in the list, none removed, and only the given ends
  // (2 * segment for the first, + 1 for the second) indexed.
  void index_ends(const std::vector<std::int32_t>& ends) {
    reset(ends.size() / 2);
    for (const std::int32_t e : ends) {
      const contour_segment& g = items[static_cast<std::size_t>(e >> 1)];
      insert((e & 1) ? pack(bucket(g.x2), bucket(g.y2)) : pack(bucket(g.x1), bucket(g.y1)), e);
    }
  }

  void remove(std::int32_t k) { removed[static_cast<std::size_t>(k)] = 1; }

  // The first segment at or after position `from` (wrapping to the start,
  // as a new pass over the list does) with an end within the tolerance of
  // (x, y); -1 when none. swapped tells that its second end matched.
  std::int32_t find(double x, double y, std::int32_t from, bool& swapped) const {
    std::int32_t after = -1, before = -1;
    const std::int64_t bx0 = bucket(x - 2 * fTol), bx1 = bucket(x + 2 * fTol);
    const std::int64_t by0 = bucket(y - 2 * fTol), by1 = bucket(y + 2 * fTol);
    for (std::int64_t bx = bx0; bx <= bx1; ++bx)
      for (std::int64_t by = by0; by <= by1; ++by) {
        for (std::int32_t e = head(pack(bx, by)); e >= 0; e = fNext[static_cast<std::size_t>(e)]) {
          const std::int32_t k = e >> 1;
          if (removed[static_cast<std::size_t>(k)]) continue;
          const contour_segment& g = items[static_cast<std::size_t>(k)];
          if (!(matches(g.x1, g.y1, x, y) || matches(g.x2, g.y2, x, y))) continue;
          if (k >= from && (after < 0 || k < after)) after = k;
          if (k < from && (before < 0 || k < before)) before = k;
        }
      }
    const std::int32_t k = after >= 0 ? after : before;
    if (k >= 0) swapped = !matches(items[static_cast<std::size_t>(k)].x1, items[static_cast<std::size_t>(k)].y1, x, y);
    return k;
  }

 private:
  double fTol, fPer_Bucket;
  int fShift = 60;
  // A slot holds the ends of every bucket that hashes to it: a search
  // compares each end it meets with the point anyway, so an end of another
  // bucket is passed over, and keys need not be kept (nor probed for). With
  // four slots per segment, few slots hold two buckets. An entry's link is
  // written when it joins a chain, before it is read, so the links are not
  // cleared first.
  std::vector<std::int32_t, platform::TUninitialised_Allocator<std::int32_t>> fSlotHead;
  std::vector<std::int32_t, platform::TUninitialised_Allocator<std::int32_t>> fNext;

  bool matches(double ax, double ay, double x, double y) const {
    return std::fabs(ax - x) <= fTol && std::fabs(ay - y) <= fTol;
  }
  // A product with a positive number and floor never decrease, so a larger
  // coordinate never falls in a lower bucket, which is all the search needs
  // (a multiplication, not a division: every end is bucketed); the clamp
  // keeps far-off values representable (they share buckets, which only
  // costs comparisons).
  std::int64_t bucket(double v) const {
    const double q = std::floor(v * fPer_Bucket);
    constexpr double limit = 4.0E18;
    return static_cast<std::int64_t>(q < -limit ? -limit : (q > limit ? limit : q));
  }
  static std::uint64_t pack(std::int64_t bx, std::int64_t by) {
    return (static_cast<std::uint64_t>(bx) << 32) ^ static_cast<std::uint64_t>(by & 0xFFFFFFFF);
  }
  std::size_t slot_of(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> fShift);
  }
  void insert(std::uint64_t key, std::int32_t entry) {
    const std::size_t s = slot_of(key);
    fNext[static_cast<std::size_t>(entry)] = fSlotHead[s];
    fSlotHead[s] = entry;
  }
  std::int32_t head(std::uint64_t key) const { return fSlotHead[slot_of(key)]; }
  // Room for a table of `indexed` segments' ends over the whole list.
  void reset(std::size_t indexed) {
    const std::size_t n = items.size();
    reserve_level_buffer(removed, n);
    removed.assign(n, 0);
    std::size_t slots = 16;
    int bits = 4;
    while (slots < 4 * indexed) {
      slots *= 2;
      ++bits;
    }
    fShift = 64 - bits;
    reserve_level_buffer(fSlotHead, slots);
    fSlotHead.assign(slots, -1);
    reserve_level_buffer(fNext, 2 * n);
    fNext.resize(2 * n);
  }
};

// The segment of level z across a triangle (vertices in ascending z), if any.
bool contour_level_segment(const triangle_item_type& t, double z, contour_segment& g) {
  if (!(t.p1.Z < z && z <= t.p3.Z)) return false;
  const double f13 = (z - t.p1.Z) / std::fabs(t.p3.Z - t.p1.Z);
  g = {t.p1.X + (t.p3.X - t.p1.X) * f13, t.p1.Y + (t.p3.Y - t.p1.Y) * f13, 0, 0};
  if (z > t.p2.Z) {
    const double f = (z - t.p2.Z) / std::fabs(t.p3.Z - t.p2.Z);
    g.x2 = t.p2.X + (t.p3.X - t.p2.X) * f;
    g.y2 = t.p2.Y + (t.p3.Y - t.p2.Y) * f;
  } else {
    const double f = (z - t.p1.Z) / std::fabs(t.p2.Z - t.p1.Z);
    g.x2 = t.p1.X + (t.p2.X - t.p1.X) * f;
    g.y2 = t.p1.Y + (t.p2.Y - t.p1.Y) * f;
  }
  return true;
}

// The four triangles of a cell whose four nodes are all defined, on a grid
// without faults: the same records, in the same order and with the same
// arithmetic, as the grid's cell split, made on the stack.
// Each vertex keeps its place in the cell (0 centre, 1 lower left, 2 upper
// left, 3 upper right, 4 lower right), so that the edge a segment ends on
// is known.
struct contour_plain_cell {
  triangle_item_type t[4];
  std::uint8_t place[4][3];
  int n = 0;

  void add(const xyz_type& p1, const xyz_type& p2, const xyz_type& p3, std::uint8_t a, std::uint8_t b,
           std::uint8_t c) {
    if (p1.Z <= -Null_Threshold || p2.Z <= -Null_Threshold || p3.Z <= -Null_Threshold) return;
    std::uint8_t* v = place[n];
    triangle_item_type& r = t[n++];
    r = {p1, p2, p3};
    v[0] = a;
    v[1] = b;
    v[2] = c;
    if (r.p1.Z > r.p2.Z) std::swap(r.p1, r.p2), std::swap(v[0], v[1]);
    if (r.p1.Z > r.p3.Z) std::swap(r.p1, r.p3), std::swap(v[0], v[2]);
    if (r.p2.Z > r.p3.Z) std::swap(r.p2, r.p3), std::swap(v[1], v[2]);
  }
  void make(double x1, double x2, double y1, double y2, double ll, double ul, double ur, double lr, double mean) {
    const xyz_type C{(x1 + x2) / 2, (y1 + y2) / 2, mean};
    const xyz_type LL{x1, y1, ll}, UL{x1, y2, ul}, UR{x2, y2, ur}, LR{x2, y1, lr};
    n = 0;
    add(C, LL, UL, 0, 1, 2);
    add(C, UL, UR, 0, 2, 3);
    add(C, UR, LR, 0, 3, 4);
    add(C, LR, LL, 0, 4, 1);
  }
};

// The edge between two places of a cell: 0 to 3 the half diagonals to the
// lower left, upper left, upper right and lower right corner, 4 the left
// side, 5 the top, 6 the right side, 7 the bottom.
constexpr std::uint8_t contour_no_edge = 8;
constexpr std::uint8_t contour_cell_edge[5][5] = {{8, 0, 1, 2, 3},
                                                  {0, 8, 4, 8, 7},
                                                  {1, 4, 8, 5, 8},
                                                  {2, 8, 5, 8, 6},
                                                  {3, 7, 8, 6, 8}};

bool contour_node_defined(double z) { return z > -Null_Threshold; }

// Cells in strips of this many rows of one column; a strip remembers the
// lowest and highest z of its triangles, so a level skips the strips it
// cannot cross.
constexpr std::int32_t contour_strip_rows = 16;

// Floats, rounded outwards: the table is written fresh for every drawing
// and read by every level, and half the bytes are half of both costs; a
// range that is a little wider only lets a level look at a strip it then
// finds nothing in.
struct contour_strip_range {
  float low, high;
};

// The range [low, high] as floats that hold it.
contour_strip_range contour_outer_range(double low, double high) {
  constexpr float infinity = std::numeric_limits<float>::infinity();
  float l = static_cast<float>(low), h = static_cast<float>(high);
  if (l > low) l = std::nextafter(l, -infinity);
  if (h < high) h = std::nextafter(h, infinity);
  return {l, h};
}
// Every strip's range is written by the scan that follows its allocation,
// on the scanning threads: zeroing the table first would touch all of its
// pages on one thread.
using contour_strip_ranges = std::vector<contour_strip_range, platform::TUninitialised_Allocator<contour_strip_range>>;

// Strips in a group of a column.
constexpr std::int32_t contour_group_strips = 8;

bool contour_near_fault(const std::vector<xy_line_type>& faults, double x, double y, double distance) {
  for (const xy_line_type& f : faults) {
    double fx = 0, fy = 0;
    if (Perpendicular_Foot(fx, fy, f.x1, f.y1, f.x2, f.y2, x, y) && std::hypot(fx - x, fy - y) < distance)
      return true;
  }
  return false;
}

// The polylines of one level: their points end to end, and where each ends.
struct contour_level_lines {
  std::vector<xy_type, platform::TUninitialised_Allocator<xy_type>> points;
  std::vector<std::size_t> ends;
};

// What every level's tracing reads and none changes.
struct contour_trace_input {
  // The lattice, and its faults.
  MegaCon_Object* grid = nullptr;
  // The nodes of node columns first_column .. first_column + columns, one
  // after the other, `rows` each: the whole grid's, or a band's.
  const double* nodes = nullptr;
  std::size_t rows = 0;
  std::int32_t first_column = 0;
  const double* column(std::int32_t i) const { return nodes + std::size_t(i - first_column) * rows; }
  // The network, when the lines are drawn from one.
  const triangle_item_type* triangles = nullptr;
  std::int32_t count = 0;
  // Otherwise the cells of columns first_column .. first_column + columns
  // - 1, strip by strip (the tables begin at first_column).
  const contour_strip_ranges* strips = nullptr;
  std::int32_t columns = 0, strips_per_column = 0, y_cells = 0;
  // The ranges of runs of a column's strips, so that a level passes over
  // most of a column without reading every strip's range.
  const contour_strip_ranges* groups = nullptr;
  std::int32_t groups_per_column = 0;
  // No faults: a cell with four defined nodes takes the plain split.
  bool plain = false;
  // The cells are far wider than the tolerance, so that the ends of a level
  // can be joined through the edges they lie on (see contour_level_tracer);
  // an end within this distance (squared) of a corner or centre at an end
  // of its edge is searched for by position instead.
  bool linkable = false;
  double corner_radius2 = 0;
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0, tolerance = 0;
  bool omit = false;
  double omission = 0;
  // Where the levels' segments are kept.
  contour_block_pool* pool = nullptr;
};

// The triangles of cell (i, j) that does not take the plain split, in the
// order and form the grid's cell split gives them: without faults a cell
// reads only its own corners, so a band's nodes make it.
void contour_cell_triangles(const contour_trace_input& in, std::int32_t i, std::int32_t j, TTriangleArray& made) {
  MegaCon_Object& grid = *in.grid;
  if (!grid.faults.empty()) {
    grid.Cells_To_Triangles(i, j, j + 1, made);
    return;
  }
  const double* c0 = in.column(i);
  const double* c1 = in.column(i + 1);
  Split_Cell_At_Centre(grid.X_Global(i), grid.Y_Global(j), grid.X_Global(i + 1), grid.Y_Global(j + 1), c0[j],
                       c0[j + 1], c1[j + 1], c1[j], [&](const xyz_type& a, const xyz_type& b, const xyz_type& c) {
                         triangle_item_type t;
                         if (Network_Triangle(a, b, c, t)) made.push_back(t);
                       });
}

#if defined(__x86_64__) && defined(__GNUC__)
// The lowest and highest of rows first .. last (at most 17) of two node
// columns, eight rows at a time where the processor has 512-bit vectors;
// false when one of them is not a number, whose place decides what the
// plain comparisons keep. Of numbers the extremes are the plain pass's but
// for the sign of a zero, which no comparison with a level sees.
__attribute__((target("avx512f"))) bool contour_strip_extremes_wide(const double* c0, const double* c1,
                                                                    std::int32_t first, std::int32_t last,
                                                                    double& low, double& high) {
  const std::int32_t count = last - first + 1;
  const __m512d fill = _mm512_set1_pd(c0[first]);
  const auto lanes = [](std::int32_t n) {
    return static_cast<__mmask8>(n >= 8 ? 0xFF : n <= 0 ? 0 : (1u << n) - 1);
  };
  const __mmask8 head = lanes(count), tail = lanes(count - 8);
  const __m512d a0 = _mm512_mask_loadu_pd(fill, head, c0 + first), a1 = _mm512_mask_loadu_pd(fill, tail, c0 + first + 8);
  const __m512d b0 = _mm512_mask_loadu_pd(fill, head, c1 + first), b1 = _mm512_mask_loadu_pd(fill, tail, c1 + first + 8);
  const __mmask8 unordered = _mm512_cmp_pd_mask(a0, a1, _CMP_UNORD_Q) | _mm512_cmp_pd_mask(b0, b1, _CMP_UNORD_Q);
  if (unordered != 0) return false;
  __m512d lows = _mm512_min_pd(_mm512_min_pd(a0, a1), _mm512_min_pd(b0, b1));
  __m512d highs = _mm512_max_pd(_mm512_max_pd(a0, a1), _mm512_max_pd(b0, b1));
  if (count > 16) {
    const double e0 = c0[first + 16], e1 = c1[first + 16];
    if (std::isnan(e0) || std::isnan(e1)) return false;
    lows = _mm512_min_pd(lows, _mm512_set1_pd(std::min(e0, e1)));
    highs = _mm512_max_pd(highs, _mm512_set1_pd(std::max(e0, e1)));
  }
  low = _mm512_reduce_min_pd(lows);
  high = _mm512_reduce_max_pd(highs);
  return true;
}

// The cells first .. first + count - 1 (at most 16) of the column pair:
// bit k of `defined` when all four nodes of cell first + k are defined, and
// of `crossed` when level z also crosses the range of those nodes and
// their mean, which is made as the cell's split makes it. Defined nodes
// and their mean are numbers, so the extremes are the plain comparisons'.
__attribute__((target("avx512f"))) void contour_strip_cells_wide(const double* c0, const double* c1,
                                                                 std::int32_t first, std::int32_t count, double z,
                                                                 std::uint32_t& defined, std::uint32_t& crossed) {
  const __m512d level = _mm512_set1_pd(z), null = _mm512_set1_pd(-Null_Threshold), four = _mm512_set1_pd(4);
  defined = 0;
  crossed = 0;
  for (std::int32_t k = 0; k < count; k += 8) {
    const std::int32_t n = std::min(8, count - k);
    const auto lanes = static_cast<__mmask8>(n >= 8 ? 0xFF : (1u << n) - 1);
    const std::int32_t j = first + k;
    const __m512d ll = _mm512_maskz_loadu_pd(lanes, c0 + j), ul = _mm512_maskz_loadu_pd(lanes, c0 + j + 1);
    const __m512d ur = _mm512_maskz_loadu_pd(lanes, c1 + j + 1), lr = _mm512_maskz_loadu_pd(lanes, c1 + j);
    const __mmask8 all = lanes & _mm512_cmp_pd_mask(ll, null, _CMP_GT_OQ) & _mm512_cmp_pd_mask(ul, null, _CMP_GT_OQ) &
                         _mm512_cmp_pd_mask(ur, null, _CMP_GT_OQ) & _mm512_cmp_pd_mask(lr, null, _CMP_GT_OQ);
    const __m512d mean = _mm512_div_pd(_mm512_add_pd(_mm512_add_pd(_mm512_add_pd(ll, ul), ur), lr), four);
    const __m512d low = _mm512_min_pd(_mm512_min_pd(_mm512_min_pd(ll, ul), _mm512_min_pd(ur, lr)), mean);
    const __m512d high = _mm512_max_pd(_mm512_max_pd(_mm512_max_pd(ll, ul), _mm512_max_pd(ur, lr)), mean);
    const __mmask8 in = all & _mm512_cmp_pd_mask(low, level, _CMP_LT_OQ) & _mm512_cmp_pd_mask(level, high, _CMP_LE_OQ);
    defined |= std::uint32_t(all) << k;
    crossed |= std::uint32_t(in) << k;
  }
}
#endif

// What a run of columns adds to the network's extent, size and first
// triangle, besides the z ranges of its strips.
struct contour_column_block {
  std::int32_t first_column = 0, last_column = 0;
  std::int32_t count = 0;
  triangle_item_type t0{};
  double x_min = 1E27, x_max = -1E27, y_min = 1E27, y_max = -1E27;
};

// The z range of every strip of the block's columns, as the triangles of
// its cells span it (or wider: it only tells which strips a level may
// cross), and the block's share of the extent from those triangles.
void contour_scan_block(MegaCon_Object& grid, const contour_trace_input& in,
                        contour_strip_ranges& strips, contour_column_block& b) {
  const auto inside = [](double v) { return !(v < -Null_Threshold || v > Null_Threshold); };
  // The corners of a plain cell give its extent (its centre lies between
  // them), and the lowest and highest row of such cells in a strip give
  // the strip's; coordinates beyond the null values, which the extent
  // leaves out, send every cell through its triangles instead.
  const bool corner_extent = inside(grid.X_Global(0)) && inside(grid.X_Global(grid.X_Nodes - 1)) &&
                             inside(grid.Y_Global(0)) && inside(grid.Y_Global(grid.Y_Nodes - 1));
  const bool plain = in.plain && corner_extent;
  [[maybe_unused]] const bool wide = platform::Processor_Has_Avx512f();
  TTriangleArray made;
  contour_plain_cell cell;
  const std::int32_t per_column = in.strips_per_column;
  for (std::int32_t i = b.first_column; i < b.last_column; ++i) {
    const double* c0 = in.column(i);
    const double* c1 = in.column(i + 1);
    const double x1 = grid.X_Global(i), x2 = grid.X_Global(i + 1);
    for (std::int32_t k = 0; k < per_column; ++k) {
      struct {
        double low, high;
      } range{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
      const std::int32_t j_first = k * contour_strip_rows;
      const std::int32_t j_last = std::min((k + 1) * contour_strip_rows, in.y_cells);
      std::int32_t first_plain = -1, last_plain = -1;
      // Two rows at a time into two pairs of extremes, each row's pair of
      // nodes compared first: one long chain of dependent comparisons
      // would make the scan wait on each of them in turn. A comparison
      // keeps what it has unless the new value is less (or greater), so a
      // node that is not a number only counts where it comes first, as in
      // one pass over the nodes.
      double low = 0, high = 0;
#if defined(__x86_64__) && defined(__GNUC__)
      if (!wide || !contour_strip_extremes_wide(c0, c1, j_first, j_last, low, high))
#endif
      {
        double low_even = c0[j_first], high_even = low_even, low_odd = low_even, high_odd = low_even;
        std::int32_t j = j_first;
        for (; j < j_last; j += 2) {
          low_even = std::min(low_even, std::min(c0[j], c1[j]));
          high_even = std::max(high_even, std::max(c0[j], c1[j]));
          low_odd = std::min(low_odd, std::min(c0[j + 1], c1[j + 1]));
          high_odd = std::max(high_odd, std::max(c0[j + 1], c1[j + 1]));
        }
        if (j == j_last) {
          low_even = std::min(low_even, std::min(c0[j], c1[j]));
          high_even = std::max(high_even, std::max(c0[j], c1[j]));
        }
        low = std::min(low_even, low_odd);
        high = std::max(high_even, high_odd);
      }
      if (plain && low > -Null_Threshold / 2) {
        // Every node of the strip is defined, and so is every cell's
        // mean, which lies between the nodes but for its rounding: the
        // nodes' range, widened by more than that rounding, holds every
        // triangle of the strip.
        const double pad = std::max(std::fabs(low), std::fabs(high)) * 1E-15;
        range.low = low - pad;
        range.high = high + pad;
        if (b.count == 0) {
          const double ll = c0[j_first], ul = c0[j_first + 1], ur = c1[j_first + 1], lr = c1[j_first];
          cell.make(x1, x2, grid.Y_Global(j_first), grid.Y_Global(j_first + 1), ll, ul, ur, lr,
                    (ll + ul + ur + lr) / 4);
          b.t0 = cell.t[0];
        }
        b.count += 4 * (j_last - j_first);
        first_plain = j_first;
        last_plain = j_last - 1;
      } else {
        for (std::int32_t j = j_first; j < j_last; ++j) {
          const double ll = c0[j], ul = c0[j + 1], ur = c1[j + 1], lr = c1[j];
          if (plain && contour_node_defined(ll) && contour_node_defined(ul) && contour_node_defined(ur) &&
              contour_node_defined(lr)) {
            const double mean = (ll + ul + ur + lr) / 4;
            // A defined mean gives all four triangles, which hold the four
            // nodes and the centre: their z range without making them.
            if (contour_node_defined(mean)) {
              if (b.count == 0) {
                cell.make(x1, x2, grid.Y_Global(j), grid.Y_Global(j + 1), ll, ul, ur, lr, mean);
                b.t0 = cell.t[0];
              }
              b.count += 4;
              range.low = std::min({range.low, ll, ul, ur, lr, mean});
              range.high = std::max({range.high, ll, ul, ur, lr, mean});
              if (first_plain < 0) first_plain = j;
              last_plain = j;
              continue;
            }
          }
          made.clear();
          contour_cell_triangles(in, i, j, made);
          for (const triangle_item_type& t : made) {
            if (b.count == 0) b.t0 = t;
            ++b.count;
            range.low = std::min(range.low, t.p1.Z);
            range.high = std::max(range.high, t.p3.Z);
            for (const xyz_type* p : {&t.p1, &t.p2, &t.p3}) {
              Update_Min_Max(b.x_min, b.x_max, p->X);
              Update_Min_Max(b.y_min, b.y_max, p->Y);
            }
          }
        }
      }
      if (first_plain >= 0) {
        Update_Min_Max(b.x_min, b.x_max, x1);
        Update_Min_Max(b.x_min, b.x_max, x2);
        for (const std::int32_t j : {first_plain, last_plain}) {
          Update_Min_Max(b.y_min, b.y_max, grid.Y_Global(j));
          Update_Min_Max(b.y_min, b.y_max, grid.Y_Global(j + 1));
        }
      }
      strips[std::size_t(i - in.first_column) * std::size_t(per_column) + std::size_t(k)] =
          contour_outer_range(range.low, range.high);
    }
    if (Zardoz_Cancelled) return;
  }
}

// Every column block, on up to `workers` threads taking the next block not
// yet taken; each block writes only its own strips and its own record.
std::vector<contour_column_block> contour_scan_columns(MegaCon_Object& grid, const contour_trace_input& in,
                                                       contour_strip_ranges& strips,
                                                       std::int32_t workers) {
  constexpr std::int32_t block_columns = 32;
  std::vector<contour_column_block> blocks;
  const std::int32_t end = in.first_column + in.columns;
  for (std::int32_t i = in.first_column; i < end; i += block_columns)
    blocks.push_back({i, std::min(i + block_columns, end)});
  std::atomic<std::size_t> done{0};
  platform::Run_Portions_On_Threads(workers > 1 ? workers : 1, blocks.size(), [&](std::size_t k) {
    if (Zardoz_Cancelled) return;
    contour_scan_block(grid, in, strips, blocks[k]);
    ++done;
  });
  Zardoz_Progress(double(done.load()), double(blocks.size()));
  return blocks;
}

// What tracing a level has gathered from the cells met so far, in the order
// one pass over the columns meets them: its segments and, while they can
// be joined through the edges of the plain split, those joins (see
// contour_level_tracer). Kept from band to band when the grid is read a
// band of columns at a time.
struct contour_level_segments {
  contour_blocks<contour_segment> items;
  // The end (2 * segment + 0 or 1) across each segment end's edge, or -1.
  contour_blocks<std::int32_t> links;
  // The ends near a corner of their edge, and a mark on each of them.
  std::vector<std::int32_t> near;
  contour_blocks<std::uint8_t> is_near;
  bool linked = false;
  // For each row of cells, the end on the right side of the last cell met
  // in it, with the column it was met at.
  struct side_end {
    std::int32_t column, end;
  };
  std::vector<side_end> right;

  void start(const contour_trace_input& in) {
    items.use(in.pool);
    links.use(in.pool);
    is_near.use(in.pool);
    items.clear();
    links.clear();
    near.clear();
    is_near.clear();
    linked = in.linkable;
    if (in.linkable) right.assign(static_cast<std::size_t>(std::max(in.y_cells, 0)), {-2, -1});
  }
};

// Traces single levels into polylines; one per worker, each with its own
// segment table and scratch.
class contour_level_tracer {
 public:
  explicit contour_level_tracer(const contour_trace_input& in) : fIn(&in), fList(in.tolerance) {}

  // False, with the lines incomplete, when the run was cancelled.
  bool trace(double z, contour_level_lines& out) {
    fOwn.start(*fIn);
    if (!collect(z, fOwn)) return false;
    chain_level(fOwn, out);
    return true;
  }

  // The level's polylines from what it gathered: first from the border,
  // then the rest.
  void chain_level(contour_level_segments& level, contour_level_lines& out) {
    out.points.clear();
    out.ends.clear();
    // The segments are chained in the table's own list, one block of
    // memory that serves level after level.
    reserve_level_buffer(fList.items, level.items.size());
    fList.items.resize(level.items.size());
    level.items.copy_to(fList.items.data());
    fLevel = &level;
    chain_all(out);
    fLevel = nullptr;
  }

 private:
  void chain_all(contour_level_lines& out) {
    const bool linked = fLevel->linked;
    if (linked)
      fList.index_ends(fLevel->near);
    else
      fList.index();
    const double tol = fIn->tolerance;
    auto on_border = [tol](double v, double lo, double hi) {
      return std::fabs(v - lo) <= tol || std::fabs(v - hi) <= tol;
    };
    const std::int32_t n = static_cast<std::int32_t>(fList.items.size());
    // Chains from the border: one pass sees every segment still in the list.
    for (std::int32_t k = 0; k < n; ++k) {
      if (fList.removed[static_cast<std::size_t>(k)]) continue;
      contour_segment& g = fList.items[static_cast<std::size_t>(k)];
      bool take = true, swap = false;
      if (on_border(g.x1, fIn->x_min, fIn->x_max)) {
      } else if (on_border(g.x2, fIn->x_min, fIn->x_max)) {
        swap = true;
      } else if (on_border(g.y1, fIn->y_min, fIn->y_max)) {
      } else if (on_border(g.y2, fIn->y_min, fIn->y_max)) {
        swap = true;
      } else {
        take = false;
      }
      if (!take) continue;
      if (linked) {
        chain_linked(k, swap, false, out);
        continue;
      }
      if (swap) g = {g.x2, g.y2, g.x1, g.y1};
      chain(k, false, out);
    }
    for (std::int32_t k = 0; k < n; ++k)
      if (!fList.removed[static_cast<std::size_t>(k)]) linked ? chain_linked(k, false, true, out) : chain(k, true, out);
  }

  const contour_trace_input* fIn;
  contour_segment_index fList;
  // The level of a whole trace, and the level being chained.
  contour_level_segments fOwn;
  contour_level_segments* fLevel = nullptr;
  TTriangleArray fMade;
  // The groups of strips and the strips a level may cross, by their place
  // in the tables of ranges.
  std::vector<std::size_t> fGroupsCrossed, fStripsCrossed;
  // Joining a level through the edges of the plain split. Two triangles
  // that share an edge compute its crossing alike (from its lower end
  // towards its upper end), so their segments meet at one point. Only ends
  // near a corner or centre, where the edges meeting there come close
  // together, can lie within the tolerance of an end on another edge: the
  // cells are far wider than the tolerance. An end clear of its edge's
  // corners therefore matches no end but its partner across the edge,
  // which is what the search by position would find, and is joined to it
  // directly. The ends near a corner are searched by position among each
  // other, and only they are indexed: an end within the tolerance of one of
  // them is near that corner too (the partner across its edge, at the same
  // point, included). The lines come out as the search by position over
  // all ends makes them. A level that meets a cell without the plain split
  // is indexed and searched whole.
  // The joins are the level's links; a level that loses them is searched
  // by position (its linked mark is cleared).
  void link(std::int32_t a, std::int32_t b) {
    fLevel->links[static_cast<std::size_t>(a)] = b;
    fLevel->links[static_cast<std::size_t>(b)] = a;
  }

  // The segments of a plain cell (i, j), their ends joined within the cell,
  // to the cell's left and to the cell below, when those were met.
  void take_linked(const contour_plain_cell& cell, double z, std::int32_t i, std::int32_t j,
                   std::int32_t& top_row, std::int32_t& top_end) {
    std::int32_t at[contour_no_edge + 1];
    std::fill(std::begin(at), std::end(at), -1);
    const double r2 = fIn->corner_radius2;
    const auto near = [r2](double x, double y, const xyz_type& p) {
      return (x - p.X) * (x - p.X) + (y - p.Y) * (y - p.Y) <= r2;
    };
    contour_level_segments& level = *fLevel;
    if (cell.n != 4) level.linked = false;
    for (int t = 0; t < cell.n; ++t) {
      const triangle_item_type& r = cell.t[t];
      contour_segment g{};
      if (!contour_level_segment(r, z, g)) continue;
      const std::uint8_t* v = cell.place[t];
      const bool upper = z > r.p2.Z;
      const std::uint8_t e1 = contour_cell_edge[v[0]][v[2]];
      const std::uint8_t e2 = upper ? contour_cell_edge[v[1]][v[2]] : contour_cell_edge[v[0]][v[1]];
      const bool near1 = near(g.x1, g.y1, r.p1) || near(g.x1, g.y1, r.p3);
      const bool near2 = upper ? near(g.x2, g.y2, r.p2) || near(g.x2, g.y2, r.p3)
                               : near(g.x2, g.y2, r.p1) || near(g.x2, g.y2, r.p2);
      const auto k = static_cast<std::int32_t>(level.items.size());
      level.items.push_back(g);
      level.links.push_back(-1);
      level.links.push_back(-1);
      level.is_near.push_back(near1);
      level.is_near.push_back(near2);
      if (near1) level.near.push_back(2 * k);
      if (near2) level.near.push_back(2 * k + 1);
      for (const auto& [edge, end] : {std::pair{e1, 2 * k}, std::pair{e2, 2 * k + 1}}) {
        // Within the cell, the half diagonals join its triangles in pairs.
        if (edge < 4 && at[edge] >= 0)
          link(at[edge], end);
        else if (at[edge] < 0)
          at[edge] = end;
        else
          level.linked = false;
      }
    }
    for (int edge = 0; edge < 4; ++edge)
      if (at[edge] >= 0 && level.links[static_cast<std::size_t>(at[edge])] < 0) level.linked = false;
    contour_level_segments::side_end& right = level.right[static_cast<std::size_t>(j)];
    if (at[4] >= 0 && right.column == i - 1 && right.end >= 0) link(at[4], right.end);
    right = {i, at[6]};
    if (at[7] >= 0 && top_row == j - 1 && top_end >= 0) link(at[7], top_end);
    top_row = j;
    top_end = at[5];
  }

  // Lines whose segments were joined through their edges: from `first`
  // (turned round when `swap`), from partner to partner.
  void chain_linked(std::int32_t first, bool swap, bool closable, contour_level_lines& out) {
    const contour_segment& g = fList.items[static_cast<std::size_t>(first)];
    fList.remove(first);
    auto& points = out.points;
    const std::size_t start = points.size();
    reserve_level_buffer(points, points.size() + 2);
    if (swap) {
      points.push_back({g.x2, g.y2});
      points.push_back({g.x1, g.y1});
    } else {
      points.push_back({g.x1, g.y1});
      points.push_back({g.x2, g.y2});
    }
    std::int32_t back = 2 * first + (swap ? 0 : 1);
    std::int32_t position = first;
    for (;;) {
      std::int32_t end = fLevel->links[static_cast<std::size_t>(back)];
      if (fLevel->is_near[static_cast<std::size_t>(back)]) {
        bool swapped = false;
        const std::int32_t k = fList.find(points.back().x, points.back().y, position, swapped);
        end = k < 0 ? -1 : 2 * k + (swapped ? 1 : 0);
      }
      if (end < 0) break;
      const std::int32_t k = end >> 1;
      if (fList.removed[static_cast<std::size_t>(k)]) break;
      fList.remove(k);
      position = k;
      const contour_segment& c = fList.items[static_cast<std::size_t>(k)];
      reserve_level_buffer(points, points.size() + 1);
      if (end & 1) {
        points.push_back({c.x1, c.y1});
        back = 2 * k;
      } else {
        points.push_back({c.x2, c.y2});
        back = 2 * k + 1;
      }
    }
    finish_line(start, closable, out);
  }

  // Closes the line from `start` when it comes round to its first point,
  // as near as its longest step, and marks its end.
  static void finish_line(std::size_t start, bool closable, contour_level_lines& out) {
    auto& points = out.points;
    // A lone segment has no ring to close: staging its first point again
    // would only draw it back over itself.
    if (closable && points.size() - start > 2) {
      double longest = 0;
      for (std::size_t k = start; k + 1 < points.size(); ++k)
        longest = std::max(longest, std::hypot(points[k + 1].x - points[k].x, points[k + 1].y - points[k].y));
      if (longest >= std::hypot(points.back().x - points[start].x, points.back().y - points[start].y)) {
        reserve_level_buffer(points, points.size() + 1);
        points.push_back(points[start]);
      }
    }
    out.ends.push_back(points.size());
  }

  void take(const triangle_item_type& t, double z) {
    contour_segment g{};
    if (!contour_level_segment(t, z, g)) return;
    if (fIn->omit && (contour_near_fault(fIn->grid->faults, g.x1, g.y1, fIn->omission) ||
                     contour_near_fault(fIn->grid->faults, g.x2, g.y2, fIn->omission)))
      return;
    fLevel->items.push_back(g);
  }

 public:
  // Adds the segments of level z in the network's order, or in the cells
  // of the input's columns, to what the level has gathered; false when the
  // run was cancelled.
  bool collect(double z, contour_level_segments& level) {
    fLevel = &level;
    const bool complete = collect_cells(z, level);
    fLevel = nullptr;
    return complete;
  }

 private:
  bool collect_cells(double z, contour_level_segments& level) {
    if (fIn->triangles != nullptr) {
      level.linked = false;
      for (std::int32_t k = 0; k < fIn->count; ++k) take(fIn->triangles[k], z);
      return true;
    }
    // The strips the level may cross are gathered first, in the order one
    // pass over the columns meets them, and their cells are read after:
    // the grid is far larger than the caches, so every strip's nodes (and
    // the ranges of its group) come from memory, and knowing the next ones
    // ahead lets them be fetched while the current ones are worked on.
    const std::size_t per_column = std::size_t(fIn->strips_per_column);
    const std::size_t groups_per_column = std::size_t(fIn->groups_per_column);
    const contour_strip_range* groups = fIn->groups->data();
    const contour_strip_range* ranges = fIn->strips->data();
    fGroupsCrossed.clear();
    for (std::size_t g = 0, count = std::size_t(fIn->columns) * groups_per_column; g < count; ++g)
      if (groups[g].low < z && z <= groups[g].high) fGroupsCrossed.push_back(g);
    if (Zardoz_Cancelled) return false;
    constexpr std::size_t ahead = 8;
    fStripsCrossed.clear();
    for (std::size_t n = 0; n < fGroupsCrossed.size(); ++n) {
      if (n + ahead < fGroupsCrossed.size()) {
        const std::size_t g = fGroupsCrossed[n + ahead];
        const contour_strip_range* next =
            ranges + g / groups_per_column * per_column + g % groups_per_column * contour_group_strips;
        __builtin_prefetch(next);
        __builtin_prefetch(next + contour_group_strips - 1);
      }
      const std::size_t g = fGroupsCrossed[n];
      const std::size_t first = g % groups_per_column * contour_group_strips;
      const std::size_t last = std::min(first + contour_group_strips, per_column);
      const std::size_t column_start = g / groups_per_column * per_column;
      for (std::size_t k = first; k < last; ++k)
        if (ranges[column_start + k].low < z && z <= ranges[column_start + k].high)
          fStripsCrossed.push_back(column_start + k);
    }
    MegaCon_Object& grid = *fIn->grid;
    contour_plain_cell cell;
    [[maybe_unused]] const bool wide = platform::Processor_Has_Avx512f();
    std::int32_t column_seen = -1;
    // The row and top end of the last cell met in this column.
    std::int32_t top_row = -2, top_end = -1;
    for (std::size_t n = 0; n < fStripsCrossed.size(); ++n) {
      // The nodes of a later strip's two columns, from its first row to its
      // last. Written out here: as a call of a helper with no other effect
      // the compiler treated the hints as dead and dropped them.
      if (n + ahead < fStripsCrossed.size()) {
        const std::size_t strip = fStripsCrossed[n + ahead];
        const auto column = static_cast<std::int32_t>(strip / per_column) + fIn->first_column;
        const std::size_t first_row = strip % per_column * contour_strip_rows;
        const double* left = fIn->column(column) + first_row;
        const double* right = fIn->column(column + 1) + first_row;
        __builtin_prefetch(left);
        __builtin_prefetch(left + contour_strip_rows / 2);
        __builtin_prefetch(left + contour_strip_rows);
        __builtin_prefetch(right);
        __builtin_prefetch(right + contour_strip_rows / 2);
        __builtin_prefetch(right + contour_strip_rows);
      }
      const auto i = static_cast<std::int32_t>(fStripsCrossed[n] / per_column) + fIn->first_column;
      const auto k = static_cast<std::int32_t>(fStripsCrossed[n] % per_column);
      if (i != column_seen) {
        if (Zardoz_Cancelled) return false;
        column_seen = i;
        top_row = -2;
      }
      const double* c0 = fIn->column(i);
      const double* c1 = fIn->column(i + 1);
      const double x1 = grid.X_Global(i), x2 = grid.X_Global(i + 1);
      const std::int32_t j_last = std::min((k + 1) * contour_strip_rows, fIn->y_cells);
      // The segments of cell j that the level crosses, with its four defined
      // nodes and their mean, and those of a cell without the plain split.
      const auto take_plain_cell = [&](std::int32_t j, double ll, double ul, double ur, double lr, double mean) {
        cell.make(x1, x2, grid.Y_Global(j), grid.Y_Global(j + 1), ll, ul, ur, lr, mean);
        if (level.linked)
          take_linked(cell, z, i, j, top_row, top_end);
        else
          for (int t = 0; t < cell.n; ++t) take(cell.t[t], z);
      };
      const auto take_split_cell = [&](std::int32_t j) {
        level.linked = false;
        fMade.clear();
        contour_cell_triangles(*fIn, i, j, fMade);
        for (const triangle_item_type& t : fMade) take(t, z);
      };
#if defined(__x86_64__) && defined(__GNUC__)
      if (wide && fIn->plain) {
        // Which cells the level crosses, eight at a time, and those cells
        // (and the ones without four defined nodes) in their order.
        const std::int32_t j_first = k * contour_strip_rows;
        std::uint32_t defined = 0, crossed = 0;
        contour_strip_cells_wide(c0, c1, j_first, j_last - j_first, z, defined, crossed);
        const std::uint32_t cells = (std::uint32_t(1) << (j_last - j_first)) - 1;
        for (std::uint32_t visit = crossed | (cells & ~defined); visit != 0; visit &= visit - 1) {
          const std::int32_t j = j_first + __builtin_ctz(visit);
          if ((defined >> (j - j_first)) & 1) {
            const double ll = c0[j], ul = c0[j + 1], ur = c1[j + 1], lr = c1[j];
            take_plain_cell(j, ll, ul, ur, lr, (ll + ul + ur + lr) / 4);
          } else {
            take_split_cell(j);
          }
        }
        continue;
      }
#endif
      // A cell's lower nodes are the upper nodes of the one below it.
      double next_ll = c0[k * contour_strip_rows], next_lr = c1[k * contour_strip_rows];
      for (std::int32_t j = k * contour_strip_rows; j < j_last; ++j) {
        const double ll = next_ll, ul = c0[j + 1], ur = c1[j + 1], lr = next_lr;
        next_ll = ul;
        next_lr = ur;
        if (fIn->plain && contour_node_defined(ll) && contour_node_defined(ul) && contour_node_defined(ur) &&
            contour_node_defined(lr)) {
          const double mean = (ll + ul + ur + lr) / 4;
          // Defined nodes and their mean are numbers, so the order of the
          // comparisons cannot change the extremes.
          const double low = std::min(std::min(std::min(ll, ul), std::min(ur, lr)), mean);
          const double high = std::max(std::max(std::max(ll, ul), std::max(ur, lr)), mean);
          // Every triangle of the cell lies within its nodes and centre.
          if (!(low < z && z <= high)) continue;
          take_plain_cell(j, ll, ul, ur, lr, mean);
        } else {
          take_split_cell(j);
        }
      }
    }
    return true;
  }

  void chain(std::int32_t first, bool closable, contour_level_lines& out) {
    contour_segment current = fList.items[static_cast<std::size_t>(first)];
    fList.remove(first);
    auto& points = out.points;
    const std::size_t start = points.size();
    reserve_level_buffer(points, points.size() + 2);
    points.push_back({current.x1, current.y1});
    points.push_back({current.x2, current.y2});
    std::int32_t position = first;
    for (;;) {
      bool swapped = false;
      const std::int32_t k = fList.find(points.back().x, points.back().y, position, swapped);
      if (k < 0) break;
      current = fList.items[static_cast<std::size_t>(k)];
      if (swapped) current = {current.x2, current.y2, current.x1, current.y1};
      fList.remove(k);
      position = k;
      reserve_level_buffer(points, points.size() + 1);
      points.push_back({current.x2, current.y2});
    }
    finish_line(start, closable, out);
  }
};

// Makes the lines of the level at a place in the order of drawing with a
// worker's tracer; false when the run was cancelled.
using contour_level_work = std::function<bool(contour_level_tracer&, std::size_t, contour_level_lines&)>;
// Hands each level's lines, by its place in that order, to the sink.
using contour_level_sink = std::function<void(std::size_t, const contour_level_lines&)>;

void contour_trace_serially(const contour_trace_input& in, std::size_t n, const contour_level_work& work,
                            const contour_level_sink& sink) {
  contour_level_tracer tracer(in);
  contour_level_lines lines;
  for (std::size_t at = 0; at < n; ++at) {
    if (Zardoz_Cancelled || !work(tracer, at, lines)) return;
    sink(at, lines);
  }
}

// Levels are traced on `workers` threads, each taking the next level not yet
// taken, while this thread hands the finished ones to the sink in order; a
// worker runs at most a few levels ahead of the sink, so that only those
// levels' lines are held at once. The grid, the network and the strip
// ranges are only read.
void contour_trace_levels(const contour_trace_input& in, std::size_t n, std::int32_t workers,
                          const contour_level_work& trace, const contour_level_sink& sink) {
  const std::size_t threads = workers > 1 ? std::min<std::size_t>(std::size_t(workers), n) : 1;
  if (threads <= 1) return contour_trace_serially(in, n, trace, sink);
  const std::size_t window = 2 * threads;
  struct finished_level {
    contour_level_lines lines;
    bool ready = false;
  };
  std::vector<finished_level> finished(n);
  // Emptied line buffers go back to the workers: a fresh buffer for every
  // level would cost the memory system more than tracing the level does.
  std::vector<contour_level_lines> spare;
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0, emitted = 0;
  bool stop = false;
  std::exception_ptr failure;
  const auto work = [&] {
    try {
      contour_level_tracer tracer(in);
      for (;;) {
        std::size_t at = 0;
        {
          std::unique_lock<std::mutex> lock(mutex);
          changed.wait(lock, [&] { return stop || next >= n || next < emitted + window; });
          if (stop || next >= n) return;
          at = next++;
        }
        contour_level_lines lines;
        {
          std::lock_guard<std::mutex> lock(mutex);
          if (!spare.empty()) {
            lines = std::move(spare.back());
            spare.pop_back();
          }
        }
        const bool complete = trace(tracer, at, lines);
        {
          std::lock_guard<std::mutex> lock(mutex);
          if (complete) {
            finished[at].lines = std::move(lines);
            finished[at].ready = true;
          } else {
            stop = true;
          }
        }
        changed.notify_all();
      }
    } catch (...) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (!failure) failure = std::current_exception();
        stop = true;
      }
      changed.notify_all();
    }
  };
  std::vector<std::thread> pool;
  const auto finish = [&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    changed.notify_all();
    for (std::thread& t : pool) t.join();
  };
  try {
    for (std::size_t k = 0; k < threads; ++k) pool.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads than asked for still trace every level; none at all
    // leaves the work to this thread.
    if (pool.empty()) return contour_trace_serially(in, n, trace, sink);
  }
  try {
    for (std::size_t at = 0; at < n; ++at) {
      contour_level_lines lines;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return finished[at].ready || stop; });
        if (!finished[at].ready) break;
        lines = std::move(finished[at].lines);
        finished[at].ready = false;
        emitted = at + 1;
      }
      changed.notify_all();
      if (Zardoz_Cancelled) break;
      sink(at, lines);
      std::lock_guard<std::mutex> lock(mutex);
      spare.push_back(std::move(lines));
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (failure) std::rethrow_exception(failure);
}

// The options and levels of a drawing's contour lines, and the levels drawn
// (by their place in the table).
struct contour_line_plan {
  contour_line_options o;
  std::int32_t workers = 1;
  TContourLevelList levels;
  std::vector<std::size_t> drawn;
};

contour_line_plan contour_plan(const TContour_Options& options, double z_min, double z_max) {
  Zardoz_Show_Line("Generating contour polylines ...");
  const TContour_Line_Options& c = options.lines;
  contour_line_plan plan;
  plan.o = {c.skip_zero_level, c.skip_low_values,       c.skip_high_values, c.omit_faulted_segments,
            c.low_cutoff,      c.high_cutoff,           c.fault_omission_distance,
            c.font_color,      c.opaque_color,          c.font_size,        c.label_spacing,
            c.opaque,          c.smoothing_factor};
  plan.workers = Gridding_Processor_Count(options.processors);
  Zardoz_Show_Line("Creating contour lookup table ...");
  plan.levels = Generate_Contour_Table(c.contouring_style, c.level_table, c.include_labels, z_min, z_max,
                                       c.contour_interval, c.labeling_interval, c.labeled_ltype, c.unlabeled_ltype,
                                       c.automatic_decimals, c.label_decimals, c.logarithmic_subdivisions);
  const contour_line_options& o = plan.o;
  for (std::size_t index = 0; index < plan.levels.size(); ++index) {
    const double z = plan.levels[index].z;
    if ((o.skip_zero && std::fabs(z) < 1E-5) || (o.skip_low && z <= o.low_cutoff) ||
        (o.skip_high && z >= o.high_cutoff))
      continue;
    plan.drawn.push_back(index);
  }
  return plan;
}

// The matching tolerance from the network's first triangle (a first
// triangle of no size takes one from the diagonal of the network's
// extent), and whether the ends of levels traced from the grid's cells can
// be joined through the edges they lie on.
void contour_set_tolerance(contour_trace_input& in, MegaCon_Object& grid, const triangle_item_type& t0,
                           double diagonal, bool from_cells) {
  // Ends are matched in the plane, so the tolerance is a length in the
  // plane: with z in it, a grid in degrees with elevations in metres (or any
  // grid whose values dwarf its spacing) gets a tolerance wider than a cell,
  // and lines jump between neighbouring crossings.
  auto edge = [](const xyz_type& a, const xyz_type& b) { return std::hypot(a.X - b.X, a.Y - b.Y); };
  double tolerance = std::max({edge(t0.p1, t0.p2), edge(t0.p2, t0.p3), edge(t0.p3, t0.p1)}) / 100000;
  // A first triangle of no size would make every end match every other.
  if (!(tolerance > 0)) tolerance = std::max(diagonal, 1.0) * 1E-12;
  // Joining ends through their edges needs cells far wider than the
  // tolerance: any two edges of the split that share no corner are half the
  // narrower side of a cell apart or more, and two edges that share one
  // meet at no less than the angle between a side and a half diagonal, so
  // ends farther than the radius below from every corner and centre lie
  // more than twice the tolerance apart.
  in.linkable = false;
  if (from_cells && in.plain && grid.X_Nodes > 1 && grid.Y_Nodes > 1) {
    const double dx = std::fabs(grid.X_Global(1) - grid.X_Global(0));
    const double dy = std::fabs(grid.Y_Global(1) - grid.Y_Global(0));
    const double narrow = std::min(dx, dy);
    const double radius = 2 * tolerance * std::hypot(dx, dy) / narrow;
    if (narrow / 2 > 4 * tolerance && std::isfinite(radius) && radius < narrow / 4) {
      in.linkable = true;
      in.corner_radius2 = radius * radius;
    }
  }
  in.tolerance = tolerance;
}

// The network's extent and size from its column blocks, in column order.
struct contour_network_extent {
  std::int32_t count = 0;
  triangle_item_type t0{};
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;

  contour_network_extent() {
    Init_Min_Max(x_min, x_max);
    Init_Min_Max(y_min, y_max);
  }
  void add(const std::vector<contour_column_block>& blocks) {
    for (const contour_column_block& block : blocks) {
      if (block.count == 0) continue;
      if (count == 0) t0 = block.t0;
      count += block.count;
      for (const double v : {block.x_min, block.x_max}) Update_Min_Max(x_min, x_max, v);
      for (const double v : {block.y_min, block.y_max}) Update_Min_Max(y_min, y_max, v);
    }
  }
  double diagonal() const { return std::hypot(x_max - x_min, y_max - y_min); }
};

// The ranges of runs of strips of every column of the input.
void contour_group_ranges(contour_trace_input& in, const contour_strip_ranges& strips, contour_strip_ranges& groups) {
  in.strips = &strips;
  in.groups_per_column = (in.strips_per_column + contour_group_strips - 1) / contour_group_strips;
  reserve_level_buffer(groups, std::size_t(in.columns) * std::size_t(in.groups_per_column));
  groups.assign(std::size_t(in.columns) * std::size_t(in.groups_per_column),
                {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()});
  for (std::int32_t i = 0; i < in.columns; ++i)
    for (std::int32_t k = 0; k < in.strips_per_column; ++k) {
      const contour_strip_range& strip = strips[std::size_t(i) * std::size_t(in.strips_per_column) + std::size_t(k)];
      contour_strip_range& group =
          groups[std::size_t(i) * std::size_t(in.groups_per_column) + std::size_t(k / contour_group_strips)];
      group.low = std::min(group.low, strip.low);
      group.high = std::max(group.high, strip.high);
    }
  in.groups = &groups;
}

// Scales the lettering by the extent, gives the chaining the extent and
// puts the lines of every drawn level into the plot, level after level, in
// the order they were chained, however many threads made them.
void contour_draw_levels(contour_trace_input& in, contour_line_plan& plan, const contour_network_extent& extent,
                         bool omit_near_faults, const std::string& layer_name, TGPrime& plt,
                         const contour_level_work& work) {
  contour_line_options& o = plan.o;
  const double diagonal = extent.diagonal();
  o.font_size *= diagonal / 100;
  o.spacing *= diagonal / 100;
  o.omission *= diagonal / 100;
  in.x_min = extent.x_min;
  in.x_max = extent.x_max;
  in.y_min = extent.y_min;
  in.y_max = extent.y_max;
  in.omit = omit_near_faults;
  in.omission = o.omission;
  const std::int64_t layer = plt.Layer_Number(layer_name + ".Contours");
  const TContourLevelList& levels = plan.levels;
  const auto emit = [&](std::size_t at, const contour_level_lines& lines) {
    const std::size_t index = plan.drawn[at];
    const contour_description_type& level = levels[index];
    Zardoz_Show_Line("Contour Level = " + Real_To_Text(6, level.z));
    const bool labelled = level.label_it && !level.lab.empty();
    const LType pen{level.style, level.width, level.color};
    std::size_t from = 0;
    for (const std::size_t to : lines.ends) {
      // The staging list's range is not read by the polyline (it is
      // cleared there), so the points go in as one block.
      static_assert(sizeof(xy_type) == TxyList::rec_size);
      plt.XyList.Clear();
      plt.XyList.Write(lines.points.data() + from, static_cast<std::int64_t>((to - from) * sizeof(xy_type)));
      from = to;
      plt.save_polyline(layer, pen, labelled ? level.lab : std::string(), o.font_color, o.font_size, o.opaque,
                        o.opaque_color, o.spacing, level.z, o.smoothing, plNone, o.font_size / 2, o.font_size, 14, 0,
                        true);
    }
    Zardoz_Progress(double(index), double(levels.size()));
  };
  contour_trace_levels(in, plan.drawn.size(), plan.workers, work, emit);
}

// Cells a band holds when none is asked for: a band stays in the caches
// while every level is traced through it. On one thread a quarter of a
// megabyte of nodes, which the core's own cache holds beside the levels'
// tables (2 MB bands made the one-thread map of a 4000 x 4000 grid about a
// sixth slower, its scans waiting on the shared cache); on several, whose
// every band ends in a wait for the slowest thread, a few megabytes, so
// that the bands are few.
std::int32_t contour_band_columns(std::int32_t rows, std::int32_t workers) {
  const std::size_t band_bytes = workers > 1 ? std::size_t(2) << 20 : std::size_t(1) << 18;
  return static_cast<std::int32_t>(std::clamp<std::size_t>(band_bytes / (std::size_t(std::max(rows, 1)) * sizeof(double)),
                                                            1, 4096));
}

}  // namespace

void MegaCon_Object::Plot_Contour_Lines(const std::string& layer_name, TGPrime& plt, const TTriangleList* net) {
  contour_line_plan plan = contour_plan(Options, z_min, z_max);
  const std::int32_t workers = plan.workers;
  // The network's extent and first triangle, and without a network the z
  // range of every strip of cells.
  contour_block_pool pool;
  contour_trace_input in;
  in.pool = &pool;
  in.grid = this;
  in.plain = faults.empty();
  in.nodes = m_nodes_in_lattice ? m_nodes_in_lattice->Nodes() : data.Data();
  in.rows = std::size_t(std::max(m_nodes_in_lattice ? Y_Nodes : data.Rows(), 0));
  contour_network_extent extent;
  contour_strip_ranges strips, groups;
  in.columns = X_Nodes - 1;
  in.y_cells = Y_Nodes - 1;
  in.strips_per_column = Y_Nodes > 1 ? (Y_Nodes - 1 + contour_strip_rows - 1) / contour_strip_rows : 0;
  if (net != nullptr) {
    extent.count = net->Population();
    if (extent.count == 0) return;
    // The network's memory holds the records end to end; on this
    // little-endian platform they are the triangle records themselves.
    in.triangles = reinterpret_cast<const triangle_item_type*>(net->Memory());
    in.count = extent.count;
    extent.t0 = in.triangles[0];
    extent.x_min = net->x_min;
    extent.x_max = net->x_max;
    extent.y_min = net->y_min;
    extent.y_max = net->y_max;
  } else {
    Zardoz_Show_Line("Converting grid to triangles ...");
    if (in.columns > 0 && in.strips_per_column > 0) {
      strips.resize(std::size_t(in.columns) * std::size_t(in.strips_per_column));
      extent.add(contour_scan_columns(*this, in, strips, workers));
      if (Zardoz_Cancelled) return;
    }
    if (extent.count == 0) return;
    contour_group_ranges(in, strips, groups);
  }
  contour_set_tolerance(in, *this, extent.t0, extent.diagonal(), net == nullptr);
  contour_draw_levels(in, plan, extent, plan.o.omit_faulted && !faults.empty(), layer_name, plt,
                      [&](contour_level_tracer& tracer, std::size_t at, contour_level_lines& lines) {
                        return tracer.trace(plan.levels[plan.drawn[at]].z, lines);
                      });
}

bool MegaCon_Object::Plot_Contour_Lines_In_Bands(const std::string& layer_name, TGPrime& plt,
                                                 const TGrid_Column_Reader& read, std::int32_t band_columns) {
  // A fault's cells read their neighbours' nodes, and a lattice of no
  // spacing takes its tolerance from the whole network's extent: such a
  // grid is read whole.
  const bool spaced = std::isfinite(x_spacing) && std::isfinite(y_spacing) && std::fabs(x_spacing) > 1E-200 &&
                      std::fabs(y_spacing) > 1E-200;
  if (!faults.empty() || !spaced) {
    if (X_Nodes < 1 || Y_Nodes < 1) return true;
    const double low = z_min, high = z_max;
    AllocateNewGrid(blok_type{X_Min, X_Max, x_spacing, X_Nodes, Y_Min, Y_Max, y_spacing, Y_Nodes}, true);
    z_min = low;
    z_max = high;
    if (!read(0, X_Nodes, data.Data())) return false;
    Plot_Contour_Lines(layer_name, plt, nullptr);
    return true;
  }
  contour_line_plan plan = contour_plan(Options, z_min, z_max);
  const std::int32_t workers = plan.workers;
  Zardoz_Show_Line("Converting grid to triangles ...");
  const std::int32_t cells = X_Nodes - 1;
  if (cells < 1 || Y_Nodes < 2) return true;
  const std::int32_t width = band_columns > 0 ? band_columns : contour_band_columns(Y_Nodes, workers);
  contour_block_pool pool;
  contour_trace_input in;
  in.pool = &pool;
  in.grid = this;
  in.plain = true;
  in.rows = std::size_t(Y_Nodes);
  in.y_cells = Y_Nodes - 1;
  in.strips_per_column = (Y_Nodes - 1 + contour_strip_rows - 1) / contour_strip_rows;
  // A band's node columns, the last of one band kept as the first of the
  // next.
  std::vector<double, platform::TUninitialised_Allocator<double>> nodes;
  platform::Reserve_Large(nodes, (std::size_t(std::min(width, cells)) + 1) * in.rows);
  nodes.resize((std::size_t(std::min(width, cells)) + 1) * in.rows);
  // Every level gathers its segments band after band, and is chained once
  // all are read.
  std::vector<contour_level_segments> levels(plan.drawn.size());
  contour_network_extent extent;
  contour_strip_ranges strips, groups;
  bool started = false;
  for (std::int32_t first = 0; first < cells; first += width) {
    const std::int32_t last = std::min(first + width, cells);
    if (first == 0) {
      if (!read(0, last + 1, nodes.data())) return false;
    } else {
      const std::size_t kept = std::size_t(first - in.first_column) * in.rows;
      std::copy(nodes.begin() + std::ptrdiff_t(kept), nodes.begin() + std::ptrdiff_t(kept + in.rows), nodes.begin());
      if (!read(first + 1, last + 1, nodes.data() + in.rows)) return false;
    }
    in.nodes = nodes.data();
    in.first_column = first;
    in.columns = last - first;
    strips.resize(std::size_t(in.columns) * std::size_t(in.strips_per_column));
    extent.add(contour_scan_columns(*this, in, strips, workers));
    if (Zardoz_Cancelled) return true;
    if (extent.count == 0) continue;
    if (!started) {
      // The first triangle met is known before any segment is gathered.
      contour_set_tolerance(in, *this, extent.t0, extent.diagonal(), true);
      for (contour_level_segments& level : levels) level.start(in);
      started = true;
    }
    contour_group_ranges(in, strips, groups);
    platform::Run_Portions_On_Threads(workers, levels.size(), [&](std::size_t at) {
      if (Zardoz_Cancelled) return;
      contour_level_tracer tracer(in);
      tracer.collect(plan.levels[plan.drawn[at]].z, levels[at]);
    });
    if (Zardoz_Cancelled) return true;
    Zardoz_Progress(double(last), double(cells));
  }
  if (extent.count == 0) return true;
  in.nodes = nullptr;
  contour_draw_levels(in, plan, extent, false, layer_name, plt,
                      [&](contour_level_tracer& tracer, std::size_t at, contour_level_lines& lines) {
                        tracer.chain_level(levels[at], lines);
                        // Its lines are made: the level's segments go.
                        levels[at].items.release();
                        levels[at].links.release();
                        levels[at].is_near.release();
                        return true;
                      });
  return true;
}
