#pragma once

#include "core/command_type.h"
#include "import_export/loader/block_export.h"

// The block exports of the borehole database, text (bm_2_txt) and workbook
// (bm_2_xls): in the window the "Export Options" dialog first, then the
// options read from BM_EXCHANGE and the export on a fresh loader module
// while the project's own connection is closed.

// The export options as BM_EXCHANGE holds them, for the text or the
// workbook export.
TBlockExportOptions Read_Block_Export_Options(bool excel);

// Runs command 45 or 46 as the menu, a script or automation asks for it;
// false when it was cancelled or wrote nothing because of an error.
bool Run_Block_Export(TOvCommandType command);

// The "Export Options" dialog of the window: shown modally for the command;
// true when the user confirmed (the dialog has then stored its settings).
using TExportOptionsDialog = bool (*)(TOvCommandType command);
void Set_Export_Options_Dialog(TExportOptionsDialog dialog);

// Cases 45 and 46 of the command switch, and the text export the project
// archive runs.
void Register_Block_Export_Commands();
