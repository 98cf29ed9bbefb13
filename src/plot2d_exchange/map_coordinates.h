#pragma once

#include <cstdint>
#include <string>

#include "coords/coordinate_converter.h"
#include "coords/projection_output.h"

class TCoordSys;
class TGPrime;

// The coordinate system of a plot as the converter takes it: XY and depth
// units, UTM datum and zone, State Plane zone, local origin.
TUnitz Unitz_Of(const TCoordSys& system);

// The output system of the 2D viewer's map-coordinate conversion (OV2D_PROJ,
// decimal degrees allowed).
using TMapProjectionTarget = TProjectionOutput;

// Converts every item of the plot from its coordinate system to the target
// and gives the plot the target's system; the extents are recomputed.
void Convert_Plot_Coordinates(TGPrime& plot, const TMapProjectionTarget& target);
