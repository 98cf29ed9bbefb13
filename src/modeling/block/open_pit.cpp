/*
 * Works out an open pit in a block model and lowers the ground grid to its floor. The stages of
 * TOpen_Pit::run communicate through the status array of the solid: voxels are first classed as
 * air, deep, ore or rock, ore whose pit would leave the ground grid or the property is ruled out,
 * and rock above the remaining ore becomes waste. The ground is then cut down to the lowest
 * extracted voxels and volumes are counted from the statuses. The order matters, since each stage
 * reads what earlier ones marked, and box_check refreshes the ore box between them.
 * Excavate_Open_Pit loads and saves the files, and extraction_object adds a text report.
 */
#include "modeling/block/open_pit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/file_utilities.h"
#include "core/ranges.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_compatibility.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_file_operations.h"

namespace {

constexpr double Degrees_Per_Radian = 57.295779513082320876798;

// Inclusive index ranges of the voxels that still count as ore; box_check sets them.
struct TBox {
  std::int32_t x0, x1, y0, y1, z0, z1;
};

// Buffer voxels open cones and stretch the box just as ore does; they are told apart only when
// amounts are counted.
bool is_ore_like(TNode_Status s) { return s == buffer_node || s == ore_node; }

class TOpen_Pit {
 public:
  // Only references are kept: the run changes the caller's solid and ground in place, and all
  // three objects must outlive it.
  TOpen_Pit(TSolid& solid, TGrd& ground, const TOpen_Pit_Options& options)
      : m_solid(solid), m_ground(ground), m_options(options) {}

  bool run(TOpen_Pit_Results& results);

 private:
  TNode_Status& state(std::int32_t x, std::int32_t y, std::int32_t z) { return m_solid.ghost[x][y][z]; }
  xyz_type centre(std::int32_t x, std::int32_t y, std::int32_t z) const {
    return {m_solid.X_Global(x), m_solid.Y_Global(y), m_solid.Z_Global(z)};
  }
  // A lies above B at least as steeply as the pit wall.
  bool in_cone(const xyz_type& a, const xyz_type& b) const {
    // The vector points from A down to B, so the angle is negative when A is higher, like
    // max_slope. With a slope of -45, A 20 above and 10 aside gives about -63.4 and is inside; 5
    // above and 10 aside gives about -26.6 and is outside.
    const double dx = b.X - a.X, dy = b.Y - a.Y, dz = b.Z - a.Z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Coinciding points would divide by zero, so they count as level.
    const double inclination = length == 0 ? 0 : std::asin(dz / length) * Degrees_Per_Radian;
    return inclination <= m_options.max_slope;
  }
  bool box_check();
  void initial_filter();
  void add_buffer();
  bool edge_filter();
  bool property_filter();
  bool cone_passes(TOpen_Pit_Results& results);
  bool cone_pass();
  void excavate(TOpen_Pit_Results& results);
  void add_benches();
  void statistics(TOpen_Pit_Results& results);

