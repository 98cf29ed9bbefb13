#include "tools/field_instrument_imports.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "coords/coordinate_converter.h"
#include "core/angles.h"
#include "core/date_time.h"
#include "core/loop_progress.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/import_rows.h"
#include "import_export/readers/record_checks.h"
#include "import_export/readers/refusal_report.h"
#include "platform/text_lines.h"

namespace {

constexpr std::int32_t column_width = 60;

// The leading blank-separated piece of the text, leading blanks skipped;
// the piece and one blank after it are removed.
std::string cut_blank_field(std::string& text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) {
    text.clear();
    return {};
  }
  const std::size_t end = text.find(' ', start);
  std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  text = end == std::string::npos ? std::string() : text.substr(end + 1);
  return piece;
}

// The tab-separated fields of a line that are followed by a tab.
std::vector<std::string> tab_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  return fields;
}

std::string field_of(const std::vector<std::string>& fields, std::size_t number) {
  return number >= 1 && number <= fields.size() ? fields[number - 1] : std::string();
}

// Where an offset of a text lies: its line and column, both from 1.
class TTextPlaces {
 public:
  explicit TTextPlaces(std::string_view text) {
    fStarts.push_back(0);
    for (std::size_t k = 0; k < text.size(); ++k)
      if (text[k] == '\n') fStarts.push_back(k + 1);
  }
  void Place(std::ptrdiff_t offset, long long& line, long long& column) const {
    const std::size_t at = offset < 0 ? 0 : static_cast<std::size_t>(offset);
    const auto next = std::upper_bound(fStarts.begin(), fStarts.end(), at);
    line = static_cast<long long>(next - fStarts.begin());
    column = static_cast<long long>(at - *(next - 1)) + 1;
  }

 private:
  std::vector<std::size_t> fStarts;
};

// The whole file as bytes, the file checked first (EImportFault).
std::string file_bytes(const std::string& file) {
  Check_Import_File(file);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in.good() && !in.eof()) Refuse_File(file, "the file cannot be read");
  return bytes.str();
}

// A coordinate of a point: a number, and within the range of its kind.
bool coordinate(TRefusalList& refusals, long long line, long long column, const char* name, const std::string& text,
                double limit, double& value) {
  if (!Read_File_Number(text, value)) {
    refusals.Add(line, column, name, Trim_Text(text), text.empty() ? "is missing" : "is not a number");
    return false;
  }
  if (std::fabs(value) > limit) {
    refusals.Add(line, column, name, Trim_Text(text), "is not a " + std::string(name) + " (beyond " +
                                                        Real_To_Full_Text(limit) + " degrees)");
    return false;
  }
  return true;
}

// Longitude and latitude (decimal degrees) into the output units; false
// when either is no number or the converter refuses the point.
bool projected(TOV_Units output_units, double longitude, double latitude, double& x, double& y) {
  if (Is_No_Data(longitude) || Is_No_Data(latitude) || output_units == Units_Undefined) return false;
  return Convert_XY(XY_DD, output_units, longitude, latitude, x, y);
}

}  // namespace

// ===================================================================================
// GPX
// ===================================================================================

// The sheet is cleared only once the file was read whole (Start_New_Datasheet).
TGU_GpxImport::TGU_GpxImport(TOvCommandType command, TSuperGrid& datasheet, TGpxImportOptions options)
    : TDataGator(command, false, datasheet), m_options(std::move(options)) {}

