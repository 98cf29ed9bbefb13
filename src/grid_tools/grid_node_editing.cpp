/*
 * Edits grid nodes in memory and works out the cell colours and contour segments for showing them.
 * The window functions clip themselves to the lattice and write through Save_Node, and the polygon
 * fill goes through Change_Node_Window with a half-width of 0. A polygon gathers vertices through
 * Add until Fill closes it, tests the nodes of its bounding box with Inside and empties it again.
 * Colours and contours only read values, so they have to be computed anew after an edit.
 */
#include "grid_tools/grid_node_editing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/plane_geometry.h"
#include "modeling/grid/grd.h"

// The ramp has five stretches of 256 steps, each moving one colour channel while the others stand
// still. Value 5 on a range of 0 to 10 gives step 639, in the third stretch: green 255 and blue
// 255 - 127 = 128.
TColor Grid_Edit_Cell_Color(double value, double z_min, double range) {
  if (range <= 1E-7 || Is_No_Data(value)) return clWhite;
  const double scaled = std::trunc((value - z_min) / range * 1279);
  // Written as a negation so that a NaN also ends up white instead of reaching the integer cast.
  if (!(scaled >= 0 && scaled <= 1279)) return clWhite;
  const auto e = static_cast<std::int32_t>(scaled);
  std::int32_t r = 0, g = 0, b = 0;
  if (e < 256) {
    r = 255 - e;
    b = 255;
  } else if (e < 512) {
    g = e - 256;
    b = 255;
  } else if (e < 768) {
    g = 255;
    b = 255 - (e - 512);
  } else if (e < 1024) {
    r = e - 768;
    g = 255;
  } else {
    r = 255;
    g = 255 - (e - 1024);
  }
  return static_cast<TColor>(r + 256 * g + 65536 * b);
}

std::vector<TGrid_Node> Change_Node_Window(TGrd& grid, std::int32_t x, std::int32_t y, std::int32_t half,
                                           double value) {
  std::vector<TGrid_Node> changed;
  for (std::int32_t dx = -half; dx <= half; ++dx)
    for (std::int32_t dy = -half; dy <= half; ++dy) {
      const std::int32_t i = x + dx, j = y + dy;
      if (i < 0 || i >= grid.X_Nodes || j < 0 || j >= grid.Y_Nodes) continue;
      grid.Save_Node(i, j, value);
      changed.push_back({i, j});
    }
  return changed;
}

// Nodes are visited by x and then y, and later means use the values already smoothed. For a single
// row 0, 3, 6 with filter 1 around the middle, the results are 1.5, then (1.5 + 3 + 6) / 3 = 3.5,
// then (3.5 + 6) / 2 = 4.75.
void Smooth_Node_Window(TGrd& grid, std::int32_t x, std::int32_t y, std::int32_t filter) {
  const std::int32_t i0 = std::max(0, x - filter), i1 = std::min(grid.X_Nodes - 1, x + filter);
  const std::int32_t j0 = std::max(0, y - filter), j1 = std::min(grid.Y_Nodes - 1, y + filter);
  for (std::int32_t i = i0; i <= i1; ++i)
    for (std::int32_t j = j0; j <= j1; ++j) {
      double sum = 0;
      std::int32_t count = 0;
      for (std::int32_t di = -filter; di <= filter; ++di)
        for (std::int32_t dj = -filter; dj <= filter; ++dj) {
          const std::int32_t a = i + di, b = j + dj;
          if (a < 0 || a >= grid.X_Nodes || b < 0 || b >= grid.Y_Nodes) continue;
          const double v = grid.data[a][b];
          if (Is_No_Data(v)) continue;
          sum += v;
          ++count;
        }
      if (count > 0) grid.Save_Node(i, j, sum / count);
    }
}

bool TGrid_Edit_Polygon::Add(std::int32_t x, std::int32_t y) {
  if (m_vertices.empty()) m_last = {-1, -1};
  // Only an immediate repeat is refused; coming back to an earlier vertex is allowed.
  if (m_last == TGrid_Node{x, y}) return false;
  m_vertices.push_back({x, y});
  m_last = {x, y};
  return true;
}

void TGrid_Edit_Polygon::Clear() {
  m_vertices.clear();
  m_last = {-1, -1};
}

// Needs at least one vertex. Only edges between neighbours in the list are counted, so the closing
// edge takes part only once Fill has appended the first vertex again.
bool TGrid_Edit_Polygon::Inside(std::int32_t i, std::int32_t j) const {
  if (std::find(m_vertices.begin(), m_vertices.end(), TGrid_Node{i, j}) != m_vertices.end()) return true;
  std::int32_t min_x = m_vertices.front().x, max_x = min_x;
  for (const TGrid_Node& v : m_vertices) {
    min_x = std::min(min_x, v.x);
    max_x = std::max(max_x, v.x);
  }
  // Vertices have whole coordinates, so a ray half a row up cannot pass through one and count two
  // edges for it. The ray ends one polygon width past the right edge: x from 2 to 6 gives 10.
  const double y = j + 0.5, far_x = 2.0 * max_x - min_x;
  std::int32_t crossings = 0;
  for (std::size_t k = 0; k + 1 < m_vertices.size(); ++k) {
    double cx = 0, cy = 0;
    if (Segment_Intersection(cx, cy, i, y, far_x, y, m_vertices[k].x, m_vertices[k].y, m_vertices[k + 1].x,
                             m_vertices[k + 1].y))
      ++crossings;
  }
  return crossings % 2 == 1;
}

