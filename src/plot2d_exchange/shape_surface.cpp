/*
 * Acts as a drawing surface that turns each plotted item into a shapefile record.
 * Export_Plot_To_Shapefiles draws a copy of the document onto a TSC2Shape, whose plot methods
 * write to the point, polyline or polygon file when that file was asked for. Fill calls write
 * nothing themselves: they leave a colour or pattern number in shared members, which the next
 * polygon or rectangle outline picks up and clears. The records reach the disk only through
 * Finish, so it must follow the drawing.
 */
#include "plot2d_exchange/shape_surface.h"

#include <filesystem>

#include "core/zardoz.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_layer.h"
#include "plot2d/text_scripts.h"

namespace {

// Row supplies its values in this same order, and they are matched by position, so the two have to
// be changed together.
TShapeDbfHeader Plot_Shape_Fields() {
  TShapeDbfHeader fields;
  fields.AddFieldRecord(true, "LAYER", 'C', 80, 0);
  fields.AddFieldRecord(true, "TEXT", 'C', 255, 0);
  fields.AddFieldRecord(true, "VALUE", 'N', 20, 6);
  return fields;
}

}  // namespace

TSC2Shape::TSC2Shape(const TPlotTables& tables, const TShapeExportOptions& options,
                     std::shared_ptr<TTextMeasurer> Measurer)
    : TOVSurface(tables.Pattern_Table, tables.Symbol_Table, std::move(Measurer)) {
  // Items without a vector form (rasters, grids, scale bars, legends) draw nothing.
  GISPlot = true;
  OutputFolder = options.Folder;
  // An empty folder stays empty, which makes the paths relative to the current folder instead of
  // the root.
  if (!OutputFolder.empty() && OutputFolder.back() != '/') OutputFolder += '/';
  Root = options.Root;
  Point = options.Points;
  Polyline = options.Polylines;
  Polygon = options.Polygons;
  PointName = options.Point_Name;
  PolylineName = options.Polyline_Name;
  PolygonName = options.Polygon_Name;
  const TShapeDbfHeader fields = Plot_Shape_Fields();
  // A kind that was not asked for keeps a null pointer, which the plot methods test before
  // writing. Folder "out", root "plot" and name "points" give "out/plot_points". Creating a
  // TShapeFile already removes older files of that name.
  if (Point) PointShp = std::make_unique<TShapeFile>(OutputFolder + Root + "_" + PointName, fields, shpPoint);
  if (Polyline)
    PolylineShp = std::make_unique<TShapeFile>(OutputFolder + Root + "_" + PolylineName, fields,
                                               options.Polyline_Z ? shpPolylineZ : shpPolyline);
  if (Polygon)
    PolygonShp = std::make_unique<TShapeFile>(OutputFolder + Root + "_" + PolygonName, fields,
                                              options.Polygon_Z ? shpPolygonZ : shpPolygon);
}

TSC2Shape::~TSC2Shape() = default;

// Without this call no file is written, as destroying a TShapeFile discards its buffers. Calling
// it again is harmless, because files already closed return at once.
void TSC2Shape::Finish() {
  for (auto* file : {PointShp.get(), PolylineShp.get(), PolygonShp.get()})
    if (file) file->CloseShapeFiles();
}

// An unknown layer gives an empty name, so the item is still exported, with a blank LAYER.
std::string TSC2Shape::GetLayerInfo(std::int64_t LID) const {
  const TSCLayer* layer = Header.FindLayer(LID);
  return layer ? layer->Name : std::string();
}

std::vector<TShapeValue> TSC2Shape::Row(std::int64_t alayer, const std::string& text, double value) const {
  return {TShapeValue::Of(GetLayerInfo(alayer)), TShapeValue::Of(text), TShapeValue::Of(value)};
}

// The ring must be closed by the caller, its first point repeated at the end, and PolygonShp must
// not be null. One z serves the whole ring; in a file without Z it is dropped from the geometry
// and survives only if the caller also put it in the row.
void TSC2Shape::Write_Ring(std::vector<xy_type> ring, double z, const std::vector<TShapeValue>& row) {
  if (PolygonShp->ShapeType() == shpPolygonZ) {
    const std::vector<double> zs(ring.size(), z);
    PolygonShp->WritePolyZShape(15, ring.data(), zs.data(), static_cast<std::int32_t>(ring.size()), row);
  } else {
    PolygonShp->WritePolyShape(5, ring.data(), static_cast<std::int32_t>(ring.size()), row);
  }
}

// A circle becomes a point at its centre, with the radius in VALUE; its outline and fill are not
// exported.
void TSC2Shape::plot_circle(std::int64_t alayer, const xy_type& origin, double radius, bool, TColor, bool,
                            const LType&) {
  if (PointShp) PointShp->WritePoint(origin.x, origin.y, Row(alayer, "Circle", radius));
}

void TSC2Shape::plot_symbol(std::int64_t alayer, const xy_type& Origin, const LType&, std::int32_t Index, double,
                            double, double) {
  if (PointShp) PointShp->WritePoint(Origin.x, Origin.y, Row(alayer, "Symbol", Index));
}

Rectangle_Type TSC2Shape::plot_text(std::int64_t alayer, const std::string& text, const std::string& FontName,
                                    TFontStyles, const xy_type& origin, std::int32_t horz_align,
                                    std::int32_t vert_align, TColor, double size, std::int32_t angle, bool, TColor) {
  // Raised and lowered characters go on the line of the attribute.
  if (PointShp) PointShp->WritePoint(origin.x, origin.y, Row(alayer, Text_Without_Scripts(text), 0));
  // Returned even when no point file is open, because the caller needs the text's extent either
  // way. An exaggeration of 0 counts as not set and is replaced by 1.
  return get_ov_text_metrics(size, FontName, angle, horz_align, vert_align, text, origin, VertExag != 0 ? VertExag : 1);
}

