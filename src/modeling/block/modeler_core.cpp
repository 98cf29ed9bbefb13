/*
 * Sweeps an index box of a block model and passes the position of each node that is still
 * undefined to a virtual node step supplied by a derived algorithm. Process_Model chooses the
 * route: level by level through Process_Layer, or runs of columns through Process_Columns when
 * threading is on and the node step touches no other node. Solid, IntCube, Options and Points must
 * be set before that call, and a search tree has to be built before the step can use it. The ghost
 * statuses are the shared state that tells which nodes are still open.
 */
#include "modeling/block/modeler_core.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/block/layer_loops.h"
#include "modeling/block/solid.h"
#include "modeling/points/points.h"
#include "modeling/search/fault_triangles.h"

// Maxima are inclusive: an axis of 50 nodes gives 0, 49, 50, and one without nodes gives 0, -1, 0,
// on which the sweeps do nothing.
TIntCube Whole_Model_Cube(const TSolid& solid) {
  return {0, solid.X_Nodes - 1, solid.X_Nodes, 0, solid.Y_Nodes - 1, solid.Y_Nodes, 0, solid.Z_Nodes - 1, solid.Z_Nodes};
}

TModeler_Core::TModeler_Core() : Start_Time(std::chrono::steady_clock::now()), Threaded(Parallel_Layers_Selected()) {}

TModeler_Core::~TModeler_Core() {
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start_Time).count();
  Zardoz_Show_Line("Total Modeling Time = " + std::to_string(milliseconds / 1000) + " Seconds (" +
                   std::to_string(milliseconds) + " Milliseconds).");
}

void TModeler_Core::Process_Node(const xyz_type&, std::int32_t, std::int32_t, std::int32_t) {}

bool TModeler_Core::Process_Layer(std::int32_t Z) {
  TSolid& solid = *Solid;
  const double elevation = solid.z_min + Z * solid.z_spacing;
  for (std::int32_t x = IntCube.X_Min; x <= IntCube.X_Max; ++x)
    for (std::int32_t y = IntCube.Y_Min; y <= IntCube.Y_Max; ++y)
      if (solid.ghost[x][y][Z] == Undefined_Node)
        Process_Node(xyz_type{solid.x_min + x * solid.x_spacing, solid.y_min + y * solid.y_spacing, elevation}, x, y,
                     Z);
  return true;
}

bool TModeler_Core::Process_Model() {
  Zardoz_Progress(0, 100);
  // An empty box has to go to Run_Layers instead, because Z_Nodes is a divisor in this branch.
  if (Threaded && Columns_In_Parallel && IntCube.X_Nodes > 0 && IntCube.Y_Nodes > 0 && IntCube.Z_Nodes > 0) {
    // Runs of about 2,000 nodes: enough to make handing one out cheap.
    const std::int64_t columns = std::int64_t(IntCube.X_Nodes) * IntCube.Y_Nodes;
    // With 100 levels a run is 20 columns. Above 2048 levels the division gives 0, and the lower
    // limit of 1 keeps runs from being empty.
    const std::int64_t per_run = std::max<std::int64_t>(1, 2048 / IntCube.Z_Nodes);
    // Rounds up so that a short last run is counted: 5050 columns in runs of 20 make 253 runs, the
    // last covering columns 5040 to 5049.
    const std::int64_t runs = (columns + per_run - 1) / per_run;
    return Run_Parallel_Layers(
        0, static_cast<std::int32_t>(runs - 1), static_cast<std::int32_t>(runs),
        [&](std::int32_t run) { Process_Columns(run * per_run, std::min(columns, (run + 1) * per_run) - 1); },
        Parallel_Layer_Workers());
  }
  return Run_Layers(Threaded, IntCube.Z_Min, IntCube.Z_Max, IntCube.Z_Nodes,
                    [this](std::int32_t z) { Process_Layer(z); });
}

void TModeler_Core::Process_Columns(std::int64_t first, std::int64_t last) {
  TSolid& solid = *Solid;
  for (std::int64_t column = first; column <= last; ++column) {
    // Undoes the column numbering: with Y_Nodes = 50, column 120 is X_Min + 2, Y_Min + 20. Y_Nodes
    // must agree with Y_Min and Y_Max.
    const auto x = static_cast<std::int32_t>(IntCube.X_Min + column / IntCube.Y_Nodes);
    const auto y = static_cast<std::int32_t>(IntCube.Y_Min + column % IntCube.Y_Nodes);
    const double node_x = solid.x_min + x * solid.x_spacing, node_y = solid.y_min + y * solid.y_spacing;
    for (std::int32_t z = IntCube.Z_Min; z <= IntCube.Z_Max; ++z)
      if (solid.ghost[x][y][z] == Undefined_Node)
        Process_Node(xyz_type{node_x, node_y, solid.z_min + z * solid.z_spacing}, x, y, z);
  }
}

