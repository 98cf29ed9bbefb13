/*
 * Compares observed point values with a grid and writes the prediction and the difference back to
 * the datasheet rows the points came from. Process loads the grid, then extracts the points, and
 * only after both succeed does Write_Grid_Residuals touch the sheet.
 */
#include "grid_tools/grid_residuals.h"

#include "core/text_conversions.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/grid/grd.h"
#include "modeling/points/particles.h"

void Write_Grid_Residuals(TSuperGrid& sheet, const TParticles& points, TGrd& grid, std::int32_t predicted_column,
                          std::int32_t residuals_column) {
  sheet.Define_Column(predicted_column, "Predicted Value", ctText, Units_Undefined, 40);
  sheet.Define_Column(residuals_column, "Residual", ctText, Units_Undefined, 40);
  for (std::int32_t i = 0; i < points.Population; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const double x = points.X3.Dat[index], y = points.Y3.Dat[index], z = points.Z3.Dat[index];
    // The point's ID leads back to its row, so points skipped by the extraction do not shift the
    // results.
    const std::int32_t row = sheet.Grid_Row_Of(points.ID.Dat[index]);
    const double node = grid.Node(grid.X_Local(x), grid.Y_Local(y));
    if (Is_No_Data(node)) {
      sheet.Set_Cells(predicted_column, row, "Null");
      sheet.Set_Cells(residuals_column, row, "n/a");
    } else {
      sheet.Set_Cells(predicted_column, row, Real_To_Text(6, node));
      // Positive where the grid lies below the observation: observed 12.5 against a node of 11.2
      // gives 1.3.
      sheet.Set_Cells(residuals_column, row, Real_To_Text(6, z - node));
    }
  }
}

bool grid_residuals_object::Process() {
  TGrd grid;
  std::string name = options.grid_name;
  if (!grid.Load(name, "", options.threads)) return false;
  TParticles points;
  if (!Extract_XYZ_Particles(options.x_column, options.y_column, options.z_column, -1, -1, false, 1, false, points,
                             options.threads))
    return false;
  Write_Grid_Residuals(Main_Window_Datasheet(), points, grid, options.predicted_column, options.residuals_column);
  return true;
}
