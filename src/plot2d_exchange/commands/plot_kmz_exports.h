#pragma once

#include <string>

#include "core/records.h"

class TGPrime;

// The Google Earth packages of a 2D plot: a map as a picture on the ground or
// floating above it (GE ALTITUDE_MODE2, ALTITUDE, TRANSPARENT), a section or
// profile as an upright picture panel standing along its traverse (S2DGRM
// V_EXAG, V_OFFSET, TRANSPARENT, END_POINTS and POINT_X1 ... POINT_Y2), and a
// chart placed on a point or a rectangle or stood between two points (the
// S2DGRM placement options). The 2D viewer runs them on what it shows; its
// option commands run them from a script on the plot file they name.
// Each writes a Globrix_NNN.kmz of its own in the project folder.

// How the plot is pictured: the plot rectangle shown, the drawing scales
// in plot units per inch, the vertical exaggeration, and the size of the
// picture on screen in pixels at pixels_per_inch (a map placed from
// projected coordinates keeps that size once its copy is in degrees).
struct TPlotPictureView {
  Rectangle_Type Shown{};
  double X_Scale = 1, Y_Scale = 1;
  double Exaggeration = 1;
  int Width_Pixels = 0, Height_Pixels = 0;
  double Pixels_Per_Inch = 96;
};

// The view of a script, which has no screen: the plot's extents fitted onto
// a page of 8 by 10.5 inches at the exaggeration (the y scale divided by
// it), on a screen of 96 pixels per inch. The document's header is
// recomputed from its items first.
TPlotPictureView Script_Plot_Picture_View(TGPrime& plot, double exaggeration);

// Why the plot cannot be placed as a map (empty, not a map, or a map without
// a projection); empty when it can.
std::string Plot_KMZ_Map_Refusal(TGPrime& plot);

// Each returns the package written; empty after the reason was reported.
// The plot itself is not changed: a map in projected coordinates goes to
// degrees on a copy.
std::string Export_Plot_KMZ_Map(TGPrime& plot, const TPlotPictureView& view);
std::string Export_Plot_KMZ_Section(TGPrime& plot, const TPlotPictureView& view);
std::string Export_Plot_KMZ_Chart(TGPrime& plot, const TPlotPictureView& view, bool upright);
