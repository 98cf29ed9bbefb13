#pragma once

// Connects the grid and point engines and the script lines to the open
// project: its units and dimensions (project information of the project
// database), its fault, polygon and sector lookup tables, the section line
// and fence, the borehole extraction and paths, the Utilities datasheet's
// points and tubes, the project-window warning and the declustering report.
// The program calls it once at start-up, after the data modules exist.
void Install_Project_Services();

// The declustering report's dialog, which the windows install; without it
// (and in script runs) the report is a line of the progress window and the
// command goes on.
struct TDeclustering_Report;
using TShow_Declustering_Report = bool (*)(const TDeclustering_Report& report);
void Set_Declustering_Report_Dialog(TShow_Declustering_Report dialog);
void Remove_Project_Services();
