#include "Scenaro3D/iso_surface.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/flat_grid.h"
#include "core/format_text.h"
#include "core/program_environment.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "platform/large_buffers.h"
#include "platform/portion_threads.h"
#include "platform/processor_count.h"
#include "plot2d/gconvert.h"

namespace {

// Node offsets (dx, dy, dz) of the eight cell corners.
constexpr std::int32_t iso_corner_offsets[8][3] = {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0},
                                                   {0, 1, 1}, {1, 1, 1}, {1, 0, 1}, {0, 0, 1}};
// Six tetrahedra sharing the diagonal from corner 0 to corner 6.
constexpr std::int32_t iso_tetrahedra[6][4] = {{0, 5, 1, 6}, {0, 1, 2, 6}, {0, 2, 3, 6},
                                               {0, 3, 7, 6}, {0, 7, 4, 6}, {0, 4, 5, 6}};
// Tetrahedron edges as vertex pairs.
constexpr std::int32_t iso_edges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
// Up to two triangles (edge triples) per case; -1 ends the list. The case
// number is the sum of 2^v over the vertices at or above the level.
constexpr std::int32_t iso_cases[16][6] = {
    {-1, -1, -1, -1, -1, -1}, {0, 3, 2, -1, -1, -1}, {0, 1, 4, -1, -1, -1}, {1, 4, 2, 2, 4, 3},
    {1, 2, 5, -1, -1, -1},    {0, 3, 5, 0, 5, 1},    {0, 2, 5, 0, 5, 4},    {5, 4, 3, -1, -1, -1},
    {3, 4, 5, -1, -1, -1},    {4, 5, 0, 5, 2, 0},    {1, 5, 0, 5, 3, 0},    {5, 2, 1, -1, -1, -1},
    {3, 4, 2, 2, 4, 1},       {4, 1, 0, -1, -1, -1}, {2, 3, 0, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}};

TVector3 iso_drawing(const TVector3& model) { return {model.x, model.z, model.y}; }

// The fraction of the way from a to b at which the level is crossed; the
// midpoint for equal values.
inline double iso_fraction(double a, double b, double level) { return b == a ? 0.5 : (level - a) / (b - a); }

// The unit vector of v as NormalizeVector3 gives it ((1, 1, 1) for a vector
// of no length), in single precision. Written here so that the marcher's
// inner loop makes no call per triangle for it.
inline TFVector3 iso_unit_normal(const TVector3& v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length <= 1E-300) return {1, 1, 1};
  return {static_cast<float>(v.x / length), static_cast<float>(v.y / length), static_cast<float>(v.z / length)};
}

TVector3 iso_lerp(const TVector3& a, const TVector3& b, double t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// The unit vector of (C - B) x (B - A) in drawing axes (x, z, y), written
// out: the vector routines are calls of their own for a few products each.
inline TFVector3 iso_triangle_normal(const TVector3& a, const TVector3& b, const TVector3& c) {
  const TVector3 cb{c.x - b.x, c.z - b.z, c.y - b.y};
  const TVector3 ba{b.x - a.x, b.z - a.z, b.y - a.y};
  return iso_unit_normal({cb.y * ba.z - cb.z * ba.y, cb.z * ba.x - cb.x * ba.z, cb.x * ba.y - cb.y * ba.x});
}

// What the six tetrahedra of a cell make, by the cell's case (bit c set when
// corner c is at or above the level): the crossings as ordered corner pairs
// (from, to), each once, though the tetrahedra sharing an edge all cut it,
// and the triangles as three crossings each, in the order in which the
// tetrahedra, taken one by one, make them. The pairs keep the order in which
// a tetrahedron walks its edge, so that a crossing is interpolated from the
// same end as when the tetrahedra are marched one by one: the same bits.
struct TIsoCellCase {
  std::uint8_t pair_count = 0, triangle_count = 0;
  std::uint8_t pairs[38][2] = {};
  std::uint8_t triangles[12][3] = {};
};

struct TIsoCellCases {
  TIsoCellCase cases[256];
  TIsoCellCases() {
    for (std::int32_t cell = 0; cell < 256; ++cell) {
      TIsoCellCase& c = cases[cell];
      for (const auto& tetrahedron : iso_tetrahedra) {
        std::int32_t index = 0;
        for (std::int32_t v = 0; v < 4; ++v)
          if (cell >> tetrahedron[v] & 1) index |= 1 << v;
        const std::int32_t* triangles = iso_cases[index];
        for (std::int32_t t = 0; t < 2 && triangles[3 * t] >= 0; ++t) {
          for (std::int32_t n = 0; n < 3; ++n) {
            const auto from = static_cast<std::uint8_t>(tetrahedron[iso_edges[triangles[3 * t + n]][0]]);
            const auto to = static_cast<std::uint8_t>(tetrahedron[iso_edges[triangles[3 * t + n]][1]]);
            std::uint8_t at = 0;
            while (at < c.pair_count && !(c.pairs[at][0] == from && c.pairs[at][1] == to)) ++at;
            if (at == c.pair_count) c.pairs[c.pair_count][0] = from, c.pairs[c.pair_count][1] = to, ++c.pair_count;
            c.triangles[c.triangle_count][n] = at;
          }
          ++c.triangle_count;
        }
      }
    }
  }
};

const TIsoCellCases iso_cell_cases;

}  // namespace

