/*
 * Turns datasheet rows that hold two points into map lines, arrows or undirected lineations. In
 * each class Process binds the columns, runs the base class's row loop, which hands the current
 * row to Process_Row through the bound members, and calls Finalize when that loop succeeded. The
 * line map only gathers rows into List and draws them in Finalize, because a label can be placed
 * clear of the others only when every end and symbol is known. The other two draw straight from
 * Process_Row, so their S2D must exist before the loop starts.
 */
#include "tools/maps/line_maps.h"

#include <cmath>

#include "core/angles.h"
#include "core/plane_geometry.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "maps/mask_object.h"
#include "plot2d/ov_surface.h"
#include "plot2d/s2d_object.h"

namespace {

// Lines this short have no direction to put an arrowhead on.
constexpr double Shortest_Line = 1E-7;

// A line type written in a cell; an empty cell is a thin solid black line.
LType Cell_Line_Type(const std::string& text) {
  // Trimming comes before the test, so a cell of blanks counts as empty too.
  const std::string trimmed = Trim_Text(text);
  return trimmed.empty() ? LType{psSolid, 1, clBlack} : Parse_Line_Type(trimmed);
}

// The half side is measured from the centre: (10, 20) with 0.5 gives a box from 9.5 to 10.5 by
// 19.5 to 20.5.
Rectangle_Type Square(const xy_type& p, double half_side) {
  return Rectangle_Type{p.x - half_side, p.y - half_side, p.x + half_side, p.y + half_side};
}

}  // namespace

bool Passes_Length_Filter(const TLineFilterOptions& f, double length) {
  if (f.Min_Length_Filter && length < f.Min_Length) return false;
  if (f.Max_Length_Filter && length > f.Max_Length) return false;
  return true;
}

// Callers with folded azimuths must pass true for opposite. A lineation stored as 30 would
// otherwise miss a sector of 200 to 220, although its reverse, 210, lies in it.
bool Passes_Direction_Filter(const TLineFilterOptions& f, bool opposite, double azimuth) {
  return Direction_In_Sectors(opposite, f.Azimuth_Filter_1, f.Azimuth_Filter_2, azimuth, f.Azimuth_Filter_1_Min,
                              f.Azimuth_Filter_1_Max, f.Azimuth_Filter_2_Min, f.Azimuth_Filter_2_Max);
}

// The remainder keeps the sign of the azimuth, so it lies between -180 and 180, and adding 180 to
// zero or less brings it into range: 270 gives 90, -30 gives 150 and 360 gives 180.
double Folded_Lineation_Azimuth(double azimuth) {
  double folded = std::fmod(azimuth, 180.0);
  if (folded <= 0) folded += 180;
  return folded;
}

// --- Line map ---------------------------------------------------------------------------------

TGU_LineMap::TGU_LineMap(TSuperGrid& datasheet, const TLineMapOptions& options)
    : TDataGator(linemap_command, false, datasheet), m_options(options) {}

// Defined here because the header only declares S2D_Object, and the unique_ptr member needs the
// full type to delete it.
TGU_LineMap::~TGU_LineMap() = default;

// The percentages are turned into lengths inside m_options itself, so an object serves for one
// run; a second one would scale the sizes again.
bool TGU_LineMap::Process() {
  Zardoz_Show_Line("Loading menu settings ...");
  TLineMapOptions& o = m_options;
  if (!DefCol(XY1, o.X1_Column, o.Output_XY_Units, true, true, o.Y1_Column)) return false;
  if (!DefCol(XY2, o.X2_Column, o.Output_XY_Units, true, true, o.Y2_Column)) return false;
  // One percent of the project size: for a size of 20000 the scaler is 200, and a symbol size of
  // 0.5 becomes 100 map units.
  Scaler = o.Project_Size * 0.01;
  for (TLineEndOptions& end : o.Ends) {
    end.Symbol_Size *= Scaler;
    end.Label_Size *= Scaler;
  }
  o.Arrowhead_Size *= Scaler;
  o.Label_X_Offset *= Scaler;
  o.Label_Y_Offset *= Scaler;
  // With no labels there is nothing to place, so Finalize is spared building the mask.
  if (!o.Ends[0].Label_Include && !o.Ends[1].Label_Include) o.Auto_Offset = false;
  List.clear();
  Zardoz_Show_Line("Loading data ...");
  const bool done = TDataGator::Process();
  if (done) Finalize();
  return done;
}

