#pragma once

#include <string>

#include "maps/contour_options.h"

// What the "Contour Intervals" dialog shows and edits: the Z range, which
// of the three intervals to offer, and their texts (read back after the
// dialog closes).
struct TContourIntervalValues {
  double z_min = 0;
  double z_max = 0;
  bool show_contour = false;
  bool show_labeling = false;
  bool show_color = false;
  std::string contour_interval;
  std::string labeling_interval;
  std::string color_interval;
  // The intervals the range itself proposes, said beside the edits, which
  // may start from the user's own.
  std::string proposal;
};

// The dialog belongs to the windows, which install it; true when closed
// with OK. Without one (a script run, a headless tool) the proposed
// intervals are taken as they are.
using TContourIntervalDialog = bool (*)(TContourIntervalValues& values);
void Set_Contour_Interval_Dialog(TContourIntervalDialog dialog);

// Called before contour lines or colour bands are drawn for a Z range:
// proposes tidy contour, labelling and colour intervals for the range, lets
// the user confirm or edit them when the options' confirm switches ask for
// it, and sets them in the options that the contour builders then take
// (and hands them to options.keep_confirmed). True at once when not
// active; false only when the user cancels (the options are then left
// alone).
bool Confirm_Contour_Settings(bool active, double z_min, double z_max, TContour_Options& options);

// The dialog offers again the intervals last chosen in it (other than the
// proposal) while they are the stored ones; this forgets them, as for a
// start with other settings.
void Forget_Chosen_Contour_Intervals();
