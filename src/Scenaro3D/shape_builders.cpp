/*
 * Draws solid shapes (tubes, cones, disks, spheroids, value bars) as primitives sent to a
 * TDrawBase target. Round shapes other than spheroids share one pattern: a frame of two directions
 * across the axis is built, then scaled by a stored ring of sines and cosines to give rim points.
 * Ring, frame, radius and style live in one shared state, so each call leaves values that later
 * calls read. DrawValueBars builds no frame itself and must follow the drawing of its tube. For a
 * COLLADA target, tubes are computed in UTM metres and converted back vertex by vertex.
 */
#include "Scenaro3D/shape_builders.h"

#include <array>
#include <cmath>
#include <vector>

#include "Scenaro3D/draw_base.h"
#include "coords/coordinate_converter.h"
#include "coords/units.h"
#include "coords/utm_projection.h"

namespace {

struct TSbCylinderState {
  std::int32_t Sides = 12;
  double Step = 0;
  // Holds Sides + 1 entries once built; the last repeats the first direction, so strips and fans
  // close without wrapping the index.
  std::vector<std::array<double, 2>> Ring;  // (sine, cosine)
  double Radius = 1;
  bool PlotValue1 = false, PlotValue2 = false;
  T3DColor ValueColor1, ValueColor2;
  // U and V are unit vectors across the current axis and at right angles to each other; UR and VR
  // are the same vectors times the radius.
  TVector3 U, V, UR, VR;
};

// The single instance behind every shape here. A style or radius stays in force until another call
// overwrites it.
TSbCylinderState& sb_state() {
  static TSbCylinderState s;
  return s;
}

// Sine and cosine of 0, 90, 180 and 270 degrees.
constexpr std::array<std::array<double, 2>, 4> sb_Quarter{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};

// The colour as one packed number, which targets receive as the value beside the colour
// components.
double sb_packed(const T3DColor& c) { return static_cast<double>(RGBAFloatToColor(c)); }

void sb_colour(TDrawBase& target, const T3DColor& c) {
  const float v[4] = {c.red, c.green, c.blue, c.alpha};
  target.Color4fv(v, sb_packed(c));
}

// A vector too short to have a direction gives zero instead of a division by zero. For example (3,
// 0, 4) has length 5 and gives (0.6, 0, 0.8).
TVector3 sb_unit_or_zero(const TVector3& v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length < 1E-300) return {};
  return {v.x / length, v.y / length, v.z / length};
}

// Builds the ring on first use, so shapes can be drawn before SetCylinderStyle was ever called. A
// ring that exists is kept, so a change of Sides takes effect only after Ring is cleared. With 12
// sides the step is 30 degrees and 13 entries are stored.
void sb_ensure_ring() {
  TSbCylinderState& s = sb_state();
  if (!s.Ring.empty()) return;
  s.Sides = std::max(s.Sides, 3);
  s.Step = 2 * M_PI / s.Sides;
  double angle = 0;
  for (std::int32_t k = 0; k <= s.Sides; ++k, angle += s.Step) s.Ring.push_back({std::sin(angle), std::cos(angle)});
}

// The frame across the axis d for radius r; false when d is (near) zero.
bool sb_build_frame(const TVector3& d, double r) {
  // Without an axis there is no direction across it. The state is left as it was, and callers draw
  // nothing.
  if (std::fabs(d.x) <= 1E-7 && std::fabs(d.y) <= 1E-7 && std::fabs(d.z) <= 1E-7) return false;
  sb_ensure_ring();
  TSbCylinderState& s = sb_state();
  const double h0 = 1 / std::sqrt(3.0);
  TVector3 h{h0, h0, h0};
  const TVector3 n = sb_unit_or_zero(d);
  const auto same = [](const TVector3& a, const TVector3& b) {
    return std::fabs(a.x - b.x) <= 1E-7 && std::fabs(a.y - b.y) <= 1E-7 && std::fabs(a.z - b.z) <= 1E-7;
  };
  // The cross product with h vanishes when the axis runs along h in either direction, which would
  // leave U and V zero. Scaling the components unequally turns h off that line: (0.577, 0.577,
  // 0.577) becomes about (0.520, 0.289, 0.404).
  if (same(n, h) || same(n, TVector3{-h0, -h0, -h0})) h = {h.x * 0.9, h.y * 0.5, h.z * 0.7};
  s.U = sb_unit_or_zero(CrossVector3(d, h));
  s.V = sb_unit_or_zero(CrossVector3(d, s.U));
  s.UR = ScaleVector3(s.U, r);
  s.VR = ScaleVector3(s.V, r);
  return true;
}

