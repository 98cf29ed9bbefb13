/*
 * Reads section outlines from text files or existing land-grid files and inserts one LandGrid row
 * per section. Import_Land_Grid_Section fills a TLandImport and calls import_section_data, which
 * picks a reader by format. A reader sets township, range and section in the object, gathers the
 * points and calls Store_Section, which takes those fields, adds corners and acreage, inserts the
 * row and empties the list. Township and range are held in tenths form, where the decimal digit
 * counts quarters.
 */
#include "coords/land_import.h"

#include <cmath>
#include <utility>

#include "coords/coordinate_converter.h"
#include "coords/utm_projection.h"
#include "coords/vorn_grid.h"
#include "core/message_boxes.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/token_reader.h"
#include "core/zardoz.h"

// Read by Import_Land_Grid_Section at each call, so the format has to be set beforehand.
TLandImportType Land_Import_Format = litIHS;

namespace {

// The user chose to abort at a bad field: the import ends silently, while a
// cancel from the progress window goes on to the caller; so this abort keeps
// a name of its own.
class EImportAborted : public EZardozAbort {};

void Ask_Bad_Field(const std::function<TMessageAnswer(const TMessageRequest&)>& ask, const std::string& field,
                   int line_number, const std::string& line) {
  TMessageRequest request;
  request.kind = TMessageKind::Error;
  request.title = "Error";
  request.text = "Bad " + field + " field.\r\n Line Number = " + std::to_string(line_number) +
                 "\r\n Line Contents = -->" + line + "<--\r\n\r\nDo you want to abort?";
  request.yes_no = true;
  request.default_answer = TMessageAnswer::No;
  // Without a way to ask, the problem is reported and the import goes on, as if the answer were
  // No.
  if (!ask) {
    Report_Run_Request(request);
    return;
  }
  if (ask(request) == TMessageAnswer::Yes) throw EImportAborted();
}

// Columns count from 1 and both ends belong to the field: 3 to 4 of "ABCDE" is "CD". A line that
// ends before the field gives an empty text, one that ends inside it gives what is there.
std::string Columns(const std::string& line, int start, int stop) {
  if (static_cast<int>(line.size()) < start) return {};
  return Trim_Text(line.substr(start - 1, stop - start + 1));
}

// Blank or unreadable columns count as 0. The US settings keep the decimal point independent of
// the user's regional settings.
double Column_Real(const std::string& line, int start, int stop) {
  return Text_To_Real_Def_Settings(Columns(line, start, stop), US_Format_Settings(), 0);
}

// Empty fields are kept, so positions stay fixed: "a,,b" gives three fields, and even an empty
// line gives one. Quotes have no special meaning.
std::vector<std::string> Comma_Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c == ',') {
      fields.push_back(Trim_Text(field));
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(Trim_Text(field));
  return fields;
}

// Visits the land-grid files for the Plattora import.
class TPlattoraMinMaxVisitor : public TVornMinMaxVisitor {
 public:
  // Must be set before the visit, as ProcessSection stores through it; the visitor does not own
  // it.
  TLandImport* LandImport = nullptr;
  bool CorrectMeridian(TVornObj& Vorn) override {
    Zardoz_Show_Line("Meridian = " + std::to_string(Vorn.CurrentMeridian()));
    return TVornMinMaxVisitor::CorrectMeridian(Vorn);
  }
  bool CorrectTownship(TVornObj& Vorn) override {
    Zardoz_Show_Line("   Township = " + Vorn.TownshipStr(0, false));
    return TVornMinMaxVisitor::CorrectTownship(Vorn);
  }
  bool CorrectSection(TVornObj& Vorn) override {
    // Checked at each section, so a cancel takes effect in the middle of a township. This is the
    // base exception, which import_section_data passes on to its caller.
    if (Zardoz_Cancelled) throw EZardozAbort();
    return Vorn.CurrentSection() != 0;
  }
  bool ProcessSection(TVornObj& Vorn) override {
    Vorn.Load_Section_Stream();
    LandImport->meridian = Vorn.CurrentMeridian();
    // The code already has the quarters as its last digit, so division alone gives the tenths
    // form: 122 becomes 12.2, twelve and a half. Dividing by an integer would lose that digit.
    LandImport->township = Vorn.CurrentTownship() / 10.0;
    LandImport->range = Vorn.CurrentRange() / 10.0;
    LandImport->section = Vorn.CurrentSection();
    LandImport->Store_Section(*Vorn.SectionStream);
    return false;
  }
};

}  // namespace

