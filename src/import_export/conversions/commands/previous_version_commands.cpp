#include "import_export/conversions/commands/previous_version_commands.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "commands/command_run.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "import_export/conversions/previous_version_files.h"
#include "modeling/block/solid_15_conversion.h"
#include "modeling/grid/grid_15_conversion.h"

namespace {

// A conversion that raised (an unreadable or damaged input, an output that
// could not be written) is reported and fails the run, so that a script and
// the converter program that started it learn that the file was not
// converted.
TCommandResult reported(const std::function<bool()>& conversion) {
  try {
    return conversion() ? TCommandResult{} : TCommandResult::Failed();
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
    return TCommandResult::Failed();
  }
}

// Commands 267 and 622: without an output name the old file is only read.
TCommandResult grid_15_to_16(TCommandContext&) {
  if (!Input_File_Exists("GRID_CONVERT", "GRID_INPUT", "grid")) return TCommandResult::Failed();
  const std::string output = GetVarFileName("GRID_CONVERT", "GRID_OUTPUT", "");
  const std::string input = GetVarFileName("GRID_CONVERT", "GRID_INPUT", "");
  return reported([&] {
    Convert_Grid_15_To_16(input, output);
    return true;
  });
}

TCommandResult solid_15_to_16(TCommandContext&) {
  if (!Input_File_Exists("SOLID_CONVERT", "SOLID_INPUT", "block model")) return TCommandResult::Failed();
  const std::string output = GetVarFileName("SOLID_CONVERT", "SOLID_OUTPUT", "");
  const std::string input = GetVarFileName("SOLID_CONVERT", "SOLID_INPUT", "");
  return reported([&] {
    Convert_Solid_15_To_16(input, output);
    return true;
  });
}

// Command 15.
TCommandResult atd_to_ovdat(TCommandContext&) {
  if (!Output_File_Named("CONVERT", "ATD_OUT", "datasheet")) return TCommandResult::Failed();
  const std::string output = GetVarFileName("CONVERT", "ATD_OUT", "");
  const std::string input = GetVarFileName("CONVERT", "ATD_IN", "");
  return reported([&] { return Convert_Datasheet_File(input, output); });
}

// Command 545: a current plot file is left alone and writes nothing, and
// says so: the converter program reports it as passed over.
TCommandResult vq6_to_ov2d(TCommandContext&) {
  if (!Input_File_Exists("CONVERT", "VQ6_INPUT", "plot")) return TCommandResult::Failed();
  if (!Output_File_Named("CONVERT", "OV2D_OUTPUT", "plot")) return TCommandResult::Failed();
  const std::string output = GetVarFileName("CONVERT", "OV2D_OUTPUT", "");
  const std::string input = GetVarFileName("CONVERT", "VQ6_INPUT", "");
  return reported([&] {
    const TOld_Plot_Conversion done = Convert_Old_2D_Plot_File(input, output);
    if (done == TOld_Plot_Conversion::Already_Current)
      Zardoz_Information(std::filesystem::path(input).filename().string() +
                         " is a plot file of this version already: there is nothing to convert, and " +
                         std::filesystem::path(output).filename().string() + " was not written.");
    return done != TOld_Plot_Conversion::Refused;
  });
}

// Command 528.
TCommandResult s3dxml_to_du3z(TCommandContext&) {
  if (!Input_File_Exists("CONVERT", "S3DXML_IN", "scene")) return TCommandResult::Failed();
  if (!Output_File_Named("CONVERT", "DU3Z_OUT", "scene")) return TCommandResult::Failed();
  const std::string output = GetVarFileName("CONVERT", "DU3Z_OUT", "");
  const std::string input = GetVarFileName("CONVERT", "S3DXML_IN", "");
  return reported([&] {
    Convert_3D_Xml_File(input, output);
    return true;
  });
}

}  // namespace

void Register_Previous_Version_Commands() {
  Register_Command(grid_15_to_16_command, &grid_15_to_16);
  Register_Command(solid_15_to_16_command, &solid_15_to_16);
  Register_Command(atd_to_ovdat_command, &atd_to_ovdat);
  Register_Command(vq6_to_ov2d_command, &vq6_to_ov2d);
  Register_Command(s3dxml_to_du3z_command, &s3dxml_to_du3z);
}
