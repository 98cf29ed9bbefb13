#include "import_export/conversions/commands/picture_commands.h"

#include <memory>
#include <utility>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "import_export/conversions/append_raster.h"
#include "maps/commands/plot_document_output.h"
#include "plot2d/s2d_object.h"

namespace {

TAppendRasterOptions read_append_raster_options() {
  const char* s = "APPEND_RASTER";
  const char* r = "RECTANGLE_DIMENSIONS";
  TAppendRasterOptions o;
  o.output_file_name = GetVarFileName(s, "OUTPUT", "");
  o.host_file_name = GetVarFileName(s, "HOST", "");
  o.appendage_file_name = GetVarFileName(s, "APPENDAGE", "");
  o.plot_raster_first = GetVarBool(s, "PLOT_RASTER_FIRST", false);
  o.x_min = GetVarFloat(r, "X_MIN", 0);
  o.y_min = GetVarFloat(r, "Y_MIN", 0);
  o.x_max = GetVarFloat(r, "X_MAX", 0);
  o.y_max = GetVarFloat(r, "Y_MAX", 0);
  return o;
}

// Command 14.
TCommandResult append_raster_run(TCommandContext&) {
  // The host is named by its option when it is missing; the image's own
  // message comes from the engine.
  if (!Input_File_Exists("APPEND_RASTER", "HOST", "plot")) return TCommandResult::Failed();
  if (!Output_File_Named("APPEND_RASTER", "OUTPUT", "plot")) return TCommandResult::Failed();
  TAppend_Raster engine(read_append_raster_options());
  if (!engine.Process()) return TCommandResult::Failed();
  TCommandResult result;
  // The plot file the options name is the command's output; a script has
  // it there and needs no second copy under GENERAL 2D_OUTPUT.
  if (DNA && DNA->Batch_Mode()) return result;
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                   "Appended Raster", 1));
  return result;
}

// Commands 106 and 107: their option forms set the map digitizer's
// calibration and options, which the digitizer's window reads; command 11's
// form holds the 2D annotation options the same way. Confirming the form is
// all the run does.
TCommandResult confirm_options_form(TCommandContext& context) {
  if (context.Form) context.Form->Close_Options_Form(1);
  return {};
}

}  // namespace

void Register_Picture_Commands() {
  Register_Command(append_raster_command, &append_raster_run);
  Register_Command(digitize_calibrate_command, &confirm_options_form);
  Register_Command(digitize_options_command, &confirm_options_form);
  Register_Command(annotate_command, &confirm_options_form);
}
