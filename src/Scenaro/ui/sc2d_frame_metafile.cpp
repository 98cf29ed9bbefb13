// The viewer's metafile pictures: the shown plot, saved to a temporary plot
// file, goes through the metafile export of the plot-file commands.
#include <QApplication>

#include <cmath>
#include <string>

#include "Scenaro/ui/sc2d_frame.h"
#include "commands/command_execution.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "plot2d/gprime.h"
#include "plot2d/render/plot_file_rendering.h"
#include "plot2d_exchange/commands/metafile_commands.h"

namespace {

// Puts the section's plot file back as it was and removes the temporary
// copy however the export ends.
struct TMetafileInputGuard {
  TSC2DFrame& frame;
  std::string section;
  std::string remembered;
  std::string temporary;
  bool waiting = false;
  ~TMetafileInputGuard() {
    if (waiting) QApplication::restoreOverrideCursor();
    SetVarString(section, "INPUT_FILE", remembered);
    if (!temporary.empty()) Remove_File(temporary);
    frame.plot_file();
  }
};

}  // namespace

std::string TSC2DFrame::Export_Metafile(bool enhanced, bool ask_options) {
  if (OrvList->VisibleCount() == 0) {
    QApplication::beep();
    Zardoz_Error("There are no graphics to export.");
    return std::string();
  }
  const std::string section = enhanced ? "SC2D_EMF" : "SC2D_WMF";
  if (!enhanced) {
    // A Windows metafile keeps the viewer's proportions: its exaggeration,
    // else the best fit or the stretched view it shows.
    SetVarFloat("WMF", "VERT_EXAG", vertical_exaggeration);
    SetVarInt("WMF", "SCALING", std::fabs(vertical_exaggeration - 1) > 1E-7 ? 2 : (BestFit ? 0 : 1));
  }
  TMetafileInputGuard guard{*this, section, GetVarString(section, "INPUT_FILE", ""), {}, false};
  try {
    guard.temporary = Make_Temp_File_Name(enhanced ? "~EMF" : "~WMF");
    if (!OrvList->SaveToFile(guard.temporary)) throw EOvError("Unable to save the plot to " + guard.temporary + ".");
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return std::string();
  }
  SetVarString(section, "INPUT_FILE", guard.temporary);
  if (ask_options && !ExecuteCommand(enhanced ? sc2d_emf_command : sc2d_wmf_command, nullptr, true))
    return std::string();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  guard.waiting = true;
  if (!Export_Plot_File_To_Metafile(enhanced)) return std::string();
  return Metafile_Output_Name(GetVarFileName(section, "OUTPUT_FILE", ""), enhanced);
}
