/*
 * Turns a saved 2D plot into a 3D scene by acting as the drawing surface of the plot's document.
 * Convert_2D_Plot_To_Scene gives the surface a scene, a top group and, for draped mode, a grid,
 * and then lets the document call the plot methods; these need all of that in place before the
 * first call. Heights come from Elevation_At, and a null height drops the shape, the corner or the
 * stretch of line it belongs to. The fields fixed_elevation, elevation and contours are shared
 * state: plot_symbol and the two-point plot_line change them for a moment and put them back.
 */
#include "plot2d_exchange/scene_surface.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/composite_options.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "graphics_tables/symbol_object.h"
#include "modeling/grid/grd.h"
#include "plot2d/gprime.h"
#include "plot2d/poly_to_tri.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_layer.h"
#include "plot2d/text_scripts.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// A threshold is used rather than equality, so any value at or below it counts as missing, both
// for grid nodes and for the results of Elevation_At.
bool Scene_Null(double z) { return z <= -9.99999E26; }

xyz_type At(const xy_type& p, double z) { return {p.x, p.y, z}; }

}  // namespace

// Only the options are copied here. S3D, grid, document and the two nodes stay empty until
// Convert_2D_Plot_To_Scene fills them.
TSC3DSurface::TSC3DSurface(const TPlotToSceneOptions& options, std::shared_ptr<TTextMeasurer> Measurer)
    : TOVSurface(options.pattern_table, options.symbol_table, std::move(Measurer)),
      fixed_elevation(options.fixed_elevation),
      elevation(options.elevation),
      grid_name(options.grid_name),
      grid_offset(options.grid_offset),
      contours(options.contours),
      font(options.font),
      group_title(options.group_title),
      omit_text(options.omit_text) {}

// Defined here because the header only forward-declares s3d_object and TGrd, and the unique_ptr
// members need the complete types to delete them.
TSC3DSurface::~TSC3DSurface() = default;

double TSC3DSurface::Elevation_At(double x, double y) {
  if (fixed_elevation || !grid) return elevation;
  TGrd& g = *grid;
  if (g.X_Nodes < 1 || g.Y_Nodes < 1) return 0;
  const double x_last = g.X_Global(g.X_Nodes - 1), y_last = g.Y_Global(g.Y_Nodes - 1);
  if (x >= g.X_Min && x <= x_last && y >= g.Y_Min && y <= y_last) {
    const std::int32_t ci = std::clamp(g.X_Local(x), 0, g.X_Nodes - 1), cj = std::clamp(g.Y_Local(y), 0, g.Y_Nodes - 1);
    // A null node at the point's own cell makes the point null even when its neighbours have
    // values, so gaps in the grid are not filled in from their edges.
    if (Scene_Null(g.Node(ci, cj))) return No_Data_Value;
    double sum = 0, weights = 0;
    // Averages up to nine nodes around the point, weighted by 1 / distance squared. With just two
    // nodes, 10 at distance 0.5 and 20 at distance 1, the weights are 4 and 1 and the result is
    // (40 + 20) / 5 = 12, before the offset.
    for (std::int32_t i = std::max(ci - 1, 0); i <= std::min(ci + 1, g.X_Nodes - 1); ++i)
      for (std::int32_t j = std::max(cj - 1, 0); j <= std::min(cj + 1, g.Y_Nodes - 1); ++j) {
        const double value = g.Node(i, j);
        if (Scene_Null(value)) continue;
        const double dx = g.X_Global(i) - x, dy = g.Y_Global(j) - y, d2 = dx * dx + dy * dy;
        // A point practically on a node takes that node's value; this also keeps the divisions
        // below away from zero.
        if (d2 <= 1e-7) return value + grid_offset;
        sum += value / d2;
        weights += 1 / d2;
      }
    return weights > 0 ? sum / weights + grid_offset : No_Data_Value;
  }
  // Outside the lattice the nearest node holds.
  const std::int32_t i = std::clamp(g.X_Local(x), 0, g.X_Nodes - 1), j = std::clamp(g.Y_Local(y), 0, g.Y_Nodes - 1);
  const double value = g.Node(i, j);
  return Scene_Null(value) ? No_Data_Value : value + grid_offset;
}