namespace {

struct TGpxPoint {
  std::string Latitude, Longitude, Elevation, Time, Name, Comment;
  bool Has_Elevation = false;
  long long Line = 0;
};

// Every waypoint or track point of the document, each checked: its
// latitude and longitude must be numbers in range, an elevation given must
// be a number.
std::vector<TGpxPoint> Read_Gpx_Points(const std::string& file, bool waypoints) {
  const std::string bytes = file_bytes(file);
  const TTextPlaces places(bytes);
  TRefusalList refusals(file);
  pugi::xml_document document;
  const pugi::xml_parse_result loaded = document.load_buffer(bytes.data(), bytes.size());
  if (!loaded) {
    long long line = 0, column = 0;
    places.Place(loaded.offset, line, column);
    refusals.Add(line, column, {}, {}, std::string("is no XML: ") + loaded.description());
    refusals.Refuse();
  }
  std::vector<TGpxPoint> points;
  for (const pugi::xpath_node& found : document.select_nodes(waypoints ? "//wpt" : "//trkpt")) {
    const pugi::xml_node node = found.node();
    // An element's offset is that of its name; its place is its "<".
    long long line = 0, column = 0;
    places.Place(node.offset_debug() - 1, line, column);
    TGpxPoint point;
    point.Line = line;
    point.Latitude = node.attribute("lat").value();
    point.Longitude = node.attribute("lon").value();
    double value = 0;
    bool whole = coordinate(refusals, line, column, "latitude", point.Latitude, 90, value);
    whole = coordinate(refusals, line, column, "longitude", point.Longitude, 180, value) && whole;
    if (const pugi::xml_node elevation = node.child("ele")) {
      point.Has_Elevation = true;
      point.Elevation = elevation.child_value();
      if (!Read_File_Number(point.Elevation, value)) {
        places.Place(elevation.offset_debug() - 1, line, column);
        refusals.Add(line, column, "ele", Trim_Text(point.Elevation), "is not a number");
        whole = false;
      }
    }
    if (const pugi::xml_node time = node.child("time")) {
      // A time that is no XML Schema date and time would be stored as a
      // text no tool can read back as a time.
      point.Time = time.child_value();
      if (!Read_Xml_Date_Time(Trim_Text(point.Time))) {
        places.Place(time.offset_debug() - 1, line, column);
        refusals.Add(line, column, "time", Trim_Text(point.Time), "is not a date and time (yyyy-mm-ddThh:mm:ssZ)");
        whole = false;
      }
    }
    if (const pugi::xml_node name = node.child("name")) point.Name = name.child_value();
    if (const pugi::xml_node comment = node.child("cmt")) point.Comment = comment.child_value();
    if (whole) points.push_back(std::move(point));
  }
  refusals.Refuse_If_Any();
  if (points.empty()) Refuse_File(file, waypoints ? "the file holds no waypoints (wpt)" : "the file holds no track points (trkpt)");
  return points;
}

}  // namespace

