#pragma once

#include <string>

// The program-information report and the processor count.

// The report: the date and time, the operating system, memory, language,
// the system's and the program's up times, the processors, the display mode
// (when the window side has told it), the process id, the memory the program
// holds, the program's revision, whether the user has administrator rights,
// the registration of the automation service and the folder report of the
// program environment. A value that cannot be had is left out. With show it goes to the text window of the command
// subsystem (Show_Text_File); without, it replaces "OvDiagReport.txt" in the
// documents folder (UTF-8 with a byte-order mark). A heading is written
// before the folder report, except in the report-only start. A failure is
// shown in the progress window's error box and nothing is written.
void Show_Diagnostics_Report(const std::string& heading, bool show);
// The text of the report.
std::string Diagnostics_Report_Text(const std::string& heading);
// "OvDiagReport.txt" in the documents folder of DNA.
std::string Diagnostics_Report_Path();

// The registration of an automation service (its D-Bus service file in the
// user's data folder, which registering writes): "COM Class <name> is
// registered: <name>" and "  using: <program>", true; otherwise, when
// failures are reported, "Registry key HKCR\<name>\CLSID could not be
// opened." and false. Lines are appended to report.
bool Report_COM_Registration(const std::string& prog_id, bool report_failures, std::string& report);

// The display mode text ("1920x1080, 24 bit, 96 dpi") comes from the window
// side, which installs the source; nullptr removes it.
using TDisplayModeSource = std::string (*)();
void Set_Display_Mode_Source(TDisplayModeSource source);

// The number of processor cores, at least 1. When the system cannot tell,
// 1, and unless quiet an error box explains that some modelling routines
// use several processors.
int Get_Processor_Count(bool quiet);
