#include "core/great_circle.h"

#include <cmath>

#include "core/ranges.h"

namespace {
constexpr double to_radians = M_PI / 180;
constexpr double to_degrees = 180 / M_PI;
}  // namespace

double Great_Circle_Distance(double Lon1, double Lat1, double Lon2, double Lat2) {
  const double phi1 = Lat1 * to_radians, phi2 = Lat2 * to_radians;
  const double half_dphi = (phi2 - phi1) / 2, half_dlambda = (Lon2 - Lon1) * to_radians / 2;
  const double h = std::sin(half_dphi) * std::sin(half_dphi) +
                   std::cos(phi1) * std::cos(phi2) * std::sin(half_dlambda) * std::sin(half_dlambda);
  return 2 * std::atan2(std::sqrt(h), std::sqrt(1 - h)) * Great_Circle_Distance_Radius;
}

double Great_Circle_Distance_XY(const xy_type& P1, const xy_type& P2) {
  return Great_Circle_Distance(P1.x, P1.y, P2.x, P2.y);
}

double Great_Circle_Bearing(double Lon1, double Lat1, double Lon2, double Lat2) {
  const double phi1 = Lat1 * to_radians, phi2 = Lat2 * to_radians;
  const double dlambda = (Lon2 - Lon1) * to_radians;
  return std::atan2(std::sin(dlambda) * std::cos(phi2),
                    std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dlambda)) *
         to_degrees;
}

double Great_Circle_Bearing_XY(const xy_type& P1, const xy_type& P2) {
  return Great_Circle_Bearing(P1.x, P1.y, P2.x, P2.y);
}

void Great_Circle_Destination(double& Lon, double& Lat, double Lon0, double Lat0, double Bearing, double Distance) {
  const double phi0 = Lat0 * to_radians, lambda0 = Lon0 * to_radians, theta = Bearing * to_radians;
  const double delta = Distance / Great_Circle_Destination_Radius;
  const double phi2 = std::asin(std::sin(phi0) * std::cos(delta) + std::cos(phi0) * std::sin(delta) * std::cos(theta));
  double lambda2 = lambda0 + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi0),
                                        std::cos(delta) - std::sin(phi0) * std::sin(phi2));
  lambda2 = Real_Modulo(lambda2 + 3 * M_PI, 2 * M_PI) - M_PI;
  double lon = lambda2 * to_degrees;
  if (std::fabs(Lon0) > 90 && ((lon < 0) != (Lon0 < 0))) lon += Lon0 < 0 ? -360 : 360;
  Lon = lon;
  Lat = phi2 * to_degrees;
}

void Great_Circle_Destination_XY(const xy_type& P, xy_type& Q, double Bearing, double Distance) {
  const xy_type start = P;
  Great_Circle_Destination(Q.x, Q.y, start.x, start.y, Bearing, Distance);
}

void Great_Circle_Midpoint(double& Lon, double& Lat, double Lon1, double Lat1, double Lon2, double Lat2) {
  Great_Circle_Destination(Lon, Lat, Lon1, Lat1, Great_Circle_Bearing(Lon1, Lat1, Lon2, Lat2),
                           Great_Circle_Distance(Lon1, Lat1, Lon2, Lat2) / 2);
}

void Great_Circle_Midpoint_XY(const xy_type& P1, const xy_type& P2, xy_type& M) {
  double lon = 0, lat = 0;
  Great_Circle_Midpoint(lon, lat, P1.x, P1.y, P2.x, P2.y);
  M = {lon, lat};
}