// Rows that fail the filters are stored as well, since their first point is still drawn; Accepted
// carries the verdict to Finalize.
void TGU_LineMap::Process_Row() {
  const TLineMapOptions& o = m_options;
  TLine line;
  line.P[0] = xy_type{XY1.X, XY1.Y};
  line.P[1] = xy_type{XY2.X, XY2.Y};
  for (std::size_t k = 0; k < 2; ++k) {
    const TLineEndOptions& end = o.Ends[k];
    if (end.Symbol_Include) {
      if (end.Symbol_Fixed) {
        line.Symbol[k] = end.Symbol;
      } else {
        // An empty cell is symbol 14 in black.
        line.Symbol[k] = Parse_Size_Color(Trim_Text(GatorGrid.Cell(end.Symbol_Column, GatorRow)));
      }
    }
    if (end.Label_Include) line.Label[k] = end.Label_Fixed ? end.Label : GatorGrid.Cells(end.Label_Column, GatorRow);
  }
  line.Line_Style = o.Line_Style_Fixed ? o.Line_Style : Cell_Line_Type(GatorGrid.Cells(o.Line_Style_Column, GatorRow));
  line.Line_Length = std::hypot(line.P[1].x - line.P[0].x, line.P[1].y - line.P[0].y);
  const double azimuth = Azimuth_From_Delta(line.P[1].x - line.P[0].x, line.P[1].y - line.P[0].y);
  // The direction counts as it runs from point 1 to point 2. With a sector of 0 to 90 a line
  // towards 45 passes, while the same line entered the other way round, at 225, does not.
  line.Accepted = Passes_Length_Filter(o.Filter, line.Line_Length) && Passes_Direction_Filter(o.Filter, false, azimuth);
  List.push_back(std::move(line));
}

