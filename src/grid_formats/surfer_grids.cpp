// Surfer ASCII and Surfer 6 binary grids, and the Surfer 7 grid as the
// import and the export use it.
#include <cmath>
#include <cstring>

#include "core/ranges.h"
#include "core/loop_progress.h"
#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_import.h"
#include "grid_formats/grid_values.h"
#include "grid_formats/surfer7_grid.h"

namespace surfer_grids_detail {

// Sets the lattice from the node counts and the extents, which Surfer
// grids give as the outer nodes' coordinates.
bool set_lattice(grid_import_object& import, std::int32_t columns, std::int32_t rows, double x_low, double x_high,
                 double y_low, double y_high) {
  // Inverted or equal extents give no positive spacing.
  const double x_spacing = columns > 1 ? Spacing_From_Nodes(columns, x_low, x_high) : 0;
  // A single column or row has no interval to divide, so its spacing is passed on as 0 and
  // Check_Lattice judges it.
  const double y_spacing = rows > 1 ? Spacing_From_Nodes(rows, y_low, y_high) : 0;
  // The lattice is judged on the local values before any field of the grid is set, so a refusal
  // here leaves the grid as it was.
  if (!import.Check_Lattice(columns, rows, x_low, y_low, x_spacing, y_spacing)) return false;
  TGrd& grid = *import.grid;
  grid.X_Nodes = columns;
  grid.Y_Nodes = rows;
  grid.X_Min = x_low;
  grid.X_Max = x_high;
  grid.Y_Min = y_low;
  grid.Y_Max = y_high;
  grid.x_spacing = x_spacing;
  grid.y_spacing = y_spacing;
  // The product is taken in 64 bits: 100,000 x 100,000 nodes are 10,000,000,000, more than a
  // 32-bit integer holds. A true answer ends the import, and it is asked for before
  // initialize_nodes so that declining comes ahead of that work.
  if (import.Confirm_Large_Grid(static_cast<std::int64_t>(columns) * rows)) return false;
  import.initialize_nodes(import.options.default_z);
  return true;
}

}  // namespace surfer_grids_detail

namespace sgd = surfer_grids_detail;

// A head shorter than four characters is no error: substr then gives what there is, and the
// comparison is false.
bool Looks_Like_Surfer_Ascii(std::string_view head) { return head.substr(0, 4) == "DSAA"; }
bool Looks_Like_Surfer6(std::string_view head) { return head.substr(0, 4) == "DSBB"; }

// The header gives the counts and extents, set_lattice puts them into the grid, and the values
// then follow row by row, the first row of the file going to y = 0. The order matters: save_node
// needs the nodes that set_lattice has initialized.
bool Read_Surfer_Ascii_Grid(grid_import_object& import) {
  Zardoz_Show_Line_Fmt("Converting %s (Surfer/Ascii) to %s (Orvane) ...", import.input_file(), import.output_file());
  TGridFileReader in(import.input_file());
  in.Skip_Line();
  const std::int32_t columns = in.Read_Integer();
  const std::int32_t rows = in.Read_Integer();
  double limits[6];
  // Pairs of low and high for X, Y and Z. The Z pair is read just to get past it to the nodes;
  // set_lattice is given the first four numbers.
  for (double& value : limits) value = in.Read_Real();
  // The size of the file is compared with the counts before set_lattice initializes nodes for
  // them. A count below 1 would give a meaningless byte count, so it skips this test and goes to
  // set_lattice.
  if (columns >= 1 && rows >= 1 &&
      !import.Check_File_Holds(columns, rows, TGridFileReader::Text_Bytes_For(std::int64_t{columns} * rows),
                               in.Remaining()))
    return false;
  if (!sgd::set_lattice(import, columns, rows, limits[0], limits[1], limits[2], limits[3])) return false;
  for (std::int32_t y = 0; y < rows; ++y) {
    Zardoz_Check_Cancel();
    for (std::int32_t x = 0; x < columns; ++x) {
      double value = in.Read_Real();
      // The blank 1.70141E38 lies a little above this limit, so a blank written with fewer digits,
      // such as 1.701E38, still becomes null, while 1.69E38 stays a value.
      if (value > 1.7E38) value = No_Data_Value;
      import.save_node(x, y, value);
    }
    Zardoz_Progress(y, rows);
  }
  return true;
}

