/*
 * Gathers the options of one profile command from the program variables into a TProfile_Options.
 * Read_Profile_Options reads the end points and the series settings for every command, then calls
 * the readers above it only where the command number, the diagram options or a value already read
 * asks for them. Groups that are not read keep the defaults of their structs. Most reads name a
 * group, a key and the value to use when the variable is missing; nothing here checks ranges.
 */
#include "model_building/profile_engines/commands/profile_options_reader.h"

#include <string>

#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "model_building/diagram_engine/commands/diagram_options_reader.h"
#include "modeling/extraction/commands/dip_columns_reader.h"

namespace {

// The series settings come from three groups: the switch for several profiles from
// PROFILE_LOCATION, truncation from LOG_PROFILE and the rest from MULTIPRO.
TProfile_Series_Options Read_Series_Options() {
  const std::string m = "MULTIPRO";
  TProfile_Series_Options o;
  o.multiple = GetVarBool("PROFILE_LOCATION", "MULTIPLE", false);
  o.separate = GetVarBool(m, "SEPARATE", false);
  o.direction = GetVarFloat(m, "DIRECTION", 0);
  // A missing spacing arrives as 0, so code that steps by it has to allow for that value.
  o.spacing = GetVarFloat(m, "SPACING", 0);
  o.max_distance = GetVarFloat(m, "MAXDIST", 0);
  o.override_titles = GetVarBool(m, "OVERRIDE", false);
  o.title = GetVarString(m, "TITLE", "");
  o.prefix = GetVarString(m, "PREFIX", "");
  o.start = GetVarInt(m, "START", 0);
  o.offset = GetVarFloat(m, "OFFSET", 0);
  // The one switch in this function that is on when its variable is missing.
  o.truncate = GetVarBool("LOG_PROFILE", "TRUNCATE", true);
  return o;
}

TStrip_Map_Options Read_Strip_Map_Options() {
  const std::string s = "STRIPMAP", m = "PROFILE_MAP";
  TStrip_Map_Options o;
  // The exaggeration is taken from the profile's own group, so the strip map has no separate
  // setting for it.
  o.exaggeration = GetVarFloat("PROFILE_OPTIONS", "VERTICAL_EXAGGERATION", 0);
  o.plot_map_above_profile = GetVarBool(s, "PLOT_ABOVE_PROFILE", false);
  o.gap_height = GetVarFloat(s, "GAP_HEIGHT", 0);
  o.profile_ltype = GetVarLineType(s, "PROFILE_LTYPE");
  o.log_ltype = GetVarLineType(s, "LOG_LTYPE");
  o.border_ltype = GetVarLineType(s, "BORDER_LTYPE");
  o.symbol_size = GetVarFloat(s, "SYMBOL_SIZE", 0);
  o.include_log_ids = GetVarBool(s, "INCLUDE_LOG_IDS", false);
  o.log_id_font = GetVarFont2D(s, "LOG_ID_FONT");
  o.log_id_x_offset = GetVarFloat(s, "LOG_ID_X_OFFSET", 0);
  o.log_id_y_offset = GetVarFloat(s, "LOG_ID_Y_OFFSET", 0);
  o.plot_distance_labels = GetVarBool(s, "PLOT_DISTANCE_LABELS", false);
  o.distance_label_size = GetVarFloat(s, "DISTANCE_LABEL_SIZE", 0);
  o.auto_increments = GetVarBool(s, "AUTO_INCREMENTS", false);
  o.labeling_increments = GetVarFloat(s, "LABELING_INCREMENTS", 0);
  o.tick_length = GetVarFloat(s, "TICK_LENGTH", 0);
  o.tick_increments = GetVarFloat(s, "TICK_INCREMENTS", 0);
  o.include_swath = GetVarBool(s, "INCLUDE_SWATH", false);
  // The swath's look is read from PROFILE_MAP rather than STRIPMAP, and is read even when
  // include_swath is off.
  o.swath_perimeter_ltype = GetVarLineType(m, "SWATH_PERIMETER_LTYPE");
  o.swath_fill_type = GetVarInt(m, "SWATH_FILL_TYPE", 0);
  o.swath_pattern_opaque = GetVarBool(m, "SWATH_PATTERN_OPAQUE", false);
  o.swath_fill_color = static_cast<TColor>(GetVarInt(m, "SWATH_COLOR", 0));
  o.swath_pattern = GetVarFill(m, "SWATH_PATTERN");
  return o;
}

TDip_Profile_Options Read_Dip_Profile_Options() {
  const std::string s = "DIP_PROFILE";
  TDip_Profile_Options o;
  o.line_length = GetVarFloat(s, "LINE_LENGTH", 0);
  o.arrow = GetVarBool(s, "ARROW", false);
  o.circle = GetVarBool(s, "PLOT_CIRCLE", false);
  o.z_absolute = GetVarBool(s, "Z_ABSOLUTE", false);
  // A surface is named only when elevations are not absolute; otherwise surface_model keeps its
  // default, whatever the variable holds.
  if (!o.z_absolute) o.surface_model = GetVarFileName(s, "SURFACE_MODEL", "");
  o.columns = Read_Dip_Columns();
  return o;
}

TGrid_Profiles_Options Read_Grid_Profiles_Options() {
  const std::string s = "GRID_PROFILES";
  TGrid_Profiles_Options o;
  // The column numbers fall back to 0 and are passed on as read; the grid profiles tool decides
  // which of them it must have.
  o.grid_column = GetVarInt(s, "GRID_COLUMN", 0);
  o.caption_column = GetVarInt(s, "CAPTION_COLUMN", 0);
  o.style_column = GetVarInt(s, "STYLE_COLUMN", 0);
  o.symbol_column = GetVarInt(s, "SYMBOL_COLUMN", 0);
  o.add_labels = GetVarBool(s, "ADD_LABELS", false);
  o.add_symbols = GetVarBool(s, "ADD_SYMBOLS", false);
  o.smoothing = GetVarInt(s, "SMOOTHING", 0);
  o.label_color = static_cast<TColor>(GetVarInt(s, "LABEL_COLOR", 0));
  o.label_size = GetVarFloat(s, "LABEL_SIZE", 0);
  o.label_spacing = GetVarFloat(s, "LABEL_SPACING", 0);
  o.label_opaque = GetVarBool(s, "LABEL_OPAQUE", false);
  o.label_background = static_cast<TColor>(GetVarInt(s, "LABEL_BACKGROUND", 0));
  o.symbol_size = GetVarFloat(s, "SYMBOL_SIZE", 0);
  o.symbol_spacing = GetVarFloat(s, "SYMBOL_SPACING", 0);
  return o;
}

}  // namespace

