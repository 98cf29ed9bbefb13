/*
 * Bins the points of a delimited text file into a grid of mean z values. The file is streamed once
 * or twice: an optional first pass finds the coordinate range that the user confirms, and the main
 * pass parses each line and adds its point to the sum and count of the nearest node. The lattice
 * must be final before the binner is built, because its arrays are sized from the node counts.
 * Means are formed after the last point, and the output file is written as the final step.
 */
#include "maps/lidar_to_grid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/errors/ov_error.h"
#include "core/option_read_record.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/modeling_services.h"

namespace {

// A number field: the plain form read directly, anything else (grouping,
// compass suffixes, a leading "+") through the general reader.
bool lidar_number(std::string_view field, double& value) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
  if (field.empty()) return false;
  const char* end = field.data() + field.size();
  // The direct reading counts only when it uses up the whole field: on "1,234.5" it stops at the
  // comma, so the general reader gets the text. It also accepts "inf" and "nan", which the finite
  // test turns away before they can spoil a sum.
  const auto [stop, error] = std::from_chars(field.data(), end, value);
  if (error == std::errc() && stop == end) return std::isfinite(value);
  int status = 0;
  Text_To_Real_NSEW(std::string(field), value, status);
  return status == 0 && std::isfinite(value);
}

// The smart pointer calls this only for a handle that is not null, so a failed open never reaches
// fclose.
struct TLidarFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// On false, x, y and z may already hold values from the fields read before the bad one, so callers
// must not use them.
bool Parse_Lidar_Line(std::string_view line, bool space_delimited, std::int32_t x_column, std::int32_t y_column,
                      std::int32_t z_column, double& x, double& y, double& z) {
  const char delimiter = space_delimited ? ' ' : '\t';
  const std::int32_t last = std::max({x_column, y_column, z_column});
  int found = 0;
  for (std::int32_t number = 1; number <= last; ++number) {
    if (space_delimited)
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty()) return false;
    const std::size_t cut = line.find(delimiter);
    const std::string_view field = line.substr(0, cut);
    // One delimiter is dropped per field. With tabs, "5", two tabs and "7" make three fields, the
    // middle one empty: it fails the line only if its column is wanted.
    line = cut == std::string_view::npos ? std::string_view() : line.substr(cut + 1);
    double* target = number == x_column ? &x : number == y_column ? &y : number == z_column ? &z : nullptr;
    if (!target) continue;
    if (!lidar_number(field, *target)) return false;
    // A column named twice is read once and fills both.
    if (number == x_column) x = *target, ++found;
    if (number == y_column) y = *target, ++found;
    if (number == z_column) z = *target, ++found;
    if (found == 3) return true;
  }
  // Reached without three matches only when a column number is below 1, since no field carries
  // such a number.
  return found == 3;
}

bool Stream_Lidar_Lines(const std::string& file_name, const std::function<bool(std::string_view line)>& visitor) {
  std::unique_ptr<std::FILE, TLidarFileCloser> file(std::fopen(file_name.c_str(), "rb"));
  if (!file) return false;
  std::error_code ignored;
  // If the size cannot be had, the error result is a huge number: progress then stays near zero,
  // but the reading is unaffected.
  const double total = static_cast<double>(std::filesystem::file_size(file_name, ignored));
  constexpr std::size_t block = std::size_t{4} << 20;
  std::vector<char> buffer(block);
  std::string carry;
  double done = 0;
  // Kept across blocks, so a CR that ends one block and the LF that starts the next still count as
  // one line end.
  bool after_cr = false;
  for (;;) {
    const std::size_t read = std::fread(buffer.data(), 1, block, file.get());
    if (read == 0) break;
    done += static_cast<double>(read);
    std::size_t start = 0;
    for (std::size_t i = 0; i < read; ++i) {
      const char c = buffer[i];
      if (c != '\n' && c != '\r') {
        after_cr = false;
        continue;
      }
      // The LF of a CR LF pair ends nothing.
      const bool second_of_pair = c == '\n' && after_cr && i == start;
      after_cr = c == '\r';
      if (second_of_pair) {
        start = i + 1;
        continue;
      }
      std::string_view line(buffer.data() + start, i - start);
      // A line cut by the block's end is joined with its beginning from the earlier block. The
      // view handed to the visitor points into the buffer or the carry and is valid only during
      // the call.
      if (!carry.empty()) {
        carry.append(line);
        line = carry;
      }
      const bool go_on = visitor(line);
      carry.clear();
      if (!go_on) return true;
      start = i + 1;
    }
    carry.append(buffer.data() + start, read - start);
    Zardoz_Progress(done, total);
    // The block's lines have already been visited by now, so a caller that gets false must discard
    // what it gathered.
    if (Zardoz_Cancelled) return false;
  }
  // A last line without a line end is still in the carry; the visitor's answer no longer matters.
  if (!carry.empty()) visitor(carry);
  return true;
}

