// The reference cage: a labelled box around the scene, written as ordinary
// scene elements so that the viewer needs nothing special to show it.
#include <cmath>
#include <array>
#include <functional>
#include <vector>

#include "Scenaro3D/scene_xml_values.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "database/outfo.h"
#include "scene3d_output/writer/s3d_object.h"

namespace s3d_cage_detail {

// Only the major value that Nice_Contour_Interval fills in is returned; the finer interval is
// dropped. If the call left major at its starting 0, positions() would give an empty list and the
// axis would have no grid lines and no labels.
double labelling_interval(double low, double high) {
  double interval = 0, major = 0;
  Nice_Contour_Interval(20, interval, major, low, high);
  return major;
}

// The multiples of the step within low .. high; the first one is kept even
// when it lies beyond high (a step larger than the range). A step that
// cannot advance gives no positions rather than an endless walk.
std::vector<double> positions(double low, double high, double step) {
  std::vector<double> result;
  // Written as !(step > 0) so that a NaN is turned away together with zero and negative steps. A
  // manual interval comes here straight from the settings, so this is where a bad one is stopped.
  if (!(step > 0) || !std::isfinite(step)) return result;
  double first = low, last = high;
  // Snapping may move either end outside the range, so the two loops below pull the ends back in.
  // With low 3, high 27 and step 10, ends snapped to 0 and 30 become 10 and 20, and those two are
  // the result.
  Snap_Range_To_Step(first, last, step);
  while (first < low) first += step;
  while (last > high) last -= step;
  // A billionth of a step absorbs rounding in the product below. In doubles 3 * 0.1 comes out
  // slightly above 0.3, and without the tolerance a last position of 0.3 would be lost.
  const double tolerance = step * 1E-9;
  result.push_back(first);
  // Each position is worked out from the first one rather than by adding to the one before, so
  // rounding errors do not pile up along a long axis. For low 1, high 4 and step 10 the first
  // position is 10, the next would be 20, and the list ends with the one entry.
  for (std::int64_t k = 1;; ++k) {
    const double v = first + static_cast<double>(k) * step;
    if (v > last + tolerance) break;
    result.push_back(v);
  }
  return result;
}

// The box the cage is drawn round: the project's output dimensions, or
// the scene's own extents when asked for and the scene has a volume.
void settle_box(s3d_cage_settings& c, const s3d_object& scene) {
  // One axis without extent is enough to fall back to the project's dimensions, so a perfectly
  // flat scene is never boxed by its own extents. The changed method is written back into the
  // settings, and the next test then picks it up.
  if (c.dimension_method == 1 && (scene.s3d_x_min >= scene.s3d_x_max || scene.s3d_y_min >= scene.s3d_y_max ||
                                  scene.s3d_z_min >= scene.s3d_z_max))
    c.dimension_method = 0;
  if (c.dimension_method == 0) {
    // Without a project record the box keeps the limits that came with the settings. The same
    // holds for any method other than 0 and 1.
    if (Outfo) {
      c.x_min = Outfo->X_Min;
      c.x_max = Outfo->X_Max;
      c.y_min = Outfo->Y_Min;
      c.y_max = Outfo->Y_Max;
      c.z_min = Outfo->Z_Min;
      c.z_max = Outfo->Z_Max;
    }
  } else if (c.dimension_method == 1) {
    c.x_min = scene.s3d_x_min;
    c.x_max = scene.s3d_x_max;
    c.y_min = scene.s3d_y_min;
    c.y_max = scene.s3d_y_max;
    c.z_min = scene.s3d_z_min;
    c.z_max = scene.s3d_z_max;
  }
}

// The box with the positions of its grid lines and labels along each axis,
// their decimals, and how far the labels stand off the box.
struct TCage_Axes {
  // Worked out once and handed to both write_faces and write_labels, so a label always stands at
  // the same value as the grid lines of its axis.
  double x0, x1, y0, y1, z0, z1;
  std::vector<double> xs, ys, zs;
  int x_decimals, y_decimals, z_decimals;
  // Distances without a sign; write_labels adds or subtracts them according to the side on which
  // the edge lies.
  double ox, oy, oz;
};

// Takes the limits as they stand in the settings, so settle_box has to run first.
TCage_Axes cage_axes(const s3d_cage_settings& c) {
  TCage_Axes a;
  a.x0 = c.x_min, a.x1 = c.x_max, a.y0 = c.y_min, a.y1 = c.y_max, a.z0 = c.z_min, a.z1 = c.z_max;
  // X and Y share one manual interval, but automatic intervals are found for each axis from its
  // own range and may differ.
  const double dx = c.manual_xy_interval ? c.xy_interval : labelling_interval(a.x0, a.x1);
  const double dy = c.manual_xy_interval ? c.xy_interval : labelling_interval(a.y0, a.y1);
  const double dz = c.manual_z_interval ? c.z_interval : labelling_interval(a.z0, a.z1);
  a.xs = positions(a.x0, a.x1, dx), a.ys = positions(a.y0, a.y1, dy), a.zs = positions(a.z0, a.z1, dz);
  a.x_decimals = c.auto_horizontal_decimals ? Decimals_For_Range(a.x0, a.x1) : c.horizontal_decimals;
  a.y_decimals = c.auto_horizontal_decimals ? Decimals_For_Range(a.y0, a.y1) : c.horizontal_decimals;
  a.z_decimals = c.auto_vertical_decimals ? Decimals_For_Range(a.z0, a.z1) : c.vertical_decimals;
  // The offset is a percentage of the length of its own axis: with a label_offset of 5, an axis
  // from 0 to 2000 gives 100. The absolute value keeps it positive when the limits are reversed,
  // so labels do not flip to the other side.
  a.ox = std::fabs(a.x1 - a.x0) * c.label_offset / 100;
  a.oy = std::fabs(a.y1 - a.y0) * c.label_offset / 100;
  a.oz = std::fabs(a.z1 - a.z0) * c.label_offset / 100;
  return a;
}

// Perimeters and grid lines all start here, so they share the one colour, width and style of the
// settings.
pugi::xml_node line_set(s3d_object& scene, pugi::xml_node parent, const std::string& name,
                        const s3d_cage_settings& c) {
  return scene.lines_start(parent, name, c.line.color, c.line.width, static_cast<std::int32_t>(c.line.style));
}

// Each of the six faces asked for: a panel or its perimeter, and its grid
// lines in two directions.
void write_faces(s3d_object& scene, pugi::xml_node cage_group, const s3d_cage_settings& c, const TCage_Axes& a) {
  const double x0 = a.x0, x1 = a.x1, y0 = a.y0, y1 = a.y1, z0 = a.z0, z1 = a.z1;
  const std::vector<double> &xs = a.xs, &ys = a.ys, &zs = a.zs;
  // Grid lines lie on the cage, which bounds the scene already: written as
  // they are, without widening the extents.
  auto grid_segment = [](pugi::xml_node lines, const xyz_type& p, const xyz_type& q) {
    XMLWriteVertex3D(lines, p.X, p.Y, p.Z);
    XMLWriteVertex3D(lines, q.X, q.Y, q.Z);
  };
  // The function first turns a value from along_1 into the two ends of a line across the face, and
  // second does the same for along_2. The pairing matters: a function given values of the wrong
  // axis would draw lines off the face.
  struct face_lines {
    const char* name;
    const char* name_2;
    const std::vector<double>* along_1;
    const std::vector<double>* along_2;
    std::function<std::pair<xyz_type, xyz_type>(double)> first, second;
  };
  struct face_layout {
    const char* group;
    const s3d_cage_settings::face* settings;
    // The corners run round the face, so neighbours in the array share an edge. Both the panel and
    // the perimeter loop rely on this order.
    std::array<xyz_type, 4> q;
    face_lines lines;
  };
  // The functions capture the limits by reference and the entries point into the axes and
  // settings, so the table must not outlive this call. On the walls the first set walks the Z
  // positions and the second walks X or Y; on the base and top the sets walk X and Y.
  const std::vector<face_layout> faces = {
      {"North Grid", &c.north, {{{x1, y1, z1}, {x0, y1, z1}, {x0, y1, z0}, {x1, y1, z0}}},
       {"Horizontal Lines", "Vertical Lines", &zs, &xs,
        [&](double z) { return std::pair{xyz_type{x0, y1, z}, xyz_type{x1, y1, z}}; },
        [&](double x) { return std::pair{xyz_type{x, y1, z0}, xyz_type{x, y1, z1}}; }}},
      {"South Grid", &c.south, {{{x1, y0, z1}, {x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}}},
       {"Horizontal Lines", "Vertical Lines", &zs, &xs,
        [&](double z) { return std::pair{xyz_type{x0, y0, z}, xyz_type{x1, y0, z}}; },
        [&](double x) { return std::pair{xyz_type{x, y0, z0}, xyz_type{x, y0, z1}}; }}},
      {"West Grid", &c.west, {{{x0, y1, z1}, {x0, y0, z1}, {x0, y0, z0}, {x0, y1, z0}}},
       {"Horizontal Lines", "Vertical Lines", &zs, &ys,
        [&](double z) { return std::pair{xyz_type{x0, y0, z}, xyz_type{x0, y1, z}}; },
        [&](double y) { return std::pair{xyz_type{x0, y, z0}, xyz_type{x0, y, z1}}; }}},
      {"East Grid", &c.east, {{{x1, y1, z1}, {x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}}},
       {"Horizontal Lines", "Vertical Lines", &zs, &ys,
        [&](double z) { return std::pair{xyz_type{x1, y0, z}, xyz_type{x1, y1, z}}; },
        [&](double y) { return std::pair{xyz_type{x1, y, z0}, xyz_type{x1, y, z1}}; }}},
      {"Base Grid", &c.base, {{{x1, y1, z0}, {x0, y1, z0}, {x0, y0, z0}, {x1, y0, z0}}},
       {"North/South Lines", "East/West Lines", &xs, &ys,
        [&](double x) { return std::pair{xyz_type{x, y0, z0}, xyz_type{x, y1, z0}}; },
        [&](double y) { return std::pair{xyz_type{x0, y, z0}, xyz_type{x1, y, z0}}; }}},
      {"Top Grid", &c.top, {{{x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {x1, y0, z1}}},
       {"North/South Lines", "East/West Lines", &xs, &ys,
        [&](double x) { return std::pair{xyz_type{x, y0, z1}, xyz_type{x, y1, z1}}; },
        [&](double y) { return std::pair{xyz_type{x0, y, z1}, xyz_type{x1, y, z1}}; }}},
  };
  for (const face_layout& f : faces) {
    // Skipped before the group is made, so a face that is switched off leaves no empty group in
    // the scene.
    if (!f.settings->grid && !f.settings->panel) continue;
    pugi::xml_node face_group = scene.group(cage_group, f.group);
    if (f.settings->panel) {
      scene.panel(face_group, "Panel", f.settings->panel_colour, 1, true, f.q[0], f.q[1], f.q[2], f.q[3]);
    } else {
      pugi::xml_node outline = line_set(scene, face_group, "Perimeter", c);
      // The remainder closes the outline: the sides are 0-1, 1-2, 2-3 and 3-0.
      for (std::size_t i = 0; i < 4; ++i) scene.lines_add(outline, f.q[i], f.q[(i + 1) % 4]);
    }
    if (!f.settings->grid) continue;
    pugi::xml_node first = line_set(scene, face_group, f.lines.name, c);
    for (double v : *f.lines.along_1) {
      const auto [p, q] = f.lines.first(v);
      grid_segment(first, p, q);
    }
    pugi::xml_node second = line_set(scene, face_group, f.lines.name_2, c);
    for (double v : *f.lines.along_2) {
      const auto [p, q] = f.lines.second(v);
      grid_segment(second, p, q);
    }
  }
}

// The labels along each of the twelve edges asked for, each standing off
// its edge outwards.
void write_labels(s3d_object& scene, pugi::xml_node cage_group, const s3d_cage_settings& c, const TCage_Axes& a) {
  const double x0 = a.x0, x1 = a.x1, y0 = a.y0, y1 = a.y1, z0 = a.z0, z1 = a.z1;
  const double ox = a.ox, oy = a.oy, oz = a.oz;
  const std::vector<double> &xs = a.xs, &ys = a.ys, &zs = a.zs;
  // The function place gives two points for a value: the anchor on the edge and the spot for the
  // text.
  struct label_edge {
    bool on;
    const char* group;
    const std::vector<double>* along;
    int decimals;
    std::function<std::pair<xyz_type, xyz_type>(double)> place;
  };
  // Each label moves away from its edge along the two other axes only, so it stays level with its
  // value. On the southern base with y0 0, z0 0, oy 50 and oz 10, the label for x 300 is anchored
  // at (300, 0, 0) and its text stands at (300, -50, -10).
  const std::vector<label_edge> labels = {
      {c.base_south_labels, "Southern Base", &xs, a.x_decimals,
       [&](double x) { return std::pair{xyz_type{x, y0, z0}, xyz_type{x, y0 - oy, z0 - oz}}; }},
      {c.base_north_labels, "Northern Base", &xs, a.x_decimals,
       [&](double x) { return std::pair{xyz_type{x, y1, z0}, xyz_type{x, y1 + oy, z0 - oz}}; }},
      {c.base_east_labels, "Eastern Base", &ys, a.y_decimals,
       [&](double y) { return std::pair{xyz_type{x1, y, z0}, xyz_type{x1 + ox, y, z0 - oz}}; }},
      {c.base_west_labels, "Western Base", &ys, a.y_decimals,
       [&](double y) { return std::pair{xyz_type{x0, y, z0}, xyz_type{x0 - ox, y, z0 - oz}}; }},
      {c.top_south_labels, "Southern Top", &xs, a.x_decimals,
       [&](double x) { return std::pair{xyz_type{x, y0, z1}, xyz_type{x, y0 - oy, z1 + oz}}; }},
      {c.top_north_labels, "Northern Top", &xs, a.x_decimals,
       [&](double x) { return std::pair{xyz_type{x, y1, z1}, xyz_type{x, y1 + oy, z1 + oz}}; }},
      {c.top_east_labels, "Eastern Top", &ys, a.y_decimals,
       [&](double y) { return std::pair{xyz_type{x1, y, z1}, xyz_type{x1 + ox, y, z1 + oz}}; }},
      {c.top_west_labels, "Western Top", &ys, a.y_decimals,
       [&](double y) { return std::pair{xyz_type{x0, y, z1}, xyz_type{x0 - ox, y, z1 + oz}}; }},
      {c.sw_labels, "Southwest", &zs, a.z_decimals,
       [&](double z) { return std::pair{xyz_type{x0, y0, z}, xyz_type{x0 - ox, y0 - oy, z}}; }},
      {c.nw_labels, "Northwest", &zs, a.z_decimals,
       [&](double z) { return std::pair{xyz_type{x0, y1, z}, xyz_type{x0 - ox, y1 + oy, z}}; }},
      {c.ne_labels, "Northeast", &zs, a.z_decimals,
       [&](double z) { return std::pair{xyz_type{x1, y1, z}, xyz_type{x1 + ox, y1 + oy, z}}; }},
      {c.se_labels, "Southeast", &zs, a.z_decimals,
       [&](double z) { return std::pair{xyz_type{x1, y0, z}, xyz_type{x1 + ox, y0 - oy, z}}; }},
  };
  bool any_labels = false;
  // A first pass over the table, so that the Labels group is made only when at least one edge is
  // on.
  for (const label_edge& l : labels) any_labels = any_labels || l.on;
  if (!any_labels) return;
  pugi::xml_node label_group = scene.group(cage_group, "Labels");
  for (const label_edge& l : labels) {
    if (!l.on) continue;
    pugi::xml_node edge = scene.group(label_group, l.group);
    for (double v : *l.along) {
      const auto [anchor, text_position] = l.place(v);
      scene.lab(edge, anchor, text_position, Real_To_Text(l.decimals, v), c.font, c.leaders);
    }
  }
}

}  // namespace s3d_cage_detail

void s3d_object::cage(const s3d_cage_settings& settings) {
  using namespace s3d_cage_detail;
  // The settings are copied into the scene object and settled there. The caller's record stays
  // unchanged, while cage_settings ends up holding the box that was really drawn.
  cage_settings = settings;
  s3d_cage_settings& c = cage_settings;
  // Comes before anything of the cage is written, so the scene's extents are read without the
  // cage's own parts in them, and cage_axes below sees the final box.
  settle_box(c, *this);
  const TCage_Axes axes = cage_axes(c);
  pugi::xml_node cage_group = group(DataNode, "Perimeter Cage");
  cube(group(cage_group, "Outline"), false, clWhite, true, c.line.color, c.line.width, axes.x0, axes.x1, axes.y0,
       axes.y1, axes.z0, axes.z1);
  write_faces(*this, cage_group, c, axes);
  write_labels(*this, cage_group, c, axes);
}
