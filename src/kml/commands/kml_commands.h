#pragma once

// Enters the Google Earth tool commands (through their switch), the KML
// extraction commands and the 2D plot to KML command into the command switch.
void Register_Kml_Commands();
