#include "plot2d_exchange/dxf_surface.h"
#include <filesystem>
#include "core/format_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstdio>

#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/dxf_writer.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "core/plane_geometry.h"
#include "graphics_tables/pattern.h"
#include "graphics_tables/pattern_graphics.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/symbol_object.h"
#include "platform/atomic_file.h"
#include "plot2d/gprime.h"
#include "plot2d/poly_to_tri.h"
#include "plot2d/sc_layer.h"
#include "plot2d/text_scripts.h"

namespace {

const char* Dxf_Line_Type_Name(TPenStyle style) {
  switch (style) {
    case psDash: return "DASHED";
    case psDot: return "DOTTED";
    case psDashDot: return "DASHDOT";
    case psDashDotDot: return "DOTDASHDOT";
    default: return "CONTINUOUS";
  }
}

}  // namespace

TDXF_Obj::TDXF_Obj(const TPlotTables& tables, const TPlotDxfOptions& options, const std::string& dxf_file_name,
                   std::shared_ptr<TTextMeasurer> Measurer)
    : TOVSurface(tables.Pattern_Table, tables.Symbol_Table, std::move(Measurer)), DXF_Name(dxf_file_name) {
  rescale = options.Rescale;
  include_3d_information = options.Export_Elevations;
  default_elevation = options.Default_Elevation;
  VertExag = options.Exaggeration;
  if (rescale) {
    x_scale = options.Horizontal_Scale;
    y_scale = options.Vertical_Scale;
    new_x_origin = options.X_Origin;
    new_y_origin = options.Y_Origin;
  } else {
    x_scale = 1;
    y_scale = VertExag != 0 ? 1 / VertExag : 0;
    new_x_origin = 0;
    new_y_origin = 0;
  }
  // A zero scale would divide every coordinate by zero and fill the file
  // with infinities; the export stops before anything is written.
  if (!(std::fabs(x_scale) > 0) || !(std::fabs(y_scale) > 0))
    throw EOvError(rescale ? "The horizontal and vertical scales of the DXF export must not be 0."
                           : "The vertical exaggeration of the DXF export must not be 0.");
  layers = options.Separate_Layers;
  layer_name = options.Layer_Name;
  root_name = options.Root_Name;
  // Only with one layer per entity kind can a kind be switched off.
  const bool all = layers != 1;
  export_arcs = options.Export_Arcs || all;
  export_lines = options.Export_Lines || all;
  export_patterns = options.Export_Patterns || all;
  export_polylines = options.Export_Polylines || all;
  export_solids = options.Export_Solids || all;
  export_symbols = options.Export_Symbols || all;
  export_text = options.Export_Text || all;
  arc_layer = options.Arc_Layer;
  line_layer = options.Line_Layer;
  pattern_layer = options.Pattern_Layer;
  polyline_layer = options.Polyline_Layer;
  solid_layer = options.Solid_Layer;
  symbol_layer = options.Symbol_Layer;
  text_layer = options.Text_Layer;
  export_comments = options.Export_Comments;
  export_extents = options.Export_Extents;
  horz_pattern_scaler = options.Horizontal_Pattern_Scaler;
  vert_pattern_scaler = options.Vertical_Pattern_Scaler;
  for (std::string& name : m_current_layer) name = "0";
  show_error_report = options.Error_Report;
  std::string folder = options.Error_Log_Folder;
  if (folder.empty()) folder = std::filesystem::path(DXF_Name).parent_path().string();
  error_log = (std::filesystem::path(folder) / "DXF Errors.Txt").string();
}

