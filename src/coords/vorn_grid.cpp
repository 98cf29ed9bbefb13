/*
 * Walks a land-grid dataset on disk and translates between legal descriptions and
 * longitude/latitude. Visit_Sections steps through four levels of records, each holding the index
 * span of its children, and asks a visitor at each level whether to go deeper; the visitor reads
 * the engine's current records and may write results into the engine. Both lookups end in the
 * boundary held by SectionStream, whose four corners serve quarters and footages alike. Init must
 * have opened the files before a walk.
 */
#include "coords/vorn_grid.h"

#include <cmath>
#include <filesystem>

#include "coords/projection_parameters.h"
#include "coords/units.h"
#include "core/format_text.h"
#include "core/great_circle.h"
#include "core/loop_progress.h"
#include "core/plane_geometry.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"

const std::array<const char*, 4> Footage_Labels = {"FSL", "FWL", "FNL", "FEL"};
const std::array<const char*, 8> Quarter_Keys = {"SW", "NW", "SE", "NE", "S2", "N2", "E2", "W2"};

namespace {

// File codes are ten times the tenths form: 12.2 becomes 122 and -3.2 becomes -32. Rounding comes
// before the cast because such decimals have no exact binary form, and a product just below 122
// would be cut to 121.
std::int16_t To_Code(double tenths) { return static_cast<std::int16_t>(std::nearbyint(tenths * 10)); }

bool Inside_Box(double x, double y, double x_min, double x_max, double y_min, double y_max) {
  return x_min <= x && x <= x_max && y_min <= y && y <= y_max;
}

std::string Upper_Without_Blanks(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    result += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return result;
}

// Walks the whole dataset for the longitude/latitude lookup: meridians are
// pruned by their box, sections by the box of their boundary.
class TLonLat_To_PLS : public TVornVisitor {
 public:
  // These tests store what they see in the engine's output fields before they decide, so a failed
  // lookup leaves the last visited values there, not the earlier ones.
  bool CorrectMeridian(TVornObj& Vorn) override {
    Zardoz_Check_Cancel();
    Zardoz_Show_Line("Meridian = " + std::to_string(Vorn.CurrentMeridian()));
    Vorn._Meridian = Vorn.CurrentMeridian();
    const meridian_type& m = Vorn.meridian_rec;
    return Inside_Box(Vorn._X, Vorn._Y, m.x_min, m.x_max, m.y_min, m.y_max);
  }
  bool CorrectTownship(TVornObj& Vorn) override {
    Zardoz_Check_Cancel();
    Vorn._Township = Vorn.CurrentTownship() / 10.0;
    Zardoz_Show_Line("   Township = " + Vorn.TownshipStr(Vorn._Township, false));
    return true;
  }
  bool CorrectRange(TVornObj& Vorn) override {
    Zardoz_Check_Cancel();
    Vorn._Range = Vorn.CurrentRange() / 10.0;
    return true;
  }
  bool CorrectSection(TVornObj& Vorn) override {
    Zardoz_Check_Cancel();
    // The box belongs to the polygon, so the boundary must be loaded before the test. Section
    // number 0 is never a match.
    Vorn.Load_Section_Stream();
    Vorn._Section = Vorn.CurrentSection();
    const TxyList& s = *Vorn.SectionStream;
    return Vorn._Section != 0 && Inside_Box(Vorn._X, Vorn._Y, s.x_min, s.x_max, s.y_min, s.y_max);
  }
  bool ProcessSection(TVornObj& Vorn) override {
    Zardoz_Check_Cancel();
    Zardoz_Show_Line("      Section = " + std::to_string(Vorn.CurrentSection()));
    Vorn.Easting = 0;
    Vorn.Easting_Direction = 1;
    Vorn.Northing = 0;
    Vorn.Northing_Direction = 0;
    Vorn.Quarter.clear();
    if (Vorn.Footage_From_Section_Lines()) return true;
    throw EOvError("Section not found, cannot get the distance to the section reference lines.");
  }
};

// Prints a meridian's totals when the next meridian begins, because only then are its townships
// and sections all counted; the destructor makes the call for the last one.
class TStatsVisitor : public TVornVisitor {
 public:
  double min_township = 0, max_township = 0, min_range = 0, max_range = 0;
  std::int32_t meridian_counter = 0, township_counter = 0, Section_counter = 0;
  // Not owned. It must outlive the visitor, since the destructor still reads it; while it is null
  // the last summary is not printed.
  TVornObj* engine = nullptr;