void TSC3DSurface::plot_circle(std::int64_t, const xy_type& origin, double radius, bool filled, TColor fill, bool,
                               const LType& border_style) {
  // The height is taken once, at the centre, so the disk does not follow the grid. An unfilled
  // circle becomes a disk too, in its border colour.
  const double z = Elevation_At(origin.x, origin.y);
  if (Scene_Null(z)) return;
  S3D->disk(xCurrNode, "Circle", false, At(origin, z), 0, 0, filled ? fill : border_style.color, radius / 20, radius);
}

// Walks the line in steps of the grid's x spacing so that it follows the surface between vertices.
// The variable open says that a run is in progress, and first_pending that its first point is not
// yet written. A null height ends the run, and the next valid point starts a new polyline. With
// contours set, a run is written at one level instead of at each point's own height.
void TSC3DSurface::Draped_Polyline(const std::vector<xy_type>& points, const LType& style) {
  const double step = grid ? grid->x_spacing : 0;
  pugi::xml_node current;
  bool open = false;
  double level = 0;
  // The first point of a line is held back until a second one follows: a
  // lone point between two gaps of the grid is no line and is not written.
  xyz_type first{};
  bool first_pending = false;
  // A point: a vertex of the input (which sets the level of a contour line
  // it starts) or one inserted along a segment.
  const auto add = [&](const xy_type& p, bool input_vertex) {
    const double z = Elevation_At(p.x, p.y);
    if (Scene_Null(z)) {
      open = false;
      first_pending = false;
      return;
    }
    if (!open) {
      open = true;
      // In contour mode an inserted point that reopens the line after a gap keeps the level
      // already held, because its interpolated height need not equal the contour's value.
      if (input_vertex || !contours) level = z;
      first = At(p, contours ? level : z);
      first_pending = true;
      return;
    }
    if (first_pending) {
      // The polyline node is created only now, with the second valid point, so no empty or
      // one-point polylines reach the scene.
      current = S3D->polyline(xTopGroup, "", style);
      S3D->vertex(current, first);
      first_pending = false;
    }
    S3D->vertex(current, At(p, contours ? level : z));
  };
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (k > 0 && step > 0) {
      const xy_type& a = points[k - 1];
      const xy_type& b = points[k];
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      // With a step of 10, a segment of length 25 gets points at 10 and 20, and its end vertex
      // follows from the call below the loop. A segment no longer than the step gets none.
      for (double d = step; d <= length && length > step; d += step)
        add({a.x + (b.x - a.x) * d / length, a.y + (b.y - a.y) * d / length}, false);
    }
    add(points[k], true);
  }
}

void TSC3DSurface::plot_line(std::int64_t, std::uint32_t count, const xy_type* vertices, const LType& style, double) {
  if (count < 2) return;
  // On a level plane there is nothing to follow, so the vertices go out as one polyline without
  // inserted points.
  if (fixed_elevation) {
    pugi::xml_node line = S3D->polyline(xCurrNode, "", style);
    for (std::uint32_t k = 0; k < count; ++k) S3D->vertex(line, At(vertices[k], elevation));
    return;
  }
  Draped_Polyline(std::vector<xy_type>(vertices, vertices + count), style);
}

void TSC3DSurface::plot_line(std::int64_t, const xy_type& XY1, const xy_type& XY2, const LType& style) {
  const double z1 = Elevation_At(XY1.x, XY1.y), z2 = Elevation_At(XY2.x, XY2.y);
  // Both ends need a height: a line that starts or ends in a gap of the grid is left out whole,
  // even if its middle lies over valid nodes.
  if (Scene_Null(z1) || Scene_Null(z2)) return;
  if (fixed_elevation || !grid || std::hypot(XY2.x - XY1.x, XY2.y - XY1.y) <= grid->x_spacing) {
    S3D->line(xCurrNode, "", style.color, style.width, style.style, At(XY1, z1), At(XY2, z2));
    return;
  }
  const bool level = contours;
  // Contour mode is switched off for this call, since it would hold the whole line at the height
  // of its first point. The old setting is restored afterwards.
  contours = false;
  Draped_Polyline({XY1, XY2}, style);
  contours = level;
}

