/*
 * Pins the numeric helpers behind axis ranges, contour intervals, label decimals, signed
 * logarithms and node lattices, mostly through tables of inputs and expected results walked by a
 * loop. Many helpers write through reference parameters, so the loops copy each range into locals
 * first. Magnitudes around 1E27 and beyond stand for nulls in the min/max and logarithm tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/ranges.h"
#include "core/text_conversions.h"
#include "scoped_format_settings.h"

// Init sets the bounds the wrong way round, at 1E27 and -1E27, so the first real value replaces
// both. Nulls and NaN leave them untouched, and a minimum above the maximum means that nothing has
// been seen.
TEST(ranges, min_max_skip_nulls) {
  double min = 0, max = 0;
  Init_Min_Max(min, max);
  for (double v : {-1E27, 1E27, -1E30, std::numeric_limits<double>::quiet_NaN()}) Update_Min_Max(min, max, v);
  EXPECT_EQ(min, 1E27);
  EXPECT_EQ(max, -1E27);
  Update_Min_Max(min, max, 9.99999E26);
  EXPECT_EQ(min, 9.99999E26);
  EXPECT_EQ(max, 9.99999E26);
  Update_Min_Max(min, max, -9.99999E26);
  EXPECT_EQ(min, -9.99999E26);

  std::int32_t imin = 0, imax = 0;
  Init_Int_Min_Max(imin, imax);
  // Both extremes and the lowest integer count as nulls. The last is written as a subtraction
  // because 2147483648 does not fit the type.
  for (std::int32_t v : {2147483647, -2147483647, -2147483647 - 1}) Update_Int_Min_Max(imin, imax, v);
  EXPECT_EQ(imin, 2147483647);
  EXPECT_EQ(imax, -2147483647);
  Update_Int_Min_Max(imin, imax, -2147483646);
  EXPECT_EQ(imin, -2147483646);
  EXPECT_EQ(imax, -2147483646);
  // Update_Int_Range takes the value first and, unlike Update_Int_Min_Max, does not skip
  // 2147483647.
  Update_Int_Range(2147483647, imin, imax);
  EXPECT_EQ(imax, 2147483647);

  double a = 0, b = 0;
  Min_Max_Of_Two(a, b, 5, 2);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 5);
  Sort_Two_Reals(b, a);
  EXPECT_EQ(b, 2);
}

// Bounds move outward to multiples of the step: 3..17 by 5 gives 0..20, bounds already on a
// multiple stay, and a step of 0 changes nothing.
TEST(ranges, snapping_to_steps_and_decades) {
  struct {
    double min, max, step, snapped_min, snapped_max;
  } const cases[] = {
      {-3, 17, 5, -5, 20},     {3, 17, 5, 0, 20}, {-5, 5, 5, -5, 5},
      {0.25, 0.75, 0.5, 0, 1}, {7, 9, 0, 7, 9},   {1E9 + 3, 3E9 + 3, 1E9, 1E9, 4E9},
  };
  for (const auto& c : cases) {
    double min = c.min, max = c.max;
    Snap_Range_To_Step(min, max, c.step);
    EXPECT_DOUBLE_EQ(min, c.snapped_min) << c.min << ".." << c.max;
    EXPECT_DOUBLE_EQ(max, c.snapped_max) << c.min << ".." << c.max;
  }
  double min = 0, max = 1E6;  // a million steps need not be walked one by one
  Snap_Range_To_Step(min, max, 1E-3);
  EXPECT_NEAR(max, 1E6, 1E-6);

  struct {
    double min, max, snapped_min, snapped_max;
  } const decades[] = {
      {20, 370, 0, 400}, {0, 100, 0, 100}, {5, 105, 0, 110},
      {0.2, 0.7, 0, 1},  {3, 3, 3, 3},     {-0.0012, 0.0034, -0.01, 0.01},
  };
  for (const auto& c : decades) {
    double lo = c.min, hi = c.max;
    Snap_Range_To_Decade(lo, hi);
    EXPECT_NEAR(lo, c.snapped_min, 1E-12) << c.min << ".." << c.max;
    EXPECT_NEAR(hi, c.snapped_max, 1E-12) << c.min << ".." << c.max;
  }
}

// The interval is a round number near range over count: 12000 over 10 is 1200 and gives 1000,
// 16000 gives 2000. Reversed bounds act like ordered ones, an empty range gives 1 and 5, a count
// of 0 gives 1 and 1, and 0..1E9 stays at 1000000 instead of 1E8.
TEST(ranges, nice_contour_intervals_across_magnitudes) {
  struct {
    int n;
    double min, max, interval, major;
  } const cases[] = {
      {10, 0, 100, 10, 50},        {10, 0, 12000, 1000, 5000},
      {10, 0, 16000, 2000, 10000}, {10, 0, 0, 1, 5},
      {0, 0, 100, 1, 1},           {10, 0, 0.0005, 0.00005, 0.00025},
      {10, 0, 1E-5, 1E-6, 5E-6},   {10, 0, 1E9, 1000000, 5000000},
      {10, 100, 0, 10, 50},        {20, 0, 1, 0.05, 0.25},
      {10, 0, 3, 0.5, 2},          {5, -1E6, 1E6, 500000, 2000000},
  };
  for (const auto& c : cases) {
    double interval = 0, major = 0;
    Nice_Contour_Interval(c.n, interval, major, c.min, c.max);
    EXPECT_DOUBLE_EQ(interval, c.interval) << c.n << ": " << c.min << ".." << c.max;
    EXPECT_DOUBLE_EQ(major, c.major) << c.n << ": " << c.min << ".." << c.max;
  }
}

// The raw step is rounded up, 0.3 over 10 being 0.03 and giving 0.05, but a tiny range such as
// 1E-6 still gives 0.0002.
TEST(ranges, nice_steps_for_counts) {
  struct {
    int n;
    double range, step;
    int decimals;
  } const cases[] = {
      {10, 7, 1, 0},    {10, 0.3, 0.05, 2}, {10, 0, 0.1, 2},  {10, 1E-6, 0.0002, 4}, {10, 0.0015, 0.0002, 4},
      {5, 1E9, 2E8, 0}, {10, 1, 0.1, 1},    {10, 25, 2.5, 0}, {10, 100, 10, 0},      {4, 0.099, 0.025, 2},
  };
  for (const auto& c : cases) {
    double step = 0;
    int decimals = -1;
    Nice_Step_For_Count(c.n, step, decimals, c.range);
    EXPECT_DOUBLE_EQ(step, c.step) << c.n << " over " << c.range;
    EXPECT_EQ(decimals, c.decimals) << c.n << " over " << c.range;
  }
  double step = 0;
  int decimals = 0;
  Nice_Step_For_Count(0, step, decimals, 50);  // no count fits: ends instead of searching forever
  EXPECT_EQ(step, 50);
  Nice_Step_For_Count(10, step, decimals, std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(std::isnan(step));
}

TEST(ranges, label_decimals) {
  ov_test::ScopedFormatSettings us(ov_test::us_settings());
  struct {
    double a, b;
    int decimals;
  } const cases[] = {
      {0, 1000, 1}, {0, 1000.5, 0}, {5, 5, 6},    {0, 100, 2},   {0, 10, 3},
      {0, 1, 4},    {0, 0.1, 5},    {0, 1E-5, 9}, {0, 1E-6, 10}, {0, 1E-9, 10},
  };
  for (const auto& c : cases) EXPECT_EQ(Decimals_For_Range(c.a, c.b), c.decimals) << c.a << ".." << c.b;

  int width = 0, decimals = 0;
  Range_Label_Width(width, decimals, 0, 12345.678);
  EXPECT_EQ(decimals, 0);
  EXPECT_EQ(width, static_cast<int>(Real_To_Text(0, 12345.678).size()));  // "12,346"
  EXPECT_EQ(width, 6);
  Range_Label_Width(width, decimals, -2.5, 7.25);
  EXPECT_EQ(decimals, 3);
  EXPECT_EQ(width, 4);  // "-2.5" and "7.25" with trailing zeros trimmed

  EXPECT_EQ(Decimals_For_Range_Width(10, 0, 5000), 5);  // "5,000" is 5 wide
  EXPECT_EQ(Decimals_For_Range_Width(3, 0, 5000), 1);
  EXPECT_EQ(Decimals_For_Range_Width(10, 0.5, 5000), 6);  // a fraction makes the label count one less
  EXPECT_EQ(Decimals_For_Range_Width(0, 0, 5), 3);

  // These fit 3 minus the rounded base-10 logarithm: 0.05 has about -1.3, rounded to -1, so 4.
  EXPECT_EQ(Decimals_For_Magnitude(3), 3);
  EXPECT_EQ(Decimals_For_Magnitude(4), 2);
  EXPECT_EQ(Decimals_For_Magnitude(0.05), 4);
  EXPECT_EQ(Decimals_For_Magnitude(1E-6), 9);
  EXPECT_TRUE(Is_Within_Tolerance(-0.5, 0.5));
  EXPECT_FALSE(Is_Within_Tolerance(0.6, 0.5));
}

// Signed_Log10 gives the sign of x times log10 of its size, so -0.5 turns positive. The other
// transform uses the logarithm of 1 plus the size, which keeps the sign and can be inverted.
TEST(ranges, signed_log_transforms_keep_nulls) {
  struct {
    double x, log10, log_transform;
  } const cases[] = {
      {100, 2, std::log(101.0)},
      {0, 0, 0},
      {-0.5, -std::log10(0.5), -std::log(1.5)},
      {-1000, -3, -std::log(1001.0)},
      {-1E27, -1E27, -1E27},
      {-9.99999E26, -1E27, -1E27},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Signed_Log10(c.x), c.log10, 1E-12) << c.x;
    EXPECT_NEAR(Signed_Log_Transform(c.x), c.log_transform, 1E-12) << c.x;
  }
  EXPECT_NEAR(Signed_Log10(-0.5), 0.30103, 1E-5);
  for (double x : {-250.0, -0.001, 0.0, 0.5, 1E6})
    EXPECT_NEAR(Inverse_Signed_Log_Transform(Signed_Log_Transform(x)), x, 1E-9 * (1 + std::fabs(x)));
  EXPECT_EQ(Inverse_Signed_Log_Transform(-1E27), -1E27);
}

// A negative multiple ends at the modulus itself, -720 giving 360, while 720 gives 0.
TEST(ranges, modulo_random_and_lattices) {
  struct {
    double value, modulus, result;
  } const mods[] = {{-1, 360, 359}, {370, 360, 10}, {-720, 360, 360}, {720, 360, 0}, {5.5, 2, 1.5}};
  for (const auto& m : mods) EXPECT_DOUBLE_EQ(Real_Modulo(m.value, m.modulus), m.result) << m.value;

  for (int i = 0; i < 200; ++i) {
    const double r = Random_Between(2, 5);
    EXPECT_GE(r, 2);
    EXPECT_LT(r, 5);
    // The first argument is the lower end and only the distance to the second counts: 5 and 2 draw
    // from 5 up to 8.
    const double reversed = Random_Between(5, 2);
    EXPECT_GE(reversed, 5);
    EXPECT_LT(reversed, 8);
  }

  EXPECT_EQ(Nodes_From_Spacing(0, 100, 10), 11);
  // Halves round to the even number before the end node is added: 2.5 becomes 2 and gives 3 nodes,
  // 3.5 becomes 4 and gives 5.
  EXPECT_EQ(Nodes_From_Spacing(0, 25, 10), 3);
  EXPECT_EQ(Nodes_From_Spacing(0, 35, 10), 5);
  EXPECT_EQ(Nodes_From_Spacing(0, 35, 0), 1);
  EXPECT_DOUBLE_EQ(Spacing_From_Nodes(11, 0, 100), 10);
  EXPECT_DOUBLE_EQ(Node_Coordinate(1, 50, 2.5), 50);
  EXPECT_DOUBLE_EQ(Node_Coordinate(5, 50, 2.5), 60);
}
