#pragma once

#include <string>

#include "scene3d_output/image_location.h"

// The image location options as the program variables give them now; only
// what the chosen method uses is read.
TImage_Location_Options Read_Image_Location_Options();
// The image's extents by the image location options read now: the finder
// that map layers placing a background image are given.
bool Scene_Image_Location_Setting(const std::string& image_file, double& x_min, double& y_min, double& x_max,
                                  double& y_max);

// Registers the image-in-scene commands (drape, float) with the command
// switch. Called once at start-up.
void Register_Scene_Image_Commands();
