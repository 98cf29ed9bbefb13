#include "core/script_data_services.h"

namespace {

IScriptDataServices* registered_services = nullptr;

}  // namespace

void Set_Script_Data_Services(IScriptDataServices* services) { registered_services = services; }

IScriptDataServices* Script_Data_Services() { return registered_services; }
