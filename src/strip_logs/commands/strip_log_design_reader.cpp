// The 2D strip logs' design read from the program variables: LOG2D and the
// few sections it leans on, with the names and defaults the logs have
// always used. Sizes stay percentages; the renderer scales them.

#include "strip_logs/commands/strip_log_design_reader.h"
#include "modeling/points/commands/g_filter_reader.h"

#include <string>

#include "core/composite_options.h"
#include "core/program_variables.h"

namespace {

// Builds one strip-log design from the program variables. Read_Slots fills the layout of each
// column, Read_Globals fills the rest, and Read_Strip_Log_Design calls both and adds the view
// direction. Variable names are put together from a column's prefix and a fixed suffix, so one
// group reader serves several columns. No reader uses what another has stored and nothing is kept
// between calls, so each call reads the variables afresh.
constexpr const char* Section = "LOG2D";

// True when part occurs anywhere in text, in the same letter case; Read_Slots uses it to sort
// columns by name.
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// These one-letter getters fix the section and, for the first four, the fallback value: false, 0,
// 0.0 or an empty string. A variable from another section, or one that needs another fallback, has
// to call GetVar... directly, as the end of Read_Globals does.
bool B(const std::string& name) { return GetVarBool(Section, name, false); }
int I(const std::string& name) { return GetVarInt(Section, name, 0); }
double R(const std::string& name) { return GetVarFloat(Section, name, 0.0); }
std::string S(const std::string& name) { return GetVarString(Section, name, ""); }
LType L(const std::string& name) { return GetVarLineType(Section, name); }
font2d F(const std::string& name) { return GetVarFont2D(Section, name); }

// n is the prefix of the variable names: "LITH" reads LITH_TEXT_FONT and so on. The flags lows and
// dates tell whether the column has a low cutoff and dates to read; a field skipped here keeps
// what t held on entry.
void Read_Interval_Text(interval_text_type& t, const std::string& n, bool lows, bool dates) {
  const bool construction = n == "CONSTRUCTION";
  t.plot_depths = B(n + "_TEXT_PLOT_DEPTHS");
  t.plot_thicknesses = B(n + "_TEXT_PLOT_THICKNESSES");
  if (dates) {
    t.plot_dates = B(n + "_TEXT_PLOT_DATES");
    t.date_format = S(n + "_TEXT_DATE_FORMAT");
  } else {
    // Without dates the flag is cleared explicitly, while date_format is left untouched, so
    // plot_dates has to be looked at first.
    t.plot_dates = false;
  }
  t.plot_keywords = B(n + "_TEXT_PLOT_KEYWORDS");
  t.font = F(n + "_TEXT_FONT");
  if (!construction) {
    t.fill = B(n + "_TEXT_INTERVAL_FILL");
    t.fill_color = I(n + "_TEXT_FILL_COLOR");
  }
  t.plot_borders = B(n + "_TEXT_PLOT_BORDERS");
  if (lows) {
    t.omit_lows = B(n + "_TEXT_OMIT_LOWS");
    t.low_cutoff = R(n + "_TEXT_LOW_CUTOFF");
  }
  // This name breaks the pattern of the others: the suffix follows the prefix directly, as in
  // LITH_VERTICAL_TEXT_POSITION, with no _TEXT before it.
  if (!construction) t.vertical_position = I(n + "_VERTICAL_TEXT_POSITION");
}

// Serves the IDATA and the TDATA columns alike; dates is true for TDATA only, and passes straight
// on to the interval text.
void Read_IData(idata_type& d, const std::string& n, bool dates) {
  d.Info.Track = I(n + "_TRACK");
  Read_G_Filter_Settings(n, d.G_Filter);
  // The stored integer becomes the enumerator with no mapping in between, so the numeric values of
  // TScale_Style are part of the stored settings: renumbering them would change the meaning of
  // existing designs. The same holds for TFill_Style below.
  d.Info.Scale_Type = static_cast<TScale_Style>(I(n + "_SCALE_TYPE"));
  // Table names sit in the TABLES section under the same column prefix, for instance
  // IDATA_1_SCALE_TABLE.
  d.scale_table_name = GetVarString("TABLES", n + "_SCALE_TABLE", "");
  d.Info.Min = R(n + "_MIN");
  d.Info.Max = R(n + "_MAX");
  d.clip = B(n + "_CLIP");
  d.Info.Logarithmic = B(n + "_LOGARITHMIC");
  d.fill_style = static_cast<TFill_Style>(I(n + "_FILL_STYLE"));
  d.fill_color = I(n + "_FILL_COLOR");
  d.pattern = GetVarFill(Section, n + "_PATTERN");
  d.white_background = B(n + "_WHITE_BACKGROUND");
  d.fill_color_table_name = GetVarString("TABLES", n + "_COLOR_TABLE", "");
  d.border = B(n + "_BORDER");
  d.border_ltype = L(n + "_BORDER_STYLE");
  d.left_to_right = B(n + "_LEFT_TO_RIGHT");
  Read_Interval_Text(d.txt, n, true, dates);
  // Read here and not in Read_Interval_Text, whose other callers (lithology, stratigraphy,
  // construction) read no decimals.
  d.txt.decimals = I(n + "_TEXT_DECIMALS");
}

void Read_PData(pdata_type& p, const std::string& n) {
  p.Info.Track = I(n + "_TRACK");
  Read_G_Filter_Settings(n, p.G_Filter);
  // Point data stores a yes/no flag where interval data stores a scale number, so only two scale
  // types can result here.
  p.Info.Scale_Type = B(n + "_AUTOSCALE") ? Automatic_Scale_Type : Manual_Scale_Type;
  p.autoscale_all = B(n + "_AUTOSCALE_ALL");
  p.Info.Min = R(n + "_MIN");
  p.Info.Max = R(n + "_MAX");
  p.Info.Logarithmic = B(n + "_LOGARITHMIC");
  p.line_type = L(n + "_LTYPE");
  p.plot_line_symbols = B(n + "_PLOT_LINE_SYMBOLS");
  const TSizeColor ls = GetVarSizeColor(Section, n + "_LINE_SYMBOL");
  // The pair is copied member by member. The value in line_symbol_size comes from its own variable
  // below, not from ls.size; the same goes for sym and symbol_size.
  p.line_symbol = {ls.size, ls.color};
  p.line_symbol_size = R(n + "_LINE_SYMBOL_SIZE");
  p.line_symbol_spacing = R(n + "_LINE_SYMBOL_SPACING");
  p.plot_symbols = B(n + "_PLOT_SYMBOLS");
  const TSizeColor sy = GetVarSizeColor(Section, n + "_SYMBOL");
  p.sym = {sy.size, sy.color};
  p.symbol_size = R(n + "_SYMBOL_SIZE");
  p.plot_symbol_connectors = B(n + "_PLOT_SYMBOL_CONNECTORS");
  p.symbol_connector_ltype = L(n + "_SYMBOL_CONNECTOR_LTYPE");
  // FILL_CURVE is the master switch. When it is off, a stored fill style is ignored and
  // No_Fill_Scheme is set, while the colours, table and cutoff are not read, so they mean
  // something only after fill_style has been checked.
  if (B(n + "_FILL_CURVE")) {
    p.fill_style = static_cast<TFill_Style>(I(n + "_FILL_STYLE"));
    p.fill_color = I(n + "_FILL_COLOR");
    p.low_color = I(n + "_LOW_COLOR");
    p.high_color = I(n + "_HIGH_COLOR");
    p.color_table = GetVarString("TABLES", n + "_COLOR_TABLE", "");
    p.horizontal_color_gradient = B(n + "_HORIZONTAL_COLOR_GRADIENT");
    p.fill_partial = B(n + "_FILL_PARTIAL");
    p.fill_cutoff = R(n + "_FILL_CUTOFF");
  } else {
    p.fill_style = No_Fill_Scheme;
  }
  p.plot_line = B(n + "_LINE");
  p.left_to_right = B(n + "_LEFT_TO_RIGHT");
}

void Read_Tadpole(tadpole_type& t, const std::string& n) {
  t.radius = R(n + "_TADPOLE_RADIUS");
  t.fill_color = I(n + "_TADPOLE_FILL_COLOR");
  t.border_ltype = L(n + "_TADPOLE_BORDER_LTYPE");
  t.tail_ltype = L(n + "_TADPOLE_TAIL_LTYPE");
}

// The suffixes carry no _TEXT of their own, so the caller's prefix must include it:
// "FRACTURE_TEXT" gives FRACTURE_TEXT_FONT.
void Read_Tadpole_Text(tadpole_text_type& t, const std::string& n) {
  t.font = F(n + "_FONT");
  t.fill = B(n + "_INTERVAL_FILL");
  t.fill_color = I(n + "_FILL_COLOR");
  t.azimuth_prefix = S(n + "_AZIMUTH_PREFIX");
  t.inclination_prefix = S(n + "_INCLINATION_PREFIX");
  t.separator = S(n + "_SEPARATOR");
}

void Read_Slots(TStrip_Log_Design& d) {
  for (int k = 0; k < Strip_Log_Slot_Count; ++k) {
    column_type& c = d.Column[k];
    const std::string n = Strip_Log_Slot_Name(k);
    // A slot without a name has no variables to read. It is passed over but keeps its place, so
    // the index into Column remains the slot number.
    if (n.empty()) continue;
    // Visibility puts its word in front of the name and the other settings put theirs behind:
    // PLOT_AXIS, but AXIS_COLUMN_POSITION.
    c.Visible = B("PLOT_" + n);
    c.position = I(n + "_COLUMN_POSITION");
    c.margin = R(n + "_COLUMN_MARGIN");
    c.width = R(n + "_COLUMN_WIDTH");
    if (n != "AXIS") {
      c.title = S(n + "_COLUMN_TITLE");
      c.title_font = F(n + "_COLUMN_TITLE_FONT");
      c.title_offset = R(n + "_COLUMN_TITLE_OFFSET");
    }
    // A value range in the title is read for the data columns only; the first test drops text
    // columns whose names also contain one of these prefixes.
    if (!Contains(n, "TEXT") && (Contains(n, "IDATA_") || Contains(n, "TDATA_") || Contains(n, "PDATA_"))) {
      c.title_show_range = B(n + "_COLUMN_TITLE_INCLUDE_RANGE");
      c.title_decimals = I(n + "_COLUMN_TITLE_DECIMALS");
    }
    if (n != "AXIS" && n != "DEPTHBAR") {
      c.perimeter = B(n + "_COLUMN_PERIMETER");
      c.perimeter_ltype = L(n + "_COLUMN_PERIMETER_LTYPE");
    }
    // Decided by slot number, unlike the tests above, which go by name.
    if (Strip_Log_Slot_Has_Grid(k)) {
      c.Grid = B(n + "_GRID");
      c.grid_intervals = I(n + "_GRID_INTERVALS");
      c.grid_ltype = L(n + "_GRID_LTYPE");
      c.Grid_Foreground = B(n + "_GRID_FOREGROUND");
    }
  }
}

void Read_Globals(TStrip_Log_Design& d) {
  d.title_fields = S("TITLE_FIELDS");
  d.include_title = B("PLOT_TITLE");
  d.title_position = I("TITLE_POSITION");
  d.title_font = F("TITLE_FONT");
  d.upper_title_orientation = I("UPPER_TITLE_ORIENTATION");
  d.lower_title_orientation = I("LOWER_TITLE_ORIENTATION");
  d.title_offset = R("TITLE_OFFSET");
  d.include_borehole_symbol = B("PLOT_BOREHOLE_SYMBOL");
  d.borehole_symbol_position = I("BOREHOLE_SYMBOL_POSITION");
  d.borehole_symbol_size = R("BOREHOLE_SYMBOL_SIZE");
  d.borehole_symbol_offset = R("BOREHOLE_SYMBOL_OFFSET");
  d.axis_ltype = L("AXIS_LTYPE");
  d.depth_labels_automatic = B("AUTOMATIC_DEPTHBAR");
  d.depth_labels_interval = R("DEPTHBAR_INTERVAL");
  d.depth_labels_ticks_per_interval = I("DEPTHBAR_TICKS_PER_INTERAL");
  d.depth_labels_font = F("DEPTHBAR_FONT");
  d.depth_labels_include_elevations = B("DEPTHBAR_INCLUDE_ELEVATIONS");
  d.depth_labels_automatic_decimals = B("DEPTHBAR_AUTOMATIC_DECIMALS");
  d.depth_labels_decimals = I("DEPTHBAR_DECIMALS");
  d.depth_tick_width = R("DEPTHBAR_TICK_WIDTH");
  d.lith_no_pat_border = B("LITH_COLUMN_NO_PAT_BORDER");
  // Both flags are false for these geological and construction texts, so their cutoff and date
  // format are not read.
  Read_Interval_Text(d.lith_text, "LITH", false, false);
  d.plot_lithology_comments = B("LITH_TEXT_PLOT_COMMENTS");
  d.strat_no_pat_border = B("STRAT_COLUMN_NO_PAT_BORDER");
  Read_Interval_Text(d.strat_text, "STRAT", false, false);
  d.Label_Partials = B("STRAT_TEXT_LABEL_PARTIALS");
  d.Partials_Ltype = L("STRAT_TEXT_PARTIALS_LTYPE");
  d.Partials_Font = F("STRAT_TEXT_PARTIALS_FONT");
  d.hydro_no_pat_border = B("HYDROSTRAT_COLUMN_NO_PAT_BORDER");
  Read_Interval_Text(d.hydrostrat_text, "HYDROSTRAT", false, false);
  d.construction_no_pat_border = B("CONSTRUCTION_COLUMN_NO_PAT_BORDER");
  Read_Interval_Text(d.construction_text, "CONSTRUCTION", false, false);
  // Variables count from 1 and the arrays from 0: idata[0] is read from IDATA_1_..., idata[3] from
  // IDATA_4_.... The loops below do the same.
  for (int n = 0; n < 4; ++n) Read_IData(d.idata[n], "IDATA_" + std::to_string(n + 1), false);
  for (int n = 0; n < 4; ++n) {
    // Read_Interval_Text does not fit here, because most of these names lack its _TEXT part:
    // ITEXT_1_FONT, not ITEXT_1_TEXT_FONT.
    const std::string p = "ITEXT_" + std::to_string(n + 1);
    itext_type& t = d.itext[n];
    t.track = I(p + "_TRACK");
    t.plot_depths = B(p + "_PLOT_DEPTHS");
    t.plot_thicknesses = B(p + "_PLOT_THICKNESSES");
    t.font = F(p + "_FONT");
    t.fill = B(p + "_TEXT_INTERVAL_FILL");
    t.fill_color = I(p + "_TEXT_FILL_COLOR");
    t.plot_borders = B(p + "_PLOT_BORDERS");
    t.decimals = I(p + "_DECIMALS");
    t.vertical_position = I(p + "_VERTICAL_TEXT_POSITION");
  }
  for (int n = 0; n < 4; ++n) Read_IData(d.tdata[n], "TDATA_" + std::to_string(n + 1), true);
  for (int n = 0; n < 4; ++n) Read_PData(d.pdata[n], "PDATA_" + std::to_string(n + 1));
  for (int n = 0; n < 4; ++n) {
    const std::string p = "PTEXT_" + std::to_string(n + 1);
    ptext_type& t = d.ptext[n];
    t.track = I(p + "_TRACK");
    t.plot_depths = B(p + "_PLOT_DEPTHS");
    t.decimals = I(p + "_DECIMALS");
    t.font = F(p + "_FONT");
    t.fill = B(p + "_TEXT_INTERVAL_FILL");
    t.fill_color = I(p + "_TEXT_FILL_COLOR");
    t.plot_borders = B(p + "_PLOT_BORDERS");
  }
  Read_Tadpole(d.fracture_tadpole, "FRACTURES");
  Read_Tadpole_Text(d.fracture_text, "FRACTURE_TEXT");
  d.aquifer_plot_border = B("PLOT_AQUIFER_RECTANGLES");
  d.aquifer_clip = B("CLIP_AQUIFERS");
  d.aquifer_symbol_include = B("AQUIFERS_PLOT_SYMBOL");
  d.aquifer_symbol_interior_color = I("AQUIFERS_SYMBOL_INTERIOR_COLOR");
  d.aquifer_symbol_perimeter_color = I("AQUIFERS_SYMBOL_PERIMETER_COLOR");
  d.aquifer_symbol_perimeter_thickness = I("AQUIFERS_SYMBOL_PERIMETER_THICKNESS");
  d.aquifer_symbol_height = R("AQUIFERS_SYMBOL_HEIGHT");
  d.aquifer_fill_column = B("AQUIFERS_FILL_COLUMN");
  d.aquifer_leader_lines = B("PLOT_AQUIFER_LEADER_LINES");
  d.aquifer_font = F("AQUIFER_FONT");
  d.aquifer_centered = B("CENTER_AQUIFER_LABELS");
  Read_Tadpole(d.vector_tadpole, "VECTORS");
  Read_Tadpole_Text(d.vector_text, "VECTOR_TEXT");
  d.bitmaps_show_all = B("BITMAPS_ALL");
  d.bitmaps_type = S("BITMAP_TYPE");
  d.bitmaps_preserve_aspect = B("BITMAPS_PRESERVE_ASPECT");
  d.bitmaps_honor_column_width = B("BITMAPS_HONOR_COLUMN_WIDTH");
  // A transparent colour and a partial opacity exclude each other: with the colour in use opacity
  // is fixed at 100, otherwise the colour is set to -1 and the stored opacity applies.
  if (B("BITMAPS_COLUMN_TRANSPARENT")) {
    d.bitmaps_transparent_color = I("BITMAPS_COLUMN_TRANSPARENT_COLOR");
    d.bitmaps_opacity = 100;
  } else {
    d.bitmaps_transparent_color = -1;
    d.bitmaps_opacity = I("BITMAPS_COLUMN_OPACITY");
  }
  d.include_pattern_border = B("PLOT_PATTERN_BORDERS");
  d.special_pattern_font = F("PATTERN_FONT");
  d.symbol_text_font = F("SYMBOL_TEXT_FONT");
  d.symbol_text_plot_leaders = B("SYMBOL_TEXT_PLOT_LEADERS");
  d.symbol_text_leader_color = I("SYMBOL_TEXT_LEADER_COLOR");
  d.omit_zero_thickness_data = B("OMIT_ZERO_THICKNESS_DATA");
  d.zero_thickness_replacement = R("ZERO_THICKNESS_REPLACEMENT");
  d.Omit_Barren_Columns = B("OMIT_BARREN_COLUMNS");
  // From here on several settings come from sections outside LOG2D, so they are read with the full
  // calls.
  d.vclip_distance = GetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 0.0);
  d.Snip = GetVarBool("SNIP", "ACTIVE", false);
  d.Snip_Top_Elevation = GetVarFloat("SNIP", "TOP_ELEVATION", 0.0);
  d.Snip_Base_Elevation = GetVarFloat("SNIP", "BASE_ELEVATION", 0.0);
  d.Infer_Partial_Contacts = GetVarBool("STRAT_PREF", "INFER_PARTIAL_CONTACTS", false);
  d.Infer_Missing_Contacts = GetVarBool("STRAT_PREF", "INFER_MISSING_CONTACTS", false);
  d.Insert_Missing_Units = GetVarBool("STRAT_PREF", "INSERT_MISSING_UNITS", false);
  d.aquifer_text_name = B("AQUIFER_TEXT_INCLUDE_AQUIFER_NAME");
  d.aquifer_text_date = B("AQUIFER_TEXT_INCLUDE_SAMPLING_DATE");
  // The same variable and fallback of 1.0 that TStriplog_2D::Process reads for its exaggeration; R
  // would look in LOG2D and fall back to 0.0.
  d.page_exaggeration = GetVarFloat("PROFILE_OPTIONS", "VERTICAL_EXAGGERATION", 1.0);
}

}  // namespace

// Returns the design by value, a snapshot that later changes to the variables do not reach.
// TLogMap relies on this: it reads once in its constructor and passes the same design to
// Initialize for each borehole.
TStrip_Log_Design Read_Strip_Log_Design() {
  TStrip_Log_Design d;
  Read_Slots(d);
  Read_Globals(d);
  d.view_direction = R("VIEW_DIRECTION");
  return d;
}
