/*
 * Runs two ternary commands from the stored program variables: a single triangle diagram, and a
 * map with ternary diagrams placed on it. Both read the triangle's appearance through the same
 * reader and pass it through the same usability check, so a change to either function affects both
 * commands. Each then builds its own tool on the context's grid, runs it, and hands the finished
 * 2D plot over as the result. Failures along the way end the command without output.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/composite_options.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "diagrams/classification_scattergram.h"
#include "diagrams/commands/diagram_commands.h"
#include "diagrams/ternary_diagram.h"
#include "maps/commands/contour_options_reader.h"
#include "maps/commands/map_border_reader.h"
#include "maps/commands/map_layer_options_reader.h"
#include "maps/commands/plot_document_output.h"
#include "plot2d/s2d_object.h"

namespace {

// Gathers the look of the triangle for both commands. Apart from the TERNARY group it draws on the
// smoothing, contour, colour fill, legend, symbol and label groups, so those settings also shape
// the diagrams of the ternary map.
TTernary_Options read_ternary_options() {
  const std::string s = "TERNARY";
  TTernary_Options o;
  o.primary_title = GetVarString(s, "PRIMARY_TITLE", "");
  o.secondary_title = GetVarString(s, "SECONDARY_TITLE", "");
  o.left_title = GetVarString(s, "LEFT_TITLE", "");
  o.right_title = GetVarString(s, "RIGHT_TITLE", "");
  o.upper_title = GetVarString(s, "UPPER_TITLE", "");
  o.plot_subdivisions = GetVarBool(s, "PLOT_SUBDIVISIONS", false);
  o.division_interval_10_2 = GetVarBool(s, "DIVISION_INTERVAL_10_2", false);
  o.plot_major_grid = GetVarBool(s, "PLOT_MAJOR_GRID", false);
  o.major_grid_ltype = GetVarLineType(s, "MAJOR_GRID_LTYPE");
  o.plot_minor_grid = GetVarBool(s, "PLOT_MINOR_GRID", false);
  o.minor_grid_ltype = GetVarLineType(s, "MINOR_GRID_LTYPE");
  o.grid_density = GetVarInt(s, "GRID_DENSITY", 0);
  o.grid_smoothing = GetVarBool("GRID_SMOOTHING", "ACTIVATED", false);
  o.smoothing_passes = GetVarInt("GRID_SMOOTHING", "ITERATIONS", 0);
  o.smoothing_filter_size = GetVarInt("GRID_SMOOTHING", "FILTER_SIZE", 0);
  o.include_c_lines = GetVarBool("CONTOURS", "INCLUDE_CONTOURS", false);
  o.include_c_colors = GetVarBool("COLORFILL", "INCLUDE_COLORFILL", false);
  o.include_color_legend = GetVarBool("2D_COLOR_LEGEND", "ACTIVE", false);
  o.plot_perimeter = GetVarBool(s, "PLOT_PERIMETER", false);
  o.perimeter_ltype = GetVarLineType(s, "PERIMETER_LTYPE");
  o.interior_color = static_cast<TColor>(GetVarInt(s, "INTERIOR_COLOR", 0));
  o.label_axes = GetVarBool(s, "LABEL_AXES", false);
  o.plot_10_percent_labels = GetVarBool(s, "PLOT_10_PERCENT_LABELS", false);
  o.plot_ticks = GetVarBool(s, "PLOT_TICKS", false);
  o.plot_10_percent_ticks = GetVarBool(s, "PLOT_10_PERCENT_TICKS", false);
  o.internal_ticks = GetVarBool(s, "INTERNAL_TICKS", false);
  o.plot_classification_overlay = GetVarBool(s, "PLOT_CLASSIFICATION_OVERLAY", false);
  o.classification_type = GetVarInt(s, "CLASSIFICATION_TYPE", 0);
  o.plot_folk_bw_polygons = GetVarBool(s, "PLOT_FOLK_BW_POLYGONS", false);
  o.plot_folk_labels = GetVarBool(s, "PLOT_FOLK_LABELS", false);
  o.plot_folk_labels_1 = GetVarBool(s, "PLOT_FOLK_LABELS_1", false);
  o.plot_schlee_bw_polygons = GetVarBool(s, "PLOT_SCHLEE_BW_POLYGONS", false);
  o.plot_schlee_labels = GetVarBool(s, "PLOT_SCHLEE_LABELS", false);
  o.plot_shepard_bw_polygons = GetVarBool(s, "PLOT_SHEPARD_BW_POLYGONS", false);
  o.plot_shepard_labels = GetVarBool(s, "PLOT_SHEPARD_LABELS", false);
  o.plot_usda_bw_polygons = GetVarBool(s, "PLOT_USDA_BW_POLYGONS", false);
  o.plot_usda_labels = GetVarBool(s, "PLOT_USDA_LABELS", false);
  o.primary_title_color = static_cast<TColor>(GetVarInt(s, "PRIMARY_TITLE_COLOR", 0));
  o.primary_title_size = GetVarFloat(s, "PRIMARY_TITLE_SIZE", 0);
  o.secondary_title_color = static_cast<TColor>(GetVarInt(s, "SECONDARY_TITLE_COLOR", 0));
  o.secondary_title_size = GetVarFloat(s, "SECONDARY_TITLE_SIZE", 0);
  o.vertex_label_color = static_cast<TColor>(GetVarInt(s, "VERTEX_LABEL_COLOR", 0));
  o.vertex_label_size = GetVarFloat(s, "VERTEX_LABEL_SIZE", 0);
  // Contour settings are read when lines or colours are wanted. The legend needs the colour fill
  // as well as its own switch: with lines alone, an active legend switch is ignored and
  // color_legend keeps its initial state.
  if (o.include_c_lines || o.include_c_colors) {
    o.contours = Read_Contour_Options();
    if (o.include_c_colors && o.include_color_legend) o.color_legend = Read_Color_Legend_Options();
  }
  o.plot_symbols = GetVarBool("SYMAP", "PLOT_SYMBOLS", false);
  o.plot_labels = GetVarBool("RADLAB", "PLOT_LABELS", false);
  // One set of point settings serves both symbols and labels, so either switch causes it to be
  // read.
  if (o.plot_symbols || o.plot_labels) o.point_map = Read_Point_Map_Options();
  return o;
}

// The density lattice needs two nodes along the base at least (one node
// gives no spacing). A classification overlay whose fields the tables
// folder's templates lack would leave the triangle bare without a word: the
// user is told, and the diagram is drawn without it.
bool ternary_options_usable(const TTernary_Options& o) {
  // The density matters only when something is contoured. A diagram without contour lines or
  // colours passes with the default density of 0.
  if ((o.include_c_lines || o.include_c_colors) && o.grid_density < 2) {
    Zardoz_Error("The grid density (TERNARY GRID_DENSITY) must be 2 nodes or more.");
    return false;
  }
  static const char* const names[] = {"Folk", "Schlee", "Shepard", "USDA soil texture"};
  static const char* const fields[] = {"FOLK_POLYGONS_01", "SCHLEE_POLYGONS_01", "SHEPARD_POLYGONS_01",
                                       "USDA_POLYGONS_01"};
  // Classification types count from 1 and the tables from 0, so type 3 becomes index 2 and gives
  // "Shepard" with SHEPARD_POLYGONS_01. Types outside 1 to 4 skip the lookup, which keeps the
  // index inside both arrays.
  if (o.plot_classification_overlay && o.classification_type >= 1 && o.classification_type <= 4) {
    const std::size_t type = static_cast<std::size_t>(o.classification_type - 1);
    const std::string templates =
        (std::filesystem::path(DNA ? DNA->Orvane_Tables_Folder : std::string()) / "graftypes.xml").string();
    // The returned text doubles as the answer: empty means that the template was found, and
    // otherwise it says what is lacking and ends the warning. This is a warning and not an error,
    // so the function still goes on to return true.
    if (const std::string missing = Graph_Template_Missing(templates, fields[type]); !missing.empty())
      Zardoz_Warning(std::string("The ") + names[type] + " classification fields (" + fields[type] +
                     ") are not installed, so the diagram has no classification overlay: " + missing);
  }
  return true;
}

// Command 731.
TCommandResult ternary(TCommandContext& context) {
  // The grid is dereferenced when the tool is built, so a missing one ends the command first.
  if (!context.SuperGrid) return TCommandResult::Failed();
  const TTernary_Options o = read_ternary_options();
  if (!ternary_options_usable(o)) return TCommandResult::Failed();
  const std::string s = "TERNARY";
  // The three columns are handed over in the order upper, left, right. They are plain integers, so
  // a swap would compile and simply turn the data round the triangle.
  TGU_Ternary tool(ternary_command, false, *context.SuperGrid, o, GetVarInt(s, "UPPER_COLUMN", 0),
                   GetVarInt(s, "LEFT_COLUMN", 0), GetVarInt(s, "RIGHT_COLUMN", 0));
  // Process has to run before S2D is looked at, and the order of the test ensures it. After that
  // the plot's ownership passes to the result.
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return Diagram_Plot_Result(std::move(tool.S2D), "Ternary Diagram");
}

// Command 732.
TCommandResult ternary_map(TCommandContext& context) {
  // TERNARY_MAP supplies the position columns and the size of the diagrams, while the triangle
  // itself is described by the same TERNARY variables as in command 731.
  if (!context.SuperGrid) return TCommandResult::Failed();
  const std::string s = "TERNARY_MAP";
  TTernary_Map_Options o;
  o.file_column = GetVarInt(s, "FILE_COLUMN", 0);
  o.x_column = GetVarInt(s, "X_COLUMN", 0);
  o.y_column = GetVarInt(s, "Y_COLUMN", 0);
  o.width = GetVarFloat(s, "WIDTH", 0);
  o.height = GetVarFloat(s, "HEIGHT", 0);
  // Both sizes default to 0, so settings that were never filled in are refused here. The negated
  // form also refuses a NaN, which "<= 0" would let through.
  if (!(o.width > 0) || !(o.height > 0)) {
    Zardoz_Error("The size of the diagrams (TERNARY_MAP WIDTH, HEIGHT) must be greater than 0 percent.");
    return TCommandResult::Failed();
  }
  // Without a data manager the map's units are left undefined and the command still goes on.
  o.output_xy_units = dm ? dm->OutXYUnits() : Units_Undefined;
  o.project_size = Diagram_Project_Size_2D();
  // The component columns come from TERNARY, so the map and the single diagram plot the same three
  // columns.
  o.upper_column = GetVarInt("TERNARY", "UPPER_COLUMN", 0);
  o.left_column = GetVarInt("TERNARY", "LEFT_COLUMN", 0);
  o.right_column = GetVarInt("TERNARY", "RIGHT_COLUMN", 0);
  o.ternary = read_ternary_options();
  if (!ternary_options_usable(o.ternary)) return TCommandResult::Failed();
  // The border settings are read only when a border is wanted; otherwise o.border stays as it was
  // constructed.
  if (GetVarBool("MAP_BORDER", "PLOT_BORDER", false)) o.border = Read_Map_Border_Settings();
  TGU_Ternary_Map tool(ternary_map_command, false, *context.SuperGrid, o);
  if (!tool.Process() || !tool.S2D) return TCommandResult::Failed();
  return Diagram_Plot_Result(std::move(tool.S2D), "Ternary Map");
}

}  // namespace

// The keys here must match the command values that the two handlers give to their tools.
void Register_Ternary_Commands() {
  Register_Command(ternary_command, &ternary);
  Register_Command(ternary_map_command, &ternary_map);
}
