#pragma once

#include <string>
#include <vector>

// Raised and lowered characters in plot texts: "%%^" followed by one
// character raises it (a superscript), "%%v" followed by one character
// lowers it (a subscript, as in the 4 of SO4). They are drawn smaller than
// the text, on a baseline moved by a share of the text's size, next to the
// characters around them in the text's own font; surfaces that cannot draw
// them (DXF, MapInfo, shapefiles, KML) write the characters on the line.

enum class TScriptShift { Main, Raised, Lowered };

struct TTextRun {
  std::string text;
  TScriptShift shift = TScriptShift::Main;
};

// A raised or lowered character's size, and how far its baseline moves
// from the text's, as shares of the text's size.
inline constexpr double Script_Size_Share = 0.7;
inline constexpr double Raised_Baseline_Share = 0.35;
inline constexpr double Lowered_Baseline_Share = 0.2;

// Whether the text holds a marker.
bool Has_Text_Scripts(const std::string& text);
// The text in runs of main-line, raised and lowered characters, in order;
// a marker at the very end, with no character after it, is dropped.
std::vector<TTextRun> Text_Script_Runs(const std::string& text);
// The characters of the text, markers dropped.
std::string Text_Without_Scripts(const std::string& text);
