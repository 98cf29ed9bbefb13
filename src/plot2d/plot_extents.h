#pragma once

#include "core/records.h"

class TGPrime;

// The extents a plot's header records, with its width, height and diagonal
// (0 for a single point).
void Get_Plot_Extents_And_Size(TGPrime& document, Rectangle_Type& rectangle, double& width, double& diagonal,
                               double& height);

// The same extents moved out on every side by margin times the width (left
// and right) and the height (bottom and top); width, height and diagonal are
// those of the enlarged rectangle.
void Fit_Plot_Extents_With_Margin(TGPrime& document, Rectangle_Type& rectangle, double& width, double margin,
                                  double& diagonal, double& height);
