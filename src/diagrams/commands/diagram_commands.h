#pragma once

// The stereonet and statistics diagram commands into the command switch.
void Register_Diagram_Commands();
// The water-chemistry commands (ion balance, dissolved solids, trilinear
// diagrams); Register_Diagram_Commands calls it.
void Register_Hydrochem_Commands();
// The scattergram and the diagrams drawn on it; Register_Diagram_Commands
// calls it.
void Register_Scattergram_Commands();
// The diagrams' services to the modules below them (the stereonet
// projection of the extractors).
void Install_Diagram_Services();