namespace dxf_pattern_fill {

double ring_area(std::uint32_t count, const xy_type* v) {
  double twice = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    const xy_type& a = v[k];
    const xy_type& b = v[(k + 1) % count];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2;
}

// The part of the segment inside the polygon: kept whole when both ends lie
// inside, dropped when both lie outside, otherwise cut where it meets the
// boundary nearest the inside end. False when nothing is kept.
bool clip_to_polygon(xy_type& a, xy_type& b, std::uint32_t count, const xy_type* ring) {
  const int n = static_cast<int>(count);
  const bool a_in = Point_In_Polygon(a, ring, n), b_in = Point_In_Polygon(b, ring, n);
  if (a_in && b_in) return true;
  if (!a_in && !b_in) return false;
  const xy_type inside = a_in ? a : b;
  const xy_type outside = a_in ? b : a;
  double best = -1;
  xy_type cut{0, 0};
  for (std::uint32_t k = 0; k < count; ++k) {
    const xy_type& p = ring[k];
    const xy_type& q = ring[(k + 1) % count];
    double x = 0, y = 0;
    if (!Segment_Intersection(x, y, inside.x, inside.y, outside.x, outside.y, p.x, p.y, q.x, q.y)) continue;
    const double d = std::hypot(x - inside.x, y - inside.y);
    if (best < 0 || d < best) best = d, cut = {x, y};
  }
  if (best < 0) return false;
  (a_in ? b : a) = cut;
  return true;
}

}  // namespace dxf_pattern_fill

void TDXF_Obj::plot_patternfill(std::int64_t alayer, std::uint32_t count, const xy_type* vertices,
                                const pattern_rec& pattern_style, const Rectangle_Type&) {
  using namespace dxf_pattern_fill;
  if (!export_patterns || count <= 2) return;
  Look_Up_Layer(kPattern, alayer);
  // The tile follows the project's size when the plot keeps its own
  // dimensions for pattern scaling, otherwise the plot's extent.
  const double D = Header.imbedded_dimensions && Header.manual_pattern_scaling
                       ? Header.ProjectDimensions.Distance()
                       : std::hypot(Header.x_max - Header.X_Min, Header.y_max - Header.y_min);
  const double W = pattern_style.Size * 0.1 * D * horz_pattern_scaler * 0.2;
  const double H = std::fabs(VertExag) > 1E-12
                       ? pattern_style.Size * 0.1 * D / VertExag * vert_pattern_scaler * 0.2
                       : 0.0;
  // Tiles of no size (or of a negative one, from negative scalers) would
  // never cover the polygon.
  if (!(W > 1E-7) || !(H > 1E-7)) return;
  if (ring_area(count, vertices) < W * H) return;
  if (pattern_style.Number < 0 || pattern_style.Number > 1000) return;
  TPattern* pattern = nullptr;
  try {
    TPatternList& library = Global_Pattern_List();
    if (pattern_style.Number < library.Count()) pattern = library.GetItem(pattern_style.Number);
  } catch (const EOvError& error) {
    // The drawing goes on without its pattern strokes; the log says why.
    ++error_counter;
    m_error_text += Format_Text("Pattern %d fill was not written: %s\r\n", static_cast<int>(pattern_style.Number),
                                error.what());
    return;
  }
  if (!pattern || pattern->Empty()) return;
  const TPoint size = pattern->GetSize();
  if (size.X <= 0 || size.Y <= 0) return;
  const double sx = W / size.X, sy = H / size.Y;
  const LType stroke{psSolid, Scale_To_Device_DPI(pattern_style.Thickness), pattern_style.Foreground};

  double x_min = vertices[0].x, x_max = x_min, y_min = vertices[0].y, y_max = y_min;
  for (std::uint32_t k = 1; k < count; ++k) {
    x_min = std::min(x_min, vertices[k].x), x_max = std::max(x_max, vertices[k].x);
    y_min = std::min(y_min, vertices[k].y), y_max = std::max(y_max, vertices[k].y);
  }
  auto place = [&](const TPoint& p, double x0, double y0) { return xy_type{p.X * sx + x0, p.Y * sy + y0}; };
  // Edges clipped in order; an edge that keeps nothing drops the figure.
  auto clip_ring = [&](std::vector<xy_type>& corners) {
    for (std::size_t k = 0; k < corners.size(); ++k) {
      xy_type& a = corners[k];
      xy_type& b = corners[(k + 1) % corners.size()];
      if (!clip_to_polygon(a, b, count, vertices)) return false;
    }
    return true;
  };
  auto figure = [&](std::vector<xy_type>& corners, const TBaseGraphic& element) {
    if (!clip_ring(corners)) return;
    if (element.FillStyle == bsSolid)
      plot_colorfill(alayer, static_cast<std::uint32_t>(corners.size()), corners.data(), pattern_style.Foreground,
                     100);
    else
      plot_polygon(alayer, static_cast<std::int32_t>(corners.size()), corners.data(), stroke);
    Look_Up_Layer(kPattern, alayer);
  };

  for (double y0 = y_min - 0.51 * H;; y0 += H) {
    if (Zardoz_Cancelled) return;
    for (double x0 = x_min - 0.51 * W;; x0 += W) {
      for (std::int32_t e = 0; e < pattern->Count(); ++e) {
        const TBaseGraphic& element = *pattern->GetGraphic(e);
        if (element.gType == gxLine || element.gType == gxPoly) {
          const auto& line = static_cast<const TPatLine&>(element);
          const TPoints design = line.CatMull ? line.CalculateCatmull() : line.VertexArray();
          std::vector<xy_type> placed;
          placed.reserve(design.size());
          for (const TPoint& p : design) placed.push_back(place(p, x0, y0));
          if (element.gType == gxPoly) {
            if (placed.size() >= 3) figure(placed, element);
            continue;
          }
          for (std::size_t k = 1; k < placed.size(); ++k) {
            xy_type a = placed[k - 1], b = placed[k];
            if (clip_to_polygon(a, b, count, vertices)) Two_Point_Polyline(kPattern, a, b, stroke, default_elevation);
          }
        } else if (element.VCount() >= 2) {
          const xy_type a = place(element.GetVertices(0), x0, y0), b = place(element.GetVertices(1), x0, y0);
          if (element.gType == gxCircle) {
            const int n = static_cast<int>(count);
            if (!Point_In_Polygon(a, vertices, n) || !Point_In_Polygon(b, vertices, n)) continue;
            const bool solid = element.FillStyle == bsSolid;
            plot_circle(alayer, {(a.x + b.x) / 2, (a.y + b.y) / 2}, std::hypot(b.x - a.x, b.y - a.y) / 2, solid,
                        pattern_style.Foreground, !solid, stroke);
            Look_Up_Layer(kPattern, alayer);
          } else {
            std::vector<xy_type> corners{a, {a.x, b.y}, b, {b.x, a.y}};
            figure(corners, element);
          }
        }
      }
      if (x0 + W > x_max) break;
    }
    if (y0 + H > y_max) break;
  }
}

