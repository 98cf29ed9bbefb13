#include "import_export/datasheet_exchange/instrument_imports.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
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

// The lines of an import's file, the file checked first.
std::vector<std::string> file_lines(const std::string& file) {
  Check_Import_File(file);
  return Read_Text_File_Lines(file);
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

void refuse_without_records(const TRefusalList& refusals, const std::string& file, std::size_t records,
                            const char* what) {
  refusals.Refuse_If_Any();
  if (records == 0) Refuse_File(file, std::string("the file holds no ") + what);
}

}  // namespace

namespace {

// A time of day as instruments log it: "12:30:45" or "123045", seconds
// with decimals allowed. "1,5:00:0" or a date is no time of a reading.
bool time_of_day(std::string_view text) {
  std::string digits;
  std::size_t at = 0;
  int parts = 0;
  while (at < text.size() && text[at] != '.') {
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end - at != 2 && !(parts == 0 && end - at == 1) && !(parts == 0 && end - at == 6 && end == text.size()) &&
        !(parts == 0 && end - at == 6 && text[end] == '.'))
      return false;
    digits += std::string(end - at == 1 ? "0" : "") + std::string(text.substr(at, end - at));
    ++parts;
    at = end;
    if (at < text.size() && text[at] == ':') {
      if (++at == text.size()) return false;
    } else if (at < text.size() && text[at] != '.') {
      return false;
    }
  }
  if (at < text.size()) {
    if (at + 1 == text.size()) return false;
    for (std::size_t k = at + 1; k < text.size(); ++k)
      if (text[k] < '0' || text[k] > '9') return false;
  }
  if (digits.size() != 6 || (parts != 1 && parts != 3)) return false;
  const int h = std::stoi(digits.substr(0, 2)), m = std::stoi(digits.substr(2, 2)), s = std::stoi(digits.substr(4, 2));
  return h < 24 && m < 60 && s < 60;
}

// A file whose last line has no line end was cut while it was written or
// copied: its last value may have lost digits ("56047.93" read as "5604")
// and still read as a number, so the record is refused rather than kept.
void refuse_cut_end(const std::string& file, TRefusalList& refusals, const std::vector<std::string>& lines) {
  std::ifstream in(std::filesystem::path(reinterpret_cast<const char8_t*>(file.c_str())), std::ios::binary);
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff tail_size = std::min<std::streamoff>(size, 64);
  std::string tail(static_cast<std::size_t>(tail_size), '\0');
  in.seekg(size - tail_size);
  in.read(tail.data(), tail_size);
  // The NUL bytes of UTF-16, the blanks and the end-of-file mark are no record.
  while (!tail.empty() && (tail.back() == '\0' || tail.back() == ' ' || tail.back() == '\t' || tail.back() == '\x1A'))
    tail.pop_back();
  if (tail.empty() || tail.back() == '\n' || tail.back() == '\r') return;
  std::size_t last = lines.size();
  while (last > 0 && Trim_View(lines[last - 1]).empty()) --last;
  if (last == 0) return;
  refusals.Add(static_cast<long long>(last), static_cast<long long>(lines[last - 1].size()) + 1, "", {},
               "the file ends inside this record without a line end: the record is cut");
}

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

bool instrument_head(std::string_view head) {
  return head.find('\0') == std::string_view::npos || head.substr(0, 2) == "\xFF\xFE" ||
         head.substr(0, 2) == "\xFE\xFF";
}

TRawFile read_em38(const std::string& file_name, const TReadOptions&) {
  const std::vector<std::string> lines = Load_Text_File_Lines_Shown(file_name);
  TRawFile raw;
  raw.File = file_name;
  TRawGroup& group = raw.Groups.emplace_back();
  group.Name = "readings";
  group.Titles = {"Time", "Magnitude"};
  TRefusalList refusals(file_name);
  for (std::size_t k = 3; k < lines.size(); ++k) {
    if (Trim_View(lines[k]).empty()) continue;
    const long long line = static_cast<long long>(k) + 1;
    const std::string time = Trim_Text(field(lines[k], 19, 9)), value = Trim_Text(field(lines[k], 29, 11));
    double number = 0;
    if (time.empty())
      refusals.Add(line, 19, "Time", {}, "is missing");
    else if (!time_of_day(time))
      refusals.Add(line, 19, "Time", time, "is not a time of day (hh:mm:ss)");
    fixed_number(refusals, line, 29, "Magnitude", value, true, number);
    TRawRow& row = group.Rows.emplace_back(static_cast<int>(line));
    row.Add_At(time, 19);
    row.Add_At(value, 29);
  }
  refuse_cut_end(file_name, refusals, lines);
  refuse_without_records(refusals, file_name, group.Rows.size(), "readings after its three header lines");
  return raw;
}

