/*
 * Takes real values one at a time and turns them into descriptive statistics and a list of report
 * lines. Add puts a value among the nulls, the filtered or the accepted ones, and for the accepted
 * ones updates running sums and stores the value itself. Process derives mean, spread, shape,
 * median and class counts from the sums and the stored values, and Report formats the resulting
 * fields. Process therefore has to run after the last Add and before Report, and filters, title
 * and decimals have to be set after Initialize, which resets them.
 */
#include "core/statistics_report.h"

#include <algorithm>
#include <cmath>

#include "core/ranges.h"
#include "core/text_conversions.h"

// The two cutoff values are left alone, because they have no effect while their switches are off.
void TUniStats::Initialize() {
  Dat.clear();
  Report_Title = "Univariate Statistics:";
  Report_Auto_Decimals = true;
  Report_Decimals = 6;
  Min_Filter = false;
  Max_Filter = false;
  Above_Zero_Population = 0;
  Max_Filter_Population = 0;
  Min_Filter_Population = 0;
  Population = 0;
  Null_Population = 0;
  Background_Population = Slight_Population = Moderate_Population = Strong_Population = Extreme_Population = 0;
  Sum = 0;
  Sqr_Sum = 0;
  Sum_Of_Sqr = 0;
  // Starts far above ordinary data so that the first positive value replaces it in Add.
  Above_Zero_Min = 1E27;
  Init_Min_Max(Min, Max);
}

// The tests run in the order null, minimum, maximum, and each one returns, so a value is counted
// in exactly one population. Without that order a null would be counted as lying below the minimum
// cutoff.
void TUniStats::Add(double V) {
  if (V < -Null_Threshold) {
    ++Null_Population;
    return;
  }
  // A value equal to a cutoff passes: with a minimum of 5, 5 is accepted and 4.9 is counted here.
  // The maximum works the same way.
  if (Min_Filter && V < Min_Filter_Cutoff) {
    ++Min_Filter_Population;
    return;
  }
  if (Max_Filter && V > Max_filter_Cutoff) {
    ++Max_Filter_Population;
    return;
  }
  Dat.push_back(V);
  ++Population;
  Sum += V;
  // Both fields get the same square. Sum_Of_Sqr is the one Report prints, Sqr_Sum the one Process
  // takes the variance from.
  Sum_Of_Sqr += V * V;
  Sqr_Sum += V * V;
  Update_Min_Max(Min, Max, V);
  // Values up to 1E-8 count as zero, so rounding residue does not become the lowest positive
  // value.
  if (V > 1E-8) {
    ++Above_Zero_Population;
    if (V < Above_Zero_Min) Above_Zero_Min = V;
  }
}

// Some running fields can be replaced by No_Data_Value here (the sums of an empty set,
// Above_Zero_Min when nothing was positive), so a new series of Add calls needs Initialize first.
void TUniStats::Process() {
  const int n = Population;
  // The averages divide by n and the median indexes the sorted values, and neither works for an
  // empty set.
  if (n < 1) {
    for (double* field :
         {&Above_Zero_Min, &Average_Deviation, &Coefficient_Of_Variation, &Max, &Mean, &Min, &Range, &Sum,
          &Standard_Deviation, &Standard_Deviation_Error, &Sqr_Sum, &Sum_Of_Sqr, &Sum_Sqr, &Variance})
      *field = No_Data_Value;
    return;
  }
  Mean = Sum / n;
  Range = std::fabs(Max - Min);
  // Sum_Sqr is the part of the squares that the mean accounts for. For 1, 2, 3 the sum is 6 and
  // the squares add up to 14, so it is 36 / 3 = 12 and the variance is (14 - 12) / 2 = 1.
  Sum_Sqr = Sum * Sum / n;
  // A single value has no spread. The difference of the two sums can come out
  // a hair below zero for equal values; a variance is never negative.
  Variance = n > 1 ? std::max(0.0, (Sqr_Sum - Sum_Sqr) / (n - 1)) : 0.0;
  Standard_Deviation = std::sqrt(Variance);
  // Equals the standard deviation divided by the root of n.
  Standard_Deviation_Error = std::sqrt(Variance / n);
  // A zero mean would make this a division by zero.
  Coefficient_Of_Variation = Mean == 0 ? No_Data_Value : Standard_Deviation / Mean;

  // The deviations depend on the final mean, so they need a second pass over the stored values.
  // For 1, 2, 3 the result is (1 + 0 + 1) / 3, about 0.667.
  double absolute_sum = 0;
  for (double v : Dat) absolute_sum += std::fabs(v - Mean);
  Average_Deviation = absolute_sum / n;

  // The z values below divide by the standard deviation, so shape measures are not computed when
  // it is practically zero.
  if (std::fabs(Standard_Deviation) <= 1E-7) {
    Skewness = No_Data_Value;
    Kurtosis = No_Data_Value;
  } else {
    double cubes = 0, fourths = 0;
    for (double v : Dat) {
      const double z = (v - Mean) / Standard_Deviation;
      cubes += z * z * z;
      fourths += z * z * z * z;
    }
    Skewness = cubes / n;
    // Subtracting 3 puts a normal distribution at 0.
    Kurtosis = fourths / n - 3;
  }

  // Sorts a copy, because Dat keeps the order in which values were added.
  std::vector<double> sorted = Dat;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t middle = sorted.size() / 2;
  // Three values take sorted[1]; four take the mean of sorted[1] and sorted[2].
  Median = sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;

  const double sd = Standard_Deviation;
  Mean_Minus_1SD = Mean - sd, Mean_Plus_1SD = Mean + sd;
  Mean_Minus_2SD = Mean - 2 * sd, Mean_Plus_2SD = Mean + 2 * sd;
  Mean_Minus_3SD = Mean - 3 * sd, Mean_Plus_3SD = Mean + 3 * sd;
  Mean_Minus_4SD = Mean - 4 * sd, Mean_Plus_4SD = Mean + 4 * sd;

  Background_Population = Slight_Population = Moderate_Population = Strong_Population = Extreme_Population = 0;
  // Each class is open below and closed above, so with no spread at all a
  // value equal to the mean falls outside every class.
  for (double v : Dat) {
    // The intervals widen outward, so each later test catches only what the narrower ones left.
    // With mean 10 and deviation 2, 12 is background, while 8 is not above the lower limit and
    // goes to the next class, which runs from 6 to 14.
    if (Mean_Minus_1SD < v && v <= Mean_Plus_1SD)
      ++Background_Population;
    else if (Mean_Minus_2SD < v && v <= Mean_Plus_2SD)
      ++Slight_Population;
    else if (Mean_Minus_3SD < v && v <= Mean_Plus_3SD)
      ++Moderate_Population;
    else if (Mean_Minus_4SD < v && v <= Mean_Plus_4SD)
      ++Strong_Population;
    else
      ++Extreme_Population;
  }
  // Without a positive value the field still holds its large starting value, which must not be
  // shown as data.
  if (Above_Zero_Population == 0) Above_Zero_Min = No_Data_Value;
}

