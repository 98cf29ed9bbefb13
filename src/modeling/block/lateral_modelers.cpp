/*
 * Fills the undefined nodes of a solid with class values taken from the points, by spreading from
 * the nearest defined nodes, by stretching points sideways, or by letting classes compete on
 * distance. In extrusion and blending, points first become defined nodes, which later passes use
 * as sources. Those passes share the solid's statuses and values and the index box, which is
 * measured again before each fill from defined nodes. Such fills collect their finds in a list and
 * write them when the scan ends.
 */
#include "modeling/block/lateral_modelers.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <thread>

#include "core/angles.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/block/layer_loops.h"
#include "modeling/block/solid.h"
#include "modeling/points/points.h"
#include "modeling/search/fault_triangles.h"
#include "platform/thread_pool.h"

namespace {

xyz_type node_position(const TSolid& s, std::int32_t i, std::int32_t j, std::int32_t k) {
  return {s.X_Global(i), s.Y_Global(j), s.Z_Global(k)};
}

// Offsets are in nodes, so 3 columns and 4 rows make 5 even where the spacings differ.
double node_distance(double di, double dj, double dk) { return std::sqrt(di * di + dj * dj + dk * dk); }

// A find held until its scan ends, so that nodes filled by the scan do not act as sources within
// it.
struct TNoted {
  std::int32_t x, y, z;
  double g;
};

// The nearest Defined_Node on the square ring of radius r around (x, y) of
// level Z. Rows and columns are given by the caller's clipping rule.
struct TRing_Search {
  const TSolid& solid;
  std::int32_t x, y, Z;
  const TModeler_Core& modeler;  // its faults
  double best = 1E300;
  double value = 0;
  bool found = false;
  void offer(std::int32_t i, std::int32_t j) {
    if (solid.ghost[i][j][Z] != Defined_Node) return;
    const double d = node_distance(x - i, y - j, 0);
    // Ties fail too, so of equally near nodes the first one offered wins. best moves only after
    // the fault test below has passed as well, so a near node behind a fault does not hide a
    // farther one that can be reached.
    if (!(d < best)) return;
    if (modeler.Crosses_Fault(node_position(solid, x, y, Z), node_position(solid, i, j, Z))) return;
    best = d;
    value = solid.model[i][j][Z];
    found = true;
  }
};

}  // namespace

void TLitho_G_Filter::Take(const TBlock_Modeling_Options& options) {
  active = options.Litho_G_Filter;
  minimum = options.Litho_G_Filter_Min;
  maximum = options.Litho_G_Filter_Max;
}

void TLitho_G_Filter::Apply(TSolid& solid) const {
  if (!active) return;
  float* values = solid.model.Data();
  // Both bounds are kept: with 2 and 5, a node of 2 or 5 stays while 1 and 6 become null. Only the
  // value changes; the ghost status stays as it was.
  for (std::size_t k = 0; k < solid.model.Size(); ++k)
    if (values[k] < minimum || values[k] > maximum) values[k] = -1E27f;
}

// --- Lateral extrusion ---------------------------------------------------------------

bool TLateral_Extrusion::Process_Model() {
  G_Filter.Take(Options);
  TSolid& s = *Solid;
  for (const xyzg_type& p : points().Dat) {
    const std::int32_t i = s.x_loc(p.x), j = s.y_loc(p.y), k = s.z_loc(p.z);
    if (s.Inside(i, j, k)) Set_Node(i, j, k, p.g);
  }
  Measure_Undefined_Nodes(s, IntCube, Undefined_Nodes, Defined_Nodes);
  if (Undefined_Nodes > 0) Interpolation_Method_C();
  // Must follow the fill: a nulled node keeps its defined status and would be copied as a source.
  G_Filter.Apply(s);
  return true;
}

bool TLateral_Extrusion::Interpolation_Method_C() {
  Zardoz_Show_Line("Interpolating (Method-C) ...");
  Zardoz_Progress(0, 100);
  return Run_Layers(Threaded, IntCube.Z_Min, IntCube.Z_Max, IntCube.Z_Nodes,
                    [this](std::int32_t z) { Interpolation_Method_C_Implementation(z); });
}

