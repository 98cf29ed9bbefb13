#pragma once

#include <cstdint>
#include <string>

class TSuperGrid;

// The options of the block-model residuals (section SOLID_RESIDUALS):
// datasheet column numbers and the block-model file.
struct TSolid_Residuals_Options {
  std::int32_t x_column = 2, y_column = 3, z_column = 4;
  std::int32_t g_observed_column = 5, g_predicted_column = 6, residuals_column = 7;
  std::string solid_name;
};

// A block model compared with the measured values it was built from: each
// enabled datasheet point takes the value of the model node nearest to it
// (a point outside the model the nearest edge node) into the predicted
// column and observed minus predicted into the residual column; a null node
// gives "Null" and "n/a".
class TSolid_Residuals {
 public:
  // False, writing nothing, when no point could be read from the sheet or
  // the block model cannot be loaded (after a message saying which).
  bool Process(TSuperGrid& sheet, const TSolid_Residuals_Options& options);
};
