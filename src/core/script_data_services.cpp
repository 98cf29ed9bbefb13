/*
 * Keeps one unowned pointer to the script data services and registers a batch slot that counts as
 * filled while it is set.
 */
#include "core/script_data_services.h"

#include "core/service_slots.h"

namespace {

IScriptDataServices* registered_services = nullptr;
[[maybe_unused]] const bool script_data_slot =
    Register_Batch_Slot("Script_Data_Services", [] { return registered_services != nullptr; });

}  // namespace

void Set_Script_Data_Services(IScriptDataServices* services) { registered_services = services; }

IScriptDataServices* Script_Data_Services() { return registered_services; }
