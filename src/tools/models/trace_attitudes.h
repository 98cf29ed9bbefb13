#pragma once

#include <cstdint>

#include "coords/units.h"
#include "datasheet/data_gator.h"

// Command 511, as its command reads the options.
struct TTraceAttitudeOptions {
  // The column naming each row's trace: a datasheet file of XYZ points.
  std::int32_t File_Column = 0;
  // Where the disk (centre and radius) and the two attitudes are written.
  std::int32_t X_Column = 0, Y_Column = 0, Z_Column = 0, Radius_Column = 0;
  std::int32_t Dir1_Column = 0, Dip1_Column = 0, Dir2_Column = 0, Dip2_Column = 0;
  // Directions as dip directions, else as strikes (right-hand rule).
  bool Dip_Direction = true;
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
};

// The attitude of a surface traced by a line of points: each row names a
// file of the trace's points; the row gets the disk that stands for the
// surface (the points' mean and half the distance between the trace's
// ends) and two attitudes: the plane through the trace's first, last and
// middle points, and the plane of a first-order trend surface through all
// of them, taken across the trace's width.
class TGU_PolyPro : public TDataGator {
 public:
  TGU_PolyPro(TSuperGrid& datasheet, const TTraceAttitudeOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TTraceAttitudeOptions m_options;
  TGatorFile File_Name;
  int xy_decimals = 2, z_decimals = 2;
};
