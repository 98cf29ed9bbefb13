#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Every unit the program knows, in a fixed order: the ordinals are stored in
// grids, unit tables, settings and the coordinate converter, so they never
// change. Kinds follow the prefix of the name (Area_, Density_, Linear_,
// Mass_, Transmissivity_, Volume_, XY_); a value never converts across kinds.
enum TOV_Units : std::uint8_t {
  Units_Undefined,
  Area_Acres,
  Area_Hectares,
  Area_Square_Feet,
  Area_Square_Kilometers,
  Area_Square_Meters,
  Area_Square_Miles,
  Area_Square_Yards,
  Density_Grams_Per_Cubic_Centimeter,
  Density_Kilograms_Per_Cubic_Meter,
  Density_Long_Tons_Per_Cubic_Yard,
  Density_Pounds_Per_Cubic_Foot,
  Density_Pounds_Per_Cubic_Yard,
  Density_Short_Tons_Per_Cubic_Yard,
  Density_Tonnes_Per_Cubic_Meter,
  Linear_Centimeters,
  Linear_Degrees,
  Linear_Feet,
  Linear_Inches,
  Linear_Kilometers,
  Linear_Meters,
  Linear_Miles,
  Linear_Yards,
  Mass_Kilograms,
  Mass_Long_Tons,
  Mass_Pounds,
  Mass_Short_Tons,
  Mass_Tonnes,
  Transmissivity_Gallons_Per_Day_Per_Foot,
  Transmissivity_Square_Meters_Per_Day,
  Volume_Acre_Feet,
  Volume_Cubic_Feet,
  Volume_Cubic_Kilometers,
  Volume_Cubic_Meters,
  Volume_Cubic_Miles,
  Volume_Cubic_Yards,
  Volume_Gallons,
  Volume_Liters,
  XY_DD,
  XY_DDM,
  XY_DDM_String,
  XY_DMS,
  XY_DMS_String,
  XY_LCS_Feet,
  XY_LCS_Meters,
  XY_SPC_Feet,
  XY_SPC_Meters,
  XY_UTM_Feet,
  XY_UTM_Meters,
  XY_PLS,
};

inline constexpr int OV_Units_Count = 50;

// International feet throughout coordinate work; the two constants are used
// as a pair (the second is not the exact reciprocal of the first).
inline constexpr double Meters_Per_Foot = 0.3048;
inline constexpr double Feet_Per_Meter = 3.2808399;
// Gallons per day per foot in one square metre per day: (1 / 0.3048)^2
// square feet, each holding 0.3048^3 / 0.003785411784 US gallons a foot.
inline constexpr double Gpd_Per_Foot_Per_Square_Meter_Per_Day = 80.51964155876364;

struct TUnit_Table_Entry {
  const char* Name;  // display name; empty for the two text notations
  int Decimals;      // display precision
};

// Display name and decimals of every unit, indexed by its ordinal.
extern const std::array<TUnit_Table_Entry, OV_Units_Count> Unit_Table;

// A set of units (one bit per ordinal), used to offer only the units of one kind.
using TOV_Unit_Set = std::bitset<OV_Units_Count>;
TOV_Unit_Set Make_Unit_Set(std::initializer_list<TOV_Units> units);
// Every unit from first to last, both included.
TOV_Unit_Set Unit_Range_Set(TOV_Units first, TOV_Units last);

// The kind of a unit, from its place in the enumeration.
enum class TUnit_Kind { Undefined, Area, Density, Linear, Mass, Transmissivity, Volume, XY };
TUnit_Kind Unit_Kind(TOV_Units unit);

// output := value converted; true. Raises EOvError "Unable to convert <from>
// to <to>." for a pair without a factor. Equal units always convert.
bool Convert_Units(TOV_Units from, TOV_Units to, double& output, double value);
double Convert_Unit_Value(TOV_Units from, TOV_Units to, double value);

// The identifier text ("XY_UTM_Meters"); read back with Units_From_Enum_Name.
std::string Units_To_Name(TOV_Units unit);
// Identifier ignoring case after trimming blanks; Units_Undefined otherwise.
TOV_Units Units_From_Enum_Name(const std::string& text);
// Display name ignoring case, first ordinal wins (an empty text finds
// XY_DDM_String); Units_Undefined otherwise.
TOV_Units Units_From_Display_Name(const std::string& text);
TOV_Units Units_From_Name_In_Set(const TOV_Unit_Set& units, const std::string& text);
// A unit option: the program variable holds the unit's display name (empty
// when missing). Units_Undefined when no unit has that name; an empty text
// names no unit, though the two text notations have empty display names.
TOV_Units GetVarUnits(const std::string& section, const std::string& name);
// Clears the list and adds the display names of the members in ordinal order.
void List_Units_In_Set(const TOV_Unit_Set& units, std::vector<std::string>& list);
// "12.5 Meters": Real_To_Text at the unit's decimals, a blank, the name.
void Format_Value_With_Units(TOV_Units unit, double value, std::string& text);
// The linear unit of an XY kind's coordinates; Units_Undefined for the rest.
TOV_Units XY_Units_To_Z_Units(TOV_Units xy_units);
// True for the XY kinds whose coordinates convert to other systems (maps,
// datasheet transfers): decimal degrees, or local, State Plane or UTM
// coordinates in feet or metres.
bool Is_Convertible_Map_Unit(TOV_Units units);
// " Meters" or " Feet" for an XY kind measured in them, as reports append
// it to lengths; empty for the rest.
std::string XY_Length_Word(TOV_Units xy_units);

// The project's horizontal extent, which the project database provides.
struct TProject_Extent {
  double X_Min, X_Max, Y_Min, Y_Max;
};
using TProject_Extent_Source = TProject_Extent (*)();
// Installed by the project database; nullptr removes it.
void Set_Project_Extent_Source(TProject_Extent_Source source);
// value := value / 100 times the project's horizontal diagonal (0 for a
// zero diagonal). Raises EOvError while no project extent is available.
void Percent_Of_Project_Diagonal(double& value);
