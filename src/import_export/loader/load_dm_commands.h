#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/db/db_command.h"
#include "database/project_writers/project_table_writer.h"
#include "import_export/loader/load_dm.h"

// The statements of the loader module. Each is translated and prepared the
// first time it runs and then only bound and run again, so that an import
// of many rows pays for one statement per table, not one per row. Defined
// here, not in one source file, because the module's constructor and its
// statements' users both need the whole type.
struct TdmLoad::TCommands {
  std::unique_ptr<TDbCommand> commands[ckCommandCount];
  std::map<std::string, std::unique_ptr<TProjectTableWriter>> writers;  // by table
};
