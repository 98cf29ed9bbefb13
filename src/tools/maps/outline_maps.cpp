/*
 * Draws polygons, polylines and shot-point lines on a map from datasheet points. The classes for
 * one outline collect the points of all rows in Particles and draw once in Finalize, while those
 * with an outline per row load the file named in the row and draw it at once in Process_Row. Both
 * hand vertices over through the plot's XyList: Stage_Points fills it and the save call after it
 * draws from it, so the two must stay together. Sizes arrive as percentages and are turned into
 * lengths in Process, before anything is drawn.
 */
#include "tools/maps/outline_maps.h"

#include <string>
#include <vector>

#include "core/text_conversions.h"
#include "platform/text_lines.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "modeling/streams/xyz_loader.h"
#include "plot2d/s2d_object.h"

namespace {

// The points of the set staged as the plot's vertex list; their mean.
xy_type Stage_Points(S2D_Object& plot, const TParticles& points) {
  // The list is shared by all outlines of the plot; without clearing it, the vertices of the
  // previous row would join this one.
  plot.XyList.Clear();
  // This is the mean of the vertices, not the centre of the area. The corners (0, 0), (10, 0),
  // (10, 10) and (0, 10) give (5, 5), but extra vertices along one side pull the mean towards it.
  xy_type mean{0, 0};
  for (std::int32_t n = 0; n < points.Population; ++n) {
    const TParticle p = points.Get_Particle(n);
    plot.XyList.Add(xy_type{p.X3, p.Y3});
    mean.x += p.X3;
    mean.y += p.Y3;
  }
  // An empty set skips the division and returns (0, 0).
  if (points.Population > 0) {
    mean.x /= points.Population;
    mean.y /= points.Population;
  }
  return mean;
}

// The staged vertices as a polygon: the fill in the pattern's background,
// the pattern's lines in its foreground unless colours only, the outline.
void Save_Polygon(S2D_Object& plot, std::int64_t layer, bool fill, const pattern_rec& pattern, bool colors_only,
                  const LType& perimeter) {
  // The pattern's lines need both a fill and permission to draw more than colours, so an unfilled
  // polygon shows only its perimeter.
  plot.save_polyfill(layer, fill, pattern.Background, true, perimeter, fill && !colors_only,
                     static_cast<std::int16_t>(pattern.Number), LType{psSolid, pattern.Thickness, pattern.Foreground},
                     pattern.Size, 100, true);
}

// A caption centred on the point, its "^"-separated lines one under the
// other, 1.05 text heights apart.
void Save_Caption(S2D_Object& plot, std::int64_t layer, const std::string& caption, const xy_type& at,
                  const TOutlineMapOptions& o, double size) {
  std::string text = caption;
  // Only blanks before the first line are removed, not those after a "^". A caption of nothing but
  // blanks becomes empty, and one empty text is saved for it.
  text.erase(0, text.find_first_not_of(' '));
  std::size_t start = 0;
  // The loop ends at the piece with no "^" behind it, so a caption without any gives one line and
  // a trailing "^" adds an empty last one.
  for (std::int32_t line = 0;; ++line) {
    const std::size_t end = text.find('^', start);
    // The first line sits on the point and the others go down from it: for "A^B" at height 1000
    // with a size of 100, A is put at 1000 and B at 895.
    plot.save_txt(layer, at.x, at.y - line * 1.05 * size, 90, size, 1, 1, o.Font_Color, o.Opaque, o.Opaque_Color,
                  text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// The points of a datasheet file in the project's output units; false
// when fewer than `minimum` come back.
bool Load_File_Points(const std::string& file, TParticles& points, TOV_Units xy_units, TOV_Units z_units,
                      bool zero_elevations, std::int32_t minimum) {
  return Load_Datasheet_File_Particles(file, points, zero_elevations, z_units, xy_units, 0, false, false, minimum, 0);
}

void Save_Outline_Polyline(S2D_Object& plot, std::int64_t layer, const LType& line, const std::string& caption,
                           const TOutlineMapOptions& o, double font_size, TPLAppendage appendage,
                           const TSizeColor& symbol) {
  plot.save_polyline(layer, line, caption, o.Font_Color, font_size, o.Opaque, o.Opaque_Color, o.Label_Spacing, 0,
                     o.Smoothing, appendage, o.Symbol_Size, o.Symbol_Spacing, symbol.size, symbol.color, true);
}

// Percent sizes of the options into lengths.
void Scale_Sizes(TOutlineMapOptions& o) {
  // For a project size of 20000 one percent is 200, so a font size of 1.5 becomes 300. The options
  // are changed in place, so this may run only once for each object.
  const double percent = o.Project_Size / 100;
  o.Font_Size *= percent;
  o.Label_Spacing *= percent;
  o.Symbol_Size *= percent;
  o.Symbol_Spacing *= percent;
}

}  // namespace

// The range test keeps the cast to numbers from 1 to 8; zero, negative and larger numbers mean
// that the line carries nothing.
TPLAppendage Polyline_Appendage(std::int32_t symbol_type) {
  return symbol_type >= 1 && symbol_type <= 8 ? static_cast<TPLAppendage>(symbol_type) : plNone;
}

// --- One polygon ------------------------------------------------------------------------------

TGU_Polygon::TGU_Polygon(TOvCommandType op_type_, TSuperGrid& datasheet, const TOutlineMapOptions& options)
    : TDataGator(op_type_, false, datasheet), m_options(options) {}

TGU_Polygon::~TGU_Polygon() = default;

// The layer and the empty point set must be ready before the row loop, as Process_Row adds to the
// set and Finalize draws on the layer.
bool TGU_Polygon::Process() {
  if (!DefCol(XY, m_options.X_Column, m_options.Output_XY_Units, true, true, m_options.Y_Column)) return false;
  Scale_Sizes(m_options);
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  Layer = S2D->Layer_Number("Polygon");
  Particles.Initialize(XYZ_Particles);
  const bool done = TDataGator::Process();
  if (done) Finalize();
  return done;
}

// Nothing is drawn here, since the polygon is complete only after the last row.
void TGU_Polygon::Process_Row() { Particles.Add_XYZ(GatorRow, XY.X, XY.Y, 0); }

void TGU_Polygon::Finalize() {
  const TOutlineMapOptions& o = m_options;
  // Fewer than three points are reported by the point set; the map then
  // keeps its border only.
  if (Particles.Finalize(3, false)) {
    // Staging fills the vertex list that Save_Polygon draws from, and its mean is where the
    // caption goes.
    const xy_type mean = Stage_Points(*S2D, Particles);
    Save_Polygon(*S2D, Layer, o.Fill, o.Pattern, o.Colors_Only, o.Perimeter_LType);
    if (o.Plot_Captions) Save_Caption(*S2D, Layer, o.Caption, mean, o, o.Font_Size);
  }
  if (o.Border) S2D->save_perimeter_annotation("Polygon", *o.Border);
  TDataGator::Finalize();
}

// --- A polygon per row ------------------------------------------------------------------------

TGU_Polygons::TGU_Polygons(TOvCommandType op_type_, TSuperGrid& datasheet, const TOutlineMapOptions& options)
    : TDataGator(op_type_, false, datasheet), m_options(options) {}

TGU_Polygons::~TGU_Polygons() = default;

bool TGU_Polygons::Process() {
  const TOutlineMapOptions& o = m_options;
  // Columns are bound only when the options use them; Process_Row tests the same options before it
  // reads the members.
  if (o.Plot_Captions) DefCol(Caption, o.Name_Column, false);
  DefCol(File_Name, o.File_Column, true);
  if (o.Fill_Scheme == 2) DefCol(Pattern_String, o.Pattern_Column, true);
  Scale_Sizes(m_options);
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  Layer = S2D->Layer_Number("Polygons");
  const bool done = TDataGator::Process();
  if (done) Finalize();
  return done;
}

void TGU_Polygons::Process_Row() {
  const TOutlineMapOptions& o = m_options;
  TParticles points;
  // A row whose file yields fewer than two points is skipped, and the loop goes on with the next
  // row.
  if (!Load_File_Points(File_Name.Value, points, o.Output_XY_Units, o.Output_Z_Units, false, 2)) return;
  const xy_type mean = Stage_Points(*S2D, points);
  // Scheme 2 reads the pattern from the row's cell; the others take the one from the options.
  const pattern_rec pattern = o.Fill_Scheme == 2 ? Parse_Fill_Pattern(Trim_Text(Pattern_String.Value)) : o.Pattern;
  // Scheme 0 means no fill. The pattern is still passed then, but Save_Polygon ignores its colours
  // and lines when fill is false.
  Save_Polygon(*S2D, Layer, o.Fill_Scheme != 0, pattern, o.Colors_Only, o.Perimeter_LType);
  // A row without a caption still gets its polygon.
  if (o.Plot_Captions && Caption.Found) Save_Caption(*S2D, Layer, Caption.Value, mean, o, o.Font_Size);
}

void TGU_Polygons::Finalize() {
  if (m_options.Border) S2D->save_perimeter_annotation("Polygons", *m_options.Border);
  TDataGator::Finalize();
}

// --- One polyline -----------------------------------------------------------------------------

TGU_Polyline::TGU_Polyline(TOvCommandType op_type_, TSuperGrid& datasheet, const TOutlineMapOptions& options)
    : TDataGator(op_type_, false, datasheet), m_options(options) {}

TGU_Polyline::~TGU_Polyline() = default;

bool TGU_Polyline::Process() {
  if (!DefCol(XY, m_options.X_Column, m_options.Output_XY_Units, true, true, m_options.Y_Column)) return false;
  Scale_Sizes(m_options);
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  Layer = S2D->Layer_Number("Polyline");
  Particles.Initialize(XYZ_Particles);
  const bool done = TDataGator::Process();
  if (done) Finalize();
  return done;
}

void TGU_Polyline::Process_Row() { Particles.Add_XYZ(GatorRow, XY.X, XY.Y, 0); }

void TGU_Polyline::Finalize() {
  const TOutlineMapOptions& o = m_options;
  // The point set is asked for no minimum; the test for more than one point decides instead. A
  // sheet with one point or none leaves a map with at most its border.
  if (Particles.Finalize(0, false) && Particles.Population > 1) {
    Stage_Points(*S2D, Particles);
    // Captions that are switched off become an empty text, and symbols that are switched off
    // become plNone, whatever symbol type the options hold.
    Save_Outline_Polyline(*S2D, Layer, o.Line_Type, o.Plot_Captions ? o.Caption : std::string(), o, o.Font_Size,
                          o.Plot_Symbols ? Polyline_Appendage(o.Symbol_Type) : plNone, o.Symbol);
  }
  if (o.Border) S2D->save_perimeter_annotation("Polyline", *o.Border);
  TDataGator::Finalize();
}

// --- A polyline per row -----------------------------------------------------------------------

TGU_Polylines::TGU_Polylines(TOvCommandType op_type_, TSuperGrid& datasheet, const TOutlineMapOptions& options)
    : TDataGator(op_type_, false, datasheet), m_options(options) {}

TGU_Polylines::~TGU_Polylines() = default;

bool TGU_Polylines::Process() {
  const TOutlineMapOptions& o = m_options;
  if (o.Plot_Captions) DefCol(Line_Title, o.Name_Column, false);
  DefCol(File_Name, o.File_Column, true);
  if (o.Line_Type_Scheme == 2) DefCol(Line_Type_String, o.Line_Type_Column, true);
  // The column is needed only when the line carries plSymbol. Process_Row makes the same choice
  // through its appendage, so the two conditions must be changed together.
  if (o.Plot_Symbols && Polyline_Appendage(o.Symbol_Type) == plSymbol) DefCol(Symbol_String, o.Symbol_Column, true);
  Scale_Sizes(m_options);
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  Layer = S2D->Layer_Number("Polylines");
  const bool done = TDataGator::Process();
  if (done) Finalize();
  return done;
}

void TGU_Polylines::Process_Row() {
  const TOutlineMapOptions& o = m_options;
  TParticles points;
  if (!Load_File_Points(File_Name.Value, points, o.Output_XY_Units, o.Output_Z_Units, false, 2)) return;
  Stage_Points(*S2D, points);
  const LType line = o.Line_Type_Scheme == 2 ? Parse_Line_Type(Trim_Text(Line_Type_String.Value)) : o.Line_Type;
  const TPLAppendage appendage = o.Plot_Symbols ? Polyline_Appendage(o.Symbol_Type) : plNone;
  // For other appendages the cell is not read, as its column was not bound; symbol 14 in black
  // fills the argument.
  const TSizeColor symbol =
      appendage == plSymbol ? Parse_Size_Color(Trim_Text(Symbol_String.Value)) : TSizeColor{14, clBlack};
  Save_Outline_Polyline(*S2D, Layer, line, o.Plot_Captions && Line_Title.Found ? Line_Title.Value : std::string(), o,
                        o.Font_Size, appendage, symbol);
}

void TGU_Polylines::Finalize() {
  if (m_options.Border) S2D->save_perimeter_annotation("Polylines", *m_options.Border);
  TDataGator::Finalize();
}

// --- Shot points ------------------------------------------------------------------------------

TGU_SeisMap::TGU_SeisMap(TSuperGrid& datasheet, const TSeisMapOptions& options)
    : TDataGator(seismap_command, false, datasheet), m_options(options) {}

TGU_SeisMap::~TGU_SeisMap() = default;

bool TGU_SeisMap::Process() {
  Zardoz_Show_Line("Loading data ...");
  TSeisMapOptions& o = m_options;
  DefCol(Line_Title, o.Title_Column, true);
  DefCol(File_Name, o.File_Column, true);
  // These options are of another type than the outline maps', so Scale_Sizes cannot take them and
  // the percentages are converted here, likewise once for each object.
  const double percent = o.Project_Size / 100;
  o.Symbol_Size *= percent;
  o.Label_Size *= percent;
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  const bool done = TDataGator::Process();
  if (done) Finalize();
  return done;
}

// Draws one file as a line: the polyline first, then a symbol and, if asked, a label at each
// point. A file without points is skipped.
void TGU_SeisMap::Process_Row() {
  const TSeisMapOptions& o = m_options;
  TParticles points;
  // A line of one shot point still shows where it starts.
  if (!Load_File_Points(File_Name.Value, points, o.Output_XY_Units, o.Output_Z_Units, true, 1)) return;
  // A single point has no line to draw but still gets its symbol and label below.
  if (points.Population > 1) {
    Stage_Points(*S2D, points);
    S2D->save_polyline(0, o.Polyline_LType, "", clBlack, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 14, clBlack, true);
  }
  for (std::int32_t n = 0; n < points.Population; ++n) {
    const TParticle p = points.Get_Particle(n);
    // The first point of the file is the line's start and has its own symbol; the rest share the
    // other.
    const TSizeColor& symbol = n == 0 ? o.Start_Symbol : o.Point_Symbol;
    S2D->Save_Symbol(0, LType{psSolid, 1, symbol.color}, p.X3, p.Y3, symbol.size, o.Symbol_Size, o.Symbol_Size, 0,
                     true);
    // The start is labelled with the line's title and the others with their position counted from
    // 1, so the second point reads "2" and no point reads "1". Labels are shifted by one symbol
    // size to the right and up, clear of the symbol's centre.
    const bool labelled = n == 0 ? o.Label_Start : o.Label_Points;
    if (labelled)
      S2D->save_txt(0, p.X3 + o.Symbol_Size, p.Y3 + o.Symbol_Size, 90, o.Label_Size, 2, 1, clBlack, false, clWhite,
                    n == 0 ? Line_Title.Value : std::to_string(n + 1));
  }
}

void TGU_SeisMap::Finalize() {
  if (m_options.Border) S2D->save_perimeter_annotation("SeisMap", *m_options.Border);
  TDataGator::Finalize();
}
