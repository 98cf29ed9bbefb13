#include "scene3d_output/writer/s3d_isomesh.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <random>

#include "core/ranges.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "scene3d_output/writer/s3d_object.h"

// --- polystream_object -------------------------------------------------------------

void polystream_object::get(std::int32_t rec_num, double& x, double& y, bool& near_fault) const {
  const polypoint_type& p = points.at(static_cast<std::size_t>(rec_num));
  x = p.x;
  y = p.y;
  near_fault = p.near_fault;
}

void polystream_object::Copy(polystream_object& poly) {
  points = std::move(poly.points);
  poly.points.clear();
}

void polystream_object::smooth(std::int32_t passes) {
  const std::size_t n = points.size();
  if (n < 3) return;
  const bool closed =
      std::fabs(points.front().x - points.back().x) <= 1E-6 && std::fabs(points.front().y - points.back().y) <= 1E-6;
  for (std::int32_t pass = 0; pass < passes; ++pass) {
    std::vector<polypoint_type> next = points;
    for (std::size_t i = 1; i + 1 < n; ++i) {
      next[i].x = (points[i - 1].x + points[i].x + points[i + 1].x) / 3;
      next[i].y = (points[i - 1].y + points[i].y + points[i + 1].y) / 3;
    }
    if (closed) {
      next[0].x = (points[0].x + points[1].x + points[n - 2].x) / 3;
      next[0].y = (points[0].y + points[1].y + points[n - 2].y) / 3;
      next[n - 1].x = next[0].x;
      next[n - 1].y = next[0].y;
    }
    points = std::move(next);
  }
}

// --- Tracing one slice -----------------------------------------------------------------

namespace s3d_isomesh_detail {

// Triangle bits: East 1, North 2, West 4, South 8.
constexpr std::uint8_t triangle_bit(int t) {
  return t == 1 ? 4 : t == 2 ? 2 : t == 3 ? 1 : 8;
}

// Across a triangle's P1-C edge and P2-C edge lie these triangles.
constexpr int across_p1(int t) { return t == 1 ? 2 : t == 2 ? 3 : t == 3 ? 4 : 1; }
constexpr int across_p2(int t) { return t == 1 ? 4 : t == 2 ? 1 : t == 3 ? 2 : 3; }

struct corner_values {
  double sw, nw, ne, se;
};

struct node_loc {
  std::int32_t x = 0, y = 0, ft = 0;
  bool done = false;
};

class slice_tracer {
 public:
  slice_tracer(hoop_object& hoop, s3d_object& scene, const TGrd& grid, std::int32_t orientation, double fixed,
               pugi::xml_node parent)
      : hoop(hoop), scene(scene), grid(grid), orientation(orientation), fixed(fixed), parent(parent),
        status(static_cast<std::size_t>(grid.X_Nodes) * static_cast<std::size_t>(grid.Y_Nodes), 0) {
    minimum_segment_length = std::pow(grid.x_spacing / 50, 2) + std::pow(grid.y_spacing / 50, 2);
    line_type.style = psSolid;
    line_type.width = hoop.contour_thickness;
    line_type.color = hoop.contour_color;
  }

  void run() {
    const TZardozCancelWatch cancel;
    if (!perimeter_nodes_equal()) border_pass();
    if (cancel.Cancelled()) return;
    interior_pass();
  }

 private:
  hoop_object& hoop;
  s3d_object& scene;
  const TGrd& grid;
  std::int32_t orientation;
  double fixed;
  pugi::xml_node parent;
  std::vector<std::uint8_t> status;
  double minimum_segment_length = 0;
  LType line_type;
  polystream_object poly1, poly2;
  std::vector<std::array<double, 2>> vertices;
  bool first_segment = true;

  double level() const { return hoop.contour_level; }
  double value(std::int32_t i, std::int32_t j) const { return grid.data[i][j]; }
  static bool defined(double v) { return !Is_No_Data(v); }
  // A value equal to the level counts as above it. A strict test on both
  // sides would leave an edge that ends exactly on the level uncrossed and
  // break the contour there, and round levels meet node values (and the
  // cell-centre means) of regular data all the time; the random lift is far
  // too small to move a double off the level. With one side closed every
  // triangle is cut on exactly two edges or on none, and the crossing point
  // of such an edge falls on the node itself.
  bool crossed(double a, double b) const {
    return defined(a) && defined(b) && (a < level()) != (b < level());
  }
  std::uint8_t& cell_status(std::int32_t i, std::int32_t j) {
    return status[static_cast<std::size_t>(i) * static_cast<std::size_t>(grid.Y_Nodes) + static_cast<std::size_t>(j)];
  }
  corner_values corners(std::int32_t i, std::int32_t j) const {
    return {value(i, j), value(i, j + 1), value(i + 1, j + 1), value(i + 1, j)};
  }

