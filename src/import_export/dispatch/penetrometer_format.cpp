/*
 * Turns a penetrometer logger's text file into two raw groups for the import layer, one holding
 * the header row and one holding a row per probe, and registers that reader as an import format.
 * Reading is a single pass that sorts lines by the marker text they hold, so the track line has to
 * come before the header line. Problems in lines are collected with their line and field numbers
 * and raised together at the end, before a group is handed over. Values stay text here; the date
 * and time notation and the unit factor are also offered to the code that checks and writes the
 * probes.
 */
#include "import_export/dispatch/penetrometer_format.h"

#include <fstream>
#include <iterator>
#include <mutex>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "coords/units.h"
#include "import_export/import_layer/import_refusal.h"
#include "platform/text_lines.h"

namespace {

// Whether the file's last byte ends a line: a logger writes every record
// whole, so a file that stops inside one was cut short (a copy broken off).
bool ends_with_line_end(const std::string& file) {
  // Opening at the end makes tellg give the file size, and an empty file has no last byte to seek
  // to.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size <= 0) return false;
  in.seekg(size - 1);
  const int last = in.get();
  return last == '\n' || last == '\r';
}

}  // namespace

// The import run keeps a pointer to these settings, so they must outlive the call, hence the
// static. Month comes first: 3/4/2020 is 4 March.
const TFormatSettings& Penetrometer_Date_Settings() {
  static const TFormatSettings settings = [] {
    TFormatSettings logger;
    logger.ShortDateFormat = "m/d/yyyy";
    logger.DateSeparator = "/";
    logger.TimeSeparator = ":";
    return logger;
  }();
  return settings;
}

// Gives the length of one unit in project depth units: in a metre project cm gives 0.01, so a step
// of 2 cm becomes 0.02. For an unknown unit the factor is left untouched.
bool Penetrometer_Depth_Factor(std::string_view unit, TOV_Units project_z, double& factor) {
  const std::string text(unit);
  if (Texts_Equal(text, "cm", false)) {
    factor = Convert_Unit_Value(Linear_Meters, project_z, 0.01);
    return true;
  }
  if (!Texts_Equal(text, "in", false) && !Texts_Equal(text, "inch", false) && !Texts_Equal(text, "inches", false))
    return false;
  factor = Convert_Unit_Value(Linear_Feet, project_z, 1.0 / 12.0);
  return true;
}

bool Penetrometer_Head(std::string_view head) { return head.find('\0') == std::string_view::npos; }

TRawFile Read_Penetrometer_File(const std::string& file, const TReadOptions&) {
  std::vector<std::string> lines;
  try {
    lines = Read_Text_File_Lines(file);
  } catch (const EOvError& error) {
    Refuse_File(file, error.what());
  }
  TRawFile raw;
  raw.File = file;
  TRawGroup header, probes;
  header.Name = Penetrometer_Header_Group;
  probes.Name = Penetrometer_Probe_Group;
  TRefusalList refusals(file);
  std::string pressure;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const std::string& line = lines[at];
    const int number = static_cast<int>(at) + 1;
    // The whole trimmed line becomes the track name. The header row copies it when it is read, so
    // a later such line changes nothing.
    if (line.find("Soil") != std::string::npos) {
      pressure = Trim_Text(line);
      continue;
    }
    if (header.Rows.empty() && line.find("Longitude") != std::string::npos) {
      std::vector<std::string> fields;
      Split_To_List(',', line, fields, false, false, 0);
      if (fields.size() < 7) {
        refusals.Add(number, static_cast<long long>(fields.size()) + 1, "Depth Unit", "",
                     "is missing: the header line ends after " + std::to_string(fields.size()) +
                         " fields, where the depth step is field 6 and its unit field 7");
        continue;
      }
      // The track the readings go to: a file that names none would put
      // them on a track of no name.
      if (pressure.empty())
        refusals.Add(number, 0, "", "", "no line holding \"Soil\" before this header line names the pressure track");
      // The cells must be added in the order the Pen_ header cell constants index them.
      TRawRow row(number);
      row.Add(pressure);
      row.Add(Trim_Text(fields[5]));
      row.Add(Trim_Text(fields[6]));
      header.Rows.push_back(std::move(row));
      header.Line = number;
      continue;
    }
    if (line.find("N=") == std::string::npos) continue;
    std::vector<std::string> fields;
    Split_To_List(',', line, fields, false, false, 0);
    TRawRow row(number);
    row.Reserve(fields.size(), line.size());
    for (const std::string& field : fields) row.Add(Trim_Text(field));
    // The name stands in one place in every record: found anywhere else,
    // the record's fields were shifted and every reading would land a
    // depth step off.
    std::size_t name_at = 0;
    while (name_at < fields.size() && fields[name_at].find("N=") == std::string::npos) ++name_at;
    // The marker holds no comma, so splitting cannot break it and name_at stays inside the list.
    if (name_at != static_cast<std::size_t>(Pen_Name_Cell))
      refusals.Add(number, static_cast<long long>(name_at) + 1, "Probe", Trim_Text(fields[name_at]),
                   "stands in field " + std::to_string(name_at + 1) + ", where a probe's name is field " +
                       std::to_string(Pen_Name_Cell + 1) + ": the record's fields are shifted");
    else if (fields.size() <= static_cast<std::size_t>(Pen_First_Reading_Cell))
      refusals.Add(number, Pen_First_Reading_Cell + 1, "Reading", "",
                   "is missing: the record ends after the probe's name, without a reading");
    // The time is not stored, but a record whose time does not read was
    // damaged, and its readings with it.
    double time = 0;
    // In a shifted record this cell would hold some other field, and the record is already
    // refused.
    if (name_at == static_cast<std::size_t>(Pen_Name_Cell) &&
        !Try_Text_To_Time_Settings(fields[Pen_Time_Cell], Penetrometer_Date_Settings(), time))
      refusals.Add(number, Pen_Time_Cell + 1, "Time", Trim_Text(fields[Pen_Time_Cell]),
                   "is not a time of day (h:mm or h:mm:ss)");
    if (probes.Rows.empty()) probes.Line = number;
    probes.Rows.push_back(std::move(row));
  }
  if (header.Rows.empty())
    refusals.Add(0, 0, "", "",
                 "the file has no header line holding \"Longitude\", which gives the depth step between readings");
  // An empty file is left to the header refusal above.
  if (!lines.empty() && !ends_with_line_end(file))
    refusals.Add(static_cast<long long>(lines.size()), 0, "", "", "the file ends inside this line: it was cut short");
  refusals.Refuse_If_Any();
  raw.Groups.push_back(std::move(header));
  raw.Groups.push_back(std::move(probes));
  return raw;
}

// The format is registered on the first call, so it has to be fetched through here before a lookup
// by name can find it.
const TImportFormat& Penetrometer_Import_Format() {
  static std::once_flag added;
  std::call_once(added, [] {
    Add_Import_Format(
        {Penetrometer_Format, "txt;csv", &Penetrometer_Head, &Read_Penetrometer_File, "Penetrometer Files"});
  });
  return Import_Format(Penetrometer_Format);
}
