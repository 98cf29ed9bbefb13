/*
 * Runs the grid tools as commands: each one checks its files, reads its settings from the program
 * variables, calls the tool and reports the outcome. The readers of the settings are public
 * functions outside the detail namespace and take their values through the small typed helpers at
 * the top. Tools that write a grid return it as an output for display, while the residuals refresh
 * the main datasheet and the morph opens a picture show. Registration ties the command names to
 * these functions, so it has to come before a command is looked up.
 */
#include "grid_formats/commands/grid_tool_commands.h"

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/errors/ov_error.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "datasheet/super_grid.h"
#include "grid_tools/grid_morph.h"
#include "grid_tools/grid_mosaic.h"
#include "maps/commands/grid_map_options_reader.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/gridding/gridding_threads.h"

namespace grid_tool_commands_detail {

// A neutral caller default everywhere: the menu and variable table supplies
// the effective one. A bare file name lies in the project folder.
std::string file(const char* section, const char* key) { return GetVarFileName(section, key, ""); }
// The zero passed here and below is only the fallback handed to the variable lookup.
double real(const char* section, const char* key) { return GetVarFloat(section, key, 0); }
int integer(const char* section, const char* key) { return GetVarInt(section, key, 0); }
bool flag(const char* section, const char* key) { return GetVarBool(section, key, false); }

// The tool's input grids exist and its output is named.
bool grids_ready(const char* section, std::initializer_list<const char*> inputs, const char* output) {
  // Stops at the first input that is not there, so later inputs and the output name are not
  // checked then.
  for (const char* key : inputs)
    if (!Input_File_Exists(section, key, "grid")) return false;
  return Output_File_Named(section, output, "grid");
}

// A tool's grid, shown through the grid display under its kind; a tool
// that failed has said why and shows nothing, so no old file is drawn.
TCommandResult grid_shown(bool success, const char* kind, const std::string& grid_file) {
  // Called with the tool's return value as its first argument, so the tool has finished before the
  // output is built.
  if (!success) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Grid_File(kind, grid_file));
  return result;
}

