/*
 * Kriges a block model in two stages: a geostatistics object is set up from the options and fits
 * variograms to the points, then the base class's node loop estimates nodes from neighbours
 * gathered by octant. The stages share GS and Actual_Variogram, which must both be set before the
 * loop starts, because Process_Node reads them for its estimates. A failed fit or a declined
 * editor ends the run before the loop.
 */
#include "modeling/block/kriging_3d.h"

#include "core/file_utilities.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/block/layer_loops.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "modeling/gridding/geostat.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/points/points.h"

TKriging3D::TKriging3D() { Columns_In_Parallel = true; }
TKriging3D::~TKriging3D() = default;

bool TKriging3D::Process_Model() {
  GS = std::make_unique<TGeoStat>();
  TGeoStat& gs = *GS;
  gs.Two_Dimensional = false;
  gs.Variogram_File_Name = Make_Temp_File_Name("KRIG");
  const TBlock_Modeling_Options& o = Options;
  const bool automatic = o.Vario_Automatic;
  gs.Automatic = automatic;
  gs.Spoke_Spacing = o.Vario_Spoke_Spacing;
  gs.Spoke_Tolerance = o.Vario_Spoke_Tolerance;
  gs.Distance_Increment = o.Vario_Distance_Increment;
  gs.Distance_Tolerance = o.Vario_Distance_Tolerance;
  gs.Cutoff_Distance = o.Vario_Cutoff_Distance;
  gs.Pre_Grid = o.Vario_Pre_Gridded;
  gs.Points = points();
  gs.Threads = Parallel_Layer_Workers();
  const bool fitted = gs.Create_Variograms();
  gs.Points.Initialize();
  if (!fitted) {
    GS.reset();
    return false;
  }
  // An automatic fit chooses the model itself; otherwise the options' type is used, although the
  // fit above ran either way.
  Actual_Variogram = automatic ? gs.best_variogram : o.Variogram_Type;
  if (o.Vario_Edit) {
    const TEdit_Variogram_Model editor = Edit_Variogram_Model_Hook();
    if (!editor) {
      // A substitution, not a failure: the grid is made with the fitted model.
      Report_Run_Warning(Zardoz_Get_Batch_Mode()
                             ? "The variogram editor needs the program's window; the fitted model is used as it is."
                             : "The variogram editor is not available yet; the fitted model is used as it is.");
    } else if (!editor(gs, Actual_Variogram)) {
      GS.reset();
      return false;
    }
  }
  Zardoz_Show_Line("Kriging ...");
  // Kept rather than returned at once: the report and the matrix below still need GS, and they run
  // even when the loop gives false.
  const bool result = Krige_Nodes();
  if (o.Vario_Report) gs.Create_Report(Solid_Name, Actual_Variogram);
  if (o.Vario_Matrix) {
    const TShow_Variogram_Matrix matrix = Show_Variogram_Matrix_Hook();
    if (!matrix)
      Zardoz_Error(Zardoz_Get_Batch_Mode() ? "The variogram matrix diagram is shown in the program's window only."
                                           : "The variogram matrix diagram is not available yet.",
                   0);
    else
      matrix(gs, o.Vario_Matrix_Layout, points().X_Min, points().Y_Min, points().X_Max, points().Y_Max);
  }
  GS.reset();
  return result;
}

bool TKriging3D::Krige_Nodes(bool Search_Tree) {
  if (Search_Tree) Initialize_Octant_Tree();
  // The qualified call runs the base loop; an unqualified one would dispatch to this class's
  // Process_Model, which calls back here without end.
  const bool result = TModeler_Core::Process_Model();
  Octant_Tree.reset();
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
  // Without neighbours nothing is written and the node keeps what it had.
  if (population == 0) return;
  // Room for 26, above the 24 that eight octants of three points can give; a larger yield per
  // octant needs a larger array.
  TXyzgDist neighbours[26];
  for (std::int32_t k = 0; k < population; ++k) {
    const TXYZGDist_Type& p = points[static_cast<std::size_t>(k)];
    neighbours[k] = {p.X, p.Y, p.Z, p.G, p.Dist};
  }
  Solid->Save_Node(x, y, z,
                   static_cast<float>(GS->Krig_3D_Node(node.X, node.Y, node.Z, Actual_Variogram, population, neighbours)));
}
