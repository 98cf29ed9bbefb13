/*
 * Builds small block models and grids, writes them to files and reads files back as flat vectors,
 * so a test can compare an engine's output with a literal list. model_of turns a value list into a
 * model, save writes it and returns the path that engines and values_of take. grid and flat_grid
 * copy their lattice from a model, which keeps a surface's nodes on the model's columns. A failed
 * save or load is recorded without stopping the test.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "modeling/block/solid.h"
#include "modeling/block/solid_compatibility.h"
#include "modeling/block/solid_dimensions.h"
#include "modeling/grid/grd.h"
#include "modeling_fixture.h"

namespace ov_test {

// Kept as a float so that it equals a null voxel read back from a model exactly; the double -1E27
// differs from it by rounding.
constexpr float Null = -1E27f;

// Block models and grids written to files and read back: values run x
// outermost and z innermost, so one column's levels sit side by side,
// bottom first.
class BlockFilesTest : public ModelingTest {
 protected:
  // New models on the project's lattice, not confirmed.
  const TSolid_Size_Options project_lattice{true, 0, 0, false};
  static TSolid model_of(const std::vector<float>& values, std::int32_t nx, std::int32_t ny, double spacing,
                         double z_spacing) {
    TSolid solid;
    solid.X_Nodes = nx;
    solid.Y_Nodes = ny;
    // The level count follows from the list: 10 values over 2 x 1 columns give 5 levels. The list
    // length must be a multiple of nx * ny, as the copy below writes all of it.
    solid.Z_Nodes = static_cast<std::int32_t>(values.size()) / (nx * ny);
    solid.x_spacing = solid.y_spacing = spacing;
    solid.z_spacing = z_spacing;
    // The maxima are positions of the last nodes, so 3 nodes 2 apart end at 4, not 6.
    solid.x_max = (nx - 1) * spacing;
    solid.y_max = (ny - 1) * spacing;
    solid.z_max = (solid.Z_Nodes - 1) * z_spacing;
    solid.Initialize(0);
    std::copy(values.begin(), values.end(), solid.model.Data());
    return solid;
  }
  std::string save(const std::string& name, const std::vector<float>& values, std::int32_t nx = 1, std::int32_t ny = 1,
                   double spacing = 2, double z_spacing = 2) {
    TSolid solid = model_of(values, nx, ny, spacing, z_spacing);
    EXPECT_TRUE(solid.save_model(path(name)));
    return path(name);
  }
  std::vector<float> values_of(const std::string& file) {
    TSolid solid;
    std::string name = file;
    EXPECT_TRUE(solid.Load_Model(name, true)) << file;
    return {solid.model.Data(), solid.model.Data() + solid.model.Size()};
  }
  // A grid over a model's XY lattice, each node from the rule.
  std::string grid(const std::string& name, const TSolid& like, const std::function<double(int, int)>& rule) {
    TGrd g;
    // Comes first because the loops take their node counts from the copied header.
    Copy_Solid_Header_To_Grid(like, g);
    for (std::int32_t x = 0; x < g.X_Nodes; ++x)
      for (std::int32_t y = 0; y < g.Y_Nodes; ++y) g.Save_Node(x, y, rule(x, y));
    EXPECT_TRUE(g.Save(path(name)));
    return path(name);
  }
  std::string flat_grid(const std::string& name, const TSolid& like, double value) {
    return grid(name, like, [value](int, int) { return value; });
  }
  // The nodes, x outermost.
  std::vector<double> grid_values(const std::string& file) {
    TGrd g;
    std::string name = file;
    EXPECT_TRUE(g.Load(name, "")) << file;
    std::vector<double> values;
    for (std::int32_t x = 0; x < g.X_Nodes; ++x)
      for (std::int32_t y = 0; y < g.Y_Nodes; ++y) values.push_back(g.Node(x, y));
    return values;
  }
  // Searches box lines one at a time, so a phrase broken over two lines of a box is not found.
  bool error_shown(const std::string& text) const {
    return std::any_of(face.boxes.begin(), face.boxes.end(), [&](const TZardozBox& box) {
      return std::any_of(box.lines.begin(), box.lines.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
    });
  }
};

}  // namespace ov_test
