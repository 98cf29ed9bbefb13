/*
 * Paints polygons into a block model level by level, then fills the gaps between the levels and
 * saves the result. Process creates the empty model, lets the base class walk the rows and then
 * calls Finalize. Process_Row writes one polygon into one level of m_model, the model the rows
 * share; Finalize builds a second model from it, so painted and filled values never mix. Saved
 * becomes true only through the save in Finalize, and it is also what Process returns after a
 * completed walk.
 */
#include "tools/models/polygon_block_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_dimensions.h"
#include "modeling/points/particles.h"
#include "modeling/streams/point_streams.h"
#include "modeling/streams/xyz_loader.h"

namespace {

// The limit lies slightly above the -1E27 that marks an empty node, so a rounded float still
// counts as empty.
bool null_node(float value) { return value <= -9.99999E26f; }

}  // namespace

TPolyBlock::TPolyBlock(TSuperGrid& datasheet, const TPolyBlockOptions& options)
    : TDataGator(polyblock_command, false, datasheet), m_options(options) {}

TPolyBlock::~TPolyBlock() = default;

bool TPolyBlock::Process() {
  const TPolyBlockOptions& o = m_options;
  Saved = false;
  if (!DefCol(File, o.File_Column, true) || !DefCol(Elevation, o.Elevation_Column, o.Output_Z_Units, true, true) ||
      !DefCol(Lithotype, o.Lithotype_Column, Units_Undefined, false, true))
    return false;
  Zardoz_Clear();
  m_model = Create_Solid_With_Dimensions(o.Size, o.X_Min, o.X_Max, o.Y_Min, o.Y_Max, o.Z_Min, o.Z_Max, -1E27);
  if (!m_model) return false;
  if (!TDataGator::Process()) {
    // A failed walk drops the half-painted model and skips Finalize, so nothing is filled or
    // saved.
    m_model.reset();
    return false;
  }
  Finalize();
  return Saved;
}

void TPolyBlock::Process_Row() {
  TParticles points;
  // A file the loader cannot read leaves no points, so nothing is painted.
  Load_Datasheet_File_Particles(File.Value, points, false, m_options.Output_Z_Units, m_options.Output_XY_Units, 0,
                                false, false, 0, 0);
  // Two points or fewer enclose no area.
  if (points.Population <= 2) return;
  polystream_object polygon;
  polygon.load_from_particles(points);
  TSolid& model = *m_model;
  const std::int32_t k = model.z_local(Elevation.Value);
  // Only the nodes within the polygon's extent can lie inside it.
  double x_low = std::numeric_limits<double>::max(), x_high = -x_low, y_low = x_low, y_high = -x_low;
  for (std::int32_t n = 0; n < points.Population; ++n) {
    const TParticle p = points.Get_Particle(n);
    x_low = std::min(x_low, p.X3), x_high = std::max(x_high, p.X3);
    y_low = std::min(y_low, p.Y3), y_high = std::max(y_high, p.Y3);
  }
  // First node index to test, with one node of margin against rounding. With low 25, min 0 and
  // spacing 10 it is floor(2.5) - 1 = 1. The upper clamp is nodes, not nodes - 1, so a polygon
  // beyond the model gives an empty loop.
  const auto first = [](double low, double min, double spacing, std::int32_t nodes) {
    if (spacing <= 0) return 0;
    return std::clamp(static_cast<std::int32_t>(std::floor((low - min) / spacing)) - 1, 0, nodes);
  };
  // Last node index to test, again with a node of margin: high 47 at spacing 10 gives ceil(4.7) +
  // 1 = 6. The lower clamp of -1 makes the loop empty for a polygon that lies wholly before the
  // model.
  const auto last = [](double high, double min, double spacing, std::int32_t nodes) {
    if (spacing <= 0) return nodes - 1;
    return std::clamp(static_cast<std::int32_t>(std::ceil((high - min) / spacing)) + 1, -1, nodes - 1);
  };
  const std::int32_t i0 = first(x_low, model.x_min, model.x_spacing, model.X_Nodes);
  const std::int32_t i1 = last(x_high, model.x_min, model.x_spacing, model.X_Nodes);
  const std::int32_t j0 = first(y_low, model.y_min, model.y_spacing, model.Y_Nodes);
  const std::int32_t j1 = last(y_high, model.y_min, model.y_spacing, model.Y_Nodes);
  const auto value = static_cast<float>(Lithotype.Value);
  for (std::int32_t i = i0; i <= i1; ++i)
    for (std::int32_t j = j0; j <= j1; ++j)
      if (polygon.Inside(model.X_Global(i), model.Y_Global(j))) model.Save_Node(i, j, k, value);
}

