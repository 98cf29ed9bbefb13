/*
 * Merges crowded data points by sorting them into a tree of cells and reducing the points of an
 * occupied leaf to one value. Initialize creates the root as node 0, Add_Point walks a point down
 * from a given node and creates the children it needs, and Finish_Up turns the leaf totals into
 * values, so the calls must come in that order. The nodes sit in one growing vector and refer to
 * one another by index. The quadtree and the octree share the templates for totals and reduction
 * and differ in the third axis.
 */
#include "modeling/points/declustering.h"

#include "core/ranges.h"
#include "core/zardoz.h"

namespace {

// A cell splits while it is wider than the minimum, and while halving can
// still make it narrower: two identical points would otherwise split forever.
bool can_split(double low, double high, double minimum) {
  const double mid = (low + high) / 2;
  // Halving goes on until the side is no longer than the minimum: 10 with a minimum of 3 becomes
  // 5, then 2.5, and stops. With a minimum of 0 the tests on mid are what ends it.
  return high - low > minimum && mid > low && mid < high;
}

// Reduction of one cell. A point exactly at the centre has an infinite
// inverse-distance weight, so such points alone decide the weighted mean.
template <typename TCell>
double reduced(const TCell& cell, TDeclustering_Method method, double sum, double minimum, double maximum,
               double closest) {
  switch (method) {
    case Average_Declustering:
      return sum / cell.Population;
    case Closest_Point_Declustering:
      return closest;
    case Distance_Weighted_Declustering:
      // Without centre points, a value 10 at distance 1 and a value 20 at distance 2 give (10 + 5)
      // / (1 + 0.25) = 12. Finish_Up passes occupied cells only, so in that case at least one
      // weight has been added to the denominator.
      if (cell.Centre_Count > 0) return cell.Centre_Sum / cell.Centre_Count;
      return cell.Numerator / cell.Denominator;
    case Highest_Value_Declustering:
      return maximum;
    case Lowest_Value_Declustering:
      return minimum;
  }
  return No_Data_Value;
}

// The totals and extremes come in by reference because the quadtree names them after Z and the
// octree after G; the fields with common names are reached through the cell.
template <typename TCell>
void accumulate(TCell& cell, double value, double squared, double& sum, double& minimum, double& maximum,
                double& closest) {
  cell.Population += 1;
  sum += value;
  if (value < minimum) minimum = value;
  if (value > maximum) maximum = value;
  // Closest_Distance holds a squared distance, which ranks points just as well without a root. On
  // a tie the point added first stays.
  if (squared < cell.Closest_Distance) {
    cell.Closest_Distance = squared;
    closest = value;
  }
  // Returning here keeps the divisions below away from zero; the point has already counted in
  // population, sum and extremes.
  if (squared == 0) {
    cell.Centre_Count += 1;
    cell.Centre_Sum += value;
    return;
  }
  cell.Numerator += value / squared;
  cell.Denominator += 1 / squared;
}

}  // namespace

void TQuadtree_Desclustering::Initialize(double X_Min, double X_Max, double Y_Min, double Y_Max,
                                         double User_Min_Width, TDeclustering_Method User_Algorithm) {
  Zardoz_Show_Line("Resolving duplicates and implicitly declustering ...");
  Master_X_Min = X_Min;
  Master_X_Max = X_Max;
  Master_Y_Min = Y_Min;
  Master_Y_Max = Y_Max;
  Min_Width = User_Min_Width;
  Algorithm = User_Algorithm;
  Node.clear();
  Total_Nodes = 0;
  // The root must land at index 0, so the vector is emptied and the counter reset before it is
  // made. Parent -1 marks it as the top.
  Init_Node(-1, X_Min, X_Max, Y_Min, Y_Max);
}

