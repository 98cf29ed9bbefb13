#pragma once

#include <string>
#include <vector>

// US census boundary files (one per state, a line "x y" per vertex and
// "END" after each ring) turned into the tab-delimited XY lists the Google
// Earth polygon tools read, a "-999<TAB>-999" line ending each ring.

// The 50 states alphabetically with DC after Delaware, then Puerto_Rico and
// USA; blanks in a name are "_" (the file names).
std::vector<std::string> Census_State_Names();

// The XY list of one boundary text; lines of three fields (the ring
// headers) and lines with a single field give nothing.
std::string Census_Boundary_To_XY(const std::string& boundary_text);

// Converts <raw_folder>/<name>.dat into <output_folder>/<name>.xy for every
// name of Census_State_Names, each file written anew. False after saying
// which input file is missing or unreadable, or when the user cancelled;
// the files converted before stay.
bool Convert_Census_Files_All_States(const std::string& raw_folder, const std::string& output_folder);
