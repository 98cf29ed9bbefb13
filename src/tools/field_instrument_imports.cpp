#include "tools/field_instrument_imports.h"

#include <pugixml.hpp>

#include <algorithm>
#include <any>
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
#include "import_export/import_layer/datasheet_target.h"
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
  return Utf16_Text_Head(head) || (Text_File_Head(head) && head.find('<') != std::string_view::npos);
}

TRawFile Read_Laser_Records(const std::string& file, const TReadOptions& options);
TRawFile Read_Garmin_Text(const std::string& file, const TReadOptions& options);
TRawFile Read_Gpl_Log(const std::string& file, const TReadOptions& options);
// A GPL log is records of binary numbers: its first bytes show nothing the
// reader does not check whole (its size and every record's values).
bool gpl_head(std::string_view) { return true; }

}  // namespace

void Add_Field_Instrument_Import_Formats() {
  static const bool added = [] {
    Add_Import_Format({Gpx_Waypoint_Format, "gpx", &xml_head, &Read_Gpx_Waypoints});
    Add_Import_Format({Gpx_Track_Format, "gpx", &xml_head, &Read_Gpx_Track_Points});
    Add_Import_Format({Laser_Rangefinder_Format, "txt;csv", &Text_Or_Utf16_Head, &Read_Laser_Records});
    Add_Import_Format({Garmin_Text_Format, "txt", &Text_Or_Utf16_Head, &Read_Garmin_Text});
    Add_Import_Format({Delorme_Gpl_Format, "gpl", &gpl_head, &Read_Gpl_Log});
    return true;
  }();
  (void)added;
}

namespace {

// The points into `sheet`: the columns of the command, in order, each row
// as the document writes it, and with `projection` the points' positions
// in the output units.
std::int32_t fill_gpx(TSuperGrid& sheet, const TGpxImportOptions& o, const TRawFile& raw) {
  const bool waypoints = o.Waypoints, projection = o.Projected;
  std::int32_t id = -1, lon, lat, alt, when, px = -1, py = -1, pz = -1, comments = -1;
  std::int32_t next = 2;
  if (waypoints) id = next++;
  lon = next++, lat = next++, alt = next++, when = next++;
  if (projection) px = next++, py = next++, pz = next++;
  if (waypoints) comments = next++;
  if (waypoints) sheet.Define_Column(id, "ID", ctText, Units_Undefined, column_width);
  sheet.Define_Column(lon, "Longitude", ctXY, XY_DD, column_width);
  sheet.Define_Column(lat, "Latitude", ctXY, XY_DD, column_width);
  sheet.Define_Column(alt, "Altitude", ctZValue, Linear_Meters, column_width);
  sheet.Define_Column(when, "Date + Time", ctText, Units_Undefined, column_width);
  if (projection) {
    sheet.Define_Column(px, "ProjectX", ctXY, o.Output_XY_Units, column_width);
    sheet.Define_Column(py, "ProjectY", ctXY, o.Output_XY_Units, column_width);
    sheet.Define_Column(pz, "ProjectZ", ctZValue, o.Output_Z_Units, column_width);
  }
  if (waypoints) sheet.Define_Column(comments, "Comments", ctText, Units_Undefined, column_width);
  const std::vector<TRawRow>& points = raw.Groups.front().Rows;
  Zardoz_Show_Line("Parsing " + std::to_string(points.size()) + " points ...");
  Zardoz_Clear();
  std::int32_t row = sheet.First_Data_Row();
  std::size_t done = 0;
  for (const TRawRow& point : points) {
    const std::string longitude = Raw_Text(point, 1), latitude = Raw_Text(point, 0), elevation = Raw_Text(point, 2);
    sheet.Add(lon, row, longitude);
    sheet.Add(lat, row, latitude);
    if (!elevation.empty()) sheet.Add(alt, row, elevation);
    sheet.Add(when, row, Raw_Text(point, 3));
    if (waypoints) {
      sheet.Add(id, row, Raw_Text(point, 4));
      sheet.Add(comments, row, Raw_Text(point, 5));
    }
    if (projection) {
      double x = 0, y = 0, lon_value = 0, lat_value = 0;
      Read_File_Number(longitude, lon_value);
      Read_File_Number(latitude, lat_value);
      if (projected(o.Output_XY_Units, lon_value, lat_value, x, y)) {
        sheet.Add(px, row, Real_To_Text(1, x));
        sheet.Add(py, row, Real_To_Text(1, y));
      }
      double metres = 0;
      if (!elevation.empty() && Read_File_Number(elevation, metres) && o.Output_Z_Units != Units_Undefined) {
        double z = 0;
        Convert_Units(Linear_Meters, o.Output_Z_Units, z, metres);
        sheet.Add(pz, row, Real_To_Text(1, z));
      }
    }
    ++row;
    Zardoz_Step(static_cast<double>(++done), static_cast<double>(points.size()));
  }
  return row - sheet.First_Data_Row();
}

}  // namespace

