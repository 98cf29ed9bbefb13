#include "scene3d_output/commands/scene_image_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

TCommandOutput scene_output(std::unique_ptr<s3d_object> scene, const std::string& caption) {
  return TCommandOutput::Scene_3D(std::move(scene), caption, GetVarBool("CAGE", "PLOT_CAGE", false));
}

// Command 122: an image laid over a grid surface. The scene holds nothing
// but the draped image, so an image or grid that cannot be used fails the
// command: an empty scene must not replace the scene of an earlier run.
TCommandResult drape_command_run(TCommandContext&) {
  const char* s = "DRAPE";
  // The writer loads the grid silently; a missing one is named here.
  if (!Input_File_Exists(s, "GRID_NAME", "grid")) return TCommandResult::Failed();
  auto scene = std::make_unique<s3d_object>("", true);
  if (!scene->drape(scene->DataNode, GetVarFileName(s, "IMAGE_NAME", ""), GetVarFileName(s, "GRID_NAME", ""),
                    GetVarString(s, "LAYER_NAME", ""), GetVarBool(s, "TRANSPARENT", false),
                    static_cast<TColor>(GetVarInt(s, "TRANSPARENT_COLOR", 0)), GetVarFloat(s, "VERTICAL_OFFSET", 0),
                    false))
    return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(scene_output(std::move(scene), "Draped Image"));
  return result;
}

// Command 156: the background image as a horizontal plane, placed by the
// image location options. An image that cannot be placed (the writer has
// said why) fails the command, as for the drape.
TCommandResult float_command_run(TCommandContext&) {
  const char* s = "FLOAT";
  auto scene = std::make_unique<s3d_object>("", true);
  if (!scene->Float(scene->DataNode, GetVarString(s, "LAYER_NAME", ""),
                    GetVarFileName("BACKGROUND", "FILE_NAME", ""), GetVarBool(s, "TRANSPARENT", false),
                    static_cast<TColor>(GetVarInt(s, "TRANSPARENT_COLOR", 0)), GetVarFloat(s, "ELEVATION", 0),
                    Read_Image_Location_Options()))
    return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(scene_output(std::move(scene), "Floating Image"));
  return result;
}

}  // namespace

TImage_Location_Options Read_Image_Location_Options() {
  const char* s = "IMAGE_LOCATION";
  TImage_Location_Options o;
  o.method = GetVarInt(s, "METHOD", 0);
  if (o.method == 2) {
    o.automatic = GetVarBool(s, "AUTOMATIC", false);
    if (!o.automatic) o.world_file = GetVarFileName(s, "WORLD_FILE", "");
  } else if (o.method == 3) {
    const char* r = "RECTANGLE_DIMENSIONS";
    o.x_min = GetVarFloat(r, "X_MIN", 0);
    o.x_max = GetVarFloat(r, "X_MAX", 0);
    o.y_min = GetVarFloat(r, "Y_MIN", 0);
    o.y_max = GetVarFloat(r, "Y_MAX", 0);
  }
  return o;
}

bool Scene_Image_Location_Setting(const std::string& image_file, double& x_min, double& y_min, double& x_max,
                                  double& y_max) {
  return Scene_Image_Location(Read_Image_Location_Options(), image_file, x_min, y_min, x_max, y_max);
}

void Register_Scene_Image_Commands() {
  Register_Command(drape_command, &drape_command_run);
  Register_Command(float_command, &float_command_run);
}
