#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/data_track_type.h"

class TDbQuery;
namespace platform {
class TAtomicFile;
}

// The base of the engines that rewrite downhole data from other downhole
// data, borehole by borehole: each borehole's output rows are replaced in
// one transaction, so that a failure leaves that borehole as it was, and
// at the end the coordinates of the rewritten rows are recomputed.
class TLog_object {
 public:
  TLog_object();
  virtual ~TLog_object();
  TLog_object(const TLog_object&) = delete;
  TLog_object& operator=(const TLog_object&) = delete;

  bool all_boreholes = true;
  std::vector<std::int32_t> BhIds;
  std::string LocFields = "[BhId], [Name], [NeedXYZCalc] ";
  // The current borehole row while processing.
  TDbQuery* qLocations = nullptr;

  // Init, then every borehole (each in its own transaction), then Finish.
  // False when Init refused or the run was cancelled.
  bool Process();

  // Whether a type id is in the type table ("IntervalType", "PointType").
  static bool type_exists(const std::string& table, std::int32_t track);

 protected:
  virtual void reset_xyz_recalc_flag();
  virtual bool Init() { return true; }
  virtual void Finish() {}
  virtual void Process_log(std::int32_t BhId) = 0;

  void clear_idata_track(std::int32_t track);
  void clear_pdata_track(std::int32_t track);
  // Depths in output units, measured as the input table measures them;
  // stored back in the database's units and in the written table's way.
  void add_pdata_record(std::int32_t track, double value, double depth);
  void add_idata_record(std::int32_t track, double value, double bottom, double top);
  // Recomputes the coordinates of the track's rows of the rewritten boreholes.
  void recalculate(TDataTrackType kind, std::int32_t track);

  std::int32_t current_bhid = 0;
  // Output depth = database depth x depth_factor, for the current borehole.
  double depth_factor = 1;
  // The table whose rows the engine reads ("Point", "Interval"; empty: none
  // of those). Each table may measure its depths from the ground or from
  // the collar: rows written to a table that measures them otherwise are
  // moved by the current borehole's stickup (output units), so that they
  // stay at the place of the rows they were computed from.
  std::string input_table;
  double stickup = 0;

  struct TDepth_Value {
    double depth, value;
  };
  struct TInterval_Value {
    double top, bottom, value;
  };
  // The non-empty values of a track of the current borehole, depths in
  // output units, in depth order.
  std::vector<TDepth_Value> read_pdata(std::int32_t track) const;
  std::vector<TInterval_Value> read_idata(std::int32_t track) const;

 private:
  // Whether each table measures its depths from the collar, read once a run.
  bool point_from_collar = false, interval_from_collar = false, input_from_collar = false;
  // What a depth of the input table becomes in a table measured from the
  // collar or not.
  double shift_to(bool from_collar) const;
};

// Engines with an input and an output track of one kind, checked at Init.
class TIdata_log_object : public TLog_object {
 public:
  std::int32_t input_track = 0, output_track = 0;

 protected:
  bool Init() override;
  void Finish() override;
};

class TPdata_log_object : public TLog_object {
 public:
  std::int32_t input_track = 0, output_track = 0;

 protected:
  bool Init() override;
  void Finish() override;
};

class idata_resampler_object : public TIdata_log_object {
 public:
  double Sample_Interval = 1;
  bool Use_Min_G_To_Break_Ties = false;

 protected:
  void Process_log(std::int32_t BhId) override;
};

class pdata_resampler_object : public TPdata_log_object {
 public:
  double sample_interval = 1;
  bool high_pass_filter = false;
  double high_pass_threshold = 0;
  bool high_pass_replace = false;
  double high_pass_replacement = 0;
  bool low_pass_filter = false;
  double low_pass_threshold = 0;
  bool low_pass_replace = false;
  double low_pass_replacement = 0;

 protected:
  void Process_log(std::int32_t BhId) override;
};

class pdata_logarithm_object : public TPdata_log_object {
 public:
  // 1 ln v, 2 ln(1 + v), 3 log10 v, 4 log2 v.
  std::int32_t computation = 1;

  // The value written for v: 0 outside the computation's domain.
  static double Value_Of(std::int32_t computation, double v);

 protected:
  void Process_log(std::int32_t BhId) override;
};

