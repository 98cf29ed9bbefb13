#include "database_tools/ui/lookup_dialogs_install.h"

#include <exception>

#include "commands/option_node_dialogs.h"
#include "core/message_boxes.h"
#include "database_tools/ui/borehole_selector.h"
#include "database_tools/ui/data_edit_form.h"
#include "database_tools/ui/pick_list_dialog.h"

void Install_Lookup_Table_Dialogs() {
  TOptionNodeDialogs& dialogs = Option_Node_Dialogs();
  dialogs.Pick_From_List_File_Dialog = [](const std::string& list_file, const std::string& caption,
                                          std::string& value) {
    return Pick_From_List_File_Dialog(list_file, caption, value);
  };
  dialogs.Edit_Misc_Table_Dialog = [](std::string& table_name, TMTableType kind, bool) {
    // A node's value may name no table at all; the editor's own error is
    // the answer, not the end of the option form.
    try {
      return Edit_Misc_Table_Dialog(table_name, kind);
    } catch (const std::exception& error) {
      ShowError("Error", error.what());
      return false;
    }
  };
  dialogs.Choose_Borehole = [](const std::string& current, const std::string& shown) {
    std::string chosen;
    Choose_Borehole_Dialog(current, shown, chosen);
    return chosen;
  };
}