void TGU_LineMap::Finalize() {
  const TLineMapOptions& o = m_options;
  // An end with neither symbol nor label shows nothing, so it reserves no room in the mask.
  const auto end_marked = [&](std::size_t k) { return o.Ends[k].Symbol_Include || o.Ends[k].Label_Include; };
  std::unique_ptr<Mask_Object_Type> mask;
  if (o.Auto_Offset) {
    mask = std::make_unique<Mask_Object_Type>();
    // When both ends are labelled, the first end's label size sets the increment for both.
    mask->radius_increment = o.Ends[0].Label_Include ? o.Ends[0].Label_Size : o.Ends[1].Label_Size;
    // The ends themselves stay clear of labels.
    for (const TLine& line : List) {
      // With a scaler of 200 the half side is 1, so each end blocks a square of 2 by 2 map units.
      if (end_marked(0)) mask->Add_Mask(Square(line.P[0], Scaler * 0.005));
      if (end_marked(1) && line.Accepted) mask->Add_Mask(Square(line.P[1], Scaler * 0.005));
    }
  }
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  const std::int64_t lines_layer = S2D->Layer_Number("Lines");
  const std::int64_t symbol_layers[2] = {S2D->Layer_Number("Pt#1 Symbols"), S2D->Layer_Number("Pt#2 Symbols")};
  const std::int64_t label_layers[2] = {S2D->Layer_Number("Pt#1 Labels"), S2D->Layer_Number("Pt#2 Labels")};

  Zardoz_Show_Line("Plotting lines ...");
  for (const TLine& line : List) {
    if (!line.Accepted) continue;
    // Without arrowheads even a line of no length is saved; with them it is left out.
    if (!o.Arrowhead_Include)
      S2D->Save_Line(lines_layer, line.Line_Style, line.P[0].x, line.P[0].y, line.P[1].x, line.P[1].y, true);
    else if (line.Line_Length > Shortest_Line)
      S2D->Save_Arrow(lines_layer, line.Line_Style, line.P[0].x, line.P[0].y, line.P[1].x, line.P[1].y,
                      o.Arrowhead_Size, o.Arrowhead_Fill);
  }
  // Point 1 is drawn for every line, point 2 only for the lines the filters
  // let through.
  for (std::size_t k = 0; k < 2; ++k) {
    const TLineEndOptions& end = o.Ends[k];
    if (!end.Symbol_Include) continue;
    Zardoz_Show_Line(k == 0 ? "Plotting Point #1 symbols ..." : "Plotting Point #2 symbols ...");
    for (const TLine& line : List) {
      if (k == 1 && !line.Accepted) continue;
      const xy_type& p = line.P[k];
      S2D->Save_Symbol(symbol_layers[k], LType{psSolid, 1, line.Symbol[k].color}, p.x, p.y, line.Symbol[k].size,
                       end.Symbol_Size, end.Symbol_Size, 0, true);
      // The symbols of both ends must be in the mask before the first label is placed, which is
      // why labels have a loop of their own.
      if (mask) mask->Add_Mask(Square(p, end.Symbol_Size / 2));
    }
  }
  for (std::size_t k = 0; k < 2; ++k) {
    const TLineEndOptions& end = o.Ends[k];
    if (!end.Label_Include) continue;
    Zardoz_Show_Line(k == 0 ? "Plotting Point #1 labels ..." : "Plotting Point #2 labels ...");
    for (const TLine& line : List) {
      if (k == 1 && !line.Accepted) continue;
      const std::string& text = line.Label[k];
      if (text.empty()) continue;
      const xy_type& p = line.P[k];
      xy_type anchor = p;
      // The fixed offsets apply only without automatic placement; otherwise the search starts at
      // the point itself.
      if (!o.Auto_Offset) anchor = xy_type{p.x + o.Label_X_Offset, p.y + o.Label_Y_Offset};
      Rectangle_Type box{anchor.x, anchor.y, anchor.x, anchor.y};
      // The text is measured only when the mask or a leader needs its extent. Otherwise, or
      // without a surface to measure on, the box stays a single point at the anchor.
      if (o.Auto_Offset || o.Include_Leaders) {
        double width = 0, height = 0;
        if (S2D->OVSurface) S2D->OVSurface->get_text_size(text, "Arial", end.Label_Size, width, height, 1);
        box = Rectangle_Type{anchor.x, anchor.y, anchor.x + width, anchor.y + height};
      }
      // Find_Position records the place it finds.
      if (mask && !mask->Find_Position(p.x, p.y, box)) continue;
      // The text goes to the lower left corner of the box, which the search may have moved away
      // from the anchor. A label that found no place was skipped above, together with its leader.
      S2D->save_txt(label_layers[k], box.X_Min, box.Y_Min, 90, end.Label_Size, 0, 2, clBlack, false, clWhite, text);
      if (o.Include_Leaders) {
        xy_type from{}, to{};
        // The point is passed as a rectangle of no extent, so the leader runs from the point
        // itself to the border of the text box.
        Connect_Rectangle_Borders(Rectangle_Type{p.x, p.y, p.x, p.y}, box, from, to);
        S2D->Save_Line(label_layers[k], LType{psSolid, 1, o.Leader_Color}, from.x, from.y, to.x, to.y, true);
      }
    }
  }
  mask.reset();
  List.clear();
  if (o.Border) S2D->save_perimeter_annotation("Line Map", *o.Border);
  TDataGator::Finalize();
}

// --- Arrow map --------------------------------------------------------------------------------

