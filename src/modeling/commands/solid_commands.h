#pragma once

#include <string>

// Registers the block-model file commands (value operations, filters,
// resampling, smoothing, void filling, merging, initialisation) with the
// command switch. Called once at start-up.
void Register_Solid_Commands();

// The 3D display of a block-model file when MODEL_DISPLAY INCLUDE_DIAGRAM
// asks for it: type 31 two-valued (Boolean) colouring, 32 and 33 colour
// fill. Also used by the block-model tools and the datasheet tools.
void Display_Generic_Model(const std::string& model_name, const std::string& model_title, int model_type);
