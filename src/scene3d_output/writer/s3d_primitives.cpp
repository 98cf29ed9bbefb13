/*
 * Turns geometric shapes into elements of the scene's XML tree, from single line segments up to
 * frustums, fence outlines and map symbols. Compound shapes are built from the simpler writers: a
 * frustum is made of panels, and a panel of line segments or a triangle strip. The state the
 * writers share is the scene's extents, widened through update() or by writing a point with
 * vertex(), while XMLWriteVertex3D writes a point and leaves them alone. Which of the two a writer
 * uses therefore decides whether its shape counts towards the extents. Several writers drop an
 * item whose points are null.
 */
#include <array>
#include <cmath>
#include <vector>

#include "Scenaro3D/scene_xml_values.h"
#include "core/angles.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "graphics_tables/symbol_object.h"
#include "scene3d_output/writer/s3d_object.h"

// The primitive element writers of the scene writer. Start writers append
// the container and return it; add writers append one item and widen the
// extents by what they write.

pugi::xml_node s3d_object::lines_start(pugi::xml_node parent, const std::string& name, TColor colour,
                                       std::int32_t thickness, std::int32_t line_style) {
  pugi::xml_node element = parent.append_child("LINES");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  XMLWriteColor(element, colour, "COLOR");
  XMLWriteInteger(element, "LINE_WIDTH", thickness);
  XMLWriteInteger(element, "PEN_STYLE", line_style);
  return element;
}

// A LINES element is read as pairs of vertices, so both ends are tested before either is written.
// A lone vertex would shift the pairing of the segments after it.
void s3d_object::lines_add(pugi::xml_node lines, const xyz_type& p1, const xyz_type& p2) {
  if (S3D_Null_Point(p1) || S3D_Null_Point(p2)) return;
  vertex(lines, p1);
  vertex(lines, p2);
}

// The container is created before the points are tested, so a null end leaves a LINES element
// without vertices.
void s3d_object::line(pugi::xml_node parent, const std::string& name, TColor colour, std::int32_t thickness,
                      std::int32_t line_style, const xyz_type& p1, const xyz_type& p2) {
  lines_add(lines_start(parent, name, colour, thickness, line_style), p1, p2);
}

// Returns the element without vertices. The caller appends them in drawing order and repeats the
// first one if the line is to close.
pugi::xml_node s3d_object::polyline(pugi::xml_node parent, const std::string& name, const LType& line_type) {
  pugi::xml_node element = parent.append_child("POLYLINE");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  XMLWriteColor(element, line_type.color, "COLOR");
  XMLWriteInteger(element, "LINE_WIDTH", line_type.width);
  XMLWriteInteger(element, "PEN_STYLE", static_cast<std::int64_t>(line_type.style));
  return element;
}

pugi::xml_node s3d_object::polygon(pugi::xml_node parent, const std::string& name, TColor colour, double opacity) {
  pugi::xml_node element = parent.append_child("POLYGON");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  XMLWriteColor(element, colour, "COLOR");
  save_opacity(element, opacity);
  return element;
}

pugi::xml_node s3d_object::trilist_start(pugi::xml_node parent, const std::string& name, TColor colour) {
  pugi::xml_node element = parent.append_child("TRI_LIST");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  XMLWriteColor(element, colour, "COLOR");
  save_opacity(element, 1);
  return element;
}

pugi::xml_node s3d_object::cubes_start(pugi::xml_node parent, const std::string& name) {
  pugi::xml_node element = parent.append_child("CUBES");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  save_opacity(element, 1);
  return element;
}

// The two points are opposite corners of the box. They are tested before the CUBE is appended, so
// a null corner leaves no half-written item.
void s3d_object::cubes_add(pugi::xml_node cubes, TColor colour, const xyz_type& pmin, const xyz_type& pmax) {
  if (S3D_Null_Point(pmin) || S3D_Null_Point(pmax)) return;
  pugi::xml_node element = cubes.append_child("CUBE");
  XMLWriteColor(element, colour, "COLOR");
  vertex(element, pmin);
  vertex(element, pmax);
}

