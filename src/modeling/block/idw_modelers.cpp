/*
 * Estimates node values by inverse distance weighting, in several variants that differ in which
 * points they use and how distance turns into weight. Each Process_Model prepares what its nodes
 * need, such as a search tree, wedges or a table, and then lets TModeler_Core::Process_Model run
 * the model; Process_Node settles one node. The shared pattern is to add up g / w and 1 / w and
 * store their quotient. A point practically on the node gives its own value instead, which avoids
 * dividing by zero.
 */
#include "modeling/block/idw_modelers.h"

#include <cmath>

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/block/layer_loops.h"
#include "modeling/block/solid.h"
#include "modeling/points/points.h"
#include "modeling/search/nearest_buckets_3d.h"

// Blends the two exponents linearly by steepness, up or down alike: H for a level direction, V for
// a vertical one. With H = 2, V = 4 and an inclination of 45 degrees the power is 2 - 0.5 * (2 -
// 4) = 3.
double IDW_Direction_Power(double inclination, double H, double V) { return H - std::fabs(inclination / 90) * (H - V); }

// The result grows with distance and is used as a divisor, so a larger value means less influence.
double IDW_Weight(double d, double e) {
  // The common power 2 without pow (the result is the same, correctly rounded).
  return e == 2 ? d * d : std::pow(d, e);
}

// A node takes a value whenever one weight is usable (Σ 1/w > 0). A fixed
// floor on Σ 1/w would tie the result to the length unit: with power 4 the
// nodes 1,000 units from every point would stay empty in a project measured
// in metres and be filled in the same project measured in kilometres.

namespace {

// Degrees above (positive) or below the horizontal; d must be the full 3D distance, and 0 stands
// in where there is no direction.
double inclination_of(double dz, double d) { return d == 0 ? 0 : std::asin(dz / d) * Degrees_Per_Radian; }

}  // namespace

// Goes through all points for each node without a search structure. With power 2, a value of 10 at
// distance 1 and 20 at distance 2 give (10 + 5) / (1 + 0.25) = 12. If the cutoff test rejects
// every point, the node is not set.
void TModeler_IDW_Advanced_Classic::Process_Node(const xyz_type& node, std::int32_t x, std::int32_t y,
                                                 std::int32_t z) {
  double sum = 0, inverse_sum = 0;
  for (const xyzg_type& p : points().Dat) {
    const xyz_type P{p.x, p.y, p.z};
    if (!Test_Cutoff(node, P)) continue;
    const double dx = p.x - node.X, dy = p.y - node.Y, dz = p.z - node.Z;
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d <= 1E-7) {
      Set_Node(x, y, z, p.g);
      return;
    }
    const double w = IDW_Weight(
        d, IDW_Direction_Power(inclination_of(dz, d), Options.IDW_Horizontal_Exponent, Options.IDW_Vertical_Exponent));
    sum += p.g / w;
    inverse_sum += 1 / w;
  }
  if (inverse_sum > 0) Set_Node(x, y, z, sum / inverse_sum);
}

TModeler_IDW_Advanced_Fast::TModeler_IDW_Advanced_Fast() { Columns_In_Parallel = true; }
TModeler_IDW_Advanced_Fast::~TModeler_IDW_Advanced_Fast() = default;

bool TModeler_IDW_Advanced_Fast::Process_Model() {
  // The buckets know no faults: a faulted run searches the tree only. Without
  // faults the tree is built only if a node needs it, so that most runs do
  // without its serial build.
  m_tree_ready.store(Options.Faulted, std::memory_order_relaxed);
  // A faulted run has its tree complete before the first node, and the flag set above lets the
  // nodes use it without taking the lock.
  if (Options.Faulted)
    Initialize_Q3D();
  else
    m_buckets = std::make_unique<TNearest_Buckets_3D>(points().Dat, Threaded ? Parallel_Layer_Workers() : 1);
  const bool result = TModeler_Core::Process_Model();
  // Both search structures serve one run only and are released once the base class has finished
  // with the nodes.
  m_buckets.reset();
  Q3D.reset();
  return result;
}