  ~TStatsVisitor() override {
    // The last meridian's summary.
    if (meridian_counter > 0 && engine != nullptr) {
      // 999 is a marker, not a count: it makes CorrectMeridian print the totals and return before
      // the cancel check and the next heading.
      meridian_counter = 999;
      CorrectMeridian(*engine);
    }
  }
  bool CorrectMeridian(TVornObj& Vorn) override {
    if (meridian_counter <= 0) {
      Zardoz_Show_Line(Format_Text("Plattora Statistics (%s)", Vorn.PlattoraPath));
      Zardoz_Show_Line(std::string(76, '_'));
      Zardoz_Show_Line("");
    } else {
      Zardoz_Show_Line(Format_Text(" %.0n Townships - Ranges from %s to %s and Townships from %s to %s with %.0n "
                                   "sections \r\n",
                                   township_counter, Vorn.RangeStr(min_range, true), Vorn.RangeStr(max_range, true),
                                   Vorn.TownshipStr(min_township, true), Vorn.TownshipStr(max_township, true),
                                   Section_counter));
      township_counter = 0;
      Section_counter = 0;
      if (meridian_counter == 999) return false;
    }
    Zardoz_Check_Cancel();
    ++meridian_counter;
    Zardoz_Show_Line(Format_Text("%s (%d)", Meridian_Caption(Vorn.CurrentMeridian(), false), Vorn.CurrentMeridian()));
    Init_Min_Max(min_township, max_township);
    Init_Min_Max(min_range, max_range);
    return true;
  }
  bool CorrectTownship(TVornObj& Vorn) override {
    Zardoz_Check_Cancel();
    Update_Min_Max(min_township, max_township, Vorn.CurrentTownship() / 10.0);
    return true;
  }
  bool CorrectRange(TVornObj& Vorn) override {
    Zardoz_Check_Cancel();
    Update_Min_Max(min_range, max_range, Vorn.CurrentRange() / 10.0);
    // Counted here and not in CorrectTownship, because a surveyed township is one pair of township
    // and range: a township record with 5 ranges adds 5.
    ++township_counter;
    return true;
  }
  bool CorrectSection(TVornObj& Vorn) override {
    Zardoz_Check_Cancel();
    // Refusing each section keeps the walk going to the end and avoids loading boundaries.
    // Sections under township code 0 are left out of the count.
    if (Vorn.CurrentTownship() != 0) ++Section_counter;
    return false;
  }
};

}  // namespace

// The defaults accept every record and never end the walk, so a visitor overrides only the levels
// it needs to filter or act on.
bool TVornVisitor::CorrectMeridian(TVornObj&) { return true; }
bool TVornVisitor::CorrectTownship(TVornObj&) { return true; }
bool TVornVisitor::CorrectRange(TVornObj&) { return true; }
bool TVornVisitor::CorrectSection(TVornObj&) { return true; }
bool TVornVisitor::ProcessSection(TVornObj&) { return false; }

