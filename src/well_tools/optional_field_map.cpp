/*
 * Grids one field of the borehole locations and, only if that succeeds, has the map composer draw
 * the resulting grid with the boreholes into a new document.
 */
#include "well_tools/optional_field_map.h"

#include <utility>

#include "maps/ultra_map.h"
#include "modeling/block/location_grids.h"
#include "plot2d/s2d_object.h"

TOptional_Field_Map::TOptional_Field_Map(std::string field_name, std::string grid_name,
                                         const TGridding_Options& gridding, const TUltra_Map_Options& map_options)
    : Field_Name(std::move(field_name)),
      Grid_Name(std::move(grid_name)),
      m_gridding(gridding),
      m_map_options(map_options) {}

TOptional_Field_Map::~TOptional_Field_Map() = default;

bool TOptional_Field_Map::Process() {
  if (!Grid_Borehole_Locations(Field_Name, Grid_Name, m_gridding)) return false;
  auto document = std::make_unique<S2D_Object>(scMap, true, "");
  TUltraMap map(document.get(), m_map_options);
  map.include_background_image = m_map_options.plot_background;
  map.include_grid_map = true;
  map.grid_name = Grid_Name;
  map.include_borehole_locations = true;
  map.Process(Field_Name + " Map");
  // The composer was given only a raw pointer, so ownership moves here once it has finished; a
  // failed gridding leaves S2D as it was.
  S2D = std::move(document);
  return true;
}
