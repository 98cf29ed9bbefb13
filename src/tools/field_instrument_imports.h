#pragma once

#include <cstdint>
#include <string>

#include "coords/units.h"
#include "datasheet/data_gator.h"

class TSuperGrid;

// The names of these formats' rows in the import layer's table of formats
// (import_formats.h): each row's reader reads and checks the whole file as
// its import below describes and gives a row per point or record. The
// Garmin row's reader takes the notation of the coordinates and whether
// waypoints or track points are read from its setup (TReadOptions::
// Reader_Setup, a TGarminImportOptions).
inline constexpr const char* Gpx_Waypoint_Format = "GPX waypoints";
inline constexpr const char* Gpx_Track_Format = "GPX track points";
inline constexpr const char* Laser_Rangefinder_Format = "Laser rangefinder";
inline constexpr const char* Garmin_Text_Format = "Garmin text export";
inline constexpr const char* Delorme_Gpl_Format = "DeLorme GPL log";
// Adds the rows to the table, once; the imports do it themselves.
void Add_Field_Instrument_Import_Formats();

// The datasheet imports of field instruments: a GPS track or waypoint file
// (GPX), a Garmin tab-delimited text export, a DeLorme GPL log and the
// survey records of a laser rangefinder. Each reads its whole file with its
// row's reader on the import layer, a row per point, into a fresh sheet
// that takes the user's place only when the file read whole, and ends as
// every datasheet tool does (Finalize). A file that is missing, empty or a
// folder, one without a point, and one with a value that does not read (a
// coordinate, an altitude, a measurement, a time, an XML error, a record
// or a last line cut short) is refused with its line and column, once, on
// screen or a script's stderr and in ImportError.log, and the sheet stays
// as it was.

struct TGpxImportOptions {
  std::string Input_File;
  bool Waypoints = false;
  // With the points' projected coordinates in the project's output units.
  bool Projected = false;
  TOV_Units Output_XY_Units = Units_Undefined;
  TOV_Units Output_Z_Units = Units_Undefined;
};

// GPX 1.0 and 1.1: every track point (trkpt, in file order over all tracks
// and segments) or every waypoint (wpt). The file is read as XML, so a
// point's elements may stand on lines of their own.
class TGU_GpxImport : public TDataGator {
 public:
  TGU_GpxImport(TOvCommandType command, TSuperGrid& datasheet, TGpxImportOptions options);
  bool Process() override;

 private:
  TGpxImportOptions m_options;
};

struct TGarminImportOptions {
  std::string Input_File;
  // Parts of each coordinate: 1 degrees, 2 degrees and minutes, 3 degrees,
  // minutes and seconds.
  std::int32_t Input_Format = 2;
  TOV_Units Input_Z_Units = Linear_Feet;
  TOV_Units Output_Z_Units = Linear_Feet;
  TOV_Units Output_XY_Units = Units_Undefined;
  bool Waypoints = true;
};

// A Garmin tab-delimited text export: "Waypoint" lines or "Trackpoint" lines.
class TGU_GarminImport : public TDataGator {
 public:
  TGU_GarminImport(TSuperGrid& datasheet, TGarminImportOptions options);
  bool Process() override;

 private:
  TGarminImportOptions m_options;
};

// A Garmin position such as "N38 42.5 W105 30.25" in decimal degrees (the
// given number of parts per coordinate): the latitude with N or S, then the
// longitude with E or W, each piece a number ("." decimals). False, with 0
// and 0, for a text that is no such position (an empty one included).
bool Garmin_Position(const std::string& text, std::int32_t parts, double& longitude, double& latitude);
// Whether a Garmin date-time reads whole: a real date ("m/d/yyyy",
// "d.m.yyyy" or "yyyy-mm-dd"), a time "h:mm:ss" and, on the 12-hour clock,
// "AM" or "PM".
bool Garmin_Date_Time_Reads(const std::string& text);
// The hour, minute and second of a Garmin date-time ("4/5/2010 1:02:03 PM")
// joined by ":" without leading zeros, afternoon hours on the 24-hour clock.
std::string Garmin_Time(const std::string& text);

struct TGplImportOptions {
  std::string Input_File;
  // The Time column's pattern: d, dd, m, mm (month), yy, yyyy, h, hh, n, nn
  // (minutes), s, ss and am/pm; other characters and quoted text as written.
  std::string Time_Format = "yyyy-mm-dd hh:nn:ss";
  double Gmt_Offset_Hours = 0;
  TOV_Units Output_XY_Units = Units_Undefined;
  TOV_Units Output_Z_Units = Units_Undefined;
};

// A DeLorme GPL log: nothing but records of 56 bytes (little-endian: two
// words, latitude, longitude, altitude in metres, heading and speed as
// doubles, seconds since 1970 UTC, a word).
class TGU_GplImport : public TDataGator {
 public:
  TGU_GplImport(TSuperGrid& datasheet, TGplImportOptions options);
  bool Process() override;

 private:
  TGplImportOptions m_options;
};

// A date-time (day number) written with a pattern of the letters above.
std::string Format_Date_Time_Pattern(const std::string& pattern, double value);

struct TLaserImportOptions {
  std::string Source_File;
  double X_Instrument = 0, Y_Instrument = 0, Z_Instrument = 0;
  // How the inclination is counted: true, the elevation angle is the value
  // less 90; false, 90 less the value.
  bool LA_Format = false;
  std::int32_t X_Column = 2, Y_Column = 3, Z_Column = 4;
  std::int32_t Decimals = 2;
  std::int32_t Starting_Row = 1;
  bool Save_Ids = false;
  std::int32_t Id_Column = 5, Starting_Id = 1;
  bool Save_Symbol = false;
  std::int32_t Symbol_Column = 6;
  std::string Symbol = "14/0";
};

// Survey records of a laser rangefinder ("$LA1KA,distance,F,azimuth,D,x,
// inclination,D"), each a point moved from the instrument's position.
class TGU_Atlanta : public TDataGator {
 public:
  TGU_Atlanta(TSuperGrid& datasheet, TLaserImportOptions options);
  bool Process() override;

 private:
  TLaserImportOptions m_options;
};
