/*
 * Two datasheet tools that collect rows into a path: one builds a TWorm from depth, azimuth and
 * inclination, the other gathers depth and trace values as particles. Each Process declares its
 * columns, prepares its container, runs the base pass and then calls Finalize, whose outcome it
 * returns.
 */
#include "tools/datasheet_paths.h"

#include <exception>

#include "core/zardoz.h"

TOvDat2Worm::TOvDat2Worm(TOvCommandType command, TSuperGrid& datasheet) : TDataGator(command, false, datasheet) {}

bool TOvDat2Worm::Process() {
  m_built = false;
  if (!DefCol(Depth, Depth_Column, Z_Output_Units, true, true)) return false;
  if (!DefCol(Azimuth, Azimuth_Column, Units_Undefined, false, true)) return false;
  if (!DefCol(Inclination, Inclination_Column, Units_Undefined, false, true)) return false;
  // Must exist before the base pass, since Process_Row adds survey points to it.
  Wormey = std::make_unique<TWorm>(Increment, Total_Depth);
  Wormey->SetOrigin(TWormRec{Initial_X, Initial_Y, Initial_Z, 0, 0, -90});
  // A cancelled pass has already gone through Abort, so Finalize is skipped.
  if (!TDataGator::Process()) return false;
  Finalize();
  return m_built;
}

void TOvDat2Worm::Process_Row() {
  double inclination = Inclination.Value;
  // Convention 1 turns 30 into -60, convention 2 turns 90 into -90; other conventions pass the
  // value unchanged.
  if (Dip_Convention == 1)
    inclination -= 90;
  else if (Dip_Convention == 2)
    inclination -= 180;
  Wormey->Add_Survey_Point(Depth.Value, Azimuth.Value, inclination);
}

void TOvDat2Worm::Finalize() {
  try {
    Wormey->BuildWorm();
    TWormRec collar;
    // The collar record is not used afterwards; m_built becomes true only if this lookup and
    // BuildWorm both return without throwing.
    Wormey->Depth_To_XYZ(0, collar);
    m_built = true;
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
  }
  TDataGator::Finalize();
}

TOvDat2Trace::TOvDat2Trace(TOvCommandType command, TSuperGrid& datasheet) : TDataGator(command, false, datasheet) {}

bool TOvDat2Trace::Process() {
  m_enough = false;
  if (!DefCol(Depth, Depth_Column, Z_Output_Units, true, true)) return false;
  if (!DefCol(Trace, Trace_Column, Units_Undefined, false, true)) return false;
  TParticle_Columns columns;
  // Enables the two fields that Process_Row fills.
  columns.D1_Used = true;
  columns.G_Used = true;
  Particles.Initialize(columns);
  Particles.Z_Units = Z_Output_Units;
  if (!TDataGator::Process()) return false;
  Finalize();
  return m_enough;
}

void TOvDat2Trace::Process_Row() {
  TParticle point{};
  point.D1 = Depth.Value;
  point.G = Trace.Value;
  Particles.Add(point);
}

void TOvDat2Trace::Finalize() {
  m_enough = Particles.Finalize(2, false);
  TDataGator::Finalize();
}
