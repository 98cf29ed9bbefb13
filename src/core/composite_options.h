#pragma once

#include <string>
#include <vector>

#include "core/drawing_attributes.h"

// Options that are more than one number: a line type, a 2D or 3D font, a fill
// pattern, a symbol, a size with a colour. Each is stored in the settings as
// one text of fields joined by "/" ("DASH/2/255", "Arial/10/Black/90"), so a
// user can read and edit it, and scripts can DEFINE it in one line.
//
// The parsers cut the fields from the left; a field cut off empty ends the
// parse and the remaining fields keep their defaults. Colours are a colour
// name of the system colour table or a decimal colour number; a text that is
// neither gives white, so a bad colour shows instead of vanishing into black.
// The reads never fail: a bad stored text falls back to the parser defaults.

struct TSizeColor {
  int size = 14;
  TColor color = clBlack;
};

// Style 0..4 by number or by name (SOLID, DASH, DOT, DASHDOT, DASHDOTDOT; any
// other gives solid), width (0 when no integer), colour. A text without "/"
// gives solid, width 1, black.
LType Parse_Line_Type(const std::string& text);
// Name, size (a real with "."; 5 when unreadable), colour, angle (0 when no
// integer). An empty text gives "Arial", 5, black, -90.
font2d Parse_Font2D(const std::string& text);
// Name, size (0 when no integer), colour; further fields are ignored.
// Defaults "Arial", 10, black.
font3d Parse_Font3D(const std::string& text);
// Number, size (a real in the user's number format), background, foreground,
// thickness. Defaults 0, 3.0, white, black, 1; a negative number becomes 0.
pattern_rec Parse_Fill_Pattern(const std::string& text);
// "size/colour" or "size"; an empty text gives 14 and black; a size below 1
// becomes 1.
TSizeColor Parse_Size_Color(const std::string& text);

// Reads of the stored text; a missing variable is given the default text
// shown here and written back, as every program-variable read does.
LType GetVarLineType(const std::string& section, const std::string& name);        // "0/1/0"
font2d GetVarFont2D(const std::string& section, const std::string& name);         // "Arial/1/Black/90"
font3d GetVarFont3D(const std::string& section, const std::string& name);         // "Arial/10/Black/90"
pattern_rec GetVarFill(const std::string& section, const std::string& name);      // "1/3/16777215/0/1"
TSizeColor GetVarSizeColor(const std::string& section, const std::string& name);  // "14/0"

// "DASH/2/255"
void SetVarLineType(const std::string& section, const std::string& name, const LType& line);
// "14/255": number and colour.
void SetVarSymbol(const std::string& section, const std::string& name, const symbol_rec& symbol);

// The same reads from a list filled by GetVarSection; nothing is written
// back and an absent or empty value gives the default text's record.
LType ListVarLineType(const std::vector<std::string>& list, const std::string& name);
font3d ListVarFont3D(const std::vector<std::string>& list, const std::string& name);
