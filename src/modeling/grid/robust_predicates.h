#pragma once

// Exact-sign geometric predicates for triangulation. Each first evaluates
// the determinant in doubles and accepts the sign when it exceeds a bound on
// the rounding error; otherwise it recomputes the determinant exactly with
// floating-point expansions (sums of non-overlapping doubles), so the sign
// is always the true sign of the determinant of the given coordinates.

// > 0 when a, b, c turn counter-clockwise, < 0 clockwise, 0 collinear.
double Orient_2D(double ax, double ay, double bx, double by, double cx, double cy);

// > 0 when d lies strictly inside the circle through a, b, c (given
// counter-clockwise), < 0 outside, 0 on it.
double In_Circle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);
