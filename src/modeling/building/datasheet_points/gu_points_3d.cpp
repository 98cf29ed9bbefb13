#include "modeling/building/datasheet_points/gu_points_3d.h"

#include <cmath>

#include "database/dm.h"
#include "database/outfo.h"
#include "modeling/extraction/spatial_filter.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// Control points stand out in red against any colour ramp of the model.
constexpr TColor Control_Point_Colour = 255;
// Percent of the project's horizontal diagonal.
constexpr double Control_Point_Size_Percent = 0.25;

}  // namespace

TGU_Points3D::TGU_Points3D(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet)
    : TDataGator(op_type, new_datasheet, datasheet) {}

TGU_Points3D::~TGU_Points3D() = default;

bool TGU_Points3D::Process() {
  if (!DefVar(XY, "XYZG_INPUT", "X_COLUMN", dm->OutXYUnits(), true, true, "Y_COLUMN")) return false;
  if (!DefVar(Z, "XYZG_INPUT", "Z_COLUMN", dm->OutZUnits(), true, true)) return false;
  const double diagonal = std::hypot(Outfo->X_Max - Outfo->X_Min, Outfo->Y_Max - Outfo->Y_Min);
  Size = Control_Point_Size_Percent * diagonal / 100;
  Filter = std::make_unique<TSpatial_Filter>();
  S3D = std::make_unique<s3d_object>("", true);
  Spheres = S3D->Spheres_Start(S3D->group(S3D->DataNode, "Control Points"), "Spheres");
  if (!TDataGator::Process()) return false;
  Finalize();
  return true;
}

void TGU_Points3D::Process_Row() {
  if (Filter->Is_Spatially_Filtered(XY.X, XY.Y, Z.Value)) return;
  // The vertical scale of the control points is that of the model: 1.
  S3D->Spheres_Add(Spheres, {XY.X, XY.Y, Z.Value}, Control_Point_Colour, Size, Size);
}

void TGU_Points3D::Finalize() {
  Filter.reset();
  TDataGator::Finalize();
}
