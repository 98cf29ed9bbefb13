/*
 * Draws longitude/latitude points or polylines with a graticule and world outlines, as a flat map,
 * an orthographic globe or a 3D scene. The datasheet tool gathers its rows into Particles, degrees
 * in X3 and Y3, and its Finalize picks the 2D or 3D builder from the command. In 2D, graticule,
 * outlines and polylines pass through TGlobe_View::project, which may reject a point as hidden; in
 * 3D, coordinates become positions through Sphere_Position. Both builders read the outlines
 * through one callback-driven reader and break polyline data at a separator ID.
 */
#include "diagrams/sphere_diagram.h"

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/loop_progress.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "platform/text_lines.h"
#include "datasheet/super_grid.h"
#include "modeling/streams/xyz_loader.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// Indexed by outline kind, in step with file_names and with the plot_outline, colour and line type
// arrays of the options. A change of order here has to be made in all of them.
constexpr const char* layer_names[Outline_Kinds] = {"Coastlines", "Islands", "Rivers", "Countries", "States"};
constexpr const char* file_names[Outline_Kinds] = {"earth_01.bin", "earth_02.bin", "earth_03.bin", "earth_04.bin",
                                                   "earth_05.bin"};
// In step with TSphere3D_Options::shells. The crust has to stay at index 6, which crust_radius()
// reads.
constexpr const char* shell_names[TSphere3D_Options::Shells] = {
    "Ionosphere", "Mesosphere", "Stratosphere", "Ozone Layer", "Tropopause", "Troposphere",
    "Crust",      "Outer Core", "Inner Core"};

// The values first, first + step, ... up to last (within a rounding of the
// step), counted rather than summed so that the last one is met exactly.
template <typename F>
void for_each_step(double first, double last, double step, F&& f) {
  // The step must be above zero, since the loop ends only once a value passes last. From -180 to
  // 180 by 30, k runs from 0 to 12 and f gets 13 values.
  for (std::int64_t k = 0;; ++k) {
    const double value = first + static_cast<double>(k) * step;
    // The tolerance keeps a last value that rounding lifts slightly: 3 * 0.1 comes out just above
    // 0.3 and would otherwise be dropped.
    if (value > last + 1E-9 * std::fabs(step)) break;
    f(value);
  }
}

}  // namespace

// These three lookups do not check their index: a kind runs from 0 to Outline_Kinds - 1, a shell
// from 0 to Shells - 1.
const char* Outline_Layer_Name(int kind) { return layer_names[kind]; }
const char* Outline_File_Name(int kind) { return file_names[kind]; }
const char* Sphere_Shell_Name(int shell) { return shell_names[shell]; }

void Read_World_Outline(const std::string& file_name,
                        const std::function<void(bool pen_up, double longitude, double latitude)>& record) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw EOvError("Cannot open file " + file_name + " for reading.");
  // The size must stay a multiple of the 4-byte record. No record then spans two reads, and a
  // remainder can only mean that the file itself ends inside one.
  std::array<unsigned char, 4096> buffer{};
  std::uint64_t records = 0;
  while (in) {
    in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize got = in.gcount();
    // A file whose length is an exact multiple of the buffer, an empty one included, ends with a
    // read of no bytes and leaves here without an error.
    if (got <= 0) break;
    if (got % 4 != 0) throw EOvError("Read error in file " + file_name + ": it ends inside a record.");
    for (std::streamsize n = 0; n < got; n += 4) {
      // The cast to 16 bits restores the sign. Bytes D0 D5 give 54736, which becomes -10800
      // minutes, or -180 degrees. Real longitudes stay within 10800 minutes either way, so the
      // pen-up value cannot be taken for one.
      const auto lon = static_cast<std::int16_t>(buffer[n] | (buffer[n + 1] << 8));
      const auto lat = static_cast<std::int16_t>(buffer[n + 2] | (buffer[n + 3] << 8));
      if (lon == Outline_Pen_Up)
        record(true, 0, 0);
      else
        record(false, lon / 60.0, lat / 60.0);
    }
    // Despite its name, records counts buffers. The user's cancel is looked for after every 64 of
    // them, that is every 65536 outline records.
    if ((++records & 63) == 0) Zardoz_Check_Cancel();
  }
  // Reaching the end of the file also stops the loop, so only the bad bit tells a real read
  // failure from a normal finish.
  if (in.bad()) throw EOvError("Read error in file " + file_name + ".");
}

