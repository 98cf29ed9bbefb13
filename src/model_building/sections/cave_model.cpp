/*
 * Turns a set of vectors into a distance field on the nodes of a block model. A node first goes
 * through a cheap scan that stops at the first vector whose midpoint is close enough; nodes that
 * pass get the exact distance to the segments, and the smallest is saved. The negation is a
 * separate pass over the same nodes.
 */
#include "model_building/sections/cave_model.h"

#include <cmath>

#include "core/ranges.h"
#include "core/space_geometry.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "modeling/points/particles.h"

void Cave_Distance_Model(TSolid& solid, const TParticles& vectors) {
  // Half the block diagonal, the farthest a point of a block lies from its node: spacings 2, 2 and
  // 1 give 0.5 * 3 = 1.5.
  const double reach = 0.5 * std::sqrt(solid.x_spacing * solid.x_spacing + solid.y_spacing * solid.y_spacing +
                                       solid.z_spacing * solid.z_spacing);
  const auto n = static_cast<std::size_t>(vectors.Population);
  auto at = [](const TReal_Particles& column, std::size_t k) { return column.Dat[k]; };
  for (std::int32_t i = 0; i < solid.X_Nodes; ++i) {
    for (std::int32_t j = 0; j < solid.Y_Nodes; ++j) {
      for (std::int32_t k = 0; k < solid.Z_Nodes; ++k) {
        const xyz_type p{solid.X_Global(i), solid.Y_Global(j), solid.Z_Global(k)};
        bool near = false;
        for (std::size_t v = 0; v < n && !near; ++v) {
          const double d = std::sqrt(std::pow(at(vectors.X3, v) - p.X, 2) + std::pow(at(vectors.Y3, v) - p.Y, 2) +
                                     std::pow(at(vectors.Z3, v) - p.Z, 2));
          near = d <= at(vectors.G, v) + reach;
        }
        if (!near) continue;
        double nearest = 1E27;
        for (std::size_t v = 0; v < n; ++v) {
          const xyz_type a{at(vectors.X1, v), at(vectors.Y1, v), at(vectors.Z1, v)};
          const xyz_type b{at(vectors.X2, v), at(vectors.Y2, v), at(vectors.Z2, v)};
          double d = 0;
          if (Point_Segment_Distance_3D(a, b, p, d) && d < nearest) nearest = d;
        }
        // The start value 1E27 survives when no segment accepted the node, which is then left
        // unwritten.
        if (nearest < 1E26) solid.Save_Node(i, j, k, static_cast<float>(nearest));
      }
    }
    Zardoz_Progress(i + 1, solid.X_Nodes);
  }
}

void Negate_Defined_Nodes(TSolid& solid) {
  for (std::int32_t i = 0; i < solid.X_Nodes; ++i)
    for (std::int32_t j = 0; j < solid.Y_Nodes; ++j)
      for (std::int32_t k = 0; k < solid.Z_Nodes; ++k) {
        const float v = solid.node(i, j, k);
        // Nulls are skipped so that the no-data marker keeps its value.
        if (!Is_No_Data(v)) solid.Save_Node(i, j, k, -v);
      }
}
