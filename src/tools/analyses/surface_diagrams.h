#pragma once

#include <memory>
#include <string>

#include "core/command_type.h"
#include "model_building/diagram_engine/e2_object.h"
#include "model_building/plan_engines/discrete_class_map.h"

class S2D_Object;
class TSolid;

// What a surface diagram command reads beyond the diagram options.
struct TSurface_Diagram_Options {
  std::string surface_grid;  // <SECTION> SURFACE_GRID: the ground surface
  std::string grid_name;     // <SECTION> GRID_NAME: the output grid
  // VOXEL_ADJUST HEIGHT_ADJUST: 0 looks half a level below the surface, 1 at
  // it, anything else half a level above.
  std::int32_t height_adjust = 1;
  bool new_lith_model = false;        // LITHOMOD CREATE_NEW_MODEL
  bool interpolate_surfaces = false;  // STRATMOD INTERPOLATE_SURFACES
  bool all_strata_types = false;      // STRATMOD ALL_STRATA_TYPES
  TDiscrete_Map_Options discrete_map;
};

// The values of a block model where the model meets a ground surface: for
// each node of the surface grid the voxel at the surface's elevation goes
// into an output grid, which is drawn as a map; lithology and stratigraphy
// models are drawn as discrete class maps. The surface grid is expected to
// share the model's XY lattice.
class TMake_Surface_Diagram_Object : public e2_object {
 public:
  using e2_object::e2_object;
  ~TMake_Surface_Diagram_Object() override;

  TSurface_Diagram_Options Surface;
  std::unique_ptr<S2D_Object> S2D;

  // True when S2D holds the map; freed on failure (a model that cannot be
  // built, a surface grid that cannot be loaded, a map that cannot be
  // drawn, a cancel). Any other command gives false.
  bool Process(TOvCommandType command);
  // The value-model path: the voxel at the surface of each node.
  bool Simple_Surface(TSolid& model, const std::string& title, const std::string& grid_name,
                      const std::string& surface_grid_name);

  // The map's title word of a surface command ("Color", "Lithology", ...);
  // empty for any other command.
  static std::string Surface_Title(TOvCommandType command);
  // The option section of a surface command; empty for any other command.
  static std::string Surface_Section(TOvCommandType command);

 private:
  bool Lithology_Surface();
  bool Stratigraphy_Surface();
  void Borehole_Locations();
};
