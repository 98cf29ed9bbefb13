/*
 * Compares a planned well path with the one actually drilled, as a 2D profile with log panels and
 * as a 3D scene. Both Process methods first turn the two survey sheets into paths with
 * GeoSteer_Path and give up if either fails. The profile then finds its elevation window, from
 * which the text scale follows, draws the section and each log in its own units on a working plot,
 * and places these on fixed rectangles of one sheet. The scene samples both paths by measured
 * depth and joins successive samples with cylinders, connectors and payzone ribbons.
 */
#include "tools/scenes/geosteering.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "core/format_text.h"
#include "core/zardoz.h"
#include "database/worm.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/color_helpers.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "scene3d_output/writer/s3d_object.h"
#include "tools/datasheet_paths.h"

namespace {

// Red sits in the lowest byte and green in the next: 65280 is 255 * 256, and yellow is the sum of
// green and red.
constexpr TColor yellow = 65535, green = 65280, red = 255, grey = 8421504, white = 16777215, black = 0;

Rectangle_Type box(double x_min, double y_min, double x_max, double y_max) {
  Rectangle_Type r{};
  r.X_Min = x_min;
  r.Y_Min = y_min;
  r.X_Max = x_max;
  r.Y_Max = y_max;
  return r;
}

// Any standard exception from loading becomes false, so callers have one kind of failure to
// handle. An empty name fails before a load is tried.
bool load_sheet(TSuperGrid& sheet, const std::string& file) {
  try {
    return !file.empty() && sheet.XML_Load(file);
  } catch (const std::exception&) {
    return false;
  }
}

// A log column of a datasheet file as (depth, value) pairs.
bool load_trace(const TGeoSteerWell& well, const std::string& file, std::int32_t column, std::int32_t command,
                std::vector<double>& depths, std::vector<double>& values) {
  TSuperGrid sheet(Generic_Personality);
  if (!load_sheet(sheet, file)) return false;
  TOvDat2Trace trace(static_cast<TOvCommandType>(command), sheet);
  trace.Depth_Column = 2;
  trace.Trace_Column = column;
  trace.Z_Output_Units = well.Z_Units;
  if (!trace.Process()) return false;
  // Depths and values are parallel lists, read later with one shared index. They are replaced only
  // on success.
  depths = trace.Particles.D1.Dat;
  values = trace.Particles.G.Dat;
  return true;
}

double elevation(const TWorm& path, double depth) {
  TWormRec at;
  path.Depth_To_XYZ(depth, at);
  return at.z;
}

xyz_type point_at(const TWorm& path, double depth) {
  TWormRec at;
  path.Depth_To_XYZ(depth, at);
  return {at.x, at.y, at.z};
}

// A unit vector of an azimuth (clockwise from north) and an inclination
// (up from the horizontal), in degrees.
xyz_type direction(double azimuth, double inclination) {
  // Azimuth is counted from north, so its sine goes to X and its cosine to Y, the reverse of the
  // usual mathematical angle. Azimuth 90 with inclination 0 gives (1, 0, 0); inclination 90 gives
  // (0, 0, 1) whatever the azimuth.
  const double a = azimuth * M_PI / 180, i = inclination * M_PI / 180;
  return {std::sin(a) * std::cos(i), std::cos(a) * std::cos(i), std::sin(i)};
}

xyz_type moved(const xyz_type& p, const xyz_type& d, double distance) {
  return {p.X + d.X * distance, p.Y + d.Y * distance, p.Z + d.Z * distance};
}

// The settings of a panel's border annotation: grey frame, ticks and labels
// over the window, the horizontal axis (measured depth) labelled below.
TMapBorderSettings panel_border(const Rectangle_Type& window, double x_interval, double y_major, double y_minor,
                                double label_size, double secondary_size, bool label_values) {
  // The limits are set by hand to the same window that place_panel later receives, so the ticks
  // agree with the curves once the panel is scaled. Minor ticks on the depth axis fall halfway
  // between the major ones.
  TMapBorderSettings b;
  b.dimensioning = 3;
  b.manual_x_min = window.X_Min;
  b.manual_x_max = window.X_Max;
  b.manual_y_min = window.Y_Min;
  b.manual_y_max = window.Y_Max;
  b.manual_interval = true;
  b.x_major = x_interval;
  b.x_minor = x_interval / 2;
  b.y_major = y_major;
  b.y_minor = y_minor;
  b.plot_perimeter = true;
  b.perimeter_ltype = LType{psSolid, 1, grey};
  b.border_ltype = LType{psSolid, 1, grey};
  b.south.include_axis = true;
  b.south.plot_labels = true;
  b.west.include_axis = true;
  b.west.plot_labels = label_values;
  b.auto_decimals = true;
  b.tick_size = secondary_size;
  b.tick_label_size = label_size;
  b.title_size = label_size;
  b.title_color = grey;
  b.label_color = grey;
  return b;
}

// The range widened by 7 % of its span at either end (a flat range by 1).
void widen(double& low, double& high) {
  // A range of 100 to 200 becomes 93 to 207, and a flat 5 to 5 becomes 4 to 6, so the window keeps
  // some height to be scaled.
  const double pad = high > low ? 0.07 * (high - low) : 1;
  low -= pad;
  high += pad;
}

// Places a working plot, drawn in its own units over the window, onto its
// rectangle of the profile.
void place_panel(S2D_Object& profile, S2D_Object& panel, const Rectangle_Type& window, const Rectangle_Type& rect) {
  // The header must carry the window before Rescale, which is told just the target rectangle.
  // Appending comes last, when the panel is already in profile units.
  TSCHeader7& h = panel.Header();
  h.X_Min = window.X_Min;
  h.x_max = window.X_Max;
  h.y_min = window.Y_Min;
  h.y_max = window.Y_Max;
  panel.Rescale(rect);
  profile.Append(panel);
}

// One log and how its panel is drawn. The depths and values are parallel, interval is the spacing
// of the value ticks, and rect is in profile units. Instances are filled by position, so the order
// of the fields matters.
struct TLogPanel {
  const char* name;
  std::vector<double> depths, values;
  bool base_at_max;  // gamma bars hang from the largest value
  double interval, font_size;
  bool annotate;
  Rectangle_Type rect;
};

}  // namespace

