#pragma once

#include <string>
#include <vector>

// The geologic time scale of the GeoTime reference tablet: its units read
// from the tables folder's time-scale file, the description of a selected
// unit with its notable and dated events, and the spans of the three time
// bars.

// One line of the time-scale file: its depth in the tree (leading tabs)
// and the unit's name and ages (years before present) as texts.
struct TGeoTimeItem {
  int depth = 0;
  std::string name;
  std::string older;
  std::string younger;
};

// The items of the file's lines in order. A line nests at most one level
// below the line before it and the first line is at the top; the text
// after the tabs is "name|older|younger". Blank lines and lines starting
// with '#' (the scale's source) are no units. Raises EOsError when the file
// cannot be read.
std::vector<TGeoTimeItem> Load_Geo_Time_File(const std::string& file_name);
std::vector<TGeoTimeItem> Parse_Geo_Time_Lines(const std::vector<std::string>& lines);

// The memo lines of a selected unit: its cleaned name, from, to (or
// "Present"), duration, the notable events of every unit its name holds
// and the dated events within its interval. Ages that cannot be read count
// as 0 (both of them).
std::vector<std::string> Geo_Time_Description(const TGeoTimeItem& item);

// A time bar of `scale` years drawn over `height` pixels: the pixel rows
// (from the bar's top) of the younger age (top) and the older age (bottom).
struct TBarSpan {
  int top = 0;
  int bottom = 0;
};
TBarSpan Geo_Time_Bar_Span(double scale, int height, double older, double younger);

// The bars' spans, as the time-scale file gives them.
constexpr double Age_Of_Earth_Years = 4.567E9;
constexpr double Phanerozoic_Years = 5.388E8;
constexpr double Cenozoic_Years = 6.6E7;
