#pragma once

#include <functional>
#include <memory>
#include <string>

// The ESRI point shapefile writer of the 3D exports, as the grid and
// block-model exports use it: a .shp, .shx and .dbf triple of one base name
// with one numeric attribute field (type N, length 20, 9 decimals).
class IPointShapeWriter {
 public:
  virtual ~IPointShapeWriter() = default;
  // One Point (type 1) record with its index entry and attribute row.
  virtual void WritePoint(double attribute, double x, double y) = 0;
  // One PointZ (type 11) record.
  virtual void WritePointZ(double attribute, double x, double y, double z, double measure) = 0;
  // Completes the headers and closes the three files.
  virtual void CloseShapeFiles() = 0;
};

// Creates the three files (replacing earlier ones) for Point or PointZ
// shapes with the one attribute field; raises EOvError when they cannot be
// written. `elevation_field` marks the field as the header's elevation field.
using TPointShapeWriterFactory = std::function<std::unique_ptr<IPointShapeWriter>(
    const std::string& base_file_name, const std::string& field_name, bool elevation_field, bool z_shapes)>;

// Installed by the program's assembly from the shapefile writer; until then
// the shapefile exports say that they are not available yet.
void Set_Point_Shape_Writer_Factory(TPointShapeWriterFactory factory);
// The writer, or null after the error box saying that shapefiles cannot be
// written yet.
std::unique_ptr<IPointShapeWriter> Create_Point_Shape_Writer(const std::string& base_file_name,
                                                             const std::string& field_name, bool elevation_field,
                                                             bool z_shapes);
