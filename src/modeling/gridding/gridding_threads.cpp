#include "modeling/gridding/gridding_threads.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <system_error>
#include <thread>

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/program_environment.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "core/zardoz_passed_over.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/inverse_square_sums.h"
#include "modeling/points/particles.h"
#include "platform/thread_pool.h"

std::int32_t Gridding_Processor_Count(std::int32_t requested) {
  int count = requested;
  if (count <= 0 && DNA) count = DNA->NumberOfProcessors;
  if (count <= 0) count = Usable_Processor_Count();
  return std::clamp(count, 1, Usable_Processor_Count());
}

int Run_Gridding_Workers(std::size_t count, const std::function<int(std::size_t)>& execute,
                         const std::function<void()>& report, const std::function<void(std::size_t)>& stop,
                         const TThreadStarter& start, std::string* first_failure) {
  std::vector<int> results(count, 0);
  std::mutex failure_lock;
  const auto failed = [&](const char* why) {
    const std::lock_guard hold(failure_lock);
    if (first_failure && first_failure->empty()) *first_failure = why;
  };
  // A failed node ends this worker only; the run's result says so.
  const auto run = [&](std::size_t k) {
    try {
      results[k] = execute(k);
    } catch (const std::exception& error) {
      results[k] = 0;
      failed(error.what());
    } catch (...) {
      results[k] = 0;
      failed("A gridding worker failed.");
    }
  };
  const auto sum = [&] {
    int total = 0;
    for (const int result : results) total += result;
    return total;
  };
  // Reported at once and then every tenth of a second, so that a Cancel is
  // seen even in a short run.
  if (!start) {
    // On the program's kept threads: a run of a few tens of milliseconds
    // would otherwise spend a good part of them starting threads. Should
    // no pool thread have begun a worker by the first report (all busy, as
    // for a run made from inside a pool task), the workers not yet begun
    // get threads of their own instead.
    std::shared_ptr<platform::TThreadPool::TTasks> tasks;
    try {
      tasks = platform::TThreadPool::Default().Start_Tasks(count, run, static_cast<unsigned>(count));
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    if (tasks) {
      std::vector<std::thread> extra;
      for (;;) {
        report();
        if (tasks->Wait_For(std::chrono::milliseconds(100))) break;
        if (extra.empty() && tasks->Stalled()) {
          try {
            for (std::size_t k = 0; k < count; ++k) extra.emplace_back([&tasks] { tasks->Take_Part(); });
          } catch (const std::system_error&) {
            if (extra.empty()) tasks->Take_Part();
          }
        }
      }
      for (std::thread& thread : extra) thread.join();
      return sum();
    }
  }
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t done = 0;
  std::vector<std::thread> threads;
  threads.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    std::function<void()> body = [&, k] {
      run(k);
      std::lock_guard lock(mutex);
      ++done;
      finished.notify_all();
    };
    try {
      threads.push_back(start ? start(std::move(body)) : std::thread(std::move(body)));
    } catch (const std::exception& failure) {
      // A thread that cannot start must not end the program: the started
      // ones are stopped and waited for before the run reports the failure.
      for (std::size_t j = 0; j < threads.size(); ++j) stop(j);
      for (std::thread& thread : threads) thread.join();
      throw EOvError(std::string("Unable to start the gridding threads: ") + failure.what());
    }
  }
  {
    std::unique_lock lock(mutex);
    while (done < count) {
      lock.unlock();
      report();
      lock.lock();
      if (finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return done == count; })) break;
    }
  }
  for (std::thread& thread : threads) thread.join();
  return sum();
}

