#include "Scenaro3D/scene_extent.h"

#include <cmath>
#include <exception>
#include <vector>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/elev_grid.h"
#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/scene_matrix.h"
#include "Scenaro3D/solid_model.h"

namespace scene_extent_detail {

// Records where every vertex lands, following the translations and scales
// the objects apply on the way (spheres and cylinders place a unit shape).
class TExtentTarget : public TDrawBase {
 public:
  explicit TExtentTarget(TWorldDim& dim) : m_dim(dim) { m_stack.push_back(IdentityMatrix4()); }

  void Vertex3f(float x, float y, float z) override { add(x, y, z); }
  void Vertex3d(double x, double y, double z) override { add(x, y, z); }
  void Vertex3fv(const float* v) override { add(v[0], v[1], v[2]); }
  void Vertex3dv(const double* v) override { add(v[0], v[1], v[2]); }
  void DrawTriangleArrays(std::int32_t count, const float* vertices, const float*, const float*) override {
    for (std::int32_t i = 0; i < count; ++i) add(vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]);
  }
  void PushMatrix() override { m_stack.push_back(m_stack.back()); }
  void PopMatrix() override {
    if (m_stack.size() > 1) m_stack.pop_back();
  }
  void LoadIdentity() override { m_stack.back() = IdentityMatrix4(); }
  void Translated(double x, double y, double z) override {
    TMatrix4 t = IdentityMatrix4();
    t[12] = x;
    t[13] = y;
    t[14] = z;
    m_stack.back() = MultiplyMatrix4(m_stack.back(), t);
  }
  void Scaled(double x, double y, double z) override {
    TMatrix4 s = IdentityMatrix4();
    s[0] = x;
    s[5] = y;
    s[10] = z;
    m_stack.back() = MultiplyMatrix4(m_stack.back(), s);
  }
  void ScaleF(float x, float y, float z) override { Scaled(x, y, z); }

 private:
  void add(double x, double y, double z) {
    const TVector4 p = MultiplyMatrixVector4(m_stack.back(), {x, y, z, 1});
    if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) m_dim.Add(p[0], p[1], p[2]);
  }
  TWorldDim& m_dim;
  std::vector<TMatrix4> m_stack;
};

}  // namespace scene_extent_detail

void Add_Item_Extent(TSceneTreeItem& item, TWorldDim& dim) {
  scene_extent_detail::TExtentTarget target(dim);
  for (std::int32_t i = 0; i < item.Count(); ++i) {
    TSceneTreeItem* child = item.Child(i);
    T3DBase* object = child->Data();
    if (!object) {
      Add_Item_Extent(*child, dim);
      continue;
    }
    // A group draws only its checked children; the extent takes them all.
    if (object->Key == tdGroup) {
      Add_Item_Extent(*child, dim);
      continue;
    }
    // Grids and models know their box (drawing them also draws their
    // cutouts away, and the world box must hold the whole model).
    if (auto* model = dynamic_cast<T3DSolidModel*>(object); model && model->IsLoaded()) {
      dim.Add(model->xmin - model->xhalf, model->zmin - model->zhalf, model->ymin - model->yhalf);
      dim.Add(model->xmax + model->xhalf, model->zmax + model->zhalf, model->ymax + model->yhalf);
      continue;
    }
    if (auto* grid = dynamic_cast<T3DElevGrid*>(object); grid && grid->IsLoaded()) {
      dim.Add(grid->xmin, grid->abs_gmin, grid->ymin);
      dim.Add(grid->xmax, grid->abs_gmax, grid->ymax);
      continue;
    }
    if (auto* flat = dynamic_cast<T3DFlatGrid*>(object);
        flat && flat->IsLoaded() && !dynamic_cast<T3DVerticalGrid*>(object)) {
      dim.Add(flat->xmin, flat->Elevation, flat->ymin);
      dim.Add(flat->xmax, flat->Elevation, flat->ymax);
      continue;
    }
    try {
      object->Draw(target, false, dmOpaque);
      object->Draw(target, false, dmTransparent);
    } catch (const std::exception&) {
      // An object that cannot draw adds nothing to the box.
    }
  }
}
