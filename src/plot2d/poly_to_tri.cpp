/*
 * Turns a polygon outline into a list of triangles. Triangulate thins the ring with
 * Prepare_Polygon_Points, then hands a working copy to Triangulate_Polygon, which appends three
 * points per triangle to one shared output list and calls itself for the pieces it cuts off. The
 * member tricnt counts across those nested calls, so it is reset before the first one, and one
 * object cannot serve two threads at once.
 */
#include "plot2d/poly_to_tri.h"

#include <cmath>
#include <utility>

namespace {

constexpr double same_point_tolerance = 1e-7;
// Compared with a cross product, which is twice a triangle's area, so unlike the tolerance above
// it is not a distance.
constexpr double collinear_tolerance = 1e-18;

bool Same_Polygon_Point(const xy_type& a, const xy_type& b) {
  return std::fabs(a.x - b.x) <= same_point_tolerance && std::fabs(a.y - b.y) <= same_point_tolerance;
}

}  // namespace

std::vector<xy_type> Prepare_Polygon_Points(const std::vector<xy_type>& points) {
  std::vector<xy_type> kept;
  if (points.empty()) return kept;
  kept.push_back(points[0]);
  for (std::size_t k = 1; k < points.size(); ++k)
    if (!Same_Polygon_Point(points[k], points[k - 1])) kept.push_back(points[k]);
  if (points.size() > 1 && Same_Polygon_Point(points.front(), points.back()) && !kept.empty()) kept.pop_back();
  const std::size_t n = kept.size();
  if (n < 3) return kept;
  // Every mark is decided on the unchanged ring, so that removing one point
  // does not change the verdict on its neighbours.
  std::vector<bool> straight(n, false);
  for (std::size_t k = 0; k < n; ++k) {
    const xy_type& p = kept[(k + n - 1) % n];
    const xy_type& c = kept[k];
    const xy_type& q = kept[(k + 1) % n];
    // Twice the area of p, c, q: for (0,0), (1,0), (2,0) it is 1*0 - 0*2 = 0, and the middle point
    // is dropped.
    straight[k] = std::fabs((c.x - p.x) * (q.y - p.y) - (c.y - p.y) * (q.x - p.x)) <= collinear_tolerance;
  }
  std::vector<xy_type> prepared;
  for (std::size_t k = 0; k < n; ++k)
    if (!straight[k]) prepared.push_back(kept[k]);
  return prepared;
}

double TfPolyToTri::Area(const std::vector<xy_type>& contour) {
  double sum = 0;
  for (std::size_t k = 0; k + 1 < contour.size(); ++k)
    sum += contour[k].x * contour[k + 1].y - contour[k + 1].x * contour[k].y;
  return sum / 2;
}

TfTriList TfPolyToTri::Triangulate(const std::vector<xy_type>& Points) {
  tricnt = 0;
  const std::vector<xy_type> prepared = Prepare_Polygon_Points(Points);
  TfTriList out;
  if (prepared.size() < 3) return out;
  out.reserve(3 * (prepared.size() - 2));
  TWorkPolygon polygon;
  polygon.reserve(prepared.size());
  for (const xy_type& p : prepared) polygon.push_back(TPt::Create(p.x, p.y));
  Triangulate_Polygon(std::move(polygon), out);
  out.resize(static_cast<std::size_t>(tricnt));
  return out;
}

void TfPolyToTri::Triangulate_Polygon(TWorkPolygon polygon, TfTriList& out) {
  // Positive when p lies left of the line from a to b, negative right of it, zero on it.
  const auto side = [](const TPt& a, const TPt& b, const TPt& p) {
    const double ex = b.x - a.x, ey = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
    return ex * py - ey * px;
  };
  while (polygon.size() > 2) {
    const std::size_t n = polygon.size();
    std::size_t v = 0;
    // A vertex with the smallest x cannot be a reflex corner, which makes U, V, W a candidate ear.
    for (std::size_t k = 1; k < n; ++k)
      if (polygon[k].x < polygon[v].x) v = k;
    const std::size_t u = (v + n - 1) % n, w = (v + 1) % n;
    const TPt &U = polygon[u], &V = polygon[v], &W = polygon[w];
    std::size_t inside = n;
    for (std::size_t k = 0; k < n; ++k) {
      if (k == u || k == v || k == w) continue;
      // The signs agree for a point in the triangle; both signs are accepted below because the
      // ring may run either way round.
      const double s1 = side(U, V, polygon[k]), s2 = side(V, W, polygon[k]), s3 = side(W, U, polygon[k]);
      // Edges and corners count as inside, so that a vertex on an edge of
      // the ear makes a cut rather than a triangle over it.
      const bool in = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
      if (in && (inside == n || polygon[k].x < polygon[inside].x)) inside = k;
    }
    if (inside == n) {
      // Copied out before the erase, which shifts the elements that U, V and W refer to.
      out.push_back({U.x, U.y});
      out.push_back({V.x, V.y});
      out.push_back({W.x, W.y});
      tricnt += 3;
      polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(v));
      continue;
    }
    // Both pieces keep the two ends of the cut. With six vertices, i = 1 and j = 4, the part gets
    // 1, 2, 3, 4 and the rest keeps 0, 1, 4, 5: two triangles each, four in all. The inside vertex
    // is no neighbour of v, so both pieces are smaller than the polygon.
    const std::size_t i = std::min(v, inside), j = std::max(v, inside);
    TWorkPolygon part(polygon.begin() + static_cast<std::ptrdiff_t>(i),
                      polygon.begin() + static_cast<std::ptrdiff_t>(j) + 1);
    polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(i) + 1, polygon.begin() + static_cast<std::ptrdiff_t>(j));
    Triangulate_Polygon(std::move(part), out);
  }
}
