/*
 * Computes interval or point tracks from existing ones, one borehole at a time: resampling,
 * logarithms, random offsets, and grades from gamma counts. Init names the input table and refuses
 * unusable tracks; Process_log reads the input, works on it in memory, flags the borehole and
 * replaces its output rows; Finish has the coordinates of the flagged boreholes recomputed. Depths
 * here are in output units, since the base class converts them on reading and writing.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/db/db_catalog.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "model_building/log_computations/log_object.h"
#include "modeling/extraction/spline_object.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

namespace log_engines_detail {

double nearest_integer(double value) { return std::nearbyint(value); }

// The points of a spline through the samples (depth order) at the
// multiples of the step from the one nearest the first depth to the one
// nearest the last.
std::vector<std::pair<double, double>> spline_resample(const std::vector<std::pair<double, double>>& points,
                                                       double step) {
  // The points must not be empty and the step must be above 0, which the callers ensure. Depths
  // from 0.3 to 2.6 with a step of 0.5 give a start of 0.5, an end of 2.5 and 5 points. The ends
  // can fall up to half a step outside the samples: a first depth of 0.7 also starts at 0.5.
  spline_object spline(static_cast<std::int32_t>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i)
    spline.add_point(static_cast<std::int32_t>(i), points[i].first, points[i].second);
  const double start = step * nearest_integer(points.front().first / step);
  const double end = step * nearest_integer(points.back().first / step);
  const auto n = static_cast<std::int32_t>(nearest_integer((end - start) / step)) + 1;
  spline.interpolate(start, end, n);
  std::vector<std::pair<double, double>> result;
  for (std::int32_t i = 0; i < n; ++i) {
    const xy_type& p = spline.output_array[static_cast<std::size_t>(i)];
    result.emplace_back(p.x, p.y);
  }
  return result;
}

bool check_tracks(const std::string& table, std::int32_t input, std::int32_t output) {
  if (input == output) {
    Zardoz_Error("Input and output tracks cannot be the same.");
    return false;
  }
  if (!TLog_object::type_exists(table, input)) {
    Zardoz_Error("Input track does not exist.");
    return false;
  }
  if (!TLog_object::type_exists(table, output)) {
    Zardoz_Error("Output track has not been defined.");
    return false;
  }
  return true;
}

}  // namespace log_engines_detail

namespace led = log_engines_detail;

bool TIdata_log_object::Init() {
  // Set here because Process reads it right after Init to learn how the input depths are measured.
  input_table = "Interval";
  return led::check_tracks("IntervalType", input_track, output_track);
}
void TIdata_log_object::Finish() { recalculate(dttIData, output_track); }
bool TPdata_log_object::Init() {
  input_table = "Point";
  return led::check_tracks("PointType", input_track, output_track);
}
void TPdata_log_object::Finish() { recalculate(dttPData, output_track); }

void idata_resampler_object::Process_log(std::int32_t) {
  std::vector<TInterval_Value> input;
  double deepest = 0;
  for (const TInterval_Value& row : read_idata(input_track)) {
    if (std::fabs(row.bottom - row.top) <= 1e-6) continue;
    input.push_back(row);
    deepest = std::max({deepest, row.top, row.bottom});
  }
  // Returning before the clear keeps the old output when there is nothing to resample; the step
  // test also keeps the window loop below from running forever.
  if (input.empty() || !(Sample_Interval > 0)) return;
  clear_idata_track(output_track);
  reset_xyz_recalc_flag();
  // Window k runs from k x step, counted so that no rounding creeps in.
  for (std::int64_t k = 0;; ++k) {
    const double a = static_cast<double>(k) * Sample_Interval;
    if (a > deepest) break;
    // The last window is cut at the deepest interval end: a step of 1 and a depth of 2.4 give 0 to
    // 1, 1 to 2 and 2 to 2.4.
    const double b = std::min(a + Sample_Interval, deepest);
    std::vector<std::pair<double, double>> totals;  // value, length
    for (const TInterval_Value& row : input) {
      const double lo = std::max(std::min(row.top, row.bottom), a), hi = std::min(std::max(row.top, row.bottom), b);
      if (hi - lo <= 1e-6) continue;
      auto same = std::find_if(totals.begin(), totals.end(),
                               [&](const auto& t) { return std::fabs(t.first - row.value) <= 1e-7; });
      if (same == totals.end())
        totals.emplace_back(row.value, hi - lo);
      else
        same->second += hi - lo;
    }
    if (totals.empty()) continue;
    double longest = 0;
    for (const auto& t : totals) longest = std::max(longest, t.second);
    bool chosen = false;
    double winner = 0;
    for (const auto& t : totals) {
      if (longest - t.second > 1e-7) continue;
      // Among values tied for the longest cover, the flag picks the smaller: of 3 and 8 it writes
      // 3, and without the flag 8.
      if (!chosen || (Use_Min_G_To_Break_Ties ? t.first < winner : t.first > winner)) winner = t.first;
      chosen = true;
    }
    add_idata_record(output_track, winner, b, a);
  }
}

void pdata_resampler_object::Process_log(std::int32_t) {
  std::vector<std::pair<double, double>> points;
  for (const TDepth_Value& row : read_pdata(input_track)) points.emplace_back(row.depth, row.value);
  if (points.empty() || !(sample_interval > 0)) return;
  const std::vector<std::pair<double, double>> resampled = led::spline_resample(points, sample_interval);
  clear_pdata_track(output_track);
  reset_xyz_recalc_flag();
  for (auto [z, v] : resampled) {
    // The low-pass test below sees the replaced value: with a high-pass threshold of 1, a
    // replacement of 50 and a low-pass threshold of 40, an input of 0.5 becomes 50 and is then
    // dropped or replaced again.
    if (high_pass_filter && v <= high_pass_threshold) {
      if (!high_pass_replace) continue;
      v = high_pass_replacement;
    }
    if (low_pass_filter && v >= low_pass_threshold) {
      if (!low_pass_replace) continue;
      v = low_pass_replacement;
    }
    add_pdata_record(output_track, v, z);
  }
}

double pdata_logarithm_object::Value_Of(std::int32_t computation, double v) {
  switch (computation) {
    case 1: return v > 0 ? std::log(v) : 0;
    case 2: return v > -1 ? std::log1p(v) : 0;
    case 3: return v > 0 ? std::log10(v) : 0;
    case 4: return v > 0 ? std::log2(v) : 0;
    default: return 0;
  }
}

void pdata_logarithm_object::Process_log(std::int32_t) {
  // Cleared before the input is read, so a borehole without input rows ends with no output rows.
  // This relies on Init having refused equal input and output tracks.
  clear_pdata_track(output_track);
  reset_xyz_recalc_flag();
  for (const TDepth_Value& row : read_pdata(input_track))
    add_pdata_record(output_track, Value_Of(computation, row.value), row.depth);
}

void pdata_add_random_object::Process_log(std::int32_t) {
  clear_pdata_track(output_track);
  reset_xyz_recalc_flag();
  const double span = std::fabs(max - min);
  for (const TDepth_Value& row : read_pdata(input_track)) {
    // The program's generator, seeded at start-up; [0, 1).
    const double r = min + span * (static_cast<double>(std::rand()) / (static_cast<double>(RAND_MAX) + 1.0));
    double v = row.value + r;
    if (positive_only && v < 0) v = 0;
    add_pdata_record(output_track, v, row.depth);
  }
}

// --- Gamma to grade -----------------------------------------------------------------------------

double gamma_to_grade_object::Grade(double v, double tau, double k, double water, double casing, double thickness) {
  // Corrects the count rate for dead time, then scales it: a rate of 1000 with tau 0.0001 gives
  // 1000 / 0.9 = 1111.1, and with k 0.0002, both factors 1 and thickness 0.5 a grade of about
  // 0.444. A zero denominator leaves the rate uncorrected. The thickness must not be 0, which Init
  // ensures for this engine.
  const double denominator = 1 - v * tau;
  const double corrected = denominator == 0 ? v : v / std::fabs(denominator);
  return casing * water * k * corrected / thickness;
}

bool gamma_to_grade_object::Init() {
  input_table = "Point";
  if (!universal_constants) {
    std::vector<std::string> present;
    for (const TDbColumnInfo& column : dm->ADOConnection1.Columns("Location")) present.push_back(column.Name);
    for (const char* field : {"DeadTime", "KFactor", "WaterFactor", "CasingFactor"}) {
      const bool found = std::any_of(present.begin(), present.end(),
                                     [&](const std::string& name) { return Texts_Equal(name, field, false); });
      if (!found) {
        Zardoz_Error(std::string("The field '") + field + "' does not exist in the Location table, please add it.");
        return false;
      }
    }
    // Process builds its query from LocFields after Init, so the columns added here can be read
    // for each borehole; the trailing space separates them from the FROM that follows.
    LocFields += ", [DeadTime], [KFactor], [WaterFactor], [CasingFactor] ";
  }
  if (!type_exists("PointType", gamma_track)) {
    Zardoz_Error("Input (Gamma) track does not exist.");
    return false;
  }
  if (output_as_idata && !type_exists("IntervalType", idata_grade_track)) {
    Zardoz_Error("Output (Uranium Grade Equivalent) track has not been defined within I-Data table.");
    return false;
  }
  if (!output_as_idata && !type_exists("PointType", pdata_grade_track)) {
    Zardoz_Error("Output (Uranium Grade Equivalent) track has not been defined within P-Data table.");
    return false;
  }
  if (!(interval_thickness > 0)) {
    Zardoz_Error("The sample interval must be greater than 0.");
    return false;
  }
  return true;
}

void gamma_to_grade_object::Finish() {
  if (output_as_idata)
    recalculate(dttIData, idata_grade_track);
  else
    recalculate(dttPData, pdata_grade_track);
}

void gamma_to_grade_object::Process_log(std::int32_t) {
  double tau = dead_time, k = k_factor, water = water_factor, casing = casing_factor;
  if (!universal_constants) {
    double* targets[] = {&tau, &k, &water, &casing};
    const char* fields[] = {"DeadTime", "KFactor", "WaterFactor", "CasingFactor"};
    for (int i = 0; i < 4; ++i) {
      const TDbField& field = qLocations->FieldByName(fields[i]);
      if (field.IsNull()) {
        Zardoz_Error(std::string("The field \"") + fields[i] + "\" is empty for the borehole \"" +
                     qLocations->FieldByName("Name").AsString() + "\".");
        // Leaves before anything is cleared, so this borehole keeps its old grades and the run
        // goes on with the next one.
        return;
      }
      *targets[i] = field.AsFloat();
    }
  }
  // Grade expects seconds: 2 marks milliseconds and 3 microseconds, so 5 in unit 3 becomes
  // 0.000005. Other unit codes leave the value as it is.
  if (dead_time_units == 2)
    tau *= 0.001;
  else if (dead_time_units == 3)
    tau *= 0.000001;
  std::vector<std::pair<double, double>> points;
  for (const TDepth_Value& row : read_pdata(gamma_track))
    points.emplace_back(row.depth, Grade(row.value, tau, k, water, casing, interval_thickness));
  if (points.empty()) return;
  const double z_min = points.front().first, z_max = points.back().first;
  std::vector<std::pair<double, double>> grades = led::spline_resample(points, interval_thickness);
  const double t = interval_thickness;
  reset_xyz_recalc_flag();
  if (output_as_idata) {
    clear_idata_track(idata_grade_track);
    // The spline can dip below 0 between samples, hence the floor on the grade. Each interval is
    // centred on its point and its top stops at 0: with a thickness of 0.5, a point at 1 gives
    // 0.75 to 1.25 and one at 0 gives 0 to 0.25.
    for (const auto& [z, g] : grades) add_idata_record(idata_grade_track, std::max(g, 0.0), z + t / 2, std::max(z - t / 2, 0.0));
  } else {
    clear_pdata_track(pdata_grade_track);
    // Leaves out resampled points beyond the first and last gamma depths, which rounding to the
    // step can produce; the small margin keeps points that lie on the ends.
    for (const auto& [z, g] : grades)
      if (z >= z_min - 1e-11 && z <= z_max + 1e-11) add_pdata_record(pdata_grade_track, std::max(g, 0.0), z);
  }
}
