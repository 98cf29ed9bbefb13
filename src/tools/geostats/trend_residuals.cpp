#include "tools/geostats/trend_residuals.h"

#include <vector>

#include "datasheet/super_grid.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/gridding/trend_surfaces.h"
#include "modeling/points/declustering.h"

namespace {

// Every trend fit of these commands works on the points of the three
// columns, at least `minimum` of them.
bool extract(const TTrend_Residuals_Options& o, std::int32_t minimum, TParticles& points) {
  return Extract_XYZ_Particles(o.X_Column, o.Y_Column, o.Z_Column, -1, -1, false, minimum, false, points);
}

}  // namespace

bool Trend_Residuals(const TTrend_Residuals_Options& options, TSuperGrid& sheet) {
  trend_object trend;
  if (!extract(options, 3, trend.Particles)) return false;
  if (!trend.Particles.Decluster_XYZ(Distance_Weighted_Declustering, 10, false)) return false;
  if (!trend.generate_polynomials(trend_object::orders_needed(options.Order))) return false;
  // The residuals belong to every point, also those the declustering
  // merged: the fitted surface is kept and the full set read again. The
  // surface lives in the normalised frame of the declustered set, so its
  // origin and scalers stay those of the fit.
  const double x_min = trend.Particles.X3.Min, y_min = trend.Particles.Y3.Min, z_min = trend.Particles.Z3.Min;
  TParticles all;
  if (!extract(options, 1, all)) return false;
  trend.Particles.Take_Particles(std::move(all));
  trend.Particles.X3.Min = x_min;
  trend.Particles.Y3.Min = y_min;
  trend.Particles.Z3.Min = z_min;
  if (!trend.change_z_values_to_residuals(options.Order)) return false;
  const TParticles& p = trend.Particles;
  for (std::int32_t i = 0; i < p.Population; ++i) {
    const auto k = static_cast<std::size_t>(i);
    sheet.Add(options.Residuals_Column, sheet.Grid_Row_Of(p.ID.Dat[k]), p.Z3.Dat[k], 8);
  }
  return true;
}

bool Trend_Report(std::int32_t x_column, std::int32_t y_column, std::int32_t z_column, const std::string& file_name) {
  trend_object trend;
  TTrend_Residuals_Options o;
  o.X_Column = x_column;
  o.Y_Column = y_column;
  o.Z_Column = z_column;
  if (!extract(o, 3, trend.Particles)) return false;
  return trend.report(file_name);
}
