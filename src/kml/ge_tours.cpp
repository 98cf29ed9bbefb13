/*
 * Writes Google Earth tours, the camera flights of a gx:Tour, from datasheet rows, from fixed
 * options or from KML on the clipboard. The row-driven tools declare their columns, open the tour
 * and let the base class's Process call Process_Row, which appends flights to the open playlist;
 * the path tools collect their points first and fly them afterwards. Circles and paths share
 * Ge_Circle_Flights and Ge_Path_Tour. The playlist must be closed before placemarks are written,
 * so Finalize closes it first and then hands over to kml_writer_object::Finalize.
 */
#include "kml/ge_tours.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "core/angles.h"
#include "core/great_circle.h"
#include "core/plane_geometry.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "kml/ge_lines.h"
#include "kml/kml_reader.h"
#include "platform/text_lines.h"

namespace fs = std::filesystem;

namespace {

// A number with a fixed count of decimals and ".", as the golf placemarks
// write their coordinates.
std::string fixed_text(double value, int decimals) {
  char buffer[64];
  // std::to_chars ignores the locale, so a decimal comma can never get into a
  // longitude,latitude,altitude triple. With 6 decimals, 12.5 becomes 12.500000.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, written.ptr);
}

// Absolute altitude in metres at which fly-over 4 begins and ends.
constexpr double Space_Altitude = 14324000;
// The route of a virtual tour.
constexpr TColor Route_Color = 0x00FFFF;  // yellow

// Opens (1) or closes (0) the balloon of the placemark whose id is target.
void balloon_update(kml_writer_object& writer, std::int32_t target, int visibility) {
  writer.say("<gx:AnimatedUpdate>");
  writer.say("   <Update>");
  // An empty targetHref points the update at the document that holds it, so target must be the id
  // of a placemark written to the same file.
  writer.say("      <targetHref/>");
  writer.say("      <Change>");
  writer.say("         <Placemark targetId=\"" + std::to_string(target) + "\">");
  writer.say("            <gx:balloonVisibility>" + std::to_string(visibility) + "</gx:balloonVisibility>");
  writer.say("         </Placemark>");
  writer.say("      </Change>");
  writer.say("   </Update>");
  writer.say("</gx:AnimatedUpdate>");
}

// A pause written with one decimal.
void tour_wait(kml_writer_object& writer, double seconds) {
  writer.say("<gx:Wait>");
  writer.say("   <gx:duration>" + fixed_text(seconds, 1) + "</gx:duration>");
  writer.say("</gx:Wait>");
}

// The placemark's balloon: a link to a web page, or the text of a file of
// the project folder (its lines run together); empty when there is neither.
std::string site_description(const std::string& link, const std::string& project_folder) {
  std::string lower = link;
  // Only this copy is lowered, for the test below; the link keeps its own case. The cast matters
  // because std::tolower is undefined for negative char values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A text with www anywhere in it becomes a link; other text is tried as a file name.
  if (lower.find("www") != std::string::npos)
    return "<description><![CDATA[<p><a href=\"" + Kml_Escape(link) +
           "\">Click here for more information.</a></p><br/>... or click on the Play button to continue to next "
           "site.]]></description>";
  std::string name = Trim_Text(link);
  // Lets a path typed with backslashes work on systems that separate folders with a slash.
  std::replace(name.begin(), name.end(), '\\', '/');
  std::error_code ec;
  const fs::path file = fs::path(project_folder) / name;
  // The error code overload reports a bad path as no file instead of throwing, so a missing file
  // leaves the balloon empty and the tour goes on.
  if (name.empty() || !fs::is_regular_file(file, ec)) return "<description></description>";
  std::ifstream in(file, std::ios::binary);
  std::string text, line;
  while (std::getline(in, line)) {
    // The file is opened in binary, so the carriage return of a Windows line end is still there
    // and is dropped by hand.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line;
  }
  // An end of the section inside the file's text would end it early and
  // leave the rest as broken markup: it is split across two sections.
  for (std::size_t at = text.find("]]>"); at != std::string::npos; at = text.find("]]>", at + 15))
    text.replace(at, 3, "]]]]><![CDATA[>");
  // The loop above moves on by 15, the length of its replacement text, so it does not search its
  // own output again.
  return "<description><![CDATA[" + text + "]]></description>";
}

}  // namespace

