#include "options/ui/option_frames_install.h"

#include "commands/special_menu_node.h"
#include "core/service_slots.h"
#include "options/ui/grid_algor.h"

namespace {

const bool gridding_options_slot = Register_Window_Slot(
    "Gridding_Options_Dialog", [] { return Special_Options_Form_Registered("GRIDDING_OPTIONS"); });

}  // namespace

void Install_Option_Frames() {
  (void)gridding_options_slot;
  Install_Gridding_Options_Dialog();
}