void TSC2Shape::plot_line(std::int64_t alayer, const xy_type& XY1, const xy_type& XY2, const LType&) {
  if (!PolylineShp) return;
  const xy_type points[2] = {XY1, XY2};
  std::vector<TShapeValue> row = Row(alayer, "Line", 0);
  // The "0" is text in a numeric field, which Add_Record converts, so it is stored as the number
  // 0.
  row[2] = TShapeValue::Of(std::string("0"));
  // This kind of line comes without a Z; under code 13 WritePolyShape fills in zeros.
  PolylineShp->WritePolyShape(PolylineShp->ShapeType() == shpPolylineZ ? 13 : 3, points, 2, row);
}

// One z applies to the whole line. It goes into VALUE for both file types, so a line at 12.5 keeps
// its level in a file without Z too.
void TSC2Shape::plot_line(std::int64_t alayer, std::uint32_t count, const xy_type* vertices, const LType&, double z) {
  if (!PolylineShp || count < 1) return;
  const auto n = static_cast<std::int32_t>(count);
  if (PolylineShp->ShapeType() == shpPolylineZ) {
    const std::vector<double> zs(count, z);
    PolylineShp->WritePolyZShape(13, vertices, zs.data(), n, Row(alayer, "Line", z));
  } else {
    PolylineShp->WritePolyShape(3, vertices, n, Row(alayer, "Line", z));
  }
}

void TSC2Shape::plot_polygon(std::int64_t alayer, std::int32_t Count, const xy_type* Vertices, const LType&) {
  if (!PolygonShp) return;
  // Fewer than three vertices enclose no area and are skipped. The first vertex is added again to
  // close the ring, so 4 vertices make 5 points.
  if (Count > 2) {
    std::vector<xy_type> ring(Vertices, Vertices + Count);
    ring.push_back(Vertices[0]);
    Write_Ring(std::move(ring), 0,
               Row(alayer, std::to_string(PolyFill ? PolyFillColor : 0), PolyPattern ? PolyPatternIndex : 0));
  }
  // Cleared even when the polygon was too small to write, so that its fill does not pass to the
  // next outline.
  PolyFill = false;
  PolyPattern = false;
}

void TSC2Shape::plot_rectangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const LType&) {
  if (!PolygonShp) return;
  const std::int32_t pattern = PolyPattern ? PolyPatternIndex : 0;
  // The corners go round from p1 and return to it: (0,0) and (4,3) give (0,0), (0,3), (4,3),
  // (4,0), (0,0).
  Write_Ring({{p1.x, p1.y}, {p1.x, p2.y}, {p2.x, p2.y}, {p2.x, p1.y}, {p1.x, p1.y}}, 0,
             Row(alayer, std::to_string(pattern), pattern));
  // The outline consumes its fills: a later unfilled rectangle or polygon
  // must not carry this one's pattern or colour.
  PolyFill = false;
  PolyPattern = false;
}

// A triangle brings its own colour, so it neither reads nor clears a pending fill. Its z is used
// for the ring and for VALUE.
void TSC2Shape::plot_triangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const xy_type& p3,
                              std::uint8_t, TColor color, double z) {
  if (PolygonShp) Write_Ring({p1, p2, p3, p1}, z, Row(alayer, std::to_string(color), z));
}

void TSC2Shape::plot_triangle(std::int64_t alayer, const xy_type* vertices, std::uint8_t, TColor color) {
  if (PolygonShp)
    Write_Ring({vertices[0], vertices[1], vertices[2], vertices[0]}, 0, Row(alayer, std::to_string(color), 0));
}

// Only notes the colour. The vertices are ignored because the outline call that follows brings its
// own, and a record written here as well would double the polygon.
void TSC2Shape::plot_colorfill(std::int64_t, std::uint32_t, const xy_type*, TColor fill, std::int32_t) {
  PolyFill = true;
  PolyFillColor = fill;
}

// Independent of the colour fill: both can be pending, and plot_polygon then writes the colour to
// TEXT and the pattern number to VALUE.
void TSC2Shape::plot_patternfill(std::int64_t, std::uint32_t, const xy_type*, const pattern_rec& pattern_style,
                                 const Rectangle_Type&) {
  PolyPattern = true;
  PolyPatternIndex = pattern_style.Number;
}

bool Export_Plot_To_Shapefiles(TGPrime& document, const TPlotExportOptions& options,
                               std::shared_ptr<TTextMeasurer> measurer) {
  // The destructor closes the progress display on each way out. Being declared outside the try
  // block, it runs after the handler has reported an error.
  struct TCloseProgress {
    ~TCloseProgress() { Zardoz_Close(); }
  } close_progress;
  try {
    // Declared before the copy, which holds a raw pointer to it, so that the surface is destroyed
    // last.
    auto surface = std::make_unique<TSC2Shape>(options.Tables, options.Shape, std::move(measurer));
    Zardoz_Show_Line("Creating shapefiles in " + surface->OutputFolder + " ...");
    // Has to be set before DrawObjects, since plot_text uses it to measure text.
    surface->VertExag = document.Header().Vexag;
    // The copy shares the viewer's items without owning them: they stay
    // with the viewer when the copy goes.
    TGPrime copy(surface.get(), false);
    copy.Assign(document);
    copy.DrawObjects();
    // Inside the try block, so a file that cannot be written is reported and gives false. If the
    // drawing throws, this is not reached and no new files appear.
    surface->Finish();
    return true;
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return false;
  }
}
