// Times the sink fill of a 2000 x 2000 surface beside SAGA's Fill Sinks
// (Wang & Liu, no minimum slope) on the same surface, in one run, both on
// nodes in memory and from grid file to grid file:
//
//   sink_fill_peer_run [NX NY [REPEAT]]
//
// The surface is a tilted plane with ridges and random relief, so that it
// holds many thousands of closed depressions of every size. Prints the best
// seconds of REPEAT fills of nodes already in memory (each on a fresh copy)
// and of REPEAT runs of the command's engine on the grid file, SAGA's own
// figure for its tool and the wall time of its whole run (which includes
// loading its libraries, reading and writing the grid), and checks that the
// two fills agree to single precision.

#include <QProcess>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <unistd.h>
#include <regex>
#include <string>
#include <vector>

#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "tools/surface/slope_flow.h"

namespace fs = std::filesystem;

namespace {

// The surface in SAGA's own grid format: a header and single-precision
// cells, south row first.
void write_saga_grid(const TGrd& g, const fs::path& stem) {
  std::ofstream header(stem.string() + ".sgrd");
  header << "NAME\t= dem\nDATAFORMAT\t= FLOAT\nDATAFILE_OFFSET\t= 0\nBYTEORDER_BIG\t= FALSE\nTOPTOBOTTOM\t= FALSE\n"
         << "POSITION_XMIN\t= 0\nPOSITION_YMIN\t= 0\nCELLCOUNT_X\t= " << g.X_Nodes << "\nCELLCOUNT_Y\t= " << g.Y_Nodes
         << "\nCELLSIZE\t= 1\nZ_FACTOR\t= 1\nZ_OFFSET\t= 0\nNODATA_VALUE\t= -99999\n";
  std::vector<float> row(static_cast<std::size_t>(g.X_Nodes));
  std::ofstream cells(stem.string() + ".sdat", std::ios::binary);
  for (std::int32_t y = 0; y < g.Y_Nodes; ++y) {
    for (std::int32_t x = 0; x < g.X_Nodes; ++x) row[x] = static_cast<float>(g.data[x][y]);
    cells.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size() * sizeof(float)));
  }
}

std::vector<float> read_saga_cells(const fs::path& sdat, std::size_t count) {
  std::vector<float> cells(count);
  std::ifstream in(sdat, std::ios::binary);
  in.read(reinterpret_cast<char*>(cells.data()), static_cast<std::streamsize>(count * sizeof(float)));
  if (!in) cells.clear();
  return cells;
}

}  // namespace

int main(int argc, char** argv) {
  const std::int32_t nx = argc > 2 ? std::stoi(argv[1]) : 2000;
  const std::int32_t ny = argc > 2 ? std::stoi(argv[2]) : 2000;
  const int repeat = argc > 3 ? std::stoi(argv[3]) : 3;
  const fs::path dir = fs::temp_directory_path() / ("sink_fill_peer_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Zardoz_Create("", (dir / "run.log").string());

  TGrd input;
  input.AllocateNewGrid(blok_type{0, double(nx - 1), 1, nx, 0, double(ny - 1), 1, ny});
  std::mt19937 random(2026);
  std::uniform_real_distribution<double> noise(0, 4);
  for (std::int32_t x = 0; x < nx; ++x)
    for (std::int32_t y = 0; y < ny; ++y)
      input.data[x][y] = 0.01 * x + 3 * std::sin(x * 0.01) * std::cos(y * 0.013) + noise(random);

  TGrd work;
  double best = 1E300;
  std::int64_t raised = 0;
  for (int r = 0; r < repeat; ++r) {
    work = input;
    const auto start = std::chrono::steady_clock::now();
    raised = Fill_Surface_Sinks(work);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::cout << "Orvane16 fill: " << nx << " x " << ny << " nodes, " << raised << " raised, best of " << repeat
            << ": " << best << " s\n";

  // The command's own work, as SAGA's whole run does it: the grid file read,
  // filled and written.
  const std::string grid_in = (dir / "dem.OvGrd").string(), grid_out = (dir / "filled.OvGrd").string();
  if (!input.Save(grid_in)) {
    std::cerr << "the surface could not be saved\n";
    return 1;
  }
  double best_file = 1E300;
  for (int r = 0; r < repeat; ++r) {
    slopemap_object engine;
    const auto start = std::chrono::steady_clock::now();
    if (!engine.remove_sinks(grid_in, grid_out)) {
      std::cerr << "remove_sinks failed\n";
      return 1;
    }
    best_file = std::min(best_file, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::cout << "Orvane16 fill_sinks, grid file read, filled and written: best of " << repeat << ": " << best_file
            << " s\n";

  write_saga_grid(input, dir / "dem");
  QProcess saga;
  const auto start = std::chrono::steady_clock::now();
  saga.start("saga_cmd", {"ta_preprocessor", "4", "-ELEV", QString::fromStdString((dir / "dem.sgrd").string()),
                          "-FILLED", QString::fromStdString((dir / "filled.sdat").string()), "-MINSLOPE", "0"});
  if (!saga.waitForFinished(-1) || saga.exitCode() != 0) {
    std::cerr << "saga_cmd failed\n" << saga.readAllStandardError().toStdString();
    return 1;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string log = saga.readAllStandardOutput().toStdString();
  std::smatch tool_time;
  // SAGA reports its tool's own time, e.g. "Execution succeeded (2.54s)".
  const bool reported = std::regex_search(log, tool_time, std::regex(R"(Execution succeeded \(([^)]*)\))"));
  std::cout << "SAGA Fill Sinks (Wang & Liu): tool " << (reported ? tool_time[1].str() : std::string("?"))
            << ", whole run " << wall << " s\n";

  const std::vector<float> theirs = read_saga_cells(dir / "filled.sdat", static_cast<std::size_t>(nx) * ny);
  double worst = 0;
  for (std::int32_t x = 0; x < nx && !theirs.empty(); ++x)
    for (std::int32_t y = 0; y < ny; ++y)
      worst = std::max(worst, std::abs(work.data[x][y] - theirs[static_cast<std::size_t>(y) * nx + x]));
  std::cout << "largest difference from SAGA: " << worst << "\n";
  fs::remove_all(dir);
  return theirs.empty() ? 1 : 0;
}