T3DIsoSurface::T3DIsoSurface(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DSolidModel(AKey, AnID, AParent) {
  FNullValue = 0;
}

void T3DIsoSurface::SetIsoLevel(double x) { FIsoLevel = x < gmin ? gmin : x > gmax ? gmax : x; }

double T3DIsoSurface::GetVolume() const {
  const TNxMxLArray& values = *Model;
  if (values.Empty()) return 0;
  std::int64_t count = 0;
  const double* v = values.Data();
  const std::size_t n =
      static_cast<std::size_t>(values.XCount()) * values.YCount() * static_cast<std::size_t>(values.ZCount());
  for (std::size_t i = 0; i < n; ++i)
    if (v[i] >= FIsoLevel) ++count;
  return static_cast<double>(count) * xspacing * yspacing * zspacing;
}

double T3DIsoSurface::GetDefaultContourInterval() const {
  double interval = 0, major = 0;
  Nice_Contour_Interval(20, interval, major, gmin, gmax);
  return interval;
}

void T3DIsoSurface::ReadModel() {
  // A contour interval the scene file gave (or the user set) stays; only a
  // surface without one gets the interval that suits its model's range.
  const double interval = FContourInterval;
  T3DSolidModel::ReadModel();
  FContourInterval = interval > 0 ? interval : GetDefaultContourInterval();
}

void T3DIsoSurface::UpdateGridColors() {
  T3DBaseGrid::UpdateGridColors();
  TrisCreated = false;
  BuildCancelled = false;
}

void T3DIsoSurface::AdjustCoordinates(TGConvert& Converter) {
  T3DBaseGrid::AdjustCoordinates(Converter);
  TrisCreated = BuildTriangles();
}

void T3DIsoSurface::OutlineBox(double box[6], bool& flat) const { T3DBaseGrid::OutlineBox(box, flat); }

double T3DIsoSurface::EdgeFraction(double a, double b, double level) { return iso_fraction(a, b, level); }

T3DColor T3DIsoSurface::ValueColor(double value, TIsoTriangles& out) const {
  if (!out.colour_cached || value != out.colour_value) {
    out.colour = ColorTable.GetColorEntry(ColorTable.Index(value)).Color;
    out.colour.alpha = static_cast<float>(FTransparency);
    out.colour_value = value;
    out.colour_cached = true;
  }
  return out.colour;
}

void T3DIsoSurface::AddTriangle(const TFVector3& normal, double value, const TVector3& p0, const TVector3& p1,
                                const TVector3& p2, TIsoTriangles& out) {
  if (out.counting) {
    ++out.counted;
    return;
  }
  const T3DColor colour = ValueColor(value, out);
  if (out.values_at) {
    for (const TVector3* p : {&p2, &p1, &p0}) {
      *out.tris_at++ = {static_cast<float>(p->x - TriOrigin.x), static_cast<float>(p->z - TriOrigin.y),
                        static_cast<float>(p->y - TriOrigin.z)};
      *out.normals_at++ = normal;
      *out.colours_at++ = colour;
    }
    *out.values_at++ = value;
    return;
  }
  // Stored p2, p1, p0, so that the normal is the right-hand normal of the
  // stored order. The offsets from TriOrigin in drawing axes are worked out
  // here rather than by the vector routines, which are calls of their own
  // for three subtractions; the arithmetic is the same.
  for (const TVector3* p : {&p2, &p1, &p0})
    out.Tris.push_back({static_cast<float>(p->x - TriOrigin.x), static_cast<float>(p->z - TriOrigin.y),
                        static_cast<float>(p->y - TriOrigin.z)});
  out.TriNormal.insert(out.TriNormal.end(), 3, normal);
  out.TriColor.insert(out.TriColor.end(), 3, colour);
  out.TriValue.push_back(value);
}

TVector3 T3DIsoSurface::TriVertex(std::size_t n) const {
  const TFVector3& offset = Tris[n];
  return {TriOrigin.x + offset.x, TriOrigin.y + offset.y, TriOrigin.z + offset.z};
}

void T3DIsoSurface::MarchTetrahedron(const TVector3 (&corners)[4], const double (&values)[4], TIsoTriangles& out) {
  std::int32_t index = 0;
  for (std::int32_t v = 0; v < 4; ++v)
    if (values[v] >= FIsoLevel) index |= 1 << v;
  const std::int32_t* triangles = iso_cases[index];
  if (out.counting) {
    out.counted += (triangles[0] >= 0) + (triangles[3] >= 0);
    return;
  }
  for (std::int32_t t = 0; t < 2 && triangles[3 * t] >= 0; ++t) {
    TVector3 p[3];
    for (std::int32_t n = 0; n < 3; ++n) {
      const std::int32_t a = iso_edges[triangles[3 * t + n]][0], b = iso_edges[triangles[3 * t + n]][1];
      p[n] = iso_lerp(corners[a], corners[b], iso_fraction(values[a], values[b], FIsoLevel));
    }
    AddTriangle(iso_triangle_normal(p[0], p[1], p[2]), FIsoLevel, p[0], p[1], p[2], out);
  }
}

void T3DIsoSurface::MarchSurfaceCell(std::int32_t i, std::int32_t j, std::int32_t k, const double (&v)[8],
                                     std::int32_t cell_case, TIsoTriangles& out) {
  const TIsoCellCase& c = iso_cell_cases.cases[cell_case];
  if (out.counting) {
    out.counted += c.triangle_count;
    return;
  }
  const double x[2] = {NodeX(i), NodeX(i + 1)}, y[2] = {NodeY(j), NodeY(j + 1)}, z[2] = {NodeZ(k), NodeZ(k + 1)};
  const auto corner = [&](std::int32_t n) {
    return TVector3{x[iso_corner_offsets[n][0]], y[iso_corner_offsets[n][1]], z[iso_corner_offsets[n][2]]};
  };
  // Each crossing once, in the scene's doubles and as the stored offset;
  // plain numbers, so that the room for a cell's crossings is not cleared
  // on every cell.
  struct TCrossing {
    double x, y, z;
    float stored[3];
  } crossing[38];
  const auto at = [&](std::int32_t n) { return TVector3{crossing[n].x, crossing[n].y, crossing[n].z}; };
  for (std::int32_t n = 0; n < c.pair_count; ++n) {
    const std::int32_t a = c.pairs[n][0], b = c.pairs[n][1];
    const TVector3 p = iso_lerp(corner(a), corner(b), iso_fraction(v[a], v[b], FIsoLevel));
    crossing[n] = {p.x, p.y, p.z,
                   {static_cast<float>(p.x - TriOrigin.x), static_cast<float>(p.z - TriOrigin.y),
                    static_cast<float>(p.y - TriOrigin.z)}};
  }
  if (!out.values_at) {
    for (std::int32_t t = 0; t < c.triangle_count; ++t) {
      const TVector3 p0 = at(c.triangles[t][0]), p1 = at(c.triangles[t][1]), p2 = at(c.triangles[t][2]);
      AddTriangle(iso_triangle_normal(p0, p1, p2), FIsoLevel, p0, p1, p2, out);
    }
    return;
  }
  // Written as AddTriangle writes them (p2, p1, p0), straight to their room,
  // through pointers of the cell's own: the list's, which a value written
  // might overwrite as far as the compiler knows, would be stored back after
  // every write.
  const T3DColor colour = ValueColor(FIsoLevel, out);
  const double level = FIsoLevel;
  TFVector3 *tris = out.tris_at, *normals = out.normals_at;
  T3DColor* colours = out.colours_at;
  double* values = out.values_at;
  for (std::int32_t t = 0; t < c.triangle_count; ++t) {
    const std::uint8_t* corners = c.triangles[t];
    const TFVector3 normal = iso_triangle_normal(at(corners[0]), at(corners[1]), at(corners[2]));
    for (std::int32_t n = 2; n >= 0; --n) {
      const float* stored = crossing[corners[n]].stored;
      *tris++ = {stored[0], stored[1], stored[2]};
      *normals++ = normal;
      *colours++ = colour;
    }
    *values++ = level;
  }
  out.tris_at = tris, out.normals_at = normals, out.colours_at = colours, out.values_at = values;
}

void T3DIsoSurface::MarchCell(std::int32_t i, std::int32_t j, std::int32_t k, TIsoTriangles& out) {
  const TNxMxLArray& values = *Model;
  // Corner values straight from the lattice block (z varies fastest).
  const std::size_t ny = static_cast<std::size_t>(values.YCount()), nz = static_cast<std::size_t>(values.ZCount());
  const double* base = values.Data() + (static_cast<std::size_t>(i) * ny + static_cast<std::size_t>(j)) * nz +
                       static_cast<std::size_t>(k);
  double v[8];
  bool above = false, below = false;
  for (std::int32_t c = 0; c < 8; ++c) {
    v[c] = base[static_cast<std::size_t>(iso_corner_offsets[c][0]) * ny * nz +
                static_cast<std::size_t>(iso_corner_offsets[c][1]) * nz + static_cast<std::size_t>(iso_corner_offsets[c][2])];
    (v[c] >= FIsoLevel ? above : below) = true;
  }
  const bool on_side =
      FCapStyle != csNone && (i == xstart || i == xnodes - 2 || j == ystart || j == ynodes - 2 || k == zstart ||
                              k == znodes - 2);
  // A cell wholly on one side of the level holds no surface (cases 0 and 15
  // of every tetrahedron); inside cells need no cap either.
  if (!(above && below) && !on_side) return;
  TVector3 corners[8];
  for (std::int32_t c = 0; c < 8; ++c)
    corners[c] = {NodeX(i + iso_corner_offsets[c][0]), NodeY(j + iso_corner_offsets[c][1]),
                  NodeZ(k + iso_corner_offsets[c][2])};
  if (above && below) {
    for (const auto& tetrahedron : iso_tetrahedra) {
      // A tetrahedron wholly on one side of the level (case 0 or 15) makes
      // no triangle: passed over before its corners are gathered.
      const int reach = (v[tetrahedron[0]] >= FIsoLevel) + (v[tetrahedron[1]] >= FIsoLevel) +
                        (v[tetrahedron[2]] >= FIsoLevel) + (v[tetrahedron[3]] >= FIsoLevel);
      if (reach == 0 || reach == 4) continue;
      const TVector3 tc[4] = {corners[tetrahedron[0]], corners[tetrahedron[1]], corners[tetrahedron[2]],
                              corners[tetrahedron[3]]};
      const double tv[4] = {v[tetrahedron[0]], v[tetrahedron[1]], v[tetrahedron[2]], v[tetrahedron[3]]};
      MarchTetrahedron(tc, tv, out);
    }
  }
  if (on_side) CapCell(i, j, corners, v, k, out);
}

void T3DIsoSurface::CapCell(std::int32_t i, std::int32_t j, const TVector3 (&corners)[8], const double (&values)[8],
                            std::int32_t k, TIsoTriangles& out) {
  const auto face = [&](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, TFVector3 normal) {
    const TVector3 fc[4] = {corners[a], corners[b], corners[c], corners[d]};
    const double fv[4] = {values[a], values[b], values[c], values[d]};
    if (fv[0] < FIsoLevel && fv[1] < FIsoLevel && fv[2] < FIsoLevel && fv[3] < FIsoLevel) return;
    if (FCapStyle == csContoured) CapFaceContoured(fc, fv, normal, out);
    else CapFaceSolid(fc, fv, normal, out);
  };
  // The x and y faces carry outward normals; the z faces point into the
  // block (up at the bottom, down at the top). A block one cell thick in a
  // direction has both its faces there on the same cell: each is capped, or
  // the solid would stay open on its far side.
  if (i == xstart) face(3, 7, 4, 0, {-1, 0, 0});
  if (i == xnodes - 2) face(1, 5, 6, 2, {1, 0, 0});
  if (j == ystart) face(6, 7, 3, 2, {0, 0, -1});
  if (j == ynodes - 2) face(4, 5, 1, 0, {0, 0, 1});
  if (k == zstart) face(3, 2, 1, 0, {0, 1, 0});
  if (k == znodes - 2) face(4, 5, 6, 7, {0, -1, 0});
}

void T3DIsoSurface::AddCapPoint(const TVector3& p, TIsoTriangles& out) {
  out.cap[out.cap_count++] = p;
  if (out.cap_count == 3) EmitFanTriangle(out);
}

void T3DIsoSurface::EmitFanTriangle(TIsoTriangles& out) {
  AddTriangle(out.cap_normal, out.cap_value, out.cap[0], out.cap[1], out.cap[2], out);
  out.cap[1] = out.cap[2];
  out.cap_count = 2;
}

void T3DIsoSurface::CapFaceSolid(const TVector3 (&corners)[4], const double (&values)[4], const TFVector3& normal,
                                 TIsoTriangles& out) {
  out.cap_count = 0;
  out.cap_normal = normal;
  out.cap_value = FIsoLevel;
  for (std::int32_t m = 0; m < 4; ++m) {
    const std::int32_t n = (m + 1) % 4;
    const double vm = values[m], vn = values[n];
    const TVector3 crossing = iso_lerp(corners[m], corners[n], EdgeFraction(vm, vn, FIsoLevel));
    if (vm >= FIsoLevel) {
      AddCapPoint(corners[m], out);
      if (vn < FIsoLevel) AddCapPoint(crossing, out);
    } else if (vn >= FIsoLevel) {
      AddCapPoint(crossing, out);
    }
  }
}

void T3DIsoSurface::CapFaceContoured(const TVector3 (&corners)[4], const double (&values)[4],
                                     const TFVector3& normal, TIsoTriangles& out) {
  // A band width that is not positive would repeat without end: no bands.
  if (!(FContourInterval > 0)) return;
  out.cap_normal = normal;
  for (double lo = FIsoLevel; lo < gmax; lo += FContourInterval) {
    const double hi = lo + FContourInterval;
    if (hi == lo) break;
    out.cap_count = 0;
    out.cap_value = ColorType == gcSolid ? FIsoLevel : lo;
    for (std::int32_t m = 0; m < 4; ++m) {
      const std::int32_t n = (m + 1) % 4;
      const double u = values[m], w = values[n];
      const auto at = [&](double level) { return iso_lerp(corners[m], corners[n], EdgeFraction(u, w, level)); };
      if (lo <= u && u <= hi) {
        AddCapPoint(corners[m], out);
        if (w > hi) AddCapPoint(at(hi), out);
        else if (w < lo) AddCapPoint(at(lo), out);
      } else if (u > hi) {
        if (w < hi) {
          AddCapPoint(at(hi), out);
          if (w < lo) AddCapPoint(at(lo), out);
        }
      } else if (w > lo) {
        AddCapPoint(at(lo), out);
        if (w > hi) AddCapPoint(at(hi), out);
      }
    }
  }
}

namespace {

// Cells of the visible block below which the build is quick enough to run
// without the progress window (a 100 x 100 x 100 model marches in well
// under a second).
constexpr double iso_progress_cells = 1E6;

// The case of a cell on the block's sides, marched with its caps.
constexpr std::int32_t iso_side_cell = 256;

struct TIsoBlock {
  std::int32_t x0, x1, y0, y1, z0, z1;  // node ranges as xstart..xnodes
  double Cells() const {
    return std::max(0, x1 - x0 - 1) * static_cast<double>(std::max(0, y1 - y0 - 1)) * std::max(0, z1 - z0 - 1);
  }
};

}  // namespace

template <typename Column_Done>
bool T3DIsoSurface::FindCells(std::int32_t first, std::int32_t last, TIsoCells& found, Column_Done&& column_done) {
  const TNxMxLArray& values = *Model;
  const std::size_t ny = static_cast<std::size_t>(values.YCount()), nz = static_cast<std::size_t>(values.ZCount());
  const bool caps = FCapStyle != csNone;
  const double level = FIsoLevel;
  const std::int32_t levels = znodes - zstart;
  TIsoTriangles counter;
  counter.counting = true;
  found.cells.clear();
  found.triangles = 0;
  // Per node of a plane i, whether it is at or above the level (1) or not
  // (0), each node compared once; and per node column whether it lies
  // wholly below the level (1), wholly at or above it (2), or on both sides
  // (0), over the block's node levels.
  const auto read_plane = [&](std::int32_t i, std::vector<unsigned char>& above, std::vector<unsigned char>& sides) {
    above.resize(ny * nz);
    sides.assign(ny, 0);
    for (std::int32_t j = ystart; j <= ynodes - 1; ++j) {
      const double* c = values.Data() + (static_cast<std::size_t>(i) * ny + static_cast<std::size_t>(j)) * nz;
      unsigned char* a = above.data() + static_cast<std::size_t>(j) * nz;
      // Without branches, so that the loop runs on whole registers.
      std::int32_t count = 0;
      for (std::int32_t k = zstart; k <= znodes - 1; ++k) {
        a[k] = c[k] >= level;
        count += a[k];
      }
      sides[static_cast<std::size_t>(j)] = count == 0 ? 1 : count == levels ? 2 : 0;
    }
  };
  const auto add = [&](std::int32_t i, std::int32_t j, std::int32_t k, std::int32_t cell_case) {
    found.cells.push_back({i, j, k, cell_case});
    if (cell_case == iso_side_cell) MarchCell(i, j, k, counter);
    else found.triangles += iso_cell_cases.cases[cell_case].triangle_count;
  };
  std::vector<unsigned char>&here = found.here, &next = found.next, &here_sides = found.here_sides,
                            &next_sides = found.next_sides, &corner_bits = found.corner_bits;
  corner_bits.resize(nz);
  if (first < last) read_plane(first, here, here_sides);
  for (std::int32_t i = first; i < last; ++i) {
    if (Zardoz_Cancelled) return false;
    read_plane(i + 1, next, next_sides);
    for (std::int32_t j = ystart; j <= ynodes - 2; ++j) {
      const bool side_column = caps && (i == xstart || i == xnodes - 2 || j == ystart || j == ynodes - 2);
      const auto at = static_cast<std::size_t>(j);
      const unsigned char side = here_sides[at];
      // All four node columns on one side: no cell of the column holds the
      // surface; only the cells on the block's sides are marched, for caps.
      if (side != 0 && here_sides[at + 1] == side && next_sides[at] == side && next_sides[at + 1] == side) {
        if (side_column) {
          for (std::int32_t k = zstart; k <= znodes - 2; ++k) add(i, j, k, iso_side_cell);
        } else if (caps && znodes - 2 >= zstart) {
          add(i, j, zstart, iso_side_cell);
          if (znodes - 2 > zstart) add(i, j, znodes - 2, iso_side_cell);
        }
        continue;
      }
      // Which of the four node columns around this column of cells are at
      // or above the level, node level by node level, as the bits of the
      // cell corners 0-3 (the corners 4-7 above them are the next level's):
      // a cell's case is two of them, looked up in the table of cases. A
      // cell whose eight corners are all on one side holds no surface, and
      // off the sides of the block it is passed over without being looked
      // at again; cells on the sides are marched with their caps.
      const unsigned char *a0 = here.data() + (at + 1) * nz, *a1 = next.data() + (at + 1) * nz,
                          *a2 = next.data() + at * nz, *a3 = here.data() + at * nz;
      for (std::int32_t k = zstart; k <= znodes - 1; ++k)
        corner_bits[static_cast<std::size_t>(k)] =
            static_cast<unsigned char>(a0[k] | a1[k] << 1 | a2[k] << 2 | a3[k] << 3);
      for (std::int32_t k = zstart; k <= znodes - 2; ++k) {
        // Eight node levels alike in all four columns hold seven cells
        // without surface: passed over together off the block's sides.
        if (!side_column && k + 8 <= znodes - 1 && k > zstart) {
          std::uint64_t eight;
          std::memcpy(&eight, corner_bits.data() + k, sizeof eight);
          if (eight == 0 || eight == 0x0F0F0F0F0F0F0F0Full) {
            k += 6;
            continue;
          }
        }
        const std::int32_t cell_case =
            corner_bits[static_cast<std::size_t>(k)] | corner_bits[static_cast<std::size_t>(k) + 1] << 4;
        if (side_column || (caps && (k == zstart || k == znodes - 2))) add(i, j, k, iso_side_cell);
        else if (cell_case != 0 && cell_case != 255) add(i, j, k, cell_case);
      }
    }
    here.swap(next);
    here_sides.swap(next_sides);
    column_done();
  }
  found.triangles += counter.counted;
  return true;
}

bool T3DIsoSurface::MarchFoundCells(const TIsoCells& found, TIsoTriangles& out) {
  const TNxMxLArray& values = *Model;
  const std::size_t ny = static_cast<std::size_t>(values.YCount()), nz = static_cast<std::size_t>(values.ZCount());
  const auto column = [&](const TIsoCell& cell) {
    return values.Data() + (static_cast<std::size_t>(cell.i) * ny + static_cast<std::size_t>(cell.j)) * nz +
           static_cast<std::size_t>(cell.k);
  };
  // The lattice was read through by the search before: the corners of the
  // cells a little ahead are fetched while these are marched.
  constexpr std::size_t ahead = 8;
  const std::size_t count = found.cells.size();
  for (std::size_t n = 0; n < count; ++n) {
    // Cancel is seen within a few thousand cells.
    if ((n & 4095) == 4095 && Zardoz_Cancelled) return false;
    if (n + ahead < count) {
      const double* later = column(found.cells[n + ahead]);
      __builtin_prefetch(later);
      __builtin_prefetch(later + nz);
      __builtin_prefetch(later + ny * nz);
      __builtin_prefetch(later + ny * nz + nz);
    }
    const TIsoCell& cell = found.cells[n];
    if (cell.cell_case == iso_side_cell) {
      MarchCell(cell.i, cell.j, cell.k, out);
      continue;
    }
    // Corner values straight from the lattice block (z varies fastest).
    const double* c3 = column(cell);
    const double *c0 = c3 + nz, *c1 = c3 + ny * nz + nz, *c2 = c3 + ny * nz;
    const double v[8] = {c0[0], c1[0], c2[0], c3[0], c0[1], c1[1], c2[1], c3[1]};
    MarchSurfaceCell(cell.i, cell.j, cell.k, v, cell.cell_case, out);
  }
  return true;
}

bool T3DIsoSurface::RunCells(double& done, double total, std::int32_t threads) {
  const bool report = total >= iso_progress_cells;
  const double slab = std::max(0, ynodes - ystart - 1) * static_cast<double>(std::max(0, znodes - zstart - 1));
  const std::int32_t columns = xnodes - 1 - xstart;
  if (columns <= 0) return true;
  std::atomic<std::int32_t> columns_done{0};
  // The gauge only moves forward, whichever thread reports.
  std::mutex gauge;
  std::int32_t shown = 0;
  const double done_before = done;
  const auto column_done = [&] {
    const std::int32_t count = ++columns_done;
    if (!report) return;
    const std::lock_guard<std::mutex> hold(gauge);
    // After a cancel the other threads stop at their next column.
    if (count <= shown || Zardoz_Cancelled) return;
    shown = count;
    Zardoz_Progress(done_before + count * slab, total);
  };
  // Four parts a thread, taken as threads come free: the surface is not
  // spread evenly over the block (more parts would each read their first
  // plane of nodes once more for little better balance); one part on one
  // thread. The parts first find their cells and count their triangles,
  // which sets out each part's place in the surface's arrays, and then
  // write them there: lists of their own would be grown from nothing on
  // every build and copied over on one thread, which costs more than the
  // marching saves.
  const auto parts = static_cast<std::size_t>(std::clamp(threads == 1 ? 1 : threads * 4, 1, columns));
  std::vector<TIsoCells> found(parts);
  std::vector<std::size_t> counts(parts, 0);
  std::vector<char> finished(parts, 0);
  const auto range = [&](std::size_t part) {
    const auto [a, b] = platform::Part_Range(static_cast<std::size_t>(columns), static_cast<std::int32_t>(parts),
                                             static_cast<std::int32_t>(part));
    return std::pair<std::int32_t, std::int32_t>{xstart + static_cast<std::int32_t>(a),
                                                 xstart + static_cast<std::int32_t>(b)};
  };
  platform::Run_Portions_On_Threads(threads, parts, [&](std::size_t part) {
    const auto [a, b] = range(part);
    finished[part] = FindCells(a, b, found[part], column_done);
    counts[part] = found[part].triangles;
  });
  if (std::find(finished.begin(), finished.end(), 0) != finished.end()) {
    done = done_before + columns * slab;
    return false;
  }
  std::vector<std::size_t> first(parts, static_cast<std::size_t>(TriCount));
  for (std::size_t part = 1; part < parts; ++part) first[part] = first[part - 1] + counts[part - 1];
  const std::size_t triangles = first.back() + counts.back();
  // A rebuild of a surface of the same size keeps its arrays as they are:
  // only room that is new is filled before it is written over.
  const bool fresh = Tris.capacity() < 3 * triangles;
  platform::Reserve_Large(Tris, 3 * triangles);
  platform::Reserve_Large(TriNormal, 3 * triangles);
  platform::Reserve_Large(TriColor, 3 * triangles);
  platform::Reserve_Large(TriValue, triangles);
  if (fresh) {
    // Fresh room is faulted in with one call per array and part rather
    // than page by page as the arrays are sized, on the parts' threads: the
    // system clears every fresh page, and on one thread that clearing
    // alone took a third of a first build.
    platform::Run_Portions_On_Threads(threads, parts, [&](std::size_t part) {
      const std::size_t from = first[part], count = counts[part];
      platform::Populate_Pages(Tris.data() + 3 * from, 3 * count * sizeof(Tris[0]));
      platform::Populate_Pages(TriNormal.data() + 3 * from, 3 * count * sizeof(TriNormal[0]));
      platform::Populate_Pages(TriColor.data() + 3 * from, 3 * count * sizeof(TriColor[0]));
      platform::Populate_Pages(TriValue.data() + from, count * sizeof(TriValue[0]));
    });
  }
  // The new room is not cleared (TIsoArray): the parts write it all.
  Tris.resize(3 * triangles);
  TriNormal.resize(3 * triangles);
  TriColor.resize(3 * triangles);
  TriValue.resize(triangles);
  std::fill(finished.begin(), finished.end(), 0);
  std::vector<char> exact(parts, 0);
  platform::Run_Portions_On_Threads(threads, parts, [&](std::size_t part) {
    TIsoTriangles out;
    out.tris_at = Tris.data() + 3 * first[part];
    out.normals_at = TriNormal.data() + 3 * first[part];
    out.colours_at = TriColor.data() + 3 * first[part];
    out.values_at = TriValue.data() + first[part];
    finished[part] = MarchFoundCells(found[part], out);
    exact[part] = out.values_at == TriValue.data() + first[part] + counts[part];
  });
  done = done_before + columns * slab;
  if (std::find(finished.begin(), finished.end(), 0) != finished.end()) return false;
  // The count and the triangles come from the same steps on the same cells.
  if (std::find(exact.begin(), exact.end(), 0) != exact.end())
    throw std::logic_error("The iso-surface's parts made other triangles than they counted.");
  TriCount = static_cast<std::int32_t>(triangles);
  return true;
}

bool T3DIsoSurface::BuildTriangles() {
  TriStep = 819;
  TriCount = 0;
  // The arrays keep their size until the marchers set it: a rebuild of the
  // same surface on threads writes over them without filling them first.
  BuildCancelled = false;
  // The model file is read on demand, at the first build.
  if (!ModelLoaded) ReadModel();
  if (!IsLoaded()) {
    Tris.clear();
    TriColor.clear();
    TriNormal.clear();
    TriValue.clear();
    return false;
  }
  if (ColorTable.Count() == 0) LoadColorTable();
  TriOrigin = iso_drawing({xmin, ymin, zmin});
  // The blocks to march: the visible block, or the three slabs around the
  // first cutout; they are set out first so that progress runs over all.
  std::vector<TIsoBlock> blocks;
  const TIsoBlock visible{xstart, xnodes, ystart, ynodes, zstart, znodes};
  const T3DCutout* cutout = Cutouts.Count() > 0 ? Cutouts.Items(0) : nullptr;
  if (cutout && (!cutout->FParent || cutout->FParent->Checked)) {
    const TCutout& c = cutout->Cutout();
    const std::int32_t Q = c.Quadrant;
    const std::int32_t X0 = xstart, X1 = xnodes, Y0 = ystart, Y1 = ynodes, Z0 = zstart, Z1 = znodes;
    const std::int32_t NX = Model->XCount(), NY = Model->YCount();
    TIsoBlock b = visible;
    const auto x_beside = [&] {
      b.x0 = X0, b.x1 = X1;
      if (c.xmin == 0) b.x1 = std::min(c.xmax + 1, X1);
      else b.x0 = std::max(c.xmin + 1, X0);
      if ((Q == 0 || Q == 3) && b.x1 < X1) b.x1 = std::min(b.x1 + 1, NX);
    };
    // Pass 1: the slab beside the cutout along x, full height and depth.
    if (c.xmin == 0) b.x0 = std::max(c.xmax + 1, X0);
    else b.x1 = std::min(c.xmin + 1, X1);
    if (Q == 0 || Q == 3) b.x0 = std::max(b.x0 - 1, 0);
    else b.x1 = std::min(b.x1 + 1, NX);
    blocks.push_back(b);
    // Pass 2: within the cutout's x range, the part beside it along y.
    b = visible;
    x_beside();
    if (c.ymin == 0) b.y0 = std::max(c.ymax, Y0);
    else b.y1 = std::min(c.ymin, Y1);
    if (Q == 2 || Q == 3) b.y1 = std::min(b.y1 + 1, NY);
    blocks.push_back(b);
    // Pass 3: within both ranges, the part above or below the cutout.
    b = visible;
    x_beside();
    if (c.ymin == 0) b.y1 = std::min(c.ymax, Y1);
    else b.y0 = std::max(c.ymin, Y0);
    if (Q == 0 || Q == 1) b.y1 = std::min(b.y1 + 1, NY);
    if (c.zmin == 0) b.z0 = std::max(c.zmax + 1, Z0);
    else b.z1 = std::min(c.zmin + 1, Z1);
    if (c.Level != 0) b.z0 = std::max(b.z0 - 1, 0);
    blocks.push_back(b);
  } else {
    blocks.push_back(visible);
  }
  double total = 0, done = 0;
  for (const TIsoBlock& block : blocks) total += block.Cells();
  std::int32_t threads = BuildThreads;
  if (threads <= 0 && DNA) threads = DNA->NumberOfProcessors;
  if (threads <= 0) threads = platform::Usable_Processor_Count();
  threads = std::clamp(threads, 1, platform::Usable_Processor_Count());
  bool finished = true;
  for (const TIsoBlock& block : blocks) {
    xstart = block.x0, xnodes = block.x1, ystart = block.y0, ynodes = block.y1, zstart = block.z0, znodes = block.z1;
    finished = RunCells(done, total, threads);
    if (!finished) break;
  }
  xstart = visible.x0, xnodes = visible.x1, ystart = visible.y0, ynodes = visible.y1, zstart = visible.z0,
  znodes = visible.z1;
  if (!finished) {
    // A surface cut short would show holes that are not in the model: the
    // user gets none until the surface is asked for again.
    TriCount = 0;
    Tris = {};
    TriColor = {};
    TriNormal = {};
    TriValue = {};
    BuildCancelled = true;
    Zardoz_Log_Line("The iso-surface " + ID + " was not built: cancelled.");
    return false;
  }
  // A block without cells leaves the arrays as the build before had them.
  const auto placed = static_cast<std::size_t>(TriCount);
  Tris.resize(3 * placed);
  TriNormal.resize(3 * placed);
  TriColor.resize(3 * placed);
  TriValue.resize(placed);
  Tris.shrink_to_fit();
  TriNormal.shrink_to_fit();
  TriColor.shrink_to_fit();
  TriValue.shrink_to_fit();
  return TriCount > 0;
}

void T3DIsoSurface::DrawIso(TDrawBase& dObj, bool Fast, TScenePass DrawMode, const char* caption) {
  if (dObj.Kind() == TDrawTargetKind::OpenGL && (Fast || SkipInPass(DrawMode))) {
    dObj.ErrorCheck(caption);
    return;
  }
  const TOffsetScope offset(*this, dObj);
  const bool drawn = FDrawStyle != dsHidden;
  if (drawn) {
    if (!TrisCreated && !BuildCancelled) TrisCreated = BuildTriangles();
    dObj.PushAttrib(scene_gl::POLYGON_BIT);
    dObj.ShadeModel(SmoothFill ? scene_gl::SMOOTH : scene_gl::FLAT);
    if (FDrawStyle == dsSolid) {
      dObj.PolygonMode(scene_gl::FRONT_AND_BACK, scene_gl::FILL);
    } else {
      dObj.PolygonMode(scene_gl::FRONT_AND_BACK, scene_gl::LINE);
      dObj.LineWidth(LineWidth);
    }
    if (dObj.Kind() == TDrawTargetKind::OpenGL && TriCount > 0) {
      // The arrays bypass the target's vertex shift, so shift here (the
      // vertices are offsets from TriOrigin).
      double ox, oy, oz;
      dObj.Origin(ox, oy, oz);
      dObj.PushMatrix();
      dObj.Translated(TriOrigin.x - ox, TriOrigin.y - oy, TriOrigin.z - oz);
      dObj.DrawTriangleArrays(3 * TriCount, &Tris[0].x, &TriNormal[0].x, &TriColor[0].red);
      dObj.PopMatrix();
    } else {
      dObj.SetObjName(Format_Text("%s - %.5f", FParent ? FParent->Text : ID, FIsoLevel));
      dObj.GBegin(scene_gl::TRIANGLES);
      for (std::int32_t t = 0; t < TriCount; ++t) {
        const std::size_t v = 3 * static_cast<std::size_t>(t);
        dObj.Normal3fv(&TriNormal[v].x);
        const T3DColor colour = ColorTable.GetColorEntry(ColorTable.Index(TriValue[static_cast<std::size_t>(t)])).Color;
        dObj.Color4f(colour.red, colour.green, colour.blue, static_cast<float>(FTransparency),
                     TriValue[static_cast<std::size_t>(t)]);
        for (std::size_t n = 0; n < 3; ++n) {
          const TVector3 p = TriVertex(v + n);
          dObj.Vertex3d(p.x, p.y, p.z);
        }
      }
      dObj.GEnd();
    }
  }
  if (Outline && IsLoaded()) DrawModelOutline(*this, dObj);
  if (drawn) dObj.PopAttrib();
  dObj.ErrorCheck(caption);
}

void T3DIsoSurface::Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) {
  DrawChildren(dObj, Fast, DrawMode);
  DrawIso(dObj, Fast, DrawMode, "Iso-Surface");
}

