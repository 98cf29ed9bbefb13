#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Univariate statistics of a stream of reals (grid nodes, voxels, datasheet
// columns): nulls and filtered values are counted apart, the accepted values
// are kept, and Process computes the classic measures from them. Report
// gives the fixed-layout text that the grid, block-model and datasheet
// commands show.
//
// Use: construct (or Initialize), set the filters, Add each value, Process,
// then Report as often as wanted.
class TUniStats {
 public:
  std::string Report_Title;
  bool Report_Auto_Decimals = true;
  std::int32_t Report_Decimals = 6;
  bool Min_Filter = false;
  double Min_Filter_Cutoff = 0;
  bool Max_Filter = false;
  double Max_filter_Cutoff = 0;

  double Above_Zero_Min = 0;
  std::int32_t Above_Zero_Population = 0;
  double Average_Deviation = 0;
  double Coefficient_Of_Variation = 0;
  double Kurtosis = 0;
  double Max = 0;
  std::int32_t Max_Filter_Population = 0;
  double Mean = 0;
  double Median = 0;
  double Min = 0;
  std::int32_t Min_Filter_Population = 0;
  std::int32_t Population = 0;
  double Range = 0;
  double Sum = 0;
  std::int32_t Null_Population = 0;
  double Skewness = 0;
  double Standard_Deviation = 0;
  double Standard_Deviation_Error = 0;
  double Sqr_Sum = 0;
  double Sum_Of_Sqr = 0;
  double Sum_Sqr = 0;
  double Variance = 0;
  double Mean_Minus_1SD = 0, Mean_Minus_2SD = 0, Mean_Minus_3SD = 0, Mean_Minus_4SD = 0;
  double Mean_Plus_1SD = 0, Mean_Plus_2SD = 0, Mean_Plus_3SD = 0, Mean_Plus_4SD = 0;
  std::int32_t Background_Population = 0;
  std::int32_t Slight_Population = 0;
  std::int32_t Moderate_Population = 0;
  std::int32_t Strong_Population = 0;
  std::int32_t Extreme_Population = 0;

  // The accepted values in the order added, 8 bytes each.
  std::vector<double> Dat;
  static constexpr std::int32_t Rec_Size = 8;

  TUniStats() { Initialize(); }

  // Starts a new data set: filters off, counts and sums 0, empty range.
  void Initialize();
  // A value below -9.99999E26 is a null; filtered values are only counted.
  void Add(double V);
  void Process();
  std::vector<std::string> Report();
};
