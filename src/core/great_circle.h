#pragma once

#include "core/records.h"

// Navigation on a sphere: positions in decimal degrees (longitude first, west
// and south negative), distances in metres, bearings clockwise from north.
// Distances use a sphere of radius 6371009 m, destinations one of 6378206 m;
// the midpoint lays a distance of the first out on the second, so it falls
// about 0.11 % of the half-distance short of the true midpoint.

inline constexpr double Great_Circle_Distance_Radius = 6371009;
inline constexpr double Great_Circle_Destination_Radius = 6378206;

// Haversine distance.
double Great_Circle_Distance(double Lon1, double Lat1, double Lon2, double Lat2);
double Great_Circle_Distance_XY(const xy_type& P1, const xy_type& P2);
// Initial bearing in (-180, 180].
double Great_Circle_Bearing(double Lon1, double Lat1, double Lon2, double Lat2);
double Great_Circle_Bearing_XY(const xy_type& P1, const xy_type& P2);
// A start beyond +-90 degrees of longitude keeps its side of the
// antimeridian: from 179 eastward across it the result is 181, not -179.
void Great_Circle_Destination(double& Lon, double& Lat, double Lon0, double Lat0, double Bearing, double Distance);
void Great_Circle_Destination_XY(const xy_type& P, xy_type& Q, double Bearing, double Distance);
void Great_Circle_Midpoint(double& Lon, double& Lat, double Lon1, double Lat1, double Lon2, double Lat2);
void Great_Circle_Midpoint_XY(const xy_type& P1, const xy_type& P2, xy_type& M);
