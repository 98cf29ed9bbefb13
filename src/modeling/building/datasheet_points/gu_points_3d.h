#pragma once

#include <pugixml.hpp>

#include <memory>

#include "tools/data_gator.h"

class TSpatial_Filter;
class s3d_object;

// The datasheet's XYZ points (XYZG_INPUT X_COLUMN, Y_COLUMN, Z_COLUMN, in
// the project's output units) as red spheres in a scene of the tool's own,
// under the group "Control Points": each sphere's radius is a quarter of a
// percent of the project's horizontal diagonal. Rows that the spatial filter
// (SPATIAL_FILTER options) removes are left out. Engines that show a model
// built from a datasheet append this scene's data to their own.
class TGU_Points3D : public TDataGator {
 public:
  TGU_Points3D(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet);
  ~TGU_Points3D() override;

  // The scene the rows go into; made by Process, owned until taken.
  std::unique_ptr<s3d_object> S3D;

  // False when a column cannot be declared or the user cancelled.
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

 private:
  TGatorXY XY;
  TGatorReal Z;
  std::unique_ptr<TSpatial_Filter> Filter;
  pugi::xml_node Spheres;
  double Size = 0;
};
