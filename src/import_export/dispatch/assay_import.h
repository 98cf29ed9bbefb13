#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/value_lists.h"
#include "import_export/exchange/blocks/track_writers.h"
#include "import_export/exchange/import_readers.h"
#include "import_export/import_layer/import_run.h"

// The assay import: a table of samples in which each data type has a column
// of its own (a borehole column, one or two depth columns, for time data a
// date column, then one column per type or stratigraphic unit), from a text
// file or a workbook, written into one project table by the wide writers.
// The column map names the input column of every fixed entry and type; in
// scripts it comes from the names of BM_EXCHANGE ASSAY_FIELDS_MAP, one per
// input column: Name or Bore, Depth or Depth1, Depth2, Date, a type's name
// (a name the type table lacks becomes a new type; for stratigraphy
// "Top:" or "Base:" and a unit's name, a unit named alone being its top),
// or blank to pass over.

enum TAssayImportType { aitPoint, aitInterval, aitTime, aitIText, aitPText, aitStratTops };

// What a run takes from the command's variables.
struct TAssayImportSettings {
  bool calcStratBases = false;      // BM_EXCHANGE CALC_STRAT_BASES
  bool StratAreElevations = false;  // BM_EXCHANGE STRAT_ARE_ELEVATIONS
  bool hasColumnTitles = false;     // EXPORT_TXT INCLUDE_COLUMN_TITLES
  bool useDepthMultiplier = false;  // BM_EXCHANGE MULTIPLY_DEPTHS
  char ReaderDelim = ',';           // EXPORT_TXT DELIMITER (a character code)
  double DepthMultiplier = 1.0;     // BM_EXCHANGE DEPTH_MULTIPLIER
  std::string Borehole;             // GENERAL BOREHOLE_NAME: the borehole of a file without one
  std::string FileName;             // BM_EXCHANGE XLS_FILE_NAME, or EXPORT_TXT REPORT_NAME
  std::string WorksheetName;        // BM_EXCHANGE WRK_FILE_NAME; empty: the first sheet
  double DefaultDate = 0;           // BM_EXCHANGE DEFAULT_TDATA_DATE
  std::string AssayFieldsMap;       // BM_EXCHANGE ASSAY_FIELDS_MAP
  TNegativeRule Negative;           // GENERAL NEGATIVE_BEHAVIOR and NEGATIVE_REPLACEMENT
  bool Append = false;              // BM_EXCHANGE APPEND_TO_EXISTING: keep the boreholes' rows of the types
  // What a borehole's rows of a type the project has become (BM_EXCHANGE
  // EXISTING_DATA); Append adds to them whatever it says.
  TExistingData ExistingData = TExistingData::Skip;
  bool SkipBadRows = false;         // BM_EXCHANGE SKIP_BAD_ROWS
  // The window's questions in their place (none in a script).
  std::function<bool(std::size_t count, const std::vector<std::string>& first)> AskSkipBadRows;
  std::function<TExistingData(const TExistingGroup& group, bool& for_all)> AskExistingData;
};

// The project table of an import type.
std::string Assay_Target_Table(TAssayImportType type);

// One run through the import layer (import_layer/import_run.h): the table
// read and every mapped cell checked, then written in one transaction, or
// nothing of it with the reason on screen (a script: on stderr) and in
// ImportError.log. Needs the project module and the loader module. A type
// the map names that the project lacks is added inside that transaction.
class TBatchAssayImport {
 public:
  TBatchAssayImport(TAssayImportType WriterType, TImportReaderType ReaderType, TAssayImportSettings settings,
                    bool on_screen = false);
  ~TBatchAssayImport();
  TBatchAssayImport(const TBatchAssayImport&) = delete;
  TBatchAssayImport& operator=(const TBatchAssayImport&) = delete;

  // False, after the reason was reported, when nothing was imported.
  bool ImportAssay();

  int mapIndxOffset = -1;
  TIdValueList TypeNames;
  std::vector<int> map;

 private:
  TAssayImportType fWriterType;
  TImportReaderType fReaderType;
  TAssayImportSettings fSettings;

  bool LoadTypes();
  // The column map from the names of ASSAY_FIELDS_MAP; a type name the
  // project lacks joins the list without an id, which it gets when the
  // data are written. False with the reason when the map lacks a column
  // the table needs.
  bool BuildMap(std::string& reason);
};

// The project's boreholes and types a run touched get their XYZ values
// afterwards; the stratigraphy's gaps are filled when asked. `on_screen`:
// the run of the window's form, whose problems are shown as they come; when
// the user hid them, the count is told at the end with the offer to show
// the log.
bool Import_Assay(TAssayImportType type, TImportReaderType reader, const TAssayImportSettings& settings,
                  bool on_screen = false);

// The form "Assay Import" of the window: it shows the settings (the last
// run's, from the variables), lets the user assign the file's columns and
// gives true on OK with the settings as chosen. Without it (scripts) the
// settings of the variables run as they are.
using TAssayImportForm = bool (*)(TAssayImportType type, TImportReaderType reader, TAssayImportSettings& settings);
void Set_Assay_Import_Form(TAssayImportForm form);
TAssayImportForm Assay_Import_Form();