// Offset from the axis to rim point k, with k from 0 to Sides. It needs the frame from
// sb_build_frame. Entry 0 gives UR itself; with 12 sides, entry 3 (90 degrees) gives VR.
TVector3 sb_ring_offset(std::int32_t k) {
  const TSbCylinderState& s = sb_state();
  const double sine = s.Ring[static_cast<std::size_t>(k)][0], cosine = s.Ring[static_cast<std::size_t>(k)][1];
  return AddVector3(ScaleVector3(s.UR, cosine), ScaleVector3(s.VR, sine));
}

// Unit vector from angles in radians, with y vertical. Polar 0 points straight up; polar pi/2
// points along z for azimuth 0 and along x for azimuth pi/2.
TVector3 sb_direction(double polar, double azimuth) {
  return {std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth)};
}

void sb_vertex(TDrawBase& target, const TVector3& p) { target.Vertex3d(p.x, p.y, p.z); }
void sb_normal(TDrawBase& target, const TVector3& n) { target.Normal3d(n.x, n.y, n.z); }

// A flat end: the centre, then the whole ring, all with the one normal m. The frame must still be
// that of the tube being closed.
void sb_fan_cap(TDrawBase& target, const T3DColor& c, const TVector3& centre, const TVector3& m) {
  const TSbCylinderState& s = sb_state();
  target.GBegin(scene_gl::TRIANGLE_FAN);
  sb_colour(target, c);
  sb_normal(target, m);
  sb_vertex(target, centre);
  for (std::int32_t k = 0; k <= s.Sides; ++k) {
    sb_normal(target, m);
    sb_vertex(target, AddVector3(centre, sb_ring_offset(k)));
  }
  target.GEnd();
}

// The datum of the metric frame in which tubes for the COLLADA target are
// built (WGS-84 in the datum catalogue).
constexpr std::int32_t sb_geographic_datum = 22;

// Tubes for the COLLADA target arrive in longitude and latitude (the scene
// was converted to decimal degrees) with radii in degrees. Built there, a
// round tube would come out as an ellipse (a degree of longitude is shorter
// than one of latitude) and a slanted tube would mix degrees with metres of
// elevation; so the tube is built in UTM metres and each vertex goes back to
// longitude and latitude on its way to the target. Normals are passed on
// unchanged.
class TSbUtmToGeographic final : public TDrawBase {
 public:
  TSbUtmToGeographic(TDrawBase& target, std::int32_t zone) : m_target(target), m_zone(zone) {}
  void GBegin(std::uint32_t mode) override { m_target.GBegin(mode); }
  void GEnd() override { m_target.GEnd(); }
  void Color4fv(const float* v, double Value) override { m_target.Color4fv(v, Value); }
  void Normal3d(double x, double y, double z) override { m_target.Normal3d(x, y, z); }
  void Vertex3d(double x, double y, double z) override {
    double longitude = x, latitude = z;
    UTM_To_Lon_Lat_For_Datum(sb_geographic_datum, m_zone, x, z, longitude, latitude);
    m_target.Vertex3d(longitude, y, latitude);
  }

 private:
  // Held by reference, so the target must outlive this adapter; DrawCylinder keeps it for a single
  // tube.
  TDrawBase& m_target;
  std::int32_t m_zone;
};

// A and B from longitude and latitude (x, z) to UTM metres in the zone of
// B; elevations stay. False when a point does not convert.
bool sb_to_utm(const TVector3& A, const TVector3& B, std::int32_t& zone, TVector3& a, TVector3& b) {
  // Both ends use one zone, since eastings of different zones have no common origin and could not
  // be subtracted to give an axis.
  zone = Lon_To_UTM_Zone(B.z, B.x);
  a = A;
  b = B;
  // When A fails, B is not tried, so a and b may be used only after a true result.
  return Lon_Lat_To_UTM_For_Datum(sb_geographic_datum, zone, A.x, A.z, a.x, a.z) &&
         Lon_Lat_To_UTM_For_Datum(sb_geographic_datum, zone, B.x, B.z, b.x, b.z);
}

