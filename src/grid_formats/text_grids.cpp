// The program's own text grids: XYZ text with its six header lines, the
// previous version's "O7" grid, the text matrix and the ENZ text.
#include <string>

#include "core/ranges.h"
#include "core/loop_progress.h"
#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_import.h"
#include "grid_formats/grid_values.h"

namespace text_grids_detail {

// The code is a character code: 9 gives a tab, 44 a comma. The result is one character long for
// any code, even for 0.
std::string delimiter_text(int code) { return std::string(1, static_cast<char>(code)); }

}  // namespace text_grids_detail

namespace tgd = text_grids_detail;

// The first line with text decides between two layouts: a plain point list goes to its own reader,
// and a file with a header is read here, each point finding its node from its coordinates, so the
// points may come in any order.
bool Read_Ascii_XYZ_Grid(grid_import_object& import) {
  Zardoz_Show_Line_Fmt("Converting %s (ASCII/XYZ) to %s ...", import.input_file(), import.output_file());
  TGridFileReader in(import.input_file());
  // Without the six header lines the file is a plain point list, whose
  // lattice the points themselves give.
  {
    std::string first;
    // Passes over lines that are empty or hold just spaces and tabs, so that leading blank lines
    // do not decide the layout. The loop also ends when no line is left.
    while (in.Read_Line(first) && first.find_first_not_of(" \t") == std::string::npos) {
    }
    if (Looks_Like_Xyz_Point_List(first)) return Read_Xyz_Point_List_Grid(import);
  }
  // The look at the first line has moved the reader on; without going back, the second header line
  // would be taken for X_Min.
  in.Rewind();
  TGrd& grid = *import.grid;
  // Each header line holds a number and a comment.
  double header[6];
  // Skipping the rest of the line drops the comment, which would otherwise be read as the next
  // number. The order is that of the header lines in Write_Ascii_XYZ_Grid.
  for (double& value : header) {
    value = in.Read_Real();
    in.Skip_Line();
  }
  grid.X_Min = header[0];
  grid.X_Max = header[1];
  grid.Y_Min = header[2];
  grid.Y_Max = header[3];
  grid.x_spacing = header[4];
  grid.y_spacing = header[5];
  // The header holds no counts, so they follow from extent and spacing: 0 to 100 at a spacing of
  // 10 stands for 11 nodes, both ends included.
  grid.X_Nodes = Nodes_From_Spacing(grid.X_Min, grid.X_Max, grid.x_spacing);
  grid.Y_Nodes = Nodes_From_Spacing(grid.Y_Min, grid.Y_Max, grid.y_spacing);
  if (!import.Check_Lattice()) return false;
  // Nodes no point reaches take DEFAULT_Z, so a lattice may be larger than
  // its points; but not beyond all measure: a damaged header of a small file
  // would take gigabytes of nodes that no line of it can reach.
  const std::int64_t cells = static_cast<std::int64_t>(grid.X_Nodes) * grid.Y_Nodes;
  // An upper estimate: a point takes at least six bytes, so 120,000 remaining bytes hold at most
  // 20,000 points.
  const std::int64_t most_points = static_cast<std::int64_t>(in.Remaining() / 6);  // "1 2 3" and a line end
  // Both conditions must hold. A lattice of 5,000 x 4,000 is 20,000,000 cells, and a thousandth of
  // that is 20,000: a file with room for 20,000 points passes, one with room for 19,999 is
  // refused. Up to 16,000,000 cells the number of points does not matter.
  if (cells > 16000000 && cells / 1000 > most_points) {
    Zardoz_Error(import.input_file() + " gives a lattice of " + std::to_string(grid.X_Nodes) + " x " +
                 std::to_string(grid.Y_Nodes) + " nodes, a thousand times more than its " +
                 std::to_string(in.Remaining()) + " bytes of points can reach: its header is damaged. Nothing was "
                 "imported.");
    return false;
  }
  if (import.Confirm_Large_Grid(cells)) return false;
  import.initialize_nodes(import.options.default_z);
  std::int64_t points = 0;
  while (!in.Seek_Eof()) {
    const double x = in.Read_Real();
    const double y = in.Read_Real();
    const double z = in.Read_Real();
    in.Skip_Line();
    const std::int32_t column = grid.X_Local(x);
    const std::int32_t row = grid.Y_Local(y);
    // A point outside the lattice is passed over without a message. The test has to come before
    // save_node, since the coordinates in the file may give any index.
    if (column >= 0 && column < grid.X_Nodes && row >= 0 && row < grid.Y_Nodes) import.save_node(column, row, z);
    // The number of points is not known beforehand, so progress is measured by the position in the
    // file, and the cancel is looked at once in 8,192 points to keep its cost out of most turns.
    if (++points % 8192 == 0) {
      Zardoz_Check_Cancel();
      Zardoz_Progress(static_cast<double>(in.Position()), static_cast<double>(in.Size()));
    }
  }
  return true;
}

