#include "import_export/datasheet_exchange/instrument_imports.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <vector>

#include "coords/coordinate_converter.h"
#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/color_helpers.h"
#include "import_export/readers/line_fields.h"
#include "import_export/readers/record_checks.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/datasheet_target.h"
#include "import_export/import_layer/import_report.h"
#include "platform/text_lines.h"

namespace {

// Characters `first` (from 1) to first + length - 1 of the line; shorter
// lines give what they hold.
std::string field(const std::string& line, int first, int length) {
  if (first < 1 || length < 1 || static_cast<std::size_t>(first - 1) >= line.size()) return {};
  return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(length));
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

// A number of a fixed-width field (line, first column, name): false, with
// the refusal, when the text is no number; `required` refuses an empty one.
bool fixed_number(TRefusalList& refusals, long long line, int first, const char* name, const std::string& text,
                  bool required, double& value) {
  const std::string trimmed = Trim_Text(text);
  if (trimmed.empty()) {
    if (required) refusals.Add(line, first, name, {}, "is missing");
    return false;
  }
  if (Read_File_Number(trimmed, value)) return true;
  refusals.Add(line, first, name, trimmed, "is not a number");
  return false;
}

using TWord = TLineField;
std::vector<TLineField> words_of(const std::string& line) { return Line_Fields(line); }

// A fixed-width number field: read as fixed_number, and standing where the
// file's first value of the field stands (a shifted or cut record reads as
// other numbers otherwise).
bool aligned_number(TRefusalList& refusals, TColumnAnchors& anchors, long long line, int first, const char* name,
                    const std::string& text, bool required, double& value) {
  if (!fixed_number(refusals, line, first, name, text, required, value)) return false;
  long long expected = 0;
  if (anchors.Aligned(name, text, first, expected)) return true;
  refusals.Add(line, TColumnAnchors::Anchor(text, first), name, Trim_Text(text),
               Shifted_Reason(TColumnAnchors::Anchor(text, first), expected));
  return false;
}

void refuse_without_records(const TRefusalList& refusals, const std::string& file, std::size_t records,
                            const char* what) {
  refusals.Refuse_If_Any();
  if (records == 0) Refuse_File(file, std::string("the file holds no ") + what);
}

TRawFile Read_Geonics_EM38(const std::string& file, const TReadOptions& options);
TRawFile Read_Gsm19(const std::string& file, const TReadOptions& options);
TRawFile Read_Modpath(const std::string& file, const TReadOptions& options);
TRawFile Read_Neic(const std::string& file, const TReadOptions& options);
TRawFile Read_Seg_P1(const std::string& file, const TReadOptions& options);

const TImportFormat& instrument_format(const char* name) {
  Add_Instrument_Import_Formats();
  return Import_Format(name);
}

}  // namespace

void Add_Instrument_Import_Formats() {
  static const bool added = [] {
    Add_Import_Format({Geonics_Em38_Format, "g38;txt;dat", &Text_Or_Utf16_Head, &Read_Geonics_EM38});
    Add_Import_Format({Gsm19_Format, "txt;dat;b", &Text_Or_Utf16_Head, &Read_Gsm19});
    Add_Import_Format({Modpath_Format, "txt;ptl;pth", &Text_Or_Utf16_Head, &Read_Modpath});
    Add_Import_Format({Neic_Format, "txt;dat", &Text_Or_Utf16_Head, &Read_Neic});
    Add_Import_Format({Seg_P1_Format, "sp1;p1;txt", &Text_Or_Utf16_Head, &Read_Seg_P1});
    return true;
  }();
  (void)added;
}