namespace {

// A row per point: latitude, longitude, elevation (empty: none), time, name
// and comment as the document writes them.
TRawFile gpx_rows(const std::string& file, bool waypoints) {
  TRawFile raw = One_Group_File(file, {"Latitude", "Longitude", "Elevation", "Time", "Name", "Comment"});
  for (const TGpxPoint& point : Read_Gpx_Points(file, waypoints)) {
    TRawRow row(static_cast<int>(point.Line));
    for (const std::string* text : {&point.Latitude, &point.Longitude, &point.Elevation, &point.Time, &point.Name,
                                    &point.Comment})
      row.Add(*text);
    raw.Groups.front().Rows.push_back(std::move(row));
  }
  return raw;
}
TRawFile Read_Gpx_Waypoints(const std::string& file, const TReadOptions&) { return gpx_rows(file, true); }
TRawFile Read_Gpx_Track_Points(const std::string& file, const TReadOptions&) { return gpx_rows(file, false); }
// XML: a text with a "<", or a document in UTF-16 by its byte-order mark.
bool xml_head(std::string_view head) {
  if (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF") return true;
  return Text_File_Head(head) && head.find('<') != std::string_view::npos;
}

TRawFile Read_Laser_Records(const std::string& file, const TReadOptions& options);

}  // namespace

void Add_Field_Instrument_Import_Formats() {
  static const bool added = [] {
    Add_Import_Format({Gpx_Waypoint_Format, "gpx", &xml_head, &Read_Gpx_Waypoints});
    Add_Import_Format({Gpx_Track_Format, "gpx", &xml_head, &Read_Gpx_Track_Points});
    Add_Import_Format({Laser_Rangefinder_Format, "txt;csv", &Text_File_Head, &Read_Laser_Records});
    return true;
  }();
  (void)added;
}

bool TGU_GpxImport::Process() {
  const bool waypoints = m_options.Waypoints, projection = m_options.Projected;
  Zardoz_Show_Line("Loading " + m_options.Input_File + " file into memory ...");
  std::vector<TGpxPoint> points;
  try {
    Add_Field_Instrument_Import_Formats();
    const TRawFile raw = Read_Through_Format(waypoints ? Gpx_Waypoint_Format : Gpx_Track_Format, m_options.Input_File);
    for (const TRawRow& row : raw.Groups.front().Rows) {
      TGpxPoint point;
      point.Line = row.Line;
      point.Latitude = Raw_Text(row, 0);
      point.Longitude = Raw_Text(row, 1);
      point.Elevation = Raw_Text(row, 2);
      point.Has_Elevation = !point.Elevation.empty();
      point.Time = Raw_Text(row, 3);
      point.Name = Raw_Text(row, 4);
      point.Comment = Raw_Text(row, 5);
      points.push_back(std::move(point));
    }
  } catch (const EImportFault& refusal) {
    Report_Refused_Import("GPX Import", refusal);
    return false;
  }
  // The columns of the command, in order.
  std::int32_t id = -1, lon, lat, alt, when, px = -1, py = -1, pz = -1, comments = -1;
  std::int32_t next = 2;
  if (waypoints) id = next++;
  lon = next++, lat = next++, alt = next++, when = next++;
  if (projection) px = next++, py = next++, pz = next++;
  if (waypoints) comments = next++;
  Start_New_Datasheet();
  TSuperGrid& sheet = GatorGrid;
  if (waypoints) sheet.Define_Column(id, "ID", ctText, Units_Undefined, column_width);
  sheet.Define_Column(lon, "Longitude", ctXY, XY_DD, column_width);
  sheet.Define_Column(lat, "Latitude", ctXY, XY_DD, column_width);
  sheet.Define_Column(alt, "Altitude", ctZValue, Linear_Meters, column_width);
  sheet.Define_Column(when, "Date + Time", ctText, Units_Undefined, column_width);
  if (projection) {
    sheet.Define_Column(px, "ProjectX", ctXY, m_options.Output_XY_Units, column_width);
    sheet.Define_Column(py, "ProjectY", ctXY, m_options.Output_XY_Units, column_width);
    sheet.Define_Column(pz, "ProjectZ", ctZValue, m_options.Output_Z_Units, column_width);
  }
  if (waypoints) sheet.Define_Column(comments, "Comments", ctText, Units_Undefined, column_width);
  Zardoz_Show_Line("Parsing " + std::to_string(points.size()) + " points ...");
  Zardoz_Clear();
  std::int32_t row = sheet.First_Data_Row();
  std::size_t done = 0;
  for (const TGpxPoint& point : points) {
    sheet.Add(lon, row, point.Longitude);
    sheet.Add(lat, row, point.Latitude);
    if (point.Has_Elevation) sheet.Add(alt, row, point.Elevation);
    sheet.Add(when, row, point.Time);
    if (waypoints) {
      sheet.Add(id, row, point.Name);
      sheet.Add(comments, row, point.Comment);
    }
    if (projection) {
      double x = 0, y = 0, longitude = 0, latitude = 0;
      Read_File_Number(point.Longitude, longitude);
      Read_File_Number(point.Latitude, latitude);
      if (projected(m_options.Output_XY_Units, longitude, latitude, x, y)) {
        sheet.Add(px, row, Real_To_Text(1, x));
        sheet.Add(py, row, Real_To_Text(1, y));
      }
      double metres = 0;
      if (point.Has_Elevation && Read_File_Number(point.Elevation, metres) && m_options.Output_Z_Units != Units_Undefined) {
        double z = 0;
        Convert_Units(Linear_Meters, m_options.Output_Z_Units, z, metres);
        sheet.Add(pz, row, Real_To_Text(1, z));
      }
    }
    ++row;
    Zardoz_Step(static_cast<double>(++done), static_cast<double>(points.size()));
  }
  Finalize();
  return true;
}

// ===================================================================================
// Garmin text
// ===================================================================================

bool Garmin_Position(const std::string& text, std::int32_t parts, double& longitude, double& latitude) {
  std::string rest = text;
  longitude = latitude = 0;
  // One coordinate: its hemisphere letter and degrees, then as many parts
  // as the format has (minutes, seconds), each a number.
  auto coordinate = [&rest, parts](const char* letters, double& value) {
    const std::string first = cut_blank_field(rest);
    if (first.size() < 2 || (first[0] != letters[0] && first[0] != letters[1])) return false;
    if (!Read_File_Number(first.substr(1), value)) return false;
    const double unit[] = {60, 3600};
    for (std::int32_t k = 1; k < parts && k < 3; ++k) {
      const std::string part = cut_blank_field(rest);
      double more = 0;
      if (part.empty()) break;
      if (!Read_File_Number(part, more)) return false;
      value += more / unit[k - 1];
    }
    if (first[0] == letters[1]) value = -value;
    return true;
  };
  double lat = 0, lon = 0;
  if (!coordinate("NS", lat) || !coordinate("EW", lon) || !Trim_Text(rest).empty()) return false;
  latitude = lat;
  longitude = lon;
  return true;
}

bool Garmin_Date_Time_Reads(const std::string& text) {
  std::string rest = text;
  const std::string date = cut_blank_field(rest);
  const std::string time = cut_blank_field(rest);
  const std::string half = Trim_Text(rest);
  // The date as the exporting computer wrote it: month/day/year,
  // day.month.year or year-month-day.
  const char separator = date.find('/') != std::string::npos ? '/' : date.find('.') != std::string::npos ? '.' : '-';
  const std::size_t first = date.find(separator);
  const std::size_t second = first == std::string::npos ? std::string::npos : date.find(separator, first + 1);
  int parts[3] = {};
  double day_number = 0, seconds = 0;
  if (second == std::string::npos || !Try_Val_Integer(date.substr(0, first), parts[0]) ||
      !Try_Val_Integer(date.substr(first + 1, second - first - 1), parts[1]) ||
      !Try_Val_Integer(date.substr(second + 1), parts[2]))
    return false;
  const int year = separator == '-' ? parts[0] : parts[2];
  const int month = separator == '/' ? parts[0] : parts[1];
  const int day = separator == '/' ? parts[1] : separator == '.' ? parts[0] : parts[2];
  if (!Try_Encode_Date(year, month, day, day_number)) return false;
  if (!Read_Time_Of_Day(time, seconds)) return false;
  if (half.empty()) return true;
  // On the 12-hour clock the hours run from 1 to 12.
  return (half == "AM" || half == "PM") && seconds >= 3600 && seconds < 13 * 3600;
}

std::string Garmin_Time(const std::string& text) {
  std::string rest = text;
  cut_blank_field(rest);  // the date
  std::string time = cut_blank_field(rest);
  int hours = 0, minutes = 0, seconds = 0;
  const std::size_t first = time.find(':');
  const std::size_t second = first == std::string::npos ? std::string::npos : time.find(':', first + 1);
  if (!Try_Val_Integer(time.substr(0, first), hours)) hours = 0;
  if (first != std::string::npos &&
      !Try_Val_Integer(time.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1),
                       minutes))
    minutes = 0;
  if (second != std::string::npos && !Try_Val_Integer(time.substr(second + 1), seconds)) seconds = 0;
  if (rest.find("PM") != std::string::npos && hours != 12) hours += 12;
  return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
}

