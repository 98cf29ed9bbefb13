#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Scenaro3D/draw_base.h"
#include "shapefile/shape_file.h"

// The drawing target that turns a scene into one PolygonZ shapefile: every
// filled primitive (triangles, strips, fans, quads, polygons) becomes
// PolygonZ records with the object's name (MODEL_NAME) and the data value
// of its last colour (VALUE). Points, lines, text and state leave no trace.
// Scene points (easting, elevation, northing) are written as X easting,
// Y northing, Z elevation; rings are closed by repeating a vertex and keep
// the drawing order.
class TDrawShape : public TDrawBase {
 public:
  // Removes older files of that base name; nothing is written until Close.
  explicit TDrawShape(const std::string& AFn);
  // A target freed without Close writes nothing.
  ~TDrawShape() override;
  TDrawTargetKind Kind() const override { return TDrawTargetKind::Shape; }

  // Finishes the headers and writes .shp, .shx and .dbf; raises EOsError
  // when they cannot be written. Further calls do nothing.
  void Close();
  std::int32_t RecordCount() const { return ShapeFile->RecNum(); }

  void SetObjName(const std::string& ONm) override;
  void GBegin(std::uint32_t mode) override;
  void GEnd() override;
  void Color4f(float red, float green, float blue, float alpha, double Value) override;
  void Color4fv(const float* v, double Value) override;
  void Vertex3f(float x, float y, float z) override;
  void Vertex3d(double x, double y, double z) override;
  void Vertex3fv(const float* v) override;
  void Vertex3dv(const double* v) override;

 private:
  // The vertices of the open group and the attributes of its records.
  struct TCollector {
    std::uint32_t DrawType = 0;
    std::int32_t TotalPts = 0;
    std::vector<xy_type> AXY;
    std::vector<double> AZ;
    TValues Attr;
  };
  std::string Fn;
  TShapeDbfHeader Fields;
  std::unique_ptr<TShapeFile> ShapeFile;
  TShapeType ShapeStyle = shpNone;
  int GLStyle = -1;
  std::unique_ptr<TCollector> m_group;
  std::string ObjName = "Empty";
  bool m_closed = false;

  void add_point(double x, double y, double z);
  void write_slots(std::size_t count);
};
