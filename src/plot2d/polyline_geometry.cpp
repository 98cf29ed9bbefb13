/*
 * Places repeated marks along a polyline and offers measuring, resampling and smoothing of point
 * arrays. PlotAppendages walks the vertices, adds up the distance run and passes each mark on to
 * the surface's own line, triangle and symbol drawing. The other methods draw nothing and return
 * new values, leaving their input as it was; ResamplePolyline takes its step from PolyLineLength.
 */
#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "plot2d/ov_base_surface.h"

namespace {

double Distance_polyline_geometry(const xy_type& a, const xy_type& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

// Marks are placed only at vertices, once the distance run along the line
// since the last mark reaches the spacing; callers densify the line first
// so that vertices lie wherever a mark may fall.
void TOVBaseSurface::PlotAppendages(std::int64_t alayer, const xy_type* XY, std::int32_t Start, std::int32_t Stop,
                                    const LType& line_type, TPLAppendage AppType, double AppSize, double AppSpacing,
                                    std::int32_t AppSymbol, TColor AppSymbol_Color) {
  // Stop is the index of the last vertex, itself included, so a range needs two vertices to give a
  // direction.
  if (AppType == plNone || Stop <= Start) return;
  const double h = AppSize / 2;
  double acc = 0;
  xy_type prev = XY[Start];
  for (std::int32_t i = Start + 1; i <= Stop; ++i) {
    const xy_type cur = XY[i];
    acc += Distance_polyline_geometry(prev, cur);
    // The distance restarts from zero at a mark and the excess is not carried over: with spacing
    // 10 and vertices 4 apart, marks fall at 12, 24, 36. A spacing of zero marks each vertex after
    // Start.
    if (acc >= AppSpacing) {
      const double az = Azimuth_Between_XY(prev, cur);
      auto along = [&](const xy_type& p, double azimuth, double d) { return Point_Along_Azimuth(p, azimuth, d); };
      switch (AppType) {
        case plHatchLeft:
          plot_line(alayer, cur, along(cur, az - 90, AppSize), line_type);
          break;
        case plHatchRight:
          plot_line(alayer, cur, along(cur, az + 90, AppSize), line_type);
          break;
        case plHatchCenter:
          plot_line(alayer, along(cur, az - 90, AppSize), along(cur, az + 90, AppSize), line_type);
          break;
        case plTriLeft:
        case plTriRight:
          // The base lies on the line, half the size either way from the vertex, and the tip
          // stands a full size off to one side.
          plot_triangle(alayer, along(cur, az, h), along(cur, az - 180, h),
                        along(cur, AppType == plTriLeft ? az - 90 : az + 90, AppSize), 100, line_type.color, 0);
          break;
        case plTriForward:
        case plTriBackward: {
          const bool forward = AppType == plTriForward;
          // The arrowhead is centred on the vertex: at size 4 the tip F is 2 ahead, the base 2
          // behind, and its corners L and R 2 to either side. Backward swaps the two directions.
          const xy_type F = along(cur, forward ? az : az - 180, h);
          const xy_type B = along(cur, forward ? az - 180 : az, h);
          const xy_type L = along(B, az - 90, h);
          const xy_type R = along(L, az + 90, AppSize);
          plot_triangle(alayer, F, L, R, 100, line_type.color, 0);
          break;
        }
        case plSymbol:
          // The symbol is turned by 90 - az, so a line of azimuth 90 leaves it unrotated.
          plot_symbol(alayer, cur, Make_LType(AppSymbol_Color, 1, psSolid), AppSymbol, AppSize, AppSize, 90 - az);
          break;
        default:
          break;
      }
      acc = 0;
    }
    prev = cur;
  }
}

double TOVBaseSurface::PolyLineLength(const TXYArray& XY) {
  double length = 0;
  for (std::size_t k = 1; k < XY.size(); ++k) length += Distance_polyline_geometry(XY[k - 1], XY[k]);
  return length;
}

TXYArray TOVBaseSurface::ResamplePolyline(const TXYArray& XY, double Divisor) {
  if (XY.size() < 2) return XY;
  const double step = PolyLineLength(XY) / Divisor;
  // Catches a line of no length and a zero, negative or NaN divisor; written as !(step > 0)
  // because a NaN fails every comparison.
  if (!(step > 0) || !std::isfinite(step)) return XY;
  TXYArray out;
  // The cap limits just the memory reserved up front, not the number of points produced.
  out.reserve(XY.size() + static_cast<std::size_t>(std::min(Divisor, 1E7)) + 1);
  out.push_back(XY[0]);
  xy_type anchor = XY[0];
  for (std::size_t i = 1; i < XY.size(); ++i) {
    const xy_type v = XY[i];
    const double m = Distance_polyline_geometry(anchor, v);
    if (m <= 1E-7) continue;
    if (m > step) {
      const double az = Azimuth_Between_XY(anchor, v);
      // Multiplying k by the step, rather than adding the step up, keeps rounding errors from
      // piling up along a long segment.
      for (double k = 1; k * step <= m; k += 1) out.push_back(Point_Along_Azimuth(anchor, az, k * step));
      anchor = v;
    } else {
      out.push_back(v);
    }
  }
  return out;
}

TXYArray TOVBaseSurface::SmoothPolyline(std::int32_t PtCount, const TXYArray& XY, std::int32_t SmoothingFactor,
                                        bool Polygon) {
  // A negative count becomes 0 before the cast, which would otherwise turn it into a huge unsigned
  // number.
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(PtCount, 0)), XY.size());
  if (n < 3) return XY;
  TXYArray current(XY.begin(), XY.begin() + static_cast<std::ptrdiff_t>(n));
  TXYArray next(n);
  auto average = [](const xy_type& a, const xy_type& b, const xy_type& c) {
    return xy_type{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
  };
  // A pass reads one buffer and writes the other, so a point is averaged from its neighbours'
  // values before the pass: x values 0, 3, 9 give 4 in the middle. A factor of zero or less
  // returns the first n points unchanged.
  for (std::int32_t pass = 0; pass < SmoothingFactor; ++pass) {
    for (std::size_t i = 1; i + 1 < n; ++i) next[i] = average(current[i - 1], current[i], current[i + 1]);
    // In a polygon the first and last points are neighbours across the seam; an open line keeps
    // its ends fixed.
    if (Polygon) {
      next[0] = average(current[n - 1], current[0], current[1]);
      next[n - 1] = average(current[n - 2], current[n - 1], current[0]);
    } else {
      next[0] = current[0];
      next[n - 1] = current[n - 1];
    }
    current.swap(next);
  }
  return current;
}
