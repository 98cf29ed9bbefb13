/*
 * Compares the measured values of a datasheet with a block model and writes prediction and
 * residual back to the same rows. The points are extracted first, then the model is loaded, and
 * the sheet's columns change only once both have succeeded. Each point's coordinates select one
 * model node, whose value is used as it stands, without interpolation.
 */
#include "tools/analyses/solid_residuals.h"

#include "core/ranges.h"
#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "modeling/block/solid.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/extraction/spatial_filter.h"
#include "modeling/points/particle_proximity.h"

bool TSolid_Residuals::Process(TSuperGrid& sheet, const TSolid_Residuals_Options& options) {
  TXYZG_Extract extract(undefined_command, false, sheet);
  extract.X_Column = options.x_column;
  extract.Y_Column = options.y_column;
  extract.Z_Column = options.z_column;
  extract.G_Column = options.g_observed_column;
  if (!extract.Process()) return false;
  TParticles points;
  points.Take_Particles(std::move(extract.Particles));
  if (!points.Finalize(1, false)) return false;

  // An unreadable model would compare every point with nothing: stop
  // before the sheet is touched.
  TSolid solid;
  std::string name = options.solid_name;
  std::string reason;
  bool loaded = false;
  // A failed load may return false or throw EOvError; both end in the one message below, and just
  // the thrown one adds its reason.
  try {
    loaded = !name.empty() && solid.Load_Model(name, true);
  } catch (const EOvError& error) {
    reason = std::string(" (") + error.what() + ")";
  }
  if (!loaded || solid.X_Nodes < 1 || solid.Y_Nodes < 1 || solid.Z_Nodes < 1) {
    Zardoz_Error("The block model \"" + options.solid_name + "\" could not be loaded" + reason +
                 "; no residuals were written.");
    return false;
  }

  // Text columns, because a row may hold "Null" and "n/a" instead of numbers.
  sheet.Define_Column(options.g_predicted_column, "Predicted Value", ctText, Units_Undefined, 40);
  sheet.Define_Column(options.residuals_column, "Residual", ctText, Units_Undefined, 40);
  for (std::int32_t k = 0; k < points.Population; ++k) {
    const TParticle p = points.Get_Particle(k);
    // k counts extracted points, not sheet rows, so the particle's ID leads back to its row.
    const std::int32_t row = sheet.Grid_Row_Of(p.ID);
    const float predicted = solid.node(solid.x_local(p.X3), solid.y_local(p.Y3), solid.z_local(p.Z3));
    if (Is_No_Data(predicted)) {
      sheet.Set_Cells(options.g_predicted_column, row, "Null");
      sheet.Set_Cells(options.residuals_column, row, "n/a");
    } else {
      sheet.Set_Cells(options.g_predicted_column, row, Format_Text("%.6f", static_cast<double>(predicted)));
      // Observed 5.25 against predicted 5 gives 0.250000; a positive residual means the model is
      // too low there.
      sheet.Set_Cells(options.residuals_column, row, Format_Text("%.6f", p.G - static_cast<double>(predicted)));
    }
  }
  sheet.Set_Modified(true);
  return true;
}
