#include "kml/ge_perimeter.h"

#include <cmath>

#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "coords/datum_catalogue.h"
#include "coords/units.h"

namespace {

// Metres in a degree along the equator, for label sizes in degree projects.
constexpr double metres_per_degree = 111319.49;

bool in_feet(TOV_Units units) { return units == XY_LCS_Feet || units == XY_SPC_Feet || units == XY_UTM_Feet; }
bool in_metres(TOV_Units units) {
  return units == XY_LCS_Meters || units == XY_SPC_Meters || units == XY_UTM_Meters;
}

// Project units in a metre.
double units_per_metre(TOV_Units units) {
  if (in_feet(units)) return 1 / 0.3048;
  if (in_metres(units)) return 1;
  return 1 / metres_per_degree;
}

std::string whole(double value) { return Real_To_Text(0, std::nearbyint(value)); }

}  // namespace

std::vector<double> Ge_Interval_Ticks(double low, double high, double interval) {
  std::vector<double> ticks;
  if (!(interval > 0) || !(high >= low)) return ticks;
  // Counted from whole multiples, so that no sum of steps drifts off them.
  const double first = std::ceil(low / interval - 1e-9), last = std::floor(high / interval + 1e-9);
  for (double k = first; k <= last; ++k) ticks.push_back(k * interval);
  return ticks;
}

TGePerimeterOptions Ge_Simple_Perimeter_Options(TGePerimeterOptions options) {
  TGePerimeterOptions o;
  o.X_Min = options.X_Min, o.X_Max = options.X_Max, o.Y_Min = options.Y_Min, o.Y_Max = options.Y_Max;
  o.Project = options.Project;
  o.XY_Decimals = options.XY_Decimals;
  return o;
}

TGE_ProjDim::TGE_ProjDim(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const TGePerimeterOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, "Project Perimeter"), o(options) {}

xyz_type Ge_Project_To_Lon_Lat(const TUnitz& project, double x, double y, double z) {
  if (project.XY_Units == XY_DD) return {x, y, z};
  double longitude = 0, latitude = 0;
  TCoordinateConverter& c = Coordinate_Converter;
  c.InDat = project;
  c.OutDat = project;
  c.OutDat.XY_Units = XY_DD;
  Convert_XY(project.XY_Units, XY_DD, x, y, longitude, latitude);
  return {longitude, latitude, z};
}

xyz_type TGE_ProjDim::geo(double x, double y, double z) { return Ge_Project_To_Lon_Lat(o.Project, x, y, z); }

void TGE_ProjDim::we_line(double x1, double x2, double y, TColor color, double width, std::int32_t mode, double z) {
  TKmlPoints points;
  for (double x = x1; x < x2; x += step) points.push_back(geo(x, y, z));
  points.push_back(geo(x2, y, z));
  polyline("W/E: Y= " + whole(y), points, true, color, 100, width, false, clWhite, 100, mode, false, true);
}

void TGE_ProjDim::sn_line(double y1, double y2, double x, TColor color, double width, std::int32_t mode, double z) {
  TKmlPoints points;
  for (double y = y1; y < y2; y += step) points.push_back(geo(x, y, z));
  points.push_back(geo(x, y2, z));
  polyline("S/N: X= " + whole(x), points, true, color, 100, width, false, clWhite, 100, mode, false, true);
}

void TGE_ProjDim::segment(const std::string& name, double x1, double y1, double x2, double y2, double z,
                          TColor color, double width, std::int32_t mode) {
  const xyz_type a = geo(x1, y1, z), b = geo(x2, y2, z);
  line(name, a.X, a.Y, z, b.X, b.Y, z, color, 100, width, mode, false);
}

void TGE_ProjDim::fill(std::int32_t mode, double z) {
  double dx = 0, dy = 0;
  if (o.Fill_Buffer) {
    dx = D * o.East_West_Buffer_Size / 100 / 2;
    dy = D * o.North_South_Buffer_Size / 100 / 2;
  }
  const TKmlPoints corners{geo(o.X_Min - dx, o.Y_Min - dy, z), geo(o.X_Min - dx, o.Y_Max + dy, z),
                           geo(o.X_Max + dx, o.Y_Max + dy, z), geo(o.X_Max + dx, o.Y_Min - dy, z)};
  polygon("Fill", corners, false, o.Fill_Color, 100, 1, true, o.Fill_Color, 100, mode, false, true, "", 1);
}

