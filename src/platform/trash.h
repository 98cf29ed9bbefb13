#pragma once

#include <filesystem>
#include <string>

// The desktop trash as freedesktop.org defines it: an item is
// renamed into <trash>/files and described by <trash>/info/<name>.trashinfo,
// so that file managers can list and restore it.
namespace platform {

// Moves a file or folder to the trash: the home trash ($XDG_DATA_HOME/Trash)
// for items on the home trash's file system, else the trash at the top of
// the item's own file system ($topdir/.Trash/$uid or $topdir/.Trash-$uid).
// Returns false, with the reason in error when given, when the item is
// missing or cannot be moved; nothing is left half-done then.
bool Move_To_Trash(const std::filesystem::path& item, std::string* error = nullptr);

}  // namespace platform
