#pragma once

#include <string>

#include "core/command_type.h"

// The usage counter file "Orvane_Usage.bin" of the configuration folder: how
// often each command was started. 792 signed 32-bit little-endian integers,
// the count of command n at byte 4 * n; no header, no version, no checksum.
// A longer file keeps its extra records untouched.

// The file of the program environment (TDNA::Usage_Recorder_Path).
std::string Usage_Counter_File();

// Adds 1 to the command's count. A missing file, or one of fewer than 792
// records, is first rewritten as 792 zeros. Saved through a temporary file
// beside it; raises EOsError when the file cannot be read or written.
void Count_Command_Use(TOvCommandType command);
// Rewrites the file as 792 zero integers.
void Reset_Usage_Counter_File();

// Adds the counts of another usage counter file (taken from another
// installation, say) to the program's own. A file to merge that is missing
// or not of 792 records, or a missing own file, is reported in an error box
// and nothing changes.
void Merge_Usage_History(const std::string& file_name);

// The count of one command; 0 when the file or its record is missing.
int Command_Use_Count(TOvCommandType command);

// The history report: the run log copied line by line, then "Command
// Usage:" and one line per command number with its name dotted out to 34
// characters and, for a command run at least once, its count and its share
// of all runs. A usage file of fewer than 792 records, or a missing run log,
// is reported in an error box and nothing is written (an earlier report
// stays as it was). Saved through a temporary file beside the report.
bool Write_Usage_History_Report(const std::string& report_file, const std::string& log_file);