TDXF_Obj::~TDXF_Obj() = default;

const std::string& TDXF_Obj::Kind_Layer(TKind kind) const {
  switch (kind) {
    case kArc: return arc_layer;
    case kLine: return line_layer;
    case kPattern: return pattern_layer;
    case kPolyline: return polyline_layer;
    case kSolid: return solid_layer;
    case kSymbol: return symbol_layer;
    default: return text_layer;
  }
}

std::string TDXF_Obj::Entity_Layer(TKind kind) const {
  switch (layers) {
    case 0: return Dxf_Clean_Layer_Name(layer_name);
    case 1: return Dxf_Clean_Layer_Name(root_name + "-" + Kind_Layer(kind));
    case 2: return Dxf_Clean_Layer_Name(m_current_layer[kind]);
    default: return std::string();
  }
}

void TDXF_Obj::Look_Up_Layer(TKind kind, std::int64_t alayer) {
  if (layers != 2) return;
  // Only an exact ID match counts: an item whose layer is gone goes to "0".
  std::string name = "0";
  for (const auto& layer : Header.Layers)
    if (layer && layer->ID == alayer) {
      name = layer->Name;
      break;
    }
  m_current_layer[kind] = name;
}

void TDXF_Obj::Group(int code, const std::string& value) { m_dxf.Text(code, value); }

void TDXF_Obj::Group(int code, std::int64_t value) { m_dxf.Integer(code, value); }