// In automatic mode Report_Decimals is overwritten and keeps the chosen number after the call.
std::vector<std::string> TUniStats::Report() {
  if (Report_Auto_Decimals) Report_Decimals = Decimals_For_Range(Max, Min);
  const int decimals = Report_Decimals;
  // Values below the null limit print as "n/a" instead of a huge negative number.
  auto real = [decimals](double v) { return v < -Null_Threshold ? std::string("n/a") : Real_To_Text(decimals, v); };
  auto count = [](std::int32_t v) { return Integer_To_Grouped_Text(v); };

  std::vector<std::string> lines;
  lines.reserve(64);
  lines.push_back(Report_Title);
  lines.emplace_back();
  lines.push_back("   Population (Non-Null) ................... " + count(Population));
  lines.push_back("   Null Population (Value = -1.0e27) ....... " + count(Null_Population));
  lines.push_back("   Minimum Value ........................... " + real(Min));
  lines.push_back("   Maximum Value ........................... " + real(Max));
  lines.push_back("   Range ................................... " + real(Range));
  lines.push_back("   Mean .................................... " + real(Mean));
  lines.push_back("   Standard Deviation ...................... " + real(Standard_Deviation));
  lines.push_back("   Standard Deviation Error ................ " + real(Standard_Deviation_Error));
  lines.push_back("   Average Deviation ....................... " + real(Average_Deviation));
  lines.push_back("   Median .................................. " + real(Median));
  lines.push_back("   Sum ..................................... " + real(Sum));
  lines.push_back("   Sum of Squares .......................... " + real(Sum_Of_Sqr));
  lines.push_back("   Variance ................................ " + real(Variance));
  lines.push_back("   Skewness ................................ " + real(Skewness));
  lines.push_back("   Kurtosis ................................ " + real(Kurtosis));
  lines.push_back("   Coefficient of Variation ................ " + real(Coefficient_Of_Variation));
  lines.push_back("   Population > Zero ....................... " + count(Above_Zero_Population));
  lines.push_back("   Lowest Value > Zero ..................... " + real(Above_Zero_Min));
  lines.emplace_back();
  lines.push_back("   Statistical Classification Thresholds:");
  lines.emplace_back();
  const double minus[4] = {Mean_Minus_1SD, Mean_Minus_2SD, Mean_Minus_3SD, Mean_Minus_4SD};
  const double plus[4] = {Mean_Plus_1SD, Mean_Plus_2SD, Mean_Plus_3SD, Mean_Plus_4SD};
  for (int k = 0; k < 4; ++k) {
    const std::string number = std::to_string(k + 1);
    lines.push_back("      Mean - " + number + " Standard Deviations ......... " + real(minus[k]));
    lines.push_back("      Mean + " + number + " Standard Deviations ......... " + real(plus[k]));
  }
  lines.emplace_back();
  lines.push_back("   Statistical Classification Populations:");
  lines.emplace_back();
  lines.push_back("      Background (Mean +/- 1SD) ............ " + count(Background_Population));
  lines.push_back("      Slightly Anomalous (Mean +/- 2SD) .... " + count(Slight_Population));
  lines.push_back("      Moderately Anomalous (Mean +/- 3SD) .. " + count(Moderate_Population));
  lines.push_back("      Strongly Anomalous (Mean +/- 4SD) .... " + count(Strong_Population));
  lines.push_back("      Extremely Anomalous (Mean +/- 5SD) ... " + count(Extreme_Population));
  lines.emplace_back();
  // One heading serves both filters; each filter's own block follows only when that filter is on.
  if (Min_Filter || Max_Filter) lines.push_back("   Filtering:");
  if (Min_Filter) {
    lines.emplace_back();
    lines.push_back("      Minimum Filter (High-Pass/Low-Stop) .. Activated");
    lines.push_back("         Cutoff Value ...................... " + real(Min_Filter_Cutoff));
    lines.push_back("         Points Ignored (Below Cutoff) ..... " + count(Min_Filter_Population));
  }
  if (Max_Filter) {
    lines.emplace_back();
    lines.push_back("      Maximum Filter (High-Stop/Low-Pass) .. Activated");
    lines.push_back("         Cutoff Value ...................... " + real(Max_filter_Cutoff));
    lines.push_back("         Points Ignored (Above Cutoff) ..... " + count(Max_Filter_Population));
  }
  return lines;
}
