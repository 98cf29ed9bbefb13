#pragma once

#include <cstdint>
#include <string>

class TSuperGrid;

struct TTrend_Residuals_Options {
  std::int32_t X_Column = 0, Y_Column = 0, Z_Column = 0;
  // The polynomial order whose residuals are written (0: the best order).
  std::int32_t Order = 0;
  std::int32_t Residuals_Column = 0;
};

// The residual of every datasheet point from a trend polynomial. The
// polynomials are fitted to a declustered copy of the points (distance
// weighted, cells of 10 percent of the project's x spacing), so that a
// cluster of samples does not pull the surface; the residuals are then
// written for every enabled row that holds a point, clustered or not, into
// the residuals column with 8 decimals. Rows without a point keep their
// cell. False, the sheet unchanged, when the extraction or a fit fails.
bool Trend_Residuals(const TTrend_Residuals_Options& options, TSuperGrid& sheet);

// The trend-surface analysis report of the datasheet's X, Y, Z points (at
// least 3) into the file.
bool Trend_Report(std::int32_t x_column, std::int32_t y_column, std::int32_t z_column, const std::string& file_name);