namespace {

inline double inverse_power(double d, double p) {
  if (p == 2) return 1 / (d * d);
  if (p == 1) return 1 / d;
  return 1 / std::pow(d, p);
}

// Workers store their rows straight into the node array: Save_Node would
// also widen the grid's running range, which every worker shares.
inline void store_node(TGrd& grid, std::int32_t x, std::int32_t y, double value) {
  grid.data[x][y] = std::isfinite(value) ? value : No_Data_Value;
}

// Runs the workers and waits for them on the calling thread. Workers never
// touch the progress window themselves (it is not theirs to draw on): while
// waiting, the caller (the user-interface thread) reports the rows each has
// done; on that thread the progress window lets its events run, so a click on
// Cancel is seen during the run. Returns the sum of the completion values;
// the first worker failure's text goes to `failure`.
template <typename Worker>
int run_workers(std::vector<std::unique_ptr<Worker>>& workers, std::string& failure) {
  return Run_Gridding_Workers(
      workers.size(), [&](std::size_t k) { return workers[k]->Execute(); },
      [&] {
        for (const auto& worker : workers) worker->UpdateProgress();
      },
      [&](std::size_t k) { workers[k]->Terminated = true; }, {}, &failure);
}

// The point set's range as the quadtree's rectangle: the rectangle of
// build_tree and build_buckets.
TXYRect points_rectangle(const TParticles& points) {
  return QTree_Make_Rect(points.X3.Min, points.Y3.Max, points.X3.Max, points.Y3.Min);
}

// The points the searches cannot hold (they lie outside the set's own
// rectangle only when a coordinate is no number) are said before the
// workers start, on the calling thread: never dropped without a word.
void say_points_left_out_of_search(const TParticles& points) {
  const auto n = static_cast<std::size_t>(std::max(0, points.Population));
  const std::int64_t outside =
      QTree_Points_Outside(points_rectangle(points), {points.X3.Dat.data(), n}, {points.Y3.Dat.data(), n});
  if (outside > 0)
    Zardoz_Show_Passed_Over(Integer_To_Grouped_Text(outside) + " of " + Integer_To_Grouped_Text(points.Population) +
                            " points have a position outside the area the points span (or no numeric position) "
                            "and were left out of the gridding.");
}

// The point set's range as the quadtree's rectangle, every point added.
std::unique_ptr<TQTree> build_tree(const TParticles& points) {
  auto tree = std::make_unique<TQTree>(points_rectangle(points));
  const auto n = static_cast<std::size_t>(std::max(0, points.Population));
  tree->AddPoints({points.X3.Dat.data(), n}, {points.Y3.Dat.data(), n}, {points.Z3.Dat.data(), n});
  return tree;
}

// Over the rectangle of build_tree, so that both hold the same points.
// Built on as many threads as the gridding itself will use.
std::unique_ptr<TNearest_Buckets> build_buckets(const TParticles& points, std::int32_t threads) {
  const auto n = static_cast<std::size_t>(std::max(0, points.Population));
  return std::make_unique<TNearest_Buckets>(points_rectangle(points),
                                            std::span<const double>{points.X3.Dat.data(), n},
                                            std::span<const double>{points.Y3.Dat.data(), n},
                                            std::span<const double>{points.Z3.Dat.data(), n}, threads);
}

void show_extent_lines(const TGrd& grid) {
  // The last node, not one spacing beyond it.
  const double xe = grid.X_Min + (grid.X_Nodes - 1) * grid.x_spacing;
  const double ye = grid.Y_Min + (grid.Y_Nodes - 1) * grid.y_spacing;
  Zardoz_Show_Line("X: " + Real_To_Text(6, grid.X_Min) + " to " + Real_To_Text(6, xe) + " " +
                   Integer_To_Grouped_Text(grid.X_Nodes) + " nodes.");
  Zardoz_Show_Line("Y: " + Real_To_Text(6, grid.Y_Min) + " to " + Real_To_Text(6, ye) + " " +
                   Integer_To_Grouped_Text(grid.Y_Nodes) + " nodes.");
}

// The maxima follow from the lattice, so the saved file is consistent
// whatever the caller left in them.
void allocate_nodes(TGrd& grid) {
  blok_type b{grid.X_Min, grid.X_Min + (grid.X_Nodes - 1) * grid.x_spacing, grid.x_spacing, grid.X_Nodes,
              grid.Y_Min, grid.Y_Min + (grid.Y_Nodes - 1) * grid.y_spacing, grid.y_spacing, grid.Y_Nodes};
  grid.AllocateNewGrid(b);
}

// The trees of the workers: the built one first, then its clones.
std::vector<std::unique_ptr<TQTree>> make_trees(std::unique_ptr<TQTree> tree, std::int32_t count) {
  std::vector<std::unique_ptr<TQTree>> trees;
  trees.reserve(static_cast<std::size_t>(count));
  trees.push_back(std::move(tree));
  for (std::int32_t k = 1; k < count; ++k) trees.push_back(TQTree::Clone(*trees.front()));
  return trees;
}

// A cancelled run leaves no file behind; the cancel stands until the
// command ends, so the steps after the gridding stop too. A worker's failure is told once the grid
// is saved, where a bare "failed" would leave the user guessing why.
bool finish_run(TGrd& grid, const std::string& output_file, int completed, std::int32_t workers,
                const std::string& failure) {
  const bool cancelled = Zardoz_Cancelled;
  if (!cancelled && !output_file.empty()) grid.Save(output_file, workers);
  if (!failure.empty()) Zardoz_Error(failure);
  return !cancelled && completed == workers;
}

}  // namespace

