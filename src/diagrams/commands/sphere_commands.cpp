/*
 * Runs six sphere plotting commands, four in 2D and two in 3D, from the stored program variables.
 * Registration ties each command to its own instance of one handler template, which passes the
 * command value on to sphere_plot. That function reads the column numbers, then either the 2D or
 * the 3D settings, and refuses line spacings that are not positive before a TGU_SpherePlot tool
 * does the drawing. The tool's finished plot or scene is moved into the command result. The name
 * tables line up by index with the option arrays that the readers fill.
 */
#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/composite_options.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "diagrams/commands/diagram_commands.h"
#include "diagrams/sphere_diagram.h"
#include "maps/commands/map_layer_options_reader.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// The index k is shared by this table, outline_switches and the per-outline option arrays, so an
// entry added or moved in one must be matched in the others. The switches have a table of their
// own because their plurals are irregular: COUNTRY goes with PLOT_COUNTRIES.
const char* const outline_keys[Outline_Kinds] = {"COASTLINE", "ISLAND", "RIVER", "COUNTRY", "STATE"};
const char* const outline_switches[Outline_Kinds] = {"PLOT_COASTLINES", "PLOT_ISLANDS", "PLOT_RIVERS",
                                                     "PLOT_COUNTRIES", "PLOT_STATES"};
// Entry n names the variables of shells[n]. The reader builds three names from each, so entry 7
// gives PLOT_OUTER_CORE, OUTER_CORE_RADIUS and OUTER_CORE_COLOR.
const char* const shell_keys[TSphere3D_Options::Shells] = {"IONOSPHERE", "MESOSPHERE", "STRATOSPHERE",
                                                           "OZONE",      "TROPOPAUSE", "TROPOSPHERE",
                                                           "CRUST",      "OUTER_CORE", "INNER_CORE"};

// DNA can be null, in which case the folder comes back as an empty string instead of the pointer
// being followed.
std::string tables_folder() { return DNA ? DNA->Orvane_Tables_Folder : std::string(); }

// Values are taken as stored, without range checks; sphere_plot tests the line spacings
// afterwards, once it knows which command is running.
TSphere2D_Options read_sphere2d_options() {
  const std::string s = "SPHERE2D";
  TSphere2D_Options o;
  o.manual_viewer_position = GetVarBool(s, "MANUAL_VIEWER_POSITION", false);
  o.viewer_longitude = GetVarFloat(s, "VIEWER_LONGITUDE", 0);
  o.viewer_latitude = GetVarFloat(s, "VIEWER_LATITUDE", 0);
  o.canned_location = GetVarString(s, "CANNED_LOCATION", "");
  o.transparent = GetVarBool(s, "TRANSPARENT", false);
  o.plot_longitude_lines = GetVarBool(s, "PLOT_LONGITUDE_LINES", false);
  o.longitude_line_ltype = GetVarLineType(s, "LONGITUDE_LINE_LTYPE");
  o.longitude_line_spacing = GetVarFloat(s, "LONGITUDE_LINE_SPACING", 30);
  o.plot_latitude_lines = GetVarBool(s, "PLOT_LATITUDE_LINES", false);
  o.latitude_line_ltype = GetVarLineType(s, "LATITUDE_LINE_LTYPE");
  o.latitude_line_spacing = GetVarFloat(s, "LATITUDE_LINE_SPACING", 30);
  for (int k = 0; k < Outline_Kinds; ++k) {
    o.plot_outline[k] = GetVarBool(s, outline_switches[k], false);
    o.outline_ltype[k] = GetVarLineType(s, std::string(outline_keys[k]) + "_LTYPE");
  }
  o.polyline_ltype = GetVarLineType(s, "POLYLINE_LTYPE");
  o.lonlat_border_annotation = GetVarBool(s, "LONLAT_BORDER_ANNOTATION", false);
  o.border_annotation_size = GetVarFloat(s, "BORDER_ANNOTATION_SIZE", 0);
  o.plot_utm_zone_index = GetVarBool(s, "PLOT_UTM_ZONE_INDEX", false);
  // These two switches live in the SYMAP and RADLAB groups, not in SPHERE2D, so they are not
  // particular to the sphere diagrams.
  o.plot_symbols = GetVarBool("SYMAP", "PLOT_SYMBOLS", false);
  o.plot_labels = GetVarBool("RADLAB", "PLOT_LABELS", false);
  // Symbols and labels share one set of point settings, so either switch is enough to read it.
  // With both off, point_map keeps its initial state.
  if (o.plot_symbols || o.plot_labels) o.point_map = Read_Point_Map_Options();
  o.tables_folder = tables_folder();
  return o;
}

