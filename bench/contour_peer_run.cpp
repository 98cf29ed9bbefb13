// Contours a project grid file into a plot file, as a whole process, for the
// side-by-side comparison with other contouring tools (bench/peer_contours.py):
//
//   contour_peer_run GRID INTERVAL THREADS OUT.Ov2D [LEVELS.txt]
//   contour_peer_run --import IN.asc OUT_GRID
//
// The first form reads the grid file, draws its contour lines every
// INTERVAL with a label on every fourth level (the map command's builder),
// writes the plot file and prints the seconds it took (wall clock, reading
// and writing included); the error stream gets each step's wall-clock and
// processor seconds. With LEVELS.txt it also writes, untimed, each level's
// total line length ("level length" a line), for comparison with the
// other tool's lines. The second turns an ESRI ASCII grid into a project
// grid file through the grid import, so that both sides read the same nodes
// from a binary file.
//
// Whole process on the shared 8-core machine (busy, load 8-10), one core
// (four for 4 threads), base and new interleaved with gdal_contour, medians
// of 7. 2000 x 2000, interval 80: 0.566 s before (load 0.106, contour
// 0.209, save 0.094, start and exit 0.112), 0.414 s after (0.055, 0.179,
// 0.094, 0.073), gdal_contour 0.672 s; on four threads 0.550 -> 0.398 s.
// 1000 x 1000, interval 10: 0.189 s before (start and exit 0.097), 0.126 s
// after (0.060), gdal_contour 0.321 s. The start-up gain is the shared
// objects no longer mapped at start (91 -> 50): the database client, image,
// zip and TIFF libraries are opened when first needed.

#include <chrono>
#include <fstream>
#include <map>
#include <ctime>
#include <cstdlib>
#include <iostream>
#include <string>

#include "bench_settings.h"
#include "core/program_variables.h"
#include "core/variable_table.h"
#include "core/zardoz.h"
#include "grid_formats/grid_import.h"
#include "maps/commands/contour_options_reader.h"
#include "maps/megacon_object.h"
#include "modeling/gridding/gridding_threads.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/render/plot_rendering.h"

namespace {

// Every setting takes the value this run stores or its caller's default.
class TContour_Run_Variables : public IVariableTable {
 public:
  void Scan(const std::function<void(TVariableItem&)>&) override {}
  std::unique_ptr<TVariableItem> Find(const std::string&, const std::string&) override { return nullptr; }
};

int Import_Ascii_Grid(const std::string& input, const std::string& output) {
  TGridImportOptions options;
  options.input_file = input;
  options.output_file = output;
  options.input_format = gifEsriAscii;
  grid_import_object import(options);
  // A large grid asks before it is imported; a run without a window goes on.
  Zardoz_Create("", Bench_File("contour_peer_run.log"));
  Zardoz_Set_Batch_Mode(true);
  if (!import.import_grid()) {
    std::cerr << "the grid " << input << " could not be imported\n";
    return 1;
  }
  return 0;
}

// Seconds of processor time the whole process has used, on all its threads:
// on a busy machine this moves far less than the wall clock.
double Process_Seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1E-9;
}

}  // namespace

int main(int argc, char** argv) {
  static TContour_Run_Variables no_variables;
  Set_Variable_Table(&no_variables);
  Bench_Settings_Setup();
  if (argc == 4 && std::string(argv[1]) == "--import") return Import_Ascii_Grid(argv[2], argv[3]);
  if (argc != 5 && argc != 6) {
    std::cerr << "usage: contour_peer_run GRID INTERVAL THREADS OUT.Ov2D [LEVELS.txt] | --import IN.asc OUT_GRID\n";
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const double cpu_start = Process_Seconds();
  const double interval = std::atof(argv[2]);
  SetVarInt("SYS", "NUMBER_PROCESSORS", std::atoi(argv[3]));
  SetVarInt("CONTOURS", "CONTOURING_STYLE", 1);
  SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", interval);
  SetVarBool("CONTOURS", "INCLUDE_LABELS", true);
  SetVarFloat("CONTOURS", "LABELING_INTERVAL", 4 * interval);
  SetVarFloat("CONTOURS", "FONT_SIZE", 1);
  const auto since = [](std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  };
  auto plot = Create_Plot_Document("", "");
  plot->save_layer("Default", true, false, 0);
  // What Contour_Grid_File_Into_Diagram does, with its two steps timed.
  MegaCon_Object grid;
  std::string grid_file = argv[1];
  if (!grid.Load(grid_file, "", Gridding_Processor_Count(GetVarInt("SYS", "NUMBER_PROCESSORS", 0)))) {
    std::cerr << "the grid " << argv[1] << " could not be read\n";
    return 1;
  }
  const double load_s = since(start);
  const double cpu_load = Process_Seconds();
  const auto contour_start = std::chrono::steady_clock::now();
  grid.Options = Read_Contour_Options();
  grid.Process("", false, *plot, true);
  plot->Update_Header();
  const double contour_s = since(contour_start);
  const double cpu_contour = Process_Seconds();
  const auto save_start = std::chrono::steady_clock::now();
  if (!plot->SaveToFile(argv[4])) {
    std::cerr << "the plot file " << argv[4] << " could not be written\n";
    return 1;
  }
  const double save_s = since(save_start);
  const double cpu_save = Process_Seconds();
  std::cout << since(start) << "\n";
  std::cerr << "processor time: load " << cpu_load - cpu_start << " s, contour " << cpu_contour - cpu_load
            << " s, save " << cpu_save - cpu_contour << " s\n";
  std::cerr << "load " << load_s << " s, contour " << contour_s << " s, save " << save_s << " s\n";
  if (argc == 6) {
    std::map<double, double> lengths;
    for (TSCBase* item : plot->Items())
      if (auto* line = dynamic_cast<TSCPolyline*>(item)) lengths[line->fZ] += line->GetLength();
    std::ofstream levels(argv[5]);
    levels.precision(17);
    for (const auto& [level, length] : lengths) levels << level << " " << length << "\n";
    if (!levels) return 1;
  }
  return 0;
}
