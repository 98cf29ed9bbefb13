#pragma once

#include <cstdint>
#include <string>

#include "core/command_type.h"
#include "datasheet/data_gator.h"

// The one-column tools of the datasheet: a statistics report of a column, a
// column rescaled into a range or turned into standard scores, and columns
// filled with uniform or normal random numbers.

// Command 749, as its command reads section UNIVARIATE.
struct TColStatsOptions {
  std::int32_t Input_Column = 2;
  bool Min_Filter = false;
  double Min_Filter_Cutoff = 0;
  bool Max_Filter = false;
  double Max_Filter_Cutoff = 0;
  // Each written above the statistics when not empty.
  std::string Primary_Title, Secondary_Title;
  std::string Report_File_Name;
};

// The statistics report of a column's switched-on values that read as
// numbers; the datasheet is not changed.
class TGU_ColStats : public TDataGator {
 public:
  TGU_ColStats(TSuperGrid& datasheet, const TColStatsOptions& options);
  bool Process() override;

 private:
  // Why the column gave no value: no data row, filters, or empty cells.
  std::string No_Values_Reason();
  TColStatsOptions m_options;
};

// Commands 462 and 674 (sections NORMALIZE_COLUMN and STANDARDIZE_COLUMN).
struct TColumnTransformOptions {
  std::int32_t Input_Column = 2, Output_Column = 3;
  // The target range of a rescaling: the smallest value becomes Min_Value,
  // the largest Min_Value + |Max_Value - Min_Value|.
  double Min_Value = 0, Max_Value = 1;
  // Standard scores written without their sign.
  bool Absolutes = false;
  std::int32_t Decimals = 2;
};

// The column's values rescaled into the target range, row by row into the
// output column. A column whose values are all equal has no range to
// rescale: the tool says so and writes nothing.
class TGU_Normalize : public TDataGator {
 public:
  TGU_Normalize(TSuperGrid& datasheet, const TColumnTransformOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TColumnTransformOptions m_options;
  TGatorReal input;
  double m_min = 0, m_range = 0, m_target_range = 0;
};

// The column's values as standard scores, (x - mean) / standard deviation
// (of the sample, n - 1), optionally without sign. A column without spread
// has no scores: the tool says so and writes nothing.
class TGU_Standardize : public TDataGator {
 public:
  TGU_Standardize(TSuperGrid& datasheet, const TColumnTransformOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TColumnTransformOptions m_options;
  TGatorReal input;
  double m_mean = 0, m_deviation = 0;
};

// Commands 69 and 70 (sections RANDOM_COLUMN and RANDOM_NORMAL_COLUMN).
struct TRandomColumnOptions {
  std::int32_t Output_Column = 2;
  // Data rows, 1 the first; at least the starting row is written.
  std::int32_t Starting_Row = 1, Ending_Row = 100;
  // Uniform values lie in [Min_Value, Min_Value + |Max_Value - Min_Value|).
  double Min_Value = 0, Max_Value = 1;
  double Mean = 0, Standard_Deviation = 1;
  std::int32_t Decimals = 2;
};

// Random values written into a range of data rows of one column, whatever
// the row switches say. Rows beyond the sheet's end are added.
class TGU_RandomFull : public TDataGator {
 public:
  TGU_RandomFull(TSuperGrid& datasheet, const TRandomColumnOptions& options);
  bool Process() override;

 protected:
  TGU_RandomFull(TOvCommandType command, TSuperGrid& datasheet, const TRandomColumnOptions& options);
  TRandomColumnOptions m_options;
  virtual double Next_Value();
};

// The same with normally distributed values (the polar method).
class TGU_RandomNormal : public TGU_RandomFull {
 public:
  TGU_RandomNormal(TSuperGrid& datasheet, const TRandomColumnOptions& options);

 protected:
  double Next_Value() override;
};
