/*
 * Turns a block model into flat coloured quadrilaterals and world-space edge segments for a view
 * with one corner cut away. The constructor measures the value range, half cell sizes and outer
 * box once; the drawing calls combine these with the TVoxel_View passed in, so moving the cut
 * needs no new object. Voxel values are read from the solid again at each Faces call, while the
 * colour ramp keeps the range found at construction. The sign of the skew picks the cut side in
 * Faces, Outline and In_Cut alike, so the three must change together.
 */
#include "grid_tools/voxel_cutaway.h"

#include <algorithm>
#include <cmath>

#include "core/ranges.h"
#include "graphics_tables/color_helpers.h"
#include "modeling/block/solid.h"

// The solid is held by reference, not copied, so it must outlive this object. Nulls are left out
// of the range, since one of them would stretch the ramp.
TVoxel_Cutaway::TVoxel_Cutaway(const TSolid& solid, std::int32_t model_type, std::vector<TRock_Unit> units)
    : m_solid(solid), m_type(model_type), m_units(std::move(units)) {
  g_min = 1E27;
  g_max = -1E27;
  for (std::int32_t x = 0; x < solid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < solid.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < solid.Z_Nodes; ++z) {
        const double v = solid.node(x, y, z);
        if (Is_No_Data(v)) continue;
        g_min = std::min(g_min, v);
        g_max = std::max(g_max, v);
      }
  // A model with no defined value leaves the start values crossed (1E27 above -1E27); both become
  // 0 so that the range is 0 and not a huge negative number.
  if (g_min > g_max) g_min = g_max = 0;
  g_range = g_max - g_min;
  half_x = solid.x_spacing / 2;
  half_y = solid.y_spacing / 2;
  half_z = solid.z_spacing / 2;
  // Node positions are cell centres, so the box reaches half a cell beyond the first and last
  // ones: centres from 5 to 95 at spacing 10 give a box from 0 to 100.
  const xyz_type low = Centre(0, 0, 0), high = Centre(solid.X_Nodes - 1, solid.Y_Nodes - 1, solid.Z_Nodes - 1);
  const double x0 = low.X - half_x, x1 = high.X + half_x, y0 = low.Y - half_y, y1 = high.Y + half_y,
               z0 = low.Z - half_z, z1 = high.Z + half_z;
  box = {xyz_type{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0},
         {x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}};
}

xyz_type TVoxel_Cutaway::Centre(std::int32_t x, std::int32_t y, std::int32_t z) const {
  return {m_solid.X_Global(x), m_solid.Y_Global(y), m_solid.Z_Global(z)};
}

// With skew 0.25, exag 0.75 and tilt 0.25 the point (100, 40, 20) lands at u = 100 + 10 = 110 and
// v = 15 + 10 = 25.
xy_type TVoxel_Cutaway::Project(const TVoxel_View& view, const xyz_type& p) {
  return {p.X + p.Y * view.skew, p.Z * view.exag + p.Y * view.tilt};
}

// The projection is linear, so its extremes over the block fall on box corners and eight points
// are enough. The cut has no influence, which keeps the extents steady while the benches move.
Rectangle_Type TVoxel_Cutaway::Extents(const TVoxel_View& view) const {
  Rectangle_Type r{};
  r.X_Min = r.Y_Min = 1E300;
  r.X_Max = r.Y_Max = -1E300;
  for (const xyz_type& corner : box) {
    const xy_type p = Project(view, corner);
    r.X_Min = std::min(r.X_Min, p.x);
    r.X_Max = std::max(r.X_Max, p.x);
    r.Y_Min = std::min(r.Y_Min, p.y);
    r.Y_Max = std::max(r.Y_Max, p.y);
  }
  return r;
}

TColor TVoxel_Cutaway::Value_Color(double value) const {
  if (Is_No_Data(value)) return clWhite;
  if (m_type == 1 || m_type == 2) {
    // Type values are matched within 0.0001 instead of exactly, as they are floating point; the
    // first matching unit wins.
    for (const TRock_Unit& unit : m_units)
      if (std::fabs(unit.g - value) <= 0.0001) return unit.color;
    return clWhite;
  }
  return Spectrum_Color(value, g_min, g_range);
}

