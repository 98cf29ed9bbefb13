#pragma once

#include <string>
#include <vector>

// The lines of a text file, decoded by Decode_Text_Bytes (core/legacy_code_page.h):
// a byte-order mark selects UTF-8 or UTF-16, otherwise UTF-8 when valid, else
// Windows-1252. CR LF, LF and CR all end a line. Raises EOsError when the
// file cannot be read (a folder included).
std::vector<std::string> Read_Text_File_Lines(const std::string& file_name);

// Read_Text_File_Lines for the imports: the message line says "Loading <file>
// file into memory ..." before the read and "Parsing <n> lines of text ..."
// after it, then the status line is cleared for the import's own progress.
std::vector<std::string> Load_Text_File_Lines_Shown(const std::string& file_name);
