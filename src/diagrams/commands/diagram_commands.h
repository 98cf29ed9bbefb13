#pragma once

#include <memory>
#include <string>

#include "commands/command_run.h"

class S2D_Object;

// The stereonet and statistics diagram commands into the command switch.
void Register_Diagram_Commands();
// The water-chemistry commands (ion balance, dissolved solids, trilinear
// diagrams); Register_Diagram_Commands calls it.
void Register_Hydrochem_Commands();
// The scattergram and the diagrams drawn on it; Register_Diagram_Commands
// calls it.
void Register_Scattergram_Commands();
// The ternary diagram and the ternary map; Register_Diagram_Commands calls it.
void Register_Ternary_Commands();
// The hydrographs; Register_Diagram_Commands calls it.
void Register_Hydrograph_Commands();
// The six globe diagrams; Register_Diagram_Commands calls it.
void Register_Sphere_Commands();
// The diagrams' services to the modules below them (the stereonet
// projection of the extractors).
void Install_Diagram_Services();
// The one 2D output of a diagram command, shown under the caption.
TCommandResult Diagram_Plot_Result(std::unique_ptr<S2D_Object> plot, const std::string& caption);
