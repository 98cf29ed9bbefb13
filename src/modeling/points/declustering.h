#pragma once

#include <cstdint>
#include <vector>

// Declustering trees: points that fall into one small cell are replaced by
// one point at the cell's centre whose value is reduced from the cell's
// points. Cells split into equal halves along every axis while they are
// wider (or, in 3D, taller) than the minimum, and only along the paths of
// actual points.

enum TDeclustering_Method : std::int32_t {
  Average_Declustering,
  Closest_Point_Declustering,
  Distance_Weighted_Declustering,
  Highest_Value_Declustering,
  Lowest_Value_Declustering
};

class TQuadtree_Desclustering {
 public:
  struct TNode {
    double X_Min, X_Max, X_Mid, Y_Min, Y_Max, Y_Mid;
    bool Defined;
    std::int32_t Population;
    double Sum_Z, Min_Z, Max_Z;
    double Closest_Distance, Closest_Z;
    double Numerator, Denominator;
    double Z;
    std::int32_t Parent_Node;
    // Children: [0] low X low Y, [1] low X high Y, [2] high X high Y, [3] high X low Y.
    std::int32_t Quadrant[4];
    // Points exactly at the centre, whose inverse-distance weight is infinite.
    std::int32_t Centre_Count;
    double Centre_Sum;
  };

  double Master_X_Min = 0, Master_X_Max = 0, Master_Y_Min = 0, Master_Y_Max = 0;
  double Min_Width = 0;
  std::vector<TNode> Node;
  std::int32_t Total_Nodes = 0;
  TDeclustering_Method Algorithm = Average_Declustering;

  void Initialize(double X_Min, double X_Max, double Y_Min, double Y_Max, double User_Min_Width,
                  TDeclustering_Method User_Algorithm);
  std::int32_t Init_Node(std::int32_t Parent_Node, double X_Min, double X_Max, double Y_Min, double Y_Max);
  // Points outside the start cell (bounds inclusive) are ignored.
  void Add_Point(std::int32_t A, double X, double Y, double Z);
  void Finish_Up();
};

class TOctree_Desclustering {
 public:
  struct TNode {
    double X_Min, X_Max, X_Mid, Y_Min, Y_Max, Y_Mid, Z_Min, Z_Max, Z_Mid;
    bool Defined;
    std::int32_t Population;
    double Sum_G, Min_G, Max_G;
    double Closest_Distance, Closest_G;
    double Numerator, Denominator;
    double G;
    std::int32_t Parent_Node;
    // 0-3 the low-Z half in the quadrant order of the quadtree, 4-7 the high-Z half.
    std::int32_t Octant[8];
    std::int32_t Centre_Count;
    double Centre_Sum;
  };

  double Master_X_Min = 0, Master_X_Max = 0, Master_Y_Min = 0, Master_Y_Max = 0, Master_Z_Min = 0,
         Master_Z_Max = 0;
  double Min_Width = 0, Min_Height = 0;
  std::vector<TNode> Node;
  std::int32_t Total_Nodes = 0;
  TDeclustering_Method Algorithm = Average_Declustering;

  void Initialize(double X_Min, double X_Max, double Y_Min, double Y_Max, double Z_Min, double Z_Max,
                  double User_Min_Width, double User_Min_Height, TDeclustering_Method User_Algorithm);
  std::int32_t Init_Node(std::int32_t Parent_Node, double X_Min, double X_Max, double Y_Min, double Y_Max,
                         double Z_Min, double Z_Max);
  void Add_Point(std::int32_t A, double X, double Y, double Z, double G);
  void Finish_Up();
};
