/*
 * Writes a grid as an ESRI point shapefile through a writer whose factory is installed at run
 * time. Set_Point_Shape_Writer_Factory stores the factory, and Create_Point_Shape_Writer calls it,
 * or shows an error and gives null while there is none. Installation must therefore come before
 * the first export.
 */
#include "grid_formats/point_shape_writer.h"

#include <utility>

#include "core/loop_progress.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"
#include "modeling/grid/grd.h"

namespace point_shape_detail {

TPointShapeWriterFactory factory;

// The lambda looks at the factory when it is called, so one installed after this static
// registration is still seen.
[[maybe_unused]] const bool point_shape_slot = Register_Service_Slot(
    {"Point_Shape_Writer", true, [] { return static_cast<bool>(factory); }, {}});

}  // namespace point_shape_detail

void Set_Point_Shape_Writer_Factory(TPointShapeWriterFactory factory) {
  point_shape_detail::factory = std::move(factory);
}

std::unique_ptr<IPointShapeWriter> Create_Point_Shape_Writer(const std::string& base_file_name,
                                                             const std::string& field_name, bool elevation_field,
                                                             bool z_shapes) {
  if (!point_shape_detail::factory) {
    Zardoz_Error("Writing ESRI shapefiles is not available yet in this build.");
    return nullptr;
  }
  return point_shape_detail::factory(base_file_name, field_name, elevation_field, z_shapes);
}

bool Write_Point_Shape_Grid(const TGrd& grid, const TGridExportOptions& options) {
  const bool elevations = options.shape_elevations;
  // One flag picks the field name, the field kind and the shape type together, so that WritePointZ
  // below meets a file made for PointZ and WritePoint one made for Point.
  std::unique_ptr<IPointShapeWriter> shapes =
      Create_Point_Shape_Writer(options.output_file, elevations ? "Elevation" : "Value", elevations, elevations);
  if (!shapes) return false;
  Zardoz_Show_Line("Converting to Shape format [" + options.output_file + "] ...");
  // Coordinates accumulate by repeated addition, node after node.
  double y = grid.Y_Min;
  for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
    Zardoz_Check_Cancel();
    double x = grid.X_Min;
    for (std::int32_t i = 0; i < grid.X_Nodes; ++i) {
      const double value = grid.data[i][j];
      // A null node is no point of the surface unless asked for.
      const bool wanted = options.export_nulls || !Is_No_Data(value);
      if (wanted && elevations)
        shapes->WritePointZ(value, x, y, value, 0);
      else if (wanted)
        shapes->WritePoint(value, x, y);
      // x advances past skipped nulls too: from X_Min 0 with a spacing of 10, a null second node
      // still leaves the third at 20.
      x += grid.x_spacing;
    }
    y += grid.y_spacing;
    Zardoz_Progress(j, grid.Y_Nodes);
  }
  shapes->CloseShapeFiles();
  Zardoz_Close();
  return true;
}
