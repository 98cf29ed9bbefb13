#pragma once

#include <string>

// What the program says about a kind of file, by its extension (without the
// leading ".", in any case).

// Lower-cases extension in place and sets context to its help topic (0 when
// the extension has none).
void Help_Context_Of_Extension(std::string& extension, int& context);

// The description shown for files with this extension; "Data" for any
// extension the program does not know.
std::string File_Type_Description(const std::string& extension);