// Writes one line a node, column after column, with Y rising within a column. With the header
// asked for, the file has the six lines Read_Ascii_XYZ_Grid expects.
bool Write_Ascii_XYZ_Grid(const TGrd& grid, const TGridExportOptions& options) {
  Zardoz_Show_Line("Converting to ASCII XYZ format [" + options.output_file + "] ...");
  TGridFileWriter out(options.output_file);
  const int d = options.xy_decimals;
  // The header keeps the lattice exact: with two decimals a grid of
  // 1/1200-degree cells would read back with a spacing of 0.
  if (options.xyz_header)
    Write_Exact_Header_Lines(out, d,
                             {{grid.X_Min, "Minimum X coordinate."},
                              {grid.X_Max, "Maximum X coordinate."},
                              {grid.Y_Min, "Minimum Y coordinate."},
                              {grid.Y_Max, "Maximum Y coordinate."},
                              {grid.x_spacing, "Horizontal (X) node spacing."},
                              {grid.y_spacing, "Vertical (Y) node spacing."}});
  const std::string delimiter = tgd::delimiter_text(options.xyz_delimiter);
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i) {
    Zardoz_Check_Cancel();
    // X is the same for the whole column, so its text and the delimiter are made once, outside the
    // inner loop.
    const std::string x = Fixed_Real_Text(d, grid.X_Global(i)) + delimiter;
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
      const double z = grid.data[i][j];
      // A node left out here has no line in the file; when the file is read back through its
      // header, that node keeps the import's default_z.
      if (!options.export_nulls && Is_No_Data(z)) continue;
      out.Write_Line(x + Fixed_Real_Text(d, grid.Y_Global(j)) + delimiter + Fixed_Real_Text(options.z_decimals, z));
    }
    Zardoz_Progress(i, grid.X_Nodes);
  }
  out.Commit();
  return true;
}

// The layout is fixed: commas, six decimals and no header, whatever the delimiter and decimals in
// the options say. Of those, the null setting is followed as in the XYZ export.
bool Write_Enz_Grid(const TGrd& grid, const TGridExportOptions& options) {
  Zardoz_Show_Line("Converting to Ohio Automation ENZ format [" + options.output_file + "] ...");
  TGridFileWriter out(options.output_file);
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i) {
    Zardoz_Check_Cancel();
    const std::string x = Fixed_Real_Text(6, grid.X_Global(i)) + ",";
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
      const double z = grid.data[i][j];
      if (!options.export_nulls && Is_No_Data(z)) continue;
      out.Write_Line(x + Fixed_Real_Text(6, grid.Y_Global(j)) + "," + Fixed_Real_Text(6, z));
    }
    Zardoz_Progress(i, grid.X_Nodes);
  }
  out.Commit();
  return true;
}

// The file holds values alone, with no coordinates or counts; a node's place in it is its line and
// its position in the line. Nulls are therefore written as numbers whatever export_nulls says, as
// leaving one out would shift the rest of its line.
bool Write_Text_Matrix_Grid(const TGrd& grid, const TGridExportOptions& options) {
  Zardoz_Show_Line("Converting to ASCII matrix format [" + options.output_file + "] ...");
  TGridFileWriter out(options.output_file);
  const std::string delimiter = tgd::delimiter_text(options.matrix_delimiter);
  std::string line;
  // Runs from the highest row down, so the first line is the one with the largest Y. The index
  // must be signed: the loop ends when it reaches -1.
  for (std::int32_t j = grid.Y_Nodes - 1; j >= 0; --j) {
    Zardoz_Check_Cancel();
    line.clear();
    // The delimiter follows each value, the last one too: with a semicolon and no decimals, three
    // columns give "1;2;3;".
    for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
      line += Fixed_Real_Text(options.matrix_z_decimals, grid.data[i][j]) + delimiter;
    out.Write_Line(line);
    // Turns the falling index into a rising count: of 10 rows, j = 9 reports 0 and j = 0 reports
    // 9.
    Zardoz_Progress(grid.Y_Nodes - 1 - j, grid.Y_Nodes);
  }
  out.Commit();
  return true;
}