void simple_algorithm(TGrd& grid, std::int32_t x, std::int32_t y, double exponent, std::int32_t number_of_points,
                      TQTree& tree, TXYNodeArray& found, const TNearest_Buckets* buckets,
                      TNearest_Buckets::TTrail* trail) {
  const double px = grid.X_Global(x), py = grid.Y_Global(y);
  std::int32_t count;
  const auto answer = buckets == nullptr ? TNearest_Buckets::TAnswer::Undecided
                      : trail != nullptr ? buckets->Nearest_K(px, py, number_of_points, found, *trail)
                                         : buckets->Nearest_K(px, py, number_of_points, found);
  if (answer == TNearest_Buckets::TAnswer::Found)
    count = static_cast<std::int32_t>(found.size());
  else
    count = tree.FindPoints(number_of_points, {px, py}, found);
  weigh_nearest_points(grid, x, y, exponent, found, count);
}

void weigh_nearest_points(TGrd& grid, std::int32_t x, std::int32_t y, double exponent, const TXYNodeArray& found,
                          std::int32_t count) {
  const double px = grid.X_Global(x), py = grid.Y_Global(y);
  if (count == 0) {
    store_node(grid, x, y, No_Data_Value);
    return;
  }
  if (found[0].Distance <= 1E-7) {
    store_node(grid, x, y, found[0].Z);
    return;
  }
  const bool faulted = !grid.faults.empty();
  double s = 0, t = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    double d = found[static_cast<std::size_t>(i)].Distance;
    if (faulted && grid.line_intersects_fault(px, py, found[static_cast<std::size_t>(i)].XY.x,
                                              found[static_cast<std::size_t>(i)].XY.y))
      d *= grid.fault_multiplier;
    const double w = inverse_power(d, exponent);
    s += w;
    t += w * found[static_cast<std::size_t>(i)].Z;
  }
  store_node(grid, x, y, std::fabs(s) <= 1E-12 ? No_Data_Value : t / s);
}

