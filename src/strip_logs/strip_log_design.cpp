// The design half of the strip-log renderer: the fifty column slots read
// from the LOG2D options, their layout and the value scales of the data
// columns.

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/ranges.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "modeling/extraction/borehole_extractors.h"
#include "strip_logs/borehole_object_2d.h"
#include "strip_logs/strip_log_rows.h"
#include "strip_logs/strip_log_state.h"

namespace strip_log_design {

constexpr const char* Section = "LOG2D";

struct TSlotRow {
  const char* name;
  bool grid;
  const char* table;
};

const TSlotRow Slots[Strip_Log_Slot_Count] = {
    {"DEPTHBAR", false, ""},           {"AXIS", false, ""},
    {"LITH", false, "Lithology"},      {"LITH_TEXT", false, "Lithology"},
    {"STRAT", false, "Stratigraphy"},  {"STRAT_TEXT", false, "Stratigraphy"},
    {"", false, ""},                   {"", false, ""},
    {"CONSTRUCTION", false, "WellConstruction"}, {"CONSTRUCTION_TEXT", false, "WellConstruction"},
    {"IDATA_1", true, "Interval"},     {"IDATA_1_TEXT", false, "Interval"},
    {"IDATA_2", true, "Interval"},     {"IDATA_2_TEXT", false, "Interval"},
    {"IDATA_3", true, "Interval"},     {"IDATA_3_TEXT", false, "Interval"},
    {"IDATA_4", true, "Interval"},     {"IDATA_4_TEXT", false, "Interval"},
    {"ITEXT_1", false, "Interval"},    {"ITEXT_2", false, "Interval"},
    {"ITEXT_3", false, "Interval"},    {"ITEXT_4", false, "Interval"},
    {"TDATA_1", true, "TmInterval"},   {"TDATA_1_TEXT", false, "TmInterval"},
    {"TDATA_2", true, "TmInterval"},   {"TDATA_2_TEXT", false, "TmInterval"},
    {"TDATA_3", true, "TmInterval"},   {"TDATA_3_TEXT", false, "TmInterval"},
    {"TDATA_4", true, "TmInterval"},   {"TDATA_4_TEXT", false, "TmInterval"},
    {"PDATA_1", true, "Point"},        {"PDATA_2", true, "Point"},
    {"PDATA_3", true, "Point"},        {"PDATA_4", true, "Point"},
    {"PTEXT_1", false, "Point"},       {"PTEXT_2", false, "Point"},
    {"PTEXT_3", false, "Point"},       {"PTEXT_4", false, "Point"},
    {"FRACTURES", true, "Fracture"},   {"FRACTURE_TEXT", false, "Fracture"},
    {"AQUIFERS", false, "Aquifer"},    {"AQUIFER_TEXT", false, "Aquifer"},
    {"VECTORS", true, "Vector"},       {"VECTOR_TEXT", false, "Vector"},
    {"COLORS", false, "RockColor"},    {"BITMAPS", false, "Bitmap"},
    {"PATTERNS", false, "Pattern"},    {"PATTERN_TEXT", false, "Pattern"},
    {"SYMBOLS", false, "Symbol"},      {"SYMBOL_TEXT", false, "Symbol"},
};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool B(const std::string& name) { return GetVarBool(Section, name, false); }
int I(const std::string& name) { return GetVarInt(Section, name, 0); }
double R(const std::string& name) { return GetVarFloat(Section, name, 0.0); }
std::string S(const std::string& name) { return GetVarString(Section, name, ""); }
LType L(const std::string& name) { return GetVarLineType(Section, name); }
font2d F(const std::string& name, double scaler) {
  font2d f = GetVarFont2D(Section, name);
  f.size *= scaler;
  return f;
}

void Read_Interval_Text(interval_text_type& t, const std::string& n, bool lows, bool dates, double scaler) {
  const bool construction = n == "CONSTRUCTION";
  t.plot_depths = B(n + "_TEXT_PLOT_DEPTHS");
  t.plot_thicknesses = B(n + "_TEXT_PLOT_THICKNESSES");
  if (dates) {
    t.plot_dates = B(n + "_TEXT_PLOT_DATES");
    t.date_format = S(n + "_TEXT_DATE_FORMAT");
  } else {
    t.plot_dates = false;
  }
  t.plot_keywords = B(n + "_TEXT_PLOT_KEYWORDS");
  t.font = F(n + "_TEXT_FONT", scaler);
  if (!construction) {
    t.fill = B(n + "_TEXT_INTERVAL_FILL");
    t.fill_color = I(n + "_TEXT_FILL_COLOR");
  }
  t.plot_borders = B(n + "_TEXT_PLOT_BORDERS");
  if (lows) {
    t.omit_lows = B(n + "_TEXT_OMIT_LOWS");
    t.low_cutoff = R(n + "_TEXT_LOW_CUTOFF");
  }
  if (!construction) t.vertical_position = I(n + "_VERTICAL_TEXT_POSITION");
}

void Read_IData(idata_type& d, const std::string& n, bool dates, double scaler) {
  d.Info.Track = I(n + "_TRACK");
  Read_G_Filter_Settings(n, d.G_Filter);
  d.Info.Scale_Type = static_cast<TScale_Style>(I(n + "_SCALE_TYPE"));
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
  Read_Interval_Text(d.txt, n, true, dates, scaler);
}

void Read_PData(pdata_type& p, const std::string& n, double scaler) {
  p.Info.Track = I(n + "_TRACK");
  Read_G_Filter_Settings(n, p.G_Filter);
  p.Info.Scale_Type = B(n + "_AUTOSCALE") ? Automatic_Scale_Type : Manual_Scale_Type;
  p.autoscale_all = B(n + "_AUTOSCALE_ALL");
  p.Info.Min = R(n + "_MIN");
  p.Info.Max = R(n + "_MAX");
  p.Info.Logarithmic = B(n + "_LOGARITHMIC");
  p.line_type = L(n + "_LTYPE");
  p.plot_line_symbols = B(n + "_PLOT_LINE_SYMBOLS");
  const TSizeColor ls = GetVarSizeColor(Section, n + "_LINE_SYMBOL");
  p.line_symbol = {ls.size, ls.color};
  p.line_symbol_size = R(n + "_LINE_SYMBOL_SIZE") * scaler;
  p.line_symbol_spacing = R(n + "_LINE_SYMBOL_SPACING") * scaler;
  p.plot_symbols = B(n + "_PLOT_SYMBOLS");
  const TSizeColor sy = GetVarSizeColor(Section, n + "_SYMBOL");
  p.sym = {sy.size, sy.color};
  p.symbol_size = R(n + "_SYMBOL_SIZE") * scaler;
  p.plot_symbol_connectors = B(n + "_PLOT_SYMBOL_CONNECTORS");
  p.symbol_connector_ltype = L(n + "_SYMBOL_CONNECTOR_LTYPE");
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

void Read_Tadpole(tadpole_type& t, const std::string& n, double scaler) {
  t.radius = R(n + "_TADPOLE_RADIUS") * scaler;
  t.fill_color = I(n + "_TADPOLE_FILL_COLOR");
  t.border_ltype = L(n + "_TADPOLE_BORDER_LTYPE");
  t.tail_ltype = L(n + "_TADPOLE_TAIL_LTYPE");
}

void Read_Tadpole_Text(tadpole_text_type& t, const std::string& n, double scaler) {
  t.font = F(n + "_FONT", scaler);
  t.fill = B(n + "_INTERVAL_FILL");
  t.fill_color = I(n + "_FILL_COLOR");
  t.azimuth_prefix = S(n + "_AZIMUTH_PREFIX");
  t.inclination_prefix = S(n + "_INCLINATION_PREFIX");
  t.separator = S(n + "_SEPARATOR");
}

// The quicksort of the layout: the pivot is read through its index at every
// comparison, so columns of equal position end in this procedure's order.
void Sort_Pairs(std::vector<std::pair<int, int>>& a, int lo, int hi) {
  int i = lo, j = hi;
  const int m = (lo + hi) / 2;
  do {
    while (a[m].second > a[i].second) ++i;
    while (a[m].second < a[j].second) --j;
    if (j >= i) {
      std::swap(a[i], a[j]);
      ++i;
      --j;
    }
  } while (j >= i);
  if (j > lo) Sort_Pairs(a, lo, j);
  if (i < hi) Sort_Pairs(a, i, hi);
}

void Clamp_By_Filter(const TG_Filter& f, TData_Info& info) {
  if (!f.filter_g) return;
  if (f.replace_lows && info.Min < f.replace_lows_cutoff) info.Min = f.replace_lows_replacement;
  if (f.replace_highs && info.Max > f.replace_highs_cutoff) info.Max = f.replace_highs_replacement;
  if (f.discard_lows && info.Min < f.discard_lows_cutoff) info.Min = f.discard_lows_cutoff;
  if (f.discard_highs && info.Max > f.discard_highs_cutoff) info.Max = f.discard_highs_cutoff;
}

}  // namespace strip_log_design

const char* Strip_Log_Slot_Name(int slot) {
  return slot >= 0 && slot < Strip_Log_Slot_Count ? strip_log_design::Slots[slot].name : "";
}
const char* Strip_Log_Slot_Table(int slot) {
  return slot >= 0 && slot < Strip_Log_Slot_Count ? strip_log_design::Slots[slot].table : "";
}

borehole_object_2d::borehole_object_2d() : s(std::make_unique<TState>()) {}
borehole_object_2d::~borehole_object_2d() = default;

bool borehole_object_2d::Initialize(bool single_log_flag, bool unwind_flag) {
  using namespace strip_log_design;
  single_log = single_log_flag;
  unwind = unwind_flag;
  scaler = 0.01 * (Outfo ? Outfo->Project_Size(Size_3D) : 100.0);
  Read_Slots();
  Read_Globals();
  Hide_Columns_Without_Track();
  Sort_Columns();
  view_direction = unwind ? 0.0 : R("VIEW_DIRECTION");
  force_vertical = false;
  exaggeration = 1;
  if (depth_labels_automatic) {
    double minor = 0, major = 0;
    const double z_min = Outfo ? Outfo->Z_Min : 0, z_max = Outfo ? Outfo->Z_Max : 100;
    Nice_Contour_Interval(40, minor, major, z_min, z_max);
    minor_depth_spacing = minor;
    major_depth_spacing = major;
  } else {
    major_depth_spacing = depth_labels_interval;
    minor_depth_spacing = depth_labels_ticks_per_interval != 0
                              ? depth_labels_interval / depth_labels_ticks_per_interval
                              : major_depth_spacing;
  }
  Prepare_Scales();
  return true;
}

void borehole_object_2d::Read_Slots() {
  using namespace strip_log_design;
  double edge = 0;
  for (int k = 0; k < Strip_Log_Slot_Count; ++k) {
    column_type& c = Column[k];
    const std::string n = Slots[k].name;
    if (n.empty()) {
      c.Visible = false;
      continue;
    }
    c.Visible = B("PLOT_" + n);
    c.position = I(n + "_COLUMN_POSITION");
    c.margin = R(n + "_COLUMN_MARGIN") * scaler;
    c.width = R(n + "_COLUMN_WIDTH") * scaler;
    if (n != "AXIS") {
      c.title = S(n + "_COLUMN_TITLE");
      c.title_font = F(n + "_COLUMN_TITLE_FONT", scaler);
      c.title_offset = R(n + "_COLUMN_TITLE_OFFSET") * scaler;
    }
    if (!Contains(n, "TEXT") && (Contains(n, "IDATA_") || Contains(n, "TDATA_") || Contains(n, "PDATA_"))) {
      c.title_show_range = B(n + "_COLUMN_TITLE_INCLUDE_RANGE");
      c.title_decimals = I(n + "_COLUMN_TITLE_DECIMALS");
    }
    if (n != "AXIS" && n != "DEPTHBAR") {
      c.perimeter = B(n + "_COLUMN_PERIMETER");
      c.perimeter_ltype = L(n + "_COLUMN_PERIMETER_LTYPE");
    } else if (n == "DEPTHBAR") {
      c.perimeter = false;
    }
    if (Slots[k].grid) {
      c.Grid = B(n + "_GRID");
      c.grid_intervals = I(n + "_GRID_INTERVALS");
      c.grid_ltype = L(n + "_GRID_LTYPE");
      c.Grid_Foreground = B(n + "_GRID_FOREGROUND");
    } else {
      c.Grid = false;
    }
    if (c.Visible) {
      c.left = edge + c.margin;
      c.right = c.left + c.width;
      c.Midpoint = (c.left + c.right) / 2;
      edge = c.right;
    }
    c.table_name = Slots[k].table;
  }
}

void borehole_object_2d::Sort_Columns() {
  std::vector<std::pair<int, int>> pairs;
  for (int k = 0; k < Strip_Log_Slot_Count; ++k) {
    if (!Column[k].Visible) continue;
    pairs.emplace_back(k, Column[k].position);
    if (pairs.size() > 1) strip_log_design::Sort_Pairs(pairs, 0, static_cast<int>(pairs.size()) - 1);
  }
  double edge = 0;
  for (const auto& [k, position] : pairs) {
    column_type& c = Column[k];
    c.left = edge + c.margin;
    c.right = c.left + c.width;
    c.Midpoint = (c.left + c.right) / 2;
    edge = c.right;
  }
  const double shift = Column[1].Midpoint;
  for (const auto& [k, position] : pairs) {
    Column[k].left -= shift;
    Column[k].right -= shift;
    Column[k].Midpoint -= shift;
  }
}

// The first interval and point columns are in the default design, for the
// tracks a project has: a data column whose track is no type of the project
// (no track chosen yet, or the design of another project) could only ever
// be an empty frame, and is left out.
void borehole_object_2d::Hide_Columns_Without_Track() {
  if (!dm || !dm->Connected()) return;
  auto hide_unless = [](column_type& column, const char* type_table, int track) {
    if (!column.Visible) return;
    bool known = true;
    try {
      known = Strip_Log_Type_Exists(type_table, track);
    } catch (const std::exception&) {
      known = true;  // a failed read hides nothing
    }
    if (!known) column.Visible = false;
  };
  for (int n = 0; n < 4; ++n) {
    hide_unless(Column[10 + 2 * n], "IntervalType", idata[n].Info.Track);
    hide_unless(Column[11 + 2 * n], "IntervalType", idata[n].Info.Track);
    hide_unless(Column[18 + n], "ITextType", itext[n].track);
    hide_unless(Column[22 + 2 * n], "TmIntervalType", tdata[n].Info.Track);
    hide_unless(Column[23 + 2 * n], "TmIntervalType", tdata[n].Info.Track);
    hide_unless(Column[30 + n], "PointType", pdata[n].Info.Track);
    hide_unless(Column[34 + n], "PTextType", ptext[n].track);
  }
}

void borehole_object_2d::Read_Globals() {
  using namespace strip_log_design;
  title_fields = S("TITLE_FIELDS");
  include_title = B("PLOT_TITLE");
  title_position = I("TITLE_POSITION");
  title_font = F("TITLE_FONT", scaler);
  upper_title_orientation = I("UPPER_TITLE_ORIENTATION");
  lower_title_orientation = I("LOWER_TITLE_ORIENTATION");
  title_offset = R("TITLE_OFFSET") * scaler;
  include_borehole_symbol = B("PLOT_BOREHOLE_SYMBOL");
  borehole_symbol_position = I("BOREHOLE_SYMBOL_POSITION");
  borehole_symbol_size = R("BOREHOLE_SYMBOL_SIZE") * scaler;
  borehole_symbol_offset = R("BOREHOLE_SYMBOL_OFFSET") * scaler;
  axis_ltype = L("AXIS_LTYPE");
  depth_labels_automatic = B("AUTOMATIC_DEPTHBAR");
  depth_labels_interval = R("DEPTHBAR_INTERVAL");
  depth_labels_ticks_per_interval = I("DEPTHBAR_TICKS_PER_INTERAL");
  depth_labels_font = F("DEPTHBAR_FONT", scaler);
  depth_labels_include_elevations = B("DEPTHBAR_INCLUDE_ELEVATIONS");
  depth_labels_automatic_decimals = B("DEPTHBAR_AUTOMATIC_DECIMALS");
  depth_labels_decimals = I("DEPTHBAR_DECIMALS");
  depth_tick_width = R("DEPTHBAR_TICK_WIDTH");
  lith_no_pat_border = B("LITH_COLUMN_NO_PAT_BORDER");
  Read_Interval_Text(lith_text, "LITH", false, false, scaler);
  plot_lithology_comments = B("LITH_TEXT_PLOT_COMMENTS");
  strat_no_pat_border = B("STRAT_COLUMN_NO_PAT_BORDER");
  Read_Interval_Text(strat_text, "STRAT", false, false, scaler);
  Label_Partials = B("STRAT_TEXT_LABEL_PARTIALS");
  Partials_Ltype = L("STRAT_TEXT_PARTIALS_LTYPE");
  Partials_Font = F("STRAT_TEXT_PARTIALS_FONT", scaler);
  hydro_no_pat_border = B("HYDROSTRAT_COLUMN_NO_PAT_BORDER");
  Read_Interval_Text(hydrostrat_text, "HYDROSTRAT", false, false, scaler);
  construction_no_pat_border = B("CONSTRUCTION_COLUMN_NO_PAT_BORDER");
  Read_Interval_Text(construction_text, "CONSTRUCTION", false, false, scaler);
  for (int n = 0; n < 4; ++n) {
    const std::string p = "IDATA_" + std::to_string(n + 1);
    Read_IData(idata[n], p, false, scaler);
    idata[n].txt.decimals = I(p + "_TEXT_DECIMALS");
  }
  for (int n = 0; n < 4; ++n) {
    const std::string p = "ITEXT_" + std::to_string(n + 1);
    itext_type& t = itext[n];
    t.track = I(p + "_TRACK");
    t.plot_depths = B(p + "_PLOT_DEPTHS");
    t.plot_thicknesses = B(p + "_PLOT_THICKNESSES");
    t.font = F(p + "_FONT", scaler);
    t.fill = B(p + "_TEXT_INTERVAL_FILL");
    t.fill_color = I(p + "_TEXT_FILL_COLOR");
    t.plot_borders = B(p + "_PLOT_BORDERS");
    t.decimals = I(p + "_DECIMALS");
    t.vertical_position = I(p + "_VERTICAL_TEXT_POSITION");
  }
  for (int n = 0; n < 4; ++n) {
    const std::string p = "TDATA_" + std::to_string(n + 1);
    Read_IData(tdata[n], p, true, scaler);
    tdata[n].txt.decimals = I(p + "_TEXT_DECIMALS");
  }
  for (int n = 0; n < 4; ++n) Read_PData(pdata[n], "PDATA_" + std::to_string(n + 1), scaler);
  for (int n = 0; n < 4; ++n) {
    const std::string p = "PTEXT_" + std::to_string(n + 1);
    ptext_type& t = ptext[n];
    t.track = I(p + "_TRACK");
    t.plot_depths = B(p + "_PLOT_DEPTHS");
    t.decimals = I(p + "_DECIMALS");
    t.font = F(p + "_FONT", scaler);
    t.fill = B(p + "_TEXT_INTERVAL_FILL");
    t.fill_color = I(p + "_TEXT_FILL_COLOR");
    t.plot_borders = B(p + "_PLOT_BORDERS");
  }
  Read_Tadpole(fracture_tadpole, "FRACTURES", scaler);
  Read_Tadpole_Text(fracture_text, "FRACTURE_TEXT", scaler);
  aquifer_plot_border = B("PLOT_AQUIFER_RECTANGLES");
  aquifer_clip = B("CLIP_AQUIFERS");
  aquifer_symbol_include = B("AQUIFERS_PLOT_SYMBOL");
  aquifer_symbol_interior_color = I("AQUIFERS_SYMBOL_INTERIOR_COLOR");
  aquifer_symbol_perimeter_color = I("AQUIFERS_SYMBOL_PERIMETER_COLOR");
  aquifer_symbol_perimeter_thickness = I("AQUIFERS_SYMBOL_PERIMETER_THICKNESS");
  aquifer_symbol_height = R("AQUIFERS_SYMBOL_HEIGHT");
  aquifer_fill_column = B("AQUIFERS_FILL_COLUMN");
  aquifer_leader_lines = B("PLOT_AQUIFER_LEADER_LINES");
  aquifer_font = F("AQUIFER_FONT", scaler);
  aquifer_centered = B("CENTER_AQUIFER_LABELS");
  Read_Tadpole(vector_tadpole, "VECTORS", scaler);
  Read_Tadpole_Text(vector_text, "VECTOR_TEXT", scaler);
  bitmaps_show_all = B("BITMAPS_ALL");
  bitmaps_type = S("BITMAP_TYPE");
  bitmaps_preserve_aspect = B("BITMAPS_PRESERVE_ASPECT");
  bitmaps_honor_column_width = B("BITMAPS_HONOR_COLUMN_WIDTH");
  if (B("BITMAPS_COLUMN_TRANSPARENT")) {
    bitmaps_transparent_color = I("BITMAPS_COLUMN_TRANSPARENT_COLOR");
    bitmaps_opacity = 100;
  } else {
    bitmaps_transparent_color = -1;
    bitmaps_opacity = I("BITMAPS_COLUMN_OPACITY");
  }
  include_pattern_border = B("PLOT_PATTERN_BORDERS");
  special_pattern_font = F("PATTERN_FONT", scaler);
  symbol_text_font = F("SYMBOL_TEXT_FONT", scaler);
  symbol_text_plot_leaders = B("SYMBOL_TEXT_PLOT_LEADERS");
  symbol_text_leader_color = I("SYMBOL_TEXT_LEADER_COLOR");
  omit_zero_thickness_data = B("OMIT_ZERO_THICKNESS_DATA");
  zero_thickness_replacement = R("ZERO_THICKNESS_REPLACEMENT");
  Omit_Barren_Columns = B("OMIT_BARREN_COLUMNS");
  vclip_distance = GetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 0.0);
  Snip = GetVarBool("SNIP", "ACTIVE", false);
  Snip_Top_Elevation = GetVarFloat("SNIP", "TOP_ELEVATION", 0.0);
  Snip_Base_Elevation = GetVarFloat("SNIP", "BASE_ELEVATION", 0.0);
  Infer_Partial_Contacts = GetVarBool("STRAT_PREF", "INFER_PARTIAL_CONTACTS", false);
  Infer_Missing_Contacts = GetVarBool("STRAT_PREF", "INFER_MISSING_CONTACTS", false);
  Insert_Missing_Units = GetVarBool("STRAT_PREF", "INSERT_MISSING_UNITS", false);
  aquifer_text_name = B("AQUIFER_TEXT_INCLUDE_AQUIFER_NAME");
  aquifer_text_date = B("AQUIFER_TEXT_INCLUDE_SAMPLING_DATE");
  page_exaggeration = GetVarFloat("PROFILE_OPTIONS", "VERTICAL_EXAGGERATION", 1.0);
}

