/*
 * Plots pairs of values as scattergrams: two datasheet columns, datasheet values against a grid or
 * a block model, or samples on a classification chart that can also write their classes to a
 * column. The first three share Read_Scattergram_Options, which gathers axes, lines, ranges and
 * point styles, and pass its result through Scattergram_Options_Problem before a tool object is
 * built. The handlers then run the tool and move its drawing into the command's result. The
 * classification command has settings of its own and depends on template files.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "diagrams/commands/diagram_commands.h"
#include "diagrams/commands/diagram_options_readers.h"
#include "core/program_environment.h"
#include "diagrams/classification_scattergram.h"
#include "diagrams/grid_kgram.h"
#include "diagrams/solid_kgram.h"
#include "diagrams/scattergram.h"
#include "database/dm.h"
#include "datasheet/super_grid.h"
#include "maps/commands/map_layer_options_reader.h"
#include "maps/commands/plot_document_output.h"
#include "plot2d/s2d_object.h"

namespace {

// Reads one side of the frame. The side's name stands inside the first key and in front of the
// others: "WEST" reads PLOT_WEST_AXIS, then WEST_PLOT_TICKS, WEST_TICK_SIZE and so on.
TScattergram_Options::axis_type read_side(const std::string& s, const std::string& side) {
  TScattergram_Options::axis_type a;
  a.include = GetVarBool(s, "PLOT_" + side + "_AXIS", false);
  a.tick.include = GetVarBool(s, side + "_PLOT_TICKS", false);
  a.tick.size = GetVarFloat(s, side + "_TICK_SIZE", 0);
  a.tick.color = static_cast<TColor>(GetVarInt(s, side + "_TICK_COLOR", 0));
  a.tick.lab.include = GetVarBool(s, side + "_PLOT_LABELS", false);
  a.tick.lab.font = GetVarFont2D(s, side + "_LABEL_FONT");
  a.title.include = GetVarBool(s, side + "_PLOT_TITLE", false);
  a.title.font = GetVarFont2D(s, side + "_TITLE_FONT");
  a.title.caption = GetVarString(s, side + "_TITLE", "");
  return a;
}

}  // namespace

// Stands outside the unnamed namespace so that other source files can link to it. It only collects
// values; whether they fit together is for the caller to test with Scattergram_Options_Problem.
TScattergram_Options Read_Scattergram_Options() {
  const std::string s = "SCATTERGRAM";
  TScattergram_Options o;
  o.scat_x_column = GetVarInt(s, "X_COLUMN", 0);
  o.scat_y_column = GetVarInt(s, "Y_COLUMN", 0);
  o.scat_log_x = GetVarBool(s, "LOG_X", false);
  o.scat_log_y = GetVarBool(s, "LOG_Y", false);
  o.scat_connect_points = GetVarBool(s, "PLOT_CONNECTORS", false);
  o.scat_connect_line_type = GetVarLineType(s, "CONNCETOR_LTYPE");
  o.scat_plot_smoothed_curve = GetVarBool(s, "PLOT_SMOOTHIE", false);
  o.scat_smoothing_factor = GetVarInt(s, "SMOOTHING_FACTOR", 0);
  o.scat_smoothing_line_type = GetVarLineType(s, "SMOOTHIE_LTYPE");
  o.scat_plot_regression = GetVarBool(s, "PLOT_REGRESSION", false);
  o.scat_regression_ltype = GetVarLineType(s, "REGRESSION_LTYPE");
  o.scat_show_regression_report = GetVarBool(s, "SHOW_REGRESSION_REPORT", false);
  // The decimals are a program-wide setting, not one of this diagram, so they are forced into 0 to
  // 15 instead of being refused: 20 becomes 15, -3 becomes 0, and an unset value gives 7.
  o.scat_report_decimals = std::clamp(GetVarInt("SYS", "DECIMALS", 7), 0, 15);
  o.scat_plot_border_annotation = GetVarBool(s, "PLOT_BORDER_ANNOTATION", false);
  o.west_axis = read_side(s, "WEST");
  o.east_axis = read_side(s, "EAST");
  o.south_axis = read_side(s, "SOUTH");
  o.north_axis = read_side(s, "NORTH");
  o.scat_plot_major_horizontals = GetVarBool(s, "PLOT_MAJOR_HORS", false);
  o.scat_major_horizontal_ltype = GetVarLineType(s, "MAJOR_HOR_LTYPE");
  o.scat_plot_major_verticals = GetVarBool(s, "PLOT_MAJOR_VERTS", false);
  o.scat_major_vertical_ltype = GetVarLineType(s, "MAJOR_VERT_LTYPE");
  o.scat_plot_minor_horizontals = GetVarBool(s, "PLOT_MINOR_HORS", false);
  o.scat_minor_horizontal_ltype = GetVarLineType(s, "MINOR_HOR_LTYPE");
  o.scat_plot_minor_verticals = GetVarBool(s, "PLOT_MINOR_VERTS", false);
  o.scat_minor_vertical_ltype = GetVarLineType(s, "MINOR_VERT_LTYPE");
  // The size falls back to 100 each way, unlike the ranges and subdivisions below, whose fallback
  // of 0 carries no usable value. Those are read whether or not their MANUAL_ switch is on.
  o.scat_diagram_width = GetVarFloat(s, "DIAGRAM_WIDTH", 100);
  o.scat_diagram_height = GetVarFloat(s, "DIAGRAM_HEIGHT", 100);
  o.scat_manual_range = GetVarBool(s, "MANUAL_RANGE", false);
  o.scat_x_min_range = GetVarFloat(s, "X_MIN_RANGE", 0);
  o.scat_x_max_range = GetVarFloat(s, "X_MAX_RANGE", 0);
  o.scat_y_min_range = GetVarFloat(s, "Y_MIN_RANGE", 0);
  o.scat_y_max_range = GetVarFloat(s, "Y_MAX_RANGE", 0);
  o.scat_manual_subdivisions = GetVarBool(s, "MANUAL_SUBDIVISIONS", false);
  o.scat_x_minor_subdivisions = GetVarFloat(s, "X_MINOR_SUBDIVISIONS", 0);
  o.scat_x_major_subdivisions = GetVarFloat(s, "X_MAJOR_SUBDIVISIONS", 0);
  o.scat_y_minor_subdivisions = GetVarFloat(s, "Y_MINOR_SUBDIVISIONS", 0);
  o.scat_y_major_subdivisions = GetVarFloat(s, "Y_MAJOR_SUBDIVISIONS", 0);
  o.scat_plot_polynomial = GetVarBool(s, "PLOT_POLYNOMIAL", false);
  o.scat_polynomial_order = GetVarInt(s, "POLYNOMIAL_ORDER", 1);
  o.scat_polynomial_ltype = GetVarLineType(s, "POLYNOMIAL_LTYPE");
  o.scat_show_polynomial_report = GetVarBool(s, "SHOW_POLYNOMIAL_REPORT", false);
  // Symbols and labels are switched on in the sections of the point map, SYMAP and RADLAB. Its
  // options are read if either is on, since both draw from the same structure; with both off,
  // point_map keeps its initial state.
  o.include_symbols = GetVarBool("SYMAP", "PLOT_SYMBOLS", false);
  o.include_labels = GetVarBool("RADLAB", "PLOT_LABELS", false);
  if (o.include_symbols || o.include_labels) o.point_map = Read_Point_Map_Options();
  return o;
}

namespace {

// Command 601.
TCommandResult scattergram(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const TScattergram_Options o = Read_Scattergram_Options();
  // The check returns the text of the problem, and an empty text means that there is none. It runs
  // before the tool is built, so no drawing is begun with settings that cannot work.
  if (const std::string problem = Scattergram_Options_Problem(o); !problem.empty()) {
    Zardoz_Error(problem);
    return TCommandResult::Failed();
  }
  TGU_Scattergram tool(scattergram_command, false, *context.SuperGrid, o);
  // The drawing surface is made here and must be in place before Process, which draws on it. That
  // is why only the return value is tested afterwards, while the kgram commands also test that S2D
  // was made.
  tool.S2D = std::make_unique<S2D_Object>(scChart, true, "");
  if (!tool.Process()) return TCommandResult::Failed();
  return Diagram_Plot_Result(std::move(tool.S2D), "Scattergram");
}

// Command 296: the datasheet's observed values against the grid's nodes.
TCommandResult grid_kgram(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "KGRAM";
  // Tested first, so that a missing grid ends the command before the other settings are read. The
  // last argument is the word for the file's kind.
  if (!Input_File_Exists(s, "GRID_NAME", "grid")) return TCommandResult::Failed();
  TGrid_Kgram_Options o;
  o.x_column = GetVarInt(s, "X_COLUMN", 0);
  o.y_column = GetVarInt(s, "Y_COLUMN", 0);
  o.z_column = GetVarInt(s, "Z_COLUMN", 0);
  o.grid_name = GetVarFileName(s, "GRID_NAME", "");
  // Without a database there are no project units to ask for, and the null pointer must not be
  // followed, so the units are passed on as undefined.
  o.output_xy_units = dm ? dm->OutXYUnits() : Units_Undefined;
  o.scattergram = Read_Scattergram_Options();
  // The pairs are drawn on linear axes whatever the scattergram's own say.
  o.scattergram.scat_log_x = o.scattergram.scat_log_y = false;
  // Comes after the log switches are cleared, so the check sees the linear axes that will really
  // be drawn and not the scattergram's own setting.
  if (const std::string problem = Scattergram_Options_Problem(o.scattergram); !problem.empty()) {
    Zardoz_Error(problem);
    return TCommandResult::Failed();
  }
  TGU_GridKgram tool(grid_kgram_command, false, *context.SuperGrid, o);
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return Diagram_Plot_Result(std::move(tool.S2D), "Diruvorezuzad");
}

// Command 639: the datasheet's measured values against the block model's
// voxels at the same places.
TCommandResult solid_kgram(TCommandContext& context) {
  // Follows the same steps as grid_kgram, with a fourth column for the measured value, since here
  // x, y and z together give the place in the model.
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "SOLID_KGRAM";
  if (!Input_File_Exists(s, "SOLID_NAME", "block model")) return TCommandResult::Failed();
  TSolid_Kgram_Options o;
  o.x_column = GetVarInt(s, "X_COLUMN", 0);
  o.y_column = GetVarInt(s, "Y_COLUMN", 0);
  o.z_column = GetVarInt(s, "Z_COLUMN", 0);
  o.g_column = GetVarInt(s, "G_COLUMN", 0);
  o.solid_name = GetVarFileName(s, "SOLID_NAME", "");
  // The variable's size and color pair is repacked as the record the plot code uses; SYMBOL_SIZE
  // is a separate setting.
  const TSizeColor symbol = GetVarSizeColor(s, "SYMBOL");
  o.symbol = symbol_rec{symbol.size, symbol.color};
  o.symbol_size = GetVarFloat(s, "SYMBOL_SIZE", 0);
  o.output_xy_units = dm ? dm->OutXYUnits() : Units_Undefined;
  // The vertical units can differ from the horizontal ones, so both are passed on, and both are
  // undefined without a database.
  o.output_z_units = dm ? dm->OutZUnits() : Units_Undefined;
  o.scattergram = Read_Scattergram_Options();
  // Both axes are made linear here as well, and before the check, for the same reason as in
  // grid_kgram.
  o.scattergram.scat_log_x = o.scattergram.scat_log_y = false;
  if (const std::string problem = Scattergram_Options_Problem(o.scattergram); !problem.empty()) {
    Zardoz_Error(problem);
    return TCommandResult::Failed();
  }
  TSolid_Kgram tool(solid_kgram_command, *context.SuperGrid, o);
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return Diagram_Plot_Result(std::move(tool.S2D), "Diruvorezuzad");
}

// Command 600: datasheet samples on the volcanic-rock chart, and their
// classes into a column. The chart and its class polygons are templates of
// the tables folder; without them there is nothing to draw or classify.
TCommandResult scatclass_1(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  TScatclass_Options o;
  const std::string s = "SCATCLASS";
  // Two sections are in use: the columns belong to SCATCLASS_1, while the switches and the look of
  // the chart come from SCATCLASS.
  o.x_column = GetVarInt("SCATCLASS_1", "X_COLUMN", 0);
  o.y_column = GetVarInt("SCATCLASS_1", "Y_COLUMN", 0);
  o.output_column = GetVarInt("SCATCLASS_1", "OUTPUT_COLUMN", 0);
  o.create_diagram = GetVarBool(s, "CREATE_DIAGRAM", true);
  o.plot_symbols = GetVarBool(s, "PLOT_SYMBOLS", true);
  o.uniform_symbols = GetVarBool(s, "UNIFORM_SYMBOLS", true);
  o.symbol_column = GetVarInt(s, "SYMBOL_COLUMN", 0);
  o.symbol = GetVarString(s, "SYMBOL", "");
  o.symbol_size = GetVarFloat(s, "SYMBOL_SIZE", 1);
  o.symbol_thickness = GetVarInt(s, "SYMBOL_THICKNESS", 1);
  o.connect_points = GetVarBool(s, "CONNECT_POINTS", false);
  o.connection_ltype = GetVarLineType(s, "CONNECTION_LTYPE");
  o.show_polygons = GetVarBool(s, "SHOW_POLYGONS", true);
  o.classify = GetVarBool(s, "CLASSIFY", false);
  o.tables_folder = DNA ? DNA->Orvane_Tables_Folder : std::string();
  // The output column matters only if classes are to be written. Its fallback of 0 would be
  // refused, so without this condition a run that only draws would need a column it does not use.
  if (o.classify && (o.output_column < 2 || o.output_column >= TSuperGrid::Max_Columns)) {
    Zardoz_Error("The class column (SCATCLASS_1 OUTPUT_COLUMN) must be a data column, 2 to " +
                 std::to_string(TSuperGrid::Max_Columns - 1) + ".");
    return TCommandResult::Failed();
  }
  // Built before the templates are looked for, because the name of the classification to find in
  // them comes from the tool.
  TSpecialized_Scattergram tool(o);
  // The template must be present in both files, and the first one that lacks it ends the command.
  // This happens before the sheet is widened, so a run refused here leaves the datasheet as it
  // was.
  for (const char* file : {"graftypes.xml", "polyclass.xml"}) {
    const std::string path = (std::filesystem::path(o.tables_folder) / file).string();
    if (const std::string missing = Graph_Template_Missing(path, tool.classification_type); !missing.empty()) {
      Zardoz_Error("The classification template \"" + tool.classification_type + "\" is not installed: " + missing);
      return TCommandResult::Failed();
    }
  }
  // A cell beyond the sheet's last column would not be written.
  if (o.classify && o.output_column >= context.SuperGrid->ColCount()) context.SuperGrid->Set_ColCount(o.output_column + 1);
  // The sheet is handed over only now, when it is wide enough for the class column, since Process
  // may write to it.
  tool.SuperGrid = context.SuperGrid;
  tool.Process();
  // Only a classifying run writes to the sheet, so a run that just draws does not mark it as
  // changed.
  if (o.classify) context.SuperGrid->Set_Modified(true);
  // No drawing is not an error here: with CREATE_DIAGRAM off, the classes in the sheet are the
  // whole result.
  if (!tool.S2D) return TCommandResult{};
  return Diagram_Plot_Result(std::move(tool.S2D), tool.classification_type);
}

}  // namespace

// Makes the four handlers known under their command identifiers; a new handler in the unnamed
// namespace cannot be run until it has a line here.
void Register_Scattergram_Commands() {
  Register_Command(scattergram_command, &scattergram);
  Register_Command(grid_kgram_command, &grid_kgram);
  Register_Command(solid_kgram_command, &solid_kgram);
  Register_Command(scatclass_1_command, &scatclass_1);
}