namespace {

// Columns an instrument's rows fill, each at the sheet column an option
// chose; the columns between stay blank text columns titled by their
// number, as the sheet names columns without a title.
struct TPlacedColumn {
  std::int32_t Sheet_Column;
  TSheetColumn Column;
};

class TPlacedSheetTarget : public TDatasheetTarget {
 public:
  TPlacedSheetTarget(TSuperGrid& sheet, std::vector<TPlacedColumn> placed)
      : TDatasheetTarget(sheet), m_placed(std::move(placed)) {}
  bool Sheet_Columns(const TRawFile&, const TRawGroup&, std::vector<TSheetColumn>& columns) override {
    std::int32_t last = 1;
    for (const TPlacedColumn& p : m_placed) last = std::max(last, p.Sheet_Column);
    for (std::int32_t col = 2; col <= last; ++col) {
      const auto placed = std::find_if(m_placed.begin(), m_placed.end(),
                                       [col](const TPlacedColumn& p) { return p.Sheet_Column == col; });
      if (placed != m_placed.end()) {
        columns.push_back(placed->Column);
      } else {
        TSheetColumn& blank = columns.emplace_back();
        blank.Title = std::to_string(col);
      }
    }
    return !columns.empty();
  }

 private:
  std::vector<TPlacedColumn> m_placed;
};

TSheetColumn sheet_column(std::string title, TValueKind kind, int cell, bool required) {
  TSheetColumn column;
  column.Title = std::move(title);
  column.Field.Kind = kind;
  column.Field.Cell = cell;
  column.Field.Required = required;
  return column;
}

TImportOutcome import_placed(const char* format, const std::string& file, TSuperGrid& sheet,
                             std::vector<TPlacedColumn> placed) {
  TImportReport report(file);
  TPlacedSheetTarget target(sheet, std::move(placed));
  return Import_Into_Sheet(instrument_format(format), file, target, {}, report);
}

// After three header lines, every line that is not blank is a reading: its
// time (characters 19 to 27, a time of day) and its reading (29 to 39, a
// number standing where the first reading's stands).
TRawFile Read_Geonics_EM38(const std::string& file_name, const TReadOptions&) {
  const std::vector<std::string> lines = Load_Text_File_Lines_Shown(file_name);
  TRawFile raw = One_Group_File(file_name, {"Time", "Magnitude"});
  TRawGroup& group = raw.Groups.front();
  TRefusalList refusals(file_name);
  TColumnAnchors anchors;
  for (std::size_t k = 3; k < lines.size(); ++k) {
    if (Trim_View(lines[k]).empty()) continue;
    const long long line = static_cast<long long>(k) + 1;
    const std::string time = Trim_Text(field(lines[k], 19, 9));
    double value = 0, seconds = 0;
    if (time.empty())
      refusals.Add(line, 19, "Time", {}, "is missing");
    else if (!Read_Time_Of_Day(time, seconds))
      refusals.Add(line, 19, "Time", time, "is not a time of day (h:mm:ss)");
    aligned_number(refusals, anchors, line, 29, "Magnitude", field(lines[k], 29, 11), true, value);
    TRawRow row(static_cast<int>(line));
    row.Add_At(time, 19);
    row.Add_At(Trim_Text(field(lines[k], 29, 11)), 29);
    group.Rows.push_back(std::move(row));
  }
  Check_Last_Line_End(refusals, file_name, lines.size());
  refuse_without_records(refusals, file_name, group.Rows.size(), "readings after its three header lines");
  return raw;
}

// After its first line, identifier lines (holding N, E, W or S) name the
// reading lines that follow: a time (hhmmss or h:mm:ss), a first reading
// and a second one, as many values on each line as on the first. A row
// per reading line: its identifier, then its three values.
TRawFile Read_Gsm19(const std::string& file, const TReadOptions&) {
  const std::vector<std::string> lines = Read_Text_File_Lines(file);
  TRawFile raw = One_Group_File(file, {"Identifier", "Time", "First reading", "Second reading"});
  std::vector<TRawRow>& readings = raw.Groups.front().Rows;
  TRefusalList refusals(file);
  std::string identifier;
  // The magnetometer writes as many values on every reading line as on the
  // first: a line with fewer lost them, one with more is two run together.
  std::size_t values_per_reading = 0;
  long long first_reading_line = 0;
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
    const std::vector<TWord> words = words_of(lines[k]);
    const auto word = [&words](std::size_t n) { return n < words.size() ? words[n] : TWord{}; };
    const long long number = static_cast<long long>(k) + 1;
    double value = 0, seconds = 0;
    const long long after = static_cast<long long>(lines[k].size()) + 1;
    if (!Read_Time_Of_Day(word(0).Text, seconds, true))
      refusals.Add(number, word(0).Column, "time", word(0).Text, "is not a time of day (hhmmss or h:mm:ss)");
    fixed_number(refusals, number, static_cast<int>(words.size() > 1 ? word(1).Column : after), "first reading",
                 word(1).Text, true, value);
    if (words.size() > 2)
      fixed_number(refusals, number, static_cast<int>(word(2).Column), "second reading", word(2).Text, false, value);
    if (values_per_reading == 0) {
      values_per_reading = words.size();
      first_reading_line = number;
    } else if (words.size() != values_per_reading && words.size() > 1) {
      refusals.Add(number, words.size() < values_per_reading ? after : word(values_per_reading).Column, {}, {},
                   (words.size() < values_per_reading ? "is missing: the line holds " : "is too many: the line holds ") +
                       std::to_string(words.size()) + " values where the reading of line " +
                       std::to_string(first_reading_line) + " holds " + std::to_string(values_per_reading));
    }
    TRawRow row(static_cast<int>(number));
    row.Add(identifier);
    for (std::size_t w = 0; w < 3; ++w) row.Add_At(word(w).Text, static_cast<int>(word(w).Column));
    readings.push_back(std::move(row));
  }
  Check_Last_Line_End(refusals, file, lines.size());
  refuse_without_records(refusals, file, readings.size(), "readings");
  return raw;
}

}  // namespace

