#pragma once

// The refusal of a file that cannot be read whole, and the check of a file
// before it is read, are the import layer's: one exception (EImportFault)
// and one check (Check_Import_File) for every import. Readers that include
// this header keep compiling while they move onto the layer; new code
// includes the layer's headers.
#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/import_refusal.h"

using EFileRefused = EImportFault;