class pdata_add_random_object : public TPdata_log_object {
 public:
  double min = 0, max = 0;
  bool positive_only = false;

 protected:
  void Process_log(std::int32_t BhId) override;
};

class gamma_to_grade_object : public TLog_object {
 public:
  std::int32_t gamma_track = 0;
  bool output_as_idata = false;
  std::int32_t idata_grade_track = 0, pdata_grade_track = 0;
  double interval_thickness = 1;
  bool universal_constants = false;
  double dead_time = 0;
  std::int32_t dead_time_units = 1;
  double k_factor = 1, water_factor = 1, casing_factor = 1;

  // The grade of one count rate, dead time in seconds.
  static double Grade(double v, double dead_time, double k, double water, double casing, double thickness);

 protected:
  bool Init() override;
  void Finish() override;
  void Process_log(std::int32_t BhId) override;
};

// One composited zone of a grade track.
struct TGT_Zone {
  double top = 0, bottom = 0, thickness = 0, sum_grades = 0, sum_gt = 0, average_grade = 0, average_gt = 0,
         maximum_grade = 0, minimum_grade = 0, maximum_grade_top = 0, maximum_grade_bottom = 0;
};

// A sample of the grade track: top and bottom depth (output units), grade.
struct TGT_Sample {
  double top, bottom, grade;
};

// The zones of one borehole's samples (depth order): ore (grade at least
// the minimum) opens a zone, waste inside it, and any stretch between its
// samples that no sample covers, adds to the zone's waste thickness and
// closes it at its last ore sample once the total exceeds the maximum;
// waste samples above the zone's bottom count in its averages.
std::vector<TGT_Zone> GT_Zones(const std::vector<TGT_Sample>& samples, double minimum_grade,
                               double maximum_waste_thickness);

// Grade-thickness compositing of an I-data or P-data grade track into
// zones, written to a CSV report, to I-data tracks and to an XYZ file.
class gt_compositing_object : public TLog_object {
 public:
  bool based_on_idata = true;
  std::int32_t InTrack = 0;
  double sample_spacing = 1;
  bool pdata_represents_top = false;
  bool output_to_csv = false;
  std::string csv_file_name, csv_report_title;
  bool output_to_idata = false;
  bool Save_Thickness = false, Save_Sum_GT = false, Save_Average_Grade = false, Save_Maximum_Grade = false,
       Save_Minimum_Grade = false, Save_Max_Grade_D1 = false;
  std::int32_t Thickness_Track = 0, Sum_GT_Track = 0, Average_Grade_Track = 0, Maximum_Grade_Track = 0,
               Minimum_Grade_Track = 0, Max_Grade_D1_Track = 0;
  double Minimum_Grade = 0, Maximum_Waste_Thickness = 0;
  bool output_to_xyz_file = false;
  std::string xyz_file_name;
  std::int32_t z_decimals = 2;
  bool Depth_Filtering = false;
  double Minimum_Depth = 0, Maximum_Depth = 0;
  bool Elevation_Filtering = false;
  double Minimum_Elevation = 0, Maximum_Elevation = 0;

  gt_compositing_object();
  ~gt_compositing_object() override;

 protected:
  bool Init() override;
  void Finish() override;
  void Process_log(std::int32_t BhId) override;

 private:
  // The files are created at Init, so that a report that cannot be written
  // stops the run before any borehole's tracks are replaced; their text is
  // kept here and written whole at the end, so that a failed run leaves no
  // half-written report.
  std::unique_ptr<platform::TAtomicFile> csv_file, xyz_file;
  std::string csv_text, xyz_text;
  std::vector<std::int32_t> ids;
};

// Rock-colour intervals from the borehole images: one per image row (high
// resolution) or one per sampling interval, each the rounded average of
// the red, green and blue of the pixels it covers.
class bitmaps_to_colors_object : public TLog_object {
 public:
  bool high_resolution = false;
  double sampling_interval = 1;

 protected:
  void Finish() override;
  void Process_log(std::int32_t BhId) override;
};

// Rock colours from their colour words (a colour name or number), or the
// replacement colour (-1: none) where the word is not a colour.
class comments_to_color_object : public TLog_object {
 public:
  std::int32_t replacement_color = -1;

 protected:
  void Process_log(std::int32_t BhId) override;
};
