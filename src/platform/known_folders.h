#pragma once

#include <filesystem>

// The known folders of the program, from the XDG conventions. Each getter
// reads the environment on every call so that tests can redirect HOME and the
// XDG variables.
namespace platform {

// $TMPDIR, else /tmp.
std::filesystem::path Temp_Folder();

// $HOME, else the password database entry of the user.
std::filesystem::path Home_Folder();

// $XDG_DOCUMENTS_DIR, else ~/Documents; created when missing, because the
// program keeps its projects there and refuses to start without it.
std::filesystem::path Documents_Folder();

// Per-user application data: $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path Local_App_Data_Folder();

// Data shared by all users of the program: $OV_COMMON_DATA when set, else the
// per-user data folder, because the program writes there and the system-wide
// data folders are read-only.
std::filesystem::path Common_App_Data_Folder();

// Documents shared by all users: $XDG_PUBLICSHARE_DIR, else ~/Public.
std::filesystem::path Common_Documents_Folder();

// The installation root: the folder above the bin/ folder that holds the
// running program (the program sits in <root>/bin).
std::filesystem::path Program_Files_Folder();

// The running program's file, from /proc/self/exe; empty when unreadable.
std::filesystem::path Executable_Path();

}  // namespace platform