bool TVornMinMaxVisitor::CorrectMeridian(TVornObj& Vorn) {
  Zardoz_Check_Cancel();
  return min_meridian <= Vorn.CurrentMeridian() && Vorn.CurrentMeridian() <= max_meridian;
}
bool TVornMinMaxVisitor::CorrectTownship(TVornObj& Vorn) {
  Zardoz_Check_Cancel();
  // The window is compared with the signed file codes: from 3 1/2 South to 12 North is -32 to 120.
  return min_township <= Vorn.CurrentTownship() && Vorn.CurrentTownship() <= max_township;
}
bool TVornMinMaxVisitor::CorrectRange(TVornObj& Vorn) {
  Zardoz_Check_Cancel();
  return min_range <= Vorn.CurrentRange() && Vorn.CurrentRange() <= max_range;
}
bool TVornMinMaxVisitor::CorrectSection(TVornObj& Vorn) {
  Zardoz_Check_Cancel();
  return min_section <= Vorn.CurrentSection() && Vorn.CurrentSection() <= max_section;
}
bool TVornMinMaxVisitor::ProcessSection(TVornObj& Vorn) {
  Zardoz_Check_Cancel();
  Vorn.Load_Section_Stream();
  return true;
}

// A refusal skips everything below the record without reading it, so sections are read only where
// the three upper levels match.
bool TVornTargetVisitor::CorrectMeridian(TVornObj& Vorn) {
  Zardoz_Check_Cancel();
  return Vorn.CurrentMeridian() == target_meridian;
}
bool TVornTargetVisitor::CorrectTownship(TVornObj& Vorn) {
  Zardoz_Check_Cancel();
  return Vorn.CurrentTownship() == target_township;
}
bool TVornTargetVisitor::CorrectRange(TVornObj& Vorn) {
  Zardoz_Check_Cancel();
  return Vorn.CurrentRange() == target_range;
}
bool TVornTargetVisitor::CorrectSection(TVornObj& Vorn) {
  Zardoz_Check_Cancel();
  return Vorn.CurrentSection() == target_section;
}
bool TVornTargetVisitor::ProcessSection(TVornObj& Vorn) {
  Zardoz_Check_Cancel();
  Vorn.Load_Section_Stream();
  return true;
}

TVornObj::TVornObj() : SectionStream(std::make_unique<TxyList>()) {}

TVornObj::~TVornObj() { Close_Files(); }

bool TVornObj::Test_Files(const std::string& path, std::string& error_string) {
  error_string.clear();
  bool all = true;
  for (int i = 1; i <= 8; ++i) {
    const std::string name = Land_Grid_File_Name(i);
    std::error_code error;
    // The overload with an error code does not throw for an unreadable path; such a file counts as
    // missing, and the loop goes on so that the message names them all.
    if (!std::filesystem::is_regular_file(std::filesystem::path(path) / name, error)) {
      error_string += "\r\n  " + name;
      all = false;
    }
  }
  return all;
}

bool TVornObj::Init(const std::string& LandGridBase) {
  Close_Files();
  PlattoraPath = LandGridBase;
  Zardoz_Log_Line("Initializing Plattora files: " + LandGridBase);
  std::string missing;
  if (!Test_Files(LandGridBase, missing)) {
    Report_Run_Warning("Missing Plattora file: [Folder - " + LandGridBase + "]" + missing);
    return false;
  }
  const std::filesystem::path folder(LandGridBase);
  // Position i stands for file number i + 1, so this list, the sizes and the numbering of
  // Land_Grid_File_Name must keep the same order. Files 7 and 8 are required by Test_Files but not
  // opened here.
  TRecordFile* files[6] = {&meridian_file, &township_file, &range_file, &section_file, &plist_file, &point_file};
  const int sizes[6] = {meridian_type::size, township_type::size, range_type::size,
                        section_type::size,  plist_type::size,    point_type::size};
  for (int i = 0; i < 6; ++i) files[i]->Open_Read(folder / Land_Grid_File_Name(i + 1), sizes[i]);
  main_files_are_open = true;
  return true;
}

void TVornObj::Close_Files() {
  for (TRecordFile* file : {&meridian_file, &township_file, &range_file, &section_file, &plist_file, &point_file})
    if (!file->Close()) Zardoz_Show_Line("I/O error while closing a land-grid file");
  main_files_are_open = false;
}

