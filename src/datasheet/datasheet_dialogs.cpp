#include "datasheet/datasheet_dialogs.h"

#include "core/service_slots.h"

namespace {
IDatasheetDialogs* installed_dialogs = nullptr;
[[maybe_unused]] const bool datasheet_dialogs_slot =
    Register_Window_Slot("Datasheet_Dialogs", [] { return installed_dialogs != nullptr; });
}

void Set_Datasheet_Dialogs(IDatasheetDialogs* dialogs) { installed_dialogs = dialogs; }
IDatasheetDialogs* Datasheet_Dialogs() { return installed_dialogs; }
