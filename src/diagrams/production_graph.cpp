/*
 * Turns a preset graph type into saved curve options and a stack layout, and draws a well's months
 * as graphs stacked by such a layout. The curves table links each name to its option flavour,
 * record field and range fields, and both halves look curves up in it. They meet in the options
 * kept per flavour: apply saves them, and Process builds its TGraphDat from the same flavour
 * before setting origin and ranges. Process works from the bottom level up, because each level's
 * base is the top of what is already drawn.
 */
#include "diagrams/production_graph.h"

#include <algorithm>
#include <cmath>

#include "core/ranges.h"
#include "diagrams/graph_data.h"
#include "plot2d/sc_header7.h"

namespace production_detail {

// Member pointers let one drawing routine serve all the curves: r.*(c->field) reads the month's
// value, range.*(c->min) its scale.
struct curve {
  const char* name;
  const char* flavour;
  double TProduction_Record::*field;
  double TProduction_Range::*min, TProduction_Range::*max;
  TColor fill;
};

// Red sits in the low byte: rgb(255, 128, 0) is 255 + 128 * 256 = 33023.
constexpr TColor rgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

// The order matters: graph types 1 to 10 index this table with type - 1, type 11 stacks it from
// top to bottom, and Production_Curve_Names lists it in the same order.
const curve curves[] = {
    {"Oil", "PRODUCTION_OIL", &TProduction_Record::Oil_Per_Day, &TProduction_Range::Oil_Min,
     &TProduction_Range::Oil_Max, rgb(0, 128, 0)},
    {"Cumulative Oil", "PRODUCTION_COIL", &TProduction_Record::Cumulative_Oil, &TProduction_Range::COil_Min,
     &TProduction_Range::COil_Max, rgb(0, 255, 0)},
    {"Gravity", "PRODUCTION_GRAV", &TProduction_Record::Gravity, &TProduction_Range::Grav_Min,
     &TProduction_Range::Grav_Max, rgb(64, 128, 128)},
    {"Gas", "PRODUCTION_GAS", &TProduction_Record::Gas_Per_Day, &TProduction_Range::Gas_Min,
     &TProduction_Range::Gas_Max, rgb(255, 0, 0)},
    {"Cumulative Gas", "PRODUCTION_CGAS", &TProduction_Record::Cumulative_Gas, &TProduction_Range::CGas_Min,
     &TProduction_Range::CGas_Max, rgb(255, 128, 128)},
    {"BTU", "PRODUCTION_BTU", &TProduction_Record::BTU, &TProduction_Range::BTU_Min, &TProduction_Range::BTU_Max,
     rgb(255, 128, 0)},
    {"BOE", "PRODUCTION_BOE", &TProduction_Record::BOE_Per_Day, &TProduction_Range::BOE_Min,
     &TProduction_Range::BOE_Max, rgb(128, 0, 255)},
    {"Cumulative BOE", "PRODUCTION_CBOE", &TProduction_Record::Cumulative_BOE, &TProduction_Range::CBOE_Min,
     &TProduction_Range::CBOE_Max, rgb(197, 138, 255)},
    {"Water", "PRODUCTION_H2O", &TProduction_Record::Water_Per_Day, &TProduction_Range::H2O_Min,
     &TProduction_Range::H2O_Max, rgb(0, 0, 255)},
    {"Cumulative Water", "PRODUCTION_CH2O", &TProduction_Record::Cumulative_Water, &TProduction_Range::CH2O_Min,
     &TProduction_Range::CH2O_Max, rgb(0, 255, 255)},
};

// Needs the exact name; "-none-" and unknown names give null.
const curve* find_curve(const std::string& name) {
  for (const curve& c : curves)
    if (name == c.name) return &c;
  return nullptr;
}

// One flavour's preset: fill and its colour, curve colour, date labels at
// the top and base, value labels and title on the left (else the right).
struct flavour_setting {
  // Must be a name from the curves table, as apply uses the lookup's result directly.
  const char* curve_name;
  bool fill;
  TColor fill_color, curve_color;
  bool labels_top, labels_base, values_left, title_left;
};

// Options not assigned here are saved as the TGraphDat constructor left them. Value labels and
// title each go on exactly one side, so setting one side clears the other.
void apply(const flavour_setting& s) {
  const curve* c = find_curve(s.curve_name);
  TGraphDat g(c->flavour);
  g.Fill = s.fill;
  if (s.fill) g.Fill_Pattern.Background = s.fill_color;
  g.Curve_Ltype.color = s.curve_color;
  g.X_Label_Top = s.labels_top;
  g.X_Label_Base = s.labels_base;
  g.Y_Label_Left = s.values_left;
  g.Y_Label_Right = !s.values_left;
  g.Y_Title_Left = s.title_left;
  g.Y_Title_Right = !s.title_left;
  g.Save();
}

// Fills levels from the top; unused ones keep "-none-" and entries past the tenth are dropped. A
// null second name means a single curve and is skipped, since a std::string can't be assigned from
// null.
TProduction_Layout layout_of(const std::vector<std::pair<const char*, const char*>>& levels) {
  TProduction_Layout layout = Empty_Production_Layout();
  for (std::size_t level = 0; level < levels.size() && level < layout.size(); ++level) {
    layout[level][0] = levels[level].first;
    if (levels[level].second) layout[level][1] = levels[level].second;
  }
  return layout;
}

}  // namespace production_detail