// Each record is read before its test, because the visitor looks at it through the engine. After
// true, the records of all four levels describe the section that ended the walk; after false, they
// are just the last ones read.
bool TVornObj::Visit_Sections(TVornVisitor& Visitor) {
  const std::int64_t meridians = meridian_file.Record_Count();
  for (std::int64_t m = 0; m < meridians; ++m) {
    meridian_file.Read(m, meridian_rec);
    if (!Visitor.CorrectMeridian(*this)) continue;
    // The span includes stop: start 5 and stop 7 give three children, and a stop below start gives
    // none.
    for (std::int32_t t = meridian_rec.start; t <= meridian_rec.stop; ++t) {
      township_file.Read(t, township_rec);
      if (!Visitor.CorrectTownship(*this)) continue;
      for (std::int32_t r = township_rec.start; r <= township_rec.stop; ++r) {
        range_file.Read(r, range_rec);
        if (!Visitor.CorrectRange(*this)) continue;
        for (std::int32_t s = range_rec.start; s <= range_rec.stop; ++s) {
          section_file.Read(s, section_rec);
          if (Visitor.CorrectSection(*this) && Visitor.ProcessSection(*this)) return true;
        }
      }
    }
  }
  return false;
}

bool TVornObj::Load_Section(std::uint8_t user_meridian, double user_range, double user_township,
                            std::int32_t user_section) {
  TVornTargetVisitor visitor;
  visitor.target_meridian = user_meridian;
  visitor.target_township = To_Code(user_township);
  visitor.target_range = To_Code(user_range);
  visitor.target_section = user_section;
  return Visit_Sections(visitor);
}

// Follows the current section's span through the point list to the coordinates, so section_rec
// must be set first. Entries with a negative point index are skipped, as that cannot be a record
// number.
void TVornObj::Load_Section_Stream() {
  SectionStream->Clear();
  for (std::int32_t i = section_rec.start; i <= section_rec.stop; ++i) {
    plist_file.Read(i, plist_rec);
    if (plist_rec.point < 0) continue;
    point_file.Read(plist_rec.point, point_rec);
    SectionStream->Add({point_rec.x, point_rec.y});
  }
  // The corners depend on the complete boundary, so they are found after the last point has been
  // added.
  SectionStream->Determine_Corners();
}

namespace {

// One footage part ("660FNL"): the moved corner line, or false.
bool Footage_Line(std::string part, xy_type SW, xy_type NW, xy_type NE, xy_type SE, int& label, xy_type& P,
                  xy_type& Q) {
  Remove_Grouping_And_Trim(part);
  // The label's index doubles as the direction code. What is left once the label is cut out must
  // parse as a number: "660FNL" gives label 2 and 660 feet, about 201.17 m.
  label = -1;
  for (int k = 0; k < 4; ++k)
    if (part.find(Footage_Labels[k]) != std::string::npos) {
      label = k;
      break;
    }
  if (label < 0) return false;
  part.erase(part.find(Footage_Labels[label]), 3);
  double value = 0;
  int status = 0;
  Text_To_Real_NSEW(part, value, status);
  if (status != 0) return false;
  const double d = value * Meters_Per_Foot;
  // Both ends of the section line move the same distance along one compass bearing, so the new
  // line keeps the slant of the surveyed one instead of running exactly north or east.
  switch (label) {
    case 0:  // from the south line: SW and SE moved north
      Great_Circle_Destination_XY(SW, P, 0, d);
      Great_Circle_Destination_XY(SE, Q, 0, d);
      break;
    case 2:  // from the north line: NW and NE moved south
      Great_Circle_Destination_XY(NW, P, 180, d);
      Great_Circle_Destination_XY(NE, Q, 180, d);
      break;
    case 1:  // from the west line: NW and SW moved east
      Great_Circle_Destination_XY(NW, P, 90, d);
      Great_Circle_Destination_XY(SW, Q, 90, d);
      break;
    default:  // from the east line: NE and SE moved west
      Great_Circle_Destination_XY(NE, P, 270, d);
      Great_Circle_Destination_XY(SE, Q, 270, d);
      break;
  }
  return true;
}

// Three times as long about its centre.
void Triple_Segment(xy_type& P, xy_type& Q) {
  // The step is taken before either end moves: a segment from 0 to 1 becomes -1 to 2.
  const xy_type step = Q - P;
  P = P - step;
  Q = Q + step;
}

}  // namespace

