/*
 * Converts a saved 2D map plot into a Google Earth package. TGESurface stands in as the drawing
 * surface: the document calls its plot methods, and they pass each item to the KML writer held in
 * ge. Convert_2D_Plot_To_KML drives the work: it loads the document, brings its coordinates to
 * degrees, works out how widths return to metres, sets the surface's drawing options and lets the
 * document draw itself. The options must be in place before drawing because the plot methods read
 * them for every item, and the package is finalized only after a complete drawing.
 */
#include "kml/ge_surface.h"

#include <cmath>
#include <filesystem>

#include "coords/datum_catalogue.h"
#include "core/great_circle.h"
#include "core/zardoz.h"
#include "graphics_tables/symbol_object.h"
#include "plot2d/gprime.h"
#include "plot2d/map_coord_converter.h"
#include "plot2d/sc_layer.h"
#include "plot2d/text_scripts.h"

// The writer is built without a data sheet, since its shapes come from the plot methods and not
// from rows.
TGESurface::TGESurface(const std::string& Pattern_Name, const std::string& Symbol_Name,
                       std::shared_ptr<TTextMeasurer> Measurer)
    : TOVSurface(Pattern_Name, Symbol_Name, std::move(Measurer)),
      ge(std::make_unique<kml_writer_object>(orv2ge_command, nullptr, "ORV Graphic")) {
  GISPlot = true;
}

TGESurface::~TGESurface() = default;

std::string TGESurface::Layer_Name(std::int64_t alayer) const {
  // An item whose layer isn't found is still drawn, with an empty name.
  const TSCLayer* layer = Header.FindLayer(alayer);
  return layer ? layer->Name : std::string();
}

// Chooses one altitude by mode: 0 when clamped, the surface's common ge_altitude when relative or
// absolute, and the item's own z in any other mode.
double TGESurface::Altitude(double own_z) const {
  if (altitude_mode == Kml_Clamp_To_Ground) return 0;
  if (altitude_mode == Kml_Relative_To_Ground || altitude_mode == Kml_Absolute) return ge_altitude;
  return own_z;
}

// Common end of the filled shapes. The points are taken by value, so closing the ring here leaves
// the caller's list as it was; the empty test must come first because front() needs an element.
void TGESurface::Filled_Polygon(const char* folder, const std::string& name, TKmlPoints points, TColor color,
                                std::int32_t fill_opacity, bool extrude) {
  if (points.empty()) return;
  // Each filled item sits in a folder of its own; the ring is closed by
  // repeating its first point before the writer closes it once more.
  points.push_back(points.front());
  ge->start_folder(folder);
  ge->polygon(name, points, false, 0, fill_opacity, 0, true, color, fill_opacity, altitude_mode, extrude, true, "", 1);
  ge->close_folder();
}

void TGESurface::plot_circle(std::int64_t alayer, const xy_type& origin, double radius, bool filled, TColor fill,
                             bool border, const LType& border_style) {
  // KML circles are laid out in metres while the plot's radius is in map units, hence the factor.
  // With metres_per_unit at 111000, a radius of 0.01 becomes 1110 metres.
  ge->circle(Layer_Name(alayer), origin.x, origin.y, Altitude(0), radius * metres_per_unit, filled, fill, border,
             border_style.color, border_style.width, altitude_mode, false, 0, 1);
}

void TGESurface::plot_line(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, const LType& style,
                           double z) {
  // A line needs two points; shorter input is dropped without a message.
  if (count < 2) return;
  TKmlPoints points;
  // One altitude serves the whole line, as z is given once and not per vertex.
  const double altitude = Altitude(z);
  for (std::uint32_t k = 0; k < count; ++k) points.push_back({vertices[k].x, vertices[k].y, altitude});
  ge->polyline(Layer_Name(alayer), points, true, style.color, opacity, style.width, false, clWhite, opacity,
               altitude_mode, ge_extrude, true);
}