pugi::xml_node s3d_object::cylinders_start(pugi::xml_node parent, const std::string& name, bool capped) {
  pugi::xml_node element = parent.append_child("CYLINDERS");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  save_opacity(element, 1);
  save_enabled(element.append_child("CAPPED"), capped);
  return element;
}

// Null ends are rejected before anything is appended, so the container never holds a cylinder
// without its points.
void s3d_object::cylinders_add(pugi::xml_node cylinders, TColor colour, const xyz_type& p1, const xyz_type& p2,
                               double radius) {
  if (S3D_Null_Point(p1) || S3D_Null_Point(p2)) return;
  pugi::xml_node element = cylinders.append_child("CYLINDER");
  XMLWriteColor(element, colour, "COLOR");
  XMLWriteVertex3D(element, p1.X, p1.Y, p1.Z);
  XMLWriteVertex3D(element, p2.X, p2.Y, p2.Z);
  XMLWriteFloat(element, "RADIUS", radius);
  // The radius pads X and Y but not Z, whatever the tilt of the axis. An end at (10, 20, 5) with
  // radius 2 widens the extents to (8, 18, 5) and (12, 22, 5). This also covers the centres, which
  // is why they are written without vertex().
  for (const xyz_type* p : {&p1, &p2}) {
    update({p->X - radius, p->Y - radius, p->Z});
    update({p->X + radius, p->Y + radius, p->Z});
  }
}

pugi::xml_node s3d_object::Spheres_Start(pugi::xml_node parent, const std::string& name) {
  pugi::xml_node element = parent.append_child("OBLATES");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  XMLWriteFillType(element, ftSolid, 1, 1);
  return element;
}

void s3d_object::Spheres_Add(pugi::xml_node oblates, const xyz_type& centre, TColor colour,
                             double horizontal_radius, double vertical_radius) {
  save_oblate(oblates, colour, centre, horizontal_radius, vertical_radius);
}

void s3d_object::save_oblate(pugi::xml_node oblates, TColor colour, const xyz_type& centre, double horizontal_radius,
                             double vertical_radius) {
  pugi::xml_node element = oblates.append_child("SPHERE");
  XMLWriteColor(element, colour, "COLOR");
  XMLWriteVertex3D(element, centre.X, centre.Y, centre.Z);
  // Both radii use the same tag, so only their order tells them apart: horizontal first, then
  // vertical.
  XMLWriteFloat(element, "RADIUS", horizontal_radius);
  XMLWriteFloat(element, "RADIUS", vertical_radius);
  // Opposite corners of the box around the oblate. A centre of (0, 0, 10) with radii 3 and 1 gives
  // (-3, -3, 9) and (3, 3, 11).
  update({centre.X - horizontal_radius, centre.Y - horizontal_radius, centre.Z - vertical_radius});
  update({centre.X + horizontal_radius, centre.Y + horizontal_radius, centre.Z + vertical_radius});
}

// Font and leader lines belong to the container, so labels that differ in either need a container
// of their own.
pugi::xml_node s3d_object::labs_start(pugi::xml_node parent, const std::string& name, const font3d& font,
                                      bool leader_lines) {
  pugi::xml_node element = parent.append_child("BMPTEXT");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  save_font(element, font.name, font.size, font.color);
  save_opacity(element, 1);
  save_enabled(element.append_child("LEADER_LINES"), leader_lines);
  return element;
}

void s3d_object::labs_add(pugi::xml_node bmptext, const std::string& text, const xyz_type& p1, const xyz_type& p2) {
  pugi::xml_node element = bmptext.append_child("TEXT_DATA");
  save_string(element, "CAPTION", text);
  // p2 goes out before p1, the reverse of the parameters. Both are plain vertices, so their order
  // is all that distinguishes them.
  vertex(element, p2);
  vertex(element, p1);
}