TGU_GarminImport::TGU_GarminImport(TSuperGrid& datasheet, TGarminImportOptions options)
    : TDataGator(garmin_2_tv_command, false, datasheet), m_options(std::move(options)) {}

namespace {

struct TGarminPoint {
  std::string Id, Description, Time;
  double Longitude = 0, Latitude = 0;
  bool Has_Altitude = false;
  double Altitude = 0;
};

// The points of a Garmin text export, each checked: its position must read
// in the chosen format, and an altitude given must begin with a number.
std::vector<TGarminPoint> Read_Garmin_Points(const TGarminImportOptions& o) {
  Check_Import_File(o.Input_File);
  const std::vector<std::string> lines = Load_Text_File_Lines_Shown(o.Input_File);
  TRefusalList refusals(o.Input_File);
  std::vector<TGarminPoint> points;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    Zardoz_Step(static_cast<double>(k + 1), static_cast<double>(lines.size()));
    std::string line = Trim_Text(lines[k]);
    const long long number = static_cast<long long>(k) + 1;
    TGarminPoint point;
    std::string position, altitude;
    if (o.Waypoints) {
      if (line.compare(0, 8, "Waypoint") != 0) continue;
      const std::vector<std::string> fields = tab_fields(line);
      point.Id = field_of(fields, 2);
      point.Description = field_of(fields, 3);
      position = field_of(fields, 5);
      altitude = field_of(fields, 6);
    } else {
      if (line.find("Trackpoint") == std::string::npos) continue;
      if (line.empty() || line.back() != '\t') line += '\t';
      const std::vector<std::string> fields = tab_fields(line);
      position = field_of(fields, 2);
      const std::string when = Trim_Text(field_of(fields, 3));
      if (!when.empty() && !Garmin_Date_Time_Reads(when)) {
        refusals.Add(number, 0, "time", when, "is not a date and time (m/d/yyyy h:mm:ss AM or PM)");
        continue;
      }
      point.Time = Garmin_Time(when);
      altitude = fields.size() >= 4 ? fields[3] : std::string();
    }
    bool whole = Garmin_Position(Trim_Text(position), o.Input_Format, point.Longitude, point.Latitude);
    if (!whole)
      refusals.Add(number, 0, "position", Trim_Text(position),
                   Trim_Text(position).empty() ? "is missing" : "is no position of the chosen format");
    std::string pieces = Trim_Text(altitude);
    if (!pieces.empty()) {
      const std::string first = cut_blank_field(pieces);
      point.Has_Altitude = Read_File_Number(first, point.Altitude);
      if (!point.Has_Altitude) {
        refusals.Add(number, 0, "altitude", Trim_Text(altitude), "is not a number");
        whole = false;
      }
    }
    if (whole) points.push_back(std::move(point));
  }
  Check_Last_Line_End(refusals, o.Input_File, lines.size());
  refusals.Refuse_If_Any();
  if (points.empty())
    Refuse_File(o.Input_File, o.Waypoints ? "the file holds no Waypoint lines" : "the file holds no Trackpoint lines");
  return points;
}

}  // namespace