void borehole_object_2d::Prepare_Scales() {
  for (int n = 0; n < 8; ++n) {
    const bool time_data = n >= 4;
    const int slot = time_data ? 22 + 2 * (n - 4) : 10 + 2 * n;
    if (!Column[slot].Visible) continue;
    idata_type& d = time_data ? tdata[n - 4] : idata[n];
    TData_Info info = d.Info;
    // The query widens info; a failed query keeps the option values.
    bool found = false;
    try {
      found = dm && Get_Track_Depth_Limits(time_data ? 1 : 0, info);
    } catch (const std::exception&) {
      found = false;
    }
    if (!found) continue;
    d.Info = info;
    d.Info.Range = std::fabs(d.Info.Max - d.Info.Min);
  }
  for (int n = 0; n < 4; ++n) {
    pdata_type& p = pdata[n];
    if (!Column[30 + n].Visible || p.Info.Scale_Type != Automatic_Scale_Type) continue;
    std::string bh_name;
    int bh_id = -1;
    if (Location && Location->Active() && !Location->IsEmpty()) {
      bh_name = Location->FieldByName("Name").AsString();
      bh_id = static_cast<int>(Location->FieldByName("BhId").AsInteger());
    }
    if (p.G_Filter.resample) {
      TParticles particles;
      bool ok = false;
      try {
        ok = Extract_PData_Particles(!p.autoscale_all, bh_name, p.Info.Track, extract_all_g_data, p.G_Filter, false,
                                     particles);
      } catch (const std::exception&) {
        continue;  // the extraction failed: the option values stay
      }
      if (!ok || particles.Population == 0) {
        p.Info.Min = 0;
        p.Info.Max = 100;
      } else {
        p.Info.Min = 1E300;
        p.Info.Max = -1E300;
        for (int k = 0; k < particles.Population; ++k) {
          const double g = particles.Get_Particle(k).G;
          p.Info.Min = std::min(p.Info.Min, g);
          p.Info.Max = std::max(p.Info.Max, g);
        }
      }
      continue;
    }
    double mn = 0, mx = 0;
    std::string found;
    const int one = !p.autoscale_all && single_log ? bh_id : -1;
    bool limits = false;
    try {
      limits = dm && dm->GetPLimits(p.Info.Track, p.Info.Logarithmic, found, mn, mx, one);
    } catch (const std::exception&) {
      limits = false;  // a failed query counts as no data
    }
    if (limits) {
      p.Info.Min = mn;
      p.Info.Max = mx;
      strip_log_design::Clamp_By_Filter(p.G_Filter, p.Info);
    } else {
      p.Info.Min = 0;
      p.Info.Max = 100;
    }
  }
}
