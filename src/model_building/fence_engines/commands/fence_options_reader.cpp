/*
 * Turns the program variables into the option records that the fence engines work from.
 * Read_Fence_Options serves the scene fences and Read_ESRI_Fence_Options the shapefile fences.
 * Variables that matter to one command or one switch are read only in that case, and the other
 * fields keep the defaults of their record. Nothing is checked here: a missing variable gives the
 * default named in the call, mostly 0, false or an empty text.
 */
#include "model_building/fence_engines/commands/fence_options_reader.h"

#include <cmath>
#include <string>

#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "scene3d_output/commands/scene_legend_options_reader.h"

namespace {

// The caller passes the include flag in, since the design can be read while the flag is false, as
// for command 291.
TSurface_Fence_Options Read_Surface_Fence_Options(bool include) {
  const std::string s = "SURFACE_FENCE";
  TSurface_Fence_Options o;
  o.include = include;
  o.grid_name = GetVarFileName(s, "GRID_NAME", "");
  o.color = static_cast<TColor>(GetVarInt(s, "COLOR", 0));
  o.radius = GetVarFloat(s, "RADIUS", 0);
  o.smoothing = GetVarInt(s, "SMOOTHING", 0);
  o.plot_sides = GetVarBool(s, "PLOT_SIDES", false);
  o.side_color = static_cast<TColor>(GetVarInt(s, "SIDE_COLOR", 0));
  o.side_radius = GetVarFloat(s, "SIDE_RADIUS", 0);
  o.plot_base = GetVarBool(s, "PLOT_BASE", false);
  o.base_color = static_cast<TColor>(GetVarInt(s, "BASE_COLOR", 0));
  o.base_radius = GetVarFloat(s, "BASE_RADIUS", 0);
  o.base_automatic = GetVarBool(s, "BASE_AUTOMATIC", false);
  o.base_elevation = GetVarFloat(s, "BASE_ELEVATION", 0);
  return o;
}

}  // namespace

TFence_Options Read_Fence_Options(TOvCommandType command) {
  TFence_Options o;
  const bool include_surface = GetVarBool("SURFACE_FENCE", "INCLUDE", false);
  // The grid fence is the ground line itself.
  const bool grid_fence = static_cast<int>(command) == 291;
  // Command 291 needs the line's design even when INCLUDE is off, so either condition reads it,
  // while o.surface.include still tells what the user chose.
  if (include_surface || grid_fence) o.surface = Read_Surface_Fence_Options(include_surface);
  // Filled by position: the switch first, then the top elevation, then the base.
  o.snip = {GetVarBool("SNIP", "ACTIVE", false), GetVarFloat("SNIP", "TOP_ELEVATION", 0),
            GetVarFloat("SNIP", "BASE_ELEVATION", 0)};
  o.strat_smoothing = GetVarInt("STRAT_FENCE", "SMOOTHING", 0);
  o.grid_list_smoothing = GetVarInt("GRIDS_TO_FENCE", "SMOOTHING", 0);
  if (command == grids_to_fence_command) {
    const char* g = "GRIDS_TO_STRAT";
    // Also by position, in the order title, superface, subface, color; other commands keep the
    // default columns.
    o.grid_list_columns = {GetVarInt(g, "TITLE_COLUMN", 0), GetVarInt(g, "SUPERFACE_COLUMN", 0),
                           GetVarInt(g, "SUBFACE_COLUMN", 0), GetVarInt(g, "COLOR_COLUMN", 0)};
  }
  o.interpolate_surfaces = GetVarBool("STRATMOD", "INTERPOLATE_SURFACES", false);
  o.all_strata_types = GetVarBool("STRATMOD", "ALL_STRATA_TYPES", false);
  o.pinchout = GetVarBool("STRAT_PREF", "PINCHOUT", false);
  o.all_aquifers = GetVarBool("AQ_UNITS", "ALL", false);
  o.aquifer = GetVarString("AQ_UNITS", "TRACK", "");
  o.solid_model = GetVarFileName("SOLID_FENCE", "MODEL_NAME", "");
  o.color_filter = GetVarBool("COLOR_FILTER", "RANGE_FILTER", false);
  o.filter_color = static_cast<TColor>(GetVarInt("COLOR_FILTER", "DESIRED_COLOR", 0));
  // The tolerance is stored as a whole number, rounded to the nearest with halves away from zero:
  // 2.5 becomes 3 and 2.4 becomes 2.
  o.filter_tolerance = static_cast<std::int32_t>(std::lround(GetVarFloat("COLOR_FILTER", "TOLERANCE", 0)));
  o.new_lith_model = GetVarBool("LITHOMOD", "CREATE_NEW_MODEL", false);
  o.lith_volumetrics = GetVarBool("LITHOMOD", "INCLUDE_VOLUMETRICS", false);
  // Density units and the zero-volume choice concern only the volumetrics, so without them both
  // keep their defaults.
  if (o.lith_volumetrics) {
    o.density_units = GetVarUnits("LITH_TABLE", "DENSITY_UNITS");
    o.zero_volume_lithologies = GetVarBool("LITHOMOD", "INCLUDE_ZERO_VOLUME_LITHOLOGIES", false);
  }
  // The line style is set only when the outline is wanted; otherwise o.outline stays as
  // constructed.
  if (GetVarBool("FENCE_OPTIONS", "PLOT_OUTLINE", false)) o.outline = GetVarLineType("FENCE_OPTIONS", "OUTLINE_STYLE");
  o.model_legend = Read_Model_Legend_Options();
  o.colours = Read_Colour_Fill_3D();
  o.data_legend = Read_Value_Legend_Options("IDATA_LEGEND");
  // Copied from the model legend, so this must follow the reading of o.model_legend.
  o.pattern_legends = o.model_legend.patterns;
  return o;
}

TESRI_Fence_Options Read_ESRI_Fence_Options(TOvCommandType command) {
  TESRI_Fence_Options o;
  // Each branch fills the file field that its own routine in TESRI_Object checks; the other
  // command's file name stays at its default.
  if (command == strat_efence_command) {
    o.smoothing = GetVarInt("STRAT_EFENCE", "SMOOTHING", 0);
    o.grid_polygon_file = GetVarFileName("STRAT_EFENCE", "ESRI_FILE", "");
    o.interpolate_surfaces = GetVarBool("STRATMOD", "INTERPOLATE_SURFACES", false);
  } else if (command == strat_exfence_command) {
    o.contact_polygon_file = GetVarFileName("STRAT_EXFENCE", "ESRI_FILE", "");
    o.infer_partial_contacts = GetVarBool("STRAT_PREF", "INFER_PARTIAL_CONTACTS", false);
  }
  o.all_strata_types = GetVarBool("STRATMOD", "ALL_STRATA_TYPES", false);
  return o;
}
