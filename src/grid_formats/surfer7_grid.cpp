#include "grid_formats/surfer7_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/errors/ov_error.h"
#include "core/loop_progress.h"
#include "core/option_read_record.h"
#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_values.h"
#include "platform/guarded_file_mapping.h"
#include "platform/portion_threads.h"
#include "platform/vector_state.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace surfer7_detail {

constexpr std::int32_t tag_header = 0x42525344;  // "DSRB"
constexpr std::int32_t tag_grid = 0x44495247;    // "GRID"
constexpr std::int32_t tag_data = 0x41544144;    // "DATA"
constexpr std::int32_t tag_fault = 0x49544C46;   // "FLTI"
constexpr std::int32_t grid_section_length = 72;

void read_grid_section(TSurfer7_grid& grid, TGridFileReader& in) {
  const std::int32_t length = in.Read_Int32();
  if (length != grid_section_length || static_cast<std::uint64_t>(length) > in.Remaining())
    throw EOvError("ERROR: Invalid Grid Section.");
  grid.Y_Nodes = in.Read_Int32();
  grid.X_Nodes = in.Read_Int32();
  grid.X_Min = in.Read_Double();
  grid.Y_Min = in.Read_Double();
  grid.x_spacing = in.Read_Double();
  grid.y_spacing = in.Read_Double();
  grid.z_min = in.Read_Double();
  grid.z_max = in.Read_Double();
  grid.SurferRotation = in.Read_Double();
  grid.BlankValue = in.Read_Double();
  // A lattice without nodes, or one whose nodes cannot be counted, is damage.
  if (grid.X_Nodes < 1 || grid.Y_Nodes < 1) throw EOvError("ERROR: Invalid Grid Section.");
}

// A section shorter than the lattice would leave nodes without values: such
// a file is refused as damaged.
void check_data_section(const TSurfer7_grid& grid, TGridFileReader& in) {
  const std::int32_t length = in.Read_Int32();
  const std::uint64_t wanted = static_cast<std::uint64_t>(grid.X_Nodes) * static_cast<std::uint64_t>(grid.Y_Nodes) * 8;
  const std::uint64_t given = static_cast<std::uint32_t>(length);
  if (length < 0 || given != wanted || given > in.Remaining()) throw EOvError("ERROR: Invalid Data Section.");
}

// A node of the file as the grid holds it.
inline double grid_node(double value, bool version_1, bool blanks_to_null, double blank) {
  const double node = !std::isfinite(value) || (version_1 && value >= Surfer_Blank_Double) ? No_Data_Value : value;
  return blanks_to_null && node == blank ? No_Data_Value : node;
}

#if defined(__x86_64__) && defined(__GNUC__)
// grid_node of four nodes at once.
__attribute__((target("avx2"))) inline __m256d grid_nodes_wide(__m256d values, bool version_1, __m256d blank) {
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m256d null = _mm256_set1_pd(No_Data_Value);
  // Not below infinity in size: infinite or not a number.
  __m256d bad = _mm256_cmp_pd(_mm256_and_pd(values, magnitude), _mm256_set1_pd(std::numeric_limits<double>::infinity()),
                              _CMP_NLT_UQ);
  if (version_1) bad = _mm256_or_pd(bad, _mm256_cmp_pd(values, _mm256_set1_pd(Surfer_Blank_Double), _CMP_GE_OQ));
  const __m256d nodes = _mm256_blendv_pd(values, null, bad);
  return _mm256_blendv_pd(nodes, null, _mm256_cmp_pd(nodes, blank, _CMP_EQ_OQ));
}

