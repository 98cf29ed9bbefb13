#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

#include "core/records.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/block/octant_tree.h"
#include "modeling/block/q3d_tree.h"
#include "modeling/points/points.h"
#include "modeling/search/fault_triangles.h"

class TSolid;

// Inclusive node-index ranges along each axis and their counts.
struct TIntCube {
  std::int32_t X_Min = 0, X_Max = -1, X_Nodes = 0;
  std::int32_t Y_Min = 0, Y_Max = -1, Y_Nodes = 0;
  std::int32_t Z_Min = 0, Z_Max = -1, Z_Nodes = 0;
};
TIntCube Whole_Model_Cube(const TSolid& solid);

// A point, its value and its distance from the node being estimated.
struct TXYZGDist_Type {
  double X, Y, Z, G, Dist;
};
using XYZGDist_Array = std::array<TXYZGDist_Type, 26>;

// The base of every block-model interpolation algorithm. It walks the levels
// of the index box (one after another, or in parallel in the experimental
// mode), hands each node still Undefined_Node to the algorithm's node step,
// and offers what the algorithms share: writing a node, distances with the
// fault penalty, the cutoff test, the octree of the points and the closest
// points by octant. The algorithms read their Options, Points and Faults,
// all handed in by whoever runs them; a node step keeps its working lists to
// itself, since in the parallel loop several levels run at once.
class TModeler_Core {
 public:
  TSolid* Solid = nullptr;  // not owned
  TIntCube IntCube;
  std::unique_ptr<TQ3DTree> Q3D;
  std::unique_ptr<TOctant_Tree> Octant_Tree;
  std::chrono::steady_clock::time_point Start_Time;
  bool Threaded = false;
  // The interpolation's options, handed in by whoever runs the algorithm
  // (the modeller copies its prepared options here).
  TBlock_Modeling_Options Options;
  // The points to interpolate and the fault surfaces (honoured when
  // Options.Faulted is set; none when null). Not owned: the runner keeps
  // them for the run.
  const TPoints* Points = nullptr;
  const TFault_Triangle_List* Faults = nullptr;
  // Set by algorithms whose node step reads no other node and writes only
  // its own. Their parallel loop hands out runs of whole columns instead of
  // levels: a column's levels lie side by side in memory, so threads on
  // levels write into the same cache lines at every node, and a few hundred
  // runs share out more evenly than a few dozen levels.
  bool Columns_In_Parallel = false;

  TModeler_Core();
  // Logs the modelling time.
  virtual ~TModeler_Core();
  TModeler_Core(const TModeler_Core&) = delete;
  TModeler_Core& operator=(const TModeler_Core&) = delete;

  virtual void Process_Node(const xyz_type& Node_Global, std::int32_t x, std::int32_t y, std::int32_t z);
  // The node step on every Undefined_Node of level Z inside IntCube (x outer).
  virtual bool Process_Layer(std::int32_t Z);
  // Runs the levels; false when the sequential loop was cancelled or a level failed.
  virtual bool Process_Model();
  // The node step on every Undefined_Node of the columns (x, y) numbered
  // first .. last inside IntCube (y fastest), each column bottom to top.
  void Process_Columns(std::int64_t first, std::int64_t last);

  // Stores g into an Undefined_Node, which becomes Defined_Node; any other
  // node is left alone.
  void Set_Node(std::int32_t x, std::int32_t y, std::int32_t z, double g);
  static double Distance_Squared(const xy_type& P1, const xy_type& P2);
  // Ten times larger when Faulted is on and the segment crosses a fault.
  double Distance_Squared(const xyz_type& P1, const xyz_type& P2) const;
  // Whether point P2 may influence node P1 under the vertical and horizontal cutoffs.
  bool Test_Cutoff(const xyz_type& P1, const xyz_type& P2) const;
  // Whether Options.Faulted is set and the segment crosses a fault.
  bool Crosses_Fault(const xyz_type& P1, const xyz_type& P2) const {
    return Options.Faulted && Faults && Faults->Intersects(P1, P2);
  }
  // The handed-in points; raises EOvError when none were handed in.
  const TPoints& points() const;
  // The octree of the points, over their ranges.
  void Initialize_Q3D();
  // The octant search tree of the points.
  void Initialize_Octant_Tree();
  // The closest points of the eight octants around the node (at most
  // min(Max_Points_Per_Octant, 3) each), octants above the node first; of
  // equal distances the point met first in the points. Searches
  // Octant_Tree when it is built, otherwise scans every point; both give
  // the same points in the same order.
  void Find_Closest_Points_Within_Octants(const xyz_type& Node_Global, std::int32_t Max_Points_Per_Octant,
                                          XYZGDist_Array& Pts, std::int32_t& Population, double& Point_G,
                                          bool& Point_On_Node) const;
  void Scan_Closest_Points_Within_Octants(const xyz_type& Node_Global, std::int32_t Max_Points_Per_Octant,
                                          XYZGDist_Array& Pts, std::int32_t& Population, double& Point_G,
                                          bool& Point_On_Node) const;
};

// Counts the undefined and other nodes inside Cube and shrinks it to the box
// of the undefined ones (minima above maxima when there is none).
void Measure_Undefined_Nodes(const TSolid& Solid, TIntCube& Cube, std::int32_t& Undefined, std::int32_t& Defined);

// The status test and write of one node as a single step, for loops where
// two threads may reach the same node: true when this call defined it.
bool Claim_And_Set_Node(TSolid& solid, std::int32_t x, std::int32_t y, std::int32_t z, double g);
