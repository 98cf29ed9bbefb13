/*
 * Holds a pointer to the single installed LandGrid table, which it never deletes; Land_Grid_Table
 * hands that table out and raises while none is installed.
 */
#include "coords/land_grid_table.h"

#include "platform/errors/ov_error.h"
#include "core/service_slots.h"

namespace {
ILandGridTable* Installed_Table = nullptr;
[[maybe_unused]] const bool land_grid_table_slot = Register_Service_Slot(
    {"Land_Grid_Table", true, [] { return Installed_Table != nullptr; }, ""});
}

void Set_Land_Grid_Table(ILandGridTable* table) { Installed_Table = table; }

ILandGridTable& Land_Grid_Table() {
  if (Installed_Table == nullptr)
    throw EOvError("The LandGrid table needs the system database, which is not open.");
  return *Installed_Table;
}
