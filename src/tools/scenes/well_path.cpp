#include "tools/scenes/well_path.h"

#include <cmath>

#include "core/angles.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "modeling/grid/grd.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"
#include "tools/scenes/drill_path.h"
#include "tools/scenes/scene_geometry.h"

namespace {

bool null_value(double value) { return value <= -9.99999E26; }

double station_span(const xyz_type& a, const xyz_type& b) {
  return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y) + (a.Z - b.Z) * (a.Z - b.Z));
}

// The midpoint surface on the superface's lattice: the mean of the top and
// the base, null where either is (or where the base has no node).
struct midpoint_surface {
  const TGrd& top;
  const TGrd& base;
  std::int32_t x_of(double x) const { return top.X_Local(x); }
  std::int32_t y_of(double y) const { return top.Y_Local(y); }
  bool inside(std::int32_t i, std::int32_t j) const { return i >= 0 && i < top.X_Nodes && j >= 0 && j < top.Y_Nodes; }
  static double at(const TGrd& grid, std::int32_t i, std::int32_t j) {
    if (i < 0 || i >= grid.X_Nodes || j < 0 || j >= grid.Y_Nodes) return No_Data_Value;
    return grid.data[i][j];
  }
  double value(std::int32_t i, std::int32_t j) const {
    const double t = at(top, i, j), b = at(base, i, j);
    if (null_value(t) || null_value(b)) return No_Data_Value;
    return (t + b) / 2;
  }
};

}  // namespace

Well_Path_Object::Well_Path_Object(const TWellPathOptions& options) : m_options(options) {}

Well_Path_Object::~Well_Path_Object() = default;

bool Well_Path_Object::Process() {
  const TWellPathOptions& o = m_options;
  // The legs step by the increment and the arc divides by the radius.
  if (!(o.Increment > 0) || !(o.Radius > 0)) {
    Zardoz_Error("The station increment and the radius of curvature of the well path must be greater than 0.");
    return false;
  }
  Zardoz_Show_Line("Computing midpoint surface ...");
  TGrd superface, subface;
  std::string top_name = o.Superface, base_name = o.Subface;
  // A grid that is missing or unreadable is named: the path needs both.
  if (!superface.Load(top_name, "")) {
    Zardoz_Error("The superface grid \"" + o.Superface + "\" of the well path cannot be read.");
    return false;
  }
  if (!subface.Load(base_name, "")) {
    Zardoz_Error("The subface grid \"" + o.Subface + "\" of the well path cannot be read.");
    return false;
  }
  return Compute_Stations(superface, subface);
}

