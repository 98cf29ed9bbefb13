#pragma once

#include <string>

// The program-information report and the processor count.

// The report: the date and time, the program's process id and revision,
// whether the user has administrator rights, and the folder report of the
// program environment. With show it goes to the text window of the command
// subsystem (Show_Text_File); without, it replaces "OvDiagReport.txt" in the
// documents folder (UTF-8 with a byte-order mark). A heading is written
// before the folder report, except in the report-only start. A failure is
// shown in the progress window's error box and nothing is written.
void Show_Diagnostics_Report(const std::string& heading, bool show);
// The text of the report.
std::string Diagnostics_Report_Text(const std::string& heading);
// "OvDiagReport.txt" in the documents folder of DNA.
std::string Diagnostics_Report_Path();

// The number of processor cores, at least 1. When the system cannot tell,
// 1, and unless quiet an error box explains that some modelling routines
// use several processors.
int Get_Processor_Count(bool quiet);
