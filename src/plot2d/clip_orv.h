#pragma once

#include <cstdint>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"

// Clips points, segments and polygons to an axis-parallel rectangle
// (clipping style 1, which every caller uses) or to a triangle (style 2).
class TClipOrv {
 public:
  // A polygon of the clipper: the points are pts[1] .. pts[cnt]; index 0
  // carries no point.
  struct TPoints {
    std::int32_t cnt = 0;
    std::vector<xy_type> pts = std::vector<xy_type>(1);

    void Add(const xy_type& point) {
      ++cnt;
      pts.resize(static_cast<std::size_t>(cnt) + 1);
      pts[static_cast<std::size_t>(cnt)] = point;
    }
    void Clear() {
      cnt = 0;
      pts.resize(1);
    }
  };

  std::int32_t clipping_region_style = 1;
  Rectangle_Type ClipRect{};
  double ClippingTriangle[6]{};
  // Scratch record kept for the primitives' use.
  pattern_rec last_pattern{};

  // False, with ClipRect unchanged, when the rectangle does not overlap
  // Bounds with a positive area.
  bool SetAndVerifyClip(double x_min, double x_max, double y_min, double y_max, const Rectangle_Type& Bounds);
  // The overlap of ClipRect and r1; true when it has a positive area.
  bool UnionClipRect(double r1x_min, double r1y_min, double r1x_max, double r1y_max, double& rx_min, double& ry_min,
                     double& rx_max, double& ry_max) const;
  bool inside_region(const xy_type& xy) const;
  bool inside_region(const xyz_type& xy) const { return inside_region(xy_type{xy.X, xy.Y}); }
  bool RectanglesOverlap(double xmin, double ymin, double xmax, double ymax) const;
  // An edge of ClipRect crosses an edge of the rectangle strictly inside both.
  bool ClipInsideRect(double Left, double Top, double Right, double Bottom) const;
  // Clips the segment in place; false when nothing of it is inside.
  bool LineClip(xy_type& xy1, xy_type& xy2) const;
  // Sutherland-Hodgman against the rectangle; returns pout.cnt.
  std::int32_t ClipPolygon(const TPoints& pin, TPoints& pout) const;

 private:
  std::int32_t Outcode(const xy_type& p) const;
};
