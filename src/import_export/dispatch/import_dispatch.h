#pragma once

#include <string>

#include "core/command_type.h"
#include "import_export/dispatch/block_import_settings.h"
#include "import_export/exchange/import_readers.h"

// The entry of the borehole-database imports on a fresh loader module
// (dmLoad): the command number chooses the import. The command layer has
// made the loader module and read the import's settings; after a confirmed
// run the choices to keep are back in `settings` for it to store.

// True when the import ran to its end; then the "Undefined" types that no
// row uses are removed. Commands that are not block imports give false and
// change nothing.
bool ImportSTF(TOvCommandType FileFormat, TBlockImportSettings& settings);

// A text block file or a workbook through the import layer
// (import_layer/import_run.h): every block read and checked, then the whole
// file written in one transaction, or nothing of it, with the reason on
// screen (a script: on stderr) and in ImportError.log. A penetrometer file
// probe by probe. False when the wizard was cancelled or nothing was
// imported.
bool ImportBlocks(TImportReaderType aReaderType, TBlockImportSettings& settings);