// Eight rows of a band put into its columns four columns at a time where
// the processor has 256-bit vectors: the four nodes of each row are read
// together and the two 4 x 4 squares turned in registers, so each column
// gets its eight nodes in two stores, as grid_node would give them. The
// columns done, a multiple of four; the rest are left to the plain loop.
__attribute__((target("avx2"))) std::size_t eight_rows_wide(const char* const* rows8, std::size_t width,
                                                            double* nodes, std::size_t height, bool version_1,
                                                            double blank) {
  const __m256d own_blank = _mm256_set1_pd(blank);
  std::size_t c = 0;
  for (; c + 4 <= width; c += 4) {
    double* column = nodes + c * height;
    for (int half = 0; half < 2; ++half) {
      __m256d row[4];
      for (int j = 0; j < 4; ++j)
        row[j] = grid_nodes_wide(_mm256_loadu_pd(reinterpret_cast<const double*>(rows8[4 * half + j] + c * sizeof(double))),
                                 version_1, own_blank);
      const __m256d low01 = _mm256_unpacklo_pd(row[0], row[1]), high01 = _mm256_unpackhi_pd(row[0], row[1]);
      const __m256d low23 = _mm256_unpacklo_pd(row[2], row[3]), high23 = _mm256_unpackhi_pd(row[2], row[3]);
      _mm256_storeu_pd(column + 4 * half, _mm256_permute2f128_pd(low01, low23, 0x20));
      _mm256_storeu_pd(column + height + 4 * half, _mm256_permute2f128_pd(high01, high23, 0x20));
      _mm256_storeu_pd(column + 2 * height + 4 * half, _mm256_permute2f128_pd(low01, low23, 0x31));
      _mm256_storeu_pd(column + 3 * height + 4 * half, _mm256_permute2f128_pd(high01, high23, 0x31));
    }
  }
  return c;
}
#endif

void read_data_section(TSurfer7_grid& grid, TGridFileReader& in, std::int32_t threads, bool blanks_to_null) {
  check_data_section(grid, in);
  blok_type lattice{grid.X_Min, grid.X_Min + (grid.X_Nodes - 1) * grid.x_spacing, grid.x_spacing, grid.X_Nodes,
                    grid.Y_Min, grid.Y_Min + (grid.Y_Nodes - 1) * grid.y_spacing, grid.y_spacing, grid.Y_Nodes};
  const double z_min = grid.z_min, z_max = grid.z_max;
  // Every node is put in place below: the fresh grid is not cleared first,
  // which would write its 128 MB (at 4000 x 4000) once more for nothing.
  grid.AllocateNewGrid(lattice, true);
  const bool version_1 = grid.Version == 1;
  const double blank = grid.BlankValue;
  // A piece of rows at a time, its columns shared out to the threads: each
  // column's run of the piece's rows is written in one go.
  const auto columns = static_cast<std::size_t>(grid.X_Nodes);
  const std::size_t piece_rows = std::clamp<std::size_t>((std::size_t(4) << 20) / (columns * sizeof(double)), 1, 256);
  std::vector<double> piece(piece_rows * columns);
  for (std::int32_t first = 0; first < grid.Y_Nodes; first += static_cast<std::int32_t>(piece_rows)) {
    Zardoz_Check_Cancel();
    const auto count = static_cast<std::size_t>(std::min<std::int32_t>(grid.Y_Nodes - first, static_cast<std::int32_t>(piece_rows)));
    in.Read_Bytes(piece.data(), count * columns * sizeof(double));
    const std::size_t parts = std::min<std::size_t>(columns, 4 * static_cast<std::size_t>(std::max(threads, 1)));
    platform::Run_Portions_On_Threads(threads, parts, [&](std::size_t k) {
      const auto [from, to] = platform::Part_Range(columns, static_cast<std::int32_t>(parts), static_cast<std::int32_t>(k));
      for (std::size_t c = from; c < to; ++c) {
        double* column = grid.data[static_cast<std::int32_t>(c)] + first;
        for (std::size_t r = 0; r < count; ++r) {
          column[r] = grid_node(piece[r * columns + c], version_1, blanks_to_null, blank);
        }
      }
    });
    Zardoz_Progress(first + static_cast<std::int32_t>(count), grid.Y_Nodes);
  }
  // The header's range stands, as the file gives it.
  grid.z_min = z_min;
  grid.z_max = z_max;
}

}  // namespace surfer7_detail

namespace s7d = surfer7_detail;

bool Looks_Like_Surfer7_Grid(const std::string& head) { return head.rfind("DSRB", 0) == 0; }

bool TSurfer7_grid::load_surfer_grid(const std::string& file_name, std::int32_t threads, bool blanks_to_null) {
  if (!std::filesystem::exists(file_name)) {
    Zardoz_Error(Missing_Input_File_Text(file_name, "grid"));
    return false;
  }
  return Report_Damaged_File([&] { return read_sections(file_name, threads, blanks_to_null); });
}

