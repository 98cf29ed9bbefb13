/*
 * Learns which lithology goes with which pair of log readings and applies that to boreholes.
 * TLitho_Physics::Process reads the types, collects readings of two logs taken at one depth inside
 * the lithology intervals, turns them into a grid of type ids over the two value ranges, then
 * saves, plots and scores it. Run_Lithophysical_Prediction loads such a grid, looks up the paired
 * readings of the boreholes and rewrites their lithology rows. Both halves use the helpers in
 * litho_physics_detail, so depths match by one rule, and both compare depths in output units.
 */
#include "model_building/lith_grids/litho_physics.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "core/drawing_attributes.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/safe_save.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/provider_supp.h"
#include "database/worm.h"
#include "modeling/extraction/borehole_extractors.h"
#include "modeling/grid/grd.h"
#include "modeling/points/particles.h"
#include "plot2d/s2d_object.h"

namespace litho_physics_detail {

struct TLog_Sample {
  double depth, value;
};

// One log of one borehole: depth (output units) and value of every
// non-empty sample, in depth order.
std::vector<TLog_Sample> borehole_log(const std::string& borehole, std::int32_t track) {
  TParticles points;
  TG_Filter unfiltered;
  Clear_G_Filter(unfiltered);
  std::vector<TLog_Sample> samples;
  // A failed extraction looks the same as a borehole without readings: the log is empty.
  // Collect_Pairs then finds no pairs there, and the prediction leaves the borehole alone.
  if (!Extract_PData_Particles(true, borehole, track, extract_all_g_data, unfiltered, false, points)) return samples;
  for (std::int32_t i = 0; i < points.Population; ++i) {
    const TParticle p = points.Get_Particle(i);
    samples.push_back({p.D3, p.G});
  }
  return samples;
}

// Samples of the two logs closer in depth than this count as one depth.
constexpr double Same_Depth = 0.01;

struct TBorehole_Row {
  std::int32_t id;
  std::string name;
  double total_depth;
};

// An empty total depth is read as 0. The prediction makes no steps for a hole of depth 0, so such
// a borehole keeps its lithology.
std::vector<TBorehole_Row> enabled_boreholes() {
  std::vector<TBorehole_Row> rows;
  auto q = std::make_unique<TDbQuery>(dm->ADOConnection1);
  q->SetSQL(dm->ProviderSupp().AdjustQueryString("SELECT [BhId], [Name], [TotalDepth] FROM Location WHERE [Enabled]=" +
                                                 dm->ProviderSupp().SQLBoolValue(true) + " ORDER BY [Name]"));
  q->Open();
  for (; !q->Eof(); q->Next())
    rows.push_back({static_cast<std::int32_t>(q->FieldByName("BhId").AsInteger()), q->FieldByName("Name").AsString(),
                    q->FieldByName("TotalDepth").IsNull() ? 0.0 : q->FieldByName("TotalDepth").AsFloat()});
  return rows;
}

// The factor from the borehole's database depths to output depths.
double depth_factor(std::int32_t bhid) {
  // Multiply by this factor when reading depths from the database and divide by it when writing
  // them. With a factor of 2, a stored depth of 50 is handled as 100, and a predicted bottom of
  // 100 is stored as 50.
  double factor = 1;
  dm->GetAnOutputWorm(factor, bhid, -1);
  return factor;
}

// Percentages are rounded half to even, whatever rounding mode is set.
long even_round(double value) {
  // The rounding mode is shared with the rest of the thread, so it is put back afterwards. Half to
  // even keeps the two percentages of a row adding up to 100: 1 correct and 7 incorrect give 12.5
  // and 87.5, printed as 12 and 88, where rounding halves up would print 13 and 88.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  std::fesetround(mode);
  return static_cast<long>(rounded);
}

std::string right(const std::string& text, std::size_t width) {
  // Text wider than the column is returned whole, so a very large count pushes the columns out of
  // line but loses no digits.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string dotted_name(const std::string& name) {
  std::string line = name + " ";
  // "Sand" becomes "Sand " followed by 25 dots, which fills the 30 characters of the report's
  // first column. A name of 29 characters or more gets its blank and no dots.
  if (line.size() < 30) line.append(30 - line.size(), '.');
  return line;
}

std::string counts(long correct, long incorrect) {
  // The sum must not be 0, since it is the divisor; Accuracy_Report tests that before both of its
  // calls. The widths 4, 8, 4 and 8 match the dashes of the report's heading.
  const double total = static_cast<double>(correct + incorrect);
  return right(std::to_string(even_round(100.0 * correct / total)), 4) + right(std::to_string(correct), 8) +
         right(std::to_string(even_round(100.0 * incorrect / total)), 4) + right(std::to_string(incorrect), 8);
}

// A borehole can hold readings beyond the ranges the model was made from, and their indices then
// fall outside the grid. Callers test here before they touch a node or a count.
bool in_lattice(const TGrd& g, std::int32_t i, std::int32_t j) {
  return i >= 0 && i < g.X_Nodes && j >= 0 && j < g.Y_Nodes;
}

}  // namespace litho_physics_detail

