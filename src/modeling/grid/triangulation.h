#pragma once

#include <cstdint>
#include <vector>

#include "core/records.h"

class TOVMemoryStream;
struct TParticles;

// A Delaunay triangulation of plane points: no point lies strictly inside
// the circumcircle of any triangle, and the triangles cover the convex hull.
// Repeated positions join once (the first of them); collinear input has no
// triangles. Triangles are given by point index, counter-clockwise.
struct TDelaunay_Triangle {
  std::int32_t v[3];
};
// Expected n log n: points are inserted in the order of a space-filling
// curve, each located by walking from the previous one, and its cavity of
// conflicting triangles is found by exact predicates.
std::vector<TDelaunay_Triangle> Delaunay_Triangulation(const std::vector<xy_type>& points);

// The triangle network of a point set's X3, Y3 (and Z3) columns, written to
// the stream as 72-byte records of nine little-endian doubles (the three
// vertices x, y, z in ascending point order) after one placeholder record.
// Every Z is raised by a random amount below 1/100000 of the Z range, so
// that no triangle of the network is exactly flat.
// The points are inserted on one thread; ordering them and writing the
// records take `threads` threads, and the network is the same for any count.
void Triangulate_Points(const TParticles& Points, TOVMemoryStream& Stream, std::int32_t threads = 1);

// Adds up to 16 points around the rectangle of the set's X3 and Y3 ranges,
// each the inverse-distance mean of the six nearest points' Z3 values, then
// finalizes the set with a minimum of 3 points.
bool Add_Interpolated_Edge_Points(TParticles& Points);