// Must be matched by Ge_Tour_Close. The name is written before the playlist opens, which makes it
// the tour's name.
void Ge_Tour_Open(kml_writer_object& writer, const std::string& title) {
  writer.say("<gx:Tour>");
  writer.set_name(title);
  writer.say("<gx:Playlist>");
}

void Ge_Tour_Close(kml_writer_object& writer) {
  writer.say("</gx:Playlist>");
  writer.say("</gx:Tour>");
}

// Sets the camera on a circle round the centre in steps of 10 degrees, looking inward from each
// stop. 36 flights cover bearings 0 to 350 from the first one, so the last flight stops one step
// short of the start; 0 flights write nothing.
void Ge_Circle_Flights(kml_writer_object& writer, const TGeCircleFlight& c) {
  for (std::int32_t k = 0; k < c.Flights; ++k) {
    const double bearing = c.First_Bearing + 10.0 * k;
    double lon = 0, lat = 0;
    Great_Circle_Destination(lon, lat, c.Longitude, c.Latitude, bearing, c.Radius);
    // Measured from the camera back to the centre, because on a sphere this differs slightly from
    // the outward bearing plus 180.
    const double heading = Great_Circle_Bearing(lon, lat, c.Longitude, c.Latitude);
    const bool first = k == 0;
    // The second argument is true for a smooth flight and false for a bounce. The first flight
    // alone can bounce, and it has its own duration because it brings the camera in from
    // elsewhere.
    writer.FlyTo(first ? c.First_Duration : c.Duration, !(first && c.First_Bounce), lon, lat, c.Altitude_Mode,
                 c.Altitude, heading, c.Tilt);
  }
}

// --- Fly-over 1 ---

TGE_Fly1::TGE_Fly1(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                   const TGeFly1Options& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {}

bool TGE_Fly1::Process() {
  DefCol(Command, o.Command_Column, true);
  // The position is optional, so a row with just a command and a duration, such as WAIT, can still
  // be read.
  if (o.X_Column > 0 && o.Y_Column > 0)
    DefCol(XY, o.X_Column, XY_DD, true, false, o.Y_Column);
  if (o.Elevation_Column > 0)
    DefCol(Z1, o.Elevation_Column, Linear_Meters, false, false);
  else
    DefConst(Z1, 0);
  // A column that is not chosen becomes the constant 0: heading north, a level view, or no flying
  // time.
  for (auto [variable, column] : {std::pair{&Heading, o.Heading_Column}, std::pair{&Inclination, o.Inclination_Column},
                                  std::pair{&Fly_Duration, o.Fly_Duration_Column}}) {
    if (column > 0)
      DefCol(*variable, column, Units_Undefined, false, false);
    else
      DefConst(*variable, 0);
  }
  // Stops on a refused column before anything of the tour is written.
  if (Aborting) return false;
  // Has to come before the rows are read, since Process_Row writes straight into the open
  // playlist.
  Ge_Tour_Open(*this, o.Tour_Title);
  if (!TDataGator::Process()) return false;
  // A script of no known command would give a tour that shows nothing.
  if (!flown) {
    Zardoz_Error("No row of the fly-over script holds START, FLYTO, BOUNCE, CIRCLE or WAIT.");
    Abort();
    return false;
  }
  Finalize();
  return true;
}

void TGE_Fly1::Process_Row() {
  // Commands match in any letter case and with blanks around them.
  const std::string command = Upper_Case(Trim_Text(Command.Value));
  if (command == "START" || command == "BOUNCE" || command == "FLYTO") {
    // START places the camera at once, whatever the duration cell holds.
    const double duration = command == "START" ? 0 : Fly_Duration.Value;
    FlyTo(duration, command != "BOUNCE", XY.X, XY.Y, Kml_Absolute, Z1.Value, Heading.Value, Inclination.Value);
  } else if (command == "CIRCLE") {
    TGeCircleFlight circle;
    circle.Longitude = XY.X;
    circle.Latitude = XY.Y;
    circle.Radius = o.Circle_Radius;
    // The circle begins where the camera, facing the centre, looks along the row's heading:
    // heading 90 gives bearing -90, so it starts west of the centre and looks east.
    circle.First_Bearing = Heading.Value - 180;
    circle.Flights = 36;
    circle.Altitude = Z1.Value;
    circle.Tilt = Inclination.Value;
    // The row's duration covers the way to the circle; the steps after it take the duration from
    // the options.
    circle.First_Duration = Fly_Duration.Value;
    circle.Duration = o.Circle_Duration;
    Ge_Circle_Flights(*this, circle);
  } else if (command == "WAIT") {
    wait(Fly_Duration.Value);
  } else {
    // A row with another command is ignored and leaves flown as it was, so a script of such rows
    // ends in the error in Process.
    return;
  }
  flown = true;
}

void TGE_Fly1::Finalize() {
  Ge_Tour_Close(*this);
  kml_writer_object::Finalize();
}

// --- Path tours ---

bool Ge_Path_Tour(kml_writer_object& writer, std::vector<xy_type> points, const TGePathTourOptions& o,
                  TGePathView view) {
  // Checked before the tour is opened, so a refusal leaves nothing half written.
  if (points.size() < 3) {
    Zardoz_Error("This program requires at least " + std::to_string(3) + " data points.");
    return false;
  }
  // Plain mean of the points as given, taken before smoothing moves them.
  xy_type centre{0, 0};
  for (const xy_type& p : points) centre.x += p.x, centre.y += p.y;
  centre.x /= static_cast<double>(points.size());
  centre.y /= static_cast<double>(points.size());
  Ge_Tour_Open(writer, o.Tour_Title);
  if (o.Smoothing > 0) {
    TKmlPoints path;
    for (const xy_type& p : points) path.push_back({p.x, p.y, 0});
    Ge_Smooth_Points(path, o.Smoothing);
    // Copies back by index, so the smoothing has to leave path with as many points as it was
    // given. The points are this function's own copy; the caller's stay unchanged.
    for (std::size_t k = 0; k < points.size(); ++k) points[k] = {path[k].X, path[k].Y};
  }
  // Declared outside the loop because the last point has no next one to look at: it keeps the
  // heading of the final leg, unless the view is on the centre.
  double heading = 0;
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    heading = view == TGePathView::At_Centre ? Great_Circle_Bearing_XY(points[k], centre)
                                             : Great_Circle_Bearing_XY(points[k], points[k + 1]);
    writer.FlyTo(o.Duration, true, points[k].x, points[k].y, Kml_Relative_To_Ground, o.Altitude, heading, o.Tilt);
  }
  const xy_type& last = points.back();
  if (view == TGePathView::At_Centre) heading = Great_Circle_Bearing_XY(last, centre);
  // Ahead_Then_Down ends the tour looking straight down, a tilt of -90; the other views keep the
  // chosen tilt.
  writer.FlyTo(o.Duration, true, last.x, last.y, Kml_Relative_To_Ground, o.Altitude, heading,
               view == TGePathView::Ahead_Then_Down ? -90 : o.Tilt);
  Ge_Tour_Close(writer);
  return true;
}

