#pragma once

#include <string>

// Colour texts in settings, scripts and tables: a whole number (the packed
// red + 256 x green + 65536 x blue, thousands separators allowed) or a colour
// name of the system colour table. The names belong to the system database,
// which registers its look-up when it opens.

inline constexpr int Color_White = 16777215;

// True with the colour when the name is in the table.
using TColorNameLookup = bool (*)(const std::string& name, int& colour);
void Set_Color_Name_Lookup(TColorNameLookup lookup);

// Sets colour to the default first; true when the text is a number or a
// known name. A name while no colour table is registered is reported as not
// available yet and gives the default.
bool String_To_Color(const std::string& text, int& colour, int default_colour);
