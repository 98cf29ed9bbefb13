// A 2D plot of a million primitives (lines, arrows, polylines, polygons and
// texts): building it through the builder operations, saving and loading
// it as a plot file in memory, and drawing it on a 4000 x 3000 PNG.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <filesystem>
#include <random>

#include "plot2d/gprime.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_header7.h"

namespace {

constexpr int Primitive_Count = 1000000;

std::unique_ptr<TGPrime> Build_Plot() {
  auto plot = Create_Plot_Document("", "");
  plot->save_layer("Default", true, false, 0);
  const std::int64_t labels = plot->Layer_Number("Labels");
  std::mt19937_64 generator(7);
  std::uniform_real_distribution<double> x(0, 40000), y(0, 30000), step(-60, 60);
  std::uniform_int_distribution<int> colour(0, 0xFFFFFF);
  Rectangle_Type rect;
  for (int k = 0; k < Primitive_Count; ++k) {
    const double x0 = x(generator), y0 = y(generator);
    const LType pen = Make_LType(colour(generator), 1 + k % 3, k % 7 == 0 ? psDash : psSolid);
    switch (k % 10) {
      case 0:
      case 1:
      case 2:
      case 3:
        plot->Save_Line(0, pen, x0, y0, x0 + step(generator), y0 + step(generator), true);
        break;
      case 4:
        plot->save_arrow_ex(0, pen, k % 20 == 4, 40, 8, false, colour(generator), x0, y0, x0 + step(generator),
                            y0 + step(generator), true);
        break;
      case 5:
      case 6:
        for (int v = 0; v < 5; ++v) plot->XyList.Add({x0 + step(generator), y0 + step(generator)});
        plot->save_polyline(0, pen, "", 0, 1, false, clWhite, 100, 0, 0, plNone, 1, 10, 14, 0, true);
        break;
      case 7:
        for (int v = 0; v < 4; ++v) plot->XyList.Add({x0 + 30 * (v == 1 || v == 2), y0 + 30 * (v >= 2)});
        plot->save_polyfill(0, true, colour(generator), true, Make_LType(0, 1, psSolid), false, 1, LType{}, 3, 100,
                            true);
        break;
      default:
        plot->save_text(labels, x0, y0, k % 3 == 0 ? 90 : 45, 12, k % 3, k % 3, colour(generator), false, clWhite,
                        "W-" + std::to_string(k), rect, true);
        break;
    }
  }
  return plot;
}

TGPrime& Million_Plot() {
  static std::unique_ptr<TGPrime> plot = Build_Plot();
  return *plot;
}

void BM_Plot_Build_1M(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Build_Plot());
  state.SetItemsProcessed(state.iterations() * Primitive_Count);
}
BENCHMARK(BM_Plot_Build_1M)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Plot_Save_1M(benchmark::State& state) {
  TGPrime& plot = Million_Plot();
  std::size_t size = 0;
  for (auto _ : state) {
    std::string bytes;
    plot.SaveToStream(bytes);
    size = bytes.size();
  }
  state.counters["MB"] = static_cast<double>(size) / 1E6;
}
BENCHMARK(BM_Plot_Save_1M)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Plot_Load_1M(benchmark::State& state) {
  std::string bytes;
  Million_Plot().SaveToStream(bytes);
  for (auto _ : state) {
    auto loaded = Create_Plot_Document("", "");
    loaded->LoadFromStream(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(loaded->Count());
  }
}
BENCHMARK(BM_Plot_Load_1M)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Plot_Draw_Image_4000x3000_1M(benchmark::State& state) {
  TGPrime& plot = Million_Plot();
  const TPlotPage page = Plot_Page_For_Extents(plot.Header().GetBounds(), 4000, 3000, 96, 1);
  for (auto _ : state) benchmark::DoNotOptimize(Render_Plot_Image(plot, page));
}
BENCHMARK(BM_Plot_Draw_Image_4000x3000_1M)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Plot_Render_Png_4000x3000_1M(benchmark::State& state) {
  TGPrime& plot = Million_Plot();
  const TPlotPage page = Plot_Page_For_Extents(plot.Header().GetBounds(), 4000, 3000, 96, 1);
  const auto file = std::filesystem::temp_directory_path() / "bench_plot2d.png";
  for (auto _ : state) Save_Plot_Png(plot, file.string(), page);
  std::filesystem::remove(file);
}
BENCHMARK(BM_Plot_Render_Png_4000x3000_1M)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
