/*
 * Rewrites the azimuths of a survey in the caller's array, in two passes that don't call each
 * other. Both sort stations by the same off-vertical test: one replaces the azimuths that fail it,
 * the other averages those within a depth window and lets steep stations break the window.
 * Settings are read afresh on each call, so a changed variable takes effect at the next pass.
 */
#include "database/worm_azi_filter.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/program_variables.h"

// The station count is taken once here and bounds every loop, so the array must not shrink while
// the filter is in use.
TWormAziFilter::TWormAziFilter(TSurvey& ASurvey) : Survey(ASurvey), SurveyCount(static_cast<int>(ASurvey.size())) {}

// Holes going up and down count alike. The test is strict: with a cutoff of 1, an inclination of
// -89 is not steep.
bool TWormAziFilter::Steep(const TSurveyRec& station, bool flag, double cutoff) {
  return flag && 90 - std::fabs(station.Inclination) > cutoff;
}

bool TWormAziFilter::AdjustVerticalAzimuths() {
  if (SurveyCount <= 0) return false;
  const double cutoff = GetVarFloat("SYS", "AZI_MAX_ANGLE", 1);
  // Copied before the loop; a last station that is itself near vertical still supplies its
  // azimuth.
  const double replacement = GetVarBool("SYS", "AUTO_AZI_CALC", true)
                                 ? Survey[static_cast<size_t>(SurveyCount) - 1].Azimuth
                                 : GetVarFloat("SYS", "MANUAL_AZIMUTH", 90);
  bool changed = false;
  for (int i = 0; i < SurveyCount; ++i) {
    TSurveyRec& station = Survey[static_cast<size_t>(i)];
    if (Steep(station, true, cutoff)) continue;
    changed = changed || station.Azimuth != replacement;
    station.Azimuth = replacement;
  }
  return changed;
}

bool TWormAziFilter::SmoothAzimuths() {
  HalfRange = GetVarFloat("SYS", "DEPTH_FILTER_SIZE", 25) / 2;
  Use_Dip_Cutoff = GetVarBool("SYS", "USE_AZIMUTH_CUTOFF", false);
  Dip_Cutoff = GetVarFloat("SYS", "AZIMUTH_CUTOFF", 5);
  // Means are collected apart from the survey so that later windows still average unsmoothed
  // azimuths.
  TAzimuths azimuths(static_cast<size_t>(std::max(SurveyCount, 0)));
  bool smoothed = false;
  auto steep = [&](int k) { return Steep(Survey[static_cast<size_t>(k)], Use_Dip_Cutoff, Dip_Cutoff); };
  for (int i = 0; i < SurveyCount; ++i) {
    const TSurveyRec& station = Survey[static_cast<size_t>(i)];
    azimuths[static_cast<size_t>(i)] = station.Azimuth;
    if (steep(i)) continue;
    // The window grows outwards until a depth falls outside it, which relies on ascending depths.
    // With a size of 25, a station at 100 reaches from 87.5 to 112.5 inclusive.
    int top = i, bottom = i;
    while (top > 0 && Survey[static_cast<size_t>(top) - 1].Depth >= station.Depth - HalfRange && !steep(top - 1)) --top;
    while (bottom + 1 < SurveyCount && Survey[static_cast<size_t>(bottom) + 1].Depth <= station.Depth + HalfRange &&
           !steep(bottom + 1))
      ++bottom;
    if (top == bottom) continue;
    // Azimuths are angles on a circle: 350 and 10 average to 0, not 180.
    double sum_sin = 0, sum_cos = 0;
    for (int k = top; k <= bottom; ++k) {
      const double azimuth = Survey[static_cast<size_t>(k)].Azimuth * Radians_Per_Degree;
      sum_sin += std::sin(azimuth);
      sum_cos += std::cos(azimuth);
    }
    const double count = bottom - top + 1;
    // atan2 gives -180 to 180, so 340 and 350 come out as -15 and are shifted to 345.
    double mean = std::atan2(sum_sin / count, sum_cos / count) * Degrees_Per_Radian;
    while (mean > 360) mean -= 360;
    while (mean < 0) mean += 360;
    azimuths[static_cast<size_t>(i)] = mean;
    smoothed = true;
  }
  if (smoothed)
    for (int i = 0; i < SurveyCount; ++i) Survey[static_cast<size_t>(i)].Azimuth = azimuths[static_cast<size_t>(i)];
  return smoothed;
}