// The same path as the ASCII reader, but with 16-bit counts, six 8-byte limits and 4-byte nodes,
// which are fetched a whole row at a time.
bool Read_Surfer6_Grid(grid_import_object& import) {
  Zardoz_Show_Line_Fmt("Converting %s (Surfer/Binary) to %s (Orvane) ...", import.input_file(), import.output_file());
  TGridFileReader in(import.input_file());
  in.Skip_Bytes(4);
  const std::int32_t columns = in.Read_Int16();
  const std::int32_t rows = in.Read_Int16();
  double limits[6];
  for (double& value : limits) value = in.Read_Double();
  // Four bytes a node: 100 columns by 50 rows need 20,000 bytes after the header. A negative count
  // must not get here, as the cast to an unsigned type would make it enormous.
  if (columns >= 1 && rows >= 1 &&
      !import.Check_File_Holds(columns, rows, static_cast<std::uint64_t>(columns) * rows * sizeof(float),
                               in.Remaining()))
    return false;
  if (!sgd::set_lattice(import, columns, rows, limits[0], limits[1], limits[2], limits[3])) return false;
  // One buffer serves all the rows. It is made after set_lattice has accepted the column count
  // that sizes it.
  std::vector<float> row(static_cast<std::size_t>(columns));
  for (std::int32_t y = 0; y < rows; ++y) {
    Zardoz_Check_Cancel();
    in.Read_Bytes(row.data(), row.size() * sizeof(float));
    for (std::int32_t x = 0; x < columns; ++x) {
      const float value = row[static_cast<std::size_t>(x)];
      // Above the blank threshold, or not a number at all: no data.
      import.save_node(x, y, value <= 1.7E38f ? static_cast<double>(value) : No_Data_Value);
    }
    Zardoz_Progress(y, rows);
  }
  return true;
}

// Unlike the two readers above, this one does not use set_lattice: TSurfer7_grid reads and checks
// the sections, and the result is carried over to import.grid field by field.
bool Read_Surfer7_Grid(grid_import_object& import) {
  Zardoz_Show_Line("Reading Surfer Header: " + import.input_file());
  TSurfer7_grid surfer;
  // The nodes stay in the file, mapped, and go from there to the grid
  // file's node block a band of columns at a time: the rows of a large grid
  // are neither read into fresh memory nor turned into columns there first.
  bool mapped = false;
  if (!surfer.map_surfer_grid(import.input_file(), mapped)) return false;
  // The fallback for a file that cannot be mapped. Blanks are turned into nulls during this load
  // because the mapped path delivers them as nulls too; both paths have to give the same nodes.
  if (!mapped && !surfer.load_surfer_grid(import.input_file(), import.options.threads, true)) return false;
  if (import.Confirm_Large_Grid(static_cast<std::int64_t>(surfer.X_Nodes) * surfer.Y_Nodes)) return false;
  TGrd& grid = *import.grid;
  grid.X_Min = surfer.X_Min;
  grid.Y_Min = surfer.Y_Min;
  grid.x_spacing = surfer.x_spacing;
  grid.y_spacing = surfer.y_spacing;
  grid.X_Nodes = surfer.X_Nodes;
  grid.Y_Nodes = surfer.Y_Nodes;
  // The Surfer grid leaves its maxima unset, so they are worked out here: 5 columns from 100 with
  // a spacing of 10 end at 100 + 4 * 10 = 140.
  grid.X_Max = grid.X_Min + (grid.X_Nodes - 1) * grid.x_spacing;
  grid.Y_Max = grid.Y_Min + (grid.Y_Nodes - 1) * grid.y_spacing;
  grid.z_min = surfer.z_min;
  grid.z_max = surfer.z_max;
  // On this path grid.data is not filled; the nodes come later through import.node_columns. That
  // function is called after the local `surfer` is gone, so it must not depend on that object.
  if (mapped) {
    import.node_columns = surfer.Node_Columns(import.options.threads);
    return true;
  }
  // The nodes are handed over, not copied: a large grid is held once.
  grid.data = std::move(surfer.data);
  return true;
}

