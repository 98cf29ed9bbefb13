#pragma once

#include <cstdint>
#include <vector>

#include "modeling/block/modeler_core.h"

// Algorithms for values that are classes (lithology codes): a node takes one
// of the values present in the data, never a mean. Node units are distances
// in node indexes whatever the spacings; with Faulted on, a candidate whose
// segment crosses a fault triangle is skipped.

// The lithology G filter of the modelling options, applied last by extrusion
// and blending: nodes outside [minimum, maximum] become null.
struct TLitho_G_Filter {
  bool active = false;
  double minimum = 0, maximum = 0;
  void Take(const TBlock_Modeling_Options& options);
  void Apply(TSolid& solid) const;
};

// Every point goes into its node, then each level's undefined nodes take the
// value of the nearest defined node, first on the level itself, then on the
// levels below and above in turn.
class TLateral_Extrusion : public TModeler_Core {
 public:
  std::int32_t Undefined_Nodes = 0, Defined_Nodes = 0;
  TLitho_G_Filter G_Filter;

  bool Process_Model() override;
  bool Interpolation_Method_C();
  bool Interpolation_Method_C_Implementation(std::int32_t Z);
};

// Each point is stretched sideways over a third of the distance to its
// nearest sideways neighbour (Method A), the zones in between are blended
// with random reaches (Method B, 17 passes), and optionally what is left is
// filled from the nearest defined nodes.
class TLateral_Blending : public TModeler_Core {
 public:
  double Extrusion_Amount = 0;
  std::int32_t Bleed_Distance = 0;
  std::int32_t Undefined_Nodes = 0, Defined_Nodes = 0;
  TLitho_G_Filter G_Filter;

  bool Process_Model() override;
  // The nearest other point at most 5 degrees above or below the horizontal
  // and farther than one x spacing; false when there is none.
  bool Distance_To_Closest_Point(std::int32_t A, const xyz_type& P1, double& Closest_Distance) const;
  bool Interpolation_Method_A();
  void Interpolate_Method_A_Implementation(std::int32_t A);
  bool Interpolation_Method_B();
  void Interpolation_Method_B_Implementation(std::int32_t A);
  bool Interpolate_Outliers();
  void Interpolate_Outlier_Layer(std::int32_t Z);
  void Interpolate_Remaining_Nodes();
  void Interpolate_Residual_Nodes();

 private:
  // Writes the value into the nodes of level k within reach c of the point.
  void spread(const xyzg_type& point, std::int32_t k, double c);
};

// Each node takes the class whose nearest qualifying point is nearest.
class THighest_Probability : public TModeler_Core {
 public:
  std::vector<double> G_Types;
  double Search_Radius_Squared = 0;
  double Search_Height = 0;

  bool Process_Model() override;
  bool Process_Layer(std::int32_t Z) override;
};