void TDXF_Obj::Group_Real(int code, double value) { m_dxf.Real(code, value); }

void TDXF_Obj::Comment(const std::string& title) {
  if (export_comments) m_dxf.Comment(title);
}

bool TDXF_Obj::open_dxf() {
  x_range = Header.x_max - Header.X_Min;
  y_range = Header.y_max - Header.y_min;
  x_factor = rescale ? 1 / x_scale : 1;
  x_scaler = x_range * x_factor / 8;
  line_type_scaler = x_factor * x_range * 0.1;
  Zardoz_Show_Line("Creating " + DXF_Name + " ...");
  // The entities are written first; the sections before them, whose layer
  // table lists the layers the entities use, when the file is finished.
  m_dxf = TDxfGroupWriter();
  dxf_open = true;
  return true;
}

void TDXF_Obj::Write_Head(const std::vector<std::string>& used_layers) {
  Comment("HEADER SECTION");
  m_dxf.Begin_Section("HEADER");
  if (export_extents) {
    const std::pair<const char*, bool> variables[] = {
        {"$EXTMIN", true}, {"$EXTMAX", false}, {"$LIMMIN", true}, {"$LIMMAX", false}};
    for (const auto& [name, low] : variables)
      m_dxf.Header_Point(name, X(low ? Header.X_Min : Header.x_max), Y(low ? Header.y_min : Header.y_max));
  }
  m_dxf.End_Section();
  Comment("TABLES SECTION");
  m_dxf.Begin_Section("TABLES");
  m_dxf.Begin_Table("LAYER", 2);
  std::vector<std::string> entries;
  if (layers == 0) {
    entries.push_back(layer_name);
  } else if (layers == 1) {
    const std::pair<bool, const std::string*> kinds[] = {
        {export_arcs, &arc_layer},         {export_lines, &line_layer},   {export_patterns, &pattern_layer},
        {export_polylines, &polyline_layer}, {export_solids, &solid_layer}, {export_symbols, &symbol_layer},
        {export_text, &text_layer}};
    for (const auto& [on, name] : kinds)
      if (on) entries.push_back(root_name + "-" + *name);
  }
  std::vector<std::string> written;
  for (const std::string& entry : entries) written.push_back(Dxf_Clean_Layer_Name(entry));
  // Every layer an entity is on has its entry too (the plot's own layers, and
  // "0" for items whose layer is gone): CAD programs list their layers from
  // the table.
  for (const std::string& used : used_layers)
    if (!used.empty() && std::find(written.begin(), written.end(), used) == written.end()) written.push_back(used);
  for (const std::string& name : written) m_dxf.Layer_Entry(name, 7, "CONTINUOUS");
  m_dxf.End_Table();
  m_dxf.Begin_Table("STYLE", 1);
  m_dxf.Text_Style_Entry("TXT", y_range * 0.02);
  m_dxf.End_Table();
  m_dxf.Begin_Table("LTYPE", 3);
  const double L = line_type_scaler;
  struct TLineTypeEntry {
    const char* name;
    double total;
    std::vector<double> elements;
  };
  const TLineTypeEntry line_types[] = {
      {"DASHED", L * 0.1875, {L * 0.125, -L * 0.0625}},
      {"DASHDOT", L * 0.14, {L * 0.125, -L * 0.05, L * 0.005, -L * 0.05}},
      {"DOTDASHDOT", L * 0.24, {L * 0.005, -L * 0.05, L * 0.125, -L * 0.05, L * 0.005, -L * 0.05}},
      {"DOTTED", L * 0.055, {L * 0.005, -L * 0.05}},
  };
  for (const TLineTypeEntry& type : line_types) {
    Group(0, "LTYPE");
    Group(2, type.name);
    Group(70, 64);
    Group(3, type.name);
    Group(72, 65);
    Group(73, static_cast<std::int64_t>(type.elements.size()));
    Group_Real(40, type.total);
    for (const double element : type.elements) Group_Real(49, element);
  }
  m_dxf.End_Table();
  m_dxf.End_Section();
  Comment("BLOCKS SECTION");
  m_dxf.Begin_Section("BLOCKS");
  m_dxf.End_Section();
  // The comment stands between the section's start and its name, where the
  // file has always had it.
  Group(0, "SECTION");
  Comment("ENTITIES SECTION");
  Group(2, "ENTITIES");
}

