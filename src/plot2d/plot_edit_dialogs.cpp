#include "plot2d/plot_edit_dialogs.h"

#include "core/run_messages.h"
#include "core/service_slots.h"

namespace {

IPlotEditDialogs* installed = nullptr;
[[maybe_unused]] const bool plot_edit_dialogs_slot =
    Register_Window_Slot("Plot_Edit_Dialogs", [] { return installed != nullptr; });

}  // namespace

void Set_Plot_Edit_Dialogs(IPlotEditDialogs* dialogs) { installed = dialogs; }

IPlotEditDialogs* Plot_Edit_Dialogs(const std::string& dialog) {
  if (!installed) Report_Run_Information("The " + dialog + " is not available yet.");
  return installed;
}
