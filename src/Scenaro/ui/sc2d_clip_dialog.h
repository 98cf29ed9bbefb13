#pragma once

#include "core/records.h"

// Whether an edited clipping rectangle overlaps the original one (by any
// amount); only then can a clip leave anything.
bool Clip_Rectangle_Overlaps(const Rectangle_Type& original, const Rectangle_Type& edited);

// The "Clip ORV Graphics" dialog on the four edges. True and the edited
// values when the user confirms a rectangle that overlaps the given one;
// a rectangle that does not is refused with a warning and the dialog stays.
bool Clip_Rectangle_Dialog(double& xmin, double& ymin, double& xmax, double& ymax);
