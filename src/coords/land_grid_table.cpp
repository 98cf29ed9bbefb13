#include "coords/land_grid_table.h"

#include "core/ov_error.h"

namespace {
ILandGridTable* Installed_Table = nullptr;
}

void Set_Land_Grid_Table(ILandGridTable* table) { Installed_Table = table; }

ILandGridTable& Land_Grid_Table() {
  if (Installed_Table == nullptr)
    throw EOvError("The LandGrid table of the system database is not available yet.");
  return *Installed_Table;
}