// The files are checked before the options are read. The grid shown is the name held in the filter
// object, the same one the filter was given for its output.
TCommandResult min_area_filter(TCommandContext&) {
  const char* s = "GRID_MIN_AREA_FILTER";
  if (!grids_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  grid_min_area_filter_object filter = Read_Min_Area_Filter_Options();
  return grid_shown(filter.Process(), "Filtered", filter.output_grid);
}

// Takes two input grids, A and B, and shows C. Both inputs must exist, whatever truncation type is
// chosen.
TCommandResult limit_filter(TCommandContext&) {
  const char* s = "GRID_LIMIT_FILTER";
  if (!grids_ready(s, {"GRID_A", "GRID_B"}, "GRID_C")) return TCommandResult::Failed();
  grid_limit_filter_object filter = Read_Limit_Filter_Options();
  return grid_shown(filter.process(), "Limited", filter.grid_c_name);
}

// Its result is shown under the kind "Mass", not under the name of the command.
TCommandResult density(TCommandContext&) {
  const char* s = "GRID_DENSITY";
  if (!grids_ready(s, {"INPUT_GRID"}, "OUTPUT_GRID")) return TCommandResult::Failed();
  grid_density_object tool = Read_Grid_Density_Options();
  return grid_shown(tool.process(), "Mass", tool.output_file);
}

// The processors the user allows (SYS NUMBER_PROCESSORS, 0 for all).
std::int32_t threads() { return Gridding_Processor_Count(GetVarInt("SYS", "NUMBER_PROCESSORS", 0)); }

// The input grids are listed in a column of the datasheet, so there is no input file to check
// here. A missing datasheet raises an error instead of a failed result, and this must stay ahead
// of the call that dereferences the pointer.
TCommandResult mosaic(TCommandContext& context) {
  const char* s = "GRID_MOSAIC";
  if (!context.SuperGrid) throw EOvError("The grid mosaic needs a datasheet that lists its grids.");
  if (!Output_File_Named(s, "OUTPUT_FILE", "grid")) return TCommandResult::Failed();
  // Read once, so the file that is written and the file that is shown are the same.
  const std::string output = file(s, "OUTPUT_FILE");
  return grid_shown(Grid_Mosaic(*context.SuperGrid, integer(s, "INPUT_COLUMN"), output, threads()), "Mosaic", output);
}

// Only the grid is checked beforehand, because no output file is involved. A successful run
// returns a result with no outputs, as there is no new grid to display.
TCommandResult residuals(TCommandContext&) {
  if (!Input_File_Exists("GRID_RESIDUALS", "GRID_NAME", "grid")) return TCommandResult::Failed();
  grid_residuals_object tool;
  tool.options = Read_Grid_Residuals_Options();
  if (!tool.Process()) return TCommandResult::Failed();
  TSuperGrid& sheet = Main_Window_Datasheet();
  // The datasheet may have no view attached, in which case there is nothing to repaint.
  // Keep_Batch_Datasheet is called either way.
  if (sheet.View()) sheet.View()->Repaint();
  Keep_Batch_Datasheet(sheet);
  return TCommandResult{};
}

// The tool is a plain function of two file names, so no options object is read.
TCommandResult absolute(TCommandContext&) {
  const char* s = "GRID_ABSOLUTE";
  if (!grids_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const std::string output = file(s, "OUTPUT_FILE");
  return grid_shown(Grid_Absolute_Value(file(s, "INPUT_FILE"), output), "Absolute", output);
}

// Both end grids must exist, but no output name is checked: the frames get their names from the
// options' root name and folder. The datasheet pointer is passed on as it is, without the null
// test the mosaic makes.
TCommandResult morph(TCommandContext& context) {
  const char* s = "GRID_MORPH";
  if (!Input_File_Exists(s, "INITIAL_GRID", "grid") || !Input_File_Exists(s, "FINAL_GRID", "grid"))
    return TCommandResult::Failed();
  const TGridMorphOptions options = Read_Grid_Morph_Options();
  TGridMorphResult frames;
  // On failure the picture show is not opened, even if some frames were already listed.
  if (!Morph_Grid_Frames(context.SuperGrid, options, frames)) return TCommandResult::Failed();
  // The frames' images listed in a sheet of their own for the picture show.
  TSuperGrid list(Generic_Personality);
  // The sheet is sized from the number of frames with four to spare, and the names go into column
  // 2. Frame index 0 goes to data row 1, which Grid_Row_Of turns into the row of the grid control.
  list.Clear(4, static_cast<std::int32_t>(frames.images.size()) + 4);
  list.Define_Column(2, "Grid Name");
  for (std::size_t f = 0; f < frames.images.size(); ++f)
    list.Set_Cells(2, list.Grid_Row_Of(static_cast<std::int32_t>(f) + 1), frames.images[f]);
  // The variable is set before it is read back on the next line, so the show looks in the column
  // that was just filled. The setting stays changed after the command ends.
  SetVarInt("PICSHOW", "FILE_COLUMN", 2);
  Show_Picture_Show(list, GetVarInt("PICSHOW", "FILE_COLUMN", 2), options.folder);
  return TCommandResult{};
}

}  // namespace grid_tool_commands_detail

namespace gtc = grid_tool_commands_detail;

// The reader only fills the object; nothing is opened or computed until the command calls Process.
grid_min_area_filter_object Read_Min_Area_Filter_Options() {
  const char* s = "GRID_MIN_AREA_FILTER";
  grid_min_area_filter_object o;
  o.input_grid = gtc::file(s, "INPUT_FILE");
  o.output_grid = gtc::file(s, "OUTPUT_FILE");
  o.minimum_value = gtc::real(s, "MIN_VALUE");
  o.minimum_area = gtc::real(s, "MIN_AREA");
  return o;
}

// The three names sit on the object itself, while the filter's settings go into its nested
// options.
grid_limit_filter_object Read_Limit_Filter_Options() {
  const char* s = "GRID_LIMIT_FILTER";
  grid_limit_filter_object o;
  o.grid_a_name = gtc::file(s, "GRID_A");
  o.grid_b_name = gtc::file(s, "GRID_B");
  o.grid_c_name = gtc::file(s, "GRID_C");
  o.options.low_pass = gtc::flag(s, "LOW_PASS");
  o.options.truncation_type = gtc::integer(s, "TRUNCATION_TYPE");
  o.options.user_defined_z_value = gtc::real(s, "Z_VALUE");
  return o;
}

// The variable DENSITY_FACTOR supplies the conversion factor, and it is passed on without a range
// check.
grid_density_object Read_Grid_Density_Options() {
  const char* s = "GRID_DENSITY";
  grid_density_object o;
  o.input_file = gtc::file(s, "INPUT_GRID");
  o.output_file = gtc::file(s, "OUTPUT_GRID");
  o.conversion_factor = gtc::real(s, "DENSITY_FACTOR");
  return o;
}

// Column numbers are taken as they stand, so an unset one may arrive as zero. The thread count
// comes from the system-wide setting, not from this tool's section.
TGridResidualsOptions Read_Grid_Residuals_Options() {
  const char* s = "GRID_RESIDUALS";
  TGridResidualsOptions o;
  o.x_column = gtc::integer(s, "X_COLUMN");
  o.y_column = gtc::integer(s, "Y_COLUMN");
  o.z_column = gtc::integer(s, "Z_COLUMN");
  o.predicted_column = gtc::integer(s, "Z_PREDICTED_COLUMN");
  o.residuals_column = gtc::integer(s, "RESIDUALS_COLUMN");
  o.grid_name = gtc::file(s, "GRID_NAME");
  o.threads = gtc::threads();
  return o;
}

// Gathers settings from several sections, because the frames are drawn as grid maps: the map
// options come from the grid map's own reader, and the 2D and colour legend switches from their
// sections.
TGridMorphOptions Read_Grid_Morph_Options() {
  const char* s = "GRID_MORPH";
  TGridMorphOptions o;
  // Read as plain text and not through the file helper, so no project folder is put in front; the
  // folder is passed separately below.
  o.root_name = GetVarString(s, "ROOT_NAME", "");
  o.total_frames = gtc::integer(s, "TOTAL_FRAMES");
  o.save_grids = gtc::flag(s, "SAVE_GRIDS");
  o.image_type = gtc::integer(s, "IMAGE_TYPE");
  o.final_grid = gtc::file(s, "FINAL_GRID");
  o.initial_grid = gtc::file(s, "INITIAL_GRID");
  o.folder = Current_Project_Folder();
  o.confirm_2d = gtc::flag("GRIDMAP", "2D");
  o.color_legend = gtc::flag("2D_COLOR_LEGEND", "ACTIVE");
  o.map = Read_Grid_Map_Options();
  return o;
}

// The handlers share one signature, taking the context even where they ignore it, so they can all
// be registered by address.
void Register_Grid_Tool_Commands() {
  Register_Command(grid_min_area_filter_command, &gtc::min_area_filter);
  Register_Command(grid_limit_filter_command, &gtc::limit_filter);
  Register_Command(grid_density_command, &gtc::density);
  Register_Command(grid_mosaic_command, &gtc::mosaic);
  Register_Command(grid_residuals_command, &gtc::residuals);
  Register_Command(grid_morph_command, &gtc::morph);
  Register_Command(grid_absolute_command, &gtc::absolute);
}