namespace {

using TPoint_Columns = TAll_Points;


// Exponent 2 without faults, where a square lies beyond the range that the
// shared divisions of the fast sums allow (points some 1E35 apart): a
// division for every point.
void inverse_square_all_points_singly(TGrd& grid, std::int32_t x, std::int32_t y, const TPoint_Columns& c) {
  const double px = grid.X_Global(x), py = grid.Y_Global(y);
  double sum = 0, total = 0;
  for (std::size_t i = 0; i < c.x.size(); ++i) {
    const double dx = c.x[i] - px, dy = c.y[i] - py, squared = dx * dx + dy * dy;
    sum += 1 / squared;
    total += c.z[i] / squared;
  }
  store_node(grid, x, y, std::fabs(sum) <= 1E-12 ? No_Data_Value : total / sum);
}

// Exponent 2 without faults: the sums of the vector loop, from the squared
// y distances of the node's row.
void inverse_square_node(TGrd& grid, std::int32_t x, std::int32_t y, const TPoint_Columns& c,
                         const TInverse_Square_Row& row, const TInverse_Square_Sums& sums) {
  const double px = grid.X_Global(x);
  const std::size_t n = c.x.size();
  if (sums.least <= 1E-14) {  // a point within 1E-7 of the node: the first of the nearest
    for (std::size_t k = 0; k < n; ++k) {
      const double dx = c.x[k] - px;
      if (dx * dx + row.Dy_Square(k) == sums.least) {
        store_node(grid, x, y, c.z[k]);
        return;
      }
    }
  }
  if (!sums.in_range) {
    inverse_square_all_points_singly(grid, x, y, c);
    return;
  }
  store_node(grid, x, y, std::fabs(sums.sum) <= 1E-12 ? No_Data_Value : sums.total / sums.sum);
}

// A whole row of nodes, two at a time where the processor can: the loop
// over the points is bound by loading them, and a pair shares the loads.
void inverse_square_all_points_row(TGrd& grid, std::int32_t y, const TPoint_Columns& c,
                                   const TInverse_Square_Row& row) {
  std::int32_t x = 0;
  for (; x + 1 < grid.X_Nodes; x += 2) {
    const double px[2] = {grid.X_Global(x), grid.X_Global(x + 1)};
    TInverse_Square_Sums sums[2];
    row.Sums_Pair(c.x.data(), c.z.data(), px, sums);
    inverse_square_node(grid, x, y, c, row, sums[0]);
    inverse_square_node(grid, x + 1, y, c, row, sums[1]);
  }
  if (x < grid.X_Nodes) inverse_square_node(grid, x, y, c, row, row.Sums(c.x.data(), c.z.data(), grid.X_Global(x)));
}

// Inverse distance over every point of the tree with another exponent than
// 2 or across faults: no search is needed, the sums run over the points in storage order (the sorted order of a search
// would change the result only by rounding).
void all_points_algorithm(TGrd& grid, std::int32_t x, std::int32_t y, double exponent, const TXYNodeArray& points) {
  if (points.empty()) {
    store_node(grid, x, y, No_Data_Value);
    return;
  }
  const bool faulted = !grid.faults.empty();
  const double px = grid.X_Global(x), py = grid.Y_Global(y);
  double s = 0, t = 0, nearest = 1E300, nearest_value = 0;
  for (const TXYNode& point : points) {
    const double dx = point.XY.x - px, dy = point.XY.y - py;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d < nearest) {
      nearest = d;
      nearest_value = point.Z;
    }
    if (faulted && grid.line_intersects_fault(px, py, point.XY.x, point.XY.y)) d *= grid.fault_multiplier;
    const double w = inverse_power(d, exponent);
    s += w;
    t += w * point.Z;
  }
  if (nearest <= 1E-7)
    store_node(grid, x, y, nearest_value);
  else
    store_node(grid, x, y, std::fabs(s) <= 1E-12 ? No_Data_Value : t / s);
}

struct TSector_Slot {
  bool used;
  double x, y, value, azimuth, distance, exponent;
};
}  // namespace

