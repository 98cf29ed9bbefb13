#include "tools/field_instrument_imports.h"

#include <pugixml.hpp>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "coords/coordinate_converter.h"
#include "core/angles.h"
#include "core/date_time.h"
#include "core/loop_progress.h"
#include "core/option_read_record.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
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

TGU_GpxImport::TGU_GpxImport(TOvCommandType command, TSuperGrid& datasheet, TGpxImportOptions options)
    : TDataGator(command, true, datasheet), m_options(std::move(options)) {}

bool TGU_GpxImport::Process() {
  const bool waypoints = m_options.Waypoints, projection = m_options.Projected;
  // The columns of the command, in order.
  std::int32_t id = -1, lon, lat, alt, when, px = -1, py = -1, pz = -1, comments = -1;
  std::int32_t next = 2;
  if (waypoints) id = next++;
  lon = next++, lat = next++, alt = next++, when = next++;
  if (projection) px = next++, py = next++, pz = next++;
  if (waypoints) comments = next++;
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

  Zardoz_Show_Line("Loading " + m_options.Input_File + " file into memory ...");
  pugi::xml_document document;
  const pugi::xml_parse_result loaded = document.load_file(std::filesystem::path(m_options.Input_File).c_str());
  if (!loaded) {
    Zardoz_Error("Unable to read \"" + m_options.Input_File + "\": " + loaded.description() + ".");
    return false;
  }
  // Every point in file order, over all tracks and segments.
  const pugi::xpath_node_set points = document.select_nodes(waypoints ? "//wpt" : "//trkpt");
  Zardoz_Show_Line("Parsing " + std::to_string(points.size()) + " points ...");
  Zardoz_Clear();
  std::int32_t row = sheet.First_Data_Row();
  std::size_t done = 0;
  for (const pugi::xpath_node& found : points) {
    const pugi::xml_node point = found.node();
    const std::string latitude = point.attribute("lat").value(), longitude = point.attribute("lon").value();
    sheet.Add(lon, row, longitude);
    sheet.Add(lat, row, latitude);
    const pugi::xml_node elevation = point.child("ele");
    if (elevation) sheet.Add(alt, row, elevation.child_value());
    if (const pugi::xml_node time = point.child("time")) sheet.Add(when, row, time.child_value());
    if (waypoints) {
      if (const pugi::xml_node name = point.child("name")) sheet.Add(id, row, name.child_value());
      if (const pugi::xml_node comment = point.child("cmt")) sheet.Add(comments, row, comment.child_value());
    }
    if (projection) {
      double x = 0, y = 0;
      if (projected(m_options.Output_XY_Units, Text_To_Real_Def(longitude, No_Data_Value),
                    Text_To_Real_Def(latitude, No_Data_Value), x, y)) {
        sheet.Add(px, row, Real_To_Text(1, x));
        sheet.Add(py, row, Real_To_Text(1, y));
      }
      const double metres = elevation ? Text_To_Real_Def(elevation.child_value(), No_Data_Value) : No_Data_Value;
      if (!Is_No_Data(metres) && m_options.Output_Z_Units != Units_Undefined) {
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

void Garmin_Position(const std::string& text, std::int32_t parts, double& longitude, double& latitude) {
  std::string rest = text;
  auto coordinate = [&rest, parts](char negative) {
    const std::string first = cut_blank_field(rest);
    if (first.empty()) return 0.0;
    double value = Text_To_Real_Def(first.substr(1), 0);
    if (parts > 1)
      if (const std::string minutes = cut_blank_field(rest); !minutes.empty())
        value += Text_To_Real_Def(minutes, 0) / 60;
    if (parts > 2)
      if (const std::string seconds = cut_blank_field(rest); !seconds.empty())
        value += Text_To_Real_Def(seconds, 0) / 3600;
    return first[0] == negative ? -value : value;
  };
  latitude = coordinate('S');
  longitude = coordinate('W');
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
    : TDataGator(garmin_2_tv_command, true, datasheet), m_options(std::move(options)) {}

bool TGU_GarminImport::Process() {
  const bool waypoints = m_options.Waypoints;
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

  const std::vector<std::string> lines = Load_Text_File_Lines_Shown(m_options.Input_File);
  std::int32_t row = sheet.First_Data_Row();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    Zardoz_Step(static_cast<double>(k + 1), static_cast<double>(lines.size()));
    std::string line = Trim_Text(lines[k]);
    std::string position, altitude;
    if (waypoints) {
      if (line.compare(0, 8, "Waypoint") != 0) continue;
      const std::vector<std::string> fields = tab_fields(line);
      sheet.Add(2, row, field_of(fields, 2));
      sheet.Add(3, row, field_of(fields, 3));
      position = field_of(fields, 5);
      altitude = field_of(fields, 6);
    } else {
      if (line.find("Trackpoint") == std::string::npos) continue;
      if (line.empty() || line.back() != '\t') line += '\t';
      const std::vector<std::string> fields = tab_fields(line);
      position = field_of(fields, 2);
      sheet.Add(2, row, Garmin_Time(field_of(fields, 3)));
      altitude = fields.size() >= 4 ? fields[3] : "0";
    }
    double longitude = 0, latitude = 0;
    Garmin_Position(Trim_Text(position), m_options.Input_Format, longitude, latitude);
    double x = 0, y = 0;
    if (projected(m_options.Output_XY_Units, longitude, latitude, x, y)) {
      sheet.Add(first, row, Real_To_Text(1, x));
      sheet.Add(first + 1, row, Real_To_Text(2, y));
    }
    if (Trim_Text(altitude).empty()) altitude = "0";
    std::string pieces = Trim_Text(altitude);
    const double height = Text_To_Real_Def(cut_blank_field(pieces), No_Data_Value);
    if (!Is_No_Data(height)) {
      double z = height;
      if (m_options.Input_Z_Units != Units_Undefined && m_options.Output_Z_Units != Units_Undefined)
        Convert_Units(m_options.Input_Z_Units, m_options.Output_Z_Units, z, height);
      sheet.Add(first + 2, row, Real_To_Text(0, z));
    }
    sheet.Add(first + 3, row, Real_To_Text(6, longitude));
    sheet.Add(first + 4, row, Real_To_Text(6, latitude));
    ++row;
  }
  Finalize();
  return true;
}

// ===================================================================================
// Laser rangefinder
// ===================================================================================

TGU_Atlanta::TGU_Atlanta(TSuperGrid& datasheet, TLaserImportOptions options)
    : TDataGator(laser_atlanta_2_tv_command, true, datasheet), m_options(std::move(options)) {}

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

bool TGU_Atlanta::Process() {
  const TLaserImportOptions& o = m_options;
  std::error_code missing;
  if (o.Source_File.empty() || !std::filesystem::is_regular_file(o.Source_File, missing)) {
    Zardoz_Error(Missing_Input_File_Text(o.Source_File, "survey"));
    return false;
  }
  Zardoz_Show_Line("Reading data from " + o.Source_File + " ...");
  std::ifstream in(o.Source_File, std::ios::binary);
  std::string symbol_text = o.Symbol;
  const int symbol_number = Cut_Integer_Token(symbol_text, '/');
  const int symbol_color = Cut_Integer_Token(symbol_text, '/');
  const std::string symbol = std::to_string(symbol_number) + "/" + std::to_string(symbol_color);
  std::int32_t row = GatorGrid.Grid_Row_Of(std::max(o.Starting_Row, 1));
  std::int32_t id = o.Starting_Id;
  std::int64_t count = 0;
  bool first = true;
  bool result = true;
  std::string raw;
  while (std::getline(in, raw)) {
    ++count;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string line = raw;
    if (Trim_Text(line).empty()) continue;
    if (first) {
      first = false;
      if (line.find("$LA1KA") == std::string::npos) {
        Zardoz_Error_Number(1098);
        result = false;
        break;
      }
    }
    const std::string n = Real_To_Text(0, static_cast<double>(count));
    std::string rest = line, field;
    double values[3] = {0, 0, 0};
    static const char* const names[3] = {"Distance", "Azimuth", "Inclination"};
    // Fields 1 to 7: dropped, distance, dropped, azimuth, dropped, dropped, inclination.
    static const int value_of_field[7] = {-1, 0, -1, 1, -1, -1, 2};
    bool complete = true;
    for (int f = 0; f < 7 && complete; ++f) {
      const int value = value_of_field[f];
      if (!next_field(rest, field)) {
        Error_List.push_back("Line number " + n + (value < 0 ? ":  Incomplete. -> " : ": Incomplete. -> ") + line);
        complete = false;
      } else if (value >= 0) {
        values[value] = Text_To_Real_Def(field, No_Data_Value);
        if (Is_No_Data(values[value])) {
          Error_List.push_back("Line number " + n + ": " + names[value] + " is missing. -> " + line);
          complete = false;
        }
      }
    }
    if (!complete) continue;
    const double elevation = o.LA_Format ? values[2] - 90 : 90 - values[2];
    xyz_type point{};
    Move_XYZ_Along_Direction({o.X_Instrument, o.Y_Instrument, o.Z_Instrument}, point, values[1], elevation, values[0]);
    if (o.Save_Ids) GatorGrid.Add(o.Id_Column, row, std::to_string(id));
    if (o.Save_Symbol) GatorGrid.Add(o.Symbol_Column, row, symbol);
    GatorGrid.Add(o.X_Column, row, Real_To_Text(o.Decimals, point.X));
    GatorGrid.Add(o.Y_Column, row, Real_To_Text(o.Decimals, point.Y));
    GatorGrid.Add(o.Z_Column, row, Real_To_Text(o.Decimals, point.Z));
    ++id;
    ++row;
  }
  Finalize();
  return result;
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
    : TDataGator(delorme_gpl_2_tv_command, true, datasheet), m_options(std::move(options)) {}

bool TGU_GplImport::Process() {
  TSuperGrid& sheet = GatorGrid;
  sheet.Define_Column(2, "Time", ctText, Units_Undefined, column_width);
  sheet.Define_Column(3, "Longitude", ctXY, XY_DD, column_width);
  sheet.Define_Column(4, "Latitude", ctXY, XY_DD, column_width);
  sheet.Define_Column(5, "X", ctXY, m_options.Output_XY_Units, column_width);
  sheet.Define_Column(6, "Y", ctXY, m_options.Output_XY_Units, column_width);
  sheet.Define_Column(7, "Elevation", ctZValue, m_options.Output_Z_Units, column_width);
  sheet.Define_Column(8, "Heading", ctText, Units_Undefined, column_width);
  const double offset_days = m_options.Gmt_Offset_Hours / 24;
  std::error_code error;
  if (m_options.Input_File.empty() || !std::filesystem::is_regular_file(m_options.Input_File, error)) {
    Zardoz_Error(Missing_Input_File_Text(m_options.Input_File, "track"));
    return false;
  }
  std::ifstream in(m_options.Input_File, std::ios::binary);
  const std::uintmax_t size = std::filesystem::file_size(m_options.Input_File, error);
  if (!in || error) {
    Zardoz_Error("ERROR: \"" + m_options.Input_File + "\" not open for reading.");
    return false;
  }
  if (size % gpl_record_size != 0) {
    Zardoz_Error("Invalid file size: " + Real_To_Text(0, static_cast<double>(size)));
    return false;
  }
  const std::uintmax_t count = size / gpl_record_size;
  const int degree_decimals = Unit_Table[XY_DD].Decimals;
  const int xy_decimals = m_options.Output_XY_Units == Units_Undefined ? 2 : Unit_Table[m_options.Output_XY_Units].Decimals;
  const int z_decimals = m_options.Output_Z_Units == Units_Undefined ? 2 : Unit_Table[m_options.Output_Z_Units].Decimals;
  std::int32_t row = sheet.First_Data_Row();
  unsigned char bytes[gpl_record_size];
  for (std::uintmax_t n = 1; n <= count; ++n) {
    Zardoz_Step(static_cast<double>(n), static_cast<double>(count));
    if (!in.read(reinterpret_cast<char*>(bytes), gpl_record_size)) {
      Zardoz_Error("Bad record #" + Real_To_Text(0, static_cast<double>(n)));
      in.clear();
      continue;
    }
    TDeLormeGPSRec r;
    r.latitude = little_endian<double>(bytes + 8);
    r.longitude = little_endian<double>(bytes + 16);
    r.altitude = little_endian<double>(bytes + 24);
    r.heading = little_endian<double>(bytes + 32);
    r.time = little_endian<std::uint32_t>(bytes + 48);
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
