#pragma once

#include <cstdint>
#include <string>

#include "coords/units.h"
#include "modeling/points/particles.h"

class TSuperGrid;

// Reads the X, Y, Z points of a datasheet into a point set: X and Y from
// columns 2 and 3 (converted to the XY output kind with the sheet's own
// projection settings; the X column must carry units), Z from column 4 (converted to the Z output unit when both are
// lengths) or one elevation for all, each point's ID its data-row number.
// Switched-off and blank rows are passed over, as is a row whose X or Y
// cannot be read or converted; a missing Z reads as 0. Optionally the points are then
// resampled as a 3D polyline (at most 0.4 apart) and smoothed.
class TXYZ_Loader {
 public:
  explicit TXYZ_Loader(TSuperGrid& sheet);

  TParticles Particles;
  bool override_elevations = false;
  double elevation = 0;
  bool resample = false;
  bool Resample_Anchored = false;
  std::int32_t smoothing = 0;
  TOV_Units XY_Output_Units = Units_Undefined;
  TOV_Units Z_Output_Units = Units_Undefined;

  // False, after the message, when the X column has no units and when the
  // user cancels.
  bool Process();
  void Process_Row(std::int32_t row, double x, double y, double z);
  void Finalize();
  void Resample_Points();

 private:
  bool read_xy(std::int32_t row, double& x, double& y) const;
  double read_z(std::int32_t row) const;
  void abort_with(const std::string& message);

  TSuperGrid& m_sheet;
};

// Loads the datasheet file and its points into the set; true when the set
// holds at least the minimum number of points.
bool Load_Datasheet_File_Particles(const std::string& file_name, TParticles& particles, bool override_elevations,
                                   TOV_Units z_output_units, TOV_Units xy_output_units, std::int32_t smoothing,
                                   bool resample_anchored, bool resample, std::int32_t minimum_points,
                                   double elevation);
