#pragma once

#include <memory>
#include <string>

#include "core/records.h"
#include "maps/map_layer_options.h"
#include "scene3d_output/writer/s3d_colorfill.h"

class S2D_Object;
namespace pugi {
class xml_node;
}

// What the diagram engines use of the map and 3D-scene subsystems. Those
// subsystems install their providers at start-up; until then each call says
// plainly that the service is not available yet.

// Draws the project's faults on section panels (map subsystem).
class TSection_Fault_Plotter {
 public:
  virtual ~TSection_Fault_Plotter() = default;
  // Takes the section fault options and opens the fault table; true when
  // faults can be drawn (a missing table is reported by the plotter).
  virtual bool Initialize(S2D_Object& document, const TSection_Fault_Options& options) = 0;
  // Marks the faults that cross the segment as verticals on the panel.
  virtual void Plot_Verticals(double x1_global, double y1_global, double x2_global, double y2_global,
                              double x_min_local, double x_max_local) = 0;
};
using TFault_Plotter_Maker = std::unique_ptr<TSection_Fault_Plotter> (*)();
void Set_Fault_Plotter_Maker(TFault_Plotter_Maker maker);
// A new plotter, or none after a progress line saying that section faults
// are not available yet.
std::unique_ptr<TSection_Fault_Plotter> Make_Fault_Plotter();
