#include "modeling/block/kriging_3d.h"

#include "core/file_utilities.h"
#include "core/program_variables.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "modeling/gridding/geostat.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/points/points.h"

TKriging3D::TKriging3D() = default;
TKriging3D::~TKriging3D() = default;

bool TKriging3D::Process_Model() {
  GS = std::make_unique<TGeoStat>();
  TGeoStat& gs = *GS;
  gs.Two_Dimensional = false;
  gs.Variogram_File_Name = Make_Temp_File_Name("KRIG");
  const bool automatic = GetVarBool("VARIO", "AUTOMATIC_SAMPLING", false);
  gs.Automatic = automatic;
  gs.Spoke_Spacing = GetVarFloat("VARIO", "SPOKE_SPACING", 0);
  gs.Spoke_Tolerance = GetVarFloat("VARIO", "SPOKE_TOLERANCE", 0);
  gs.Distance_Increment = GetVarFloat("VARIO", "DISTANCE_INCREMENT", 0);
  gs.Distance_Tolerance = GetVarFloat("VARIO", "DISTANCE_TOLERANCE", 0);
  gs.Cutoff_Distance = GetVarFloat("VARIO", "CUTOFF_DISTANCE", 0);
  gs.Pre_Grid = GetVarBool("VARIO", "PRE_GRIDDED", false);
  gs.Points = Modeling_Points;
  const bool fitted = gs.Create_Variograms();
  gs.Points.Initialize();
  if (!fitted) {
    GS.reset();
    return false;
  }
  Actual_Variogram = automatic ? gs.best_variogram : GetVarInt("KRIG", "VARIOGRAM_TYPE", 0);
  if (GetVarBool("VARIO", "EDIT_VARIOGRAMS", false)) {
    const TEdit_Variogram_Model editor = Edit_Variogram_Model_Hook();
    if (!editor) {
      Zardoz_Error("The variogram editor is not available yet; the fitted model is used as it is.", 0);
    } else if (!editor(gs, Actual_Variogram)) {
      GS.reset();
      return false;
    }
  }
  Zardoz_Show_Line("Kriging ...");
  const bool result = TModeler_Core::Process_Model();
  if (GetVarBool("VARIO", "CREATE_VARIOGRAM_REPORT", false)) gs.Create_Report(Solid_Name, Actual_Variogram);
  if (GetVarBool("VARIO", "CREATE_VARIOGRAM_MATRIX", false)) {
    const TShow_Variogram_Matrix matrix = Show_Variogram_Matrix_Hook();
    if (!matrix)
      Zardoz_Error("The variogram matrix diagram is not available yet.", 0);
    else
      matrix(gs, Modeling_Points.X_Min, Modeling_Points.Y_Min, Modeling_Points.X_Max, Modeling_Points.Y_Max);
  }
  GS.reset();
  return result;
}

void TKriging3D::Process_Node(const xyz_type& node, std::int32_t x, std::int32_t y, std::int32_t z) {
  XYZGDist_Array points;
  std::int32_t population = 0;
  double point_g = 0;
  bool on_node = false;
  Find_Closest_Points_Within_Octants(node, 8, points, population, point_g, on_node);
  if (on_node) {
    Solid->Save_Node(x, y, z, static_cast<float>(point_g));
    return;
  }
  if (population == 0) return;
  TXyzgDist neighbours[26];
  for (std::int32_t k = 0; k < population; ++k) {
    const TXYZGDist_Type& p = points[static_cast<std::size_t>(k)];
    neighbours[k] = {p.X, p.Y, p.Z, p.G, p.Dist};
  }
  Solid->Save_Node(x, y, z,
                   static_cast<float>(GS->Krig_3D_Node(node.X, node.Y, node.Z, Actual_Variogram, population, neighbours)));
}