bool Write_Surfer_Ascii_Grid(const TGrd& grid, const TGridExportOptions& options) {
  Zardoz_Show_Line("Converting to Surfer grid [" + options.output_file + "] ...");
  TGridFileWriter out(options.output_file);
  out.Write_Line("DSAA");
  out.Write_Line(std::to_string(grid.X_Nodes) + " " + std::to_string(grid.Y_Nodes));
  // Header numbers in full: six fixed decimals would show a grid of 1E-7 to
  // 2E-6 as 0 to 0.000002 and move the edges of a grid in degrees.
  double z_low = 0, z_high = 0;
  Written_Z_Range(grid, z_low, z_high);
  out.Write_Line(Round_Trip_Real_Text(grid.X_Min) + " " + Round_Trip_Real_Text(grid.X_Max));
  out.Write_Line(Round_Trip_Real_Text(grid.Y_Min) + " " + Round_Trip_Real_Text(grid.Y_Max));
  out.Write_Line(Round_Trip_Real_Text(z_low) + " " + Round_Trip_Real_Text(z_high));
  const std::string blank = Default_Real_Text(Surfer_Blank_Double);
  // The file wants rows while grid.data is indexed column first, so the outer loop runs over y and
  // each value comes from a different column.
  for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
    Zardoz_Check_Cancel();
    for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
      const double value = grid.data[x][y];
      out.Write_Line(Is_No_Data(value) ? blank : Default_Real_Text(value));
    }
    Zardoz_Progress(y, grid.Y_Nodes);
  }
  // Reached after the last node; a cancel or an exception in the loop leaves the function without
  // Commit.
  out.Commit();
  return true;
}

bool Write_Surfer6_Grid(const TGrd& grid, const TGridExportOptions& options) {
  // The header counts nodes in 16 bits.
  if (grid.X_Nodes > 32767 || grid.Y_Nodes > 32767) {
    // Refused before the writer is made, so the output is not touched. Narrowed to 16 bits, 40,000
    // columns would be written as -25,536.
    Zardoz_Error("A Surfer 6 grid holds at most 32,767 columns and rows; this grid has " +
                 std::to_string(grid.X_Nodes) + " x " + std::to_string(grid.Y_Nodes) + ".");
    return false;
  }
  Zardoz_Show_Line("Converting to Surfer grid [" + options.output_file + " ...");
  TGridFileWriter out(options.output_file);
  out.Write("DSBB");
  out.Write_Int16(static_cast<std::int16_t>(grid.X_Nodes));
  out.Write_Int16(static_cast<std::int16_t>(grid.Y_Nodes));
  double z_low = 0, z_high = 0;
  Written_Z_Range(grid, z_low, z_high);
  // The order is the one Read_Surfer6_Grid reads back: X, Y and Z, low before high. With the tag
  // and the two counts the header takes 4 + 4 + 48 = 56 bytes, and the nodes start right after it.
  for (const double value : {grid.X_Min, grid.X_Max, grid.Y_Min, grid.Y_Max, z_low, z_high}) out.Write_Double(value);
  // The buffer is reused without clearing, as each row overwrites its full length, four bytes a
  // column.
  std::string row(static_cast<std::size_t>(grid.X_Nodes) * sizeof(float), '\0');
  for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
    Zardoz_Check_Cancel();
    for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
      const double value = grid.data[x][y];
      // Nulls are exchanged before the narrowing, so the file gets the Surfer blank and not a
      // rounded null value. Other values keep about seven significant digits.
      const float single = Is_No_Data(value) ? Surfer_Blank_Single : static_cast<float>(value);
      // Copied as bytes because a string's buffer is not an array of floats and promises no
      // alignment for one.
      std::memcpy(row.data() + static_cast<std::size_t>(x) * sizeof(float), &single, sizeof single);
    }
    out.Write(row);
    Zardoz_Progress(y, grid.Y_Nodes);
  }
  out.Commit();
  return true;
}

// The null replacement in the options is not applied here: the grid's nodes are written as they
// stand, so a caller that wants nulls replaced does so in the grid first.
bool Write_Surfer7_Grid(const TGrd& grid, const TGridExportOptions& options) {
  Zardoz_Show_Line("Converting to Surfer grid [" + options.output_file + " ...");
  return Save_Surfer7_File(grid, options.output_file, options.threads);
}

bool Write_Surfer7_Grid_From_File(TGrid_File_Columns& source, const TGridExportOptions& options) {
  Zardoz_Show_Line("Converting to Surfer grid [" + options.output_file + " ...");
  // The braces fill TSurfer7_Null_Replacement by position, Replace and then Value. The band size
  // is left at its default of 0. A false answer is passed on, and the caller then has to load the
  // grid.
  return Save_Surfer7_File_From_Rows(source, options.output_file, options.threads,
                                     {options.replace_nulls, options.null_replacement});
}
