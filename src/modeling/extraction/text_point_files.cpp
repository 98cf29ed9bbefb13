/*
 * Turns lines of text into particles in two ways. The XYZ path streams the file line by line: a
 * blank TXYZ_Line is copied, its fields are taken by number, and Add_XYZ_Point decides whether a
 * point results. The XYZG path loads all lines first, takes every n-th one and passes it through
 * the spatial filter, the value rules and the duplicate test before adding it. In both, the
 * particle set is initialised before the first point and finalised after the last, and the result
 * of that last step is returned.
 */
#include "modeling/extraction/text_point_files.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/zardoz.h"
#include "modeling/extraction/extraction_summary.h"
#include "modeling/extraction/spatial_filter.h"
#include "modeling/points/particle_proximity.h"
#include "modeling/points/particles.h"

namespace {

constexpr double No_Data_text_point_files = No_Data_Value;

// Callers must look at the result before using value, since a field that fails to convert is
// reported only here and raises nothing.
bool Read_Coordinate(const std::string& field, double& value) {
  int status = -1;
  Text_To_Real_NSEW(field, value, status);
  return status == 0;
}

// The five values of one line of the XYZ file, and which of them read.
struct TXYZ_Line {
  std::int32_t columns[5];
  double values[5] = {0, 0, 0, 0, 0};
  bool read[5] = {false, false, false, false, false};

  // With z_column -1 the Z value counts as read from the start and keeps its 0, because field
  // numbers begin at 1 and no field can match -1. An azimuth or dip column of -1 is likewise never
  // matched, but stays unread.
  TXYZ_Line(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t azi, std::int32_t dip)
      : columns{x, y, z, azi, dip} {
    if (z == -1) read[2] = true;
  }
  void Take_Field(std::int32_t number, const std::string& field) {
    // The loop goes on after a match, so one field can serve several values: with x and azi both
    // 1, field 1 fills values[0] and values[3].
    for (int i = 0; i < 5; ++i)
      if (columns[i] == number) read[i] = Read_Coordinate(field, values[i]);
  }
};

// The read flags are tested first because an unread value still holds a number, usually 0, and
// would otherwise become a point at a false place.
void Add_XYZ_Point(const TXYZ_Line& line, TSpatial_Filter& filter, TParticles& particles) {
  if (!line.read[0] || !line.read[1] || !line.read[2]) return;
  // A grid or table written out with its nulls kept holds -1E27 where there
  // is no value: gridded as a number it would drag the nodes around it
  // towards -5E26.
  if (Is_No_Data(line.values[0]) || Is_No_Data(line.values[1]) || Is_No_Data(line.values[2])) return;
  if (filter.Is_Spatially_Filtered(line.values[0], line.values[1], line.values[2])) return;
  TParticle p{};
  p.ID = 0;
  p.X3 = line.values[0];
  p.Y3 = line.values[1];
  p.Z3 = line.values[2];
  // Azimuth and dip count only as a pair: a line with azimuth 45 and an unreadable dip still gives
  // a point, but both of its angles are stored as no data.
  const bool oriented = line.read[3] && line.read[4];
  p.Azi1 = oriented ? line.values[3] : No_Data_text_point_files;
  p.Dip1 = oriented ? line.values[4] : No_Data_text_point_files;
  particles.Add(p);
}

// Leading and trailing blanks gone, every run of blanks one blank.
std::string Collapse_Blanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    // A blank is dropped at the start or after another blank, so two blanks never stand together
    // in out and at most one is left at the end. "  12   7 " becomes "12 7". Tabs are not blanks
    // here and stay.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// One line of the file, without its end. CR LF, LF and CR each end a line,
// since point files come from every kind of system; false at the end of
// the file. A last line without a line end still counts.
bool Read_Line(std::istream& in, std::string& line) {
  line.clear();
  // Tells an empty line from the end of the file: any character read, even a lone line end, makes
  // the call succeed with an empty line. A file ending in LF gives no extra line, since the next
  // call reads nothing.
  bool any = false;
  for (char c = 0; in.get(c);) {
    any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      // The LF of a CR LF pair is consumed here; left in the stream, it would come back as an
      // empty line on the next call.
      if (in.peek() == '\n') in.get(c);
      return true;
    }
    line += c;
  }
  return any;
}

// A UTF-8 byte-order mark is no part of the first field.
void Skip_Byte_Order_Mark(std::istream& in) {
  char mark[3] = {0, 0, 0};
  if (in.read(mark, 3) && mark[0] == '\xEF' && mark[1] == '\xBB' && mark[2] == '\xBF') return;
  // A file shorter than three bytes sets the end and fail flags, and no line could be read until
  // they are cleared. Going back to the start then returns the bytes that were no mark.
  in.clear();
  in.seekg(0);
}