bool TVornObj::PLS_To_LonLat() {
  try {
    // _X and _Y are assigned only on success, so a false return leaves the earlier point in place.
    // _Description, once the section is found, stays rewritten in upper case without blanks.
    if (!Load_Section(static_cast<std::uint8_t>(_Meridian), _Range, _Township, _Section)) return false;
    TxyList& s = *SectionStream;
    xy_type SW{}, NW{}, NE{}, SE{};
    s.Load(s.sw, SW);
    s.Load(s.nw, NW);
    s.Load(s.ne, NE);
    s.Load(s.se, SE);
    _Description = Upper_Without_Blanks(_Description);

    // Footage labels such as FNL contain none of these pairs, so a text with only footages goes on
    // to the part below.
    bool quarter = false;
    for (const char* key : {"SW", "NW", "NE", "SE", "W2", "E2", "S2", "N2"})
      if (_Description.find(key) != std::string::npos) quarter = true;
    if (quarter) {
      std::string tokens;
      // Dropping all other characters turns "NE/SW" into "NESW", the unbroken pairs
      // Apply_Quarter_Tokens needs. In a section from 0 to 1 both ways this leaves the square from
      // 0.25 to 0.5, with its centre at 0.375, 0.375.
      for (char c : _Description)
        if (c == '2' || c == 'E' || c == 'N' || c == 'S' || c == 'W') tokens += c;
      Apply_Quarter_Tokens(tokens, SW, NW, NE, SE);
      _X = (SW.x + NW.x + NE.x + SE.x) / 4;
      _Y = (SW.y + NW.y + NE.y + SE.y) / 4;
      return true;
    }

    const std::size_t comma = _Description.find(',');
    if (comma == std::string::npos) return false;
    int label1 = 0, label2 = 0;
    xy_type P1{}, Q1{}, P2{}, Q2{};
    if (!Footage_Line(_Description.substr(0, comma), SW, NW, NE, SE, label1, P1, Q1)) return false;
    if (!Footage_Line(_Description.substr(comma + 1), SW, NW, NE, SE, label2, P2, Q2)) return false;
    // One line must run east-west and the other north-south; two of the same kind have no crossing
    // that fixes a point.
    const bool first_east_west = label1 == 0 || label1 == 2;
    const bool second_east_west = label2 == 0 || label2 == 2;
    if (first_east_west == second_east_west) return false;
    // The moved lines reach only from corner to corner and may stop short of each other in a
    // skewed section; lengthened, they can still cross.
    Triple_Segment(P1, Q1);
    Triple_Segment(P2, Q2);
    double x = 0, y = 0;
    if (!Segment_Intersection(x, y, P1.x, P1.y, Q1.x, Q1.y, P2.x, P2.y, Q2.x, Q2.y)) return false;
    _X = x;
    _Y = y;
    return true;
  } catch (const std::exception& error) {
    Zardoz_Show_Line(error.what());
    return false;
  }
}

// False means that no box held the point or that the walk was cancelled. Only a cancel is caught
// here, so the EOvError from ProcessSection reaches the caller.
bool TVornObj::LonLat_To_PLS() {
  try {
    TLonLat_To_PLS visitor;
    return Visit_Sections(visitor);
  } catch (const EZardozAbort& abort) {
    Zardoz_Show_Line(abort.what());
    return false;
  }
}

void TVornObj::Plattora_Stats() {
  try {
    // Because the visitor lives inside the try block, its destructor prints the last summary, even
    // of a cancelled walk, before the handler runs.
    TStatsVisitor visitor;
    visitor.engine = this;
    Visit_Sections(visitor);
  } catch (const EZardozAbort& abort) {
    Zardoz_Show_Line(abort.what());
  }
}