void sector_algorithm(TGrd& grid, std::int32_t x, std::int32_t y, std::int32_t points_per_sector,
                      std::int32_t total_sectors, double search_radius, double exponent, TQTree& tree,
                      TXYNodeArray& found) {
  const double px = grid.X_Global(x), py = grid.Y_Global(y);
  const std::int32_t count = tree.RadiusFind({px, py}, search_radius, found);
  if (count == 0) {
    store_node(grid, x, y, No_Data_Value);
    return;
  }
  const std::int32_t sectors = std::clamp(total_sectors, 1, Max_Search_Sectors);
  const std::int32_t slots = std::clamp(points_per_sector, 0, Max_Points_Per_Sector);
  double start[Max_Search_Sectors], end[Max_Search_Sectors];
  TSector_Slot table[Max_Search_Sectors][Max_Points_Per_Sector];
  const double width = 360.0 / sectors;
  double bound = 0;
  for (std::int32_t k = 0; k < sectors; ++k) {
    start[k] = bound;
    bound += width;
    end[k] = bound;
    for (std::int32_t m = 0; m < slots; ++m) table[k][m] = {false, 0, 0, 0, 0, 1E27, 0};
  }
  const bool faulted = !grid.faults.empty();
  for (std::int32_t i = 0; i < count; ++i) {
    const TXYNode& point = found[static_cast<std::size_t>(i)];
    const double azimuth = Azimuth_From_Delta(point.XY.x - px, point.XY.y - py);
    double d = point.Distance;
    if (faulted && grid.line_intersects_fault(px, py, point.XY.x, point.XY.y)) d *= grid.fault_multiplier;
    for (std::int32_t k = 0; k < sectors; ++k) {
      if (azimuth < start[k] || azimuth > end[k]) continue;
      std::int32_t position = 0;
      while (position < slots && !(table[k][position].distance > d)) ++position;
      if (position >= slots) continue;
      for (std::int32_t m = slots - 1; m > position; --m) table[k][m] = table[k][m - 1];
      table[k][position] = {true, point.XY.x, point.XY.y, point.Z, azimuth, d, exponent};
    }
  }
  for (std::int32_t k = 0; k < sectors; ++k)
    for (std::int32_t m = 0; m < slots; ++m)
      if (table[k][m].used && std::fabs(table[k][m].distance) <= 1E-12) {
        store_node(grid, x, y, table[k][m].value);
        return;
      }
  double sum = 0, weights = 0;
  for (std::int32_t k = 0; k < sectors; ++k)
    for (std::int32_t m = 0; m < slots; ++m) {
      if (!table[k][m].used) continue;
      const double w = inverse_power(table[k][m].distance, table[k][m].exponent);
      sum += w * table[k][m].value;
      weights += w;
    }
  // No used slot gives 0 / 0, which the grid stores as null.
  store_node(grid, x, y, sum / weights);
}

void krig_node(TGrd& grid, std::int32_t x, std::int32_t y, TVariogram_Model model_type, const TGeoStat& geostat,
               std::int32_t neighbors, TQTree& tree, TXYNodeArray& found, std::vector<TXyzDist>& neighbours) {
  const std::int32_t count = tree.FindPoints(neighbors, {grid.X_Global(x), grid.Y_Global(y)}, found);
  krig_found_points(grid, x, y, model_type, geostat, neighbors, found, count, neighbours);
}

void krig_found_points(TGrd& grid, std::int32_t x, std::int32_t y, TVariogram_Model model_type,
                       const TGeoStat& geostat, std::int32_t neighbors, const TXYNodeArray& found, std::int32_t count,
                       std::vector<TXyzDist>& neighbours) {
  const double px = grid.X_Global(x), py = grid.Y_Global(y);
  if (count < neighbors) throw EOvError(Format_Text("Less points found (%d) then requested (%d)", count, neighbors));
  const bool faulted = !grid.faults.empty();
  neighbours.resize(static_cast<std::size_t>(neighbors) + 1);
  for (std::int32_t i = 0; i < neighbors; ++i) {
    const TXYNode& point = found[static_cast<std::size_t>(i)];
    double d = point.Distance;
    if (faulted && grid.line_intersects_fault(px, py, point.XY.x, point.XY.y)) d *= grid.fault_multiplier;
    neighbours[static_cast<std::size_t>(i)] = {point.XY.x, point.XY.y, point.Z, d};
  }
  store_node(grid, x, y, geostat.Krig_2D_Node(px, py, model_type, neighbors, neighbours.data()));
}

