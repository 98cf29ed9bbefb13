// The design of the 3D borehole logs, read from the option store into the
// object's fields; sizes given in percent become scene units here, once.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "scene3d_output/logs3d/borehole_object_3d.h"

namespace log3d_options {

constexpr const char* Log3D = "LOG3D";

TColor colour(const std::string& name) { return static_cast<TColor>(GetVarInt(Log3D, name, 0)); }

}  // namespace log3d_options

void borehole_object_3d::read_column(const std::string& prefix, log_type& column, bool with_title,
                                     bool with_labels) {
  using namespace log3d_options;
  const double size = 0.01 * vertical_diagonal;
  column.include = GetVarBool(Log3D, prefix + "_PLOT", false);
  column.offset_direction = GetVarFloat(Log3D, prefix + "_OFFSET_DIRECTION", 0);
  column.offset_distance = GetVarFloat(Log3D, prefix + "_OFFSET_DISTANCE", 0) * size;
  column.radius = GetVarFloat(Log3D, prefix + "_COLUMN_RADIUS", 0) * size;
  column.column_title = with_title ? GetVarString(Log3D, prefix + "_COLUMN_TITLE", "") : std::string();
  column.label_intervals = with_labels && GetVarBool(Log3D, prefix + "_LABEL_INTERVALS", false);
}

