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

}  // namespace platform