// Appends a cell and returns its index, which is right only while Total_Nodes advances together
// with the vector. The append can move the whole vector, so references to nodes taken earlier must
// not be used afterwards.
std::int32_t TQuadtree_Desclustering::Init_Node(std::int32_t Parent_Node, double X_Min, double X_Max, double Y_Min,
                                                double Y_Max) {
  TNode node{};
  node.X_Min = X_Min, node.X_Max = X_Max, node.X_Mid = (X_Min + X_Max) / 2;
  node.Y_Min = Y_Min, node.Y_Max = Y_Max, node.Y_Mid = (Y_Min + Y_Max) / 2;
  // Opposite extremes let the first ordinary value replace both. Z keeps its -1E27 in cells that
  // take no points, inner cells included.
  node.Min_Z = 1E27;
  node.Max_Z = -1E27;
  node.Closest_Distance = 1E27;
  node.Z = -1E27;
  node.Parent_Node = Parent_Node;
  for (std::int32_t& child : node.Quadrant) child = -1;
  Node.push_back(node);
  return Total_Nodes++;
}

void TQuadtree_Desclustering::Add_Point(std::int32_t A, double X, double Y, double Z) {
  for (;;) {
    const TNode& cell = Node[static_cast<std::size_t>(A)];
    // The negated test also turns away NaN coordinates, for which all these comparisons are false.
    if (!(X >= cell.X_Min && X <= cell.X_Max && Y >= cell.Y_Min && Y <= cell.Y_Max)) return;
    // One axis that can still split is enough, and then both are halved: a cell 10 by 40 with a
    // minimum of 3 goes down four levels to 0.625 by 2.5.
    if (!can_split(cell.X_Min, cell.X_Max, Min_Width) && !can_split(cell.Y_Min, cell.Y_Max, Min_Width)) break;
    // A point on a middle line goes to the lower half, whose inclusive bound admits it on the next
    // pass. In a cell from 0 to 10, X = 5 continues in 0 to 5.
    const bool high_x = X > cell.X_Mid, high_y = Y > cell.Y_Mid;
    const int quadrant = high_x ? (high_y ? 2 : 3) : (high_y ? 1 : 0);
    std::int32_t child = cell.Quadrant[quadrant];
    if (child < 0) {
      const double x0 = high_x ? cell.X_Mid : cell.X_Min, x1 = high_x ? cell.X_Max : cell.X_Mid;
      const double y0 = high_y ? cell.Y_Mid : cell.Y_Min, y1 = high_y ? cell.Y_Max : cell.Y_Mid;
      child = Init_Node(A, x0, x1, y0, y1);
      // The reference cell may dangle once Init_Node has grown the vector, so the parent is looked
      // up again by index.
      Node[static_cast<std::size_t>(A)].Quadrant[quadrant] = child;
    }
    A = child;
  }
  TNode& leaf = Node[static_cast<std::size_t>(A)];
  const double dx = X - leaf.X_Mid, dy = Y - leaf.Y_Mid;
  accumulate(leaf, Z, dx * dx + dy * dy, leaf.Sum_Z, leaf.Min_Z, leaf.Max_Z, leaf.Closest_Z);
}

// Inner cells pass their points on and keep a population of 0, so the test picks out the occupied
// leaves.
void TQuadtree_Desclustering::Finish_Up() {
  for (TNode& cell : Node)
    if (cell.Population > 0) cell.Z = reduced(cell, Algorithm, cell.Sum_Z, cell.Min_Z, cell.Max_Z, cell.Closest_Z);
}

void TOctree_Desclustering::Initialize(double X_Min, double X_Max, double Y_Min, double Y_Max, double Z_Min,
                                       double Z_Max, double User_Min_Width, double User_Min_Height,
                                       TDeclustering_Method User_Algorithm) {
  Zardoz_Show_Line("Resolving duplicates and implicitly declustering ...");
  Master_X_Min = X_Min, Master_X_Max = X_Max;
  Master_Y_Min = Y_Min, Master_Y_Max = Y_Max;
  Master_Z_Min = Z_Min, Master_Z_Max = Z_Max;
  Min_Width = User_Min_Width;
  Min_Height = User_Min_Height;
  Algorithm = User_Algorithm;
  Node.clear();
  Total_Nodes = 0;
  Init_Node(-1, X_Min, X_Max, Y_Min, Y_Max, Z_Min, Z_Max);
}

