#include "maps/contour_table.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/ranges.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"

namespace {

TContourTableReader g_reader = nullptr;
[[maybe_unused]] const bool contour_table_reader_slot =
    Register_Batch_Slot("Contour_Table_Reader", [] { return g_reader != nullptr; });

contour_description_type make_level(double z, bool labelled, const LType& pen, std::string text) {
  contour_description_type level;
  level.z = z;
  level.label_it = labelled;
  level.color = pen.color;
  level.style = pen.style;
  level.width = pen.width;
  level.lab = std::move(text);
  return level;
}

// The smallest multiple of step not below z, stepping from step (as the
// levels have always been found, so that accumulated sums match the tables
// users know).
double first_multiple(double z, double step, double start) {
  double m = start;
  // Far from the start, jump to just below the value first: the last steps
  // are still taken one by one so that nearby levels add up as before.
  const double distance = (z - start) / step;
  if (std::fabs(distance) > 1E6) m = start + (std::floor(distance) - 1) * step;
  if (m < z) {
    while (m < z) m += step;
  } else {
    while (m - step >= z) m -= step;
  }
  return m;
}

void regular_table(TContourLevelList& levels, bool label_flag, double z_min, double z_max, double interval,
                   double label_interval, const LType& labeled_ltype, const LType& unlabeled_ltype,
                   bool automatic_decimals, int decimals) {
  Zardoz_Show_Line("Generating regularly-spaced contour lookup table...");
  if (!(interval > 0) || (label_flag && !(label_interval > 0))) return;
  // A range reaching the null value (a grid with no data) or an interval
  // far too small for the range (or for the values' precision) would never
  // finish stepping.
  const double steps = (z_max - z_min) / interval;
  const double magnitude = std::max(std::fabs(z_min), std::fabs(z_max)) / interval;
  if (!std::isfinite(steps) || steps > Max_Contour_Levels || !(magnitude < 1E12)) {
    Zardoz_Error("A contour interval of " + Real_To_Text(6, interval) + " gives more than 10,000 levels between " +
                 Real_To_Text(6, z_min) + " and " + Real_To_Text(6, z_max) +
                 ". Choose a larger interval, or check that the grid holds data.");
    return;
  }
  // Automatic decimals follow the range, but levels that step by a whole
  // interval are not written with a useless ".0".
  if (automatic_decimals) decimals = std::min(decimals, Decimals_For_Step(interval));
  const double z0 = first_multiple(z_min, interval, interval);
  double m0 = 0;
  if (label_flag) m0 = first_multiple(z_min, label_interval, std::nearbyint(z0 / label_interval) * label_interval);
  // Both sequences accumulate rounding by repeated addition, in proportion
  // to their magnitude: at 100,000 with an interval of 0.1 they drift apart
  // by more than a millionth, and below a millionth every level would match.
  // A thousandth of the finer interval separates a coinciding level from
  // its neighbours at any magnitude.
  const double label_tolerance = 1E-3 * std::min(interval, label_interval);
  double z = z0;
  bool first = true;
  while (first || z <= z_max) {
    bool labelled = false;
    if (label_flag) {
      double t = m0;
      bool first_t = true;
      while (first_t || t <= z_max) {
        if (std::fabs(t - z) < label_tolerance) {
          labelled = true;
          break;
        }
        first_t = false;
        t += label_interval;
      }
    }
    std::string text = automatic_decimals ? Real_To_Text(decimals, z) : Format_Text("%.*n", decimals, z);
    levels.push_back(make_level(z, labelled, labelled ? labeled_ltype : unlabeled_ltype, std::move(text)));
    first = false;
    z += interval;
  }
}

int log_decimals(double z) {
  static const double limits[] = {1E-8, 1E-7, 1E-6, 1E-5, 1E-4, 0.001, 0.01, 0.1, 1};
  for (int k = 0; k < 9; ++k)
    if (z < limits[k]) return 9 - k;
  return 0;
}

void logarithmic_table(TContourLevelList& levels, bool label_flag, double z_min, double z_max,
                       const LType& labeled_ltype, const LType& unlabeled_ltype, bool subdivisions) {
  Zardoz_Show_Line("Generating logarithmically-spaced contour lookup table...");
  int a = -10;
  while (std::pow(10.0, a) < z_min && a < 308) ++a;
  if (subdivisions) {
    int e = a;
    do {
      const double d = std::pow(10.0, e);
      for (int k = 2; k <= 10; ++k) levels.push_back(make_level(k * d, false, unlabeled_ltype, ""));
      ++e;
    } while (std::pow(10.0, e) <= z_max);
  }
  int e = a;
  do {
    const double z = std::pow(10.0, e);
    const int dec = log_decimals(z);
    std::string text = Format_Text("%.*n", dec, z);
    if (dec != 0) text = Trim_Text(text);
    levels.push_back(make_level(z, label_flag, label_flag ? labeled_ltype : unlabeled_ltype, std::move(text)));
    ++e;
  } while (std::pow(10.0, e) <= z_max);
}

void lookup_table(TContourLevelList& levels, const std::string& table_name) {
  Zardoz_Show_Line("Loading contour table from " + table_name + " ...");
  try {
    if (g_reader == nullptr) throw EOvError("Contour-level lookup tables are not available yet.");
    g_reader(table_name, levels);
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
  }
}

}  // namespace

void Set_Contour_Table_Reader(TContourTableReader reader) { g_reader = reader; }

TContourLevelList Generate_Contour_Table(int kind, const std::string& table_name, bool label_flag, double z_min,
                                         double z_max, double interval, double label_interval,
                                         const LType& labeled_ltype, const LType& unlabeled_ltype,
                                         bool automatic_decimals, int decimals, bool logarithmic_subdivisions) {
  TContourLevelList levels;
  try {
    if (automatic_decimals) decimals = Decimals_For_Range(z_min, z_max);
    switch (kind) {
      case ctRegular:
      case ctRegularAlternate:
        regular_table(levels, label_flag, z_min, z_max, interval, label_interval, labeled_ltype, unlabeled_ltype,
                      automatic_decimals, decimals);
        break;
      case ctLogarithmic:
        logarithmic_table(levels, label_flag, z_min, z_max, labeled_ltype, unlabeled_ltype,
                          logarithmic_subdivisions);
        break;
      case ctLookupTable:
        lookup_table(levels, table_name);
        break;
      default:
        break;
    }
  } catch (const std::exception&) {
    levels.clear();
  }
  Zardoz_Show_Line("Done generating contour table.");
  return levels;
}
