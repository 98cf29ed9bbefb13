#pragma once

#include <string>

struct TOpenFilePrompt;

// The open-file dialog through which the start-up checks and the project
// manager let the user choose the pattern and symbol files: an existing file
// is required, starting in the prompt's folder. True with the chosen file.
bool Show_Open_File_Prompt(const TOpenFilePrompt& prompt, std::string& file_name);

// "Pattern File (*.OvPat)|*.OvPat|All Files (*.*)|*.*" as the dialog's name
// filters: "Pattern File (*.OvPat)", "All Files (*.*)".
std::string Qt_Name_Filters(const std::string& filter);
