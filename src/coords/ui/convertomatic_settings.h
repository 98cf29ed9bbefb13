#pragma once

#include "coords/universal_coordinate.h"

// The last entry of the single-point windows (location input, quick locator,
// the calculators' converter), kept in settings section CONVERTOMATIC so
// that each opens where the user left it.
void Load_Convertomatic_Settings(TUniversal_Coordinate_Type& record);
void Save_Convertomatic_Settings(const TUniversal_Coordinate_Type& record);