// 12.5 becomes 12.2 and -3.25 becomes -3.1. Both truncations go toward zero, so whole part and
// quarters keep the same sign; a fraction between quarters drops to the lower one, 12.9 giving
// 12.3.
double To_Tenths_Form(double value) {
  const double whole = std::trunc(value);
  const double quarters = std::trunc((value - whole) * 4);
  return whole + quarters / 10;
}

TLandImport::TLandImport(ILandGridTable& table) : LandGrid(table) {
  UTM_datum = Datum_Index_By_Name("WGS-84 1984 (NAD-83)");
}

// The limits themselves are inside. Range and township are compared in tenths form, so the limits
// must be in that form too.
bool TLandImport::In_Filter() const {
  if (!filter) return true;
  return min_range <= range && range <= max_range && min_township <= township && township <= max_township;
}

double TLandImport::Corner_Acreage(const xy_type& SW, const xy_type& NW, const xy_type& NE,
                                   const xy_type& SE) const {
  xy_type p[4] = {SW, NW, NE, SE};
  for (xy_type& corner : p) {
    double e = 0, n = 0;
    Lon_Lat_To_UTM_For_Datum(UTM_datum, Lon_To_UTM_Zone(corner.y, corner.x), corner.x, corner.y, e, n);
    corner = {e, n};
  }
  double f = 0;
  for (int i = 0; i < 4; ++i) {
    const xy_type& a = p[i];
    // The remainder pairs the last corner with the first and so closes the outline.
    const xy_type& b = p[(i + 1) % 4];
    f += (a.x + b.x) * (a.y - b.y);
  }
  // Half the sum is the area in square metres, turned into acres and rounded to two decimals:
  // 10000 square metres give 2.47.
  return std::round(std::fabs(f / 2) * 0.000247 * 100) / 100;
}

void TLandImport::Store_Section(TxyList& L) {
  const std::int32_t n = L.Population();
  // An empty outline has no corners to load, so it adds no row.
  if (n == 0) return;
  L.compute_range();
  // Has to come before the loads below, which use the corner positions it finds.
  L.Determine_Corners();
  xy_type SW{}, NW{}, NE{}, SE{};
  L.Load(L.sw, SW);
  L.Load(L.nw, NW);
  L.Load(L.ne, NE);
  L.Load(L.se, SE);
  TLandGridRow row;
  row.Meridian = meridian;
  row.Range = TVornObj::RangeString(range, true);
  row.Township = TVornObj::TownshipString(township, true);
  row.Section = section;
  row.SWLongitude = SW.x;
  row.SWLatitude = SW.y;
  row.NWLongitude = NW.x;
  row.NWLatitude = NW.y;
  row.NELongitude = NE.x;
  row.NELatitude = NE.y;
  row.SELongitude = SE.x;
  row.SELatitude = SE.y;
  row.Acreage = Corner_Acreage(SW, NW, NE, SE);
  row.Points = n;
  std::string stream;
  // Writes x and y on lines of their own, so n points make 2n lines; row.Points holds n, not the
  // number of lines.
  for (std::int32_t k = 0; k < n; ++k) {
    xy_type p{};
    L.Load(k, p);
    stream += Real_To_US_Text(7, p.x) + "\r\n" + Real_To_US_Text(7, p.y) + "\r\n";
  }
  row.PointStream = stream;
  LandGrid.Insert(row);
  // The readers use one list for all sections; without this the next outline would start with
  // these points.
  L.Clear();
}

void TLandImport::import_section_data(TLandImportType input_format, bool newfile) {
  // Without newfile the sections are added to the rows already there. This stands outside the try
  // block, so an error in emptying the table reaches the caller.
  if (newfile) LandGrid.Delete_All();
  try {
    switch (input_format) {
      case litIHS:
      case litWhiteStar:
        Read_Marker_File(true);
        break;
      case litTMC:
        Read_Marker_File(false);
        break;
      case litTobin_GII:
        Read_GII();
        break;
      case litTobin_TDRBM:
        Read_TDRBM();
        break;
      case litVantorel:
        Import_From_Plattora();
        break;
    }
  } catch (const EImportAborted&) {
  } catch (const EParserError&) {
  } catch (const EZardozAbort&) {
    // EImportAborted derives from this type, so its handler has to stay first; otherwise the
    // user's own abort would go on to the caller.
    throw;
  } catch (const std::exception& error) {
    Report_Run_Error("Error", error.what());
  }
}