void TModeler_IDW_Advanced_Fast::Process_Node(const xyz_type& node, std::int32_t x, std::int32_t y, std::int32_t z) {
  // One buffer per thread: nodes can be processed in parallel, and reusing it saves an allocation
  // for each node.
  thread_local TXYZNodeArray found;
  // The tree is asked when there are no buckets or when they give any answer other than Found.
  if (!(m_buckets && m_buckets->Nearest_K(node, Options.IDW_Max_Points, Options.IDW_Max_Points_BH, found) ==
                         TNearest_Buckets_3D::TAnswer::Found)) {
    // The acquire load pairs with the release store below, so a thread that sees the flag set also
    // sees the finished tree. The second check under the mutex keeps threads that waited from
    // building the tree again.
    if (!m_tree_ready.load(std::memory_order_acquire)) {
      const std::lock_guard lock(m_tree_mutex);
      if (!m_tree_ready.load(std::memory_order_relaxed)) {
        Initialize_Q3D();
        m_tree_ready.store(true, std::memory_order_release);
      }
    }
    Q3D->FindPoints(Options.IDW_Max_Points, Options.IDW_Max_Points_BH, node, found);
  }
  if (found.empty()) return;
  // Testing only the first entry relies on the search returning the nearest point first. This
  // check comes before the cutoff test, so a point on the node counts regardless of it.
  if (found.front().Distance <= 1E-7) {
    Set_Node(x, y, z, found.front().G);
    return;
  }
  double sum = 0, inverse_sum = 0;
  const double H = Options.IDW_Horizontal_Exponent, V = Options.IDW_Vertical_Exponent;
  for (const TXYZNode& p : found) {
    if (!Test_Cutoff(node, p.XYZ)) continue;
    const double d = p.Distance, dz = p.XYZ.Z - node.Z;
    // With equal exponents the power is H whatever the inclination, as long
    // as the inclination is a number (|dz| <= d): the arcsine is skipped.
    const double power = H == V && std::isfinite(H) && std::fabs(dz) <= d ? H : IDW_Direction_Power(inclination_of(dz, d), H, V);
    const double w = IDW_Weight(d, power);
    sum += p.G / w;
    inverse_sum += 1 / w;
  }
  if (inverse_sum > 0) Set_Node(x, y, z, sum / inverse_sum);
}

// Splits the directions into bearing columns and, from the top down, inclination rows. With both
// increments at 45 there are 8 columns and 4 rows, and the first wedge spans bearings 0 to 45 and
// inclinations 45 to 90. The increments are divisors and must not be zero; the counts are capped
// at the array sizes.
void TModeler_IDW_Sector_Based::Define_Wedges() {
  const std::int32_t b_inc = Options.IDW_Search_Bearing_Increment;
  const std::int32_t i_inc = Options.IDW_Search_Inclination_Increment;
  total_search_bearings = std::min(360 / b_inc, Max_Bearings);
  total_search_inclinations = std::min(180 / i_inc, Max_Inclinations);
  for (std::int32_t b = 1; b <= total_search_bearings; ++b)
    for (std::int32_t n = 1; n <= total_search_inclinations; ++n)
      Search_Wedge[b - 1][n - 1] = {(b - 1) * b_inc, b * b_inc, 90 - n * i_inc, 90 - (n - 1) * i_inc};
}

// Tree and wedges must both exist before the base class starts on the nodes, which read them.
bool TModeler_IDW_Sector_Based::Process_Model() {
  Initialize_Q3D();
  Define_Wedges();
  const bool result = TModeler_Core::Process_Model();
  Q3D.reset();
  return result;
}