// Reads only painted and writes only filled, so a filled value never spreads further. Nodes
// without a painted neighbour in reach are not written: the caller must have set them to empty
// beforehand.
bool Fill_Solid_From_Nearest_Node(const TSolid& painted, TSolid& filled, std::int32_t r) {
  const std::int32_t nx = painted.X_Nodes, ny = painted.Y_Nodes, nz = painted.Z_Nodes;
  // The painted levels of each node column, in rising order: the nearest
  // level of a column is then found by a binary search instead of a walk
  // through the whole window.
  std::vector<std::vector<std::int32_t>> levels(static_cast<std::size_t>(nx) * ny);
  for (std::int32_t i = 0; i < nx; ++i)
    for (std::int32_t j = 0; j < ny; ++j)
      for (std::int32_t k = 0; k < nz; ++k)
        if (!null_node(painted.model[i][j][k])) levels[static_cast<std::size_t>(i) * ny + j].push_back(k);
  for (std::int32_t i = 0; i < nx; ++i) {
    for (std::int32_t j = 0; j < ny; ++j)
      for (std::int32_t k = 0; k < nz; ++k) {
        const float own = painted.model[i][j][k];
        if (!null_node(own)) {
          filled.model[i][j][k] = own;
          continue;
        }
        if (r <= 0) continue;
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        float found = 0;
        bool any = false;
        // x outermost, then y; within a column the lower of two equally
        // near levels comes first, as a scan up the column meets it.
        for (std::int32_t l = std::max(0, i - r); l <= std::min(nx - 1, i + r); ++l)
          for (std::int32_t m = std::max(0, j - r); m <= std::min(ny - 1, j + r); ++m) {
            const std::vector<std::int32_t>& column = levels[static_cast<std::size_t>(l) * ny + m];
            if (column.empty()) continue;
            // The nearest level is either the first one at or above k or the one just below it.
            // With levels 2 and 9, k = 5 takes 2 (3 against 4) and k = 6 takes 9 (3 against 4).
            const auto above = std::lower_bound(column.begin(), column.end(), k);
            std::int32_t n = -1;
            if (above != column.begin()) n = *(above - 1);
            if (above != column.end() && (n < 0 || *above - k < k - n)) n = *above;
            // The reach is a cube, not a sphere: with r = 3 an offset of (3, 3, 3) is accepted,
            // one of (4, 0, 0) is not.
            if (n < 0 || std::abs(n - k) > r) continue;
            const std::int64_t d = static_cast<std::int64_t>(i - l) * (i - l) +
                                   static_cast<std::int64_t>(j - m) * (j - m) +
                                   static_cast<std::int64_t>(k - n) * (k - n);
            if (d < best) {
              best = d;
              found = painted.model[l][m][n];
              any = true;
            }
          }
        if (any) filled.model[i][j][k] = found;
      }
    // Cancel is looked at once per x index; filled is then only partly done.
    Zardoz_Progress(i + 1, nx);
    if (Zardoz_Cancelled) return false;
  }
  return true;
}

void TPolyBlock::Finalize() {
  const TSolid& painted = *m_model;
  const double nodes_diagonal = std::hypot(painted.X_Nodes, painted.Y_Nodes);
  const double project_diagonal = std::hypot(m_options.X_Max - m_options.X_Min, m_options.Y_Max - m_options.Y_Min);
  // Turns the cut-off from project units into nodes by the ratio of the plan diagonals. A 300 by
  // 400 box with 31 by 41 nodes and a cut-off of 50 gives 50 * 51.4 / 500 = 5.14, so r = 5. A box
  // without extent gives 0, which keeps the painted nodes alone.
  const double cutoff = project_diagonal > 0 ? m_options.Cutoff_Distance * nodes_diagonal / project_diagonal : 0;
  const auto r = static_cast<std::int32_t>(std::nearbyint(cutoff));
  auto filled = std::make_unique<TSolid>(painted);
  filled->Initialize(-1E27f);
  Zardoz_Show_Line("Filling gaps between levels ...");
  const bool completed = Fill_Solid_From_Nearest_Node(painted, *filled, r);
  // painted refers to this model and must not be used from here on.
  m_model.reset();
  if (!completed) {
    Abort();
    return;
  }
  filled->get_g_range(filled->g_min, filled->g_max);
  Saved = filled->save_model(m_options.Solid_Name);
  TDataGator::Finalize();
}