std::vector<TVoxel_Face> TVoxel_Cutaway::Faces(const TVoxel_View& view) const {
  std::vector<TVoxel_Face> faces;
  const std::int32_t xn = m_solid.X_Nodes - 1, yn = m_solid.Y_Nodes - 1, zn = m_solid.Z_Nodes - 1;
  const std::int32_t xb = view.x_bench, yb = view.y_bench, zb = view.z_bench;
  // Stores the voxel's indices beside its projected corners, so that a face can be traced back to
  // the voxel it shows.
  const auto face = [&](std::int32_t x, std::int32_t y, std::int32_t z, const std::array<xyz_type, 4>& corners) {
    TVoxel_Face f;
    for (std::size_t k = 0; k < 4; ++k) f.corners[k] = Project(view, corners[k]);
    f.fill = Value_Color(m_solid.node(x, y, z));
    f.x = x;
    f.y = y;
    f.z = z;
    faces.push_back(f);
  };
  const auto south = [&](std::int32_t x1, std::int32_t x2, std::int32_t y, std::int32_t z1, std::int32_t z2) {
    for (std::int32_t z = z1; z <= z2; ++z)
      for (std::int32_t x = x1; x <= x2; ++x) {
        const xyz_type c = Centre(x, y, z);
        const double py = c.Y - half_y;
        face(x, y, z,
             {xyz_type{c.X - half_x, py, c.Z - half_z}, {c.X + half_x, py, c.Z - half_z},
              {c.X + half_x, py, c.Z + half_z}, {c.X - half_x, py, c.Z + half_z}});
      }
  };
  const auto top = [&](std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2, std::int32_t z) {
    for (std::int32_t x = x1; x <= x2; ++x)
      for (std::int32_t y = y1; y <= y2; ++y) {
        const xyz_type c = Centre(x, y, z);
        const double pz = c.Z + half_z;
        face(x, y, z,
             {xyz_type{c.X - half_x, c.Y - half_y, pz}, {c.X + half_x, c.Y - half_y, pz},
              {c.X + half_x, c.Y + half_y, pz}, {c.X - half_x, c.Y + half_y, pz}});
      }
  };
  // A sign of 1 gives the east face of each voxel, -1 the west face.
  const auto side = [&](double sign, std::int32_t x, std::int32_t y1, std::int32_t y2, std::int32_t z1,
                        std::int32_t z2) {
    for (std::int32_t z = z1; z <= z2; ++z)
      for (std::int32_t y = y1; y <= y2; ++y) {
        const xyz_type c = Centre(x, y, z);
        const double px = c.X + sign * half_x;
        face(x, y, z,
             {xyz_type{px, c.Y - half_y, c.Z - half_z}, {px, c.Y + half_y, c.Z - half_z},
              {px, c.Y + half_y, c.Z + half_z}, {px, c.Y - half_y, c.Z + half_z}});
      }
  };
  // With ten columns and x_bench 4, columns 0 to 4 keep their full height here and 5 to 9 drop to
  // level z_bench in rows 0 to y_bench; in the other branch 4 to 9 stand and 0 to 3 drop. With
  // y_bench -1 the loops over rows 0 to y_bench run zero times and the recessed wall falls on row
  // 0. The vector's order is the painting order, so these calls can't be rearranged freely.
  if (view.skew >= 0) {
    south(0, xn, 0, 0, zb);
    south(0, xb, 0, zb, zn);
    south(xb, xn, yb + 1, zb, zn);
    top(xb + 1, xn, 0, yb, zb);
    top(0, xb, 0, yn, zn);
    top(xb, xn, yb + 1, yn, zn);
    side(1, xn, 0, yn, 0, zb);
    side(1, xb, 0, yb, zb + 1, zn);
    side(1, xn, yb + 1, yn, zb, zn);
  } else {
    south(0, xn, 0, 0, zb);
    south(xb, xn, 0, zb + 1, zn);
    south(0, xb, yb + 1, zb + 1, zn);
    top(0, xb - 1, 0, yb, zb);
    top(xb, xn, 0, yn, zn);
    top(0, xb, yb + 1, yn, zn);
    side(-1, 0, 0, yn, 0, zb);
    side(-1, xb, 0, yb, zb + 1, zn);
    side(-1, 0, yb + 1, yn, zb + 1, zn);
  }
  return faces;
}

