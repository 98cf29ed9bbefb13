#include "import_export/datasheet_exchange/instrument_imports.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "coords/coordinate_converter.h"
#include "core/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/option_read_record.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/color_helpers.h"
#include "platform/text_lines.h"

namespace {

// Characters `first` (from 1) to first + length - 1 of the line; shorter
// lines give what they hold.
std::string field(const std::string& line, int first, int length) {
  if (first < 1 || length < 1 || static_cast<std::size_t>(first - 1) >= line.size()) return {};
  return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(length));
}

// A real in the user's locale, or the failure value; a text that is not
// empty and no number counts as malformed.
double local_real(const std::string& text, bool& malformed) {
  double value = 0;
  const std::string trimmed = Trim_Text(text);
  if (Try_Text_To_Real(trimmed, value)) return value;
  if (!trimmed.empty()) malformed = true;
  return Failed_Conversion_Value;
}

// A number written with "." whatever the locale; 0 when not a number.
double dot_real(const std::string& text, bool& malformed) {
  double value = 0;
  const std::string trimmed = Trim_Text(text);
  if (Try_Val_Real(trimmed, value)) return value;
  if (!trimmed.empty()) malformed = true;
  return 0;
}

void report_malformed(int count, const std::string& file) {
  if (count > 0)
    Zardoz_Show_Line(std::to_string(count) + (count == 1 ? " line" : " lines") + " of " + file +
                     " held values that are not numbers; they were read as the conversion defaults.");
}

// The next row to write, the sheet grown by `step` rows when it is full.
std::int32_t take_row(TSuperGrid& sheet, std::int32_t& row, std::int32_t step) {
  while (row >= sheet.RowCount()) {
    if (step == 100)
      sheet.Increase_Rows();
    else
      sheet.Set_RowCount(sheet.RowCount() + step);
  }
  return row++;
}

// A sheet narrower than the columns an import writes is widened first:
// cells beyond the last column would otherwise be dropped without a word.
void ensure_columns(TSuperGrid& sheet, std::int32_t last_column) {
  if (sheet.ColCount() <= last_column) sheet.Set_ColCount(std::min<std::int32_t>(last_column + 1, 201));
}


bool file_exists(const std::string& file) {
  std::error_code error;
  return !file.empty() && std::filesystem::is_regular_file(file, error);
}

}  // namespace

std::int32_t Import_Geonics_EM38_File(const std::string& file_name, TSuperGrid& sheet) {
  const std::vector<std::string> lines = Load_Text_File_Lines_Shown(file_name);
  Zardoz_Clear();
  ensure_columns(sheet, 3);
  sheet.Define_Column(2, "Time", ctText, Units_Undefined, 40);
  sheet.Define_Column(3, "Magnitude", ctText, Units_Undefined, 40);
  std::int32_t row = sheet.First_Data_Row();
  for (std::size_t k = 3; k < lines.size(); ++k) {
    const std::int32_t r = take_row(sheet, row, 100);
    sheet.Add(2, r, Trim_Text(field(lines[k], 19, 9)));
    sheet.Add(3, r, Trim_Text(field(lines[k], 29, 11)));
  }
  return row - sheet.First_Data_Row();
}

