#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "modeling/gridding/geostat.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/search/nearest_buckets.h"
#include "modeling/search/qtree.h"
#include "platform/processor_count.h"

class TGrd;
struct TParticles;

// Inverse-distance and kriging gridding on worker threads: one search
// structure over the points shared read-only (square buckets, with a
// quadtree built only for the nodes they cannot decide; sector searches use
// the quadtree), one search object per worker where a tree is searched.
// Rows are dealt to the N workers (the program's number of processors) a
// block at a time as each asks; each worker reports its finished rows to the
// progress window and stops after a row when the user cancels.
//
// A finished run saves the grid file (when one is named; with an empty
// name the grid stays in memory only) and returns true. A cancelled run
// writes no file and returns false: a grid half of zeros would look like a
// result to the commands that read it next. A worker that fails (kriging
// finding fewer neighbours than it needs) ends only itself; the others
// finish, the grid is saved with that worker's rows at 0.0, and the result is
// false.

using platform::Usable_Processor_Count;
// The requested worker count (SYS NUMBER_PROCESSORS), or the usable
// processors when that is not positive; never more than the usable
// processors, since more workers only cost memory and thread start-ups.
std::int32_t Gridding_Processor_Count(std::int32_t requested);

// Starts one thread running the body; raises std::system_error when the
// system cannot start another thread, as std::thread does.
using TThreadStarter = std::function<std::thread(std::function<void()> body)>;

// Runs `count` workers: execute(k) for each k, on a thread of its own,
// report() on the calling thread at once and then every tenth of a second
// until all are done. Without `start` the workers run on the program's
// kept threads (those not begun by the first report, when every kept thread
// is busy, get threads of their own); with it each gets a thread `start`
// starts. Returns the sum of execute's results (an exception from execute
// counts as 0; the first such exception's text goes to first_failure when
// given, for the caller to tell the user). When a worker's own thread cannot
// be started (one from `start`, or from std::thread when the kept threads
// cannot be had at all), stop(k) is called for every worker already started,
// they are joined, and EOvError "Unable to start the gridding threads:
// <reason>" is raised.
int Run_Gridding_Workers(std::size_t count, const std::function<int(std::size_t)>& execute,
                         const std::function<void()>& report, const std::function<void(std::size_t)>& stop,
                         const TThreadStarter& start = {}, std::string* first_failure = nullptr);

enum TCellProc { cpSimple, cpSector };

// The sector table of one node lives on the worker's stack.
inline constexpr std::int32_t Max_Search_Sectors = 24;
inline constexpr std::int32_t Max_Points_Per_Sector = 25;

// The node computations; `found` is the worker's reusable neighbour buffer.
// With buckets, the nearest points come from them where they can decide.
// `trail` is the worker's own, carried from node to node along its rows.
void simple_algorithm(TGrd& grid, std::int32_t x, std::int32_t y, double exponent, std::int32_t number_of_points,
                      TQTree& tree, TXYNodeArray& found, const TNearest_Buckets* buckets = nullptr,
                      TNearest_Buckets::TTrail* trail = nullptr);
// The inverse-distance value of a node from its `count` nearest points, nearest first.
void weigh_nearest_points(TGrd& grid, std::int32_t x, std::int32_t y, double exponent, const TXYNodeArray& found,
                          std::int32_t count);
void sector_algorithm(TGrd& grid, std::int32_t x, std::int32_t y, std::int32_t points_per_sector,
                      std::int32_t total_sectors, double search_radius, double exponent, TQTree& tree,
                      TXYNodeArray& found);
// Raises EOvError "Less points found (%d) then requested (%d)" when the tree
// holds fewer distinct positions than requested.
void krig_node(TGrd& grid, std::int32_t x, std::int32_t y, TVariogram_Model model_type, const TGeoStat& geostat,
               std::int32_t neighbors, TQTree& tree, TXYNodeArray& found, std::vector<TXyzDist>& neighbours);
// The same from the `count` nearest points already in `found`, nearest first.
void krig_found_points(TGrd& grid, std::int32_t x, std::int32_t y, TVariogram_Model model_type,
                       const TGeoStat& geostat, std::int32_t neighbors, const TXYNodeArray& found, std::int32_t count,
                       std::vector<TXyzDist>& neighbours);

// The points' quadtree shared by workers that search buckets first: built
// by the first worker that needs it (often none does), each worker then
// searching it through a search object of its own.
class TShared_Point_Tree {
 public:
  explicit TShared_Point_Tree(const TParticles& points) : m_points(points) {}
  std::unique_ptr<TQTree> Clone();

 private:
  const TParticles& m_points;
  std::once_flag m_once;
  std::unique_ptr<TQTree> m_tree;
};

// Every point of the set, for inverse distance over all of them: taken
// once from the tree, in its storage order, and read by every worker, so
// that each node's sums run in the same order whatever the thread count.
struct TAll_Points {
  TXYNodeArray nodes;
  std::vector<double> x, y, z;  // the same, as columns for the vector loop
};

