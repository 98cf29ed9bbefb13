// The grid as an ASCII DXF drawing of one 3D polygon mesh (a POLYLINE with
// flag 16), optionally closed down to a base elevation by a skirt: a ring of
// vertices around the grid that repeats the edge nodes' positions.
#include <algorithm>
#include <string>

#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"

namespace dxf_mesh_detail {

class TDxfWriter {
 public:
  explicit TDxfWriter(TGridFileWriter& out) : m_out(out) {}
  void Write_DXF_String(int code, const std::string& value) {
    m_out.Write_Line(std::to_string(code));
    m_out.Write_Line(value);
  }
  void Write_DXF_Integer(int code, int value) { Write_DXF_String(code, std::to_string(value)); }
  void Write_DXF_Real(int code, double value) { Write_DXF_String(code, Default_Real_Text(value)); }

 private:
  TGridFileWriter& m_out;
};

}  // namespace dxf_mesh_detail

bool Write_Dxf_Mesh_Grid(const TGrd& grid, const TGridExportOptions& options) {
  const TDxfMeshOptions& dxf = options.dxf;
  const double zmin = grid.z_min;
  const double skirt_elevation = dxf.auto_skirt ? zmin : dxf.skirt_elevation;
  const std::string layer = std::to_string(dxf.layer);
  Zardoz_Show_Line("Converting to DXF mesh [" + options.output_file + "] ...");
  TGridFileWriter out(options.output_file);
  dxf_mesh_detail::TDxfWriter w(out);
  w.Write_DXF_String(0, "SECTION");
  w.Write_DXF_String(2, "HEADER");
  w.Write_DXF_String(9, "$LIMMIN");
  w.Write_DXF_Real(10, grid.X_Min);
  w.Write_DXF_Real(20, grid.Y_Min);
  w.Write_DXF_String(9, "$LIMMAX");
  w.Write_DXF_Real(10, grid.X_Max);
  w.Write_DXF_Real(20, grid.Y_Max);
  w.Write_DXF_String(0, "ENDSEC");

  w.Write_DXF_String(0, "SECTION");
  w.Write_DXF_String(2, "TABLES");
  w.Write_DXF_String(0, "TABLE");
  w.Write_DXF_String(2, "LAYER");
  w.Write_DXF_Integer(70, 1);
  w.Write_DXF_String(0, "LAYER");
  w.Write_DXF_String(2, layer);
  w.Write_DXF_Integer(62, dxf.color);
  w.Write_DXF_String(6, "CONTINUOUS");
  w.Write_DXF_Integer(70, 0);
  w.Write_DXF_String(0, "ENDTAB");
  w.Write_DXF_String(0, "TABLE");
  w.Write_DXF_String(2, "STYLE");
  w.Write_DXF_Integer(70, 1);
  w.Write_DXF_String(0, "STYLE");
  w.Write_DXF_String(2, "TXT");
  w.Write_DXF_Integer(70, 0);
  w.Write_DXF_Real(40, 0.2);
  w.Write_DXF_Real(41, 1.0);
  w.Write_DXF_Real(50, 0.0);
  w.Write_DXF_Integer(71, 0);
  w.Write_DXF_Real(42, 0.2);
  w.Write_DXF_String(3, "TXT");
  w.Write_DXF_String(4, "");
  w.Write_DXF_String(0, "ENDTAB");
  w.Write_DXF_String(0, "ENDSEC");

  w.Write_DXF_String(0, "SECTION");
  w.Write_DXF_String(2, "BLOCKS");
  w.Write_DXF_String(0, "ENDSEC");

  w.Write_DXF_String(0, "SECTION");
  w.Write_DXF_String(2, "ENTITIES");
  w.Write_DXF_String(0, "POLYLINE");
  w.Write_DXF_String(8, layer);
  w.Write_DXF_Integer(62, dxf.color);
  w.Write_DXF_Integer(66, 1);
  w.Write_DXF_Real(10, 0.0);
  w.Write_DXF_Real(20, 0.0);
  w.Write_DXF_Real(30, 0.0);
  w.Write_DXF_Integer(70, 16);
  const int ring = dxf.skirt ? 2 : 0;
  w.Write_DXF_Integer(71, grid.Y_Nodes + ring);
  w.Write_DXF_Integer(72, grid.X_Nodes + ring);

  const auto write_vertex = [&](double x, double y, double z) {
    if (dxf.rescale) z = (z - zmin) * dxf.vertical_scale;
    w.Write_DXF_String(0, "VERTEX");
    w.Write_DXF_String(8, layer);
    w.Write_DXF_Real(10, x);
    w.Write_DXF_Real(20, y);
    w.Write_DXF_Real(30, z);
    w.Write_DXF_Integer(70, 64);
  };
  for (std::int32_t m = -1; m <= grid.Y_Nodes; ++m) {
    Check_Grid_Cancel();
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
  w.Write_DXF_String(0, "SEQEND");
  w.Write_DXF_String(0, "ENDSEC");
  w.Write_DXF_String(0, "EOF");
  out.Commit();
  return true;
}
