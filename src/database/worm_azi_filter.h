#pragma once

#include "database/worm.h"

// Cleans the azimuths of a survey in place before its path is built: the
// azimuth of a nearly vertical station says little and can swing wildly,
// so it is replaced, and the azimuths of the other stations can be smoothed
// over a depth window. Works on the caller's station array, not a copy.
class TWormAziFilter {
 public:
  explicit TWormAziFilter(TSurvey& ASurvey);

  // Every station within SYS AZI_MAX_ANGLE (default 1) degrees of vertical
  // takes the last station's azimuth (SYS AUTO_AZI_CALC, default on) or SYS
  // MANUAL_AZIMUTH (default 90). Whether any azimuth changed.
  bool AdjustVerticalAzimuths();
  // Each station that is not steep takes the circular mean of the azimuths
  // of the unbroken run of non-steep stations within half of SYS
  // DEPTH_FILTER_SIZE (default 25) above and below it. Steep means more than
  // SYS AZIMUTH_CUTOFF (default 5) degrees off vertical, and counts only
  // while SYS USE_AZIMUTH_CUTOFF (default off) is set. Whether any window
  // held two or more stations (the new azimuths are then written).
  bool SmoothAzimuths();

  TSurvey& Survey;
  int SurveyCount;
  double HalfRange = 0;
  bool Use_Dip_Cutoff = false;
  double Dip_Cutoff = 0;

 private:
  // Deviates from vertical by more than the cutoff while the flag is set.
  static bool Steep(const TSurveyRec& station, bool flag, double cutoff);
};
