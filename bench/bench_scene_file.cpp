// A scene file of one triangle list of 300,000 vertices (a 548 x 548 surface
// as strips): parsed and read into scene objects, and written back as text.
//   build/bin/bench_scene_file --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_primitives.h"

namespace {

// Builds a scene with one triangle list under the data root, writes it to a document and returns
// that document's text. Reading uses the text as input; writing times this whole function.
std::string big_scene_text(std::int32_t vertices) {
  TS3DScene scene;
  TSceneTreeItem* data = Scene_Roots(scene).Data;
  TSceneTreeItem* item = data->AddChild("Surface");
  auto list = std::make_unique<T3DTriangleList>(tdTriangleList, "Surface", item);
  // x runs through 1000 steps and z rises by one after each run: vertex 2500 gets x 500500 and z
  // 4100002.
  for (std::int32_t i = 0; i < vertices; ++i)
    list->Data.push_back({static_cast<float>(500000 + i % 1000), static_cast<float>(std::sin(i * 0.01) * 50),
                          static_cast<float>(4100000 + i / 1000)});
  // Count is held apart from Data, so it has to match the number of vertices pushed.
  list->Count = vertices;
  item->SetData(std::move(list));
  TSceneDocumentState state;
  pugi::xml_document document;
  Write_Scene_Document(scene, state, document);
  return Scene_Document_Text(document);
}

// The text is made once, outside the timed loop. Each pass starts with a new document and scene,
// so nothing piles up between passes.
void BM_ReadScene(benchmark::State& state) {
  const std::string text = big_scene_text(300000);
  for (auto _ : state) {
    pugi::xml_document document;
    Parse_Scene_Text(text, "bench", document);
    TS3DScene scene;
    TSceneDocumentState read_state;
    Read_Scene_Document(document, scene, read_state);
    benchmark::DoNotOptimize(Scene_Roots(scene).Data->Count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadScene)->Unit(benchmark::kMillisecond);

// Each pass also fills the vertex list, so the time covers building the scene as well as writing
// it.
void BM_WriteScene(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(big_scene_text(300000).size());
}
BENCHMARK(BM_WriteScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
