#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "modeling/block/modeler_core.h"
#include "modeling/modeling_services.h"

class TNearest_Buckets_3D;

// The inverse-distance family. A node takes the weighted mean of point values
// with weights falling with distance; a point within 1E-7 of the node gives
// its value at once. Where a point's weight depends on direction, the power
// runs linearly from the horizontal exponent (level offsets) to the vertical
// one (vertical offsets): e = H - |inclination / 90| (H - V), weight d^e,
// estimate sum(G / d^e) / sum(1 / d^e). A node without a usable point stays
// undefined for the driver's post-steps.

// Direction-dependent power of an offset of that inclination (degrees), for
// the horizontal exponent H and the vertical exponent V.
double IDW_Direction_Power(double inclination, double H, double V);
// d raised to e.
double IDW_Weight(double d, double e);

// Every point that passes the cutoffs.
class TModeler_IDW_Advanced_Classic : public TModeler_Core {
 public:
  void Process_Node(const xyz_type& Node_Global, std::int32_t x, std::int32_t y, std::int32_t z) override;
};

// The closest points of the octree (IDW_Max_Points, at most IDW_Max_Points_BH
// per borehole location).
// Without faults the closest points of most nodes come from buckets shared
// read-only by the levels; the octree, built when a node first needs it,
// answers the nodes they cannot decide.
class TModeler_IDW_Advanced_Fast : public TModeler_Core {
 public:
  TModeler_IDW_Advanced_Fast();
  ~TModeler_IDW_Advanced_Fast() override;
  bool Process_Model() override;
  void Process_Node(const xyz_type& Node_Global, std::int32_t x, std::int32_t y, std::int32_t z) override;

 private:
  std::unique_ptr<TNearest_Buckets_3D> m_buckets;
  // Set once Q3D is built, for each run.
  std::atomic<bool> m_tree_ready{false};
  std::mutex m_tree_mutex;
};

// The closest point of each bearing and inclination wedge within the search radius.
class TModeler_IDW_Sector_Based : public TModeler_Core {
 public:
  static constexpr std::int32_t Max_Bearings = 36, Max_Inclinations = 18;
  struct TWedge {
    std::int32_t bearing_min, bearing_max, inclination_min, inclination_max;
  };
  std::int32_t total_search_bearings = 0;
  std::int32_t total_search_inclinations = 0;
  TWedge Search_Wedge[Max_Bearings][Max_Inclinations]{};

  bool Process_Model() override;
  void Process_Node(const xyz_type& Node_Global, std::int32_t x, std::int32_t y, std::int32_t z) override;
  // Sets the wedges from the options' increments.
  void Define_Wedges();
};

// The closest point of each octant, power 2.
class TModeler_Anisotropic : public TModeler_Core {
 public:
  bool Process_Model() override;
  void Process_Node(const xyz_type& Node_Global, std::int32_t x, std::int32_t y, std::int32_t z) override;
};

// Every point, power 2 on the fault-weighted squared distance; the node takes
// the weighted mean.
class TModeler_IDW2 : public TModeler_Core {
 public:
  void Process_Node(const xyz_type& Node_Global, std::int32_t x, std::int32_t y, std::int32_t z) override;
};

// The rows of a sector table of the project: each row a range of azimuth
// (folded into 0 .. 180), inclination and distance; a point counts once per
// row it matches.
class TModeler_IDWTB : public TModeler_Core {
 public:
  std::vector<TIDW_Sector_Row> Sector_Table;
  // Loads the table; false after the error box when it cannot be loaded.
  bool Process_Model() override;
  void Process_Node(const xyz_type& Node_Global, std::int32_t x, std::int32_t y, std::int32_t z) override;
};
