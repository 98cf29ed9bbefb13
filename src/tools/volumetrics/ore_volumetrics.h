#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maps/grid_map.h"
#include "maps/ultra_map_options.h"
#include "modeling/points/particles.h"

class S2D_Object;
class s3d_object;

// Everything an ore-volumetrics run is told, read by its command once.
struct TOre_Volumetrics_Options {
  // The grade model, the interval track whose samples it was built from
  // (I-data or T-data) and their value filter.
  std::string initial_model;
  TParticle_Type Particle_Type = IData_Particles;
  std::int32_t track = 0;
  TG_Filter G_Filter;
  std::string Report_Name, Grid_Stat_Name;
  // The files the run writes: the ore model (1 ore, 0 waste), rewritten by
  // every rule, and the grid of ore thickness (or mass) per column.
  std::string surface_grid, boolean_model, grid_model;
  double min_grade = 0, max_grade = 0;
  bool interburden_filter = false;
  double max_interbed_thickness = 0;
  bool zone_thickness_filter = false;
  double min_zone_thickness = 0;
  bool total_ore_filter = false;
  double total_ore_filter_min = 0;
  bool overburden_filter = false;
  double max_stripping_ratio = 0;
  std::int32_t overburden_filter_type = 1;
  bool polygon_clipping = false;
  std::string polygon_name;
  // Asked when the polygon is not in the project (the window's Continue or
  // Halt box): true goes on without the clip. Without it the run stops.
  std::function<bool(const std::string& warning)> Go_On_Without_Polygon;
  bool distance_filter = false;
  double distance_cutoff = 0;
  bool create_report = false, verbose_report = false, distance_qual = false;
  double proven_distance = 0, probable_distance = 0, inferred_distance = 0;
  std::int32_t decimals = 2;
  std::string length_units, mass_units;
  bool density_conversion = false;
  double density_factor = 0;
  bool create_block_diagram = false;
  // The block diagram's voxels, iso-mesh (when on) or iso-surface, and the
  // interval of its colour scheme.
  std::int32_t voxel_style = 0;
  std::optional<s3d_isomesh_options> iso_mesh;
  bool iso_surface = false;
  s3d_scheme_intervals scheme_intervals;
  // The resource map and the grid's statistics report.
  bool make_map = false, grid_report = false, directional_analyses = false;
  TGrid_Map_Options Map;
  TUltra_Map_Options Composer;
};

// Ore reserves of a grade block model: the grade window turns it into an
// ore model, mining rules and clips change it column by column, each
// column's ore becomes a grid node of thickness (or mass), and the ore is
// classed by its distance from the samples, into a text report, a resource
// map and a block diagram.
class TVolumetrics {
 public:
  explicit TVolumetrics(TOre_Volumetrics_Options options);
  ~TVolumetrics();
  TVolumetrics(const TVolumetrics&) = delete;
  TVolumetrics& operator=(const TVolumetrics&) = delete;

  // True when the ore model, the grid and the outputs were made. What a
  // step could not do it has said; a rule that fails leaves the ore model
  // as it was and the run goes on.
  bool Process();

  const TOre_Volumetrics_Options& Options() const { return m_options; }
  // The resource map and block diagram, when made; the caller takes them.
  std::unique_ptr<S2D_Object> S2D;
  std::unique_ptr<s3d_object> S3D;

 private:
  TOre_Volumetrics_Options m_options;
  TParticles m_points;
  std::vector<std::string> m_lines;

  std::string volume_text(double volume) const;
  void model_dimensions();
  void statistics_section(const std::string& model_file, const std::string& caption, bool show_volume);
  void distance_section();
  bool polygon_clip();
  void make_map();
  void make_block_diagram();
};