void TGESurface::plot_line(std::int64_t alayer, const xy_type& XY1, const xy_type& XY2, const LType& style) {
  const double altitude = Altitude(0);
  ge->line(Layer_Name(alayer), XY1.x, XY1.y, altitude, XY2.x, XY2.y, altitude, style.color, opacity, style.width,
           altitude_mode, ge_extrude);
}

// Draws the outline alone: the fill flag is off, and the fill colour passed is a filler. Two
// points or fewer enclose nothing and are skipped.
void TGESurface::plot_polygon(std::int64_t alayer, std::int32_t Count, const xy_type* Vertices, const LType& style) {
  if (Count <= 2) return;
  TKmlPoints points;
  const double altitude = Altitude(0);
  for (std::int32_t k = 0; k < Count; ++k) points.push_back({Vertices[k].x, Vertices[k].y, altitude});
  // The caller's ring is open, so the first vertex is repeated to draw the last side.
  points.push_back(points.front());
  ge->start_folder("Polygon");
  ge->polygon(Layer_Name(alayer), points, true, style.color, opacity, style.width, false, clWhite, opacity,
              altitude_mode, ge_extrude, true, "", 1);
  ge->close_folder();
}

// The opacity comes from the item and not from the surface's common setting, which the triangle
// methods use.
void TGESurface::plot_colorfill(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, TColor fill,
                                std::int32_t item_opacity) {
  if (count <= 2) return;
  TKmlPoints points;
  const double altitude = Altitude(0);
  for (std::uint32_t k = 0; k < count; ++k) points.push_back({vertices[k].x, vertices[k].y, altitude});
  Filled_Polygon("Polyfill", Layer_Name(alayer), points, fill, item_opacity, ge_extrude);
}

void TGESurface::plot_rectangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const LType& LineStyle) {
  // Corners run around the box and return to the start: (0,0) and (2,1) give (0,0), (0,1), (2,1),
  // (2,0), (0,0). Without the fifth entry one side would be missing.
  const xy_type corners[5] = {{p1.x, p1.y}, {p1.x, p2.y}, {p2.x, p2.y}, {p2.x, p1.y}, {p1.x, p1.y}};
  plot_line(alayer, 5, corners, LineStyle, 0);
}

void TGESurface::plot_symbol(std::int64_t alayer, const xy_type& Origin, const LType& LineStyle, std::int32_t Index,
                             double HorzSize, double VertSize, double) {
  const double altitude = Altitude(0);
  // Replacement puts a single icon at the origin, using the chosen number and scale, so neither
  // the symbol table nor the item's size and colour is consulted.
  if (replace_symbols) {
    ge->icon("Symbol", altitude_mode, 0, Origin.x, Origin.y, false, 0, 100, symbol_scaler, 0, symbol_number);
    return;
  }
  (void)alayer;
  Symbol_Object& symbols = sym();
  symbols.Load(Index);
  const std::string name = "Symbol " + std::to_string(Index);
  for (int k = 0; k < symbols.symbol.Segment_Count(); ++k) {
    const TSymbolSegment& s = symbols.symbol.segment[static_cast<std::size_t>(k)];
    // Segment coordinates are in tenths of the symbol's size: with HorzSize 0.02, an x1 of 5 lies
    // 0.01 to the right of the origin. Each segment is a separate line sharing the symbol's name.
    ge->line(name, Origin.x + HorzSize * s.x1 / 10.0, Origin.y + VertSize * s.y1 / 10.0, altitude,
             Origin.x + HorzSize * s.x2 / 10.0, Origin.y + VertSize * s.y2 / 10.0, altitude, LineStyle.color, opacity,
             1, altitude_mode, ge_extrude);
  }
}

// Writes the text as the name of a placemark, which Google Earth shows as a label at the point.
Rectangle_Type TGESurface::plot_text(std::int64_t, const std::string& text, const std::string&, TFontStyles,
                                     const xy_type& origin, std::int32_t, std::int32_t, TColor, double, std::int32_t,
                                     bool, TColor) {
  ge->say("<Placemark>");
  // Raised and lowered characters go on the line: a name has no scripts.
  ge->set_name(Text_Without_Scripts(text));
  ge->say("<Style>");
  ge->say("<IconStyle>");
  // The empty icon leaves the label standing without a pushpin.
  ge->say("<Icon></Icon>");
  ge->say("</IconStyle>");
  ge->say("</Style>");
  ge->set_point(ge_extrude, altitude_mode, origin.x, origin.y, ge_altitude);
  ge->say("</Placemark>");
  // The rectangle has no width or height, so it tells the caller where the text is but not how
  // much room it takes.
  return Rectangle_Type{origin.x, origin.y, origin.x, origin.y};
}

