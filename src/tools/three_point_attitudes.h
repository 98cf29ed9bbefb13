#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "coords/units.h"
#include "core/records.h"
#include "datasheet/data_gator.h"

// The attitude of the plane through three points in their order: the dip
// direction (dip_direction set) or the strike by the right-hand rule, and
// the dip. A horizontal plane gives 0 and 0. False, with the reason, when the
// points span no plane (Three_Point_Attitude): two coincide or all three lie
// on one line.
bool Plane_Attitude(const xyz_type& p1, const xyz_type& p2, const xyz_type& p3, bool dip_direction, double& direction,
                    double& dip, std::string& reason);

// Command 733, as its command reads the options.
struct TThreePointOptions {
  // The three points' X, Y and Z columns, in row order.
  std::array<std::int32_t, 3> X_Columns{}, Y_Columns{}, Z_Columns{};
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
  // Where the direction and the dip are written.
  std::int32_t Strike_Column = 10, Dip_Column = 11;
  // The direction as the dip direction ("Aspect", "Slope") or as the
  // strike by the right-hand rule ("Strike", "Dip").
  bool Dip_Direction = true;
  std::int32_t Decimals = 1;
};

// The attitude of the plane through three points of each datasheet row,
// written into two columns of the row.
class TGU_ThreePts : public TDataGator {
 public:
  TGU_ThreePts(TSuperGrid& datasheet, const TThreePointOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TThreePointOptions m_options;
  std::array<TGatorXY, 3> XY;
  std::array<TGatorReal, 3> Z;
};
