#include "modeling/block/location_grids.h"

#include "core/program_variables.h"
#include "core/zardoz.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"

bool Grid_Location_Surface(const std::string& Grid_Name, double x_min, double x_max, double x_spacing,
                           std::int32_t x_nodes, double y_min, double y_max, double y_spacing, std::int32_t y_nodes,
                           bool Collars) {
  TParticles particles;
  particles.Initialize(XYZ_Particles);
  if (!Modeling_Services().Extract_Location_Particles(Collars ? 0 : 1, "", 3, particles)) return false;
  Grid_Dimensions = blok_type{x_min, x_max, x_spacing, x_nodes, y_min, y_max, y_spacing, y_nodes};
  const double exponent = GetVarFloat("GRIDDING", "INVERSE_EXPONENT", 0);
  SetVarFloat("GRIDDING", "INVERSE_EXPONENT", 2);
  bool result = false;
  try {
    result = Grid_Particles(particles, false, 0, 0, false, false, false, 2, Grid_Name);
  } catch (...) {
    SetVarFloat("GRIDDING", "INVERSE_EXPONENT", exponent);
    throw;
  }
  SetVarFloat("GRIDDING", "INVERSE_EXPONENT", exponent);
  if (!result) Zardoz_Error("Unable to create the grid: " + Grid_Name);
  return result;
}

bool Grid_Borehole_Locations(const std::string& Field_Name, const std::string& Grid_Name) {
  TParticles particles;
  particles.Initialize(XYZ_Particles);
  if (!Modeling_Services().Extract_Location_Particles(Field_Name.empty() ? 0 : 2, Field_Name, 3, particles))
    return false;
  return Grid_Particles(particles, GetVarBool("DECLUSTER_XYZ", "ACTIVE", false),
                        GetVarInt("DECLUSTER_XYZ", "METHOD", 0), GetVarInt("DECLUSTER_XYZ", "RESOLUTION", 0),
                        GetVarBool("DECLUSTER_XYZ", "REPORT", false), true, false, GetVarInt("GRIDDING", "METHOD", 0),
                        Grid_Name);
}
