#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import_export/import_layer/import_formats.h"

// The penetrometer row of the import formats: the comma-separated files of
// the cone penetrometer logger. A header names the pressure track (its last
// line holding "Soil") and, on the line holding "Longitude", the depth step
// between readings (field 6) and its unit (field 7: "cm", or inches); every
// line holding "N=" is a probe: two fields the logger writes first, the
// probe's name ("N=7") third, then its readings, one per depth step.
inline constexpr const char* Penetrometer_Format = "Penetrometer";

// The header, group and record layout the reader gives and the import reads.
inline constexpr const char* Penetrometer_Header_Group = "Header";
inline constexpr const char* Penetrometer_Probe_Group = "Location";
// Cells of the header group's one row.
enum : int { Pen_Pressure_Cell = 0, Pen_Increment_Cell = 1, Pen_Unit_Cell = 2 };
// Cells of a probe's row: the date and time the logger wrote it, its name,
// then its readings.
inline constexpr int Pen_Date_Cell = 0;
inline constexpr int Pen_Time_Cell = 1;
inline constexpr int Pen_Name_Cell = 2;
inline constexpr int Pen_First_Reading_Cell = 3;

struct TFormatSettings;
enum TOV_Units : std::uint8_t;

// The factor that takes depths in a header's depth unit ("cm", or inches:
// "in", "inch", "inches", in any case) into the project's Z units; false
// for any other unit.
bool Penetrometer_Depth_Factor(std::string_view unit, TOV_Units project_z, double& factor);
// How the logger writes a record's date ("3/15/2020": month, day, year)
// and time ("10:00" or "10:00:30", 24 hours or AM/PM).
const TFormatSettings& Penetrometer_Date_Settings();

// A text file (no NUL bytes in its head): the logger's files begin with no
// fixed mark, so the header is checked by the reader.
bool Penetrometer_Head(std::string_view head);

// The reader of the row: the group Header (one row: the pressure track's
// name, the depth step and its unit, on the line of the "Longitude" header)
// and the group Location (one row per probe, its cells as the line holds
// them). Raises EImportFault for a file without the "Longitude" header line
// or its step, a file that ends inside its last line (cut short), a probe
// whose name is not its third field or that has no reading (a record whose
// fields were shifted or cut), and a record whose time is no time of day,
// each with its line and field. The record's date is read by the import's
// rules, as a date of the logger's settings.
TRawFile Read_Penetrometer_File(const std::string& file, const TReadOptions& options);

// The row, added to Import_Formats() on first use.
const TImportFormat& Penetrometer_Import_Format();