TImportOutcome Import_Geonics_EM38_File(const std::string& file_name, TSuperGrid& sheet) {
  Zardoz_Clear();
  return import_placed(Geonics_Em38_Format, file_name, sheet,
                       {{2, sheet_column("Time", TValueKind::Text, 0, true)},
                        {3, sheet_column("Magnitude", TValueKind::Real, 1, true)}});
}

TImportOutcome Import_Gsm19_File(TSuperGrid& sheet, const TGsm19_Options& o) {
  std::vector<TPlacedColumn> placed;
  if (o.INCLUDE_IDS) placed.push_back({o.ID_COLUMN, sheet_column("Identifier", TValueKind::Text, 0, false)});
  if (o.INCLUDE_TIME) placed.push_back({o.TIME_COLUMN, sheet_column("Time", TValueKind::Text, 1, true)});
  if (o.INCLUDE_MAG1) placed.push_back({o.MAG1_COLUMN, sheet_column("First reading", TValueKind::Real, 2, true)});
  if (o.INCLUDE_MAG2) placed.push_back({o.MAG2_COLUMN, sheet_column("Second reading", TValueKind::Real, 3, false)});
  return import_placed(Gsm19_Format, o.INPUT_FILE, sheet, std::move(placed));
}

namespace {

// After its first line, every line that is not blank is a path step: path
// number, X, Y, a field left unread, Z and time, numbers between blanks. A
// row per step: path, X, Y, Z and time.
TRawFile Read_Modpath(const std::string& file, const TReadOptions&) {
  const std::vector<std::string> lines = Read_Text_File_Lines(file);
  TRawFile raw = One_Group_File(file, {"Path", "X", "Y", "Z", "Time"});
  std::vector<TRawRow>& steps = raw.Groups.front().Rows;
  TRefusalList refusals(file);
  static const char* const names[] = {"Path", "X", "Y", "", "Z", "Time"};
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::vector<TWord> words = words_of(lines[k]);
    if (words.empty()) continue;
    const long long line = static_cast<long long>(k) + 1;
    if (words.size() < 6) {
      refusals.Add(line, static_cast<long long>(lines[k].size()) + 1, names[words.size() < 4 ? words.size() : 4], {},
                   "is missing: the line has " + std::to_string(words.size()) + " of the 6 fields");
      continue;
    }
    double values[6] = {};
    bool whole = true;
    for (std::size_t f = 0; f < 6; ++f) {
      if (f == 3) continue;  // a field the import does not use
      whole = fixed_number(refusals, line, static_cast<int>(words[f].Column), names[f], words[f].Text, true, values[f]) &&
              whole;
    }
    if (whole && values[0] != std::floor(values[0])) {
      refusals.Add(line, words[0].Column, "Path", words[0].Text, "is not a path number");
      whole = false;
    }
    if (whole) {
      TRawRow row(static_cast<int>(line));
      for (const std::size_t f : {0, 1, 2, 4, 5}) row.Add_At(words[f].Text, static_cast<int>(words[f].Column));
      steps.push_back(std::move(row));
    }
    Zardoz_Progress(static_cast<double>(k), static_cast<double>(std::max<std::size_t>(lines.size() - 1, 1)));
  }
  Check_Last_Line_End(refusals, file, lines.size());
  refuse_without_records(refusals, file, steps.size(), "path steps after its first line");
  return raw;
}

