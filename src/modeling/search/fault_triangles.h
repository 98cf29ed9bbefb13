#pragma once

#include <string>
#include <vector>

#include "core/records.h"

// Fault surfaces as 3D triangles. Interpolation asks whether the straight
// line between a data point and a target crosses any of them. The fault file
// is headerless: one 72-byte record per triangle, nine little-endian doubles
// V1.X, V1.Y, V1.Z, V2.X ... V3.Z.
struct TFault_Triangle {
  xyz_type V1;
  xyz_type V2;
  xyz_type V3;
};
static_assert(sizeof(TFault_Triangle) == 72);

class TFault_Triangle_List {
 public:
  std::vector<TFault_Triangle> List;

  void Add(const xyz_type& V1, const xyz_type& V2, const xyz_type& V3) { List.push_back({V1, V2, V3}); }
  // Whether the segment P1-P2 meets a triangle (a hit no farther than its
  // length from P1). A segment of length 0 crosses nothing. Only reads the
  // list, so worker threads may call it together.
  bool Intersects(const xyz_type& P1, const xyz_type& P2) const;
  // Lowers every vertex by the grid's value at the nearest node (or the
  // nearest defined node); false when the grid cannot be loaded.
  bool Offset_Based_On_Grid(const std::string& Grid_Name);
  // False with "Error: Fault file (<name>) does not exist." for a missing file.
  bool Load_From_File(const std::string& File_Name);
  void Save_To_File(const std::string& File_Name) const;
};
