#pragma once

#include <string>

#include "core/records.h"

// The version tag of a 2D plot file: the eight bytes after its first byte
// when they are the current tag ("SC32" and four zeros) or one of the four
// older ones (00 08 00 then "OV32" and a zero, "OV32D", "OV32E" or "OV32F");
// eight zero bytes for anything else and for a file that cannot be read.
TSCVersion Read_Plot_File_Version(const std::string& file_name);

// The tags as they stand in files.
TSCVersion Current_Plot_Version();
TSCVersion Older_Plot_Version(const std::string& name);
