#pragma once

// Gives the diagram engines the map subsystem's fault plotter, so section
// and profile panels mark the faults of the project's fault table.
void Install_Section_Fault_Plotter();