TSceneTreeItem* T3DIsoSurface::AddXIsoSurface() {
  if (!FParent) return nullptr;
  TSceneTreeItem* item = FParent->AddChild("X IsoSurface");
  SetTreeItemCheckBox(*item, true);
  item->Selected = true;
  try {
    auto extra = std::make_unique<T3DXIsoSurface>(tdXIsoSurface, item->Text, item);
    extra->ModelParent = this;
    extra->FIsoLevel =
        FIsoLevel >= gmax ? std::max(0.75 * FIsoLevel, 1.1 * gmin) : std::min(1.25 * FIsoLevel, 0.9 * gmax);
    extra->FDrawStyle = FDrawStyle;
    extra->FNullValue = FNullValue;
    extra->FEncloseHighs = FEncloseHighs;
    extra->FCubeAlg = FCubeAlg;
    extra->FContourInterval = FContourInterval;
    extra->ColorType = ColorType;
    extra->FCapStyle = FCapStyle;
    extra->MinColor = MinColor;
    extra->MidColor = MidColor;
    extra->MaxColor = MaxColor;
    extra->ValueInterval = ValueInterval;
    extra->Cycles = Cycles;
    extra->FillType = FillType;
    extra->FillColor = FillColor;
    extra->TakeParentModel();
    extra->LoadColorTable();
    extra->TrisCreated = extra->BuildTriangles();
    item->SetData(std::move(extra));
  } catch (const std::exception&) {
    FParent->DeleteChild(item);
    return nullptr;
  }
  return item;
}