// The path steps into `sheet` from its first data row: offsets added, each
// step coloured by its time and sized as the options say.
std::int32_t fill_modpath(TSuperGrid& sheet, const TModpath_Options& o, const TRawFile& raw) {
  ensure_columns(sheet, 8);
  const char* const titles[] = {"Path", "X", "Y", "Z", "Time", "Color", "Size"};
  for (int k = 0; k < 7; ++k)
    sheet.Define_Column(k + 2, titles[k], k == 5 ? ctColor : ctText, Units_Undefined, 60);
  std::int32_t row = sheet.First_Data_Row();
  for (const TRawRow& step : raw.Groups.front().Rows) {
    const std::int32_t r = take_row(sheet, row, 100);
    const double time = Raw_Number(step, 4);
    sheet.Add(2, r, static_cast<std::int64_t>(Raw_Number(step, 0)));
    sheet.Add(3, r, Raw_Number(step, 1) + o.X_OFFSET, o.XY_DECIMALS);
    sheet.Add(4, r, Raw_Number(step, 2) + o.Y_OFFSET, o.XY_DECIMALS);
    sheet.Add(5, r, Raw_Number(step, 3), o.XY_DECIMALS);
    sheet.Add(6, r, time, o.TIME_DECIMALS);
    sheet.Add(7, r, static_cast<std::int64_t>(Spectrum_Color(o.MAX_TIME - time, 0, o.MAX_TIME)));
    sheet.Add(8, r, o.SPHERE_SIZE, 6);
  }
  return row - sheet.First_Data_Row();
}