void TGESurface::plot_triangle(std::int64_t alayer, const xy_type* vertices, std::uint8_t, TColor color) {
  const double altitude = Altitude(0);
  xy_type a = vertices[0], b = vertices[1], c = vertices[2];
  // Counter-clockwise, as the rings of filled areas turn.
  if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) std::swap(b, c);
  Filled_Polygon("Polyfill", Layer_Name(alayer), {{a.x, a.y, altitude}, {b.x, b.y, altitude}, {c.x, c.y, altitude}},
                 color, opacity, false);
}

void TGESurface::plot_triangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const xy_type& p3,
                               std::uint8_t, TColor color, double z) {
  // The triangle's own z is used only when the altitude mode is none of the three that Altitude
  // handles itself.
  const double altitude = Altitude(z);
  Filled_Polygon("Triangle", Layer_Name(alayer),
                 {{p1.x, p1.y, altitude}, {p2.x, p2.y, altitude}, {p3.x, p3.y, altitude}}, color, opacity, false);
}

void TGESurface::plot_quad(std::int64_t alayer, const xy_type& p1, const xy_type& p2, std::uint8_t item_opacity,
                           TColor color) {
  const double altitude = Altitude(0);
  Filled_Polygon("Polyfill", Layer_Name(alayer),
                 {{p1.x, p1.y, altitude}, {p1.x, p2.y, altitude}, {p2.x, p2.y, altitude}, {p2.x, p1.y, altitude}},
                 color, item_opacity, ge_extrude);
}

// Takes the corners as they come, so the array must hold four vertices in order around the shape.
void TGESurface::plot_quad(std::int64_t alayer, const xy_type* vertices, std::uint8_t item_opacity, TColor color) {
  const double altitude = Altitude(0);
  TKmlPoints points;
  for (int k = 0; k < 4; ++k) points.push_back({vertices[k].x, vertices[k].y, altitude});
  Filled_Polygon("Polyfill", Layer_Name(alayer), points, color, item_opacity, ge_extrude);
}

