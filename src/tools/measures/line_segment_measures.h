#pragma once

#include <cstdint>

#include "coords/units.h"
#include "datasheet/data_gator.h"

// Each datasheet row as a segment from point 1 to point 2: its bearing,
// length and midpoint (and in 3D its inclination, horizontal and vertical
// lengths) written into columns of the same row. Points are read in the
// project's output units; longitude/latitude projects are refused, since
// degrees are no lengths.

// Command 399, as its command reads section LINESTAT.
struct TLineStatOptions {
  std::int32_t X1_Column = 2, Y1_Column = 3, X2_Column = 4, Y2_Column = 5;
  TOV_Units Output_XY_Units = Units_Undefined;
  bool Compute_Bearings = true;
  // Bearings folded into 0 to 180.
  bool Bi_Directional = false;
  std::int32_t Bearing_Column = 6;
  std::int32_t Bearing_Decimals = 1;
  bool Compute_Lengths = true;
  std::int32_t Length_Column = 7;
  std::int32_t Length_Decimals = 2;
  // The unit the lengths are written in (and the column carries); a length
  // is measured in the linear unit of the output XY units and converted.
  TOV_Units Length_Units = Units_Undefined;
  bool Compute_Midpoints = true;
  std::int32_t Midpoint_X_Column = 8, Midpoint_Y_Column = 9;
};

class TGU_LineStat : public TDataGator {
 public:
  TGU_LineStat(TSuperGrid& datasheet, const TLineStatOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TLineStatOptions m_options;
  TGatorXY P1, P2;
  // The unit lengths are measured in, and the one they are written in.
  TOV_Units m_measured_unit = Units_Undefined, m_length_unit = Units_Undefined;
};

// Command 400, as its command reads section LINESTAT3D.
struct TLineStat3DOptions {
  std::int32_t X1_Column = 2, Y1_Column = 3, Z1_Column = 4, X2_Column = 5, Y2_Column = 6, Z2_Column = 7;
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
  std::int32_t Bearing_Column = 8, Bidirectional_Column = 9, Inclination_Column = 10;
  std::int32_t Length_Column = 11, HLength_Column = 12, VLength_Column = 13;
  std::int32_t Midpoint_X_Column = 14, Midpoint_Y_Column = 15, Midpoint_Z_Column = 16;
};

class TGU_LineStat_3D : public TDataGator {
 public:
  TGU_LineStat_3D(TSuperGrid& datasheet, const TLineStat3DOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TLineStat3DOptions m_options;
  TGatorXY P1, P2;
  TGatorReal Z1, Z2;
};

// True for the longitude/latitude kinds, whose coordinates are no lengths.
bool Is_Lon_Lat_Unit(TOV_Units units);
