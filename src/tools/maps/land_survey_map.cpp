/*
 * Draws the sections and townships of the land grid on a layered 2D map or into a KMZ package.
 * Process() settles the longitude and latitude window and the clipping rectangle, then passes a
 * visitor to the grid engine, first for sections and then for townships. The visitor narrows the
 * walk, loads the outline of each candidate and sends it to Plot_Section() or Plot_Township(),
 * which read it from the engine's current section stream. Cancelling and failed conversions leave
 * the walk as exceptions that Process() catches.
 */
#include "tools/maps/land_survey_map.h"

#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "core/command_type.h"
#include "coords/coordinate_converter.h"
#include "coords/vorn_grid.h"
#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/polygon_list.h"
#include "core/zardoz.h"
#include "kml/kml_writer.h"
#include "plot2d/clip_orv.h"
#include "plot2d/s2d_object.h"

namespace {

// Bounding boxes larger than these (square degrees) are bad data.
constexpr double Largest_Section_Box = 0.000556;
constexpr double Largest_Township_Box = 1.4753113044;

bool Box_Holds(double x, double y, double x_min, double x_max, double y_min, double y_max) {
  return x >= x_min && x <= x_max && y >= y_min && y <= y_max;
}

// Two boxes overlap when a corner of either lies in the other, edges
// included.
bool Boxes_Overlap(double ax_min, double ax_max, double ay_min, double ay_max, double bx_min, double bx_max,
                   double by_min, double by_max) {
  for (const double x : {ax_min, ax_max})
    for (const double y : {ay_min, ay_max})
      if (Box_Holds(x, y, bx_min, bx_max, by_min, by_max)) return true;
  for (const double x : {bx_min, bx_max})
    for (const double y : {by_min, by_max})
      if (Box_Holds(x, y, ax_min, ax_max, ay_min, ay_max)) return true;
  return false;
}

// Area enclosed by a ring of points, whichever way it runs; the modulo closes the last edge to the
// first point. The ring (0,0), (4,0), (4,3), (0,3) sums to 24 and gives 12. An empty list gives 0.
double Shoelace_Area(const std::vector<xy_type>& points) {
  double sum = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const xy_type& a = points[i];
    const xy_type& b = points[(i + 1) % points.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return std::fabs(sum) / 2;
}

TColor Random_Colour() {
  // The generator is static so that it is seeded once and successive outlines draw successive
  // numbers from it. The mask keeps the low 24 bits, the three colour bytes.
  static std::mt19937 generator(std::random_device{}());
  return static_cast<TColor>(std::uniform_int_distribution<std::int32_t>(0, 2147483646)(generator) & 0xFFFFFF);
}

// Without a fixed colour each call gives a new one, so a plotting method calls this once per
// outline and uses the result for both fill and border.
TColor Fill_Colour(const TLandMapLevelOptions& level) {
  return level.Fixed_Color ? level.Fill_Color : Random_Colour();
}

// The outline's box from the engine's current section stream.
void Outline_Box(const TVornObj& vorn, double& x_min, double& x_max, double& y_min, double& y_max) {
  x_min = vorn.SectionStream->x_min;
  x_max = vorn.SectionStream->x_max;
  y_min = vorn.SectionStream->y_min;
  y_max = vorn.SectionStream->y_max;
}

// Box area in square degrees, for comparison with the limits above. It reads the current
// SectionStream, so the visitor's CorrectSection() must have loaded it.
double Box_Area(const TVornObj& vorn) {
  double x_min, x_max, y_min, y_max;
  Outline_Box(vorn, x_min, x_max, y_min, y_max);
  return (x_max - x_min) * (y_max - y_min);
}

// The walk over the window: meridians whose box meets it, every township,
// and the sections (or, in the township walk, the township outlines) whose
// box meets it.
class TLandMapVisitor : public TVornVisitor {
 public:
  TLand_Map* LandImport = nullptr;
  bool PlottingSections = false;
  std::int32_t township_counter = 0;

  bool CorrectMeridian(TVornObj& vorn) override {
    Zardoz_Show_Line("Meridian = " + std::to_string(vorn.CurrentMeridian()));
    const meridian_type& m = vorn.meridian_rec;
    return LandImport->Window_Overlaps(m.x_min, m.x_max, m.y_min, m.y_max);
  }
  bool CorrectTownship(TVornObj& vorn) override {
    count_township(vorn);
    return true;
  }
  bool CorrectSection(TVornObj& vorn) override {
    // Throwing ends the whole walk at once, whereas returning false would only turn down this one
    // section.
    if (Zardoz_Cancelled) throw EZardozAbort();
    // The section number is tested before the stream is loaded, so outlines that belong to the
    // other walk cost no load.
    if (!number_wanted(vorn)) return false;
    // The load must come before Outline_Box(), and the plotting methods later rely on the same
    // loaded stream.
    vorn.Load_Section_Stream();
    double x_min, x_max, y_min, y_max;
    Outline_Box(vorn, x_min, x_max, y_min, y_max);
    return LandImport->Window_Overlaps(x_min, x_max, y_min, y_max);
  }
  bool ProcessSection(TVornObj& vorn) override {
    if (PlottingSections)
      LandImport->Plot_Section(vorn);
    else
      LandImport->Plot_Township(vorn);
    return false;
  }

 protected:
  void count_township(TVornObj& vorn) {
    if (Zardoz_Cancelled) throw EZardozAbort();
    const meridian_type& m = vorn.meridian_rec;
    // The span of the meridian's start and stop gives the progress total; the lower bound of 1
    // keeps it positive when the span is empty or reversed.
    Zardoz_Progress(township_counter, std::max(1, m.stop - m.start + 1));
    ++township_counter;
  }
  // Section 0 of a range is its township's outline.
  bool number_wanted(const TVornObj& vorn) const { return (vorn.CurrentSection() != 0) == PlottingSections; }
};

// The walk over one meridian's ranges and townships (codes in tenths).
class TLandMapMinMaxVisitor : public TLandMapVisitor {
 public:
  std::uint8_t meridian = 0;
  std::int16_t min_range = 0, max_range = 0, min_township = 0, max_township = 0;

  bool CorrectMeridian(TVornObj& vorn) override {
    if (Zardoz_Cancelled) throw EZardozAbort();
    return vorn.CurrentMeridian() == meridian;
  }
  // The township is counted before it is tested, so progress also moves through townships outside
  // the limits.
  bool CorrectTownship(TVornObj& vorn) override {
    count_township(vorn);
    return min_township <= vorn.CurrentTownship() && vorn.CurrentTownship() <= max_township;
  }
  bool CorrectRange(TVornObj& vorn) override {
    if (Zardoz_Cancelled) throw EZardozAbort();
    return min_range <= vorn.CurrentRange() && vorn.CurrentRange() <= max_range;
  }
  // Makes no window test, unlike the base class: meridian, range and township limits have already
  // chosen the area. The stream is still loaded for the plotting methods.
  bool CorrectSection(TVornObj& vorn) override {
    if (Zardoz_Cancelled) throw EZardozAbort();
    if (!number_wanted(vorn)) return false;
    vorn.Load_Section_Stream();
    return true;
  }
};

// Turns a range or township number into the engine's tenths, so 12.5 becomes 125. Rounding guards
// against a product that lands just below a whole number.
std::int16_t Tenths_Code(double value) { return static_cast<std::int16_t>(std::lround(value * 10)); }

}  // namespace

TLand_Map::TLand_Map(const TLandMapOptions& options) : m_options(options) {}

TLand_Map::~TLand_Map() = default;

xy_type TLand_Map::to_map(double longitude, double latitude) const {
  xy_type p{longitude, latitude};
  // KML takes longitude and latitude, so the point passes through unchanged and cannot fail to
  // convert.
  if (m_options.Kml) return p;
  // A point that cannot be converted stops the whole map, because the exception is caught only in
  // Process().
  if (!Convert_XY(XY_DD, m_options.Output_XY_Units, longitude, latitude, p.x, p.y))
    throw EOvError(Format_Text("The land-grid point %.6f, %.6f could not be converted to the map's coordinates.",
                               longitude, latitude));
  return p;
}

bool TLand_Map::Window_Overlaps(double x_min, double x_max, double y_min, double y_max) const {
  const TLandMapOptions& o = m_options;
  return Boxes_Overlap(x_min, x_max, y_min, y_max, o.West, o.East, o.South, o.North);
}

// Copies the current outline into output coordinates and clips it when m_clip is set. False means
// there is nothing to draw. mostly_clipped tells the map branch to leave out the label even when a
// sliver of the outline remains.
bool TLand_Map::outline_points(TVornObj& vorn, std::vector<xy_type>& points, bool& mostly_clipped) const {
  mostly_clipped = false;
  TxyList& stream = *vorn.SectionStream;
  points.clear();
  for (std::int32_t n = 0; n < stream.Population(); ++n) {
    xy_type p{};
    stream.Load(n, p);
    points.push_back(to_map(p.x, p.y));
  }
  if (m_clip) {
    // Fewer than three points enclose no area, so there is nothing to clip.
    if (points.size() < 3) return false;
    // The area is measured before points is overwritten with the clipped ring, as the comparison
    // below needs both.
    const double whole = Shoelace_Area(points);
    TClipOrv clipper;
    clipper.clipping_region_style = 1;
    // The rectangle must be in the same coordinates as to_map() returns: degrees for KML, map
    // units otherwise.
    clipper.ClipRect = m_clip_rect;
    TClipOrv::TPoints in, out;
    for (const xy_type& p : points) in.Add(p);
    // A result of fewer than three vertices means that no polygon is left inside the rectangle.
    if (clipper.ClipPolygon(in, out) < 3) {
      mostly_clipped = true;
      return false;
    }
    // The clipper's vertices are read from index 1 to cnt, hence the offset of one at both ends.
    points.assign(out.pts.begin() + 1, out.pts.begin() + 1 + out.cnt);
    // An outline of area 100 cut down to 55 counts as mostly clipped; one cut to 61 does not.
    mostly_clipped = Shoelace_Area(points) <= 0.6 * whole;
  }
  return true;
}

// Draws the outline with its border and fill on the given layer. False means that nothing was
// drawn, and callers then leave out the label too.
bool TLand_Map::draw_outline(TVornObj& vorn, std::int64_t layer, const LType& border, bool fill, TColor fill_color,
                             std::int32_t opacity, bool& mostly_clipped) {
  std::vector<xy_type> points;
  if (!outline_points(vorn, points, mostly_clipped)) return false;
  // save_polyfill() draws what is in XyList, so the previous outline has to be cleared first.
  S2D->XyList.Clear();
  for (const xy_type& p : points) S2D->XyList.Add(p);
  S2D->save_polyfill(layer, fill, fill_color, true, border, false, 0, border, 0, opacity, true);
  return true;
}

// Returns the section number, or in verbose form the township name followed by ",S" and the
// number. The township's description comes back through the second argument in either form.
std::string TLand_Map::section_label(TVornObj& vorn, std::string& township_description) const {
  const TLandMapOptions& o = m_options;
  const std::string township =
      vorn.Township_Name(o.Decimal_Fractions, true, o.Wyoming_Style_Labels, township_description);
  const std::string number = std::to_string(vorn.CurrentSection());
  return o.Section.Verbose_Labels ? township + ",S" + number : number;
}

// Formats m_acreage, which Plot_Section() must have set for the current section beforehand.
std::string TLand_Map::acreage_text() const {
  return m_options.Section.Verbose_Labels ? Format_Text("(%.1f Acres)", m_acreage) : Format_Text("(%.1f)", m_acreage);
}

// Writes one folder holding an optional caption and an optional polygon. points may be empty when
// the level has neither border nor fill, since it is not read in that case.
void TLand_Map::write_kml_folder(const TLandMapLevelOptions& level, const std::string& folder,
                                 const std::string& label, const std::string& description,
                                 const std::vector<xy_type>& points, TColor fill_color, const xy_type& mid) {
  kml_writer_object& ge = *m_ge;
  ge.start_folder(folder);
  if (level.Plot_Labels) ge.caption_placemark(label, description, level.Label_Color, level.Label_Size, mid.x, mid.y);
  if (level.Plot_Borders || level.Fill) {
    // With borders off, the edge takes the fill colour so that it blends into the polygon.
    const TColor border = level.Plot_Borders ? level.Border_Color : fill_color;
    TKmlPoints particles;
    particles.reserve(points.size());
    for (const xy_type& p : points) particles.push_back({p.x, p.y, 0});
    ge.polygon(label, particles, true, border, 100, level.Border_Width, level.Fill, fill_color, level.Fill_Opacity,
               Kml_Clamp_To_Ground, false, true, description, 1);
  }
  ge.close_folder();
}

void TLand_Map::Plot_Section(TVornObj& vorn) {
  const TLandMapOptions& o = m_options;
  const TLandMapLevelOptions& level = o.Section;
  // A box of 0.02 by 0.02 degrees covers 0.0004 and is accepted; one of 0.03 by 0.02 covers 0.0006
  // and is skipped.
  if (Box_Area(vorn) > Largest_Section_Box) return;
  // The acreage is fetched without arguments, so it is read while this section is the engine's
  // current one and kept for acreage_text().
  if (o.Section_Acreages) m_acreage = Coordinate_Converter.Section_Acreage();
  const TColor fill_color = Fill_Colour(level);
  bool mostly_clipped = false;
  // The KML branch does all its work here and returns; the rest of the method needs S2D, which is
  // not made for a package.
  if (m_ge) {
    std::vector<xy_type> points;
    if ((level.Plot_Borders || level.Fill) && !outline_points(vorn, points, mostly_clipped)) return;
    std::string description;
    // section_label() fills the description, so it has to run before the section and acreage lines
    // are appended.
    const std::string label = section_label(vorn, description);
    description += "\r\n<br/>Section: " + std::to_string(vorn.CurrentSection());
    if (o.Section_Acreages) description += "\r\n<br/>Acreage: " + Format_Text("%.2f", m_acreage);
    double x_min, x_max, y_min, y_max;
    Outline_Box(vorn, x_min, x_max, y_min, y_max);
    write_kml_folder(level, o.Section_Acreages ? label + " " + acreage_text() : label, label, description, points,
                     fill_color, {(x_min + x_max) / 2, (y_min + y_max) / 2});
    return;
  }
  if (level.Plot_Borders || level.Fill) {
    // A fill without borders still needs a line style, so a solid line in the fill colour is used.
    const LType border = level.Plot_Borders ? level.Border_LType : LType{psSolid, 1, fill_color};
    if (!draw_outline(vorn, m_section_border_layer, border, level.Fill, fill_color, level.Fill_Opacity,
                      mostly_clipped))
      return;
  }
  // Labels are left out for outlines that clipping has reduced to a small part, where the middle
  // of the full box may lie outside the map.
  if (!level.Plot_Labels || mostly_clipped) return;
  std::string description;
  const std::string label = section_label(vorn, description);
  double x_min, x_max, y_min, y_max;
  Outline_Box(vorn, x_min, x_max, y_min, y_max);
  // The middle is taken from the unclipped box in degrees and only then converted, so clipping
  // does not shift the label.
  const xy_type mid = to_map((x_min + x_max) / 2, (y_min + y_max) / 2);
  const double size = level.Label_Size;
  // With acreages on, the two texts share the middle: at a size of 100 the label moves up by 25
  // and the acreage goes 25 below, at size 75.
  S2D->save_txt(m_section_label_layer, mid.x, mid.y + (o.Section_Acreages ? size / 4 : 0), 90, size, 1, 1,
                level.Label_Color, level.Label_Background, level.Label_Background_Color, label);
  if (o.Section_Acreages) {
    S2D->save_txt(m_acreage_label_layer, mid.x, mid.y - size / 4, 90, 0.75 * size, 1, 2, level.Label_Color,
                  level.Label_Background, level.Label_Background_Color, acreage_text());
  }
}

// Follows the same path as Plot_Section(), with the township's own size limit, layers and options.
// The caption comes whole from Township_Name(), and there is no acreage.
void TLand_Map::Plot_Township(TVornObj& vorn) {
  const TLandMapOptions& o = m_options;
  const TLandMapLevelOptions& level = o.Township;
  if (Box_Area(vorn) > Largest_Township_Box) return;
  const TColor fill_color = Fill_Colour(level);
  bool mostly_clipped = false;
  if (m_ge) {
    std::vector<xy_type> points;
    if ((level.Plot_Borders || level.Fill) && !outline_points(vorn, points, mostly_clipped)) return;
    std::string description;
    const std::string caption =
        vorn.Township_Name(o.Decimal_Fractions, level.Verbose_Labels, o.Wyoming_Style_Labels, description);
    double x_min, x_max, y_min, y_max;
    Outline_Box(vorn, x_min, x_max, y_min, y_max);
    write_kml_folder(level, caption, caption, description, points, fill_color,
                     {(x_min + x_max) / 2, (y_min + y_max) / 2});
    return;
  }
  if (level.Plot_Borders || level.Fill) {
    const LType border = level.Plot_Borders ? level.Border_LType : LType{psSolid, 1, fill_color};
    // Nothing left after clipping ends the township here, before its caption is built.
    if (!draw_outline(vorn, m_township_border_layer, border, level.Fill, fill_color, level.Fill_Opacity,
                      mostly_clipped))
      return;
  }
  if (!level.Plot_Labels || mostly_clipped) return;
  std::string description;
  const std::string caption =
      vorn.Township_Name(o.Decimal_Fractions, level.Verbose_Labels, o.Wyoming_Style_Labels, description);
  double x_min, x_max, y_min, y_max;
  Outline_Box(vorn, x_min, x_max, y_min, y_max);
  const xy_type mid = to_map((x_min + x_max) / 2, (y_min + y_max) / 2);
  S2D->save_txt(m_township_label_layer, mid.x, mid.y, 90, level.Label_Size, 1, 1, level.Label_Color,
                level.Label_Background, level.Label_Background_Color, caption);
}

bool TLand_Map::Process() {
  // This is a reference to the member, so the window and label sizes changed below are what
  // Window_Overlaps() and the plotting methods see. Label sizes are scaled in place, which suits
  // one run per object.
  TLandMapOptions& o = m_options;
  const Rectangle_Type& project = o.Project_XY;
  const auto project_window = [&] {
    double west = 0, south = 0, east = 0, north = 0;
    if (!Convert_XY(o.Output_XY_Units, XY_DD, project.X_Min, project.Y_Min, west, south) ||
        !Convert_XY(o.Output_XY_Units, XY_DD, project.X_Max, project.Y_Max, east, north))
      throw EOvError("The project's extents could not be converted to longitude and latitude.");
    // Conversion may reverse the order of the corners, and the box tests need each minimum below
    // its maximum.
    o.West = std::min(west, east);
    o.East = std::max(west, east);
    o.South = std::min(south, north);
    o.North = std::max(south, north);
  };
  try {
    if (o.Kml) {
      // The package is in longitude and latitude: so is its clipping window.
      if (o.Extent_Method == 0 || (o.Extent_Method == 2 && o.Clip)) project_window();
      // Extent method 2 chooses by meridian, range and township, so it clips only on request; the
      // other methods clip every time.
      m_clip = o.Extent_Method != 2 || o.Clip;
      m_clip_rect = Rectangle_Type{o.West, o.South, o.East, o.North};
      // From here on m_ge marks a package run: the plotting methods and the error paths test it
      // rather than the Kml option.
      m_ge = std::make_unique<kml_writer_object>(ge_pls_map_command, nullptr, "PLSS Map");
    } else if (o.Extent_Method == 0) {
      project_window();
      m_clip = true;
      m_clip_rect = project;
    } else if (o.Extent_Method == 1) {
      m_clip = true;
      // The window is given in degrees while clipping works in map units, so two opposite corners
      // are converted and then sorted into a rectangle.
      const xy_type a = to_map(o.West, o.South), b = to_map(o.East, o.North);
      m_clip_rect = Rectangle_Type{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    } else if (o.Clip) {
      m_clip = true;
      m_clip_rect = project;
    }
    if (!m_ge) {
      // Label sizes are hundredths of a mile.
      double mile = 1609.344;
      if (o.Output_XY_Units == XY_DD)
        mile = 0.014538;
      else if (XY_Units_To_Z_Units(o.Output_XY_Units) == Linear_Feet)
        mile = 5280;
      // In feet a label size of 20 becomes 20 * 5280 / 100 = 1056 map units. Package labels skip
      // this step and keep the size as given.
      o.Township.Label_Size *= mile / 100;
      o.Section.Label_Size *= mile / 100;

      S2D = std::make_unique<S2D_Object>(scMap, true, "");
      // The layer numbers must exist before the walk, because the plotting methods write to them
      // directly.
      m_township_border_layer = S2D->Layer_Number("RTS Map.Township Borders");
      m_township_label_layer = S2D->Layer_Number("RTS Map.Township Labels");
      m_section_border_layer = S2D->Layer_Number("RTS Map.Section Borders");
      m_section_label_layer = S2D->Layer_Number("RTS Map.Section Labels");
      m_acreage_label_layer = S2D->Layer_Number("RTS Map.Acreage Labels");
    }

    // PLS is dereferenced on the next line, so the engine has to be set up first.
    Coordinate_Converter.Init_PLS_Object_If_Necessary();
    TVornObj& vorn = *Coordinate_Converter.PLS;
    std::unique_ptr<TLandMapVisitor> visitor;
    if (o.Extent_Method == 2) {
      auto limits = std::make_unique<TLandMapMinMaxVisitor>();
      limits->meridian = static_cast<std::uint8_t>(o.Meridian);
      // The limits are sorted, so a range entered as 5 to 2 gives the codes 20 to 50 rather than
      // an empty span.
      limits->min_range = Tenths_Code(std::min(o.Min_Range, o.Max_Range));
      limits->max_range = Tenths_Code(std::max(o.Min_Range, o.Max_Range));
      limits->min_township = Tenths_Code(std::min(o.Min_Township, o.Max_Township));
      limits->max_township = Tenths_Code(std::max(o.Min_Township, o.Max_Township));
      visitor = std::move(limits);
    } else {
      visitor = std::make_unique<TLandMapVisitor>();
    }
    // The callbacks use LandImport without checking it, so it must be set before the first walk.
    visitor->LandImport = this;
    // Sections and townships take separate walks, as number_wanted() accepts just one kind at a
    // time. The township walk comes second, so its outlines are added after those of the sections.
    if (o.Section.Any()) {
      Zardoz_Show_Line("Plotting sections ...");
      visitor->PlottingSections = true;
      visitor->township_counter = 0;
      vorn.Visit_Sections(*visitor);
    }
    if (o.Township.Any()) {
      Zardoz_Show_Line("Plotting townships ...");
      visitor->PlottingSections = false;
      visitor->township_counter = 0;
      vorn.Visit_Sections(*visitor);
    }
  } catch (const EZardozAbort&) {
    // Abort() is called only for a package; m_ge is null on a map run, or when the failure came
    // before the writer was made.
    if (m_ge) m_ge->Abort();
    return false;
  } catch (const EOvError& error) {
    // Missing land-grid files or a point that cannot be placed: the map or
    // package is not made rather than handed over empty.
    if (m_ge) m_ge->Abort();
    Zardoz_Error(error.what());
    return false;
  }
  // Catches a cancel that arrived after the last check inside the walk, before anything is
  // finalized.
  if (Zardoz_Cancelled) {
    if (m_ge) m_ge->Abort();
    return false;
  }
  if (m_ge) {
    m_ge->Finalize();
    std::error_code error;
    // The package counts as made only if its file is on disk. The error_code overload reports a
    // failed lookup as false instead of throwing, and Kmz_File is then left unset.
    if (!std::filesystem::is_regular_file(m_ge->kmz_file_name, error)) return false;
    Kmz_File = m_ge->kmz_file_name;
    return true;
  }
  // The border is added last, after every outline and label, and only on a map run.
  if (o.Border) S2D->save_perimeter_annotation("Perimeter Annotation", *o.Border);
  return true;
}
