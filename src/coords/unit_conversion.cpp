/*
 * Converts values by finding the multiplier of an ordered unit pair in a flat list that is filled
 * once, on first use. The list is directional: a pair is convertible only if it was entered in
 * that direction, and no path through a third unit is tried. Equal units bypass the list, and a
 * pair that is absent ends in an exception. Kind tests and name lookups rest on the order of the
 * unit enumeration and on Unit_Table.
 */
#include "coords/unit_conversion.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

// One direction of one conversion: a value in "from" times the factor gives the value in "to".
struct TFactor {
  TOV_Units from;
  TOV_Units to;
  double factor;
};

// The factors are the rounded constants of the unit table; a conversion there
// and back need not return the exact value.
const std::vector<TFactor>& factor_table() {
  // The lambda runs once, on the first call, and C++ makes that initialisation thread-safe; later
  // calls return the same list.
  static const std::vector<TFactor> table = [] {
    std::vector<TFactor> f;
    // Area: only from square feet and square metres.
    const TOV_Units area[] = {Area_Acres,         Area_Hectares,     Area_Square_Feet, Area_Square_Kilometers,
                              Area_Square_Meters, Area_Square_Miles, Area_Square_Yards};
    // Position k here belongs to area[k], so the arrays must be reordered together. The 0 stands
    // at the unit itself and is skipped by the loop below.
    const double from_square_feet[] = {2.29568411e-05, 9.290304e-06,   0,          9.290304e-08,
                                       0.09290304,     3.58700643e-08, 0.111111111};
    const double from_square_meters[] = {0.000247105381, 0.0001, 10.7639104, 1e-06, 0, 3.86102159e-07, 1.19599005};
    // Each source adds six entries, twelve in all. Acres to square feet is not among them, so that
    // request throws although the opposite direction works.
    for (int k = 0; k < 7; ++k) {
      if (area[k] != Area_Square_Feet) f.push_back({Area_Square_Feet, area[k], from_square_feet[k]});
      if (area[k] != Area_Square_Meters) f.push_back({Area_Square_Meters, area[k], from_square_meters[k]});
    }
    // Density: only to kilograms per cubic metre.
    f.push_back({Density_Grams_Per_Cubic_Centimeter, Density_Kilograms_Per_Cubic_Meter, 1000});
    // Example: 2 long tons per cubic yard become 2 * 1328.93918 = 2657.87836 kilograms per cubic
    // metre.
    f.push_back({Density_Long_Tons_Per_Cubic_Yard, Density_Kilograms_Per_Cubic_Meter, 1328.93918});
    f.push_back({Density_Pounds_Per_Cubic_Foot, Density_Kilograms_Per_Cubic_Meter, 16.0184634});
    f.push_back({Density_Pounds_Per_Cubic_Yard, Density_Kilograms_Per_Cubic_Meter, 0.593276421});
    f.push_back({Density_Short_Tons_Per_Cubic_Yard, Density_Kilograms_Per_Cubic_Meter, 1186.55284});
    f.push_back({Density_Tonnes_Per_Cubic_Meter, Density_Kilograms_Per_Cubic_Meter, 1000});
    // Length; one degree counts 111133 1/3 metres.
    const TOV_Units linear[] = {Linear_Centimeters, Linear_Degrees, Linear_Feet,  Linear_Inches,
                                Linear_Kilometers,  Linear_Meters,  Linear_Miles, Linear_Yards};
    // Row is the source and column the target, both in the order of linear[]: length[2][3] = 12
    // turns feet into inches. The degree column holds reciprocals of the degree row, so a changed
    // degree length must be carried through both.
    const double length[8][8] = {
        {0, 8.998200359928014e-08, 0.032808399, 0.393700788, 1e-05, 0.01, 6.21371192e-06, 0.010936133},
        {11113333.333333334, 0, 364610.674, 4375328.088, 111.13333333333334, 111133.33333333333, 69.05505189393939,
         121536.89133333333},
        {30.48, 2.742651459669962e-06, 0, 12, 0.0003048, 0.3048, 0.000189393939, 0.3333333333333333},
        {2.54, 2.2855428830583017e-07, 0.08333333333333333, 0, 2.54e-05, 0.0254, 1.0 / 63360, 0.027777777777777776},
        {100000, 0.008998200359928014, 3280.8399, 39370.0788, 0, 1000, 0.621371192, 1093.6133},
        {100, 8.998200359928014e-06, 3.2808399, 39.3700788, 0.001, 0, 0.000621371192, 1.0936133},
        {160934.4, 0.014481199746774281, 5280, 63360, 1.609344, 1609.344, 0, 1760},
        {91.44, 8.22795437901e-06, 3, 36, 0.0009144, 0.9144, 0.000568181818, 0},
    };
    // Leaves out the zero diagonal, which adds 8 * 7 = 56 entries; Convert_Units answers equal
    // units before it gets here.
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if (r != c) f.push_back({linear[r], linear[c], length[r][c]});
    // Mass: only from kilograms.
    f.push_back({Mass_Kilograms, Mass_Long_Tons, 0.000984206528});
    // Pounds to kilograms has no entry and therefore throws.
    f.push_back({Mass_Kilograms, Mass_Pounds, 2.20462262});
    f.push_back({Mass_Kilograms, Mass_Short_Tons, 0.00110231131});
    f.push_back({Mass_Kilograms, Mass_Tonnes, 0.001});
    // Both directions are entered because the lookup never inverts a factor.
    f.push_back({Transmissivity_Gallons_Per_Day_Per_Foot, Transmissivity_Square_Meters_Per_Day, 1 / 80.412742525});
    f.push_back({Transmissivity_Square_Meters_Per_Day, Transmissivity_Gallons_Per_Day_Per_Foot, 80.412742525});
    const TOV_Units volume[] = {Volume_Acre_Feet,   Volume_Cubic_Feet,  Volume_Cubic_Kilometers, Volume_Cubic_Meters,
                                Volume_Cubic_Miles, Volume_Cubic_Yards, Volume_Gallons,          Volume_Liters};
    // Same layout as the length table, in the order of volume[]: cubic[5][1] = 27 turns cubic
    // yards into cubic feet.
    const double cubic[8][8] = {
        {0, 43560, 1.23348185532e-06, 1233.48183755, 2.95928033316e-07, 1613.33333333, 325829, 1233481.85532},
        {1.0 / 43560, 0, 2.8316847e-11, 0.0283168466, 6.79357278e-12, 0.037037037, 7.48051948, 28.3168466},
        {810713.194, 3.5314667e10, 0, 1e9, 0.23991276, 1307950620, 1 / 3.78541178e-12, 1e12},
        {0.000810713194, 35.3146667, 1e-09, 0, 2.39912759e-10, 1.30795062, 264.172052, 1000},
        {3379200, 1.47197952e11, 4.1681818, 4168181830, 0, 5451776000, 1.10111715e12, 4.16818183e12},
        {0.000619834711, 27, 7.64554858e-10, 0.764554858, 1.83426465e-10, 0, 201.974026, 764.554858},
        {1.0 / 325829, 0.133680556, 3.78541178e-12, 0.00378541178, 9.08168583e-13, 1 / 201.974026, 0, 3.78541178},
        {8.10713182109e-07, 0.0353146667, 1e-12, 0.001, 2.39912759e-13, 1 / 764.554858, 0.264172052, 0},
    };
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if (r != c) f.push_back({volume[r], volume[c], cubic[r][c]});
    return f;
  }();
  return table;
}