bool TSurfer7_grid::map_surfer_grid(const std::string& file_name, bool& mapped) {
  mapped = false;
  if (!std::filesystem::exists(file_name)) {
    Zardoz_Error(Missing_Input_File_Text(file_name, "grid"));
    return false;
  }
  if (!Report_Damaged_File([&] { return read_sections(file_name, 1, true, true); })) return false;
  // Mapped once the file is known to hold its nodes: a mapping of a file
  // that is not kept cannot serve as one.
  m_mapping = platform::TGuarded_File_Mapping::Open(file_name, 0);
  mapped = m_mapping != nullptr && m_mapping->Size() >= m_nodes_at + static_cast<std::uint64_t>(X_Nodes) * static_cast<std::uint64_t>(Y_Nodes) * sizeof(double);
  if (!mapped) m_mapping.reset();
  return true;
}

TGrd::TNode_Columns TSurfer7_grid::Node_Columns(std::int32_t threads) const {
  return [mapping = m_mapping, at = m_nodes_at, columns = X_Nodes, rows = Y_Nodes, version_1 = Version == 1,
          blank = BlankValue, threads](std::int32_t first, std::int32_t last, double* nodes) {
    const char* file = mapping->Data() + at;
    const auto width = static_cast<std::size_t>(last - first), height = static_cast<std::size_t>(rows);
    const auto row_bytes = static_cast<std::size_t>(columns) * sizeof(double);
    // Eight rows at a time: the band's runs of the eight rows are read side
    // by side (eight streams the prefetcher follows) and each column gets
    // the eight nodes in one run, a cache line when the column starts on
    // one. The blocks of rows are shared out, so that no two threads write
    // the same line of a column.
    constexpr std::size_t block = 8;
    const std::size_t blocks = (height + block - 1) / block;
#if defined(__x86_64__) && defined(__GNUC__)
    const bool wide = platform::Processor_Has_Avx2();
#endif
    const std::size_t parts = std::min<std::size_t>(blocks, static_cast<std::size_t>(std::max(threads, 1)));
    const auto node = [&](std::size_t r, std::size_t c) {
      double value;
      std::memcpy(&value, file + r * row_bytes + (static_cast<std::size_t>(first) + c) * sizeof(double), sizeof value);
      return s7d::grid_node(value, version_1, true, blank);
    };
    platform::Run_Portions_On_Threads(threads, parts, [&](std::size_t k) {
      const auto [from, to] = platform::Part_Range(blocks, static_cast<std::int32_t>(parts), static_cast<std::int32_t>(k));
      for (std::size_t b = from; b < to; ++b) {
        const std::size_t r = b * block;
        if (r + block <= height) {
          const char* rows8[block];
          for (std::size_t j = 0; j < block; ++j)
            rows8[j] = file + (r + j) * row_bytes + static_cast<std::size_t>(first) * sizeof(double);
          std::size_t c = 0;
#if defined(__x86_64__) && defined(__GNUC__)
          if (wide) c = s7d::eight_rows_wide(rows8, width, nodes + r, height, version_1, blank);
#endif
          for (; c < width; ++c) {
            double* column = nodes + c * height + r;
            for (std::size_t j = 0; j < block; ++j) {
              double value;
              std::memcpy(&value, rows8[j] + c * sizeof(double), sizeof value);
              column[j] = s7d::grid_node(value, version_1, true, blank);
            }
          }
        } else {
          for (std::size_t c = 0; c < width; ++c)
            for (std::size_t j = r; j < height; ++j) nodes[c * height + j] = node(j, c);
        }
      }
    });
    if (mapping->Was_Cut_Short())
      throw EOvError("The Surfer grid file was cut short while it was read; nothing was imported.");
  };
}

