#pragma once

#include <cstdint>
#include <string>

#include "import_export/import_layer/import_run.h"

class TSuperGrid;

// The names of the instrument formats' rows in the import layer's table of
// formats (import_formats.h); each row's reader reads and checks the whole
// file as its import below describes and gives a row per record (NEIC's
// with the default field layout).
inline constexpr const char* Geonics_Em38_Format = "Geonics EM38";
inline constexpr const char* Gsm19_Format = "GSM-19 magnetometer";
inline constexpr const char* Modpath_Format = "MODPATH particle paths";
inline constexpr const char* Neic_Format = "NEIC earthquake catalogue";
inline constexpr const char* Seg_P1_Format = "SEG-P1 shot points";
// Adds the rows to the table, once; the imports below do it themselves.
void Add_Instrument_Import_Formats();

// Text files of instruments, models and catalogues read into datasheet
// rows: Geonics EM38 conductivity readings, GSM-19 magnetometer readings,
// MODPATH particle paths, NEIC earthquake catalogues and SEG-P1 shot points.
// Each reads its whole file before it writes a cell: a file that is
// missing, a folder or empty, one without a record, and one with a value
// that is no number where the format has a number (a reading, a
// coordinate, a depth) is refused, every problem with its line and column,
// and the sheet stays as it was.

// The EM38 and GSM-19 files are read on the import layer into a fresh
// sheet that takes the user's place only when the file read whole; the
// outcome is reported once (screen or script, and ImportError.log). A last
// line without a line end is refused as cut, a time that is no time of day
// as such, a fixed-width record whose numbers do not stand in the columns
// of the file's first record as shifted.
// MODPATH, NEIC and SEG-P1 compute columns of their own (colours, sizes,
// UTM positions, symbols, labels): those rows too fill a fresh sheet that
// takes the user's place only when the file read whole.

// Time (characters 19 to 27) and reading (29 to 39) of every line after the
// third into columns 2 and 3.
TImportOutcome Import_Geonics_EM38_File(const std::string& file_name, TSuperGrid& sheet);

struct TGsm19_Options {
  std::string INPUT_FILE;
  bool INCLUDE_IDS = true;
  std::int32_t ID_COLUMN = 2;
  bool INCLUDE_TIME = true;
  std::int32_t TIME_COLUMN = 3;
  bool INCLUDE_MAG1 = true;
  std::int32_t MAG1_COLUMN = 4;
  bool INCLUDE_MAG2 = true;
  std::int32_t MAG2_COLUMN = 5;
};
// Identifier lines (holding N, E, W or S) name the readings that follow;
// each reading line (time, first and second reading) is a row, its values
// in the columns the options choose. A reading line with fewer values than
// the first one is refused.
TImportOutcome Import_Gsm19_File(TSuperGrid& sheet, const TGsm19_Options& options);

struct TModpath_Options {
  std::string INPUT_FILE;
  double X_OFFSET = 0;
  double Y_OFFSET = 0;
  int XY_DECIMALS = 2;
  int TIME_DECIMALS = 2;
  double MAX_TIME = 1000;
  double SPHERE_SIZE = 1;
};
// Path, X, Y, Z, time, colour by time and size per line after the first;
// the fields of a line are separated by blanks, however many (the files
// align their columns).
TImportOutcome Import_Modpath_File(TSuperGrid& sheet, const TModpath_Options& options);

struct TNeic_Options {
  std::string INPUT_FILE;
  int LAT_START = 30, LAT_LENGTH = 7, LON_START = 37, LON_LENGTH = 8, DEPTH_START = 45, DEPTH_LENGTH = 4;
  int MB_START = 54, MB_LENGTH = 4, MS_START = 58, MS_LENGTH = 4, MAG1_START = 49, MAG1_LENGTH = 5;
  int MAG2_START = 62, MAG2_LENGTH = 4;
  int SYMBOL = 14;  // the symbol number
  int MAX_DEPTH = 700;
};
// One row per non-empty line of fixed-width fields: longitude, latitude
// and depth must be given, and at least one magnitude (a magnitude field
// left blank is none).
TImportOutcome Import_Neic_File(TSuperGrid& sheet, const TNeic_Options& options);

struct TSegP1_Options {
  std::string INPUT_FILE;
  double MINIMUM_DISTANCE = 1000;
  std::string STARTING_POINT_SYMBOL = "14/32768";
  std::string LABELED_POINTS_SYMBOL = "14/0";
  std::string UNLABELED_POINTS_SYMBOL = "1/0";
  std::string ENDPOINT_SYMBOL = "14/255";
};
// Shot points, each line's first and last point marked and labelled,
// points further than the minimum distance from the last labelled one
// labelled by their number.
TImportOutcome Import_Seg_P1_File(TSuperGrid& sheet, const TSegP1_Options& options);

// The latitude or longitude field of a SEG-P1 line as signed decimal text
// ("4012345N" gives "40.12345", "1051234W" "-105.1234").
std::string Seg_P1_Degrees(std::string field, int degree_digits);
