#pragma once

// Fills the 2D plot engine's hooks on the open project (plot2d/plot_project.h)
// from the project database module: the output coordinate system of the
// connected database, the project dimensions (Outfo) and the lookup tables
// of its register. The program calls it once at start-up.
void Install_Plot_Project_Services();