xyz_type Sphere_Position(const xyz_type& centre, double radius, double latitude, double longitude) {
  xyz_type p;
  // The negated longitude goes in ahead of the latitude, the reverse of this function's own
  // parameter order. Callers therefore pass Y3 before X3.
  Move_XYZ_Along_Direction(centre, p, -longitude, latitude, radius);
  return p;
}

// --- The 2D view ---------------------------------------------------------------------------------

const double TGlobe_View::L = std::sqrt(TGlobe_View::D * TGlobe_View::D - TGlobe_View::R * TGlobe_View::R);
// The tangent from the viewer touches the sphere on a circle of radius R * L / D. With R = 3432
// and D = 33432, L is about 33255.4 and A about 3413.9, a little less than R. A is computed from
// L, so its definition has to follow that of L.
const double TGlobe_View::A = TGlobe_View::L * TGlobe_View::R / TGlobe_View::D;

// Places the viewer at distance D from the globe's centre, above the given longitude and latitude,
// and keeps the sines and cosines because project needs them for each point. The axes here have +x
// towards 90 degrees east, unlike those of Sphere_Position.
TGlobe_View::TGlobe_View(TSphereProjectionType projection, double longitude0, double latitude0, bool transparent)
    : m_spherical(projection == Spherical_Projection), m_transparent(transparent) {
  const double l0 = longitude0 * Radians_Per_Degree, p0 = latitude0 * Radians_Per_Degree;
  m_sin_l0 = std::sin(l0), m_cos_l0 = std::cos(l0);
  m_sin_p0 = std::sin(p0), m_cos_p0 = std::cos(p0);
  m_vx = D * m_cos_p0 * m_sin_l0;
  m_vy = D * m_cos_p0 * m_cos_l0;
  m_vz = D * m_sin_p0;
}

bool TGlobe_View::project(double longitude, double latitude, double& x, double& y) const {
  // On the flat map the plot units are degrees and no point is hidden.
  if (!m_spherical) {
    x = longitude, y = latitude;
    return true;
  }
  const double l = longitude * Radians_Per_Degree, p = latitude * Radians_Per_Degree;
  const double dx = R * std::cos(p) * std::sin(l) - m_vx;
  const double dy = R * std::cos(p) * std::cos(l) - m_vy;
  const double dz = R * std::sin(p) - m_vz;
  // A surface point is visible when it is no farther from the viewer than the tangent length L.
  // The point straight below the viewer is D - R = 30000 away and passes; the one opposite is D +
  // R = 36864 away and is hidden. A transparent globe skips the test.
  if (!m_transparent && dx * dx + dy * dy + dz * dz > L * L) return false;
  // These are the components along the view's east and north directions. Both directions are
  // perpendicular to the viewer's own, so the viewer's offset cancels and there is no perspective.
  // With the viewer at (0, 0), longitude 30 on the equator gives x = 3432 * 0.5 = 1716 and y = 0.
  x = dx * m_cos_l0 - dy * m_sin_l0;
  y = -dx * m_sin_p0 * m_sin_l0 - dy * m_sin_p0 * m_cos_l0 + dz * m_cos_p0;
  return true;
}

void Sphere_View_Centre(const TSphere2D_Options& o, double& longitude, double& latitude) {
  longitude = o.viewer_longitude;
  latitude = o.viewer_latitude;
  // The viewer options are already in the outputs, so each early return below leaves them as the
  // result.
  if (o.manual_viewer_position) return;
  const std::size_t open = o.canned_location.find('(');
  if (open == std::string::npos) return;
  std::string rest = o.canned_location.substr(open + 1);
  // Only the text between the first opening bracket and the next closing one counts: "Somewhere
  // (-75, 40)" gives longitude -75 and latitude 40. A missing closing bracket is tolerated, a
  // missing comma is not.
  if (const std::size_t close = rest.find(')'); close != std::string::npos) rest.erase(close);
  const std::size_t comma = rest.find(',');
  if (comma == std::string::npos) return;
  longitude = Text_To_Real_Def(Trim_Text(rest.substr(0, comma)), longitude);
  latitude = Text_To_Real_Def(Trim_Text(rest.substr(comma + 1)), latitude);
}