// Makes a path from a survey sheet whose columns 2, 3 and 4 hold depth, azimuth and inclination.
// The planned and the actual well both start from the same initial point of the well. The caller
// owns the path; it is null when the sheet cannot be loaded or the tool fails.
std::unique_ptr<TWorm> GeoSteer_Path(const TGeoSteerWell& well, const std::string& survey_file, double total_depth,
                                     std::int32_t command) {
  TSuperGrid sheet(Generic_Personality);
  if (!load_sheet(sheet, survey_file)) return nullptr;
  TOvDat2Worm tool(static_cast<TOvCommandType>(command), sheet);
  tool.Depth_Column = 2;
  tool.Azimuth_Column = 3;
  tool.Inclination_Column = 4;
  tool.XY_Output_Units = well.XY_Units;
  tool.Z_Output_Units = well.Z_Units;
  tool.Initial_X = well.X_Initial;
  tool.Initial_Y = well.Y_Initial;
  tool.Initial_Z = well.Z_Initial;
  tool.Total_Depth = total_depth;
  tool.Increment = well.Increment;
  tool.Dip_Convention = well.Dip_Convention;
  if (!tool.Process()) return nullptr;
  return std::move(tool.Wormey);
}

// The elevation span over the depth span, held to at most 0.01. A span of 20 over 5000 gives
// 0.004, while 100 over 5000 would be 0.02 and gives 0.01. The negated test also catches a depth
// span that is not a number.
double GeoSteer_Scale_Ratio(double z_min, double z_max, double min_depth, double max_depth) {
  const double span = max_depth - min_depth;
  if (!(span > 0)) return 0.01;
  return std::min((z_max - z_min) / span, 0.01);
}

std::string GeoSteer_Connector_Name(double depth, double distance) {
  // Depth 1500 and distance 12.34 give "1500.0/12.3".
  return Format_Text("%.1f/%.1f", depth, distance);
}

// --- Profile --------------------------------------------------------------------------------

TGeoSteer1::TGeoSteer1(const TGeoSteer1Options& options) : m_options(options) {}
TGeoSteer1::~TGeoSteer1() = default;

