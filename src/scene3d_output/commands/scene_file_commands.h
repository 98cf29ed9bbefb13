#pragma once

// Wires the commands that export and convert scene files into the command
// switch: the 3D viewer's DXF (395), shapefile (396) and KMZ (764) exports
// and its coordinate conversion (734), each on the scene its INPUT_FILE
// option names.
void Register_Scene_File_Commands();