// --- 2D diagram ----------------------------------------------------------------------------------

namespace {

// Draws the parts of one 2D diagram into a plot. It holds only references, so options, view and
// plot must outlive it. The plot's XyList serves as the shared buffer for the line being built,
// which is why each user clears it before starting and flushes it at the end.
class globe_2d {
 public:
  globe_2d(const TSphere2D_Options& o, const TGlobe_View& view, S2D_Object& plot) : o(o), view(view), plot(plot) {}

  void graticule_line(std::int64_t layer, const LType& line_type, bool meridian, double at) {
    double x1 = 0, y1 = 0;
    bool visible1 = false;
    const auto point = [&](double t, double& x, double& y) {
      return meridian ? view.project(at, t, x, y) : view.project(t, at, x, y);
    };
    const double first = meridian ? -90 : -180, last = meridian ? 90 : 180;
    bool started = false;
    // Samples the line every 5 degrees, giving up to 36 segments for a meridian and 72 for a
    // parallel. A segment needs both ends visible, so a line stops at its last visible sample and
    // not exactly on the edge of the disc.
    for_each_step(first, last, 5, [&](double t) {
      double x2 = 0, y2 = 0;
      const bool visible2 = point(t, x2, y2);
      // The length test drops segments that collapse to a point, such as those of the parallel at
      // 90 degrees on the globe, where every longitude lands on the pole.
      if (started && visible1 && visible2 && std::hypot(x2 - x1, y2 - y1) >= 1E-7)
        plot.Save_Line(layer, line_type, x1, y1, x2, y2, true);
      x1 = x2, y1 = y2, visible1 = visible2, started = true;
    });
  }

  void meridians() {
    Zardoz_Show_Line("Plotting longitude lines ...");
    const std::int64_t layer = plot.Layer_Number("Longitude");
    // Both -180 and 180 are drawn. They are the two edges of the flat map but the same meridian on
    // the globe.
    for_each_step(-180, 180, o.longitude_line_spacing,
                  [&](double lambda) { graticule_line(layer, o.longitude_line_ltype, true, lambda); });
  }

  void parallels() {
    Zardoz_Show_Line("Plotting latitude lines ...");
    const std::int64_t layer = plot.Layer_Number("Latitude");
    // Starts one spacing above the south pole: a spacing of 30 gives the parallels -60, -30, 0,
    // 30, 60 and 90.
    for_each_step(-90 + o.latitude_line_spacing, 90, o.latitude_line_spacing,
                  [&](double phi) { graticule_line(layer, o.latitude_line_ltype, false, phi); });
  }

  void scale_bars(std::int64_t layer, const LType& line_type, double lon_interval, double lat_interval, double size,
                  TColor colour) {
    // One row per edge of the map: bottom, top, left, right. Longitude runs along the first two
    // and latitude along the others, with ten ticks to a label interval, so labels 30 degrees
    // apart have ticks every 3. The right flag differs between opposite edges; utm_zone_index gets
    // the same values for its two bars from y < 0.
    const struct {
      double x1, y1, x2, y2, v1, v2, label, tick;
      bool right, parallel;
    } bars[] = {{-180, -90, 180, -90, -180, 180, lon_interval, lon_interval / 10, true, true},
                {-180, 90, 180, 90, -180, 180, lon_interval, lon_interval / 10, false, true},
                {-180, -90, -180, 90, -90, 90, lat_interval, lat_interval / 10, false, false},
                {180, -90, 180, 90, -90, 90, lat_interval, lat_interval / 10, true, false}};
    for (const auto& b : bars)
      plot.save_scalebar(layer, b.x1, b.y1, b.x2, b.y2, b.v1, b.v2, false, 0, 360, line_type, colour, false, clWhite,
                         b.right, "", size, b.parallel, 0.5, true, b.tick, b.label, colour, false, clWhite, 5,
                         b.parallel, "", true, true, 0, false, 2, true);
  }

  void border_annotation() {
    scale_bars(plot.Layer_Number("Border Annotation"), LType{}, o.longitude_line_spacing, o.latitude_line_spacing,
               o.border_annotation_size, clBlack);
  }