// All the input is loaded and checked before any drawing starts, so a missing sheet or an empty
// window ends the run before this call creates a profile.
bool TGeoSteer1::Process(std::int32_t command) {
  const TGeoSteer1Options& o = m_options;
  std::unique_ptr<TWorm> planned = GeoSteer_Path(o.Well, o.Well.Survey_1_Table, o.Well.Planned_Depth, command);
  if (!planned) return false;
  std::unique_ptr<TWorm> actual = GeoSteer_Path(o.Well, o.Well.Survey_2_Table, o.Well.Current_Depth, command);
  if (!actual) return false;
  // The panels stack above the section, which takes 0 to 2000. Each is 250 high with a gap of 20
  // to the next, and the strip from 2000 to 2100 is left for the depth axis title. All share the
  // width 0 to 5000, so equal depths line up vertically.
  TLogPanel resistivity{"Resistivity", {}, {}, false, o.Resistivity_Interval, o.Resistivity_Font_Size,
                        o.Resistivity_Annotation, box(0, 2640, 5000, 2890)};
  TLogPanel gamma{"Gamma", {}, {}, true, o.Gamma_Interval, o.Gamma_Font_Size, o.Gamma_Annotation,
                  box(0, 2370, 5000, 2620)};
  TLogPanel gas{"Gas", {}, {}, false, o.Gas_Interval, o.Gas_Font_Size, o.Gas_Annotation,
                box(0, 2100, 5000, 2350)};
  // Gamma and resistivity come from columns 3 and 4 of the same file; gas has a file of its own.
  if (!load_trace(o.Well, o.Geophysics_1_Table, 3, command, gamma.depths, gamma.values)) return false;
  if (!load_trace(o.Well, o.Geophysics_1_Table, 4, command, resistivity.depths, resistivity.values)) return false;
  if (!load_trace(o.Well, o.Gas_1_Table, 3, command, gas.depths, gas.values)) return false;
  // Later steps rely on this: the clamping needs ordered limits, and each panel's window needs a
  // width.
  if (!(o.Max_Depth > o.Min_Depth)) {
    Zardoz_Error("The profile's depth window (GEOSTEER_1 MIN_DEPTH to MAX_DEPTH) is empty.");
    return false;
  }

  // The elevation window of the section.
  Z_Min = 1E300;
  // The limits start reversed so that the first elevation replaces both.
  Z_Max = -1E300;
  for (double d = o.Min_Depth; d <= o.Max_Depth; d += 1) {
    const double p = elevation(*planned, d), a = elevation(*actual, d);
    // The payzone's edges count as well as the axes. With the plan at -8000, a top of 10, a base
    // of 15 and the actual well at -8020, the window runs from -8020 to -7990.
    for (const double z : {p + o.Payzone_Top, p - o.Payzone_Base, a}) {
      Z_Min = std::min(Z_Min, z);
      Z_Max = std::max(Z_Max, z);
    }
    if (Zardoz_Cancelled) return false;
  }
  // Taken from the window before it is widened, and used below for the label sizes of the section
  // and the logs alike.
  Ratio = GeoSteer_Scale_Ratio(Z_Min, Z_Max, o.Min_Depth, o.Max_Depth);
  // Depths outside the window move to its nearer end, which keeps the payzone outline closed there
  // instead of cutting it open.
  auto clamp_depth = [&o](double d) { return std::clamp(d, o.Min_Depth, o.Max_Depth); };
  auto inside = [&o, this](double d, double z) {
    return d >= o.Min_Depth && d <= o.Max_Depth && z >= Z_Min && z <= Z_Max;
  };

  S2D_Profile = std::make_unique<S2D_Object>(scChart, true, "GeoSteering Profile");
  S2D_Profile->Header().Diagram = scChart;

  // Well section.
  {
    S2D_Object section(scChart, true, "GeoSteering Section");
    const std::int64_t payzone = section.Layer_Number("Payzone");
    section.XyList.Clear();
    // The outline runs forward along the payzone's top and then back along its base, so that it
    // does not cross itself.
    for (double d = 0; d <= planned->TD(); d += 1)
      section.XyList.Add(xy_type{clamp_depth(d), std::clamp(elevation(*planned, d) + o.Payzone_Top, Z_Min, Z_Max)});
    // Starting from the whole depth revisits the same stations as the forward pass: a path of 10.5
    // goes 0 to 10 and back 10 to 0.
    for (double d = std::floor(planned->TD()); d >= 0; d -= 1)
      section.XyList.Add(xy_type{clamp_depth(d), std::clamp(elevation(*planned, d) - o.Payzone_Base, Z_Min, Z_Max)});
    if (section.XyList.Population() > 2)
      section.save_polyfill(payzone, true, yellow, true, LType{psSolid, 1, yellow}, false, 0, LType{}, 0, 100, true);

    // Unlike the payzone, an axis drops the points outside the window rather than moving them to
    // its edge. The layer is asked for only once there are two points to join.
    auto axis = [&](const TWorm& path, const char* layer_name, const std::vector<LType>& pens,
                    const char* second_layer, const LType& second_pen) {
      std::vector<xy_type> points;
      for (double d = 0; d <= path.TD(); d += 1) {
        const double z = elevation(path, d);
        if (inside(d, z)) points.push_back(xy_type{d, z});
      }
      if (points.size() < 2) return;
      const std::int64_t layer = section.Layer_Number(layer_name);
      auto draw = [&](std::int64_t on, const LType& pen) {
        section.XyList.Clear();
        for (const xy_type& p : points) section.XyList.Add(p);
        section.save_polyline(on, pen, "", clBlack, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, clBlack, true);
      };
      // Each pen draws the whole line again in list order, so the planned axis gets a black dashed
      // line after its wide green one.
      for (const LType& pen : pens) draw(layer, pen);
      if (second_layer) draw(section.Layer_Number(second_layer), second_pen);
    };
    axis(*planned, "Planned Axis", {LType{psSolid, 3, green}, LType{psDash, 1, black}}, nullptr, LType{});
    // The thinner red line repeats the actual axis on a layer of its own, whose name differs by
    // the underscore.
    axis(*actual, "Actual Axis", {LType{psSolid, 6, black}}, "Actual_Axis", LType{psSolid, 4, red});

    // Copies are widened because Z_Min and Z_Max are members that must keep the true range.
    double low = Z_Min, high = Z_Max;
    widen(low, high);
    const Rectangle_Type window = box(o.Min_Depth, low, o.Max_Depth, high);
    // The size follows the tick interval and the ratio: an interval of 10, a font size of 2 and a
    // ratio of 0.004 give 0.08.
    const double label = o.Major_Elevation_Interval * o.Depth_Font_Size * Ratio;
    section.save_perimeter_annotation(
        "Survey Annotation", panel_border(window, o.Depth_Interval, o.Major_Elevation_Interval,
                                          o.Minor_Elevation_Interval, label, label / 4, true));
    place_panel(*S2D_Profile, section, window, box(0, 0, 5000, 2000));
  }

  // Log panels.
  for (TLogPanel* log : {&resistivity, &gamma, &gas}) {
    double vmin = 1E300, vmax = -1E300;
    // Holds indexes into the full log, not values, so the curve below can look up both depth and
    // value.
    std::vector<std::size_t> in_window;
    for (std::size_t j = 0; j < log->depths.size(); ++j) {
      if (log->depths[j] < o.Min_Depth || log->depths[j] > o.Max_Depth) continue;
      in_window.push_back(j);
      vmin = std::min(vmin, log->values[j]);
      vmax = std::max(vmax, log->values[j]);
    }
    if (vmax < vmin) continue;  // nothing of this log lies in the window
    S2D_Object panel(scChart, true, std::string("GeoSteering ") + log->name);
    const std::int64_t layer = panel.Layer_Number(log->name);
    // The flat side of the bars lies at the window's largest value for gamma and at the smallest
    // for the others.
    const double base = log->base_at_max ? vmax : vmin;
    const std::vector<double>& d = log->depths;
    const std::vector<double>& v = log->values;
    // Each bar needs a neighbour on both sides, so the first and last readings of the log get
    // none, though the curve still passes through them if they lie in the window.
    for (std::size_t j = 1; j + 1 < d.size(); ++j) {
      if (d[j] < o.Min_Depth || d[j] > o.Max_Depth) continue;
      // A bar reaches halfway to each neighbour, with the mean value there, so adjoining bars meet
      // without a step. For depths 100, 102, 106 and values 10, 20, 40 the middle bar runs from
      // 101 at 15, through 102 at 20, to 104 at 30.
      const double left = d[j] - std::fabs(d[j] - d[j - 1]) / 2, right = d[j] + std::fabs(d[j] - d[j + 1]) / 2;
      const double left_value = (v[j - 1] + v[j]) / 2, right_value = (v[j] + v[j + 1]) / 2;
      panel.XyList.Clear();
      for (const xy_type& p : {xy_type{left, base}, xy_type{left, left_value}, xy_type{d[j], v[j]},
                               xy_type{right, right_value}, xy_type{right, base}})
        panel.XyList.Add(p);
      // Colours are spread over the range inside the depth window, so the same value may look
      // different when the window changes.
      const TColor colour = Spectrum_Color(v[j], vmin, vmax - vmin);
      panel.save_polyfill(layer, true, colour, true, LType{psSolid, 1, colour}, false, 0, LType{}, 0, 100, true);
    }
    if (in_window.size() >= 2) {
      panel.XyList.Clear();
      for (const std::size_t j : in_window) panel.XyList.Add(xy_type{d[j], v[j]});
      panel.save_polyline(layer, LType{}, "", clBlack, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, clBlack, true);
    }
    double low = vmin, high = vmax;
    widen(low, high);
    const Rectangle_Type window = box(o.Min_Depth, low, o.Max_Depth, high);
    // Each log scales its labels by its own tick interval, since its vertical units are its own.
    const double label = log->interval * log->font_size * Ratio;
    panel.save_perimeter_annotation(std::string(log->name) + ".Perimeter",
                                    panel_border(window, o.Depth_Interval, log->interval, log->interval / 2, label,
                                                 label / 2, log->annotate));
    panel.save_rectangle(layer, LType{}, window, false, clWhite, false, 0, LType{}, 0, 100, true);
    place_panel(*S2D_Profile, panel, window, log->rect);
  }

  // Titles.
  const std::int64_t labels = S2D_Profile->Layer_Number("Labels");
  Rectangle_Type bounds{};
  // The heights are the middles of the panels, such as 2765 between 2640 and 2890, and must be
  // changed along with the rectangles above.
  const struct {
    const char* text;
    double y;
    double size;
  } side_titles[] = {{"Resistivity", 2765, 50}, {"Gamma", 2495, 50}, {"Gas", 2225, 50}, {"Elevation", 1000, 70}};
  for (const auto& t : side_titles)
    S2D_Profile->save_text(labels, -10, t.y, 90, t.size, 1, 1, grey, true, white, t.text, bounds, true);
  // Centred at 2500 across the sheet; the report title stands above the top panel, which ends at
  // 2890.
  S2D_Profile->save_text(labels, 2500, 2952, 0, 70, 1, 1, black, true, white, o.Report_Title, bounds, true);
  S2D_Profile->save_text(labels, 2500, 2050, 0, 70, 1, 1, grey, true, white, "Measured Depth", bounds, true);
  // Comes after the last item is drawn, so the header can take account of everything on the
  // profile.
  S2D_Profile->Update_Header();
  return true;
}