void TSC3DSurface::plot_polygon(std::int64_t alayer, std::int32_t Count, const xy_type* Vertices, const LType& style) {
  if (Count < 2) return;
  std::vector<xy_type> ring(Vertices, Vertices + Count);
  // The first vertex is repeated to close the outline, which then floats or drapes like any other
  // line.
  ring.push_back(Vertices[0]);
  plot_line(alayer, static_cast<std::uint32_t>(ring.size()), ring.data(), style, 0);
}

// Splits recursively: the first concave corner is joined to the vertex half way round the ring,
// and both parts are treated the same way. Fewer than three points give no rings. A triangle has
// no concave corner, so the search starts at four points.
std::vector<std::vector<xy_type>> Convex_Rings(std::vector<xy_type> ring) {
  std::vector<std::vector<xy_type>> rings;
  if (ring.size() < 3) return rings;
  std::vector<xy_type> closed = ring;
  closed.push_back(ring.front());
  // The area is measured on the closed copy, and a positive one reverses the ring. The corner test
  // below relies on this direction; with the other one it would take convex corners for concave.
  if (TfPolyToTri::Area(closed) > 0) std::reverse(ring.begin(), ring.end());
  const std::size_t n = ring.size();
  std::size_t concave = n;
  if (n >= 4)
    for (std::size_t i = 0; i < n && concave == n; ++i) {
      const xy_type& p = ring[(i + n - 1) % n];
      const xy_type& c = ring[i];
      const xy_type& q = ring[(i + 1) % n];
      // Clockwise: a left turn is a concave corner.
      if ((c.x - p.x) * (q.y - c.y) - (c.y - p.y) * (q.x - c.x) > 1e-12) concave = i;
    }
  if (concave == n) {
    rings.push_back(ring);
    return rings;
  }
  // Both parts keep the two ends of the cut. With n = 5, h = 2 and the concave corner at 3, they
  // are 3, 4, 0 and 0, 1, 2, 3. From four points up each part is smaller than the ring, so the
  // recursion ends.
  const std::size_t h = n / 2;
  std::vector<xy_type> first, second;
  for (std::size_t k = 0; k <= h; ++k) first.push_back(ring[(concave + k) % n]);
  for (std::size_t k = h; k <= n; ++k) second.push_back(ring[(concave + k) % n]);
  for (auto* chain : {&first, &second})
    for (auto& convex : Convex_Rings(*chain)) rings.push_back(std::move(convex));
  return rings;
}

void TSC3DSurface::plot_colorfill(std::int64_t, std::uint32_t count, const xy_type* vertices, TColor fill,
                                  std::int32_t opacity) {
  if (count < 3) return;
  pugi::xml_node group = S3D->group(xTopGroup, "Fill");
  for (const auto& ring : Convex_Rings(std::vector<xy_type>(vertices, vertices + count))) {
    std::vector<xyz_type> corners;
    for (const xy_type& p : ring) {
      const double z = Elevation_At(p.x, p.y);
      // A corner without a height is dropped and the others are kept; the ring is still drawn if
      // at least three remain.
      if (!Scene_Null(z)) corners.push_back(At(p, z));
    }
    if (corners.size() < 3) continue;
    pugi::xml_node polygon = S3D->polygon(group, "", fill, opacity);
    for (const xyz_type& c : corners) S3D->vertex(polygon, c);
    // Repeats the first corner to close the polygon.
    S3D->vertex(polygon, corners.front());
  }
}