// A line starting with "*" or ">" heads a section, and the lines up to the next such line are its
// points. With negate the sign of the longitudes is turned.
void TLandImport::Read_Marker_File(bool negate) {
  const std::vector<std::string> lines = Read_Text_File_Lines(input_file_name);
  TxyList points;
  int count = 0;
  bool started = false;
  auto flush = [&] {
    // Needs a header and at least four points. It must run before a new header is read, because
    // Store_Section and In_Filter use the township, range and section still held from the previous
    // one.
    if (started && count >= 4 && In_Filter()) Store_Section(points);
    points.Clear();
    count = 0;
  };
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string line = Trim_Text(lines[index]);
    // Also makes sure that line[0] exists below.
    if (line.empty()) continue;
    const std::vector<std::string> fields = Comma_Fields(line);
    if (line[0] == '*' || line[0] == '>') {
      flush();
      started = true;
      // "*,T12N,R3W,S12P": township, range and section after their letters.
      const char* names[3] = {"Township", "Range", "Section"};
      for (int k = 0; k < 3; ++k) {
        std::string text = fields.size() > static_cast<std::size_t>(k + 1) ? fields[k + 1] : std::string();
        // Removes the leading letter: "T12N" becomes "12N". "S12P" becomes "12P" and loses its
        // final P further down.
        if (!text.empty()) text.erase(0, 1);
        int status = -1;
        if (k < 2) {
          double value = 0;
          Text_To_Real_NSEW(text, value, status);
          (k == 0 ? township : range) = To_Tenths_Form(value);
        } else {
          if (!text.empty() && (text.back() == 'P' || text.back() == 'p')) text.pop_back();
          int value = 0;
          Text_To_Integer_Status(text, value, status);
          if (status == 0) section = value;
        }
        if (status != 0) {
          Ask_Bad_Field(abort_at_bad_field, names[k], static_cast<int>(index), lines[index]);
          break;  // the rest of the header line keeps its previous values
        }
      }
      continue;
    }
    double lon = 0, lat = 0;
    const bool read = fields.size() >= 2 && Try_Text_To_Real_Settings(fields[0], US_Format_Settings(), lon) &&
                      Try_Text_To_Real_Settings(fields[1], US_Format_Settings(), lat);
    if (!read) {
      Ask_Bad_Field(abort_at_bad_field, fields.size() >= 2 ? "Latitude" : "Longitude", static_cast<int>(index),
                    lines[index]);
      continue;
    }
    if (negate) lon = -lon;
    // A point with a zero coordinate is left out and does not count toward the four.
    if (lon != 0 && lat != 0) {
      points.Add({lon, lat});
      ++count;
    }
  }
  // No header follows the last section, so it is stored here.
  flush();
}

// A line starting with "002" opens a section, lines starting with "3" hold two points each, and a
// "9" in column 80 closes and stores it.
void TLandImport::Read_TDRBM() {
  const std::vector<std::string> lines = Read_Text_File_Lines(input_file_name);
  TxyList points;
  bool in_section = false;
  for (const std::string& line : lines) {
    if (line.size() >= 3 && line[0] == '0' && line.substr(1, 2) == "02") {
      township = Column_Real(line, 11, 14);
      range = Column_Real(line, 15, 18);
      // A value above 200 is 200 + n and a half.
      if (township > 200) township = township - 200 + 0.5;
      // 203 becomes 3.5 here and 3.2 in tenths form below, so this step has to come before that
      // conversion.
      if (range > 200) range = range - 200 + 0.5;
      township = To_Tenths_Form(township);
      range = To_Tenths_Form(range);
      std::string digits;
      // Columns trims only the ends, so blanks between the digits are removed here.
      for (char c : Columns(line, 19, 22))
        if (c != ' ') digits += c;
      section = Text_To_Integer_Def(digits, 0);
      // Drops the points of a section that was not closed.
      points.Clear();
      in_section = true;
    } else if (in_section && !line.empty() && line[0] == '3') {
      // The numbers are hundred-thousandths of a degree with west longitude positive: 9512345
      // becomes -95.12345. Longitude is stored first although latitude stands first on the line.
      points.Add({-(Column_Real(line, 9, 16) / 100000), Column_Real(line, 2, 8) / 100000});
      points.Add({-(Column_Real(line, 44, 53) / 100000), Column_Real(line, 37, 43) / 100000});
      if (line.size() >= 80 && line[79] == '9') {
        Store_Section(points);
        in_section = false;
      }
    }
  }
}