namespace pd = production_detail;

const std::vector<std::string>& Production_Curve_Names() {
  // Built once on the first call, so the returned reference stays valid for later callers.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list{"-none-"};
    for (const pd::curve& c : pd::curves) list.emplace_back(c.name);
    return list;
  }();
  return names;
}

TProduction_Layout Empty_Production_Layout() {
  TProduction_Layout layout;
  // Process tests for the text "-none-", which a default empty string would not match.
  for (auto& level : layout) level = {"-none-", "-none-"};
  return layout;
}

std::optional<TProduction_Layout> Apply_Production_Graph_Type(int type) {
  const TColor black = pd::rgb(0, 0, 0);
  if (type >= 1 && type <= 10) {
    const pd::curve& c = pd::curves[type - 1];
    pd::apply({c.name, true, c.fill, black, true, true, false, true});
    return pd::layout_of({{c.name, nullptr}});
  }
  if (type == 11) {
    std::vector<std::pair<const char*, const char*>> levels;
    for (const pd::curve& c : pd::curves) {
      const std::string name = c.name;
      // Only the outer ends of the stack carry dates: Oil, the top level, above and Cumulative
      // Water, the lowest, below.
      pd::apply({c.name, true, c.fill, black, name == "Oil", name == "Cumulative Water", false, true});
      levels.push_back({c.name, nullptr});
    }
    return pd::layout_of(levels);
  }
  // Each cumulative curve is a filled area with its scale on the right, and its daily curve a
  // plain line with its scale on the left, so the two scales of a level stay apart.
  if (type == 12) {
    for (const char* cumulative : {"Cumulative Oil", "Cumulative Gas", "Cumulative BOE", "Cumulative Water"}) {
      const pd::curve* c = pd::find_curve(cumulative);
      pd::apply({cumulative, true, c->fill, c->fill, false, std::string(cumulative) == "Cumulative Water", false,
                 false});
    }
    for (const char* plain : {"Gravity", "BTU"}) pd::apply({plain, true, pd::find_curve(plain)->fill, black, false, false, true, true});
    pd::apply({"Oil", false, 0, pd::rgb(0, 128, 0), true, false, true, true});
    pd::apply({"Gas", false, 0, pd::rgb(255, 0, 0), false, false, true, true});
    pd::apply({"BOE", false, 0, pd::rgb(128, 0, 255), false, false, true, true});
    pd::apply({"Water", false, 0, pd::rgb(0, 0, 255), false, false, true, true});
    // The filled curve comes first in its level because Process draws the first name before the
    // second, so the line follows the area.
    return pd::layout_of({{"Cumulative Oil", "Oil"},
                    {"Gravity", nullptr},
                    {"Cumulative Gas", "Gas"},
                    {"BTU", nullptr},
                    {"Cumulative BOE", "BOE"},
                    {"Cumulative Water", "Water"}});
  }
  // The same pairings as in type 12, but each is the only level, so the cumulative curve carries
  // dates at both top and base. The colours repeat the fills in the curves table and need changing
  // together with them.
  struct pair_preset {
    int type;
    const char *cumulative, *daily;
    TColor fill, curve;
  } pairs[] = {{13, "Cumulative Oil", "Oil", pd::rgb(0, 255, 0), pd::rgb(0, 128, 0)},
               {14, "Cumulative Gas", "Gas", pd::rgb(255, 128, 128), pd::rgb(255, 0, 0)},
               {15, "Cumulative BOE", "BOE", pd::rgb(197, 138, 255), pd::rgb(128, 0, 255)},
               {16, "Cumulative Water", "Water", pd::rgb(0, 255, 255), pd::rgb(0, 0, 255)}};
  for (const pair_preset& p : pairs)
    if (p.type == type) {
      pd::apply({p.cumulative, true, p.fill, p.fill, true, true, false, false});
      pd::apply({p.daily, false, 0, p.curve, false, false, true, true});
      return pd::layout_of({{p.cumulative, p.daily}});
    }
  if (type == 17) {
    pd::apply({"Oil", false, 0, pd::rgb(0, 128, 0), true, true, true, true});
    pd::apply({"Gas", false, 0, pd::rgb(255, 0, 0), false, false, false, false});
    return pd::layout_of({{"Oil", "Gas"}});
  }
  return std::nullopt;
}

