/*
 * Reads drawn items back from a plot document by layer name and kind, and interpolates linearly
 * within a triangle to give a value to compare with. The layer lookups go through Layer_Number,
 * which adds a name the header lacks, so test for a layer's presence before calling them.
 */
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "plot2d/gprime.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_polyline.h"

namespace ov_test {

struct drawn_line {
  std::string caption;
  double z = 0;
  LType pen;
  std::vector<xy_type> points;
};

// The polylines of the document on the layer of that name, in list order.
inline std::vector<drawn_line> Polylines_On(TGPrime& plot, const std::string& layer_name) {
  std::vector<drawn_line> lines;
  const std::int64_t layer = plot.Layer_Number(layer_name);
  for (TSCBase* item : plot.Items()) {
    if (item->Kind() != TSCKind::Polyline || item->fLayer != layer) continue;
    // The cast relies on the kind check above.
    const auto* polyline = static_cast<const TSCPolyline*>(item);
    drawn_line line{polyline->fCaption, polyline->fZ, polyline->fLineStyle, {}};
    for (std::int32_t k = 0; k < item->Count(); ++k) line.points.push_back(item->GetVertex(k));
    lines.push_back(std::move(line));
  }
  return lines;
}

inline std::int32_t Count_Kind_On(TGPrime& plot, const std::string& layer_name, TSCKind kind) {
  const std::int64_t layer = plot.Layer_Number(layer_name);
  std::int32_t n = 0;
  for (TSCBase* item : plot.Items())
    if (item->Kind() == kind && item->fLayer == layer) ++n;
  return n;
}

// The linear interpolation of three vertex values at p; NaN outside.
inline double Barycentric(const xy_type& p, const xy_type& a, const xy_type& b, const xy_type& c, double za, double zb,
                          double zc) {
  // Twice the signed area of the triangle. Its sign cancels in the weights, so either winding
  // works, but the corners must not be collinear.
  const double d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
  const double l1 = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / d;
  const double l2 = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
  const double l3 = 1 - l1 - l2;
  // The tolerance keeps points on an edge inside despite rounding.
  const double eps = 1E-9;
  if (l1 < -eps || l2 < -eps || l3 < -eps) return std::nan("");
  // With corners (0,0), (1,0), (0,1) valued 10, 20, 40, the point (0.25, 0.25) has weights 0.5,
  // 0.25, 0.25 and gives 20.
  return l1 * za + l2 * zb + l3 * zc;
}

}  // namespace ov_test
