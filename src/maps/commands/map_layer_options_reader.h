#pragma once

#include "maps/map_layer_options.h"
#include "maps/point_map.h"

// The map layers' options as the program variables give them now; each
// command whose engine draws the layer reads them once, and only when the
// layer is asked for (a read writes the default of a missing variable).
TBackground_Image_Options Read_Background_Image_Options();
TCell_Map_Options Read_Cell_Map_Options();
TFault_Map_Options Read_Fault_Map_Options();
TSection_Fault_Options Read_Section_Fault_Options();
TPolygon_Map_Options Read_Polygon_Map_Options();
TPoint_Map_Options Read_Point_Map_Options();