TGU_ArrowMap::TGU_ArrowMap(TSuperGrid& datasheet, const TArrowMapOptions& options)
    : TDataGator(arrow_map_command, false, datasheet), m_options(options) {}

TGU_ArrowMap::~TGU_ArrowMap() = default;

bool TGU_ArrowMap::Process() {
  const TArrowMapOptions& o = m_options;
  if (!DefCol(XY1, o.X1_Column, o.Output_XY_Units, true, true, o.Y1_Column)) return false;
  if (!DefCol(XY2, o.X2_Column, o.Output_XY_Units, true, true, o.Y2_Column)) return false;
  if (!o.Uniform_Style) DefCol(Style, o.Style_Column, true);
  const Rectangle_Type project = Diagram_Project_XY();
  // Percent of the diagonal: extents of 3000 by 4000 have a diagonal of 5000, so a head size of 2
  // gives heads of 100 map units.
  Head_Size = o.Head_Size * std::hypot(project.X_Max - project.X_Min, project.Y_Max - project.Y_Min) / 100;
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  const bool done = TDataGator::Process();
  if (done) Finalize();
  return done;
}

void TGU_ArrowMap::Process_Row() {
  const TArrowMapOptions& o = m_options;
  const double length = std::hypot(XY2.X - XY1.X, XY2.Y - XY1.Y);
  if (length <= Shortest_Line) return;
  // An arrow exactly as long as the minimum is kept.
  if (o.Omit_Short_Arrows && length < o.Minimum_Length) return;
  // Style is bound in Process only when the style is not uniform, so its value may be read only in
  // that case.
  const LType style = o.Uniform_Style ? o.Line_Style : Cell_Line_Type(Style.Value);
  S2D->Save_Arrow(0, style, XY1.X, XY1.Y, XY2.X, XY2.Y, Head_Size, o.Fill_Heads);
}

void TGU_ArrowMap::Finalize() {
  if (m_options.Border) S2D->save_perimeter_annotation("ArrowMap", *m_options.Border);
  TDataGator::Finalize();
}

// --- Lineation map ----------------------------------------------------------------------------

TGU_LineationMap::TGU_LineationMap(TSuperGrid& datasheet, const TLineationMapOptions& options)
    : TDataGator(linmap_command, false, datasheet), m_options(options) {}

TGU_LineationMap::~TGU_LineationMap() = default;

bool TGU_LineationMap::Process() {
  Zardoz_Show_Line("Creating lineation map ...");
  const TLineationMapOptions& o = m_options;
  if (!DefCol(XY1, o.X1_Column, o.Output_XY_Units, true, true, o.Y1_Column)) return false;
  if (!DefCol(XY2, o.X2_Column, o.Output_XY_Units, true, true, o.Y2_Column)) return false;
  if (!o.Fixed_Style) DefCol(Style, o.Style_Column, true);
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  const bool done = TDataGator::Process();
  if (done) Finalize();
  return done;
}

void TGU_LineationMap::Process_Row() {
  const TLineationMapOptions& o = m_options;
  const double length = std::hypot(XY2.X - XY1.X, XY2.Y - XY1.Y);
  // Length is tested first, so a direction is computed only for rows whose points really differ.
  if (length <= Shortest_Line || !Passes_Length_Filter(o.Filter, length)) return;
  // Folding makes the order of the two points irrelevant: a step of (1, 1) has azimuth 45, and
  // (-1, -1) has 225, which folds to 45.
  const double direction = Folded_Lineation_Azimuth(Azimuth_From_Delta(XY2.X - XY1.X, XY2.Y - XY1.Y));
  if (!Passes_Direction_Filter(o.Filter, true, direction)) return;
  const LType style = o.Fixed_Style ? o.Line_Style : Cell_Line_Type(Style.Value);
  S2D->Save_Line(0, style, XY1.X, XY1.Y, XY2.X, XY2.Y, true);
}