void TSC3DSurface::plot_raster(std::int64_t alayer, const xy_type* vertices, TOvGraphic& raster, bool, std::uint8_t,
                               TColor TranspColor) {
  if (raster.Empty()) return;
  std::string layer_name;
  if (document)
    if (const TSCLayer* layer = document->Header().FindLayer(alayer)) layer_name = layer->Name;
  // The scene names the picture without a folder; the viewer looks for it
  // in the project folder, so it is saved there under a name not yet taken.
  namespace fs = std::filesystem;
  const fs::path folder = Current_Project_Folder().empty() ? fs::current_path() : fs::path(Current_Project_Folder());
  fs::path image;
  for (int n = 1;; ++n) {
    image = folder / ("3D_" + layer_name + "_" + std::to_string(n) + ".png");
    // The error_code overload does not throw on a failed lookup but returns false, which ends the
    // search with the current name.
    std::error_code ec;
    if (!fs::exists(image, ec)) break;
  }
  if (!Save_Graphic_File(image.string(), &raster, 75, ifTrueColor, tcNone, ifTrueColor, pf24bit)) {
    Zardoz_Error("Unable to save the picture of layer \"" + layer_name + "\" as " + image.string() + ".");
    return;
  }
  // The item's transparent colour (-1 when it has none) is masked in the scene.
  const bool transparent = TranspColor != -1;
  const TColor transparent_colour = TranspColor & 0xFFFFFF;
  if (!fixed_elevation && grid) {
    S3D->drape(xCurrNode, image.string(), grid_name, layer_name, transparent, transparent_colour, grid_offset, false);
    return;
  }
  // The two vertices are opposite corners in either order, so they are sorted before the four
  // corners are built.
  const double west = std::min(vertices[0].x, vertices[1].x), east = std::max(vertices[0].x, vertices[1].x);
  const double south = std::min(vertices[0].y, vertices[1].y), north = std::max(vertices[0].y, vertices[1].y);
  S3D->bitmap(xCurrNode, layer_name, image.filename().string(), transparent, transparent_colour,
              {west, south, elevation}, {west, north, elevation}, {east, north, elevation}, {east, south, elevation});
}

void TSC3DSurface::plot_rectangle(std::int64_t, const xy_type& p1, const xy_type& p2, const LType&) {
  const double west = std::min(p1.x, p2.x), east = std::max(p1.x, p2.x);
  const double south = std::min(p1.y, p2.y), north = std::max(p1.y, p2.y);
  const xy_type corners[4] = {{west, north}, {east, north}, {east, south}, {west, south}};
  xyz_type placed[4];
  for (int k = 0; k < 4; ++k) {
    const double z = Elevation_At(corners[k].x, corners[k].y);
    // One corner without a height drops the whole rectangle.
    if (Scene_Null(z)) return;
    placed[k] = At(corners[k], z);
  }
  S3D->save_rectangle(xTopGroup, placed[0], placed[1], placed[2], placed[3]);
}

void TSC3DSurface::plot_symbol(std::int64_t alayer, const xy_type& Origin, const LType& LineStyle, std::int32_t Index,
                               double HorzSize, double VertSize, double) {
  Symbol_Object& symbols = sym();
  symbols.Load(Index);
  const double z = Elevation_At(Origin.x, Origin.y);
  if (Scene_Null(z)) return;
  // A symbol floats at its origin's elevation whatever the mode.
  const bool was_fixed = fixed_elevation;
  const double was_elevation = elevation;
  // Each segment goes through plot_line, which asks Elevation_At again. Fixing the elevation at z
  // makes it return that height, grid offset included, so the symbol stays flat and the offset is
  // not added twice.
  fixed_elevation = true;
  elevation = z;
  const symbol_type symbol = symbols.symbol;
  for (int k = 0; k < symbol.Segment_Count(); ++k) {
    const TSymbolSegment& s = symbol.segment[static_cast<std::size_t>(k)];
    // Symbol coordinates are scaled by a tenth of the size: with HorzSize 5, an x1 of 4 lies 2
    // units right of the origin.
    plot_line(alayer, {Origin.x + HorzSize * s.x1 / 10, Origin.y + VertSize * s.y1 / 10},
              {Origin.x + HorzSize * s.x2 / 10, Origin.y + VertSize * s.y2 / 10}, LineStyle);
  }
  fixed_elevation = was_fixed;
  elevation = was_elevation;
}

