/*
 * Applies the limits on G to one value at a time, counts what it removes or replaces, and writes
 * the settings and counts as report lines. An extractor zeroes the counters, calls
 * Apply_Value_Rules for each point and asks for the lines at the end, when the counts are
 * complete.
 */
#include "modeling/extraction/xyzg_rules.h"

#include "modeling/extraction/extraction_summary.h"
#include "modeling/points/particles.h"

bool TXYZG_Rules::Apply_Value_Rules(double& g) {
  if (!filter_g) return true;
  // The discard tests see G as it was read, before any replacement, and are strict: with a low
  // cutoff of 5, a G of 5 stays and 4.9 goes.
  if ((discard_lows && g < discard_lows_cutoff) || (discard_highs && g > discard_highs_cutoff)) {
    ++g_removals;
    return false;
  }
  if (replace_lows && g < replace_lows_cutoff) {
    g = replace_lows_replacement;
    ++replaced_points;
  }
  // This tests the value left by the low rule, so one point can count twice. With lows under 1
  // replaced by 50 and highs over 10 replaced by 10, a G of 0.5 becomes 50, then 10, and
  // replaced_points rises by 2.
  if (replace_highs && g > replace_highs_cutoff) {
    g = replace_highs_replacement;
    ++replaced_points;
  }
  return true;
}

std::vector<std::string> TXYZG_Rules::Setting_Lines() const {
  namespace l = summary_label;
  // Cutoffs and replacements are listed even when their switch is off, so the number of lines is
  // the same for every run.
  return {std::string(l::Remove_Duplicates) + Summary_Switch(remove_duplicates),
          std::string(l::Filter_G) + Summary_Switch(filter_g),
          std::string(l::Discard_Lows) + Summary_Switch(discard_lows),
          std::string(l::Low_Cutoff) + Summary_Number(discard_lows_cutoff),
          std::string(l::Discard_Highs) + Summary_Switch(discard_highs),
          std::string(l::High_Cutoff) + Summary_Number(discard_highs_cutoff),
          std::string(l::Replace_Lows) + Summary_Switch(replace_lows),
          std::string(l::Low_Value_Cutoff) + Summary_Number(replace_lows_cutoff),
          std::string(l::Low_Replacement) + Summary_Number(replace_lows_replacement),
          std::string(l::Replace_Highs) + Summary_Switch(replace_highs),
          std::string(l::High_Value_Cutoff) + Summary_Number(replace_highs_cutoff),
          std::string(l::High_Replacement) + Summary_Number(replace_highs_replacement),
          std::string(l::Decimation) + std::to_string(decimation_interval)};
}

std::vector<std::string> TXYZG_Rules::Removal_Lines() const {
  namespace l = summary_label;
  // g_removals is counted by Apply_Value_Rules, while duplicates is raised by the extractor that
  // finds them.
  return {std::string(l::Duplicates_Removed) + std::to_string(duplicates),
          std::string(l::G_Filters_Removals) + std::to_string(g_removals), "",
          std::string(l::Replaced_Points) + std::to_string(replaced_points)};
}

std::string Duplicate_Point_Warning(double x, double y, double z) {
  return "Duplicate Point Removed: X = " + Summary_Number(x) + " " + " Y = " + Summary_Number(y) + " " +
         " Z = " + Summary_Number(z);
}

TXYZG_Rules Make_XYZG_Rules(bool remove_duplicates, bool filter_g, bool discard_lows, double discard_lows_cutoff,
                            bool discard_highs, double discard_highs_cutoff, bool replace_lows,
                            double replace_lows_cutoff, double replace_lows_replacement, bool replace_highs,
                            double replace_highs_cutoff, double replace_highs_replacement,
                            std::int32_t decimation_interval, bool show_report) {
  // The counters are not among the parameters and keep their initial zeros. As bool and number
  // arguments convert into each other silently, a call with swapped arguments still compiles.
  TXYZG_Rules r;
  r.remove_duplicates = remove_duplicates;
  r.filter_g = filter_g;
  r.discard_lows = discard_lows;
  r.discard_lows_cutoff = discard_lows_cutoff;
  r.discard_highs = discard_highs;
  r.discard_highs_cutoff = discard_highs_cutoff;
  r.replace_lows = replace_lows;
  r.replace_lows_cutoff = replace_lows_cutoff;
  r.replace_lows_replacement = replace_lows_replacement;
  r.replace_highs = replace_highs;
  r.replace_highs_cutoff = replace_highs_cutoff;
  r.replace_highs_replacement = replace_highs_replacement;
  r.decimation_interval = decimation_interval;
  r.show_report = show_report;
  return r;
}