  void utm_zone_index() {
    const std::int64_t layer = plot.Layer_Number("UTM Zones");
    const LType red{psSolid, 1, 255};
    for (int lambda = -180; lambda <= 180; lambda += 6) plot.Save_Line(layer, red, lambda, -90, lambda, 90, true);
    plot.Save_Line(layer, red, -180, 0, 180, 0, true);
    // Only the two longitude bars: the zone index has no latitude scale.
    for (const double y : {-90.0, 90.0})
      plot.save_scalebar(layer, -180, y, 180, y, -180, 180, false, 0, 360, red, 255, false, clWhite, y < 0, "", 3,
                         true, 0.5, true, 6, 6, 255, false, clWhite, 5, true, "", true, true, 0, false, 2, true);
    for (int n = 1; n <= 60; ++n)
      for (const double latitude : {45.0, -45.0})
        plot.save_txt(layer, -177 + 6.0 * (n - 1), latitude, 90, 4, 1, 1, 255, false, clWhite, std::to_string(n));
  }

  // Saves the points collected in XyList as one polyline and empties the list for the next.
  // Consecutive pen-ups or hidden points bring it here with an empty list, so that case must stay
  // acceptable.
  void flush_line(std::int64_t layer, const LType& line_type) {
    plot.save_polyline(layer, line_type, "", 0, 0, false, 0, 0, 0, 0, plNone, 0, 0, 0, 0, true);
    plot.XyList.Clear();
  }

  void outline(int kind) {
    const std::string file = (std::filesystem::path(o.tables_folder) / Outline_File_Name(kind)).string();
    Zardoz_Show_Line(std::string("Plotting ") + Outline_Layer_Name(kind) + " (" + Outline_File_Name(kind) + ") ...");
    const std::int64_t layer = plot.Layer_Number(Outline_Layer_Name(kind));
    const LType& line_type = o.outline_ltype[kind];
    plot.XyList.Clear();
    Read_World_Outline(file, [&](bool pen_up, double longitude, double latitude) {
      double x = 0, y = 0;
      // A hidden point ends the line just as a pen-up does. Without that, a straight chord would
      // join the places where the outline leaves and re-enters the visible side.
      if (pen_up || !view.project(longitude, latitude, x, y))
        flush_line(layer, line_type);
      else
        plot.XyList.Add(xy_type{x, y});
    });
    // The last line need not be followed by a pen-up record, so what is left in the list is saved
    // here.
    flush_line(layer, line_type);
  }

  void polylines(const TParticles& points) {
    Zardoz_Show_Line("Plotting polylines ...");
    const std::int64_t layer = plot.Layer_Number("Polylines");
    plot.XyList.Clear();
    for (std::int32_t n = 0; n < points.Population; ++n) {
      const auto i = static_cast<std::size_t>(n);
      double x = 0, y = 0;
      // The separator is tested before projecting, so its coordinates are never drawn. Process_Row
      // writes one only after the points of a line, hence the first point needs no test.
      if ((n > 0 && points.ID.Dat[i] == Sphere_Line_Separator) ||
          !view.project(points.X3.Dat[i], points.Y3.Dat[i], x, y))
        flush_line(layer, o.polyline_ltype);
      else
        plot.XyList.Add(xy_type{x, y});
    }
    flush_line(layer, o.polyline_ltype);
  }

  void points(const TParticles& input, const TSuperGrid& sheet) {
    if (!o.plot_symbols && !o.plot_labels) return;
    TPointMap map(o.point_map);
    const std::int64_t layer = plot.Layer_Number("Points");
    if (!view.spherical()) {
      map.create_symbol_map(input, sheet, plot, layer, false, 0, 0, 0, 0, o.plot_symbols, o.plot_labels);
      return;
    }
    // The globe needs a projected copy that holds just the visible points. Each keeps its original
    // ID, so that the point map can still find the datasheet row behind it. The limits of 4000
    // passed below leave room around the disc, as no projected point lies farther than R = 3432
    // from the centre.
    TParticles seen;
    seen.Initialize(XYZ_Particles);
    for (std::int32_t n = 0; n < input.Population; ++n) {
      const auto i = static_cast<std::size_t>(n);
      double x = 0, y = 0;
      if (view.project(input.X3.Dat[i], input.Y3.Dat[i], x, y)) seen.Add_XYZ(input.ID.Dat[i], x, y, 0);
    }
    // The point map draws nothing from an empty set; the globe stays.
    if (seen.Population == 0) return;
    seen.Finalize(1, false);
    map.create_symbol_map(seen, sheet, plot, layer, true, -4000, 4000, -4000, 4000, o.plot_symbols, o.plot_labels);
  }