  TSolid& m_solid;
  TGrd& m_ground;
  const TOpen_Pit_Options& m_options;
  TBox m_box{};
  std::vector<bool> m_excavated;
};

// Measures the box of ore and buffer voxels again over the whole model and stores it in m_box.
// Call it after a stage that can add or remove such voxels, because the later loops run over that
// box alone.
bool TOpen_Pit::box_check() {
  // Starts reversed, so the first voxel found sets both ends and an empty model fails the test
  // below.
  TBox b{m_solid.X_Nodes, -1, m_solid.Y_Nodes, -1, m_solid.Z_Nodes, -1};
  for (std::int32_t x = 0; x < m_solid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < m_solid.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < m_solid.Z_Nodes; ++z)
        if (is_ore_like(state(x, y, z))) {
          b = {std::min(b.x0, x), std::max(b.x1, x), std::min(b.y0, y),
               std::max(b.y1, y), std::min(b.z0, z), std::max(b.z1, z)};
        }
  m_box = b;
  // The strict comparisons ask for at least two indices along each axis, so ore confined to a
  // single level, row or column ends the run too.
  if (b.x0 < b.x1 && b.y0 < b.y1 && b.z0 < b.z1) return true;
  Zardoz_Error("All ore has been removed by filter settings.  Aborting process.");
  return false;
}

// Gives the voxels their first status, column by column from the top down. The ground is read with
// the model's own indices, which relies on the check of matching grids in Excavate_Open_Pit.
void TOpen_Pit::initial_filter() {
  Zardoz_Show_Line("Implementing initial filter ...");
  m_solid.ghost.Resize(m_solid.X_Nodes, m_solid.Y_Nodes, m_solid.Z_Nodes, rock_node);
  for (std::int32_t x = 0; x < m_solid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < m_solid.Y_Nodes; ++y) {
      const double g = m_ground.Node(x, y);
      for (std::int32_t z = m_solid.Z_Nodes - 1; z >= 0; --z) {
        const double e = m_solid.Z_Global(z), v = m_solid.model[x][y][z];
        // A voxel centre exactly at ground level still counts as ground.
        if (e > g) {
          state(x, y, z) = air_node;
        } else if (m_options.max_depth_filter && g - e > m_options.max_depth) {
          // Depth only grows further down, so the rest of the column is filled at once. With the
          // ground at 100 and a maximum depth of 50, a centre at 50 is still classed by grade and
          // one at 49 is deep.
          for (std::int32_t k = z; k >= 0; --k) state(x, y, k) = deep_node;
          break;
        } else {
          // Both grade limits are inclusive, and a voxel without data is rock.
          const bool ore = !Is_No_Data(v) && m_options.min_grade <= v && v <= m_options.max_grade;
          state(x, y, z) = ore ? ore_node : rock_node;
        }
      }
    }
}

// Surrounds ore with buffer voxels on its own level, diagonals included, which widens the pit
// floor by one voxel. Only ore_node spreads, so a fresh buffer voxel makes no further ones.
void TOpen_Pit::add_buffer() {
  Zardoz_Show_Line("Adding buffer nodes ...");
  const TBox b = m_box;
  for (std::int32_t x = b.x0; x <= b.x1; ++x)
    for (std::int32_t y = b.y0; y <= b.y1; ++y)
      for (std::int32_t z = b.z0; z <= b.z1; ++z) {
        if (state(x, y, z) != ore_node) continue;
        for (std::int32_t dx = -1; dx <= 1; ++dx)
          for (std::int32_t dy = -1; dy <= 1; ++dy) {
            // Neighbours may lie outside the box, hence the test against the model and the
            // box_check that run makes afterwards.
            if ((dx == 0 && dy == 0) || !m_solid.Inside(x + dx, y + dy, z)) continue;
            TNode_Status& s = state(x + dx, y + dy, z);
            // Air and deep voxels keep their status, so the buffer neither rises above the ground
            // nor passes the depth limit.
            if (s != buffer_node && s != ore_node && s != air_node && s != deep_node) s = buffer_node;
          }
      }
}

// Rules out ore whose cone would reach the rim of the ground grid, since such a pit would run off
// the modelled area. Returns false only when cancelled.
bool TOpen_Pit::edge_filter() {
  Zardoz_Show_Line("Implementing secondary filter ...");
  std::vector<xyz_type> edge;
  const std::int32_t nx = m_ground.X_Nodes, ny = m_ground.Y_Nodes;
  for (std::int32_t j = 0; j < ny; ++j) {
    edge.push_back({m_ground.X_Global(0), m_ground.Y_Global(j), m_ground.Node(0, j)});
    edge.push_back({m_ground.X_Global(nx - 1), m_ground.Y_Global(j), m_ground.Node(nx - 1, j)});
  }
  // The corners are already in from the loop above, so this one leaves out both ends: a 5 by 4
  // grid gives 8 + 6 = 14 rim points.
  for (std::int32_t i = 1; i < nx - 1; ++i) {
    edge.push_back({m_ground.X_Global(i), m_ground.Y_Global(0), m_ground.Node(i, 0)});
    edge.push_back({m_ground.X_Global(i), m_ground.Y_Global(ny - 1), m_ground.Node(i, ny - 1)});
  }
  const TBox b = m_box;
  for (std::int32_t x = b.x0; x <= b.x1; ++x) {
    for (std::int32_t y = b.y0; y <= b.y1; ++y)
      for (std::int32_t z = b.z1; z >= b.z0; --z) {
        if (!is_ore_like(state(x, y, z))) continue;
        const xyz_type apex = centre(x, y, z);
        if (std::none_of(edge.begin(), edge.end(), [&](const xyz_type& p) { return in_cone(p, apex); })) continue;
        // From a deeper voxel of the same column the rim point is seen at a steeper angle, so it
        // is in that cone as well. The rest of the column is therefore marked without testing,
        // whatever its status.
        for (std::int32_t k = z; k >= 0; --k) state(x, y, k) = perimeter_node;
        break;
      }
    Zardoz_Progress(x - b.x0 + 1, b.x1 - b.x0 + 1);
    if (Zardoz_Cancelled) return false;
  }
  return true;
}

// Rules out ore that lies outside the property polygon or whose cone would cross its line. The
// polygon becomes a mask by clipping a grid of ones, which passes through a temporary file because
// the clipping works on named files.
bool TOpen_Pit::property_filter() {
  Zardoz_Show_Line("Implementing perimeter filter ...");
  TGrd property = m_ground;
  for (std::int32_t i = 0; i < property.X_Nodes; ++i)
    for (std::int32_t j = 0; j < property.Y_Nodes; ++j) property.Save_Node(i, j, 1);
  const std::string name = Make_Temp_File_Name_Ext("property", ".OvGrd");
  if (!property.Save(name)) return false;
  // A clip that fails leaves every node inside: the pit would then spread
  // over the whole lattice instead of stopping at the property line.
  bool clipped_ok = false;
  try {
    clipped_ok = Clip_Grid_By_Polygon(name, name, m_options.polygon_file, "", "", 0, 0, 2);
  } catch (...) {
    // The temporary grid must not stay behind when the clip throws, so it is removed before the
    // exception goes on.
    Remove_File(name);
    throw;
  }
  if (!clipped_ok) {
    Remove_File(name);
    return false;
  }
  TGrd clipped;
  std::string loaded = name;
  const bool ok = clipped.Load(loaded, "");
  Remove_File(name);
  if (!ok) return false;
  const std::int32_t nx = clipped.X_Nodes, ny = clipped.Y_Nodes;
  // One flag per grid node, stored as i * ny + j; later lookups must use the same formula.
  std::vector<bool> inside(static_cast<std::size_t>(nx) * ny);
  // Collects the index range of the inside nodes, which limits the cone tests further down.
  std::int32_t ix0 = nx, ix1 = -1, iy0 = ny, iy1 = -1;
  for (std::int32_t i = 0; i < nx; ++i)
    for (std::int32_t j = 0; j < ny; ++j)
      if (clipped.Node(i, j) > 0.5) {
        inside[i * ny + j] = true;
        ix0 = std::min(ix0, i), ix1 = std::max(ix1, i), iy0 = std::min(iy0, j), iy1 = std::max(iy1, j);
      }
  TBox b = m_box;
  // Columns outside the polygon, or beyond the clipped grid, lose their ore first. Their cones
  // then need no test.
  for (std::int32_t x = b.x0; x <= b.x1; ++x)
    for (std::int32_t y = b.y0; y <= b.y1; ++y)
      if (x >= nx || y >= ny || !inside[x * ny + y])
        for (std::int32_t z = b.z0; z <= b.z1; ++z)
          if (is_ore_like(state(x, y, z))) state(x, y, z) = perimeter_node;
  // Stops when no ore is left and otherwise shrinks m_box, which is read again below.
  if (!box_check()) return false;
  // One node is added on each side so that the outside nodes next to the property line are tested:
  // 12..40 becomes 11..41. The limits keep the range on the grid.
  ix0 = std::max(ix0 - 1, 0), iy0 = std::max(iy0 - 1, 0);
  ix1 = std::min(ix1 + 1, nx - 1), iy1 = std::min(iy1 + 1, ny - 1);
  b = m_box;
  for (std::int32_t x = b.x0; x <= b.x1; ++x) {
    for (std::int32_t y = b.y0; y <= b.y1; ++y)
      for (std::int32_t z = b.z1; z >= b.z0; --z) {
        if (!is_ore_like(state(x, y, z))) continue;
        const xyz_type apex = centre(x, y, z);
        bool crosses = false;
        for (std::int32_t i = ix0; i <= ix1 && !crosses; ++i)
          for (std::int32_t j = iy0; j <= iy1 && !crosses; ++j)
            crosses =
                !inside[i * ny + j] && in_cone({clipped.X_Global(i), clipped.Y_Global(j), m_ground.Node(i, j)}, apex);
        if (!crosses) continue;
        // Deeper voxels of the column have the same outside node in their cones, so they are
        // marked without a test, down to the bottom of the box.
        for (std::int32_t k = z; k >= b.z0; --k) state(x, y, k) = perimeter_node;
        break;
      }
    Zardoz_Progress(x - b.x0 + 1, b.x1 - b.x0 + 1);
    if (Zardoz_Cancelled) return false;
  }
  return true;
}

// One pass: rock within the cone of some ore or buffer voxel of the box
// becomes waste. Apexes run bottom up; a voxel already inside a cone of the
// pass makes none of its own. The top level of the box is never an apex.
bool TOpen_Pit::cone_pass() {
  const TBox b = m_box;
  const std::int32_t top = m_solid.Z_Nodes - 1;
  // A cone is widest at the top of the model, so its extent is measured there once and holds for
  // the levels below.
  const double top_elevation = m_solid.Z_Global(top);
  for (std::int32_t z = b.z0; z < b.z1; ++z) {
    for (std::int32_t x = b.x0; x <= b.x1; ++x)
      for (std::int32_t y = b.y0; y <= b.y1; ++y) {
        if (!is_ore_like(state(x, y, z))) continue;
        const xyz_type apex = centre(x, y, z);
        // Finds the columns and rows the cone spans at the top. With a slope of -45 and an apex 30
        // below the top, these are the ones within 30 of it; the rectangle's corners are sorted
        // out by the exact test inside the loops.
        std::int32_t j0 = m_solid.X_Nodes, j1 = -1, k0 = m_solid.Y_Nodes, k1 = -1;
        for (std::int32_t j = 0; j < m_solid.X_Nodes; ++j)
          if (in_cone({m_solid.X_Global(j), apex.Y, top_elevation}, apex)) j0 = std::min(j0, j), j1 = std::max(j1, j);
        for (std::int32_t k = 0; k < m_solid.Y_Nodes; ++k)
          if (in_cone({apex.X, m_solid.Y_Global(k), top_elevation}, apex)) k0 = std::min(k0, k), k1 = std::max(k1, k);
        // Starting one level up leaves the apex itself unchanged.
        for (std::int32_t zz = z + 1; zz <= top; ++zz)
          for (std::int32_t j = j0; j <= j1; ++j)
            for (std::int32_t k = k0; k <= k1; ++k) {
              TNode_Status& s = state(j, k, zz);
              // Air, deep and perimeter voxels are not turned into waste, and voxels already
              // handled in this pass are skipped.
              if (s != buffer_node && s != ore_node && s != rock_node) continue;
              if (!in_cone(centre(j, k, zz), apex)) continue;
              // The coned statuses are no longer ore-like, so these voxels open no cone of their
              // own later in the pass. That loses nothing: a cone starting inside another lies
              // wholly within it.
              s = s == buffer_node ? coned_buffer_node : s == ore_node ? coned_ore_node : waste_node;
            }
      }
    Zardoz_Progress(z - b.z0 + 1, b.z1 - b.z0);
    if (Zardoz_Cancelled) return false;
  }
  // The temporary statuses go back to ore and buffer before anything counts them. The whole array
  // is scanned because cones can reach beyond the box.
  TNode_Status* s = m_solid.ghost.Data();
  for (std::size_t i = 0; i < m_solid.ghost.Size(); ++i)
    if (s[i] == coned_ore_node)
      s[i] = ore_node;
    else if (s[i] == coned_buffer_node)
      s[i] = buffer_node;
  return true;
}

// Runs a single pass, or with optimize repeats passes until the stripping ratio meets the limit.
// The repetition ends because an unsuccessful pass gives up at least one ore or buffer voxel,
// until the ratio fits, no ore remains or box_check fails.
bool TOpen_Pit::cone_passes(TOpen_Pit_Results& results) {
  double best_ratio = 1E10;
  std::int32_t best_level = -1;
  for (std::int32_t pass = 1;; ++pass) {
    if (!box_check()) return false;
    if (m_options.optimize)
      Zardoz_Show_Line_Fmt("Floating cones (optimization pass #) %d ...", pass);
    else
      Zardoz_Show_Line("Converting rock voxels above ore cones to waste voxels ...");
    // The second box_check refreshes the box for the counting below.
    if (!cone_pass() || !box_check()) return false;
    if (!m_options.optimize) return true;
    const TBox b = m_box;
    // Buffer counts with the waste because run turns it into waste later. Inside the box, 300
    // waste and 20 buffer voxels over 80 of ore give a ratio of 4.0.
    double o = 0, m = 0;
    for (std::int32_t x = b.x0; x <= b.x1; ++x)
      for (std::int32_t y = b.y0; y <= b.y1; ++y)
        for (std::int32_t z = b.z0; z <= b.z1; ++z) {
          const TNode_Status s = state(x, y, z);
          if (s == buffer_node || s == waste_node) o += 1;
          if (s == ore_node) m += 1;
        }
    // Before any pass has counted ore, the best level is the box bottom.
    const double best_elevation = m_solid.Z_Global(best_level < 0 ? b.z0 : best_level);
    // The box may hold buffer voxels alone, and without this exit the ratio would divide by zero.
    if (m == 0) {
      Zardoz_Error_Fmt(
          "No ore within model below designated stripping ratio.  Best ratio = %.2f @ Min. Elevation= %.1f", best_ratio,
          best_elevation);
      return false;
    }
    const double ratio = o / m;
    // Provisional: after a successful run statistics replaces it with the ratio for the whole
    // model.
    results.stripping_ratio = ratio;
    Zardoz_Show_Line_Fmt("Optimization Pass #%d, Stripping Ratio = %.3f, @ Min.Elevation = %.1f", pass, ratio,
                         m_solid.Z_Global(b.z0));
    if (ratio < best_ratio) {
      best_ratio = ratio;
      best_level = b.z0;
    }
    Zardoz_Show_Line_Fmt("Best ratio so far = %.2f, @ Min. Elevation= %.1f", best_ratio, m_solid.Z_Global(best_level));
    if (ratio <= m_options.max_stripping_ratio) return true;
    for (std::int32_t z = b.z1; z >= b.z0; --z) {
      bool marked = false;
      for (std::int32_t x = b.x0; x <= b.x1; ++x)
        for (std::int32_t y = b.y0; y <= b.y1; ++y)
          if (is_ore_like(state(x, y, z))) {
            state(x, y, z) = perimeter_node;
            marked = true;
          }
      if (marked) break;
    }
  }
}

// Lowers the ground to the underside of the deepest ore or waste voxel in each column, flags the
// columns it cut and records the greatest depth.
void TOpen_Pit::excavate(TOpen_Pit_Results& results) {
  Zardoz_Show_Line("Generating excavation surface ...");
  results.max_depth = 0;
  m_excavated.assign(static_cast<std::size_t>(m_ground.X_Nodes) * m_ground.Y_Nodes, false);
  for (std::int32_t x = 0; x < m_ground.X_Nodes; ++x)
    for (std::int32_t y = 0; y < m_ground.Y_Nodes; ++y) {
      // Read before the column is cut, so that depth is measured from the original surface.
      const double g = m_ground.Node(x, y);
      for (std::int32_t z = m_solid.Z_Nodes - 1; z >= 0; --z) {
        if (!m_solid.Inside(x, y, z)) break;
        const TNode_Status s = state(x, y, z);
        // The loop goes on downwards past voxels that stay, and the last match, being the lowest,
        // sets the floor.
        if (s != ore_node && s != waste_node) continue;
        // Elevations are those of voxel centres: with a spacing of 10, a centre at 45 has its
        // underside at 40, and from ground at 100 the depth is 60.
        const double bottom = m_solid.Z_Global(z) - m_solid.z_spacing / 2;
        const std::int32_t i = m_ground.X_Local(m_solid.X_Global(x)), j = m_ground.Y_Local(m_solid.Y_Global(y));
        m_ground.Save_Node(i, j, bottom);
        // The indices come from converting coordinates, so they are checked before they address
        // m_excavated.
        if (i >= 0 && i < m_ground.X_Nodes && j >= 0 && j < m_ground.Y_Nodes)
          m_excavated[i * m_ground.Y_Nodes + j] = true;
        results.max_depth = std::max(results.max_depth, g - bottom);
      }
    }
}

// Moves the excavated floor down to bench levels spaced h apart from the highest point of the
// surface. It needs the flags set by excavate, and nodes that were not cut keep their elevation.
void TOpen_Pit::add_benches() {
  Zardoz_Show_Line("Adding benches ...");
  double t = -1E27;
  for (std::int32_t i = 0; i < m_ground.X_Nodes; ++i)
    for (std::int32_t j = 0; j < m_ground.Y_Nodes; ++j) t = std::max(t, m_ground.Node(i, j));
  const double h = m_options.bench_height;
  for (std::int32_t i = 0; i < m_ground.X_Nodes; ++i)
    for (std::int32_t j = 0; j < m_ground.Y_Nodes; ++j) {
      if (!m_excavated[i * m_ground.Y_Nodes + j]) continue;
      const double s = m_ground.Node(i, j);
      // With the top at 100, benches of 10 and a floor at 63, this gives 3, a level of 70. That is
      // above the floor, so the next line takes 4 and the floor goes to 60.
      double k = std::floor((t - s) / h);
      // The tolerance keeps a rounding error from adding a bench when the floor is already on a
      // level.
      if (t - k * h > s + 1E-9) k += 1;
      m_ground.Save_Node(i, j, t - k * h);
    }
}

void TOpen_Pit::statistics(TOpen_Pit_Results& results) {
  Zardoz_Show_Line("Computing model statistics ...");
  // Indexed directly by status value, so the array must be longer than the highest value of
  // TNode_Status in use.
  double count[13] = {};
  const TNode_Status* s = m_solid.ghost.Data();
  for (std::size_t i = 0; i < m_solid.ghost.Size(); ++i) count[s[i]] += 1;
  // The volume of one voxel; 25 by 25 by 5 gives 3125.
  const double w = m_solid.x_spacing * m_solid.y_spacing * m_solid.z_spacing;
  results.ore_volume = count[ore_node] * w;
  results.rock_volume = count[rock_node] * w;
  results.waste_volume = count[waste_node] * w;
  results.air_volume = count[air_node] * w;
  results.perimeter_volume = count[perimeter_node] * w;
  results.pit_volume = results.waste_volume + results.ore_volume;
  // With practically no ore or no waste the ratio is reported as -1, which also avoids dividing by
  // zero.
  results.stripping_ratio =
      results.ore_volume < 1E-6 || results.waste_volume < 1E-6 ? -1 : results.waste_volume / results.ore_volume;
}

bool TOpen_Pit::run(TOpen_Pit_Results& results) {
  initial_filter();
  if (!box_check()) return false;
  if (m_options.add_buffer) {
    add_buffer();
    if (!box_check()) return false;
  }
  if (!edge_filter() || !box_check()) return false;
  if (m_options.perimeter_filter && (!property_filter() || !box_check())) return false;
  if (!cone_passes(results)) return false;
  Zardoz_Show_Line("Converting buffer nodes to waste nodes ...");
  // Buffer voxels had to act as ore until the cones were done. From here on excavate and
  // statistics look for ore and waste only, so they must be converted first.
  TNode_Status* s = m_solid.ghost.Data();
  for (std::size_t i = 0; i < m_solid.ghost.Size(); ++i)
    if (s[i] == buffer_node) s[i] = waste_node;
  Zardoz_Show_Line("Truncating nodes above ground surface ...");
  // Has to come before excavate: once the ground is lowered, the same comparison would turn the
  // pit itself into air.
  for (std::int32_t x = 0; x < m_solid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < m_solid.Y_Nodes; ++y) {
      const double g = m_ground.Node(x, y);
      for (std::int32_t z = 0; z < m_solid.Z_Nodes; ++z)
        if (m_solid.Z_Global(z) > g) state(x, y, z) = air_node;
    }
  excavate(results);
  if (m_options.add_benches) add_benches();
  statistics(results);
  for (std::int32_t x = 0; x < m_solid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < m_solid.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < m_solid.Z_Nodes; ++z) {
        const TNode_Status st = state(x, y, z);
        // The model values are changed last, by final status: air gets -1E27 and the deep and
        // perimeter voxels 0, while ore, waste and rock keep their grades.
        if (st == air_node) m_solid.Save_Node(x, y, z, -1E27f);
        if (st == deep_node || st == perimeter_node) m_solid.Save_Node(x, y, z, 0.0f);
      }
  return true;
}

}  // namespace