Rectangle_Type TSC3DSurface::plot_text(std::int64_t, const std::string& text, const std::string& FontName,
                                       TFontStyles, const xy_type& origin, std::int32_t horz_align,
                                       std::int32_t vert_align, TColor, double size, std::int32_t angle, bool,
                                       TColor) {
  if (!omit_text) {
    const double z = Elevation_At(origin.x, origin.y);
    if (!Scene_Null(z)) S3D->save_text(xTopGroup, At(origin, z), At(origin, z), font, false, clBlack,
                                      Text_Without_Scripts(text));
  }
  // The extent is returned even when the text is omitted or has no height. FontName and size serve
  // only this measurement; the scene text uses the font from the options. A VertExag of 0 is
  // replaced by 1.
  return get_ov_text_metrics(size, FontName, angle, horz_align, vert_align, text, origin, VertExag != 0 ? VertExag : 1);
}

void TSC3DSurface::plot_triangle(std::int64_t, const xy_type& p1, const xy_type& p2, const xy_type& p3, std::uint8_t,
                                 TColor color, double) {
  // White triangles are not drawn; the mask ignores bits above the 24 colour bits.
  if ((color & 0xFFFFFF) == clWhite) return;
  const double z1 = Elevation_At(p1.x, p1.y), z2 = Elevation_At(p2.x, p2.y), z3 = Elevation_At(p3.x, p3.y);
  if (Scene_Null(z1) || Scene_Null(z2) || Scene_Null(z3)) return;
  S3D->triangle(xCurrNode, "", color, 1, 0, true, At(p1, z1), At(p2, z2), At(p3, z3));
}

void TSC3DSurface::plot_triangle(std::int64_t alayer, const xy_type* vertices, std::uint8_t opacity, TColor color) {
  plot_triangle(alayer, vertices[0], vertices[1], vertices[2], opacity, color, 0);
}

// Draws a fan of four triangles around the mean of the corners, which has a height of its own, so
// the quad can bend with the grid. A null corner costs the two triangles that touch it, a null
// centre all four.
void TSC3DSurface::plot_quad(std::int64_t alayer, const xy_type* vertices, std::uint8_t opacity, TColor color) {
  xy_type m{0, 0};
  for (int k = 0; k < 4; ++k) {
    m.x += vertices[k].x / 4;
    m.y += vertices[k].y / 4;
  }
  for (int k = 0; k < 4; ++k) plot_triangle(alayer, m, vertices[k], vertices[(k + 1) % 4], opacity, color, 0);
}

bool Convert_2D_Plot_To_Scene(const std::string& plot_file, const TPlotToSceneOptions& options,
                              std::unique_ptr<s3d_object>& scene, std::shared_ptr<TTextMeasurer> measurer) {
  // The destructor closes the progress display on every way out, including the early return when
  // the grid does not load.
  struct TCloseProgress {
    ~TCloseProgress() { Zardoz_Close(); }
  } close_progress;
  Zardoz_Show_Line("Converting Scenaro/2D file to Scenaro/3D file ...");
  auto owned = std::make_unique<TSC3DSurface>(options, std::move(measurer));
  // The plain pointer is taken before ownership moves to the document; it is valid only while the
  // document lives.
  TSC3DSurface* surface = owned.get();
  TGPrime document(std::move(owned));
  surface->document = &document;
  surface->S3D = std::make_unique<s3d_object>("", true);
  surface->xTopGroup = surface->S3D->group(surface->group_title);
  surface->xCurrNode = surface->xTopGroup;
  if (!surface->fixed_elevation) {
    surface->grid = std::make_unique<TGrd>();
    // Load gets a copy, so grid_name stays as given in the options for plot_raster, which writes
    // it into the scene.
    std::string name = surface->grid_name;
    if (!surface->grid->Load(name, "")) return false;
  }
  // A plot that does not load leaves the scene with its top group only.
  if (document.LoadFromFile(plot_file)) document.DrawObjects();
  // The scene is moved out before the document goes out of scope. After the early return above,
  // the caller's scene is unchanged.
  scene = std::move(surface->S3D);
  return true;
}