  bool perimeter_nodes_equal() const {
    double low = 1E300, high = -1E300;
    auto take = [&](std::int32_t i, std::int32_t j) {
      const double v = value(i, j);
      if (!defined(v)) return;
      low = std::min(low, v);
      high = std::max(high, v);
    };
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
      take(0, j);
      take(grid.X_Nodes - 1, j);
    }
    for (std::int32_t i = 0; i < grid.X_Nodes; ++i) {
      take(i, 0);
      take(i, grid.Y_Nodes - 1);
    }
    return low > high || high - low < 1E-7;
  }

  // A crossing point, kept unless it lies too close to the last one kept.
  void store(double x, double y) {
    if (!vertices.empty()) {
      const double dx = x - vertices.back()[0], dy = y - vertices.back()[1];
      if (dx * dx + dy * dy < minimum_segment_length) return;
    }
    vertices.push_back({x, y});
  }

  // The triangles of one cell from the state on; returns the state that
  // leaves the cell (50, 60, 70, 80) or 0 when the trace stops here.
  // `crossings` counts the points computed.
  int walk_cell(std::int32_t i, std::int32_t j, int state, double centre, int& crossings) {
    const double xs[4] = {grid.X_Global(i), grid.X_Global(i), grid.X_Global(i + 1), grid.X_Global(i + 1)};
    const double ys[4] = {grid.Y_Global(j), grid.Y_Global(j + 1), grid.Y_Global(j + 1), grid.Y_Global(j)};
    const corner_values c = corners(i, j);
    const double vs[4] = {c.sw, c.nw, c.ne, c.se};
    const double cx = (xs[0] + xs[2]) / 2, cy = (ys[0] + ys[1]) / 2;
    // P1 and P2 of each triangle as corner indices (SW 0, NW 1, NE 2, SE 3).
    static constexpr int p1_of[5] = {0, 1, 2, 3, 0};
    static constexpr int p2_of[5] = {0, 0, 1, 2, 3};
    while (state < 43) {
      const int t = state / 10, e = state % 10;
      std::uint8_t& done = cell_status(i, j);
      if (done & triangle_bit(t)) return 0;
      const int a = p1_of[t], b = p2_of[t];
      struct edge {
        double x1, y1, v1, x2, y2, v2;
      };
      const edge edges[3] = {{xs[a], ys[a], vs[a], xs[b], ys[b], vs[b]},
                             {xs[a], ys[a], vs[a], cx, cy, centre},
                             {xs[b], ys[b], vs[b], cx, cy, centre}};
      auto point_on = [&](const edge& g, double& x, double& y) {
        const double f = (level() - g.v1) / (g.v2 - g.v1);
        x = g.x1 + (g.x2 - g.x1) * f;
        y = g.y1 + (g.y2 - g.y1) * f;
      };
      if (vs[a] == vs[b] && std::fabs(centre - vs[a]) < 1E-8) return 0;
      int exit = -1;
      for (int k = 0; k < 3 && exit < 0; ++k)
        if (k != e && crossed(edges[k].v1, edges[k].v2)) exit = k;
      done = static_cast<std::uint8_t>(done | triangle_bit(t));
      if (exit < 0) return 0;
      double x = 0, y = 0;
      if (first_segment) {
        point_on(edges[e], x, y);
        vertices.push_back({x, y});
        first_segment = false;
      }
      point_on(edges[exit], x, y);
      store(x, y);
      ++crossings;
      state = exit == 0 ? 10 * t + 40 : exit == 1 ? 10 * across_p1(t) + 2 : 10 * across_p2(t) + 1;
    }
    return state;
  }

  // A mean of the corners that equals none of them, so that every
  // triangle edge to the centre has a direction.
  double centre_value(double sum, int count, const double* values) const {
    double centre = sum / count;
    double step = std::max(std::fabs(level()) * 1E-5, 1E-5);
    for (;;) {
      bool equal = false;
      for (int k = 0; k < 4; ++k) equal = equal || (defined(values[k]) && centre == values[k]);
      if (!equal) return centre;
      const double moved = centre + step;
      if (moved == centre) step *= 2;
      else centre = moved;
    }
  }

  static void next_cell(int exit_state, std::int32_t& i, std::int32_t& j, int& state) {
    switch (exit_state) {
      case 50: --i; state = 30; break;
      case 60: ++j; state = 40; break;
      case 70: ++i; state = 10; break;
      default: --j; state = 20; break;
    }
  }