bool TProduction_Graph::Process(const TProduction_Range& range) {
  if (!S2D || !Production) return false;
  // With no records these starting values stay crossed (from 1E27 to -1E27), which the from <= to
  // test in draw rejects.
  double date_min = 1E27, date_max = -1E27;
  for (const TProduction_Record& r : *Production) Update_Min_Max(date_min, date_max, r.Date);
  const double from = Options.manual_x_range ? Options.starting_date : date_min;
  const double to = Options.manual_x_range ? Options.ending_date : date_max;
  const int frequency = std::clamp(Options.date_frequency, 0, 5);
  double base = 0;
  // Captures base by reference, so each call uses the current level's base. Months lacking this
  // curve's value are left out of its series only. A false result means nothing was plotted for
  // the name, and the stack carries on.
  auto draw = [&](const std::string& name) {
    const pd::curve* c = pd::find_curve(name);
    if (!c) return false;
    std::vector<TGraph_Point> series;
    for (const TProduction_Record& r : *Production)
      if (!Is_No_Data(r.*(c->field))) series.push_back({r.Date, r.*(c->field)});
    // Equal dates pass, so a single month can be drawn; the negated form also rejects NaN dates.
    if (series.empty() || Is_No_Data(range.*(c->min)) || !(from <= to)) return false;
    TGraphDat options(c->flavour);
    options.Y_Origin = base;
    options.X_Min_Value = from;
    options.X_Max_Value = to;
    options.X_Label_Frequency = static_cast<TLabel_Frequency>(frequency);
    options.Y_Min_Value = range.*(c->min);
    options.Y_Max_Value = range.*(c->max);
    TGraphDat_Plot plot;
    return plot.Process(series, options, Master_Title, *S2D);
  };
  // Level 10 is the bottom one, held at index 9.
  for (int level = 10; level >= 1; --level) {
    const std::string& a = Options.layout[level - 1][0];
    const std::string& b = Options.layout[level - 1][1];
    // Starting from base keeps the stack from moving down. A level whose curves have no data adds
    // no height, so the next one closes the gap.
    double top = base;
    for (const std::string& choice : {a, b}) {
      if (choice == "-none-") continue;
      draw(choice);
      double xmin, ymin, xmax, ymax;
      S2D->GetExtents(xmin, ymin, xmax, ymax);
      // An ymax at or below -1E26 is taken as an empty drawing. Otherwise a level reaching 130
      // with its titles puts the next base at 130.
      if (ymax > -1E26) top = std::max(top, ymax);
    }
    // Both curves of a level stand on one base; the next level stands on
    // the top of everything drawn so far, labels and titles included.
    if (a != "-none-" || b != "-none-") base = top;
  }
  double xmin, ymin, xmax, ymax;
  S2D->GetExtents(xmin, ymin, xmax, ymax);
  const bool drawn = xmin <= 1E26 && ymin <= 1E26 && xmax >= -1E26 && ymax >= -1E26;
  if (drawn && Options.plot_master_title) {
    if (!Options.use_file_name) Master_Title = Options.master_title;
    // Extents of 300 by 400 have a diagonal of 500, so a size of 2 percent gives h = 10 and puts
    // the title at ymax + 5.
    const double h = Options.master_title_size / 100 * std::hypot(xmax - xmin, ymax - ymin);
    S2D->save_txt(S2D->Layer_Number(Master_Title), 500, ymax + h / 2, 90, h, 1, 2, clBlack, false, clWhite,
                  Master_Title);
  }
  return drawn;
}
