#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/records.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/block/modeler_core.h"
#include "modeling/points/declustering.h"

class TSolid;
class TWarper;
struct TParticles;

// TSolid_Algorithmic_Flavor (core/records.h) tells what the point values
// are: colours, ordinary values or lithology codes.

// Algorithm codes of the interpolation.
enum : std::int32_t {
  Algorithm_Distance_To_Point = 4,
  Algorithm_Dweight = 5,
  Algorithm_IDW_Table = 7,
  Algorithm_IDW_Advanced = 8,
  Algorithm_IDW_Isotropic = 9,
  Algorithm_IDW_Anisotropic = 10,
  Algorithm_Closest_Point = 12,
  Algorithm_Lateral_Extrusion = 13,
  Algorithm_Highest_Probability = 14,
  Algorithm_Lateral_Blending = 15,
  Algorithm_Kriging = 16
};

// The block-model interpolation of one point set: prepares the options, the
// extra points, logarithms, faults, filter surfaces, tilting or warping and
// the node-status model, runs one algorithm over the levels, applies the
// post-steps (fault values, smoothing, high fidelity, back-transformation,
// unwarping, undefined values) and saves the model. The options are handed
// in (read by the command) and prepared in Working_Options, which the
// algorithm receives with the modeller's own points and faults.
class TModeler {
 public:
  std::unique_ptr<TWarper> Warper;
  TSolid* Solid = nullptr;  // not owned
  std::int32_t Algorithm = 0;
  double former_z_min = 0, former_z_max = 0;
  std::int32_t former_z_nodes = 0;
  TIntCube IntCube;
  std::int32_t Undefined_Nodes = 0, Defined_Nodes = 0;
  // The options of the run in progress: the handed-in ones as the algorithm
  // and the preparation steps (temporary filter surfaces) adjust them.
  TBlock_Modeling_Options Working_Options;
  // The points of the run (filled by the caller, then prepared: added
  // datasheet points, logarithms, warping) and the fault triangles it loads.
  TPoints Points;
  TFault_Triangle_List Faults;
  // The combined model of a colour run, which replaces Solid.
  std::unique_ptr<TSolid> Color_Solid;

  TModeler(TSolid* ASolid, std::int32_t AAlgorithm);
  ~TModeler();

  // Before: Solid sized, Points filled. The particles serve the
  // automatic filter surfaces, the tilt plane and the node-status model.
  // True when the model was interpolated and saved.
  bool Interpolate_Block_Model(TSolid_Algorithmic_Flavor Flavor, const TParticles& Particles,
                               const std::string& Solid_Name, const TBlock_Modeling_Options& Options);
  // The red, green and blue channels interpolated apart and combined.
  bool Interpolate_Color_Model(const TParticles& Particles, const std::string& Solid_Name,
                               const TBlock_Modeling_Options& Options);

  // The algorithm object of a code; nullptr (after its message) for an
  // unknown code or inverse-distance variation.
  std::unique_ptr<TModeler_Core> Create_Algorithm(const std::string& Solid_Name) const;
  bool Add_Datasheet_Points();
  void Assign_Fault_Nodes();
  // Corrects the model towards its control points by inverse-distance
  // squared interpolation of the residuals, then writes each point's value
  // into its nearest node.
  void Apply_High_Fidelity_Filter();
  bool Prepare_Warping(const std::string& Warping_Grid_Name);

 private:
  bool prepare_filter_surfaces();
};

// Sizes a block model to the points, declusters them and interpolates them
// into Solid_Name with the algorithm. On success Solid holds the model.
bool Interpolate_Solid_From_Particles(TSolid_Algorithmic_Flavor Flavor, TParticles Particles, bool Decluster,
                                      std::unique_ptr<TSolid>& Solid, std::int32_t Algorithm,
                                      const std::string& Solid_Name, TDeclustering_Method Declustering_Method,
                                      std::int32_t Horizontal_Resolution, std::int32_t Vertical_Resolution,
                                      bool Declustering_Report, const TBlock_Modeling_Options& Options);
