#include "scene3d_output/commands/scene_file_commands.h"

#include <filesystem>
#include <memory>

#include "Scenaro3D/scene_file.h"
#include "commands/command_run.h"
#include "coords/commands/projection_output_reader.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "platform/text_lines.h"
#include "Scenaro3D/exports/scene_conversion.h"
#include "Scenaro3D/exports/scene_exports.h"

// The 3D viewer's geometry exports and scene conversion run on the scene file
// a command's INPUT_FILE option names, through the code the viewer runs on
// the scene it shows, with the options its dialogs ask for in the command's
// own section.

namespace scene_file_detail {

constexpr const char* no_entities = "No triangle based entities are available for export.";

// The scene the command works on, read as the viewer reads it; null after
// the reason was reported.
std::unique_ptr<TSceneFile> script_scene(const char* section) {
  if (!Input_File_Exists(section, "INPUT_FILE", "scene")) return nullptr;
  const std::string file_name = GetVarFileName(section, "INPUT_FILE", "");
  try {
    auto scene = std::make_unique<TSceneFile>(file_name);
    for (const std::string& warning : scene->Warnings) Zardoz_Warning(warning);
    return scene;
  } catch (const std::exception& failure) {
    Zardoz_Error("The scene " + file_name + " could not be read: " + failure.what());
    return nullptr;
  }
}

TCommandResult written_or_failed(const std::string& file_name, const std::function<void()>& write) {
  try {
    write();
  } catch (const std::exception& failure) {
    Zardoz_Error(std::string(failure.what()) + ": Error creating - " + file_name);
    return TCommandResult::Failed();
  }
  Zardoz_Show_Line("Wrote " + file_name + ".");
  return {};
}

// Command 395: the checked objects' geometry as DXF.
TCommandResult dxf_export(TCommandContext&) {
  const char* s = "SC3D_DXF_EXPORT";
  if (!Output_File_Named(s, "OUTPUT_FILE", "DXF")) return TCommandResult::Failed();
  const std::unique_ptr<TSceneFile> scene = script_scene(s);
  if (!scene) return TCommandResult::Failed();
  TDxfExportOptions options;
  options.Layer = GetVarString(s, "LAYER", "");
  options.UseDefaultColor = GetVarBool(s, "ONE_COLOR", false);
  options.Color = static_cast<TColor>(GetVarInt(s, "COLOR", 0));
  const TWorldDim& world = scene->World;
  options.XMin = world.West;
  options.XMax = world.East;
  options.YMin = world.South;
  options.YMax = world.North;
  options.ZMin = world.Down;
  options.ZMax = world.Up;
  const std::string file_name = GetVarFileName(s, "OUTPUT_FILE", "");
  return written_or_failed(file_name, [&] { Export_Scene_DXF(*scene->Data, file_name, options); });
}

// Command 396: the filled primitives of the exportable objects as one
// PolygonZ shapefile PATH/ROOT.shp.
TCommandResult shape_export(TCommandContext&) {
  const char* s = "SC3D_SHAPE_EXPORT";
  std::string folder = Trim_Text(GetVarString(s, "PATH", ""));
  Resolve_Project_Subfolder(folder);
  if (folder.empty()) folder = Current_Project_Folder();
  const std::string root = Trim_Text(GetVarString(s, "ROOT", ""));
  if (root.empty()) {
    Zardoz_Error("No shapefile name is given (SC3D_SHAPE_EXPORT ROOT).");
    return TCommandResult::Failed();
  }
  const std::unique_ptr<TSceneFile> scene = script_scene(s);
  if (!scene) return TCommandResult::Failed();
  const std::vector<TSceneExportEntry> list = BuildExportList(*scene->Data, false);
  if (list.empty()) {
    Zardoz_Error(no_entities);
    return TCommandResult::Failed();
  }
  const std::string base = (std::filesystem::path(folder) / root).string();
  return written_or_failed(base + ".shp", [&] { Export_Scene_Shapefile(list, base); });
}

// Command 764: the exportable objects as COLLADA models in a KMZ package,
// placed by longitude and latitude; a scene in projected coordinates is
// converted on a copy, as the viewer does.
TCommandResult kmz_export(TCommandContext&) {
  const char* s = "SC3D_KMZ_EXPORT";
  std::unique_ptr<TSceneFile> scene = script_scene(s);
  if (!scene) return TCommandResult::Failed();
  const TSceneCoordinates system = scene->State.Coordinates;
  if (BuildExportList(*scene->Data, true).empty()) {
    Zardoz_Error(no_entities);
    return TCommandResult::Failed();
  }
  if (!Scene_Placeable_Kind(system.XY_Units)) {
    Zardoz_Error("The file must have a defined coordinate system for export.\r\nSelect dimensions to set the "
                 "coordinate system.");
    return TCommandResult::Failed();
  }
  std::string file_name = GetVarFileName(s, "OUTPUT_FILE", "");
  if (Trim_Text(file_name).empty())
    file_name =
        std::filesystem::path(GetVarFileName(s, "INPUT_FILE", "")).replace_extension(".kmz").string();
  return written_or_failed(file_name, [&] {
    const TSceneKmzGround ground = Scene_Kmz_Ground(system, scene->World);
    std::string converted;
    struct TRemove {
      std::string& file;
      ~TRemove() {
        if (file.empty()) return;
        Remove_File(file);
        Remove_File(file + ".old");
      }
    } remove{converted};
    if (system.XY_Units != XY_DD) {
      Convert_Scene_Objects(*scene->Data, ground.From, ground.To);
      scene->State.Coordinates.XY_Units = XY_DD;
      scene->State.Coordinates.Z_Units = Linear_Meters;
      scene->Scene.XY_Units = XY_DD;
      // Read again, so that every object rebuilds what it derives from its
      // coordinates, as the viewer's opening of the converted scene does.
      // Beside the scene, where the grid and model files it names are found.
      const std::filesystem::path input = GetVarFileName(s, "INPUT_FILE", "");
      converted = (input.parent_path() / (input.stem().string() + "_kmz_degrees.Du3Z")).string();
      scene->Save(converted);
      scene = std::make_unique<TSceneFile>(converted);
    }
    TKmzExportOptions options;
    options.File_Name = file_name;
    options.Offset = GetVarFloat(s, "OFFSET", 0);
    Place_Scene_Kmz(ground, scene->World, options);
    const double exaggeration = GetVarFloat(s, "VERT_EXAG", 0);
    if (exaggeration > 0) options.ZScale = exaggeration;
    options.Normals = GetVarBool(s, "NORMALS", true);
    options.Auto_Offset = GetVarBool(s, "AUTO_OFFSET", true);
    options.Use_Project_Dimensions = GetVarBool(s, "PROJECT_DIMENSIONS", true);
    if (options.Auto_Offset && options.Use_Project_Dimensions) Use_Project_Kmz_Range(options);
    Export_Scene_KMZ(BuildExportList(*scene->Data, true), options,
                     [](int percent) { Zardoz_Progress(percent, 100); });
  });
}

// Command 734: the scene converted into the OV2D_PROJ system and saved as
// THREED_COORD_CONVERTER OUTPUT_FILE.
TCommandResult coordinate_conversion(TCommandContext&) {
  const char* s = "THREED_COORD_CONVERTER";
  if (!Output_File_Named(s, "OUTPUT_FILE", "scene")) return TCommandResult::Failed();
  const std::unique_ptr<TSceneFile> scene = script_scene(s);
  if (!scene) return TCommandResult::Failed();
  if (!Scene_Placeable_Kind(scene->State.Coordinates.XY_Units)) {
    Zardoz_Error("The file must have a coordinate setting to be converted (its dimensions' coordinate system).");
    return TCommandResult::Failed();
  }
  const std::string file_name = GetVarFileName(s, "OUTPUT_FILE", "");
  try {
    const TProjectionOutput output = Read_Projection_Output(false, "Undefined Output Units (Scenaro3D)");
    Convert_Scene_To_System(*scene->Data, scene->State.Coordinates, output.Units, output.Datum_Index);
    scene->Scene.XY_Units = output.Units.XY_Units;
    scene->Save(file_name);
  } catch (const std::exception& failure) {
    Zardoz_Error(std::string("Unable to process conversion - ") + failure.what());
    return TCommandResult::Failed();
  }
  Zardoz_Show_Line("Wrote " + file_name + ".");
  return {};
}

}  // namespace scene_file_detail

void Register_Scene_File_Commands() {
  using namespace scene_file_detail;
  Register_Command(sc3d_dxf_export_command, &dxf_export);
  Register_Command(sc3d_shape_export_command, &shape_export);
  Register_Command(sc3d_kmz_export_command, &kmz_export);
  // The 3D viewer converts the scene it shows after this command's options.
  Register_Viewer_Option_Command(threed_coord_converter_command, &coordinate_conversion);
}
