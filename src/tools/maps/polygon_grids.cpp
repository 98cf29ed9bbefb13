/*
 * Fills an output grid with a default value, then stamps each row's polygon onto it with that
 * row's attribute value. Process picks the lattice, from the project or from a loaded input grid,
 * and hands over to the base class, whose run brings the rows to Process_Row. The rows change
 * nothing but the grid in memory. Finalize then turns that grid into a grid file or datasheet rows
 * and records the outcome in Written, which Process returns.
 */
#include "tools/maps/polygon_grids.h"

#include <algorithm>

#include "core/plane_geometry.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_compatibility.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/modeling_services.h"
#include "modeling/streams/point_streams.h"

TGU_PolyGrid::TGU_PolyGrid(TOvCommandType op_type, TSuperGrid& datasheet, const TPolygonGridOptions& options)
    : TDataGator(op_type, false, datasheet), m_options(options) {}

TGU_PolyGrid::~TGU_PolyGrid() = default;

bool TGU_PolyGrid::Process() {
  const TPolygonGridOptions& o = m_options;
  DefCol(Polygon_File_Name, o.File_Column, true);
  DefCol(Attribute, o.Attribute_Column, Units_Undefined, false, true);
  // Cleared first, so that a success from an earlier run cannot be returned by this one.
  Written = false;
  Output_Grid = std::make_unique<TGrd>();
  if (op_type == polygons2grid_command) {
    Project_Grid(*Output_Grid, o.Default);
  } else {
    Input_Grid = std::make_unique<TGrd>();
    std::string name = o.Input_Grid;
    if (!Input_Grid->Load(name, "")) return false;
    Copy_Grid_Header(*Input_Grid, *Output_Grid);
    // Nodes that no polygon covers keep this value, so it has to be in place before the first row
    // is burned.
    for (std::int32_t x = 0; x < Output_Grid->X_Nodes; ++x)
      for (std::int32_t y = 0; y < Output_Grid->Y_Nodes; ++y) Output_Grid->Save_Node(x, y, o.Default);
  }
  if (!TDataGator::Process()) return false;
  Finalize();
  return Written;
}

// A row whose file cannot be loaded, or holds fewer than three points, returns before it touches
// the grid.
void TGU_PolyGrid::Process_Row() {
  xy_object polygon;
  if (!polygon.load_from_ovdat_file(Polygon_File_Name.Value)) return;
  std::vector<xy_type> vertices;
  polygon.ResetStream();
  for (xy_type p{0, 0}; polygon.GetNextPoint(p);) vertices.push_back(p);
  if (vertices.size() < 3) {
    Zardoz_Error("The clipping polygon file " + Polygon_File_Name.Value + " contains less than three points.");
    return;
  }
  double x_min = vertices[0].x, x_max = x_min, y_min = vertices[0].y, y_max = y_min;
  for (const xy_type& p : vertices) {
    x_min = std::min(x_min, p.x), x_max = std::max(x_max, p.x);
    y_min = std::min(y_min, p.y), y_max = std::max(y_max, p.y);
  }
  TGrd& grid = *Output_Grid;
  // Only the nodes of the polygon's box are tested; nodes off the grid are
  // left alone.
  const std::int32_t i0 = std::max(0, grid.X_Local(x_min)), i1 = std::min(grid.X_Nodes - 1, grid.X_Local(x_max));
  // With 50 nodes, a box from local index -4 to 60 is clamped to 0 to 49. A box wholly beyond the
  // grid, 55 to 60, gives 55 to 49 and the loop does not run.
  const std::int32_t j0 = std::max(0, grid.Y_Local(y_min)), j1 = std::min(grid.Y_Nodes - 1, grid.Y_Local(y_max));
  for (std::int32_t i = i0; i <= i1; ++i)
    for (std::int32_t j = j0; j <= j1; ++j)
      if (Point_In_Polygon({grid.X_Global(i), grid.Y_Global(j)}, vertices.data(), static_cast<int>(vertices.size())))
        grid.Save_Node(i, j, Attribute.Value);
}

// Expects both grids on one lattice, since a single i, j reads Z from the input and G from the
// output. Y runs fastest: on a 3 by 4 grid, node (2, 1) lands 2 * 4 + 1 = 9 rows below the first
// data row.
void TGU_PolyGrid::write_node_rows() {
  TSuperGrid& sheet = *m_options.Output_Sheet;
  TGrd& input = *Input_Grid;
  TGrd& output = *Output_Grid;
  const std::int64_t rows = static_cast<std::int64_t>(input.X_Nodes) * input.Y_Nodes;
  sheet.Clear(6, static_cast<std::int32_t>(std::max<std::int64_t>(rows, 1)) + sheet.First_Data_Row());
  Zardoz_Show_Line("Formating datasheet...");
  const TModeling_Project_Units project = Modeling_Services().Project_Units();
  sheet.Define_Column(2, "X", ctXY, project.Out_XY_Units, 100);
  sheet.Define_Column(3, "Y", ctXY, project.Out_XY_Units, 100);
  sheet.Define_Column(4, "Z", ctZValue, project.Out_Z_Units, 100);
  sheet.Define_Column(5, "G", ctZValue, Units_Undefined, 100);
  std::int32_t row = sheet.First_Data_Row();
  for (std::int32_t i = 0; i < input.X_Nodes; ++i) {
    for (std::int32_t j = 0; j < input.Y_Nodes; ++j, ++row) {
      sheet.Set_Cells(2, row, Real_To_Text(6, input.X_Global(i)));
      sheet.Set_Cells(3, row, Real_To_Text(6, input.Y_Global(j)));
      sheet.Set_Cells(4, row, Real_To_Text(6, input.Node(i, j)));
      sheet.Set_Cells(5, row, Real_To_Text(6, output.Node(i, j)));
    }
    Zardoz_Progress(i + 1, input.X_Nodes);
  }
  sheet.Optimize();
  sheet.Set_Modified(true);
  Zardoz_Close();
}

// Without an output sheet Written stays false. The grids are released here, so nothing after this
// call may use them.
void TGU_PolyGrid::Finalize() {
  if (op_type == polygons_to_xyzg_command) {
    if (m_options.Output_Sheet) {
      write_node_rows();
      Written = true;
    }
  } else {
    Written = Output_Grid->Save(m_options.Output_Grid);
  }
  Input_Grid.reset();
  Output_Grid.reset();
  TDataGator::Finalize();
}
