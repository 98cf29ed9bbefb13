#pragma once

#include "import_export/exchange/workbook_reader.h"
#include "import_export/import_layer/import_rows.h"

// How a workbook cell's kind reads as a raw cell of the import layer: the
// workbook rows reader and the datasheet's workbook import take cells alike.
TRawKind Workbook_Raw_Kind(TWorkbookCell::TKind kind);
