#pragma once

#include "import_export/external_db/table_import.h"

// The layer's options of a table import run from a wizard (AGS files,
// outside databases): the script's options (Table_Import_Options) with the
// window's two questions in place of the settings, preset alike. A borehole
// the project has is asked about as the Location page always asked, the
// other groups by the "Existing Data" question, and rows that cannot be
// read by a Yes/No question whose default (No) imports nothing.
TImportOptions Window_Table_Import_Options(TExistingData existing, bool skip_bad_rows);
