/*
 * Cuts filled primitives into closed rings and hands each to ShapeFile as a record. GBegin opens a
 * collector in m_group, add_point writes a triangle or quad as soon as its slots are full, and a
 * polygon waits for GEnd. In other modes m_group stays null, and vertices and colours are ignored.
 */
#include "Scenaro3D/exports/draw_shape.h"

TDrawShape::TDrawShape(const std::string& AFn) : Fn(AFn) {
  Fields.AddFieldRecord(true, "MODEL_NAME", 'C', 40, 0);
  Fields.AddFieldRecord(true, "VALUE", 'N', 20, 6);
  ShapeFile = std::make_unique<TShapeFile>(AFn, Fields);
}

TDrawShape::~TDrawShape() = default;

void TDrawShape::Close() {
  if (m_closed) return;
  m_closed = true;
  // Drops a polygon still open instead of writing it.
  m_group.reset();
  // A scene that drew no group still gives a valid, empty PolygonZ file.
  if (ShapeFile->ShapeType() == shpNone) ShapeFile->CreateShapeAndIndexHeader(shpPolygonZ);
  ShapeFile->CloseShapeFiles();
}

void TDrawShape::SetObjName(const std::string& ONm) { ObjName = ONm.empty() ? "Empty" : ONm; }

void TDrawShape::GBegin(std::uint32_t mode) {
  if (ShapeFile->ShapeType() == shpNone) ShapeFile->CreateShapeAndIndexHeader(shpPolygonZ);
  ShapeStyle = shpPolygonZ;
  // Finishes a group left open, so its polygon is written before the collector is replaced.
  GEnd();
  GLStyle = static_cast<int>(mode);
  if (mode == scene_gl::TRIANGLES || mode == scene_gl::TRIANGLE_STRIP || mode == scene_gl::TRIANGLE_FAN ||
      mode == scene_gl::QUADS || mode == scene_gl::POLYGON) {
    m_group = std::make_unique<TCollector>();
    m_group->DrawType = mode;
    // One slot more than the corners, for the closing vertex; a polygon grows from empty.
    m_group->AXY.assign(mode == scene_gl::QUADS ? 5 : mode == scene_gl::POLYGON ? 0 : 4, xy_type{});
    m_group->AZ.assign(m_group->AXY.size(), 0.0);
  }
}

void TDrawShape::GEnd() {
  if (m_group && m_group->DrawType == scene_gl::POLYGON && !m_group->AXY.empty()) {
    // The ring starts and ends on the last vertex.
    TCollector& g = *m_group;
    g.AXY.insert(g.AXY.begin(), g.AXY.back());
    g.AZ.insert(g.AZ.begin(), g.AZ.back());
    ShapeFile->WritePolyZShape(15, g.AXY.data(), g.AZ.data(), static_cast<std::int32_t>(g.AXY.size()), g.Attr);
  }
  m_group.reset();
  GLStyle = -1;
}

void TDrawShape::Color4f(float, float, float, float, double Value) {
  // The name and value are taken now and only for the open group, so SetObjName must come earlier
  // and the colour after GBegin.
  if (m_group) m_group->Attr = {TShapeValue::Of(ObjName), TShapeValue::Of(Value)};
}

void TDrawShape::Color4fv(const float*, double Value) { Color4f(0, 0, 0, 0, Value); }

// Needs slots 0 to count - 1 filled; slot count receives the copy of slot 0 that closes the ring.
void TDrawShape::write_slots(std::size_t count) {
  TCollector& g = *m_group;
  g.AXY[count] = g.AXY[0];
  g.AZ[count] = g.AZ[0];
  ShapeFile->WritePolyZShape(15, g.AXY.data(), g.AZ.data(), static_cast<std::int32_t>(count + 1), g.Attr);
}

void TDrawShape::add_point(double x, double y, double z) {
  if (!m_group) return;
  TCollector& g = *m_group;
  const std::int32_t k = g.TotalPts++;
  const xy_type xy{x, y};
  std::size_t slot = 0;
  switch (g.DrawType) {
    case scene_gl::TRIANGLES:
      slot = static_cast<std::size_t>(k % 3);
      break;
    case scene_gl::TRIANGLE_STRIP:
      // The fourth vertex overwrites slot 0, the fifth slot 1, so the slots hold the latest three
      // vertices.
      slot = static_cast<std::size_t>(k % 3);
      break;
    case scene_gl::TRIANGLE_FAN:
      // The centre stays in slot 0; later vertices alternate between 1 and 2.
      slot = k == 0 ? 0 : k < 3 ? static_cast<std::size_t>(k) : static_cast<std::size_t>(1 + (k - 3) % 2);
      break;
    case scene_gl::QUADS:
      slot = static_cast<std::size_t>(k % 4);
      break;
    default:
      g.AXY.push_back(xy);
      g.AZ.push_back(z);
      return;
  }
  g.AXY[slot] = xy;
  g.AZ[slot] = z;
  switch (g.DrawType) {
    case scene_gl::TRIANGLES:
      if (slot == 2) write_slots(3);
      break;
    case scene_gl::QUADS:
      if (slot == 3) write_slots(4);
      break;
    default:
      if (k >= 2) write_slots(3);  // strips and fans: every vertex from the third on
      break;
  }
}

// Elevation comes second in the scene but last in the record.
void TDrawShape::Vertex3d(double x, double y, double z) { add_point(x, z, y); }

void TDrawShape::Vertex3f(float x, float y, float z) { Vertex3d(x, y, z); }

void TDrawShape::Vertex3fv(const float* v) { Vertex3d(v[0], v[1], v[2]); }

void TDrawShape::Vertex3dv(const double* v) { Vertex3d(v[0], v[1], v[2]); }
