#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "maps/grid_map.h"
#include "modeling/gridding/gridding_dispatcher.h"

class S2D_Object;
class TSuperGrid;
class s3d_object;

// One attribute filter of the grid reserves: where the gridded attribute
// lies outside minimum .. maximum, the thickness goes.
struct TReserve_Attribute_Filter {
  bool active = false;
  std::int32_t column = 0;
  double minimum = 0, maximum = 0;
};

// Everything a grid-reserves run is told, read by its command once.
struct TGrid_Reserves_Options {
  std::string Report_File_Name;
  std::int32_t x_column = 0, y_column = 0, thickness_column = 0;
  bool thickness_filter = false;
  double min_thickness = 0;
  bool stripping_filter = false;
  std::int32_t overburden_column = 0;
  double stripping_ratio = 0;
  // Filters A to E, in that order.
  std::array<TReserve_Attribute_Filter, 5> filters{};
  bool polygon_clipping = false;
  std::string polygon_name;
  // Asked when the polygon is not in the project (the window's Continue or
  // Halt box): true goes on without the clip. Without it the run stops.
  std::function<bool(const std::string& warning)> Go_On_Without_Polygon;
  bool distance_filter = false;
  double distance_cutoff = 0;
  std::string grid_name;
  bool create_report = false, verbose_report = false, distance_qual = false;
  double proven_distance = 0, probable_distance = 0, inferred_distance = 0;
  std::int32_t decimals = 2;
  std::string length_units, mass_units;
  bool density_conversion = false;
  double density_factor = 0;
  // The gridding of the thickness and of every attribute (method,
  // declustering, post-processing), and the lattice the thickness grid
  // starts from; the automatic dimensions then fit it to the samples.
  TGridding_Options Gridding;
  blok_type Lattice{};
  std::int32_t Threads = 1;
  // The resource map (2D) and surface (3D).
  bool make_2d = false, make_3d = false;
  TGrid_Map_Options Map;
};

// 2D reserves of a seam from datasheet samples of its thickness: the
// thickness is gridded, filters remove it where the samples fail
// (thickness, stripping ratio, attributes, polygon, distance), what remains
// is classed by distance from the samples and optionally turned into mass,
// into a text report, a resource map and a resource surface. The thickness
// grid is rewritten by every step and ends holding the reserves.
class TGrid_Reserves {
 public:
  TGrid_Reserves(TGrid_Reserves_Options options, TSuperGrid* data_grid);
  ~TGrid_Reserves();
  TGrid_Reserves(const TGrid_Reserves&) = delete;
  TGrid_Reserves& operator=(const TGrid_Reserves&) = delete;

  // True when the reserves were gridded and mapped. The report, when asked
  // for, is written on every path, with what was done.
  bool Process();

  const TGrid_Reserves_Options& Options() const { return m_options; }
  std::unique_ptr<S2D_Object> S2D;
  std::unique_ptr<s3d_object> S3D;

 private:
  TGrid_Reserves_Options m_options;
  TSuperGrid* m_data_grid;
  std::array<std::string, 5> m_filter_names;
  std::string m_rgr1, m_rgr2, m_rgr3, m_rgr4;
  blok_type m_lattice{};
  std::vector<std::string> m_lines;

  bool run();
  bool extract(std::int32_t z_column, TParticles& points) const;
  bool grid_on_lattice(TParticles points, const std::string& file);
  bool distance_grid();
  std::string volume_text(double volume) const;
  void parameter(const std::string& label, double value, bool with_units);
  void verbose_sections(const TParticles& points);
  void statistics_section(const std::string& caption);
  bool polygon_clip();
  bool make_map();
};