std::int32_t TOctree_Desclustering::Init_Node(std::int32_t Parent_Node, double X_Min, double X_Max, double Y_Min,
                                              double Y_Max, double Z_Min, double Z_Max) {
  TNode node{};
  node.X_Min = X_Min, node.X_Max = X_Max, node.X_Mid = (X_Min + X_Max) / 2;
  node.Y_Min = Y_Min, node.Y_Max = Y_Max, node.Y_Mid = (Y_Min + Y_Max) / 2;
  node.Z_Min = Z_Min, node.Z_Max = Z_Max, node.Z_Mid = (Z_Min + Z_Max) / 2;
  node.Min_G = 1E27;
  node.Max_G = -1E27;
  node.Closest_Distance = 1E27;
  node.G = -1E27;
  node.Parent_Node = Parent_Node;
  for (std::int32_t& child : node.Octant) child = -1;
  Node.push_back(node);
  return Total_Nodes++;
}

void TOctree_Desclustering::Add_Point(std::int32_t A, double X, double Y, double Z, double G) {
  for (;;) {
    const TNode& cell = Node[static_cast<std::size_t>(A)];
    if (!(X >= cell.X_Min && X <= cell.X_Max && Y >= cell.Y_Min && Y <= cell.Y_Max && Z >= cell.Z_Min &&
          Z <= cell.Z_Max))
      return;
    // Height has its own minimum, but a cell is halved on all three axes as long as one of them
    // can still split.
    if (!can_split(cell.X_Min, cell.X_Max, Min_Width) && !can_split(cell.Y_Min, cell.Y_Max, Min_Width) &&
        !can_split(cell.Z_Min, cell.Z_Max, Min_Height))
      break;
    const bool high_x = X > cell.X_Mid, high_y = Y > cell.Y_Mid, high_z = Z > cell.Z_Mid;
    // Adding 4 for the upper half keeps the quadtree's order within a layer: high X, low Y and
    // high Z give 3 + 4 = 7.
    const int octant = (high_x ? (high_y ? 2 : 3) : (high_y ? 1 : 0)) + (high_z ? 4 : 0);
    std::int32_t child = cell.Octant[octant];
    if (child < 0) {
      const double x0 = high_x ? cell.X_Mid : cell.X_Min, x1 = high_x ? cell.X_Max : cell.X_Mid;
      const double y0 = high_y ? cell.Y_Mid : cell.Y_Min, y1 = high_y ? cell.Y_Max : cell.Y_Mid;
      const double z0 = high_z ? cell.Z_Mid : cell.Z_Min, z1 = high_z ? cell.Z_Max : cell.Z_Mid;
      child = Init_Node(A, x0, x1, y0, y1, z0, z1);
      Node[static_cast<std::size_t>(A)].Octant[octant] = child;
    }
    A = child;
  }
  TNode& leaf = Node[static_cast<std::size_t>(A)];
  // Vertical and horizontal offsets weigh the same in the distance, whatever the two minimum sizes
  // are.
  const double dx = X - leaf.X_Mid, dy = Y - leaf.Y_Mid, dz = Z - leaf.Z_Mid;
  accumulate(leaf, G, dx * dx + dy * dy + dz * dz, leaf.Sum_G, leaf.Min_G, leaf.Max_G, leaf.Closest_G);
}

void TOctree_Desclustering::Finish_Up() {
  for (TNode& cell : Node)
    if (cell.Population > 0) cell.G = reduced(cell, Algorithm, cell.Sum_G, cell.Min_G, cell.Max_G, cell.Closest_G);
}