// The sheet is cleared only once the file was read whole (Start_New_Datasheet).
bool TGU_GarminImport::Process() {
  std::vector<TGarminPoint> points;
  try {
    points = Read_Garmin_Points(m_options);
  } catch (const EImportFault& refusal) {
    Report_Refused_Import("Garmin Import", refusal);
    return false;
  }
  const bool waypoints = m_options.Waypoints;
  Start_New_Datasheet();
  TSuperGrid& sheet = GatorGrid;
  const std::int32_t first = waypoints ? 4 : 3;  // ProjectX
  if (waypoints) {
    sheet.Define_Column(2, "ID", ctText, Units_Undefined, column_width);
    sheet.Define_Column(3, "Description", ctText, Units_Undefined, column_width);
  } else {
    sheet.Define_Column(2, "Time/Date", ctText, Units_Undefined, column_width);
  }
  sheet.Define_Column(first, "ProjectX", ctXY, m_options.Output_XY_Units, column_width);
  sheet.Define_Column(first + 1, "ProjectY", ctXY, m_options.Output_XY_Units, column_width);
  sheet.Define_Column(first + 2, "ProjectZ", ctZValue, m_options.Output_Z_Units, column_width);
  sheet.Define_Column(first + 3, "Longitude", ctXY, XY_DD, column_width);
  sheet.Define_Column(first + 4, "Latitude", ctXY, XY_DD, column_width);
  std::int32_t row = sheet.First_Data_Row();
  for (const TGarminPoint& point : points) {
    if (waypoints) {
      sheet.Add(2, row, point.Id);
      sheet.Add(3, row, point.Description);
    } else {
      sheet.Add(2, row, point.Time);
    }
    double x = 0, y = 0;
    if (projected(m_options.Output_XY_Units, point.Longitude, point.Latitude, x, y)) {
      sheet.Add(first, row, Real_To_Text(1, x));
      sheet.Add(first + 1, row, Real_To_Text(2, y));
    }
    // A point without an altitude has none: it is not given one of 0.
    if (point.Has_Altitude) {
      double z = point.Altitude;
      if (m_options.Input_Z_Units != Units_Undefined && m_options.Output_Z_Units != Units_Undefined)
        Convert_Units(m_options.Input_Z_Units, m_options.Output_Z_Units, z, point.Altitude);
      sheet.Add(first + 2, row, Real_To_Text(0, z));
    }
    sheet.Add(first + 3, row, Real_To_Text(6, point.Longitude));
    sheet.Add(first + 4, row, Real_To_Text(6, point.Latitude));
    ++row;
  }
  Finalize();
  return true;
}

