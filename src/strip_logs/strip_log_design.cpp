// The design half of the strip-log renderer: the fifty column slots of the
// design its command read, scaled to the project and laid out, and the
// value scales of the data columns.

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "core/ranges.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "modeling/extraction/borehole_extractors.h"
#include "strip_logs/borehole_object_2d.h"
#include "strip_logs/strip_log_rows.h"
#include "strip_logs/strip_log_state.h"

namespace strip_log_design {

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

// The columns that write text in intervals or at depths (the depth bar its
// labels), and their fonts.
const int Text_Slots[] = {0, 3, 5, 9, 11, 13, 15, 17, 18, 19, 20, 21, 23, 25, 27, 29, 34, 35, 36, 37, 39, 41, 43, 47, 49};

const font2d& Text_Font_Of(const TStrip_Log_Design& d, int slot) {
  switch (slot) {
    case 0: return d.depth_labels_font;
    case 3: return d.lith_text.font;
    case 5: return d.strat_text.font;
    case 9: return d.construction_text.font;
    case 11: case 13: case 15: case 17: return d.idata[(slot - 11) / 2].txt.font;
    case 18: case 19: case 20: case 21: return d.itext[slot - 18].font;
    case 23: case 25: case 27: case 29: return d.tdata[(slot - 23) / 2].txt.font;
    case 34: case 35: case 36: case 37: return d.ptext[slot - 34].font;
    case 39: return d.fracture_text.font;
    case 41: return d.aquifer_font;
    case 43: return d.vector_text.font;
    case 47: return d.special_pattern_font;
    default: return d.symbol_text_font;
  }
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
bool Strip_Log_Slot_Has_Grid(int slot) {
  return slot >= 0 && slot < Strip_Log_Slot_Count && strip_log_design::Slots[slot].grid;
}

borehole_object_2d::borehole_object_2d() : s(std::make_unique<TState>()) {}
borehole_object_2d::~borehole_object_2d() = default;

bool borehole_object_2d::Initialize(const TStrip_Log_Design& design, bool single_log_flag, bool unwind_flag) {
  s->design = design;
  static_cast<TStrip_Log_Design&>(*this) = design;
  single_log = single_log_flag;
  unwind = unwind_flag;
  scaler = 0.01 * (Outfo ? Outfo->Project_Size(Size_3D) : 100.0) *
           (size_factor > 0 && std::isfinite(size_factor) ? size_factor : 1.0);
  Scale_Design();
  Lay_Out_In_Slot_Order();
  Hide_Columns_Without_Track();
  if (omit_text_columns) {
    for (const int slot : strip_log_design::Text_Slots) Column[slot].Visible = false;
    // Titles fitted into columns this narrow could only be specks.
    for (column_type& c : Column) c.title.clear();
  }
  Sort_Columns();
  if (unwind) view_direction = 0.0;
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

// Every size the design holds in percent of the project's 3D size, in plot
// units; a column's title is no option of the axis, nor are the reserved
// slots any column.
void borehole_object_2d::Scale_Design() {
  // The floor keeps text readable where the design's percentages would
  // make it too small for the page (the logs hung on a long section).
  const double floor = minimum_text_size > 0 && std::isfinite(minimum_text_size) ? minimum_text_size : 0;
  auto Scale_Font = [&](font2d& font, double by, double floor_times = 1) {
    font.size *= by;
    if (font.size > 0 && font.size < floor * floor_times) font.size = floor * floor_times;
  };
  auto Scale_Text = [&](interval_text_type& text, double by) { Scale_Font(text.font, by); };
  for (int k = 0; k < Strip_Log_Slot_Count; ++k) {
    column_type& c = Column[k];
    const std::string n = strip_log_design::Slots[k].name;
    if (n.empty()) {
      c.Visible = false;
      continue;
    }
    c.margin *= scaler;
    c.width *= scaler;
    if (n != "AXIS") {
      Scale_Font(c.title_font, scaler);
      c.title_offset *= scaler;
    }
    c.table_name = strip_log_design::Slots[k].table;
  }
  // The hole's name stands out above the texts of its log.
  Scale_Font(title_font, scaler, 1.5);
  title_offset *= scaler;
  borehole_symbol_size *= scaler;
  borehole_symbol_offset *= scaler;
  Scale_Font(depth_labels_font, scaler);
  Scale_Text(lith_text, scaler);
  Scale_Text(strat_text, scaler);
  Scale_Font(Partials_Font, scaler);
  Scale_Text(hydrostrat_text, scaler);
  Scale_Text(construction_text, scaler);
  for (int n = 0; n < 4; ++n) {
    Scale_Text(idata[n].txt, scaler);
    Scale_Font(itext[n].font, scaler);
    Scale_Text(tdata[n].txt, scaler);
    pdata[n].line_symbol_size *= scaler;
    pdata[n].line_symbol_spacing *= scaler;
    pdata[n].symbol_size *= scaler;
    Scale_Font(ptext[n].font, scaler);
  }
  fracture_tadpole.radius *= scaler;
  Scale_Font(fracture_text.font, scaler);
  Scale_Font(aquifer_font, scaler);
  vector_tadpole.radius *= scaler;
  Scale_Font(vector_text.font, scaler);
  Scale_Font(special_pattern_font, scaler);
  Scale_Font(symbol_text_font, scaler);
  if (floor > 0) Widen_Text_Columns(scaler);
}

// A text column whose font the floor raised is widened in proportion, so
// that its lines break where the design's sizes would break them.
void borehole_object_2d::Widen_Text_Columns(double scaled_by) {
  for (const int slot : strip_log_design::Text_Slots) {
    const double designed = strip_log_design::Text_Font_Of(s->design, slot).size * scaled_by;
    const double drawn = strip_log_design::Text_Font_Of(*this, slot).size;
    if (designed > 0 && drawn > designed) Column[slot].width *= drawn / designed;
  }
}

// The visible columns side by side in slot order, as the design lists
// them; Sort_Columns then orders them by position.
void borehole_object_2d::Lay_Out_In_Slot_Order() {
  double edge = 0;
  for (column_type& c : Column) {
    if (!c.Visible) continue;
    c.left = edge + c.margin;
    c.right = c.left + c.width;
    c.Midpoint = (c.left + c.right) / 2;
    edge = c.right;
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
