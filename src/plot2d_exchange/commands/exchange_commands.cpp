/*
 * Runs the conversions of 2D plots from DXF and shapefiles, to DXF and to 3D scenes as numbered
 * commands. A run function first checks the file names in its section, then has the options read
 * into a struct and passes them to a format driver or to the scene converter. Imports and the
 * scene conversion hand their result back as an output of the command, while the DXF export writes
 * a file and returns no output. Each run function is registered under two numbers, so whatever
 * depends on the number is looked up through context.Command.
 */
#include "plot2d_exchange/commands/exchange_commands.h"
#include "plot2d_exchange/commands/metafile_commands.h"
#include "plot2d_exchange/commands/viewer_plot_commands.h"

#include "commands/command_run.h"
#include "core/file_utilities.h"
#include "core/zardoz.h"
#include "maps/commands/plot_document_output.h"
#include "plot2d/render/qt_text_measurer.h"
#include "plot2d/s2d_object.h"
#include "plot2d/gprime.h"
#include "plot2d/plot_document_maker.h"
#include "plot2d_exchange/commands/exchange_options.h"
#include "plot2d_exchange/plot_format_drivers.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "plot2d_exchange/scene_surface.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// Passed to the driver, which can call it while reading. Yes ignores this entity, No all of them,
// and Cancel aborts; an answer other than No or Cancel counts as Yes.
plot_dxf::TUnknownEntityAnswer Ask_Unknown_Dxf_Entity(const std::string& message) {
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
}

// The import of a plot from a file of another format, through its driver:
// what was read is shown even when the import stopped part way; the run
// still fails then, so a script does not save it over an earlier plot.
TCommandResult import_plot(TCommandContext& context, const TPlotImportOptions& options, const char* caption) {
  // The driver is found by the command number, so a number registered for an import must also be
  // known to this lookup; otherwise the command fails here without a message.
  const TPlotFormatDriver* driver = Plot_Reader_For(context.Command);
  if (!driver) return TCommandResult::Failed();
  // Looks at the start of the file before reading it, so a file of the wrong kind gets a clear
  // message and no half-read plot.
  if (!driver->Looks_Like(Plot_File_Head(options.File))) {
    Zardoz_Error("The file " + options.File + " is not a file of the " + driver->Name + " format.");
    return TCommandResult::Failed();
  }
  std::unique_ptr<S2D_Object> plot;
  const bool read = driver->Read(options, Ask_Unknown_Dxf_Entity, plot);
  // A plot without items counts as a failure even if the driver reported success, and no empty
  // window is put out.
  if (!plot || plot->Count() == 0) return TCommandResult::Failed();
  TCommandResult result;
  // A read that stopped after some items gives both: Success is false, yet the plot is still added
  // below.
  result.Success = read;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(plot)), caption, 1));
  return result;
}

TCommandResult plot_to_dxf_run(TCommandContext& context) {
  if (!Input_File_Exists("ORV2DXF", "INPUT_FILE", "plot")) return TCommandResult::Failed();
  if (!Output_File_Named("ORV2DXF", "OUTPUT_FILE", "DXF")) return TCommandResult::Failed();
  // The options are read only after both file names have passed, and the plot is loaded last.
  const TPlotExportOptions options = Read_Dxf_Export_Options();
  // The load reports its own errors; nothing is written then.
  const std::unique_ptr<TGPrime> plot = Read_Plot_Document(GetVarFileName("ORV2DXF", "INPUT_FILE", ""));
  if (!plot) return TCommandResult::Failed();
  if (!Plot_Writer_For(context.Command)->Write(*plot, options, Qt_Text_Measurer())) return TCommandResult::Failed();
  // Reached only after a successful write, so a failed export never opens a file left from an
  // earlier run.
  if (GetVarBool("ORV2DXF", "PROCESS_OUTPUT", false)) Shell_Open(options.File);
  return {};
}

TCommandResult shape_to_plot_run(TCommandContext& context) {
  if (!Input_File_Exists("SHAPE2ORV", "SHP_NAME", "shape")) return TCommandResult::Failed();
  try {
    // The options are read inside the try as well, so an exception from a setting ends in a
    // message just like one from the import.
    return import_plot(context, Read_Shape_Import_Options(), "Shape File Import");
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return TCommandResult::Failed();
  }
}

// Commands 570 and, from a script, 567 (the 2D viewer's, which names its
// plot in its own section).
TCommandResult plot_to_scene_run(TCommandContext& context) {
  // The section chosen here supplies only the input file. The other options come from SC2D_TO_SC3D
  // for both commands.
  const char* section = context.Command == sc2d_to_sc3d_command ? "SC2D_TO_SC3D" : "SCD_TO_SC3D";
  if (!Input_File_Exists(section, "INPUT_FILE", "plot")) return TCommandResult::Failed();
  std::unique_ptr<s3d_object> scene;
  try {
    if (!Convert_2D_Plot_To_Scene(GetVarFileName(section, "INPUT_FILE", ""), Read_Plot_To_Scene_Options(), scene,
                                  Qt_Text_Measurer()))
      return TCommandResult::Failed();
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return TCommandResult::Failed();
  }
  TCommandResult result;
  // The scene's ownership passes to the output; the local pointer is empty afterwards.
  result.Outputs.push_back(
      TCommandOutput::Scene_3D(std::move(scene), "Converted 2D Diagram", GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

TCommandResult dxf_to_plot_run(TCommandContext& context) {
  if (!Input_File_Exists("DXF_IMPORT", "FILE_NAME", "DXF")) return TCommandResult::Failed();
  try {
    return import_plot(context, Read_Dxf_Import_Options(), "Imported DXF Diagram");
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return TCommandResult::Failed();
  }
}

}  // namespace

// The numbers registered here must agree with the ones the run functions and driver lookups test.
// The scene command, for one, takes its section from the number.
void Register_Plot_Exchange_Commands() {
  Register_Command(dxf_import_command, &dxf_to_plot_run);
  Register_Command(orv2dxf_command, &plot_to_dxf_run);
  Register_Command(shape2orv_command, &shape_to_plot_run);
  Register_Command(sc2d2sc3d_command, &plot_to_scene_run);
  // The 2D viewer's own numbers of the same work: from a script they run on
  // the files their options name, in the viewer they only confirm them.
  Register_Viewer_Option_Command(orv2dxf_g_command, &plot_to_dxf_run);
  Register_Viewer_Option_Command(dxf_import_g_command, &dxf_to_plot_run);
  Register_Viewer_Option_Command(shape2orv_g_command, &shape_to_plot_run);
  Register_Viewer_Option_Command(sc2d_to_sc3d_command, &plot_to_scene_run);
  Register_Metafile_Commands();
  Register_Viewer_Plot_Commands();
}
