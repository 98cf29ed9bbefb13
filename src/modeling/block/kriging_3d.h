#pragma once

#include <memory>
#include <string>

#include "modeling/block/modeler_core.h"

class TGeoStat;

// Three-dimensional ordinary kriging: variograms fitted to all points, each
// node kriged from the closest points of the eight octants around it (up to
// 3 each). Values are written without changing the node status.
class TKriging3D : public TModeler_Core {
 public:
  std::unique_ptr<TGeoStat> GS;
  std::int32_t Actual_Variogram = 0;
  std::string Solid_Name;

  TKriging3D();
  ~TKriging3D() override;
  // False before any node is kriged when the variograms cannot be fitted or
  // the variogram editor is declined.
  bool Process_Model() override;
  // The node loop with GS and Actual_Variogram already set; Search_Tree off
  // scans every point for every node (same result, far slower).
  bool Krige_Nodes(bool Search_Tree = true);
  void Process_Node(const xyz_type& Node_Global, std::int32_t x, std::int32_t y, std::int32_t z) override;
};