void TDXF_Obj::Finish() {
  if (!dxf_open) return;
  dxf_open = false;
  const std::vector<std::string> used = m_dxf.Layers_Used();
  const std::string entities = m_dxf.Take();
  m_dxf = TDxfGroupWriter();
  Write_Head(used);
  std::string text = m_dxf.Take() + entities;
  m_dxf.End_Section();
  m_dxf.End_File();
  text += m_dxf.Take();
  platform::Write_File_Atomically(DXF_Name, text);
  // The error log is written when there is something in it; an export
  // without errors leaves no empty log behind.
  if (error_counter == 0) return;
  platform::Write_File_Atomically(error_log, m_error_text);
  if (show_error_report && !Zardoz_Get_Batch_Mode()) Shell_Open(error_log);
}

double TDXF_Obj::Line_Width(const LType& style) const {
  return style.width > 1 ? style.width * x_scaler / (2.0 * HDpi) : 0.0;
}

void TDXF_Obj::Polyline_Start(TKind kind, bool closed, double z, const LType& style) {
  dxf_pen_color = Dxf_Color_Index(style.color);
  TDxfPolyline polyline;
  const std::string layer = Entity_Layer(kind);
  polyline.Layer = layer;
  polyline.Colour = dxf_pen_color;
  polyline.Flags = closed ? 129 : 128;
  if (include_3d_information) polyline.Elevation = z;
  const std::string line_type = Dxf_Line_Type_Name(style.style);
  polyline.Line_Type = line_type;
  polyline.Width = Line_Width(style);
  m_dxf.Polyline(polyline, TDxfPolylineOrder::Plot);
}

void TDXF_Obj::Vertex(TKind kind, const xy_type& p, double z) {
  const std::string layer = Entity_Layer(kind);
  TDxfVertex vertex{layer, std::nullopt, X(p.x), Y(p.y)};
  if (include_3d_information) vertex.Z = z;
  m_dxf.Vertex(vertex);
}

void TDXF_Obj::Two_Point_Polyline(TKind kind, const xy_type& a, const xy_type& b, const LType& style, double z) {
  Polyline_Start(kind, false, z, style);
  Vertex(kind, a, z);
  Vertex(kind, b, z);
  m_dxf.Sequence_End();
}

void TDXF_Obj::plot_circle(std::int64_t alayer, const xy_type& origin, double radius, bool filled, TColor fill, bool,
                           const LType& border_style) {
  if (!export_arcs) return;
  Look_Up_Layer(kArc, alayer);
  if (filled) {
    // A closed polyline of two half-circle bulges as wide as the radius: a disc.
    // The width is scaled like the vertices' offsets from the centre (and like
    // an outlined circle's radius); a rescaled drawing would otherwise get a
    // blot of the unscaled radius around a ring of the scaled one.
    const std::string layer = Entity_Layer(kArc);
    TDxfPolyline disc;
    disc.Layer = layer;
    disc.Colour = Dxf_Color_Index(fill);
    disc.Flags = 1;
    disc.Width = radius / x_scale;
    m_dxf.Polyline(disc, TDxfPolylineOrder::Plot_Colour_First);
    Vertex(kArc, {origin.x - radius / 2, origin.y}, default_elevation);
    Group_Real(42, 1.0);
    Vertex(kArc, {origin.x + radius / 2, origin.y}, default_elevation);
    Group_Real(42, 1.0);
    m_dxf.Sequence_End();
    return;
  }
  Group(0, "CIRCLE");
  Group(8, Entity_Layer(kArc));
  dxf_pen_color = Dxf_Color_Index(border_style.color);
  Group(62, dxf_pen_color);
  Group_Real(10, X(origin.x));
  Group_Real(20, Y(origin.y));
  if (include_3d_information) Group_Real(30, default_elevation);
  Group(6, "CONTINUOUS");
  Group_Real(40, radius / x_scale);
  Group_Real(39, border_style.width > 1 ? line_type_scaler * 0.01 : 0.0);
}

