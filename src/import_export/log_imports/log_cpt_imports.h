#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TFormatSettings;
class Tdm;
class TdmDict;

// Downhole measurements from two kinds of text file into one borehole of the
// project database: COLOG log files (a depth and one reading per track on
// each line) into the point data, and Fugro cone-penetration (CPT) files
// into the lithology (one interval per run of equal soil descriptions) or
// into up to four point-data tracks.
//
// Every import reads the whole file first and then replaces the borehole's
// rows in one transaction: a file that cannot be read (missing, a folder,
// empty), a value that is no number (a depth or a reading; EFileRefused,
// every problem with its line and column), a file without samples, a
// database error or a cancel leaves the borehole as it was.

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

  // Reads the file (raises EOsError when it cannot) and its three header
  // lines; the next data line is the one after start_row.
  void OpenFile();
  // Reads the next data line (opening the file first when needed): false at
  // the end of the file and for a line without a soil description. A line
  // whose five numbers cannot be read raises EOvError naming the line.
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
  std::vector<std::string> fLines;
  std::size_t fNext = 0;
  std::size_t fLineNumber = 0;
};

// The values of a COLOG sample line: runs of blanks count as one, leading
// blanks are ignored, and a value is a piece of text followed by a blank (a
// last piece without a blank after it is not read), read as a real in the
// given settings; text that is no number gives Colog_No_Value. At most
// Colog_Max_Values values are kept.
inline constexpr std::size_t Colog_Max_Values = 50;
inline constexpr double Colog_No_Value = -1.7e308;
// The column (from 1) of each value goes to `columns` when given.
std::vector<double> Parse_Colog_Line(std::string_view line, const TFormatSettings& settings,
                                     std::vector<std::size_t>* columns = nullptr);

struct TCologImportOptions {
  std::string Input_File;
  int Header_Lines = 0;
  // Stored for readings below -9999 and for readings a line does not have.
  double Missing_Value = -999;
};

struct TFugroLithologyOptions {
  std::string File_Name;
  int Starting_Row = 8;  // 0 means 8
};

// The four readings a CPT file gives after the depth, in this order.
enum TFugroReading { frTip, frSleeve, frFrictionRatio, frPiezo };

struct TFugroPointOptions {
  std::string File_Name;
  int Starting_Row = 8;  // 0 means 8
  std::array<bool, 4> Include{};
  std::array<int, 4> Track{};  // point-type identifiers
};

struct TLogImportResult {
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

// The three imports into the borehole BhId. They raise on failure (nothing
// written then), and leave the coordinates of the written rows computed.
TLogImportResult Import_Colog_Point_Data(Tdm& project, TdmDict* dictionary, int BhId, const TCologImportOptions& o);
TLogImportResult Import_Fugro_Lithology(Tdm& project, int BhId, const TFugroLithologyOptions& o);
TLogImportResult Import_Fugro_Point_Data(Tdm& project, int BhId, const TFugroPointOptions& o);