// The points fill a fresh sheet on the import layer: a file that does not
// read whole leaves the user's sheet as it was.
bool TGU_GpxImport::Process() {
  Zardoz_Show_Line("Loading " + m_options.Input_File + " file into memory ...");
  Add_Field_Instrument_Import_Formats();
  const TImportFormat& format = Import_Format(m_options.Waypoints ? Gpx_Waypoint_Format : Gpx_Track_Format);
  return Import_Into_Tool_Sheet(*this, format, m_options.Input_File, [&](TSuperGrid& computed) {
    return fill_gpx(computed, m_options, format.Read(m_options.Input_File, {}));
  });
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

// The points of a Garmin text export, each checked: its position must read
// in the chosen format (the reader's setup, TGarminImportOptions; without
// one, degrees and minutes of waypoints), a time given must be a date and
// time, and an altitude given must begin with a number. A row per point:
// id, description, time (h:m:s), longitude, latitude and altitude (empty:
// none).
TRawFile Read_Garmin_Text(const std::string& file, const TReadOptions& options) {
  const auto* setup = std::any_cast<TGarminImportOptions>(&options.Reader_Setup);
  const std::int32_t parts = setup ? setup->Input_Format : 2;
  const bool waypoints = setup ? setup->Waypoints : true;
  const std::vector<std::string> lines = Load_Text_File_Lines_Shown(file);
  TRefusalList refusals(file);
  TRawFile raw = One_Group_File(file, {"ID", "Description", "Time/Date", "Longitude", "Latitude", "Altitude"});
  std::vector<TRawRow>& points = raw.Groups.front().Rows;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    Zardoz_Step(static_cast<double>(k + 1), static_cast<double>(lines.size()));
    std::string line = Trim_Text(lines[k]);
    const long long number = static_cast<long long>(k) + 1;
    std::string id, description, time, position, altitude;
    // The trimming took the tab after the last field with the blanks: the
    // last field is a field all the same (a waypoint's altitude).
    if (!line.empty() && line.back() != '\t') line += '\t';
    if (waypoints) {
      if (line.compare(0, 8, "Waypoint") != 0) continue;
      const std::vector<std::string> fields = tab_fields(line);
      id = field_of(fields, 2);
      description = field_of(fields, 3);
      position = field_of(fields, 5);
      altitude = field_of(fields, 6);
    } else {
      if (line.find("Trackpoint") == std::string::npos) continue;
      const std::vector<std::string> fields = tab_fields(line);
      position = field_of(fields, 2);
      const std::string when = Trim_Text(field_of(fields, 3));
      if (!when.empty() && !Garmin_Date_Time_Reads(when)) {
        refusals.Add(number, 0, "time", when, "is not a date and time (m/d/yyyy h:mm:ss AM or PM)");
        continue;
      }
      time = Garmin_Time(when);
      altitude = fields.size() >= 4 ? fields[3] : std::string();
    }
    double longitude = 0, latitude = 0, metres = 0;
    bool whole = Garmin_Position(Trim_Text(position), parts, longitude, latitude);
    if (!whole)
      refusals.Add(number, 0, "position", Trim_Text(position),
                   Trim_Text(position).empty() ? "is missing" : "is no position of the chosen format");
    std::string pieces = Trim_Text(altitude);
    const std::string first = cut_blank_field(pieces);
    if (!first.empty() && !Read_File_Number(first, metres)) {
      refusals.Add(number, 0, "altitude", Trim_Text(altitude), "is not a number");
      whole = false;
    }
    if (!whole) continue;
    TRawRow& row = points.emplace_back(static_cast<int>(number));
    row.Add(id);
    row.Add(description);
    row.Add(time);
    row.Add(TRawKind::Number, longitude, Real_To_Full_Text(longitude));
    row.Add(TRawKind::Number, latitude, Real_To_Full_Text(latitude));
    if (first.empty())
      row.Add("");
    else
      row.Add(TRawKind::Number, metres, first);
  }
  Check_Last_Line_End(refusals, file, lines.size());
  refusals.Refuse_If_Any();
  if (points.empty())
    Refuse_File(file, waypoints ? "the file holds no Waypoint lines" : "the file holds no Trackpoint lines");
  return raw;
}

