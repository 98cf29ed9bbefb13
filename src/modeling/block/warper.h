#pragma once

#include <memory>
#include <string>

class TGrd;
class TSolid;
struct TPoints;

// Interpolation along a curved or tilted layer: the warping grid W(x, y) is
// subtracted from the elevations of the points (and of the filter grids),
// the model is interpolated in that flattened space, and each model column
// is moved back up by W afterwards. The warping value of a position is that
// of the nearest warping node, without interpolation.
class TWarper {
 public:
  std::unique_ptr<TGrd> Warp_Grid;

  TWarper();
  ~TWarper();
  // Loads the warping grid; false when it cannot be loaded.
  bool Initialize(const std::string& Warp_Grid_Name);
  // Z lowered by the warping value; false (Z unchanged) for a null Z, a
  // position outside the grid or a null warping node.
  bool Offset_Point(double X, double Y, double& Z) const;
  // Keeps the points Offset_Point accepts, lowered, with their ranges.
  void Offset_Points(TPoints& Points) const;
  // Input grid minus warping grid node by node (null where either is null),
  // saved as the output grid; false when the input cannot be loaded.
  bool Offset_Grid(const std::string& Input_Grid_Name, const std::string& Output_Grid_Name) const;
  // Back to true elevations on the former vertical lattice; levels that fall
  // outside it are lost, columns without a warping value become null.
  void Offset_Solid(TSolid& Solid, double Former_Z_Min, double Former_Z_Max, std::int32_t Former_Z_Nodes) const;

 private:
  double warp_value(double X, double Y, bool& defined) const;
};
