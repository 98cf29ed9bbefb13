/*
 * Keeps one function pointer that Set_Stereonet_Projection replaces and Stereonet_Plot_Position
 * calls through, and registers a service slot whose test tells whether the pointer is set.
 */
#include "modeling/extraction/stereonet_projection.h"

#include "platform/errors/ov_error.h"
#include "core/service_slots.h"

namespace {
TStereonet_Projection installed = nullptr;
// The test reads the pointer each time it is called, so it follows later installs and removals.
[[maybe_unused]] const bool stereonet_projection_slot = Register_Service_Slot(
    {"Stereonet_Projection", true, [] { return installed != nullptr; }, {}});
}

void Set_Stereonet_Projection(TStereonet_Projection projection) { installed = projection; }

void Stereonet_Plot_Position(bool equal_area, double& x, double& y, double azimuth, double dip) {
  if (!installed) throw EOvError("The stereonet projection of the map subsystem is not available yet.");
  installed(equal_area, x, y, azimuth, dip);
}