// ===================================================================================
// Laser rangefinder
// ===================================================================================

TGU_Atlanta::TGU_Atlanta(TSuperGrid& datasheet, TLaserImportOptions options)
    : TDataGator(laser_atlanta_2_tv_command, false, datasheet), m_options(std::move(options)) {}

namespace {

// The next comma-ended field of the rest of the line; false when no comma
// is left (the field reaches the end of the line).
bool next_field(std::string& rest, std::string& field) {
  const std::size_t comma = rest.find(',');
  if (comma == std::string::npos) return false;
  field = Trim_Text(rest.substr(0, comma));
  rest = rest.substr(comma + 1);
  return true;
}

}  // namespace

namespace {

struct TLaserShot {
  double Distance, Azimuth, Inclination;
};

// The records of a rangefinder file: each "$LA1KA" line must give its
// distance (field 2), azimuth (field 4) and inclination (field 7). A row per
// record of those three numbers.
TRawFile Read_Laser_Records(const std::string& file, const TReadOptions&) {
  const std::vector<std::string> lines = Read_Text_File_Lines(file);
  TRefusalList refusals(file);
  TRawFile raw = One_Group_File(file, {"Distance", "Azimuth", "Inclination"});
  std::vector<TRawRow>& shots = raw.Groups.front().Rows;
  bool first = true;
  static const char* const names[3] = {"Distance", "Azimuth", "Inclination"};
  // Fields 1 to 7: dropped, distance, dropped, azimuth, dropped, dropped, inclination.
  static const int value_of_field[7] = {-1, 0, -1, 1, -1, -1, 2};
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (Trim_Text(line).empty()) continue;
    const long long number = static_cast<long long>(k) + 1;
    if (first) {
      first = false;
      if (line.find("$LA1KA") == std::string::npos) {
        refusals.Add(number, 1, {}, Trim_Text(line).substr(0, 40), "is no laser rangefinder record ($LA1KA)");
        break;
      }
    }
    std::string rest = line, field;
    double values[3] = {0, 0, 0};
    bool whole = true;
    TRawRow row(static_cast<int>(number));
    for (int f = 0; f < 7 && whole; ++f) {
      const long long column = static_cast<long long>(line.size() - rest.size()) + 1;
      const int value = value_of_field[f];
      if (!next_field(rest, field)) {
        refusals.Add(number, column, value >= 0 ? names[value] : "", {},
                     "is missing: the record ends after " + std::to_string(f) + " of its 7 fields");
        whole = false;
      } else if (value >= 0 && !Read_File_Number(field, values[value])) {
        refusals.Add(number, column, names[value], field, field.empty() ? "is missing" : "is not a number");
        whole = false;
      } else if (value >= 0) {
        row.Add_At(field, static_cast<int>(column));
      }
    }
    if (whole) shots.push_back(std::move(row));
  }
  Check_Last_Line_End(refusals, file, lines.size());
  refusals.Refuse_If_Any();
  if (shots.empty()) Refuse_File(file, "the file holds no rangefinder records");
  return raw;
}

std::vector<TLaserShot> Read_Laser_Shots(const std::string& file) {
  Add_Field_Instrument_Import_Formats();
  std::vector<TLaserShot> shots;
  const TRawFile raw = Read_Through_Format(Laser_Rangefinder_Format, file);
  for (const TRawRow& row : raw.Groups.front().Rows)
    shots.push_back({Raw_Number(row, 0), Raw_Number(row, 1), Raw_Number(row, 2)});
  return shots;
}

}  // namespace

