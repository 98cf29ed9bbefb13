/*
 * Runs the grid tools as commands: filters, mosaic, residuals, morph, absolute values and two
 * grade-thickness calculations. The handlers that work on grid files first test the file names,
 * then read the options from the program variables, run the tool and return what is to be shown,
 * or a failed result. Tools that write one grid end in grid_shown; residuals updates the main
 * datasheet, the morph opens a picture show, and the grade-thickness runs end in gt_outputs. Those
 * runs also overwrite the shared border title, which TMap_Title_Guard puts back.
 */
#include "commands/option_reads.h"
#include "grid_tools/commands/grid_tool_commands.h"

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "platform/errors/ov_error.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "datasheet/super_grid.h"
#include "calculators/picture_show.h"
#include "grid_tools/grid_morph.h"
#include "grid_tools/grid_mosaic.h"
#include "maps/commands/grid_map_options_reader.h"
#include "maps/commands/plot_document_output.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/grid/commands/grid_size_reader.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/gridding/gridding_threads.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

namespace grid_tool_commands_detail {

using option_reads::file;
using option_reads::flag;
using option_reads::integer;
using option_reads::real;

// The tool's input grids exist and its output is named.
bool grids_ready(const char* section, std::initializer_list<const char*> inputs, const char* output) {
  for (const char* key : inputs)
    if (!Input_File_Exists(section, key, "grid")) return false;
  return Output_File_Named(section, output, "grid");
}

// A tool's grid, shown through the grid display under its kind; a tool
// that failed has said why and shows nothing, so no old file is drawn.
TCommandResult grid_shown(bool success, const char* kind, const std::string& grid_file) {
  if (!success) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Grid_File(kind, grid_file));
  return result;
}