void sb_draw_cylinder(TDrawBase& target, const T3DColor& Color, const TVector3& A, const TVector3& B, bool Capped);

}  // namespace


void SetCylinderStyle(std::int32_t Sides, bool PlotValue1, bool PlotValue2, double Radius,
                      const T3DColor& ValueColor1, const T3DColor& ValueColor2) {
  TSbCylinderState& s = sb_state();
  // Fewer than three sides enclose no area, so smaller counts are raised to 3.
  s.Sides = std::max(Sides, 3);
  // Clearing comes before sb_ensure_ring, which would otherwise keep the ring of the old side
  // count.
  s.Ring.clear();
  sb_ensure_ring();
  s.PlotValue1 = PlotValue1;
  s.PlotValue2 = PlotValue2;
  s.Radius = Radius;
  s.ValueColor1 = ValueColor1;
  s.ValueColor2 = ValueColor2;
}

// If the ends do not convert to UTM, the COLLADA case falls through and draws with the coordinates
// and radius as given.
void DrawCylinder(TDrawBase& target, const T3DColor& Color, const TVector3& A, const TVector3& B, bool Capped) {
  if (target.Kind() == TDrawTargetKind::Collada) {
    std::int32_t zone = 0;
    TVector3 a, b;
    if (sb_to_utm(A, B, zone, a, b)) {
      TSbCylinderState& s = sb_state();
      const double radius = s.Radius;
      // The frame is scaled by the stored radius, which must therefore be in metres like a and b
      // while the tube is built.
      s.Radius = Convert_Unit_Value(Linear_Degrees, Linear_Meters, radius);
      TSbUtmToGeographic geographic(target, zone);
      sb_draw_cylinder(geographic, Color, a, b, Capped);
      // Puts back the radius in degrees; left in metres, it would be converted again by the next
      // tube.
      s.Radius = radius;
      return;
    }
  }
  sb_draw_cylinder(target, Color, A, B, Capped);
}

namespace {

// The side is one strip alternating between the A and B ends, with normals pointing at the axis.
// Twelve sides send 26 vertices, making 24 triangles. The caps' normals point along the axis, away
// from the tube.
void sb_draw_cylinder(TDrawBase& target, const T3DColor& Color, const TVector3& A, const TVector3& B, bool Capped) {
  const TVector3 d = SubtractVector3(A, B);
  if (!sb_build_frame(d, sb_state().Radius)) return;
  const TSbCylinderState& s = sb_state();
  target.GBegin(scene_gl::TRIANGLE_STRIP);
  sb_colour(target, Color);
  for (std::int32_t k = 0; k <= s.Sides; ++k) {
    const TVector3 offset = sb_ring_offset(k);
    const TVector3 n = sb_unit_or_zero(ScaleVector3(offset, -1));
    sb_normal(target, n);
    sb_vertex(target, AddVector3(A, offset));
    sb_normal(target, n);
    sb_vertex(target, AddVector3(B, offset));
  }
  target.GEnd();
  if (!Capped) return;
  const TVector3 m = sb_unit_or_zero(d);
  sb_fan_cap(target, Color, A, m);
  sb_fan_cap(target, Color, B, ScaleVector3(m, -1));
}

}  // namespace

// The radius stays stored, so later DrawCylinder calls use it too.
void DrawCylinderRadius(TDrawBase& target, const T3DColor& Color, const TVector3& A, const TVector3& B, double Radius,
                        bool Capped) {
  sb_state().Radius = Radius;
  DrawCylinder(target, Color, A, B, Capped);
}

