#pragma once

#include <string>

#include "import_export/import_layer/import_rows.h"
#include "import_export/las/las_reader.h"

class TSuperGrid;

// Every curve of one LAS file into the datasheet: one column per curve
// (titled by its mnemonic; a number curve typed as a Z value with the unit
// its first letter names, a LAS 3.0 text curve as text) and one row per
// depth step, through the import layer's datasheet target: every value is
// checked by its curve's kind first, a file that cannot be read whole is
// refused once (on screen, on a script's stderr and in ImportError.log),
// and the sheet is replaced only by a file read whole.

struct TLasToGridOptions {
  std::string InputFile;
  bool ConvertNulls = false;  // replace the file's null value ...
  double NullValue = 0;       // ... by this
  bool FilterDepth = false;   // keep only depths in [MinDepth, MaxDepth], as written in the file
  double MinDepth = 0;
  double MaxDepth = 0;
};

class TImportLAS {
 public:
  // Parses the file's header at once; a fatal header error leaves as
  // ELASException.
  TImportLAS(const std::string& LASfn, TSuperGrid& ASuperGrid);

  // The data rows as the sheet takes them: the depth filter applied, every
  // number of a number curve written in the general format with the user's
  // decimal separator (the file's null value replaced when asked); a cell
  // that is no number stays as the file has it, for the layer to refuse
  // with its place. DCount is the rows kept. A file that cannot be read
  // whole, with more curves than a datasheet holds, or with no row left,
  // is refused (EImportFault).
  TRawFile Read_Rows(const TLasToGridOptions& options);

  TLASReader LASReader;
  int DCount = 0;
  int ColCnt = 0;
  std::string LASName;

 private:
  TSuperGrid& SuperGrid;
};

// Reads the whole file, then fills a fresh sheet that takes the place of
// `sheet`: true when the file was imported. A file that cannot be read
// whole (missing, a folder, empty, not a LAS file, a fatal header error, a
// data row that cannot be read, a value that is no number in a number
// curve, a row without depth, more curves than a datasheet holds, or "No
// data extracted from [name]." when no row is left) is refused with its
// reason, reported by the import layer, and the sheet stays as it was. What
// the reader warns of (a header's STRT, STOP or STEP the rows do not
// follow) is shown.
bool Las_To_Grid(TSuperGrid& sheet, const TLasToGridOptions& options);
