#pragma once

#include <cstdint>
#include <string>

// The measurement units and XY coordinate kinds of the whole program. The
// ordinals are stored in files and tables and never change.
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

inline constexpr int Units_Count = XY_PLS + 1;

struct TUnit_Table_Entry {
  const char* Name;  // display name; empty for the two text notations
  int Decimals;      // display precision
};

extern const TUnit_Table_Entry Unit_Table[Units_Count];

// The enumeration identifier ("XY_UTM_Meters").
std::string Units_To_Name(TOV_Units unit);
// The unit whose identifier equals the trimmed text ignoring case;
// Units_Undefined for an empty or unknown text.
TOV_Units Units_From_Enum_Name(const std::string& text);
// The linear unit that goes with an XY kind; Units_Undefined for the others.
TOV_Units XY_Units_To_Z_Units(TOV_Units xy_units);

// The default State Plane zone, datum and UTM zone that new grids, block
// models and datasheets take, and that readers use when a file has none.
struct TDefault_Projection_Values {
  std::int32_t SPC_Zone = 502;
  std::int32_t Datum = 22;
  std::int32_t UTM_Zone = 13;
};
extern TDefault_Projection_Values Default_Projection_Values;
