#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "coords/units.h"

// The parameters that describe a projected coordinate system everywhere in
// the program, as plain 32-bit integers:
//   principal meridian  a number of Meridian_Table (1 to 48, 91 to 93); 0 none
//   UTM zone            1 to 60 north, -1 to -60 south; 0 none
//   State Plane zone    the NAD83 zone code (for example 502)
//   datum               an index of the datum catalogue; -1 user-defined
// and the captions that show them, short or verbose.

struct TMeridian_Entry {
  std::int32_t Number;  // also the BLM number
  const char* Name;
  std::int32_t Year;
  std::int32_t Townships;
  std::int32_t First_Range, Last_Range;        // negative West, positive East
  std::int32_t First_Township, Last_Township;  // negative South, positive North
};

inline constexpr int Meridian_Count = 51;
extern const std::array<TMeridian_Entry, Meridian_Count> Meridian_Table;
// The entry of a meridian number, or nullptr.
const TMeridian_Entry* Find_Meridian(std::int32_t number);

// The State Plane zones offered to the user, in list order, each caption
// being the zone's name and its code in parentheses.
inline constexpr int SPC_Zone_Count = 124;
extern const std::array<std::int16_t, SPC_Zone_Count> SPC_Zone_Codes;
extern const std::array<const char*, SPC_Zone_Count> SPC_Zone_Names;

// "Meridian = Boise"; verbose with year, townships, BLM number and the range
// and township extents. "Set Meridian" for a number not in the table.
std::string Meridian_Caption(std::int32_t number, bool verbose);
// "13" or "Zone = 13 (Northern Hemisphere)"; zone 0: "UTM Zone" or "Select UTM Zone".
std::string UTM_Zone_Caption(std::int32_t zone, bool verbose);
// "Texas Central (4203)" or "Zone = Texas Central (4203)"; an unknown code:
// "SPC Zone" or "Select SPC Zone".
std::string SPC_Zone_Caption(std::int32_t code, bool verbose);
// A project's horizontal system as its settings show it: the unit's display
// name, then for local systems ", LCS Origin: (lon, lat)" ("%g" with "."),
// for State Plane ", Zone: " and the zone, for UTM ", datum, Zone: n".
std::string Coordinate_System_Description(TOV_Units units, double lcs_lon, double lcs_lat, std::int32_t spc_zone,
                                          std::int32_t datum, std::int32_t utm_zone);
