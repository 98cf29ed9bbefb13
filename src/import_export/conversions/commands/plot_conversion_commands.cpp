#include "import_export/conversions/commands/plot_conversion_commands.h"

#include <utility>

#include "commands/command_run.h"
#include "core/command_type.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "plot2d/plot_project.h"

namespace {

TPlotSystemChooser& plot_coordinate_dialog() {
  static TPlotSystemChooser dialog;
  return dialog;
}

[[maybe_unused]] const bool dialog_slot =
    Register_Window_Slot("Plot_Coordinate_Dialog", [] { return static_cast<bool>(plot_coordinate_dialog()); });

// Command 89.
TCommandResult conv_2d(TCommandContext&) {
  if (!Input_File_Exists("CONV_2D", "INPUT_FILE", "2D plot")) return TCommandResult::Failed();
  if (!Output_File_Named("CONV_2D", "OUTPUT_FILE", "2D plot")) return TCommandResult::Failed();
  TPlotCoordinateConversion options;
  options.Output_File = GetVarFileName("CONV_2D", "OUTPUT_FILE", "");
  options.Input_File = GetVarFileName("CONV_2D", "INPUT_FILE", "");
  // Without an open project the output system stays undefined and the
  // conversion says that it cannot convert into it.
  if (const auto& project = Plot_Project_Coordinates().Coordinate_System) project(options.Project);
  TPlotSystemChooser choose = [](const TGPrime&, TCoordSys&) { return true; };
  if (!(DNA && DNA->Batch_Mode())) {
    choose = plot_coordinate_dialog();
    if (!choose) {
      Zardoz_Error("The coordinate conversion options of 2D plots are not available yet in this build.");
      return TCommandResult::Failed();
    }
  }
  return Convert_2D_Plot_Coordinates(options, choose) ? TCommandResult{} : TCommandResult::Failed();
}

}  // namespace

void Set_Plot_Coordinate_Dialog(TPlotSystemChooser dialog) { plot_coordinate_dialog() = std::move(dialog); }

void Register_Plot_Conversion_Commands() { Register_Command(conv_2d_command, &conv_2d); }
