#include <gtest/gtest.h>

#include <cmath>

#include "coords/units.h"
#include "platform/errors/ov_error.h"
#include "datasheet/column_types.h"

namespace {

TEST(column_units, conversions_use_the_factor_table_and_refuse_other_pairs) {
  const struct {
    TOV_Units from, to;
    double value, expected;
  } cases[] = {{Area_Square_Meters, Area_Hectares, 1, 0.0001},
               {Linear_Inches, Linear_Miles, 63360, 1},
               {Volume_Cubic_Feet, Volume_Acre_Feet, 43560, 1},
               {Linear_Feet, Linear_Meters, 10, 3.048},
               {XY_UTM_Meters, XY_UTM_Meters, 5, 5},
               {Units_Undefined, Units_Undefined, 7, 7}};
  for (const auto& c : cases) EXPECT_NEAR(Convert_Unit_Value(c.from, c.to, c.value), c.expected, 1E-9) << c.from;
  try {
    Convert_Unit_Value(Area_Acres, Area_Hectares, 1);
    ADD_FAILURE();
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Unable to convert Acres to Hectares.");
  }
  EXPECT_THROW(Convert_Unit_Value(XY_UTM_Meters, XY_UTM_Feet, 1), EOvError);
  EXPECT_EQ(Units_From_Display_Name("square meters"), Area_Square_Meters);
  EXPECT_EQ(Units_From_Display_Name(""), XY_DDM_String);
}

TEST(column_units, each_type_keeps_only_the_units_it_accepts) {
  const struct {
    std::int32_t type;
    TOV_Units unit, kept;
  } cases[] = {{ctArea, Linear_Meters, Area_Square_Meters},
               {ctArea, Area_Acres, Area_Acres},
               {ctDensity, Units_Undefined, Units_Undefined},
               {ctDensity, Mass_Pounds, Density_Grams_Per_Cubic_Centimeter},
               {ctXY, XY_DMS, XY_LCS_Meters},
               {ctXY, XY_DD, XY_DD},
               {ctZValue, Linear_Degrees, Linear_Degrees},
               {ctZValue, Volume_Liters, Linear_Meters},
               {ctText, Linear_Feet, Units_Undefined},
               {ctStatus, Area_Acres, Units_Undefined}};
  for (const auto& c : cases) EXPECT_EQ(Accepted_Column_Unit(c.type, c.unit), c.kept) << c.type << " " << +c.unit;
  EXPECT_EQ(Column_Type_Of_Letter("X"), ctXYZTable);
  EXPECT_EQ(Column_Type_Of_Exact_Name("volume"), 0);
}

}  // namespace
