#include "database/commands/database_commands.h"

#include "commands/command_run.h"
#include "core/program_variables.h"
#include "database/collar_conversions.h"
#include "database/global_obj.h"

namespace {

// The bulk conversions cannot be undone, so a backup is offered first; Cancel
// stops the command.
bool Offer_Backup() {
  if (!GlobalObj) return true;
  return GlobalObj->BackupDatabase(true) != 2;
}

template <void (*Operation)(std::int32_t, bool, bool)>
TCommandResult Run_Collar_Conversion(TCommandContext&) {
  if (!Offer_Backup()) return TCommandResult::Failed();
  const bool not_null = GetVarBool("BM_COORDS", "NOTNULL", false);
  const bool do_all = GetVarBool("BM_COORDS", "DOALL", false);
  const std::int32_t system = GetVarInt("BM_COORDS", "BM_COORD_SYS", 0);
  Operation(system, do_all, not_null);
  return {};
}

}  // namespace

void Register_Database_Commands() {
  Register_Command(bore_bulk_coord_en_to_command, &Run_Collar_Conversion<&Convert_Collars_To_Coord_Fields>);
  Register_Command(bore_bulk_coord_to_en_command, &Run_Collar_Conversion<&Convert_Coord_Fields_To_Collars>);
}