namespace lpd = litho_physics_detail;

// The order by name matters beyond display, because Build_Model settles ties by it. A type left
// out here gets no pairs, no model cells, no report line and no legend entry.
std::vector<TLitho_Type> Read_Litho_Types() {
  std::vector<TLitho_Type> types;
  std::unique_ptr<TDbQuery> table = dm->GetLithUnits(true, "Name");
  for (table->First(); !table->Eof(); table->Next()) {
    // A type whose legend switch is empty still counts as shown.
    if (!table->FieldByName("ShowInLegend").IsNull() && !table->FieldByName("ShowInLegend").AsBoolean()) continue;
    TLitho_Type t;
    t.id = static_cast<std::int32_t>(table->FieldByName("LithTypeId").AsInteger());
    t.name = table->FieldByName("Name").AsString();
    t.background = static_cast<std::int32_t>(table->FieldByName("Background").AsInteger());
    t.foreground = static_cast<std::int32_t>(table->FieldByName("Foreground").AsInteger());
    t.pattern = static_cast<std::int32_t>(table->FieldByName("PatternTypeId").AsInteger());
    t.pattern_thick = static_cast<std::int32_t>(table->FieldByName("PatternThick").AsInteger());
    t.pattern_size = table->FieldByName("PatternSize").AsFloat();
    types.push_back(t);
  }
  return types;
}

TLitho_Physics::TLitho_Physics(const TLitho_Physics_Options& options) : Options(options) {}
TLitho_Physics::~TLitho_Physics() = default;

// The first track becomes value1, the X axis of the model, and the second becomes value2, the Y
// axis. Swapping the tracks gives a different model.
void TLitho_Physics::Collect_Pairs(std::int32_t p1_track, std::int32_t p2_track) {
  pairs.clear();
  const std::vector<lpd::TBorehole_Row> boreholes = lpd::enabled_boreholes();
  for (std::size_t k = 0; k < types.size(); ++k) {
    const TLitho_Type& type = types[k];
    Zardoz_Show_Line("Scanning for \"" + type.name + "\" ...");
    for (const lpd::TBorehole_Row& borehole : boreholes) {
      const std::vector<lpd::TLog_Sample> log1 = lpd::borehole_log(borehole.name, p1_track);
      const std::vector<lpd::TLog_Sample> log2 = lpd::borehole_log(borehole.name, p2_track);
      const double factor = lpd::depth_factor(borehole.id);
      TDbQuery intervals(dm->ADOConnection1);
      intervals.SetSQL(dm->ProviderSupp().AdjustQueryString("SELECT [Depth1], [Depth2] FROM [Lithology] WHERE [BhId] = :b AND "
                                    "[LithTypeId] = :t ORDER BY [Depth1]"));
      intervals.ParamByName("b").Value = TDbValue::Integer(borehole.id);
      intervals.ParamByName("t").Value = TDbValue::Integer(type.id);
      intervals.Open();
      for (; !intervals.Eof(); intervals.Next()) {
        // An interval that lacks one of its depths has no extent to test readings against.
        if (intervals.FieldByName("Depth1").IsNull() || intervals.FieldByName("Depth2").IsNull()) continue;
        const double top = intervals.FieldByName("Depth1").AsFloat() * factor;
        const double base = intervals.FieldByName("Depth2").AsFloat() * factor;
        // Closed: a sample on a contact belongs to both intervals.
        for (const lpd::TLog_Sample& a : log1) {
          if (a.depth < top || a.depth > base) continue;
          for (const lpd::TLog_Sample& b : log2) {
            // Readings at 10.000 and 10.005 make a pair, those at 10.00 and 10.02 do not. Where
            // one log is sampled more closely than this limit, a reading of the other can enter
            // several pairs.
            if (std::fabs(a.depth - b.depth) >= lpd::Same_Depth) continue;
            pairs.push_back({a.value, b.value, type.id});
            // The ranges grow with accepted pairs alone, so the model's axes span the readings
            // that matched and not the whole logs.
            min1 = std::min(min1, a.value), max1 = std::max(max1, a.value);
            min2 = std::min(min2, b.value), max2 = std::max(max2, b.value);
          }
        }
      }
    }
    Zardoz_Progress(static_cast<int>(k + 1), static_cast<int>(types.size()));
  }
}

