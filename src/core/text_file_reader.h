#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text files of the system and of older installations: a byte-order mark
// selects UTF-8 or UTF-16 (either byte order); without one the bytes are
// UTF-8 when they are valid UTF-8, else the legacy code page Windows-1252.
// The result is always UTF-8 without a byte-order mark.
std::string Decode_Text_Bytes(std::string_view bytes);

// The decoded lines of a file; CR LF, LF and CR all end a line. Raises
// EOsError when the file cannot be read.
std::vector<std::string> Read_Text_File_Lines(const std::string& file_name);
