/*
 * Converts a character-format DLG file into a plot document, or writes a report of its header.
 * Process checks the first record and has read_header take the rest of the header; its loop then
 * hands node records to skip_node and line records to read_line. All of them advance one shared
 * TAskii reader, so each must consume exactly the records of its own element or the next one is
 * misread. Points gather in the document's XyList until save_polyline stores them. Failures travel
 * as exceptions, which Process turns into a false result.
 */
#include "plot2d/dlg_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/program_environment.h"
#include "core/run_messages.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/token_reader.h"
#include "core/zardoz.h"
#include "graphics_tables/system_database.h"
#include "plot2d/gprime.h"
#include "plot2d/plot_document_maker.h"

namespace {

struct TControlPoint {
  double latitude = 0, longitude = 0, easting = 0, northing = 0;
};

// Only write_report uses these values; the plot is built without them, so the text fields stay as
// they were read.
struct TDlgHeader {
  std::string first_record, map_name, map_date, scale, sectional_indicator;
  int level = 0, reference_system = 0, zone = 0, units = 0;
  std::string resolution;
  int transformation_parameters = 0, accuracy_records = 0, control_points = 0, categories = 0;
  TControlPoint corners[4];
};

// A DLG whose records stop where the format says more must follow.
class EDlgTruncated : public EOvError {
 public:
  using EOvError::EOvError;
};

// For records that must exist. The main loop calls MoveNext itself, because there the end of the
// data is the normal way out.
void next_record(TAskii& reader, const std::string& what) {
  if (!reader.MoveNext()) throw EDlgTruncated("The DLG file ends inside " + what + ".");
}

bool same_file_ignoring_case(const std::string& a, const std::string& b) {
  // Only the path text is normalised and compared, without asking the disk, so the destination
  // need not exist yet. "cfg/./dlg.rep" matches "cfg/DLG.REP", but two links to one file do not
  // match.
  const std::string x = std::filesystem::path(a).lexically_normal().string();
  const std::string y = std::filesystem::path(b).lexically_normal().string();
  return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
           return std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
         });
}