void TGE_ProjDim::grid(std::int32_t mode, double z) {
  start_folder("Grid");
  for (const double y : Ge_Interval_Ticks(o.Y_Min, o.Y_Max, minor))
    we_line(o.X_Min, o.X_Max, y, o.Minor_Color, o.Minor_Thickness, mode, z);
  for (const double y : Ge_Interval_Ticks(o.Y_Min, o.Y_Max, major))
    we_line(o.X_Min, o.X_Max, y, o.Major_Color, o.Major_Thickness, mode, z);
  for (const double x : Ge_Interval_Ticks(o.X_Min, o.X_Max, minor))
    sn_line(o.Y_Min, o.Y_Max, x, o.Minor_Color, o.Minor_Thickness, mode, z);
  for (const double x : Ge_Interval_Ticks(o.X_Min, o.X_Max, major))
    sn_line(o.Y_Min, o.Y_Max, x, o.Major_Color, o.Major_Thickness, mode, z);
  close_folder();
}

void TGE_ProjDim::ticks(bool exterior, std::int32_t mode, double z) {
  start_folder(exterior ? "Exterior Ticks" : "Interior Ticks");
  // Exterior ticks point away from the box, interior ones into it.
  const double out = exterior ? -1 : 1;
  struct TKind {
    double interval, length;
    TColor color;
    double width;
  } const kinds[2] = {{minor, L, o.Minor_Color, o.Minor_Thickness}, {major, K, o.Major_Color, o.Major_Thickness}};
  for (const TKind& k : kinds)
    for (const double y : Ge_Interval_Ticks(o.Y_Min, o.Y_Max, k.interval))
      segment("", o.X_Min, y, o.X_Min + out * k.length, y, z, k.color, k.width, mode);
  for (const TKind& k : kinds)
    for (const double y : Ge_Interval_Ticks(o.Y_Min, o.Y_Max, k.interval))
      segment("", o.X_Max, y, o.X_Max - out * k.length, y, z, k.color, k.width, mode);
  for (const TKind& k : kinds)
    for (const double x : Ge_Interval_Ticks(o.X_Min, o.X_Max, k.interval))
      segment("", x, o.Y_Min, x, o.Y_Min + out * k.length, z, k.color, k.width, mode);
  for (const TKind& k : kinds)
    for (const double x : Ge_Interval_Ticks(o.X_Min, o.X_Max, k.interval))
      segment("", x, o.Y_Max, x, o.Y_Max - out * k.length, z, k.color, k.width, mode);
  close_folder();
}

void TGE_ProjDim::labels() {
  start_folder("Perimeter Labels");
  const std::int32_t every = o.Decimation_Factor > 1 ? o.Decimation_Factor : 1;
  const auto label = [&](double x, double y, double value, std::int32_t position) {
    const xyz_type at = geo(x, y, 0);
    string_to_ground_overlay(at.X, at.Y, Real_To_Text(o.XY_Decimals, value), position, o.Label_Color, 100, false,
                             label_height, 0, Kml_Clamp_To_Ground, 0);
  };
  const std::vector<double> xs = Ge_Interval_Ticks(o.X_Min, o.X_Max, major);
  for (std::size_t k = 0; k < xs.size(); k += static_cast<std::size_t>(every)) {
    label(xs[k], o.Y_Max + label_offset, xs[k], 4);
    label(xs[k], o.Y_Min - label_offset, xs[k], 3);
  }
  const std::vector<double> ys = Ge_Interval_Ticks(o.Y_Min, o.Y_Max, major);
  for (std::size_t k = 0; k < ys.size(); k += static_cast<std::size_t>(every)) {
    label(o.X_Max + label_offset, ys[k], ys[k], 1);
    label(o.X_Min - label_offset, ys[k], ys[k], 2);
  }
  close_folder();
}

void TGE_ProjDim::perimeter(std::int32_t mode, double z) {
  start_folder("Perimeter");
  sn_line(o.Y_Min, o.Y_Max, o.X_Min, o.Perimeter_Color, o.Perimeter_Thickness, mode, z);
  sn_line(o.Y_Min, o.Y_Max, o.X_Max, o.Perimeter_Color, o.Perimeter_Thickness, mode, z);
  we_line(o.X_Min, o.X_Max, o.Y_Min, o.Perimeter_Color, o.Perimeter_Thickness, mode, z);
  we_line(o.X_Min, o.X_Max, o.Y_Max, o.Perimeter_Color, o.Perimeter_Thickness, mode, z);
  close_folder();
}