TRawFile read_gsm19(const std::string& file_name, const TReadOptions&) {
  const std::vector<std::string> lines = Read_Text_File_Lines(file_name);
  TRawFile raw;
  raw.File = file_name;
  TRawGroup& group = raw.Groups.emplace_back();
  group.Name = "readings";
  group.Titles = {"Identifier", "Time", "First reading", "Second reading"};
  TRefusalList refusals(file_name);
  std::string identifier;
  // The values of the first reading line: a later line with fewer lost
  // one, and its neighbour's column must not take the gap.
  std::size_t values = 0;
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
    double value = 0;
    const long long after = static_cast<long long>(lines[k].size()) + 1;
    if (!words.empty() && !time_of_day(word(0).Text))
      refusals.Add(number, word(0).Column, "time", word(0).Text, "is not a time of day (hhmmss or hh:mm:ss)");
    fixed_number(refusals, number, static_cast<int>(words.size() > 1 ? word(1).Column : after), "first reading",
                 word(1).Text, true, value);
    if (words.size() > 2)
      fixed_number(refusals, number, static_cast<int>(word(2).Column), "second reading", word(2).Text, false, value);
    if (values == 0) {
      values = words.size();
    } else if (words.size() < values && words.size() > 1) {
      refusals.Add(number, after, words.size() == 2 ? "second reading" : "first reading", {},
                   "is missing: the line has " + std::to_string(words.size()) + " of the " + std::to_string(values) +
                       " values the readings before it have");
    } else if (words.size() > values) {
      // A value more than the readings before: a stray or shifted value,
      // which would push the next line's reading into the wrong column.
      refusals.Add(number, words[values].Column, "", words[values].Text,
                   "is one value too many: the line has " + std::to_string(words.size()) + " values where the " +
                       "readings before it have " + std::to_string(values));
    }
    TRawRow& row = group.Rows.emplace_back(static_cast<int>(number));
    row.Add(identifier);
    row.Add_At(word(0).Text, static_cast<int>(word(0).Column));
    row.Add_At(word(1).Text, static_cast<int>(words.size() > 1 ? word(1).Column : after));
    row.Add_At(word(2).Text, static_cast<int>(words.size() > 2 ? word(2).Column : after));
  }
  refuse_cut_end(file_name, refusals, lines);
  refuse_without_records(refusals, file_name, group.Rows.size(), "readings");
  return raw;
}

TRawFile read_modpath(const std::string& file, const TReadOptions&);
TRawFile read_neic(const std::string& file, const TReadOptions&);
TRawFile read_seg_p1(const std::string& file, const TReadOptions&);

const TImportFormat& instrument_format(const char* name) {
  static const bool added = [] {
    Add_Import_Format({Geonics_EM38_Format, "g38;txt;dat", &instrument_head, &read_em38});
    Add_Import_Format({Gsm19_Format, "txt;dat;b", &instrument_head, &read_gsm19});
    Add_Import_Format({Modpath_Format, "txt;ptl;pth", &instrument_head, &read_modpath});
    Add_Import_Format({Neic_Format, "txt;dat", &instrument_head, &read_neic});
    Add_Import_Format({Seg_P1_Format, "sp1;p1;txt", &instrument_head, &read_seg_p1});
    return true;
  }();
  (void)added;
  return Import_Format(name);
}

