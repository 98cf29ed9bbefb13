#pragma once

#include <cstdint>
#include <string>

class TGrd;
class TSuperGrid;
struct TParticles;

// Datasheet columns (numbers as the datasheet counts them) and the grid
// model of the residuals.
struct TGridResidualsOptions {
  std::int32_t x_column = 2, y_column = 3, z_column = 4;
  std::int32_t predicted_column = 5, residuals_column = 6;
  std::string grid_name;
  std::int32_t threads = 1;
};

// Observed values of the main datasheet's XYZ points against a grid model:
// the node nearest to each point goes into the "Predicted Value" column and
// observed minus predicted into "Residual"; a point whose nearest node is
// null or off the grid gets "Null" and "n/a".
class grid_residuals_object {
 public:
  TGridResidualsOptions options;
  // False when the grid cannot be loaded or no point is extracted (each says
  // why); the datasheet is left as it was then.
  bool Process();
};

// The two columns of the points' rows (a point's ID is its data row).
void Write_Grid_Residuals(TSuperGrid& sheet, const TParticles& points, TGrd& grid, std::int32_t predicted_column,
                          std::int32_t residuals_column);
