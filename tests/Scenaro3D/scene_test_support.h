/*
 * Helpers for scene tests: a drawing target that records calls instead of rendering, a small scene
 * to hang objects on, fillers for grid and block-model lattices, and a catcher for message boxes.
 * The target works as a state machine: colour, value and normal calls change its current state,
 * and a vertex call copies that state into the primitive begun last. A test typically adds an
 * object through the fixture, fills its lattice, lets it draw into the target and then reads the
 * recorded lists. The fillers write node counts, extents, value ranges and the loaded flag
 * straight into the object, so no data file is read.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/scene_base.h"

namespace scene_test {

// One vertex as a drawing target receives it, with the state current then.
struct TRecordedVertex {
  double x = 0, y = 0, z = 0;
  std::array<float, 4> colour{0, 0, 0, 0};
  double value = 0;
  std::array<double, 3> normal{0, 0, 0};
  // True when the colour in force came from DirectColor4f, false after Color4f or Color4fv.
  bool has_direct_colour = false;
};

struct TRecordedPrimitive {
  std::uint32_t mode = 0;
  std::vector<TRecordedVertex> vertices;
};

// A drawing target that keeps what it is sent: primitives with their
// vertices (positions in drawing axes, colour, value, normal), object names,
// sizes and the screen-only calls.
class TRecordingTarget : public TDrawBase {
 public:
  explicit TRecordingTarget(TDrawTargetKind kind = TDrawTargetKind::Other) : m_kind(kind) {}
  TDrawTargetKind Kind() const override { return m_kind; }

  std::vector<TRecordedPrimitive> primitives;
  std::vector<std::string> names;
  std::vector<std::string> error_checks;
  std::vector<std::uint32_t> shade_models;
  std::vector<std::array<float, 4>> direct_colours;
  float point_size = 0, line_width = 0, direct_line_width = 0;
  int pushes = 0, texture_images = 0;
  std::vector<std::array<double, 3>> translations;
  std::vector<std::array<double, 2>> tex_coords;
  int array_vertices = 0;

  // Opens a new record that receives the vertices from here on. It stays in the list even if no
  // vertex follows, so count() includes empty primitives.
  void GBegin(std::uint32_t mode) override { primitives.push_back({mode, {}}); }
  void SetObjName(const std::string& name) override { names.push_back(name); }
  void ShadeModel(std::uint32_t mode) override { shade_models.push_back(mode); }
  void PointSize(float size) override { point_size = size; }
  void LineWidth(float width) override { line_width = width; }
  void Normal3d(double x, double y, double z) override { m_normal = {x, y, z}; }
  void Normal3f(float x, float y, float z) override { m_normal = {x, y, z}; }
  void Normal3fv(const float* v) override { m_normal = {v[0], v[1], v[2]}; }
  void Normal3dv(const double* v) override { m_normal = {v[0], v[1], v[2]}; }
  void Color4f(float r, float g, float b, float a, double value) override {
    m_colour = {r, g, b, a};
    m_value = value;
    m_direct = false;
  }
  void Color4fv(const float* v, double value) override { Color4f(v[0], v[1], v[2], v[3], value); }
  // Leaves the current value untouched, so a vertex sent after this still carries the value of the
  // last Color4f.
  void DirectColor4f(float r, float g, float b, float a) override {
    m_colour = {r, g, b, a};
    m_direct = true;
    direct_colours.push_back(m_colour);
  }
  void DirectLineWidth(float width) override { direct_line_width = width; }
  void Vertex3d(double x, double y, double z) override { add(x, y, z); }
  void Vertex3f(float x, float y, float z) override { add(x, y, z); }
  void Vertex3fv(const float* v) override { add(v[0], v[1], v[2]); }
  void Vertex3dv(const double* v) override { add(v[0], v[1], v[2]); }
  void TexCoord2d(double s, double t) override { tex_coords.push_back({s, t}); }
  void TexImage2D(std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                  std::uint32_t, std::uint32_t, const void*, const TRaster32&) override {
    ++texture_images;
  }
  void PushMatrix() override { ++pushes; }
  // Translations are only logged, not applied: recorded vertices keep the coordinates they were
  // sent with.
  void Translated(double x, double y, double z) override { translations.push_back({x, y, z}); }
  // Only the count is added up and the arrays are not read, so these vertices do not show up in
  // vertices().
  void DrawTriangleArrays(std::int32_t count, const float*, const float*, const float*) override {
    array_vertices += count;
  }
  bool ErrorCheck(const std::string& caption) override {
    error_checks.push_back(caption);
    return false;
  }

  // Every vertex of every primitive of a mode, in order.
  std::vector<TRecordedVertex> vertices(std::uint32_t mode) const {
    std::vector<TRecordedVertex> out;
    for (const TRecordedPrimitive& p : primitives)
      if (p.mode == mode) out.insert(out.end(), p.vertices.begin(), p.vertices.end());
    return out;
  }
  std::size_t count(std::uint32_t mode) const {
    std::size_t n = 0;
    for (const TRecordedPrimitive& p : primitives)
      if (p.mode == mode) ++n;
    return n;
  }
  // Assigning a fresh target also resets the current colour, value and normal, not just the lists;
  // only the kind survives.
  void clear() { *this = TRecordingTarget(m_kind); }

 private:
  void add(double x, double y, double z) {
    // A vertex sent before the first GBegin gets a primitive of mode ~0u (4294967295), so it is
    // kept and back() is valid.
    if (primitives.empty()) primitives.push_back({~0u, {}});
    primitives.back().vertices.push_back({x, y, z, m_colour, m_value, m_normal, m_direct});
  }
  TDrawTargetKind m_kind;
  std::array<float, 4> m_colour{0, 0, 0, 0};
  std::array<double, 3> m_normal{0, 0, 0};
  double m_value = 0;
  bool m_direct = false;
};

// A scene with one group item at the top; objects go into checked children.
class TSceneFixture {
 public:
  TS3DScene scene;
  TSceneTreeItem* group = nullptr;

  TSceneFixture() {
    group = scene.Root().AddChild("Data");
    group->Checked = true;
  }

  // Extra arguments are forwarded to T's constructor after the key, name and tree item.
  template <class T, class... Arguments>
  T& add(T3DKey key, const std::string& name, Arguments&&... arguments) {
    TSceneTreeItem* item = group->AddChild(name);
    SetTreeItemCheckBox(*item, true);
    auto object = std::make_unique<T>(key, name, item, std::forward<Arguments>(arguments)...);
    // Taken before the move, because the unique_ptr is empty once SetData has been given the
    // object. The caller's reference is valid only while the object lives.
    T& reference = *object;
    item->SetData(std::move(object));
    return reference;
  }
};

}  // namespace scene_test

#include "Scenaro3D/base_grid.h"
#include "core/message_boxes.h"

namespace scene_test {

// Fills a grid object's lattice directly: values[ix][iy] at one level.
inline void set_lattice(T3DBaseGrid& grid, const std::vector<std::vector<double>>& values, double x0, double y0,
                        double spacing) {
  // The first row sets ynodes, so values must not be empty and the other rows need at least as
  // many entries.
  grid.xnodes = static_cast<std::int32_t>(values.size());
  grid.ynodes = static_cast<std::int32_t>(values[0].size());
  grid.znodes = 1;
  grid.xmin = x0;
  grid.ymin = y0;
  grid.xspacing = grid.yspacing = spacing;
  // Nodes sit at both ends, so there is one interval fewer than nodes: 3 nodes from x0 = 100 at
  // spacing 10 end at 120.
  grid.xmax = x0 + (grid.xnodes - 1) * spacing;
  grid.ymax = y0 + (grid.ynodes - 1) * spacing;
  grid.Model->SetSize(grid.xnodes, grid.ynodes, 1);
  grid.Colors.SetSize(grid.xnodes, grid.ynodes, 1);
  // Starting limits are inverted so that the first real value replaces both. At least one non-null
  // value is needed for a meaningful range.
  double low = 1E308, high = -1E308;
  for (std::int32_t i = 0; i < grid.xnodes; ++i)
    for (std::int32_t j = 0; j < grid.ynodes; ++j) {
      const double v = values[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      (*grid.Model)(i, j, 0) = v;
      // Values at or below -9.99999E26 count as nulls, for example -1E27. They stay in the lattice
      // but are kept out of the minimum and maximum.
      if (v > -9.99999E26) {
        low = std::min(low, v);
        high = std::max(high, v);
      } else {
        grid.HasNulls = true;
      }
    }
  grid.abs_gmin = grid.gmin = low;
  grid.abs_gmax = grid.gmax = high;
  grid.grange = grid.abs_grange = high - low;
  grid.ModelLoaded = true;
}

// Keeps the texts of the message boxes instead of printing them.
class TMessageCapture : public IMessageFace {
 public:
  // Installs itself as the message face on construction, so it must be alive before the code that
  // shows messages runs.
  TMessageCapture() { Set_Message_Face(this); }
  // Resets the face to null rather than to an earlier one, so the lifetimes of two captures should
  // not overlap.
  ~TMessageCapture() override { Set_Message_Face(nullptr); }
  TMessageAnswer Show(const TMessageRequest& request) override {
    texts.push_back(request.text);
    // Answers at once with the request's own default, so the calling code goes on without a user.
    return request.default_answer;
  }
  std::vector<std::string> texts;
};

}  // namespace scene_test

#include "Scenaro3D/solid_model.h"

namespace scene_test {

// A block-model object with its lattice filled by value(i, j, k).
template <class T, class F>
T& make_model(TSceneFixture& fixture, T3DKey key, std::int32_t nx, std::int32_t ny, std::int32_t nz, double spacing,
              F value) {
  T& model = fixture.add<T>(key, "model");
  model.xnodes = nx;
  model.ynodes = ny;
  model.znodes = nz;
  model.xspacing = model.yspacing = model.zspacing = spacing;
  // Maxima are measured from zero and the minima are not set here: 5 nodes at spacing 10 give 40.
  model.xmax = (nx - 1) * spacing;
  model.ymax = (ny - 1) * spacing;
  model.zmax = (nz - 1) * spacing;
  // Slightly under half the spacing: 10 gives 4.9999999 rather than 5.
  model.xhalf = model.yhalf = model.zhalf = 0.49999999 * spacing;
  model.Model->SetSize(nx, ny, nz);
  double low = 1E308, high = -1E308;
  for (std::int32_t i = 0; i < nx; ++i)
    for (std::int32_t j = 0; j < ny; ++j)
      for (std::int32_t k = 0; k < nz; ++k) {
        // Called once per node with k running fastest, which matters if value keeps state between
        // calls.
        const double v = value(i, j, k);
        (*model.Model)(i, j, k) = v;
        if (v > -9.99999E26) {
          low = std::min(low, v);
          high = std::max(high, v);
        } else {
          model.HasNulls = true;
        }
      }
  // Nulls were skipped above, so both pairs of limits describe real values only.
  model.gmin = model.abs_gmin = low;
  model.gmax = model.abs_gmax = high;
  model.grange = model.abs_grange = high - low;
  model.ModelLoaded = true;
  return model;
}

}  // namespace scene_test
