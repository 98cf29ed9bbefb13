#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A compass-and-tape survey: numbered stations, some of known longitude and
// latitude, joined by legs of a bearing and a distance. Stations are kept by
// number in a map, so that a large station number costs one entry rather
// than a table up to that number.

struct TSurveyStation {
  // The datasheet's grid row of the station.
  std::int32_t Row = 0;
  std::string Description;
  bool Known = false;
  double Longitude = 0, Latitude = 0;
};

struct TSurveyLeg {
  std::int32_t From = 0, To = 0;
  double Bearing = 0;   // degrees clockwise from north
  double Distance = 0;  // metres
};

// Stations 0 .. Maximum may be used; a leg naming a number outside that
// range is passed over.
struct TSurveyNetwork {
  std::int32_t Maximum = 0;
  std::map<std::int32_t, TSurveyStation> Stations;
  std::vector<TSurveyLeg> Legs;
};

// At most this many characters of a description or name are kept.
inline constexpr std::size_t Survey_Text_Length = 80;
// The first 80 characters (not bytes) of a UTF-8 text.
std::string Survey_Text(const std::string& text);

// Places the unknown stations by walking the legs outward from the known
// ones on a sphere (Great_Circle_Destination): a leg from a known station
// places its to station along the bearing, a leg to a known station places
// its from station along the back bearing, in passes over the legs in
// order, while a pass leaves a leg with neither end known, at most 1000
// passes. A pass that places nothing ends the walk too: the passes after it
// would find the same. Legs whose numbers lie outside `lowest` .. Maximum
// are skipped. False when the user cancelled.
bool Locate_Survey_Stations(TSurveyNetwork& network, std::int32_t lowest);