// The two thicknesses serve different forms: triangle_thickness only the filled element, thickness
// only the outline's line width.
void s3d_object::triangle(pugi::xml_node parent, const std::string& name, TColor colour, std::int32_t thickness,
                          double triangle_thickness, bool fill, const xyz_type& p1, const xyz_type& p2,
                          const xyz_type& p3) {
  if (fill) {
    pugi::xml_node element = parent.append_child("TRIANGLE");
    save_enabled(element, true);
    save_string(element, "NAME", name.empty() ? "Triangle" : name);
    XMLWriteColor(element, colour, "COLOR");
    XMLWriteFloat(element, "THICKNESS", triangle_thickness);
    for (const xyz_type* p : {&p1, &p2, &p3}) vertex(element, *p);
    return;
  }
  pugi::xml_node lines = lines_start(parent, name.empty() ? "Triangle Outline" : name, colour, thickness, 0);
  // Each edge is tested on its own, so a null p2 removes two edges and still leaves the one from
  // p3 to p1.
  lines_add(lines, p1, p2);
  lines_add(lines, p2, p3);
  lines_add(lines, p3, p1);
}

// The corners must run around the perimeter, since the outline joins each to the next and the last
// to the first. One null corner drops the whole panel before any element is made.
void s3d_object::panel(pugi::xml_node parent, const std::string& name, TColor colour, std::int32_t thickness,
                       bool fill, const xyz_type& p1, const xyz_type& p2, const xyz_type& p3, const xyz_type& p4) {
  for (const xyz_type* p : {&p1, &p2, &p3, &p4})
    if (S3D_Null_Point(*p)) return;
  if (fill) {
    // A strip of the triangles p1-p2-p4 and p2-p4-p3; written directly, so
    // a filled panel does not widen the extents.
    pugi::xml_node strip = trilist_start(parent, name, colour);
    // p4 comes before p3 so that the triangles share the diagonal p2-p4 and cover the panel once.
    // In perimeter order they would be p1-p2-p3 and p2-p3-p4, which overlap and leave a gap along
    // the side p4-p1.
    for (const xyz_type* p : {&p1, &p2, &p4, &p3}) XMLWriteVertex3D(strip, p->X, p->Y, p->Z);
    return;
  }
  pugi::xml_node lines = lines_start(parent, name, colour, thickness, 0);
  lines_add(lines, p1, p2);
  lines_add(lines, p2, p3);
  lines_add(lines, p3, p4);
  lines_add(lines, p4, p1);
}

// The group is created and the extents are widened even when neither fill nor border is set.
void s3d_object::cube(pugi::xml_node parent, bool fill, TColor fill_colour, bool border, TColor border_colour,
                      std::int32_t border_thickness, double x_min, double x_max, double y_min, double y_max,
                      double z_min, double z_max) {
  pugi::xml_node box = group(parent, "Cube");
  const double x0 = x_min, x1 = x_max, y0 = y_min, y1 = y_max, z0 = z_min, z1 = z_max;
  if (fill) {
    pugi::xml_node faces = box.append_child("HT_CUBE");
    save_enabled(faces, true);
    save_string(faces, "NAME", "Faces");
    XMLWriteColor(faces, fill_colour, "COLOR");
    save_opacity(faces, 1);
    // The faces are stored as a base rectangle at z_min plus a positive height: z from -50 to -20
    // gives 30.
    XMLWriteFloat(faces, "HEIGHT", std::fabs(z_max - z_min));
    save_rectangle_3d(faces, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0});
  }
  if (border) {
    pugi::xml_node edges = lines_start(box, "Edges", border_colour, border_thickness, 0);
    // The corners in order around the base, so that neighbours in the array share an edge. The
    // modulo below joins corner 3 back to corner 0.
    const std::array<std::array<double, 2>, 4> ring{{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}};
    for (const double z : {z0, z1})
      for (std::size_t i = 0; i < 4; ++i) {
        const auto& a = ring[i];
        const auto& b = ring[(i + 1) % 4];
        // Written without vertex() so that the upper ring does not reach the extents. The two
        // levels give eight edges and the uprights below four more, 24 vertices in all.
        XMLWriteVertex3D(edges, a[0], a[1], z);
        XMLWriteVertex3D(edges, b[0], b[1], z);
      }
    for (const auto& corner : ring) {
      XMLWriteVertex3D(edges, corner[0], corner[1], z0);
      XMLWriteVertex3D(edges, corner[0], corner[1], z1);
    }
  }
  // The box reaches z max, but only its base widens the extents.
  update({x0, y0, z0});
  update({x1, y1, z0});
}

