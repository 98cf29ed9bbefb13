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

// The intervals last chosen in the dialog (NaN: none): a stored interval
// equal to one of them is the user's choice, which the next dialog offers
// again instead of the range's proposal.
struct TChosen_Intervals {
  double contour = std::nan(""), labeling = std::nan(""), color = std::nan("");
};
TChosen_Intervals chosen;

bool same_interval(double a, double b) { return std::fabs(a - b) <= 1E-9 * std::max(1.0, std::fabs(b)); }

// At most this many levels over the range: a stored interval that would
// give more (a value left from a map of a much smaller range, a slip of a
// digit) is not offered; the proposal is.
constexpr double Most_Offered_Levels = 1000;

// The stored interval as the user's own: typed (or given by a script)
// since the options were last read, or chosen in the dialog before.
bool users_interval(double stored, bool given, double last_chosen) {
  return stored > 0 && std::isfinite(stored) && (given || same_interval(stored, last_chosen));
}

}  // namespace

void Set_Contour_Interval_Dialog(TContourIntervalDialog dialog) { installed_dialog = dialog; }

void Forget_Chosen_Contour_Intervals() { chosen = TChosen_Intervals{}; }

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

  const double proposed_contour = contour_interval, proposed_labeling = labeling_interval,
               proposed_color = color_interval;
  bool contour_shown = false, labeling_shown = false, color_shown = false;
  if ((contours && contour_confirmation) || (bands && confirm_bands)) {
    TContourIntervalValues values;
    values.z_min = z_min;
    values.z_max = z_max;
    values.show_contour = contours && contour_confirmation;
    values.show_labeling = values.show_contour && labels;
    values.show_color = bands && confirm_bands && (scheme == 0 || scheme == 1);
    // The dialog starts from the intervals the user typed in the options or
    // chose in it before, so that a choice is not proposed away at every
    // map; the range's own proposal is shown beside them.
    const auto start = [&](bool shown, double stored, bool given, double last_chosen, double& value) {
      if (shown && users_interval(stored, given, last_chosen) &&
          std::fabs(z_max - z_min) / stored <= Most_Offered_Levels)
        value = stored;
    };
    start(values.show_contour, options.lines.contour_interval, options.lines.contour_interval_given,
          chosen.contour, contour_interval);
    start(values.show_labeling, options.lines.labeling_interval, options.lines.labeling_interval_given,
          chosen.labeling, labeling_interval);
    start(values.show_color, options.fill.contour_interval, options.fill.contour_interval_given, chosen.color,
          color_interval);
    values.contour_interval = Real_To_Text(6, contour_interval);
    values.labeling_interval = Real_To_Text(6, labeling_interval);
    values.color_interval = Real_To_Text(6, color_interval);
    std::string proposal;
    const auto propose = [&](bool shown, const char* what, double value) {
      if (!shown) return;
      proposal += (proposal.empty() ? "" : ", ") + std::string(what) + " " + Real_To_Text(6, value);
    };
    propose(values.show_contour, "contour", proposed_contour);
    propose(values.show_labeling, "labeling", proposed_labeling);
    propose(values.show_color, "color", proposed_color);
    values.proposal = "Proposed for this range: " + proposal + ".";
    if (installed_dialog) {
      contour_shown = values.show_contour;
      labeling_shown = values.show_labeling;
      color_shown = values.show_color;
      const bool ok = installed_dialog(values);
      contour_interval = read_back(values.contour_interval);
      labeling_interval = read_back(values.labeling_interval);
      color_interval = read_back(values.color_interval);
      if (!ok) return false;
    } else {
      contour_interval = proposed_contour;
      labeling_interval = proposed_labeling;
      color_interval = proposed_color;
    }
  }
  // An interval the user gave (typed in the options, named by a script's
  // DEFINE line, or chosen in the dialog before) that the range's own
  // replaces, with nobody to see it in the dialog, is said, so that a map
  // is not drawn at other intervals than were asked for without a word: a
  // warning in a script run; in the window a note once the map is drawn,
  // with the reason (the form then shows the intervals used).
  {
    const bool batch = Zardoz_Get_Batch_Mode();
    std::string said;
    const auto replaced = [&](const char* what, double given, bool named, double last_chosen, double used) {
      if (!users_interval(given, named, last_chosen) || same_interval(given, used)) return;
      said += std::string(said.empty() ? "" : "\r\n") + "The " + what + " " + Real_To_Text(6, given) +
              " is replaced by " + Real_To_Text(6, used) + ", the interval proposed for the range " +
              Real_To_Text(6, z_min) + " to " + Real_To_Text(6, z_max) + ".";
    };
    if (contours && regular && !contour_shown) {
      replaced("contour interval (CONTOURS CONTOUR_INTERVAL)", options.lines.contour_interval,
               options.lines.contour_interval_given, chosen.contour, contour_interval);
      if (labels)
        replaced("labeling interval (CONTOURS LABELING_INTERVAL)", options.lines.labeling_interval,
                 options.lines.labeling_interval_given, chosen.labeling, labeling_interval);
    }
    if (bands && scheme != 2 && !color_shown)
      replaced("color interval (COLORFILL CONTOUR_INTERVAL)", options.fill.contour_interval,
               options.fill.contour_interval_given, chosen.color, color_interval);
    if (!said.empty()) {
      if (batch)
        Report_Run_Warning(said);
      else
        Report_Run_Note(said +
                        "\r\nRegular contour and color intervals follow the range of each map unless their "
                        "Confirm Intervals option is ticked, which lets you choose them before the map is drawn.");
    }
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
  // What the user chose in the dialog, other than the proposal, is offered
  // again next time; a proposal taken as it came is proposed anew.
  const auto choose = [](bool shown, double value, double proposed, double& record) {
    if (shown) record = same_interval(value, proposed) ? std::nan("") : value;
  };
  choose(contour_shown, contour_interval, proposed_contour, chosen.contour);
  choose(labeling_shown, labeling_interval, proposed_labeling, chosen.labeling);
  choose(color_shown, color_interval, proposed_color, chosen.color);
  return true;
}