// The nodes to fill are those of the index box, the box of the undefined
// nodes; the nodes to fill them from are every defined node of the model.
// A seed outside that box (a sampled level above or below the only levels
// left undefined, a fully sampled edge column) is as near as any other.
bool TLateral_Extrusion::Interpolation_Method_C_Implementation(std::int32_t Z) {
  TSolid& s = *Solid;
  const TIntCube& c = IntCube;
  const TIntCube whole = Whole_Model_Cube(s);
  const auto level_has_undefined = [&] {
    for (std::int32_t x = c.X_Min; x <= c.X_Max; ++x)
      for (std::int32_t y = c.Y_Min; y <= c.Y_Max; ++y)
        if (s.ghost[x][y][Z] == Undefined_Node) return true;
    return false;
  };
  std::vector<TNoted> noted;
  // Pass o looks only at the levels exactly o away. In a model of levels 0 to 9 with Z = 2, pass 1
  // takes levels 1 and 3, pass 3 only level 5, and pass 8 finds neither and ends the search. Finds
  // are written before the next pass, so a source on a nearer level wins even if one on a farther
  // level is closer in nodes.
  for (std::int32_t o = 0; level_has_undefined(); ++o) {
    std::int32_t levels[2];
    int level_count = 0;
    if (o == 0) {
      levels[level_count++] = Z;
    } else {
      // The lower level comes first, so with the strict comparison below it wins a tie: sources
      // one straight below and one straight above give the value from below.
      if (Z - o >= whole.Z_Min) levels[level_count++] = Z - o;
      if (Z + o <= whole.Z_Max) levels[level_count++] = Z + o;
      if (level_count == 0) break;
    }
    noted.clear();
    for (std::int32_t x = c.X_Min; x <= c.X_Max; ++x)
      for (std::int32_t y = c.Y_Min; y <= c.Y_Max; ++y) {
        if (s.ghost[x][y][Z] != Undefined_Node) continue;
        double best = 1E300, value = 0;
        bool found = false;
        for (int l = 0; l < level_count; ++l) {
          const std::int32_t level = levels[l];
          for (std::int32_t i = whole.X_Min; i <= whole.X_Max; ++i)
            for (std::int32_t j = whole.Y_Min; j <= whole.Y_Max; ++j) {
              if (s.ghost[i][j][level] != Defined_Node) continue;
              const double d = node_distance(x - i, y - j, Z - level);
              if (!(d < best)) continue;
              if (Crosses_Fault(node_position(s, x, y, Z), node_position(s, i, j, level))) continue;
              best = d;
              value = s.model[i][j][level];
              found = true;
            }
        }
        if (found) noted.push_back({x, y, Z, value});
      }
    for (const TNoted& n : noted) Set_Node(n.x, n.y, n.z, n.g);
  }
  return true;
}

// --- Lateral blending ----------------------------------------------------------------

bool TLateral_Blending::Process_Model() {
  G_Filter.Take(Options);
  Extrusion_Amount = 0.33;
  Interpolation_Method_A();
  Bleed_Distance = 33;
  Interpolation_Method_B();
  // The order carries values outward: within levels that have data, then along columns into levels
  // that have none, then sideways over what the columns brought to those levels.
  if (Options.Lateral_Extrusion_Interpolate_Outliers) {
    Interpolate_Outliers();
    Interpolate_Remaining_Nodes();
    Interpolate_Residual_Nodes();
  }
  G_Filter.Apply(*Solid);
  return true;
}

// Scans the other points for the shortest qualifying segment from P1. A miss leaves 1E27 in
// Closest_Distance, so the result has to be tested before the distance is used.
bool TLateral_Blending::Distance_To_Closest_Point(std::int32_t A, const xyz_type& P1, double& Closest_Distance) const {
  Closest_Distance = 1E27;
  const double x_spacing = Solid->x_spacing;
  for (std::int32_t i = 0; i < points().Population; ++i) {
    if (i == A) continue;
    const xyz_type P2 = points().XYZ(i);
    double azimuth, inclination, length;
    Segment_Azimuth_Inclination(P1, P2, azimuth, inclination, length);
    if (std::fabs(inclination) >= 5) continue;
    // Points within one x spacing are passed over, among them a duplicate of A, which would
    // otherwise give a reach of 0.
    if (!(length > x_spacing) || !(length < Closest_Distance)) continue;
    if (Crosses_Fault(P1, P2)) continue;
    Closest_Distance = length;
  }
  return Closest_Distance < 1E27;
}

