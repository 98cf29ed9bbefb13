#pragma once

// Connects the grid and point engines and the script lines to the open
// project: its units and dimensions (project information of the project
// database), the project-window warning and the declustering report. The
// program calls it once at start-up, after the data modules exist.
void Install_Project_Services();
void Remove_Project_Services();