// One row per non-empty line, its fields where the options place them:
// longitude, latitude and depth, each standing where the file's first
// value of the field stands, and at least one magnitude. A row per event:
// longitude, latitude, depth, the largest magnitude and MAG1 (blank: none).
TRawFile read_neic_events(const std::string& file, const TNeic_Options& o) {
  Zardoz_Show_Line("Reading data from \"" + file + "\" file ...");
  const std::vector<std::string> lines = Read_Text_File_Lines(file);
  TRawFile raw = One_Group_File(file, {"Longitude", "Latitude", "Depth", "Magnitude", "MAG1"});
  std::vector<TRawRow>& events = raw.Groups.front().Rows;
  TRefusalList refusals(file);
  TColumnAnchors anchors;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& text = lines[k];
    if (Trim_View(text).empty()) continue;
    const long long line = static_cast<long long>(k) + 1;
    double longitude = 0, latitude = 0, depth = 0;
    bool whole = aligned_number(refusals, anchors, line, o.LON_START, "longitude",
                                field(text, o.LON_START, o.LON_LENGTH), true, longitude);
    whole = aligned_number(refusals, anchors, line, o.LAT_START, "latitude", field(text, o.LAT_START, o.LAT_LENGTH),
                           true, latitude) && whole;
    whole = aligned_number(refusals, anchors, line, o.DEPTH_START, "depth", field(text, o.DEPTH_START, o.DEPTH_LENGTH),
                           true, depth) && whole;
    if (whole && (std::fabs(longitude) > 180 || std::fabs(latitude) > 90)) {
      refusals.Add(line, o.LON_START, "longitude", field(text, o.LON_START, o.LON_LENGTH) + " / " +
                                                         Trim_Text(field(text, o.LAT_START, o.LAT_LENGTH)),
                   "is no place on the earth");
      whole = false;
    }
    // A catalogue gives the magnitudes its stations measured; a blank one is none.
    const struct {
      const char* Name;
      int Start, Length;
    } magnitudes[] = {{"MB", o.MB_START, o.MB_LENGTH}, {"MS", o.MS_START, o.MS_LENGTH},
                      {"MAG1", o.MAG1_START, o.MAG1_LENGTH}, {"MAG2", o.MAG2_START, o.MAG2_LENGTH}};
    bool any = false;
    double largest = 0;
    std::string largest_text, mag1_text;
    for (const auto& m : magnitudes) {
      double value = 0;
      const std::string magnitude = field(text, m.Start, m.Length);
      if (!aligned_number(refusals, anchors, line, m.Start, m.Name, magnitude, false, value)) {
        if (!Trim_Text(magnitude).empty()) whole = false;
        continue;
      }
      if (!any || value > largest) {
        largest = value;
        largest_text = Trim_Text(magnitude);
      }
      any = true;
      if (m.Start == o.MAG1_START) mag1_text = Trim_Text(magnitude);
    }
    if (whole && !any) {
      refusals.Add(line, o.MB_START, "magnitude", {}, "is missing: the event has no magnitude");
      whole = false;
    }
    if (whole) {
      TRawRow row(static_cast<int>(line));
      row.Add_At(Trim_Text(field(text, o.LON_START, o.LON_LENGTH)), o.LON_START);
      row.Add_At(Trim_Text(field(text, o.LAT_START, o.LAT_LENGTH)), o.LAT_START);
      row.Add_At(Trim_Text(field(text, o.DEPTH_START, o.DEPTH_LENGTH)), o.DEPTH_START);
      row.Add(largest_text);
      row.Add_At(mag1_text, o.MAG1_START);
      events.push_back(std::move(row));
    }
    if (Zardoz_Cancelled) throw EZardozAbort();
  }
  Check_Last_Line_End(refusals, file, lines.size());
  refuse_without_records(refusals, file, events.size(), "events");
  return raw;
}

TRawFile Read_Neic(const std::string& file, const TReadOptions&) { return read_neic_events(file, TNeic_Options()); }

// The events into `sheet`: positions, a colour and symbol by depth, the
// depth, the largest magnitude, UTM positions and a size class by MAG1.
std::int32_t fill_neic(TSuperGrid& sheet, const TNeic_Options& o, const TRawFile& raw) {
  const int depth_range = std::abs(o.MAX_DEPTH);
  ensure_columns(sheet, 11);
  std::int32_t row = sheet.First_Data_Row();
  for (const TRawRow& event : raw.Groups.front().Rows) {
    const double longitude = Raw_Number(event, 0), latitude = Raw_Number(event, 1), depth = Raw_Number(event, 2);
    const double mag1 = Raw_Number(event, 4);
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
    sheet.Add(7, r, Raw_Number(event, 3), 6);
    sheet.Add(8, r, easting, 0);
    sheet.Add(9, r, northing, 0);
    sheet.Add(10, r, depth * -1000, 0);
    sheet.Add(11, r, static_cast<std::int64_t>(sizes[size_class]));
  }
  return row - sheet.First_Data_Row();
}

}  // namespace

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

