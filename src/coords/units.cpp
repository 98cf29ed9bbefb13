#include "coords/units.h"

#include <cctype>

#include "core/text_conversions.h"

const TUnit_Table_Entry Unit_Table[Units_Count] = {
    {"Undefined", 0},
    {"Acres", 3},
    {"Hectares", 3},
    {"Square Feet", 1},
    {"Square Kilometers", 3},
    {"Square Meters", 3},
    {"Square Miles", 3},
    {"Square Yards", 2},
    {"Grams Per Cubic Centimeter", 5},
    {"Kilograms Per Cubic Meter", 5},
    {"Long Tons Per Cubic Yard", 5},
    {"Pounds Per Cubic Foot", 5},
    {"Pounds Per Cubic Yard", 5},
    {"Short Tons Per Cubic Yard", 5},
    {"Tonnes Per Cubic Meter", 5},
    {"Centimeters", 1},
    {"Degrees", 1},
    {"Feet", 1},
    {"Inches", 1},
    {"Kilometers", 3},
    {"Meters", 2},
    {"Miles", 3},
    {"Yards", 3},
    {"Kilograms", 3},
    {"Long Tons", 3},
    {"Pounds", 3},
    {"Short Tons", 3},
    {"Tonnes", 3},
    {"Gallons Per Day Per Foot", 6},
    {"Square Meters Per Day", 6},
    {"Acre Feet", 3},
    {"Cubic Feet", 2},
    {"Cubic Kilometers", 3},
    {"Cubic Meters", 1},
    {"Cubic Miles", 3},
    {"Cubic Yards", 1},
    {"Gallons", 2},
    {"Liters", 2},
    {"Decimal Degrees", 6},
    {"Decimal Minutes", 0},
    {"", 0},
    {"Degrees Minutes Seconds", 0},
    {"", 0},
    {"Local Feet", 1},
    {"Local Meters", 2},
    {"State Plane Feet", 1},
    {"State Plane Meters", 2},
    {"UTM Feet", 1},
    {"UTM Meters", 2},
    {"PLSS", 1},
};

namespace {

const char* const identifiers[Units_Count] = {
    "Units_Undefined",
    "Area_Acres",
    "Area_Hectares",
    "Area_Square_Feet",
    "Area_Square_Kilometers",
    "Area_Square_Meters",
    "Area_Square_Miles",
    "Area_Square_Yards",
    "Density_Grams_Per_Cubic_Centimeter",
    "Density_Kilograms_Per_Cubic_Meter",
    "Density_Long_Tons_Per_Cubic_Yard",
    "Density_Pounds_Per_Cubic_Foot",
    "Density_Pounds_Per_Cubic_Yard",
    "Density_Short_Tons_Per_Cubic_Yard",
    "Density_Tonnes_Per_Cubic_Meter",
    "Linear_Centimeters",
    "Linear_Degrees",
    "Linear_Feet",
    "Linear_Inches",
    "Linear_Kilometers",
    "Linear_Meters",
    "Linear_Miles",
    "Linear_Yards",
    "Mass_Kilograms",
    "Mass_Long_Tons",
    "Mass_Pounds",
    "Mass_Short_Tons",
    "Mass_Tonnes",
    "Transmissivity_Gallons_Per_Day_Per_Foot",
    "Transmissivity_Square_Meters_Per_Day",
    "Volume_Acre_Feet",
    "Volume_Cubic_Feet",
    "Volume_Cubic_Kilometers",
    "Volume_Cubic_Meters",
    "Volume_Cubic_Miles",
    "Volume_Cubic_Yards",
    "Volume_Gallons",
    "Volume_Liters",
    "XY_DD",
    "XY_DDM",
    "XY_DDM_String",
    "XY_DMS",
    "XY_DMS_String",
    "XY_LCS_Feet",
    "XY_LCS_Meters",
    "XY_SPC_Feet",
    "XY_SPC_Meters",
    "XY_UTM_Feet",
    "XY_UTM_Meters",
    "XY_PLS",
};

bool same_ignoring_case(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && b[i] == 0;
}

}  // namespace

TDefault_Projection_Values Default_Projection_Values;

std::string Units_To_Name(TOV_Units unit) {
  return unit < Units_Count ? identifiers[unit] : identifiers[Units_Undefined];
}

TOV_Units Units_From_Enum_Name(const std::string& text) {
  const std::string trimmed = Trim_Text(text);
  if (trimmed.empty()) return Units_Undefined;
  for (int unit = 0; unit < Units_Count; ++unit)
    if (same_ignoring_case(trimmed, identifiers[unit])) return static_cast<TOV_Units>(unit);
  return Units_Undefined;
}

TOV_Units XY_Units_To_Z_Units(TOV_Units xy_units) {
  switch (xy_units) {
    case XY_DD:
      return Linear_Degrees;
    case XY_LCS_Feet:
    case XY_SPC_Feet:
    case XY_UTM_Feet:
      return Linear_Feet;
    case XY_LCS_Meters:
    case XY_SPC_Meters:
    case XY_UTM_Meters:
      return Linear_Meters;
    default:
      return Units_Undefined;
  }
}
