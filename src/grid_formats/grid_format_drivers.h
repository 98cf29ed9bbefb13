#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TGrd;
class TGrid_File_Columns;
class grid_import_object;

// The options of the DXF mesh of a grid (GRID_2_DXF_MATRIX).
struct TDxfMeshOptions {
  int layer = 1;
  int color = 7;
  bool rescale = false;
  double horizontal_scale = 1;  // offered by the menu; the mesh does not use it
  double vertical_scale = 1;
  bool skirt = false;
  bool auto_skirt = true;
  double skirt_elevation = 0;
};

// What a grid export is asked to do; the command layer reads it from the
// GRID_EXPORT options and those of the command's own section.
struct TGridExportOptions {
  std::string input_file;
  std::string output_file;
  bool replace_nulls = false;
  double null_replacement = 0;
  // Decimals of coordinates (XYZ text) and node values (ESRI ASCII grid,
  // XYZ text).
  int xy_decimals = 2;
  int z_decimals = 2;
  // XYZ text, ENZ text, point shapefile and DXF mesh: write null nodes too
  // (as -1E27; a DXF mesh without them leaves their cells out).
  bool export_nulls = false;
  // XYZ text: the six header lines; the character code between x, y and z.
  bool xyz_header = true;
  int xyz_delimiter = 32;
  // Text matrix: decimals and the character code after every value.
  int matrix_z_decimals = 2;
  int matrix_delimiter = 32;
  TDxfMeshOptions dxf;
  // Point shapefile: PointZ with an "Elevation" field, else Point with "Value".
  bool shape_elevations = true;
  // Threads that read the grid file and make the output.
  std::int32_t threads = 1;
};

// A grid format: its name, file extensions, a cheap check of its first
// bytes, its reader (the grid import's INPUT_FORMAT code) and its writer
// (the export commands' numbers). A format the program does not read has
// no reader, one it does not write no writer.
struct TGridFormatDriver {
  const char* Name;
  // Semicolon-separated, without dots; the first is the one written.
  const char* Extensions;
  // Whether the first bytes of a file could be this format's.
  bool (*Looks_Like)(std::string_view head);
  int Import_Code;
  // False after reporting why nothing was read: a damaged file's reason
  // once, as every reader answers (Report_Damaged_File). A cancel raises
  // EZardozAbort; a file the system cannot read, EOsError.
  bool (*Read)(grid_import_object& import);
  std::vector<int> Export_Commands;
  // False after reporting why nothing was written.
  bool (*Write)(const TGrd& grid, const TGridExportOptions& options);
  // The same file written straight from a grid file laid out as saved (an
  // open `source`), without loading the grid, for a format whose writer
  // can take the nodes as they are read. False, with nothing written or
  // reported, when the grid is to be loaded and given to Write instead.
  bool (*Write_From_File)(TGrid_File_Columns& source, const TGridExportOptions& options);
};

const std::vector<TGridFormatDriver>& Grid_Format_Drivers();
// The reader of an INPUT_FORMAT code for a file starting with these bytes:
// the first driver of the code whose check accepts them; null for a code
// without reader.
const TGridFormatDriver* Grid_Reader_For(int import_code, std::string_view head);
// The writer of an export command number; null for another number.
const TGridFormatDriver* Grid_Writer_For(int command);
