/*
 * Builds a 3D scene from a text file of commands. Process offers each line first to Set_Attribute,
 * which changes the TState that later objects are drawn with; the other commands open or close
 * groups, add solids and labels, or read a block of vertices up to "END:" for a building, road or
 * wall. Objects go into the current group, and TGround gives the height they stand on, from a grid
 * or a fixed elevation. An attribute has to come before the objects it is meant for. Faults are
 * gathered on the way and reported together at the end.
 */
#include "maps/ascii_3dgl_compiler.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <utility>

#include "core/option_read_record.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/token_reader.h"
#include "core/zardoz.h"
#include "graphics_tables/system_database.h"
#include "maps/agl_fields.h"
#include "modeling/grid/grd.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

constexpr TColor a3d_white = 0xFFFFFF;

enum class T3DGLCommand {
  none, building, building_wall_color, building_roof_color, building_height, building_labels,
  building_label_font, building_label_color, building_label_size, building_label_leader, building_label_x_offset,
  building_label_y_offset, building_label_z_offset, cone, cone_radius, cone_height, cone_color, cylinder,
  cylinder_radius, cylinder_height, cylinder_color, group_start, group_end, halt, label, label_font,
  label_color, label_size, label_leader, label_leader_color, label_height, oblate, oblate_color, oblate_h_radius,
  oblate_v_radius, road, road_color, road_width, road_offset, wall, wall_color, wall_height
};

// Keywords are whole words (with their colon): "CONE:" is never taken for
// "CONE_RADIUS:".
const std::pair<const char*, T3DGLCommand> a3d_keywords[] = {
    {"BUILDING:", T3DGLCommand::building},
    {"BUILDING_WALL_COLOR:", T3DGLCommand::building_wall_color},
    {"BUILDING_ROOF_COLOR:", T3DGLCommand::building_roof_color},
    {"BUILDING_HEIGHT:", T3DGLCommand::building_height},
    {"BUILDING_LABELS:", T3DGLCommand::building_labels},
    {"BUILDING_LABEL_FONT:", T3DGLCommand::building_label_font},
    {"BUILDING_LABEL_COLOR:", T3DGLCommand::building_label_color},
    {"BUILDING_LABEL_SIZE:", T3DGLCommand::building_label_size},
    {"BUILDING_LABEL_LEADER:", T3DGLCommand::building_label_leader},
    {"BUILDING_LABEL_X_OFFSET:", T3DGLCommand::building_label_x_offset},
    {"BUILDING_LABEL_Y_OFFSET:", T3DGLCommand::building_label_y_offset},
    {"BUILDING_LABEL_Z_OFFSET:", T3DGLCommand::building_label_z_offset},
    {"BUILDING_LABEL_HEIGHT:", T3DGLCommand::building_label_z_offset},
    {"CONE:", T3DGLCommand::cone},
    {"CONE_RADIUS:", T3DGLCommand::cone_radius},
    {"CONE_HEIGHT:", T3DGLCommand::cone_height},
    {"CONE_COLOR:", T3DGLCommand::cone_color},
    {"CYLINDER:", T3DGLCommand::cylinder},
    {"CYLINDER_RADIUS:", T3DGLCommand::cylinder_radius},
    {"CYLINDER_HEIGHT:", T3DGLCommand::cylinder_height},
    {"CYLINDER_COLOR:", T3DGLCommand::cylinder_color},
    {"GROUP_START:", T3DGLCommand::group_start},
    {"GROUP_END:", T3DGLCommand::group_end},
    {"HALT:", T3DGLCommand::halt},
    {"LABEL:", T3DGLCommand::label},
    {"LABEL_FONT:", T3DGLCommand::label_font},
    {"LABEL_COLOR:", T3DGLCommand::label_color},
    {"LABEL_SIZE:", T3DGLCommand::label_size},
    {"LABEL_LEADER:", T3DGLCommand::label_leader},
    {"LABEL_LEADER_COLOR:", T3DGLCommand::label_leader_color},
    {"LABEL_HEIGHT:", T3DGLCommand::label_height},
    {"OBLATE:", T3DGLCommand::oblate},
    {"OBLATE_COLOR:", T3DGLCommand::oblate_color},
    {"OBLATE_H_RADIUS:", T3DGLCommand::oblate_h_radius},
    {"OBLATE_V_RADIUS:", T3DGLCommand::oblate_v_radius},
    {"ROAD:", T3DGLCommand::road},
    {"ROAD_COLOR:", T3DGLCommand::road_color},
    {"ROAD_WIDTH:", T3DGLCommand::road_width},
    {"ROAD_OFFSET:", T3DGLCommand::road_offset},
    {"WALL:", T3DGLCommand::wall},
    {"WALL_COLOR:", T3DGLCommand::wall_color},
    {"WALL_HEIGHT:", T3DGLCommand::wall_height},
};