// The value with exactly that many decimals and ".", right-aligned in width.
std::string fixed(double value, int decimals, std::size_t width) {
  char buffer[64];
  // to_chars ignores the locale, which is what guarantees the "." in the report.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
  const std::string text(buffer, end);
  // -97.5 with 6 decimals and width 12 becomes "-97.500000" behind two blanks. A longer text is
  // returned whole and pushes its column out instead of losing digits.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Records 2 to 14 of the header; record 1 has been read and checked.
void read_header(TAskii& reader, TDlgHeader& h) {
  next_record(reader, "the header");
  // Cut by column and not by token, because a map name can contain blanks.
  h.map_name = reader.Field_Text(1, 38);
  h.map_date = reader.Field_Text(42, 52);
  h.scale = reader.Field_Text(53, 60);
  h.sectional_indicator = reader.Field_Text(64, 66);
  // Two steps: record 3 is passed over and record 4, read by tokens below, becomes the current
  // one.
  next_record(reader, "the header");
  next_record(reader, "the header");
  h.level = reader.I("DLG level");
  h.reference_system = reader.I("ground reference system");
  h.zone = reader.I("zone");
  h.units = reader.I("units");
  h.resolution = reader.S();
  h.transformation_parameters = reader.I("transformation parameters");
  h.accuracy_records = reader.I("accuracy records");
  h.control_points = reader.I("control points");
  h.categories = reader.I("categories");
  // Nothing is taken from records 5 to 10; the four corners follow in 11 to 14.
  for (int k = 5; k <= 10; ++k) next_record(reader, "the header");
  for (TControlPoint& corner : h.corners) {
    next_record(reader, "the control points");
    // The label in front of each corner is dropped. write_report names the corners by position, so
    // the order southwest, northwest, northeast, southeast is relied on.
    reader.S();
    corner.latitude = reader.R("latitude");
    corner.longitude = reader.R("longitude");
    corner.easting = reader.R("easting");
    corner.northing = reader.R("northing");
  }
}

void write_report(const std::string& dest_name, const TDlgHeader& h) {
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  line(h.first_record);
  line("");
  line("Map Name ............................ " + h.map_name);
  line("Map Date (original/photorevision) ... " + h.map_date);
  line("Map Scale ........................... 1:" + h.scale);
  line("Sectional Indicator ................. " + h.sectional_indicator);
  line("DLG Level ........................... DLG/" + std::to_string(h.level));
  line(std::string("Ground Reference System ............. ") + (h.reference_system == 1 ? "UTM" : "unknown"));
  line("Ground Reference Zone ............... " + std::to_string(h.zone));
  line("Central Meridian (based on zone) .... " + std::to_string(Dlg_Central_Meridian(h.zone)));
  line(std::string("Ground Reference Units .............. ") + (h.units == 2 ? "METERS" : "unknown"));
  line("Resolution (0.001\") ................. " + h.resolution);
  line("Transformation Parameters ........... " + std::to_string(h.transformation_parameters));
  line("Accuracy/Miscellaneous Records ...... " + std::to_string(h.accuracy_records));
  line("Control Points ...................... " + std::to_string(h.control_points));
  line("Number Of Categories ................ " + std::to_string(h.categories));
  line("");
  line("Control Coordinates  Longitude  Latitude   Easting   Northing");
  line("------------------- ----------- --------- --------- ----------");
  const char* names[4] = {" Southwest Corner  ", " Northwest Corner  ", " Northeast Corner  ", " Southeast Corner  "};
  for (int k = 0; k < 4; ++k) {
    const TControlPoint& c = h.corners[k];
    // Longitude is printed before latitude to match the column headings, the reverse of the order
    // in the file.
    line(names[k] + fixed(c.longitude, 6, 12) + " " + fixed(c.latitude, 6, 9) + " " + fixed(c.easting, 2, 9) + " " +
         fixed(c.northing, 2, 10));
  }
  Save_File_Safely(dest_name, out);
}

// The settings of one run, the same for every line. default_line styles lines without attribute
// codes as well as those whose codes are not in the database; the bounds matter only with
// apply_filter.
struct TLineOptions {
  bool plot_undefined_attributes;
  LType default_line;
  bool warn_about_undefined;
  bool apply_filter;
  double x_min, x_max, y_min, y_max;
};

void skip_node(TAskii& reader) {
  reader.I();
  reader.R();
  reader.R();
  const int count = reader.I("node line count");
  reader.I();
  const int attributes = reader.I("node attribute count");
  // Twelve entries fit on a record, rounded up: 0 entries take no record, 12 take one, 13 take
  // two. Attributes add one more. A negative count is treated as none.
  const int records = (std::max(count, 0) + 11) / 12 + (attributes != 0 ? 1 : 0);
  for (int k = 0; k < records; ++k) next_record(reader, "a node record");
}

void read_line(TAskii& reader, TGPrime& document, const TLineOptions& o) {
  for (int k = 0; k < 5; ++k) reader.I();
  // Read as a real so that the range check, written so that NaN fails it too, runs before the
  // conversion to an integer.
  const double pairs = reader.R("coordinate pairs");
  const int codes = reader.I("attribute codes");
  reader.I();
  // A pair count no file could hold comes from a damaged record.
  if (!(pairs < 1E8)) throw EOvError("Invalid number of coordinate pairs in a DLG line record.");
  // A count of 0 is raised to 1, so at least one coordinate record is consumed.
  const long count = std::max(1L, std::lround(pairs));
  document.XyList.Clear();
  for (long k = 0; k < count; ++k) {
    // Three pairs stand on a record: 7 pairs load new records at k = 0, 3 and 6.
    if (k % 3 == 0) next_record(reader, "a line's coordinates");
    const double x = reader.R("x"), y = reader.R("y");
    // The pair is read before it is tested, so a rejected point still uses up its tokens. The
    // filter drops single points, not whole lines, and its bounds are inclusive.
    if (o.apply_filter && !(x >= o.x_min && x <= o.x_max && y >= o.y_min && y <= o.y_max)) continue;
    document.XyList.Add({x, y});
  }
  LType line = o.default_line;
  bool draw = true;
  if (codes > 0) {
    next_record(reader, "a line's attribute codes");
    // Only the first major/minor pair decides the style; further pairs on the record are left
    // unread.
    const int major = reader.I("major code"), minor = reader.I("minor code");
    // Tested only when a line carries codes, so a file without any converts without the database.
    if (!dmSys) throw EOvError("The system database is not available yet: DLG attribute codes cannot be styled.");
    if (!dmSys->FindDlgAttribute(major, minor, line)) {
      // The failed lookup was given line to fill in, so the default is set again. Warning and
      // drawing are separate options: a line can be reported and still drawn.
      line = o.default_line;
      if (o.warn_about_undefined)
        Report_Run_Warning(Integer_To_Grouped_Text(major) + "/" + Integer_To_Grouped_Text(minor) + " not defined.");
      draw = o.plot_undefined_attributes;
    }
  }
  if (draw) document.save_polyline(0, line, "", clBlack, 1, true, clWhite, 100, 0, 0, plNone, 1, 10, 14, clBlack, true);
  // Also empties the list when the line was not drawn.
  document.XyList.Clear();
}

}  // namespace

