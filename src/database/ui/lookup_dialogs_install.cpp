/*
 * Sets the Pick_From_List_File_Dialog hook of Option_Node_Dialogs to a forwarder to the real
 * dialog; code using that hook needs this call first.
 */
#include "database/ui/lookup_dialogs_install.h"

#include "commands/option_node_dialogs.h"
#include "database/ui/pick_list_dialog.h"

void Install_Lookup_Table_Dialogs() {
  TOptionNodeDialogs& dialogs = Option_Node_Dialogs();
  dialogs.Pick_From_List_File_Dialog = [](const std::string& list_file, const std::string& caption,
                                          std::string& value) {
    return Pick_From_List_File_Dialog(list_file, caption, value);
  };
}
