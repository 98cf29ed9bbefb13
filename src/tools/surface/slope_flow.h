#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "plot2d/map_border_settings.h"

class S2D_Object;
class s3d_object;
class TGrd;
class TSuperGrid;

// Surface drainage over a grid: closed depressions filled, steepest-descent
// paths traced, their upstream node counts gridded and the paths turned into
// line segments with elevation, discharge and gradient; and the slope of a
// surface drawn as arrows or strike-and-dip symbols.
//
// The eight neighbours of node (x, y) are always visited in this order,
// and the order numbers are the direction codes of the flow:
//   1 (x-1, y-1)  2 (x-1, y)  3 (x-1, y+1)  4 (x, y+1)
//   5 (x+1, y+1)  6 (x+1, y)  7 (x+1, y-1)  8 (x, y-1)
// Grid nodes are visited column by column (x outer) and, in a column, from
// the south (y inner).

inline constexpr std::int32_t Neighbour_DX[9] = {0, -1, -1, -1, 0, 1, 1, 1, 0};
inline constexpr std::int32_t Neighbour_DY[9] = {0, -1, 0, 1, 1, 1, 0, -1, -1};

// Fills the closed depressions of the surface in place, so that from every
// node a strictly descending walk leads to the border or to a null node.
// Border and null nodes keep their values and are where water leaves the
// surface; a node inside a depression, or on a flat, is raised to its spill
// level plus the least step a double can take above the node it drains to
// (so flats drain too, and the surface changes by no more than that).
// Reports progress and stops on Cancel (EZardozAbort). Returns how many
// nodes were raised.
std::int64_t Fill_Surface_Sinks(TGrd& grid);

// The steepest-descent code (1 to 8, or 0 when no neighbour lies strictly
// lower) of every node, at index x * Y_Nodes + y. Null neighbours are never
// taken; the drop is the plain difference of values (a diagonal step is not
// scaled by its length) and the first of equal drops wins.
std::vector<std::uint8_t> Flow_Directions(const TGrd& surface);

// Per node, how many nodes' descent paths pass through it (itself
// included), and -1 where no path comes. Paths start at every interior node
// that has a descent code and run down to a node without one, along the
// border too.
std::vector<double> Discharge_Counts(const TGrd& surface, const std::vector<std::uint8_t>& directions);

struct TDrainageOptions {
  bool smooth = false;
  std::int32_t smoothing_factor = 0;
  bool gradient_filter = false;
  double min_gradient = 0, max_gradient = 0;
  bool negative_gradients = false;
  bool min_discharge_filter = false;
  double min_discharge = 0;
  // 2: min_discharge is an area, divided into node counts by the cell area.
  std::int32_t discharge_units = 0;
  bool isolate_watershed = false;
  // The outlet is the node of the largest discharge, else the node nearest
  // to (watershed_x, watershed_y).
  bool autoshed = false;
  double watershed_x = 0, watershed_y = 0;
  // Segments are kept only where the filter grid's nodes nearest to both
  // ends equal the unit's G value; the grid is the caller's.
  bool strat_filter = false;
  const TGrd* strat_filter_grid = nullptr;
  double strat_filter_g = 0;
};

// p1 upstream, p2 downstream; the discharge at p1 (an upstream node count);
// the inclination in degrees, downhill positive unless negative gradients
// were asked for.
struct TDrainageSegment {
  xyz_type p1, p2;
  double discharge = 0;
  double gradient = 0;
};

// Flow options of the drainage outputs, read by their commands.
struct TFlowOptions {
  std::string input_file;
  bool fill_sinks = false;
  TDrainageOptions drainage;
};

struct TFlowMapOptions {
  TColor line_color = 0;
  std::int32_t thickness_type = 0;  // 1: by discharge between min and max
  std::int32_t line_thickness = 1, min_thickness = 1, max_thickness = 1;
  std::optional<TMapBorderSettings> border;  // drawn when set
};

struct TDrainageDiagramOptions {
  TColor color = 0;
  std::int32_t radius_type = 0;  // 1: by discharge between min and max
  double radius = 1, min_radius = 1, max_radius = 1;
};

struct TFlowTableOptions {
  std::int32_t xy_decimals = 2, z_decimals = 2, gradient_decimals = 2, area_decimals = 0;
};

struct TArrowMapOptions {
  bool uphill = false;
  double minimum_dip = 0, maximum_dip = 90;
  bool fixed_length_arrows = false;
  bool fixed_colors = false;
  TColor line_color = 0;
  std::int32_t line_thickness = 1;
};

struct TStrikeDipGridOptions {
  bool fixed_colors = false;
  TColor line_color = 0;
  std::int32_t line_thickness = 1;
};

// How the slope of a surface is worked out for the arrow and strike/dip maps.
struct TSlopeAspectOptions {
  std::string input_file;
  bool normalize = false, auto_normalize = false;
  double normalize_z_min = 0, normalize_z_max = 0;
};

// The slope and flow executor: one per command run. The methods that draw
// leave their plot in s2d or their scene in s3d for the caller.
class slopemap_object {
 public:
  slopemap_object();
  ~slopemap_object();

  std::unique_ptr<S2D_Object> s2d;
  std::unique_ptr<s3d_object> s3d;

  // Loads the input grid, fills its sinks and saves the result under the
  // output name. False, writing nothing, when the input does not load.
  bool remove_sinks(const std::string& input_name, const std::string& output_name);

  // Traces the descent paths of the surface (its sinks first filled when
  // asked; the fill stays in memory). False when the grid does not load.
  bool create_flowpaths(const std::string& surface_name, bool fill_sinks);
  // The discharge grid of the traced paths on the surface's lattice, saved
  // under the output name and then smoothed there when asked.
  bool create_discharge_grid(const std::string& output_name, bool smooth_grid, std::int32_t smoothing_passes,
                             std::int32_t smoothing_filter_size);
  // The segments of the traced paths, elevations from the unfilled surface.
  bool create_drainage_net(const TDrainageOptions& options);
  const std::vector<TDrainageSegment>& Segments() const { return m_segments; }

  // The outputs; each first runs the preparation (paths, discharge,
  // segments) with the flow options. False when the surface does not load.
  bool flow_map(const TFlowOptions& flow, const TFlowMapOptions& options);
  bool flow_diagram(const TFlowOptions& flow, const TDrainageDiagramOptions& options);
  bool flow_table(const TFlowOptions& flow, TSuperGrid& DataGrid, const TFlowTableOptions& options);
  // The discharge grid of the unfilled surface under output_name.
  bool Upgradient_Area(const std::string& input_file, const std::string& output_name, bool smooth,
                       std::int32_t iterations, std::int32_t filter_size);

  bool arrow_map(const TSlopeAspectOptions& slope, const TArrowMapOptions& options);
  bool sd_map(const TSlopeAspectOptions& slope, const TStrikeDipGridOptions& options);

 private:
  bool prepare(const TFlowOptions& flow);
  bool create_slope_and_aspect_grids(const TSlopeAspectOptions& slope);
  void discard_slope_and_aspect_grids();

  std::unique_ptr<TGrd> m_surface;  // as loaded (unfilled)
  std::vector<std::uint8_t> m_directions;
  std::vector<double> m_discharge;
  std::vector<TDrainageSegment> m_segments;

  std::string slope_name, aspect_name;
  std::unique_ptr<TGrd> slope_grid, aspect_grid;
  double min_slope = 0, max_slope = 0, slope_range = 0;
};
