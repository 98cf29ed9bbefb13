#include "modeling/block/warper.h"

#include <cmath>

#include "core/loop_progress.h"
#include "core/ranges.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "modeling/points/points.h"

namespace {
bool is_null_warper(double v) { return Is_No_Data(v); }
}  // namespace

TWarper::TWarper() = default;
TWarper::~TWarper() = default;

bool TWarper::Initialize(const std::string& Warp_Grid_Name) {
  Warp_Grid = std::make_unique<TGrd>();
  std::string name = Warp_Grid_Name;
  return Warp_Grid->Load(name, "");
}

double TWarper::warp_value(double X, double Y, bool& defined) const {
  const TGrd& g = *Warp_Grid;
  defined = false;
  const std::int32_t i = g.X_Local(X), j = g.Y_Local(Y);
  if (i < 0 || i >= g.X_Nodes || j < 0 || j >= g.Y_Nodes) return No_Data_Value;
  const double value = g.data[i][j];
  defined = !is_null_warper(value);
  return value;
}

bool TWarper::Offset_Point(double X, double Y, double& Z) const {
  const TGrd& g = *Warp_Grid;
  if (Is_No_Data(Z)) return false;
  if (X < g.X_Min || X > g.X_Max || Y < g.Y_Min || Y > g.Y_Max) return false;
  bool defined;
  const double w = warp_value(X, Y, defined);
  if (!defined) return false;
  Z -= w;
  return true;
}

void TWarper::Offset_Points(TPoints& Points) const {
  TPoints kept;
  for (xyzg_type p : Points.Dat)
    if (Offset_Point(p.x, p.y, p.z)) kept.Add(p);
  Points = std::move(kept);
}

bool TWarper::Offset_Grid(const std::string& Input_Grid_Name, const std::string& Output_Grid_Name) const {
  TGrd input;
  std::string name = Input_Grid_Name;
  if (!input.Load(name, "")) return false;
  const TGrd& w = *Warp_Grid;
  for (std::int32_t i = 0; i < w.X_Nodes && i < input.X_Nodes; ++i)
    for (std::int32_t j = 0; j < w.Y_Nodes && j < input.Y_Nodes; ++j) {
      const double a = input.data[i][j], b = w.data[i][j];
      input.Save_Node(i, j, is_null_warper(a) || is_null_warper(b) ? No_Data_Value : a - b);
    }
  return input.Save(Output_Grid_Name);
}

void TWarper::Offset_Solid(TSolid& Solid, double Former_Z_Min, double Former_Z_Max,
                           std::int32_t Former_Z_Nodes) const {
  model_type lifted;
  lifted.Resize(Solid.X_Nodes, Solid.Y_Nodes, Former_Z_Nodes, -1E27f);
  for (std::int32_t i = 0; i < Solid.X_Nodes; ++i) {
    Zardoz_Step(i, Solid.X_Nodes);
    for (std::int32_t j = 0; j < Solid.Y_Nodes; ++j) {
      bool defined;
      const double m = warp_value(Solid.X_Global(i), Solid.Y_Global(j), defined);
      if (!defined) continue;
      for (std::int32_t k = 0; k < Solid.Z_Nodes; ++k) {
        const double u = m + Solid.z_min + k * Solid.z_spacing;
        const double t = std::nearbyint((u - Former_Z_Min) / Solid.z_spacing);
        if (t >= 0 && t < Former_Z_Nodes) lifted[i][j][static_cast<std::int32_t>(t)] = Solid.model[i][j][k];
      }
    }
  }
  Solid.z_min = Former_Z_Min;
  Solid.z_max = Former_Z_Max;
  Solid.Z_Nodes = Former_Z_Nodes;
  Solid.model = std::move(lifted);
}