std::int32_t Import_Gsm19_File(TSuperGrid& sheet, const TGsm19_Options& o) {
  if (!file_exists(o.INPUT_FILE)) {
    Zardoz_Error(Missing_Input_File_Text(o.INPUT_FILE, "magnetometer"));
    return -1;
  }
  const std::vector<std::string> lines = Read_Text_File_Lines(o.INPUT_FILE);
  ensure_columns(sheet, std::max({o.INCLUDE_IDS ? o.ID_COLUMN : 0, o.INCLUDE_TIME ? o.TIME_COLUMN : 0,
                                  o.INCLUDE_MAG1 ? o.MAG1_COLUMN : 0, o.INCLUDE_MAG2 ? o.MAG2_COLUMN : 0}));
  std::string identifier;
  std::int32_t row = sheet.First_Data_Row();
  for (std::size_t k = 1; k < lines.size(); ++k) {
    // Runs of blanks become one, leading blanks go.
    std::string line;
    for (const char c : lines[k]) {
      if (c == ' ' && (line.empty() || line.back() == ' ')) continue;
      line += c;
    }
    if (line.empty()) continue;
    Zardoz_Show_Line(line);
    if (line.back() != ' ') line += ' ';
    if (line.find_first_of("NEWS") != std::string::npos) {
      identifier = line;
      continue;
    }
    std::string rest = line;
    const std::string time = Cut_Field(rest, ' ');
    const std::string first = Cut_Field(rest, ' ');
    const std::string second = Cut_Field(rest, ' ');
    const std::int32_t r = take_row(sheet, row, 100);
    if (o.INCLUDE_IDS) sheet.Add(o.ID_COLUMN, r, identifier);
    if (o.INCLUDE_TIME) sheet.Add(o.TIME_COLUMN, r, time);
    if (o.INCLUDE_MAG1) sheet.Add(o.MAG1_COLUMN, r, first);
    if (o.INCLUDE_MAG2) sheet.Add(o.MAG2_COLUMN, r, second);
  }
  return row - sheet.First_Data_Row();
}

std::int32_t Import_Modpath_File(TSuperGrid& sheet, const TModpath_Options& o) {
  if (!file_exists(o.INPUT_FILE)) {
    Zardoz_Error(Missing_Input_File_Text(o.INPUT_FILE, ""));
    return -1;
  }
  Zardoz_Show_Line("Reading data from " + o.INPUT_FILE + " ...");
  Zardoz_Show_Line("ModPath (Particle Flowpaths) Import");
  ensure_columns(sheet, 8);
  const char* const titles[] = {"Path", "X", "Y", "Z", "Time", "Color", "Size"};
  for (int k = 0; k < 7; ++k)
    sheet.Define_Column(k + 2, titles[k], k == 5 ? ctColor : ctText, Units_Undefined, 60);
  const std::vector<std::string> lines = Read_Text_File_Lines(o.INPUT_FILE);
  std::int32_t row = sheet.First_Data_Row();
  int malformed_lines = 0;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    std::string rest = Trim_Text(lines[k]);
    if (rest.empty()) continue;
    // Each single blank separates a field: two blanks give an empty one.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t at = rest.find(' '); ; at = rest.find(' ', start)) {
      fields.push_back(rest.substr(start, at == std::string::npos ? std::string::npos : at - start));
      if (at == std::string::npos) break;
      start = at + 1;
    }
    fields.resize(std::max<std::size_t>(fields.size(), 6));
    bool malformed = false;
    int path = 0;
    if (!Try_Val_Integer(Trim_Text(fields[0]), path)) {
      path = 0;
      malformed = true;
    }
    const double x = local_real(fields[1], malformed);
    const double y = local_real(fields[2], malformed);
    const double z = local_real(fields[4], malformed);
    const double time = local_real(fields[5], malformed);
    if (malformed) ++malformed_lines;
    const std::int32_t r = take_row(sheet, row, 100);
    sheet.Add(2, r, static_cast<std::int64_t>(path));
    sheet.Add(3, r, x == Failed_Conversion_Value ? x : x + o.X_OFFSET, o.XY_DECIMALS);
    sheet.Add(4, r, y == Failed_Conversion_Value ? y : y + o.Y_OFFSET, o.XY_DECIMALS);
    sheet.Add(5, r, z, o.XY_DECIMALS);
    sheet.Add(6, r, time, o.TIME_DECIMALS);
    sheet.Add(7, r, static_cast<std::int64_t>(Spectrum_Color(o.MAX_TIME - time, 0, o.MAX_TIME)));
    sheet.Add(8, r, o.SPHERE_SIZE, 6);
    Zardoz_Progress(static_cast<double>(k), static_cast<double>(std::max<std::size_t>(lines.size() - 1, 1)));
  }
  report_malformed(malformed_lines, o.INPUT_FILE);
  return row - sheet.First_Data_Row();
}