bool TSurfer7_grid::read_sections(const std::string& file_name, std::int32_t threads, bool blanks_to_null,
                                  bool locate) {
  TGridFileReader in(file_name);
  if (in.Remaining() < 4 || in.Read_Int32() != s7d::tag_header)
    throw EOvError(file_name + " - This is not a Surfer grid file.");
  in.Read_Int32();  // the header's length
  Version = in.Read_Int32();
  if (Version != 1 && Version != 2)
    throw EOvError(file_name + " - Only reads Version 1 + 2 of Surfer 7/8/9 grid file.");
  bool have_grid = false, have_data = false;
  while (!(have_grid && have_data) && in.Remaining() >= 4) {
    const std::int32_t tag = in.Read_Int32();
    if (tag == s7d::tag_grid) {
      s7d::read_grid_section(*this, in);
      have_grid = true;
    } else if (tag == s7d::tag_data) {
      if (!have_grid) throw EOvError(file_name + " - The Grid Section must precede the Data Section.");
      if (locate) {
        s7d::check_data_section(*this, in);
        m_nodes_at = in.Position();
      } else {
        s7d::read_data_section(*this, in, threads, blanks_to_null);
      }
      have_data = true;
    } else if (tag == s7d::tag_fault) {
      const std::int32_t length = in.Read_Int32();
      if (length < 0 || static_cast<std::uint64_t>(length) > in.Remaining())
        throw EOvError(file_name + " - The data in this Surfer 7/8 file has been corrupted.");
      in.Skip_Bytes(static_cast<std::uint64_t>(length));
    } else {
      throw EOvError(file_name + " - The data in this Surfer 7/8 file has been corrupted.");
    }
  }
  if (!(have_grid && have_data)) throw EOvError(file_name + " - The file holds no complete grid.");
  return true;
}

void TSurfer7_grid::ReplaceBlankValues(double NewValue) {
  for (std::int32_t x = 0; x < X_Nodes; ++x) {
    double* column = data[x];
    for (std::int32_t y = 0; y < Y_Nodes; ++y)
      if (column[y] == BlankValue) column[y] = NewValue;
  }
}

bool TSurfer7_grid::save_surfer_grid(const std::string& file_name) { return Save_Surfer7_File(*this, file_name); }

namespace surfer7_detail {

// The sections before the nodes, for a grid of the lattice with this z
// range; the data section's nodes follow.
void write_head(TGridFileWriter& out, const TGrd& lattice, double z_low, double z_high) {
  out.Write_Int32(tag_header);
  out.Write_Int32(4);
  out.Write_Int32(1);
  out.Write_Int32(tag_grid);
  out.Write_Int32(grid_section_length);
  out.Write_Int32(lattice.Y_Nodes);
  out.Write_Int32(lattice.X_Nodes);
  for (const double value :
       {lattice.X_Min, lattice.Y_Min, lattice.x_spacing, lattice.y_spacing, z_low, z_high, 0.0, Surfer_Blank_Double})
    out.Write_Double(value);
  out.Write_Int32(tag_data);
  out.Write_Int32(static_cast<std::int32_t>(static_cast<std::int64_t>(lattice.X_Nodes) * lattice.Y_Nodes * 8));
}
// Where write_head puts the z range.
constexpr std::uint64_t z_range_at = 4 * 7 + 8 * 4;

#if defined(__x86_64__) && defined(__GNUC__)
// The pass of row_range::take over one row, four nodes at a time where the
// processor has 256-bit vectors: the range in four lanes (of equal
// extremes only a zero's sign could tell them apart, and finish settles
// that from the zeros' places), the places of the zeros met, and each node
// turned into the file's value. Returns the columns done, a multiple of
// four; the rest are left to the plain loop.
__attribute__((target("avx2"))) std::size_t take_row_wide(double* row, std::size_t columns, double& low,
                                                          double& high, bool replace_nulls, double replacement,
                                                          bool& any_replaced, const std::function<void(std::size_t)>& zero) {
  const __m256d threshold = _mm256_set1_pd(Null_Threshold), below = _mm256_set1_pd(-Null_Threshold);
  const __m256d blank = _mm256_set1_pd(Surfer_Blank_Double), with = _mm256_set1_pd(replacement);
  const __m256d nothing = _mm256_setzero_pd();
  __m256d lows = _mm256_set1_pd(low), highs = _mm256_set1_pd(high);
  int replaced = 0;
  std::size_t c = 0;
  for (; c + 4 <= columns; c += 4) {
    __m256d value = _mm256_loadu_pd(row + c);
    const __m256d defined = _mm256_and_pd(_mm256_cmp_pd(value, below, _CMP_GT_OQ),
                                          _mm256_cmp_pd(value, threshold, _CMP_LE_OQ));
    lows = _mm256_blendv_pd(lows, _mm256_min_pd(value, lows), defined);
    highs = _mm256_blendv_pd(highs, _mm256_max_pd(value, highs), defined);
    if (const int zeros = _mm256_movemask_pd(_mm256_cmp_pd(value, nothing, _CMP_EQ_OQ))) [[unlikely]] {
      for (int lane = 0; lane < 4; ++lane)
        if (zeros & (1 << lane)) zero(c + static_cast<std::size_t>(lane));
    }
    if (replace_nulls) {
      const __m256d replace = _mm256_cmp_pd(value, below, _CMP_LT_OQ);
      replaced |= _mm256_movemask_pd(replace);
      value = _mm256_blendv_pd(value, with, replace);
    }
    // Not above the null threshold's negative, a not-a-number too: no data.
    _mm256_storeu_pd(row + c, _mm256_blendv_pd(value, blank, _mm256_cmp_pd(value, below, _CMP_NGT_UQ)));
  }
  alignas(32) double lane_lows[4], lane_highs[4];
  _mm256_store_pd(lane_lows, lows);
  _mm256_store_pd(lane_highs, highs);
  for (int lane = 0; lane < 4; ++lane) {
    low = lane_lows[lane] < low ? lane_lows[lane] : low;
    high = lane_highs[lane] > high ? lane_highs[lane] : high;
  }
  any_replaced = any_replaced || replaced != 0;
  return c;
}
#endif

// The running z range of a grid as a load and the export's null
// replacement leave it, found a band of rows at a time: over the nodes that
// are neither null nor above 9.99999E26. The load meets the nodes column
// after column, and of equal extremes the first met stays: a zero extreme
// takes the sign of the zero first in that order.
struct row_range {
  double low = 1E27, high = -1E27;
  std::uint64_t zero_at = ~std::uint64_t(0);  // column-order place of that zero
  bool zero_negative = false;
  bool replaced = false;