// The points into `sheet`: with their ids and descriptions (waypoints) or
// their times (track points), their positions in the output units, their
// altitudes in the output units and their longitudes and latitudes.
std::int32_t fill_garmin(TSuperGrid& sheet, const TGarminImportOptions& o, const TRawFile& raw) {
  const bool waypoints = o.Waypoints;
  const std::int32_t first = waypoints ? 4 : 3;  // ProjectX
  if (waypoints) {
    sheet.Define_Column(2, "ID", ctText, Units_Undefined, column_width);
    sheet.Define_Column(3, "Description", ctText, Units_Undefined, column_width);
  } else {
    sheet.Define_Column(2, "Time/Date", ctText, Units_Undefined, column_width);
  }
  sheet.Define_Column(first, "ProjectX", ctXY, o.Output_XY_Units, column_width);
  sheet.Define_Column(first + 1, "ProjectY", ctXY, o.Output_XY_Units, column_width);
  sheet.Define_Column(first + 2, "ProjectZ", ctZValue, o.Output_Z_Units, column_width);
  sheet.Define_Column(first + 3, "Longitude", ctXY, XY_DD, column_width);
  sheet.Define_Column(first + 4, "Latitude", ctXY, XY_DD, column_width);
  std::int32_t row = sheet.First_Data_Row();
  for (const TRawRow& point : raw.Groups.front().Rows) {
    if (waypoints) {
      sheet.Add(2, row, Raw_Text(point, 0));
      sheet.Add(3, row, Raw_Text(point, 1));
    } else {
      sheet.Add(2, row, Raw_Text(point, 2));
    }
    const double longitude = Raw_Number(point, 3), latitude = Raw_Number(point, 4);
    double x = 0, y = 0;
    if (projected(o.Output_XY_Units, longitude, latitude, x, y)) {
      sheet.Add(first, row, Real_To_Text(1, x));
      sheet.Add(first + 1, row, Real_To_Text(2, y));
    }
    // A point without an altitude has none: it is not given one of 0.
    if (!Raw_Text(point, 5).empty()) {
      const double altitude = Raw_Number(point, 5);
      double z = altitude;
      if (o.Input_Z_Units != Units_Undefined && o.Output_Z_Units != Units_Undefined)
        Convert_Units(o.Input_Z_Units, o.Output_Z_Units, z, altitude);
      sheet.Add(first + 2, row, Real_To_Text(0, z));
    }
    sheet.Add(first + 3, row, Real_To_Text(6, longitude));
    sheet.Add(first + 4, row, Real_To_Text(6, latitude));
    ++row;
  }
  return row - sheet.First_Data_Row();
}

}  // namespace