// Each value gives two flat rectangles on opposite sides of the tube, from its surface outwards.
// With radius 1 and value 0.5 they reach from 1 to 1.5 off the axis.
void DrawValueBars(TDrawBase& target, const TVector3& A, const TVector3& B, double Value1, double Value2) {
  const TSbCylinderState& s = sb_state();
  const auto bars = [&](double value, const T3DColor& c, std::size_t first_quarter) {
    const double w = s.Radius + value;
    const TVector3 u1 = ScaleVector3(s.U, w), v1 = ScaleVector3(s.V, w);
    for (const std::size_t q : {first_quarter, first_quarter + 2}) {
      const double sine = sb_Quarter[q][0], cosine = sb_Quarter[q][1];
      const TVector3 inner = AddVector3(ScaleVector3(s.UR, cosine), ScaleVector3(s.VR, sine));
      const TVector3 outer = AddVector3(ScaleVector3(u1, cosine), ScaleVector3(v1, sine));
      const TVector3 corners[4] = {AddVector3(A, inner), AddVector3(B, inner), AddVector3(B, outer),
                                   AddVector3(A, outer)};
      // Each rectangle is drawn twice: an opaque outline, then a fill at 0.2 alpha.
      for (const auto& [mode, alpha] : {std::pair{scene_gl::LINE_LOOP, 1.0f}, std::pair{scene_gl::POLYGON, 0.2f}}) {
        target.GBegin(mode);
        target.Color4f(c.red, c.green, c.blue, alpha, sb_packed(c));
        for (const TVector3& p : corners) sb_vertex(target, p);
        target.GEnd();
      }
    }
  };
  // Starting quarters 0 and 1 put the first value's bars along plus and minus U and the second's
  // along plus and minus V, so the two pairs stand at right angles.
  if (s.PlotValue1) bars(Value1, s.ValueColor1, 0);
  if (s.PlotValue2) bars(Value2, s.ValueColor2, 1);
}

void DrawCone(TDrawBase& target, const T3DColor& Color, const TVector3& Apex, const TVector3& Base, double Radius) {
  sb_state().Radius = Radius;
  if (!sb_build_frame(SubtractVector3(Apex, Base), Radius)) return;
  const TSbCylinderState& s = sb_state();
  std::vector<TVector3> ring;
  // The rim is computed once and serves both the slanted side and the base.
  for (std::int32_t k = 0; k <= s.Sides; ++k) ring.push_back(AddVector3(Base, sb_ring_offset(k)));
  target.GBegin(scene_gl::TRIANGLE_FAN);
  sb_colour(target, Color);
  sb_vertex(target, Apex);
  for (const TVector3& p : ring) {
    sb_normal(target, sb_unit_or_zero(SubtractVector3(Base, p)));
    sb_vertex(target, p);
  }
  target.GEnd();
  const TVector3 b = sb_unit_or_zero(SubtractVector3(Base, Apex));
  target.GBegin(scene_gl::TRIANGLE_FAN);
  sb_colour(target, Color);
  sb_normal(target, b);
  sb_vertex(target, Base);
  for (const TVector3& p : ring) {
    sb_normal(target, b);
    sb_vertex(target, p);
  }
  target.GEnd();
}

void DrawDisk(TDrawBase& target, const TVector3& Centre, const T3DColor& Color, double Polar, double Azimuth,
              double Radius, double LineWidth) {
  sb_state().Radius = Radius;
  const TVector3 axis = sb_direction(Polar, Azimuth);
  if (!sb_build_frame(axis, Radius)) return;
  const TSbCylinderState& s = sb_state();
  std::vector<TVector3> rim;
  for (std::int32_t k = 0; k <= s.Sides; ++k) rim.push_back(AddVector3(Centre, sb_ring_offset(k)));
  target.GBegin(scene_gl::TRIANGLE_FAN);
  sb_colour(target, Color);
  sb_normal(target, ScaleVector3(axis, -1));
  const double c[3] = {Centre.x, Centre.y, Centre.z};
  target.Vertex3dv(c);
  for (const TVector3& p : rim) {
    const double v[3] = {p.x, p.y, p.z};
    target.Vertex3dv(v);
  }
  target.GEnd();
  target.LineWidth(static_cast<float>(LineWidth));
  target.GBegin(scene_gl::LINE_LOOP);
  for (const TVector3& p : rim) {
    const double v[3] = {p.x, p.y, p.z};
    target.Vertex3dv(v);
  }
  target.GEnd();
  // Returns the target to width 1, so the rim's width does not carry over to later lines.
  target.LineWidth(1);
}