// Counterpart of read_sphere2d_options for the globe scene. Lines here carry a colour and a
// thickness instead of a line type, and the point settings come from SPHERE3D itself.
TSphere3D_Options read_sphere3d_options() {
  const std::string s = "SPHERE3D";
  TSphere3D_Options o;
  o.centroid_x = GetVarFloat(s, "CENTROID_X", 0);
  o.centroid_y = GetVarFloat(s, "CENTROID_Y", 0);
  o.centroid_z = GetVarFloat(s, "CENTROID_Z", 0);
  o.resolution = GetVarFloat(s, "RESOLUTION", 5);
  for (int n = 0; n < TSphere3D_Options::Shells; ++n) {
    const std::string key = shell_keys[n];
    o.shells[n].plot = GetVarBool(s, "PLOT_" + key, false);
    o.shells[n].radius = GetVarFloat(s, key + "_RADIUS", 0);
    o.shells[n].color = static_cast<TColor>(GetVarInt(s, key + "_COLOR", 0));
  }
  o.plot_longitude_lines = GetVarBool(s, "PLOT_LONGITUDE_LINES", false);
  o.longitude_line_color = static_cast<TColor>(GetVarInt(s, "LONGITUDE_LINE_COLOR", 0));
  o.longitude_thickness = GetVarInt(s, "LONGITUDE_THICKNESS", 1);
  o.longitude_line_spacing = GetVarFloat(s, "LONGITUDE_LINE_SPACING", 30);
  o.plot_latitude_lines = GetVarBool(s, "PLOT_LATITUDE_LINES", false);
  o.latitude_line_color = static_cast<TColor>(GetVarInt(s, "LATITUDE_LINE_COLOR", 0));
  o.latitude_thickness = GetVarInt(s, "LATITUDE_THICKNESS", 1);
  o.latitude_line_spacing = GetVarFloat(s, "LATITUDE_LINE_SPACING", 30);
  for (int k = 0; k < Outline_Kinds; ++k) {
    o.plot_outline[k] = GetVarBool(s, outline_switches[k], false);
    o.outline_color[k] = static_cast<TColor>(GetVarInt(s, std::string(outline_keys[k]) + "_COLOR", 0));
  }
  // The indices follow outline_keys: 0 coastline, 1 island, 2 river, 3 country, 4 state. They are
  // written out instead of looped because entry 3 copies entry 2, which must therefore be read
  // first.
  o.outline_thickness[0] = GetVarInt(s, "COASTLINE_THICKNESS", 1);
  o.outline_thickness[1] = GetVarInt(s, "ISLAND_THICKNESS", 1);
  o.outline_thickness[2] = GetVarInt(s, "RIVER_THICKNESS", 1);
  // Country borders have no width of their own: they share the rivers'.
  o.outline_thickness[3] = o.outline_thickness[2];
  o.outline_thickness[4] = GetVarInt(s, "STATE_THICKNESS", 1);
  o.plot_points = GetVarBool(s, "PLOT_POINTS", false);
  o.point_fixed_color = GetVarBool(s, "POINT_FIXED_COLOR", true);
  o.point_color = static_cast<TColor>(GetVarInt(s, "POINT_COLOR", 0));
  o.point_color_column = GetVarInt(s, "POINT_COLOR_COLUMN", 0);
  o.point_fixed_size = GetVarBool(s, "POINT_FIXED_SIZE", true);
  o.point_size = GetVarFloat(s, "POINT_SIZE", 100);
  o.point_size_column = GetVarInt(s, "POINT_SIZE_COLUMN", 0);
  o.point_fixed_radius = GetVarBool(s, "POINT_FIXED_RADIUS", true);
  o.point_radius = GetVarFloat(s, "POINT_RADIUS", 6371);
  o.point_radius_column = GetVarInt(s, "POINT_RADIUS_COLUMN", 0);
  o.plot_labels = GetVarBool(s, "PLOT_LABELS", false);
  o.label_column = GetVarInt(s, "LABEL_COLUMN", 0);
  o.font = GetVarFont3D(s, "FONT");
  o.label_radius = GetVarFloat(s, "LABEL_RADIUS", 7000);
  o.plot_leaders = GetVarBool(s, "PLOT_LEADERS", false);
  o.polyline_color = static_cast<TColor>(GetVarInt(s, "POLYLINE_COLOR", 0));
  o.polyline_thickness = GetVarInt(s, "POLYLINE_THICKNESS", 1);
  o.polyline_radius = GetVarFloat(s, "POLYLINE_RADIUS", 6371);
  o.tables_folder = tables_folder();
  return o;
}

