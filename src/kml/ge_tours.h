#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"
#include "kml/kml_writer.h"

// Guided tours: sequences of camera flights (and pauses) that Google Earth
// plays back, written as a gx:Tour holding one gx:Playlist.

// The tour's opening (its name) and closing.
void Ge_Tour_Open(kml_writer_object& writer, const std::string& title);
void Ge_Tour_Close(kml_writer_object& writer);

// Flights round a centre: camera points `radius` metres from it on the
// bearings first_bearing, first_bearing + 10, ... (`flights` of them), each
// heading for the centre. The first flight lasts first_duration and is a
// bounce when first_bounce is set; the others are smooth and last duration.
struct TGeCircleFlight {
  double Longitude = 0, Latitude = 0;
  double Radius = 0;
  double First_Bearing = 180;
  std::int32_t Flights = 37;
  std::int32_t Altitude_Mode = Kml_Absolute;
  double Altitude = 0, Tilt = 0;
  double First_Duration = 0, Duration = 0;
  bool First_Bounce = true;
};
void Ge_Circle_Flights(kml_writer_object& writer, const TGeCircleFlight& circle);

// --- Fly-over 1: a tour scripted row by row ---
struct TGeFly1Options {
  std::int32_t Command_Column = 0, X_Column = 0, Y_Column = 0, Elevation_Column = 0, Heading_Column = 0,
               Inclination_Column = 0, Fly_Duration_Column = 0;
  std::string Tour_Title;
  double Circle_Duration = 1, Circle_Radius = 100;
};

// Command 209: each row's command (case ignored) is START (a jump to the
// row's camera), FLYTO (a smooth flight), BOUNCE (a bounce flight), CIRCLE
// (36 flights round the row's point) or WAIT (a pause); others do nothing.
class TGE_Fly1 : public kml_writer_object {
 public:
  TGE_Fly1(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
           const TGeFly1Options& options);
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

 private:
  TGeFly1Options o;
  TGatorString Command;
  TGatorXY XY;
  TGatorReal Z1, Heading, Inclination, Fly_Duration;
  bool flown = false;
};

// --- Fly-overs 2 and 3 and the clipboard fly-over: along a path ---
struct TGePathTourOptions {
  std::int32_t X_Column = 0, Y_Column = 0;
  std::string Tour_Title;
  double Duration = 1, Altitude = 100, Tilt = 0;
  std::int32_t Smoothing = 0;
};

// How a path tour looks: ahead along the path (the last flight with the
// heading before it), at the centre of the path's points, or ahead ending
// straight down.
enum class TGePathView { Ahead, At_Centre, Ahead_Then_Down };

// Flights along the points (longitude, latitude) in altitude mode 2, the
// tour frame round them; false (after "This program requires at least 3
// data points.") with fewer than three points, nothing written then. The
// centre is the mean of the points before smoothing.
bool Ge_Path_Tour(kml_writer_object& writer, std::vector<xy_type> points, const TGePathTourOptions& options,
                  TGePathView view);

// Commands 210 (looking along the path) and 211 (looking at the centre of
// the points): one point per row.
class TGE_Fly2 : public kml_writer_object {
 public:
  TGE_Fly2(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
           const TGePathTourOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGePathTourOptions o;
  TGatorXY XY;
  std::vector<xy_type> Particles;
};

// --- Fly-over 4: the project descent ---
struct TGeFly4Options {
  std::string Tour_Title;
  double Longitude = 0, Latitude = 0, Ground_Elevation = 0, Project_Radius = 1000;
};

// Command 212: from space down onto the project centre, three circles
// round it lower and nearer each time, and back up; no rows.
class TGE_Fly4 : public kml_writer_object {
 public:
  TGE_Fly4(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
           const TGeFly4Options& options);
  bool Process() override;

 private:
  TGeFly4Options o;
};

// --- Fly-over 5: a circle round each point ---
struct TGeFly5Options {
  std::int32_t X_Column = 0, Y_Column = 0, Elevation_Column = 0, Radius_Column = 0, Tilt_Column = 0,
               Transition_Column = 0, Rotation_Column = 0;
  std::string Tour_Title;
};

// Command 213: each row's camera circles its point once at the row's
// radius, elevation and tilt; the bounce there lasts the row's transition
// time and the turn its rotation time.
class TGE_Fly5 : public kml_writer_object {
 public:
  TGE_Fly5(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
           const TGeFly5Options& options);
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

