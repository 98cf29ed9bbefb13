// The coloured triangle lists of grids drawn solid by colour classes: the
// banded build, whose class boundaries run where the values cross the class
// limits, and the class-region build, whose boundaries run half-way between
// nodes of different classes.

#include <algorithm>
#include <array>

#include "Scenaro3D/base_grid.h"

double NudgeUp(double v) {
  if (v > 0) return v * 1.0000001;
  if (v < 0) return v * 0.9999999;
  return 1E-8;
}

void T3DBaseGrid::GrowTriList() {
  if (TriCount >= static_cast<std::int32_t>(TriList.size()) - 1)
    TriList.resize(TriList.size() + static_cast<std::size_t>(std::max(TriStep, 1)));
}

void T3DBaseGrid::BuildTriList() {
  TriStep = 819;
  Test = 0;
  const TNxMxLArray& values = *Model;
  if (values.Empty()) return;
  for (std::int32_t i = 0; i + 1 < xnodes; ++i) {
    for (std::int32_t j = 0; j + 1 < ynodes; ++j) {
      if (Cutouts.InCutouts(i, j, 0, true)) continue;
      const std::int32_t ci[4] = {i, i + 1, i + 1, i};
      const std::int32_t cj[4] = {j, j, j + 1, j + 1};
      bool valid[4];
      double sum = 0;
      int count = 0;
      for (int k = 0; k < 4; ++k) {
        const double v = values(ci[k], cj[k], 0);
        valid[k] = !Is_No_Data(v);
        if (valid[k]) {
          sum += v;
          ++count;
        }
      }
      if (count < 3) continue;
      const double cx = static_cast<float>((NodeX(i) + NodeX(i + 1)) / 2);
      const double cy = static_cast<float>((NodeY(j) + NodeY(j + 1)) / 2);
      const double cv = static_cast<float>(sum / count);
      // Fan triangles on the edges A-B, B-C, C-D, D-A whose ends are valid.
      for (int e = 0; e < 4; ++e) {
        const int a = e, b = (e + 1) % 4;
        if (!valid[a] || !valid[b]) continue;
        SplitTriangle(NodeX(ci[a]), NodeY(cj[a]), values(ci[a], cj[a], 0), NodeX(ci[b]), NodeY(cj[b]),
                      values(ci[b], cj[b], 0), cx, cy, cv);
      }
    }
  }
  TriList.resize(static_cast<std::size_t>(TriCount));
}

void T3DBaseGrid::SplitTriangleImpl(bool single, std::int32_t depth, double x0, double y0, double v0, double x1,
                                    double y1, double v1, double x2, double y2, double v2) {
  if (Is_No_Data(v0) && Is_No_Data(v1) && Is_No_Data(v2)) return;
  // Every step moves the lowest vertex into a higher class; the guard only
  // stops tables whose classes overlap from recursing without end.
  if (depth > ColorTable.Count() + 8) return;
  struct TVertex {
    double x, y, v;
    std::int32_t c;
  };
  std::array<TVertex, 3> p{{{x0, y0, v0, ColorTable.Index(v0)},
                            {x1, y1, v1, ColorTable.Index(v1)},
                            {x2, y2, v2, ColorTable.Index(v2)}}};
  if (p[0].c < 0 || p[1].c < 0 || p[2].c < 0) return;
  const auto filtered = [this](std::int32_t c) { return ColorTable.GetColorEntry(c).Filtered; };
  if (filtered(p[0].c) && filtered(p[1].c) && filtered(p[2].c)) return;
  if (p[0].c == p[1].c && p[1].c == p[2].c) {
    AppendTriangle(p[0].c, x0, y0, v0, x1, y1, v1, x2, y2, v2);
    return;
  }
  if (p[1].v < p[0].v) std::swap(p[0], p[1]);
  if (p[2].v < p[0].v) std::swap(p[0], p[2]);
  if (p[2].v < p[1].v) std::swap(p[1], p[2]);
  const TColorEntry low_class = ColorTable.GetColorEntry(p[0].c);
  const double L = p[0].c >= 0 ? low_class.max : ColorTable.GetColorEntry(0).min;
  // The point on edge a-b where the value reaches L.
  const auto crossing = [&](const TVertex& a, const TVertex& b, double& x, double& y) {
    if (single) {
      const float t = b.v != a.v ? static_cast<float>((L - a.v) / (b.v - a.v)) : 0.5f;
      x = static_cast<float>(static_cast<float>(a.x) + t * static_cast<float>(b.x - a.x));
      y = static_cast<float>(static_cast<float>(a.y) + t * static_cast<float>(b.y - a.y));
    } else {
      const double t = b.v != a.v ? (L - a.v) / (b.v - a.v) : 0.5;
      x = a.x + t * (b.x - a.x);
      y = a.y + t * (b.y - a.y);
    }
  };
  // Fragments of a class that is not drawn are left out.
  const bool emit = !low_class.Filtered;
  const double N = NudgeUp(L);
  double p1x, p1y, p2x, p2y;
  if (p[0].c == p[1].c) {
    crossing(p[0], p[2], p1x, p1y);
    crossing(p[1], p[2], p2x, p2y);
    if (emit) {
      AppendTriangle(p[0].c, p[0].x, p[0].y, p[0].v, p1x, p1y, L, p2x, p2y, L);
      AppendTriangle(p[0].c, p[0].x, p[0].y, p[0].v, p[1].x, p[1].y, p[1].v, p2x, p2y, L);
    }
    SplitTriangleImpl(single, depth + 1, p1x, p1y, N, p2x, p2y, N, p[2].x, p[2].y, p[2].v);
  } else {
    crossing(p[0], p[2], p1x, p1y);
    crossing(p[0], p[1], p2x, p2y);
    if (emit) AppendTriangle(p[0].c, p[0].x, p[0].y, p[0].v, p1x, p1y, L, p2x, p2y, L);
    SplitTriangleImpl(single, depth + 1, p1x, p1y, N, p2x, p2y, N, p[2].x, p[2].y, p[2].v);
    SplitTriangleImpl(single, depth + 1, p[1].x, p[1].y, p[1].v, p2x, p2y, N, p[2].x, p[2].y, p[2].v);
  }
}

