// The 3D borehole logs' design read from the program variables: LOG3D and
// the sections it leans on, with the names and defaults the logs have
// always used.

#include "strip_logs/logs3d/commands/log3d_options_reader.h"
#include "modeling/points/commands/g_filter_reader.h"

#include <string>

#include "core/composite_options.h"
#include "core/program_variables.h"

namespace {

// Section of the program variables that holds the log design. Table names, the clipping box and
// the stratigraphy preferences are read from other sections.
constexpr const char* Log3D = "LOG3D";

// Colours are kept as integers; 0 stands in when the variable is not set.
TColor colour(const std::string& name) { return static_cast<TColor>(GetVarInt(Log3D, name, 0)); }

// Reads what all columns have in common. The names are built from the prefix, so "LITH" asks for
// LITH_PLOT, LITH_OFFSET_DIRECTION and so on. A column without a title or without interval labels
// gets an empty title or false here, and its variable is not asked for at all. The edges left and
// right are not set here: Initialize derives them.
void read_column(const std::string& prefix, TLog3D_Options::log_type& column, bool with_title, bool with_labels) {
  column.include = GetVarBool(Log3D, prefix + "_PLOT", false);
  column.offset_direction = GetVarFloat(Log3D, prefix + "_OFFSET_DIRECTION", 0);
  column.offset_distance = GetVarFloat(Log3D, prefix + "_OFFSET_DISTANCE", 0);
  column.radius = GetVarFloat(Log3D, prefix + "_COLUMN_RADIUS", 0);
  column.column_title = with_title ? GetVarString(Log3D, prefix + "_COLUMN_TITLE", "") : std::string();
  column.label_intervals = with_labels && GetVarBool(Log3D, prefix + "_LABEL_INTERVALS", false);
}

// The titles, the log axis and the depth labels.
void read_titles_and_axis(TLog3D_Options& o) {
  o.include_titles = GetVarBool(Log3D, "PLOT_TITLE", false);
  o.title_font = GetVarFont3D(Log3D, "TITLE_FONT");
  // Both ways of placing the title are read whatever the switch says; plot_title takes one
  // hundredth of the project's 3D size when this is on and TITLE_OFFSET otherwise.
  o.title_auto_offset = GetVarBool(Log3D, "TITLE_AUTO_OFFSET", false);
  o.title_vertical_offset = GetVarFloat(Log3D, "TITLE_OFFSET", 0);
  o.include_log_axes = GetVarBool(Log3D, "PLOT_AXIS", false);
  o.axis_polyline = GetVarBool(Log3D, "AXIS_POLYLINE", false);
  o.axis_thickness = GetVarInt(Log3D, "AXIS_POLYLINE_THICKNESS", 0);
  // Style 1 makes plot_axis use the radius in map units, other values AXIS_RADIUS. Both radii are
  // therefore read each time.
  o.axis_radius_style = GetVarInt(Log3D, "AXIS_RADIUS_STYLE", 0);
  o.axis_radius = GetVarFloat(Log3D, "AXIS_RADIUS", 0);
  o.axis_radius_in_map_units = GetVarFloat(Log3D, "AXIS_RADIUS_IN_MAP_UNITS", 0);
  // Style 1 gives the axis the borehole's own colour; with other values AXIS_COLOR is used.
  o.axis_color_style = GetVarInt(Log3D, "AXIS_COLOR_STYLE", 0);
  o.axis_color = colour("AXIS_COLOR");
  o.depth_labels_automatic = GetVarBool(Log3D, "AUTOMATIC_DEPTHBAR", false);
  o.depth_labels_interval = GetVarFloat(Log3D, "DEPTHBAR_INTERVAL", 0);
  o.depth_labels_tick_width = GetVarFloat(Log3D, "DEPTHBAR_TICK_WIDTH", 0);
  o.depth_labels_font = GetVarFont3D(Log3D, "DEPTHBAR_FONT");
  o.depth_labels_offset = GetVarFloat(Log3D, "DEPTHBAR_OFFSET", 0);
}

// The lithology column's keywords, comments and contact discs.
void read_lithology(TLog3D_Options& o) {
  o.lith_include_keywords = GetVarBool(Log3D, "LITH_PLOT_KEYWORDS", false);
  o.lith_include_comments = GetVarBool(Log3D, "LITH_PLOT_COMMENTS", false);
  // The contact settings are fields of the lithology column itself. The later read_column call for
  // "LITH" fills other fields of the same record, so the two calls do not disturb each other.
  o.lith.show_contacts = GetVarBool(Log3D, "LITH_SHOW_CONTACTS", false);
  o.lith.contact_radius = GetVarFloat(Log3D, "LITH_CONTACT_RADIUS", 0);
  o.lith.contact_thickness = GetVarFloat(Log3D, "LITH_CONTACT_THICKNESS", 0);
  o.lith.contact_color = colour("LITH_CONTACT_COLOR");
  o.lith.show_upper_contact = GetVarBool(Log3D, "LITH_SHOW_UPPER_CONTACT", false);
  o.lith.show_lower_contact = GetVarBool(Log3D, "LITH_SHOW_LOWER_CONTACT", false);
}

// The fractures' discs and the aquifers' symbols and captions.
void read_fractures_and_aquifers(TLog3D_Options& o) {
  o.fracture_stretch = GetVarBool(Log3D, "FRACTURE_STRETCH", false);
  o.fixed_fracture_dimensions = GetVarBool(Log3D, "FIXED_FRACTURE_DIMENSIONS", false);
  o.fracture_thickness = GetVarFloat(Log3D, "FRACTURE_THICKNESS", 0);
  o.aquifer_clip = GetVarBool(Log3D, "CLIP_AQUIFERS", false);
  o.aquifer_plot_symbols = GetVarBool(Log3D, "AQUIFER_PLOT_SYMBOL", false);
  o.aquifer_cone_color = colour("AQUIFER_CONE_COLOR");
  o.aquifer_disc_color = colour("AQUIFER_DISC_COLOR");
  o.aquifer_symbol_height = GetVarFloat(Log3D, "AQUIFER_SYMBOL_HEIGHT", 0);
  o.aquifer_plot_interval = GetVarBool(Log3D, "AQUIFER_FILL_COLUMN", false);
  o.plot_aquifer_captions = GetVarBool(Log3D, "PLOT_AQUIFER_CAPTIONS", false);
  o.aquifer_caption_position = GetVarInt(Log3D, "AQUIFER_CAPTION_POSITION", 0);
  o.aquifer_show_name = GetVarBool(Log3D, "AQUIFER_SHOW_NAME", false);
  o.aquifer_show_date = GetVarBool(Log3D, "AQUIFER_SHOW_DATE", false);
}

// The vectors' tubes, cones and colours.
void read_vectors(TLog3D_Options& o) {
  o.vector_fixed_length = GetVarBool(Log3D, "VECTOR_FIXED_LENGTH", false);
  o.vector_percentage_based = GetVarBool(Log3D, "VECTOR_PERCENTAGE_BASED", false);
  o.vector_tube_radius = GetVarFloat(Log3D, "VECTOR_TUBE_RADIUS", 0);
  o.vector_cone_radius = GetVarFloat(Log3D, "VECTOR_CONE_RADIUS", 0);
  o.vector_cone_height = GetVarFloat(Log3D, "VECTOR_CONE_HEIGHT", 0);
  o.vector_fixed_color = GetVarBool(Log3D, "VECTOR_FIXED_COLOR", false);
  o.vector_color = colour("VECTOR_COLOR");
  o.vector_automatic_color = GetVarBool(Log3D, "VECTOR_AUTOMATIC_COLOR", false);
  o.vector_variable_inclination = GetVarBool(Log3D, "VECTOR_VARIABLE_INCLINATION", false);
}

// The pictures along the log and their border tubes.
void read_bitmaps(TLog3D_Options& o) {
  o.bitmaps_show_all = GetVarBool(Log3D, "BITMAPS_ALL", false);
  o.bitmaps_type = GetVarString(Log3D, "BITMAP_TYPE", "");
  o.bitmaps_preserve_aspect = GetVarBool(Log3D, "BITMAPS_PRESERVE_ASPECT", false);
  o.bitmap_border = GetVarBool(Log3D, "BITMAP_BORDER", false);
  o.bitmap_border_tube_color = colour("BITMAP_BORDER_COLOR");
  o.bitmap_border_tube_radius = GetVarFloat(Log3D, "BITMAP_BORDER_RADIUS", 0);
}

// Captions, column axes, borders, dividers, column titles and entity labels.
void read_column_styles(TLog3D_Options& o) {
  o.plot_pattern_captions = GetVarBool(Log3D, "PLOT_PATTERN_CAPTIONS", false);
  o.plot_symbol_captions = GetVarBool(Log3D, "PLOT_SYMBOL_CAPTIONS", false);
  // These settings hold for the columns in general, not for one of them; plot_column_frame applies
  // them to whichever column it is handed.
  o.plot_column_axes = GetVarBool(Log3D, "PLOT_COLUMN_AXES", false);
  o.column_axis_color = colour("COLUMN_AXIS_COLOR");
  o.plot_column_borders = GetVarBool(Log3D, "PLOT_COLUMN_BORDERS", false);
  o.column_border_line_type = GetVarLineType(Log3D, "COLUMN_BORDER_LINE_STYLE");
  o.plot_horizontal_dividers = GetVarBool(Log3D, "PLOT_HORIZONTAL_DIVIDERS", false);
  o.horizontal_divider_ltype = GetVarLineType(Log3D, "HORIZONTAL_DIVIDER_LTYPE");
  o.plot_vertical_dividers = GetVarBool(Log3D, "PLOT_VERTICAL_DIVIDERS", false);
  o.vertical_divider_ltype = GetVarLineType(Log3D, "VERTICAL_DIVIDER_LTYPE");
  // With 0, the default, no vertical dividers are drawn even when their switch is on.
  o.vertical_divider_subdivisions = GetVarInt(Log3D, "VERTICAL_DIVIDER_SUBDIVISIONS", 0);
  o.column_title_font = GetVarFont3D(Log3D, "COLUMN_TITLE_FONT");
  // This also affects the borehole title: plot_title lifts it by this amount when it would
  // otherwise stand no higher than the column titles.
  o.column_title_offset = GetVarFloat(Log3D, "COLUMN_TITLE_OFFSET", 0);
  o.plot_column_title_leaders = GetVarBool(Log3D, "PLOT_COLUMN_TITLE_LEADERS", false);
  o.entity_label_font = GetVarFont3D(Log3D, "ENTITY_LABEL_FONT");
  o.entity_label_offset = GetVarFloat(Log3D, "ENTITY_LABEL_OFFSET", 0);
  o.entity_label_plot_leaders = GetVarBool(Log3D, "ENTITY_LABEL_PLOT_LEADERS", false);
}

// The I-data and T-data columns of track n: which track, its point filter,
// its column, and how the values are scaled and drawn.
void read_interval_tracks(TLog3D_Options& o, int n) {
  // The first pass reads the I-data settings, the second the T-data ones, which use the same names
  // after another prefix.
  for (const bool time_data : {false, true}) {
    // Tracks count from 0 in the arrays and from 1 in the variable names: n = 0 reads
    // IDATA_1_TRACK and TDATA_1_TRACK, n = 3 reads IDATA_4_TRACK and TDATA_4_TRACK.
    const std::string prefix = std::string(time_data ? "TDATA_" : "IDATA_") + std::to_string(n + 1);
    // A reference, so that the lines below fill the design itself and not a copy. The column's
    // place and size live apart from it, in idata or tdata at the same index, and the two must
    // stay paired: build_borehole hands both to plot_idata.
    TLog3D_Options::idata_type& rec = time_data ? o.tdat[n] : o.idat[n];
    rec.Info.Track = GetVarInt(Log3D, prefix + "_TRACK", 0);
    Read_G_Filter_Settings(prefix, rec.G_Filter);
    read_column(prefix, time_data ? o.tdata[n] : o.idata[n], true, true);
    rec.decimals = GetVarInt(Log3D, prefix + "_DECIMALS", 0);
    // The variable holds the number of the enumerator, so renumbering TScale_Style would change
    // the meaning of stored designs. The same goes for the fill styles below.
    rec.Info.Scale_Type = static_cast<TScale_Style>(GetVarInt(Log3D, prefix + "_SCALE_TYPE", 0));
    rec.Info.Min = GetVarFloat(Log3D, prefix + "_MIN", 0);
    rec.Info.Max = GetVarFloat(Log3D, prefix + "_MAX", 0);
    rec.clip = GetVarBool(Log3D, prefix + "_CLIP", false);
    // Table names are kept in the TABLES section, though under the same prefix as the track's
    // other settings.
    rec.scale_table_name = GetVarString("TABLES", prefix + "_SCALE_TABLE", "");
    rec.Info.Logarithmic = GetVarBool(Log3D, prefix + "_LOGARITHMIC", false);
    rec.bargraph.fill_style = static_cast<TFill_Style>(GetVarInt(Log3D, prefix + "_FILL_STYLE", 0));
    rec.bargraph.fill_color = colour(prefix + "_FILL_COLOR");
    rec.bargraph.color_table = GetVarString("TABLES", prefix + "_COLOR_TABLE", "");
    rec.bargraph.shape = GetVarInt(Log3D, prefix + "_SHAPE", 0);
    rec.tube_left_to_right = GetVarBool(Log3D, prefix + "_TUBE_LEFT_TO_RIGHT", false);
  }
}

// The P-data column of track n: which track, its point filter, its column,
// its scale, the curve and the discs.
void read_point_track(TLog3D_Options& o, int n) {
  // Counts like the interval tracks: n = 0 reads the PDATA_1 names.
  const std::string prefix = "PDATA_" + std::to_string(n + 1);
  TLog3D_Options::pdata_type& rec = o.pdat[n];
  rec.Info.Track = GetVarInt(Log3D, prefix + "_TRACK", 0);
  Read_G_Filter_Settings(prefix, rec.G_Filter);
  // Point data have no intervals to label, so label_intervals is set to false without asking for a
  // variable.
  read_column(prefix, o.pdata[n], true, false);
  // Unlike the interval tracks, which store the number of a scale type, a point track stores a yes
  // or no that chooses between two of the types.
  rec.Info.Scale_Type = GetVarBool(Log3D, prefix + "_AUTOSCALE", false) ? Automatic_Scale_Type : Manual_Scale_Type;
  rec.Info.Min = GetVarFloat(Log3D, prefix + "_MIN", 0);
  rec.Info.Max = GetVarFloat(Log3D, prefix + "_MAX", 0);
  rec.Info.Logarithmic = GetVarBool(Log3D, prefix + "_LOGARITHMIC", false);
  rec.line_type = GetVarLineType(Log3D, prefix + "_LTYPE");
  rec.fill_style = GetVarInt(Log3D, prefix + "_FILL_STYLE", 0);
  rec.fill_color = colour(prefix + "_FILL_COLOR");
  rec.plot_line = GetVarBool(Log3D, prefix + "_LINE", false);
  // Not taken from a variable: a design read here has its curves unreversed.
  rec.reverse = false;
  rec.discs = GetVarBool(Log3D, prefix + "_DISCS", false);
  rec.disc_color_scheme = static_cast<TFill_Style>(GetVarInt(Log3D, prefix + "_DISC_COLOR_SCHEME", 0));
  rec.disc_color = colour(prefix + "_DISC_COLOR");
  // The table for the discs is stored under the plain _COLOR_TABLE name, without the DISC part
  // that the neighbouring names have.
  rec.disc_color_table = GetVarString("TABLES", prefix + "_COLOR_TABLE", "");
  rec.disc_no_scale = GetVarBool(Log3D, prefix + "_DISC_NO_SCALE", false);
  rec.disc_auto_thick = GetVarBool(Log3D, prefix + "_AUTO_THICKNESS", false);
  rec.disc_thickness = GetVarFloat(Log3D, prefix + "_DISC_THICKNESS", 0);
}

// The clipping box: each axis clips only when its switch is on.
void read_clip_box(TLog3D_Options& o) {
  const char* c = "3D_LOG_CLIP";
  // The master switch: while it is off, clip_point and clip_interval let everything through and
  // the bounds below have no effect.
  o.clip = GetVarBool(c, "ACTIVE", false);
  // With an axis switched off, its bounds keep the values that TLog3D_Options starts with.
  // clip_point compares all three axes whenever clipping is on, so those starting values are what
  // must let an unswitched axis through.
  if (GetVarBool(c, "X_CLIPPING", false)) {
    o.clip_x_min = GetVarFloat(c, "X_MIN", 0);
    o.clip_x_max = GetVarFloat(c, "X_MAX", 0);
  }
  if (GetVarBool(c, "Y_CLIPPING", false)) {
    o.clip_y_min = GetVarFloat(c, "Y_MIN", 0);
    o.clip_y_max = GetVarFloat(c, "Y_MAX", 0);
  }
  if (GetVarBool(c, "Z_CLIPPING", false)) {
    o.clip_z_min = GetVarFloat(c, "Z_MIN", 0);
    o.clip_z_max = GetVarFloat(c, "Z_MAX", 0);
  }
}

}  // namespace

