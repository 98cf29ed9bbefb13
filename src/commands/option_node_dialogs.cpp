#include "commands/option_node_dialogs.h"

#include "commands/command_services.h"
#include "core/zardoz.h"

TOptionNodeDialogs& Option_Node_Dialogs() {
  static TOptionNodeDialogs dialogs;
  return dialogs;
}

void Report_Dialog_Not_Available(const std::string& what) { Zardoz_Error(Not_Available_Text(what)); }
