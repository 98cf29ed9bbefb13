/*
 * Builds the list of value bands and colours for a colour fill and looks colours up in it.
 * Create_Color_Table first fits the interval to the range, then lays out ramps band by band,
 * pushes two fixed bands, or copies a table that comes from the caller or an installed loader.
 * Ramp advances a running position that it shares with its caller, so successive ramps join
 * without a gap. Lookups scan the finished list in order and depend on that order where bands
 * touch.
 */
#include "graphics_tables/color_fill.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "graphics_tables/canvas.h"
#include "graphics_tables/color_helpers.h"
#include "platform/errors/ov_error.h"

namespace {

TLoadMinMaxColorArray min_max_color_loader = nullptr;
[[maybe_unused]] const bool load_minmaxcolor_array_slot =
    Register_Batch_Slot("Load_MinMaxColor_Array", [] { return min_max_color_loader != nullptr; });

// Steps of the ramp parameter from one end colour to the other.
constexpr int Ramp_Steps = 1275;

// Every cycle of a ramp holds one band per interval of the range. One stray
// value (an elevation of 1E308) would otherwise ask for billions of bands;
// such a table is refused with a message.
bool too_many_bands(double z_min, double z_max, double interval, int cycles) {
  const double bands = (z_max - z_min) / interval * cycles;
  // Infinity and NaN also count as too many, so a range with a non-finite end is refused.
  if (std::isfinite(bands) && bands <= Max_Contour_Levels) return false;
  Zardoz_Error("The colour fill from " + Real_To_Text(6, z_min) + " to " + Real_To_Text(6, z_max) +
               " with an interval of " + Real_To_Text(6, interval) + " would need more than " +
               Integer_To_Grouped_Text(static_cast<long long>(Max_Contour_Levels)) +
               " colour bands. Choose a larger interval or fewer cycles, or check the data for stray values.");
  return true;
}

}  // namespace

void Set_Load_MinMaxColor_Array(TLoadMinMaxColorArray loader) { min_max_color_loader = loader; }

void Load_MinMaxColor_Array(const std::string& table_name, bool sorted, TColorfill_Array& colors) {
  if (!min_max_color_loader)
    throw EOvError("Colour-range tables of the project database are not available yet (table \"" + table_name + "\").");
  min_max_color_loader(table_name, sorted, colors);
}

void TColorFill::Ramp(TColor from, TColor to, double& z, double end, double width) {
  int hue_a = 0, saturation_a = 0, value_a = 0, hue_b = 0, saturation_b = 0, value_b = 0;
  Color_To_HSV(from, hue_a, saturation_a, value_a);
  Color_To_HSV(to, hue_b, saturation_b, value_b);
  const int dh = hue_b - hue_a, ds = saturation_b - saturation_a, dv = value_b - value_a;
  // One less than the number of bands, so that the first band sits at parameter 0 and the last at
  // 1275: 0 to 10 in widths of 2 gives n = 4 and parameters 0, 318.75, 637.5, 956.25 and 1275. The
  // floor of 1 keeps a single band from dividing by zero; that band takes the from colour.
  const double n = std::max(1.0, (end - z) / width - 1);
  const double step = Ramp_Steps / n;
  // Bands are added until one reaches the end; the tolerance keeps rounding
  // in the running sum from adding a sliver band.
  const double tolerance = width * 1E-9;
  double parameter = 0;
  while (true) {
    const int t = static_cast<int>(std::nearbyint(parameter));
    const int hue = hue_a + MulDiv(dh, t, Ramp_Steps);
    // The parameter passes 1275 when the span is not a whole number of widths: a span of 10 in
    // widths of 3 gives t = 0, 546, 1093 and 1639. The clamp keeps the result within a byte.
    const int saturation = std::clamp(saturation_a + MulDiv(ds, t, Ramp_Steps), 0, 255);
    const int value = std::clamp(value_a + MulDiv(dv, t, Ramp_Steps), 0, 255);
    colorfill_array.push_back(
        {z, z + width, HSV_To_Color(hue, static_cast<std::uint8_t>(saturation), static_cast<std::uint8_t>(value))});
    const bool last = z + width >= end - tolerance;
    z += width;
    parameter += step;
    if (last) break;
  }
}

