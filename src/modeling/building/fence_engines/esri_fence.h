#pragma once

#include <cstdint>

#include "commands/command_type.h"
#include "modeling/building/diagram_engine/e2_object.h"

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
  using e2_object::e2_object;
  TOvCommandType Command = undefined_command;
  bool Process(bool Model_All_StrataTypes);

 private:
  bool grid_polygons(bool Model_All_StrataTypes);
  bool contact_polygons();
};