bool TGrid_Edit_Polygon::Fill(TGrd& grid, double value) {
  if (!m_vertices.empty()) m_vertices.push_back(m_vertices.front());
  // One vertex closes to a list of two and is refused; two different vertices close to three and
  // pass.
  if (m_vertices.size() < 3) {
    Clear();
    return false;
  }
  std::int32_t min_x = m_vertices.front().x, max_x = min_x, min_y = m_vertices.front().y, max_y = min_y;
  for (const TGrid_Node& v : m_vertices) {
    min_x = std::min(min_x, v.x);
    max_x = std::max(max_x, v.x);
    min_y = std::min(min_y, v.y);
    max_y = std::max(max_y, v.y);
  }
  std::vector<TGrid_Node> inside;
  for (std::int32_t i = min_x; i <= max_x; ++i)
    for (std::int32_t j = min_y; j <= max_y; ++j)
      if (Inside(i, j)) inside.push_back({i, j});
  for (const TGrid_Node& n : inside) Change_Node_Window(grid, n.x, n.y, 0, value);
  Clear();
  return true;
}

std::vector<TGrid_Edit_Segment> Grid_Edit_Contours(const TGrd& grid, double interval) {
  std::vector<TGrid_Edit_Segment> segments;
  if (!(interval > 0) || grid.X_Nodes < 2 || grid.Y_Nodes < 2) return segments;
  struct vertex {
    double x, y, z;
  };
  const double z_min = grid.z_min, z_max = grid.z_max;
  // Levels are counted, not accumulated, so that a long run of levels does
  // not drift past the top one.
  const auto levels = static_cast<std::int64_t>(std::floor((z_max - z_min) / interval + 1E-9));
  for (std::int32_t i = 0; i + 1 < grid.X_Nodes; ++i)
    for (std::int32_t j = 0; j + 1 < grid.Y_Nodes; ++j) {
      // The corners run round the cell, so corner side and corner (side + 1) % 4 share an edge and
      // form a triangle with the centre.
      const vertex corners[4] = {{double(i), double(j), grid.data[i][j]},
                                 {double(i), double(j + 1), grid.data[i][j + 1]},
                                 {double(i + 1), double(j + 1), grid.data[i + 1][j + 1]},
                                 {double(i + 1), double(j), grid.data[i + 1][j]}};
      // A null node has no value to draw a line through.
      if (std::any_of(std::begin(corners), std::end(corners), [](const vertex& c) { return Is_No_Data(c.z); }))
        continue;
      const vertex centre{i + 0.5, j + 0.5, (corners[0].z + corners[1].z + corners[2].z + corners[3].z) / 4};
      for (std::int32_t side = 0; side < 4; ++side) {
        std::array<vertex, 3> t = {centre, corners[side], corners[(side + 1) % 4]};
        std::sort(t.begin(), t.end(), [](const vertex& a, const vertex& b) { return a.z < b.z; });
        const vertex &low = t[0], &middle = t[1], &high = t[2];
        // A flat triangle has no line to draw and would divide by zero below.
        if (high.z - low.z == 0) continue;
        for (std::int64_t k = 0; k <= levels; ++k) {
          const double level = z_min + static_cast<double>(k) * interval;
          if (level < low.z || level > high.z) continue;
          // One end lies on the edge from low to high, the other on the edge below or above the
          // middle vertex. For heights 0, 4, 10 and level 5, fa is 0.5 and fb is (5 - 4) / 6 on
          // the upper edge.
          const double fa = (level - low.z) / (high.z - low.z);
          const double ax = low.x + fa * (high.x - low.x), ay = low.y + fa * (high.y - low.y);
          double bx = 0, by = 0;
          if (level <= middle.z) {
            if (middle.z - low.z == 0) continue;
            const double fb = (level - low.z) / (middle.z - low.z);
            bx = low.x + fb * (middle.x - low.x);
            by = low.y + fb * (middle.y - low.y);
          } else {
            if (high.z - middle.z == 0) continue;
            const double fb = (level - middle.z) / (high.z - middle.z);
            bx = middle.x + fb * (high.x - middle.x);
            by = middle.y + fb * (high.y - middle.y);
          }
          segments.push_back({ax, ay, bx, by});
        }
      }
    }
  return segments;
}