// Reach c is in world units. The box of indexes only limits the scan; the horizontal distance from
// point to node decides. Nodes already defined are left alone, so earlier writes win over later
// ones.
void TLateral_Blending::spread(const xyzg_type& p, std::int32_t k, double c) {
  TSolid& s = *Solid;
  const auto clamp = [](std::int32_t v, std::int32_t n) { return v < 0 ? 0 : v >= n ? n - 1 : v; };
  const std::int32_t i0 = clamp(s.x_loc(p.x - c), s.X_Nodes), i1 = clamp(s.x_loc(p.x + c), s.X_Nodes);
  const std::int32_t j0 = clamp(s.y_loc(p.y - c), s.Y_Nodes), j1 = clamp(s.y_loc(p.y + c), s.Y_Nodes);
  for (std::int32_t i = i0; i <= i1; ++i)
    for (std::int32_t j = j0; j <= j1; ++j) {
      if (s.ghost[i][j][k] != Undefined_Node) continue;
      const double X = s.X_Global(i), Y = s.Y_Global(j);
      const double dx = X - p.x, dy = Y - p.y;
      if (std::sqrt(dx * dx + dy * dy) > c) continue;
      if (Crosses_Fault({p.x, p.y, p.z}, {X, Y, p.z})) continue;
      // Work is split by point, so two points can reach the same node at once; hence a claim
      // instead of the plain Set_Node used by the passes split by level.
      Claim_And_Set_Node(s, i, j, k, p.g);
    }
}

bool TLateral_Blending::Interpolation_Method_A() {
  Zardoz_Show_Line("Interpolating (Method-A) ...");
  Zardoz_Progress(0, 100);
  const std::int32_t count = points().Population;
  return Run_Layers(Threaded, 0, count - 1, count, [this](std::int32_t a) { Interpolate_Method_A_Implementation(a); });
}

void TLateral_Blending::Interpolate_Method_A_Implementation(std::int32_t A) {
  const TSolid& s = *Solid;
  const xyzg_type p = points().XYZG(A);
  std::int32_t k = s.z_loc(p.z);
  // A point above or below the model works in the top or bottom level; Method B skips such a
  // point.
  k = k < 0 ? 0 : k >= s.Z_Nodes ? s.Z_Nodes - 1 : k;
  double distance;
  if (!Distance_To_Closest_Point(A, {p.x, p.y, p.z}, distance)) return;
  spread(p, k, distance * Extrusion_Amount);
}

namespace {

// Reaches of Method B are random; each thread draws from its own generator,
// seeded from the clock when a blending run starts.
std::atomic<std::uint64_t> blending_seed{0};
// Gives 1 to bleed - 1, since 0 is drawn again; bleed must be at least 2, as with 1 the loop would
// draw 0 for ever.
std::int32_t random_reach(std::int32_t bleed) {
  thread_local std::mt19937_64 generator;
  thread_local std::uint64_t seeded_with = ~0ull;
  const std::uint64_t seed = blending_seed.load();
  // A thread can outlive a run and keep its generator, so a changed seed is what makes it start
  // afresh. The thread's id is mixed in because threads would otherwise draw the same sequence.
  if (seeded_with != seed) {
    generator.seed(seed ^ std::hash<std::thread::id>()(std::this_thread::get_id()));
    seeded_with = seed;
  }
  std::uniform_int_distribution<std::int32_t> draw(0, bleed - 1);
  std::int32_t r;
  do r = draw(generator);
  while (r == 0);
  return r;
}

}  // namespace

bool TLateral_Blending::Interpolation_Method_B() {
  Zardoz_Show_Line("Interpolating (Method-B) ...");
  Zardoz_Progress(0, 100);
  // Set before the first task, which seeds from it; the blended model can therefore differ from
  // run to run.
  blending_seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Bleed_Distance = 33;
  const std::int32_t count = points().Population;
  // Runs with 33, 43 and so on up to 193, which makes 17 passes. The tasks read Bleed_Distance, so
  // it may change only between passes.
  while (Bleed_Distance < 201) {
    if (Threaded && count > 0) {
      platform::TThreadPool::Default()
          .Start_Parallel_For(0, count - 1,
                              [this](std::int64_t a) { Interpolation_Method_B_Implementation(static_cast<std::int32_t>(a)); },
                              static_cast<unsigned>(Parallel_Layer_Workers()))
          ->Rethrow_Error();
    } else {
      for (std::int32_t a = 0; a < count; ++a) Interpolation_Method_B_Implementation(a);
    }
    Zardoz_Progress(Bleed_Distance, 200);
    Bleed_Distance += 10;
  }
  return true;
}

