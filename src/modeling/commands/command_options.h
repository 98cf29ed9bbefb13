#pragma once

#include <string>

#include "core/program_variables.h"
#include "core/project_file_names.h"

// The option readers of the grid and block-model commands: every option is
// read by section and name with a caller default of 0, false or the empty
// text; the menu and variable table supplies the effective default. A bare
// file name resolves in the project folder.
namespace model_commands {

inline std::string file(const char* section, const char* key) { return GetVarFileName(section, key, ""); }
inline double real(const char* section, const char* key) { return GetVarFloat(section, key, 0); }
inline int integer(const char* section, const char* key) { return GetVarInt(section, key, 0); }
inline bool flag(const char* section, const char* key) { return GetVarBool(section, key, false); }
inline std::string text(const char* section, const char* key) { return GetVarString(section, key, ""); }

}  // namespace model_commands
