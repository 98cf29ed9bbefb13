// A 2D plot of a million primitives (lines, arrows, polylines, polygons and
// texts): building it through the builder operations, saving and loading
// it as a plot file in memory, and drawing it on a 4000 x 3000 PNG; and the
// colour bands of a large grid drawn on an image, and its plot file read
// back, on one and four threads, and their picture saved as a PNG.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>

#include "graphics_tables/png_row_writer.h"
#include "graphics_tables/raster_functions.h"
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

// The colour bands of a 1000 x 1000 grid (four triangles a cell about its
// centre, 4 million in all, 18 bands of 20 over -140 .. 250) drawn on an
// image of 1122 x 1122 pixels, as a map's picture export draws them, on
// Arg threads.
std::unique_ptr<TGPrime> Build_Band_Plot() {
  auto plot = Create_Plot_Document("", "");
  plot->save_layer("Default", true, false, 0);
  constexpr int nodes = 1000;
  auto z = [](double x, double y) { return std::sin(x / 7000) * 100 + std::cos(y / 5000) * 50 + x / 1000; };
  for (int i = 0; i + 1 < nodes; ++i)
    for (int j = 0; j + 1 < nodes; ++j) {
      const double x1 = 50 + 100.0 * i, x2 = x1 + 100, y1 = 50 + 100.0 * j, y2 = y1 + 100;
      const xyz_type LL{x1, y1, z(x1, y1)}, UL{x1, y2, z(x1, y2)}, UR{x2, y2, z(x2, y2)}, LR{x2, y1, z(x2, y1)};
      const xyz_type C{(x1 + x2) / 2, (y1 + y2) / 2, (LL.Z + UL.Z + UR.Z + LR.Z) / 4};
      plot->TriangleList.Add(C, LL, UL);
      plot->TriangleList.Add(C, UL, UR);
      plot->TriangleList.Add(C, UR, LR);
      plot->TriangleList.Add(C, LR, LL);
    }
  plot->save_colorcon(0, -140, 250, 1, 20, 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF, 0xFF0000, 0x00FF00, 0x0000FF, 1,
                      "", {}, false, 0, false, 0, false, 315, 50, 100, true);
  return plot;
}

void BM_Colour_Bands_Draw_1122x1122_4M(benchmark::State& state) {
  static std::unique_ptr<TGPrime> plot = Build_Band_Plot();
  TPlotPage page = Plot_Page_For_Extents(plot->Header().GetBounds(), 1122, 1122, 96, 1);
  page.Threads = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Render_Plot_Image(*plot, page));
}
BENCHMARK(BM_Colour_Bands_Draw_1122x1122_4M)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bands' picture saved as the picture export saves a PNG: its rows made
// ready on Arg threads while they are compressed, or (Arg 0) made into the
// image library's picture and saved by its writer, which gives the same bytes.
void BM_Colour_Bands_Png_1122x1122(benchmark::State& state) {
  static std::unique_ptr<TGPrime> plot = Build_Band_Plot();
  TPlotPage page = Plot_Page_For_Extents(plot->Header().GetBounds(), 1122, 1122, 96, 1);
  page.Threads = 4;
  const QImage image = Render_Plot_Image(*plot, page);
  const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.constBits());
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("ov_bench_bands_" + std::to_string(::getpid()) + ".png")).string();
  const auto threads = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    if (threads > 0) {
      benchmark::DoNotOptimize(Save_Opaque_Png(pixels, image.width(), image.height(),
                                               static_cast<std::size_t>(image.width()), 96, 96, clWhite, -1, threads,
                                               file));
    } else {
      TOvGraphic graphic = TOvGraphic::From_ARGB32(image.width(), image.height(), pixels);
      graphic.Set_Dpi(96, 96);
      benchmark::DoNotOptimize(Save_Png_File(graphic, file, false, false, 0, true, clWhite, -1));
    }
  }
  std::error_code error;
  std::filesystem::remove(file, error);
}
BENCHMARK(BM_Colour_Bands_Png_1122x1122)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same plot saved as a file (about 290 MB, nearly all of it the fill's
// triangles) and read back on Arg threads, as the picture export reads it;
// the file is written before the timing and removed after it.
void BM_Colour_Bands_Load_File_4M(benchmark::State& state) {
  static std::unique_ptr<TGPrime> plot = Build_Band_Plot();
  const std::string name =
      (std::filesystem::temp_directory_path() / ("ov_bench_bands_" + std::to_string(::getpid()) + ".Ov2D")).string();
  plot->SaveToFile(name, false);
  const auto threads = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    auto loaded = Create_Plot_Document("", "");
    benchmark::DoNotOptimize(loaded->LoadFromFile(name, threads));
  }
  std::error_code error;
  std::filesystem::remove(name, error);
}
BENCHMARK(BM_Colour_Bands_Load_File_4M)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
