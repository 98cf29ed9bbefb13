#include "plot2d/map_coord_converter.h"

#include <cmath>

TMapCoordConverter::TMapCoordConverter(const TUnitz& from, const TUnitz& to, const Rectangle_Type& extent) {
  m_converter.InDat = from;
  m_converter.OutDat = to;
  if (from.Z_Units != Units_Undefined && to.Z_Units != Units_Undefined && from.Z_Units != to.Z_Units)
    m_z_factor = Convert_Unit_Value(from.Z_Units, to.Z_Units, 1);
  const double diagonal = std::hypot(extent.X_Max - extent.X_Min, extent.Y_Max - extent.Y_Min);
  if (!(diagonal > 0) || !std::isfinite(diagonal)) return;
  xy_type a = extent.LeftBottom, b = extent.RightTop;
  if (!ConvertXY(a) || !ConvertXY(b)) return;
  const double converted = std::hypot(b.x - a.x, b.y - a.y);
  if (converted > 0 && std::isfinite(converted)) m_scale = converted / diagonal;
}

bool TMapCoordConverter::ConvertXY(xy_type& xy) {
  m_converter.X = xy.x;
  m_converter.Y = xy.y;
  if (!m_converter.Process()) return false;
  xy.x = m_converter.X;
  xy.y = m_converter.Y;
  return true;
}

bool TMapCoordConverter::ConvertXYZ(xyz_type& xyz) { return ConvertXYZ(xyz.X, xyz.Y, xyz.Z); }

bool TMapCoordConverter::ConvertXYZ(std::array<double, 3>& xyz) { return ConvertXYZ(xyz[0], xyz[1], xyz[2]); }

bool TMapCoordConverter::ConvertXYZ(std::array<float, 3>& xyz) { return ConvertXYZ(xyz[0], xyz[1], xyz[2]); }

bool TMapCoordConverter::ConvertXYZ(double& x, double& y, double& z) {
  xy_type xy{x, y};
  if (!ConvertXY(xy)) return false;
  x = xy.x;
  y = xy.y;
  return ConvertZ(z);
}

bool TMapCoordConverter::ConvertXYZ(float& x, float& y, float& z) {
  double dx = x, dy = y, dz = z;
  if (!ConvertXYZ(dx, dy, dz)) return false;
  x = static_cast<float>(dx);
  y = static_cast<float>(dy);
  z = static_cast<float>(dz);
  return true;
}

bool TMapCoordConverter::ConvertZ(double& z) {
  z *= m_z_factor;
  return true;
}

bool TMapCoordConverter::ConvertHeight(double& ht) {
  ht *= m_scale;
  return true;
}

bool TMapCoordConverter::ConvertHeight(float& ht) {
  ht = static_cast<float>(ht * m_scale);
  return true;
}

bool TMapCoordConverter::ConvertWidth(double& wd) {
  wd *= m_scale;
  return true;
}
