#include "plot2d_exchange/commands/exchange_commands.h"

#include "commands/command_run.h"
#include "plot2d/render/qt_text_measurer.h"
#include "plot2d_exchange/dxf_surface.h"

namespace {

TCommandResult plot_to_dxf_run(TCommandContext&) {
  if (!Input_File_Exists("ORV2DXF", "INPUT_FILE", "plot")) return TCommandResult::Failed();
  if (!Output_File_Named("ORV2DXF", "OUTPUT_FILE", "DXF")) return TCommandResult::Failed();
  return TCommandResult{Export_Plot_File_To_DXF(Qt_Text_Measurer()), {}};
}

}  // namespace

void Register_Plot_Exchange_Commands() { Register_Command(orv2dxf_command, &plot_to_dxf_run); }
