#pragma once

// Enters the Google Earth tool commands (through their switch), the KML
// extraction commands and the 2D plot to KML command into the command switch.
void Register_Kml_Commands();

// One point in Google Earth, launched as the program's Google Earth options
// say: the service the coordinate windows, the Borehole Manager and the
// sensor dialog call.
bool Show_Point_In_Google_Earth_With_Options(int symbol_index, double longitude, double latitude);