void TModeler_Core::Set_Node(std::int32_t x, std::int32_t y, std::int32_t z, double g) {
  TSolid& solid = *Solid;
  // Test and write are separate steps, so two threads must not reach the same node through here;
  // Claim_And_Set_Node serves that case.
  if (!solid.Inside(x, y, z) || solid.ghost[x][y][z] != Undefined_Node) return;
  solid.Save_Node(x, y, z, static_cast<float>(g));
  solid.ghost[x][y][z] = Defined_Node;
}

bool Claim_And_Set_Node(TSolid& solid, std::int32_t x, std::int32_t y, std::int32_t z, double g) {
  if (!solid.Inside(x, y, z)) return false;
  std::atomic_ref<TNode_Status> status(solid.ghost[x][y][z]);
  TNode_Status expected = Undefined_Node;
  // The exchange succeeds for just one caller, and that caller alone writes the value. The status
  // changes before the value is stored, so while the loop runs Defined_Node does not tell another
  // thread that the value can be read.
  if (!status.compare_exchange_strong(expected, Defined_Node)) return false;
  solid.Save_Node(x, y, z, static_cast<float>(g));
  return true;
}

double TModeler_Core::Distance_Squared(const xy_type& P1, const xy_type& P2) {
  const double dx = P2.x - P1.x, dy = P2.y - P1.y;
  return dx * dx + dy * dy;
}

double TModeler_Core::Distance_Squared(const xyz_type& P1, const xyz_type& P2) const {
  const double dx = P2.X - P1.X, dy = P2.Y - P1.Y, dz = P2.Z - P1.Z;
  const double squared = dx * dx + dy * dy + dz * dz;
  // The factor applies to the square, so a point behind a fault ranks as about 3.16 times farther:
  // 5 units away gives 250, not 25.
  if (Crosses_Fault(P1, P2)) return squared * 10;
  return squared;
}

bool TModeler_Core::Test_Cutoff(const xyz_type& P1, const xyz_type& P2) const {
  const TBlock_Modeling_Options& o = Options;
  // A point exactly at either limit is kept. The horizontal test compares squares to avoid a root:
  // offsets of 30 and 40 give 2500.
  if (o.Cutoff_Vertical && std::fabs(P2.Z - P1.Z) > o.Cutoff_Vertical_Distance) return false;
  if (!o.Cutoff_Horizontal) return true;
  const double dx = P2.X - P1.X, dy = P2.Y - P1.Y;
  return dx * dx + dy * dy <= o.Cutoff_Horizontal_Distance_Squared;
}

const TPoints& TModeler_Core::points() const {
  if (!Points) throw EOvError("Programmer Error: the interpolation was started without its points.");
  return *Points;
}

void TModeler_Core::Initialize_Q3D() {
  const TPoints& set = points();
  Q3D = std::make_unique<TQ3DTree>(TCube{set.X_Min, set.Y_Min, set.Z_Min, set.X_Max, set.Y_Max, set.Z_Max});
  Q3D->Faults = Options.Faulted ? Faults : nullptr;
  Q3D->Reserve(set.Dat.size());
  for (const xyzg_type& p : set.Dat) Q3D->AddPoint(xyz_type{p.x, p.y, p.z}, p.g);
  Q3D->DepthSort();
}

namespace {

// Adapter for TOctant_Tree::Find, which takes a plain function; the context must be the modeler
// that started the search. The cutoffs run first so that points they reject cost no fault
// intersection. The conditions must stay those of Scan_Closest_Points_Within_Octants, or the two
// searches would disagree.
bool accepted_in_octants(const void* context, const xyz_type& node, const xyz_type& point) {
  const auto* modeler = static_cast<const TModeler_Core*>(context);
  if (!modeler->Test_Cutoff(node, point)) return false;
  return !modeler->Crosses_Fault(node, point);
}

}  // namespace

// The tree copies the points, so it has to be built again if they change.
void TModeler_Core::Initialize_Octant_Tree() { Octant_Tree = std::make_unique<TOctant_Tree>(points().Dat); }

void TModeler_Core::Find_Closest_Points_Within_Octants(const xyz_type& Node_Global,
                                                       std::int32_t Max_Points_Per_Octant, XYZGDist_Array& Pts,
                                                       std::int32_t& Population, double& Point_G,
                                                       bool& Point_On_Node) const {
  if (!Octant_Tree) {
    Scan_Closest_Points_Within_Octants(Node_Global, Max_Points_Per_Octant, Pts, Population, Point_G, Point_On_Node);
    return;
  }
  // Eight octants of at most three points fill 24 places, within the 26 of XYZGDist_Array. When a
  // point lies on the node, Population is 0 and only Point_G counts.
  TOctant_Tree::TPoint found[24];
  Population =
      Octant_Tree->Find(Node_Global, Max_Points_Per_Octant, accepted_in_octants, this, found, Point_On_Node, Point_G);
  for (std::int32_t i = 0; i < Population; ++i) {
    const TOctant_Tree::TPoint& p = found[i];
    Pts[static_cast<std::size_t>(i)] = {p.X, p.Y, p.Z, p.G, p.Dist};
  }
}

