#include "core/script_data_services.h"

#include "core/service_slots.h"

namespace {

IScriptDataServices* registered_services = nullptr;
[[maybe_unused]] const bool script_data_slot =
    Register_Service_Slot({"Script_Data_Services", true, [] { return registered_services != nullptr; },
                           "the project's tables for script lines (track names, XY, pair and profile tables)"});

}  // namespace

void Set_Script_Data_Services(IScriptDataServices* services) { registered_services = services; }

IScriptDataServices* Script_Data_Services() { return registered_services; }
