#include "modeling/block/simple_modelers.h"

#include <cmath>

#include "core/angles.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/points/points.h"

bool TModeler_Closest_Point::Process_Model() {
  Initialize_Q3D();
  const bool result = TModeler_Core::Process_Model();
  Q3D.reset();
  return result;
}

void TModeler_Closest_Point::Process_Node(const xyz_type& node, std::int32_t x, std::int32_t y, std::int32_t z) {
  thread_local TXYZNodeArray found;
  if (Q3D->FindPoints(1, 1, node, found) == 1 && Test_Cutoff(node, found.front().XYZ))
    Set_Node(x, y, z, found.front().G);
}

void TModeler_Distance_To_Point::Process_Node(const xyz_type& node, std::int32_t x, std::int32_t y, std::int32_t z) {
  double smallest = 1E27;
  for (const xyzg_type& p : points().Dat) smallest = std::min(smallest, Distance_Squared(node, {p.x, p.y, p.z}));
  Set_Node(x, y, z, std::sqrt(smallest));
}

void TModeler_Dweight::Build_Sectors() {
  // The preferred direction is an axis, 0 to 180: D and D + 180 give the
  // same sectors. The menu takes azimuths up to 360 and a script any whole
  // number, so others are brought into 0 .. 180 first; only then does one
  // fold of D - outer .. D + outer land every degree inside the class table.
  std::int32_t D = Options.Dweight_Direction;
  if (D < 0 || D > 180) D = (D % 180 + 180) % 180;
  std::int32_t inner, outer;
  double background;
  switch (Options.Dweight_Strength) {
    case 1:
      inner = 20, outer = 25, background = 2.0;
      break;
    case 2:
      inner = 15, outer = 20, background = 2.1;
      break;
    default:
      inner = 10, outer = 15, background = 2.2;
  }
  // Classes of the degrees 0 .. 180: 0 background, 1 outer, 2 inner.
  int degree_class[181] = {};
  // 180 is north again, so it folds onto degree 0 like every degree above it:
  // an axis reaching past 180 must hold the sector that starts at 0.
  const auto fold = [](std::int32_t degree) {
    return degree < 0 ? degree + 180 : degree >= 180 ? degree - 180 : degree;
  };
  for (std::int32_t d = D - outer; d <= D + outer; ++d) degree_class[fold(d)] = 1;
  for (std::int32_t d = D - inner; d <= D + inner; ++d) degree_class[fold(d)] = 2;
  const double exponents[3] = {background, 1.9, 1.8};
  Total_Sectors = 0;
  std::int32_t start = 0;
  for (std::int32_t a = 1; a <= 180; ++a) {
    if (degree_class[a] == degree_class[start] && a != 180) continue;
    if (Total_Sectors < 18) Sector[Total_Sectors++] = {start, a - 1, exponents[degree_class[start]]};
    start = a;
  }
  const std::int32_t half = Total_Sectors;
  for (std::int32_t k = 0; k < half; ++k)
    Sector[Total_Sectors++] = {Sector[k].start + 180, Sector[k].end + 180, Sector[k].exponent};
}

bool TModeler_Dweight::Process_Model() {
  Build_Sectors();
  return TModeler_Core::Process_Model();
}

void TModeler_Dweight::Process_Node(const xyz_type& node, std::int32_t x, std::int32_t y, std::int32_t z) {
  double best_squared[36];
  double best_g[36];
  bool has_point[36] = {};
  for (double& b : best_squared) b = 1E27;
  for (const xyzg_type& p : points().Dat) {
    const xyz_type P{p.x, p.y, p.z};
    if (!Test_Cutoff(node, P)) continue;
    const double squared = Distance_Squared(node, P);
    if (std::fabs(squared) <= 1E-7) {
      Set_Node(x, y, z, p.g);
      return;
    }
    const double azimuth = Azimuth_From_Delta(p.x - node.X, p.y - node.Y);
    for (std::int32_t s = 0; s < Total_Sectors; ++s) {
      if (!(Sector[s].start <= azimuth && azimuth < Sector[s].end + 1)) continue;
      if (squared < best_squared[s]) {
        best_squared[s] = squared;
        best_g[s] = p.g;
        has_point[s] = true;
      }
      break;
    }
  }
  double S = 0, T = 0;
  for (std::int32_t s = 0; s < Total_Sectors; ++s) {
    if (!has_point[s]) continue;
    const double w = best_squared[s] <= 1.00001 ? 1 : std::pow(best_squared[s], Sector[s].exponent);
    S += best_g[s] / w;
    T += 1 / w;
  }
  // The weighted mean whenever a weight is usable. T depends on the length
  // unit (1 / (d²)^2.2 is below 1E-13 at 1,000 units), so no floor on it can
  // tell a usable sum from an empty one, and S alone would be near 0, outside
  // the range of the values. A node without a sector point, or whose weights
  // all overflowed, keeps no value.
  if (!(T > 0)) return;
  Set_Node(x, y, z, S / T);
}
