// The grid as an ASCII DXF drawing of one 3D polygon mesh (a POLYLINE with
// flag 16), optionally closed down to a base elevation by a skirt: a ring of
// vertices around the grid that repeats the edge nodes' positions.
//
// A polygon mesh has a vertex at every node: a null node would stand at
// -1E27 and pull its cells down to it. Unless null nodes are asked for, a
// grid holding any is therefore written as 3D faces instead: a quadrilateral
// for every cell whose four corners are defined, a triangle for one with
// three, and the skirt as upright faces below the defined nodes of the
// outer rows and columns.
#include <algorithm>
#include <array>
#include <vector>
#include <string>

#include "core/dxf_writer.h"
#include "core/loop_progress.h"
#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"

namespace dxf_mesh_detail {

bool has_null_node(const TGrd& grid) {
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y)
      if (Is_No_Data(grid.data[x][y])) return true;
  return false;
}

// One 3DFACE; a triangle repeats its third corner as the fourth.
void write_face(TDxfGroupWriter& w, const std::string& layer, int color, const xyz_type* corners, int count) {
  xyz_type four[4];
  for (int k = 0; k < 4; ++k) four[k] = corners[std::min(k, count - 1)];
  w.Face(layer, color, four);
}

void write_faces(TDxfGroupWriter& w, const TGrd& grid, const TDxfMeshOptions& dxf, const std::string& layer, double zmin,
                 double skirt_elevation) {
  const auto z_of = [&](double z) { return dxf.rescale ? (z - zmin) * dxf.vertical_scale : z; };
  const auto corner = [&](std::int32_t i, std::int32_t j) {
    return xyz_type{grid.X_Global(i), grid.Y_Global(j), z_of(grid.data[i][j])};
  };
  for (std::int32_t j = 0; j + 1 < grid.Y_Nodes; ++j) {
    Zardoz_Check_Cancel();
    for (std::int32_t i = 0; i + 1 < grid.X_Nodes; ++i) {
      // The cell's corners counter-clockwise from the south-west.
      const std::int32_t at[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
      xyz_type defined[4];
      int count = 0;
      for (const auto& node : at)
        if (!Is_No_Data(grid.data[node[0]][node[1]])) defined[count++] = corner(node[0], node[1]);
      if (count >= 3) write_face(w, layer, dxf.color, defined, count);
    }
    Zardoz_Progress(j + 1, grid.Y_Nodes);
  }
  if (!dxf.skirt) return;
  // The outer nodes in order round the grid, each wall between two
  // neighbours that are both defined.
  std::vector<std::array<std::int32_t, 2>> ring;
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i) ring.push_back({i, 0});
  for (std::int32_t j = 1; j < grid.Y_Nodes; ++j) ring.push_back({grid.X_Nodes - 1, j});
  for (std::int32_t i = grid.X_Nodes - 2; i >= 0; --i) ring.push_back({i, grid.Y_Nodes - 1});
  for (std::int32_t j = grid.Y_Nodes - 2; j >= 0; --j) ring.push_back({0, j});
  const double base = z_of(skirt_elevation);
  for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
    const auto& a = ring[k];
    const auto& b = ring[k + 1];
    if (Is_No_Data(grid.data[a[0]][a[1]]) || Is_No_Data(grid.data[b[0]][b[1]])) continue;
    const xyz_type top_a = corner(a[0], a[1]), top_b = corner(b[0], b[1]);
    const xyz_type wall[4] = {top_a, top_b, {top_b.X, top_b.Y, base}, {top_a.X, top_a.Y, base}};
    write_face(w, layer, dxf.color, wall, 4);
  }
}

}  // namespace dxf_mesh_detail

bool Write_Dxf_Mesh_Grid(const TGrd& grid, const TGridExportOptions& options) {
  const TDxfMeshOptions& dxf = options.dxf;
  double zmin = 0, zmax = 0;
  Written_Z_Range(grid, zmin, zmax);
  const double skirt_elevation = dxf.auto_skirt ? zmin : dxf.skirt_elevation;
  const std::string layer = std::to_string(dxf.layer);
  Zardoz_Show_Line("Converting to DXF mesh [" + options.output_file + "] ...");
  TGridFileWriter out(options.output_file);
  // The file goes out in pieces as it grows: a large grid's mesh is never
  // held whole in memory.
  TDxfGroupWriter w;
  w.Set_Sink([&out](std::string_view bytes) { out.Write(bytes); });
  w.Begin_Section("HEADER");
  w.Header_Point("$LIMMIN", grid.X_Min, grid.Y_Min);
  w.Header_Point("$LIMMAX", grid.X_Max, grid.Y_Max);
  w.End_Section();

  w.Begin_Section("TABLES");
  w.Begin_Table("LAYER", 1);
  w.Layer_Entry(layer, dxf.color, "CONTINUOUS");
  w.End_Table();
  w.Begin_Table("STYLE", 1);
  w.Text_Style_Entry("TXT", 0.2);
  w.End_Table();
  w.End_Section();

  w.Begin_Section("BLOCKS");
  w.End_Section();

  w.Begin_Section("ENTITIES");
  if (!options.export_nulls && dxf_mesh_detail::has_null_node(grid)) {
    dxf_mesh_detail::write_faces(w, grid, dxf, layer, zmin, skirt_elevation);
    w.End_Section();
    w.End_File();
    w.Flush();
    out.Commit();
    return true;
  }
  const int ring = dxf.skirt ? 2 : 0;
  TDxfPolyline mesh;
  mesh.Layer = layer;
  mesh.Colour = dxf.color;
  mesh.Flags = 16;
  mesh.Elevation = 0.0;
  mesh.Mesh_M = grid.Y_Nodes + ring;
  mesh.Mesh_N = grid.X_Nodes + ring;
  w.Polyline(mesh, TDxfPolylineOrder::Scene);

  const auto write_vertex = [&](double x, double y, double z) {
    if (dxf.rescale) z = (z - zmin) * dxf.vertical_scale;
    w.Vertex({layer, std::nullopt, x, y, z, 64});
  };
  for (std::int32_t m = -1; m <= grid.Y_Nodes; ++m) {
    Zardoz_Check_Cancel();
    const std::int32_t row = std::clamp(m, 0, grid.Y_Nodes - 1);
    for (std::int32_t n = -1; n <= grid.X_Nodes; ++n) {
      const std::int32_t column = std::clamp(n, 0, grid.X_Nodes - 1);
      const bool node = n == column && m == row;
      if (node)
        write_vertex(grid.X_Global(column), grid.Y_Global(row), grid.data[column][row]);
      else if (dxf.skirt)
        write_vertex(grid.X_Global(column), grid.Y_Global(row), skirt_elevation);
    }
    Zardoz_Progress(m + 1, grid.Y_Nodes + 2);
  }
  w.Sequence_End();
  w.End_Section();
  w.End_File();
  w.Flush();
  out.Commit();
  return true;
}