// Reads one value a line in the order Write_Orvane7_Grid writes them: the flag, an integer,
// origin, spacings, counts and then the nodes. A change to the order in one of the two needs the
// same change in the other.
bool Read_Orvane7_Grid(grid_import_object& import) {
  Zardoz_Show_Line_Fmt("Converting %s (Orvane/7) to %s (Orvane) ...", import.input_file(), import.output_file());
  TGridFileReader in(import.input_file());
  std::string line;
  // The line must be exactly "O7"; an empty file is refused with the same message.
  if (!in.Read_Line(line) || line != "O7") {
    Zardoz_Error("Header does not contain \"O7\" flag.");
    return false;
  }
  TGrd& grid = *import.grid;
  // Dropping the rest of the line after the number keeps the reader at the start of a line for the
  // next call.
  const auto next_real = [&in] {
    const double value = in.Read_Real();
    in.Skip_Line();
    return value;
  };
  const auto next_integer = [&in] {
    const std::int32_t value = in.Read_Integer();
    in.Skip_Line();
    return value;
  };
  // The integer after the flag is read just to get past it; the export writes 0 there.
  next_integer();
  grid.X_Min = next_real();
  grid.Y_Min = next_real();
  grid.x_spacing = next_real();
  grid.y_spacing = next_real();
  grid.X_Nodes = next_integer();
  grid.Y_Nodes = next_integer();
  if (!import.Check_Lattice()) return false;
  // Compares the counts with the bytes left before any nodes are initialized, so a short file with
  // large counts ends here.
  if (!import.Check_File_Holds(grid.X_Nodes, grid.Y_Nodes,
                               TGridFileReader::Text_Bytes_For(std::int64_t{grid.X_Nodes} * grid.Y_Nodes),
                               in.Remaining()))
    return false;
  // The file gives no maxima: 11 columns from 0 with a spacing of 2.5 end at 0 + 10 * 2.5 = 25.
  grid.X_Max = grid.X_Min + (grid.X_Nodes - 1) * grid.x_spacing;
  grid.Y_Max = grid.Y_Min + (grid.Y_Nodes - 1) * grid.y_spacing;
  if (import.Confirm_Large_Grid(static_cast<std::int64_t>(grid.X_Nodes) * grid.Y_Nodes)) return false;
  import.initialize_nodes(0);
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
    Zardoz_Check_Cancel();
    // Y runs fastest, the other way round from the Surfer readers: the file holds whole columns
    // one after another.
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) import.save_node(x, y, next_real());
    Zardoz_Progress(x + 1, grid.X_Nodes);
  }
  return true;
}

bool Write_Orvane7_Grid(const TGrd& grid, const TGridExportOptions& options) {
  Zardoz_Show_Line("Converting to Orvane/7 grid [" + options.output_file + " ...");
  TGridFileWriter out(options.output_file);
  out.Write_Line("O7");
  // Fills the place of the integer that Read_Orvane7_Grid skips; without this line the reader
  // would take X_Min for it and all later values would move up by one.
  out.Write_Line("0");
  for (const double value : {grid.X_Min, grid.Y_Min, grid.x_spacing, grid.y_spacing})
    out.Write_Line(Default_Real_Text(value));
  out.Write_Line(std::to_string(grid.X_Nodes));
  out.Write_Line(std::to_string(grid.Y_Nodes));
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i) {
    Zardoz_Check_Cancel();
    // Nulls go out as their plain number, with no blank marker and no regard to export_nulls: the
    // reader places nodes by counting lines, so none may be missing.
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) out.Write_Line(Default_Real_Text(grid.data[i][j]));
    Zardoz_Progress(i, grid.X_Nodes);
  }
  out.Commit();
  return true;
}