void s3d_object::cylinder(pugi::xml_node parent, const std::string& name, bool capped, TColor colour,
                          const xyz_type& p1, const xyz_type& p2, double radius) {
  cylinders_add(cylinders_start(parent, name, capped), colour, p1, p2, radius);
}

// The unnamed integer is ignored. Null points are tested before the container is made, so unlike
// cylinder() this leaves no empty element behind. The radius sits on the container, and the
// extents take in the two axis points without it.
void s3d_object::Cone(pugi::xml_node parent, const std::string& name, std::int32_t, double radius, TColor colour,
                      const xyz_type& base, const xyz_type& top) {
  if (S3D_Null_Point(base) || S3D_Null_Point(top)) return;
  pugi::xml_node element = parent.append_child("CONES");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  save_opacity(element, 1);
  XMLWriteFloat(element, "RADIUS", radius);
  XMLWriteFillType(element, ftSolid, 1, 1);
  pugi::xml_node cone = element.append_child("CONE");
  XMLWriteColor(cone, colour, "COLOR");
  vertex(cone.append_child("BASE"), base);
  vertex(cone.append_child("TOP"), top);
}

// Approximates the surface by flat panels between two rings of points, one around each end of the
// axis. The length that comes back with the axis direction is not used.
void s3d_object::Conical_Frustum(pugi::xml_node parent, const std::string& name, bool fill, bool capped,
                                 TColor colour, const xyz_type& P1, const xyz_type& P2, double radius1,
                                 double radius2) {
  double azimuth = 0, inclination = 0, length = 0;
  Segment_Azimuth_Inclination(P1, P2, azimuth, inclination, length);
  const auto ring_of = [&](const xyz_type& centre, double radius) {
    std::vector<xyz_type> ring(4);
    // Four starting points a quarter turn apart, all at right angles to the axis: two in the
    // vertical plane through it and two level with the centre. Their order goes around the circle,
    // which the subdivision and the panels depend on.
    Move_XYZ_Along_Direction(centre, ring[0], azimuth, inclination + 90, radius);
    Move_XYZ_Along_Direction(centre, ring[1], azimuth + 90, 0, radius);
    Move_XYZ_Along_Direction(centre, ring[2], azimuth, inclination - 90, radius);
    Move_XYZ_Along_Direction(centre, ring[3], azimuth - 90, 0, radius);
    // Each pass doubles the points, 4 to 8 to 16 to 32, so the frustum gets 32 side panels.
    for (int pass = 0; pass < 3; ++pass) {
      std::vector<xyz_type> finer;
      for (std::size_t i = 0; i < ring.size(); ++i) {
        const xyz_type& a = ring[i];
        const xyz_type& b = ring[(i + 1) % ring.size()];
        xyz_type middle{}, point{};
        // The middle of a chord lies inside the circle, so it is pushed out from the centre to the
        // full radius. With radius 10 the first chords have their middle about 7.07 from the
        // centre, and the new point lands at 10.
        middle = {(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2};
        double az = 0, inc = 0, len = 0;
        Segment_Azimuth_Inclination(centre, middle, az, inc, len);
        Move_XYZ_Along_Direction(centre, point, az, inc, radius);
        // The old point goes in before the new one to keep the order around the circle. They are
        // collected in a second vector because a and b refer into ring, which must not change
        // during the loop.
        finer.push_back(a);
        finer.push_back(point);
      }
      ring = std::move(finer);
    }
    return ring;
  };
  // Both rings are built from the same axis angles, so equal indices lie on the same side of the
  // axis. That lets the panels join r1[i] to r2[i] without twisting.
  const std::vector<xyz_type> r1 = ring_of(P1, radius1), r2 = ring_of(P2, radius2);
  pugi::xml_node frustum = group(parent, name);
  const std::size_t n = r1.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    // Along one rim and back along the other, the perimeter order panel() expects.
    panel(frustum, "", colour, 1, fill, r1[i], r1[j], r2[j], r2[i]);
  }
  // Caps are made for a filled frustum only. Filled panels do not widen the extents, so it is the
  // cap vertices that bring the two rims into them.
  if (!(capped && fill)) return;
  for (const std::vector<xyz_type>* ring : {&r1, &r2}) {
    pugi::xml_node cap = polygon(frustum, "", colour, 100);
    for (const xyz_type& p : *ring) vertex(cap, p);
  }
}

