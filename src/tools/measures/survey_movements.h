#pragma once

#include <cstdint>
#include <vector>

#include "coords/units.h"
#include "datasheet/data_gator.h"

// Positions and displacements from survey measurements in the datasheet:
// unknown points located by sightings taken from them towards known points,
// and points measured at two dates turned into the direction, inclination,
// distance and speed of their movement.

// Command 743, as its command reads section TRISURV. Every column may be
// empty in a row: a row lists a point when its point number reads, and a
// sighting when its start, stop, azimuth and inclination read.
struct TTriSurvOptions {
  std::int32_t Point_Column = 2, X_Column = 3, Y_Column = 4, Z_Column = 5;
  std::int32_t Start_Column = 6, Stop_Column = 7, Azimuth_Column = 8, Inclination_Column = 9;
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
};

class TGU_Triangulation : public TDataGator {
 public:
  TGU_Triangulation(TOvCommandType command, TSuperGrid& datasheet, const TTriSurvOptions& options);
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  // The points given a position by the last run.
  std::int32_t Located = 0;

 private:
  struct CP_Type {
    std::int32_t Row_Number = 0, Point_Number = 0;
    bool Defined = false;
    double x = 0, y = 0, z = 0;
  };
  struct Sighting_Type {
    std::int32_t Start = 0, Stop = 0;
    double Azimuth = 0, Inclination = 0;
  };
  TTriSurvOptions m_options;
  TGatorInteger Point, Start, Stop;
  TGatorXY XY;
  TGatorReal Z, Azimuth, Inclination;
  std::vector<CP_Type> CPs;
  std::vector<Sighting_Type> Sightings;
};

// Command 456, as its command reads section MOVEMENT.
struct TMovementOptions {
  std::int32_t X1_Column = 2, Y1_Column = 3, Z1_Column = 4, Date_1_Column = 5;
  std::int32_t X2_Column = 6, Y2_Column = 7, Z2_Column = 8, Date_2_Column = 9;
  std::int32_t Direction_Column = 10, Inclination_Column = 11, Distance_Column = 12, Velocity_Column = 13;
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
};

class TGU_MovementAnalysis : public TDataGator {
 public:
  TGU_MovementAnalysis(TOvCommandType command, TSuperGrid& datasheet, const TMovementOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TMovementOptions m_options;
  TGatorXY P1, P2;
  TGatorReal Z1, Z2;
  TGatorString Date1, Date2;
};