void T3DBaseGrid::BuildClassTriList() {
  TriStep = 819;
  const TNxMxLArray& values = *Model;
  if (values.Empty()) return;
  struct TPoint {
    float x, y;
  };
  for (std::int32_t i = 0; i + 1 < xnodes; ++i) {
    for (std::int32_t j = 0; j + 1 < ynodes; ++j) {
      const std::int32_t ci[4] = {i, i + 1, i + 1, i};
      const std::int32_t cj[4] = {j, j, j + 1, j + 1};
      TPoint corner[4];
      double value[4];
      std::int32_t cls[4];
      for (int k = 0; k < 4; ++k) {
        corner[k] = {static_cast<float>(NodeX(ci[k])), static_cast<float>(NodeY(cj[k]))};
        value[k] = values(ci[k], cj[k], 0);
        cls[k] = ColorTable.Index(value[k]);
      }
      // mid[k] lies between corner k and corner k + 1 (mAB, mBC, mCD, mDA).
      TPoint mid[4];
      for (int k = 0; k < 4; ++k)
        mid[k] = {(corner[k].x + corner[(k + 1) % 4].x) / 2, (corner[k].y + corner[(k + 1) % 4].y) / 2};
      const TPoint centre{(corner[0].x + corner[2].x) / 2, (corner[0].y + corner[2].y) / 2};

      // A convex polygon as a fan, in the class and with the value of corner k.
      const auto polygon = [&](int k, std::initializer_list<TPoint> points) {
        const std::vector<TPoint> p(points);
        for (std::size_t n = 1; n + 1 < p.size(); ++n)
          AppendTriangle(cls[k], p[0].x, p[0].y, value[k], p[n].x, p[n].y, value[k], p[n + 1].x, p[n + 1].y,
                         value[k]);
      };
      const auto at = [](int k) { return ((k % 4) + 4) % 4; };
      const auto corner_triangle = [&](int k) { polygon(k, {corner[k], mid[k], mid[at(k - 1)]}); };
      const auto quarter = [&](int k) { polygon(k, {corner[k], mid[k], centre, mid[at(k - 1)]}); };

      const bool ab = cls[0] == cls[1], bc = cls[1] == cls[2], cd = cls[2] == cls[3], da = cls[3] == cls[0];
      const bool ac = cls[0] == cls[2], bd = cls[1] == cls[3];
      if (ab && bc && cd) {
        AppendTriangle(cls[0], corner[0].x, corner[0].y, value[0], corner[1].x, corner[1].y, value[0], corner[3].x,
                       corner[3].y, value[0]);
        AppendTriangle(cls[0], corner[3].x, corner[3].y, value[0], corner[1].x, corner[1].y, value[0], corner[2].x,
                       corner[2].y, value[0]);
        continue;
      }
      // Three equal, one odd: the odd corner's triangle; the rest of the cell
      // (a pentagon) in the class of the three.
      int odd = -1;
      for (int k = 0; k < 4; ++k) {
        const int a = at(k + 1), b = at(k + 2), c = at(k + 3);
        if (cls[a] == cls[b] && cls[b] == cls[c] && cls[k] != cls[a]) odd = k;
      }
      if (odd >= 0) {
        corner_triangle(odd);
        const int k1 = at(odd + 1);
        polygon(k1, {corner[k1], corner[at(odd + 2)], corner[at(odd + 3)], mid[at(odd - 1)], mid[odd]});
        continue;
      }
      // Two adjacent pairs: halves either side of the line joining the
      // midpoints of the edges between the pairs.
      if ((ab && cd) || (bc && da)) {
        const int k = ab ? 0 : 1;
        polygon(k, {corner[k], corner[at(k + 1)], mid[at(k + 1)], mid[at(k + 3)]});
        polygon(at(k + 2), {mid[at(k + 1)], corner[at(k + 2)], corner[at(k + 3)], mid[at(k + 3)]});
        continue;
      }
      // One adjacent pair, the other two odd.
      const bool pair[4] = {ab, bc, cd, da};
      int paired = -1;
      for (int k = 0; k < 4; ++k)
        if (pair[k]) paired = k;
      if (paired >= 0) {
        const int k = paired;
        corner_triangle(at(k + 2));
        corner_triangle(at(k + 3));
        polygon(k, {corner[k], corner[at(k + 1)], mid[at(k + 1)], mid[at(k + 2)], mid[at(k + 3)]});
        continue;
      }
      // One diagonal pair, the other two odd: the pair keeps its corner
      // triangles and the central diamond.
      if (ac != bd) {
        const int k = ac ? 0 : 1;
        corner_triangle(at(k + 1));
        corner_triangle(at(k + 3));
        corner_triangle(k);
        corner_triangle(at(k + 2));
        polygon(k, {mid[0], mid[1], mid[2], mid[3]});
        continue;
      }
      // Both diagonals equal, or all four different: four quarters.
      for (int k = 0; k < 4; ++k) quarter(k);
    }
  }
  TriList.resize(static_cast<std::size_t>(TriCount));
}
