#pragma once

// The inverse-distance block model of the benchmarks: the closest 8 points
// (or as many as asked) of the octree, exponent 2 in every direction, over a lattice whose nodes are
// all to be interpolated; level by level on one thread or the levels in
// parallel on the program's thread pool.

#include <random>
#include <span>
#include <vector>

#include "bench_settings.h"
#include "core/program_environment.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/block/idw_modelers.h"
#include "modeling/block/kriging_3d.h"
#include "modeling/gridding/geostat.h"
#include "modeling/block/solid.h"
#include "modeling/points/points.h"
#include "platform/large_buffers.h"

struct TBench_Lattice {
  double x_min, y_min, z_min, spacing;
  std::int32_t x_nodes, y_nodes, z_nodes;
};

// 200 x 200 x 100 nodes, 5 apart, inside a 1000 x 1000 x 500 block.
inline constexpr TBench_Lattice Bench_Block_Lattice{2.5, 2.5, 2.5, 5, 200, 200, 100};

inline std::vector<xyzg_type> Bench_Block_Points(int count, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::uniform_real_distribution<double> horizontal(0, 1000), vertical(0, 500);
  std::vector<xyzg_type> points;
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double x = horizontal(generator), y = horizontal(generator), z = vertical(generator);
    points.push_back({x, y, z, std::sin(x / 70) * 10 + std::cos(y / 50) * 5 + z / 10});
  }
  return points;
}

// 100 x 100 x 50 nodes, 10 apart, in the same block: the kriging lattice.
inline constexpr TBench_Lattice Bench_Kriging_Lattice{5, 5, 5, 10, 100, 100, 50};

// The points as the program loads them (TPoints::Import_Particles).
inline TPoints Bench_Block_Modeling_Points(std::span<const xyzg_type> points) {
  TPoints set;
  platform::Reserve_Large(set.Dat, points.size());
  for (const xyzg_type& p : points) set.Add(p);
  return set;
}

inline void Bench_Block_Solid(const TBench_Lattice& l, TSolid& solid) {
  solid.x_min = l.x_min;
  solid.y_min = l.y_min;
  solid.z_min = l.z_min;
  solid.x_spacing = solid.y_spacing = solid.z_spacing = l.spacing;
  solid.X_Nodes = l.x_nodes;
  solid.Y_Nodes = l.y_nodes;
  solid.Z_Nodes = l.z_nodes;
  solid.x_max = l.x_min + (l.x_nodes - 1) * l.spacing;
  solid.y_max = l.y_min + (l.y_nodes - 1) * l.spacing;
  solid.z_max = l.z_min + (l.z_nodes - 1) * l.spacing;
  solid.Initialize(-1E27f);
  solid.ghost.Resize(l.x_nodes, l.y_nodes, l.z_nodes, Undefined_Node);
}

// Ordinary kriging of the points (closest 3 of each octant, spherical model
// of sill 30 and range 150, with the given nugget) into the nodes of cube, a
// part of a new model on lattice l; search_tree off scans every point for
// every node.
inline bool Bench_Block_Kriging(std::span<const xyzg_type> points, const TBench_Lattice& l, bool parallel,
                                bool search_tree, TSolid& solid, const TIntCube* cube = nullptr,
                                double nugget = 0) {
  Bench_Settings_Setup();
  DNA->Geek_Mode = parallel;
  SetVarBool("SYS", "MULTITHREAD", parallel);
  TKriging3D kriging;
  TBlock_Modeling_Options& o = kriging.Options;
  o.Cutoff_Horizontal = o.Cutoff_Vertical = o.Faulted = false;
  const TPoints set = Bench_Block_Modeling_Points(points);
  kriging.Points = &set;
  Bench_Block_Solid(l, solid);
  kriging.GS = std::make_unique<TGeoStat>();
  kriging.GS->Two_Dimensional = false;
  const TVariogram_Model type = nugget > 0 ? Spherical_With_Nugget : Spherical_Without_Nugget;
  TVariogram_Rec& model = kriging.GS->Variograms[type];
  model.relative_sill = 30;
  model.nugget = nugget;
  model.major_range = model.minor_range = 150;
  kriging.Actual_Variogram = type;
  kriging.Solid = &solid;
  kriging.IntCube = cube ? *cube : Whole_Model_Cube(solid);
  return kriging.Krige_Nodes(search_tree);
}

// Interpolates the points into a new model; parallel runs the levels on the pool.
inline bool Bench_Block_IDW(std::span<const xyzg_type> points, const TBench_Lattice& l, bool parallel,
                            TSolid& solid, std::int32_t max_points = 8) {
  Bench_Settings_Setup();
  DNA->Geek_Mode = parallel;
  SetVarBool("SYS", "MULTITHREAD", parallel);
  TModeler_IDW_Advanced_Fast algorithm;
  TBlock_Modeling_Options& o = algorithm.Options;
  o.IDW_Horizontal_Exponent = o.IDW_Vertical_Exponent = 2;
  o.IDW_Max_Points = max_points;
  o.IDW_Max_Points_BH = max_points;
  o.Cutoff_Horizontal = o.Cutoff_Vertical = o.Faulted = false;
  const TPoints set = Bench_Block_Modeling_Points(points);
  algorithm.Points = &set;
  Bench_Block_Solid(l, solid);
  algorithm.Solid = &solid;
  algorithm.IntCube = Whole_Model_Cube(solid);
  return algorithm.Process_Model();
}
