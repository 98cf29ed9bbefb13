#pragma once

#include <string>

// The folder browser of project and output folders. The caption is the
// dialog's title ("Select Project Data Folder ..." when it is blank); the
// given folder is preselected; a new folder can be made only when
// allow_new_folder is set. On OK the chosen folder, ending in "/", replaces
// folder and the result is true; otherwise folder stays as it was.
// Installed as the folder prompt of the program environment.
bool Browse_For_Folder_Dialog(const std::string& caption, bool allow_new_folder, std::string& folder);
