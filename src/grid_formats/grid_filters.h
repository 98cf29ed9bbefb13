#pragma once

#include <cstdint>
#include <string>

class TGrd;

// Grid A held to a limiting grid B node by node: a low pass cuts the nodes
// of A above B, a high pass those below it (strict comparisons; equal nodes
// stay). What a cut node becomes is the truncation type: 1 the node of B, 2
// null (-1E27), 3 the user's value; any other type leaves it. A node of A
// where B is null (or where B has no node) becomes -9.99999E26, which counts
// as null; a null node of A stays as it is.
struct TGridLimitFilterOptions {
  bool low_pass = true;
  std::int32_t truncation_type = 1;
  double user_defined_z_value = 0;
};

class grid_limit_filter_object {
 public:
  std::string grid_a_name, grid_b_name, grid_c_name;
  TGridLimitFilterOptions options;
  // The nodes cut by the last process.
  std::int64_t nodes_truncated = 0;

  // False when grid A or B cannot be loaded (the loader says why), when the
  // two do not place their nodes alike (another origin or spacing), or when
  // grid C cannot be saved; nothing is written then.
  bool process();
};

// Whether B's node (x, y) lies where A's does: same origin and spacing. B
// may have fewer or more nodes; A's nodes beyond B count as under a null.
bool Limit_Grids_Aligned(const TGrd& a, const TGrd& b);
// The filter on grids in memory; returns the nodes cut. The range of A is
// renewed from its defined nodes.
std::int64_t Limit_Filter_Grid(TGrd& a, const TGrd& b, const TGridLimitFilterOptions& options);

// Mass per cell from a thickness-like grid: every defined node times the
// cell area and the density factor.
class grid_density_object {
 public:
  std::string input_file, output_file;
  double conversion_factor = 0;

  // False when the input cannot be loaded or the output not saved.
  bool process();
};
