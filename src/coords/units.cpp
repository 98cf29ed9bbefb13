/*
 * Keeps the unit tables and the operations built on them. Two arrays indexed by the unit
 * enumeration supply display names, decimals and identifiers, while a map from ordered unit pairs
 * to multipliers, built on first use, drives the conversions. Name lookups walk the arrays without
 * regard to case, optionally narrowed by a set of units. Other helpers relate map coordinate units
 * to length units. The project extent is obtained through a function pointer, which has to be set
 * before a percentage of the project diagonal is requested.
 */
#include "coords/units.h"

#include <cmath>
#include <map>
#include <utility>

#include "platform/errors/ov_error.h"
#include "core/program_variables.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"

// Indexed directly by TOV_Units, so the entries must follow the enumeration exactly. The number is
// the count of decimals that Format_Value_With_Units asks for, and an entry with an empty name is
// left out of List_Units_In_Set.
const std::array<TUnit_Table_Entry, OV_Units_Count> Unit_Table = {{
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
}};

namespace {

// Runs parallel to Unit_Table, so a new unit needs an entry at the same position in both. An entry
// too few still compiles and leaves a null pointer at the end, which the string conversions below
// must not meet.
const char* const Unit_Identifiers[OV_Units_Count] = {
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

// One row of a square factor table: the "from" unit and its factors to the
// units of the column list, in column order (0 marks the diagonal).
struct TFactor_Row {
  // The factors are matched to the columns by position alone.
  TOV_Units from;
  std::vector<double> factors;
};

using TFactor_Map = std::map<std::pair<int, int>, double>;

// Each row must bring at least as many factors as there are columns, because the index is not
// checked. The diagonal is not stored, so its 0 can never act as a multiplier. With the feet row
// and the inches column, map[{Linear_Feet, Linear_Inches}] becomes 12. Rows may be fewer than
// columns; the units without a row are then targets only.
void Add_Square_Table(TFactor_Map& map, const std::vector<TOV_Units>& columns, const std::vector<TFactor_Row>& rows) {
  for (const TFactor_Row& row : rows)
    for (std::size_t k = 0; k < columns.size(); ++k)
      if (columns[k] != row.from) map[{row.from, columns[k]}] = row.factors[k];
}

// The conversion factors are rounded constants (the volume and length ones
// to about nine digits), so a conversion there and back need not give the
// exact value back. Entries written 1 / x are the reciprocal of the reverse
// factor.
//
// An acre-foot is 43560 cubic feet and a US gallon 231 cubic inches, so an
// acre-foot holds 43560 * 1728 / 231 = 325851.43 gallons. The figure 325829
// that is often quoted is 22 gallons short and disagrees with the table's own
// path through cubic metres.
constexpr double Gallons_Per_Acre_Foot = 43560.0 * 1728 / 231;

// Fills the map kind by kind. No pair crosses kinds, and that alone keeps Convert_Units from
// converting, say, feet to acres; it makes no kind test of its own. Coordinate units get no
// entries at all.
TFactor_Map Build_Factors() {
  TFactor_Map map;
  const std::vector<TOV_Units> area = {Area_Acres,        Area_Hectares,      Area_Square_Feet, Area_Square_Kilometers,
                                       Area_Square_Meters, Area_Square_Miles, Area_Square_Yards};
  // Two rows over seven columns give twelve pairs, with square feet and square metres as the only
  // sources.
  Add_Square_Table(map, area,
                   {{Area_Square_Feet,
                     {2.29568411e-05, 9.290304e-06, 0, 9.290304e-08, 0.09290304, 3.58700643e-08, 0.111111111}},
                    {Area_Square_Meters,
                     {0.000247105381, 0.0001, 10.7639104, 1e-06, 0, 3.86102159e-07, 1.19599005}}});

  const std::pair<TOV_Units, double> density[] = {{Density_Grams_Per_Cubic_Centimeter, 1000},
                                                  {Density_Long_Tons_Per_Cubic_Yard, 1328.93918},
                                                  {Density_Pounds_Per_Cubic_Foot, 16.0184634},
                                                  {Density_Pounds_Per_Cubic_Yard, 0.593276421},
                                                  {Density_Short_Tons_Per_Cubic_Yard, 1186.55284},
                                                  {Density_Tonnes_Per_Cubic_Meter, 1000}};
  // Here the listed unit is the source and the target is fixed: 2 grams per cubic centimetre
  // become 2000 kilograms per cubic metre.
  for (const auto& [from, factor] : density) map[{from, Density_Kilograms_Per_Cubic_Meter}] = factor;

  // This order fixes the meaning of every factor position in the rows below; moving a unit here
  // means moving its number in each row.
  const std::vector<TOV_Units> length = {Linear_Centimeters, Linear_Degrees, Linear_Feet,  Linear_Inches,
                                         Linear_Kilometers,  Linear_Meters,  Linear_Miles, Linear_Yards};
  // A degree counts as a fixed length of 111133 1/3 metres, whatever the latitude, so 1 degree
  // gives 111.1333 kilometres. The degree column of the other rows carries the matching
  // reciprocals.
  Add_Square_Table(
      map, length,
      {{Linear_Centimeters,
        {0, 8.998200359928014e-08, 0.032808399, 0.393700788, 1e-05, 0.01, 6.21371192e-06, 0.010936133}},
       {Linear_Degrees,
        {11113333.333333334, 0, 364610.674, 4375328.088, 111.13333333333334, 111133.33333333333, 69.05505189393939,
         121536.89133333333}},
       {Linear_Feet, {30.48, 2.742651459669962e-06, 0, 12, 0.0003048, 0.3048, 0.000189393939, 0.3333333333333333}},
       {Linear_Inches,
        {2.54, 2.2855428830583017e-07, 0.08333333333333333, 0, 2.54e-05, 0.0254, 1 / 63360.0, 0.027777777777777776}},
       {Linear_Kilometers,
        {100000, 0.008998200359928014, 3280.8399, 39370.0788, 0, 1000, 0.621371192, 1093.6133}},
       {Linear_Meters, {100, 8.998200359928014e-06, 3.2808399, 39.3700788, 0.001, 0, 0.000621371192, 1.0936133}},
       {Linear_Miles, {160934.4, 0.014481199746774281, 5280, 63360, 1.609344, 1609.344, 0, 1760}},
       {Linear_Yards, {91.44, 8.22795437901e-06, 3, 36, 0.0009144, 0.9144, 0.000568181818, 0}}});

  const std::pair<TOV_Units, double> mass[] = {
      {Mass_Long_Tons, 0.000984206528}, {Mass_Pounds, 2.20462262}, {Mass_Short_Tons, 0.00110231131}, {Mass_Tonnes, 0.001}};
  // Opposite to density: the source is fixed at kilograms and the listed unit is the target, so
  // pounds to kilograms is not available.
  for (const auto& [to, factor] : mass) map[{Mass_Kilograms, to}] = factor;

  // Both directions derive from one constant, so they stay reciprocal when it changes.
  map[{Transmissivity_Gallons_Per_Day_Per_Foot, Transmissivity_Square_Meters_Per_Day}] =
      1 / Gpd_Per_Foot_Per_Square_Meter_Per_Day;
  map[{Transmissivity_Square_Meters_Per_Day, Transmissivity_Gallons_Per_Day_Per_Foot}] =
      Gpd_Per_Foot_Per_Square_Meter_Per_Day;

  const std::vector<TOV_Units> volume = {Volume_Acre_Feet,   Volume_Cubic_Feet,  Volume_Cubic_Kilometers,
                                         Volume_Cubic_Meters, Volume_Cubic_Miles, Volume_Cubic_Yards,
                                         Volume_Gallons,      Volume_Liters};
  // All eight units have a row, so any volume unit converts to any other. Acre-feet and gallons
  // share Gallons_Per_Acre_Foot in both directions: 2 acre-feet give about 651702.86 gallons, and
  // the reciprocal in the gallons row leads back to 2.
  Add_Square_Table(
      map, volume,
      {{Volume_Acre_Feet,
        {0, 43560, 1.23348185532e-06, 1233.48183755, 2.95928033316e-07, 1613.33333333, Gallons_Per_Acre_Foot,
         1233481.85532}},
       {Volume_Cubic_Feet,
        {1 / 43560.0, 0, 2.8316847e-11, 0.0283168466, 6.79357278e-12, 0.037037037, 7.48051948, 28.3168466}},
       {Volume_Cubic_Kilometers,
        {810713.194, 3.5314667e10, 0, 1e9, 0.23991276, 1307950620, 1 / 3.78541178e-12, 1e12}},
       {Volume_Cubic_Meters,
        {0.000810713194, 35.3146667, 1e-09, 0, 2.39912759e-10, 1.30795062, 264.172052, 1000}},
       {Volume_Cubic_Miles,
        {3379200, 1.47197952e11, 4.1681818, 4168181830, 0, 5451776000, 1.10111715e12, 4.16818183e12}},
       {Volume_Cubic_Yards,
        {0.000619834711, 27, 7.64554858e-10, 0.764554858, 1.83426465e-10, 0, 201.974026, 764.554858}},
       {Volume_Gallons,
        {1 / Gallons_Per_Acre_Foot, 0.133680556, 3.78541178e-12, 0.00378541178, 9.08168583e-13, 1 / 201.974026, 0, 3.78541178}},
       {Volume_Liters,
        {8.10713182109e-07, 0.0353146667, 1e-12, 0.001, 2.39912759e-13, 1 / 764.554858, 0.264172052, 0}}});
  return map;
}

// A function-local static is built on the first call, so even a conversion made during another
// file's static initialisation finds the map filled.
const TFactor_Map& Factors() {
  static const TFactor_Map map = Build_Factors();
  return map;
}

// Null until Set_Project_Extent_Source is called; Percent_Of_Project_Diagonal throws in that
// state.
TProject_Extent_Source Extent_Source = nullptr;
// The variable exists only so that its initialiser registers the slot at program start. The lambda
// reads the pointer when it is called, not at registration, so a source set later is seen.
[[maybe_unused]] const bool project_extent_source_slot =
    Register_Batch_Slot("Project_Extent_Source", [] { return Extent_Source != nullptr; });

}  // namespace

TOV_Unit_Set Make_Unit_Set(std::initializer_list<TOV_Units> units) {
  TOV_Unit_Set set;
  for (TOV_Units unit : units) set.set(unit);
  return set;
}

// Both ends belong to the set: Linear_Centimeters to Linear_Yards gives the eight length units. A
// first beyond last gives an empty set.
TOV_Unit_Set Unit_Range_Set(TOV_Units first, TOV_Units last) {
  TOV_Unit_Set set;
  for (int k = first; k <= last; ++k) set.set(k);
  return set;
}

// Works by position in the enumeration, with the last unit of each block as bound, so the order of
// the tests matters. Mass_Pounds fails every test up to Linear_Yards and passes the one for
// Mass_Tonnes. Values beyond XY_PLS count as undefined.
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

bool Convert_Units(TOV_Units from, TOV_Units to, double& output, double value) {
  // Handled first because the map has no diagonal; this is also the only way a coordinate unit or
  // Units_Undefined gets through without an exception.
  if (from == to) {
    output = value;
    return true;
  }
  const auto found = Factors().find({from, to});
  // Only a direct pair counts. Acres to hectares throws, although square metres convert to both.
  // The output is still untouched at this point.
  if (found == Factors().end())
    throw EOvError(std::string("Unable to convert ") + Unit_Table[from].Name + " to " + Unit_Table[to].Name + ".");
  // Example: 5 feet to metres is 5 * 0.3048 = 1.524.
  output = value * found->second;
  return true;
}

double Convert_Unit_Value(TOV_Units from, TOV_Units to, double value) {
  // The initial 0 never reaches the caller, since a failed conversion leaves by exception.
  double output = 0;
  Convert_Units(from, to, output, value);
  return output;
}

// Gives the identifier, not the display name: Linear_Feet yields "Linear_Feet", which
// Units_From_Enum_Name reads back. A value beyond the table yields an empty string.
std::string Units_To_Name(TOV_Units unit) {
  return unit < OV_Units_Count ? Unit_Identifiers[unit] : std::string();
}

// Tolerates surrounding blanks and any case, so " linear_feet " is found. Unknown text and the
// identifier of entry 0 both give Units_Undefined.
TOV_Units Units_From_Enum_Name(const std::string& text) {
  const std::string wanted = Upper_Case(Trim_Text(text));
  if (wanted.empty()) return Units_Undefined;
  for (int k = 0; k < OV_Units_Count; ++k)
    if (Upper_Case(Unit_Identifiers[k]) == wanted) return static_cast<TOV_Units>(k);
  return Units_Undefined;
}

TOV_Units Units_From_Name_In_Set(const TOV_Unit_Set& units, const std::string& text) {
  // The two text notations have an empty display name, so an empty text
  // finds the first of them: a stored empty conversion type reads back as
  // the degree-minute text kind that wrote it.
  const std::string wanted = Upper_Case(text);
  // Only members of the set are compared, and the lowest enumerator wins when names are equal. A
  // known name outside the set therefore counts as unknown.
  for (int k = 0; k < OV_Units_Count; ++k)
    if (units.test(k) && Upper_Case(Unit_Table[k].Name) == wanted) return static_cast<TOV_Units>(k);
  return Units_Undefined;
}

TOV_Units Units_From_Display_Name(const std::string& text) {
  // set() without arguments switches on every bit, so the search covers all units.
  return Units_From_Name_In_Set(TOV_Unit_Set().set(), text);
}

TOV_Units GetVarUnits(const std::string& section, const std::string& name) {
  const std::string text = GetVarString(section, name, std::string());
  // The blank test must come before the lookup, which would otherwise take an empty text for one
  // of the text notations. A setting that is absent or blank thus reads as undefined.
  return Trim_Text(text).empty() ? Units_Undefined : Units_From_Display_Name(text);
}

void List_Units_In_Set(const TOV_Unit_Set& units, std::vector<std::string>& list) {
  list.clear();
  // Skipping nameless units and those outside the set means that a list position is not an
  // enumerator; go back from a chosen entry by its name.
  for (int k = 0; k < OV_Units_Count; ++k)
    if (units.test(k) && Unit_Table[k].Name[0] != '\0') list.emplace_back(Unit_Table[k].Name);
}

void Format_Value_With_Units(TOV_Units unit, double value, std::string& text) {
  // The unit is used as an index without a check, so it must lie within the table. Feet ask for
  // one decimal, metres for two.
  text = Real_To_Text(Unit_Table[unit].Decimals, value) + " " + Unit_Table[unit].Name;
}

// Gives the length unit that goes with a map coordinate unit. Degree-minute and
// degree-minute-second notations and PLSS have none and fall to the default, as do units that are
// not coordinates.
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

// True for exactly seven units: decimal degrees, and the feet and metre forms of the local, State
// Plane and UTM systems. A case added to XY_Units_To_Z_Units widens this test as well.
bool Is_Convertible_Map_Unit(TOV_Units units) { return XY_Units_To_Z_Units(units) != Units_Undefined; }

// The leading blank lets the word be appended straight to a label. Decimal degrees get no word,
// although they do have a Z unit.
std::string XY_Length_Word(TOV_Units xy_units) {
  switch (XY_Units_To_Z_Units(xy_units)) {
    case Linear_Meters:
      return " Meters";
    case Linear_Feet:
      return " Feet";
    default:
      return "";
  }
}

// Replaces any earlier source; passing null returns to the unconnected state.
void Set_Project_Extent_Source(TProject_Extent_Source source) { Extent_Source = source; }

// The argument is both input and result: it comes in as a percentage and goes out as a length in
// the units of the extent.
void Percent_Of_Project_Diagonal(double& value) {
  if (Extent_Source == nullptr)
    throw EOvError("The project dimensions are not available yet: no project database is connected.");
  // The source is asked anew on each call, so a changed project extent takes effect at once.
  const TProject_Extent extent = Extent_Source();
  const double dx = extent.X_Max - extent.X_Min;
  const double dy = extent.Y_Max - extent.Y_Min;
  const double diagonal = std::sqrt(dx * dx + dy * dy);
  // With an extent of 300 by 400 the diagonal is 500, so 10 percent becomes 50. An extent shrunk
  // to a point gives 0.
  value = diagonal == 0 ? 0 : value / 100 * diagonal;
}
