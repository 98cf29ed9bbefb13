#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "import_export/import_layer/import_run.h"

// What the borehole imports of the command layer share about rows the
// project holds already and rows that cannot be read: the setting
// BM_EXCHANGE EXISTING_DATA (0 skip, the default; 1 add the file's rows; 2
// replace the project's) and, in the window, the two questions in its place.

// False, after an error that names the setting, when EXISTING_DATA holds
// another number.
bool Existing_Data_Setting_Valid();

// The setting, and in the window (not in a script) the "Existing Data"
// question with the setting as its preset, and the question whether to
// leave out rows that cannot be read.
void Import_Questions(TExistingData& existing, std::function<TExistingData(const TExistingGroup&, bool&)>& ask_existing,
                      std::function<bool(std::size_t, const std::vector<std::string>&)>& ask_skip);

// The options of a table import (AGS files, outside databases) in a script:
// BM_EXCHANGE EXISTING_DATA (default 0, skip) and SKIP_BAD_ROWS.
TImportOptions Table_Import_Settings();