bool Import_Neic_File(TSuperGrid& sheet, const TNeic_Options& o) {
  const int depth_range = std::abs(o.MAX_DEPTH);
  if (!file_exists(o.INPUT_FILE)) {
    Zardoz_Error(Missing_Input_File_Text(o.INPUT_FILE, "earthquake catalogue"));
    return false;
  }
  Zardoz_Show_Line("Reading data from \"" + o.INPUT_FILE + "\" file ...");
  std::ifstream file(o.INPUT_FILE, std::ios::binary);
  if (!file) throw EOsError("Unable to read " + o.INPUT_FILE);
  ensure_columns(sheet, 11);
  std::int32_t row = sheet.First_Data_Row();
  int malformed_lines = 0;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!Trim_Text(line).empty()) {
      bool malformed = false;
      const double longitude = dot_real(field(line, o.LON_START, o.LON_LENGTH), malformed);
      const double latitude = dot_real(field(line, o.LAT_START, o.LAT_LENGTH), malformed);
      const double depth = dot_real(field(line, o.DEPTH_START, o.DEPTH_LENGTH), malformed);
      const double mb = dot_real(field(line, o.MB_START, o.MB_LENGTH), malformed);
      const double ms = dot_real(field(line, o.MS_START, o.MS_LENGTH), malformed);
      const double mag1 = dot_real(field(line, o.MAG1_START, o.MAG1_LENGTH), malformed);
      const double mag2 = dot_real(field(line, o.MAG2_START, o.MAG2_LENGTH), malformed);
      if (malformed) ++malformed_lines;
      const double magnitude = std::max({mb, ms, mag1, mag2});
      const TColor color = Spectrum_Color(-depth, -depth_range, depth_range);
      double easting = 0, northing = 0;
      if (!Convert_XY(XY_DD, XY_UTM_Meters, longitude, latitude, easting, northing)) {
        // A converter without a UTM zone of its own: the event's own zone
        // on the default datum, rather than no position at all.
        const int zone = std::clamp(static_cast<int>(std::floor((longitude + 180) / 6)) + 1, 1, 60);
        if (!Lon_Lat_To_UTM_For_Datum(Default_Datum, latitude < 0 ? -zone : zone, longitude, latitude, easting,
                                      northing))
          easting = northing = 0;
      }
      const double limits[] = {1, 2, 3, 4, 5, 6, 7};
      const int sizes[] = {2000, 3000, 5000, 8000, 12000, 17000, 23000, 30000};
      int size_class = 0;
      while (size_class < 7 && mag1 > limits[size_class]) ++size_class;
      const std::int32_t r = take_row(sheet, row, 10);
      sheet.Add(2, r, longitude, 6);
      sheet.Add(3, r, latitude, 6);
      sheet.Add(4, r, static_cast<std::int64_t>(color));
      sheet.Add(5, r, Int_Pair_To_Text(o.SYMBOL, static_cast<int>(color)));
      sheet.Add(6, r, -depth, 6);
      sheet.Add(7, r, magnitude, 6);
      sheet.Add(8, r, easting, 0);
      sheet.Add(9, r, northing, 0);
      sheet.Add(10, r, depth * -1000, 0);
      sheet.Add(11, r, static_cast<std::int64_t>(sizes[size_class]));
    }
    if (Zardoz_Cancelled) {
      Zardoz_Show_Aborted();
      return false;
    }
  }
  report_malformed(malformed_lines, o.INPUT_FILE);
  return true;
}