bool Well_Path_Object::Compute_Stations(const TGrd& superface, const TGrd& subface) {
  const TWellPathOptions& o = m_options;
  Stations.clear();
  const midpoint_surface middle{superface, subface};
  const double azimuth = Azimuth_From_Delta(o.Final_X - o.Initial_X, o.Final_Y - o.Initial_Y);
  const xyz_type intercept = Moved_Along({o.Initial_X, o.Initial_Y, 0}, azimuth, 0, o.Radius);
  const std::int32_t ii = middle.x_of(intercept.X), ij = middle.y_of(intercept.Y);
  if (!middle.inside(ii, ij)) {
    Zardoz_Error("Intercept point is outside grids defined by superface and/or subface.");
    return false;
  }
  const double target = middle.value(ii, ij);
  if (null_value(target)) {
    Zardoz_Error("Elevation of horizon of interest at intercept point cannot be null.");
    return false;
  }
  const double kickoff = target + o.Radius;
  if (kickoff > o.Initial_Z)
    Zardoz_Error("Elevation of kickoff point is above initial point.  Decrease radius of curvature.");
  Kickoff_Depth = std::fabs(o.Initial_Z - kickoff);
  const auto add = [&](const xyz_type& p) {
    TWellStation station;
    station.P = p;
    station.Azimuth = azimuth;
    Stations.push_back(station);
  };
  // Counted steps, so that the legs do not drift by summed increments.
  for (std::int64_t n = 0;; ++n) {
    const double z = o.Initial_Z - static_cast<double>(n) * o.Increment;
    if (z < kickoff) break;
    add({o.Initial_X, o.Initial_Y, z});
  }
  const xyz_type centre{intercept.X, intercept.Y, kickoff};
  const double step = o.Increment / (2 * M_PI * o.Radius) * 360;
  for (std::int64_t n = 1;; ++n) {
    const double theta = -static_cast<double>(n) * step;
    add(Moved_Along(centre, azimuth - 180, theta, o.Radius));
    if (theta - step < -90) break;
  }
  const double length = std::hypot(o.Final_X - intercept.X, o.Final_Y - intercept.Y);
  for (std::int64_t n = 0;; ++n) {
    const double r = static_cast<double>(n) * o.Increment;
    if (r > length) break;
    const xyz_type p = Moved_Along(intercept, azimuth, 0, r);
    const std::int32_t i = middle.x_of(p.X), j = middle.y_of(p.Y);
    if (!middle.inside(i, j)) continue;
    const double z = middle.value(i, j);
    if (null_value(z)) continue;
    add({p.X, p.Y, z});
  }
  for (std::int32_t pass = 0; pass < o.Smoothing && Stations.size() > 2; ++pass) {
    std::vector<double> z(Stations.size());
    for (std::size_t k = 0; k < Stations.size(); ++k) z[k] = Stations[k].P.Z;
    for (std::size_t k = 1; k + 1 < Stations.size(); ++k) Stations[k].P.Z = (z[k - 1] + z[k] + z[k + 1]) / 3;
  }
  double drilled = 0;
  for (std::size_t k = 0; k < Stations.size(); ++k) {
    TWellStation& s = Stations[k];
    s.Drilled_Depth = drilled;
    if (k + 1 < Stations.size()) {
      const double segment = station_span(s.P, Stations[k + 1].P);
      s.Inclination = segment > 0 ? std::asin((Stations[k + 1].P.Z - s.P.Z) / segment) * Degrees_Per_Radian : 0;
      drilled += segment;
    } else if (k > 0) {
      s.Inclination = Stations[k - 1].Inclination;
    }
    s.True_Depth = o.Initial_Z - s.P.Z;
    const std::int32_t i = middle.x_of(s.P.X), j = middle.y_of(s.P.Y);
    if (!middle.inside(i, j)) continue;
    const double top = midpoint_surface::at(superface, i, j), base = midpoint_surface::at(subface, i, j);
    if (!null_value(top) && top >= s.P.Z) s.Top = top;
    if (!null_value(base) && base <= s.P.Z) s.Base = base;
    if (!null_value(s.Top) && !null_value(s.Base)) s.Thickness = std::fabs(s.Top - s.Base);
  }
  return true;
}

void Well_Path_Object::Create_XYZ_List(TSuperGrid& sheet) const {
  const TWellPathOptions& o = m_options;
  Define_Station_Columns(sheet, o.Output_XY_Units, o.Output_Z_Units);
  sheet.Define_Column(9, "Vertical Thickness", ctZValue, o.Output_Z_Units, 60);
  sheet.Define_Column(10, "Comments", ctText, Units_Undefined, 60);
  bool kickoff_noted = false;
  for (std::size_t k = 0; k < Stations.size(); ++k) {
    const TWellStation& s = Stations[k];
    const std::int32_t row = sheet.Grid_Row_Of(static_cast<std::int32_t>(k) + 1);
    sheet.Add(2, row, s.Drilled_Depth, 2);
    sheet.Add(3, row, s.P.X, 2);
    sheet.Add(4, row, s.P.Y, 2);
    sheet.Add(5, row, s.P.Z, 2);
    sheet.Add(6, row, s.Azimuth, 2);
    sheet.Add(7, row, s.Inclination, 2);
    sheet.Add(8, row, s.True_Depth, 2);
    if (!null_value(s.Thickness)) sheet.Add(9, row, s.Thickness, 2);
    if (!kickoff_noted && s.Drilled_Depth >= Kickoff_Depth) {
      sheet.Add(10, row, "Kickoff Depth = " + Real_To_Text_Settings(2, sheet.NumericFormat, Kickoff_Depth));
      kickoff_noted = true;
    }
  }
  sheet.Optimize();
}

