/*
 * Gathers the contour, colour fill and legend settings from the program variables into option
 * structures, so that the drawing code need not know sections or keys. Lines and fill are read
 * from separate sections and joined in one structure together with a callback. Intervals confirmed
 * by the user travel back through that callback into the same variables, where the next read finds
 * them. Each read builds a fresh structure and keeps nothing between calls.
 */
#include "maps/commands/contour_options_reader.h"

#include <string>

#include "commands/menu_node.h"
#include "commands/script_processor.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "maps/contour_confirmation.h"

namespace {

// The user's word for an interval: a script's DEFINE line, or a value typed
// in the options form since its last run.
bool Interval_Given(const std::string& section, const std::string& name) {
  // Either source is enough. A value that is merely stored, with neither source naming it, does
  // not count as given.
  return Script_Named_Variable(section, name) || Form_Edited_Variable(section, name);
}

// Reads the settings of the contour lines and their labels; a missing number becomes 0, a missing
// switch false.
TContour_Line_Options read_line_options() {
  const std::string s = "CONTOURS";
  TContour_Line_Options o;
  o.include_contours = GetVarBool(s, "INCLUDE_CONTOURS", false);
  o.confirm = GetVarBool(s, "CONFIRM", false);
  o.contouring_style = GetVarInt(s, "CONTOURING_STYLE", 0);
  // Table names live in the shared TABLES section, not beside the other line settings.
  o.level_table = GetVarString("TABLES", "CONTOUR_LINE_TABLE", "");
  // The flag is kept apart from the number because the number alone cannot show whether the user
  // chose it or it was just the stored value.
  o.contour_interval_given = Interval_Given(s, "CONTOUR_INTERVAL");
  o.contour_interval = GetVarFloat(s, "CONTOUR_INTERVAL", 0);
  o.include_labels = GetVarBool(s, "INCLUDE_LABELS", false);
  o.labeling_interval = GetVarFloat(s, "LABELING_INTERVAL", 0);
  o.labeling_interval_given = Interval_Given(s, "LABELING_INTERVAL");
  o.labeled_ltype = GetVarLineType(s, "LABELED_LTYPE");
  o.unlabeled_ltype = GetVarLineType(s, "UNLABELED_LTYPE");
  o.automatic_decimals = GetVarBool(s, "AUTOMATIC_DECIMALS", false);
  o.label_decimals = GetVarInt(s, "LABEL_DECIMALS", 0);
  o.logarithmic_subdivisions = GetVarBool(s, "LOGARITHMIC_SUBDIVISIONS", false);
  o.skip_zero_level = GetVarBool(s, "SKIP_ZERO_LEVEL", false);
  o.skip_low_values = GetVarBool(s, "SKIP_LOW_VALUES", false);
  o.low_cutoff = GetVarFloat(s, "LOW_CUTOFF", 0);
  o.skip_high_values = GetVarBool(s, "SKIP_HIGH_VALUES", false);
  o.high_cutoff = GetVarFloat(s, "HIGH_CUTOFF", 0);
  o.omit_faulted_segments = GetVarBool(s, "OMIT_FAULTED_SEGMENTS", false);
  o.fault_omission_distance = GetVarFloat(s, "FAULT_OMISSION_DISTANCE", 0);
  // Colours are stored as plain integers and need the cast; a missing one becomes 0.
  o.font_color = static_cast<TColor>(GetVarInt(s, "FONT_COLOR", 0));
  o.font_size = GetVarFloat(s, "FONT_SIZE", 0);
  o.opaque = GetVarBool(s, "OPAQUE", false);
  o.opaque_color = static_cast<TColor>(GetVarInt(s, "OPAQUE_COLOR", 0));
  o.label_spacing = GetVarFloat(s, "LABEL_SPACING", 0);
  o.smoothing_factor = GetVarInt(s, "SMOOTHING_FACTOR", 0);
  return o;
}

// Reads the colour fill settings. Several keys have the same names as those of the lines, but the
// section differs, so the cutoffs and the interval of the fill are independent of the lines.
TColor_Fill_Options read_fill_options() {
  const std::string s = "COLORFILL";
  // Captures the section by reference, which is fine because the lambda is used only while this
  // function runs.
  auto color = [&s](const char* key) { return static_cast<TColor>(GetVarInt(s, key, 0)); };
  TColor_Fill_Options o;
  o.include_colorfill = GetVarBool(s, "INCLUDE_COLORFILL", false);
  o.confirm_interval = GetVarBool(s, "CONFIRM_INTERVAL", false);
  o.class_based = GetVarBool(s, "CLASS_BASED", false);
  o.class_based_boundaries = GetVarBool(s, "CLASS_BASED_BOUNDARIES", false);
  o.class_based_boundary_ltype = GetVarLineType(s, "CLASS_BASED_BOUNDARY_LTYPE");
  o.color_scheme = GetVarInt(s, "COLOR_SCHEME", 0);
  o.color_table = GetVarString("TABLES", "COLORFILL_TABLE", "");
  o.contour_interval = GetVarFloat(s, "CONTOUR_INTERVAL", 0);
  // Asks about the COLORFILL interval only: a script that defines CONTOUR_INTERVAL under CONTOURS
  // does not set this flag.
  o.contour_interval_given = Interval_Given(s, "CONTOUR_INTERVAL");
  o.false_color = color("FALSE_COLOR");
  o.true_color = color("TRUE_COLOR");
  o.min_color = color("MIN_COLOR");
  o.max_color = color("MAX_COLOR");
  o.mmm_min_color = color("MMM_MIN_COLOR");
  o.mmm_mid_color = color("MMM_MID_COLOR");
  o.mmm_max_color = color("MMM_MAX_COLOR");
  o.cycles = GetVarInt(s, "CYCLES", 0);
  o.skip_low_values = GetVarBool(s, "SKIP_LOW_VALUES", false);
  o.low_cutoff = GetVarFloat(s, "LOW_CUTOFF", 0);
  o.skip_high_values = GetVarBool(s, "SKIP_HIGH_VALUES", false);
  o.high_cutoff = GetVarFloat(s, "HIGH_CUTOFF", 0);
  o.shaded_relief = GetVarBool(s, "SHADED_RELIEF", false);
  o.illumination_angle = GetVarInt(s, "ILLUMINATION_ANGLE", 0);
  o.illumination_intensity = GetVarInt(s, "ILLUMINATION_INTENSITY", 0);
  return o;
}

}  // namespace