void TLateral_Blending::Interpolation_Method_B_Implementation(std::int32_t A) {
  const TSolid& s = *Solid;
  const xyzg_type p = points().XYZG(A);
  const std::int32_t k = s.z_loc(p.z);
  if (k < IntCube.Z_Min || k > IntCube.Z_Max) return;
  double distance;
  if (!Distance_To_Closest_Point(A, {p.x, p.y, p.z}, distance)) return;
  // The draw is a percentage of the neighbour's distance. With a neighbour 200 away the first pass
  // reaches 2 to 64, while the last, drawing up to 192, can reach 384.
  spread(p, k, distance * random_reach(Bleed_Distance) / 100);
}

bool TLateral_Blending::Interpolate_Outliers() {
  Zardoz_Show_Line("Interpolating outliers ...");
  Measure_Undefined_Nodes(*Solid, IntCube, Undefined_Nodes, Defined_Nodes);
  if (Undefined_Nodes == 0) return false;
  Zardoz_Progress(0, 100);
  return Run_Layers(Threaded, IntCube.Z_Min, IntCube.Z_Max, Solid->Z_Nodes,
                    [this](std::int32_t z) { Interpolate_Outlier_Layer(z); });
}

// As in extrusion, the rings reach every defined node of the level, inside
// the index box or not.
void TLateral_Blending::Interpolate_Outlier_Layer(std::int32_t Z) {
  TSolid& s = *Solid;
  const TIntCube& c = IntCube;
  const TIntCube whole = Whole_Model_Cube(s);
  bool any = false;
  for (std::int32_t x = whole.X_Min; x <= whole.X_Max && !any; ++x)
    for (std::int32_t y = whole.Y_Min; y <= whole.Y_Max && !any; ++y)
      any = s.ghost[x][y][Z] == Defined_Node || s.ghost[x][y][Z] == Fault_Node;
  // A level with neither defined nor fault nodes has nothing to offer, so its nodes are left to
  // the column pass instead of walking the rings in vain.
  if (!any) return;
  std::vector<TNoted> noted;
  for (std::int32_t x = c.X_Min; x <= c.X_Max; ++x)
    for (std::int32_t y = c.Y_Min; y <= c.Y_Max; ++y) {
      if (s.ghost[x][y][Z] != Undefined_Node) continue;
      TRing_Search ring{s, x, y, Z, *this};
      for (std::int32_t r = 1; r <= s.X_Nodes && !ring.found; ++r) {
        const std::int32_t row0 = std::max(y - r, whole.Y_Min), row1 = std::min(y + r, whole.Y_Max);
        const std::int32_t col0 = std::max(x - r, whole.X_Min), col1 = std::min(x + r, whole.X_Max);
        if (x - r >= whole.X_Min)
          for (std::int32_t j = row0; j <= row1; ++j) ring.offer(x - r, j);
        if (x + r <= whole.X_Max)
          for (std::int32_t j = row0; j <= row1; ++j) ring.offer(x + r, j);
        if (y - r >= whole.Y_Min)
          for (std::int32_t i = col0; i <= col1; ++i) ring.offer(i, y - r);
        if (y + r <= whole.Y_Max)
          for (std::int32_t i = col0; i <= col1; ++i) ring.offer(i, y + r);
      }
      if (ring.found) noted.push_back({x, y, Z, ring.value});
    }
  for (const TNoted& n : noted) Set_Node(n.x, n.y, n.z, n.g);
}