void Well_Path_Object::Create_Survey_List(TSuperGrid& sheet) const {
  sheet.Define_Column(2, "Depth", ctZValue, m_options.Output_Z_Units, 40);
  sheet.Define_Column(3, "Azimuth", ctText, Units_Undefined, 50);
  sheet.Define_Column(4, "Inclination", ctText, Units_Undefined, 60);
  for (std::size_t k = 0; k < Stations.size(); ++k) {
    const TWellStation& s = Stations[k];
    const std::int32_t row = sheet.Grid_Row_Of(static_cast<std::int32_t>(k) + 1);
    sheet.Add(2, row, s.Drilled_Depth, 2);
    sheet.Add(3, row, s.Azimuth, 2);
    sheet.Add(4, row, s.Inclination, 2);
  }
  sheet.Optimize();
}

std::unique_ptr<S2D_Object> Well_Path_Object::Create_2D_Diagram() {
  const TWellPathOptions& o = m_options;
  // The section's horizontal axis: the distance from the surface location.
  std::vector<double> distance(Stations.size());
  for (std::size_t k = 0; k < Stations.size(); ++k)
    distance[k] = std::hypot(Stations[k].P.X - o.Initial_X, Stations[k].P.Y - o.Initial_Y);
  Zardoz_Show_Line("Creating diagram ...");
  auto plot = std::make_unique<S2D_Object>(scSection, true, "Horizontal Well Path");
  const std::int64_t background = plot->Layer_Number("Pay-Zone Background");
  plot->XyList.Clear();
  for (std::size_t k = 0; k < Stations.size(); ++k)
    if (!null_value(Stations[k].Thickness)) plot->XyList.Add(xy_type{distance[k], Stations[k].Top});
  for (std::size_t k = Stations.size(); k-- > 0;)
    if (!null_value(Stations[k].Thickness)) plot->XyList.Add(xy_type{distance[k], Stations[k].Base});
  if (plot->XyList.Population() > 1) {
    const LType border{psSolid, 1, 8388736};
    plot->save_polyfill(background, true, 65535, true, border, false, 0, border, 0, 100, true);
  }
  const std::int64_t foreground = plot->Layer_Number("Pay-Zone Foreground");
  for (std::size_t k = 0; k < Stations.size(); ++k)
    if (!null_value(Stations[k].Thickness))
      plot->Save_Line(foreground, LType{psSolid, 1, 32768}, distance[k], Stations[k].Base, distance[k],
                      Stations[k].Top, true);
  const std::int64_t axis = plot->Layer_Number("Well Axis");
  if (Stations.size() >= 2) {
    plot->XyList.Clear();
    for (std::size_t k = 0; k < Stations.size(); ++k) plot->XyList.Add(xy_type{distance[k], Stations[k].P.Z});
    plot->save_polyline(axis, LType{psSolid, 1, 255}, "", clBlack, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0,
                        clBlack, true);
  }
  if (o.Border) {
    TMapBorderSettings border = *o.Border;
    // The section is framed by its own extents, not the project's map.
    border.dimensioning = 2;
    plot->save_perimeter_annotation("Horizontal Well Path", border);
  }
  return plot;
}

std::unique_ptr<s3d_object> Well_Path_Object::Create_3D_Diagram() const {
  const TWellPathOptions& o = m_options;
  auto scene = std::make_unique<s3d_object>("", true);
  const pugi::xml_node top = scene->group(scene->DataNode, "Well Path");
  if (o.Plot_Spheres) {
    const pugi::xml_node spheres = scene->Spheres_Start(top, "Vertices");
    for (const TWellStation& s : Stations) scene->Spheres_Add(spheres, s.P, o.Sphere_Color, o.Sphere_Radius, o.Sphere_Radius);
  }
  if (o.Plot_Tube) {
    const pugi::xml_node tube = scene->cylinders_start(top, "Tube", true);
    for (std::size_t k = 0; k + 1 < Stations.size(); ++k)
      scene->cylinders_add(tube, o.Tube_Color, Stations[k].P, Stations[k + 1].P, o.Tube_Radius);
  }
  if (o.Plot_Cones) {
    const pugi::xml_node cones = scene->group(top, "Cones");
    for (const TWellStation& s : Stations) {
      if (null_value(s.Thickness) || !(s.Thickness > 0)) continue;
      scene->Cone(cones, "", 0, o.Cone_Radius, o.Upper_Cone_Color, {s.P.X, s.P.Y, s.Top}, s.P);
      scene->Cone(cones, "", 0, o.Cone_Radius, o.Lower_Cone_Color, {s.P.X, s.P.Y, s.Base}, s.P);
    }
  }
  return scene;
}