TCommandResult min_area_filter(TCommandContext&) {
  const char* s = "GRID_MIN_AREA_FILTER";
  if (!grids_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  grid_min_area_filter_object filter = Read_Min_Area_Filter_Options();
  return grid_shown(filter.Process(), "Filtered", filter.output_grid);
}

TCommandResult limit_filter(TCommandContext&) {
  const char* s = "GRID_LIMIT_FILTER";
  if (!grids_ready(s, {"GRID_A", "GRID_B"}, "GRID_C")) return TCommandResult::Failed();
  grid_limit_filter_object filter = Read_Limit_Filter_Options();
  return grid_shown(filter.process(), "Limited", filter.grid_c_name);
}

TCommandResult density(TCommandContext&) {
  const char* s = "GRID_DENSITY";
  if (!grids_ready(s, {"INPUT_GRID"}, "OUTPUT_GRID")) return TCommandResult::Failed();
  grid_density_object tool = Read_Grid_Density_Options();
  return grid_shown(tool.process(), "Mass", tool.output_file);
}

std::int32_t threads() { return Gridding_Processor_Count(option_reads::processors()); }

TCommandResult mosaic(TCommandContext& context) {
  const char* s = "GRID_MOSAIC";
  // The grids are listed in a datasheet column, so this test has to come before SuperGrid is
  // dereferenced below. A missing sheet is thrown as an error, where the other refusals in this
  // handler come back as a failed result.
  if (!context.SuperGrid) throw EOvError("The grid mosaic needs a datasheet that lists its grids.");
  // grids_ready does not fit here: the input names are cells of the sheet, not program variables,
  // so the output name alone is tested.
  if (!Output_File_Named(s, "OUTPUT_FILE", "grid")) return TCommandResult::Failed();
  const std::string output = file(s, "OUTPUT_FILE");
  return grid_shown(
      Grid_Mosaic(*context.SuperGrid, integer(s, "INPUT_COLUMN"), output, Read_Grid_Size_Options(), threads()),
      "Mosaic", output);
}

// There is no output grid to name or to show. The outcome is in the main datasheet, which is
// repainted if it has a view and then kept for batch runs, and the command result stays empty.
TCommandResult residuals(TCommandContext&) {
  if (!Input_File_Exists("GRID_RESIDUALS", "GRID_NAME", "grid")) return TCommandResult::Failed();
  grid_residuals_object tool;
  tool.options = Read_Grid_Residuals_Options();
  if (!tool.Process()) return TCommandResult::Failed();
  TSuperGrid& sheet = Main_Window_Datasheet();
  if (sheet.View()) sheet.View()->Repaint();
  Keep_Batch_Datasheet(sheet);
  return TCommandResult{};
}

TCommandResult absolute(TCommandContext&) {
  const char* s = "GRID_ABSOLUTE";
  if (!grids_ready(s, {"INPUT_FILE"}, "OUTPUT_FILE")) return TCommandResult::Failed();
  const std::string output = file(s, "OUTPUT_FILE");
  return grid_shown(Grid_Absolute_Value(file(s, "INPUT_FILE"), output), "Absolute", output);
}

TCommandResult morph(TCommandContext& context) {
  const char* s = "GRID_MORPH";
  if (!Input_File_Exists(s, "INITIAL_GRID", "grid") || !Input_File_Exists(s, "FINAL_GRID", "grid"))
    return TCommandResult::Failed();
  const TGridMorphOptions options = Read_Grid_Morph_Options();
  TGridMorphResult frames;
  // The images come back as bare file names in frame order. A morph that failed or was cancelled
  // opens no picture show, even if some frames had been made.
  if (!Morph_Grid_Frames(context.SuperGrid, options, frames)) return TCommandResult::Failed();
  // The frames' images listed in a sheet of their own for the picture show.
  TSuperGrid list(Generic_Personality);
  list.Clear(4, static_cast<std::int32_t>(frames.images.size()) + 4);
  list.Define_Column(2, "Grid Name");
  // A separator is added only where the folder lacks one. An empty folder stays empty, since a
  // slash would turn a relative name into one at the root.
  const std::string folder = options.folder.empty() || options.folder.back() == '/' ? options.folder
                                                                                    : options.folder + "/";
  // Grid_Row_Of is given numbers from 1 while images counts from 0, so images[0] goes to the row
  // of number 1.
  for (std::size_t f = 0; f < frames.images.size(); ++f)
    list.Set_Cells(2, list.Grid_Row_Of(static_cast<std::int32_t>(f) + 1), folder + frames.images[f]);
  // The column number has to match the one defined and filled above. It is stored in the variable
  // as well as passed on, so code that reads PICSHOW finds the same column.
  SetVarInt("PICSHOW", "FILE_COLUMN", 2);
  TGU_PicShow show(undefined_command, list, GetVarInt("PICSHOW", "FILE_COLUMN", 2));
  show.Process();
  return TCommandResult{};
}

// The map border's northern title, which each grade-thickness map names
// while it is made, back to the user's once the run is over.
class TMap_Title_Guard {
 public:
  // The title is read at construction, so the guard must exist before the engine can set a map
  // title through Set_Map_Title.
  TMap_Title_Guard() : m_title(GetVarString("BORDER", "NORTHERN_TITLE", "")) {}
  // Runs on the normal return, on the early failed returns and when an exception unwinds the
  // handler, so the last map's title does not stay in the user's settings.
  ~TMap_Title_Guard() { SetVarString("BORDER", "NORTHERN_TITLE", m_title); }
  TMap_Title_Guard(const TMap_Title_Guard&) = delete;
  TMap_Title_Guard& operator=(const TMap_Title_Guard&) = delete;

 private:
  std::string m_title;
};

// The report, the maps and the block diagram of a grade-thickness run.
void gt_outputs(GT_Object& engine, TCommandResult& result) {
  // The report is listed whatever else was made. The map and the diagram need both their option
  // and an existing document. std::move hands that document to the result, so S2D and S3D must not
  // be used through the engine afterwards.
  result.Outputs.push_back(TCommandOutput::Report("GT Volumetrics Report", 1));
  if (engine.Options.Create_Map && engine.S2D)
    result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                     "GT Resources", 1));
  if (engine.Create_Diagram && engine.S3D)
    result.Outputs.push_back(
        TCommandOutput::Scene_3D(std::move(engine.S3D), "GT Resources", GetVarBool("CAGE", "PLOT_CAGE", false)));
}

// The report's units where the project names none (a project without a
// database): those of the samples' X column, in which the datasheet holds
// the positions and lengths.
TGT_Volumetrics_Options gt_options(const TSuperGrid* sheet) {
  TGT_Volumetrics_Options o = Read_GT_Volumetrics_Options();
  // Without a datasheet, or with a column number outside 0 to ColCount() - 1, the units stay as
  // they were read, and ColUnit is not asked for a column that does not exist.
  if (sheet && o.X_Column >= 0 && o.X_Column < sheet->ColCount()) {
    // XY and Z units are filled in separately, so a unit the project does name is kept. With XY
    // named and Z undefined, Z alone is derived from the column.
    const TOV_Units column = sheet->ColUnit(o.X_Column);
    if (o.Output_XY_Units == Units_Undefined) o.Output_XY_Units = column;
    if (o.Output_Z_Units == Units_Undefined) o.Output_Z_Units = XY_Units_To_Z_Units(column);
  }
  return o;
}

