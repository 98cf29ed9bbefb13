// Contouring a 2000 x 2000 grid at 50 levels and a 1000 x 1000 grid at 40
// levels (interval 10) into a 2D plot document, and the first plot saved as
// a plot file and rendered to a 2000-pixel PNG. With
// --write-grid=<file.asc> the 2000 x 2000 grid is written as an ESRI ASCII
// grid (--write-small-grid=<file.asc> the other), so that other contouring
// programs can be timed on them.
//
// Lines alone, on the shared 8-core machine (busy, load 4-10), pinned,
// interleaved, medians of 3: 2000 x 2000 0.57-0.95 s before the strip
// ranges came from the nodes and chaining from a flat bucket table,
// 0.19-0.26 s after on one core and 0.14-0.17 s on four when those cores
// are free (threads from NUMBER_PROCESSORS), peak 79 MB (91 MB on four);
// 1000 x 1000 0.10-0.16 s before, 0.034-0.047 s after, 43 MB. The plot
// files are byte for byte those of the one-thread build (but for the layer
// ids, which are clock readings).
// The whole process (bench/peer_contours.py: read the project grid file,
// lines with labels, write the plot file), one core, medians of 5: 2000 x
// 2000 1.84 s before, 0.75 s after, gdal_contour on the same grid as
// Float64 GeoTIFF into GeoPackage 1.0 s; 1000 x 1000 0.39 s, 0.20 s and
// 0.36 s.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "bench_settings.h"
#include "core/program_variables.h"
#include "core/variable_table.h"
#include "core/text_conversions.h"
#include "maps/commands/contour_options_reader.h"
#include "maps/megacon_object.h"
#include "plot2d/gprime.h"
#include "plot2d/render/plot_file_rendering.h"
#include "plot2d/render/plot_rendering.h"

