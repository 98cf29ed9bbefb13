#pragma once

#include <string>
#include <string_view>

// Writes the bytes to a temporary file beside the target, then renames it over
// the target, so that a failed save never leaves a half-written file. Raises
// EOsError "Unable to write <file>" with the system's reason.
void Save_File_Safely(const std::string& file_name, std::string_view bytes);
// The same save, skipped when the file already holds exactly these bytes (its
// time stamp stays too); for settings and lists rewritten at every start.
// True when the file was written.
bool Save_File_If_Changed(const std::string& file_name, std::string_view bytes);
// Puts a finished file in place of the target: renamed over it when both lie
// on one file system, else copied beside it first and renamed, so that the
// target is either the old file or the whole new one. The source is gone
// afterwards. Raises EOsError as Save_File_Safely does.
void Replace_File_Safely(const std::string& source, const std::string& target);
// Copies the source in place of the target the same way: the target is
// either its old self or a whole copy, never a part of one. Raises EOsError
// "Unable to read <source>" or "Unable to write <target>: <reason>".
void Copy_File_Safely(const std::string& source, const std::string& target);