  void border_pass() {
    const std::int32_t nx = grid.X_Nodes, ny = grid.Y_Nodes;
    std::vector<node_loc> starts;
    starts.reserve(static_cast<std::size_t>(2 * (nx + ny)));
    for (std::int32_t j = 0; j + 1 < ny; ++j) {
      if (crossed(value(0, j), value(0, j + 1))) starts.push_back({0, j, 10, false});
      if (crossed(value(nx - 1, j), value(nx - 1, j + 1))) starts.push_back({nx - 2, j, 30, false});
    }
    for (std::int32_t i = 0; i + 1 < nx; ++i) {
      if (crossed(value(i, ny - 1), value(i + 1, ny - 1))) starts.push_back({i, ny - 2, 20, false});
      if (crossed(value(i, 0), value(i + 1, 0))) starts.push_back({i, 0, 40, false});
    }
    for (node_loc& start : starts) {
      if (start.done) continue;
      start.done = true;
      vertices.clear();
      first_segment = true;
      std::int32_t i = start.x, j = start.y;
      int state = start.ft;
      for (;;) {
        const corner_values c = corners(i, j);
        const double values[4] = {c.sw, c.nw, c.ne, c.se};
        if (!defined(c.sw) || !defined(c.nw) || !defined(c.ne) || !defined(c.se)) break;
        if (c.sw >= level() && c.nw >= level() && c.ne >= level() && c.se >= level()) break;
        const double centre = centre_value(c.sw + c.nw + c.ne + c.se, 4, values);
        int crossings = 0;
        const int exit_state = walk_cell(i, j, state, centre, crossings);
        if (exit_state == 0) break;
        next_cell(exit_state, i, j, state);
        if (i < 0 || i > nx - 2 || j < 0 || j > ny - 2) break;
        if (i == start.x && j == start.y) break;
      }
      write_trace(false);
    }
  }

  // Every cell of the slice, the first column and row included: a ring that
  // passes through them without touching the border belongs to no border
  // trace, and leaving those cells out would cut it open and lose its part
  // there. Triangles the border pass traced are marked and are not traced
  // again.
  void interior_pass() {
    const std::int32_t nx = grid.X_Nodes, ny = grid.Y_Nodes;
    for (std::int32_t ci = 0; ci <= nx - 2; ++ci)
      for (std::int32_t cj = 0; cj <= ny - 2; ++cj) {
        if (cell_status(ci, cj) == 15) continue;
        const corner_values c = corners(ci, cj);
        int state = 0;
        if (crossed(c.sw, c.se) && !(cell_status(ci, cj) & triangle_bit(4))) state = 40;
        else if (crossed(c.nw, c.sw) && !(cell_status(ci, cj) & triangle_bit(1))) state = 10;
        else if (crossed(c.ne, c.nw) && !(cell_status(ci, cj) & triangle_bit(2))) state = 20;
        else if (crossed(c.se, c.ne) && !(cell_status(ci, cj) & triangle_bit(3))) state = 30;
        if (state == 0) {
          cell_status(ci, cj) = 15;
          continue;
        }
        vertices.clear();
        first_segment = true;
        std::int32_t i = ci, j = cj;
        int crossings = 0;
        for (;;) {
          const corner_values k = corners(i, j);
          const double values[4] = {k.sw, k.nw, k.ne, k.se};
          std::uint8_t& done = cell_status(i, j);
          if (!defined(k.nw) || !defined(k.ne)) done |= triangle_bit(2);
          if (!defined(k.ne) || !defined(k.se)) done |= triangle_bit(3);
          if (!defined(k.se) || !defined(k.sw)) done |= triangle_bit(4);
          if (!defined(k.sw) || !defined(k.nw)) done |= triangle_bit(1);
          int count = 0;
          double sum = 0;
          for (double v : values)
            if (defined(v)) {
              ++count;
              sum += v;
            }
          if (count < 2 || done == 15) break;
          const int exit_state = walk_cell(i, j, state, centre_value(sum, count, values), crossings);
          if (exit_state == 0) break;
          next_cell(exit_state, i, j, state);
          if (i < 0 || i > nx - 2 || j < 0 || j > ny - 2) break;
          if (cell_status(i, j) & triangle_bit(state / 10)) break;
        }
        if (crossings > 0) write_trace(i == ci && j == cj);
      }
  }

  xyz_type scene_point(double x, double y) const {
    if (orientation == 1) return {x, y, fixed};
    if (orientation == 2) return {x, fixed, y};
    return {fixed, x, y};
  }

