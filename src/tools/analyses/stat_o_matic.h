#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum TAverageMethod : std::int32_t { amMean = 0, amMedian = 1, amMode = 2, amConstant = 3, amDbField = 4 };
enum TIncludeLogs : std::int32_t { ilOne = 0, ilEnabled = 1, ilAll = 2 };

// A point-log (P-data) track rewritten as standardized values: each
// borehole's samples are split into an unsaturated and a saturated group (by
// an interval track whose positive intervals mark saturation), each group
// gets a mid line (mean, lower median, mode, a constant or a Location field)
// and its population standard deviation, and every sample becomes (value -
// mid line) / standard deviation in the output track. The mid lines can be
// stored into Location fields. Index 0 of the group accessors is the
// unsaturated group, 1 the saturated one.
class TStatOMatic {
 public:
  TStatOMatic();

  void SetAverageMethod(int group, TAverageMethod method) { groups_[group].method = method; }
  // Also makes the method amConstant.
  void SetAverage(int group, double value);
  // Also makes the method amDbField.
  void SetDbInField(int group, const std::string& field);
  // An empty name is ignored; otherwise the group's mid line is saved.
  void SetDbOutField(int group, const std::string& field);
  void SetStdDev(int group, double value) { groups_[group].std_dev = value; }
  double Average(int group) const { return groups_[group].constant; }
  TAverageMethod AverageMethod(int group) const { return groups_[group].method; }
  const std::string& DbInField(int group) const { return groups_[group].in_field; }
  const std::string& DbOutField(int group) const { return groups_[group].out_field; }
  double StdDev(int group) const { return groups_[group].std_dev; }
  // The mid line computed for the last borehole (the null value when the
  // group had no sample).
  double MidLine(int group) const { return groups_[group].mid_line; }

  void SetFilter(bool state, double low_value, double high_value);
  std::int32_t fPDataTrack = -1;
  std::int32_t fIDataTrack = -1;
  std::int32_t fOutputTrack = -1;

  // Runs over the boreholes: ilOne the named current borehole, ilEnabled
  // every enabled one, ilAll every one, by name. Raises EOvError without an
  // input or output track, for a borehole that is not there, a Location
  // field that does not exist or a field method without a field. A cancel
  // ends the run; the borehole being read keeps its output track.
  void Process(TIncludeLogs include_logs, const std::string& current_borehole);

  // The lower median, mode and population standard deviation the groups use
  // (exposed for their own sake: each is a one-line rule easy to get wrong).
  static double Lower_Median(std::vector<double> values);
  static double Mode_Of(const std::vector<double>& values);

 private:
  struct TGroup {
    double constant = 0;
    TAverageMethod method = amMean;
    std::string in_field, out_field;
    bool save_mid_line = false;
    double std_dev = 0;
    double mid_line = 0;
  };
  std::array<TGroup, 2> groups_;
  bool fFiltered = false;
  double fLowFilter = 0, fHighFilter = 0;
  bool process_borehole(int bhid, const std::string& name, const std::array<double, 2>& field_mid_lines);
};

// Creates the engine from the command's options (choices 1-based as the menu
// stores them), runs it and frees it.
struct TStat_O_Matic_Options {
  std::int32_t include_logs = 2;  // 1 one, 2 enabled, 3 all
  std::int32_t input_track = -1, output_track = -1;
  bool use_outliers = false;
  double low_outlier = 0, high_outlier = 0;
  bool use_saturation = false;
  std::int32_t saturation_track = -1;
  struct TGroupOptions {
    std::int32_t mid_line_choice = 1;  // 1 to 5
    double constant = 0;
    std::string in_field;
    bool save_mid_line = false;
    std::string out_field;
  };
  std::array<TGroupOptions, 2> group;
};
void Run_Stat_O_Matic(const TStat_O_Matic_Options& options, const std::string& current_borehole);
