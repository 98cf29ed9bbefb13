/*
 * Turns fracture discs into a block model by comparing every node with every disc. Process sizes
 * the lattice from the extent of the disc centres, fills it by one of two distance rules, then
 * smooths and negates it on request. Both rules run through each_node, which hands a rule the
 * node's indexes and coordinates and stores what it returns. Run time grows with nodes times
 * discs.
 */
#include "modeling/block/fracs_to_block.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/space_geometry.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_dimensions.h"
#include "modeling/block/solid_smooth.h"
#include "modeling/points/particles.h"

namespace {

// Start value of the nearest-distance searches; it stays in the node when no candidate is
// accepted.
constexpr double No_Fracture = 1E27;

struct TDisc {
  double x, y, z, azimuth, dip, radius;
};

// Gathers the parallel columns into one record per fracture, in the order of the particles.
std::vector<TDisc> discs_of(const TParticles& p) {
  std::vector<TDisc> discs;
  for (std::int32_t i = 0; i < p.Population; ++i)
    discs.push_back({p.X3.Dat[i], p.Y3.Dat[i], p.Z3.Dat[i], p.Azi1.Dat[i], p.Dip1.Dat[i], p.Radius.Dat[i]});
  return discs;
}

double disc_distance(const TDisc& d, double x, double y, double z) {
  return Distance_To_Disc(x, y, z, d.x, d.y, d.z, d.azimuth, d.dip, d.radius);
}

// Each node's value from the rule at its coordinates, x outermost, with the
// gauge per x column.
template <typename Rule>
void each_node(TSolid& s, Rule rule) {
  for (std::int32_t x = 0; x < s.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < s.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < s.Z_Nodes; ++z)
        s.Save_Node(x, y, z, static_cast<float>(rule(x, y, z, s.X_Global(x), s.Y_Global(y), s.Z_Global(z))));
    Zardoz_Progress(x + 1, s.X_Nodes);
  }
}

void distances_to_fractures(TSolid& s, const std::vector<TDisc>& discs) {
  Zardoz_Show_Line("Computing distances to closest fractures ...");
  each_node(s, [&](std::int32_t, std::int32_t, std::int32_t, double px, double py, double pz) {
    double nearest = No_Fracture;
    for (const TDisc& d : discs) {
      const double distance = disc_distance(d, px, py, pz);
      // A result of zero or less never counts as a distance, so such a disc is passed over for
      // this node.
      if (distance > 0 && distance < nearest) nearest = distance;
    }
    return nearest;
  });
}

// The model serves as its own scratch space: the first pass stores disc counts in the nodes, and
// the last overwrites them with distances.
void distances_to_intersections(TSolid& s, const std::vector<TDisc>& discs) {
  Zardoz_Show_Line("Counting fractures that pass through each voxel ...");
  // A disc counts for a node when it is nearer than the voxel's diagonal; spacings of 3, 4 and 12
  // give a limit of 13.
  const double diagonal = std::sqrt(s.x_spacing * s.x_spacing + s.y_spacing * s.y_spacing + s.z_spacing * s.z_spacing);
  each_node(s, [&](std::int32_t, std::int32_t, std::int32_t, double px, double py, double pz) {
    int count = 0;
    for (const TDisc& d : discs) {
      const double distance = disc_distance(d, px, py, pz);
      if (distance > 0 && distance < diagonal) ++count;
    }
    return count;
  });
  // The crossed nodes must be collected before the next pass replaces the counts. A crossed node
  // later finds itself at distance 0, and with none collected the whole model stays at
  // No_Fracture.
  std::vector<xyz_type> crossed;
  for (std::int32_t x = 0; x < s.X_Nodes; ++x)
    for (std::int32_t y = 0; y < s.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < s.Z_Nodes; ++z)
        if (s.model[x][y][z] >= 2) crossed.push_back({s.X_Global(x), s.Y_Global(y), s.Z_Global(z)});
  Zardoz_Show_Line("Computing distances to nodes with > 1 fracture ...");
  each_node(s, [&](std::int32_t, std::int32_t, std::int32_t, double px, double py, double pz) {
    double nearest = No_Fracture;
    for (const xyz_type& c : crossed)
      nearest =
          std::min(nearest, std::sqrt((c.X - px) * (c.X - px) + (c.Y - py) * (c.Y - py) + (c.Z - pz) * (c.Z - pz)));
    return nearest;
  });
}

}  // namespace

std::unique_ptr<TSolid> TFracs_To_Block::Process(TParticles& Particles, const TSolid_Size_Options& size) {
  Zardoz_Clear();
  std::unique_ptr<TSolid> solid =
      Create_Solid_With_Dimensions(size, Particles.X3.Min, Particles.X3.Max, Particles.Y3.Min, Particles.Y3.Max,
                                   Particles.Z3.Min, Particles.Z3.Max, 0);
  if (!solid) return nullptr;
  Zardoz_Show_Line("Interpolating model based on fracture disks ...");
  const std::vector<TDisc> discs = discs_of(Particles);
  const std::int32_t method = m_options.Modeling_Method;
  // Any method other than 1 or 2 leaves the lattice with the values it was created with.
  if (method == 1) distances_to_fractures(*solid, discs);
  if (method == 2) distances_to_intersections(*solid, discs);
  // Smoothing comes before the change of sign, so it works on the distances as computed.
  if (m_options.Smooth && !Smooth_Solid_Model(*solid, m_options.Smoothing)) return nullptr;
  if (m_options.Negate_Nodes) {
    float* values = solid->model.Data();
    for (std::size_t i = 0; i < solid->model.Size(); ++i) values[i] = -values[i];
  }
  return solid;
}
