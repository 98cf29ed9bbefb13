#pragma once

#include <string>
#include <vector>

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
// From a list filled by GetVarSection: the value, else the default; a bare
// name is placed in the project folder in every section.
std::string ListVarFileName(const std::vector<std::string>& list, const std::string& name,
                            const std::string& default_value);

// <project folder>/<user prefix>_<name>_<suffix>.OvGrd: the prefix part only
// while a user prefix is set, the suffix part only for a suffix that is not
// blank; the characters that file names cannot hold are dropped from the
// name, the suffix and the extension.
std::string Project_Grid_File_Name(const std::string& name, const std::string& suffix);
// A bare folder name becomes a subfolder of the project folder; a trailing
// separator is removed.
void Resolve_Project_Subfolder(std::string& folder);
// The preview picture the viewers leave of a plot or scene file of the folder,
// for the project manager: System/Previews/<file name>.preview.jpg.
std::string Preview_Picture_File(const std::string& folder, const std::string& file_name);

// After SYS USER_PREFIX changed: the project settings file of the new prefix
// becomes Project_INI. The old file is flushed first, and copied to the new
// name when the new file does not exist yet, so a user who takes a prefix
// starts from the settings he had. Nothing happens while the prefix names
// the open file already.
void Apply_User_Prefix();
