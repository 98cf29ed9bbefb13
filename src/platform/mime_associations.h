#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// File types and the applications that handle them, read from the
// shared-mime-info and desktop-entry files of the XDG data and configuration
// folders ($XDG_DATA_HOME, $XDG_DATA_DIRS, $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS),
// so that no helper program has to be asked.
namespace platform {

// The MIME type of files ending in extension ("txt" or ".txt"), from the
// "*.ext" globs of mime/globs2, the heaviest glob winning; empty when no
// glob names the extension.
std::string Mime_Type_Of_Extension(std::string_view extension);

// Desktop-file identifiers of the applications for a MIME type, the user's
// default first: the [Default Applications] and [Added Associations] of the
// mimeapps.list files, then applications/mimeinfo.cache, or the MimeType keys
// of the .desktop files of an applications folder without a cache. Only
// entries whose .desktop file exists are listed.
std::vector<std::string> Applications_For_Mime_Type(const std::string& mime_type);

// The .desktop file of an identifier; empty when none exists.
std::filesystem::path Find_Desktop_File(const std::string& desktop_id);

// The argument list that starts a desktop entry on one file: the Exec key
// unquoted, %f %F %u %U replaced by the file (appended when the key names
// none), %% made "%", the other field codes dropped, and a terminal in front
// when the entry asks for one. Empty when the entry has no Exec key.
std::vector<std::string> Desktop_Entry_Command(const std::filesystem::path& desktop_file, const std::string& file);

}  // namespace platform
