/*
 * Feeds small number sets to TUniStats and compares its measures and its printed report with
 * values worked out by hand. The order is the same throughout: set any filters, Add the values,
 * call Process, then read the fields or ask for the Report. The value -1E27 has two roles: as
 * input it marks a null that is counted apart, and as a result it marks a measure that could not
 * be computed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/statistics_report.h"
#include "scoped_format_settings.h"

namespace {

// Runs with the default settings, in which no filter is active.
TUniStats processed(std::initializer_list<double> values) {
  TUniStats stats;
  for (double v : values) stats.Add(v);
  stats.Process();
  return stats;
}

// Compares whole lines, so the dots and the column of the value are checked too.
bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(statistics_report, measures_of_a_small_set) {
  TUniStats s = processed({4, 1, 3, 2});
  EXPECT_EQ(s.Population, 4);
  EXPECT_DOUBLE_EQ(s.Mean, 2.5);
  // The squared deviations add up to 5 and are divided by n - 1 = 3.
  EXPECT_DOUBLE_EQ(s.Variance, 5.0 / 3);
  EXPECT_NEAR(s.Standard_Deviation, 1.2909944487, 1E-10);
  // The standard error of the mean: the root of the variance divided by n, here (5/3) / 4.
  EXPECT_NEAR(s.Standard_Deviation_Error, std::sqrt(5.0 / 12), 1E-12);
  EXPECT_DOUBLE_EQ(s.Median, 2.5);
  EXPECT_DOUBLE_EQ(s.Average_Deviation, 1);
  EXPECT_NEAR(s.Skewness, 0, 1E-12);
  // The fourth powers of the deviations average 10.25 / 4 = 2.5625. Divided by the squared
  // variance, 25/9, that is 0.9225, and subtracting 3 gives -2.0775.
  EXPECT_NEAR(s.Kurtosis, -2.0775, 1E-12);
  EXPECT_NEAR(s.Coefficient_Of_Variation, 1.2909944487 / 2.5, 1E-10);
  EXPECT_EQ(s.Min, 1);
  EXPECT_EQ(s.Max, 4);
  EXPECT_EQ(s.Range, 3);
  EXPECT_EQ(s.Sum, 10);
  EXPECT_EQ(s.Sum_Of_Sqr, 30);
  // The squared sum over n, 100 / 4. The variance follows from it as (30 - 25) / 3.
  EXPECT_EQ(s.Sum_Sqr, 25);
  // Each value is counted in one band. 2 and 3 lie within one deviation (1.29) of the mean; 1 and
  // 4 are 1.5 away, within two.
  EXPECT_EQ(s.Background_Population, 2);
  EXPECT_EQ(s.Slight_Population, 2);
  EXPECT_EQ(s.Moderate_Population + s.Strong_Population + s.Extreme_Population, 0);
  EXPECT_NEAR(s.Mean_Plus_2SD, 2.5 + 2 * 1.2909944487, 1E-9);
  // The median needs sorted values, yet the data must keep the order in which it was added.
  EXPECT_EQ(s.Dat, (std::vector<double>{4, 1, 3, 2}));

  EXPECT_DOUBLE_EQ(processed({5, 1, 3}).Median, 3);
  const TUniStats skewed = processed({0, 0, 0, 10});
  // The mean is 2.5 and the deviation 5. The cubes average 375 / 4 = 93.75, and 93.75 / 125 =
  // 0.75.
  EXPECT_DOUBLE_EQ(skewed.Skewness, 0.75);
  EXPECT_EQ(skewed.Strong_Population + skewed.Moderate_Population + skewed.Slight_Population, 1);
}

TEST(statistics_report, nulls_filters_and_values_above_zero) {
  TUniStats s;
  s.Min_Filter = true;
  s.Min_Filter_Cutoff = 0;
  s.Max_Filter = true;
  s.Max_filter_Cutoff = 100;
  // Both cutoffs are inclusive, so 0 and 100 stay in. -2E27 counts as null as well, not as a value
  // below the minimum filter. That leaves 0, 100 and 5.
  for (double v : {-1E27, 0.0, -0.5, 100.0, 100.5, 5.0, -2E27}) s.Add(v);
  s.Process();
  EXPECT_EQ(s.Null_Population, 2);
  EXPECT_EQ(s.Min_Filter_Population, 1);
  EXPECT_EQ(s.Max_Filter_Population, 1);
  EXPECT_EQ(s.Population, 3);
  EXPECT_EQ(s.Above_Zero_Population, 2);
  EXPECT_EQ(s.Above_Zero_Min, 5);

  EXPECT_EQ(processed({0, 0, 5}).Above_Zero_Min, 5);
  const TUniStats mixed = processed({-3, 2});
  EXPECT_EQ(mixed.Above_Zero_Population, 1);
  EXPECT_EQ(mixed.Above_Zero_Min, 2);
  // No value is above zero, so there is no lowest one to give.
  EXPECT_EQ(processed({0, 0}).Above_Zero_Min, -1E27);

  // Resets the filters along with the data; they have to be set again before the object is reused.
  s.Initialize();
  EXPECT_FALSE(s.Min_Filter);
  EXPECT_TRUE(s.Dat.empty());
  EXPECT_EQ(s.Null_Population, 0);
  EXPECT_EQ(s.Report_Title, "Univariate Statistics:");
}

TEST(statistics_report, sets_without_spread) {
  const TUniStats fives = processed({5, 5, 5});
  EXPECT_EQ(fives.Standard_Deviation, 0);
  // Skewness and kurtosis divide by the deviation, so with none they become null. The values
  // themselves then fall in the extreme band.
  EXPECT_EQ(fives.Skewness, -1E27);
  EXPECT_EQ(fives.Kurtosis, -1E27);
  EXPECT_EQ(fives.Extreme_Population, 3);

  // Rounding leaves the two sums of squares a hair apart for equal values.
  const TUniStats tenths = processed({0.1, 0.1, 0.1});
  // The difference has to be exactly 0: a hair below it would turn the root into NaN.
  EXPECT_EQ(tenths.Variance, 0);
  EXPECT_EQ(tenths.Standard_Deviation, 0);

  // With one value n - 1 is 0, and an unguarded division would give 0/0.
  const TUniStats single = processed({7});
  EXPECT_EQ(single.Variance, 0);
  EXPECT_EQ(single.Median, 7);
  EXPECT_FALSE(std::isnan(single.Standard_Deviation_Error));

  // Holds nothing but a null, so the measures are null too and print as n/a.
  TUniStats empty = processed({-1E27});
  EXPECT_EQ(empty.Mean, -1E27);
  EXPECT_EQ(empty.Variance, -1E27);
  EXPECT_EQ(empty.Sum, -1E27);
  const std::vector<std::string> lines = empty.Report();
  EXPECT_TRUE(has_line(lines, "   Mean .................................... n/a"));
  EXPECT_TRUE(has_line(lines, "   Null Population (Value = -1.0e27) ....... 1"));
}

TEST(statistics_report, report_text) {
  // The report's decimal point and thousands separator follow the format settings, which are fixed
  // here for the length of the test.
  ov_test::ScopedFormatSettings us(ov_test::us_settings());
  TUniStats s;
  s.Min_Filter = true;
  s.Min_Filter_Cutoff = 0.5;
  // 0.25 falls below the cutoff, leaving the same 1 to 4 as in the first test: 2.5 - 1.291 = 1.209
  // and 2.5 + 4 * 1.291 = 7.664.
  for (double v : {1.0, 2.0, 3.0, 4.0, 0.25}) s.Add(v);
  s.Process();
  const std::vector<std::string> lines = s.Report();
  EXPECT_EQ(s.Report_Decimals, 3);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Univariate Statistics:");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "   Population (Non-Null) ................... 4");
  for (const char* expected : {
           "   Minimum Value ........................... 1.0",
           "   Mean .................................... 2.5",
           "   Standard Deviation ...................... 1.291",
           "   Variance ................................ 1.667",
           "   Lowest Value > Zero ..................... 1.0",
           "      Mean - 1 Standard Deviations ......... 1.209",
           "      Mean + 4 Standard Deviations ......... 7.664",
           "      Background (Mean +/- 1SD) ............ 2",
           "      Extremely Anomalous (Mean +/- 5SD) ... 0",
           "   Filtering:",
           "      Minimum Filter (High-Pass/Low-Stop) .. Activated",
           "         Cutoff Value ...................... 0.5",
           "         Points Ignored (Below Cutoff) ..... 1",
       })
    EXPECT_TRUE(has_line(lines, expected)) << expected;
  EXPECT_FALSE(has_line(lines, "      Maximum Filter (High-Stop/Low-Pass) .. Activated"));

  // With the automatic choice off, the number set by hand applies and 1.291 prints as 1.3.
  s.Report_Auto_Decimals = false;
  s.Report_Decimals = 1;
  EXPECT_TRUE(has_line(s.Report(), "   Standard Deviation ...................... 1.3"));

  TUniStats big;
  // More than a thousand values, to bring out the separator in the count.
  for (int i = 0; i < 1500; ++i) big.Add(1);
  big.Process();
  EXPECT_TRUE(has_line(big.Report(), "   Population (Non-Null) ................... 1,500"));
}
