#include "plot2d_exchange/commands/exchange_commands.h"
#include "plot2d_exchange/commands/metafile_commands.h"

#include "commands/command_run.h"
#include "core/zardoz.h"
#include "maps/commands/plot_document_output.h"
#include "plot2d/render/qt_text_measurer.h"
#include "plot2d/s2d_object.h"
#include "plot2d_exchange/dxf_surface.h"
#include "plot2d_exchange/dxf_plot_reader.h"
#include "core/message_boxes.h"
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

TCommandResult dxf_to_plot_run(TCommandContext&) {
  if (!Input_File_Exists("DXF_IMPORT", "FILE_NAME", "DXF")) return TCommandResult::Failed();
  try {
    plot_dxf::TDxfImportOptions options;
    options.DXFLayers = GetVarBool("DXF_IMPORT", "DXF_LAYERS", false);
    options.DefaultColor = static_cast<TColor>(GetVarInt("DXF_IMPORT", "DEFAULT_COLOR", 0));
    options.UseOneColor = GetVarBool("DXF_IMPORT", "ONE_COLOR", false);
    options.OneColor = static_cast<TColor>(GetVarInt("DXF_IMPORT", "ALL_COLOR", 0));
    options.ShowWarnings = GetVarBool("DXF_IMPORT", "SHOW_WARNINGS", true);
    plot_dxf::TDxf_Reader reader(options);
    reader.OnUnknownEntity = [](const std::string& message) {
      TMessageRequest request;
      request.kind = TMessageKind::Warning;
      request.title = "DXF Import";
      request.text = message + "\r\n\r\nYes: Ignore, No: Ignore All, Cancel: Abort";
      request.yes_no = true;
      request.with_cancel = true;
      request.default_answer = TMessageAnswer::Yes;
      switch (Show_Message_Request(request)) {
        case TMessageAnswer::Cancel: return plot_dxf::TUnknownEntityAnswer::Abort;
        case TMessageAnswer::No: return plot_dxf::TUnknownEntityAnswer::IgnoreAll;
        default: return plot_dxf::TUnknownEntityAnswer::Ignore;
      }
    };
    if (!reader.Open_DXF(GetVarFileName("DXF_IMPORT", "FILE_NAME", ""))) return TCommandResult::Failed();
    const bool read = reader.Process_DXF();
    reader.Close_DXF();
    if (!reader.S2D || reader.S2D->Count() == 0) return TCommandResult::Failed();
    // What was read is shown even when the import stopped part way; the run
    // still fails, so a script does not save it over an earlier plot.
    TCommandResult result;
    result.Success = read;
    result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(reader.S2D)),
                                                     "Imported DXF Diagram", 1));
    return result;
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return TCommandResult::Failed();
  }
}

}  // namespace

void Register_Plot_Exchange_Commands() {
  Register_Command(dxf_import_command, &dxf_to_plot_run);
  Register_Command(orv2dxf_command, &plot_to_dxf_run);
  Register_Command(shape2orv_command, &shape_to_plot_run);
  Register_Command(sc2d2sc3d_command, &plot_to_scene_run);
  Register_Metafile_Commands();
}