namespace {

constexpr int Nodes = 2000;
constexpr double Interval = 80;  // about 50 levels over -2000 .. 2000

// The contoured grids: nodes a side, the surface's amplitude, the interval.
struct TContour_Case {
  int nodes;
  double amplitude, interval;
};
constexpr TContour_Case Large_Case{Nodes, 1000, Interval};
constexpr TContour_Case Small_Case{1000, 100, 10};  // 40 levels over -200 .. 200

// Every setting takes the value the benchmark stores or its caller's default.
class TNoVariables : public IVariableTable {
 public:
  void Scan(const std::function<void(TVariableItem&)>&) override {}
  std::unique_ptr<TVariableItem> Find(const std::string&, const std::string&) override { return nullptr; }
};

double surface(double x, double y, double amplitude = 1000) {
  return amplitude * (std::sin(x / 300) + std::cos(y / 250));
}

void Fill(MegaCon_Object& grid, const TContour_Case& c = Large_Case) {
  grid.X_Nodes = grid.Y_Nodes = c.nodes;
  grid.X_Min = grid.Y_Min = 0;
  grid.x_spacing = grid.y_spacing = 1;
  grid.X_Max = grid.Y_Max = c.nodes - 1;
  grid.Initialize(0);
  grid.Reset_Range();
  for (int i = 0; i < c.nodes; ++i)
    for (int j = 0; j < c.nodes; ++j) grid.Save_Node(i, j, surface(i, j, c.amplitude));
}

void Write_Ascii_Grid(const std::string& file_name, const TContour_Case& c) {
  std::ofstream out(file_name);
  // Corners half a cell out put the nodes at 0 .. nodes - 1, as contoured
  // here; every reader wants the no-data line, though no node is missing.
  out << "ncols " << c.nodes << "\nnrows " << c.nodes
      << "\nxllcorner -0.5\nyllcorner -0.5\ncellsize 1\nnodata_value -99999\n";
  for (int j = c.nodes - 1; j >= 0; --j) {
    for (int i = 0; i < c.nodes; ++i)
      out << Real_To_US_Text(6, surface(i, j, c.amplitude)) << (i + 1 < c.nodes ? ' ' : '\n');
  }
}

void Contour_Settings(double interval = Interval) {
  static TNoVariables no_variables;
  Set_Variable_Table(&no_variables);
  Bench_Settings_Setup();
  SetVarInt("CONTOURS", "CONTOURING_STYLE", 1);
  SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", interval);
  SetVarBool("CONTOURS", "INCLUDE_LABELS", true);
  SetVarFloat("CONTOURS", "LABELING_INTERVAL", 4 * interval);
  SetVarFloat("CONTOURS", "FONT_SIZE", 1);
}

// Arg 0: the 2000 x 2000 grid, 1: the 1000 x 1000 grid.
void BM_Contour_Grid_Lines(benchmark::State& state) {
  const TContour_Case& c = state.range(0) == 0 ? Large_Case : Small_Case;
  Contour_Settings(c.interval);
  MegaCon_Object grid;
  Fill(grid, c);
  std::int64_t lines = 0;
  for (auto _ : state) {
    auto plot = Create_Plot_Document("", "");
    plot->save_layer("Default", true, false, 0);
    grid.Options = Read_Contour_Options();
    grid.Process("Map", false, *plot, true);
    lines = plot->Count();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["polylines"] = static_cast<double>(lines);
}
BENCHMARK(BM_Contour_Grid_Lines)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

double Seconds_Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Contours, the plot file and its picture, each phase timed on its own.
void BM_Contour_Grid_Lines_And_Render(benchmark::State& state) {
  Contour_Settings();
  MegaCon_Object grid;
  Fill(grid);
  const auto folder = std::filesystem::temp_directory_path();
  const std::string plot_file = (folder / "bench_contours.Ov2D").string();
  const std::string picture = (folder / "bench_contours.png").string();
  double contour_s = 0, save_s = 0, render_s = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto plot = Create_Plot_Document("", "");
    plot->save_layer("Default", true, false, 0);
    grid.Options = Read_Contour_Options();
    grid.Process("Map", false, *plot, true);
    plot->Update_Header();
    contour_s = Seconds_Since(start);
    start = std::chrono::steady_clock::now();
    if (!plot->SaveToFile(plot_file)) state.SkipWithError("the plot file could not be saved");
    save_s = Seconds_Since(start);
    start = std::chrono::steady_clock::now();
    Render_Plot_File_To_Image(plot_file, picture, Nodes, 0.05);
    render_s = Seconds_Since(start);
  }
  state.counters["contour_s"] = contour_s;
  state.counters["save_s"] = save_s;
  state.counters["render_s"] = render_s;
  state.counters["png_bytes"] = static_cast<double>(std::filesystem::file_size(picture));
  std::filesystem::remove(plot_file);
  std::filesystem::remove(picture);
}
BENCHMARK(BM_Contour_Grid_Lines_And_Render)->Unit(benchmark::kSecond)->Iterations(1);

// The colour bands of the 1000 x 1000 grid (about 4 million triangles,
// 290 MB) with the lines, then the plot file saved and read back as a
// picture export reads it: the phases a grid-based map spends on its fill.
void BM_Contour_Bands_Save_Load(benchmark::State& state) {
  Contour_Settings(Small_Case.interval);
  SetVarInt("COLORFILL", "COLOR_SCHEME", 1);
  SetVarFloat("COLORFILL", "CONTOUR_INTERVAL", Small_Case.interval);
  MegaCon_Object grid;
  Fill(grid, Small_Case);
  grid.z_min = -2 * Small_Case.amplitude;
  grid.z_max = 2 * Small_Case.amplitude;
  const std::string plot_file = (std::filesystem::temp_directory_path() / "bench_bands.Ov2D").string();
  double build_s = 0, save_s = 0, load_s = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      auto plot = Create_Plot_Document("", "");
      plot->save_layer("Default", true, false, 0);
      grid.Options = Read_Contour_Options();
      grid.Process("Map", true, *plot, true);
      build_s = Seconds_Since(start);
      start = std::chrono::steady_clock::now();
      if (!plot->SaveToFile(plot_file, false)) state.SkipWithError("the plot file could not be saved");
      save_s = Seconds_Since(start);
    }
    start = std::chrono::steady_clock::now();
    auto loaded = Create_Plot_Document("", "");
    if (!loaded->LoadFromFile(plot_file)) state.SkipWithError("the plot file could not be read");
    load_s = Seconds_Since(start);
    benchmark::DoNotOptimize(loaded->Count());
  }
  state.counters["build_s"] = build_s;
  state.counters["save_s"] = save_s;
  state.counters["load_s"] = load_s;
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(plot_file)) / 1E6;
  std::filesystem::remove(plot_file);
}
BENCHMARK(BM_Contour_Bands_Save_Load)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  for (int k = 1; k < argc; ++k)
    if (std::strncmp(argv[k], "--write-grid=", 13) == 0) {
      Write_Ascii_Grid(argv[k] + 13, Large_Case);
      return 0;
    } else if (std::strncmp(argv[k], "--write-small-grid=", 19) == 0) {
      Write_Ascii_Grid(argv[k] + 19, Small_Case);
      return 0;
    }
  // Rendering needs fonts, hence the application object; no display is needed.
  if (!std::getenv("DISPLAY")) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