  // Rows first .. first + count - 1 of a grid of `rows` rows, `columns`
  // nodes each, row after row: their range is taken, and they are turned
  // into the file's values in the same pass, the band read from memory
  // once: the replacement (when asked) for the nodes below the null value,
  // then the blank for every null one. Two ranges of alternate nodes keep
  // the comparisons apart; of equal extremes only a zero's sign can tell
  // which was met first, and that is settled from the zeros' places in
  // the order of the load.
  void take(double* nodes, std::size_t first, std::size_t count, std::size_t columns, std::size_t rows,
            const TSurfer7_Null_Replacement& nulls, double replacement) {
    double lows[2] = {low, low}, highs[2] = {high, high};
    bool any_replaced = false;
#if defined(__x86_64__) && defined(__GNUC__)
    const bool wide = platform::Processor_Has_Avx2();
#endif
    for (std::size_t r = 0; r < count; ++r) {
      double* row = nodes + r * columns;
      const std::uint64_t row_place = first + r;
      const auto settle = [&](std::size_t c, int lane) {
        double value = row[c];
        const bool defined = value > -Null_Threshold && value <= 9.99999E26;
        lows[lane] = defined && value < lows[lane] ? value : lows[lane];
        highs[lane] = defined && value > highs[lane] ? value : highs[lane];
        if (value == 0) [[unlikely]] {
          const std::uint64_t place = c * rows + row_place;
          if (place < zero_at) {
            zero_at = place;
            zero_negative = std::signbit(value);
          }
        }
        const bool replace = nulls.Replace && value < -Null_Threshold;
        any_replaced = any_replaced || replace;
        value = replace ? replacement : value;
        row[c] = Is_No_Data(value) ? Surfer_Blank_Double : value;
      };
      std::size_t c = 0;
#if defined(__x86_64__) && defined(__GNUC__)
      if (wide) {
        const auto zero = [&](std::size_t at) {
          const std::uint64_t place = at * rows + row_place;
          if (place < zero_at) {
            zero_at = place;
            zero_negative = std::signbit(row[at]);
          }
        };
        c = take_row_wide(row, columns, lows[0], highs[0], nulls.Replace, replacement, any_replaced, zero);
      }
#endif
      for (; c + 2 <= columns; c += 2) {
        settle(c, 0);
        settle(c + 1, 1);
      }
      if (c < columns) settle(c, 0);
    }
    low = lows[1] < lows[0] ? lows[1] : lows[0];
    high = highs[1] > highs[0] ? highs[1] : highs[0];
    replaced = replaced || any_replaced;
  }
  // The range of the grid: the replacement, when null nodes got it, is
  // stored after every node was loaded.
  void finish(double replacement) {
    const double zero = zero_negative ? -0.0 : 0.0;
    if (low == 0) low = zero;
    if (high == 0) high = zero;
    if (!replaced || Is_No_Data(replacement) || replacement > 9.99999E26) return;
    low = replacement < low ? replacement : low;
    high = replacement > high ? replacement : high;
  }
};

}  // namespace surfer7_detail

