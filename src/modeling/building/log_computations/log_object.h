#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/data_track_type.h"

class TDbQuery;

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
  // Depths in output units; stored back in the database's units.
  void add_pdata_record(std::int32_t track, double value, double depth);
  void add_idata_record(std::int32_t track, double value, double bottom, double top);
  // Recomputes the coordinates of the track's rows of the rewritten boreholes.
  void recalculate(TDataTrackType kind, std::int32_t track);

  std::int32_t current_bhid = 0;
  // Output depth = database depth x depth_factor, for the current borehole.
  double depth_factor = 1;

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

// The entry procedures of the commands, each reading its option section.
bool Run_Idata_Resampler();
bool Run_Pdata_Resampler();
bool Run_Pdata_Logarithm();
bool Run_Pdata_Add_Random();
bool Run_Gamma_To_Grade();