 private:
  const TSphere2D_Options& o;
  const TGlobe_View& view;
  S2D_Object& plot;
};

}  // namespace

bool sphere_object::Create_2D_Diagram(const TParticles& Particles, const TSuperGrid& DataGrid,
                                      TSphereDataType Data_Type, TSphereProjectionType Projection_Type,
                                      const TSphere2D_Options& o, std::unique_ptr<S2D_Object>& S2D) {
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  S2D_Object& plot = *S2D;
  // The numbers are dropped here: the calls name the layers in one fixed order, whichever of them
  // the options go on to use. Points is not among them and is asked for when points are drawn.
  for (const char* name : {"Outline", "Longitude", "Latitude", "Border Annotation", "Coastlines", "Islands", "Rivers",
                           "Countries", "States", "Polylines", "UTM Zones"})
    plot.Layer_Number(name);

  double longitude0 = 0, latitude0 = 0;
  Sphere_View_Centre(o, longitude0, latitude0);
  const TGlobe_View view(Projection_Type, longitude0, latitude0, o.transparent);
  globe_2d globe(o, view, plot);

  if (view.spherical()) plot.save_arc(plot.Layer_Number("Outline"), LType{}, 0, 0, TGlobe_View::A, 0, 360, 1);
  if (o.plot_longitude_lines) globe.meridians();
  if (o.plot_latitude_lines) globe.parallels();
  // Border annotation and UTM zones are laid out in degrees, which match the plot's coordinates on
  // the flat map only.
  if (!view.spherical() && o.lonlat_border_annotation) globe.border_annotation();
  if (!view.spherical() && o.plot_utm_zone_index) globe.utm_zone_index();
  for (int kind = 0; kind < Outline_Kinds; ++kind)
    if (o.plot_outline[kind]) globe.outline(kind);
  if (Data_Type == Point_Mode)
    globe.points(Particles, DataGrid);
  else
    globe.polylines(Particles);
  return true;
}

// --- 3D diagram ----------------------------------------------------------------------------------

