/*
 * Connects the grid import, the grid exports and the solid model export to the command table. When
 * a command is dispatched, its handler has a reader function copy the program variables into an
 * options structure, passes that to the driver and turns the driver's success or failure into a
 * TCommandResult. One export handler serves a whole table of commands and tells them apart by
 * context.Command. The readers are declared in the header, so other code can call them without
 * running a command. Register_Grid_Format_Commands has to run before these commands can be
 * dispatched.
 */
#include "commands/option_reads.h"
#include "grid_tools/commands/grid_format_commands.h"

#include <cctype>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/command_table.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "coords/units.h"
#include "grid_formats/grid_export.h"
#include "maps/bitmap_plotting.h"
#include "modeling/gridding/gridding_threads.h"

namespace grid_format_commands_detail {

using option_reads::file;
using option_reads::flag;
using option_reads::integer;
using option_reads::real;
using option_reads::text;

// The processors setting goes through Gridding_Processor_Count here, so import and grid export get
// their thread count by the same rule.
std::int32_t threads() { return Gridding_Processor_Count(option_reads::processors()); }

// The commands that share grid_export. A new export format needs an entry here to be registered,
// and a case in Read_Grid_Export_Options if it has settings beyond the files, null replacement and
// threads.
constexpr TOvCommandType grid_export_commands[] = {
    grid_2_dxf_matrix_command,      grid_2_enz_command,             grid_2_esri_ascii_grid_command,
    grid_2_shape_command,           grid_2_geosoft_gxf_command,     grid_2_vtm_command,
    grid_2_ov7_command,             grid_2_surfer_6_binary_command, grid_2_surfer_7_binary_command,
    grid_2_surfer_8_binary_command, grid_2_surfer_ascii_command,    grid_2_txt_matrix_command,
    grid_2_txt_xyz_command,         grid_2_vistapro_command};

TCommandResult grid_import(TCommandContext&) {
  grid_import_object importer(Read_Grid_Import_Options());
  // Locating an image is handed in as a callback: the extents come back through the four
  // references, and the result of Get_Image_Location is passed on unchanged.
  importer.image_locator = [](const std::string& image, double& x_min, double& y_min, double& x_max, double& y_max) {
    return Get_Image_Location(image, x_min, y_min, x_max, y_max);
  };
  importer.go_on_with_large_grid = Command_Services().Ask_Window_Go_On;
  // Both hooks above have to be set before this call, which does the whole import. A failed import
  // returns before an output is listed, so no grid file is offered for display.
  if (!importer.import_grid()) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Grid_File("Output", file("GRID_IMPORT", "OUTPUT_FILE")));
  return result;
}

// Unlike the import, a successful export returns an empty result, so nothing is listed for
// display. The command number goes to the reader, to pick the options, and again to the driver.
TCommandResult grid_export(TCommandContext& context) {
  const int command = static_cast<int>(context.Command);
  return Run_Grid_Export(command, Read_Grid_Export_Options(command)) ? TCommandResult{}
                                                                       : TCommandResult::Failed();
}

TCommandResult solid_export(TCommandContext&) {
  return Run_Solid_Model_Export(Read_Model_Export_Options()) ? TCommandResult{} : TCommandResult::Failed();
}

}  // namespace grid_format_commands_detail

namespace gfc = grid_format_commands_detail;

TGridImportOptions Read_Grid_Import_Options() {
  const std::string s = "GRID_IMPORT";
  TGridImportOptions o;
  o.input_file = gfc::file(s, "INPUT_FILE");
  o.output_file = gfc::file(s, "OUTPUT_FILE");
  o.input_format = gfc::integer(s, "INPUT_FORMAT");
  o.bitmap_normalize = gfc::flag(s, "BITMAP_NORMALIZE");
  o.bitmap_normal_min = gfc::real(s, "BITMAP_NORMALIZE_MIN");
  o.bitmap_normal_max = gfc::real(s, "BITMAP_NORMALIZE_MAX");
  o.dem_type = gfc::integer(s, "DEM_TYPE");
  o.dem_output_units = GetVarUnits(s, "DEM_ELEVATION_OUTPUT_UNITS");
  o.dem_default_method = gfc::integer(s, "DEM_DEFAULT_METHOD");
  o.default_z = gfc::real(s, "DEFAULT_Z");
  o.threads = gfc::threads();
  return o;
}

