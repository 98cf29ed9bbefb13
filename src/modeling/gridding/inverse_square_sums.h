#pragma once

#include <cstddef>
#include <vector>

// The sums of inverse distance with exponent 2 over every point of a set,
// node after node of a lattice row: sum of 1/d² and of z/d².
//
// The sums run in one fixed order of lanes and groups on any processor,
// wide vectors or not, so a node gets the same bits on every thread count
// and on every machine with fused multiply-adds (the squares and the z sums
// take them; a machine without differs in the last places). The reciprocals are taken four at a time from one division
// (the division bounds this loop otherwise), which is exact to a few units
// in the last place while every d² lies between 1E-70 and 1E70, far from
// where the product of four would overflow or underflow.
struct TInverse_Square_Sums {
  double sum = 0;    // of 1 / d²
  double total = 0;  // of z / d²
  // The least d² where it may be 1E-14 or less (a point on the node), else
  // a lower bound of it above 1E-14.
  double least = 0;
  // False when a d² lay beyond the range of the shared divisions: the sums
  // are not to be used then.
  bool in_range = true;
};

class TInverse_Square_Row {
 public:
  // The row at y = `node_y` over the points (x, y, z columns of n points):
  // their squared y distances from the row, worked out once for all of its
  // nodes, and what bounds the squared distances of any node.
  void Prepare(const double* x, const double* y, std::size_t n, double node_y);
  // The sums of the node at x = `node_x` of the row.
  TInverse_Square_Sums Sums(const double* x, const double* z, double node_x) const;
  // The sums of two nodes of the row, each with the same bits as Sums gives
  // it: where the processor has the registers for both, one pass over the
  // points serves the two, sharing the loads that bound the loop.
  void Sums_Pair(const double* x, const double* z, const double node_x[2], TInverse_Square_Sums sums[2]) const;
  // The squared y distance of point i from the row.
  double Dy_Square(std::size_t i) const { return m_dy_squares[i]; }

 private:
  // Whether a node's loop must keep the least and most square (a point may
  // lie on the node, or a square beyond the shared divisions' range).
  bool checked(double node_x) const;
  std::vector<double> m_dy_squares;
  double m_least_dy_square = 0, m_most_dy_square = 0, m_x_low = 0, m_x_high = 0;
};
