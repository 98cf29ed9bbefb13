#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "coords/units.h"
#include "modeling/grid/grd.h"

// The reader codes of the grid import (GRID_IMPORT INPUT_FORMAT).
enum TGridImportFormat : int {
  gifAsciiXYZ = 2,
  gifImage = 7,
  gifUsgsDem = 9,
  gifGeosoftGxf = 16,
  gifOrvane7 = 20,
  gifSurfer = 24,
  gifEsriAscii = 37,
  gifZmap = 38,
};

// What the grid import is asked to do; the command layer reads it from the
// GRID_IMPORT options.
struct TGridImportOptions {
  std::string input_file;
  std::string output_file;
  int input_format = gifSurfer;
  // Raster images: rescale the colour values to this range.
  bool bitmap_normalize = false;
  double bitmap_normal_min = 0;
  double bitmap_normal_max = 1;
  // USGS DEM: 1 or 3 three-arc-second, 2 thirty-metre; the elevation unit of
  // the grid; how nodes without data are filled (1 nearest point, 2 the
  // average elevation, 3 default_z).
  int dem_type = 1;
  TOV_Units dem_output_units = Linear_Meters;
  int dem_default_method = 3;
  // The value of nodes that the input does not reach.
  double default_z = No_Data_Value;
  // Threads that read the input and write the grid file.
  std::int32_t threads = 1;
};

// Where a raster image lies on the map (west, south, east, north); false,
// after its own message, when it cannot be placed.
using TImageLocator =
    std::function<bool(const std::string& image_file, double& x_min, double& y_min, double& x_max, double& y_max)>;

// The grid import: one outside grid file becomes a project grid file. Each
// format's reader fills `grid` from the input file through the helpers
// below and returns false after reporting a problem; the output file is then
// left alone and the import fails.
class grid_import_object {
 public:
  explicit grid_import_object(TGridImportOptions options);

  TGridImportOptions options;
  // The raster-image reader's placement; without one an image cannot be
  // imported (the reader says so).
  TImageLocator image_locator;
  // Asks the window's user whether a grid too large to display well is
  // imported all the same: true to go on. Without it (a script) the import
  // goes on and says so in the run log.
  std::function<bool(const std::string& question)> go_on_with_large_grid;

  // The grid being built; made by import_grid.
  std::unique_ptr<TGrd> grid;
  // Set by a reader that leaves the nodes in its file: the output grid's
  // nodes are taken from there as it is written (the grid holds none).
  TGrd::TNode_Columns node_columns;
  // True until save_node has stored the first defined value.
  bool first_node = true;

  // Runs the reader of the options' format and writes the output grid. True
  // when the output file was written; false after one error box (a damaged
  // file, a lattice no grid can have, a file the system cannot read), and
  // nothing is written then. A cancel raises EZardozAbort.
  bool import_grid();

  // Stores one node value and keeps the value range.
  void save_node(std::int32_t x, std::int32_t y, double z);
  // Grids of more than half a million cells may be too large to show: asks
  // whether to go on (a script goes on, saying so in the run log). True when
  // the user chose to stop.
  bool Confirm_Large_Grid(std::int64_t cells);
  // Sizes the grid's nodes to its node counts, every node the value, with
  // the project's units and projection; the nodes are set on the import's
  // threads.
  void initialize_nodes(double value);
  // Whether a grid can be made on this lattice: a finite origin, positive
  // finite spacings, at least 2 x 2 nodes and far edges that are numbers.
  // Readers ask before they size the grid; false after an error box naming
  // the file and what is wrong with its lattice.
  bool Check_Lattice(std::int64_t columns, std::int64_t rows, double x_min, double y_min, double x_spacing,
                     double y_spacing);
  // The same for the grid as the reader left it.
  bool Check_Lattice();
  // Whether the `available` bytes left in the file can hold the `needed`
  // bytes of the values of a lattice of columns x rows nodes. A header that
  // claims more nodes than its file holds is damaged (or the file cut
  // short): it is refused before a grid of that size is made, with an error
  // box, and the answer is false.
  bool Check_File_Holds(std::int64_t columns, std::int64_t rows, std::uint64_t needed, std::uint64_t available);

  const std::string& input_file() const { return options.input_file; }
  const std::string& output_file() const { return options.output_file; }
};