TProfile_Options Read_Profile_Options(TOvCommandType command, const TDiagram_Options& diagram) {
  TProfile_Options o;
  const std::string p = "PROFILE";
  o.p1 = {GetVarFloat(p, "X1", 0), GetVarFloat(p, "Y1", 0)};
  o.p2 = {GetVarFloat(p, "X2", 0), GetVarFloat(p, "Y2", 0)};
  o.series = Read_Series_Options();
  // Must follow the series read. A single profile, or a series that is not separate, leaves the
  // output name and the display switch at their defaults.
  if (o.series.multiple && o.series.separate) {
    o.output_2d = GetVarFileName("GENERAL", "2D_OUTPUT", "");
    o.display_2d = GetVarBool("GENERAL", "2D_DISPLAY", false);
  }
  const int n = static_cast<int>(command);
  // Only pages that hang logs can carry the strip map of their swath.
  if (n == 433 || diagram.section.plot_2d_logs) {
    o.plot_strip_map = GetVarBool("STRIPMAP", "PLOT_STRIPMAP", false);
    // The details are read only when the strip map is switched on.
    if (o.plot_strip_map) o.strip_map = Read_Strip_Map_Options();
  }
  // At most one of these four tests holds, but the strip map is independent of them: command 650
  // with plot_2d_logs on can get both a strip map and a model name.
  if (n == 303) o.grid = Read_Surface_Line_Options("GRID_PROFILE");
  if (n == 650) o.solid_model = GetVarFileName("S_PROFILE", "MODEL_NAME", "");
  if (n == 108) o.dips = Read_Dip_Profile_Options();
  if (n == 304) o.grid_list = Read_Grid_Profiles_Options();
  return o;
}
