#include "maps/contour_confirmation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"

namespace {

TContourIntervalDialog installed_dialog = nullptr;
[[maybe_unused]] const bool contour_interval_dialog_slot =
    Register_Window_Slot("Contour_Interval_Dialog", [] { return installed_dialog != nullptr; });

double read_back(const std::string& text) { return Text_To_Real_Def(text, Failed_Conversion_Value); }

}  // namespace

void Set_Contour_Interval_Dialog(TContourIntervalDialog dialog) { installed_dialog = dialog; }

bool Confirm_Contour_Settings(bool active, double z_min, double z_max, TContour_Options& options) {
  if (!active) return true;
  // The dialog must not open behind the progress window.
  Zardoz_Close();
  const bool contours = options.lines.include_contours;
  const bool confirm_contours = options.lines.confirm;
  const bool labels = options.lines.include_labels;
  const bool regular = options.lines.contouring_style == 1;
  const bool bands = options.fill.include_colorfill;
  const bool confirm_bands = options.fill.confirm_interval;
  const int scheme = options.fill.color_scheme;
  const int cycles = options.fill.cycles;
  const bool contour_confirmation = confirm_contours && contours && regular;

  // No colour cycles at all would leave nothing to divide the range by.
  const int parts = bands ? 20 * std::max(cycles, 1) : 20;
  double contour_interval = 0, labeling_interval = 0;
  Nice_Contour_Interval(parts, contour_interval, labeling_interval, z_min, z_max);
  double color_interval = bands && scheme == 2 ? 1 : contour_interval;

  bool confirmed = false;
  if ((contours && contour_confirmation) || (bands && confirm_bands)) {
    TContourIntervalValues values;
    values.z_min = z_min;
    values.z_max = z_max;
    values.show_contour = contours && contour_confirmation;
    values.show_labeling = values.show_contour && labels;
    values.show_color = bands && confirm_bands && (scheme == 0 || scheme == 1);
    values.contour_interval = Real_To_Text(6, contour_interval);
    values.labeling_interval = Real_To_Text(6, labeling_interval);
    values.color_interval = Real_To_Text(6, color_interval);
    if (installed_dialog) {
      confirmed = true;
      const bool ok = installed_dialog(values);
      contour_interval = read_back(values.contour_interval);
      labeling_interval = read_back(values.labeling_interval);
      color_interval = read_back(values.color_interval);
      if (!ok) return false;
    }
  }
  // An interval the options gave that the range's own replaces, with nobody
  // to see it in the dialog, is said, so that a script's map is not drawn at
  // other intervals than it asked for without a word: a warning in a script
  // run, a line of the progress log in the window (where a box for every map
  // would stand in the way).
  if (!confirmed) {
    const auto replaced = [&](const char* what, double given, double used) {
      if (!(given > 0) || std::fabs(given - used) <= 1E-9 * std::max(1.0, std::fabs(used))) return;
      const std::string text = std::string("The ") + what + " " + Real_To_Text(6, given) + " is replaced by " +
                               Real_To_Text(6, used) + ", the interval proposed for the range " +
                               Real_To_Text(6, z_min) + " to " + Real_To_Text(6, z_max) + ".";
      if (Zardoz_Get_Batch_Mode())
        Report_Run_Warning(text);
      else
        Zardoz_Show_Line(text);
    };
    if (contours && regular && options.lines.contour_interval_given)
      replaced("contour interval (CONTOURS CONTOUR_INTERVAL)", options.lines.contour_interval, contour_interval);
  }
  TContour_Intervals settled;
  if (bands) {
    options.fill.contour_interval = color_interval;
    settled.color_set = true;
    settled.color_interval = color_interval;
  }
  if (contours && regular) {
    options.lines.labeling_interval = labeling_interval;
    options.lines.contour_interval = contour_interval;
    settled.lines_set = true;
    settled.contour_interval = contour_interval;
    settled.labeling_interval = labeling_interval;
  }
  if ((settled.color_set || settled.lines_set) && options.keep_confirmed) options.keep_confirmed(settled);
  return true;
}