namespace {

struct TShot {
  std::string Name, Point, Latitude, Longitude, Easting, Northing;
  double E, N;
};

// Every line that is neither blank nor in a header block (a line beginning
// with "H" and the 19 after it) is a shot point in fixed columns: line name
// 2 to 17, point 18 to 25, latitude 27 to 35, longitude 36 to 45, easting 46
// to 53 and northing 54 to 61. A row per point: line name, point, the
// signed decimal latitude and longitude, easting and northing.
TRawFile Read_Seg_P1(const std::string& file, const TReadOptions&) {
  const std::vector<std::string> lines = Read_Text_File_Lines(file);
  TRawFile raw = One_Group_File(file, {"Line#", "Point#", "Latitude", "Longitude", "Easting", "Northing"});
  std::vector<TRawRow>& shots = raw.Groups.front().Rows;
  TRefusalList refusals(file);
  TColumnAnchors anchors;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (Trim_Text(line).empty()) continue;
    if (line[0] == 'H') {
      k += 19;
      continue;
    }
    const long long number = static_cast<long long>(k) + 1;
    TShot shot{Trim_Text(field(line, 2, 16)), Trim_Text(field(line, 18, 8)), Seg_P1_Degrees(field(line, 27, 9), 2),
               Seg_P1_Degrees(field(line, 36, 10), 3), Trim_Text(field(line, 46, 8)), Trim_Text(field(line, 54, 8)),
               0, 0};
    double latitude = 0, longitude = 0;
    bool whole = fixed_number(refusals, number, 27, "latitude", shot.Latitude, true, latitude);
    whole = fixed_number(refusals, number, 36, "longitude", shot.Longitude, true, longitude) && whole;
    if (whole && (std::fabs(latitude) > 90 || std::fabs(longitude) > 180)) {
      refusals.Add(number, 27, "latitude", shot.Latitude + " / " + shot.Longitude, "is no place on the earth");
      whole = false;
    }
    // The hemisphere letters and the right-aligned coordinates stand at one
    // column in every record: a record moved by a character still reads.
    const struct {
      const char* Name;
      int First, Length;
    } columns[] = {{"latitude", 27, 9}, {"longitude", 36, 10}, {"easting", 46, 8}, {"northing", 54, 8}};
    for (const auto& c : columns) {
      const std::string text = field(line, c.First, c.Length);
      long long expected = 0;
      if (anchors.Aligned(c.Name, text, c.First, expected)) continue;
      const long long anchor = TColumnAnchors::Anchor(text, c.First);
      refusals.Add(number, anchor, c.Name, Trim_Text(text), Shifted_Reason(anchor, expected));
      whole = false;
    }
    whole = fixed_number(refusals, number, 46, "easting", shot.Easting, true, shot.E) && whole;
    whole = fixed_number(refusals, number, 54, "northing", shot.Northing, true, shot.N) && whole;
    if (whole) {
      TRawRow row(static_cast<int>(number));
      for (const auto& [text, column] : {std::pair{&shot.Name, 2}, {&shot.Point, 18}, {&shot.Latitude, 27},
                                         {&shot.Longitude, 36}, {&shot.Easting, 46}, {&shot.Northing, 54}})
        row.Add_At(*text, column);
      shots.push_back(std::move(row));
    }
  }
  Check_Last_Line_End(refusals, file, lines.size());
  refuse_without_records(refusals, file, shots.size(), "shot points");
  return raw;
}