TGE_Fly2::TGE_Fly2(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                   const TGePathTourOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {}

bool TGE_Fly2::Process() {
  DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
  if (Aborting) return false;
  // A second run would otherwise add its points to those of the first.
  Particles.clear();
  if (!TDataGator::Process()) return false;
  // One class serves two commands: fly-over 3 looks at the centre of the points, any other command
  // looks ahead along the path.
  const TGePathView view = op_type == ge_flyover3_command ? TGePathView::At_Centre : TGePathView::Ahead;
  // The path is flown after the rows are read, because the centre and the smoothing need the whole
  // set of points.
  if (!Ge_Path_Tour(*this, Particles, o, view)) {
    Abort();
    return false;
  }
  Finalize();
  return true;
}

void TGE_Fly2::Process_Row() { Particles.push_back({XY.X, XY.Y}); }

// --- Fly-over 4 ---

TGE_Fly4::TGE_Fly4(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                   const TGeFly4Options& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {}

// Reads no rows: the tour drops from Space_Altitude to the site, circles it three times and climbs
// back, with heights and radii scaled by the project radius above the ground elevation.
bool TGE_Fly4::Process() {
  const double G = o.Ground_Elevation, R = o.Project_Radius;
  const double lon = o.Longitude, lat = o.Latitude;
  Ge_Tour_Open(*this, o.Tour_Title);
  FlyTo(0, true, lon, lat, Kml_Absolute, Space_Altitude, 0, -90);
  FlyTo(50, false, lon, lat, Kml_Absolute, G + 5 * R, 0, -90);
  FlyTo(10, true, lon, lat, Kml_Absolute, G + 2 * R, 0, -90);
  // Each turn is closer, lower and flatter in view. With ground 100 and radius 200, the circles
  // have radii 500, 300 and 200 at altitudes 500, 300 and 150.
  struct {
    double radius, altitude, tilt;
  } const turns[3] = {{2.5 * R, G + 2 * R, -45}, {1.5 * R, G + R, -30}, {R, G + 0.25 * R, -20}};
  for (const auto& turn : turns) {
    TGeCircleFlight circle;
    circle.Longitude = lon;
    circle.Latitude = lat;
    circle.Radius = turn.radius;
    circle.Altitude = turn.altitude;
    circle.Tilt = turn.tilt;
    // Five seconds to move over from the previous view, then one second per step.
    circle.First_Duration = 5;
    circle.Duration = 1;
    Ge_Circle_Flights(*this, circle);
  }
  FlyTo(10, true, lon, lat, Kml_Absolute, G + 2 * R, 0, -90);
  FlyTo(50, false, lon, lat, Kml_Absolute, Space_Altitude, 0, -90);
  Ge_Tour_Close(*this);
  kml_writer_object::Finalize();
  return true;
}

// --- Fly-over 5 ---

TGE_Fly5::TGE_Fly5(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                   const TGeFly5Options& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {}

bool TGE_Fly5::Process() {
  // Unlike the script of fly-over 1, each column is required here, since a circle needs all of
  // these values.
  DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
  DefCol(Elevation, o.Elevation_Column, Linear_Meters, true, true);
  DefCol(Radius, o.Radius_Column, Linear_Meters, true, true);
  DefCol(Tilt, o.Tilt_Column, Units_Undefined, false, true);
  DefCol(shift_time, o.Transition_Column, Units_Undefined, false, true);
  DefCol(rotation_time, o.Rotation_Column, Units_Undefined, false, true);
  if (Aborting) return false;
  Ge_Tour_Open(*this, o.Tour_Title);
  if (!TDataGator::Process()) return false;
  if (!flown) {
    Zardoz_Error("No row of the datasheet gives a point to circle.");
    Abort();
    return false;
  }
  Finalize();
  return true;
}

void TGE_Fly5::Process_Row() {
  TGeCircleFlight circle;
  circle.Longitude = XY.X;
  circle.Latitude = XY.Y;
  circle.Radius = Radius.Value;
  circle.Altitude = Elevation.Value;
  circle.Tilt = Tilt.Value;
  circle.First_Duration = shift_time.Value;
  // The time of one 10-degree step in a full turn: a rotation time of 72 seconds gives 2 seconds
  // per step.
  circle.Duration = rotation_time.Value / 36;
  Ge_Circle_Flights(*this, circle);
  flown = true;
}

void TGE_Fly5::Finalize() {
  Ge_Tour_Close(*this);
  kml_writer_object::Finalize();
}

// --- Clipboard fly-overs ---

namespace {

// Reads the clipboard's KML in longitude, latitude and metres, noting
// whether a placemark point came.
class TClipboardReader : public kml_reader_object {
 public:
  TClipboardReader() {
    // Makes Process_File take its KML from the clipboard instead of a file.
    import_from_clipboard = true;
    Unitz.XY_Units = XY_DD;
    Unitz.Z_Units = Linear_Meters;
  }
  bool Point_Read = false;
  void Process_Point(const pugi::xml_node& node) override {
    kml_reader_object::Process_Point(node);
    // The reader's Point can be read even when no point came, so this flag is what tells the two
    // cases apart.
    Point_Read = true;
  }
};

}  // namespace

TGE_Clip2Circ::TGE_Clip2Circ(TOvCommandType user_op_type, const std::string& title,
                             const TGeClipCircleOptions& options)
    : kml_writer_object(user_op_type, nullptr, title), o(options) {}

// Writes the whole tour, as this tool has no datasheet and no row pass. The caller must have set
// mid before.
void TGE_Clip2Circ::Finalize() {
  Ge_Tour_Open(*this, o.Tour_Title);
  double lon = 0, lat = 0;
  // The opening view stands due south of the point and looks north, reached in no time, so the
  // tour does not begin with a flight from wherever the camera was.
  Great_Circle_Destination(lon, lat, mid.X, mid.Y, 180, o.Radius);
  FlyTo(0, false, lon, lat, Kml_Relative_To_Ground, o.Altitude, 0, o.Tilt);
  TGeCircleFlight circle;
  circle.Longitude = mid.X;
  circle.Latitude = mid.Y;
  circle.Radius = o.Radius;
  circle.Altitude_Mode = Kml_Relative_To_Ground;
  circle.Altitude = o.Altitude;
  circle.Tilt = o.Tilt;
  // Duration is for the whole turn, so 36 seconds become 1 second for each 10-degree step, the
  // first one included.
  circle.First_Duration = circle.Duration = o.Duration / 36;
  circle.First_Bounce = false;
  Ge_Circle_Flights(*this, circle);
  Ge_Tour_Close(*this);
  kml_writer_object::Finalize();
}

TGE_Clip2Fly::TGE_Clip2Fly(TOvCommandType user_op_type, const std::string& title, const TGePathTourOptions& options)
    : kml_writer_object(user_op_type, nullptr, title), o(options) {}

void TGE_Clip2Fly::Finalize() {
  // Finalize returns nothing, so the outcome is kept in Toured for Ge_Clip_To_Flyover to report.
  Toured = Ge_Path_Tour(*this, Particles, o, TGePathView::Ahead_Then_Down);
  if (!Toured) {
    Abort();
    return;
  }
  kml_writer_object::Finalize();
}

bool Ge_Clip_To_Circle(const TGeClipCircleOptions& options, const TKmzLaunchOptions& launch) {
  TClipboardReader reader;
  if (!reader.Process_File()) return false;
  // Without a point the circle would be drawn round 0, 0.
  if (!reader.Point_Read) {
    Zardoz_Error("The clipboard holds no placemark point to circle.");
    return false;
  }
  TGE_Clip2Circ tool(ge_clip2fly_command, "Flyover", options);
  tool.Launch = launch;
  tool.mid = reader.Point.Tuple;
  tool.Finalize();
  return true;
}

bool Ge_Clip_To_Flyover(const TGePathTourOptions& options, const TKmzLaunchOptions& launch) {
  TClipboardReader reader;
  // The number of points is not tested here; Ge_Path_Tour reports fewer than three, and Toured
  // then stays false.
  if (!reader.Process_File()) return false;
  TGE_Clip2Fly tool(ge_clip2fly_command, "Flyover", options);
  tool.Launch = launch;
  // Heights are dropped, since the path is flown at one altitude above the ground.
  for (const xyz_type& p : reader.Particles) tool.Particles.push_back({p.X, p.Y});
  tool.Finalize();
  return tool.Toured;
}

// --- Virtual tour ---

double Ge_Arc_Bump(double H, double a, double m, double c) {
  // The callers pass squared distances from the camera to the start, the midpoint and the end. The
  // result is the mean of heights 0, H and 0 weighted by the inverse of these, which gives a
  // smooth arch. The guards return its limits where a division by 0 would occur, and the start is
  // tested first, so two sites at one place give 0. For a 1000 m leg with H 200, the quarter point
  // has squares 62500, 62500 and 562500 and rises about 94.7.
  if (a <= 1E-7) return 0;
  if (m <= 1E-7) return H;
  if (c <= 1E-7) return 0;
  return (H / m) / (1 / a + 1 / m + 1 / c);
}

TGE_VirtualTour::TGE_VirtualTour(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                                 const TGeVirtualTourOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {}

bool TGE_VirtualTour::Process() {
  DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
  DefCol(Z, o.Z_Column, Linear_Meters, true, true);
  DefCol(Offset, o.Offset_Column, Linear_Meters, false, true);
  DefCol(Site_Name, o.Name_Column, true);
  // Without this column the address stays empty, and the site gets an empty description.
  if (o.URL_Column > 0) DefCol(Site_URL, o.URL_Column, false);
  if (Aborting) return false;
  First_Point = true;
  Placemarks.clear();
  Ge_Tour_Open(*this, o.Tour_Title);
  if (!TDataGator::Process()) return false;
  if (Placemarks.empty()) {
    Zardoz_Error("No row of the datasheet gives a site to visit.");
    Abort();
    return false;
  }
  Finalize();
  return true;
}

void TGE_VirtualTour::Process_Row() {
  const std::int32_t row = Data_Row();
  // Kept for Finalize, as a placemark cannot be written inside the open playlist. The row number
  // becomes its id, which the balloon updates below refer to.
  Placemarks.push_back({row, XY.X, XY.Y, Z.Value, Offset.Value, Site_Name.Value, Site_URL.Value});
  pt2 = {XY.X, XY.Y};
  z2 = Z.Value + Offset.Value;
  // The first site has no leg leading to it, so the camera is set directly above it, looking down.
  if (First_Point) {
    FlyTo(0, false, pt2.x, pt2.y, Kml_Absolute, z2, 0, -90);
    First_Point = false;
  } else {
    const double heading = Great_Circle_Bearing_XY(pt1, pt2);
    const double D = Great_Circle_Distance_XY(pt1, pt2);
    const double H = 0.2 * D;
    xy_type M{0, 0};
    Midpoint_XY(pt1, pt2, M);
    // Eleven views of one second each; the one at b = 0 stays over the previous site and turns the
    // camera towards the next.
    for (int b = 0; b <= 10; ++b) {
      xy_type camera{0, 0};
      Great_Circle_Destination_XY(pt1, camera, heading, b * D / 10);
      const double from_start = Great_Circle_Distance_XY(pt1, camera);
      const double bump = Ge_Arc_Bump(H, from_start * from_start, std::pow(Great_Circle_Distance_XY(camera, M), 2),
                                      std::pow(Great_Circle_Distance_XY(camera, pt2), 2));
      // Two sites at one place: the camera stays at the first one's height.
      const double along = D > 0 ? from_start / D : 0;
      // A straight line between the two camera heights plus the arch: from 100 to 200 over 1000 m,
      // the halfway view is at 100 + 50 + 200 = 350.
      const double camera_elevation = z1 + along * (z2 - z1) + bump;
      const double l = Great_Circle_Distance_XY(camera, pt2);
      // Aims at the site itself and not at the camera's height above it. Halfway, at 350 with 500
      // m to go to a site at 150, the tilt is about -21.8. Right over the site there is no
      // distance to divide by, so the view is set straight down.
      const double tilt = l == 0 ? -90 : std::atan((Z.Value - camera_elevation) / l) * Degrees_Per_Radian;
      FlyTo(1, true, camera.x, camera.y, Kml_Absolute, camera_elevation, heading, tilt);
    }
  }
  // The balloon opens, the tour pauses until the viewer resumes it, and the balloon closes before
  // the next leg.
  balloon_update(*this, row, 1);
  say("<gx:TourControl>");
  say("   <gx:playMode>pause</gx:playMode>");
  say("</gx:TourControl>");
  balloon_update(*this, row, 0);
  // The end of this leg is the start of the next, so these must be set after the flights are
  // written.
  pt1 = pt2;
  z1 = z2;
}

void TGE_VirtualTour::Finalize() {
  Ge_Tour_Close(*this);
  TKmlPoints route;
  for (const TPlacemark& site : Placemarks) {
    // The id must equal the target used in Process_Row, or the balloon would not open.
    say("<Placemark id=\"" + std::to_string(site.Row) + "\">");
    set_name(site.Name);
    say(site_description(site.URL, Output_Path));
    say("<Style>");
    set_label_style(clWhite, 100, 1);
    set_icon_style(true, clWhite, 100, 1, 0, 182);
    say("</Style>");
    // Raised 5 m above the site's elevation.
    set_point(true, Kml_Absolute, site.Longitude, site.Latitude, site.Elevation + 5);
    say("</Placemark>");
    route.push_back({site.Longitude, site.Latitude, site.Elevation});
  }
  // A single site has no route to draw.
  if (route.size() > 1)
    polyline("", route, true, Route_Color, 100, 1, false, clWhite, 100, Kml_Clamp_To_Ground, false, true);
  Placemarks.clear();
  kml_writer_object::Finalize();
}

// --- Golf shot ---

TGE_GolfSim01::TGE_GolfSim01(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                             const TGeGolfOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {}

bool TGE_GolfSim01::Process() {
  DefCol(Hole_ID, o.ID_Column, true);
  DefCol(XY1, o.X1_Column, XY_DD, true, true, o.Y1_Column);
  DefCol(XY2, o.X2_Column, XY_DD, true, true, o.Y2_Column);
  DefCol(Z1, o.Z1_Column, Linear_Meters, true, true);
  DefCol(Z2, o.Z2_Column, Linear_Meters, true, true);
  if (Aborting) return false;
  // Clears what an earlier run may have left, before the rows add to it.
  Placemark_Lines.clear();
  holes = false;
  Ge_Tour_Open(*this, o.Tour_Title);
  if (!TDataGator::Process()) return false;
  if (!holes) {
    Zardoz_Error("No row of the datasheet gives a hole with its tee and pin.");
    Abort();
    return false;
  }
  Finalize();
  return true;
}

void TGE_GolfSim01::Process_Row() {
  constexpr double hd_ratio = 0.1, Cutoff_Distance = 30, Initial_Horizontal_Offset = 15, Initial_Height_Offset = 3;
  constexpr double duration = 1, Pin_Delay = 1, Balloon_Delay = 3;
  constexpr int Increments = 15;
  const std::string number = std::to_string(Hole_ID.Value);
  // Collects the placemark text while the playlist is open; Finalize writes it after the tour is
  // closed.
  const auto line = [this](const std::string& text) { Placemark_Lines += text + "\r\n"; };
  line("<Placemark id=\"" + number + "\">");
  line("   <name>Hole #" + number + "</name>");
  line("   <description>" + Kml_Escape(o.Tour_Title) + "</description>");
  line("   <Point>");
  line("      <gx:altitudeMode>absolute</gx:altitudeMode>");
  line("      <coordinates>" + fixed_text(XY1.X, 6) + "," + fixed_text(XY1.Y, 6) + "," + fixed_text(Z1.Value, 1) +
       "</coordinates>");
  line("   </Point>");
  line("</Placemark>");
  holes = true;

  const xy_type tee{XY1.X, XY1.Y}, pin{XY2.X, XY2.Y};
  const double b = Great_Circle_Bearing_XY(tee, pin);
  xy_type S{0, 0};
  // The camera starts 15 m behind the tee, on the line away from the pin, so that the tee is in
  // view.
  Great_Circle_Destination_XY(tee, S, b - 180, Initial_Horizontal_Offset);
  const double start_elevation = Z1.Value + Initial_Height_Offset;
  const double D = Great_Circle_Distance_XY(S, pin);
  const double H = hd_ratio * D;
  // Fourteen steps would reach the pin, but the cutoff ends the walk sooner. With D 350 the step
  // is 25 and H is 35; after the flight at i = 12, 50 m from the pin, i = 13 is 25 m away and
  // stops.
  const double step = D / (Increments - 1);
  xy_type M{0, 0};
  Midpoint_XY(S, pin, M);
  // The camera only nears the pin while the steps run along the shot;
  // past the pin it would go on for ever, so the walk ends there too.
  for (int i = 0; i * step <= D + step; ++i) {
    xy_type camera{0, 0};
    Great_Circle_Destination_XY(S, camera, b, i * step);
    const double from_start = Great_Circle_Distance_XY(S, camera);
    const double to_pin = Great_Circle_Distance_XY(camera, pin);
    const double bump = Ge_Arc_Bump(H, from_start * from_start, std::pow(Great_Circle_Distance_XY(camera, M), 2),
                                    to_pin * to_pin);
    // Looks down in proportion to the arch: level where the bump is 0 and -25 where it reaches H.
    // The test avoids dividing by 0 when start and pin coincide.
    const double tilt = H > 0 ? bump / H * -25 : 0;
    const double camera_elevation = start_elevation + (D > 0 ? from_start / D : 0) * (Z2.Value - start_elevation) + bump;
    // Tested before the flight is written, so no view lies closer than 30 m. A start already that
    // close writes no flight and no balloon, just the closing pause.
    if (to_pin < Cutoff_Distance) break;
    FlyTo(duration, true, camera.x, camera.y, Kml_Absolute, camera_elevation, b, tilt);
    // The hole's balloon shows for 3 seconds while the camera still stands behind the tee.
    if (i == 0) {
      balloon_update(*this, Hole_ID.Value, 1);
      tour_wait(*this, Balloon_Delay);
      balloon_update(*this, Hole_ID.Value, 0);
    }
  }
  tour_wait(*this, Pin_Delay);
}

void TGE_GolfSim01::Finalize() {
  Ge_Tour_Close(*this);
  if (!Placemark_Lines.empty()) {
    // Drops the line end after the last placemark. Text added by Process_Row ends in these two
    // characters, so a buffer that is not empty has them to remove.
    Placemark_Lines.erase(Placemark_Lines.size() - 2);
    say(Placemark_Lines);
  }
  Placemark_Lines.clear();
  kml_writer_object::Finalize();
}
