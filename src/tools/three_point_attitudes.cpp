/*
 * Turns three points on each datasheet row into the attitude of their plane and writes it back to
 * that row. Process binds the input columns and prepares the two output columns before the base
 * class's Process runs. Process_Row then fills XY and Z into three points, calls Plane_Attitude
 * and writes either two numbers or two blanks.
 */
#include "tools/three_point_attitudes.h"

#include <algorithm>

#include "core/plane_orientation.h"
#include "core/text_conversions.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"

bool Plane_Attitude(const xyz_type& p1, const xyz_type& p2, const xyz_type& p3, bool dip_direction, double& direction,
                    double& dip, std::string& reason) {
  double dip_to = 0;
  if (!Three_Point_Attitude(p1, p2, p3, dip, dip_to, reason)) {
    // Both outputs are cleared, so a caller that ignores the result reads no leftover dip.
    direction = dip = 0;
    return false;
  }
  // By the right-hand rule the strike lies 90 degrees before the dip direction: 120 gives 30.
  direction = dip_direction ? dip_to : Dip_Direction_To_Strike(dip_to);
  // A horizontal plane has no direction.
  if (dip == 0) direction = 0;
  return true;
}

TGU_ThreePts::TGU_ThreePts(TSuperGrid& datasheet, const TThreePointOptions& options)
    : TDataGator(three_points_command, false, datasheet), m_options(options) {}

bool TGU_ThreePts::Process() {
  const TThreePointOptions& o = m_options;
  for (std::size_t k = 0; k < 3; ++k)
    if (!DefCol(XY[k], o.X_Columns[k], o.Output_XY_Units, true, true, o.Y_Columns[k])) return false;
  for (std::size_t k = 0; k < 3; ++k)
    if (!DefCol(Z[k], o.Z_Columns[k], o.Output_Z_Units, true, true)) return false;
  // Columns count from 0, so with the defaults 10 and 11 the sheet needs at least 12 columns.
  const std::int32_t last = std::max(o.Strike_Column, o.Dip_Column);
  if (last >= GatorGrid.ColCount()) GatorGrid.Set_ColCount(last + 1);
  GatorGrid.Define_Column(o.Strike_Column, o.Dip_Direction ? "Aspect" : "Strike");
  GatorGrid.Define_Column(o.Dip_Column, o.Dip_Direction ? "Slope" : "Dip");
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGU_ThreePts::Process_Row() {
  const TThreePointOptions& o = m_options;
  xyz_type p[3];
  for (std::size_t k = 0; k < 3; ++k) p[k] = {XY[k].X, XY[k].Y, Z[k].Value};
  double dip = 0, direction = 0;
  std::string no_plane;
  if (!Plane_Attitude(p[0], p[1], p[2], o.Dip_Direction, direction, dip, no_plane)) {
    // An attitude the points do not have is left out of the row, not
    // written as a level plane.
    GatorGrid.Set_Cells(o.Strike_Column, GatorRow, "");
    GatorGrid.Set_Cells(o.Dip_Column, GatorRow, "");
    // The failure is listed and only this row ends; it does not stop the run.
    Error_List.push_back("Row " + std::to_string(Data_Row()) + ": " + no_plane);
    return;
  }
  GatorGrid.Set_Cells(o.Strike_Column, GatorRow, Real_To_Text(o.Decimals, direction));
  GatorGrid.Set_Cells(o.Dip_Column, GatorRow, Real_To_Text(o.Decimals, dip));
}
