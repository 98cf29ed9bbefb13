#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "modeling/grid/grd.h"
#include "modeling/grid/grid_dimensions.h"

class TSuperGrid;

// The nodes of several grids as one set of points, for nearest-node
// queries. Unlike the point quadtree, which averages values that share a
// position, every node stays a point of its own: two grids meeting at one
// place keep both nodes (the earlier one first on equal distance), so a null
// node is never mixed into its neighbour's value.
class TMosaic_Nodes {
 public:
  // The points (x, y, value) in the order they were read; the arrays must
  // outlive the object.
  TMosaic_Nodes(std::span<const double> x, std::span<const double> y, std::span<const double> z);

  // Of the k points nearest to (x, y), nearest first and on equal distance
  // the earlier one first, the value of the first that is not null; null
  // when none of them is. `scratch` is reused from call to call.
  double Nearest_Defined(double x, double y, std::int32_t k, std::vector<std::pair<double, std::uint32_t>>& scratch) const;

 private:
  std::span<const double> m_x, m_y, m_z;
  double m_x_min = 0, m_y_min = 0, m_cell = 1;
  std::int32_t m_columns = 1, m_rows = 1;
  // Point indexes bucket by bucket (row-major buckets), in reading order
  // within a bucket.
  std::vector<std::uint32_t> m_start, m_points;
};

// Fills every node of `output` (its lattice set) with the value of the
// nearest defined node among the k nearest input nodes; columns are shared
// out among up to `threads` threads. Raises EZardozAbort on cancel.
void Mosaic_Nodes_Into_Grid(const TMosaic_Nodes& nodes, std::int32_t k, TGrd& output, std::int32_t threads);

// Merges the grid files listed in the datasheet's input column (one a row;
// a bare name lies in the project folder) into one grid saved as
// output_file, its lattice chosen from the extent of all input nodes as
// grid_size says (or in the Grid Dimensions dialog). False
// when a listed grid cannot be loaded, the dimensions are declined or the
// output cannot be saved; nothing is written then.
bool Grid_Mosaic(TSuperGrid& sheet, std::int32_t input_column, const std::string& output_file,
                 const TGrid_Size_Options& grid_size, std::int32_t threads = 1);
