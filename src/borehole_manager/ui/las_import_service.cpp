/*
 * Keeps one process-wide service pointer, null until set, for callers to fetch.
 */
#include "borehole_manager/ui/las_import_service.h"

namespace {
ILasImportService* installed = nullptr;
}

void Set_Las_Import_Service(ILasImportService* service) { installed = service; }
ILasImportService* Las_Import_Service() { return installed; }
