#pragma once

#include "datasheet_tools/engine/datasheet_engine_services.h"

class TSuperGrid;

// Delimited text (csv_2_tv, txt_2_tv) into the datasheet, on the import
// layer: the whole file is read and every row checked before the sheet
// changes, a row with fewer or more fields than the table has columns (a
// record cut short or shifted) refuses the file, and with a units row each
// column is read by its unit's kind (a number where the unit is a length, a
// date in a DATE column). The file fills a fresh sheet.

// True when the file's rows are the sheet's; false, with the refusal on
// screen (or on a script's stderr) and in ImportError.log, and the sheet as
// it was, when the file cannot be read whole.
bool Import_Datasheet_Text(TSuperGrid& sheet, const TDatasheet_Text_Import& o);
