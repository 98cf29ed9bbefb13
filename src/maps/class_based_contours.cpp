/*
 * Splits a rectangular cell into flat pieces, one class value each, by comparing its four corner
 * values pairwise. Fifteen patterns of equal corners are told apart by an if chain, and each
 * branch writes triangles that cover the whole cell using only corners, edge midpoints and the
 * centre. Where pieces of different class meet, the branch also writes the shared border as
 * segments. The chain depends on its order, since later branches take for granted that earlier
 * tests failed.
 */
#include "maps/class_based_contours.h"

#include <cmath>

#include "core/ov_memory_stream.h"
#include "core/stream_lists.h"

namespace {

// The tolerance makes equality non-transitive: with sw 0, nw 0.8E-7 and ne -0.8E-7, sw matches
// both although nw and ne do not match each other. The branches then use the value of sw for the
// shared area.
bool same(double a, double b) { return std::fabs(a - b) <= 1E-7; }

// The corners and edge midpoints of one cell, named by compass direction with y growing
// northwards.
struct cell {
  double x_min, y_min, x_max, y_max;
  xy_type SW() const { return {x_min, y_min}; }
  xy_type NW() const { return {x_min, y_max}; }
  xy_type NE() const { return {x_max, y_max}; }
  xy_type SE() const { return {x_max, y_min}; }
  double xm() const { return (x_min + x_max) / 2; }
  double ym() const { return (y_min + y_max) / 2; }
  xy_type S() const { return {xm(), y_min}; }
  xy_type N() const { return {xm(), y_max}; }
  xy_type W() const { return {x_min, ym()}; }
  xy_type E() const { return {x_max, ym()}; }
};

// Sends fragments to the two targets. The triangle list is dereferenced without a test and must
// exist; only the line stream is optional.
class writer {
 public:
  writer(TTriangleList& list, TOVMemoryStream* lines) : fList(list), fLines(lines) {}

  void tri(const xy_type& a, const xy_type& b, const xy_type& c, double z) {
    fList.Add({a.x, a.y, z}, {b.x, b.y, z}, {c.x, c.y, z});
  }
  // A rectangle split along its lower-left to upper-right diagonal.
  void rect(const xy_type& lower_left, const xy_type& upper_right, double z) {
    const xy_type upper_left{lower_left.x, upper_right.y};
    const xy_type lower_right{upper_right.x, lower_left.y};
    tri(upper_right, upper_left, lower_left, z);
    tri(lower_right, upper_right, lower_left, z);
  }
  void line(const xy_type& a, const xy_type& b) {
    if (fLines == nullptr) return;
    const double v[4] = {a.x, a.y, b.x, b.y};
    fLines->Write(v, sizeof v);
  }

 private:
  TTriangleList& fList;
  TOVMemoryStream* fLines;
};

}  // namespace

TClassBasedCountours::TClassBasedCountours(TTriangleList* ATriList, TOVMemoryStream* ALines)
    : TriList(ATriList), Lines(ALines) {}

