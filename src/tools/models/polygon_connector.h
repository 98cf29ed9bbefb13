#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "coords/units.h"
#include "datasheet/data_gator.h"

class s3d_object;

// Command 324, as its command reads the options.
struct TPolyConnectorOptions {
  // The skin's name (optional), the two polyline files (datasheet files of
  // XYZ points) and the skin's colour.
  std::int32_t Name_Column = 0, File_A_Column = 0, File_B_Column = 0, Color_Column = 0;
  // The scene's top group.
  std::string Group_Name;
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
};

// Two polylines of each row, both taken as closed rings, joined in 3D by a
// skin of triangles: every segment of the first with every segment of the
// second, two triangles each, so that rings of m and n points give 2 m n
// triangles.
class TGU_Poly_Connector : public TDataGator {
 public:
  TGU_Poly_Connector(TSuperGrid& datasheet, const TPolyConnectorOptions& options);
  ~TGU_Poly_Connector() override;
  bool Process() override;
  void Process_Row() override;
  std::unique_ptr<s3d_object> S3D;
  // The triangles written by the last Process.
  std::int64_t Triangles = 0;

 private:
  TPolyConnectorOptions m_options;
  TGatorString Segment_Name;
  TGatorFile File_A, File_B;
  TGatorInteger Segment_Color;
  pugi::xml_node Primary_Group;
};