void T3DIsoSurface::ReadIsoChildren(pugi::xml_node PXNode) {
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element) continue;
    if (Scene_Name_Is(child, "DRAW_TYPE")) {
      FDrawStyle = XMLReadDrawType(child, LineWidth);
    } else if (Scene_Name_Is(child, "OFFSET")) {
      SetOffset(XMLReadFloat(child));
    } else if (Scene_Name_Is(child, "ISOLEVEL")) {
      SetIsoLevel(XMLReadFloat(child));
    } else if (Scene_Name_Is(child, "NULL_VALUE")) {
      FNullValue = XMLReadFloat(child);
    } else if (Scene_Name_Is(child, "CAP_SCHEME")) {
      FCapStyle = XMLReadCapScheme(child, FContourInterval);
    } else if (Scene_Name_Is(child, "XISOSURFACE") && FParent) {
      TSceneTreeItem* item = FParent->AddChild("");
      SetTreeItemCheckBox(*item, true);
      auto extra = std::make_unique<T3DXIsoSurface>(tdXIsoSurface, "", item);
      if (extra->XMLRead(child)) {
        extra->ModelParent = this;
        extra->ModelLoaded = false;
        item->SetData(std::move(extra));
      } else {
        FParent->DeleteChild(item);
      }
    }
  }
}