bool sphere_object::Create_3D_Diagram(const TParticles& Particles, const TSuperGrid& DataGrid,
                                      TSphereDataType Data_Type, const TSphere3D_Options& o,
                                      std::unique_ptr<s3d_object>& S3D) {
  S3D = std::make_unique<s3d_object>("", true);
  s3d_object& scene = *S3D;
  const pugi::xml_node sphere = scene.group(scene.DataNode, "Sphere");
  const xyz_type centre{o.centroid_x, o.centroid_y, o.centroid_z};
  // Used for graticule and outlines even when the crust shell itself is not plotted.
  const double crust = o.crust_radius();

  for (int n = 0; n < TSphere3D_Options::Shells; ++n)
    if (o.shells[n].plot)
      scene.sphere(sphere, xyz_type{0, 0, 0}, o.shells[n].color, o.shells[n].radius, o.shells[n].radius,
                   shell_names[n]);

  if (o.plot_longitude_lines) {
    Zardoz_Show_Line("Plotting longitude lines ...");
    const pugi::xml_node group = scene.group(sphere, "Longitude Lines");
    for_each_step(-180, 180, o.longitude_line_spacing, [&](double lambda) {
      const pugi::xml_node line = scene.polyline(group, "Longitude = " + Real_To_Text(1, lambda),
                                                 LType{psSolid, o.longitude_thickness, o.longitude_line_color});
      // The resolution sets the vertex spacing along a line, not the number of lines: 5 degrees
      // gives a meridian 37 vertices. Nothing is hidden in the scene, so each line stays one
      // unbroken polyline.
      for_each_step(-90, 90, o.resolution,
                    [&](double phi) { scene.vertex(line, Sphere_Position(centre, crust, phi, lambda)); });
    });
  }
  if (o.plot_latitude_lines) {
    Zardoz_Show_Line("Plotting latitude lines ...");
    const pugi::xml_node group = scene.group(sphere, "Latitude Lines");
    for_each_step(-90 + o.latitude_line_spacing, 90, o.latitude_line_spacing, [&](double phi) {
      const pugi::xml_node line = scene.polyline(group, "Latitude = " + Real_To_Text(1, phi),
                                                 LType{psSolid, o.latitude_thickness, o.latitude_line_color});
      for_each_step(-180, 180, o.resolution,
                    [&](double lambda) { scene.vertex(line, Sphere_Position(centre, crust, phi, lambda)); });
    });
  }

  for (int kind = 0; kind < Outline_Kinds; ++kind) {
    if (!o.plot_outline[kind]) continue;
    const std::string file = (std::filesystem::path(o.tables_folder) / Outline_File_Name(kind)).string();
    Zardoz_Show_Line(std::string("Plotting ") + Outline_Layer_Name(kind) + " (" + Outline_File_Name(kind) + ") ...");
    const pugi::xml_node group = scene.group(sphere, Outline_Layer_Name(kind));
    const LType line_type{psSolid, o.outline_thickness[kind], o.outline_color[kind]};
    // A null node means that no polyline is open. Pen-up only resets this handle, leaving the
    // finished element in the scene, and the next point opens a new one. Repeated pen-ups thus
    // leave no empty polylines behind.
    pugi::xml_node line;
    Read_World_Outline(file, [&](bool pen_up, double longitude, double latitude) {
      if (pen_up) {
        line = pugi::xml_node();
        return;
      }
      if (!line) line = scene.polyline(group, "Polyline", line_type);
      scene.vertex(line, Sphere_Position(centre, crust, latitude, longitude));
    });
  }

  const auto cell_number = [&](std::int32_t column, std::int32_t row) {
    double value = 0;
    // Text that does not read as a number counts as 0. A point whose radius comes from such a cell
    // is placed at the globe's centre.
    if (!Text_To_Real_Mixed_Local(Trim_Text(DataGrid.Cells(column, DataGrid.Grid_Row_Of(row))), value)) value = 0;
    return value;
  };

  if (Data_Type == Point_Mode) {
    if (o.plot_points) {
      Zardoz_Show_Line("Plotting points ...");
      const pugi::xml_node spheres = scene.Spheres_Start(sphere, "Points");
      for (std::int32_t n = 0; n < Particles.Population; ++n) {
        const auto i = static_cast<std::size_t>(n);
        // In point mode the ID is the datasheet row that Process_Row stored, which links a point
        // to its colour, size and radius cells. Each of the three is read from the sheet only when
        // its fixed switch is off.
        const std::int32_t row = Particles.ID.Dat[i];
        const TColor colour =
            o.point_fixed_color ? o.point_color : static_cast<TColor>(std::lround(cell_number(o.point_color_column, row)));
        const double size = o.point_fixed_size ? o.point_size : cell_number(o.point_size_column, row);
        const double radius = o.point_fixed_radius ? o.point_radius : cell_number(o.point_radius_column, row);
        scene.Spheres_Add(spheres, Sphere_Position(centre, radius, Particles.Y3.Dat[i], Particles.X3.Dat[i]), colour,
                          size, size);
      }
    }
    if (o.plot_labels) {
      Zardoz_Show_Line("Plotting labels ...");
      const pugi::xml_node labels = scene.labs_start(sphere, "Labels", o.font, o.plot_leaders);
      for (std::int32_t n = 0; n < Particles.Population; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const std::int32_t row = Particles.ID.Dat[i];
        // Each label leads to its own point, wherever the point radius
        // comes from.
        const double radius = o.point_fixed_radius ? o.point_radius : cell_number(o.point_radius_column, row);
        const double latitude = Particles.Y3.Dat[i], longitude = Particles.X3.Dat[i];
        // The leader's end and the label share latitude and longitude and differ in radius alone.
        // With the default radii of 6371 and 7000 the label stands 629 outside its point.
        scene.labs_add(labels, Trim_Text(DataGrid.Cells(o.label_column, DataGrid.Grid_Row_Of(row))),
                       Sphere_Position(centre, radius, latitude, longitude),
                       Sphere_Position(centre, o.label_radius, latitude, longitude));
      }
    }
  } else {
    Zardoz_Show_Line("Plotting polylines ...");
    const LType line_type{psSolid, o.polyline_thickness, o.polyline_color};
    pugi::xml_node line;
    for (std::int32_t n = 0; n < Particles.Population; ++n) {
      const auto i = static_cast<std::size_t>(n);
      // A separator closes the current polyline without adding a vertex; the next point opens
      // another, as with the outlines. All vertices lie at polyline_radius, and the Z3 of the
      // loaded points is not used.
      if (n > 0 && Particles.ID.Dat[i] == Sphere_Line_Separator) {
        line = pugi::xml_node();
        continue;
      }
      if (!line) line = scene.polyline(sphere, "Polyline", line_type);
      scene.vertex(line, Sphere_Position(centre, o.polyline_radius, Particles.Y3.Dat[i], Particles.X3.Dat[i]));
    }
  }
  return true;
}