// A spacing or step of 0 or less would never end the graticule loops.
bool positive(double value, const std::string& variables) {
  // Written as a test for success, so that a NaN, which compares false with everything, is refused
  // along with 0 and negative values.
  if (value > 0) return true;
  Zardoz_Error("The " + variables + " must be greater than 0 degrees.");
  return false;
}

// Common body of the six commands. It checks the settings before building the tool, so a refused
// spacing costs no drawing work, and each way of failing ends in the same Failed result.
TCommandResult sphere_plot(TCommandContext& context, TOvCommandType command) {
  // The tool takes the grid by reference further down, so there must be one before anything else
  // is done.
  if (!context.SuperGrid) return TCommandResult::Failed();
  const bool three_d = command == sphere3d_points_command || command == sphere3d_polylines_command;
  TSphere_Plot_Options o;
  const std::string s = "SPHEREPLOT";
  o.x_column = GetVarInt(s, "X_COLUMN", 0);
  o.y_column = GetVarInt(s, "Y_COLUMN", 0);
  o.file_column = GetVarInt(s, "FILE_COLUMN", 0);
  if (three_d) {
    o.sphere3d = read_sphere3d_options();
    const TSphere3D_Options& g = o.sphere3d;
    // The step is tested only when lines of at least one direction are wanted. A 0 left in the
    // settings of lines that are switched off does not stop the command.
    if ((g.plot_longitude_lines || g.plot_latitude_lines) && !positive(g.resolution, "step along the lines (SPHERE3D RESOLUTION)"))
      return TCommandResult::Failed();
    if (g.plot_longitude_lines && !positive(g.longitude_line_spacing, "longitude line spacing (SPHERE3D LONGITUDE_LINE_SPACING)"))
      return TCommandResult::Failed();
    if (g.plot_latitude_lines && !positive(g.latitude_line_spacing, "latitude line spacing (SPHERE3D LATITUDE_LINE_SPACING)"))
      return TCommandResult::Failed();
  } else {
    o.sphere2d = read_sphere2d_options();
    const TSphere2D_Options& g = o.sphere2d;
    const bool flat = command == sphere2d_cyl_points_command || command == sphere2d_cyl_polylines_command;
    // Border annotation counts on the two cylindrical commands only. There it makes both spacings
    // subject to the check even when neither set of lines is plotted: with annotation on and both
    // line switches off, a longitude spacing of 0 is still refused.
    const bool bars = flat && g.lonlat_border_annotation;
    if ((g.plot_longitude_lines || bars) &&
        !positive(g.longitude_line_spacing, "longitude line spacing (SPHERE2D LONGITUDE_LINE_SPACING)"))
      return TCommandResult::Failed();
    if ((g.plot_latitude_lines || bars) &&
        !positive(g.latitude_line_spacing, "latitude line spacing (SPHERE2D LATITUDE_LINE_SPACING)"))
      return TCommandResult::Failed();
  }
  TGU_SpherePlot tool(command, false, *context.SuperGrid, o);
  if (!tool.Process()) return TCommandResult::Failed();
  TCommandResult result;
  if (three_d) {
    // A successful Process is not taken as proof of a scene; an empty pointer would otherwise be
    // moved into the output list.
    if (!tool.SC3D) return TCommandResult::Failed();
    result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(tool.SC3D), "3-Dimensional Sphere Diagram", false));
    return result;
  }
  if (!tool.S2D) return TCommandResult::Failed();
  return Diagram_Plot_Result(std::move(tool.S2D), "2-Dimensional Sphere Diagram");
}

// The registered handler receives nothing but the context, so the command value is fixed at
// compile time as a template argument. Each command thus gets its own function address.
template <TOvCommandType command>
TCommandResult sphere_command(TCommandContext& context) {
  return sphere_plot(context, command);
}

}  // namespace

// The command is named twice on each line, once as the key and once as the template argument, and
// the two must agree. A mismatch would compile, but sphere_plot would then read the settings and
// run the tool for the other command.
void Register_Sphere_Commands() {
  Register_Command(sphere2d_cyl_points_command, &sphere_command<sphere2d_cyl_points_command>);
  Register_Command(sphere2d_cyl_polylines_command, &sphere_command<sphere2d_cyl_polylines_command>);
  Register_Command(sphere2d_sph_points_command, &sphere_command<sphere2d_sph_points_command>);
  Register_Command(sphere2d_sph_polylines_command, &sphere_command<sphere2d_sph_polylines_command>);
  Register_Command(sphere3d_points_command, &sphere_command<sphere3d_points_command>);
  Register_Command(sphere3d_polylines_command, &sphere_command<sphere3d_polylines_command>);
}
