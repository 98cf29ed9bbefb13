#pragma once

#include <string>
#include <vector>

#include "import_export/import_layer/import_run.h"

class TDbConnection;
class TLASReader;

// The curves of every LAS file of one folder into the point data of the
// matching boreholes, optionally with two curves as the downhole survey. A
// file is linked to its borehole by the well name, the API number or the
// UWI; missing boreholes and point types can be added. Each file goes
// through the import layer (import_run.h): read whole, every value of the
// chosen curves checked as a number, then written in one transaction with
// the borehole and the point types it adds, or not at all; the gauge moves
// and a cancel is heeded for every row and every file. The boreholes
// written are flagged for the computation of sample positions, which the
// caller runs afterwards.

// One entry of the list of curves to import, with the units and the
// description of the curve where a scan found it.
struct TLasCurveEntry {
  std::string Name;
  bool HasDescription = false;
  std::string Units;
  std::string Description;
};

struct TLasBulkOptions {
  std::string Folder;
  int NameMap = 0;  // link on 0 the well name, 1 the API number, 2 the UWI
  bool AddWells = false;
  bool AddCurves = false;
  bool ImportOrientation = false;
  std::string Bearing = "BEARING";
  std::string Inclination = "INCLINATION";
  int CurrInclin = 0;  // the project's inclination convention
  int NewInclin = 0;   // the files' convention
  // A file's rows that cannot be read are left out and the rest imported;
  // otherwise such a row refuses its file.
  bool Skip_Bad_Rows = false;
  // What becomes of a borehole's points of a curve (and of its survey) that
  // the project holds already: replaced by the file's, as the window has
  // always done, kept, or added to.
  TExistingData Existing_Data = TExistingData::Replace;
};

// What a scan found in one file, and the borehole it links to.
struct TLasScanRow {
  std::string FileName, WellName, Api, Uwi, Curves;
  std::string BoreholeName, BoreholeApi, BoreholeUwi;
  int BoreholeId = -1;
};

struct TLasBulkResult {
  int Files = 0;        // files read
  int Imported = 0;     // files whose curves were written
  long long Points = 0;
  long long Stations = 0;
  std::vector<std::string> Problems;  // one line per file left out, and a cancel
};

// The link field of a link choice: "Name", "API" or "UWI".
std::string Las_Link_Field(int NameMap);
// The *.las files of a folder (any case of the extension), by name.
std::vector<std::string> Las_Files_In_Folder(const std::string& folder);
// The API number (the last API item, or the last APIN item that has a
// value) and the UWI (the last UWI item) of a read header.
std::string Las_Api_Number(const TLASReader& las);
std::string Las_Uwi(const TLASReader& las);

// Reads the header of every file of the folder; with ListCurves each curve
// mnemonic not yet in Curves (ignoring case) is added with its units and
// description, and Curves ends sorted. A fatal header error ends the scan
// with its exception.
std::vector<TLasScanRow> Scan_Las_Files(TDbConnection& connection, const std::string& folder, int NameMap,
                                        bool ListCurves, std::vector<TLasCurveEntry>& Curves);

// Imports the listed curves of every file of the folder. Files without a
// borehole or without a requested curve, files refused (a header or data
// that cannot be read, a value that is no number; each also told through
// the import layer's report and ImportError.log) and a cancel, which undoes
// the file being written, are listed in the result's problems.
TLasBulkResult Import_Las_Files(TDbConnection& connection, const TLasBulkOptions& options,
                                const std::vector<TLasCurveEntry>& Curves);
