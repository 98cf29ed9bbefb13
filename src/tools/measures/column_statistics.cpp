/*
 * Reports the statistics of one datasheet column, writes a rescaled or standardised version of it,
 * or fills a column with random numbers. The statistics pass through Column_Stats, which
 * Compute_Column_Stats refreshes, so a later call replaces what an earlier one left there. The two
 * transforms first take constants from the whole column, then let TDataGator::Process run the
 * rows, where Process_Row applies those constants to one value at a time. The random tools do not
 * use that row pass: their shared Process walks the data row numbers itself and asks the virtual
 * Next_Value for each number.
 */
#include "tools/measures/column_statistics.h"

#include <cmath>
#include <vector>

#include "core/output_contents.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "tools/measures/output_columns.h"

// --- Statistics report ------------------------------------------------------------------------

TGU_ColStats::TGU_ColStats(TSuperGrid& datasheet, const TColStatsOptions& options)
    : TDataGator(univariate_command, false, datasheet), m_options(options) {}

// Returns true on both paths: a column without values is explained through Report_No_Data and does
// not count as a failed run.
bool TGU_ColStats::Process() {
  const TColStatsOptions& o = m_options;
  Compute_Column_Stats(o.Input_Column, o.Min_Filter, o.Min_Filter_Cutoff, o.Max_Filter, o.Max_Filter_Cutoff);
  // A report of a population of 0 tells nothing and would replace one that did.
  if (Column_Stats.Population == 0) {
    Report_No_Data(No_Values_Reason());
    return true;
  }
  std::vector<std::string> lines;
  if (!o.Primary_Title.empty()) lines.push_back(o.Primary_Title);
  if (!o.Secondary_Title.empty()) lines.push_back(o.Secondary_Title);
  for (std::string& line : Column_Stats.Report()) lines.push_back(std::move(line));
  Save_Report_Lines(o.Report_File_Name, lines);
  return true;
}

// Tests the causes from the widest to the narrowest and names the first that holds. With a minimum
// filter of 10 over the values 1, 2 and 3, rows are in use and the unfiltered population is 3, so
// the filters are named. The statistics run in here overwrites Column_Stats, so the filtered
// figures are gone afterwards.
std::string TGU_ColStats::No_Values_Reason() {
  const TColStatsOptions& o = m_options;
  std::int32_t rows_in_use = 0;
  for (std::int32_t row = GatorGrid.First_Data_Row(); row < GatorGrid.RowCount(); ++row)
    if (GatorGrid.RowEnabled(row) && !GatorGrid.Row_Is_Blank(row)) ++rows_in_use;
  if (rows_in_use == 0) return "the datasheet has no data rows (every row is blank or switched off)";
  const std::string column =
      "column " + std::to_string(o.Input_Column) + " (" + GatorGrid.Column_Name(o.Input_Column) + ")";
  // The second pass over the column is made only when a filter was on; without one, the first pass
  // has already shown the population to be 0.
  if ((o.Min_Filter || o.Max_Filter) && Compute_Column_Stats(o.Input_Column, false, 0, false, 0).Population > 0)
    return "the filters (UNIVARIATE MIN_FILTER, MAX_FILTER) keep no value of " + column;
  return "every value is null in " + column + ": none of its " + std::to_string(rows_in_use) +
         " rows holds a number";
}

// --- Rescaled and standardised columns ------------------------------------------------------------

namespace {

// The statistics of the whole column, unfiltered; false (after saying why)
// when no switched-on row holds a number.
bool Column_Has_Values(TDataGator& tool, std::int32_t column) {
  // The call also fills the tool's Column_Stats, from which both transforms take their constants
  // right after this check.
  const TUniStats& stats = tool.Compute_Column_Stats(column, false, 0, false, 0);
  if (stats.Population > 0) return true;
  Zardoz_Error("Column " + std::to_string(column) + " (" + tool.GatorGrid.Column_Name(column) +
               ") holds no number in a switched-on row.");
  return false;
}

}  // namespace

TGU_Normalize::TGU_Normalize(TSuperGrid& datasheet, const TColumnTransformOptions& options)
    : TDataGator(normalize_column_command, false, datasheet), m_options(options) {}

