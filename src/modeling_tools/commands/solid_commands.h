#pragma once

#include <memory>
#include <string>

#include "commands/command_outputs.h"

class extraction_object;
class s3d_object;

// Registers the block-model file commands (value operations, filters,
// resampling, smoothing, void filling, merging, initialisation) with the
// command switch. Called once at start-up.
void Register_Solid_Commands();

// The 3D display of a block-model file when MODEL_DISPLAY INCLUDE_DIAGRAM
// asks for it: type 31 two-valued (Boolean) colouring, 32 and 33 colour
// fill. Also used by the block-model tools and the datasheet tools. The
// result carries the scene, shown as `caption` (the title when empty) and
// caged per CAGE PLOT_CAGE; without the diagram it carries nothing.
TCommandResult Display_Generic_Model(const std::string& model_name, const std::string& model_title, int model_type,
                                     const std::string& caption = "");

// The open pit's 3D "Extraction Diagram": the clipped block model coloured
// over the ore range and the excavated surface above it (with its skirt
// per GRIDMAP SKIRT).
std::unique_ptr<s3d_object> Extraction_Diagram(const extraction_object& extraction);