bool Convert_2D_Plot_To_KML(const std::string& AFileName, std::int32_t opacity, bool replace_symbols,
                            const std::string& symbol_table, const std::string& pattern_table,
                            std::int32_t symbol_number, double symbol_scale,
                            std::shared_ptr<TTextMeasurer> measurer, const TKmzLaunchOptions& launch) {
  // Declared outside the try block, so the progress display is closed on every way out, and after
  // the catch block has reported its error.
  struct TCloseProgress {
    ~TCloseProgress() { Zardoz_Close(); }
  } close_progress;
  try {
    // Created before the document, which receives a plain pointer to it, so the document is
    // destroyed first and its surface outlives it.
    auto surface = std::make_unique<TGESurface>(pattern_table, symbol_table, std::move(measurer));
    surface->ge->Launch = launch;
    TGPrime document(surface.get(), false);
    // The load reports its own errors; the unfinished document is dropped.
    if (!document.LoadFromFile(AFileName)) return false;
    const TSCHeader7& header = document.Header();
    const TCoordSys& system = header.CoordinateSystem;
    // The conversion to degrees scales widths by the plot extent's diagonal.
    const Rectangle_Type extent = document.GetBounds();
    xy_type corner_a = extent.LeftBottom, corner_b = extent.RightTop;
    // Stays true for a file already in degrees, whose corners need no conversion.
    bool widths_in_degrees = true;
    if (header.Diagram != scMap || Unit_Kind(system.FCoordUnits) != TUnit_Kind::XY)
      throw EOvError("This program only converts files with map coordinates in a known projection.");
    if (system.FCoordUnits != XY_DD) {
      Zardoz_Show_Line("Converting to degrees...");
      TUnitz from;
      from.XY_Units = system.FCoordUnits;
      from.Z_Units = system.FDepthUnits;
      from.LCS_Lon = system.FLocalReference.x;
      from.LCS_Lat = system.FLocalReference.y;
      Datum_Record_By_Index(system.FUTMDatum, from.Datum);
      from.SPC_Zone = system.FStatePlaneZone;
      from.UTM_Zone = system.FUTMZone;
      // Copying the source settings keeps datum and zones equal on both sides, so only the kind of
      // coordinate changes.
      TUnitz to = from;
      to.XY_Units = XY_DD;
      TMapCoordConverter converter(from, to, extent);
      // When the corners do not convert, the converter leaves widths alone.
      widths_in_degrees = converter.ConvertXY(corner_a) && converter.ConvertXY(corner_b);
      // A rectangle's outline is a line of its own in KML, and its fill a
      // polygon of its own.
      Rectangles_As_Corner_Rings(document, TRectangle_Ring_Form::Fill_Then_Line);
      // Comes after the change to corner rings so that each corner is converted by itself. Two
      // opposite corners alone would describe an upright box in degrees, which a projected
      // rectangle generally isn't.
      document.ConvertCoords(converter);
    }
    // Widths in degrees scaled along the extent's diagonal go back to metres
    // along the same diagonal, on the sphere on which the circles are laid out.
    const double diagonal_degrees = std::hypot(corner_b.x - corner_a.x, corner_b.y - corner_a.y);
    // An arc's length is its angle times the radius, so this ratio carries a distance measured on
    // one sphere over to the other.
    const double sphere = Great_Circle_Destination_Radius / Great_Circle_Distance_Radius;
    // Unconverted widths are used unchanged. Otherwise the factor is metres per degree along the
    // diagonal: corners (0,0) and (3,4) are 5 degrees apart, so their distance is divided by 5. An
    // extent without a usable diagonal falls back to the length of one degree of latitude, which
    // avoids dividing by zero.
    if (!widths_in_degrees)
      surface->metres_per_unit = 1;
    else if (diagonal_degrees > 0 && std::isfinite(diagonal_degrees))
      surface->metres_per_unit =
          sphere * Great_Circle_Distance(corner_a.x, corner_a.y, corner_b.x, corner_b.y) / diagonal_degrees;
    else
      surface->metres_per_unit = sphere * Great_Circle_Distance(corner_a.x, corner_a.y, corner_a.x, corner_a.y + 1);
    Zardoz_Show_Line("Generating Google Earth output...");
    // Clamping makes Altitude return 0 for the whole plot, whatever z an item carries.
    surface->altitude_mode = Kml_Clamp_To_Ground;
    surface->ge_altitude = 0;
    surface->ge_extrude = false;
    surface->opacity = opacity;
    surface->replace_symbols = replace_symbols;
    surface->symbol_number = symbol_number;
    surface->symbol_scaler = symbol_scale;
    surface->xy_input_units = XY_DD;
    // Starting at -1 makes the first call report even at 0 percent. Later calls report only when
    // the whole percentage changes: 3 of 8 gives 37.
    int shown_percent = -1;
    const bool drawn = document.DrawObjects([&shown_percent](std::size_t done, std::size_t total) {
      const int percent = static_cast<int>(done * 100 / total);
      if (percent != shown_percent) {
        shown_percent = percent;
        Zardoz_Progress(static_cast<double>(done), static_cast<double>(total));
      }
      // Returning false is how a cancellation reaches DrawObjects; its result then leads to the
      // Abort below.
      return !Zardoz_Cancelled;
    });
    if (!drawn) {
      // No package of part of the plot: it would pass for the whole map.
      surface->ge->Abort();
      return false;
    }
    surface->ge->Finalize();
    // Success is judged by the package being on disk, not merely by Finalize having returned.
    return std::filesystem::exists(surface->ge->kmz_file_name);
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return false;
  }
}
