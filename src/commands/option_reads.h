#pragma once

#include <string>

#include "core/program_variables.h"
#include "core/project_file_names.h"

// The option readers of the commands: every option is read by section and
// name with a caller default of 0, false or the empty text, so that the menu
// and variable table supplies the effective default. A bare file name of a
// project section resolves in the project folder.
namespace option_reads {

inline std::string file(const std::string& section, const char* key) { return GetVarFileName(section, key, ""); }
inline double real(const std::string& section, const char* key) { return GetVarFloat(section, key, 0); }
inline int integer(const std::string& section, const char* key) { return GetVarInt(section, key, 0); }
inline bool flag(const std::string& section, const char* key) { return GetVarBool(section, key, false); }
inline std::string text(const std::string& section, const char* key) { return GetVarString(section, key, ""); }
// The worker threads the user allows (SYS NUMBER_PROCESSORS), 0 for every
// usable processor: each command that runs in parallel hands it to its engine.
inline int processors() { return GetVarInt("SYS", "NUMBER_PROCESSORS", 0); }

}  // namespace option_reads
