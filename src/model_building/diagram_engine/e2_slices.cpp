// The slice operations of the base diagram engine; the drawing itself is in
// section_slices, surface_band and block_columns, which need nothing of the
// engine but its contour switch, the value range of the last model and the
// fill options it was given.
#include "model_building/diagram_engine/e2_object.h"
#include "model_building/sections/block_columns.h"
#include "model_building/sections/section_slices.h"
#include "model_building/sections/surface_band.h"
#include "plot2d/s2d_object.h"

// Hands each slice operation of the engine to a free function of the same name, adding the
// engine's own options where that function needs them. Nothing is computed or kept here: results
// come back through the return value and the reference arguments, so x_start carries whatever
// position the free function leaves in it on to the caller's next slice.
bool e2_object::generic_slice(TSolid& asolid, S2D_Object& S2D, const std::string& layer_name, double& x_start,
                              double x1, double y1, double x2, double y2) {
  // The leading :: is needed in this file, since inside a member function the plain name finds the
  // member first and hides the free function.
  return ::generic_slice(asolid, S2D, layer_name, x_start, x1, y1, x2, y2, include_contours, g_min, g_max,
                         Options.contours);
}

bool e2_object::lithology_slice(TSolid& lith_solid, S2D_Object& S2D, double& x_start, double x1, double y1, double x2,
                                double y2) {
  return ::lithology_slice(lith_solid, S2D, x_start, x1, y1, x2, y2, Options.lith_fill);
}

// Here both functions take the same arguments, so without the :: this would compile and call
// itself without end. The same holds for block_to_surface and lithology_xy_analysis.
bool e2_object::define_lith_layers(S2D_Object& S2D) { return ::define_lith_layers(S2D); }

bool e2_object::two_surface_slice_2d(S2D_Object& S2D, std::int64_t layer, double& x_start, double x1, double y1,
                                     double x2, double y2, const TGrd& upper_grid, const TGrd& lower_grid,
                                     const pattern_rec& pattern, std::int32_t smoothing_passes, bool truncate,
                                     double truncation_z_max, double truncation_z_min, bool polyclip,
                                     const std::string& polygon_name, bool clip_exterior) {
  return ::two_surface_slice_2d(S2D, layer, x_start, x1, y1, x2, y2, upper_grid, lower_grid, pattern,
                                smoothing_passes, truncate, truncation_z_max, truncation_z_min, polyclip,
                                polygon_name, clip_exterior, Options.unit_bands);
}

bool e2_object::block_to_surface(TSolid& model, double g, const std::string& grid_name, bool top) {
  return ::block_to_surface(model, g, grid_name, top);
}

bool e2_object::lithology_xy_analysis(const std::string& lith_solid, const std::string& report_name,
                                      bool Include_Header, std::int32_t delimiter, std::int32_t gvalue_col,
                                      std::int32_t decimals, TSuperGrid& grid) {
  return ::lithology_xy_analysis(lith_solid, report_name, Include_Header, delimiter, gvalue_col, decimals, grid);
}