bool TGU_Atlanta::Process() {
  const TLaserImportOptions& o = m_options;
  Zardoz_Show_Line("Reading data from " + o.Source_File + " ...");
  std::vector<TLaserShot> shots;
  try {
    shots = Read_Laser_Shots(o.Source_File);
  } catch (const EImportFault& refusal) {
    Report_Refused_Import("Laser Rangefinder Import", refusal);
    return false;
  }
  Start_New_Datasheet();
  std::string symbol_text = o.Symbol;
  const int symbol_number = Cut_Integer_Token(symbol_text, '/');
  const int symbol_color = Cut_Integer_Token(symbol_text, '/');
  const std::string symbol = std::to_string(symbol_number) + "/" + std::to_string(symbol_color);
  std::int32_t row = GatorGrid.Grid_Row_Of(std::max(o.Starting_Row, 1));
  std::int32_t id = o.Starting_Id;
  for (const TLaserShot& shot : shots) {
    const double elevation = o.LA_Format ? shot.Inclination - 90 : 90 - shot.Inclination;
    xyz_type point{};
    Move_XYZ_Along_Direction({o.X_Instrument, o.Y_Instrument, o.Z_Instrument}, point, shot.Azimuth, elevation,
                             shot.Distance);
    if (o.Save_Ids) GatorGrid.Add(o.Id_Column, row, std::to_string(id));
    if (o.Save_Symbol) GatorGrid.Add(o.Symbol_Column, row, symbol);
    GatorGrid.Add(o.X_Column, row, Real_To_Text(o.Decimals, point.X));
    GatorGrid.Add(o.Y_Column, row, Real_To_Text(o.Decimals, point.Y));
    GatorGrid.Add(o.Z_Column, row, Real_To_Text(o.Decimals, point.Z));
    ++id;
    ++row;
  }
  Finalize();
  return true;
}

// ===================================================================================
// DeLorme GPL
// ===================================================================================

std::string Format_Date_Time_Pattern(const std::string& pattern, double value) {
  const TDateTimeParts t = Decode_Date_Time(value);
  const bool twelve = pattern.find("am/pm") != std::string::npos || pattern.find("AM/PM") != std::string::npos;
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  std::string out;
  std::size_t i = 0;
  auto run_of = [&](char letter) {
    std::size_t n = 0;
    while (i + n < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + n])) == letter) ++n;
    return n;
  };
  while (i < pattern.size()) {
    const char c = pattern[i];
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '"' || c == '\'') {
      const std::size_t close = pattern.find(c, i + 1);
      out += pattern.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
      i = close == std::string::npos ? pattern.size() : close + 1;
      continue;
    }
    if (pattern.compare(i, 5, "am/pm") == 0 || pattern.compare(i, 5, "AM/PM") == 0) {
      const bool upper = c == 'A';
      out += t.Hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
      i += 5;
      continue;
    }
    const std::size_t n = run_of(lower);
    switch (lower) {
      case 'y':
        out += n <= 2 ? two(t.Year % 100) : std::to_string(t.Year);
        break;
      case 'm':
        out += n >= 2 ? two(t.Month) : std::to_string(t.Month);
        break;
      case 'd':
        out += n >= 2 ? two(t.Day) : std::to_string(t.Day);
        break;
      case 'h': {
        int hour = t.Hour;
        if (twelve) hour = hour % 12 == 0 ? 12 : hour % 12;
        out += n >= 2 ? two(hour) : std::to_string(hour);
        break;
      }
      case 'n':
        out += n >= 2 ? two(t.Minute) : std::to_string(t.Minute);
        break;
      case 's':
        out += n >= 2 ? two(t.Second) : std::to_string(t.Second);
        break;
      default:
        out += c;
        i += 1;
        continue;
    }
    i += n;
  }
  return out;
}

namespace {

constexpr std::size_t gpl_record_size = 56;
// 1 January 1970 as a day number.
constexpr double unix_epoch_day = 25569;

struct TDeLormeGPSRec {
  double latitude = 0, longitude = 0, altitude = 0, heading = 0;
  std::uint32_t time = 0;
};

template <typename T>
T little_endian(const unsigned char* bytes) {
  T value{};
  std::memcpy(&value, bytes, sizeof value);
  return value;  // the platform is little-endian, as the file
}

}  // namespace

TGU_GplImport::TGU_GplImport(TSuperGrid& datasheet, TGplImportOptions options)
    : TDataGator(delorme_gpl_2_tv_command, false, datasheet), m_options(std::move(options)) {}