void s3d_object::disk(pugi::xml_node parent, const std::string& name, bool stretch, const xyz_type& centre,
                      double direction, double dip, TColor colour, double thickness, double radius) {
  pugi::xml_node element = parent.append_child("DISKS");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  save_opacity(element, 1);
  save_enabled(element.append_child("STRETCH"), stretch);
  pugi::xml_node item = element.append_child("DISK");
  XMLWriteVertex3D(item, centre.X, centre.Y, centre.Z);
  XMLWriteFloat(item, "AZIMUTH", direction);
  // The element takes the complement of the dip: a flat disk with dip 0 is written as 90, and a
  // dip of 30 as 60.
  XMLWriteFloat(item, "PLUNGE", 90 - dip);
  XMLWriteColor(item, colour, "COLOR");
  XMLWriteFloat(item, "RADIUS", radius);
  XMLWriteFloat(item, "THICKNESS", thickness);
  // The radius is applied in X and Y whatever the dip, and Z counts at the centre alone; thickness
  // plays no part.
  update({centre.X - radius, centre.Y - radius, centre.Z});
  update({centre.X + radius, centre.Y + radius, centre.Z});
}

void s3d_object::sphere(pugi::xml_node parent, const xyz_type& centre, TColor colour, double horizontal_radius,
                        double vertical_radius, const std::string& name) {
  save_oblate(Spheres_Start(parent, name), colour, centre, horizontal_radius, vertical_radius);
}

// Only the given point goes through vertex(), so the arrow's length and radius do not add to the
// extents.
void s3d_object::save_arrow(pugi::xml_node parent, const std::string& name, const xyz_type& point, double azimuth,
                            double plunge, double length, double radius, TColor colour) {
  pugi::xml_node element = parent.append_child("ARROW");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  vertex(element, point);
  XMLWriteFloat(element, "AZIMUTH", azimuth);
  XMLWriteFloat(element, "PLUNGE", plunge);
  XMLWriteFloat(element, "LENGTH", length);
  XMLWriteColor(element, colour, "COLOR");
  XMLWriteFloat(element, "RADIUS", radius);
}

// An empty text writes nothing, not even the container. Otherwise the text serves as both the
// element's name and its caption.
void s3d_object::lab(pugi::xml_node parent, const xyz_type& p1, const xyz_type& p2, const std::string& text,
                     const font3d& font, bool leader_lines) {
  if (text.empty()) return;
  labs_add(labs_start(parent, text, font, leader_lines), text, p1, p2);
}

// Unlike lab(), this uses a fixed name and writes an empty text too. The colour argument is
// ignored; the label takes its colour from the font.
void s3d_object::save_text(pugi::xml_node parent, const xyz_type& p1, const xyz_type& p2, const font3d& font,
                           bool leader_lines, TColor, const std::string& text) {
  labs_add(labs_start(parent, "Text", font, leader_lines), text, p1, p2);
}

void s3d_object::save_rectangle(pugi::xml_node parent, const xyz_type& p1, const xyz_type& p2, const xyz_type& p3,
                                const xyz_type& p4) {
  LType black;
  black.style = psSolid;
  black.width = 1;
  black.color = clBlack;
  pugi::xml_node element = polyline(parent, "Rectangle", black);
  // p1 is repeated at the end because a polyline does not close itself.
  for (const xyz_type* p : {&p1, &p2, &p3, &p4, &p1}) vertex(element, *p);
}