bool TVornObj::Footage_From_Section_Lines() {
  TxyList& s = *SectionStream;
  s.Determine_Corners();
  xy_type SW{}, NW{}, NE{}, SE{};
  s.Load(s.sw, SW);
  s.Load(s.nw, NW);
  s.Load(s.ne, NE);
  s.Load(s.se, SE);
  const xy_type point{_X, _Y};
  const xy_type corners[4] = {SW, NW, NE, SE};
  int nearest = 0;
  double best = 1E27;
  for (int k = 0; k < 4; ++k) {
    const double distance = point.Distance(corners[k]);
    if (distance < best) {
      best = distance;
      nearest = k;
    }
  }
  // The nearest corner picks the two lines to measure from: near NE (2) both flags are false,
  // which gives feet from the east and north lines.
  const bool west = nearest == 0 || nearest == 1;
  const bool south = nearest == 0 || nearest == 3;
  xy_type foot{};
  // West line SW-NW, east line SE-NE, south line SW-SE, north line NW-NE.
  if (!(west ? Perpendicular_Foot_XY(SW, NW, point, foot) : Perpendicular_Foot_XY(SE, NE, point, foot))) return false;
  Easting = Great_Circle_Distance_XY(foot, point) * Feet_Per_Meter;
  Easting_Direction = west ? 1 : 3;
  if (!(south ? Perpendicular_Foot_XY(SW, SE, point, foot) : Perpendicular_Foot_XY(NW, NE, point, foot))) return false;
  Northing = Great_Circle_Distance_XY(foot, point) * Feet_Per_Meter;
  Northing_Direction = south ? 0 : 2;
  // PLS_To_LonLat drops blanks and takes the two labels in either order, so it can read this text
  // back, to the whole foot.
  _Description = Format_Text("%.0f%s, %.0f%s", std::nearbyint(Easting), Footage_Labels[Easting_Direction],
                             std::nearbyint(Northing), Footage_Labels[Northing_Direction]);
  Quarter = Quarter_Of_Point(point, SW, NW, NE, SE);
  return true;
}

void Apply_Quarter_Tokens(const std::string& tokens, xy_type& SW, xy_type& NW, xy_type& NE, xy_type& SE) {
  const std::size_t count = tokens.size() / 2;
  // The test comes before the decrement, so the unsigned index stops at 0 without wrapping round.
  // An odd last character belongs to no pair and is ignored.
  for (std::size_t k = count; k-- > 0;) {
    const std::string token = tokens.substr(2 * k, 2);
    // Midpoints are taken anew for each token, before the branches overwrite the corners they come
    // from. With corners at 0 and 1, "SW" keeps (0, 0) and moves NW to (0, 0.5), NE to (0.5, 0.5)
    // and SE to (0.5, 0).
    const xy_type W{(SW.x + NW.x) / 2, (SW.y + NW.y) / 2};
    const xy_type N{(NW.x + NE.x) / 2, (NW.y + NE.y) / 2};
    const xy_type E{(NE.x + SE.x) / 2, (NE.y + SE.y) / 2};
    const xy_type S{(SE.x + SW.x) / 2, (SE.y + SW.y) / 2};
    const xy_type C{(SW.x + NW.x + NE.x + SE.x) / 4, (SW.y + NW.y + NE.y + SE.y) / 4};
    if (token == "SW") NW = W, NE = C, SE = S;
    else if (token == "NW") SW = W, NE = N, SE = C;
    else if (token == "NE") SW = C, NW = N, SE = E;
    else if (token == "SE") SW = S, NW = C, NE = E;
    else if (token == "W2") NE = N, SE = S;
    else if (token == "E2") SW = S, NW = N;
    else if (token == "N2") SW = W, SE = E;
    else if (token == "S2") NW = W, NE = E;
  }
}