// Keeps only the nearest accepted point of each wedge, so a dense cluster in one direction weighs
// no more than a single point there. Nodes with no point inside the search radius are left alone.
void TModeler_IDW_Sector_Based::Process_Node(const xyz_type& node, std::int32_t x, std::int32_t y, std::int32_t z) {
  thread_local TXYZNodeArray found;
  struct TBest {
    double distance, g, inclination;
  };
  TBest best[Max_Bearings][Max_Inclinations];
  // A distance of 1E27 marks an empty wedge, which the summing loop below skips.
  for (auto& column : best)
    for (TBest& wedge : column) wedge = {1E27, 0, 0};
  if (Q3D->RadiusFind(node, Options.IDW_Max_Radius, found) == 0) return;
  if (found.front().Distance <= 1E-7) {
    Set_Node(x, y, z, found.front().G);
    return;
  }
  const std::int32_t b_inc = Options.IDW_Search_Bearing_Increment;
  const std::int32_t i_inc = Options.IDW_Search_Inclination_Increment;
  for (const TXYZNode& p : found) {
    if (!Test_Cutoff(node, p.XYZ)) continue;
    const double d = p.Distance;
    const double azimuth = Azimuth_From_Delta(p.XYZ.X - node.X, p.XYZ.Y - node.Y);
    const double inclination = inclination_of(p.XYZ.Z - node.Z, d);
    // The wedges partition the directions; each range holds its minimum and
    // not its maximum, so the wedge is found by division and then checked.
    const auto b = static_cast<std::int32_t>(std::floor(azimuth / b_inc));
    const auto n = static_cast<std::int32_t>(std::floor((90 - inclination) / i_inc));
    // Rounding in the division can land one wedge off at a border, so the neighbours are tried too
    // and the stored limits decide. With increments of 30, bearing 75 and inclination 10 give
    // indexes 2 and 2, the wedge from 60 to 90 and from 0 to 30.
    for (std::int32_t bi = b - 1; bi <= b + 1; ++bi)
      for (std::int32_t ni = n - 1; ni <= n + 1; ++ni) {
        if (bi < 0 || bi >= total_search_bearings || ni < 0 || ni >= total_search_inclinations) continue;
        const TWedge& wedge = Search_Wedge[bi][ni];
        if (azimuth < wedge.bearing_min || azimuth >= wedge.bearing_max) continue;
        if (inclination < wedge.inclination_min || inclination >= wedge.inclination_max) continue;
        if (best[bi][ni].distance > d) best[bi][ni] = {d, p.G, inclination};
      }
  }
  double sum = 0, inverse_sum = 0;
  for (std::int32_t bi = 0; bi < total_search_bearings; ++bi)
    for (std::int32_t ni = 0; ni < total_search_inclinations; ++ni) {
      const TBest& wedge = best[bi][ni];
      if (wedge.distance >= 1E27) continue;
      const double w = IDW_Weight(
          wedge.distance,
          IDW_Direction_Power(wedge.inclination, Options.IDW_Horizontal_Exponent, Options.IDW_Vertical_Exponent));
      sum += wedge.g / w;
      inverse_sum += 1 / w;
    }
  if (inverse_sum > 0) Set_Node(x, y, z, sum / inverse_sum);
}

// The octant tree lives only for this run: built before the nodes need it, released afterwards.
bool TModeler_Anisotropic::Process_Model() {
  Initialize_Octant_Tree();
  const bool result = TModeler_Core::Process_Model();
  Octant_Tree.reset();
  return result;
}

