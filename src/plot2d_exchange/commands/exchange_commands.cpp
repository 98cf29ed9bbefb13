#include "plot2d_exchange/commands/exchange_commands.h"

#include "commands/command_run.h"
#include "core/zardoz.h"
#include "maps/commands/plot_document_output.h"
#include "plot2d/render/qt_text_measurer.h"
#include "plot2d/s2d_object.h"
#include "plot2d_exchange/dxf_surface.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "plot2d_exchange/scene_surface.h"
#include "plot2d_exchange/shape_reader.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

TCommandResult plot_to_dxf_run(TCommandContext&) {
  if (!Input_File_Exists("ORV2DXF", "INPUT_FILE", "plot")) return TCommandResult::Failed();
  if (!Output_File_Named("ORV2DXF", "OUTPUT_FILE", "DXF")) return TCommandResult::Failed();
  return TCommandResult{Export_Plot_File_To_DXF(Qt_Text_Measurer()), {}};
}

TCommandResult shape_to_plot_run(TCommandContext&) {
  if (!Input_File_Exists("SHAPE2ORV", "SHP_NAME", "shape")) return TCommandResult::Failed();
  try {
    TShape_To_Orv converter;
    if (!converter.Process()) {
      Zardoz_Error("The shapefile " + converter.AShapeFile + " holds no shapes that can be drawn.");
      return TCommandResult::Failed();
    }
    TCommandResult result;
    result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(converter.S2D)),
                                                     "Shape File Import", 1));
    return result;
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return TCommandResult::Failed();
  }
}

TCommandResult plot_to_scene_run(TCommandContext&) {
  if (!Input_File_Exists("SCD_TO_SC3D", "INPUT_FILE", "plot")) return TCommandResult::Failed();
  std::unique_ptr<s3d_object> scene;
  try {
    if (!Convert_2D_Plot_To_Scene(GetVarFileName("SCD_TO_SC3D", "INPUT_FILE", ""), scene, Qt_Text_Measurer()))
      return TCommandResult::Failed();
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return TCommandResult::Failed();
  }
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Scene_3D(std::move(scene), "Converted 2D Diagram", GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

}  // namespace

void Register_Plot_Exchange_Commands() {
  Register_Command(orv2dxf_command, &plot_to_dxf_run);
  Register_Command(shape2orv_command, &shape_to_plot_run);
  Register_Command(sc2d2sc3d_command, &plot_to_scene_run);
}