  void write_trace(bool closed) {
    if (vertices.size() < 2) return;
    if (vertices.size() == 2) {
      if (vertices[0] == vertices[1]) return;
      scene.line(parent, "", hoop.contour_color, hoop.contour_thickness, 0, scene_point(vertices[0][0], vertices[0][1]),
                 scene_point(vertices[1][0], vertices[1][1]));
      return;
    }
    if (closed) {
      // A ring that came back onto its first crossing already ends there:
      // close it on that point rather than repeat it, which would leave a
      // zero-length last segment.
      const double dx = vertices.back()[0] - vertices.front()[0], dy = vertices.back()[1] - vertices.front()[1];
      if (dx * dx + dy * dy < minimum_segment_length) vertices.back() = vertices.front();
      else vertices.push_back(vertices.front());
    }
    poly1.start();
    for (const auto& v : vertices) poly1.add(v[0], v[1], false);
    poly1.smooth(hoop.smoothing_passes);
    poly2.Copy(poly1);
    pugi::xml_node line = scene.polyline(parent, "", line_type);
    for (std::int32_t k = 0; k < poly2.counter(); ++k) {
      double x = 0, y = 0;
      bool near_fault = false;
      poly2.get(k, x, y, near_fault);
      scene.vertex(line, scene_point(x, y));
    }
  }
};

}  // namespace s3d_isomesh_detail

// --- hoop_object -----------------------------------------------------------------------

hoop_object::hoop_object(s3d_object& scene, std::string model_name)
    : solid_model_name(std::move(model_name)), S3D(scene) {}

void hoop_object::contour_grid(const TGrd& slice, std::int32_t orientation, double fixed, pugi::xml_node parent) {
  if (slice.X_Nodes < 2 || slice.Y_Nodes < 2) return;
  // A tiny random lift of every node keeps the level off the node values
  // where the lattice is exactly regular.
  TGrd grid = slice;
  std::minstd_rand random(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::uniform_real_distribution<double> unit(0, 1);
  const double lift = (grid.z_max - grid.z_min) * 1E-20;
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y)
      if (!Is_No_Data(grid.data[x][y])) grid.data[x][y] += lift * unit(random);
  s3d_isomesh_detail::slice_tracer(*this, S3D, grid, orientation, fixed, parent).run();
}

bool hoop_object::contour_solid() {
  if (horizontal_interval <= 0 || vertical_interval <= 0) {
    Zardoz_Error("The iso-mesh slice intervals must be at least 1.");
    return false;
  }
  pugi::xml_node mesh = S3D.group(S3D.DataNode, "Iso-Mesh");
  TSolid model;
  std::string name = solid_model_name;
  if (!model.Load_Model(name, false)) return false;
  // One slice orientation: every interval-th slice of `count` as a grid
  // of the two axes across it, its nodes read by `node`.
  struct axis {
    double minimum, spacing;
    std::int32_t nodes;
  };
  auto slices = [&](const char* group_name, std::int32_t orientation, std::int32_t count, std::int32_t interval,
                    double fixed_min, double fixed_spacing, axis across, axis up, auto node) {
    pugi::xml_node group = S3D.group(mesh, group_name);
    for (std::int32_t k = 0; k < count; k += interval) {
      TGrd grid;
      grid.AllocateNewGrid(blok_type{across.minimum, across.minimum + across.spacing * (across.nodes - 1),
                                     across.spacing, across.nodes, up.minimum,
                                     up.minimum + up.spacing * (up.nodes - 1), up.spacing, up.nodes});
      grid.Reset_Range();
      for (std::int32_t a = 0; a < across.nodes; ++a)
        for (std::int32_t b = 0; b < up.nodes; ++b) grid.Save_Node(a, b, node(k, a, b));
      contour_grid(grid, orientation, fixed_min + k * fixed_spacing, group);
    }
  };
  const axis x{model.x_min, model.x_spacing, model.X_Nodes}, y{model.y_min, model.y_spacing, model.Y_Nodes},
      z{model.z_min, model.z_spacing, model.Z_Nodes};
  slices("Horizontal Isolines", 1, model.Z_Nodes, horizontal_interval, model.z_min, model.z_spacing, x, y,
         [&](std::int32_t k, std::int32_t a, std::int32_t b) { return model.node(a, b, k); });
  slices("East/West Isolines", 2, model.Y_Nodes, vertical_interval, model.y_min, model.y_spacing, x, z,
         [&](std::int32_t k, std::int32_t a, std::int32_t b) { return model.node(a, k, b); });
  slices("North/South Isolines", 3, model.X_Nodes, vertical_interval, model.x_min, model.x_spacing, y, z,
         [&](std::int32_t k, std::int32_t a, std::int32_t b) { return model.node(k, a, b); });
  return true;
}

bool Iso_Mesh_Into_Scene(const std::string& model_file, s3d_object& scene, const s3d_isomesh_options& options) {
  hoop_object hoop(scene, model_file);
  hoop.contour_level = options.cutoff_level;
  hoop.contour_color = options.color;
  hoop.contour_thickness = options.thickness;
  hoop.horizontal_interval = options.horizontal_interval;
  hoop.vertical_interval = options.vertical_interval;
  hoop.smoothing_passes = options.smoothing_passes;
  return hoop.contour_solid();
}