void TLateral_Blending::Interpolate_Remaining_Nodes() {
  TSolid& s = *Solid;
  Measure_Undefined_Nodes(s, IntCube, Undefined_Nodes, Defined_Nodes);
  if (Undefined_Nodes == 0) return;
  Zardoz_Show_Line("Initializing undefined nodes ...");
  const TIntCube& c = IntCube;
  std::vector<TNoted> nodes;
  for (std::int32_t z = c.Z_Min; z <= c.Z_Max; ++z)
    for (std::int32_t y = c.Y_Min; y <= c.Y_Max; ++y)
      for (std::int32_t x = c.X_Min; x <= c.X_Max; ++x)
        if (s.ghost[x][y][z] == Undefined_Node) nodes.push_back({x, y, z, 0});
  Zardoz_Show_Line("Interpolating " + Integer_To_Grouped_Text(static_cast<long long>(nodes.size())) +
                   " remaining undefined nodes ...");
  std::vector<TNoted> noted;
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    const TNoted& node = nodes[n];
    // -1 means that no source was found in that direction. A fault node ends the walk, so a value
    // from beyond it is not used.
    std::int32_t up = -1, down = -1;
    // The whole column, not only the levels of the index box: a defined node
    // above or below the undefined ones is the one to take.
    for (std::int32_t k = node.z + 1; k < s.Z_Nodes; ++k) {
      const TNode_Status status = s.ghost[node.x][node.y][k];
      if (status == Fault_Node) break;
      if (status == Defined_Node) {
        up = k;
        break;
      }
    }
    for (std::int32_t k = node.z - 1; k >= 0; --k) {
      const TNode_Status status = s.ghost[node.x][node.y][k];
      if (status == Fault_Node) break;
      if (status == Defined_Node) {
        down = k;
        break;
      }
    }
    std::int32_t from = -1;
    // With sources on both sides the nearer is taken and a tie goes to the lower one: from level
    // 5, sources at 7 and 3 give level 3, while 6 and 3 give level 6.
    if (up >= 0 && down >= 0)
      from = up - node.z < node.z - down ? up : down;
    else
      from = up >= 0 ? up : down;
    if (from >= 0) noted.push_back({node.x, node.y, node.z, s.model[node.x][node.y][from]});
    Zardoz_Progress(static_cast<double>(n), static_cast<double>(nodes.size()));
  }
  Zardoz_Show_Line("Inserting interpolated nodes into model ...");
  for (const TNoted& n : noted) Set_Node(n.x, n.y, n.z, n.g);
}

void TLateral_Blending::Interpolate_Residual_Nodes() {
  TSolid& s = *Solid;
  Measure_Undefined_Nodes(s, IntCube, Undefined_Nodes, Defined_Nodes);
  if (Undefined_Nodes == 0) return;
  Zardoz_Show_Line("Initializing residual nodes ...");
  const TIntCube& c = IntCube;
  std::vector<TNoted> nodes;
  for (std::int32_t z = c.Z_Min; z <= c.Z_Max; ++z)
    for (std::int32_t y = c.Y_Min; y <= c.Y_Max; ++y)
      for (std::int32_t x = c.X_Min; x <= c.X_Max; ++x)
        if (s.ghost[x][y][z] == Undefined_Node) nodes.push_back({x, y, z, 0});
  Zardoz_Show_Line("Interpolating " + Integer_To_Grouped_Text(static_cast<long long>(nodes.size())) +
                   " residual nodes ...");
  const TIntCube whole = Whole_Model_Cube(s);
  std::vector<TNoted> noted;
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    const TNoted& node = nodes[n];
    bool level_defined = false;
    for (std::int32_t x = whole.X_Min; x <= whole.X_Max && !level_defined; ++x)
      for (std::int32_t y = whole.Y_Min; y <= whole.Y_Max && !level_defined; ++y)
        level_defined = s.ghost[x][y][node.z] == Defined_Node;
    if (level_defined) {
      TRing_Search ring{s, node.x, node.y, node.z, *this};
      for (std::int32_t r = 1; r <= s.X_Nodes && !ring.found; ++r) {
        // Here a side off the model is pulled to its edge: for node.x = 1 and r = 3 the left side
        // is column 0. Nodes nearer than r that are offered again this way were refused on an
        // earlier ring and are refused again, since statuses do not change during the scan.
        const std::int32_t left = std::max(node.x - r, whole.X_Min), right = std::min(node.x + r, whole.X_Max);
        const std::int32_t bottom = std::max(node.y - r, whole.Y_Min), top = std::min(node.y + r, whole.Y_Max);
        for (std::int32_t i = left; i <= right; ++i) ring.offer(i, bottom);
        for (std::int32_t i = left; i <= right; ++i) ring.offer(i, top);
        for (std::int32_t j = bottom + 1; j < top; ++j) ring.offer(left, j);
        for (std::int32_t j = bottom + 1; j < top; ++j) ring.offer(right, j);
      }
      if (ring.found) noted.push_back({node.x, node.y, node.z, ring.value});
    }
    Zardoz_Progress(static_cast<double>(n), static_cast<double>(nodes.size()));
  }
  Zardoz_Show_Line("Inserting interpolated nodes into model ...");
  for (const TNoted& n : noted) Set_Node(n.x, n.y, n.z, n.g);
}

