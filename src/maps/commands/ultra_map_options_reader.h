#pragma once

#include "maps/ultra_map_options.h"

// The plan-map composer's options as the program variables give them now;
// each command whose engine composes a plan map reads them once.
TUltra_Map_Options Read_Ultra_Map_Options();