bool T3DIsoSurface::XMLRead(pugi::xml_node PXNode) {
  T3DSolidModel::XMLRead(PXNode);
  ReadIsoChildren(PXNode);
  return true;
}

void T3DIsoSurface::WriteIsoSettings(pugi::xml_node element) const {
  XMLWriteDrawType(element, FDrawStyle, LineWidth);
  XMLWriteColorScheme(element, ColorType, ColorTabName, &ColorTable, 1, ValueInterval, MaxColor, MidColor, MinColor,
                      gmax, gmin, FillColor);
  XMLWriteEnabledChild(element, "SMOOTH_FILL", SmoothFill);
  XMLWriteFloat(element, "ISOLEVEL", FIsoLevel);
  XMLWriteFloat(element, "NULL_VALUE", FNullValue);
  XMLWriteCapScheme(element, FCapStyle, FContourInterval);
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
}

void T3DIsoSurface::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "ISOSURFACE");
  if (Embedded) {
    WriteEmbeddedModel(element);
  } else {
    XMLWriteText(element, "GRID_NAME", File_Name_Only(ModelName));
    WriteModelHeader(element);
  }
  WriteIsoSettings(element);
  XMLWriteEnabledChild(element, "MODEL_OUTLINE", Outline);
  WriteChildElements(element);
}

