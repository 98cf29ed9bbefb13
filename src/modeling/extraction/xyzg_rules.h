#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TParticles;

// The settings shared by the XYZG extractors of the datasheet and of text
// files: the value rules on G, duplicate removal and decimation, with the
// counters of one run.
struct TXYZG_Rules {
  bool remove_duplicates = false;
  bool filter_g = false;
  bool discard_lows = false;
  double discard_lows_cutoff = 0;
  bool discard_highs = false;
  double discard_highs_cutoff = 0;
  bool replace_lows = false;
  double replace_lows_cutoff = 0;
  double replace_lows_replacement = 0;
  bool replace_highs = false;
  double replace_highs_cutoff = 0;
  double replace_highs_replacement = 0;
  std::int32_t decimation_interval = 1;
  bool show_report = false;

  std::int32_t replaced_points = 0;
  std::int32_t duplicates = 0;
  std::int32_t g_removals = 0;

  void Zero_Counters() { replaced_points = duplicates = g_removals = 0; }
  // The value rules, when filter_g is set: false (counted) when g is to be
  // discarded; otherwise g may be replaced, a low replacement above the high
  // cutoff replaced once more, each replacement counted.
  bool Apply_Value_Rules(double& g);
  // The settings lines of the summary report, Remove Duplicates to
  // Decimation Interval.
  std::vector<std::string> Setting_Lines() const;
  // The Duplicates and G-Filters lines, an empty line and Replaced Points.
  std::vector<std::string> Removal_Lines() const;
};

TXYZG_Rules Make_XYZG_Rules(bool remove_duplicates, bool filter_g, bool discard_lows, double discard_lows_cutoff,
                            bool discard_highs, double discard_highs_cutoff, bool replace_lows,
                            double replace_lows_cutoff, double replace_lows_replacement, bool replace_highs,
                            double replace_highs_cutoff, double replace_highs_replacement,
                            std::int32_t decimation_interval, bool show_report);

// Two points closer than this in three dimensions coincide.
inline constexpr double Duplicate_Distance = 1E-4;

// "Duplicate Point Removed: X = <x>  Y = <y>  Z = <z>", up to 6 decimals.
std::string Duplicate_Point_Warning(double x, double y, double z);