// The worker's next row (row -1 to begin): from the dealer when there is
// one, else every row_incr-th row from row_start.
static bool next_row(TRow_Dealer* dealer, std::int32_t row_start, std::int32_t row_incr, std::int32_t rows,
              std::int32_t& row, std::int32_t& block_end) {
  if (dealer != nullptr) return dealer->Next(row, block_end);
  row = row < 0 ? row_start : row + row_incr;
  return row < rows;
}

TGridThread::TGridThread(TGrd* AGrid, std::int32_t APoints_Per_Sector, std::int32_t ATotal_Sectors,
                         double ASearchRadius, std::int32_t ANumPts, double AExponent, TCellProc ACellProc,
                         std::int32_t ARow_Incr, std::int32_t ARow_Start, TQTree* ATree)
    : grid(AGrid),
      qTree(ATree),
      row_start(ARow_Start),
      row_incr(ARow_Incr),
      CellProc(ACellProc),
      Exponent(AExponent),
      NumPts(ANumPts),
      SearchRadius(ASearchRadius),
      Total_Sectors(ATotal_Sectors),
      Points_Per_Sector(APoints_Per_Sector),
      Thread(ARow_Start),
      row(ARow_Start) {}

void TGridThread::UpdateProgress() { Zardoz_Stage_Progress(Thread, Rows_Done(), grid->Y_Nodes); }

int TGridThread::Execute() {
  TXYNodeArray found;
  found.reserve(static_cast<std::size_t>(std::max(NumPts, 1)));
  const bool all_points = CellProc == cpSimple && Every_Point != nullptr;
  // What the sums over all points need of the row, worked out once a row.
  TInverse_Square_Row sums_row;
  // Each node's bucket look-up starts from the nearest points of the node
  // before it.
  TNearest_Buckets::TTrail trail;
  row = -1;
  while (!Terminated && next_row(Rows, row_start, row_incr, grid->Y_Nodes, row, m_block_end)) {
    if (all_points)
      sums_row.Prepare(Every_Point->x.data(), Every_Point->y.data(), Every_Point->y.size(), grid->Y_Global(row));
    // Exponent 2 without faults over every point: the vector sums, a row
    // at a time.
    const bool vector_row = all_points && Exponent == 2 && grid->faults.empty() && !Every_Point->nodes.empty();
    if (vector_row) inverse_square_all_points_row(*grid, row, *Every_Point, sums_row);
    for (std::int32_t x = 0; x < grid->X_Nodes && !vector_row; ++x) {
      if (CellProc == cpSector)
        sector_algorithm(*grid, x, row, Points_Per_Sector, Total_Sectors, SearchRadius, Exponent, *qTree, found);
      else if (all_points)
        all_points_algorithm(*grid, x, row, Exponent, Every_Point->nodes);
      else if (qTree != nullptr)
        simple_algorithm(*grid, x, row, Exponent, NumPts, *qTree, found, Buckets, &trail);
      else if (Buckets->Nearest_K(grid->X_Global(x), grid->Y_Global(row), NumPts, found, trail) ==
               TNearest_Buckets::TAnswer::Found)
        weigh_nearest_points(*grid, x, row, Exponent, found, static_cast<std::int32_t>(found.size()));
      else {
        if (!m_own_tree) m_own_tree = Shared->Clone();
        simple_algorithm(*grid, x, row, Exponent, NumPts, *m_own_tree, found);
      }
    }
    ++m_rows_done;
    rows_done.store(m_rows_done, std::memory_order_relaxed);
    if (Zardoz_Cancelled) return 0;
  }
  return Terminated ? 0 : 1;
}

TKrigThread::TKrigThread(TGrd* AGrid, TVariogram_Model AVarioType, const TGeoStat* AGS, std::int32_t ANeighbors,
                         std::int32_t ARow_Incr, std::int32_t ARow_Start, TQTree* ATree)
    : grid(AGrid),
      qTree(ATree),
      row_start(ARow_Start),
      row_incr(ARow_Incr),
      neighbors(ANeighbors),
      row(ARow_Start),
      Thread(ARow_Start),
      GS(AGS),
      VarioType(AVarioType) {}