std::string upper(const std::string& text) {
  std::string out = text;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes above 127 can be in a plain char.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Compares positions, not names: each test uses the last unit of a kind as upper bound, so the
// tests must stay in enumeration order. Linear_Feet lies beyond the density bound but not beyond
// Linear_Yards, hence Linear. A unit added at the end of a block needs its bound moved here.
TUnit_Kind Unit_Kind(TOV_Units unit) {
  if (unit == Units_Undefined) return TUnit_Kind::Undefined;
  if (unit <= Area_Square_Yards) return TUnit_Kind::Area;
  if (unit <= Density_Tonnes_Per_Cubic_Meter) return TUnit_Kind::Density;
  if (unit <= Linear_Yards) return TUnit_Kind::Linear;
  if (unit <= Mass_Tonnes) return TUnit_Kind::Mass;
  if (unit <= Transmissivity_Square_Meters_Per_Day) return TUnit_Kind::Transmissivity;
  if (unit <= Volume_Liters) return TUnit_Kind::Volume;
  if (unit <= XY_PLS) return TUnit_Kind::XY;
  return TUnit_Kind::Undefined;
}

// Never returns false: it either sets output and returns true, or throws and leaves output as it
// was.
bool Convert_Units(TOV_Units from_unit, TOV_Units to_unit, double& output, double value) {
  // Must come before the search, since the table holds no entry from a unit to itself.
  if (from_unit == to_unit) {
    output = value;
    return true;
  }
  // Each pair occurs once in the table, so the first hit is the only one.
  for (const TFactor& entry : factor_table()) {
    if (entry.from == from_unit && entry.to == to_unit) {
      output = value * entry.factor;
      return true;
    }
  }
  // The range test keeps an identifier beyond the table from being used as an index; it is shown
  // as an empty name in the message.
  const auto name = [](TOV_Units unit) { return unit < Units_Count ? std::string(Unit_Table[unit].Name) : ""; };
  throw EUnitConversionError("Unable to convert " + name(from_unit) + " to " + name(to_unit) + ".");
}

double Convert_Unit_Value(TOV_Units from_unit, TOV_Units to_unit, double value) {
  double output = value;
  // The returned flag can be ignored because failure arrives as an exception, which passes on to
  // the caller.
  Convert_Units(from_unit, to_unit, output, value);
  return output;
}

TOV_Units Units_From_Display_Name(const std::string& text) {
  // Only case is levelled. Blanks are not trimmed, so " Feet" is not found.
  const std::string wanted = upper(text);
  for (int k = 0; k < Units_Count; ++k)
    if (upper(Unit_Table[static_cast<std::size_t>(k)].Name) == wanted) return static_cast<TOV_Units>(k);
  // The text "undefined" gives this same result through entry 0, so callers cannot tell it from an
  // unknown name.
  return Units_Undefined;
}