void TColorFill::Create_Color_Table(std::int32_t color_scheme, double z_min, double z_max, double contour_interval,
                                    bool /*skip_low_values*/, double /*low_cutoff*/, bool /*skip_high_values*/,
                                    double /*high_cutoff*/, TColor false_color, TColor true_color, TColor min_color,
                                    TColor max_color, TColor mmm_min_color, TColor mmm_mid_color, TColor mmm_max_color,
                                    std::int32_t cycles, const std::string& color_table_name,
                                    TColorfill_Array& colors) {
  double interval = std::fabs(contour_interval);
  if (color_scheme == 0 || color_scheme == 1) {
    Sort_Two_Reals(z_min, z_max);
    if (interval == 0) interval = 1;
    // Checked here and again before the ramps, because the steps between can shrink the interval
    // and so raise the number of bands.
    if (too_many_bands(z_min, z_max, interval, std::max(1, cycles))) {
      colorfill_array.clear();
      return;
    }
    Snap_Range_To_Step(z_min, z_max, interval);
    // The middle colour has to fall on a band edge, so an odd band count is doubled: 0 to 5 by 1
    // becomes ten bands of 0.5, five for each half.
    if (color_scheme == 1 && static_cast<long long>(std::nearbyint((z_max - z_min) / interval)) % 2 != 0) interval /= 2;
    // Dividing by ten stops at the first interval that fits: a span of 3 with an interval of 50
    // goes to 5 and then to 0.5. A span of zero never fits, and the table is then left empty.
    if (z_max - z_min < interval) {
      while (z_max - z_min < interval && interval > 1E-7) interval /= 10;
      if (interval <= 1E-7) {
        colorfill_array.clear();
        return;
      }
      Report_Run_Warning("Contour interval has been adjusted to " + Real_To_Text(6, interval));
    }
  }
  colorfill_array.clear();
  colorfill_array.reserve(50);
  // A table needs at least one cycle; fewer would divide the range by zero.
  const int cycle_count = std::max(1, cycles);
  if (color_scheme == 0 || color_scheme == 1) {
    if (too_many_bands(z_min, z_max, interval, cycle_count)) {
      colorfill_array.shrink_to_fit();
      return;
    }
    // Cycles and bands shrink by the same factor, which keeps the band count per cycle: 0 to 100
    // by 10 in two cycles gives cycles of 50 with ten bands of 5 each.
    const double length = (z_max - z_min) / cycle_count;
    const double width = interval / cycle_count;
    double z = z_min;
    for (int c = 0; c < cycle_count; ++c) {
      const double start = z;
      if (color_scheme == 0) {
        Ramp(min_color, max_color, z, start + length, width);
      } else {
        Ramp(mmm_min_color, mmm_mid_color, z, start + length / 2, width);
        Ramp(mmm_mid_color, mmm_max_color, z, start + length, width);
      }
    }
  } else if (color_scheme == 2) {
    colorfill_array.push_back({-1.5, 0.5, false_color});
    colorfill_array.push_back({0.5, 1.5, true_color});
  } else if (color_scheme == 3) {
    // A filled array acts as the caller's cache: passed in again, it is used without calling the
    // loader, whatever the table name. It must not be this object's own colorfill_array, which has
    // been cleared by now.
    if (!colors.empty()) {
      CopyColorTable(colors);
    } else {
      TColorfill_Array loaded;
      Load_MinMaxColor_Array(color_table_name, false, loaded);
      CopyColorTable(loaded);
      colors = loaded;
    }
  }
  colorfill_array.shrink_to_fit();
}

TColor TColorFill::color(double z) const {
  if (colorfill_array.empty()) {
    Zardoz_Error("Color scheme has not been initialized.");
    return clBlack;
  }
  // Both ends are inclusive, so a value on a shared edge gets the earlier band: with scheme 2, 0.5
  // gives the false colour.
  for (const TColorfill_interval& interval : colorfill_array)
    if (interval.min <= z && z <= interval.max) return interval.color;
  return colorfill_array.back().color;
}

TColor TColorFill::GetTransparentColor(std::int32_t color_scheme) const {
  if (color_scheme == 2 || colorfill_array.empty()) return clWhite;
  std::unordered_set<TColor> used;
  for (const TColorfill_interval& interval : colorfill_array) used.insert(interval.color & 0xFFFFFF);
  for (TColor candidate = clWhite; candidate >= 0; --candidate)
    if (!used.count(candidate)) return candidate;
  return -1;
}

void TColorFill::CopyColorTable(const TColorfill_Array& colors) {
  colorfill_array.insert(colorfill_array.end(), colors.begin(), colors.end());
}