// Needs at least one pair, because the axes come from the ranges found by Collect_Pairs; Process
// checks this first. Each cell takes the type with the most pairs in it, and cells without pairs
// then copy their nearest classed neighbour.
std::unique_ptr<TGrd> TLitho_Physics::Build_Model() const {
  Zardoz_Show_Line("Creating predictive Model ...");
  constexpr std::int32_t n = 100;
  // One value everywhere still gives a lattice, of unit range.
  const double range1 = max1 > min1 ? max1 - min1 : 1, range2 = max2 > min2 ? max2 - min2 : 1;
  // A row of n nodes has n - 1 gaps between them. Readings from 0 to 198 give a spacing of 2, with
  // node 0 at 0 and node 99 at 198.
  blok_type lattice{min1, min1 + range1, range1 / (n - 1), n, min2, min2 + range2, range2 / (n - 1), n};
  auto classes = std::make_unique<TGrd>();
  classes->AllocateNewGrid(lattice);
  // The flat arrays are indexed as i * n + j, with i along the first log. best holds the leading
  // count of a cell and cls the type id that reached it. Since -1 marks a cell without pairs, a
  // type id has to be 0 or more to be recognised.
  std::vector<std::int32_t> best(n * n, 0), count(n * n, 0);
  std::vector<double> cls(n * n, -1);
  for (std::size_t k = 0; k < types.size(); ++k) {
    // The array is reused, so without this the counts of earlier types would be added to those of
    // the current one.
    std::fill(count.begin(), count.end(), 0);
    for (const TLitho_Pair& pair : pairs) {
      if (pair.type_id != types[k].id) continue;
      const std::int32_t i = classes->X_Local(pair.value1), j = classes->Y_Local(pair.value2);
      if (lpd::in_lattice(*classes, i, j)) ++count[i * n + j];
    }
    // Strictly greater: a tie keeps the type met first in name order.
    for (std::size_t c = 0; c < count.size(); ++c)
      if (count[c] > best[c]) best[c] = count[c], cls[c] = types[k].id;
    Zardoz_Progress(static_cast<int>(k + 1), static_cast<int>(types.size()));
  }
  Zardoz_Show_Line("Interpolating missing values within predictive model ...");
  // Filled from the unfilled classes, so that filling never chains.
  std::vector<double> filled = cls;
  for (std::int32_t i = 0; i < n; ++i) {
    for (std::int32_t j = 0; j < n; ++j) {
      if (cls[i * n + j] >= 0) continue;
      // Distance is measured in cells and not in log units, so both axes weigh the same. For an
      // empty cell (5, 5), a classed cell at (4, 6) is 1.41 away and wins over one at (5, 7),
      // which is 2 away. At equal distance the cell met first in the scan is kept.
      double nearest = 1E27;
      for (std::int32_t a = 0; a < n; ++a)
        for (std::int32_t b = 0; b < n; ++b) {
          if (cls[a * n + b] < 0) continue;
          const double d = std::hypot(a - i, b - j);
          if (d < nearest) nearest = d, filled[i * n + j] = cls[a * n + b];
        }
    }
    Zardoz_Progress(i + 1, n);
  }
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j) classes->Save_Node(i, j, filled[i * n + j]);
  return classes;
}