// The points fill a fresh sheet on the import layer: a file that does not
// read whole leaves the user's sheet as it was.
bool TGU_GarminImport::Process() {
  Add_Field_Instrument_Import_Formats();
  const TImportFormat& format = Import_Format(Garmin_Text_Format);
  TReadOptions read;
  read.Reader_Setup = m_options;
  return Import_Into_Tool_Sheet(*this, format, m_options.Input_File, [&](TSuperGrid& computed) {
    return fill_garmin(computed, m_options, format.Read(m_options.Input_File, read));
  });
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

// The records into `sheet` from the options' starting row: each a point
// moved from the instrument's position, with its id and symbol when the
// options ask for them.
std::int32_t fill_laser(TSuperGrid& sheet, const TLaserImportOptions& o, const TRawFile& raw) {
  std::string symbol_text = o.Symbol;
  const int symbol_number = Cut_Integer_Token(symbol_text, '/');
  const int symbol_color = Cut_Integer_Token(symbol_text, '/');
  const std::string symbol = std::to_string(symbol_number) + "/" + std::to_string(symbol_color);
  std::int32_t row = sheet.Grid_Row_Of(std::max(o.Starting_Row, 1));
  std::int32_t id = o.Starting_Id;
  for (const TRawRow& record : raw.Groups.front().Rows) {
    const TLaserShot shot{Raw_Number(record, 0), Raw_Number(record, 1), Raw_Number(record, 2)};
    const double elevation = o.LA_Format ? shot.Inclination - 90 : 90 - shot.Inclination;
    xyz_type point{};
    Move_XYZ_Along_Direction({o.X_Instrument, o.Y_Instrument, o.Z_Instrument}, point, shot.Azimuth, elevation,
                             shot.Distance);
    if (o.Save_Ids) sheet.Add(o.Id_Column, row, std::to_string(id));
    if (o.Save_Symbol) sheet.Add(o.Symbol_Column, row, symbol);
    sheet.Add(o.X_Column, row, Real_To_Text(o.Decimals, point.X));
    sheet.Add(o.Y_Column, row, Real_To_Text(o.Decimals, point.Y));
    sheet.Add(o.Z_Column, row, Real_To_Text(o.Decimals, point.Z));
    ++id;
    ++row;
  }
  return row - sheet.First_Data_Row();
}

}  // namespace

// The points fill a fresh sheet on the import layer: a file that does not
// read whole leaves the user's sheet as it was.
bool TGU_Atlanta::Process() {
  Zardoz_Show_Line("Reading data from " + m_options.Source_File + " ...");
  Add_Field_Instrument_Import_Formats();
  const TImportFormat& format = Import_Format(Laser_Rangefinder_Format);
  return Import_Into_Tool_Sheet(*this, format, m_options.Source_File, [&](TSuperGrid& computed) {
    return fill_laser(computed, m_options, format.Read(m_options.Source_File, {}));
  });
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
// must be finite and the position on the earth. A row per record (its
// place the record's number): latitude, longitude, altitude in metres,
// heading and the seconds since 1970.
TRawFile Read_Gpl_Log(const std::string& file, const TReadOptions&) {
  const std::string bytes = file_bytes(file);
  if (bytes.size() % gpl_record_size != 0)
    Refuse_File(file, "its " + std::to_string(bytes.size()) + " bytes are no whole number of " +
                          std::to_string(gpl_record_size) + "-byte records: the file was cut short or is no GPL log");
  TRefusalList refusals(file);
  TRawFile raw = One_Group_File(file, {"Latitude", "Longitude", "Altitude", "Heading", "Time"});
  std::vector<TRawRow>& records = raw.Groups.front().Rows;
  for (std::size_t n = 0; n * gpl_record_size < bytes.size(); ++n) {
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data() + n * gpl_record_size);
    TDeLormeGPSRec r;
    r.latitude = little_endian<double>(at + 8);
    r.longitude = little_endian<double>(at + 16);
    r.altitude = little_endian<double>(at + 24);
    r.heading = little_endian<double>(at + 32);
    r.time = little_endian<std::uint32_t>(at + 48);
    const std::string record = "record " + std::to_string(n + 1);
    if (!std::isfinite(r.latitude) || std::fabs(r.latitude) > 90) {
      refusals.Add(0, 0, record + " latitude", Real_To_Full_Text(r.latitude), "is not a latitude");
    } else if (!std::isfinite(r.longitude) || std::fabs(r.longitude) > 180) {
      refusals.Add(0, 0, record + " longitude", Real_To_Full_Text(r.longitude), "is not a longitude");
    } else if (!std::isfinite(r.altitude) || !std::isfinite(r.heading)) {
      refusals.Add(0, 0, record, {}, "holds an altitude or heading that is no number");
    } else {
      TRawRow& row = records.emplace_back(static_cast<int>(n + 1));
      for (const double value : {r.latitude, r.longitude, r.altitude, r.heading, static_cast<double>(r.time)})
        row.Add(TRawKind::Number, value, Real_To_Full_Text(value));
    }
  }
  refusals.Refuse_If_Any();
  if (records.empty()) Refuse_File(file, "the file holds no records");
  return raw;
}

