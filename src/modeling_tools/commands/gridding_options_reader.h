#pragma once

#include "modeling/gridding/gridding_dispatcher.h"

// The gridding options as the program variables hold them, each read by
// section and name with the default the menus rely on. Every surface command
// calls it once and hands the result to the gridding engine.
TGridding_Options Read_Gridding_Options();
// The VARIO layout of the variogram matrix diagram, which gridding and 3D
// kriging show.
TVario_Matrix_Options Read_Vario_Matrix_Options();