TImportOutcome import_placed(const char* format, const std::string& file, TSuperGrid& sheet,
                             std::vector<TPlacedColumn> placed) {
  TImportReport report(file);
  TPlacedSheetTarget target(sheet, std::move(placed));
  return Import_Into_Sheet(instrument_format(format), file, target, {}, report);
}

}  // namespace

TImportOutcome Import_Geonics_EM38_File(const std::string& file_name, TSuperGrid& sheet) {
  Zardoz_Clear();
  return import_placed(Geonics_EM38_Format, file_name, sheet,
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

std::int32_t fill_modpath(TSuperGrid& sheet, const TModpath_Options& o) {
  Zardoz_Show_Line("Reading data from " + o.INPUT_FILE + " ...");
  Zardoz_Show_Line("ModPath (Particle Flowpaths) Import");
  const std::vector<std::string> lines = file_lines(o.INPUT_FILE);
  struct TStep {
    std::int64_t Path;
    double X, Y, Z, Time;
  };
  std::vector<TStep> steps;
  TRefusalList refusals(o.INPUT_FILE);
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
    if (whole) steps.push_back({static_cast<std::int64_t>(values[0]), values[1], values[2], values[4], values[5]});
    Zardoz_Progress(static_cast<double>(k), static_cast<double>(std::max<std::size_t>(lines.size() - 1, 1)));
  }
  refuse_cut_end(o.INPUT_FILE, refusals, lines);
  refuse_without_records(refusals, o.INPUT_FILE, steps.size(), "path steps after its first line");
  ensure_columns(sheet, 8);
  const char* const titles[] = {"Path", "X", "Y", "Z", "Time", "Color", "Size"};
  for (int k = 0; k < 7; ++k)
    sheet.Define_Column(k + 2, titles[k], k == 5 ? ctColor : ctText, Units_Undefined, 60);
  std::int32_t row = sheet.First_Data_Row();
  for (const TStep& step : steps) {
    const std::int32_t r = take_row(sheet, row, 100);
    sheet.Add(2, r, step.Path);
    sheet.Add(3, r, step.X + o.X_OFFSET, o.XY_DECIMALS);
    sheet.Add(4, r, step.Y + o.Y_OFFSET, o.XY_DECIMALS);
    sheet.Add(5, r, step.Z, o.XY_DECIMALS);
    sheet.Add(6, r, step.Time, o.TIME_DECIMALS);
    sheet.Add(7, r, static_cast<std::int64_t>(Spectrum_Color(o.MAX_TIME - step.Time, 0, o.MAX_TIME)));
    sheet.Add(8, r, o.SPHERE_SIZE, 6);
  }
  return row - sheet.First_Data_Row();
}

std::int32_t fill_neic(TSuperGrid& sheet, const TNeic_Options& o) {
  const int depth_range = std::abs(o.MAX_DEPTH);
  Zardoz_Show_Line("Reading data from \"" + o.INPUT_FILE + "\" file ...");
  const std::vector<std::string> lines = file_lines(o.INPUT_FILE);
  struct TEvent {
    double Longitude, Latitude, Depth, Magnitude, Mag1;
  };
  std::vector<TEvent> events;
  TRefusalList refusals(o.INPUT_FILE);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& text = lines[k];
    if (Trim_View(text).empty()) continue;
    const long long line = static_cast<long long>(k) + 1;
    TEvent event{};
    bool whole = fixed_number(refusals, line, o.LON_START, "longitude", field(text, o.LON_START, o.LON_LENGTH), true,
                              event.Longitude);
    whole = fixed_number(refusals, line, o.LAT_START, "latitude", field(text, o.LAT_START, o.LAT_LENGTH), true,
                         event.Latitude) && whole;
    whole = fixed_number(refusals, line, o.DEPTH_START, "depth", field(text, o.DEPTH_START, o.DEPTH_LENGTH), true,
                         event.Depth) && whole;
    if (whole && (std::fabs(event.Longitude) > 180 || std::fabs(event.Latitude) > 90)) {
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
    event.Magnitude = -1E300;
    event.Mag1 = 0;
    for (const auto& m : magnitudes) {
      double value = 0;
      if (!fixed_number(refusals, line, m.Start, m.Name, field(text, m.Start, m.Length), false, value)) {
        if (!Trim_Text(field(text, m.Start, m.Length)).empty()) whole = false;
        continue;
      }
      any = true;
      event.Magnitude = std::max(event.Magnitude, value);
      if (m.Start == o.MAG1_START) event.Mag1 = value;
    }
    if (whole && !any) {
      refusals.Add(line, o.MB_START, "magnitude", {}, "is missing: the event has no magnitude");
      whole = false;
    }
    if (whole) events.push_back(event);
    if (Zardoz_Cancelled) throw EZardozAbort();
  }
  refuse_cut_end(o.INPUT_FILE, refusals, lines);
  refuse_without_records(refusals, o.INPUT_FILE, events.size(), "events");
  ensure_columns(sheet, 11);
  std::int32_t row = sheet.First_Data_Row();
  for (const TEvent& e : events) {
    const TColor color = Spectrum_Color(-e.Depth, -depth_range, depth_range);
    double easting = 0, northing = 0;
    if (!Convert_XY(XY_DD, XY_UTM_Meters, e.Longitude, e.Latitude, easting, northing)) {
      // A converter without a UTM zone of its own: the event's own zone
      // on the default datum, rather than no position at all.
      const int zone = std::clamp(static_cast<int>(std::floor((e.Longitude + 180) / 6)) + 1, 1, 60);
      if (!Lon_Lat_To_UTM_For_Datum(Default_Datum, e.Latitude < 0 ? -zone : zone, e.Longitude, e.Latitude, easting,
                                    northing))
        easting = northing = 0;
    }
    const double limits[] = {1, 2, 3, 4, 5, 6, 7};
    const int sizes[] = {2000, 3000, 5000, 8000, 12000, 17000, 23000, 30000};
    int size_class = 0;
    while (size_class < 7 && e.Mag1 > limits[size_class]) ++size_class;
    const std::int32_t r = take_row(sheet, row, 10);
    sheet.Add(2, r, e.Longitude, 6);
    sheet.Add(3, r, e.Latitude, 6);
    sheet.Add(4, r, static_cast<std::int64_t>(color));
    sheet.Add(5, r, Int_Pair_To_Text(o.SYMBOL, static_cast<int>(color)));
    sheet.Add(6, r, -e.Depth, 6);
    sheet.Add(7, r, e.Magnitude, 6);
    sheet.Add(8, r, easting, 0);
    sheet.Add(9, r, northing, 0);
    sheet.Add(10, r, e.Depth * -1000, 0);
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

std::int32_t fill_seg_p1(TSuperGrid& sheet, const TSegP1_Options& o) {
  Zardoz_Show_Line("Reading data from " + o.INPUT_FILE + " ...");
  const std::vector<std::string> lines = file_lines(o.INPUT_FILE);
  struct TShot {
    std::string Name, Point, Latitude, Longitude, Easting, Northing;
    double E, N;
  };
  std::vector<TShot> shots;
  TRefusalList refusals(o.INPUT_FILE);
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
    double degrees = 0;
    bool whole = fixed_number(refusals, number, 27, "latitude", shot.Latitude, true, degrees);
    whole = fixed_number(refusals, number, 36, "longitude", shot.Longitude, true, degrees) && whole;
    whole = fixed_number(refusals, number, 46, "easting", shot.Easting, true, shot.E) && whole;
    whole = fixed_number(refusals, number, 54, "northing", shot.Northing, true, shot.N) && whole;
    if (whole) shots.push_back(std::move(shot));
  }
  refuse_cut_end(o.INPUT_FILE, refusals, lines);
  refuse_without_records(refusals, o.INPUT_FILE, shots.size(), "shot points");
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

// The rows an import computes (colours, positions, symbols, labels) are
// first written into a sheet of their own, then handed to the layer as a
// file read: each column keeps its title, kind and unit, every cell the
// text the import made, and the user's sheet is replaced only when the
// whole file was read.
// The rows of the computed sheet from its first data row, as raw rows of
// its columns 2 to the last one holding a title or a cell (`last`).
TRawFile computed_raw(const std::string& file, const TSuperGrid& computed, std::int32_t rows, std::int32_t& last) {
  const std::int32_t first = computed.First_Data_Row();
  last = 1;
  for (std::int32_t col = 2; col < computed.ColCount(); ++col)
    for (std::int32_t row = 0; row < first + rows && last < col; ++row)
      if (row != 1 && !computed.Cell_Is_Empty(col, row)) last = col;
  TRawFile raw;
  raw.File = file;
  TRawGroup& group = raw.Groups.emplace_back();
  group.Name = Import_File_Name(file);
  for (std::int32_t row = first; row < first + rows; ++row) {
    TRawRow& out = group.Rows.emplace_back(static_cast<int>(row - first + 1));
    for (std::int32_t col = 2; col <= last; ++col) out.Add(computed.Cell(col, row));
  }
  return raw;
}

class TComputedSheetTarget : public TDatasheetTarget {
 public:
  TComputedSheetTarget(TSuperGrid& sheet, const TSuperGrid& computed, const std::int32_t& last)
      : TDatasheetTarget(sheet), m_computed(computed), m_last(last) {}
  bool Sheet_Columns(const TRawFile&, const TRawGroup&, std::vector<TSheetColumn>& columns) override {
    for (std::int32_t col = 2; col <= m_last; ++col) {
      TSheetColumn& column = columns.emplace_back();
      column.Title = m_computed.Cells(col, 0);
      if (column.Title.empty()) column.Title = std::to_string(col);
      column.Type = m_computed.ColType(col);
      column.Unit = m_computed.ColUnit(col);
      column.Field.Kind = TValueKind::Text;
      column.Field.Cell = col - 2;
    }
    return !columns.empty();
  }

 private:
  const TSuperGrid& m_computed;
  const std::int32_t& m_last;
};

TImportOutcome import_computed(const char* format, const std::string& file, TSuperGrid& sheet,
                               const std::function<std::int32_t(TSuperGrid&)>& fill) {
  TSuperGrid computed(sheet.Personality);
  computed.Clear(2, 100);
  std::int32_t last = 1;
  TImportReport report(file);
  TComputedSheetTarget target(sheet, computed, last);
  return Import_Into_Sheet(instrument_format(format), file, target, {}, report,
                           [&] { return computed_raw(file, computed, fill(computed), last); });
}

// The format table's readers of these files, with the options' defaults.
TRawFile read_computed(const std::string& file, const std::function<std::int32_t(TSuperGrid&)>& fill) {
  TSuperGrid computed(Generic_Personality);
  computed.Clear(2, 100);
  std::int32_t last = 1;
  return computed_raw(file, computed, fill(computed), last);
}

TRawFile read_modpath(const std::string& file, const TReadOptions&) {
  TModpath_Options o;
  o.INPUT_FILE = file;
  return read_computed(file, [&](TSuperGrid& s) { return fill_modpath(s, o); });
}

TRawFile read_neic(const std::string& file, const TReadOptions&) {
  TNeic_Options o;
  o.INPUT_FILE = file;
  return read_computed(file, [&](TSuperGrid& s) { return fill_neic(s, o); });
}

TRawFile read_seg_p1(const std::string& file, const TReadOptions&) {
  TSegP1_Options o;
  o.INPUT_FILE = file;
  return read_computed(file, [&](TSuperGrid& s) { return fill_seg_p1(s, o); });
}

}  // namespace

TImportOutcome Import_Modpath_File(TSuperGrid& sheet, const TModpath_Options& o) {
  return import_computed(Modpath_Format, o.INPUT_FILE, sheet, [&](TSuperGrid& s) { return fill_modpath(s, o); });
}

TImportOutcome Import_Neic_File(TSuperGrid& sheet, const TNeic_Options& o) {
  return import_computed(Neic_Format, o.INPUT_FILE, sheet, [&](TSuperGrid& s) { return fill_neic(s, o); });
}

TImportOutcome Import_Seg_P1_File(TSuperGrid& sheet, const TSegP1_Options& o) {
  return import_computed(Seg_P1_Format, o.INPUT_FILE, sheet, [&](TSuperGrid& s) { return fill_seg_p1(s, o); });
}