std::string Quarter_Of_Point(const xy_type& point, xy_type SW, xy_type NW, xy_type NE, xy_type SE) {
  std::string text;
  // Each pass halves both sides. For a point at 0.3, 0.3 in a section from 0 to 1 the first two
  // passes take SW, then NE, and the text grows in front to "NE/SW".
  for (int count = 0; count <= 8; ++count) {
    const xy_type W{(SW.x + NW.x) / 2, (SW.y + NW.y) / 2};
    const xy_type N{(NW.x + NE.x) / 2, (NW.y + NE.y) / 2};
    const xy_type E{(NE.x + SE.x) / 2, (NE.y + SE.y) / 2};
    const xy_type S{(SE.x + SW.x) / 2, (SE.y + SW.y) / 2};
    const xy_type C{(SW.x + NW.x + NE.x + SE.x) / 4, (SW.y + NW.y + NE.y + SE.y) / 4};
    // Corners are listed as SW, NW, NE, SE; the assignments at the end of the pass rely on this
    // order to make the chosen quadrant the next one to cut.
    const struct {
      const char* name;
      xy_type q[4];
    } quadrants[4] = {
        {"SW", {SW, W, C, S}}, {"NW", {W, NW, N, C}}, {"NE", {C, N, NE, E}}, {"SE", {S, C, E, SE}}};
    int taken = -1;
    // The search ends at the first quadrant that accepts the point, so a point accepted by two
    // neighbours goes to the one listed first.
    for (int k = 0; k < 4 && taken < 0; ++k) {
      TxyList polygon;
      for (const xy_type& p : quadrants[k].q) polygon.Add(p);
      const std::int32_t answer = polygon.inside(point);
      if (answer >= 1 && answer <= 3) taken = k;
    }
    if (taken < 0) return "Error";
    text = text.empty() ? std::string(quadrants[taken].name) : std::string(quadrants[taken].name) + "/" + text;
    SW = quadrants[taken].q[0];
    NW = quadrants[taken].q[1];
    NE = quadrants[taken].q[2];
    SE = quadrants[taken].q[3];
  }
  return text;
}

std::string Grid_Number_Text(bool decimal_fractions, double x) {
  if (!std::isfinite(x)) return {};
  const double whole = std::trunc(x);
  double integral;
  // The first decimal counts quarters. The fraction of 12.2 comes out slightly below 0.2, and
  // rounding restores the 2; digits other than 1 to 3 add no text. The sign is dropped here and
  // becomes a letter in the callers.
  const int q = static_cast<int>(std::trunc(std::nearbyint(std::modf(std::fabs(x), &integral) * 10)));
  std::string text = Format_Text("%.0f", std::fabs(whole));
  switch (q) {
    case 1:
      text += decimal_fractions ? ".25" : "¼";
      break;
    case 2:
      text += decimal_fractions ? ".5" : "½";
      break;
    case 3:
      text += decimal_fractions ? ".75" : "¾";
      break;
    default:
      break;
  }
  return text;
}

std::string TVornObj::RangeString(double Value, bool decimal_fractions) {
  return Grid_Number_Text(decimal_fractions, Value) + (Value <= 0 ? "W" : "E");
}

std::string TVornObj::TownshipString(double Value, bool decimal_fractions) {
  return Grid_Number_Text(decimal_fractions, Value) + (Value <= 0 ? "S" : "N");
}

std::string TVornObj::RangeStr(double Value, bool decimal_fractions) const {
  if (Value == 0) Value = CurrentRange() / 10.0;
  return RangeString(Value, decimal_fractions);
}

std::string TVornObj::TownshipStr(double Value, bool decimal_fractions) const {
  if (Value == 0) Value = CurrentTownship() / 10.0;
  return TownshipString(Value, decimal_fractions);
}

std::string TVornObj::Township_Name(bool decimal_fractions, bool Verbose, bool wyoming_style_labels,
                                    std::string& Township_Description) const {
  std::string r = RangeStr(0, decimal_fractions);
  Township_Description = "Range: " + r;
  // The letter is added after the description has taken the plain text, so a verbose name has
  // "R12W" while the description keeps "Range: 12W".
  if (Verbose) r = "R" + r;
  std::string t = TownshipStr(0, decimal_fractions);
  Township_Description += "\r\n<br/>Township: " + t;
  if (Verbose) t = "T" + t;
  return wyoming_style_labels ? r + "," + t : t + "," + r;
}