bool TGU_Normalize::Process() {
  const TColumnTransformOptions& o = m_options;
  if (!Prepare_Output_Columns(GatorGrid, {o.Output_Column})) return false;
  if (!DefCol(input, o.Input_Column, Units_Undefined, false, true)) return false;
  if (!Column_Has_Values(*this, o.Input_Column)) return false;
  // Copied before the first row is written, so the scale stays fixed during the pass even when the
  // output column is also the input column.
  m_min = Column_Stats.Min;
  m_range = Column_Stats.Range;
  // The absolute value keeps the mapping rising when the limits come in reverse order: Min_Value
  // 10 and Max_Value 4 give a span of 6 and results from 10 to 16.
  m_target_range = std::fabs(o.Max_Value - o.Min_Value);
  // Every value equal: there is no range to map onto the target's, and a
  // division by it would write "NAN" into every row.
  if (m_range == 0) {
    Zardoz_Error("Every value of column " + std::to_string(o.Input_Column) + " (" +
                 GatorGrid.Column_Name(o.Input_Column) + ") is " + Real_To_Text(6, m_min) +
                 ": a column without a range cannot be rescaled.");
    return false;
  }
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGU_Normalize::Process_Row() {
  const TColumnTransformOptions& o = m_options;
  // With a smallest value of 20, a range of 60 and a target of 0 to 1, the value 35 becomes 15 /
  // 60 = 0.25.
  const double value = (input.Value - m_min) / m_range * m_target_range + o.Min_Value;
  GatorGrid.Add(o.Output_Column, GatorRow, Real_To_Text(o.Decimals, value));
}

TGU_Standardize::TGU_Standardize(TSuperGrid& datasheet, const TColumnTransformOptions& options)
    : TDataGator(standardize_column_command, false, datasheet), m_options(options) {}

bool TGU_Standardize::Process() {
  const TColumnTransformOptions& o = m_options;
  if (!Prepare_Output_Columns(GatorGrid, {o.Output_Column})) return false;
  if (!DefCol(input, o.Input_Column, Units_Undefined, false, true)) return false;
  if (!Column_Has_Values(*this, o.Input_Column)) return false;
  m_mean = Column_Stats.Mean;
  m_deviation = Column_Stats.Standard_Deviation;
  // Without spread each value equals the mean, and Process_Row would divide 0 by 0.
  if (m_deviation == 0) {
    Zardoz_Error("Column " + std::to_string(o.Input_Column) + " (" + GatorGrid.Column_Name(o.Input_Column) +
                 ") has no spread (a standard deviation of 0): its values have no standard scores.");
    return false;
  }
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGU_Standardize::Process_Row() {
  const TColumnTransformOptions& o = m_options;
  // With a mean of 50 and a deviation of 8, the value 38 scores -1.5, or 1.5 with Absolutes set.
  double score = (input.Value - m_mean) / m_deviation;
  if (o.Absolutes) score = std::fabs(score);
  GatorGrid.Add(o.Output_Column, GatorRow, Real_To_Text(o.Decimals, score));
}

// --- Random columns -------------------------------------------------------------------------------

TGU_RandomFull::TGU_RandomFull(TSuperGrid& datasheet, const TRandomColumnOptions& options)
    : TGU_RandomFull(col_random_complete_command, datasheet, options) {}

// Lets a derived tool run under its own command while it shares Process and the options.
TGU_RandomFull::TGU_RandomFull(TOvCommandType command, TSuperGrid& datasheet, const TRandomColumnOptions& options)
    : TDataGator(command, false, datasheet), m_options(options) {}

double TGU_RandomFull::Next_Value() { return Random_Between(m_options.Min_Value, m_options.Max_Value); }

// Rows are addressed by data row number and translated by Grid_Row_Of, so the row switches are not
// consulted.
bool TGU_RandomFull::Process() {
  const TRandomColumnOptions& o = m_options;
  if (!Prepare_Output_Columns(GatorGrid, {o.Output_Column})) return false;
  Zardoz_Show_Line("Inserting random data into column # " + Integer_To_Grouped_Text(o.Output_Column) + " ...");
  // Row 0 and below would be the title and units rows.
  const std::int32_t first = std::max(o.Starting_Row, 1);
  // An end before the start shrinks the range to one row: start 5 and end 2 write row 5 only.
  const std::int32_t last = std::max(o.Ending_Row, first);
  for (std::int32_t data_row = first; data_row <= last; ++data_row) {
    GatorGrid.Add(o.Output_Column, GatorGrid.Grid_Row_Of(data_row), Real_To_Text(o.Decimals, Next_Value()));
    Zardoz_Progress(data_row - first + 1, last - first + 1);
    // Checked after the write, so a cancelled run has already stored at least one number when
    // Abort is called.
    if (Zardoz_Cancelled) {
      Abort();
      return false;
    }
  }
  Finalize();
  return true;
}

TGU_RandomNormal::TGU_RandomNormal(TSuperGrid& datasheet, const TRandomColumnOptions& options)
    : TGU_RandomFull(col_random_normalized_command, datasheet, options) {}

// The variate is scaled by the deviation and shifted by the mean. For example u = 0.6 and v = 0
// give s = 0.36 and a variate of about 1.43; with mean 10 and deviation 2 the result is about
// 12.86.
double TGU_RandomNormal::Next_Value() {
  // The polar method: a point drawn uniformly inside the unit circle (and
  // not at its centre) gives a standard normal variate; the second variate
  // it also yields is not kept.
  double u = 0, v = 0, s = 0;
  // Points outside the circle would put a negative number under the root, and s = 0 would divide
  // by zero. About 79 percent of the draws are accepted (pi / 4), so the loop rarely repeats
  // often.
  do {
    u = 2 * Random_Between(0, 1) - 1;
    v = 2 * Random_Between(0, 1) - 1;
    s = u * u + v * v;
  } while (s >= 1 || s == 0);
  return u * std::sqrt(-2 * std::log(s) / s) * m_options.Standard_Deviation + m_options.Mean;
}
