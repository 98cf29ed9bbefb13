#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "import_export/import_layer/import_run.h"

struct TFormatSettings;
class Tdm;
class TdmDict;

// Downhole measurements from two kinds of text file into one borehole of the
// project database: COLOG log files (a depth and one reading per track on
// each line) into the point data, and Fugro cone-penetration (CPT) files
// into the lithology (one interval per run of equal soil descriptions) or
// into up to four point-data tracks.
//
// Every import goes through the import layer (import_layer/import_run.h):
// the file is read whole by its format's reader, every value is read as a
// number of the field it fills (a value that is none makes its line a bad
// row, named with file, line and column), and the rows are written in one
// transaction. A file that cannot be read whole (missing, a folder, empty,
// a line with too few or too many values, cut short), a bad row (unless
// the options skip bad rows), a database error or a cancel leaves the
// borehole as it was; what came of the file is told through the import's
// report. Rows the borehole holds already are skipped, added to or
// replaced as the options' Existing_Data (or the window's answer) says.

// Reader of a Fugro CPT data file: lines 1 to 3 hold "label: value" pairs
// (date, job number, CPT number), lines 4 to start_row are skipped, and every
// further line holds depth, cone tip resistance, sleeve friction, friction
// ratio and pore pressure ("." decimals, blank or tab separated) followed by
// the soil description.
class TFugro {
 public:
  explicit TFugro(const std::string& file_name);

  // A new name closes the file and clears what was read.
  void Set_Filename(const std::string& file_name);
  const std::string& Filename() const { return fFilename; }

  // Reads the file whole (raises EImportFault when it cannot, as the
  // import does) and its three header lines; the next data line is the one
  // after start_row.
  void OpenFile();
  // Reads the next data line (opening the file first when needed): false at
  // the end of the file and for a line without a soil description. A line
  // whose five numbers cannot be read raises EImportFault naming the line
  // and column.
  bool NextBlock();
  bool Eof() const { return fEOF; }
  // The file's line number of the data line read last (1 = first line).
  std::size_t Line_Number() const { return fLineNumber; }

  double Date = 0;  // 0 when line 1 holds no readable date
  int start_row = 8;
  std::string JobNumber, CptNumber;
  double depth = 0, tip = 0, sleeve = 0, f_ratio = 0, piezo = 0;
  std::string soil;

 private:
  std::string fFilename;
  bool fFileIsOpen = false;
  bool fEOF = false;
  TRawFile fRaw;
  std::size_t fNext = 0;
  std::size_t fLineNumber = 0;
};

// What every one of the three imports is told beyond its own options: the
// layer's options (bad rows, rows the borehole holds already; the file's
// decimal separator is the user's), and where the outcome is told.
struct TLogImportRun {
  TImportOptions Import;
  // The report of the outcome; none: one of the import's own, which names
  // the file.
  TImportReport* Report = nullptr;
};

struct TCologImportOptions : TLogImportRun {
  std::string Input_File;
  int Header_Lines = 0;
  // Stored for readings below -9999, the logging programs' "no reading".
  double Missing_Value = -999;
};

struct TFugroLithologyOptions : TLogImportRun {
  std::string File_Name;
  int Starting_Row = 8;  // 0 means 8
};

// The four readings a CPT file gives after the depth, in this order.
enum TFugroReading { frTip, frSleeve, frFrictionRatio, frPiezo };

struct TFugroPointOptions : TLogImportRun {
  std::string File_Name;
  int Starting_Row = 8;  // 0 means 8
  std::array<bool, 4> Include{};
  std::array<int, 4> Track{};  // point-type identifiers
};

struct TLogImportResult {
  // The file's rows are in the project; otherwise nothing changed, and
  // Reason says why (the report has told it).
  bool Imported = false;
  bool Cancelled = false;
  std::string Reason;
  std::size_t Rows = 0;           // rows inserted
  std::vector<int> Tracks;        // point types written (point-data imports)
  std::vector<std::string> Notes; // lines skipped, tracks dropped
};

// The point types a COLOG file's value columns go to, in column order: the
// visible columns of the dictionary's "Point" tab sheet (without Depth, X, Y
// and Z) that name a point type, by the type's name or by the column name the
// P-Data page gives it. A tab sheet that lists no point type yet (the
// Borehole Manager never laid out the page, as in a project only scripts
// have used) gives the visible point types in the page's own order.
std::vector<int> Colog_Track_List(Tdm& project, TdmDict* dictionary);

// The three imports into the borehole BhId. They leave the coordinates of
// the written rows computed; a failure has been reported when they return.
TLogImportResult Import_Colog_Point_Data(Tdm& project, TdmDict* dictionary, int BhId, const TCologImportOptions& o);
TLogImportResult Import_Fugro_Lithology(Tdm& project, int BhId, const TFugroLithologyOptions& o);
TLogImportResult Import_Fugro_Point_Data(Tdm& project, int BhId, const TFugroPointOptions& o);