bool Save_Surfer7_File(const TGrd& grid, const std::string& file_name, std::int32_t threads) {
  const std::int32_t X_Nodes = grid.X_Nodes, Y_Nodes = grid.Y_Nodes;
  const TGridData& data = grid.data;
  if (data.Columns() < 1 || data.Rows() < 1) return false;
  TGridFileWriter out(file_name);
  double z_low = 0, z_high = 0;
  Written_Z_Range(grid, z_low, z_high);
  s7d::write_head(out, grid, z_low, z_high);
  // Rows from the southern one, each made from the grid's columns a few
  // rows at a time on the threads: a column's run of those rows is one
  // cache line or two, read once.
  const std::size_t part_rows = std::max<std::size_t>(1, (std::size_t(128) << 10) / (static_cast<std::size_t>(X_Nodes) * sizeof(double)));
  Write_Rows_In_Parts(out, static_cast<std::size_t>(Y_Nodes), part_rows, threads,
                      [&](std::size_t first, std::size_t last, std::string& bytes) {
                        const std::size_t count = last - first, columns = static_cast<std::size_t>(X_Nodes);
                        bytes.resize(count * columns * sizeof(double));
                        double* values = reinterpret_cast<double*>(bytes.data());
                        for (std::size_t c = 0; c < columns; ++c) {
                          const double* column = data[static_cast<std::int32_t>(c)] + first;
                          for (std::size_t r = 0; r < count; ++r)
                            values[r * columns + c] = Is_No_Data(column[r]) ? Surfer_Blank_Double : column[r];
                        }
                      });
  out.Commit();
  return true;
}

bool Save_Surfer7_File_From_Rows(TGrid_File_Columns& source, const std::string& file_name, std::int32_t threads,
                                 const TSurfer7_Null_Replacement& nulls, std::int32_t band_rows) {
  const TGrd& lattice = source.Grid();
  if (lattice.X_Nodes < 1 || lattice.Y_Nodes < 1) return false;
  const auto columns = static_cast<std::size_t>(lattice.X_Nodes), rows = static_cast<std::size_t>(lattice.Y_Nodes);
  // The replacement as the grid stores it.
  const double replacement = std::isfinite(nulls.Value) ? nulls.Value : -1E27;
  TGridFileWriter out(file_name);
  // The range is known once every node was read: the head is written
  // again with it at the end.
  s7d::write_head(out, lattice, 0, 0);
  // About 4 MB of rows a band, unless asked otherwise: each column's
  // stretch of a band is then a kilobyte or more of text read in one go,
  // and the band's fresh pages, which the system clears first, are few.
  const std::size_t band = std::clamp<std::size_t>(
      band_rows > 0 ? static_cast<std::size_t>(band_rows) : (std::size_t(4) << 20) / (columns * sizeof(double)), 1, rows);
  const std::unique_ptr<double[]> nodes(new double[band * columns]);
  s7d::row_range range;
  for (std::size_t first = 0; first < rows; first += band) {
    Zardoz_Check_Cancel();
    const std::size_t count = std::min(band, rows - first);
    if (!source.Read_Rows(static_cast<std::int32_t>(first), static_cast<std::int32_t>(first + count), nodes.get(),
                          threads))
      return false;
    range.take(nodes.get(), first, count, columns, rows, nulls, replacement);
    // Written behind: the disk takes this band while the next is read.
    out.Write(std::string_view(reinterpret_cast<const char*>(nodes.get()), count * columns * sizeof(double)));
    Zardoz_Progress(static_cast<double>(first + count), static_cast<double>(rows));
  }
  range.finish(replacement);
  TGrd ranged;
  ranged.z_min = range.low;
  ranged.z_max = range.high;
  double z_low = 0, z_high = 0;
  Written_Z_Range(ranged, z_low, z_high);
  char head_range[2 * sizeof(double)];
  std::memcpy(head_range, &z_low, sizeof z_low);
  std::memcpy(head_range + sizeof z_low, &z_high, sizeof z_high);
  out.Write_At(s7d::z_range_at, std::string_view(head_range, sizeof head_range));
  out.Commit();
  return true;
}