void TClassBasedCountours::Classify(double x_min, double y_min, double x_max, double y_max, double sw, double nw,
                                    double ne, double se) {
  const cell c{x_min, y_min, x_max, y_max};
  writer w(*TriList, Lines);
  const bool sw_nw = same(sw, nw), sw_ne = same(sw, ne), sw_se = same(sw, se);
  const bool nw_ne = same(nw, ne), nw_se = same(nw, se), ne_se = same(ne, se);
  const xy_type centre{c.xm(), c.ym()};
  // Each half is given by its lower-left and upper-right points, so the west half runs from the SW
  // corner to the middle of the north edge.
  auto west = [&](double z) { w.rect(c.SW(), c.N(), z); };
  auto east = [&](double z) { w.rect(c.S(), c.NE(), z); };
  auto south = [&](double z) { w.rect(c.SW(), c.E(), z); };
  auto north = [&](double z) { w.rect(c.W(), c.NE(), z); };
  // Gives each corner its own quarter. It suits only patterns where neighbouring corners differ,
  // because both full-length centre lines are written as borders.
  auto quarters = [&] {
    w.rect(c.SW(), centre, sw);
    w.rect(c.W(), c.N(), nw);
    w.rect(centre, c.NE(), ne);
    w.rect(c.S(), c.E(), se);
    w.line(c.S(), c.N());
    w.line(c.W(), c.E());
  };
  // All corners agree, so the cell stays whole and has no inner border.
  if (sw_nw && sw_ne && sw_se) {  // 1
    w.rect(c.SW(), c.NE(), sw);
  } else if (sw_nw && sw_ne) {  // 2
    // One odd corner is cut off between the midpoints of its two edges. In a cell from 0 to 10
    // both ways the SE triangle covers 12.5 of the 100 units, and the three triangles of the
    // common class the other 87.5.
    w.tri(c.S(), c.SE(), c.E(), se);
    w.tri(c.NE(), c.NW(), c.SW(), sw);
    w.tri(c.E(), c.NE(), c.SW(), sw);
    w.tri(c.S(), c.E(), c.SW(), sw);
    w.line(c.S(), c.E());
  } else if (sw_nw && sw_se) {  // 3
    w.tri(c.E(), c.NE(), c.N(), ne);
    w.tri(c.N(), c.NW(), c.SW(), sw);
    w.tri(c.E(), c.N(), c.SW(), sw);
    w.tri(c.SE(), c.E(), c.SW(), sw);
    w.line(c.N(), c.E());
  } else if (sw_nw && ne_se) {  // 4
    west(sw);
    east(ne);
    w.line(c.S(), c.N());
  } else if (sw_nw) {  // 5
    // Only the west corners agree: their class takes the west half plus the triangle E, N, S,
    // which is 75 percent of the cell, and NE and SE keep 12.5 percent each.
    west(sw);
    w.tri(c.E(), c.NE(), c.N(), ne);
    w.tri(c.S(), c.SE(), c.E(), se);
    w.tri(c.E(), c.N(), c.S(), sw);
    w.line(c.N(), c.E());
    w.line(c.S(), c.E());
  } else if (sw_ne && sw_se) {  // 6
    w.tri(c.N(), c.NW(), c.W(), nw);
    w.tri(c.N(), c.W(), c.SW(), sw);
    w.tri(c.NE(), c.N(), c.SW(), sw);
    w.tri(c.SE(), c.NE(), c.SW(), sw);
    w.line(c.W(), c.N());
  } else if (sw_ne && nw_se) {  // 7
    // Equal corners face each other in both diagonals, so neither pair can be joined without
    // cutting the other; the quarters favour none.
    quarters();
  } else if (sw_ne) {  // 8
    // Only SW and NE agree. Their class forms an unbroken band along the diagonal, with the NW and
    // SE corners cut off.
    w.tri(c.N(), c.NW(), c.W(), nw);
    w.tri(c.S(), c.SE(), c.E(), se);
    w.tri(c.N(), c.W(), c.SW(), sw);
    w.tri(c.NE(), c.N(), c.SW(), sw);
    w.tri(c.E(), c.NE(), c.SW(), sw);
    w.tri(c.S(), c.E(), c.SW(), sw);
    w.line(c.W(), c.N());
    w.line(c.S(), c.E());
  } else if (sw_se && nw_ne) {  // 9
    south(se);
    north(ne);
    w.line(c.W(), c.E());
  } else if (sw_se) {  // 10
    south(se);
    w.tri(c.N(), c.NW(), c.W(), nw);
    w.tri(c.E(), c.NE(), c.N(), ne);
    w.tri(c.E(), c.N(), c.W(), sw);
    w.line(c.W(), c.N());
    w.line(c.N(), c.E());
  } else if (nw_ne && ne_se) {  // 11
    w.tri(c.S(), c.W(), c.SW(), sw);
    w.tri(c.NW(), c.W(), c.S(), ne);
    w.tri(c.NE(), c.NW(), c.S(), ne);
    w.tri(c.SE(), c.NE(), c.S(), ne);
    w.line(c.W(), c.S());
  } else if (ne_se) {  // 12
    east(ne);
    w.tri(c.S(), c.W(), c.SW(), sw);
    w.tri(c.N(), c.NW(), c.W(), nw);
    w.tri(c.S(), c.N(), c.W(), ne);
    w.line(c.W(), c.S());
    w.line(c.W(), c.N());
  } else if (nw_se) {  // 13
    // The mirror image of the SW to NE band: NW and SE stay joined, and the SW and NE corners are
    // cut off.
    w.tri(c.S(), c.W(), c.SW(), sw);
    w.tri(c.E(), c.NE(), c.N(), ne);
    w.tri(c.NW(), c.W(), c.S(), nw);
    w.tri(c.N(), c.NW(), c.S(), nw);
    w.tri(c.E(), c.N(), c.S(), nw);
    w.tri(c.SE(), c.E(), c.S(), nw);
    w.line(c.W(), c.S());
    w.line(c.N(), c.E());
  } else if (!nw_ne) {  // 14: all four differ
    // By now every other pair has been ruled out, so a difference between nw and ne means that no
    // two corners agree.
    quarters();
  } else {  // 15
    // Only NW and NE agree: they take the north half and the triangle down to the middle of the
    // south edge.
    w.tri(c.S(), c.W(), c.SW(), sw);
    w.tri(c.S(), c.SE(), c.E(), se);
    north(nw);
    w.tri(c.E(), c.W(), c.S(), nw);
    w.line(c.W(), c.S());
    w.line(c.S(), c.E());
  }
}