 private:
  TGeFly5Options o;
  TGatorXY XY;
  TGatorReal Elevation, Radius, Tilt, shift_time, rotation_time;
  bool flown = false;
};

// --- The clipboard fly-overs ---
struct TGeClipCircleOptions {
  std::string Tour_Title;
  double Duration = 36, Altitude = 100, Tilt = 0, Radius = 100;
};

// Command 192: a circle round a point, the point that the clipboard's
// KML holds (its last placemark point). The tool is fed by the reader, not
// by rows: Finalize writes the tour and the package.
class TGE_Clip2Circ : public kml_writer_object {
 public:
  TGE_Clip2Circ(TOvCommandType user_op_type, const std::string& title, const TGeClipCircleOptions& options);
  void Finalize() override;
  xyz_type mid{0, 0, 0};

 private:
  TGeClipCircleOptions o;
};

// Command 193: a tour along a path, the clipboard's (its last line or
// ring), looking ahead and at the end straight down. Finalize writes the
// tour and the package, or with fewer than three points stops without one.
class TGE_Clip2Fly : public kml_writer_object {
 public:
  TGE_Clip2Fly(TOvCommandType user_op_type, const std::string& title, const TGePathTourOptions& options);
  void Finalize() override;
  std::vector<xy_type> Particles;
  // Whether Finalize wrote the package.
  bool Toured = false;

 private:
  TGePathTourOptions o;
};

// The clipboard procedures: read the clipboard's KML, hand its point or
// path to the tool and finish it. False, with nothing written, when the
// clipboard holds no KML point (192) or fewer than three path points (193),
// or the user cancelled reading it.
bool Ge_Clip_To_Circle(const TGeClipCircleOptions& options, const TKmzLaunchOptions& launch);
bool Ge_Clip_To_Flyover(const TGePathTourOptions& options, const TKmzLaunchOptions& launch);

// --- Virtual tour ---
struct TGeVirtualTourOptions {
  std::int32_t X_Column = 0, Y_Column = 0, Z_Column = 0, Offset_Column = 0, Name_Column = 0, URL_Column = 0;
  std::string Tour_Title;
};

// Command 252: the camera hops from site to site on an arc that rises a
// fifth of the distance above the straight line, looks down at each site,
// opens its balloon and pauses until the viewer plays on; after the tour
// each site gets a placemark (its balloon a link, or the text of a file of
// the project folder) and a route line joins the sites.
class TGE_VirtualTour : public kml_writer_object {
 public:
  TGE_VirtualTour(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                  const TGeVirtualTourOptions& options);
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

  // A site as the tour met it.
  struct TPlacemark {
    std::int32_t Row = 0;
    double Longitude = 0, Latitude = 0, Elevation = 0, Offset = 0;
    std::string Name, URL;
  };

 private:
  TGeVirtualTourOptions o;
  TGatorXY XY;
  TGatorReal Z, Offset;
  TGatorString Site_Name, Site_URL;
  bool First_Point = true;
  xy_type pt1{0, 0}, pt2{0, 0};
  double z1 = 0, z2 = 0;
  // The sites in row order, for the placemarks and the route.
  std::vector<TPlacemark> Placemarks;
};

// The camera's rise above the straight line of an arc at a point whose
// squared distances to the arc's start, middle and end are a, m and c: the
// arc's height H at the middle, nothing at either end.
double Ge_Arc_Bump(double H, double a, double m, double c);

// --- Golf shot ---
struct TGeGolfOptions {
  std::int32_t ID_Column = 0, X1_Column = 0, Y1_Column = 0, Z1_Column = 0, X2_Column = 0, Y2_Column = 0,
               Z2_Column = 0;
  std::string Tour_Title;
};

// Command 214: per hole the camera starts 15 m behind and 3 m above the
// tee, shows the hole's balloon, then follows the shot's arc toward the pin
// until it is within 30 m of it; each hole gets a placemark at its tee.
class TGE_GolfSim01 : public kml_writer_object {
 public:
  TGE_GolfSim01(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                const TGeGolfOptions& options);
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

 private:
  TGeGolfOptions o;
  TGatorInteger Hole_ID;
  TGatorXY XY1, XY2;
  TGatorReal Z1, Z2;
  // The holes' placemarks, written after the tour.
  std::string Placemark_Lines;
  bool holes = false;
};
