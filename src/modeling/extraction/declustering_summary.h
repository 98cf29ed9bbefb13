#pragma once

#include <cstdint>
#include <string>

#include "coords/units.h"
#include "modeling/points/declustering.h"

class TSuperGrid;
struct TParticles;

// The texts of the declustering summary and the copy of the declustered
// points into a datasheet; the dialog that shows them is in ui/.

// "Average", "Closest Point", "Distance Weighted", "Highest Value", "Lowest Value".
std::string Declustering_Method_Name(TDeclustering_Method method);
// "<percent>% (<percent / 100 x spacing> <unit>)", the distance with the
// unit's display decimals.
std::string Declustering_Resolution_Text(std::int32_t percent, double spacing, TOV_Units unit);
// "<removed> (<share of before, one decimal>%)"; the share is 0 when
// nothing was removed.
std::string Points_Removed_Text(std::int32_t before, std::int32_t after);

// Replaces the datasheet's contents (after its own question about unsaved
// changes) with the points: X, Y and Z (the value with 9 decimals when
// two-dimensional) or X, Y, Z and G. False when the user kept the sheet.
bool Copy_Declustered_Points(TSuperGrid& sheet, const TParticles& particles, bool two_dimensional);