TLog3D_Options Read_Log3D_Options() {
  // Fields that no reader sets keep the values the record is constructed with.
  TLog3D_Options o;
  read_titles_and_axis(o);
  read_lithology(o);
  read_fractures_and_aquifers(o);
  read_vectors(o);
  read_bitmaps(o);
  read_column_styles(o);
  // Asked for whether or not the stratigraphy column is drawn, unlike the two preferences at the
  // end.
  o.infer_missing_contacts = GetVarBool("STRAT_PREF", "INFER_MISSING_CONTACTS", false);

  // The two flags say whether the column has a title and whether its intervals can carry labels.
  // Each prefix must match the stored variable names, as a misspelt one would quietly give the
  // defaults and leave the column undrawn.
  read_column("DEPTHBAR", o.depthbar, true, false);
  read_column("LITH", o.lith, true, true);
  read_column("STRAT", o.strat, true, true);
  read_column("CONSTRUCTION", o.construction, true, true);
  // Four is also the count that build_borehole and any_column_title walk over; the loops have to
  // agree, or a track would be drawn without having been read.
  for (int n = 0; n < 4; ++n) {
    read_interval_tracks(o, n);
    read_point_track(o, n);
  }
  read_column("FRACTURE", o.fractures, true, false);
  read_column("AQUIFER", o.aquifers, true, false);
  read_column("VECTOR", o.vectors, true, false);
  read_column("COLOR", o.colors, true, false);
  // Pictures are the one column read without a title, so plot_column_frame has none to write for
  // it.
  read_column("BITMAP", o.bitmaps, false, false);
  read_column("PATTERN", o.patterns, true, false);
  read_column("SYMBOL", o.symbols, true, false);
  read_clip_box(o);

  // The stratigraphy column fills partial contacts the way the strata
  // sorting does elsewhere; asked only when that column is drawn.
  if (o.strat.include) {
    // With the column switched off, both fields keep their starting values.
    o.infer_partial_contacts = GetVarBool("STRAT_PREF", "INFER_PARTIAL_CONTACTS", false);
    o.insert_missing_units = GetVarBool("STRAT_PREF", "INSERT_MISSING_UNITS", false);
  }
  return o;
}
