/*
 * Merges several grids into one by treating their nodes as loose points and giving each output
 * node the value of the nearest defined one. Grid_Mosaic loads the listed files into one point
 * set, has the output lattice chosen and builds a bucket index over the points.
 * Mosaic_Nodes_Into_Grid then queries that index from worker threads, one output column per task.
 * The index only views the coordinate arrays, so the point set has to stay alive and unchanged
 * until the fill is over.
 */
#include "grid_tools/grid_mosaic.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/errors/ov_error.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/points/particles.h"
#include "platform/thread_pool.h"

namespace {

using TCandidate = std::pair<double, std::uint32_t>;

// Keeps the k best (squared distance, index) pairs in order.
void offer(std::vector<TCandidate>& best, std::size_t k, TCandidate candidate) {
  // Pairs compare by distance and then by index, so on equal distance the point read earlier wins.
  // With k = 2 and (4, 7), (9, 3) held, (9, 5) is turned away and (9, 1) replaces (9, 3).
  if (best.size() == k && !(candidate < best.back())) return;
  const auto at = std::upper_bound(best.begin(), best.end(), candidate);
  if (best.size() == k) best.pop_back();
  best.insert(at, candidate);
}

}  // namespace

TMosaic_Nodes::TMosaic_Nodes(std::span<const double> x, std::span<const double> y, std::span<const double> z)
    : m_x(x), m_y(y), m_z(z) {
  const std::size_t n = x.size();
  // Two zero offsets describe one empty bucket, and Nearest_Defined answers null as soon as it
  // finds no points.
  if (n == 0) {
    m_start.assign(2, 0);
    return;
  }
  const auto [x_low, x_high] = std::minmax_element(x.begin(), x.end());
  const auto [y_low, y_high] = std::minmax_element(y.begin(), y.end());
  m_x_min = *x_low;
  m_y_min = *y_low;
  const double width = *x_high - *x_low, height = *y_high - *y_low;
  // About two points a bucket over the extent; a line of points (one row or
  // column) is cut along its length.
  const double target = std::max(1.0, static_cast<double>(n) / 2);
  // For 200 points over 100 by 50 the target is 100 buckets, so the cell is sqrt(50), about 7.07,
  // giving 15 columns and 8 rows. When all points share one place the cell keeps its initial size
  // of 1.
  if (width > 0 && height > 0)
    m_cell = std::sqrt(width * height / target);
  else if (width > 0 || height > 0)
    m_cell = std::max(width, height) / target;
  // Caps the buckets near twice the point count, since a long thin extent can ask for far more.
  // With 200 points over 1000 by 0.001 the cell starts at 0.1 and would need 10001 columns; eight
  // enlargements bring it to about 2.56 and 391 columns, under the cap of 416.
  const double most = 2.0 * static_cast<double>(n) + 16;
  for (;;) {
    const double columns = std::floor(width / m_cell) + 1, rows = std::floor(height / m_cell) + 1;
    if (columns * rows <= most) {
      m_columns = static_cast<std::int32_t>(columns);
      m_rows = static_cast<std::int32_t>(rows);
      break;
    }
    m_cell *= 1.5;
  }
  const auto bucket_of = [this](double px, double py) {
    const auto c = std::min<std::int64_t>(static_cast<std::int64_t>((px - m_x_min) / m_cell), m_columns - 1);
    const auto r = std::min<std::int64_t>(static_cast<std::int64_t>((py - m_y_min) / m_cell), m_rows - 1);
    return static_cast<std::size_t>(r * m_columns + c);
  };
  const std::size_t buckets = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows);
  m_start.assign(buckets + 1, 0);
  // A counting sort: counts go one slot up, so the running sum turns them into start offsets.
  // Buckets holding 2, 0 and 3 points give 0, 2, 2, 5, and bucket b spans m_start[b] to m_start[b
  // + 1].
  for (std::size_t i = 0; i < n; ++i) ++m_start[bucket_of(x[i], y[i]) + 1];
  for (std::size_t b = 0; b < buckets; ++b) m_start[b + 1] += m_start[b];
  std::vector<std::uint32_t> next(m_start.begin(), m_start.end() - 1);
  m_points.resize(n);
  for (std::size_t i = 0; i < n; ++i) m_points[next[bucket_of(x[i], y[i])]++] = static_cast<std::uint32_t>(i);
}

