/*
 * Runs the command that turns datasheet rows into a 3D point scene. The options come from two
 * groups of program variables and are gathered in one structure, a missing connector grid stops
 * the command before any drawing, and the point tool then does the work. On success the finished
 * scene moves from the tool into the command's output, while a refusal gives a failed result
 * without output.
 */
#include "model_building/datasheet_points/commands/points_3d_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "model_building/datasheet_points/gu_points_3d.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// Apart from the fixed size and fixed color, the variables are read whether or not the chosen
// methods use them, so later code has to test the method before it relies on a value.
TPoints3D_Options read_points_3d_options() {
  const std::string in = "XYZG_INPUT", s = "3D_POINTS";
  TPoints3D_Options o;
  o.X_Column = GetVarInt(in, "X_COLUMN", 0);
  o.Y_Column = GetVarInt(in, "Y_COLUMN", 0);
  o.Z_Column = GetVarInt(in, "Z_COLUMN", 0);
  o.Simple = GetVarBool(s, "SIMPLE", false);
  o.Group_Name = GetVarString(s, "GROUP_NAME", "");
  o.Symbol_Type = GetVarInt(s, "SYMBOL_TYPE", 0);
  o.Table_Based = GetVarBool(s, "TABLE_BASED", false);
  o.Lookup_Column = GetVarInt(s, "LOOKUP_COLUMN", 0);
  o.Table_Name = GetVarString(s, "TABLE_NAME", "");
  o.Sizing_Method = GetVarInt(s, "SIZING_METHOD", 0);
  // A method outside 0 to 2 keeps the fixed method without its value.
  if (o.Sizing_Method == 0) o.Fixed_Size = GetVarFloat(s, "FIXED_SIZE", 0);
  o.Size_Column = GetVarInt(s, "SIZE_COLUMN", 0);
  o.Size_G_Column = GetVarInt(s, "SIZE_G_COLUMN", 0);
  o.Min_Size = GetVarFloat(s, "MIN_SIZE", 0);
  o.Max_Size = GetVarFloat(s, "MAX_SIZE", 0);
  o.Color_Method = GetVarInt(s, "COLOR_METHOD", 0);
  // With any other color method Fixed_Color keeps the structure's initial value, since the color
  // then does not come from this variable.
  if (o.Color_Method == 0) o.Fixed_Color = static_cast<TColor>(GetVarInt(s, "FIXED_COLOR", 0));
  o.Color_Column = GetVarInt(s, "COLOR_COLUMN", 0);
  o.Color_G_Column = GetVarInt(s, "COLOR_G_COLUMN", 0);
  o.Vertical_Scaler = GetVarFloat(s, "VERTICAL_SCALER", 0);
  o.Include_Labels = GetVarBool(s, "INCLUDE_LABELS", false);
  o.Label_Column = GetVarInt(s, "LABEL_COLUMN", 0);
  o.Label_Font = GetVarFont3D(s, "LABEL_FONT");
  o.Label_Offset = GetVarFloat(s, "LABEL_OFFSET", 0);
  o.Leader_Lines = GetVarBool(s, "LEADER_LINES", false);
  o.Include_Connectors = GetVarBool(s, "INCLUDE_CONNECTORS", false);
  o.Connector_Color = static_cast<TColor>(GetVarInt(s, "CONNECTOR_COLOR", 0));
  o.Connector_Type = GetVarInt(s, "CONNECTOR_TYPE", 0);
  o.Connector_Radius = GetVarFloat(s, "CONNECTOR_RADIUS", 0);
  o.Cone_Radius = GetVarFloat(s, "CONE_RADIUS", 0);
  o.Fixed_Connector_Elevation = GetVarBool(s, "FIXED_CONNECTOR_ELEVATION", false);
  o.Connector_Elevation = GetVarFloat(s, "CONNECTOR_ELEVATION", 0);
  o.Connector_Model_Name = GetVarFileName(s, "CONNECTOR_MODEL_NAME", "");
  return o;
}

TCommandResult points_3d(TCommandContext& context) {
  // The tool takes the datasheet by reference, so a context without one has to be turned away
  // before the dereference below.
  if (!context.SuperGrid) return TCommandResult::Failed();
  const TPoints3D_Options options = read_points_3d_options();
  // Connectors that end on a grid surface need that grid: a missing one is
  // named before anything is drawn.
  if (!options.Simple && options.Include_Connectors && !options.Fixed_Connector_Elevation &&
      !Input_File_Exists("3D_POINTS", "CONNECTOR_MODEL_NAME", "grid"))
    return TCommandResult::Failed();
  TGU_Points3D tool(points_3d_command, false, *context.SuperGrid, options);
  if (!tool.Process()) return TCommandResult::Failed();
  TCommandResult result;
  // Process builds the scene, so it can be moved out only after a successful run; the tool holds
  // no scene afterwards.
  result.Outputs.push_back(
      TCommandOutput::Scene_3D(std::move(tool.S3D), "3D Points", GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

}  // namespace

void Register_Points_3D_Commands() { Register_Command(points_3d_command, &points_3d); }
