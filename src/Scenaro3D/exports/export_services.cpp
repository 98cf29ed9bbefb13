/*
 * Lets grid and block-model code write point shapefiles through IPointShapeWriter without
 * depending on TShapeFile. Install_Scene_Export_Services registers the factory and so belongs
 * before the first export that needs it; each writer made owns one TShapeFile, takes points one by
 * one and ends with CloseShapeFiles.
 */
#include "Scenaro3D/exports/export_services.h"

#include <memory>

#include "grid_formats/point_shape_writer.h"
#include "shapefile/shape_file.h"

namespace export_services_detail {

// The grid and block-model exports' view of the one shapefile writer: one
// numeric attribute per point.
class TPointShapeWriter : public IPointShapeWriter {
 public:
  TPointShapeWriter(const std::string& base_file_name, const std::string& field_name, bool elevation_field,
                    bool z_shapes) {
    TShapeDbfHeader fields;
    fields.AddFieldRecord(true, field_name, 'N', 20, 9);
    // Field 0 is the single field added above, so the attribute itself serves as the elevation.
    if (elevation_field) fields.ZField = 0;
    // The shape type is fixed here for the whole file: WritePointZ belongs to z_shapes, WritePoint
    // to plain points.
    m_file = std::make_unique<TShapeFile>(base_file_name, fields, z_shapes ? shpPointZ : shpPoint);
  }
  void WritePoint(double attribute, double x, double y) override {
    m_file->WritePoint(x, y, {TShapeValue::Of(attribute)});
  }
  void WritePointZ(double attribute, double x, double y, double z, double measure) override {
    m_file->WritePointZ(x, y, z, measure, {TShapeValue::Of(attribute)});
  }
  void CloseShapeFiles() override { m_file->CloseShapeFiles(); }

 private:
  std::unique_ptr<TShapeFile> m_file;
};

}  // namespace export_services_detail

void Install_Scene_Export_Services() {
  Set_Point_Shape_Writer_Factory([](const std::string& base_file_name, const std::string& field_name,
                                    bool elevation_field, bool z_shapes) -> std::unique_ptr<IPointShapeWriter> {
    return std::make_unique<export_services_detail::TPointShapeWriter>(base_file_name, field_name, elevation_field,
                                                                       z_shapes);
  });
}