// The word must be in upper case and carry its colon; "CONE" without one gives none, and Process
// passes over the line without a fault.
T3DGLCommand a3d_command_of(const std::string& word) {
  for (const auto& [keyword, command] : a3d_keywords)
    if (word == keyword) return command;
  return T3DGLCommand::none;
}

// A colour name or number of the system colour table; one the table does
// not know gives white.
TColor a3d_colour(const std::string& name) {
  // Without the colour table a whole number is still accepted, with red in the low byte, so "255"
  // gives 0x0000FF.
  TColor colour = a3d_white;
  if (dmSys) {
    dmSys->String2Color(name, colour, a3d_white);
  } else {
    int value = 0, status = 0;
    Text_To_Integer_Status(name, value, status);
    if (status == 0) colour = static_cast<TColor>(value);
  }
  return colour;
}

// Twice the signed area of the ring (positive counter-clockwise).
double a3d_twice_area(const std::vector<xy_type>& ring) {
  // The shoelace sum. The modulo joins the last vertex to the first, so the ring need not repeat
  // its start. The points (0,0), (4,0), (4,3) add up to 0 + 12 + 0 = 12, twice the triangle's area
  // of 6.
  double sum = 0;
  for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
    const xy_type& a = ring[i];
    const xy_type& b = ring[(i + 1) % n];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

// Positive when b lies to the left of the line from o to a, negative to the right and 0 on it.
// With o (0,0), a (1,0) and b (0,1) the result is 1.
double a3d_cross(const xy_type& o, const xy_type& a, const xy_type& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The roof of an outline that may be concave: ear clipping, so that no
// triangle covers a notch of the building. Indices into the outline.
std::vector<std::array<std::size_t, 3>> a3d_triangulate(const std::vector<xy_type>& outline) {
  std::vector<std::array<std::size_t, 3>> triangles;
  // The indices of the vertices not yet clipped, in outline order. Each ear takes one away: the
  // square 0, 1, 2, 3 loses corner 0 as triangle {3, 0, 1}, and the remaining 1, 2, 3 make the
  // last triangle.
  std::vector<std::size_t> left;
  for (std::size_t i = 0; i < outline.size(); ++i) left.push_back(i);
  // Multiplying the cross products by this sign lets the same tests serve outlines drawn in either
  // direction.
  const double orientation = a3d_twice_area(outline) >= 0 ? 1 : -1;
  std::size_t guard = 0;
  while (left.size() > 3 && guard < outline.size() * outline.size()) {
    ++guard;
    bool clipped = false;
    for (std::size_t k = 0; k < left.size(); ++k) {
      // The size is added before 1 is taken away because the indices are unsigned; at k = 0 the
      // subtraction alone would wrap round.
      const std::size_t ip = left[(k + left.size() - 1) % left.size()], ic = left[k], in = left[(k + 1) % left.size()];
      const xy_type &p = outline[ip], &c = outline[ic], &n = outline[in];
      // A corner that bends inwards or lies on a straight line cannot be an ear.
      if (orientation * a3d_cross(p, c, n) <= 0) continue;
      bool inside = false;
      for (const std::size_t j : left) {
        if (j == ip || j == ic || j == in) continue;
        const xy_type& q = outline[j];
        // A vertex on an edge of the candidate counts as inside as well, since the comparisons
        // include 0.
        if (orientation * a3d_cross(p, c, q) >= 0 && orientation * a3d_cross(c, n, q) >= 0 &&
            orientation * a3d_cross(n, p, q) >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      triangles.push_back({ip, ic, in});
      // Clipping changes the neighbours of the corners beside it, so the scan starts again from
      // the first remaining vertex.
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
      clipped = true;
      break;
    }
    // A degenerate outline (all points on a line) has no ear left.
    if (!clipped) break;
  }
  // A triangular outline skips the loop and arrives here directly; fewer than three vertices give
  // no triangles.
  if (left.size() == 3) triangles.push_back({left[0], left[1], left[2]});
  return triangles;
}

}  // namespace

// The attributes that apply to every later object, at their start values.
struct TAscii_3DGL_Compiler::TState {
  // Colours have red in the low byte, so 0x00FFFF below is yellow and 0xFF0000 is blue.
  TColor building_wall_colour = 0x008000, building_roof_colour = 0xC0C0C0;
  double building_height = 10;
  bool building_labels = true;
  font3d building_label_font{"Arial", 10, clBlack};
  bool building_label_leader = true;
  // Offsets from the building's centre at ground level, not from its roof. At the start values the
  // roof is 10 above the ground and the label 50, which puts it 40 above the roof.
  double building_label_x = 0, building_label_y = 0, building_label_z = 50;
  double cone_radius = 10, cone_height = 25;
  TColor cone_colour = 0x00FFFF;
  double cylinder_radius = 10, cylinder_height = 50;
  TColor cylinder_colour = 0xFF0000;
  font3d label_font{"Arial", 12, clBlack};
  bool label_leader = true;
  double label_z = 50;
  TColor oblate_colour = 0x0000FF;
  double oblate_h_radius = 1, oblate_v_radius = 1;
  TColor road_colour = 0x808080;
  // Holds half of what ROAD_WIDTH: gives, so the start value stands for a road 2 wide.
  double road_half_width = 1, road_offset = 0;
  TColor wall_colour = 0x0000FF;
  double wall_height = 1;
};

TAscii_3DGL_Compiler::TAscii_3DGL_Compiler(const TAscii_3DGL_Options& options)
    : input_file_name(options.input_file_name),
      default_elevation(options.default_elevation),
      warp(options.warp),
      ground_surface(options.ground_surface) {}

TAscii_3DGL_Compiler::~TAscii_3DGL_Compiler() = default;

// Where objects stand: on the nearest node of the ground grid, or at the
// fixed elevation off the grid, on a node without a value or with no grid.
struct TAscii_3DGL_Compiler::TGround {
  // Borrowed from Process, which owns the grid for the whole run; null when objects stand at the
  // fixed elevation.
  TGrd* grid = nullptr;  // its node lookups are not const
  double default_elevation = 0;
  double Z(double x, double y) const {
    if (!grid) return default_elevation;
    const std::int32_t i = grid->X_Local(x), j = grid->Y_Local(y);
    const double z = grid->Node(i, j);
    // Very large negative values are treated as missing too, so that no object is placed at such a
    // depth.
    return Is_No_Data(z) || z <= -9.99999E26 ? default_elevation : z;
  }
};

// The command line being compiled, by its kind.
struct TAscii_3DGL_Compiler::TCommandLine {
  // Made for a single call of Set_Attribute; the fields are referred to, not copied, so what is
  // read here is used up for the caller as well.
  T3DGLCommand command;
  TAGL_Fields& f;
};

namespace {

// An attribute takes the field's value when it reads; a fault is recorded
// and the attribute keeps its value.
void real(TAGL_Fields& f, const char* field, double& into) {
  // Read into a local first, because f.R answers 0 after a fault and would otherwise overwrite the
  // attribute.
  const double value = f.R(field);
  if (f.ok()) into = value;
}
void colour(TAGL_Fields& f, const char* field, TColor& into) {
  // A missing field is a fault, but an unknown colour name is not: it sets the attribute to white.
  const std::string name = f.S(field);
  if (f.ok()) into = a3d_colour(name);
}
void boolean(TAGL_Fields& f, const char* field, bool& into) {
  const bool value = f.B(field);
  if (f.ok()) into = value;
}
void size(TAGL_Fields& f, const char* field, std::int32_t& into) {
  const std::int32_t value = f.I(field);
  if (f.ok()) into = value;
}

}  // namespace

// True means that the line was an attribute, even if its field was faulty. For other commands the
// answer is false and no field has been read, so f still stands on the first one for the code that
// draws the object.
bool TAscii_3DGL_Compiler::Set_Attribute(const TCommandLine& line, TState& st) {
  TAGL_Fields& f = line.f;
  switch (line.command) {
    case T3DGLCommand::building_wall_color:
      colour(f, "color", st.building_wall_colour);
      return true;
    case T3DGLCommand::building_roof_color:
      colour(f, "color", st.building_roof_colour);
      return true;
    case T3DGLCommand::building_height:
      real(f, "height", st.building_height);
      return true;
    case T3DGLCommand::building_labels:
      boolean(f, "labels", st.building_labels);
      return true;
    case T3DGLCommand::building_label_font:
      // Takes the rest of the line, so names with blanks such as "Times New Roman" work.
      st.building_label_font.name = f.Rest();
      return true;
    case T3DGLCommand::building_label_color:
      colour(f, "color", st.building_label_font.color);
      return true;
    case T3DGLCommand::building_label_size:
      size(f, "size", st.building_label_font.size);
      return true;
    case T3DGLCommand::building_label_leader:
      boolean(f, "leader", st.building_label_leader);
      return true;
    case T3DGLCommand::building_label_x_offset:
      real(f, "X offset", st.building_label_x);
      return true;
    case T3DGLCommand::building_label_y_offset:
      real(f, "Y offset", st.building_label_y);
      return true;
    // BUILDING_LABEL_HEIGHT: arrives here too, as the keyword table gives both words the same
    // command.
    case T3DGLCommand::building_label_z_offset:
      real(f, "Z offset", st.building_label_z);
      return true;
    case T3DGLCommand::cone_radius:
      real(f, "radius", st.cone_radius);
      return true;
    case T3DGLCommand::cone_height:
      real(f, "height", st.cone_height);
      return true;
    case T3DGLCommand::cone_color:
      colour(f, "color", st.cone_colour);
      return true;
    case T3DGLCommand::cylinder_radius:
      real(f, "radius", st.cylinder_radius);
      return true;
    case T3DGLCommand::cylinder_height:
      real(f, "height", st.cylinder_height);
      return true;
    case T3DGLCommand::cylinder_color:
      colour(f, "color", st.cylinder_colour);
      return true;
    case T3DGLCommand::label_font:
      st.label_font.name = f.Rest();
      return true;
    case T3DGLCommand::label_color:
      colour(f, "color", st.label_font.color);
      return true;
    case T3DGLCommand::label_size:
      size(f, "size", st.label_font.size);
      return true;
    case T3DGLCommand::label_leader:
      boolean(f, "leader", st.label_leader);
      return true;
    // Leaders take the label's colour; the value is accepted and left.
    case T3DGLCommand::label_leader_color:
      return true;
    case T3DGLCommand::label_height:
      // A height above the ground at the label's own position, not an absolute elevation.
      real(f, "height", st.label_z);
      return true;
    case T3DGLCommand::oblate_color:
      colour(f, "color", st.oblate_colour);
      return true;
    case T3DGLCommand::oblate_h_radius:
      real(f, "horizontal radius", st.oblate_h_radius);
      return true;
    case T3DGLCommand::oblate_v_radius:
      real(f, "vertical radius", st.oblate_v_radius);
      return true;
    case T3DGLCommand::road_color:
      colour(f, "color", st.road_colour);
      return true;
    case T3DGLCommand::road_width: {
      // Build_Road measures each edge from the centre line, so the width is halved: "ROAD_WIDTH:
      // 8" puts the edges 4 to either side.
      const double width = f.R("width");
      if (f.ok()) st.road_half_width = width / 2;
      return true;
    }
    case T3DGLCommand::road_offset:
      real(f, "offset", st.road_offset);
      return true;
    case T3DGLCommand::wall_color:
      colour(f, "color", st.wall_colour);
      return true;
    case T3DGLCommand::wall_height:
      real(f, "height", st.wall_height);
      return true;
    default:
      return false;
  }
}

// Needs a vertex list that is not empty, since the centre is found by dividing by its size;
// Process asks for at least three.
void TAscii_3DGL_Compiler::Build_Building(const TState& st, pugi::xml_node parent, const std::string& name,
                                          const std::vector<xy_type>& v, const TGround& ground) {
  s3d_object& S3D = *this->S3D;
  // The centre is the mean of the vertices, not the centroid of the area. The ground is looked up
  // at this one point, so the foot and the top of the walls are level even on a slope: ground 100
  // and height 10 give a roof at 110.
  double cx = 0, cy = 0;
  for (const xy_type& p : v) cx += p.x, cy += p.y;
  cx /= static_cast<double>(v.size());
  cy /= static_cast<double>(v.size());
  const double r = ground.Z(cx, cy), top = r + st.building_height;
  pugi::xml_node building = S3D.group(parent, name);
  pugi::xml_node walls = S3D.group(building, "Walls");
  for (std::size_t i = 0; i < v.size(); ++i) {
    const xy_type& a = v[i];
    // The modulo adds the closing wall from the last vertex back to the first.
    const xy_type& b = v[(i + 1) % v.size()];
    S3D.panel(walls, "Wall Panel", st.building_wall_colour, 1, true, {a.x, a.y, top}, {a.x, a.y, r}, {b.x, b.y, r},
              {b.x, b.y, top});
  }
  pugi::xml_node roof = S3D.group(building, "Roof");
  // The roof is flat at the height of the wall tops. The triangles hold indices into v, so v must
  // be the same list that was triangulated.
  for (const auto& t : a3d_triangulate(v))
    S3D.triangle(roof, "Triangle", st.building_roof_colour, 1, 0, true, {v[t[0]].x, v[t[0]].y, top},
                 {v[t[1]].x, v[t[1]].y, top}, {v[t[2]].x, v[t[2]].y, top});
  // The absolute value makes the area independent of the direction of the outline; a 10 by 20
  // rectangle gives 200.
  S3D.info(building, "Area = " + Format_Float_Pattern(std::fabs(a3d_twice_area(v)) / 2, "#,##0.0"));
  // The text is placed relative to the centre at ground level, which is also passed as the anchor
  // point.
  if (st.building_labels)
    S3D.lab(building, {cx, cy, r}, {cx + st.building_label_x, cy + st.building_label_y, r + st.building_label_z}, name,
            st.building_label_font, st.building_label_leader);
}

// Lays panels along the centre line given by the vertices. With fewer than two vertices the group
// is created but stays empty.
void TAscii_3DGL_Compiler::Build_Road(const TState& st, pugi::xml_node parent, const std::string& name,
                                      const std::vector<xy_type>& v, const TGround& ground) {
  s3d_object& S3D = *this->S3D;
  pugi::xml_node road = S3D.group(parent, name);
  const double w = st.road_half_width;
  // The far corners of the last panel drawn are carried over both steps and segments, so that the
  // next panel can be compared with them.
  bool have_previous = false;
  xyz_type previous_left{}, previous_right{};
  // Each corner looks up its own ground height, so the road can tilt sideways as well as along its
  // course; the offset then lifts or lowers it.
  auto corner = [&](double x, double y) { return xyz_type{x, y, ground.Z(x, y) + st.road_offset}; };
  // Written as i + 1 < size because size - 1 would wrap round for an empty list.
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    const xy_type a = v[i], b = v[i + 1];
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    // A repeated vertex has no direction to build a segment along.
    if (!(d > 0)) continue;
    // A direction of length 1. Travelling along +X with a half width of 4, the left edge lies at
    // +4 in Y and the right edge at -4.
    const double ux = (b.x - a.x) / d, uy = (b.y - a.y) / d;
    // Left of the direction of travel, then right.
    const double lx = -uy * w, ly = ux * w;
    // On a ground grid the road follows it in steps no longer than
    // the grid's spacing.
    double step = d;
    // Halving keeps the steps equal: a segment of 100 on a spacing of 30 goes to 50, then 25,
    // which makes 4 stretches. The test for a positive spacing matters, since the step could not
    // get below zero by halving.
    if (ground.grid && ground.grid->x_spacing > 0)
      while (step > ground.grid->x_spacing) step /= 2;
    // The quotient is a power of two in theory; rounding removes floating-point noise, and at
    // least one stretch is drawn.
    const auto stretches = std::max<long>(1, std::lround(d / step));
    for (long k = 0; k < stretches; ++k) {
      // Both ends are worked out from k instead of being summed up, so one stretch starts exactly
      // where the one before it ended and no error builds up along the segment.
      const double s0 = d * static_cast<double>(k) / static_cast<double>(stretches);
      const double s1 = d * static_cast<double>(k + 1) / static_cast<double>(stretches);
      const xy_type p{a.x + ux * s0, a.y + uy * s0}, q{a.x + ux * s1, a.y + uy * s1};
      const xyz_type pl = corner(p.x + lx, p.y + ly), pr = corner(p.x - lx, p.y - ly);
      const xyz_type ql = corner(q.x + lx, q.y + ly), qr = corner(q.x - lx, q.y - ly);
      // The corners run round the panel, left side forwards and right side back; another order
      // would cross its edges.
      S3D.panel(road, "Segment", st.road_colour, 1, true, pl, ql, qr, pr);
      // At a bend the ends of two segments part: a connector fills
      // the gap.
      if (have_previous) {
        // One per cent of the half width, measured in plan. Within a straight segment the corners
        // coincide and no connector is drawn. A right-angle turn from +X to +Y at (10,0) with half
        // width 1 moves the left corner from (10,1) to (9,0) and the right one from (10,-1) to
        // (11,0), so both are apart.
        const double tolerance = 0.01 * w;
        const bool left_apart = std::hypot(previous_left.X - pl.X, previous_left.Y - pl.Y) >= tolerance;
        const bool right_apart = std::hypot(previous_right.X - pr.X, previous_right.Y - pr.Y) >= tolerance;
        if (left_apart && right_apart)
          S3D.panel(road, "Connector", st.road_colour, 1, true, previous_left, pl, pr, previous_right);
      }
      previous_left = ql;
      previous_right = qr;
      have_previous = true;
    }
  }
}

// The line stays open: no panel joins the last vertex to the first, so a closed wall has to repeat
// its starting point.
void TAscii_3DGL_Compiler::Build_Wall(const TState& st, pugi::xml_node parent, const std::string& name,
                                      const std::vector<xy_type>& v, const TGround& ground) {
  s3d_object& S3D = *this->S3D;
  pugi::xml_node wall = S3D.group(parent, name);
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    const xy_type a = v[i], b = v[i + 1];
    // Unlike a building, each end stands on its own ground height. With ground 5 and 8 and a wall
    // height of 2 the top runs from 7 to 10.
    const double za = ground.Z(a.x, a.y), zb = ground.Z(b.x, b.y);
    S3D.panel(wall, "Wall Panel", st.wall_colour, 10, true, {a.x, a.y, za}, {a.x, a.y, za + st.wall_height},
              {b.x, b.y, zb + st.wall_height}, {b.x, b.y, zb});
  }
}

bool TAscii_3DGL_Compiler::Process() {
  errors.clear();
  if (!std::filesystem::is_regular_file(input_file_name)) {
    Zardoz_Error(Missing_Input_File_Text(input_file_name, "scene command"));
    return false;
  }
  // Local to the run, so attributes set by one run do not carry over to the next.
  TState st;
  Zardoz_Show_Line("Opening input file [" + input_file_name + "]...");
  // Each run that finds its input file starts a new, empty scene, and the group nodes used below
  // belong to it.
  S3D = std::make_unique<s3d_object>("", true);
  TAskii reader;
  reader.LoadFromFile(input_file_name, ' ');

  std::unique_ptr<TGrd> ground;
  if (warp) {
    ground = std::make_unique<TGrd>();
    std::string grid_name = ground_surface;
    // The run ends here if the grid cannot be loaded or has no nodes, because TGround would have
    // no node to look up.
    if (!ground->Load(grid_name, "") || ground->X_Nodes < 1 || ground->Y_Nodes < 1) return false;
  }
  const TGround on_ground{ground.get(), default_elevation};

  Zardoz_Show_Line("Reading commands ...");
  const std::string shown_name = std::filesystem::path(input_file_name).filename().string();
  // The group that receives new objects. GROUP_START: moves it down into a new child and
  // GROUP_END: back up to the parent.
  pugi::xml_node current = S3D->DataNode;

  // The vertices of a block, up to the line holding "END:"; a vertex line
  // that cannot be read is recorded and left out.
  bool more = reader.MoveNext();
  // Captures more by reference, so a block that reaches the end of the file without its END: line
  // also ends the main loop. The vertices read until then are still used.
  auto read_vertices = [&](std::vector<xy_type>& vertices) {
    // Moves first, because the reader still stands on the command's own line.
    while ((more = reader.MoveNext())) {
      const std::string line = reader.Get_Current();
      // Looked for anywhere in the line, but in upper case only, as the line is searched as it was
      // written.
      if (line.find("END:") != std::string::npos) return;
      // Blank lines are allowed between vertices and do not end the block.
      if (reader.Tokens().empty() || Trim_Text(line).empty()) continue;
      TAGL_Fields p(reader.Tokens(), 0, errors, shown_name, reader.Get_LineNo() + 1);
      const double x = p.R("X"), y = p.R("Y");
      if (p.ok()) vertices.push_back({x, y});
    }
  };

  while (more) {
    if (Zardoz_Cancelled) break;
    // A copy, since f and the building's fault message still use these tokens after a block has
    // moved the reader on.
    const std::vector<std::string> tokens = reader.Tokens();
    if (tokens.empty()) {
      more = reader.MoveNext();
      continue;
    }
    std::string word = tokens.front();
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const T3DGLCommand command = a3d_command_of(word);
    const std::int32_t line_number = reader.Get_LineNo() + 1;
    TAGL_Fields f(tokens, 1, errors, shown_name, line_number);
    if (command != T3DGLCommand::none) Zardoz_Show_Line("processing " + word);
    // Attributes are finished here, faulty or not, and never reach the switch below.
    if (Set_Attribute({command, f}, st)) {
      more = reader.MoveNext();
      continue;
    }
    bool halt = false;
    switch (command) {
      case T3DGLCommand::none: break;
      case T3DGLCommand::halt:
        halt = true;
        break;

      case T3DGLCommand::group_start: current = S3D->group(current, f.Rest()); break;
      case T3DGLCommand::group_end:
        // The scene's own group is never left.
        if (current != S3D->DataNode) current = current.parent();
        break;

      case T3DGLCommand::cone:
      case T3DGLCommand::cylinder:
      case T3DGLCommand::oblate:
      case T3DGLCommand::label: {
        const double x = f.R("X"), y = f.R("Y");
        // For the solids this is a name and may be empty; a label without text draws nothing.
        // Label text stands 10 off in X and Y and label_z above its anchor on the ground.
        const std::string text = f.Rest();
        if (!f.ok()) break;
        const double z = on_ground.Z(x, y);
        if (command == T3DGLCommand::cone)
          S3D->Cone(current, text, 1, st.cone_radius, st.cone_colour, {x, y, z}, {x, y, z + st.cone_height});
        else if (command == T3DGLCommand::cylinder)
          S3D->cylinder(current, text, true, st.cylinder_colour, {x, y, z}, {x, y, z + st.cylinder_height},
                        st.cylinder_radius);
        else if (command == T3DGLCommand::oblate)
          S3D->sphere(current, {x, y, z}, st.oblate_colour, st.oblate_h_radius, st.oblate_v_radius, text);
        else if (!text.empty())
          S3D->lab(current, {x, y, z}, {x + 10, y + 10, z + st.label_z}, text, st.label_font, st.label_leader);
        break;
      }

      case T3DGLCommand::building: {
        const std::string name = f.Rest();
        Zardoz_Show_Line("Rendering " + name + "...");
        std::vector<xy_type> v;
        read_vertices(v);
        // Tested after the block has been read, so its lines are used up either way. Vertices left
        // out as faulty do not count, and the fault names the line of the BUILDING: command.
        if (v.size() < 3) {
          errors.push_back({shown_name, line_number, tokens.front(),
                            "The building \"" + name + "\" needs at least three vertices before its END: line."});
          break;
        }
        Build_Building(st, current, name, v, on_ground);
        break;
      }

      case T3DGLCommand::road: {
        const std::string name = f.Rest();
        Zardoz_Show_Line("Rendering " + name + "...");
        std::vector<xy_type> v;
        read_vertices(v);
        Build_Road(st, current, name, v, on_ground);
        break;
      }

      case T3DGLCommand::wall: {
        // Fewer than two vertices are no fault for a wall: the named group is added without
        // panels.
        const std::string name = f.Rest();
        std::vector<xy_type> v;
        read_vertices(v);
        Build_Wall(st, current, name, v, on_ground);
        break;
      }
      default:
        // The attributes, set above.
        break;
    }
    // A break inside the switch would leave the switch alone, so the flag carries the stop out to
    // the loop. Faults found before HALT: are still reported.
    if (halt) break;
    // A block leaves the reader on its END: line, which goes with it.
    if (more) more = reader.MoveNext();
  }

  // A false answer does not empty the scene: the objects built from good commands stay in S3D.
  if (errors.empty()) return true;
  std::string report = std::to_string(errors.size()) + (errors.size() == 1 ? " error" : " errors") + " in " +
                       input_file_name + ":";
  for (const TAGL_Error& error : errors) report += "\r\n" + error.Text();
  Zardoz_Error(report);
  return false;
}