void TDXF_Obj::plot_line(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, const LType& style,
                         double z) {
  if (!export_polylines || count < 2) return;
  Look_Up_Layer(kPolyline, alayer);
  Comment("POLYLINE");
  Polyline_Start(kPolyline, false, z, style);
  for (std::uint32_t k = 0; k < count; ++k) Vertex(kPolyline, vertices[k], z);
  m_dxf.Sequence_End();
}

void TDXF_Obj::plot_line(std::int64_t alayer, const xy_type& XY1, const xy_type& XY2, const LType& style) {
  if (!export_lines) return;
  Look_Up_Layer(kLine, alayer);
  Two_Point_Polyline(kLine, XY1, XY2, style, default_elevation);
}

void TDXF_Obj::plot_polygon(std::int64_t alayer, std::int32_t Count, const xy_type* Vertices, const LType& style) {
  if (!export_polylines || Count < 3) return;
  Look_Up_Layer(kPolyline, alayer);
  Comment("POLYGON");
  Polyline_Start(kPolyline, true, default_elevation, style);
  for (std::int32_t k = 0; k < Count; ++k) Vertex(kPolyline, Vertices[k], default_elevation);
  m_dxf.Sequence_End();
}

void TDXF_Obj::plot_colorfill(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, TColor fill,
                              std::int32_t) {
  if (count < 3) return;
  if (count == 3) {
    plot_triangle(alayer, vertices, 255, fill);
    return;
  }
  if (count == 4) {
    plot_quad(alayer, vertices, 255, fill);
    return;
  }
  TfPolyToTri triangulator;
  const TfTriList triangles = triangulator.Triangulate(std::vector<xy_type>(vertices, vertices + count));
  for (std::size_t k = 0; k + 2 < triangles.size(); k += 3)
    plot_triangle(alayer, triangles[k], triangles[k + 1], triangles[k + 2], 255, fill, 0);
}

void TDXF_Obj::plot_symbol(std::int64_t alayer, const xy_type& Origin, const LType& LineStyle, std::int32_t Index,
                           double HorzSize, double VertSize, double) {
  if (!export_symbols || !(std::fabs(VertExag) > 1e-7)) return;
  Look_Up_Layer(kSymbol, alayer);
  Comment("SYMBOL");
  Symbol_Object& symbols = sym();
  symbols.Load(Index);
  const symbol_type& symbol = symbols.symbol;
  const double v = VertSize / VertExag;
  for (int k = 0; k < symbol.Segment_Count(); ++k) {
    const TSymbolSegment& s = symbol.segment[static_cast<std::size_t>(k)];
    Two_Point_Polyline(kSymbol, {Origin.x + HorzSize * s.x1 / 10, Origin.y + v * s.y1 / 10},
                       {Origin.x + HorzSize * s.x2 / 10, Origin.y + v * s.y2 / 10}, LineStyle, default_elevation);
  }
}

