#pragma once

#include <string>

// File names of program variables are kept short inside the project folder:
// a file in the project folder is stored by its bare name and read back
// inside that folder. Section SYS is program-wide and keeps names as given.
//
// A name "has a folder part" when it holds "/" (or "\", which older
// projects wrote).

// The open project's folder comes from the current-project object, which
// registers it; with none registered there is no project folder.
using TProjectFolderSource = std::string (*)();
void Set_Project_Folder_Source(TProjectFolderSource source);
// Without a trailing "/"; empty when no project is open.
std::string Current_Project_Folder();

bool Has_Folder_Part(const std::string& file_name);
// A file whose folder equals the project folder (ignoring case) becomes its
// bare name; any other name stays.
void Strip_Project_Folder(std::string& file_name);

// The stored text (the default when empty); outside SYS a bare name is
// placed in the project folder.
std::string GetVarFileName(const std::string& section, const std::string& name, const std::string& default_value);
// Outside SYS a file in the project folder is stored by its bare name.
void SetVarFileName(const std::string& section, const std::string& name, const std::string& value);