// --- Highest probability -------------------------------------------------------------

bool THighest_Probability::Process_Model() {
  Zardoz_Show_Line("Building list of G-Types ...");
  // Values within 1E-7 of a listed one count as its class. The order of first appearance matters
  // later: at equal distance the class listed first keeps the node.
  G_Types.clear();
  for (const xyzg_type& p : points().Dat) {
    bool listed = false;
    for (const double t : G_Types)
      if (std::fabs(p.g - t) <= 1E-7) {
        listed = true;
        break;
      }
    if (!listed) G_Types.push_back(p.g);
  }
  Zardoz_Show_Line("Total G-Types = " + std::to_string(G_Types.size()));
  if (Options.Probability_Horizontal_Filter)
    Search_Radius_Squared = Options.Probability_Horizontal_Cutoff * Options.Probability_Horizontal_Cutoff;
  // Half the cutoff on each side: a cutoff of 10 admits points up to 5 above or below the node's
  // level.
  if (Options.Probability_Vertical_Filter) Search_Height = 0.5 * Options.Probability_Vertical_Cutoff;
  Zardoz_Show_Line("Computing highest probabilities ...");
  const bool result = TModeler_Core::Process_Model();
  G_Types.clear();
  return result;
}

// Runs the classes one after another over the level, with score holding the best result of each
// node so far. The array belongs to this call, so levels do not mix their scores.
bool THighest_Probability::Process_Layer(std::int32_t Z) {
  TSolid& s = *Solid;
  const TIntCube& c = IntCube;
  std::vector<double> score(static_cast<std::size_t>(s.X_Nodes) * static_cast<std::size_t>(s.Y_Nodes), 0.0);
  const double e = s.z_min + Z * s.z_spacing;
  const bool vertical = Options.Probability_Vertical_Filter;
  const bool horizontal = Options.Probability_Horizontal_Filter;
  for (const double t : G_Types)
    for (std::int32_t x = c.X_Min; x <= c.X_Max; ++x)
      for (std::int32_t y = c.Y_Min; y <= c.Y_Max; ++y) {
        // Save_Node leaves the status undefined, so a node stays open to later classes, while
        // Set_Node closes it.
        if (s.ghost[x][y][Z] != Undefined_Node) continue;
        const xyz_type node{s.X_Global(x), s.Y_Global(y), e};
        double smallest = 1E300;
        bool any = false, coincident = false;
        for (const xyzg_type& p : points().Dat) {
          if (std::fabs(p.g - t) > 1E-7) continue;
          if (vertical && (p.z < e - Search_Height || p.z > e + Search_Height)) continue;
          const double dx = p.x - node.X, dy = p.y - node.Y, dz = p.z - node.Z;
          const double squared = dx * dx + dy * dy + dz * dz;
          // squared includes the vertical offset, so this cutoff is the radius of a sphere, not of
          // a cylinder.
          if (horizontal && squared > Search_Radius_Squared) continue;
          if (Crosses_Fault(node, {p.x, p.y, p.z})) continue;
          any = true;
          // Closer than about 0.0003 the point counts as on the node; this also keeps 1 / smallest
          // from dividing by 0.
          if (squared <= 1E-7) {
            coincident = true;
            break;
          }
          smallest = std::min(smallest, squared);
        }
        double& node_score = score[static_cast<std::size_t>(x) * static_cast<std::size_t>(s.Y_Nodes) + y];
        if (coincident) {
          node_score = 100;
          Set_Node(x, y, Z, t);
          continue;
        }
        if (!any) continue;
        // Falls as distance grows, so the highest score belongs to the nearest point: 2 away gives
        // 0.25, 5 away gives 0.04. A later class must be strictly better to replace an earlier
        // one.
        const double candidate = 1 / smallest;
        if (candidate > node_score) {
          node_score = candidate;
          s.Save_Node(x, y, Z, static_cast<float>(t));
        }
      }
  return true;
}
