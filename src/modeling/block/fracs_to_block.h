#pragma once

#include <cstdint>
#include <memory>

#include "modeling/block/solid_dimensions.h"
#include "modeling/block/solid_smooth.h"

class TSolid;
struct TParticles;

// The FRAC_SOLID options, as the commands read them.
struct TFrac_Solid_Options {
  // MODELING_METHOD: 1 the distance from each node to the closest disc, 2 the
  // distance to the closest node crossed by two or more discs (within the
  // voxel diagonal).
  std::int32_t Modeling_Method = 0;
  bool Smooth = false;  // SMOOTH, as Smoothing says (read only then)
  TSolid_Smooth_Options Smoothing;
  bool Negate_Nodes = false;  // NEGATE_NODES
};

// Fracture discs (centre X3, Y3, Z3; dip direction Azi1; dip Dip1; Radius)
// become a block model over their extent, valued by the options' method;
// +1E27 where there is none. Optionally smoothed and negated.
class TFracs_To_Block {
 public:
  explicit TFracs_To_Block(const TFrac_Solid_Options& options) : m_options(options) {}
  // None when the dimensions dialog was cancelled or smoothing failed.
  std::unique_ptr<TSolid> Process(TParticles& Particles, const TSolid_Size_Options& size);

 private:
  TFrac_Solid_Options m_options;
};
