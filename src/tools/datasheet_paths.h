#pragma once

#include <cstdint>
#include <memory>

#include "database/worm.h"
#include "modeling/points/particles.h"
#include "datasheet/data_gator.h"

// Two row tools that turn a loaded datasheet into data for other engines: a
// downhole survey (measured depth, azimuth, inclination) into a borehole
// path, and a log (measured depth, value) into a trace. The caller makes
// them on its own sheet with its own command number, sets the columns and
// parameters, runs Process and reads the result.

class TOvDat2Worm : public TDataGator {
 public:
  TOvDat2Worm(TOvCommandType command, TSuperGrid& datasheet);

  std::int32_t Depth_Column = 2, Azimuth_Column = 3, Inclination_Column = 4;
  TOV_Units XY_Output_Units = Units_Undefined;
  TOV_Units Z_Output_Units = Units_Undefined;  // the depths are converted to it
  double Initial_X = 0, Initial_Y = 0, Initial_Z = 0;
  double Total_Depth = 0;
  // The station spacing of the path (the project's vertical resolution).
  double Increment = 1;
  // How the sheet gives inclinations: 0 as the path does (-90 down), 1 as
  // 0 down (90 is subtracted), 2 as 90 down (180 is subtracted).
  std::int32_t Dip_Convention = 0;
  // The path built; null until Process has run.
  std::unique_ptr<TWorm> Wormey;

  // False when the depth column has no units, the user cancelled, or the
  // path cannot be built (after saying why).
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

 private:
  TGatorReal Depth, Azimuth, Inclination;
  bool m_built = false;
};

class TOvDat2Trace : public TDataGator {
 public:
  TOvDat2Trace(TOvCommandType command, TSuperGrid& datasheet);

  std::int32_t Depth_Column = 2, Trace_Column = 3;
  TOV_Units Z_Output_Units = Units_Undefined;
  // The trace: measured depth in D1, the value in G, in sheet order.
  TParticles Particles;

  // False when the depth column has no units, the user cancelled, or fewer
  // than two samples read (the point set's message).
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

 private:
  TGatorReal Depth, Trace;
  bool m_enough = false;
};
