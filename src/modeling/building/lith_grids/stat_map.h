#pragma once

#include <memory>
#include <string>

#include "maps/ultra_map_options.h"
#include "modeling/points/particles.h"

class S2D_Object;
class s3d_object;

// One statistic per enabled borehole of an I-, P- or T-data track (every
// sample, lowest, highest, sum or average) reduced to a point at the
// borehole, gridded and mapped or shown as a 3D surface.
class TStatMap {
 public:
  // map_options: how the plan-view map is composed.
  explicit TStatMap(const TUltra_Map_Options& map_options);
  ~TStatMap();
  TStatMap(const TStatMap&) = delete;
  TStatMap& operator=(const TStatMap&) = delete;

  TParticles XYZ;
  std::unique_ptr<S2D_Object> S2D;
  std::unique_ptr<s3d_object> S3D;
  std::string Track_Title;
  std::string Grid_Name;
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