// The fifth corner must repeat the first to close the outline. The points do not widen the extents
// here; both callers do that themselves.
void s3d_object::write_fence_outline(pugi::xml_node parent, const std::array<xyz_type, 5>& corners,
                                     const LType& outline) {
  pugi::xml_node element = polyline(parent, "Outline", outline);
  for (const xyz_type& p : corners) XMLWriteVertex3D(element, p.X, p.Y, p.Z);
}

// An upright panel over the line from (x1, y1) to (x2, y2): up at the first end, across the top,
// down at the second and back along the bottom. Without an outline nothing is written and the
// extents stay as they are.
void s3d_object::save_fence_panel_perimeter(pugi::xml_node parent, double x1, double y1, double x2, double y2,
                                            double z_min, double z_max, const std::optional<LType>& outline) {
  if (!outline) return;
  write_fence_outline(parent, {{{x1, y1, z_min}, {x1, y1, z_max}, {x2, y2, z_max}, {x2, y2, z_min}, {x1, y1, z_min}}},
                      *outline);
  // Two diagonal corners are enough, since between them they hold both ends in X, Y and Z.
  update({x1, y1, z_min});
  update({x2, y2, z_max});
}

void s3d_object::save_fence_panel_perimeter(pugi::xml_node parent, const xyz_type& c1, const xyz_type& c2,
                                            const xyz_type& c3, const xyz_type& c4,
                                            const std::optional<LType>& outline) {
  if (!outline) return;
  write_fence_outline(parent, {c1, c2, c3, c4, c1}, *outline);
  // These corners may lie anywhere, so no two of them are sure to span the panel and all four are
  // passed on.
  for (const xyz_type* p : {&c1, &c2, &c3, &c4}) update(*p);
}

// Draws the symbol's segments as lines around location, either flat or standing upright. The angle
// is used only for the upright form. A symbol with no segments leaves an empty LINES element.
void s3d_object::symbol(pugi::xml_node parent, const xyz_type& location, std::int32_t symbol_number, TColor colour,
                        std::int32_t thickness, double size, bool horizontal, double direction, double angle) {
  pugi::xml_node lines = lines_start(parent, "Symbol", colour, thickness, 0);
  Symbol_Object symbols(GetVarFileName("SYS", "SYMBOL_TABLE", ""));
  symbols.Load(symbol_number);
  // Table coordinates are multiplied by a tenth of the size: with size 20 the scale is 2, and a
  // coordinate of 5 becomes an offset of 10.
  const double scale = size * 0.1;
  for (int i = 0; i < symbols.symbol.Segment_Count(); ++i) {
    const TSymbolSegment& s = symbols.symbol.segment[static_cast<std::size_t>(i)];
    const double x1 = s.x1 * scale, y1 = s.y1 * scale, x2 = s.x2 * scale, y2 = s.y2 * scale;
    xyz_type a{}, b{};
    if (horizontal) {
      double rx1 = 0, ry1 = 0, rx2 = 0, ry2 = 0;
      // Flat form: the segment is turned by direction within the horizontal plane, and both ends
      // keep the Z of location.
      Rotate_Offsets_By_Azimuth(x1, y1, x2, y2, direction, rx1, ry1, rx2, ry2);
      a = {location.X + rx1, location.Y + ry1, location.Z};
      b = {location.X + rx2, location.Y + ry2, location.Z};
    } else {
      // Upright form: the symbol's x runs along the azimuth direction and its y becomes height.
      // The tilt is applied while the point is still an offset from zero, so the symbol turns
      // about location; adding location first would swing it about the scene's origin.
      const auto end = [&](double x, double y) {
        xyz_type offset{0, 0, y};
        Move_Along_Azimuth(offset.X, offset.Y, 0, 0, direction, x);
        xyz_type tilted{};
        Rotate_Vector_Angles(offset, tilted, 0, angle);
        return xyz_type{location.X + tilted.X, location.Y + tilted.Y, location.Z + tilted.Z};
      };
      a = end(x1, y1);
      b = end(x2, y2);
    }
    vertex(lines, a);
    vertex(lines, b);
  }
}
