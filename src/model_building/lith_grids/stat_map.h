#pragma once

#include <memory>
#include <string>

#include "maps/ultra_map_options.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/points/particles.h"
#include "scene3d_output/writer/s3d_object.h"

class S2D_Object;

// The track and per-borehole statistic of a statistics map (0 every sample,
// 1 lowest, 2 highest, 3 sum, 4 average), the kind's G filter, the grid it
// is gridded into and how; for the 3D surface its colours and form.
struct TStat_Map_Options {
  std::int32_t track = 0;
  std::int32_t conversion = 0;
  TG_Filter filter;
  std::string grid_name;
  TGridding_Options gridding;
  s3d_colour_args colours;
  bool flat_surface = false;
  double flat_surface_elevation = 0;
  // The surface's fault segments and skirt (GRIDMAP PLOT_3D_FAULTS, SKIRT).
  s3d_surface_parts surface_parts;
};

// One statistic per enabled borehole of an I-, P- or T-data track (every
// sample, lowest, highest, sum or average) reduced to a point at the
// borehole, gridded and mapped or shown as a 3D surface.
class TStatMap {
 public:
  // map_options: how the plan-view map is composed.
  TStatMap(const TStat_Map_Options& options, const TUltra_Map_Options& map_options);
  ~TStatMap();
  TStatMap(const TStatMap&) = delete;
  TStatMap& operator=(const TStatMap&) = delete;

  TParticles XYZ;
  std::unique_ptr<S2D_Object> S2D;
  std::unique_ptr<s3d_object> S3D;
  std::string Track_Title;
  std::string Grid_Name;
  TStat_Map_Options Options;
  TUltra_Map_Options Map_Options;

  // Extracts the points of the data kind (I-, P- or T-data; any other kind
  // is refused before anything is read) and grids them into Grid_Name.
  bool Create_Grid(TParticle_Type Data_Type);
  // The grid, then the plan-view map of it.
  bool create_2d_diagram(TParticle_Type Data_Type);
  // The grid, then a scene holding it as one coloured surface named after
  // the statistic, coloured over the range of the grid as written.
  bool create_3d_diagram(TParticle_Type Data_Type);
};
