#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "core/program_environment.h"
#include "core/program_variables.h"
#include "gridding_fixture.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/block/modeler_core.h"
#include "modeling/block/solid.h"
#include "modeling_tools/commands/block_modeling_options_reader.h"
#include "modeling/points/points.h"
#include "modeling/search/fault_triangles.h"

namespace ov_test {

// A small lattice, points at random inside it, the options loaded from the
// shipped table (which a test changes and run hands to the algorithm), and a
// switch between the sequential and the parallel loops.
class BlockTest : public GriddingTest {
 protected:
  TBlock_Modeling_Options modeling_options;
  // The points and faults every algorithm of a test is handed.
  TPoints points;
  TFault_Triangle_List faults;

  void SetUp() override {
    GriddingTest::SetUp();
    modeling_options = Read_Block_Modeling_Options();
  }
  static void use_parallel_loops(bool parallel) {
    DNA->Geek_Mode = parallel;
    SetVarBool("SYS", "MULTITHREAD", parallel);
  }
  // x 0..40 (5 nodes), y 0..30 (4), z 0..20 (3); every node undefined.
  static TSolid make_solid(std::int32_t nx = 5, std::int32_t ny = 4, std::int32_t nz = 3, double spacing = 10) {
    TSolid solid;
    solid.x_spacing = solid.y_spacing = solid.z_spacing = spacing;
    solid.X_Nodes = nx;
    solid.Y_Nodes = ny;
    solid.Z_Nodes = nz;
    solid.x_max = (nx - 1) * spacing;
    solid.y_max = (ny - 1) * spacing;
    solid.z_max = (nz - 1) * spacing;
    solid.Initialize(-1E27f);
    solid.ghost.Resize(nx, ny, nz, Undefined_Node);
    return solid;
  }
  void random_modeling_points(int n, unsigned seed, double w = 40, double h = 30, double t = 20) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> ux(-2, w + 2), uy(-2, h + 2), uz(-2, t + 2), ug(0, 100);
    points.Initialize();
    for (int i = 0; i < n; ++i) points.Add({ux(generator), uy(generator), uz(generator), ug(generator)});
  }
  void hand_points(TModeler_Core& algorithm) const {
    algorithm.Points = &points;
    algorithm.Faults = &faults;
  }
  // Runs the algorithm over the whole model with modeling_options.
  bool run(TModeler_Core& algorithm, TSolid& solid) const {
    hand_points(algorithm);
    algorithm.Options = modeling_options;
    algorithm.Solid = &solid;
    algorithm.IntCube = Whole_Model_Cube(solid);
    return algorithm.Process_Model();
  }
  static xyz_type position(const TSolid& s, int i, int j, int k) { return {s.X_Global(i), s.Y_Global(j), s.Z_Global(k)}; }
  static double distance(const xyz_type& a, const xyzg_type& p) {
    return std::sqrt((a.X - p.x) * (a.X - p.x) + (a.Y - p.y) * (a.Y - p.y) + (a.Z - p.z) * (a.Z - p.z));
  }
};

}  // namespace ov_test