void TKrigThread::UpdateProgress() { Zardoz_Stage_Progress(Thread, Rows_Done(), grid->Y_Nodes); }

int TKrigThread::Execute() {
  TXYNodeArray found;
  found.reserve(static_cast<std::size_t>(neighbors));
  std::vector<TXyzDist> neighbours(static_cast<std::size_t>(neighbors) + 1);
  // Each node's bucket look-up starts from the nearest points of the node
  // before it.
  TNearest_Buckets::TTrail trail;
  row = -1;
  while (!Terminated && next_row(Rows, row_start, row_incr, grid->Y_Nodes, row, m_block_end)) {
    for (std::int32_t x = 0; x < grid->X_Nodes; ++x) {
      if (qTree != nullptr) {
        krig_node(*grid, x, row, VarioType, *GS, neighbors, *qTree, found, neighbours);
      } else if (Buckets->Nearest_K(grid->X_Global(x), grid->Y_Global(row), neighbors, found, trail) ==
                 TNearest_Buckets::TAnswer::Found) {
        krig_found_points(*grid, x, row, VarioType, *GS, neighbors, found, static_cast<std::int32_t>(found.size()),
                          neighbours);
      } else {
        if (!m_own_tree) m_own_tree = Shared->Clone();
        krig_node(*grid, x, row, VarioType, *GS, neighbors, *m_own_tree, found, neighbours);
      }
    }
    ++m_rows_done;
    rows_done.store(m_rows_done, std::memory_order_relaxed);
    if (Zardoz_Cancelled) return 0;
  }
  return Terminated ? 0 : 1;
}

bool inverse_distance(TGrd& grid, const TParticles& points, const std::string& output_file,
                      const TGridding_Options& options, double exponent) {
  if (options.Faults.Faulted && !grid.load_fault_segments(options.Faults)) return false;
  Zardoz_Show_Line("Interpolating node values");
  show_extent_lines(grid);
  Zardoz_Show_Line("Total Points = " + Integer_To_Grouped_Text(points.Population));
  say_points_left_out_of_search(points);
  allocate_nodes(grid);
  const bool sector_search = options.SECTOR_SEARCH;
  // The nearest points of almost every node come from buckets shared by the
  // workers; a tree, built only when a worker first needs it, answers ties
  // and far nodes. Sector searches and sums over every point use the tree.
  std::unique_ptr<TNearest_Buckets> buckets;
  std::unique_ptr<TShared_Point_Tree> shared;
  std::unique_ptr<TQTree> tree;
  // No set holds more distinct positions than points: a count of at least
  // the points wants every point, which needs no buckets.
  if (!sector_search && options.INVERSE_POINTS < points.Population) {
    buckets = build_buckets(points, Gridding_Processor_Count(options.NUMBER_PROCESSORS));
    if (options.INVERSE_POINTS < buckets->Position_Count()) shared = std::make_unique<TShared_Point_Tree>(points);
  }
  if (!shared) tree = build_tree(points);
  // When every point is wanted, they are taken from the tree once, before
  // any clone could reorder it, and shared; the workers then need no tree.
  std::unique_ptr<TAll_Points> every_point;
  if (!sector_search && tree && options.INVERSE_POINTS >= tree->Point_Count()) {
    every_point = std::make_unique<TAll_Points>();
    tree->All_Points(every_point->nodes);
    // Sized once: fresh memory is dear, and growing by doubling touches
    // twice what the columns need.
    every_point->x.reserve(every_point->nodes.size());
    every_point->y.reserve(every_point->nodes.size());
    every_point->z.reserve(every_point->nodes.size());
    for (const TXYNode& p : every_point->nodes) {
      every_point->x.push_back(p.XY.x);
      every_point->y.push_back(p.XY.y);
      every_point->z.push_back(p.Z);
    }
    tree.reset();
  }
  double radius = 0;
  if (sector_search) {
    if (options.SECTOR_DIST_TYPE) {
      const double w = grid.X_Nodes * grid.x_spacing, h = grid.Y_Nodes * grid.y_spacing;
      radius = options.SECTOR_PERCENT_RADIUS * std::sqrt(w * w + h * h) / 100;
    } else {
      radius = options.SECTOR_UNITS_RADIUS;
    }
  }
  const std::int32_t n = Gridding_Processor_Count(options.NUMBER_PROCESSORS);
  Zardoz_Init_Stages(n);
  Zardoz_Show_Line(Format_Text("Creating %d threads", n));
  std::vector<std::unique_ptr<TQTree>> trees;
  if (tree) trees = make_trees(std::move(tree), n);
  TRow_Dealer rows(grid.Y_Nodes, n);
  std::vector<std::unique_ptr<TGridThread>> workers;
  for (std::int32_t k = 0; k < n; ++k) {
    workers.push_back(std::make_unique<TGridThread>(&grid, options.POINTS_PER_SECTOR, options.TOTAL_SECTORS, radius,
                                                    options.INVERSE_POINTS, exponent,
                                                    sector_search ? cpSector : cpSimple, n, k,
                                                    trees.empty() ? nullptr : trees[static_cast<std::size_t>(k)].get()));
    workers.back()->Buckets = buckets.get();
    workers.back()->Shared = shared.get();
    workers.back()->Every_Point = every_point.get();
    workers.back()->Rows = &rows;
  }
  std::string failure;
  const int completed = run_workers(workers, failure);
  workers.clear();
  trees.clear();
  return finish_run(grid, output_file, completed, n, failure);
}

