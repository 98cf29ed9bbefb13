#pragma once

#include <functional>
#include <string>
#include <vector>

#include "import_export/exchange/blocks/track_writers.h"
#include "import_export/import_layer/import_run.h"

// The choices of a block import as the command layer reads them from the
// settings (section BM_EXCHANGE, the penetrometer file of SC9000_IMPORT, the
// name delimiter of IHS_2_BM and the negative-value rule of GENERAL) and as
// it stores them back after a confirmed run.
struct TBlockImportSettings {
  // What to do with a borehole that exists: 0 skip, 1 new record, 2 replace,
  // 3 update; anything else stops the import before the wizard.
  int ReplaceMode = 0;
  // Between the parts of a borehole name built from several fields.
  char Delimiter = ' ';
  bool IncludeColumnTitles = true;
  bool MultiplyDepths = false;
  double DepthMultiplier = 1.0;
  // The input file of the reader kind that runs (REPORT_NAME for text,
  // XLS_FILE_NAME for workbooks, SC9000_IMPORT INPUT_FILE for penetrometer
  // files).
  std::string FileName;
  // A script's map of Location fields by input column: field names,
  // comma-separated, an empty entry leaving its column out.
  std::string LocFieldsMap;
  // The Synonym lookup table that renames expected blocks in a script run.
  std::string SynonymTable;
  // The names of the include flags that are switched off: the blocks they
  // name are left out of the import.
  std::vector<std::string> ExcludedBlocks;
  TNegativeRule NegativeRule;
  // A file with rows that cannot be read imports the others and reports
  // them (BM_EXCHANGE SKIP_BAD_ROWS); otherwise it imports nothing.
  bool SkipBadRows = false;
  // What the import does with a borehole's rows the project has of a block
  // it brings (BM_EXCHANGE EXISTING_DATA: 0 skip, 1 add, 2 replace).
  TExistingData ExistingData = TExistingData::Skip;
  // The window's questions in their place (none in a script).
  std::function<bool(std::size_t count, const std::vector<std::string>& first)> AskSkipBadRows;
  std::function<TExistingData(const TExistingGroup& group, bool& for_all)> AskExistingData;
  // Set when the run was confirmed (OK in the wizard, or a script): the
  // command layer then stores the choices above back into the settings.
  bool Confirmed = false;
};