// Takes the radius first and azimuth before polar, unlike DrawDisk. The body is a capped tube
// reaching half the thickness to each side of the centre: thickness 4 puts its ends 2 away.
void DrawThickDisk(TDrawBase& target, const TVector3& Centre, const T3DColor& Color, double Radius, double Azimuth,
                   double Polar, double Thickness) {
  // Zero and negative thicknesses also end here, as a tube whose ends coincide has no axis.
  if (Thickness < 1E-8) {
    DrawDisk(target, Centre, Color, Polar, Azimuth, Radius, 1);
    return;
  }
  const TVector3 h = ScaleVector3(sb_direction(Polar, Azimuth), Thickness / 2);
  TVector3 p1 = AddVector3(Centre, h), p2 = SubtractVector3(Centre, h);
  if (target.Kind() == TDrawTargetKind::Collada) {
    // The thickness is in metres: the end points are found in UTM metres
    // around the centre and taken back to longitude and latitude.
    std::int32_t zone = 0;
    TVector3 centre, unused;
    if (sb_to_utm(Centre, Centre, zone, centre, unused)) {
      const TVector3 q1 = AddVector3(centre, h), q2 = SubtractVector3(centre, h);
      // Only x and z are replaced; p1.y and p2.y already carry the elevation shift from the plain
      // sums above.
      UTM_To_Lon_Lat_For_Datum(sb_geographic_datum, zone, q1.x, q1.z, p1.x, p1.z);
      UTM_To_Lon_Lat_For_Datum(sb_geographic_datum, zone, q2.x, q2.z, p2.x, p2.z);
    }
  }
  DrawCylinderRadius(target, Color, p1, p2, Radius, true);
}

// Starts from an octahedron of unit vectors and splits every facet into four per pass, so Level 2
// gives 8 * 4 * 4 = 128 facets. Level 0 or below keeps the eight. Facet count and memory grow
// fourfold with each level.
void DrawSpheroid(TDrawBase& target, const T3DColor& Color, const TVector3& Centre, double HorzRadius,
                  double VertRadius, std::int32_t Level) {
  struct TFacet {
    TVector3 p1, p2, p3;
  };
  const double q = 1 / std::sqrt(2.0);
  const TVector3 ZP{0, 0, 1}, ZM{0, 0, -1}, Q1{-q, -q, 0}, Q2{q, -q, 0}, Q3{q, q, 0}, Q4{-q, q, 0};
  std::vector<TFacet> facets{{ZP, Q2, Q3}, {ZP, Q3, Q4}, {ZP, Q4, Q1}, {ZP, Q1, Q2},
                             {ZM, Q3, Q2}, {ZM, Q4, Q3}, {ZM, Q1, Q4}, {ZM, Q2, Q1}};
  const auto mid = [](const TVector3& a, const TVector3& b) {
    // Normalizing lifts the midpoint onto the unit sphere. Neighbouring facets get the same point
    // for a shared edge, whichever end comes first, so no gaps open.
    return sb_unit_or_zero(TVector3{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
  };
  for (std::int32_t pass = 0; pass < Level; ++pass) {
    // Fixed before the loop, since facets added in this pass must wait for the next one.
    const std::size_t count = facets.size();
    for (std::size_t i = 0; i < count; ++i) {
      // A copy, not a reference: push_back may move the vector's storage while f is still being
      // read.
      const TFacet f = facets[i];
      const TVector3 m12 = mid(f.p1, f.p2), m23 = mid(f.p2, f.p3), m31 = mid(f.p3, f.p1);
      facets.push_back({f.p1, m12, m31});
      facets.push_back({m12, f.p2, m23});
      facets.push_back({m23, f.p3, m31});
      // The middle triangle takes the place of its parent, so no undivided facet remains.
      facets[i] = {m12, m23, m31};
    }
  }
  target.GBegin(scene_gl::TRIANGLES);
  sb_colour(target, Color);
  for (const TFacet& f : facets) {
    for (const TVector3& unit : {f.p1, f.p2, f.p3}) {
      // The radii are applied only now, after all splitting on the unit sphere; VertRadius goes to
      // y, the vertical axis.
      const TVector3 p{unit.x * HorzRadius, unit.y * VertRadius, unit.z * HorzRadius};
      target.Normal3f(static_cast<float>(-p.x), static_cast<float>(-p.y), static_cast<float>(-p.z));
      sb_vertex(target, AddVector3(Centre, p));
    }
  }
  target.GEnd();
}

void DrawSphere(TDrawBase& target, const T3DColor& Color, const TVector3& Centre, double Radius, std::int32_t Level) {
  DrawSpheroid(target, Color, Centre, Radius, Radius, Level);
}
