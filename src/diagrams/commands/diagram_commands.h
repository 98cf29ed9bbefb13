#pragma once

// The stereonet and statistics diagram commands into the command switch.
void Register_Diagram_Commands();
// The diagrams' services to the modules below them (the stereonet
// projection of the extractors).
void Install_Diagram_Services();