void TModeler_Core::Scan_Closest_Points_Within_Octants(const xyz_type& Node_Global,
                                                       std::int32_t Max_Points_Per_Octant, XYZGDist_Array& Pts,
                                                       std::int32_t& Population, double& Point_G,
                                                       bool& Point_On_Node) const {
  // With a limit below 1 no list is filled, but the loop still looks for a point on the node.
  const std::int32_t k = std::min(Max_Points_Per_Octant, 3);
  // Octant order: above the node SW, NW, NE, SE, then at or below it likewise.
  TXYZGDist_Type best[8][3];
  std::int32_t counts[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  Population = 0;
  for (const xyzg_type& p : points().Dat) {
    const xyz_type P{p.x, p.y, p.z};
    if (!Test_Cutoff(Node_Global, P)) continue;
    if (Crosses_Fault(Node_Global, P)) continue;
    const double dx = p.x - Node_Global.X, dy = p.y - Node_Global.Y, dz = p.z - Node_Global.Z;
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The first accepted point in list order wins, and returning here leaves Population at 0.
    if (d <= 1E-7) {
      Point_On_Node = true;
      Point_G = p.g;
      return;
    }
    if (k < 1) continue;
    // Equal coordinates count as west, south and below: an offset of (5, -2, 0) falls in quadrant
    // 3 and octant 7.
    const bool east = p.x > Node_Global.X, north = p.y > Node_Global.Y, above = p.z > Node_Global.Z;
    const int quadrant = north ? (east ? 2 : 1) : (east ? 3 : 0);
    const int octant = (above ? 0 : 4) + quadrant;
    std::int32_t& n = counts[octant];
    TXYZGDist_Type* list = best[octant];
    // A full list turns away an equal distance, which keeps the point met first.
    if (n == k && !(d < list[n - 1].Dist)) continue;
    // Insertion from the back: with k = 3 and distances 4, 6, 9, a new 5 moves 6 over 9 and leaves
    // 4, 5, 6.
    std::int32_t position = n < k ? n : k - 1;
    while (position > 0 && list[position - 1].Dist > d) {
      list[position] = list[position - 1];
      --position;
    }
    list[position] = {p.x, p.y, p.z, p.g, d};
    if (n < k) ++n;
  }
  Point_On_Node = false;
  for (int octant = 0; octant < 8; ++octant)
    for (std::int32_t i = 0; i < counts[octant]; ++i) Pts[static_cast<std::size_t>(Population++)] = best[octant][i];
}

void Measure_Undefined_Nodes(const TSolid& Solid, TIntCube& Cube, std::int32_t& Undefined, std::int32_t& Defined) {
  Undefined = 0;
  Defined = 0;
  // Reversed extremes let the first undefined node set both ends. If there is none they stay
  // reversed with counts of 0, and later loops over the box do nothing.
  TIntCube box{INT32_MAX, INT32_MIN, 0, INT32_MAX, INT32_MIN, 0, INT32_MAX, INT32_MIN, 0};
  for (std::int32_t x = Cube.X_Min; x <= Cube.X_Max; ++x)
    for (std::int32_t y = Cube.Y_Min; y <= Cube.Y_Max; ++y)
      for (std::int32_t z = Cube.Z_Min; z <= Cube.Z_Max; ++z) {
        if (Solid.ghost[x][y][z] != Undefined_Node) {
          ++Defined;
          continue;
        }
        ++Undefined;
        box.X_Min = std::min(box.X_Min, x);
        box.X_Max = std::max(box.X_Max, x);
        box.Y_Min = std::min(box.Y_Min, y);
        box.Y_Max = std::max(box.Y_Max, y);
        box.Z_Min = std::min(box.Z_Min, z);
        box.Z_Max = std::max(box.Z_Max, z);
      }
  if (Undefined > 0) {
    box.X_Nodes = box.X_Max - box.X_Min + 1;
    box.Y_Nodes = box.Y_Max - box.Y_Min + 1;
    box.Z_Nodes = box.Z_Max - box.Z_Min + 1;
  }
  Cube = box;
  Zardoz_Show_Line("Defined Nodes = " + Integer_To_Grouped_Text(Defined) +
                   "  Undefined Nodes = " + Integer_To_Grouped_Text(Undefined));
}