// Command 322: thickness and grade columns.
TCommandResult gt_volumetrics_01(TCommandContext& context) {
  const char* s = "GT_VOLUMETRICS_01";
  // Declared before the engine and so destroyed after it: the title goes back once the engine is
  // gone.
  const TMap_Title_Guard title;
  GT_Object engine(gt_options(context.SuperGrid));
  engine.DataGrid = context.SuperGrid;
  engine.Thickness_Column = integer(s, "THICKNESS_COLUMN");
  engine.Grade_Column = integer(s, "GRADE_COLUMN");
  // With this off, gt_outputs adds no block diagram.
  engine.Create_Diagram = false;
  // The sheet and the columns have to be assigned before this test, and the test stands before the
  // interpolation, so unusable samples end the run early.
  if (!engine.Samples_Usable()) return TCommandResult::Failed();
  engine.Interpolate_Distance_Grid();
  engine.Interpolate_Thickness_Grid();
  engine.Interpolate_Grade_Grid();
  // Crunch is the last step, after the distance, thickness and grade grids. When it fails, the
  // return skips gt_outputs and neither report nor map is listed.
  if (!engine.Crunch(Report_File_1)) {
    Zardoz_Error("Unable to complete process.");
    return TCommandResult::Failed();
  }
  TCommandResult result;
  gt_outputs(engine, result);
  return result;
}

// Command 323: top and base elevation columns, and the block diagram. A
// thickness grid that cannot be made is said and the run goes on (its
// classes then report what they miss); a run that cannot be completed
// fails, so that no report of an earlier run is shown as this one's.
TCommandResult gt_volumetrics_02(TCommandContext& context) {
  const char* s = "GT_VOLUMETRICS_02";
  const TMap_Title_Guard title;
  GT_Object engine(gt_options(context.SuperGrid));
  engine.DataGrid = context.SuperGrid;
  engine.Z_Base_Column = integer(s, "Z_MIN_COLUMN");
  engine.Z_Top_Column = integer(s, "Z_MAX_COLUMN");
  engine.Grade_Column = integer(s, "GRADE_COLUMN");
  engine.Create_Diagram = flag(s, "CREATE_DIAGRAM");
  engine.Color_Scheme = integer(s, "COLOR_SCHEME");
  engine.Monochromatic_Color = static_cast<TColor>(integer(s, "MONOCHROMATIC_COLOR"));
  engine.Color_Table_Name = GetVarString(s, "COLOR_TABLE", "");
  if (!engine.Samples_Usable()) return TCommandResult::Failed();
  engine.Interpolate_Distance_Grid();
  engine.Interpolate_Superface_Grid();
  engine.Interpolate_Subface_Grid();
  // Takes the place of Interpolate_Thickness_Grid in the other command: the thickness comes from
  // the difference between the top and base surfaces, so both have to be interpolated first.
  if (!engine.Subtract_Grids()) Zardoz_Error("Unable to subtract grids.");
  engine.Interpolate_Grade_Grid();
  if (!engine.Crunch(Report_File_1)) {
    Zardoz_Error("Unable to complete process.");
    return TCommandResult::Failed();
  }
  TCommandResult result;
  gt_outputs(engine, result);
  return result;
}

}  // namespace grid_tool_commands_detail

namespace gtc = grid_tool_commands_detail;

grid_min_area_filter_object Read_Min_Area_Filter_Options() {
  const char* s = "GRID_MIN_AREA_FILTER";
  grid_min_area_filter_object o;
  o.input_grid = gtc::file(s, "INPUT_FILE");
  o.output_grid = gtc::file(s, "OUTPUT_FILE");
  o.minimum_value = gtc::real(s, "MIN_VALUE");
  o.minimum_area = gtc::real(s, "MIN_AREA");
  return o;
}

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

grid_density_object Read_Grid_Density_Options() {
  const char* s = "GRID_DENSITY";
  grid_density_object o;
  o.input_file = gtc::file(s, "INPUT_GRID");
  o.output_file = gtc::file(s, "OUTPUT_GRID");
  o.conversion_factor = gtc::real(s, "DENSITY_FACTOR");
  return o;
}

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

TGridMorphOptions Read_Grid_Morph_Options() {
  const char* s = "GRID_MORPH";
  TGridMorphOptions o;
  o.root_name = GetVarString(s, "ROOT_NAME", "");
  o.total_frames = gtc::integer(s, "TOTAL_FRAMES");
  o.save_grids = gtc::flag(s, "SAVE_GRIDS");
  o.image_type = gtc::integer(s, "IMAGE_TYPE");
  o.final_grid = gtc::file(s, "FINAL_GRID");
  o.initial_grid = gtc::file(s, "INITIAL_GRID");
  o.folder = Current_Project_Folder();
  // This switch goes to the confirmation of the contour intervals. It does not turn the maps off:
  // the morph sets make_2d_diagram itself.
  o.confirm_2d = gtc::flag("GRIDMAP", "2D");
  o.color_legend = gtc::flag("2D_COLOR_LEGEND", "ACTIVE");
  o.map = Read_Grid_Map_Options();
  o.images = Read_Map_Image_Options();
  return o;
}

