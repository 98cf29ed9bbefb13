#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TSuperGrid;

// The files of the project folder of one kind, listed into a column of the
// datasheet: one name (without its folder) a row, for the tools that take a
// file per row.

// The extensions of a file kind (CREATE_FILE_LIST FILE_TYPE): 0 every file,
// 1 pictures, 2 the caller's own list (`target`), 3 to 14 the program's file
// kinds; any other kind lists nothing.
std::string File_List_Extensions(std::int32_t file_type, const std::string& target);

// The files (not folders) of the folder whose kind the list names, sorted by
// name ignoring case. A list holding "*" is a name pattern ("*.*" matches
// every file, "*.txt" the text files); otherwise a file is listed when its
// extension, with its dot and ignoring case, occurs anywhere in the list, so
// that a file without one is never listed.
std::vector<std::string> List_Folder_Files(const std::string& folder, const std::string& extension_list);

// A new sheet with the names in the column (titled `title`) from the first
// data row down.
void Save_File_List_To_Datasheet(TSuperGrid& sheet, const std::vector<std::string>& names, std::int32_t column,
                                 const std::string& title);