// --- The datasheet tool --------------------------------------------------------------------------

TGU_SpherePlot::TGU_SpherePlot(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet,
                               const TSphere_Plot_Options& options)
    : TDataGator(op_type, new_datasheet, datasheet), m_options(options) {}

TGU_SpherePlot::~TGU_SpherePlot() = default;

bool TGU_SpherePlot::polylines() const {
  return op_type == sphere2d_cyl_polylines_command || op_type == sphere2d_sph_polylines_command ||
         op_type == sphere3d_polylines_command;
}

bool TGU_SpherePlot::three_d() const {
  return op_type == sphere3d_points_command || op_type == sphere3d_polylines_command;
}

// Binds either the file column or the two coordinate columns, depending on the command, and
// empties Particles before the row pass fills it. The diagram is built only when that pass reports
// success.
bool TGU_SpherePlot::Process() {
  Zardoz_Show_Line("Loading XY data ...");
  if (polylines()) {
    if (!DefCol(File_Name, m_options.file_column, true)) return false;
  } else {
    if (!DefCol(Longitude, m_options.x_column, XY_DD, true, true) ||
        !DefCol(Latitude, m_options.y_column, XY_DD, true, true))
      return false;
  }
  Particles.Initialize(XYZ_Particles);
  const bool ran = TDataGator::Process();
  if (ran) Finalize();
  return ran;
}

void TGU_SpherePlot::Process_Row() {
  if (!polylines()) {
    Particles.Add_XYZ(Data_Row(), Longitude.Value, Latitude.Value, 0);
    return;
  }
  TParticles line;
  // A file that gives no line is noted with its row in Error_List and adds nothing to Particles;
  // the rows after it still contribute theirs.
  if (!Load_Datasheet_File_Particles(File_Name.Value, line, true, Linear_Meters, XY_DD, 0, false, false, 2, 0)) {
    Error_List.push_back("Row " + std::to_string(Data_Row()) + ": " + File_Name.Value +
                         " gives no line of 2 points or more.");
    return;
  }
  for (std::int32_t n = 0; n < line.Population; ++n) {
    const auto i = static_cast<std::size_t>(n);
    // These IDs come from the loaded file and are not rows of this datasheet. In polyline mode the
    // builders use them only to recognise separators.
    Particles.Add_XYZ(line.ID.Dat[i], line.X3.Dat[i], line.Y3.Dat[i], line.Z3.Dat[i]);
  }
  const auto last = static_cast<std::size_t>(line.Population - 1);
  // Closes the line. Repeating the last point's position means the separator adds no new location
  // to the set. Files of 3 and 2 points give 7 particles, with separators at indexes 3 and 6.
  Particles.Add_XYZ(Sphere_Line_Separator, line.X3.Dat[last], line.Y3.Dat[last], line.Z3.Dat[last]);
}

void TGU_SpherePlot::Finalize() {
  // With no usable particles neither S2D nor SC3D is built, and the base class's Finalize is not
  // reached either.
  if (!Particles.Finalize(1, false)) return;
  sphere_object globe;
  const TSphereDataType data_type = polylines() ? Polyline_Mode : Point_Mode;
  if (three_d()) {
    globe.Create_3D_Diagram(Particles, GatorGrid, data_type, m_options.sphere3d, SC3D);
  } else {
    // Commands other than the two spherical ones fall through to the flat map; the 3D commands
    // have already been handled above.
    const TSphereProjectionType projection =
        (op_type == sphere2d_sph_points_command || op_type == sphere2d_sph_polylines_command) ? Spherical_Projection
                                                                                               : Cylindrical_Projection;
    globe.Create_2D_Diagram(Particles, GatorGrid, data_type, projection, m_options.sphere2d, S2D);
  }
  TDataGator::Finalize();
}