void Read_Blank_Delimited(std::istream& in, std::int32_t highest, const TXYZ_Line& blank_line,
                          TSpatial_Filter& filter, TParticles& particles) {
  std::string text;
  // An empty line needs no test of its own: no field is taken, X and Y stay unread and
  // Add_XYZ_Point drops it.
  while (Read_Line(in, text)) {
    std::string rest = Collapse_Blanks(text);
    // A fresh copy for each line clears the values and read flags, so a short line cannot inherit
    // a coordinate from the one before it.
    TXYZ_Line line = blank_line;
    // Fields beyond the highest wanted column are not cut off at all. With columns 1, 2 and 3 the
    // loop stops after three fields, however long the line is.
    for (std::int32_t number = 1; number <= highest && !rest.empty(); ++number)
      line.Take_Field(number, Cut_Field(rest, ' '));
    Add_XYZ_Point(line, filter, particles);
  }
}

// Every field of the line is read; a tab ends a field, a line end the line.
void Read_Tab_Delimited(std::istream& in, const TXYZ_Line& blank_line, TSpatial_Filter& filter,
                        TParticles& particles) {
  std::string text;
  while (Read_Line(in, text)) {
    if (text.empty()) continue;
    TXYZ_Line line = blank_line;
    std::int32_t number = 1;
    std::size_t begin = 0;
    // Two tabs in a row enclose an empty field that still uses up a number: in "5", tab, tab, "7"
    // the 7 is field 3. Collapsing runs, as done for blanks, would shift the later columns.
    for (std::size_t tab; (tab = text.find('\t', begin)) != std::string::npos; begin = tab + 1)
      line.Take_Field(number++, text.substr(begin, tab - begin));
    // The last field has no tab behind it, so the loop leaves it over; a line without tabs is
    // handled here as field 1.
    line.Take_Field(number, text.substr(begin));
    Add_XYZ_Point(line, filter, particles);
  }
}

}  // namespace

bool TASCII_XYZ_Extractor::Process(std::int32_t x_column, std::int32_t y_column, std::int32_t z_column,
                                   std::int32_t azi_column, std::int32_t dip_column,
                                   const std::string& ascii_file_name, std::int32_t ascii_format,
                                   std::int32_t Minimum_Points, bool Check_ProDim, TParticles& Particles) {
  Zardoz_Show_Line("Extracting data from " + ascii_file_name + " into memory stream ...");
  TSpatial_Filter filter;
  // This comes before the file is opened, so the caller's set has already been initialised when
  // opening fails and the error is raised.
  Particles.Initialize(XYZ_Particles);
  // Binary mode keeps the C++ library from translating line ends, which Read_Line handles itself.
  std::ifstream in(ascii_file_name, std::ios::binary);
  if (!in) throw EOsError("Unable to open " + ascii_file_name);
  Skip_Byte_Order_Mark(in);
  const TXYZ_Line blank_line(x_column, y_column, z_column, azi_column, dip_column);
  if (ascii_format == 2) {
    const std::int32_t highest = std::max({x_column, y_column, z_column, azi_column, dip_column});
    Read_Blank_Delimited(in, highest, blank_line, filter, Particles);
  } else {
    Read_Tab_Delimited(in, blank_line, filter, Particles);
  }
  // The read loops stop in the same way at the end of the file and on a device error; only the bad
  // flag tells the two apart, so that a partly read file is not finished as if complete.
  if (in.bad()) throw EOsError("Unable to read " + ascii_file_name);
  in.close();
  return Particles.Finalize(Minimum_Points, Check_ProDim);
}

bool Extract_ASCII_XYZ_Particles(std::int32_t x_column, std::int32_t y_column, std::int32_t z_column,
                                 std::int32_t azi_column, std::int32_t dip_column,
                                 const std::string& ascii_file_name, std::int32_t ascii_format,
                                 std::int32_t Minimum_Points, bool Check_ProDim, TParticles& Particles) {
  TASCII_XYZ_Extractor extractor;
  return extractor.Process(x_column, y_column, z_column, azi_column, dip_column, ascii_file_name, ascii_format,
                           Minimum_Points, Check_ProDim, Particles);
}

// --- XYZG -------------------------------------------------------------------------------------