void TGE_ProjDim::floating_extras() {
  const double top = o.Float_Max_Elevation;
  // South-west, north-west, north-east, south-east, with the way out of the box.
  const struct {
    double x, y, sx, sy;
  } corners[4] = {{o.X_Min, o.Y_Min, -1, -1}, {o.X_Min, o.Y_Max, -1, 1}, {o.X_Max, o.Y_Max, 1, 1},
                  {o.X_Max, o.Y_Min, 1, -1}};
  start_folder("Legs");
  for (const auto& c : corners) {
    const xyz_type at = geo(c.x, c.y, 0);
    line("", at.X, at.Y, 0, at.X, at.Y, top, o.Leg_Color, 100, o.Leg_Thickness, Kml_Absolute, false);
  }
  close_folder();
  if (!o.Plot_Elevations) return;
  const struct {
    double interval;
    TColor color;
    double width, length;
  } kinds[2] = {{o.Major_Elevation_Interval, o.Major_Color, o.Major_Thickness, K},
                {o.Minor_Elevation_Interval, o.Minor_Color, o.Minor_Thickness, L}};
  start_folder("Elevation Dividers");
  // Along the south, west, north and east edges.
  const int edges[4][2] = {{0, 3}, {0, 1}, {1, 2}, {3, 2}};
  for (const auto& edge : edges)
    for (const auto& k : kinds)
      for (const double z : Ge_Interval_Ticks(0, top, k.interval))
        segment(whole(z), corners[edge[0]].x, corners[edge[0]].y, corners[edge[1]].x, corners[edge[1]].y, z, k.color,
                k.width, Kml_Absolute);
  close_folder();
  start_folder("Elevation Ticks");
  for (const auto& c : corners)
    for (const auto& k : kinds)
      for (const double z : Ge_Interval_Ticks(0, top, k.interval))
        segment("", c.x, c.y, c.x + c.sx * k.length, c.y + c.sy * k.length, z, k.color, k.width, Kml_Absolute);
  close_folder();
  start_folder("Elevation Labels");
  const double half = label_height / 2 * units_per_metre(o.Project.XY_Units);
  if (o.Major_Elevation_Interval > 0)
    for (double z = o.Float_Min_Elevation; z <= top + 1e-9; z += o.Major_Elevation_Interval)
      for (const auto& c : corners) {
        const xyz_type at = geo(c.x + c.sx * half, c.y + c.sy * half, z);
        say("<Placemark>");
        set_name(whole(z));
        say("<Style>");
        set_label_style(clWhite, 100, 1);
        set_icon_style(true, clWhite, 100, 0, 0, 0);
        say("</Style>");
        set_point(false, Kml_Absolute, at.X, at.Y, z);
        say("</Placemark>");
      }
  close_folder();
}

bool TGE_ProjDim::Process() {
  D = std::hypot(o.X_Max - o.X_Min, o.Y_Max - o.Y_Min);
  K = 0.005 * D;
  L = 0.0025 * D;
  const TOV_Units units = o.Project.XY_Units;
  // The label height in metres: a fortieth of the diagonal, or as given.
  label_height = o.Automatic_Label_Height ? 0.025 * D / units_per_metre(units) : o.Label_Height;
  // Labels stand off the box by half their height, in project units.
  label_offset = label_height / 2 * units_per_metre(units);
  if (o.Automatic_XY_Intervals) {
    Nice_Contour_Interval(25, minor, major, 0, D);
  } else {
    minor = o.Minor_Interval;
    major = o.Major_Interval;
  }
  // A vertex every 30 m (100 ft, 0.000314 degrees), and never more than
  // 100000 vertices along a line.
  step = in_feet(units) ? 100 : in_metres(units) ? 30 : 0.000314;
  step = std::max(step, std::max(o.X_Max - o.X_Min, o.Y_Max - o.Y_Min) / 100000);
  // Each element on the ground and, floating, again at the top of the box.
  std::vector<std::pair<std::int32_t, double>> levels{{Kml_Clamp_To_Ground, 0}};
  if (o.Float) levels.push_back({Kml_Absolute, o.Float_Max_Elevation});
  const auto each_level = [&](bool wanted, auto draw) {
    if (!wanted) return;
    for (const auto& [mode, z] : levels) draw(mode, z);
  };
  const int steps = 7;
  int done = 0;
  const auto stepped = [&] {
    Zardoz_Progress(++done, steps);
    return !Zardoz_Cancelled;
  };
  each_level(o.Fill, [this](std::int32_t mode, double z) { fill(mode, z); });
  if (stepped()) each_level(o.Grid, [this](std::int32_t mode, double z) { grid(mode, z); });
  if (stepped()) each_level(o.Exterior_Ticks, [this](std::int32_t mode, double z) { ticks(true, mode, z); });
  if (stepped()) each_level(o.Interior_Ticks, [this](std::int32_t mode, double z) { ticks(false, mode, z); });
  if (stepped() && o.Perimeter_Labels) labels();
  if (stepped()) each_level(o.Perimeter, [this](std::int32_t mode, double z) { perimeter(mode, z); });
  if (stepped() && o.Float && o.Plot_Legs) floating_extras();
  if (!stepped()) {
    Abort();
    return false;
  }
  Finalize();
  return true;
}