// Hands rows to the workers a block at a time, as each asks: a worker with
// slow rows holds up no one, and the nodes of a block (adjacent in a grid
// column) share their cache lines with no other worker's. Near the end the
// blocks shrink to single rows: a block of a few hundred slow nodes dealt
// last would leave the other workers idle for as long as it takes.
class TRow_Dealer {
 public:
  static constexpr std::int32_t Row_Block = 8;
  TRow_Dealer(std::int32_t rows, std::int32_t workers)
      : m_rows(rows), m_tail(2 * Row_Block * std::max(workers, 1)) {}
  // Moves row on within the caller's block (row -1 and block_end 0 to
  // begin), else to the start of a new block; false when none is left.
  bool Next(std::int32_t& row, std::int32_t& block_end) {
    if (++row < block_end) return true;
    row = m_next.load(std::memory_order_relaxed);
    std::int32_t block;
    do {
      if (row >= m_rows) return false;
      block = m_rows - row > m_tail ? Row_Block : 1;
    } while (!m_next.compare_exchange_weak(row, row + block, std::memory_order_relaxed));
    block_end = std::min(row + block, m_rows);
    return true;
  }

 private:
  std::atomic<std::int32_t> m_next{0};
  const std::int32_t m_rows, m_tail;
};

// One inverse-distance worker. It searches qTree, or, when that is null,
// Buckets first and then its own search object over Shared.
class TGridThread {
 public:
  TGrd* grid = nullptr;
  TQTree* qTree = nullptr;
  const TNearest_Buckets* Buckets = nullptr;  // shared, read-only; may be null
  TShared_Point_Tree* Shared = nullptr;
  TRow_Dealer* Rows = nullptr;  // shared; null: rows row_start, row_start + row_incr, ...
  // Shared, read-only: when set, every node weighs all of these points and
  // no search is made.
  const TAll_Points* Every_Point = nullptr;
  std::int32_t row_start = 0;
  std::int32_t row_incr = 1;
  TCellProc CellProc = cpSimple;
  double Exponent = 2;
  std::int32_t NumPts = 1;
  double SearchRadius = 0;
  std::int32_t Total_Sectors = 4;
  std::int32_t Points_Per_Sector = 1;
  std::int32_t Thread = 0;
  std::int32_t row = 0;
  std::atomic<bool> Terminated{false};

  TGridThread(TGrd* AGrid, std::int32_t APoints_Per_Sector, std::int32_t ATotal_Sectors, double ASearchRadius,
              std::int32_t ANumPts, double AExponent, TCellProc ACellProc, std::int32_t ARow_Incr,
              std::int32_t ARow_Start, TQTree* ATree);
  // The worker's body; returns its completion value (1: every row done).
  int Execute();
  // Shows this worker's rows on the progress window; called on the waiting thread.
  void UpdateProgress();
  // Rows finished so far, readable from the waiting thread.
  std::int32_t Rows_Done() const { return rows_done.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::int32_t> rows_done{0};
  std::int32_t m_rows_done = 0;
  std::int32_t m_block_end = 0;
  std::unique_ptr<TQTree> m_own_tree;
};

// One kriging worker. It searches qTree, or, when that is null, Buckets
// first and then its own search object over Shared.
class TKrigThread {
 public:
  TGrd* grid = nullptr;
  TQTree* qTree = nullptr;
  const TNearest_Buckets* Buckets = nullptr;  // shared, read-only
  TShared_Point_Tree* Shared = nullptr;
  TRow_Dealer* Rows = nullptr;  // shared; null: rows row_start, row_start + row_incr, ...
  std::int32_t row_start = 0;
  std::int32_t row_incr = 1;
  std::int32_t neighbors = 1;
  std::int32_t row = 0;
  std::int32_t Thread = 0;
  const TGeoStat* GS = nullptr;
  TVariogram_Model VarioType = Exponential_With_Nugget;
  std::atomic<bool> Terminated{false};

  TKrigThread(TGrd* AGrid, TVariogram_Model AVarioType, const TGeoStat* AGS, std::int32_t ANeighbors,
              std::int32_t ARow_Incr, std::int32_t ARow_Start, TQTree* ATree);
  int Execute();
  void UpdateProgress();
  // Rows finished so far, readable from the waiting thread.
  std::int32_t Rows_Done() const { return rows_done.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::int32_t> rows_done{0};
  std::int32_t m_rows_done = 0;
  std::int32_t m_block_end = 0;
  std::unique_ptr<TQTree> m_own_tree;
};

// The grid's lattice must be set; the nodes are allocated here. The options
// give the neighbour count and sector radius of the search, the fault flag
// and the worker count.
bool inverse_distance(TGrd& grid, const TParticles& points, const std::string& output_file,
                      const TGridding_Options& options, double exponent);
bool krig_grid(TGrd& grid, const TParticles& points, const TGeoStat& geostat, const std::string& output_file,
               const TGridding_Options& options, std::int32_t neighbors, TVariogram_Model model_type);
