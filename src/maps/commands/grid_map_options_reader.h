#pragma once

#include "maps/grid_map.h"

// The grid map's options as the program variables hold them, each by
// section and name with the default the menus rely on. Called by the
// commands, once.
TGrid_Map_Options Read_Grid_Map_Options();
