/*
 * Keeps one pointer to the importers, set and handed out below; the registered service slot counts
 * as filled while it is not null.
 */
#include "import_export/las/las_import_service.h"

#include "core/service_slots.h"

namespace {
ILasImportService* installed = nullptr;
[[maybe_unused]] const bool las_import_service_slot =
    Register_Service_Slot({"Las_Import_Service", false, [] { return installed != nullptr; }, ""});
}

void Set_Las_Import_Service(ILasImportService* service) { installed = service; }
ILasImportService* Las_Import_Service() { return installed; }