TLidarBinner::TLidarBinner(const blok_type& lattice) : m_lattice(lattice) {
  // Negative node counts become 0 here; converted as they are, they would turn into enormous
  // sizes.
  const std::size_t nodes =
      static_cast<std::size_t>(std::max(lattice.x_nodes, 0)) * static_cast<std::size_t>(std::max(lattice.y_nodes, 0));
  m_locator.X_Min = lattice.x_min;
  m_locator.Y_Min = lattice.y_min;
  m_locator.x_spacing = lattice.x_spacing;
  m_locator.y_spacing = lattice.y_spacing;
  m_sums.assign(nodes, 0.0);
  m_counts.assign(nodes, 0);
}

bool TLidarBinner::Add(double x, double y, double z) {
  // The node search of the grid model itself, so that a point halfway
  // between two nodes goes where the grid would put it.
  const std::int32_t i = m_locator.X_Local(x), j = m_locator.Y_Local(y);
  if (i < 0 || j < 0 || i >= m_lattice.x_nodes || j >= m_lattice.y_nodes) {
    ++m_dropped;
    return false;
  }
  // Nodes are stored row by row: with 5 x nodes, i = 2 and j = 3 give 3 * 5 + 2 = 17. Fill must
  // use the same formula.
  const std::size_t node = static_cast<std::size_t>(j) * static_cast<std::size_t>(m_lattice.x_nodes) + i;
  m_sums[node] += z;
  ++m_counts[node];
  ++m_binned;
  return true;
}

void TLidarBinner::Fill(TGrd& grid) const {
  grid.X_Min = m_lattice.x_min;
  grid.Y_Min = m_lattice.y_min;
  grid.x_spacing = m_lattice.x_spacing;
  grid.y_spacing = m_lattice.y_spacing;
  grid.X_Nodes = m_lattice.x_nodes;
  grid.Y_Nodes = m_lattice.y_nodes;
  // The far edges come from the last node's position, so the origin, spacing and node counts have
  // to be set before this.
  grid.X_Max = grid.X_Global(grid.X_Nodes - 1);
  grid.Y_Max = grid.Y_Global(grid.Y_Nodes - 1);
  grid.Initialize(-1E27);
  grid.Reset_Range();
  for (std::int32_t j = 0; j < m_lattice.y_nodes; ++j)
    for (std::int32_t i = 0; i < m_lattice.x_nodes; ++i) {
      const std::size_t node = static_cast<std::size_t>(j) * static_cast<std::size_t>(m_lattice.x_nodes) + i;
      // Two points of z 10 and 14 on one node give 24 / 2 = 12. The count test keeps empty nodes
      // null and avoids dividing by zero.
      if (m_counts[node] > 0) grid.Save_Node(i, j, m_sums[node] / m_counts[node]);
    }
}

