#include "plot2d/plot_edit_dialogs.h"

#include "core/message_boxes.h"
#include "core/service_slots.h"

namespace {

IPlotEditDialogs* installed = nullptr;
[[maybe_unused]] const bool plot_edit_dialogs_slot =
    Register_Window_Slot("Plot_Edit_Dialogs", [] { return installed != nullptr; });

}  // namespace

void Set_Plot_Edit_Dialogs(IPlotEditDialogs* dialogs) { installed = dialogs; }

IPlotEditDialogs* Plot_Edit_Dialogs(const std::string& dialog) {
  if (!installed) ShowMessage("The " + dialog + " is not available yet.");
  return installed;
}