// Two sections feed an export. The input grid and null replacement come from GRID_EXPORT, while
// the output file comes from the command's own section, so formats can hold different output names
// for the same input. For grid_2_txt_xyz_command, INPUT_FILE is read from GRID_EXPORT and
// OUTPUT_FILE from GRID_2_TXT_XYZ.
TGridExportOptions Read_Grid_Export_Options(int command) {
  const std::string g = "GRID_EXPORT";
  // The section of a command is its name in capitals (GRID_2_TXT_XYZ), but
  // for the ESRI grid, whose section is GRID_2_ESRI_ASCII.
  const std::string s = command == grid_2_esri_ascii_grid_command
                            ? std::string("GRID_2_ESRI_ASCII")
                            : Upper_Case(Command_Name_Of(static_cast<TOvCommandType>(command)));
  TGridExportOptions o;
  o.replace_nulls = gfc::flag(g, "REPLACE_NULLS");
  o.null_replacement = gfc::real(g, "NULL_REPLACEMENT");
  o.input_file = gfc::file(g, "INPUT_FILE");
  o.output_file = gfc::file(s, "OUTPUT_FILE");
  o.threads = gfc::threads();
  // Formats without a case, such as the Surfer ones, reach the default and leave the remaining
  // fields as the structure initialises them.
  switch (static_cast<TOvCommandType>(command)) {
    case grid_2_txt_matrix_command:
      // The matrix has its decimals in its own section and its own field, apart from the shared
      // Z_DECIMALS that the XYZ and ESRI exports read into z_decimals.
      o.matrix_z_decimals = gfc::integer(s, "Z_DECIMALS");
      o.matrix_delimiter = gfc::integer(s, "DELIMITER");
      break;
    // Header and delimiter belong to the command's section (s), but the decimals and EXPORT_NULLS
    // are shared ones (g), so the section has to be chosen variable by variable.
    case grid_2_txt_xyz_command:
      o.xyz_header = gfc::flag(s, "ASCII_HEADER");
      o.xyz_delimiter = gfc::integer(s, "DELIMITER");
      o.xy_decimals = gfc::integer(g, "XY_DECIMALS");
      o.z_decimals = gfc::integer(g, "Z_DECIMALS");
      o.export_nulls = gfc::flag(g, "EXPORT_NULLS");
      break;
    case grid_2_esri_ascii_grid_command:
      o.z_decimals = gfc::integer(g, "Z_DECIMALS");
      break;
    case grid_2_dxf_matrix_command:
      o.dxf.layer = gfc::integer(s, "DXF_LAYER");
      o.dxf.color = gfc::integer(s, "DXF_COLOR");
      o.dxf.rescale = gfc::flag(s, "DXF_RESCALE");
      o.dxf.horizontal_scale = gfc::real(s, "DXF_HSCALE");
      o.dxf.vertical_scale = gfc::real(s, "DXF_VSCALE");
      o.dxf.skirt = gfc::flag(s, "DXF_SKIRT");
      o.dxf.auto_skirt = gfc::flag(s, "DXF_AUTOSKIRT");
      o.dxf.skirt_elevation = gfc::real(s, "DXF_SKIRT_ELEVATION");
      o.export_nulls = gfc::flag(g, "EXPORT_NULLS");
      break;
    case grid_2_shape_command:
      o.shape_elevations = gfc::flag(s, "ELEVATION");
      o.export_nulls = gfc::flag(g, "EXPORT_NULLS");
      break;
    case grid_2_enz_command:
      o.export_nulls = gfc::flag(g, "EXPORT_NULLS");
      break;
    default:
      break;
  }
  return o;
}

// There is no switch on the format as in the grid export: the NOESYS, SLICER and VOXEL settings
// are read whatever OUTPUT_FORMAT says.
TModelExportOptions Read_Model_Export_Options() {
  const std::string s = "SOLID_EXPORT";
  TModelExportOptions o;
  o.input_file = gfc::file(s, "SOLID_NAME");
  o.output_file = gfc::file(s, "OUTPUT_NAME");
  o.export_format = gfc::integer(s, "OUTPUT_FORMAT");
  o.delimiter = gfc::integer(s, "ASCII_DELIMITER");
  o.export_nulls = gfc::flag(s, "EXPORT_NULLS");
  o.replace_nulls = gfc::flag(s, "REPLACE_NULLS");
  o.null_value = gfc::real(s, "NULL_REPLACEMENT");
  o.xyz_decimals = gfc::integer(s, "ASCII_XYZ_DECIMALS");
  o.g_decimals = gfc::integer(s, "ASCII_G_DECIMALS");
  o.include_header = gfc::flag(s, "ASCII_HEADER");
  o.noesys_filter = gfc::flag(s, "NOESYS_FILTER");
  o.noesys_lower_threshold = gfc::real(s, "NOESYS_LOWER_THRESHOLD");
  o.noesys_lower_replacement = gfc::real(s, "NOESYS_LOWER_REPLACEMENT");
  o.noesys_upper_threshold = gfc::real(s, "NOESYS_UPPER_THRESHOLD");
  o.noesys_upper_replacement = gfc::real(s, "NOESYS_UPPER_REPLACEMENT");
  o.execute_noesys = gfc::flag(s, "EXECUTE_NOESYS");
  o.noesys_path = gfc::text(s, "NOESYS_PATH");
  o.slicer_filter = gfc::flag(s, "SLICER_FILTER");
  o.slicer_lower_threshold = gfc::real(s, "SLICER_LOWER_THRESHOLD");
  o.slicer_lower_replacement = gfc::real(s, "SLICER_LOWER_REPLACEMENT");
  o.slicer_upper_threshold = gfc::real(s, "SLICER_UPPER_THRESHOLD");
  o.slicer_upper_replacement = gfc::real(s, "SLICER_UPPER_REPLACEMENT");
  o.slicer_variable_name = gfc::text(s, "SLICER_VARIABLE_NAME");
  o.execute_slicer = gfc::flag(s, "EXECUTE_SLICER");
  o.slicer_path = gfc::text(s, "SLICER_PATH");
  o.execute_voxel = gfc::flag(s, "EXECUTE_VOXEL");
  o.voxel_path = gfc::text(s, "VOXEL_PATH");
  // DNA can be null; the template folder is then an empty string.
  o.template_folder = DNA ? DNA->Orvane_Config_Folder : std::string();
  return o;
}

void Register_Grid_Format_Commands() {
  Register_Command(grid_import_command, &gfc::grid_import);
  for (const TOvCommandType command : gfc::grid_export_commands) Register_Command(command, &gfc::grid_export);
  Register_Command(solid_export_command, &gfc::solid_export);
}