// Scores the model against the same pairs it was built from, so the figures show how well the
// types separate and are no test on fresh data. Errors arise where pairs of different types share
// a cell and the larger group wins.
std::string TLitho_Physics::Accuracy_Report(TGrd& model) const {
  std::string text = "Prediction Accuracy Report\r\n\r\n";
  text += "                                 Correct    Incorrect\r\n";
  text += "                               ----------- -----------\r\n";
  text += "            Lithotype           %     #     %     #\r\n";
  text += "------------------------------ --- ------- --- -------\r\n";
  long all_correct = 0, all_incorrect = 0;
  for (const TLitho_Type& type : types) {
    long correct = 0, incorrect = 0;
    for (const TLitho_Pair& pair : pairs) {
      if (pair.type_id != type.id) continue;
      const std::int32_t i = model.X_Local(pair.value1), j = model.Y_Local(pair.value2);
      if (!lpd::in_lattice(model, i, j)) continue;
      (std::lround(model.Node(i, j)) == type.id ? correct : incorrect) += 1;
    }
    text += lpd::dotted_name(type.name);
    // A type without scored pairs shows its name alone, as there is no total to divide by.
    if (correct + incorrect > 0) text += lpd::counts(correct, incorrect);
    text += "\r\n";
    all_correct += correct, all_incorrect += incorrect;
  }
  // Without pairs the loops above do not touch the model, which lets Process pass an unallocated
  // grid to obtain this text.
  if (all_correct + all_incorrect == 0) return text + "Error: No Data.\r\n";
  text += "                               --- ------- --- -------\r\n";
  return text + lpd::dotted_name("Total") + lpd::counts(all_correct, all_incorrect) + "\r\n";
}

bool TLitho_Physics::Process(const std::string& report_file_name) {
  Zardoz_Show_Line("LithoPhysics");
  const double width = Options.width, height = Options.height;
  const double pattern_density = Options.pattern_density;
  types = Read_Litho_Types();
  Collect_Pairs(Options.p1_track, Options.p2_track);
  if (pairs.empty()) {
    // Without a pair the value ranges are unknown: no model, and the report
    // says why.
    TGrd none;
    Save_File_Safely(report_file_name, Accuracy_Report(none));
    Zardoz_Error("No pairs of the two logs lie in the lithology intervals: no predictive model was made.");
    return false;
  }
  const std::unique_ptr<TGrd> model = Build_Model();
  // A failed save returns before the plot and the report are made.
  if (!model->Save(Options.model_name)) return false;

  const double diagonal = std::hypot(width, height);
  double size = 0;
  // Sizes are shares of the plot's diagonal. A plot of 300 by 400 has a diagonal of 500, so choice
  // 1 gives 2.5, choice 2 gives 5 and choice 3 gives 10; choice 4 with other_size 2 also gives 10.
  switch (Options.symbol_size) {
    case 1: size = 0.005 * diagonal; break;
    case 2: size = 0.01 * diagonal; break;
    case 3: size = 0.02 * diagonal; break;
    case 4: size = Options.other_size * 0.01 * diagonal; break;
    default: Zardoz_Error("Error: Symbol Size Undefined.");
  }
  // This must follow the same rule as Build_Model, including the range of 1 for equal readings, or
  // the drawn cells, points and scales would not line up with the model.
  const double range1 = max1 > min1 ? max1 - min1 : 1, range2 = max2 > min2 ? max2 - min2 : 1;
  auto px = [&](double v) { return (v - min1) / range1 * width; };
  auto py = [&](double v) { return (v - min2) / range2 * height; };

  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  S2D_Object& plot = *S2D;
  const LType plain{};
  // Call box first: it leaves the outline of the shape in plot.XyList, and each fill in this
  // method follows one.
  auto fill = [&](const TLitho_Type& t, bool pattern, bool border) {
    plot.save_polyfill(0, true, static_cast<TColor>(t.background), border, plain, pattern,
                       static_cast<std::int16_t>(t.pattern),
                       Make_LType(static_cast<TColor>(t.foreground), t.pattern_thick, psSolid),
                       t.pattern_size * pattern_density, 100, true);
  };
  auto box = [&](double x1, double y1, double x2, double y2) {
    // Without clearing, the corners of the previous shape would stay in the list and join the new
    // outline.
    plot.XyList.Clear();
    plot.XyList.Add({x1, y1});
    plot.XyList.Add({x2, y1});
    plot.XyList.Add({x2, y2});
    plot.XyList.Add({x1, y2});
  };
  if (Options.show_model) {
    Zardoz_Show_Line("Creating predictive model diagram ...");
    const bool patterns = Options.include_patterns, borders = Options.include_borders;
    for (const TLitho_Type& t : types) {
      for (std::int32_t i = 0; i < model->X_Nodes; ++i)
        for (std::int32_t j = 0; j < model->Y_Nodes; ++j) {
          if (std::lround(model->Node(i, j)) != t.id) continue;
          const double x = model->X_Global(i), y = model->Y_Global(j);
          // Nodes sit at cell centres, so a cell reaches half a spacing to either side. With a
          // spacing of 2, the node at 10 covers 9 to 11, and the outermost cells reach half a
          // spacing beyond the axes.
          box(px(x - model->x_spacing / 2), py(y - model->y_spacing / 2), px(x + model->x_spacing / 2),
              py(y + model->y_spacing / 2));
          fill(t, patterns, borders);
        }
    }
  }
  // The report is saved whether or not the model or the points are drawn.
  Save_File_Safely(report_file_name, Accuracy_Report(*model));
  if (Options.show_points)
    for (const TLitho_Type& t : types)
      for (const TLitho_Pair& pair : pairs) {
        if (pair.type_id != t.id) continue;
        // The squares are centred on the readings and come after the model cells, so they are
        // added on top of them. A point whose fill differs from the cell beneath is a pair that
        // the model misclassifies.
        box(px(pair.value1) - size / 2, py(pair.value2) - size / 2, px(pair.value1) + size / 2,
            py(pair.value2) + size / 2);
        fill(t, true, true);
      }
  // The legend starts four symbol sizes from the position of max1, level with max2, and goes down
  // two sizes per type. With a size of 5 on a plot of 300 by 400, boxes start at x 320 and are
  // centred at y 400, 390 and so on, with names at x 330.
  double x = px(max1) + 4 * size, y = py(max2);
  for (const TLitho_Type& t : types) {
    box(x, y - size / 2, x + size, y + size / 2);
    fill(t, true, true);
    Rectangle_Type rect{};
    plot.save_text(0, x + 2 * size, y, 90, size, 0, 1, clBlack, false, clWhite, t.name, rect, true);
    y -= 2 * size;
  }
  // The axis titles are fixed words, whatever logs were chosen.
  plot.save_scalebar(0, 0, 0, width, 0, min1, max1, false, 0, diagonal, plain, clBlack, false, clWhite, true, "", size,
                     true, 0.2 * size, false, 0, 0, clBlack, false, clWhite, size, true, "Gamma", true, false, 0,
                     false, 2, true);
  // The second bar runs up the left side from 0 to height and is labelled from min2 to max2, the
  // same span that py maps onto that height.
  plot.save_scalebar(0, 0, 0, 0, height, min2, max2, false, 0, diagonal, plain, clBlack, false, clWhite, false, "",
                     size, true, 0.2 * size, false, 0, 0, clBlack, false, clWhite, size, true, "Resistivity", true,
                     false, 0, false, 2, true);
  return true;
}

