// Writing the 3D view as a large picture: the view is drawn off screen in
// tiles (Mesa's software renderer under an X server), put together and saved
// as a PNG file of 8000 x 6000 pixels:
//   xvfb-run -a build/bin/bench_tiled_export

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "Scenaro3D/render/view_matrix.h"
#include "Scenaro3D/scene_primitives.h"
#include "Scenaro3D/ui/bitmap_dialog.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "Scenaro3D/ui/tiled_render.h"

namespace {

void BM_ExportPng8000x6000(benchmark::State& state) {
  TSC3DMainFrm window(nullptr);
  window.show();
  TS3DFrm& frame = *window.S3DFrm;
  frame.OpenGL->setFixedSize(800, 600);
  QApplication::processEvents();
  TSceneTreeItem* item = frame.DataRoot()->AddChild("Square");
  SetTreeItemCheckBox(*item, true);
  auto list = std::make_unique<T3DTriangleList>(tdTriangleList, "Square", item);
  for (const auto& p : {std::array<float, 3>{0, 0, 0}, {100, 0, 0}, {100, 10, 100}, {0, 0, 0}, {100, 10, 100},
                        {0, 10, 100}})
    list->Data.push_back({p[0], p[1], p[2]});
  list->Count = static_cast<std::int32_t>(list->Data.size());
  list->CreateNormals();
  item->SetData(std::move(list));
  TWorldDim dim = TWorldDim::Empty();
  Add_Item_Extent(*frame.DataRoot(), dim);
  frame.WorldDim = dim;
  frame.CalculateWorldScaleAndTranslation(false);
  frame.ShowSceneTree();
  const std::string name = (std::filesystem::temp_directory_path() / "ov_bench_tiled.png").string();
  TImageExportRequest request;
  request.Kind = gtPNG;
  request.FileName = name;
  request.Width = 8000;
  request.Height = 6000;
  // Tiles of at most 2048 pixels: 4 x 4 of them.
  Max_Tile_Size() = {2048, 2048};
  for (auto _ : state) benchmark::DoNotOptimize(frame.Export_Image(request));
  std::filesystem::remove(name);
}
BENCHMARK(BM_ExportPng8000x6000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
