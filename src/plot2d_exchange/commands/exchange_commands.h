#pragma once

// Wires the 2D plot exchange commands (plot to DXF) into the command switch.
void Register_Plot_Exchange_Commands();