// The shot points into `sheet`, each line's first and last point marked
// and labelled, points further than the minimum distance from the last
// labelled one labelled by their number.
std::int32_t fill_seg_p1(TSuperGrid& sheet, const TSegP1_Options& o, const TRawFile& raw) {
  std::vector<TShot> shots;
  for (const TRawRow& row : raw.Groups.front().Rows)
    shots.push_back({Raw_Text(row, 0), Raw_Text(row, 1), Raw_Text(row, 2), Raw_Text(row, 3), Raw_Text(row, 4),
                     Raw_Text(row, 5), Raw_Number(row, 4), Raw_Number(row, 5)});
  ensure_columns(sheet, 9);
  sheet.Define_Column(2, "Line#", ctText, Units_Undefined, 60);
  sheet.Define_Column(3, "Point#", ctText, Units_Undefined, 60);
  sheet.Define_Column(4, "Symbol", ctSymbol, Units_Undefined, 60);
  sheet.Define_Column(5, "Label", ctText, Units_Undefined, 60);
  sheet.Define_Column(6, "Longitude", ctXY, XY_DD, 60);
  sheet.Define_Column(7, "Latitude", ctXY, XY_DD, 60);
  sheet.Define_Column(8, "Easting", ctText, Units_Undefined, 60);
  sheet.Define_Column(9, "Northing", ctText, Units_Undefined, 60);
  const std::int32_t first_row = std::max(sheet.Row, sheet.First_Data_Row());
  std::int32_t row = first_row;
  std::string previous_line;
  std::string previous_point;
  std::int32_t previous_row = -1;
  double reference_e = 0, reference_n = 0;
  const auto mark_end = [&]() {
    if (previous_row < 0) return;
    sheet.Add(4, previous_row, o.ENDPOINT_SYMBOL);
    sheet.Add(5, previous_row, previous_line + "-" + previous_point);
  };
  for (const TShot& shot : shots) {
    std::string symbol, label;
    if (shot.Name != previous_line || previous_row < 0) {
      mark_end();
      symbol = o.STARTING_POINT_SYMBOL;
      label = shot.Name + "-" + shot.Point;
      reference_e = shot.E;
      reference_n = shot.N;
    } else if (std::hypot(shot.E - reference_e, shot.N - reference_n) > o.MINIMUM_DISTANCE) {
      symbol = o.LABELED_POINTS_SYMBOL;
      label = shot.Point;
      reference_e = shot.E;
      reference_n = shot.N;
    } else {
      symbol = o.UNLABELED_POINTS_SYMBOL;
    }
    const std::int32_t r = take_row(sheet, row, 100);
    sheet.Add(2, r, shot.Name);
    sheet.Add(3, r, shot.Point);
    sheet.Add(4, r, symbol);
    sheet.Add(5, r, label);
    sheet.Add(6, r, shot.Longitude);
    sheet.Add(7, r, shot.Latitude);
    sheet.Add(8, r, shot.Easting);
    sheet.Add(9, r, shot.Northing);
    previous_line = shot.Name;
    previous_point = shot.Point;
    previous_row = r;
  }
  mark_end();
  return row - first_row;
}

}  // namespace

TImportOutcome Import_Modpath_File(TSuperGrid& sheet, const TModpath_Options& o) {
  Zardoz_Show_Line("Reading data from " + o.INPUT_FILE + " ...");
  Zardoz_Show_Line("ModPath (Particle Flowpaths) Import");
  return Import_Computed_Into_Sheet(instrument_format(Modpath_Format), o.INPUT_FILE, sheet, [&](TSuperGrid& s) {
    return fill_modpath(s, o, instrument_format(Modpath_Format).Read(o.INPUT_FILE, TReadOptions()));
  });
}

TImportOutcome Import_Neic_File(TSuperGrid& sheet, const TNeic_Options& o) {
  return Import_Computed_Into_Sheet(instrument_format(Neic_Format), o.INPUT_FILE, sheet,
                         [&](TSuperGrid& s) { return fill_neic(s, o, read_neic_events(o.INPUT_FILE, o)); });
}

TImportOutcome Import_Seg_P1_File(TSuperGrid& sheet, const TSegP1_Options& o) {
  Zardoz_Show_Line("Reading data from " + o.INPUT_FILE + " ...");
  return Import_Computed_Into_Sheet(instrument_format(Seg_P1_Format), o.INPUT_FILE, sheet, [&](TSuperGrid& s) {
    return fill_seg_p1(s, o, instrument_format(Seg_P1_Format).Read(o.INPUT_FILE, TReadOptions()));
  });
}
