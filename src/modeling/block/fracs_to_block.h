#pragma once

#include <memory>

class TSolid;
struct TParticles;

// Fracture discs (centre X3, Y3, Z3; dip direction Azi1; dip Dip1; Radius)
// become a block model over their extent: FRAC_SOLID MODELING_METHOD 1 the
// distance from each node to the closest disc, 2 the distance to the closest
// node crossed by two or more discs (within the voxel diagonal); +1E27 where
// there is none. Optionally smoothed (the SOLID_SMOOTH options) and negated.
class TFracs_To_Block {
 public:
  // None when the dimensions dialog was cancelled or smoothing failed.
  std::unique_ptr<TSolid> Process(TParticles& Particles);
};
