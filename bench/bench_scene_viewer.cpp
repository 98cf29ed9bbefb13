// Rotating a scene of one million triangles in the 3D viewer: each frame
// turns the view by one degree and renders the whole scene off screen at
// 640 x 480 (Mesa's software renderer under an X server):
//   xvfb-run -a build/bin/bench_scene_viewer

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <memory>

#include "Scenaro3D/render/view_matrix.h"
#include "Scenaro3D/scene_primitives.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/s3d_frame.h"

namespace {

// A wavy surface of `triangles` triangles as one triangle list.
void add_surface(TS3DFrm& frame, std::int32_t triangles) {
  TSceneTreeItem* item = frame.DataRoot()->AddChild("Surface");
  SetTreeItemCheckBox(*item, true);
  auto list = std::make_unique<T3DTriangleList>(tdTriangleList, "Surface", item);
  // Cells along one side, two triangles to a cell, rounded up so that the square holds enough. For
  // 1,000,000 triangles the root is 707.1, which gives 708 cells a side and room for 1,002,528;
  // the test on made then stops the loops after 500,000 cells.
  const std::int32_t side = static_cast<std::int32_t>(std::sqrt(triangles / 2.0)) + 1;
  auto height = [](double x, double y) { return 50 * std::sin(x * 0.02) * std::cos(y * 0.03); };
  std::int32_t made = 0;
  for (std::int32_t j = 0; j + 1 < side + 1 && made < triangles; ++j)
    for (std::int32_t i = 0; i < side && made < triangles; ++i) {
      const float x0 = static_cast<float>(i), x1 = x0 + 1, y0 = static_cast<float>(j), y1 = y0 + 1;
      const float corners[4][3] = {{x0, static_cast<float>(height(x0, y0)), y0},
                                   {x1, static_cast<float>(height(x1, y0)), y0},
                                   {x1, static_cast<float>(height(x1, y1)), y1},
                                   {x0, static_cast<float>(height(x0, y1)), y1}};
      // Both triangles share the diagonal from corner 0 to corner 2 and run the same way round.
      // Corners are repeated, not indexed, so a cell adds six vertices.
      for (int k : {0, 1, 2, 0, 2, 3}) list->Data.push_back({corners[k][0], corners[k][1], corners[k][2]});
      made += 2;
    }
  // Counts vertices, not triangles: 3,000,000 for a million triangles.
  list->Count = static_cast<std::int32_t>(list->Data.size());
  // Has to come before SetData, since the move leaves list null.
  list->CreateNormals();
  item->SetData(std::move(list));
  // The extent starts empty and grows by the items under the data root, so the surface must
  // already be attached. WorldDim is then set before the scale and translation are calculated.
  TWorldDim dim = TWorldDim::Empty();
  Add_Item_Extent(*frame.DataRoot(), dim);
  frame.WorldDim = dim;
  frame.CalculateWorldScaleAndTranslation(false);
  frame.ShowSceneTree();
}

// Window and surface are made once, before timing starts; the loop holds just the turn and the
// fetched picture.
void BM_RotateMillionTriangles(benchmark::State& state) {
  TSC3DMainFrm window(nullptr);
  window.resize(900, 520);
  window.show();
  TS3DFrm& frame = *window.S3DFrm;
  frame.OpenGL->setFixedSize(640, 480);
  // Lets Qt handle the pending show and resize events before the scene is added.
  QApplication::processEvents();
  add_surface(frame, 1000000);
  const double axis[3] = {0, 1, 0};
  for (auto _ : state) {
    frame.Turn(axis, 1);
    benchmark::DoNotOptimize(frame.GetCurrentScreen());
  }
  // kIsRate divides the count by the elapsed time: 100 frames in 5 seconds give 20.
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RotateMillionTriangles)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Qt needs the application object before the first widget, so it is made ahead of the benchmarks,
// which open windows.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
