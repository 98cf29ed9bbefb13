// Contouring a 2000 x 2000 grid at 50 levels into a 2D plot document.
// With --write-grid=<file.asc> the same grid is written as an ESRI ASCII
// grid, so that other contouring programs can be timed on it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "bench_settings.h"
#include "core/program_variables.h"
#include "core/variable_table.h"
#include "core/text_conversions.h"
#include "maps/megacon_object.h"
#include "plot2d/gprime.h"
#include "plot2d/render/plot_rendering.h"

namespace {

constexpr int Nodes = 2000;
constexpr double Interval = 80;  // about 50 levels over -2000 .. 2000

// Every setting takes the value the benchmark stores or its caller's default.
class TNoVariables : public IVariableTable {
 public:
  void Scan(const std::function<void(TVariableItem&)>&) override {}
  std::unique_ptr<TVariableItem> Find(const std::string&, const std::string&) override { return nullptr; }
};

double surface(double x, double y) { return 1000 * (std::sin(x / 300) + std::cos(y / 250)); }

void Fill(MegaCon_Object& grid) {
  grid.X_Nodes = grid.Y_Nodes = Nodes;
  grid.X_Min = grid.Y_Min = 0;
  grid.x_spacing = grid.y_spacing = 1;
  grid.X_Max = grid.Y_Max = Nodes - 1;
  grid.Initialize(0);
  grid.Reset_Range();
  for (int i = 0; i < Nodes; ++i)
    for (int j = 0; j < Nodes; ++j) grid.Save_Node(i, j, surface(i, j));
}

void Write_Ascii_Grid(const std::string& file_name) {
  std::ofstream out(file_name);
  out << "ncols " << Nodes << "\nnrows " << Nodes << "\nxllcenter 0\nyllcenter 0\ncellsize 1\n";
  for (int j = Nodes - 1; j >= 0; --j) {
    for (int i = 0; i < Nodes; ++i) out << Real_To_US_Text(6, surface(i, j)) << (i + 1 < Nodes ? ' ' : '\n');
  }
}

void BM_Contour_Grid_Lines(benchmark::State& state) {
  static TNoVariables no_variables;
  Set_Variable_Table(&no_variables);
  Bench_Settings_Setup();
  SetVarInt("CONTOURS", "CONTOURING_STYLE", 1);
  SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", Interval);
  SetVarBool("CONTOURS", "INCLUDE_LABELS", true);
  SetVarFloat("CONTOURS", "LABELING_INTERVAL", 4 * Interval);
  SetVarFloat("CONTOURS", "FONT_SIZE", 1);
  MegaCon_Object grid;
  Fill(grid);
  std::int64_t lines = 0;
  for (auto _ : state) {
    auto plot = Create_Plot_Document("", "");
    plot->save_layer("Default", true, false, 0);
    grid.Process("Map", false, *plot, true);
    lines = plot->Count();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["polylines"] = static_cast<double>(lines);
}
BENCHMARK(BM_Contour_Grid_Lines)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  for (int k = 1; k < argc; ++k)
    if (std::strncmp(argv[k], "--write-grid=", 13) == 0) {
      Write_Ascii_Grid(argv[k] + 13);
      return 0;
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
