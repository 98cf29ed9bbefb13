#pragma once

// Registers the commands that turn a saved 2D plot file into a BMP, JPEG,
// PNG or TIFF image without opening a viewer. Called once at start-up.
void Register_Plot_File_Export_Commands();