TGT_Volumetrics_Options Read_GT_Volumetrics_Options() {
  const char* s = "GT_VOLUMETRICS";
  TGT_Volumetrics_Options o;
  o.Folder = Current_Project_Folder();
  o.Prefix = GetVarString(s, "OUTPUT_PREFIX", "");
  o.Rock_Density = gtc::real(s, "ROCK_DENSITY");
  o.Density_Units = gtc::integer(s, "DENSITY_UNITS");
  o.Measured_Cutoff = gtc::real(s, "MEASURED_CUTOFF");
  o.Indicated_Cutoff = gtc::real(s, "INDICATED_CUTOFF");
  o.Inferred_Cutoff = gtc::real(s, "INFERRED_CUTOFF");
  o.Low_Cutoff = gtc::real(s, "LOW_CUTOFF");
  o.High_Cutoff = gtc::real(s, "HIGH_CUTOFF");
  o.Ore_Name = GetVarString(s, "ORE_NAME", "");
  o.X_Column = gtc::integer("MAP", "X_COLUMN");
  o.Y_Column = gtc::integer("MAP", "Y_COLUMN");
  o.Create_Map = gtc::flag("GRIDMAP", "2D");
  o.Cols_Per_Row = gtc::integer(s, "COLS_PER_ROW");
  for (std::size_t k = 0; k < o.Maps.size(); ++k) {
    // The map switches carry two-digit numbers from 1: k = 0 reads MAP_01, k = 8 reads MAP_09 and
    // k = 9 reads MAP_10. The default passed for each is false.
    const std::string n = (k < 9 ? "MAP_0" : "MAP_") + std::to_string(k + 1);
    o.Maps[k] = GetVarBool(s, n, false);
  }
  if (o.Create_Map) o.Map = Read_Grid_Map_Options();
  o.PolyClip_Model = gtc::flag(s, "POLYCLIP");
  // The polygon settings are read from POLYDEF only with clipping on, so o.Clip should be used
  // only when PolyClip_Model is true.
  if (o.PolyClip_Model) {
    const char* p = "POLYDEF";
    o.Clip.Primary_Single = gtc::flag(p, "PRIMARY_SINGLE");
    o.Clip.Primary_Table = GetVarString(p, "PRIMARY_TABLE", "");
    o.Clip.Primary_List = GetVarString(p, "PRIMARY_LIST", "");
    o.Clip.Secondary_Filter = gtc::flag(p, "SECONDARY_FILTER");
    o.Clip.Secondary_Single = gtc::flag(p, "SECONDARY_SINGLE");
    o.Clip.Secondary_Table = GetVarString(p, "SECONDARY_TABLE", "");
    o.Clip.Secondary_List = GetVarString(p, "SECONDARY_LIST", "");
  }
  o.Gridding = Read_Gridding_Options();
  o.Lattice = Grid_Dimensions;
  // Without a database the units are undefined. gt_options then fills XY and Z from the X column
  // where it can; mass and volume units get no such substitute there.
  o.Output_XY_Units = dm ? dm->OutXYUnits() : Units_Undefined;
  o.Output_Z_Units = dm ? dm->OutZUnits() : Units_Undefined;
  o.Mass_Units = dm ? dm->Mass() : Units_Undefined;
  o.Volume_Units = dm ? dm->Volume() : Units_Undefined;
  o.Threads = gtc::threads();
  // Writes the same variable that TMap_Title_Guard saves and restores, so a caller that runs the
  // engine with these options needs a guard of its own to keep the user's title.
  o.Set_Map_Title = [](const std::string& title) { SetVarString("BORDER", "NORTHERN_TITLE", title); };
  return o;
}

void Register_Grid_Tool_Commands() {
  Register_Command(grid_min_area_filter_command, &gtc::min_area_filter);
  Register_Command(grid_limit_filter_command, &gtc::limit_filter);
  Register_Command(grid_density_command, &gtc::density);
  Register_Command(grid_mosaic_command, &gtc::mosaic);
  Register_Command(grid_residuals_command, &gtc::residuals);
  Register_Command(grid_morph_command, &gtc::morph);
  Register_Command(grid_absolute_command, &gtc::absolute);
  Register_Command(gt_volumetrics_01_command, &gtc::gt_volumetrics_01);
  Register_Command(gt_volumetrics_02_command, &gtc::gt_volumetrics_02);
}
