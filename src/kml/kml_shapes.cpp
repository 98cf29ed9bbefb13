/*
 * Builds KML placemarks for icons, captions, lines, polygons, circles, tilted disks and tubes, and
 * writes them through the writer's own methods. Lines go through polyline, and circles, disks and
 * tubes end in polygon, so those two hold the styling and geometry elements that the other shapes
 * share. Disks and tubes are worked out in metres: a point is projected to UTM, a ring of points
 * is laid around it, and the ring is turned back into degrees before it is written. The calls in
 * each method follow the nesting of the output, so an element or folder opened first is closed
 * last.
 */
#include <array>
#include <cmath>

#include "coords/coordinate_converter.h"
#include "coords/utm_projection.h"
#include "core/angles.h"
#include "core/great_circle.h"
#include "kml/kml_writer.h"

namespace {

// Disks, tubes and metric image boxes are laid out in UTM metres of this
// datum, in the zone of their (first) point.
constexpr std::int32_t kml_shape_datum = 22;
// Marks a ring slot that holds no point. The value lies far outside the range of UTM coordinates
// and is stored and compared unchanged, so the exact comparison in kml_ring_points is reliable.
constexpr double kml_empty_slot = -1E27;

// Keeps one zone for both directions of the conversion. Metres made in one zone mean another place
// in a different one, so a shape must use the same object from start to end. Z passes through
// unchanged both ways.
struct TKmlUtm {
  std::int32_t zone = 0;
  xyz_type To_Metres(double lon, double lat, double z) const {
    xyz_type p{0, 0, z};
    Lon_Lat_To_UTM_For_Datum(kml_shape_datum, zone, lon, lat, p.X, p.Y);
    return p;
  }
  xyz_type To_Degrees(const xyz_type& p) const {
    xyz_type q{0, 0, p.Z};
    UTM_To_Lon_Lat_For_Datum(kml_shape_datum, zone, p.X, p.Y, q.X, q.Y);
    return q;
  }
};

// Longitude comes first here, but Lon_To_UTM_Zone takes the latitude first.
TKmlUtm kml_utm_at(double lon, double lat) { return TKmlUtm{Lon_To_UTM_Zone(lat, lon)}; }

// A ring of 360 slots by angle in degrees, filled at 32 of them.
using TKmlRing = std::array<xyz_type, 360>;

// Takes the inclination before the azimuth, while Move_XYZ_Along_Direction wants the azimuth
// first; swapping them would still compile, as both are doubles. Angles are in degrees.
xyz_type kml_moved(const xyz_type& from, double distance, double inclination, double azimuth) {
  xyz_type to;
  Move_XYZ_Along_Direction(from, to, azimuth, inclination, distance);
  return to;
}

// Fills the three rounds of refinement between the four quarter points: a
// new point is the centre moved by the radius toward the midpoint of its
// two neighbours.
void kml_refine_ring(TKmlRing& ring, const xyz_type& centre, double radius) {
  // Each entry is the slot to fill, then its two neighbours. The order matters, because an entry
  // reads slots that the quarter points or earlier entries have filled: 45 comes from 0 and 90,
  // then 23 from 0 and 45, then 11 from 0 and 23. The slot numbers are half angles rounded to
  // whole ones, as 23 for 22.5, and serve only as positions; the geometry sets the true angle.
  static const std::array<std::array<int, 3>, 24> steps = {{
      {45, 0, 90},     {135, 90, 180},  {225, 180, 270}, {315, 270, 0},   {23, 0, 45},     {68, 45, 90},
      {113, 90, 135},  {158, 135, 180}, {203, 180, 225}, {248, 225, 270}, {293, 270, 315}, {338, 315, 0},
      {11, 0, 23},     {34, 23, 45},    {56, 45, 68},    {79, 68, 90},    {101, 90, 113},  {124, 113, 135},
      {146, 135, 158}, {169, 158, 180}, {192, 180, 203}, {214, 203, 225}, {236, 225, 248}, {259, 248, 270},
  }};
  // These four complete the third round, in the quarter from 270 back to 0, and need slots 293,
  // 315 and 338 from the table above.
  static const std::array<std::array<int, 3>, 4> last = {{{281, 270, 293}, {304, 293, 315}, {326, 315, 338},
                                                           {349, 338, 0}}};
  auto fill = [&](const std::array<int, 3>& s) {
    const xyz_type& a = ring[static_cast<std::size_t>(s[1])];
    const xyz_type& b = ring[static_cast<std::size_t>(s[2])];
    const xyz_type mid{(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2};
    double az = 0, inc = 0, len = 0;
    // Only the direction to the midpoint is used, not its length. With radius 10 and neighbours at
    // (10, 0) and (0, 10) from the centre, the midpoint (5, 5) is 7.07 away, and moving 10 along
    // that direction gives (7.07, 7.07), back on the circle. The neighbours must not be opposite
    // each other, or the midpoint would be the centre and give no direction.
    Segment_Azimuth_Inclination(centre, mid, az, inc, len);
    ring[static_cast<std::size_t>(s[0])] = kml_moved(centre, radius, inc, az);
  };
  for (const auto& s : steps) fill(s);
  for (const auto& s : last) fill(s);
}

TKmlRing kml_new_ring() {
  TKmlRing ring;
  ring.fill(xyz_type{kml_empty_slot, kml_empty_slot, kml_empty_slot});
  return ring;
}

// Walks the slots in rising order, so the points come out in order around the ring, although they
// were filled in another order. A refined ring gives 32 points, and the first is not repeated at
// the end.
TKmlPoints kml_ring_points(const TKmlRing& ring, const TKmlUtm& utm) {
  TKmlPoints points;
  for (const xyz_type& p : ring)
    if (p.X != kml_empty_slot) points.push_back(utm.To_Degrees(p));
  return points;
}

}  // namespace

// The altitude comes before x and y in this parameter list, but after them in the call to
// set_point.
void kml_writer_object::icon(const std::string& name, std::int32_t altitude_mode, double altitude, double x, double y,
                             bool change_color, TColor color, std::int32_t opacity, double scale, double heading,
                             std::int32_t symbol_number) {
  say("<Placemark>");
  set_name(name);
  say("<Style>");
  set_icon_style(change_color, color, opacity, scale, heading, symbol_number);
  say("</Style>");
  set_point(false, altitude_mode, x, y, altitude);
  say("</Placemark>");
}

void kml_writer_object::line(const std::string& name, double x1, double y1, double z1, double x2, double y2,
                             double z2, TColor color, std::int32_t opacity, double thickness,
                             std::int32_t altitude_mode, bool extrude) {
  const TKmlPoints points{{x1, y1, z1}, {x2, y2, z2}};
  // Widths under 1 are raised to 1: 0.3 becomes 1, while 2.5 stays as it is.
  const double width = thickness < 1 ? 1 : thickness;
  // The extrude flag is also passed as the area flag, so the wall beneath an extruded line is
  // filled, in the line's own colour and opacity.
  polyline(name, points, true, color, opacity, width, extrude, color, opacity, altitude_mode, extrude, true);
}

void kml_writer_object::caption_placemark(const std::string& name, const std::string& description,
                                          TColor label_color, double label_scale, double longitude,
                                          double latitude) {
  say("<Placemark>");
  set_name(name);
  set_description(description);
  say("<Style>");
  set_balloon_style(clWhite, clBlack, 3);
  set_label_style(label_color, 100, label_scale);
  // The icon gets scale 0, which hides it and leaves the label as the visible part of the
  // placemark.
  set_icon_style(false, clWhite, 100, 0, 0, -1);
  say("</Style>");
  set_point(false, Kml_Clamp_To_Ground, longitude, latitude, 0);
  say("</Placemark>");
}

void kml_writer_object::polyline(const std::string& name, const TKmlPoints& Particles, bool line, TColor line_color,
                                 std::int32_t line_opacity, double line_width, bool area, TColor area_color,
                                 std::int32_t area_opacity, std::int32_t altitude_mode, bool extrude,
                                 bool tessellate) {
  say("<Placemark>");
  set_name(name);
  say("<Style>");
  set_line_style(line_color, line_opacity, line_width);
  // The line flag acts here, as the outline switch of the area style; the line style above is
  // written whatever its value.
  set_poly_style(area_color, area_opacity, line, area);
  say("</Style>");
  set_line_string(Particles, extrude, tessellate, altitude_mode, false);
  say("</Placemark>");
}

void kml_writer_object::polygon(const std::string& name, const TKmlPoints& Particles, bool line, TColor line_color,
                                std::int32_t line_opacity, double line_width, bool area, TColor area_color,
                                std::int32_t area_opacity, std::int32_t altitude_mode, bool extrude, bool tessellate,
                                const std::string& description, std::int32_t draw_order) {
  // An area needs at least three points. With fewer, nothing at all is written, not even an empty
  // placemark.
  if (Particles.size() <= 2) return;
  // The style is the placemark's own. One shared identifier written again
  // before every polygon would leave readers one definition for all of them,
  // and every cell or band of a map would take the same colours.
  say("<Placemark>");
  set_name(name);
  say("<Style>");
  set_line_style(line_color, line_opacity, line_width);
  set_poly_style(area_color, area_opacity, line, area);
  say("</Style>");
  set_description(description);
  say("<Polygon>");
  set_altitude_mode(altitude_mode);
  say("<gx:drawOrder>" + std::to_string(draw_order) + "</gx:drawOrder>");
  set_extrude(extrude);
  say("<outerBoundaryIs>");
  set_linear_ring(Particles, extrude, tessellate, altitude_mode);
  say("</outerBoundaryIs>");
  say("</Polygon>");
  say("</Placemark>");
}

void kml_writer_object::circle(const std::string& name, double x, double y, double z, double radius, bool fill,
                               TColor fill_color, bool plot_perimeter, TColor perimeter_color, double perimeter_width,
                               std::int32_t altitude_mode, bool include_label, TColor label_color,
                               double label_size) {
  TKmlPoints points;
  // Both ends are included, giving 37 points, and bearing 360 brings the outline back to where
  // bearing 0 began. The points come straight from the great circle calculation in degrees, so no
  // UTM zone is involved.
  for (int bearing = 0; bearing <= 360; bearing += 10) {
    double lon = 0, lat = 0;
    Great_Circle_Destination(lon, lat, x, y, bearing, radius);
    points.push_back({lon, lat, z});
  }
  start_folder(name);
  polygon(name, points, plot_perimeter, perimeter_color, 100, perimeter_width, fill, fill_color, 100, altitude_mode,
          false, false, "", 1);
  if (include_label) {
    say("<Placemark>");
    set_name(name);
    say("<Style>");
    set_label_style(label_color, 100, label_size);
    set_icon_style(true, clWhite, 100, 0, 0, 0);
    say("</Style>");
    set_point(false, altitude_mode, x, y, z);
    say("</Placemark>");
  }
  close_folder();
}

void kml_writer_object::disk(const std::string& name, double x, double y, double z, double dip_direction,
                             double dip_angle, double radius, TColor color, std::int32_t altitude_mode) {
  const TKmlUtm utm = kml_utm_at(x, y);
  const xyz_type centre = utm.To_Metres(x, y, z);
  TKmlRing ring = kml_new_ring();
  // Slots 0 and 180 lie on the dip line in opposite directions, and slots 90 and 270 on the
  // horizontal line across it. For a dip of 30 toward 90, the inclination and azimuth pairs are
  // 210/90, 0/180, 30/90 and 0/0. All four are in the tilted plane, so the refined points are too.
  ring[0] = kml_moved(centre, radius, dip_angle + 180, dip_direction);
  ring[90] = kml_moved(centre, radius, 0, dip_direction + 90);
  ring[180] = kml_moved(centre, radius, dip_angle, dip_direction);
  ring[270] = kml_moved(centre, radius, 0, dip_direction - 90);
  kml_refine_ring(ring, centre, radius);
  start_folder(name);
  polygon("", kml_ring_points(ring, utm), false, 0, 100, 1, true, color, 100, altitude_mode, false, false, "", 1);
  close_folder();
}

void kml_writer_object::tube(const std::string& name, double x1, double y1, double z1, double radius1, double x2,
                             double y2, double z2, double radius2, TColor color, bool cap, std::int32_t altitude_mode,
                             bool include_label, const std::string& label_caption, TColor label_color,
                             double label_size, double label_x, double label_y, double label_z,
                             std::int32_t Opacity) {
  if ((x1 > 0 && x2 < 0) || (x1 < 0 && x2 > 0)) {
    // A tube across the prime meridian or the antimeridian is drawn as two
    // tubes that meet there, each wholly on one side.
    double first_end = 0, second_start = 0;
    if (x1 < 0 && x1 >= -90) {
      first_end = -0.000001;
      second_start = 0.000001;
    } else if (x1 < -90) {
      first_end = -179.999999;
      second_start = 179.999999;
    } else if (x1 < 90) {
      first_end = 0.000001;
      second_start = -0.000001;
    } else {
      first_end = 179.999999;
      second_start = -179.999999;
    }
    const double mid_y = (y1 + y2) / 2, mid_z = (z1 + z2) / 2;
    // Both halves have their two longitudes on one side of zero, so neither call splits again.
    // Each half writes its own folder under the same name.
    tube(name, x1, y1, z1, radius1, first_end, mid_y, mid_z, radius2, color, cap, altitude_mode, include_label,
         label_caption, label_color, label_size, label_x, label_y, label_z, Opacity);
    tube(name, second_start, mid_y, mid_z, radius1, x2, y2, z2, radius2, color, cap, altitude_mode, include_label,
         label_caption, label_color, label_size, label_x, label_y, label_z, Opacity);
    return;
  }
  // The zone of the first end serves the second end as well, even if that lies in a neighbouring
  // zone; the axis between them can only be measured in one common grid.
  const TKmlUtm utm = kml_utm_at(x1, y1);
  const xyz_type end1 = utm.To_Metres(x1, y1, z1), end2 = utm.To_Metres(x2, y2, z2);
  double azimuth = 0, inclination = 0, length = 0;
  Segment_Azimuth_Inclination(end1, end2, azimuth, inclination, length);
  // Lays a ring square to the tube's axis: slots 0 and 180 are in the vertical plane through the
  // axis, a right angle from it, and slots 90 and 270 are level with the end. For a level axis
  // with azimuth 0, slot 0 has inclination 90 and slot 90 has azimuth 90.
  auto make_ring = [&](const xyz_type& end, double radius) {
    TKmlRing ring = kml_new_ring();
    ring[0] = kml_moved(end, radius, inclination + 90, azimuth);
    ring[90] = kml_moved(end, radius, 0, azimuth + 90);
    ring[180] = kml_moved(end, radius, inclination - 90, azimuth);
    ring[270] = kml_moved(end, radius, 0, azimuth - 90);
    kml_refine_ring(ring, end, radius);
    return kml_ring_points(ring, utm);
  };
  const TKmlPoints ring1 = make_ring(end1, radius1), ring2 = make_ring(end2, radius2);
  const std::size_t n = ring1.size();
  start_folder(name);
  // Both rings start at the same slot and run the same way round, so equal indexes face each other
  // and the side panels do not twist. The remainder joins the last point to the first: with 32
  // points, panel 31 uses points 31 and 0.
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    const TKmlPoints quad{ring1[i], ring1[j], ring2[j], ring2[i]};
    polygon(name, quad, false, 0, 100, 1, true, color, Opacity, altitude_mode, false, false, "", 1);
  }
  if (cap) {
    polygon("", ring1, false, 0, 100, 1, true, color, Opacity, altitude_mode, false, false, "", 1);
    polygon("", ring2, false, 0, 100, 1, true, color, Opacity, altitude_mode, false, false, "", 1);
  }
  if (include_label) {
    say("<Placemark>");
    set_name(label_caption);
    say("<Style>");
    set_label_style(label_color, 100, label_size);
    set_icon_style(true, clWhite, 100, 0, 0, 0);
    say("</Style>");
    set_point(false, altitude_mode, label_x, label_y, label_z);
    say("</Placemark>");
  }
  close_folder();
}

// Turns a plate, given by its centre, dip and thickness, into a capped tube of constant radius
// between the centres of its two faces.
void kml_writer_object::tube(const std::string& name, double x, double y, double z, double dip_direction,
                             double dip_angle, double radius, double thickness, TColor color, std::int32_t Opacity) {
  const TKmlUtm utm = kml_utm_at(x, y);
  const xyz_type centre = utm.To_Metres(x, y, z);
  const double h = thickness / 2;
  // The ends lie half the thickness from the centre along the normal of the dipping plane.
  // Negating the inclination and turning the azimuth by 180 gives the exact opposite direction:
  // for a dip of 30 toward 90, the pairs are -120/270 and 120/90. The ends go back to degrees
  // because the other overload expects longitude and latitude and picks its own zone.
  const xyz_type end1 = utm.To_Degrees(kml_moved(centre, h, -(dip_angle + 90), dip_direction + 180));
  const xyz_type end2 = utm.To_Degrees(kml_moved(centre, h, dip_angle + 90, dip_direction));
  tube(name, end1.X, end1.Y, end1.Z, radius, end2.X, end2.Y, end2.Z, radius, color, true, Kml_Relative_To_Ground,
       false, "", clWhite, 1, 0, 0, 0, Opacity);
}