void TModeler_Anisotropic::Process_Node(const xyz_type& node, std::int32_t x, std::int32_t y, std::int32_t z) {
  XYZGDist_Array points;
  std::int32_t population = 0;
  double point_g = 0;
  bool on_node = false;
  Find_Closest_Points_Within_Octants(node, 1, points, population, point_g, on_node);
  if (on_node) {
    Solid->Save_Node(x, y, z, static_cast<float>(point_g));
    return;
  }
  // Without a point both sums would be zero and the quotient undefined.
  if (population == 0) return;
  double sum = 0, inverse_sum = 0;
  for (std::int32_t k = 0; k < population; ++k) {
    // The power is fixed at 2 here; the horizontal and vertical exponents of the options play no
    // part.
    const double w = points[static_cast<std::size_t>(k)].Dist * points[static_cast<std::size_t>(k)].Dist;
    sum += points[static_cast<std::size_t>(k)].G / w;
    inverse_sum += 1 / w;
  }
  Set_Node(x, y, z, sum / inverse_sum);
}

void TModeler_IDW2::Process_Node(const xyz_type& node, std::int32_t x, std::int32_t y, std::int32_t z) {
  double sum = 0, inverse_sum = 0;
  for (const xyzg_type& p : points().Dat) {
    const xyz_type P{p.x, p.y, p.z};
    const double squared = Distance_Squared(node, P);
    // The limit applies to the squared distance, so a point within about 0.0003 units counts as
    // lying on the node. Working with squares throughout needs no square root.
    if (std::fabs(squared) <= 1E-7) {
      Set_Node(x, y, z, p.g);
      return;
    }
    if (!Test_Cutoff(node, P)) continue;
    sum += p.g / squared;
    inverse_sum += 1 / squared;
  }
  // The weighted mean itself, in the points' own units: a root of it would
  // turn a constant field of 9 into 3 beside a node that keeps 9 because a
  // point lies on it.
  if (inverse_sum > 0) Set_Node(x, y, z, sum / inverse_sum);
}

// The table is read once, before any node. If reading raises EOvError, the message is shown, the
// table is emptied and the run ends with false without processing a node.
bool TModeler_IDWTB::Process_Model() {
  Zardoz_Show_Line("Loading weighting table (" + Options.IDWTB_Table_Name + ") ...");
  try {
    Sector_Table = Modeling_Services().Read_IDW_Sector_Table(Options.IDWTB_Table_Name);
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
    Sector_Table.clear();
    return false;
  }
  return TModeler_Core::Process_Model();
}

void TModeler_IDWTB::Process_Node(const xyz_type& node, std::int32_t x, std::int32_t y, std::int32_t z) {
  const double exponent = Options.IDWTB_Weighting_Exponent;
  std::int32_t pairs = 0;
  double sum = 0, inverse_sum = 0;
  for (const xyzg_type& p : points().Dat) {
    const xyz_type P{p.x, p.y, p.z};
    if (!Test_Cutoff(node, P)) continue;
    double azimuth, inclination, length;
    Segment_Azimuth_Inclination(node, P, azimuth, inclination, length);
    if (length <= 1E-7) {
      Set_Node(x, y, z, p.g);
      return;
    }
    // A line has two opposite directions, and the table is searched with the one below 180
    // degrees: azimuth 225 with inclination 30 becomes 45 with -30.
    if (azimuth >= 180) {
      azimuth -= 180;
      inclination = -inclination;
    }
    // The search does not stop at the first match, so a point that fits several overlapping rows
    // is weighted and counted once for each. Angle ranges include their minimum but not their
    // maximum, while the distance limit is inclusive.
    for (const TIDW_Sector_Row& row : Sector_Table) {
      if (row.MinInclination <= inclination && inclination < row.MaxInclination && row.MinAzimuth <= azimuth &&
          azimuth < row.MaxAzimuth && length <= row.MaxDistance) {
        const double w = std::pow(length, exponent);
        sum += p.g / w;
        inverse_sum += 1 / w;
        ++pairs;
      }
    }
  }
  // Too few matches give the node the undefined value instead of a weak estimate. With a minimum
  // of 0 and no match neither branch applies, and the node is not set.
  if (pairs < Options.IDWTB_Minimum_Points)
    Set_Node(x, y, z, Options.Undefined_G_Value);
  else if (pairs > 0)
    Set_Node(x, y, z, sum / inverse_sum);
}