bool TASCII_XYZG_Extractor::Extract(std::int32_t Minimum_Points, bool Check_ProDim, TParticles& Particles) {
  TSpatial_Filter filter;
  Particles.Initialize(XYZG_Particles);
  // The loop asks for a near point before it adds the current one, so a point is never compared
  // with itself and the earlier of two coinciding points is the one kept.
  TParticle_Proximity loaded_points(Particles, Duplicate_Distance);
  // The counters belong to the object, so a second run on it would otherwise add to the first.
  Zero_Counters();
  TWarnings_File error_file;
  if (show_report) error_file.Open();
  // An interval below 1 (a setting never stored reads as 0) means every
  // line; counted as it stands it would parse the first line alone.
  decimation_interval = std::max(decimation_interval, 1);
  // Starting one short of the interval makes the first line count as due. With an interval of 3
  // the counter goes from 2 to 3 at index 0, and the lines taken are 0, 3, 6 and so on.
  std::int32_t line_counter = decimation_interval - 1;
  const std::vector<std::string> lines = Load_Text_File_Lines_Shown(ascii_file_name);
  const auto line_count = static_cast<std::int32_t>(lines.size());
  const char delimiter = ascii_format == 2 ? ' ' : ascii_format == 3 ? '\t' : ',';
  const std::int32_t highest = std::max({x_column, y_column, z_column, g_column});
  for (std::int32_t index = 0; index < line_count; ++index) {
    // Lines are counted before they are parsed, so a header or unreadable line that falls due uses
    // up its turn and no neighbour is taken in its place.
    if (++line_counter != decimation_interval) continue;
    line_counter = 0;
    std::string rest = Trim_Text(lines[static_cast<std::size_t>(index)]);
    // Collapsing the runs also drops the blanks before each field.
    if (delimiter == ' ') rest = Collapse_Blanks(rest);
    double value[4] = {0, 0, 0, 0};
    bool read[4] = {false, false, false, false};
    const std::int32_t columns[4] = {x_column, y_column, z_column, g_column};
    for (std::int32_t number = 1; number <= highest && !rest.empty(); ++number) {
      const std::string field = Cut_Field(rest, delimiter);
      for (int i = 0; i < 4; ++i)
        if (columns[i] == number) read[i] = Read_Coordinate(field, value[i]);
    }
    Zardoz_Progress(index, line_count);
    if (!(read[0] && read[1] && read[2] && read[3])) continue;
    const double x = value[0], y = value[1], z = value[2];
    // G is a variable because the value rules may overwrite it, and the changed value is what gets
    // stored.
    double g = value[3];
    if (filter.Is_Spatially_Filtered(x, y, z)) continue;
    if (!Apply_Value_Rules(g)) continue;
    // The duplicate test comes last, so points already removed by the spatial filter or the value
    // rules are not counted or reported as duplicates.
    if (filter.active && remove_duplicates && loaded_points.Has_Point_Near(x, y, z)) {
      ++duplicates;
      if (show_report) error_file.Write_Line(Duplicate_Point_Warning(x, y, z));
      continue;
    }
    Particles.Add_XYZG(-1, x, y, z, g);
  }
  // When finishing fails the run ends here, without the loaded message or a summary.
  if (!Particles.Finalize(Minimum_Points, Check_ProDim)) return false;
  Zardoz_Show_Line(Integer_To_Grouped_Text(Particles.Population) + " points loaded into memory.");
  if (show_report) {
    // The warnings file is closed before the summary is written, as the summary refers to it by
    // name.
    error_file.Close();
    TExtraction_Summary summary;
    summary.Title = "Data Extraction Summary";
    // The summary holds the addresses of the filter and the particle set, so both must live until
    // Write_Extraction_Summary returns.
    summary.Spatial_Filter = &filter;
    summary.Spatial_Removals = false;
    summary.Setting_Lines = Setting_Lines();
    summary.Particles = &Particles;
    summary.Removal_Lines = Removal_Lines();
    summary.Warnings_File = error_file.File_Name();
    Write_Extraction_Summary(summary, "");
  }
  return true;
}

bool Extract_ASCII_XYZG_Particles(std::int32_t x_column, std::int32_t y_column, std::int32_t z_column,
                                  std::int32_t g_column, const std::string& ascii_file_name,
                                  std::int32_t ascii_format, const TXYZG_Rules& rules, std::int32_t Minimum_Points,
                                  bool Check_ProDim, TParticles& Particles) {
  TASCII_XYZG_Extractor extractor;
  // Assigns only the rules part of the extractor. The counters in rules come along too, but
  // Extract zeroes them before use.
  static_cast<TXYZG_Rules&>(extractor) = rules;
  extractor.x_column = x_column;
  extractor.y_column = y_column;
  extractor.z_column = z_column;
  extractor.g_column = g_column;
  extractor.ascii_file_name = ascii_file_name;
  extractor.ascii_format = ascii_format;
  return extractor.Extract(Minimum_Points, Check_ProDim, Particles);
}

bool Extract_ASCII_XYZG_Particles(std::int32_t x_column, std::int32_t y_column, std::int32_t z_column,
                                  std::int32_t g_column, const std::string& ascii_file_name,
                                  std::int32_t ascii_format, bool remove_duplicates, bool filter_g,
                                  bool discard_lows, double discard_lows_cutoff, bool discard_highs,
                                  double discard_highs_cutoff, bool replace_lows, double replace_lows_cutoff,
                                  double replace_lows_replacement, bool replace_highs, double replace_highs_cutoff,
                                  double replace_highs_replacement, std::int32_t decimation_interval,
                                  bool show_report, std::int32_t Minimum_Points, bool Check_ProDim,
                                  TParticles& Particles) {
  // The settings are passed by position, so their order here must follow the parameter list of
  // Make_XYZG_Rules.
  return Extract_ASCII_XYZG_Particles(
      x_column, y_column, z_column, g_column, ascii_file_name, ascii_format,
      Make_XYZG_Rules(remove_duplicates, filter_g, discard_lows, discard_lows_cutoff, discard_highs,
                      discard_highs_cutoff, replace_lows, replace_lows_cutoff, replace_lows_replacement, replace_highs,
                      replace_highs_cutoff, replace_highs_replacement, decimation_interval, show_report),
      Minimum_Points, Check_ProDim, Particles);
}
