#pragma once

#include "maps/contour_options.h"

// The contour, colour-band and colour-legend options as the program
// variables give them now; each command whose engine contours reads them
// once. The contour options come with the writer that keeps confirmed
// intervals in their variables.
TContour_Options Read_Contour_Options();
TColor_Legend_Options Read_Color_Legend_Options();
// Writes confirmed intervals to CONTOURS and COLORFILL, as the menus show
// them.
void Keep_Confirmed_Contour_Intervals(const TContour_Intervals& intervals);

// For the engines that still take their contour options from the program
// variables: reads them, confirms the intervals and writes them back, so
// that those engines' own reads see them.
bool Confirm_Contour_Settings(bool active, double z_min, double z_max);
