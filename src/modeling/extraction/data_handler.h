#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "modeling/extraction/extraction_summary.h"
#include "modeling/extraction/spatial_filter.h"
#include "modeling/points/particle_proximity.h"
#include "modeling/points/particles.h"

class TWorm;

// The per-borehole reduction T_Gvalue_Extraction_Type comes from core/records.h.

// Turns one numeric downhole track of the project's boreholes (interval,
// time-interval or point data) into a point set: depths are converted into
// output units and into positions along each borehole's path, duplicate
// samples dropped, the value filters applied by the database, the samples
// resampled at regular depths when asked, the spatial filter applied, each
// borehole reduced to one value when asked, and a report of the settings,
// the statistics and the warnings written on request into G_Filter_Report.
//
// One handler serves one extraction: create it, set the public fields,
// Process once, copy Particles.
class TUniversal_Data_Handler {
 public:
  // Takes the project's spatial filter, its duplicate removal and its date
  // window (modeling/extraction/time_filter.h). Raises
  // EOvError "Invalid output Z units (<unit>)" when the project's Z unit has
  // no factor to the output Z unit.
  TUniversal_Data_Handler();
  virtual ~TUniversal_Data_Handler();
  TUniversal_Data_Handler(const TUniversal_Data_Handler&) = delete;
  TUniversal_Data_Handler& operator=(const TUniversal_Data_Handler&) = delete;

  std::int32_t duplicates = 0;
  std::int32_t interpolated_points = 0;
  std::int32_t bogus_points = 0;
  TWarnings_File error_file;
  double conversion_factor = 1;
  double Depth_Offset = 0;
  TParticle_Type Particle_Type = IData_Particles;
  bool consider_time = false;
  bool single_log = false;
  std::string log_name;
  std::int32_t track = 1;
  std::unique_ptr<TSpatial_Filter> Spatial_Filter;
  bool remove_duplicates = false;
  bool Time_Filter = false;
  bool Include_Time = false;
  double Min_Time = 0, Max_Time = 0;
  TG_Filter G_Filter;
  bool Create_Report = false;
  T_Gvalue_Extraction_Type extraction_type = extract_all_g_data;
  TParticles Particles;

  // Extracts one borehole into Particles; aWorm is the caller's path for a
  // single-borehole run, or null.
  virtual bool Process_Borehole(std::int32_t BhId, const TWorm* aWorm) = 0;
  // The run: one borehole (aWorm's, or the one named log_name) with
  // single_log, otherwise every enabled borehole in the list's order.
  bool Process(TParticle_Type User_Particle_Type, const TWorm* aWorm);

 protected:
  // The path to work on (the caller's for a single-borehole run) and the
  // depth offset for the table; null when no path could be made.
  const TWorm* Prepare_Borehole(std::int32_t BhId, const TWorm* aWorm, const std::string& table,
                                std::unique_ptr<TWorm>& own_path);
  double Converted(double depth) const { return depth * conversion_factor - Depth_Offset; }
  void Warn(const std::string& line) {
    if (Create_Report) error_file.Write_Line(line);
  }

 private:
  void Write_Report();
};

// Interval (IData_Particles) and time-interval (TData_Particles) data.
class idata_handler_object : public TUniversal_Data_Handler {
 public:
  bool Process_Borehole(std::int32_t BhId, const TWorm* aWorm) override;

 private:
  std::vector<TParticle> Resample(const TWorm& worm, const std::vector<TParticle>& kept);
};

// Point data (PData_Particles).
class pdata_handler_object : public TUniversal_Data_Handler {
 public:
  bool Process_Borehole(std::int32_t BhId, const TWorm* aWorm) override;

 private:
  void Resample(const TWorm& worm, const std::vector<TParticle>& kept);
  void Spline_Resample(const TWorm& worm, const std::vector<TParticle>& kept);
  void Add_Resampled(const TWorm& worm, const TParticle& source, double depth, double value);

  // Earlier boreholes' points, for duplicate removal across boreholes.
  TParticle_Proximity loaded_points{Particles, 1E-6};
};

// "Label ........ value": the label, a blank, dots up to 44 characters in
// all, a blank and the value.
std::string Handler_Report_Line(const std::string& label, const std::string& value);
