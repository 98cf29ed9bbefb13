#include "modeling/block/location_grids.h"

#include "core/zardoz.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"

bool Grid_Location_Surface(const std::string& Grid_Name, double x_min, double x_max, double x_spacing,
                           std::int32_t x_nodes, double y_min, double y_max, double y_spacing, std::int32_t y_nodes,
                           bool Collars, const TGridding_Options& Gridding) {
  TParticles particles;
  particles.Initialize(XYZ_Particles);
  // A surface that limits a model from above or below needs no more than
  // one borehole: demanding three would leave a small project's models
  // unlimited, filled above its ground.
  if (!Modeling_Services().Extract_Location_Particles(Collars ? 0 : 1, "", 1, particles)) return false;
  // The location surfaces are plain inverse distance squared, whatever
  // the user's gridding method and exponent.
  TGridding_Options options = Gridding;
  options.METHOD = gmInverse_Distance;
  options.INVERSE_EXPONENT = 2;
  options.DECLUSTER = false;
  options.Z_EQUALS_COLOR = false;
  blok_type lattice{x_min, x_max, x_spacing, x_nodes, y_min, y_max, y_spacing, y_nodes};
  // The solid's lattice stays the current one for what the modeller does next.
  Grid_Dimensions = lattice;
  const bool result = Grid_Particles_To_File(particles, options, lattice, false, Grid_Name);
  if (!result) Zardoz_Error("Unable to create the grid: " + Grid_Name);
  return result;
}

bool Grid_Borehole_Locations(const std::string& Field_Name, const std::string& Grid_Name,
                             const TGridding_Options& Gridding) {
  TParticles particles;
  particles.Initialize(XYZ_Particles);
  if (!Modeling_Services().Extract_Location_Particles(Field_Name.empty() ? 0 : 2, Field_Name, 3, particles))
    return false;
  TGridding_Options options = Gridding;
  options.Z_EQUALS_COLOR = false;
  blok_type lattice = Grid_Dimensions;
  return Grid_Particles_To_File(particles, options, lattice, true, Grid_Name);
}
