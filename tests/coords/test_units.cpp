/*
 * Checks the unit table, the conversions between units, the name lookups, text formatting and two
 * helpers that depend on the open project. The table is indexed by the enumerator, so its order is
 * tested first and the later tests build on it. Conversions are checked twice, first by
 * hand-picked values and then by trying every ordered pair within a kind against exact SI sizes.
 * The last two tests install global hooks that point at test data and detach them again before
 * they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "coords/units.h"
#include "platform/errors/ov_error.h"
#include "core/program_fixture.h"
#include "core/program_variables.h"
#include "core/scoped_format_settings.h"
#include "platform/mem_ini_file.h"
#include "support/test_environment.h"

TEST(units, table_keeps_the_fixed_order_and_texts) {
  // XY_PLS has to remain the last enumerator, because the count is derived from it and the loops
  // over all units stop there.
  EXPECT_EQ(OV_Units_Count, XY_PLS + 1);
  EXPECT_STREQ(Unit_Table[Area_Acres].Name, "Acres");
  EXPECT_EQ(Unit_Table[Area_Square_Yards].Decimals, 2);
  EXPECT_STREQ(Unit_Table[Transmissivity_Square_Meters_Per_Day].Name, "Square Meters Per Day");
  EXPECT_EQ(Unit_Table[Transmissivity_Square_Meters_Per_Day].Decimals, 6);
  EXPECT_STREQ(Unit_Table[XY_DDM_String].Name, "");
  EXPECT_STREQ(Unit_Table[XY_UTM_Meters].Name, "UTM Meters");
  EXPECT_EQ(Units_To_Name(Area_Acres), "Area_Acres");
  EXPECT_EQ(Units_To_Name(XY_UTM_Meters), "XY_UTM_Meters");
  // Volume_Liters and XY_DD are neighbours, so a unit added before them shifts both numbers and
  // fails here.
  EXPECT_EQ(static_cast<int>(XY_DD), 38);
  EXPECT_EQ(static_cast<int>(Volume_Liters), 37);
}

TEST(units, converts_by_the_factor_table) {
  // Each case has its own tolerance because the results differ so much in size: 1E-15 for a result
  // of 0.0001, but a whole gallon for a cubic kilometre, which is about 2.64E11 gallons. Equal
  // units must match exactly, hence 0.
  struct {
    TOV_Units from, to;
    double value, expected, tolerance;
  } const cases[] = {
      {Area_Square_Meters, Area_Hectares, 1, 0.0001, 1E-15},
      {Area_Square_Feet, Area_Square_Meters, 100, 9.290304, 1E-12},
      {Linear_Inches, Linear_Miles, 63360, 1, 1E-12},
      {Linear_Feet, Linear_Meters, 1000, 304.8, 1E-9},
      {Linear_Meters, Linear_Feet, 1, 3.2808399, 1E-12},
      {Linear_Degrees, Linear_Meters, 1, 111133.33333333333, 1E-6},
      {Linear_Meters, Linear_Degrees, 111133.33333333333, 1, 1E-9},
      {Volume_Cubic_Feet, Volume_Acre_Feet, 43560, 1, 1E-12},
      // 43560 cubic feet of 1728 / 231 US gallons each
      {Volume_Acre_Feet, Volume_Gallons, 1, 43560 * 1728 / 231.0, 1E-6},
      {Volume_Gallons, Volume_Cubic_Yards, 201.974026, 1, 1E-12},
      {Volume_Cubic_Kilometers, Volume_Gallons, 1, 1 / 3.78541178e-12, 1},
      {Density_Grams_Per_Cubic_Centimeter, Density_Kilograms_Per_Cubic_Meter, 2.65, 2650, 1E-9},
      {Mass_Kilograms, Mass_Pounds, 10, 22.0462262, 1E-9},
      // One square metre per day is 10.7639 square feet per day of 7.48052 gallons each.
      {Transmissivity_Square_Meters_Per_Day, Transmissivity_Gallons_Per_Day_Per_Foot, 1, 80.5196416, 1E-7},
      {Transmissivity_Gallons_Per_Day_Per_Foot, Transmissivity_Square_Meters_Per_Day, 80.5196416, 1, 1E-7},
      // equal units pass unchanged whatever the kind
      {Units_Undefined, Units_Undefined, 7.5, 7.5, 0},
      {XY_UTM_Meters, XY_UTM_Meters, -3, -3, 0},
  };
  for (const auto& c : cases) {
    double output = 0;
    // The same case goes through both forms, the one that fills an output argument and reports
    // success and the one that returns the value.
    EXPECT_TRUE(Convert_Units(c.from, c.to, output, c.value)) << Units_To_Name(c.from);
    EXPECT_NEAR(output, c.expected, c.tolerance) << Units_To_Name(c.from) << " to " << Units_To_Name(c.to);
    EXPECT_NEAR(Convert_Unit_Value(c.from, c.to, c.value), c.expected, c.tolerance);
  }
}

// Every factor of the table against the exact definitions of its two units
// in SI (international foot 0.3048 m, pound 0.45359237 kg, US gallon
// 3.785411784 L; the program's degree is 111133 1/3 m). The constants are
// rounded to about nine digits, so they must agree to a few parts in 1E9.
TEST(units, every_factor_agrees_with_the_exact_unit_definitions) {
  const double foot = 0.3048, yard = 3 * foot, mile = 5280 * foot, pound = 0.45359237, gallon = 0.003785411784;
  const double cubic_foot = foot * foot * foot, cubic_yard = yard * yard * yard;
  // Each unit is paired with its size in the SI unit of its kind, so the expected factor is the
  // size of the source over the size of the target. Inches to miles is 0.0254 / 1609.344, and a
  // short ton per cubic yard is 907.18474 / 0.764554858, about 1186.55 kg per cubic metre.
  const std::vector<std::vector<std::pair<TOV_Units, double>>> kinds = {
      {{Area_Acres, 43560 * foot * foot},
       {Area_Hectares, 1E4},
       {Area_Square_Feet, foot * foot},
       {Area_Square_Kilometers, 1E6},
       {Area_Square_Meters, 1},
       {Area_Square_Miles, mile * mile},
       {Area_Square_Yards, yard * yard}},
      {{Density_Grams_Per_Cubic_Centimeter, 1000},
       {Density_Kilograms_Per_Cubic_Meter, 1},
       {Density_Long_Tons_Per_Cubic_Yard, 2240 * pound / cubic_yard},
       {Density_Pounds_Per_Cubic_Foot, pound / cubic_foot},
       {Density_Pounds_Per_Cubic_Yard, pound / cubic_yard},
       {Density_Short_Tons_Per_Cubic_Yard, 2000 * pound / cubic_yard},
       {Density_Tonnes_Per_Cubic_Meter, 1000}},
      {{Linear_Centimeters, 0.01},
       {Linear_Degrees, 333400 / 3.0},
       {Linear_Feet, foot},
       {Linear_Inches, 0.0254},
       {Linear_Kilometers, 1000},
       {Linear_Meters, 1},
       {Linear_Miles, mile},
       {Linear_Yards, yard}},
      {{Mass_Kilograms, 1}, {Mass_Long_Tons, 2240 * pound}, {Mass_Pounds, pound}, {Mass_Short_Tons, 2000 * pound},
       {Mass_Tonnes, 1000}},
      // a gallon a day through a strip one foot wide; square metres per day
      {{Transmissivity_Gallons_Per_Day_Per_Foot, gallon / foot}, {Transmissivity_Square_Meters_Per_Day, 1}},
      {{Volume_Acre_Feet, 43560 * cubic_foot},
       {Volume_Cubic_Feet, cubic_foot},
       {Volume_Cubic_Kilometers, 1E9},
       {Volume_Cubic_Meters, 1},
       {Volume_Cubic_Miles, mile * mile * mile},
       {Volume_Cubic_Yards, cubic_yard},
       {Volume_Gallons, gallon},
       {Volume_Liters, 0.001}},
  };
  int pairs = 0;
  for (const auto& kind : kinds)
    for (const auto& [from, from_size] : kind)
      for (const auto& [to, to_size] : kind) {
        // Equal units convert without a factor, so counting them would add 37 to the total below.
        if (from == to) continue;
        double output = 0;
        try {
          // With an input of 1 the output is the factor itself.
          Convert_Units(from, to, output, 1);
        } catch (const EOvError&) {
          continue;  // the table holds no factor for this pair
        }
        ++pairs;
        const double exact = from_size / to_size;
        // The quotient turns the error into a relative one, so a single bound suits very small and
        // very large factors alike.
        EXPECT_NEAR(output / exact, 1, 2E-8) << Units_To_Name(from) << " to " << Units_To_Name(to);
      }
  // The six kinds give 42 + 42 + 56 + 20 + 2 + 56 = 218 ordered pairs, of which 136 have a factor
  // and 82 raise the error. Since the catch above skips a missing factor silently, only this count
  // notices one that was lost or added.
  EXPECT_EQ(pairs, 136);
}

// Factors have a direction: pounds to kilograms is refused here, although kilograms to pounds
// converts in the table test above. Two units of one kind are therefore no promise of a
// conversion.
TEST(units, pairs_without_a_factor_raise_the_conversion_error) {
  struct {
    TOV_Units from, to;
    const char* message;
  } const cases[] = {
      {Area_Acres, Area_Hectares, "Unable to convert Acres to Hectares."},
      {XY_UTM_Meters, XY_UTM_Feet, "Unable to convert UTM Meters to UTM Feet."},
      {Mass_Pounds, Mass_Kilograms, "Unable to convert Pounds to Kilograms."},
      {Linear_Meters, Area_Square_Meters, "Unable to convert Meters to Square Meters."},
      {Density_Kilograms_Per_Cubic_Meter, Density_Pounds_Per_Cubic_Foot,
       "Unable to convert Kilograms Per Cubic Meter to Pounds Per Cubic Foot."},
  };
  for (const auto& c : cases) {
    // 99 is a marker that shows a failed conversion leaves the output argument untouched.
    double output = 99;
    try {
      Convert_Units(c.from, c.to, output, 1);
      ADD_FAILURE() << c.message;
    } catch (const EOvError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_EQ(output, 99);
  }
}

// Both lookups ignore case, but only the one for enumerator names trims blanks. A text that
// matches nothing gives Units_Undefined instead of an error.
TEST(units, names_are_read_back_by_their_own_lookups) {
  EXPECT_EQ(Units_From_Display_Name("square meters"), Area_Square_Meters);
  EXPECT_EQ(Units_From_Display_Name("PLSS"), XY_PLS);
  EXPECT_EQ(Units_From_Display_Name("Undefined"), Units_Undefined);
  EXPECT_EQ(Units_From_Display_Name(""), XY_DDM_String);  // the first empty display name
  EXPECT_EQ(Units_From_Display_Name(" Meters"), Units_Undefined);  // no trimming here
  EXPECT_EQ(Units_From_Display_Name("nonsense"), Units_Undefined);
  EXPECT_EQ(Units_From_Enum_Name(" xy_dd "), XY_DD);
  EXPECT_EQ(Units_From_Enum_Name(""), Units_Undefined);
  EXPECT_EQ(Units_From_Enum_Name("Meters"), Units_Undefined);
  // The round trip over every enumerator fails if two units share an enumerator name or one has
  // none.
  for (int k = 0; k < OV_Units_Count; ++k)
    EXPECT_EQ(Units_From_Enum_Name(Units_To_Name(static_cast<TOV_Units>(k))), k);

  // "Degrees" is both a linear unit and part of no XY name: only the set decides.
  const TOV_Unit_Set xy = Unit_Range_Set(XY_DD, XY_PLS);
  EXPECT_EQ(Units_From_Name_In_Set(xy, "Degrees"), Units_Undefined);
  EXPECT_EQ(Units_From_Name_In_Set(Unit_Range_Set(Linear_Centimeters, Linear_Yards), "degrees"), Linear_Degrees);
  // The old entry must vanish, since the list is replaced and not extended. The names follow the
  // enumerator order, so XY_DD comes first although it is given last, and XY_DMS_String adds no
  // line.
  std::vector<std::string> names{"stale"};
  List_Units_In_Set(Make_Unit_Set({XY_DMS_String, XY_UTM_Feet, XY_DD}), names);
  EXPECT_EQ(names, (std::vector<std::string>{"Decimal Degrees", "UTM Feet"}));
}

TEST(units, formats_values_and_maps_xy_kinds_to_linear_units) {
  // The expected texts need a decimal point and a thousands comma, so the format settings are
  // fixed for the scope of this test.
  ov_test::ScopedFormatSettings format(ov_test::us_settings());
  std::string text;
  Format_Value_With_Units(Linear_Meters, 12.5, text);
  EXPECT_EQ(text, "12.5 Meters");
  Format_Value_With_Units(Linear_Meters, 1234.5, text);
  EXPECT_EQ(text, "1,234.5 Meters");
  // The decimals are an upper limit: 2.12345 acres is cut to three places, while 12.5 above gets
  // no trailing zeros.
  Format_Value_With_Units(Area_Acres, 2.12345, text);
  EXPECT_EQ(text, "2.123 Acres");

  EXPECT_EQ(XY_Units_To_Z_Units(XY_DD), Linear_Degrees);
  EXPECT_EQ(XY_Units_To_Z_Units(XY_DDM), Units_Undefined);
  EXPECT_EQ(XY_Units_To_Z_Units(XY_SPC_Feet), Linear_Feet);
  EXPECT_EQ(XY_Units_To_Z_Units(XY_UTM_Meters), Linear_Meters);
  EXPECT_EQ(XY_Units_To_Z_Units(XY_PLS), Units_Undefined);
}

TEST(units, percent_of_the_project_diagonal_needs_the_project_extent) {
  double value = 10;
  // Without a source there is no diagonal to take a percentage of, so the call throws.
  Set_Project_Extent_Source(nullptr);
  EXPECT_THROW(Percent_Of_Project_Diagonal(value), EOvError);
  // The extent lists both limits of one axis and then both of the other, so the sides are 300 and
  // 400 and the diagonal is 500. The percentage passed in is overwritten by the resulting length.
  Set_Project_Extent_Source([] { return TProject_Extent{100, 400, 50, 450}; });
  Percent_Of_Project_Diagonal(value);
  EXPECT_DOUBLE_EQ(value, 50);  // 10 % of 500
  // An extent without size is valid and gives 0, not an error.
  Set_Project_Extent_Source([] { return TProject_Extent{5, 5, 7, 7}; });
  value = 10;
  Percent_Of_Project_Diagonal(value);
  EXPECT_EQ(value, 0);
  Set_Project_Extent_Source(nullptr);
}

TEST(units, a_unit_option_reads_its_display_name_and_names_no_unit_when_empty) {
  ov_test::TempFolder folder;
  ov_test::TEmptyVariableTable variables;
  // The table is installed by address and is a local of this test, so it must be detached before
  // the test returns.
  Set_Variable_Table(&variables);
  Project_INI = std::make_unique<platform::TMemIniFile>(folder / "Menus.Ini");
  SetVarString("VOLUMES", "UNITS", "Cubic Yards");
  SetVarString("VOLUMES", "OTHER", "Furlongs");
  EXPECT_EQ(GetVarUnits("VOLUMES", "UNITS"), Volume_Cubic_Yards);
  EXPECT_EQ(GetVarUnits("VOLUMES", "OTHER"), Units_Undefined);
  EXPECT_EQ(GetVarUnits("VOLUMES", "MISSING"), Units_Undefined);
  // The default does not come back, so reading the missing option above has itself created the key
  // in the file.
  EXPECT_EQ(Project_INI->ReadString("VOLUMES", "MISSING", "<none>"), "");
  // Project_INI is a global that outlives the temporary folder, so it is released while the folder
  // still exists.
  Project_INI.reset();
  Set_Variable_Table(nullptr);
}