void TLandImport::Read_GII() {
  const std::vector<std::string> lines = Read_Text_File_Lines(input_file_name);
  TxyList points;
  auto add_points = [&points](const std::string& line) {
    for (int k = 0; k < 4; ++k) {
      // The four points start at columns 35, 59, 83 and 107, each with twelve columns of longitude
      // and twelve of latitude.
      const int column = 35 + 24 * k;
      points.Add({Column_Real(line, column, column + 11), Column_Real(line, column + 12, column + 23)});
    }
  };
  std::size_t index = 0;
  while (index < lines.size()) {
    // The index moves on at once, since a section may take further lines from the same list below.
    const std::string line = lines[index++];
    if (line.empty()) continue;
    const int type = Text_To_Integer_Def(Columns(line, 3, 3), 0);
    township = To_Tenths_Form(Column_Real(line, 9, 14));
    range = To_Tenths_Form(Column_Real(line, 15, 20));
    section = Text_To_Integer_Def(Columns(line, 21, 22), 0);
    int number = Text_To_Integer_Def(Columns(line, 23, 24), 0);
    const int count = Text_To_Integer_Def(Columns(line, 25, 26), 0);
    if ((type != 3 && type != 4) || !In_Filter()) continue;
    add_points(line);
    // A type 4 section can run over several lines: number 1 of 3 takes two more, twelve points in
    // all. If the file ends early, the points read so far are stored.
    if (type == 4 && number != count) {
      while (index < lines.size() && number < count) {
        add_points(lines[index++]);
        ++number;
      }
    }
    Store_Section(points);
  }
}

void TLandImport::Import_From_Plattora() {
  if (!landgrid_folder) return;
  const std::string& folder = *landgrid_folder;
  TVornObj engine;
  // A missing folder or files that cannot be opened end the import without a message from here.
  if (!engine.Init(folder)) return;
  TPlattoraMinMaxVisitor visitor;
  visitor.LandImport = this;
  visitor.min_meridian = visitor.max_meridian = static_cast<std::uint8_t>(meridian);
  // The engine's codes are ten times the tenths form, 12.2 being 122. Rounding is needed because
  // the product can fall just under the whole number, which the cast would cut to the one below.
  visitor.min_township = static_cast<std::int16_t>(std::nearbyint(min_township * 10));
  visitor.max_township = static_cast<std::int16_t>(std::nearbyint(max_township * 10));
  visitor.min_range = static_cast<std::int16_t>(std::nearbyint(min_range * 10));
  visitor.max_range = static_cast<std::int16_t>(std::nearbyint(max_range * 10));
  try {
    engine.Visit_Sections(visitor);
  } catch (...) {
    // The progress display is closed on failure too; the exception then goes on to
    // import_section_data, which sorts out cancels and errors.
    Zardoz_Close();
    throw;
  }
  Zardoz_Close();
}

void Import_Land_Grid_Section(
    const std::string& file_name, bool filter, std::int32_t meridian, double min_range, double max_range,
    double min_township, double max_township, bool newfile, const std::optional<std::string>& landgrid_folder,
    const std::function<TMessageAnswer(const TMessageRequest& question)>& abort_at_bad_field) {
  // Raises here when no table is installed, before any input is read.
  TLandImport import(Land_Grid_Table());
  import.landgrid_folder = landgrid_folder;
  import.abort_at_bad_field = abort_at_bad_field;
  // Limits given in reverse order are accepted; unswapped, In_Filter would reject every section.
  if (min_range > max_range) std::swap(min_range, max_range);
  if (min_township > max_township) std::swap(min_township, max_township);
  import.input_file_name = file_name;
  import.filter = filter;
  import.meridian = meridian;
  import.min_range = min_range;
  import.max_range = max_range;
  import.min_township = min_township;
  import.max_township = max_township;
  import.import_section_data(Land_Import_Format, newfile);
}