TContour_Options Read_Contour_Options() {
  TContour_Options o;
  o.lines = read_line_options();
  o.fill = read_fill_options();
  o.processors = GetVarInt("SYS", "NUMBER_PROCESSORS", 0);
  // Hands over the write-back function as a pointer, so code holding the options can store
  // confirmed intervals without depending on the program variables itself.
  o.keep_confirmed = &Keep_Confirmed_Contour_Intervals;
  return o;
}

// Writes back only the groups marked as set. With color_set true, a color_interval of 25 and
// lines_set false, the COLORFILL interval becomes 25 and both CONTOURS values stay as they were.
void Keep_Confirmed_Contour_Intervals(const TContour_Intervals& intervals) {
  if (intervals.color_set) SetVarFloat("COLORFILL", "CONTOUR_INTERVAL", intervals.color_interval);
  // One flag covers both line intervals, so labeling_interval and contour_interval must both be
  // filled in before it is raised.
  if (intervals.lines_set) {
    SetVarFloat("CONTOURS", "LABELING_INTERVAL", intervals.labeling_interval);
    SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", intervals.contour_interval);
  }
}

// Reads the legend settings from their own section; nothing here depends on the contour options.
TColor_Legend_Options Read_Color_Legend_Options() {
  const std::string s = "2D_COLOR_LEGEND";
  TColor_Legend_Options o;
  o.title = GetVarString(s, "TITLE", "");
  o.width = GetVarFloat(s, "WIDTH", 0);
  o.height = GetVarFloat(s, "HEIGHT", 0);
  o.x_offset = GetVarFloat(s, "X_OFFSET", 0);
  o.y_offset = GetVarFloat(s, "Y_OFFSET", 0);
  o.plot_border = GetVarBool(s, "PLOT_BORDER", false);
  o.border_ltype = GetVarLineType(s, "BORDER_LTYPE");
  o.plot_title = GetVarBool(s, "PLOT_TITLE", false);
  o.title_width = GetVarFloat(s, "TITLE_WIDTH", 0);
  o.title_height = GetVarFloat(s, "TITLE_HEIGHT", 0);
  o.cell_width = GetVarFloat(s, "CELL_WIDTH", 0);
  o.cell_spacing = GetVarFloat(s, "CELL_SPACING", 0);
  o.left_margin = GetVarFloat(s, "LEFT_MARGIN", 0);
  o.center_margin = GetVarFloat(s, "CENTER_MARGIN", 0);
  o.right_margin = GetVarFloat(s, "RIGHT_MARGIN", 0);
  // Falls back to 1, unlike the other numbers read here, which fall back to 0.
  o.decimation = GetVarInt(s, "DECIMATION", 1);
  o.plot_outlines = GetVarBool(s, "PLOT_OUTLINES", false);
  o.outline_ltype = GetVarLineType(s, "OUTLINE_LTYPE");
  o.plot_ticks = GetVarBool(s, "PLOT_TICKS", false);
  o.tick_ltype = GetVarLineType(s, "TICK_LTYPE");
  o.manual_decimals = GetVarBool(s, "MANUAL_DECIMALS", false);
  // The key is shorter than the field name; scripts have to use SCI_NOT.
  o.scientific_notation = GetVarBool(s, "SCI_NOT", false);
  o.decimals = GetVarInt(s, "DECIMALS", 0);
  return o;
}

// Convenience form for callers without options of their own: it reads the current ones and passes
// them to the overload with four arguments.
bool Confirm_Contour_Settings(bool active, double z_min, double z_max) {
  // When inactive, the answer is yes and no variable is read.
  if (!active) return true;
  // This copy ends with the call, so changes made to it are lost unless they are written back
  // through keep_confirmed.
  TContour_Options options = Read_Contour_Options();
  return Confirm_Contour_Settings(active, z_min, z_max, options);
}
