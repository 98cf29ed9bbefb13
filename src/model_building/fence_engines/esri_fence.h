#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/command_type.h"
#include "model_building/diagram_engine/e2_object.h"
#include "model_building/fence_engines/fence_options.h"

// Writes the stratigraphy along the project's fence panels (the Fence
// table) as a shapefile of 3D polygons for GIS programs:
// - strat_efence_command: per unit and panel, a ring that follows the unit's
//   top grid along the panel and returns along its base grid;
// - strat_exfence_command: per panel and unit, the four-corner polygon that
//   joins the unit's contacts in the boreholes nearest the panel's ends.
// The shapefile is the only output. Process is false when the run stopped
// before the shapefile was complete (the reason is in the progress log).
class TESRI_Object : public e2_object {
 public:
  TESRI_Object(const TGridding_Options& gridding, const TBlock_Modeling_Options& block_modeling,
               const TDiagram_Options& options, const TESRI_Fence_Options& fence);
  TOvCommandType Command = undefined_command;
  // As the command read them.
  TESRI_Fence_Options Fence;
  bool Process();

 private:
  bool grid_polygons(bool Model_All_StrataTypes);
  bool contact_polygons();
};
