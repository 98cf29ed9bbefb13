#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/gridding/geostat.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/search/qtree.h"

class TGrd;
struct TParticles;

// Inverse-distance and kriging gridding on worker threads: one quadtree over
// the points, one clone of it per worker, worker k computes the rows k,
// k + N, k + 2N, ... of the grid for N workers (the program's number of
// processors), reports each finished row to the progress window and stops
// after a row when the user cancels.
//
// A finished run saves the grid file (when one is named; with an empty
// name the grid stays in memory only) and returns true. A cancelled run
// writes no file and returns false: a grid half of zeros would look like a
// result to the commands that read it next. A worker that fails (kriging
// finding fewer neighbours than it needs) ends only itself; the others
// finish, the grid is saved with that worker's rows at 0.0, and the result is
// false.

// The requested worker count (SYS NUMBER_PROCESSORS), or the machine's
// core count when that is not positive.
std::int32_t Gridding_Processor_Count(std::int32_t requested);

enum TCellProc { cpSimple, cpSector };

// The sector table of one node lives on the worker's stack.
inline constexpr std::int32_t Max_Search_Sectors = 24;
inline constexpr std::int32_t Max_Points_Per_Sector = 25;

// The node computations; `found` is the worker's reusable neighbour buffer.
void simple_algorithm(TGrd& grid, std::int32_t x, std::int32_t y, double exponent, std::int32_t number_of_points,
                      TQTree& tree, TXYNodeArray& found);
void sector_algorithm(TGrd& grid, std::int32_t x, std::int32_t y, std::int32_t points_per_sector,
                      std::int32_t total_sectors, double search_radius, double exponent, TQTree& tree,
                      TXYNodeArray& found);
// Raises EOvError "Less points found (%d) then requested (%d)" when the tree
// holds fewer distinct positions than requested.
void krig_node(TGrd& grid, std::int32_t x, std::int32_t y, TVariogram_Model model_type, const TGeoStat& geostat,
               std::int32_t neighbors, TQTree& tree, TXYNodeArray& found, std::vector<TXyzDist>& neighbours);

// One inverse-distance worker.
class TGridThread {
 public:
  TGrd* grid = nullptr;
  TQTree* qTree = nullptr;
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
};

// One kriging worker.
class TKrigThread {
 public:
  TGrd* grid = nullptr;
  TQTree* qTree = nullptr;
  std::int32_t row_start = 0;
  std::int32_t row_incr = 1;
  std::int32_t neighbors = 1;
  std::int32_t row = 0;
  std::int32_t Thread = 0;
  const TGeoStat* GS = nullptr;
  TVariogram_Model VarioType = Exponential_With_Nugget;

  TKrigThread(TGrd* AGrid, TVariogram_Model AVarioType, const TGeoStat* AGS, std::int32_t ANeighbors,
              std::int32_t ARow_Incr, std::int32_t ARow_Start, TQTree* ATree);
  int Execute();
  void UpdateProgress();
  // Rows finished so far, readable from the waiting thread.
  std::int32_t Rows_Done() const { return rows_done.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::int32_t> rows_done{0};
  std::int32_t m_rows_done = 0;
};

// The grid's lattice must be set; the nodes are allocated here. The options
// give the neighbour count and sector radius of the search, the fault flag
// and the worker count.
bool inverse_distance(TGrd& grid, const TParticles& points, const std::string& output_file,
                      const TGridding_Options& options, double exponent);
bool krig_grid(TGrd& grid, const TParticles& points, const TGeoStat& geostat, const std::string& output_file,
               const TGridding_Options& options, std::int32_t neighbors, TVariogram_Model model_type);