// The columns arrive here as z, y, x, while the line parser takes x, y, z. All are plain integers,
// so a mix-up would compile unnoticed.
bool Lidar_File_To_Grid(const std::string&, const std::string& input_file, bool space_delimited,
                        std::int32_t x_nodes, std::int32_t y_nodes, bool scan_first, const std::string& output_file,
                        std::int32_t z_column, std::int32_t y_column, std::int32_t x_column) {
  if (!std::filesystem::is_regular_file(input_file)) {
    Zardoz_Error(Missing_Input_File_Text(input_file, "LiDAR"));
    return false;
  }
  if (x_column < 1 || y_column < 1 || z_column < 1) {
    Zardoz_Error("The X, Y and Z columns are counted from 1.");
    return false;
  }
  blok_type lattice{};
  if (scan_first) {
    // The limits start inverted, so the first point replaces all four.
    double x_min = 1E300, x_max = -1E300, y_min = 1E300, y_max = -1E300;
    std::int64_t points = 0;
    Zardoz_Show_Line("Scanning input file to determine coordinate ranges ...");
    const bool scanned = Stream_Lidar_Lines(input_file, [&](std::string_view line) {
      double x = 0, y = 0, z = 0;
      if (!Parse_Lidar_Line(line, space_delimited, x_column, y_column, z_column, x, y, z)) return true;
      x_min = std::min(x_min, x), x_max = std::max(x_max, x);
      y_min = std::min(y_min, y), y_max = std::max(y_max, y);
      ++points;
      return true;
    });
    Zardoz_Close();
    if (!scanned) return false;
    if (points == 0) {
      Zardoz_Error("No points could be read from " + input_file + ".");
      return false;
    }
    Zardoz_Show_Line("Scanned " + Integer_To_Grouped_Text(points) + " points.");
    // One node in a direction would make the spacing 0 / 0: two span the range.
    const double x_spacing = (x_max - x_min) / std::max(x_nodes - 1, 1);
    // A y range of 0 to 100 with 11 nodes gives 100 / 10 = 10.
    const double y_spacing = (y_max - y_min) / std::max(y_nodes - 1, 1);
    TGrid_Size_Texts texts{Real_To_Text(6, x_min), Real_To_Text(6, x_spacing), Real_To_Text(6, x_max),
                           Real_To_Text(6, y_min), Real_To_Text(6, y_spacing), Real_To_Text(6, y_max)};
    if (!Confirm_Grid_Size(texts)) return false;
    lattice.x_min = Text_To_Real_Def(texts.Xmin, 0);
    lattice.x_spacing = Text_To_Real_Def(texts.Xspacing, 0);
    lattice.x_max = Text_To_Real_Def(texts.Xmax, 0);
    lattice.y_min = Text_To_Real_Def(texts.Ymin, 0);
    lattice.y_spacing = Text_To_Real_Def(texts.Yspacing, 0);
    lattice.y_max = Text_To_Real_Def(texts.Ymax, 0);
    // The node counts asked for only shaped the proposed spacing; the counts used follow from the
    // confirmed limits and spacing.
    lattice.x_nodes = Nodes_From_Spacing(lattice.x_min, lattice.x_max, lattice.x_spacing);
    lattice.y_nodes = Nodes_From_Spacing(lattice.y_min, lattice.y_max, lattice.y_spacing);
  } else {
    const TModeling_Project_Dimensions project = Modeling_Services().Project_Dimensions();
    // Filled by position: minimum, maximum, spacing and node count, first for x, then for y.
    lattice = {project.X_Min, project.X_Max, project.x_spacing, project.x_nodes,
               project.Y_Min, project.Y_Max, project.y_spacing, project.y_nodes};
  }
  // A spacing that is not positive puts every point on one node or none.
  if (!(lattice.x_spacing > 0) || !(lattice.y_spacing > 0) || lattice.x_nodes < 1 || lattice.y_nodes < 1 ||
      static_cast<double>(lattice.x_nodes) * lattice.y_nodes > 1E9) {
    // The negated comparisons also catch a spacing that is not a number, and the node product is
    // taken in floating point so that it cannot overflow before the limit is tested.
    Zardoz_Error("The grid dimensions (" + std::to_string(lattice.x_nodes) + " x " + std::to_string(lattice.y_nodes) +
                 " nodes, spacing " + Real_To_Text(6, lattice.x_spacing) + " by " +
                 Real_To_Text(6, lattice.y_spacing) + ") cannot hold the points.");
    return false;
  }

  Zardoz_Show_Line("Processing points of " + std::filesystem::path(input_file).filename().string() + " into " +
                   Integer_To_Grouped_Text(lattice.x_nodes) + " x " + Integer_To_Grouped_Text(lattice.y_nodes) +
                   " nodes ...");
  TLidarBinner binner(lattice);
  std::int64_t skipped = 0;
  // Header and blank lines fail the parse like any malformed line, so they are counted as skipped
  // and do not stop the run.
  const bool read = Stream_Lidar_Lines(input_file, [&](std::string_view line) {
    double x = 0, y = 0, z = 0;
    if (Parse_Lidar_Line(line, space_delimited, x_column, y_column, z_column, x, y, z))
      binner.Add(x, y, z);
    else
      ++skipped;
    return true;
  });
  Zardoz_Close();
  if (!read) return false;
  Zardoz_Log_Line(Integer_To_Grouped_Text(binner.Binned()) + " points binned, " +
                  Integer_To_Grouped_Text(binner.Dropped()) + " outside the grid, " +
                  Integer_To_Grouped_Text(skipped) + " lines skipped.");
  // A grid with no point in it is not a result: the columns or the
  // delimiter are wrong, or the project lies elsewhere. An earlier grid of
  // that name is kept.
  if (binner.Binned() == 0) {
    // Nothing dropped either means that no line parsed; otherwise points were read but all fell
    // outside the lattice.
    if (binner.Dropped() == 0)
      Zardoz_Error("No points could be read from " + input_file + ".");
    else
      Zardoz_Error("None of the " + Integer_To_Grouped_Text(binner.Dropped()) + " points of " + input_file +
                   " lies within the grid.");
    return false;
  }
  TGrd grid;
  binner.Fill(grid);
  return grid.Save(output_file);
}
