#include "grid_formats/surfer7_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/loop_progress.h"
#include "core/option_read_record.h"
#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_values.h"
#include "platform/guarded_file_mapping.h"
#include "platform/portion_threads.h"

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
          for (std::size_t c = 0; c < width; ++c) {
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

bool Save_Surfer7_File(const TGrd& grid, const std::string& file_name, std::int32_t threads) {
  const std::int32_t X_Nodes = grid.X_Nodes, Y_Nodes = grid.Y_Nodes;
  const TGridData& data = grid.data;
  if (data.Columns() < 1 || data.Rows() < 1) return false;
  TGridFileWriter out(file_name);
  out.Write_Int32(s7d::tag_header);
  out.Write_Int32(4);
  out.Write_Int32(1);
  out.Write_Int32(s7d::tag_grid);
  out.Write_Int32(s7d::grid_section_length);
  out.Write_Int32(Y_Nodes);
  out.Write_Int32(X_Nodes);
  double z_low = 0, z_high = 0;
  Written_Z_Range(grid, z_low, z_high);
  for (const double value :
       {grid.X_Min, grid.Y_Min, grid.x_spacing, grid.y_spacing, z_low, z_high, 0.0, Surfer_Blank_Double})
    out.Write_Double(value);
  out.Write_Int32(s7d::tag_data);
  out.Write_Int32(static_cast<std::int32_t>(static_cast<std::int64_t>(X_Nodes) * Y_Nodes * 8));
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