// --- 3D comparison --------------------------------------------------------------------------

TGeoSteer2::TGeoSteer2(const TGeoSteer2Options& options) : m_options(options) {}
TGeoSteer2::~TGeoSteer2() = default;

bool TGeoSteer2::Process(std::int32_t command) {
  const TGeoSteer2Options& o = m_options;
  std::unique_ptr<TWorm> planned = GeoSteer_Path(o.Well, o.Well.Survey_1_Table, o.Well.Planned_Depth, command);
  if (!planned) return false;
  std::unique_ptr<TWorm> actual = GeoSteer_Path(o.Well, o.Well.Survey_2_Table, o.Well.Current_Depth, command);
  if (!actual) return false;
  // The scene is created after both paths exist, so a failed survey leaves S3D as it was.
  S3D = std::make_unique<s3d_object>("", true);
  const pugi::xml_node wellpaths = S3D->group(S3D->DataNode, "Wellpaths");
  // With the filter off all depths pass; with it on, both limits are included.
  auto passes = [&o](double d) { return !o.Depth_Filter || (d >= o.Minimum_Depth && d <= o.Maximum_Depth); };

  // Samples the path at whole depth units and joins each point to the one before. The first point
  // after a gap only becomes the start of the next cylinder.
  auto tube = [&](const TWorm& path, const char* name, TColor colour, double radius) {
    const pugi::xml_node cylinders = S3D->cylinders_start(wellpaths, name, true);
    bool have_previous = false;
    xyz_type previous{0, 0, 0};
    for (double d = 0; d <= path.TD(); d += 1) {
      if (!passes(d)) {
        // No cylinder joins points across the filter window's ends.
        have_previous = false;
        continue;
      }
      const xyz_type p = point_at(path, d);
      if (have_previous) S3D->cylinders_add(cylinders, colour, previous, p, radius);
      previous = p;
      have_previous = true;
    }
  };
  if (o.Planned_Wellpath) tube(*planned, "Planned Wellpath", o.Planned_Color, o.Planned_Radius);
  if (o.Actual_Wellpath) tube(*actual, "Actual Wellpath", o.Actual_Color, o.Actual_Radius);

  // The interval must be above zero, or the depth would never advance and the loop would not end.
  if (o.Depth_Connectors && o.Connector_Interval > 0) {
    const pugi::xml_node connectors = S3D->group(wellpaths, "Connectors");
    for (double d = 0; d <= planned->TD(); d += o.Connector_Interval) {
      // The actual well may be shorter than the plan, and a depth beyond its end has no point to
      // connect to.
      if (!passes(d) || d > actual->TD()) continue;
      const xyz_type a = point_at(*actual, d), p = point_at(*planned, d);
      // This is the distance between the points at equal measured depth, not the shortest distance
      // between the wells.
      const double distance = std::sqrt((a.X - p.X) * (a.X - p.X) + (a.Y - p.Y) * (a.Y - p.Y) + (a.Z - p.Z) * (a.Z - p.Z));
      S3D->line(connectors, GeoSteer_Connector_Name(d, distance), o.Connector_Color, o.Connector_Thickness, 0, a, p);
    }
  }

  // As with the connectors, a zero increment would keep the loop from ending.
  if (o.Payzone && o.Payzone_Increment > 0) {
    const pugi::xml_node top = S3D->group(wellpaths, "Payzone Top");
    const pugi::xml_node base = S3D->group(wellpaths, "Payzone Base");
    bool have_previous = false;
    xyz_type q{0, 0, 0};
    for (double d = 0; d <= planned->TD(); d += o.Payzone_Increment) {
      if (!passes(d)) {
        have_previous = false;
        continue;
      }
      const xyz_type p = point_at(*planned, d);
      if (have_previous) {
        // The segment from P back to Q: its azimuth and inclination.
        const double dx = q.X - p.X, dy = q.Y - p.Y, dz = q.Z - p.Z;
        // The X difference comes first because azimuth starts at north: a segment pointing due
        // east, dx = 1 and dy = 0, gives 90.
        const double azimuth = std::atan2(dx, dy) * 180 / M_PI;
        const double inclination = std::atan2(dz, std::hypot(dx, dy)) * 180 / M_PI;
        // Shifts the segment at right angles to itself within its vertical plane, then widens it
        // to both sides. A turn of 90 points upward and -90 downward, so positive offsets move the
        // top up and the base down. For a level segment the shift is straight up or down.
        auto ribbon = [&](pugi::xml_node group, double offset, double turn, TColor colour) {
          const xyz_type up = direction(azimuth, inclination + turn);
          const xyz_type p1 = moved(p, up, offset), q1 = moved(q, up, offset);
          // The sides are taken at inclination 0, so the ribbon stays level across its width
          // however steep the well is.
          const xyz_type left = direction(azimuth - 90, 0), right = direction(azimuth + 90, 0);
          const double half = o.Payzone_Width / 2;
          const xyz_type pl = moved(p1, left, half), pr = moved(p1, right, half);
          const xyz_type ql = moved(q1, left, half), qr = moved(q1, right, half);
          // The two triangles share the diagonal from pl to qr and together cover the four
          // corners.
          S3D->triangle(group, "", colour, 1, 0, true, pl, pr, qr);
          S3D->triangle(group, "", colour, 1, 0, true, pl, qr, ql);
        };
        ribbon(top, o.Payzone_Top_Offset, 90, o.Payzone_Top_Color);
        ribbon(base, o.Payzone_Base_Offset, -90, o.Payzone_Base_Color);
      }
      // Q moves on after the ribbons are drawn; updating it sooner would make both ends of the
      // segment the same point.
      q = p;
      have_previous = true;
    }
  }
  return true;
}
