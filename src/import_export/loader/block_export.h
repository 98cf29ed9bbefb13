#pragma once

#include <string>
#include <vector>

// What a block export writes: the choices of the "Export Options" dialog as
// typed values. The command layer reads them from the BM_EXCHANGE variables
// (the project archive sets them itself) and hands them to the drivers of
// the loader module (TdmLoad::ASCIIExport, TdmLoad::XLSExport).
struct TBlockExportOptions {
  // The output file: REPORT_NAME for text, XLS_FILE_NAME for a workbook.
  std::string Path;
  // 1 the Borehole Manager's current borehole (the enabled ones when there
  // is none), 2 the enabled boreholes, 3 all; anything else exports nothing.
  int ExportAllLogs = 0;
  bool IncludeXYZ = false;
  bool IncludeColumnTitles = true;
  // Open the written file for the user.
  bool EditFile = false;
  // A script run: no questions, no viewer.
  bool Batch = false;

  bool Dimensions = false, Units = false;
  bool AquiferTypes = false, BitmapTypes = false, LithTypes = false, StratTypes = false, WellConstTypes = false;
  bool IntervalTypes = false, ITextTypes = false, TmIntervalTypes = false, PointTypes = false, PTextTypes = false;
  bool Locations = false, Orientations = false, Lithology = false, Stratigraphy = false, WellConstruction = false;
  bool Interval = false, IText = false, TmInterval = false, Point = false, PText = false;
  bool Fractures = false, Colors = false, Vectors = false, Aquifers = false, Symbols = false, Patterns = false;
  bool Bitmaps = false, Comments = false, MiscTables = false;
};

// How a setting of the export is stored in BM_EXCHANGE.
enum class TExchangeStorage { Boolean, Integer, File };

// One setting of the export as the dialog shows it and the command layer
// reads it: the BM_EXCHANGE variable, the control's caption and hint,
// whether "Select All" (a table) and "Select All Types" (a type table)
// touch it, and the option it fills.
struct TExchangeItemDef {
  const char* Flag;
  const char* Caption;
  const char* Hint;
  bool IsTbl;
  bool IsTypes;
  TExchangeStorage StoreAs;
  bool TBlockExportOptions::*Member;  // Boolean items only
};

// The settings in their order, which is also the order of the script lines:
// the 34 Boolean items, EXPORT_ALL_LOGS, then the file item (whose variable
// depends on the export: Block_Export_File_Variable).
const std::vector<TExchangeItemDef>& Block_Export_Items();
// REPORT_NAME for the text export, XLS_FILE_NAME for the workbook.
const char* Block_Export_File_Variable(bool excel);