// Null nodes take up places among the k like any others, so a spot whose k nearest nodes are all
// null stays null even if a defined node lies a little further out.
double TMosaic_Nodes::Nearest_Defined(double x, double y, std::int32_t k, std::vector<TCandidate>& best) const {
  best.clear();
  if (m_points.empty() || k < 1) return No_Data_Value;
  const auto limit = static_cast<std::size_t>(k);
  // A position outside the extent starts from the border bucket; the negated test also sends NaN
  // to 0 before the cast.
  const auto clamp_index = [](double v, std::int32_t count) {
    if (!(v > 0)) return std::int32_t{0};
    return v >= count - 1 ? count - 1 : static_cast<std::int32_t>(v);
  };
  const std::int32_t cx = clamp_index((x - m_x_min) / m_cell, m_columns);
  const std::int32_t cy = clamp_index((y - m_y_min) / m_cell, m_rows);
  const auto visit = [&](std::int32_t c, std::int32_t r) {
    const std::size_t b = static_cast<std::size_t>(r) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(c);
    for (std::uint32_t at = m_start[b]; at < m_start[b + 1]; ++at) {
      const std::uint32_t i = m_points[at];
      const double dx = m_x[i] - x, dy = m_y[i] - y;
      offer(best, limit, {dx * dx + dy * dy, i});
    }
  };
  for (std::int32_t ring = 0;; ++ring) {
    const std::int32_t left = cx - ring, right = cx + ring, bottom = cy - ring, top = cy + ring;
    for (std::int32_t c = std::max(left, 0); c <= std::min(right, m_columns - 1); ++c) {
      if (bottom >= 0) visit(c, bottom);
      if (top < m_rows && ring > 0) visit(c, top);
    }
    for (std::int32_t r = std::max(bottom + 1, 0); r <= std::min(top - 1, m_rows - 1); ++r) {
      if (left >= 0 && ring > 0) visit(left, r);
      if (right < m_columns && ring > 0) visit(right, r);
    }
    // Every point not yet seen lies beyond one of the sides of the rings
    // searched that still have buckets behind them.
    double beyond = std::numeric_limits<double>::infinity();
    // With cells of 10 from 0 and x = 47, ring 1 reaches left to 30, so unseen points on that side
    // are at least 17 away. For a position outside the extent this can be negative, and the search
    // then goes on.
    if (left > 0) beyond = std::min(beyond, x - (m_x_min + left * m_cell));
    if (right < m_columns - 1) beyond = std::min(beyond, m_x_min + (right + 1) * m_cell - x);
    if (bottom > 0) beyond = std::min(beyond, y - (m_y_min + bottom * m_cell));
    if (top < m_rows - 1) beyond = std::min(beyond, m_y_min + (top + 1) * m_cell - y);
    if (std::isinf(beyond)) break;
    // The comparison is strict because an unseen point at exactly the same distance could have a
    // lower index and would have to come first.
    if (best.size() == limit && beyond > 0 && best.back().first < beyond * beyond) break;
  }
  for (const TCandidate& candidate : best)
    if (!Is_No_Data(m_z[candidate.second])) return m_z[candidate.second];
  return No_Data_Value;
}

void Mosaic_Nodes_Into_Grid(const TMosaic_Nodes& nodes, std::int32_t k, TGrd& output, std::int32_t threads) {
  std::atomic<std::int32_t> columns_done{0};
  std::atomic<bool> stop{false};
  auto loop = platform::TThreadPool::Default().Start_Parallel_For(
      0, output.X_Nodes - 1,
      [&](std::int64_t index) {
        if (stop.load(std::memory_order_relaxed)) return;
        const auto column = static_cast<std::int32_t>(index);
        std::vector<TCandidate> scratch;
        scratch.reserve(static_cast<std::size_t>(k) + 1);
        const double x = output.X_Global(column);
        double* values = output.data[column];
        for (std::int32_t row = 0; row < output.Y_Nodes; ++row)
          values[row] = nodes.Nearest_Defined(x, output.Y_Global(row), k, scratch);
        columns_done.fetch_add(1);
      },
      static_cast<unsigned>(std::max(threads, 1)));
  // The gauge and the cancel flag belong to this thread; workers only count.
  while (!loop->Wait_For(std::chrono::milliseconds(50))) {
    Zardoz_Progress(columns_done.load(), output.X_Nodes);
    if (Zardoz_Cancelled) stop = true;
  }
  loop->Rethrow_Error();
  // Thrown only after the wait has ended, as the workers use this function's locals by reference.
  // A worker's own error is raised before the abort.
  if (stop || Zardoz_Cancelled) throw EZardozAbort();
  // Workers wrote straight into the data array; this single-threaded pass sends the values through
  // Save_Node.
  output.Reset_Range();
  for (std::int32_t column = 0; column < output.X_Nodes; ++column)
    for (std::int32_t row = 0; row < output.Y_Nodes; ++row) output.Save_Node(column, row, output.data[column][row]);
}

bool Grid_Mosaic(TSuperGrid& sheet, std::int32_t input_column, const std::string& output_file,
                 const TGrid_Size_Options& grid_size, std::int32_t threads) {
  TParticles nodes;
  nodes.Initialize(XYZ_Particles);
  std::int32_t grids = 0;
  const std::string folder = Current_Project_Folder();
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    const std::string cell = sheet.Cells(input_column, row);
    if (cell.empty()) continue;
    std::string name = Has_Folder_Part(cell) && std::filesystem::path(cell).is_absolute() ? cell : folder + "/" + cell;
    if (!std::filesystem::is_regular_file(name)) {
      Zardoz_Error("The grid file " + name + " listed in row " + std::to_string(sheet.Data_Row_Of(row)) +
                   " of the datasheet does not exist.");
      return false;
    }
    TGrd grid;
    if (!grid.Load(name, "", threads)) return false;
    ++grids;
    Zardoz_Show_Line("Scanning " + cell + " ...");
    nodes.Reserve(nodes.Population + grid.X_Nodes * grid.Y_Nodes);
    for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
      for (std::int32_t y = 0; y < grid.Y_Nodes; ++y)
        nodes.Add_XYZ(-1, grid.X_Global(x), grid.Y_Global(y), grid.data[x][y]);
  }
  nodes.Finalize(0, false);
  if (!Grid_Dimensions_From_Particles(grid_size, nodes)) return false;
  // The number of grids becomes k: where nodes of three grids coincide, all three are candidates,
  // so a null in the first two still lets the third one's value through.
  const TMosaic_Nodes index(nodes.X3.Dat, nodes.Y3.Dat, nodes.Z3.Dat);
  TGrd output;
  output.AllocateNewGrid(Grid_Dimensions);
  output.Initialize(No_Data_Value);
  Zardoz_Show_Line("Creating output grid ...");
  Mosaic_Nodes_Into_Grid(index, grids, output, threads);
  return output.Save(output_file, threads);
}
