#include "Scenaro3D/render/view_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <numbers>
#include <vector>

#include "Scenaro3D/elev_grid.h"
#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/solid_model.h"

namespace view_matrix_detail {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

double min_extent_or_one(double a, double b) {
  const double smaller = std::min(a, b);
  return std::fabs(smaller) <= 1e-7 ? 1.0 : smaller;
}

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

}  // namespace view_matrix_detail

TMatrix4 IdentityMatrix4() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

TMatrix4 MultiplyMatrix4(const TMatrix4& A, const TMatrix4& B) {
  TMatrix4 r{};
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 4; ++k) {
      double sum = 0;
      for (int j = 0; j < 4; ++j) sum += A[4 * j + k] * B[4 * c + j];
      r[4 * c + k] = sum;
    }
  return r;
}

TVector4 MultiplyMatrixVector4(const TMatrix4& M, const TVector4& v) {
  TVector4 r{};
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 4; ++j) r[k] += M[4 * j + k] * v[j];
  return r;
}

TMatrix4 AxisAngleMatrix4(const double (&axis)[3], double degrees) {
  const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  if (length <= 0) return IdentityMatrix4();
  const double x = axis[0] / length, y = axis[1] / length, z = axis[2] / length;
  const double c = std::cos(view_matrix_detail::radians(degrees));
  const double s = std::sin(view_matrix_detail::radians(degrees));
  const double d = 1 - c;
  return {x * x * d + c,     x * y * d + z * s, x * z * d - y * s, 0,  //
          x * y * d - z * s, y * y * d + c,     y * z * d + x * s, 0,  //
          x * z * d + y * s, y * z * d - x * s, z * z * d + c,     0,  //
          0,                 0,                 0,                 1};
}

TMatrix4 BearingMatrix4(double bearing) {
  const double c = std::cos(view_matrix_detail::radians(bearing + 180));
  const double s = std::sin(view_matrix_detail::radians(bearing + 180));
  return {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
}

TMatrix4 HorizonMatrix4(double degrees) {
  const double c = std::cos(view_matrix_detail::radians(degrees));
  const double s = std::sin(view_matrix_detail::radians(degrees));
  return {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
}

TMatrix4 ViewMatrix4(double horizon, double bearing) {
  return MultiplyMatrix4(HorizonMatrix4(horizon), BearingMatrix4(bearing));
}

TWorldScale CalculateWorldScale(TWorldDim& dim, bool set_vert_exag) {
  using view_matrix_detail::min_extent_or_one;
  // An empty scene keeps the unit box.
  if (dim.IsEmpty()) {
    const double exag = dim.VertExag;
    dim = TWorldDim{};
    dim.VertExag = exag;
  }
  double dx = dim.East - dim.West, dz = dim.Up - dim.Down;
  const double dy = dim.North - dim.South;
  if (std::fabs(dx) <= 1e-7) {
    const double h = min_extent_or_one(dz, dy) / 2;
    dim.West -= h;
    dim.East += h;
    dx = h;
  }
  if (std::fabs(dz) <= 1e-7) {
    const double h = min_extent_or_one(dx, dy) / 2;
    dim.Down -= h;
    dim.Up += h;
    dz = h;
  }
  if (std::fabs(dy) <= 1e-7) {
    const double h = min_extent_or_one(dx, dz) / 2;
    dim.South -= h;
    dim.North += h;
  }
  const double sx = 1 / (dim.East - dim.West), sy = 1 / (dim.Up - dim.Down), sz = 1 / (dim.North - dim.South);
  const double s = std::min({sx, sy, sz});
  TWorldScale w;
  w.Scale[0] = w.Scale[1] = w.Scale[2] = s;
  if (set_vert_exag) dim.VertExag = sy / s;
  w.Translation[0] = -(std::fabs(dim.East - dim.West) * s) / 2;
  w.Translation[1] = -(dim.VertExag * s * std::fabs(dim.Up - dim.Down)) / 2;
  w.Translation[2] = (std::fabs(dim.North - dim.South) * s) / 2;
  return w;
}

std::string VertExagText(double vert_exag) {
  int digits = 2;
  if (vert_exag > 0) {
    const int r = static_cast<int>(std::lround(std::log10(vert_exag)));
    if (r < 0) digits = std::min(2 - r, 8);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, vert_exag);
  return std::string("Vert Exag = ") + text;
}

void Add_Item_Extent(TSceneTreeItem& item, TWorldDim& dim) {
  view_matrix_detail::TExtentTarget target(dim);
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