bool krig_grid(TGrd& grid, const TParticles& points, const TGeoStat& geostat, const std::string& output_file,
               const TGridding_Options& options, std::int32_t neighbors, TVariogram_Model model_type) {
  if (options.Faults.Faulted && !grid.load_fault_segments(options.Faults)) return false;
  neighbors = std::min(neighbors, Max_Kriging_Neighbors);
  neighbors = std::min(neighbors, points.Population);
  Zardoz_Show_Line("Initializing grid...");
  Zardoz_Show_Line("Total Points = " + Integer_To_Grouped_Text(points.Population));
  say_points_left_out_of_search(points);
  allocate_nodes(grid);
  const std::int32_t n = Gridding_Processor_Count(options.NUMBER_PROCESSORS);
  Zardoz_Show_Line(Format_Text("Creating %d Quad Trees...", n));
  // As for inverse distance: buckets shared by the workers give the
  // neighbours of almost every node; the tree is built only when a worker
  // meets a tie or a far node.
  const std::unique_ptr<TNearest_Buckets> buckets = build_buckets(points, n);
  TShared_Point_Tree shared(points);
  Zardoz_Show_Line(Format_Text("Creating %d threads...", n));
  Zardoz_Init_Stages(n);
  TRow_Dealer rows(grid.Y_Nodes, n);
  std::vector<std::unique_ptr<TKrigThread>> workers;
  for (std::int32_t k = 0; k < n; ++k) {
    workers.push_back(std::make_unique<TKrigThread>(&grid, model_type, &geostat, neighbors, n, k, nullptr));
    workers.back()->Buckets = buckets.get();
    workers.back()->Shared = &shared;
    workers.back()->Rows = &rows;
  }
  std::string failure;
  const int completed = run_workers(workers, failure);
  workers.clear();
  return finish_run(grid, output_file, completed, n, failure);
}

std::unique_ptr<TQTree> TShared_Point_Tree::Clone() {
  // The first clone also puts the nodes in search order, so it is made
  // while no other worker can be reading them.
  std::call_once(m_once, [this] {
    m_tree = build_tree(m_points);
    TQTree::Clone(*m_tree);
  });
  return TQTree::Clone(*m_tree);
}