std::string Seg_P1_Degrees(std::string text, int degree_digits) {
  text = Trim_Text(text);
  if (text.find('.') == std::string::npos && text.size() > static_cast<std::size_t>(degree_digits))
    text.insert(static_cast<std::size_t>(degree_digits), ".");
  const std::size_t end = text.find_first_not_of("0123456789.-");
  if (end == std::string::npos) return text;
  const char hemisphere = text[end];
  text.erase(end);
  if (hemisphere == 'S' || hemisphere == 'W' || hemisphere == 's' || hemisphere == 'w') text.insert(0, "-");
  return text;
}

std::int32_t Import_Seg_P1_File(TSuperGrid& sheet, const TSegP1_Options& o) {
  ensure_columns(sheet, 9);
  sheet.Define_Column(2, "Line#", ctText, Units_Undefined, 60);
  sheet.Define_Column(3, "Point#", ctText, Units_Undefined, 60);
  sheet.Define_Column(4, "Symbol", ctSymbol, Units_Undefined, 60);
  sheet.Define_Column(5, "Label", ctText, Units_Undefined, 60);
  sheet.Define_Column(6, "Longitude", ctXY, XY_DD, 60);
  sheet.Define_Column(7, "Latitude", ctXY, XY_DD, 60);
  sheet.Define_Column(8, "Easting", ctText, Units_Undefined, 60);
  sheet.Define_Column(9, "Northing", ctText, Units_Undefined, 60);
  if (!file_exists(o.INPUT_FILE)) {
    Zardoz_Error(Missing_Input_File_Text(o.INPUT_FILE, ""));
    return -1;
  }
  Zardoz_Show_Line("Reading data from " + o.INPUT_FILE + " ...");
  const std::vector<std::string> lines = Read_Text_File_Lines(o.INPUT_FILE);
  const std::int32_t first_row = std::max(sheet.Row, sheet.First_Data_Row());
  std::int32_t row = first_row;
  std::string previous_line;
  std::string previous_point;
  std::int32_t previous_row = -1;
  double reference_e = 0, reference_n = 0;
  int malformed_lines = 0;
  const auto mark_end = [&]() {
    if (previous_row < 0) return;
    sheet.Add(4, previous_row, o.ENDPOINT_SYMBOL);
    sheet.Add(5, previous_row, previous_line + "-" + previous_point);
  };
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (Trim_Text(line).empty()) continue;
    if (line[0] == 'H') {
      k += 19;
      continue;
    }
    const std::string name = Trim_Text(field(line, 2, 16));
    const std::string point = Trim_Text(field(line, 18, 8));
    const std::string latitude = Seg_P1_Degrees(field(line, 27, 9), 2);
    const std::string longitude = Seg_P1_Degrees(field(line, 36, 10), 3);
    const std::string easting = Trim_Text(field(line, 46, 8));
    const std::string northing = Trim_Text(field(line, 54, 8));
    bool malformed = false;
    const double e = local_real(easting, malformed);
    const double n = local_real(northing, malformed);
    if (malformed) ++malformed_lines;
    std::string symbol, label;
    if (name != previous_line || previous_row < 0) {
      mark_end();
      symbol = o.STARTING_POINT_SYMBOL;
      label = name + "-" + point;
      reference_e = e;
      reference_n = n;
    } else if (std::hypot(e - reference_e, n - reference_n) > o.MINIMUM_DISTANCE) {
      symbol = o.LABELED_POINTS_SYMBOL;
      label = point;
      reference_e = e;
      reference_n = n;
    } else {
      symbol = o.UNLABELED_POINTS_SYMBOL;
    }
    const std::int32_t r = take_row(sheet, row, 100);
    sheet.Add(2, r, name);
    sheet.Add(3, r, point);
    sheet.Add(4, r, symbol);
    sheet.Add(5, r, label);
    sheet.Add(6, r, longitude);
    sheet.Add(7, r, latitude);
    sheet.Add(8, r, easting);
    sheet.Add(9, r, northing);
    previous_line = name;
    previous_point = point;
    previous_row = r;
  }
  mark_end();
  report_malformed(malformed_lines, o.INPUT_FILE);
  return row - first_row;
}