bool Run_Lithophysical_Prediction(const TLitho_Prediction_Options& options) {
  const std::int32_t p1 = options.p1_track, p2 = options.p2_track;
  const double step = options.interval;
  // A step of 0 would leave top at 0 in the loop below, which would then never reach the total
  // depth. The negated form also rejects a value that is not a number.
  if (!(step > 0)) {
    Zardoz_Error("The depth interval of the predicted lithology must be greater than 0.");
    return false;
  }
  const std::vector<lpd::TBorehole_Row> boreholes = lpd::enabled_boreholes();
  TGrd model;
  std::string model_name = options.model_name;
  // The model is loaded before the first borehole is handled, so a failure here leaves the
  // Lithology table untouched.
  if (!model.Load(model_name, "")) return false;
  TDbConnection& db = dm->ADOConnection1;
  for (std::size_t k = 0; k < boreholes.size(); ++k) {
    const lpd::TBorehole_Row& borehole = boreholes[k];
    Zardoz_Show_Line("Processing " + borehole.name + " ...");
    const std::vector<lpd::TLog_Sample> log1 = lpd::borehole_log(borehole.name, p1);
    const std::vector<lpd::TLog_Sample> log2 = lpd::borehole_log(borehole.name, p2);
    // Without both logs there is nothing to predict from: replacing the
    // borehole's lithology would only delete it.
    if (log1.empty() || log2.empty()) {
      Report_Run_Warning("The borehole " + borehole.name +
                         " lacks readings of one of the two logs: its lithology is left as it was.");
      Zardoz_Progress(static_cast<int>(k + 1), static_cast<int>(boreholes.size()));
      continue;
    }
    // Depth and predicted type of each matched pair of readings, in the depth order of the first
    // log. Later steps rely on that order to find the shallowest reading first.
    std::vector<std::pair<double, std::int32_t>> kept;
    for (const lpd::TLog_Sample& a : log1)
      for (const lpd::TLog_Sample& b : log2) {
        if (std::fabs(a.depth - b.depth) >= lpd::Same_Depth) continue;
        const std::int32_t i = model.X_Local(a.value), j = model.Y_Local(b.value);
        // The order of the test matters: the indices have to be inside the grid before Node is
        // read. Pairs outside it, or on a node without data, are dropped and do not get a
        // substitute type.
        if (!lpd::in_lattice(model, i, j) || Is_No_Data(model.Node(i, j))) continue;
        kept.emplace_back(a.depth, static_cast<std::int32_t>(std::lround(model.Node(i, j))));
      }
    const double factor = lpd::depth_factor(borehole.id);
    // The steps, consecutive ones of one type merged as the lithology
    // table keeps them.
    struct TStep {
      std::int32_t type;
      double top, bottom;
    };
    std::vector<TStep> steps;
    for (std::int64_t n = 0;; ++n) {
      // Multiplying by n, and not adding step repeatedly, keeps rounding errors from building up
      // down the hole. A depth of 12 with a step of 5 gives tops at 0, 5 and 10.
      const double top = static_cast<double>(n) * step;
      if (!(borehole.total_depth * factor > top)) break;
      const double bottom = top + step;
      for (const auto& [depth, type] : kept) {
        // Half-open: a depth on the step's top belongs to the step above.
        if (!(depth > top && depth <= bottom)) continue;
        // A step joins the one before it if the type is the same and no gap lies between them.
        // With a step of 5 and readings of type 3 at 6 and 12, the steps 5 to 10 and 10 to 15
        // become one row from 5 to 15. A step without readings adds nothing, so the rows on either
        // side of it stay apart.
        if (!steps.empty() && steps.back().type == type && steps.back().bottom >= top)
          steps.back().bottom = bottom;
        else
          steps.push_back({type, top, bottom});
        // The first reading in a step decides its type and later ones are ignored: with a step of
        // 5, readings at 6 and 8 of different types give the step 5 to 10 the type found at 6.
        break;
      }
    }
    // Readings that never meet at one depth within the hole and the model
    // predict nothing either: the old lithology is kept rather than deleted.
    if (steps.empty()) {
      Report_Run_Warning("The borehole " + borehole.name +
                         " has no readings of the two logs at one depth within the model: its lithology is left as it "
                         "was.");
      Zardoz_Progress(static_cast<int>(k + 1), static_cast<int>(boreholes.size()));
      continue;
    }
    // The borehole's lithology is replaced whole or not at all.
    db.BeginTrans();
    try {
      // Old rows go first, inside the transaction, so a failed insert brings them back through the
      // rollback. Each borehole has its own transaction: when one fails, the exception ends the
      // run, but boreholes committed before it keep their new lithology.
      db.Execute(dm->ProviderSupp().AdjustQueryString("DELETE FROM [Lithology] WHERE [BhId] = :b"),
                 {{"b", TDbValue::Integer(borehole.id)}});
      for (const TStep& row : steps)
        db.Execute(dm->ProviderSupp().AdjustQueryString(
                       "INSERT INTO [Lithology]( [LithTypeId], [BhId], [Depth1], [Depth2] ) "
                       "VALUES( :LithTypeId, :BhId, :Depth1, :Depth2 ) "),
                   {{"LithTypeId", TDbValue::Integer(row.type)},
                    {"BhId", TDbValue::Integer(borehole.id)},
                    {"Depth1", TDbValue::Real(row.top / factor)},
                    {"Depth2", TDbValue::Real(row.bottom / factor)}});
      db.CommitTrans();
    } catch (...) {
      db.RollbackTrans();
      throw;
    }
    // The new rows have no coordinates yet.
    dm->SetNeedXYZCalc(borehole.id, true);
    Zardoz_Progress(static_cast<int>(k + 1), static_cast<int>(boreholes.size()));
  }
  // Reached even if boreholes were skipped with a warning, so true does not mean that each of them
  // was given new lithology.
  return true;
}