bool Excavate_Open_Pit(const std::string& ground_grid, const std::string& model, const std::string& output_grid,
                       const std::string& output_model, const TOpen_Pit_Options& options, TOpen_Pit_Results& results) {
  // Angles towards higher points are negative in in_cone, so a positive limit would let in points
  // beside and below the apex.
  if (options.max_slope > 0) {
    Zardoz_Error("Maximum slope must be negative.");
    return false;
  }
  // A bench height of 0 or less never reaches a bench level.
  if (options.add_benches && options.bench_height <= 0) {
    Zardoz_Error("The bench height must be greater than 0.");
    return false;
  }
  TGrd ground;
  std::string ground_name = ground_grid;
  if (!ground.Load(ground_name, "")) return false;
  TSolid solid;
  std::string model_name = model;
  if (!solid.Load_Model(model_name, false)) return false;
  // The stages read the ground by the model's node indices.
  if (!Grid_And_Solid_Same_XY(ground, ground_grid, solid, model)) return false;
  // Clears figures from an earlier run, since some fields, such as perimeter_volume, are set only
  // at the end of a successful one.
  results = TOpen_Pit_Results();
  TOpen_Pit pit(solid, ground, options);
  if (!pit.run(results)) return false;
  // The model is saved only when the grid was saved.
  return ground.Save(output_grid) && solid.save_model(output_model);
}

