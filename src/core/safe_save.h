#pragma once

#include <string>
#include <string_view>

// Writes the bytes to a temporary file beside the target, then renames it over
// the target, so that a failed save never leaves a half-written file. Raises
// EOsError "Unable to write <file>" with the system's reason.
void Save_File_Safely(const std::string& file_name, std::string_view bytes);
