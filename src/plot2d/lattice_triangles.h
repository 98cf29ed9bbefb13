#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/ranges.h"
#include "core/records.h"

// The triangle as a network keeps it: none with a null corner (z at or
// below -9.99999E26), the corners in ascending z, each moved only past a
// strictly greater one.
inline bool Network_Triangle(const xyz_type& p1, const xyz_type& p2, const xyz_type& p3, triangle_item_type& t) {
  if (p1.Z <= -Null_Threshold || p2.Z <= -Null_Threshold || p3.Z <= -Null_Threshold) return false;
  // The places are swapped, not the corners: the compiler makes the swaps
  // of a map's millions of triangles without jumps.
  const xyz_type *a = &p1, *b = &p2, *c = &p3;
  if (a->Z > b->Z) std::swap(a, b);
  if (a->Z > c->Z) std::swap(a, c);
  if (b->Z > c->Z) std::swap(b, c);
  t = triangle_item_type{*a, *b, *c};
  return true;
}

// A grid cell cut at its centre, as a contour map's colour fill cuts it:
// the corners LL (x1, y1), UL (x1, y2), UR (x2, y2) and LR (x2, y1) are
// present when above -9.99999E26; the centre ((x1 + x2) / 2, (y1 + y2) / 2)
// carries the mean of the present corners; each edge whose two corners are
// present gives the triangle of the centre and that edge, in the order
// left, top, right, bottom, handed to emit(centre, corner, corner) before
// any ordering by z. A cell without a present corner gives nothing.
template <class Emit>
inline void Split_Cell_At_Centre(double x1, double y1, double x2, double y2, double ll, double ul, double ur,
                                 double lr, Emit&& emit) {
  const bool pll = ll > -Null_Threshold, pul = ul > -Null_Threshold, pur = ur > -Null_Threshold,
             plr = lr > -Null_Threshold;
  const int n = int(pll) + int(pul) + int(pur) + int(plr);
  if (n == 0) return;
  const double mean = ((pll ? ll : 0) + (pul ? ul : 0) + (pur ? ur : 0) + (plr ? lr : 0)) / n;
  const xyz_type C{(x1 + x2) / 2, (y1 + y2) / 2, mean};
  const xyz_type LL{x1, y1, ll}, UL{x1, y2, ul}, UR{x2, y2, ur}, LR{x2, y1, lr};
  if (pll && pul) emit(C, LL, UL);
  if (pul && pur) emit(C, UL, UR);
  if (pur && plr) emit(C, UR, LR);
  if (plr && pll) emit(C, LR, LL);
}

// The triangle network of a whole grid cut cell by cell at the centres,
// columns outer and rows inner, each triangle as Network_Triangle keeps
// it, made on demand from the grid's nodes. A map's colour fill of a
// 1000 x 1000 grid is four million triangles, 288 MB as records; its nodes
// are 8 MB. The records are exactly those of cutting the cells one after
// the other.
class TLattice_Triangles {
 public:
  // The nodes column after column (node (i, j) at nodes[i * ys.size() + j]),
  // column i at xs[i] and row j at ys[j]; the cells are counted on up to
  // `threads` threads.
  TLattice_Triangles(std::vector<double> xs, std::vector<double> ys, std::vector<double> nodes,
                     std::int32_t threads = 1);

  std::size_t Size() const { return m_count; }
  // The nodes as given, column after column, for a caller that reads the
  // grid from here rather than keep a second copy of them.
  const double* Nodes() const { return m_nodes.data(); }
  // Triangle k (k < Size()). Each thread keeps the triangles of the last
  // cell it asked for: a band's triangles are asked for in rising order,
  // mostly several of one cell after the other.
  triangle_item_type At(std::size_t k) const;
  // Triangles first .. first + count - 1 into out.
  void Copy(std::size_t first, std::size_t count, triangle_item_type* out) const;

  // The z of the three corners of triangles first .. first + count - 1
  // (k < Size()), each triangle's in any order, without making the records:
  // what a triangle's z range needs; with `y`, their y in the same order.
  void Corner_Z(std::size_t first, std::size_t count, std::array<double, 3>* out,
                std::array<double, 3>* y = nullptr) const;

  // Takes the x and y of every corner of every triangle into the running
  // bounds with std::min and std::max, as a walk through the records does,
  // without making the records: a grid without nulls gives every node and
  // centre, one with nulls is walked cell by cell. The order of the values
  // changes nothing (a value not a number is passed over, equal values are
  // the same bits) unless an axis carries zeros of both signs: then false,
  // the bounds untouched, and the caller walks the records.
  bool Extend_Bounds(double& x_min, double& x_max, double& y_min, double& y_max) const;

  // The lattice of `count` records that make exactly such a network, read
  // in runs through fetch(first, count, out); none when they do not (any
  // other list of triangles, or a grid with a whole column or row of
  // nulls inside it). Each record is compared with the one the lattice
  // makes in its place, so a lattice found makes the same bytes.
  // The records are looked at in parts on up to `threads` threads, which
  // may fetch at the same time.
  using TFetch = std::function<void(std::size_t first, std::size_t count, triangle_item_type* out)>;
  static std::shared_ptr<const TLattice_Triangles> Recognise(std::size_t count, const TFetch& fetch,
                                                             std::int32_t threads = 1);

 private:
  // The lattice of the axes if the records are exactly its network, checked
  // on up to `threads` threads.
  static std::shared_ptr<const TLattice_Triangles> Check_Records(std::size_t count, const TFetch& fetch,
                                                                 std::int32_t threads, std::vector<double> xs,
                                                                 std::vector<double> ys);
  // With the triangles each cell makes, known already.
  TLattice_Triangles(std::vector<double> xs, std::vector<double> ys, std::vector<double> nodes,
                     const std::vector<std::uint8_t>& counts);
  void set_counts(const std::vector<std::uint8_t>& counts);
  std::size_t cells_in_column() const { return m_y.size() - 1; }
  // The corner values of cell c and where the cell lies.
  void cell(std::size_t c, double& x1, double& y1, double& x2, double& y2, double (&corners)[4]) const;
  // The cell that makes triangle k, and k's place among the cell's.
  void locate(std::size_t k, std::size_t& c, std::size_t& place) const;

  std::vector<double> m_x, m_y, m_nodes;
  // The first triangle of each cell and, last, the count; empty when every
  // cell makes four (a grid without nulls).
  std::vector<std::uint32_t> m_start;
  std::size_t m_count = 0;
  // This lattice among all made in the run, never given twice: the key of
  // each thread's last cell made by At.
  std::uint64_t m_serial = 0;
};