// The records into `sheet`: time in the options' pattern, position in
// degrees and in the output units, elevation in the output units, heading.
std::int32_t fill_gpl(TSuperGrid& sheet, const TGplImportOptions& o, const TRawFile& raw) {
  sheet.Define_Column(2, "Time", ctText, Units_Undefined, column_width);
  sheet.Define_Column(3, "Longitude", ctXY, XY_DD, column_width);
  sheet.Define_Column(4, "Latitude", ctXY, XY_DD, column_width);
  sheet.Define_Column(5, "X", ctXY, o.Output_XY_Units, column_width);
  sheet.Define_Column(6, "Y", ctXY, o.Output_XY_Units, column_width);
  sheet.Define_Column(7, "Elevation", ctZValue, o.Output_Z_Units, column_width);
  sheet.Define_Column(8, "Heading", ctText, Units_Undefined, column_width);
  const double offset_days = o.Gmt_Offset_Hours / 24;
  const int degree_decimals = Unit_Table[XY_DD].Decimals;
  const int xy_decimals = o.Output_XY_Units == Units_Undefined ? 2 : Unit_Table[o.Output_XY_Units].Decimals;
  const int z_decimals = o.Output_Z_Units == Units_Undefined ? 2 : Unit_Table[o.Output_Z_Units].Decimals;
  const std::vector<TRawRow>& records = raw.Groups.front().Rows;
  std::int32_t row = sheet.First_Data_Row();
  std::size_t n = 0;
  for (const TRawRow& r : records) {
    Zardoz_Step(static_cast<double>(++n), static_cast<double>(records.size()));
    const double latitude = Raw_Number(r, 0), longitude = Raw_Number(r, 1);
    const double when = unix_epoch_day + Raw_Number(r, 4) / 86400.0 + offset_days;
    sheet.Add(2, row, Format_Date_Time_Pattern(o.Time_Format, when));
    sheet.Add(3, row, longitude, degree_decimals);
    sheet.Add(4, row, latitude, degree_decimals);
    double x = 0, y = 0;
    if (projected(o.Output_XY_Units, longitude, latitude, x, y)) {
      sheet.Add(5, row, x, xy_decimals);
      sheet.Add(6, row, y, xy_decimals);
    }
    if (o.Output_Z_Units != Units_Undefined) {
      double z = 0;
      Convert_Units(Linear_Meters, o.Output_Z_Units, z, Raw_Number(r, 2));
      sheet.Add(7, row, z, z_decimals);
    }
    sheet.Add(8, row, Raw_Number(r, 3), 1);
    ++row;
  }
  return row - sheet.First_Data_Row();
}

}  // namespace

// The records fill a fresh sheet on the import layer: a file that does not
// read whole leaves the user's sheet as it was.
bool TGU_GplImport::Process() {
  Add_Field_Instrument_Import_Formats();
  const TImportFormat& format = Import_Format(Delorme_Gpl_Format);
  return Import_Into_Tool_Sheet(*this, format, m_options.Input_File, [&](TSuperGrid& computed) {
    return fill_gpl(computed, m_options, format.Read(m_options.Input_File, {}));
  });
}