void T3DIsoSurface::Write(std::ostream& F, std::int32_t level, bool checked) const {
  Scene_Record_Header(F, level, "ISOSURFACE", checked, ID);
  const std::string indent = IndentTabs(level);
  for (const std::string& line :
       {Scene_Record_Name(ModelName), std::to_string(FDrawStyle), std::to_string(FCapStyle), std::to_string(ColorType),
        Scene_Record_Name(ColorTabName), Scene_Record_Real(gmin), Scene_Record_Real(gmax), BoolToYN(SmoothFill),
        Scene_Record_Real(FIsoLevel), RGBAFloatToText(FillColor), Scene_Record_Real(FTransparency),
        Scene_Record_Real(LineWidth)})
    Write_Text_Line(F, indent + line);
  WriteChildRecords(F, level);
  Write_Text_Line(F, indent + "</ISOSURFACE>");
}

// --- Extra iso-surfaces -------------------------------------------------------------

T3DXIsoSurface::T3DXIsoSurface(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DIsoSurface(AKey, AnID, AParent) {}

bool T3DXIsoSurface::TakeParentModel() {
  if (!ModelParent || !ModelParent->IsLoaded()) return false;
  const T3DIsoSurface& p = *ModelParent;
  Model = p.Model;
  FNullValue = p.FNullValue;
  FEncloseHighs = p.FEncloseHighs;
  FCubeAlg = p.FCubeAlg;
  gmin = p.gmin, gmax = p.gmax, grange = p.grange;
  abs_gmin = p.abs_gmin, abs_gmax = p.abs_gmax, abs_grange = p.abs_grange;
  xmin = p.xmin, xmax = p.xmax, ymin = p.ymin, ymax = p.ymax, zmin = p.zmin, zmax = p.zmax;
  xnodes = p.xnodes, ynodes = p.ynodes, znodes = p.znodes;
  xspacing = p.xspacing, yspacing = p.yspacing, zspacing = p.zspacing;
  xstart = ystart = zstart = 0;
  ModelLoaded = true;
  return true;
}

void T3DXIsoSurface::Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) {
  if (!ModelLoaded) {
    if (!TakeParentModel()) return;
    LoadColorTable();
    TrisCreated = BuildTriangles();
  }
  DrawChildren(dObj, Fast, DrawMode);
  DrawIso(dObj, Fast, DrawMode, "X Iso-Surface");
}

void T3DXIsoSurface::UpdateGridColors() { TrisCreated = BuildTriangles(); }

bool T3DXIsoSurface::XMLRead(pugi::xml_node PXNode) {
  T3DBaseGrid::XMLRead(PXNode);
  ReadIsoChildren(PXNode);
  if (FParent) FParent->Text = ID;
  return true;
}

void T3DXIsoSurface::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "XISOSURFACE");
  WriteIsoSettings(element);
  WriteChildElements(element);
}