int Dlg_Central_Meridian(int zone) {
  // Zone 10 gives -123 and each further zone adds 6 degrees, so zone 14 gives -99 and zone 19
  // gives -69. Zones outside 10 to 19 get the fixed value -100.
  if (zone >= 10 && zone <= 19) return -123 + (zone - 10) * 6;
  return -100;
}

bool TDlg_To_Vantorel::Process(const std::string& source_name, const std::string& dest_name, bool /*lonlat*/,
                               bool plot_undefined_attributes, const LType& default_line, bool warn_about_undefined,
                               bool apply_filter, double filter_x_min, double filter_x_max, double filter_y_min,
                               double filter_y_max) {
  Zardoz_Show_Line("Converting " + source_name + " DLG file to " + dest_name + " Vantorel format ...");
  std::unique_ptr<TGPrime> document;
  bool result = false;
  try {
    TAskii reader;
    reader.Abort_At_Bad_Value = Abort_At_Bad_Value;
    reader.LoadFromFile(source_name, true, ' ');
    Zardoz_Show_Line("Reading header data ...");
    if (!reader.MoveNext() || reader.Get_Current().find("USGS") == std::string::npos) {
      Zardoz_Error(source_name + " is not a valid DLG file.");
      return false;
    }
    TDlgHeader header;
    header.first_record = reader.Get_Current();
    read_header(reader, header);
    const std::string report = (std::filesystem::path(DNA->Orvane_Config_Folder) / "DLG.REP").string();
    // Decided before the document is created, so a report run makes no plot.
    if (same_file_ignoring_case(dest_name, report)) {
      write_report(dest_name, header);
      return true;
    }
    document = New_Plot_Document(scUnknown, dest_name);
    Zardoz_Show_Line("Reading polyline data ...");
    const TLineOptions options{plot_undefined_attributes,
                               default_line,
                               warn_about_undefined,
                               apply_filter,
                               filter_x_min,
                               filter_x_max,
                               filter_y_min,
                               filter_y_max};
    // Records that are neither N nor L are stepped over one at a time. A cancel only ends this
    // loop; the lines read so far are still saved below.
    while (!Zardoz_Cancelled && reader.MoveNext()) {
      const std::string kind = reader.Command();
      if (kind == "N")
        skip_node(reader);
      else if (kind == "L")
        read_line(reader, *document, options);
    }
    result = !Zardoz_Cancelled;
    if (!Zardoz_Get_Batch_Mode()) {
      document->Update_Header();
      document->SetCoordinates();
    }
    Close_Plot_Document(*document);
  } catch (const EParserError&) {
    // This handler stands before the general one so that the user's own choice to stop brings no
    // error box.
    result = false;
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    result = false;
  }
  return result;
}
