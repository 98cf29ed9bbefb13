#pragma once

// The stereonet plot position of a pole or line (azimuth and dip in
// radians) on the 1000 by 1000 plot. The projection belongs to the map
// subsystem, which installs it at start-up.
using TStereonet_Projection = void (*)(bool equal_area, double& x, double& y, double azimuth, double dip);

// nullptr removes the projection.
void Set_Stereonet_Projection(TStereonet_Projection projection);
// Raises EOvError saying that the projection is not available yet while
// none is installed.
void Stereonet_Plot_Position(bool equal_area, double& x, double& y, double azimuth, double dip);
