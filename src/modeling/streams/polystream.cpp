/*
 * Treats the point records as a closed ring and answers containment, crossing, clipping and area
 * questions about it. The load methods add the vertices first and then nudge and measure them, so
 * the later queries see the nudged ring. Edges run from vertex k to vertex k + 1, with the last
 * joined to the first. Clipping combines the containment test with the first crossing found.
 */
#include <cmath>
#include <cstring>

#include "core/angles.h"
#include "core/plane_geometry.h"
#include "core/zardoz.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"
#include "modeling/streams/point_streams.h"

// Copies the record straight out of the stream's memory, so the stream position stays put and the
// method can be const. k must lie from 0 to vertex_count() - 1.
xy_type polystream_object::vertex(std::int32_t k) const {
  xy_type p;
  std::memcpy(&p, Memory() + static_cast<std::size_t>(k) * rec_size, sizeof p);
  return p;
}

void polystream_object::adjust_and_measure() {
  // The nudge comes first so that the rectangle is measured on the vertices the queries use.
  add_tiny_random_numbers_to_vertex_coordinates();
  compute_dimensions_of_bounding_rectangle();
}

void polystream_object::load_from_file(const std::string& file_name) {
  xy_object::load_from_file(file_name);
  adjust_and_measure();
  Zardoz_Show_Line("Done loading polygon from " + file_name + ".");
}

void polystream_object::load_from_particles(const TParticles& Particles) {
  xy_object::load_from_particles(Particles);
  adjust_and_measure();
}

void polystream_object::load_from_db(const std::string& polygon_name) {
  std::vector<xy_type> points;
  try {
    // The whole table is read before any vertex is added, so a failure leaves the stream as it
    // was.
    points = Modeling_Services().Read_Polygon_Table(polygon_name);
  } catch (const EOvError& error) {
    Zardoz_Error(std::string(error.what()) + " - Opening the polygon table " + polygon_name);
    return;
  }
  for (const xy_type& p : points) add_point(p.x, p.y);
  adjust_and_measure();
}

void polystream_object::add_tiny_random_numbers_to_vertex_coordinates() {
  for (std::int32_t k = 0; k < vertex_count(); ++k) {
    const xy_type p = vertex(k);
    // The shift grows with the coordinate: 1000 becomes 1000.00000001, while 0 stays 0 and
    // negative values move away from zero.
    Save(k, xy_type{p.x * 1.00000000001, p.y * 1.00000000001});
  }
}

void polystream_object::compute_dimensions_of_bounding_rectangle() { compute_range(); }

bool polystream_object::Inside(double x_point, double y_point) {
  if (vertex_count() < 3) return false;
  // The program's polygon list decides, with its vertex and edge rules; it
  // closes the ring and leaves the position at the end.
  return inside(xy_type{x_point, y_point}) != 0;
}

bool polystream_object::intersection(double x1, double y1, double x2, double y2, double& x, double& y) {
  const std::int32_t n = vertex_count();
  for (std::int32_t k = 0; k < n; ++k) {
    // The remainder closes the ring: with 4 vertices, k = 3 joins vertex 3 to vertex 0. An empty
    // polygon never enters the loop, so n is not 0 here.
    const xy_type a = vertex(k), b = vertex((k + 1) % n);
    // Passes over edges with practically no length, such as the closing edge of a ring whose first
    // vertex is repeated at the end.
    if (std::hypot(b.x - a.x, b.y - a.y) < 1E-7) continue;
    if (Segment_Intersection(x, y, x1, y1, x2, y2, a.x, a.y, b.x, b.y)) return true;
  }
  return false;
}

std::vector<xy_type> polystream_object::all_intersections(double x1, double y1, double x2, double y2) {
  std::vector<xy_type> crossings;
  const double length = std::hypot(x2 - x1, y2 - y1);
  if (length <= 1E-7) return crossings;
  const double step = length / 100;
  const double azimuth = Azimuth_Between_Points(x1, y1, x2, y2);
  double walked = 0, ax = x1, ay = y1;
  // The small tolerance keeps the last step when rounding in the running sum puts it just past the
  // full length.
  while (walked + step <= length * (1 + 1E-12)) {
    double bx = 0, by = 0;
    // Each step end is measured from the segment's start, not from the previous step end, so
    // position errors do not build up. On a segment of length 50 the ends lie at 0.5, 1.0 and so
    // on.
    Move_Along_Azimuth(bx, by, x1, y1, azimuth, walked + step);
    double x = 0, y = 0;
    // A step adds at most one point, so the crossings come out in walking order.
    if (intersection(ax, ay, bx, by, x, y)) crossings.push_back({x, y});
    ax = bx;
    ay = by;
    walked += step;
  }
  return crossings;
}

bool polystream_object::clip_line(double& x1, double& y1, double& x2, double& y2) {
  const bool in1 = Inside(x1, y1), in2 = Inside(x2, y2);
  if (!in1 && !in2) return false;
  if (in1 && in2) return true;
  // The crossing goes into locals, so both ends stay unchanged when none is found. In a square
  // from 0 to 10, the segment (5, 5) to (15, 5) has its second end moved to about (10, 5).
  double x = 0, y = 0;
  if (!intersection(x1, y1, x2, y2, x, y)) return false;
  if (in1) {
    x2 = x;
    y2 = y;
  } else {
    x1 = x;
    y1 = y;
  }
  return true;
}

double polystream_object::area() {
  const std::int32_t n = vertex_count();
  double sum = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    const xy_type a = vertex(k), b = vertex((k + 1) % n);
    // Sums signed strips between each edge and the Y axis. For the square (0,0), (10,0), (10,10),
    // (0,10) only the second edge counts: 20 * -10 = -200, so the area is 100. The absolute value
    // makes the vertex order's direction irrelevant.
    sum += (a.x + b.x) * (a.y - b.y);
  }
  return std::fabs(sum) / 2;
}
