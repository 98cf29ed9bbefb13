#pragma once

#include "coords/units.h"

class TSuperGrid;

// Converts (x, y) from one coordinate kind to another with the sheet's own
// projection settings (local origin, zones, datum): within one system only
// the length unit changes; between systems the coordinate converter works.
// True without a change when the kinds are equal or either is undefined;
// false when the converter cannot place the point.
bool Convert_Sheet_XY(const TSuperGrid& sheet, TOV_Units from, TOV_Units to, double& x, double& y);