// The report is built from the results member, so it can be written only after a successful
// excavation.
bool extraction_object::process(const std::string& report_file_name) {
  if (!Excavate_Open_Pit(input_grid, input_model, output_grid, output_model, options, results)) return false;
  Zardoz_Show_Line("Generating report ...");
  Save_File_Safely(report_file_name, Report_Text());
  return true;
}

std::string extraction_object::Report_Text() const {
  std::string text;
  const auto line = [&](const std::string& item) { text += item + "\n"; };
  // Mass is the volume times the conversion factor, so density must be in mass units per cubic
  // length unit: 1000 at 2.7 gives 2700.
  const auto amounts = [&](double volume) {
    line("      Volume ... " + Real_To_Text(0, volume) + " Cubic " + length_units);
    line("      Mass ..... " + Real_To_Text(1, volume * density) + " " + mass_units);
  };
  const auto ratio = [&](double value) {
    // Below this ore volume the passed value is ignored and the text says Infinite.
    line(results.ore_volume < 1E-4 ? "   Stripping Ratio: Infinite"
                                   : "   Stripping Ratio: " + Real_To_Text(3, value) + ":1");
    line("");
  };
  line("");
  line(" Solid Extraction Statistics");
  line(" ---------------------------");
  line("");
  line("   " + ore_name + ":");
  line("");
  amounts(results.ore_volume);
  line("");
  line("   Overburden:");
  line("");
  amounts(results.waste_volume);
  line("");
  if (options.perimeter_filter) {
    line("   " + ore_name + " that cannot be extracted because pit would extend beyond property polygon.");
    line("");
    amounts(results.perimeter_volume);
    line("");
  }
  line("   " + pit_name + ":");
  line("");
  amounts(results.pit_volume);
  line("");
  ratio(results.stripping_ratio);
  line("   Maximum " + pit_name + " Depth: " + Real_To_Text(1, results.max_depth) + " " + length_units);
  line("");
  // The 0 only avoids the division; it is not printed, because the lambda tests the same limit.
  ratio(results.ore_volume < 1E-4 ? 0 : results.waste_volume / results.ore_volume);
  line("   Assumptions:");
  line("");
  line(options.max_depth_filter
           ? "      - Maximum User-Defined Depth: " + Real_To_Text(1, options.max_depth) + " " + length_units
           : "      - No maximum pit depth specified.");
  line("");
  line("      - Maximum Slope = " + Real_To_Text(1, options.max_slope) + " degrees.");
  line("");
  line(options.add_benches
           ? "      - Maximum Bench Height = " + Real_To_Text(1, options.bench_height) + " " + length_units
           : "      - No maximum bench height specified.");
  line("");
  // The two cutoffs are inclusive, as initial_filter applies them.
  line("      - " + ore_name + " volume based on the following cutoff values;");
  line("           Minimum " + ore_name + " Value: " + Real_To_Text(6, options.min_grade) + " " + cutoff_units);
  line("           Maximum " + ore_name + " Value: " + Real_To_Text(6, options.max_grade) + " " + cutoff_units);
  line("");
  line("      - Density Conversion Factor: " + Real_To_Text(6, density) + " " + mass_units + " Per Cubic " +
       length_units);
  return text;
}
