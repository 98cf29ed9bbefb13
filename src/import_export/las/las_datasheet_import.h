#pragma once

#include <memory>
#include <string>
#include <vector>

#include "import_export/las/las_reader.h"

class TSuperGrid;

// Every curve of one LAS file into the datasheet: one column per curve
// (titled by its mnemonic, typed as a Z value with the unit its first
// letter names) and one row per depth step.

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

  // Extracts the rows of every curve (the sheet is not touched); their
  // count. A file whose data cannot be read whole leaves as EImportFault.
  int ExtractData();
  // Clears the sheet, defines a column per curve and writes the extracted
  // rows below the title and unit rows.
  bool DataToGrid();

  TLASReader LASReader;
  int DCount = 0;
  int ColCnt = 0;
  std::vector<double> Data;
  std::string LASName;

 private:
  TSuperGrid& SuperGrid;
};

// Reads the whole file, then clears the sheet and fills it. A file that
// cannot be read whole (missing, a folder, empty, a fatal header error, a
// data row that cannot be read, more curves than a datasheet holds, or
// "No data extracted from [name]." when no row is left) is refused as
// EImportFault, and the sheet stays as it was. What the reader warns of
// (a header's STRT, STOP or STEP the rows do not follow) is shown.
bool Las_To_Grid(TSuperGrid& sheet, const TLasToGridOptions& options);
