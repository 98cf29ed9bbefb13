/*
 * Renders a plot file to a metafile, as two commands and as a function other code can call. Both
 * kinds take the same path: the flag picks the section with the file names and is passed to the
 * renderer, while page size, scaling and viewing come from the shared WMF section.
 */
#include "plot2d_exchange/commands/metafile_commands.h"

#include <filesystem>
#include <string>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "plot2d/render/plot_file_rendering.h"

namespace {

const char* metafile_section(bool enhanced) { return enhanced ? "SC2D_EMF" : "SC2D_WMF"; }

bool metafile_file_exists(const std::string& file_name) {
  std::error_code ec;
  // With the error code, a path that cannot be examined counts as not existing instead of
  // throwing.
  return std::filesystem::exists(file_name, ec);
}

TCommandResult metafile_run(bool enhanced) {
  return TCommandResult{Export_Plot_File_To_Metafile(enhanced), {}};
}

}  // namespace

bool Export_Plot_File_To_Metafile(bool enhanced) {
  const char* section = metafile_section(enhanced);
  if (!Input_File_Exists(section, "INPUT_FILE", "plot") || !Output_File_Named(section, "OUTPUT_FILE", "metafile"))
    return false;
  const std::string input = GetVarFileName(section, "INPUT_FILE", "");
  const std::string requested = GetVarFileName(section, "OUTPUT_FILE", "");
  // This name serves the question, the message and the viewer, but the renderer gets the requested
  // one, so both must arrive at the same file.
  const std::string output = Metafile_Output_Name(requested, enhanced);
  const double page_width = GetVarFloat("WMF", "PAGE_WIDTH", 8);
  const double page_height = GetVarFloat("WMF", "PAGE_HEIGHT", 10.5);
  // Written as a negated comparison so that NaN is refused too.
  if (!(page_width > 0) || !(page_height > 0)) {
    Zardoz_Error("The page width and height of the metafile must be greater than 0.");
    return false;
  }
  // Asked before rendering, so a No leaves the existing file untouched; the export then counts as
  // failed.
  if (metafile_file_exists(output) &&
      !AskYesNo("Export", "The file " + output + " already exists.\r\n\r\nDo you want to replace it?", true))
    return false;
  try {
    if (!Render_Plot_File_To_Metafile(input, requested, GetVarInt("WMF", "SCALING", 0), enhanced,
                                      GetVarFloat("WMF", "VERT_EXAG", 1), page_height, page_width))
      return false;
  } catch (const std::exception& error) {
    Zardoz_Close();
    Zardoz_Error(error.what());
    return false;
  }
  if (!enhanced)
    ShowMessage("Windows metafiles (WMF) are not written on this system: the picture was saved as the enhanced "
                "metafile " + output + ".");
  if (GetVarBool("WMF", "AUTOVIEW", false)) {
    // A handler set in the command services takes precedence over Open_Document.
    if (const auto& open = Command_Services().Open_Document)
      open(output);
    else
      Open_Document(output);
  }
  return true;
}

void Register_Metafile_Commands() {
  Register_Command(sc2d2emf_command, [](TCommandContext&) { return metafile_run(true); });
  Register_Command(sc2d2wmf_command, [](TCommandContext&) { return metafile_run(false); });
}