Rectangle_Type TDXF_Obj::plot_text(std::int64_t alayer, const std::string& text, const std::string& FontName,
                                   TFontStyles, const xy_type& origin, std::int32_t horz_align,
                                   std::int32_t vert_align, TColor color, double size, std::int32_t angle, bool,
                                   TColor) {
  const Rectangle_Type bounds =
      get_ov_text_metrics(size, FontName, angle, horz_align, vert_align, text, origin, VertExag != 0 ? VertExag : 1);
  if (!export_text) return bounds;
  Look_Up_Layer(kText, alayer);
  Group(0, "TEXT");
  Group(8, Entity_Layer(kText));
  dxf_pen_color = Dxf_Color_Index(color);
  Group(62, dxf_pen_color);
  const std::int32_t a = 450 - angle < 360 ? 450 - angle : 90 - angle;
  const std::int32_t v = vert_align == 0 ? 3 : vert_align == 1 ? 2 : 0;
  // Group 40 is the height of the capitals, and a reader of the file draws
  // the text at that height: it is the capital height the plot draws at this
  // size (about 0.72 of the size in Arial), not a fixed share of the size,
  // which drew every label smaller than on the map. Width and descent
  // follow the font's proportions at that height.
  const std::string plain = Text_Without_Scripts(text);
  const TTextExtent extent = Text_Extent(size, FontName, plain);
  const double height = size * Capital_Share(FontName) * x_factor;
  const double proportion = extent.Capitals > 0 ? height / extent.Capitals : 0;
  TDxfTextPlacement placement;
  placement.X = X(origin.x);
  placement.Y = Y(origin.y);
  placement.Height = height;
  placement.Width = extent.Width * proportion;
  placement.Descent = extent.Descent * proportion;
  placement.Rotation = a;
  placement.Horizontal = horz_align == 1   ? TDxfTextHorizontal::Center
                         : horz_align == 2 ? TDxfTextHorizontal::Right
                                           : TDxfTextHorizontal::Left;
  placement.Vertical = v == 3 ? TDxfTextVertical::Top : v == 2 ? TDxfTextVertical::Middle : TDxfTextVertical::Baseline;
  m_dxf.Text_Position(placement, include_3d_information ? &default_elevation : nullptr);
  Group_Real(40, height);
  // A caret starts a control code in DXF text; a blank after it keeps it
  // literal. Raised and lowered characters go on the line.
  std::string written;
  for (const char c : plain) {
    written += c;
    if (c == '^') written += ' ';
  }
  Group(1, written);
  if (a != 0) Group(50, a);
  Group(72, horz_align);
  Group(73, v);
  return bounds;
}

void TDXF_Obj::plot_triangle(std::int64_t alayer, const xy_type* vertices, std::uint8_t, TColor color) {
  plot_triangle(alayer, vertices[0], vertices[1], vertices[2], 255, color, 0);
}

void TDXF_Obj::plot_triangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const xy_type& p3,
                             std::uint8_t, TColor color, double z) {
  if (!export_solids || (color & 0xFFFFFF) == clWhite) return;
  Look_Up_Layer(kSolid, alayer);
  const double elevation = std::fabs(z) <= 1e-7 ? default_elevation : z;
  Group(0, "SOLID");
  Group(8, Entity_Layer(kSolid));
  Group(62, Dxf_Color_Index(color));
  const xy_type corners[4] = {p1, p2, p3, p3};
  for (int k = 0; k < 4; ++k) {
    Group_Real(10 + k, X(corners[k].x));
    Group_Real(20 + k, Y(corners[k].y));
    if (include_3d_information) Group_Real(30 + k, elevation);
  }
}

void TDXF_Obj::plot_quad(std::int64_t alayer, const xy_type* vertices, std::uint8_t, TColor color) {
  if (!export_solids || (color & 0xFFFFFF) == clWhite) return;
  xy_type m{0, 0};
  for (int k = 0; k < 4; ++k) {
    m.x += vertices[k].x / 4;
    m.y += vertices[k].y / 4;
  }
  for (int k = 0; k < 4; ++k) plot_triangle(alayer, m, vertices[k], vertices[(k + 1) % 4], 255, color, 0);
}

bool Export_Plot_To_DXF(TGPrime& document, const TPlotExportOptions& options,
                        std::shared_ptr<TTextMeasurer> measurer) {
  struct TCloseProgress {
    ~TCloseProgress() { Zardoz_Close(); }
  } close_progress;
  try {
    auto surface = std::make_unique<TDXF_Obj>(options.Tables, options.Dxf, options.File, std::move(measurer));
    // The copy shares the document's items without owning them.
    TGPrime copy(surface.get(), false);
    copy.Assign(document);
    surface->open_dxf();
    copy.DrawObjects();
    surface->Finish();
    return true;
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return false;
  }
}
