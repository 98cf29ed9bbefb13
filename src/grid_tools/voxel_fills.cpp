/*
 * Writes one value into the voxels reached by a point, line, triangle or set of tetrahedra.
 * Fill_Voxel_Picks chooses the fill by the number of picks. Lines and triangles are broken into
 * sample points that each set their nearest voxel, whereas a solid tetrahedron is filled by
 * testing voxel centres. The triangle subdivision is shared with flat tetrahedra, which pass a
 * different writer. The tetrahedra fill alone polls for a cancel and keeps earlier values to roll
 * back.
 */
#include "grid_tools/voxel_fills.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/loop_progress.h"
#include "core/space_geometry.h"
#include "modeling/block/solid.h"

namespace {

// Because the indices are clamped, a point outside the model still writes a voxel on its boundary.
void set_nearest(TSolid& solid, const xyz_type& p, float value) {
  solid.Save_Node(solid.x_local(p.X), solid.y_local(p.Y), solid.z_local(p.Z), value);
}

xyz_type midpoint(const xyz_type& a, const xyz_type& b) {
  return {(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2};
}

// `set` takes each point whose nearest voxel the triangle fills.
template <typename Set>
void fill_triangle(const xyz_type& a, const xyz_type& b, const xyz_type& c, double limit, Set&& set) {
  const auto centroid = [](const xyz_type& p, const xyz_type& q, const xyz_type& r) {
    return xyz_type{(p.X + q.X + r.X) / 3, (p.Y + q.Y + r.Y) / 3, (p.Z + q.Z + r.Z) / 3};
  };
  // Without a positive limit the halving below would not stop for a triangle with area. The
  // negated test also catches a NaN.
  if (!(limit > 0)) {
    set(centroid(a, b, c));
    return;
  }
  // Parts still to be halved, taken in the order the halving lists them.
  std::vector<std::array<xyz_type, 3>> stack{{a, b, c}};
  while (!stack.empty()) {
    // The part is copied out before the pop, since a reference into the vector would dangle
    // afterwards.
    const auto [p, q, r] = stack.back();
    stack.pop_back();
    // Each round quarters the area. With a limit of 50, an area of 1000 goes to 250, 62.5 and then
    // 15.625, so three rounds give 64 parts. Picks in one line have no area and set a single
    // voxel.
    if (Triangle_Area_3D(p, q, r) <= limit) {
      set(centroid(p, q, r));
      continue;
    }
    const xyz_type pq = midpoint(p, q), qr = midpoint(q, r), pr = midpoint(p, r);
    // The three corner parts and the middle one cover the triangle without overlap. They are
    // pushed in reverse, so the part at p is taken first and the one at r last.
    stack.push_back({qr, pr, r});
    stack.push_back({pq, qr, pr});
    stack.push_back({q, pq, qr});
    stack.push_back({p, pq, pr});
  }
}

// Spacings of 10 in x and 4 in z give 4 * 4 / 2 = 8; the y spacing has no part in it.
double triangle_limit(const TSolid& solid) {
  const double s = std::min(solid.x_spacing, solid.z_spacing);
  return s * s / 2;
}

}  // namespace

void Fill_Voxel_Point(TSolid& solid, const xyz_type& p, float value) { set_nearest(solid, p, value); }

void Fill_Voxel_Line(TSolid& solid, const xyz_type& a, const xyz_type& b, float value) {
  const double dx = solid.x_max - solid.x_min, dy = solid.y_max - solid.y_min, dz = solid.z_max - solid.z_min;
  const double step = std::sqrt(dx * dx + dy * dy + dz * dz) / 1000;
  double azimuth = 0, inclination = 0, length = 0;
  Segment_Azimuth_Inclination(a, b, azimuth, inclination, length);
  // A zero step would keep d at 0 and the loop below would never end.
  if (!(step > 0)) {
    set_nearest(solid, a, value);
    return;
  }
  // Each distance is computed from k, so rounding does not build up. A 300 by 400 by 0 model has a
  // diagonal of 500 and a step of 0.5; a segment of length 10 then gets 21 positions, both ends
  // included. When a and b coincide, only k = 0 writes.
  for (std::int64_t k = 0;; ++k) {
    const double d = static_cast<double>(k) * step;
    if (d > length) break;
    xyz_type q;
    Move_XYZ_Along_Direction(a, q, azimuth, inclination, d);
    set_nearest(solid, q, value);
  }
}

void Fill_Voxel_Triangle(TSolid& solid, const xyz_type& a, const xyz_type& b, const xyz_type& c, float value) {
  fill_triangle(a, b, c, triangle_limit(solid), [&](const xyz_type& p) { set_nearest(solid, p, value); });
}

void Fill_Voxel_Tetrahedra(TSolid& solid, const std::vector<xyz_type>& picks, float value,
                           const std::function<void(std::int64_t, std::int64_t)>& progress) {
  const std::size_t n = picks.size();
  if (n < 4 || solid.X_Nodes <= 0 || solid.Y_Nodes <= 0 || solid.Z_Nodes <= 0) return;
  // The box starts inverted, so the first pick sets both ends of each axis.
  std::int32_t x0 = solid.X_Nodes, x1 = 0, y0 = solid.Y_Nodes, y1 = 0, z0 = solid.Z_Nodes, z1 = 0;
  for (const xyz_type& p : picks) {
    const std::int32_t x = solid.x_local(p.X), y = solid.y_local(p.Y), z = solid.z_local(p.Z);
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
    z0 = std::min(z0, z), z1 = std::max(z1, z);
  }
  // Which voxels of the box this fill has set already: a voxel inside two
  // tetrahedra is written once.
  const std::int64_t nx = x1 - x0 + 1, ny = y1 - y0 + 1, nz = z1 - z0 + 1;
  // One flag per voxel of the box, with z varying fastest. Index ranges 2 to 5, 1 to 3 and 0 to 4
  // need 4 * 3 * 5 = 60 flags, and voxel (3, 2, 4) uses flag (1 * 3 + 1) * 5 + 4 = 24.
  std::vector<std::uint8_t> done_voxels(static_cast<std::size_t>(nx * ny * nz), 0);
  const auto mark = [&](std::int32_t x, std::int32_t y, std::int32_t z) -> std::uint8_t& {
    return done_voxels[static_cast<std::size_t>(((x - x0) * ny + (y - y0)) * nz + (z - z0))];
  };
  // Every voxel written keeps its earlier value here, so that a fill the
  // user cancels leaves the model as it was.
  struct TEarlier {
    std::int32_t x, y, z;
    float value;
  };
  std::vector<TEarlier> earlier;
  const auto write = [&](std::int32_t x, std::int32_t y, std::int32_t z) {
    earlier.push_back({x, y, z, static_cast<float>(solid.node(x, y, z))});
    solid.Save_Node(x, y, z, value);
  };
  // Bypasses the flags, so a voxel may be written, and its value recorded, several times.
  const auto write_nearest = [&](const xyz_type& p) { write(solid.x_local(p.X), solid.y_local(p.Y), solid.z_local(p.Z)); };
  const double limit = triangle_limit(solid);
  // The number of ways to choose four picks: 5 picks give 5, and 101 give 4,082,925.
  const auto total = static_cast<std::int64_t>(n * (n - 1) * (n - 2) * (n - 3) / 24);
  std::int64_t count = 0;
  try {
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = i + 1; j < n; ++j)
        for (std::size_t k = j + 1; k < n; ++k)
          for (std::size_t l = k + 1; l < n; ++l) {
            const xyz_type &a = picks[i], &b = picks[j], &c = picks[k], &d = picks[l];
            const xyz_type centre{(a.X + b.X + c.X + d.X) / 4, (a.Y + b.Y + c.Y + d.Y) / 4, (a.Z + b.Z + c.Z + d.Z) / 4};
            // The centroid of a tetrahedron with volume lies inside it, so a negative answer here
            // singles out the flat ones.
            if (Point_In_Tetrahedron(centre, a, b, c, d) < 0) {
              const std::array<std::array<xyz_type, 2>, 6> edges{{{a, b}, {a, c}, {a, d}, {b, c}, {b, d}, {c, d}}};
              for (const auto& e : edges) fill_triangle(centre, e[0], e[1], limit, write_nearest);
            } else {
              for (std::int32_t x = x0; x <= x1; ++x) {
                Zardoz_Check_Cancel();
                for (std::int32_t y = y0; y <= y1; ++y)
                  for (std::int32_t z = z0; z <= z1; ++z) {
                    std::uint8_t& seen = mark(x, y, z);
                    if (seen) continue;
                    const xyz_type p{solid.X_Global(x), solid.Y_Global(y), solid.Z_Global(z)};
                    if (Point_In_Tetrahedron(p, a, b, c, d) != 1) continue;
                    write(x, y, z);
                    // Set only after a write; a voxel outside this tetrahedron stays open for
                    // later ones.
                    seen = 1;
                  }
              }
            }
            if (progress) progress(++count, total);
            // Flat tetrahedra skip the slab loop, so this is where a cancel during them is
            // noticed.
            Zardoz_Check_Cancel();
          }
  } catch (const EZardozAbort&) {
    // Newest first, so the oldest record of a voxel is restored last. If a voxel holding 1 was
    // written twice with 5, the records are 1 and 5; going forwards would leave 5.
    for (auto at = earlier.rbegin(); at != earlier.rend(); ++at) solid.Save_Node(at->x, at->y, at->z, at->value);
    throw;
  }
}

// Up to three picks, progress is not called.
void Fill_Voxel_Picks(TSolid& solid, const std::vector<xyz_type>& picks, float value,
                      const std::function<void(std::int64_t, std::int64_t)>& progress) {
  switch (picks.size()) {
    case 0:
      return;
    case 1:
      Fill_Voxel_Point(solid, picks[0], value);
      return;
    case 2:
      Fill_Voxel_Line(solid, picks[0], picks[1], value);
      return;
    case 3:
      Fill_Voxel_Triangle(solid, picks[0], picks[1], picks[2], value);
      return;
    default:
      Fill_Voxel_Tetrahedra(solid, picks, value, progress);
  }
}
