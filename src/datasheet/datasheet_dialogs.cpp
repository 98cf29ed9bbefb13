#include "datasheet/datasheet_dialogs.h"

namespace {
IDatasheetDialogs* installed_dialogs = nullptr;
}

void Set_Datasheet_Dialogs(IDatasheetDialogs* dialogs) { installed_dialogs = dialogs; }
IDatasheetDialogs* Datasheet_Dialogs() { return installed_dialogs; }
