#pragma once

#include "modeling/block/modeler_core.h"

// The value of the nearest point (octree search, distances ten times longer
// across a fault); a nearest point outside the cutoffs gives nothing.
class TModeler_Closest_Point : public TModeler_Core {
 public:
  bool Process_Model() override;
  void Process_Node(const xyz_type& Node_Global, std::int32_t x, std::int32_t y, std::int32_t z) override;
};

// The distance to the nearest point instead of a value: a proximity model.
class TModeler_Distance_To_Point : public TModeler_Core {
 public:
  void Process_Node(const xyz_type& Node_Global, std::int32_t x, std::int32_t y, std::int32_t z) override;
};

// Directional weighting: the nearest point of each azimuth sector, the
// sectors along the preferred azimuth (and opposite it) weighted with a lower
// power than the background.
class TModeler_Dweight : public TModeler_Core {
 public:
  struct TSector {
    std::int32_t start, end;  // whole degrees, both included
    double exponent;
  };
  TSector Sector[36]{};
  std::int32_t Total_Sectors = 0;

  // Builds the sectors from Dweight_Direction and Dweight_Strength.
  void Build_Sectors();
  bool Process_Model() override;
  void Process_Node(const xyz_type& Node_Global, std::int32_t x, std::int32_t y, std::int32_t z) override;
};