bool borehole_object_3d::Initialize() {
  using namespace log3d_options;
  vertical_diagonal = Outfo ? Outfo->Project_Size(Size_3D) : 0;
  const double size = 0.01 * vertical_diagonal;

  include_titles = GetVarBool(Log3D, "PLOT_TITLE", false);
  title_font = GetVarFont3D(Log3D, "TITLE_FONT");
  title_auto_offset = GetVarBool(Log3D, "TITLE_AUTO_OFFSET", false);
  title_vertical_offset = GetVarFloat(Log3D, "TITLE_OFFSET", 0) * size;
  include_log_axes = GetVarBool(Log3D, "PLOT_AXIS", false);
  axis_polyline = GetVarBool(Log3D, "AXIS_POLYLINE", false);
  axis_thickness = GetVarInt(Log3D, "AXIS_POLYLINE_THICKNESS", 0);
  axis_radius_style = GetVarInt(Log3D, "AXIS_RADIUS_STYLE", 0);
  axis_radius = GetVarFloat(Log3D, "AXIS_RADIUS", 0) * size;
  axis_radius_in_map_units = GetVarFloat(Log3D, "AXIS_RADIUS_IN_MAP_UNITS", 0);
  axis_color_style = GetVarInt(Log3D, "AXIS_COLOR_STYLE", 0);
  axis_color = colour("AXIS_COLOR");
  depth_labels_automatic = GetVarBool(Log3D, "AUTOMATIC_DEPTHBAR", false);
  depth_labels_interval = GetVarFloat(Log3D, "DEPTHBAR_INTERVAL", 0);
  depth_labels_tick_width = GetVarFloat(Log3D, "DEPTHBAR_TICK_WIDTH", 0) * size;
  depth_labels_font = GetVarFont3D(Log3D, "DEPTHBAR_FONT");
  depth_labels_offset = GetVarFloat(Log3D, "DEPTHBAR_OFFSET", 0) * size;
  lith_include_keywords = GetVarBool(Log3D, "LITH_PLOT_KEYWORDS", false);
  lith_include_comments = GetVarBool(Log3D, "LITH_PLOT_COMMENTS", false);
  lith.show_contacts = GetVarBool(Log3D, "LITH_SHOW_CONTACTS", false);
  lith.contact_radius = GetVarFloat(Log3D, "LITH_CONTACT_RADIUS", 0) * size;
  lith.contact_thickness = GetVarFloat(Log3D, "LITH_CONTACT_THICKNESS", 0);
  lith.contact_color = colour("LITH_CONTACT_COLOR");
  lith.show_upper_contact = GetVarBool(Log3D, "LITH_SHOW_UPPER_CONTACT", false);
  lith.show_lower_contact = GetVarBool(Log3D, "LITH_SHOW_LOWER_CONTACT", false);
  fracture_stretch = GetVarBool(Log3D, "FRACTURE_STRETCH", false);
  fixed_fracture_dimensions = GetVarBool(Log3D, "FIXED_FRACTURE_DIMENSIONS", false);
  fracture_thickness = GetVarFloat(Log3D, "FRACTURE_THICKNESS", 0);
  aquifer_clip = GetVarBool(Log3D, "CLIP_AQUIFERS", false);
  aquifer_plot_symbols = GetVarBool(Log3D, "AQUIFER_PLOT_SYMBOL", false);
  aquifer_cone_color = colour("AQUIFER_CONE_COLOR");
  aquifer_disc_color = colour("AQUIFER_DISC_COLOR");
  aquifer_symbol_height = GetVarFloat(Log3D, "AQUIFER_SYMBOL_HEIGHT", 0);
  aquifer_plot_interval = GetVarBool(Log3D, "AQUIFER_FILL_COLUMN", false);
  plot_aquifer_captions = GetVarBool(Log3D, "PLOT_AQUIFER_CAPTIONS", false);
  aquifer_caption_position = GetVarInt(Log3D, "AQUIFER_CAPTION_POSITION", 0);
  aquifer_show_name = GetVarBool(Log3D, "AQUIFER_SHOW_NAME", false);
  aquifer_show_date = GetVarBool(Log3D, "AQUIFER_SHOW_DATE", false);
  vector_fixed_length = GetVarBool(Log3D, "VECTOR_FIXED_LENGTH", false);
  vector_percentage_based = GetVarBool(Log3D, "VECTOR_PERCENTAGE_BASED", false);
  vector_tube_radius = GetVarFloat(Log3D, "VECTOR_TUBE_RADIUS", 0) * size;
  vector_cone_radius = GetVarFloat(Log3D, "VECTOR_CONE_RADIUS", 0) * size;
  vector_cone_height = GetVarFloat(Log3D, "VECTOR_CONE_HEIGHT", 0) * size;
  vector_fixed_color = GetVarBool(Log3D, "VECTOR_FIXED_COLOR", false);
  vector_color = colour("VECTOR_COLOR");
  vector_automatic_color = GetVarBool(Log3D, "VECTOR_AUTOMATIC_COLOR", false);
  vector_variable_inclination = GetVarBool(Log3D, "VECTOR_VARIABLE_INCLINATION", false);
  bitmaps_show_all = GetVarBool(Log3D, "BITMAPS_ALL", false);
  bitmaps_type = GetVarString(Log3D, "BITMAP_TYPE", "");
  bitmaps_preserve_aspect = GetVarBool(Log3D, "BITMAPS_PRESERVE_ASPECT", false);
  bitmap_border = GetVarBool(Log3D, "BITMAP_BORDER", false);
  bitmap_border_tube_color = colour("BITMAP_BORDER_COLOR");
  bitmap_border_tube_radius = GetVarFloat(Log3D, "BITMAP_BORDER_RADIUS", 0) * size;
  plot_pattern_captions = GetVarBool(Log3D, "PLOT_PATTERN_CAPTIONS", false);
  plot_symbol_captions = GetVarBool(Log3D, "PLOT_SYMBOL_CAPTIONS", false);
  plot_column_axes = GetVarBool(Log3D, "PLOT_COLUMN_AXES", false);
  column_axis_color = colour("COLUMN_AXIS_COLOR");
  plot_column_borders = GetVarBool(Log3D, "PLOT_COLUMN_BORDERS", false);
  column_border_line_type = GetVarLineType(Log3D, "COLUMN_BORDER_LINE_STYLE");
  plot_horizontal_dividers = GetVarBool(Log3D, "PLOT_HORIZONTAL_DIVIDERS", false);
  horizontal_divider_ltype = GetVarLineType(Log3D, "HORIZONTAL_DIVIDER_LTYPE");
  plot_vertical_dividers = GetVarBool(Log3D, "PLOT_VERTICAL_DIVIDERS", false);
  vertical_divider_ltype = GetVarLineType(Log3D, "VERTICAL_DIVIDER_LTYPE");
  vertical_divider_subdivisions = GetVarInt(Log3D, "VERTICAL_DIVIDER_SUBDIVISIONS", 0);
  column_title_font = GetVarFont3D(Log3D, "COLUMN_TITLE_FONT");
  column_title_offset = GetVarFloat(Log3D, "COLUMN_TITLE_OFFSET", 0) * size;
  plot_column_title_leaders = GetVarBool(Log3D, "PLOT_COLUMN_TITLE_LEADERS", false);
  entity_label_font = GetVarFont3D(Log3D, "ENTITY_LABEL_FONT");
  entity_label_offset = GetVarFloat(Log3D, "ENTITY_LABEL_OFFSET", 0) * size;
  entity_label_plot_leaders = GetVarBool(Log3D, "ENTITY_LABEL_PLOT_LEADERS", false);
  infer_missing_contacts = GetVarBool("STRAT_PREF", "INFER_MISSING_CONTACTS", false);

  read_column("DEPTHBAR", depthbar, true, false);
  read_column("LITH", lith, true, true);
  read_column("STRAT", strat, true, true);
  read_column("CONSTRUCTION", construction, true, true);
  for (int n = 0; n < 4; ++n) {
    for (const bool time_data : {false, true}) {
      const std::string prefix = std::string(time_data ? "TDATA_" : "IDATA_") + std::to_string(n + 1);
      idata_type& rec = time_data ? tdat[n] : idat[n];
      rec.Info.Track = GetVarInt(Log3D, prefix + "_TRACK", 0);
      Read_G_Filter_Settings(prefix, rec.G_Filter);
      read_column(prefix, time_data ? tdata[n] : idata[n], true, true);
      rec.decimals = GetVarInt(Log3D, prefix + "_DECIMALS", 0);
      rec.Info.Scale_Type = static_cast<TScale_Style>(GetVarInt(Log3D, prefix + "_SCALE_TYPE", 0));
      rec.Info.Min = GetVarFloat(Log3D, prefix + "_MIN", 0);
      rec.Info.Max = GetVarFloat(Log3D, prefix + "_MAX", 0);
      rec.clip = GetVarBool(Log3D, prefix + "_CLIP", false);
      rec.scale_table_name = GetVarString("TABLES", prefix + "_SCALE_TABLE", "");
      rec.Info.Logarithmic = GetVarBool(Log3D, prefix + "_LOGARITHMIC", false);
      rec.bargraph.fill_style = static_cast<TFill_Style>(GetVarInt(Log3D, prefix + "_FILL_STYLE", 0));
      rec.bargraph.fill_color = colour(prefix + "_FILL_COLOR");
      rec.bargraph.color_table = GetVarString("TABLES", prefix + "_COLOR_TABLE", "");
      rec.bargraph.shape = GetVarInt(Log3D, prefix + "_SHAPE", 0);
      rec.tube_left_to_right = GetVarBool(Log3D, prefix + "_TUBE_LEFT_TO_RIGHT", false);
    }
    const std::string prefix = "PDATA_" + std::to_string(n + 1);
    pdata_type& rec = pdat[n];
    rec.Info.Track = GetVarInt(Log3D, prefix + "_TRACK", 0);
    Read_G_Filter_Settings(prefix, rec.G_Filter);
    read_column(prefix, pdata[n], true, false);
    rec.Info.Scale_Type = GetVarBool(Log3D, prefix + "_AUTOSCALE", false) ? Automatic_Scale_Type : Manual_Scale_Type;
    rec.Info.Min = GetVarFloat(Log3D, prefix + "_MIN", 0);
    rec.Info.Max = GetVarFloat(Log3D, prefix + "_MAX", 0);
    rec.Info.Logarithmic = GetVarBool(Log3D, prefix + "_LOGARITHMIC", false);
    rec.line_type = GetVarLineType(Log3D, prefix + "_LTYPE");
    rec.fill_style = GetVarInt(Log3D, prefix + "_FILL_STYLE", 0);
    rec.fill_color = colour(prefix + "_FILL_COLOR");
    rec.plot_line = GetVarBool(Log3D, prefix + "_LINE", false);
    rec.reverse = false;
    rec.discs = GetVarBool(Log3D, prefix + "_DISCS", false);
    rec.disc_color_scheme = static_cast<TFill_Style>(GetVarInt(Log3D, prefix + "_DISC_COLOR_SCHEME", 0));
    rec.disc_color = colour(prefix + "_DISC_COLOR");
    rec.disc_color_table = GetVarString("TABLES", prefix + "_COLOR_TABLE", "");
    rec.disc_no_scale = GetVarBool(Log3D, prefix + "_DISC_NO_SCALE", false);
    rec.disc_auto_thick = GetVarBool(Log3D, prefix + "_AUTO_THICKNESS", false);
    rec.disc_thickness = GetVarFloat(Log3D, prefix + "_DISC_THICKNESS", 0);
  }
  read_column("FRACTURE", fractures, true, false);
  read_column("AQUIFER", aquifers, true, false);
  read_column("VECTOR", vectors, true, false);
  read_column("COLOR", colors, true, false);
  read_column("BITMAP", bitmaps, false, false);
  read_column("PATTERN", patterns, true, false);
  read_column("SYMBOL", symbols, true, false);

  const char* c = "3D_LOG_CLIP";
  clip = GetVarBool(c, "ACTIVE", false);
  clip_x_min = clip_y_min = clip_z_min = -1E27;
  clip_x_max = clip_y_max = clip_z_max = 1E27;
  if (GetVarBool(c, "X_CLIPPING", false)) {
    clip_x_min = GetVarFloat(c, "X_MIN", 0);
    clip_x_max = GetVarFloat(c, "X_MAX", 0);
  }
  if (GetVarBool(c, "Y_CLIPPING", false)) {
    clip_y_min = GetVarFloat(c, "Y_MIN", 0);
    clip_y_max = GetVarFloat(c, "Y_MAX", 0);
  }
  if (GetVarBool(c, "Z_CLIPPING", false)) {
    clip_z_min = GetVarFloat(c, "Z_MIN", 0);
    clip_z_max = GetVarFloat(c, "Z_MAX", 0);
  }

  Zardoz_Show_Line("Scanning all logs to determine curve and/or bargraph ranges.");
  for (int n = 0; n < 4; ++n)
    if (idata[n].include && !Get_Track_Depth_Limits(0, idat[n].Info)) return false;
  for (int n = 0; n < 4; ++n)
    if (tdata[n].include && !Get_Track_Depth_Limits(1, tdat[n].Info)) return false;
  for (int n = 0; n < 4; ++n)
    if (pdata[n].include && !Get_Track_Depth_Limits(2, pdat[n].Info)) return false;

  if (depth_labels_automatic) {
    const double z_min = dm ? dm->GetFloat("Dimensions", "Zmin", -1.7E308) : -1.7E308;
    const double z_max = dm ? dm->GetFloat("Dimensions", "Zmax", -1.7E308) : -1.7E308;
    Nice_Contour_Interval(40, minor_depth_spacing, major_depth_spacing, z_min, z_max);
  } else {
    major_depth_spacing = depth_labels_interval;
    minor_depth_spacing = depth_labels_interval / 5;
  }

  for (log_type* column : {&lith, &strat, &construction, &fractures, &aquifers, &vectors, &colors, &bitmaps, &symbols,
                           &patterns, &idata[0], &idata[1], &idata[2], &idata[3], &tdata[0], &tdata[1], &tdata[2],
                           &tdata[3], &pdata[0], &pdata[1], &pdata[2], &pdata[3]}) {
    column->left = std::max(0.0, column->offset_distance - column->radius);
    column->right = column->offset_distance + column->radius;
  }

  if (depthbar.include) {
    major_tick_width = depth_labels_tick_width;
    minor_tick_width = major_tick_width / 2;
    major_tick_left = major_tick_width;
    major_tick_right = 0;
    minor_tick_left = minor_tick_width;
    minor_tick_right = 0;
  }
  return true;
}