// The segments stay in world coordinates, unlike the corners from Faces, so the caller has to
// project them. In both lists the first six are vertical, the next six run along X and the last
// six along Y.
std::vector<TVoxel_Segment> TVoxel_Cutaway::Outline(const TVoxel_View& view) const {
  const std::int32_t xn = m_solid.X_Nodes - 1, yn = m_solid.Y_Nodes - 1, zn = m_solid.Z_Nodes - 1;
  const bool east = view.skew >= 0;
  const double X0 = Centre(0, 0, 0).X - half_x, XN = Centre(xn, 0, 0).X + half_x;
  // The cut plane is the bench column's face towards the removed side, as that column itself
  // stays: its east face for skew 0 or more, otherwise its west face.
  const double XB = Centre(view.x_bench, 0, 0).X + (east ? half_x : -half_x);
  const double Y0 = Centre(0, 0, 0).Y - half_y, YB = Centre(0, view.y_bench, 0).Y + half_y,
               YN = Centre(0, yn, 0).Y + half_y;
  const double Z0 = Centre(0, 0, 0).Z - half_z, ZB = Centre(0, 0, view.z_bench).Z + half_z,
               ZN = Centre(0, 0, zn).Z + half_z;
  using P = xyz_type;
  if (east)
    return {{P{X0, Y0, ZN}, P{X0, Y0, Z0}}, {P{XN, Y0, ZB}, P{XN, Y0, Z0}}, {P{XN, YN, ZN}, P{XN, YN, Z0}},
            {P{XB, Y0, ZN}, P{XB, Y0, ZB}}, {P{XB, YB, ZN}, P{XB, YB, ZB}}, {P{XN, YB, ZN}, P{XN, YB, ZB}},
            {P{XN, Y0, Z0}, P{X0, Y0, Z0}}, {P{XN, Y0, ZB}, P{XB, Y0, ZB}}, {P{XB, Y0, ZN}, P{X0, Y0, ZN}},
            {P{XN, YB, ZB}, P{XB, YB, ZB}}, {P{XN, YB, ZN}, P{XB, YB, ZN}}, {P{XN, YN, ZN}, P{X0, YN, ZN}},
            {P{XB, YB, ZB}, P{XB, Y0, ZB}}, {P{XN, YB, ZB}, P{XN, Y0, ZB}}, {P{XB, YB, ZN}, P{XB, Y0, ZN}},
            {P{X0, YN, ZN}, P{X0, Y0, ZN}}, {P{XN, YN, ZN}, P{XN, YB, ZN}}, {P{XN, YN, Z0}, P{XN, Y0, Z0}}};
  return {{P{X0, Y0, ZB}, P{X0, Y0, Z0}}, {P{XN, Y0, ZN}, P{XN, Y0, Z0}}, {P{X0, YN, ZN}, P{X0, YN, Z0}},
          {P{X0, YB, ZN}, P{X0, YB, ZB}}, {P{XB, YB, ZN}, P{XB, YB, ZB}}, {P{XB, Y0, ZN}, P{XB, Y0, ZB}},
          {P{XN, Y0, Z0}, P{X0, Y0, Z0}}, {P{XB, Y0, ZB}, P{X0, Y0, ZB}}, {P{XN, Y0, ZN}, P{XB, Y0, ZN}},
          {P{XB, YB, ZB}, P{X0, YB, ZB}}, {P{XB, YB, ZN}, P{X0, YB, ZN}}, {P{XN, YN, ZN}, P{X0, YN, ZN}},
          {P{X0, YN, Z0}, P{X0, Y0, Z0}}, {P{X0, YB, ZB}, P{X0, Y0, ZB}}, {P{XB, YB, ZB}, P{XB, Y0, ZB}},
          {P{XB, YB, ZN}, P{XB, Y0, ZN}}, {P{XN, YN, ZN}, P{XN, Y0, ZN}}, {P{X0, YN, ZN}, P{X0, YB, ZN}}};
}

// The limits run through the bench voxel's centre, not through the faces Outline draws. With a
// centre at X 45 and spacing 10, the east wall is drawn at 50, but a point at X 46 already passes
// the X test.
bool TVoxel_Cutaway::In_Cut(const TVoxel_View& view, const xyz_type& p) const {
  const xyz_type c = Centre(view.x_bench, view.y_bench, view.z_bench);
  const bool in_x = view.skew >= 0 ? p.X >= c.X : p.X < c.X;
  return in_x && p.Y <= c.Y && p.Z >= c.Z;
}

std::int32_t Nearest_Voxel_Record(const std::vector<std::array<std::int32_t, 2>>& centres, std::int32_t x,
                                  std::int32_t y) {
  std::int32_t best = -1;
  double best_distance = 0;
  for (std::size_t k = 0; k < centres.size(); ++k) {
    const double dx = centres[k][0] - x, dy = centres[k][1] - y, d = dx * dx + dy * dy;
    // Squared distances order the same way as true ones, so no root is needed. The strict
    // comparison keeps the earlier record on a tie, and best < 0 lets the first record in whatever
    // its distance.
    if (best < 0 || d < best_distance) {
      best = static_cast<std::int32_t>(k);
      best_distance = d;
    }
  }
  return best;
}