namespace {

// The records of a GPL log, each checked: latitude, longitude and altitude
// must be finite and the position on the earth.
std::vector<TDeLormeGPSRec> Read_Gpl_Records(const std::string& file) {
  const std::string bytes = file_bytes(file);
  if (bytes.size() % gpl_record_size != 0)
    Refuse_File(file, "its " + std::to_string(bytes.size()) + " bytes are no whole number of " +
                          std::to_string(gpl_record_size) + "-byte records: the file was cut short or is no GPL log");
  TRefusalList refusals(file);
  std::vector<TDeLormeGPSRec> records;
  for (std::size_t n = 0; n * gpl_record_size < bytes.size(); ++n) {
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data() + n * gpl_record_size);
    TDeLormeGPSRec r;
    r.latitude = little_endian<double>(at + 8);
    r.longitude = little_endian<double>(at + 16);
    r.altitude = little_endian<double>(at + 24);
    r.heading = little_endian<double>(at + 32);
    r.time = little_endian<std::uint32_t>(at + 48);
    const std::string record = "record " + std::to_string(n + 1);
    if (!std::isfinite(r.latitude) || std::fabs(r.latitude) > 90)
      refusals.Add(0, 0, record + " latitude", Real_To_Full_Text(r.latitude), "is not a latitude");
    else if (!std::isfinite(r.longitude) || std::fabs(r.longitude) > 180)
      refusals.Add(0, 0, record + " longitude", Real_To_Full_Text(r.longitude), "is not a longitude");
    else if (!std::isfinite(r.altitude) || !std::isfinite(r.heading))
      refusals.Add(0, 0, record, {}, "holds an altitude or heading that is no number");
    else
      records.push_back(r);
  }
  refusals.Refuse_If_Any();
  return records;
}

}  // namespace

bool TGU_GplImport::Process() {
  std::vector<TDeLormeGPSRec> records;
  try {
    records = Read_Gpl_Records(m_options.Input_File);
  } catch (const EImportFault& refusal) {
    Report_Refused_Import("DeLorme GPL Import", refusal);
    return false;
  }
  Start_New_Datasheet();
  TSuperGrid& sheet = GatorGrid;
  sheet.Define_Column(2, "Time", ctText, Units_Undefined, column_width);
  sheet.Define_Column(3, "Longitude", ctXY, XY_DD, column_width);
  sheet.Define_Column(4, "Latitude", ctXY, XY_DD, column_width);
  sheet.Define_Column(5, "X", ctXY, m_options.Output_XY_Units, column_width);
  sheet.Define_Column(6, "Y", ctXY, m_options.Output_XY_Units, column_width);
  sheet.Define_Column(7, "Elevation", ctZValue, m_options.Output_Z_Units, column_width);
  sheet.Define_Column(8, "Heading", ctText, Units_Undefined, column_width);
  const double offset_days = m_options.Gmt_Offset_Hours / 24;
  const int degree_decimals = Unit_Table[XY_DD].Decimals;
  const int xy_decimals = m_options.Output_XY_Units == Units_Undefined ? 2 : Unit_Table[m_options.Output_XY_Units].Decimals;
  const int z_decimals = m_options.Output_Z_Units == Units_Undefined ? 2 : Unit_Table[m_options.Output_Z_Units].Decimals;
  std::int32_t row = sheet.First_Data_Row();
  std::size_t n = 0;
  for (const TDeLormeGPSRec& r : records) {
    Zardoz_Step(static_cast<double>(++n), static_cast<double>(records.size()));
    const double when = unix_epoch_day + r.time / 86400.0 + offset_days;
    sheet.Add(2, row, Format_Date_Time_Pattern(m_options.Time_Format, when));
    sheet.Add(3, row, r.longitude, degree_decimals);
    sheet.Add(4, row, r.latitude, degree_decimals);
    double x = 0, y = 0;
    if (projected(m_options.Output_XY_Units, r.longitude, r.latitude, x, y)) {
      sheet.Add(5, row, x, xy_decimals);
      sheet.Add(6, row, y, xy_decimals);
    }
    if (m_options.Output_Z_Units != Units_Undefined) {
      double z = 0;
      Convert_Units(Linear_Meters, m_options.Output_Z_Units, z, r.altitude);
      sheet.Add(7, row, z, z_decimals);
    }
    sheet.Add(8, row, r.heading, 1);
    ++row;
  }
  Finalize();
  return true;
}
