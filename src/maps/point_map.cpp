/*
 * Draws the points of a datasheet on one plot layer as images, circles, symbols and text labels,
 * and writes a table of the files that points link to. create_symbol_map drives the run: it scans
 * the sheet for data ranges, turns percentage sizes into map units and calls the plotting methods,
 * which share one context. With automatic placement on, the context holds a mask: circles and
 * symbols claim squares in it as they are drawn, and compass and stacked labels then ask it for a
 * free place, so symbols have to come before labels. The methods also work through members such as
 * symbol_size, font_size and lab_offset, which are overwritten or scaled in place during the run.
 */
#include "maps/point_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "core/angles.h"
#include "core/color_text.h"
#include "core/composite_options.h"
#include "core/format_text.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/misc_table_kinds.h"
#include "database/outfo.h"
#include "datasheet/super_grid.h"
#include "maps/mask_object.h"
#include "modeling/points/particles.h"
#include "platform/errors/ov_error.h"
#include "plot2d/g_object.h"
#include "plot2d/ov_surface.h"

namespace {


// Azimuths are degrees clockwise from north, hence sine for x and cosine for y: distance 2 at
// azimuth 90 moves the point by (2, 0).
xy_type along(const xy_type& p, double distance, double azimuth) {
  const double a = azimuth * Radians_Per_Degree;
  return {p.x + distance * std::sin(a), p.y + distance * std::cos(a)};
}

// The distance is not limited to the gap between the points, so a larger one lands beyond `to`.
// Coinciding points give no direction, and `from` is returned rather than dividing by zero.
xy_type towards(const xy_type& from, const xy_type& to, double distance) {
  const double d = std::hypot(to.x - from.x, to.y - from.y);
  if (d == 0) return from;
  return {from.x + (to.x - from.x) * distance / d, from.y + (to.y - from.y) * distance / d};
}

xy_type midpoint(const xy_type& a, const xy_type& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

double distance(const xy_type& a, const xy_type& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Both minima come first, then both maxima.
Rectangle_Type rect(double x_min, double y_min, double x_max, double y_max) {
  Rectangle_Type r{};
  r.X_Min = x_min;
  r.Y_Min = y_min;
  r.X_Max = x_max;
  r.Y_Max = y_max;
  return r;
}

LType pen(TColor color, std::int32_t width) { return LType{psSolid, width, color}; }

// The outline of a label box, with or without a pointed wedge to the data
// point, and the midpoint of the box edge nearest the point (where leaders
// end). Without a pointer the corner order depends on the layout.
struct outline {
  // A closed ring: the first point is repeated as the last.
  std::vector<xy_type> points;
  xy_type nearest_mid{};
};

// Matters only without a pointer: compass runs clockwise from the bottom-left corner, stacked runs
// counter-clockwise from it.
enum class box_order { compass, stacked };

// Picks the box edge whose midpoint is nearest p; with a pointer, the ring leaves p, goes round
// the box and returns, leaving a gap of 2b in that edge. Box x 0..10, y 0..4 with p (-5, 2) and b
// 1 takes the left edge: (-5,2), (0,3), (0,4), (10,4), (10,0), (0,0), (0,1), (-5,2).
outline label_outline(const Rectangle_Type& box, const xy_type& p, bool pointer, double b, box_order order) {
  const xy_type bl{box.X_Min, box.Y_Min}, tl{box.X_Min, box.Y_Max}, tr{box.X_Max, box.Y_Max},
      br{box.X_Max, box.Y_Min};
  // Edges in the order left, bottom, right, top; each with its two ends
  // (first base side first) and the corners of the ring that follow.
  struct edge {
    xy_type first_end, second_end;
    std::array<xy_type, 4> corners;
  };
  // Each corner list starts at the edge's first end and reaches its second end the long way round,
  // never along the edge itself. Another order would draw a line across the wedge's opening or
  // through the box.
  const std::array<edge, 4> edges{edge{tl, bl, {tl, tr, br, bl}}, edge{bl, br, {bl, tl, tr, br}},
                                  edge{br, tr, {br, bl, tl, tr}}, edge{tl, tr, {tl, bl, br, tr}}};
  std::size_t nearest = 0;
  double best = distance(midpoint(edges[0].first_end, edges[0].second_end), p);
  for (std::size_t k = 1; k < edges.size(); ++k) {
    const double d = distance(midpoint(edges[k].first_end, edges[k].second_end), p);
    // The strict comparison lets the earlier edge win a tie, in the order left, bottom, right,
    // top.
    if (d < best) {
      best = d;
      nearest = k;
    }
  }
  outline result;
  const edge& e = edges[nearest];
  result.nearest_mid = midpoint(e.first_end, e.second_end);
  if (pointer) {
    result.points.push_back(p);
    result.points.push_back(towards(result.nearest_mid, e.first_end, b));
    for (const xy_type& corner : e.corners) result.points.push_back(corner);
    result.points.push_back(towards(result.nearest_mid, e.second_end, b));
    result.points.push_back(p);
  } else if (order == box_order::compass) {
    result.points = {bl, tl, tr, br, bl};
  } else {
    result.points = {bl, br, tr, tl, bl};
  }
  return result;
}

// Text that is no number comes back as Failed_Conversion_Value, which callers test for.
double cell_value(const std::string& text) { return Text_To_Real_Def(text, Failed_Conversion_Value); }

// The text-file writer's default real: 23 characters, a blank for the sign
// of positive values, 14 decimals and a four-digit exponent.
std::string file_real(double value) { return (value >= 0 ? " " : "") + Real_To_Str_Text(value); }

}  // namespace

// Reads "number/colour". Empty text gives symbol 14 in black, and a number that is unreadable or
// below 1 becomes 1. Without a slash the colour is black, while after a slash it starts from
// white.
symbol_rec Parse_Symbol_Color(const std::string& text) {
  if (text.empty()) return {14, clBlack};
  // Without a slash this is npos, and substr(0, npos) then takes the whole text as the number.
  const std::size_t slash = text.find('/');
  symbol_rec symbol{Text_To_Integer_Def(Trim_Text(text.substr(0, slash)), 0), clBlack};
  if (symbol.Number < 1) symbol.Number = 1;
  if (slash != std::string::npos) {
    const std::string colour = Trim_Text(text.substr(slash + 1));
    int value = clWhite;
    String_To_Color(colour, value, clWhite);
    symbol.Color = static_cast<TColor>(value);
  }
  return symbol;
}

// A size-scaled symbol kind (uniform, column, circle): how its size comes
// from the datasheet.
struct TPointMap::scaled_kind {
  bool fixed;
  // A percentage of the reference length P.
  double fixed_size;
  std::int32_t z_column;
  bool linear;
  double scaler;
  // These two refer to the map's own option members, so converting them to map units changes the
  // options too.
  double& range_min;
  double& range_max;
  // Starts inverted so that the first usable value sets both ends.
  double data_min = 1E308, data_max = -1E308;

  // The size in map units for the point's row; false when the size cell is
  // not a number or holds a null, which the data range leaves out too.
  bool size(const TSuperGrid& grid, std::int32_t row, double P, double& result) const {
    // A fixed size of 2 with P = 5000 gives 100 map units, and the sheet is not read at all.
    if (fixed) {
      result = P * fixed_size * 0.01;
      return true;
    }
    const double value = cell_value(grid.Cells(z_column, row));
    if (value == Failed_Conversion_Value || std::fabs(value) > Null_Threshold) return false;
    // The scaler leads straight to map units; P plays no part here.
    if (linear) {
      result = value * scaler;
    } else {
      // Needs the data range scanned and the limits already converted by create_symbol_map. With
      // limits 10..50 and data 0..200, a value of 50 gives 40 * 50 / 200 + 10 = 20.
      const double data_range = data_max - data_min;
      // Every value equal: all points get the smallest size.
      result = data_range > 0 ? (range_max - range_min) * (value - data_min) / data_range + range_min : range_min;
    }
    return true;
  }
};

// State of one create_symbol_map call. It refers to the caller's points, sheet and plot, so it
// must not outlive that call.
struct TPointMap::context {
  const TParticles& points;
  const TSuperGrid& grid;
  g_object& plt;
  std::int64_t layer;
  double dx = 0, dy = 0;
  // Reference length in map units that percentage sizes are taken of.
  double P = 0;
  // Null when automatic placement is off; place_label and occupy both branch on that.
  std::unique_ptr<Mask_Object_Type> mask;
  std::int32_t labels_without_room = 0;

  // A point finds its sheet row by its ID, not by its index, so the order of the points need not
  // follow the rows.
  std::int32_t row(std::int32_t i) const { return grid.Grid_Row_Of(points.ID.Dat[static_cast<std::size_t>(i)]); }
  std::string cell(std::int32_t column, std::int32_t i) const { return grid.Cells(column, row(i)); }
  xy_type at(std::int32_t i) const {
    return {points.X3.Dat[static_cast<std::size_t>(i)], points.Y3.Dat[static_cast<std::size_t>(i)]};
  }
};

TPointMap::TPointMap(const TPoint_Map_Options& options) : TPoint_Map_Options(options) {}

TPointMap::~TPointMap() = default;

// The X and Y limits only set the lengths that sizes derive from; points outside a manual range
// are still drawn. The result is true even after a cancelled run or a reported error.
bool TPointMap::create_symbol_map(const TParticles& Particles, const TSuperGrid& DataGrid, g_object& plt,
                                  std::int64_t layer_number, bool manual_xy_range, double X_Min, double X_Max,
                                  double Y_Min, double Y_Max, bool include_symbols, bool include_labels) {
  context c{Particles, DataGrid, plt, layer_number, 0, 0, 0, nullptr};
  Zardoz_Show_Line("Scanning control points ...");
  if (!manual_xy_range) {
    X_Min = Particles.X3.Min;
    X_Max = Particles.X3.Max;
    Y_Min = Particles.Y3.Min;
    Y_Max = Particles.Y3.Max;
  }
  scaled_kind uniform{uniform_symbol_fixed,   uniform_symbol_size,          uniform_symbol_z_column,
                      uniform_symbol_linear,  uniform_symbol_linear_scaler, uniform_symbol_range_min,
                      uniform_symbol_range_max};
  scaled_kind circles{circles_fixed,  circles_fixed_size, circles_z_column, circles_linear,
                      circles_linear_scaler, circles_range_min, circles_range_max};
  scaled_kind column{column_symbol_fixed,  column_symbol_fixed_size,    column_symbol_z_column,
                     column_symbol_linear, column_symbol_linear_scaler, column_symbol_range_min,
                     column_symbol_range_max};
  // Goes through pointers so that the ranges found stay in the three kinds, which the plotting
  // methods receive later. Fixed sizes need no data and are passed over.
  for (auto [on, kind] : {std::pair{include_uniform_symbols, &uniform}, std::pair{include_circles, &circles},
                          std::pair{include_column_symbols, &column}}) {
    if (!on || kind->fixed) continue;
    for (std::int32_t i = 0; i < Particles.Population; ++i) {
      const double value = cell_value(c.cell(kind->z_column, i));
      // Must stay the same test as in scaled_kind::size: a null let in here would stretch the
      // range and squeeze the sizes of all real values.
      if (value == Failed_Conversion_Value || std::fabs(value) > Null_Threshold) continue;
      kind->data_min = std::min(kind->data_min, value);
      kind->data_max = std::max(kind->data_max, value);
    }
  }
  c.dx = std::fabs(X_Max - X_Min);
  c.dy = std::fabs(Y_Max - Y_Min);
  Zardoz_Show_Line("Total points = " + Integer_To_Grouped_Text(Particles.Population));
  Zardoz_Show_Line("Plotting points ...");
  // Without a preset the reference length is the diagonal of the range: 3000 by 4000 gives 5000.
  // It is also left in the option member.
  if (!use_preset_range_for_size) preset_range_for_size = std::sqrt(c.dx * c.dx + c.dy * c.dy);
  c.P = preset_range_for_size;
  // The limits of range-scaled sizes become map units once.
  for (scaled_kind* kind : {&uniform, &circles, &column}) {
    // Fixed sizes are multiplied by P in size() and linear ones never are, so only range limits
    // are converted: 1 and 3 percent of 5000 become 50 and 150.
    if (kind->fixed || kind->linear) continue;
    kind->range_min *= 0.01 * c.P;
    kind->range_max *= 0.01 * c.P;
  }
  // The mask has to exist before the first symbol is drawn, or that symbol's square would not be
  // claimed.
  if (auto_offset) {
    Zardoz_Show_Line("   Using automatic overplotting prevention algorithm ...");
    c.mask = std::make_unique<Mask_Object_Type>();
    c.mask->radius_increment = 0.001 * c.P;
    if (keep_labels_inside && label_frame.X_Max > label_frame.X_Min && label_frame.Y_Max > label_frame.Y_Min)
      c.mask->Keep_Inside(label_frame);
  }
  // Images claim no square in the mask, so labels may be placed over them. The hyperlink step
  // draws nothing but still depends on include_symbols.
  if (include_symbols) {
    if (include_images) plot_images(c);
    if (include_circles) plot_circles(c, circles);
    if (include_uniform_symbols) plot_uniform_symbols(c, uniform);
    if (include_column_symbols) plot_column_symbols(c, column);
    if (include_table_based_symbols) plot_table_symbols(c);
    if (include_hyperlinks) write_hyperlinks(c);
  }
  if (include_labels) plot_labels(c);
  // Only the free-place search in place_label raises this count, so it stays zero without a mask.
  if (c.labels_without_room > 0)
    Report_Run_Warning(Format_Text("%d labels found no free place inside the map border and were left out.",
                                   static_cast<int>(c.labels_without_room)));
  c.mask.reset();
  return true;
}

void TPointMap::plot_circles(context& c, const scaled_kind& circles) {
  Zardoz_Show_Line("Plotting circles ...");
  for (std::int32_t i = 0; i < c.points.Population; ++i) {
    double radius = 0;
    // The scaled size serves as the radius, so a size of 100 draws a circle 200 wide. A point
    // without a usable size is left out and claims no space.
    if (!circles.size(c.grid, c.row(i), c.P, radius)) continue;
    TColor fill = circle_monochrome_color;
    if (!circle_monochrome) {
      // An empty colour cell keeps the monochrome colour; text that is no integer gives colour 0.
      const std::string text = c.cell(circle_color_column, i);
      if (!text.empty()) fill = static_cast<TColor>(Text_To_Integer_Def(text, 0));
    }
    const xy_type p = c.at(i);
    c.plt.save_circle(c.layer, p.x, p.y, radius, circles_filled, fill, true, pen(fill, circle_perimeter_thickness),
                      true);
    // Circles claim a fixed small square whatever their radius.
    occupy(c, p, 0.01 * c.dx);
  }
}

void TPointMap::plot_uniform_symbols(context& c, const scaled_kind& uniform) {
  Zardoz_Show_Line("Plotting uniform symbols ...");
  for (std::int32_t i = 0; i < c.points.Population; ++i) {
    // The size goes into the shared symbol_size member, which then holds the size of the last
    // symbol drawn.
    if (!uniform.size(c.grid, c.row(i), c.P, symbol_size)) continue;
    const xy_type p = c.at(i);
    c.plt.Save_Symbol(c.layer, pen(uniform_symbol.Color, 1), p.x, p.y, uniform_symbol.Number, symbol_size,
                      symbol_size, 0, true);
    // Claims a square slightly smaller than the symbol: size 50 reserves 20 to each side, 40
    // across.
    occupy(c, p, 0.4 * symbol_size);
  }
}

void TPointMap::plot_column_symbols(context& c, const scaled_kind& column) {
  Zardoz_Show_Line("Plotting column-defined symbols ...");
  for (std::int32_t i = 0; i < c.points.Population; ++i) {
    const std::string text = c.cell(column_number, i);
    // An empty cell means no symbol here, so the default of Parse_Symbol_Color for empty text is
    // not reached from this loop.
    if (text.empty()) continue;
    if (!column.size(c.grid, c.row(i), c.P, symbol_size)) continue;
    const symbol_rec symbol = Parse_Symbol_Color(text);
    const xy_type p = c.at(i);
    c.plt.Save_Symbol(c.layer, pen(symbol.Color, 1), p.x, p.y, symbol.Number, symbol_size, symbol_size, 0, true);
    occupy(c, p, 0.4 * symbol_size);
  }
}

// Returns the smallest move that brings the box into the label frame, or zero when labels need not
// stay inside or the frame has no area. The negated comparisons also reject a frame with NaN
// limits.
xy_type TPointMap::shift_inside(const Rectangle_Type& box) const {
  xy_type shift{0, 0};
  if (!keep_labels_inside || !(label_frame.X_Max > label_frame.X_Min) || !(label_frame.Y_Max > label_frame.Y_Min))
    return shift;
  // A box wider or taller than the frame starts at its left or bottom edge.
  if (box.X_Max > label_frame.X_Max) shift.x = label_frame.X_Max - box.X_Max;
  // Tests the already shifted edge, so the left side wins for a box that is too wide. In a frame
  // 0..100, a box -10..120 first gets -20, which puts its left edge at -30; the shift then becomes
  // 10 and the box spans 0..130.
  if (box.X_Min + shift.x < label_frame.X_Min) shift.x = label_frame.X_Min - box.X_Min;
  if (box.Y_Max > label_frame.Y_Max) shift.y = label_frame.Y_Max - box.Y_Max;
  if (box.Y_Min + shift.y < label_frame.Y_Min) shift.y = label_frame.Y_Min - box.Y_Min;
  return shift;
}

// The box is both input and result: callers must draw from the box as it is afterwards, and must
// draw nothing on false. Without a mask it never fails, but overlaps are not looked for either.
bool TPointMap::place_label(context& c, const xy_type& p, Rectangle_Type& box) {
  if (!c.mask) {
    // Without the search for free places a label at the frame's edge is
    // moved in just far enough to lie inside it.
    const xy_type shift = shift_inside(box);
    box.X_Min += shift.x;
    box.X_Max += shift.x;
    box.Y_Min += shift.y;
    box.Y_Max += shift.y;
    return true;
  }
  if (c.mask->Find_Position(p.x, p.y, box)) return true;
  // A search that ended because the user cancelled says nothing about room, so it is not counted.
  if (!Zardoz_Cancelled) ++c.labels_without_room;
  return false;
}

// Does nothing without a mask, so the plotting methods call it unconditionally.
void TPointMap::occupy(context& c, const xy_type& p, double half_side) {
  if (!c.mask) return;
  c.mask->Add_Mask(rect(p.x - half_side, p.y - half_side, p.x + half_side, p.y + half_side));
}

void TPointMap::plot_images(context& c) {
  Zardoz_Show_Line("Plotting images ...");
  const std::filesystem::path folder = Current_Project_Folder();
  double half_width = 0, half_height = 0;
  for (std::int32_t i = 0; i < c.points.Population; ++i) {
    const std::string name = c.cell(image_file_name_column, i);
    if (name.empty()) continue;
    // An absolute name in the cell replaces the project folder, as the path operator does.
    const std::filesystem::path file = folder / name;
    std::error_code error;
    // The error_code form does not throw, so a missing or unreadable file just leaves that point
    // without an image.
    if (!std::filesystem::is_regular_file(file, error)) continue;
    // Type 1 takes the scalers as full width and height in map units, type 2 as percentages of the
    // project size: 5 percent of 2000 gives a half side of 50.
    if (images_scaling_type == 1) {
      half_height = images_y_scaler * 0.5;
      half_width = images_x_scaler * 0.5;
    } else if (images_scaling_type == 2) {
      const double S = Diagram_Project_Size_2D();
      half_height = S * images_y_scaler * 0.01 * 0.5;
      half_width = S * images_x_scaler * 0.01 * 0.5;
    }
    const xy_type p = c.at(i);
    c.plt.save_raster(0, file.string(), p.x - half_width, p.y - half_height, p.x + half_width, p.y + half_height,
                      false, TRect{-1, 0, 0, 0}, false, pen(clBlack, 1), true, 100, static_cast<TColor>(-1), true);
  }
}

void TPointMap::plot_table_symbols(context& c) {
  Zardoz_Show_Line("Loading range table from " + table_name + " ...");
  std::vector<TRange> ranges;
  // All ranges are read before anything is drawn, so a table that fails halfway leaves no partial
  // set of symbols.
  try {
    // Thrown only to reach the handler below, which reports a missing database like any other
    // table error.
    if (!dm) throw EOvError("The project database is not available yet: point-map range tables cannot be read.");
    TPointMapRange table;
    table.Load(table_name, &dm->ADOConnection1);
    table.Open();
    TClientDataSet& rows = *table.Dataset();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      TRange range;
      range.min = rows.FieldByName("Minimum").AsFloat();
      range.max = rows.FieldByName("Maximum").AsFloat();
      range.sym_num = static_cast<std::int32_t>(rows.FieldByName("SymbolTypeId").AsInteger());
      range.sym_size = rows.FieldByName("DisplaySize").AsFloat();
      range.sym_color = static_cast<TColor>(rows.FieldByName("Color").AsInteger());
      ranges.push_back(range);
    }
  } catch (const std::exception& error) {
    // Only this kind of symbol is given up; the rest of the map is still drawn.
    Zardoz_Error(error.what());
    return;
  }
  Zardoz_Show_Line("Plotting table-based symbols ...");
  for (std::int32_t i = 0; i < c.points.Population; ++i) {
    const std::string text = c.cell(table_based_z_column, i);
    if (text.empty()) continue;
    const double value = cell_value(text);
    const xy_type p = c.at(i);
    for (const TRange& range : ranges) {
      // Both limits belong to the range, and the search goes on after a match: with ranges 0..10
      // and 10..20, a value of 10 gets both symbols.
      if (value < range.min || value > range.max) continue;
      symbol_size = range.sym_size * 0.01 * c.P;
      c.plt.Save_Symbol(c.layer, pen(range.sym_color, 1), p.x, p.y, range.sym_num, symbol_size, symbol_size, 0, true);
      occupy(c, p, 0.4 * symbol_size);
    }
  }
}

// Collects one line per point, x, y and full path parted by tabs, and saves them in one go at the
// end. With no linked files the table is still written, empty.
void TPointMap::write_hyperlinks(context& c) {
  Zardoz_Show_Line("Creating hyperlink table ...");
  const std::string& table = hyperlink_table;
  std::string text;
  const std::filesystem::path folder = Current_Project_Folder();
  for (std::int32_t i = 0; i < c.points.Population; ++i) {
    const std::string name = c.cell(hyperlink_column, i);
    if (name.empty()) continue;
    const std::filesystem::path file = folder / name;
    std::error_code error;
    // Unlike images, any existing path will do, a folder included.
    if (!std::filesystem::exists(file, error)) continue;
    const xy_type p = c.at(i);
    text += file_real(p.x) + '\t' + file_real(p.y) + '\t' + file.string() + '\n';
  }
  try {
    Save_File_Safely(table, text);
  } catch (const EOsError& failure) {
    Zardoz_Error("The hyperlink table [" + table + "] cannot be written: " + failure.what());
  }
}

void TPointMap::plot_labels(context& c) {
  Zardoz_Show_Line("Plotting Labels");
  const double f = 0.01 * c.P;
  // Font size and offset arrive as percentages of P, and the label methods below rely on them
  // being map units: size 2 with P = 5000 becomes 100.
  font_size *= f;
  lab_offset *= f;
  const std::int32_t n = c.points.Population;
  // Indexed by label number, 1 to 9, so element 0 stays unused.
  std::array<bool, 10> drawn{};
  // The label settings are shared by every command that labels points
  // (maps, stereonets), so a column chosen for one sheet need not exist in
  // the sheet at hand: such a label is left out with one line in the run
  // log rather than warned about as if the user had chosen it here.
  std::int32_t last = 2, rows = 0;
  c.grid.Get_Used_Cols_Rows(last, rows);
  std::array<bool, 10> missing{};
  for (std::size_t k = 1; k <= 8; ++k) {
    const label_type& label = label_rec[k];
    if (!label.include || (label.column >= 2 && label.column <= last)) continue;
    // Marking the label as drawn as well keeps warn_of_empty_labels from reporting it a second
    // time.
    missing[k] = drawn[k] = true;
    Zardoz_Log_Line(Format_Text("Label %d (RADLAB COLUMN_%d %d) names no column of the datasheet and is left out%s.",
                                static_cast<int>(k), static_cast<int>(k), label.column - 1,
                                label_column_range(c.grid)));
  }
  for (std::int32_t i = 0; i < n; ++i) {
    Zardoz_Progress(i, n);
    std::vector<st_type> block;
    double block_width = 0;
    const xy_type p = c.at(i);
    for (std::size_t k = 1; k <= 9; ++k) {
      const label_type& label = label_rec[k];
      if (!label.include || missing[k]) continue;
      // Labels 1 to 7 stand at 45, 90, up to 315 degrees; labels 8 and 9 both get 0, due north.
      const double angle = k <= 7 ? static_cast<double>(k) * 45 : 0;
      const std::string cell = c.cell(label.column, i);
      if (cell.empty()) continue;
      // Set before the label is placed: text that finds no room still proves the column is not
      // empty.
      drawn[k] = true;
      // Emptiness was judged on the cell alone, so a prefix or suffix never appears without data.
      const std::string text = label.prefix + cell + label.suffix;
      double w = 0, h = 0;
      c.plt.OVSurface->get_text_size(text, c.plt.Font.name, font_size, w, h, 1);
      // Leaves room for the small indent with which the text starts inside its box.
      w += 0.2 * font_size;
      switch (lab_type) {
        case 1:
          compass_label(c, p, angle, label, text, w, h);
          break;
        case 2:
          radial_label(c, p, angle, label, text, w, h);
          break;
        case 3:
          // Lines are gathered in label order, so the lowest label number ends up on top of the
          // block.
          block.push_back(st_type{text, label.color, label.opaque, label.background});
          block_width = std::max(block_width, w);
          break;
        default:
          break;
      }
    }
    // The block can only be placed once its line count and widest line are known.
    if (lab_type == 3 && !block.empty()) stacked_block(c, p, block, block_width);
    if (Zardoz_Cancelled) break;
  }
  // After a cancel some rows were never read, and a label could be called empty wrongly.
  if (n > 0 && lab_type >= 1 && lab_type <= 3 && !Zardoz_Cancelled) warn_of_empty_labels(c.grid, drawn);
}

// Label columns count from 1 at the first data column after the row switch,
// one below the sheet's own column numbers that the position columns use, so
// a script that numbers a label column like its X column names the column
// after the one meant, often an unused one. A label that found text in no row
// would leave every point bare without a word.
std::string TPointMap::label_column_range(const TSuperGrid& grid) {
  // The last column holding data: the window titles unused columns by their
  // numbers, so titles do not tell where the data end.
  std::int32_t last = 2, rows = 0;
  grid.Get_Used_Cols_Rows(last, rows);
  // Numbers are shown one below the sheet's own: column 2 is printed as 1, followed by its title
  // in brackets when it has one.
  const auto titled = [&grid](std::int32_t column) {
    const std::string title = Trim_Text(grid.Column_Name(column));
    return std::to_string(column - 1) + (title.empty() ? "" : " (" + title + ")");
  };
  return "; label columns count the data columns from " + titled(2) + " to " + titled(last);
}

void TPointMap::warn_of_empty_labels(const TSuperGrid& grid, const std::array<bool, 10>& drawn) const {
  const std::string range = label_column_range(grid);
  for (std::size_t k = 1; k <= 8; ++k) {
    if (!label_rec[k].include || drawn[k]) continue;
    Report_Run_Warning(Format_Text("Label %d (RADLAB COLUMN_%d %d) is empty at every point%s.", static_cast<int>(k),
                                   static_cast<int>(k), label_rec[k].column - 1, range));
  }
}

void TPointMap::compass_label(context& c, const xy_type& p, double angle, const label_type& label,
                              const std::string& text, double w, double h) {
  // The box is half as high again as the text, which leaves a quarter of the text height above and
  // below it.
  const double H = 1.5 * h;
  const xy_type A = along(p, lab_offset, angle);
  // The lower-left corner is chosen so that the side or corner of the box facing the point touches
  // A. For 270 degrees with the point at (0, 0), offset 5, w 40 and H 15, A is (-5, 0) and the box
  // spans x -45..-5 and y -7.5..7.5.
  xy_type ll = A;
  // The compass positions are whole degrees; any other angle (also one read
  // from a damaged setting) places the label as the default case does.
  const int compass = std::isfinite(angle) && std::fabs(angle) < 1E6 ? static_cast<int>(angle) : -1;
  switch (compass) {
    case 45:  // north-east
      break;
    case 90:
      ll = {A.x, A.y - H / 2};
      break;
    case 135:
      ll = {A.x, A.y - H};
      break;
    case 180:
      ll = {A.x - w / 2, A.y - H};
      break;
    case 225:
      ll = {A.x - w, A.y - H};
      break;
    case 270:
      ll = {A.x - w, A.y - H / 2};
      break;
    case 315:
      ll = {A.x - w, A.y};
      break;
    default:  // north
      ll = {A.x - w / 2, A.y};
      break;
  }
  Rectangle_Type box = rect(ll.x, ll.y, ll.x + w, ll.y + H);
  if (!place_label(c, p, box)) return;
  // Built from the box after placement, so pointer and leader aim at where the label really ended
  // up.
  const outline ring = label_outline(box, p, lab_pointer, 0.2 * font_size, box_order::compass);
  // The polygon is handed over through the plot's shared XyList; without clearing it, corners of
  // an earlier outline would stay in.
  c.plt.XyList.Clear();
  for (const xy_type& q : ring.points) c.plt.XyList.Add(q);
  c.plt.save_polyfill(c.layer, label.opaque, label.background, lab_frame, pen(lab_frame_color, lab_frame_thickness),
                      false, 0, pen(clBlack, 1), 0, 100, true);
  if (lab_leader)
    c.plt.Save_Line(c.layer, pen(lab_leader_color, lab_leader_thickness), p.x, p.y, ring.nearest_mid.x,
                    ring.nearest_mid.y, true);
  c.plt.save_txt(c.layer, box.X_Min + 0.15 * font_size, box.Y_Min + std::fabs(H - h) / 2, 90, font_size, 0, 2,
                 label.color, false, clWhite, text);
}

void TPointMap::radial_label(context& c, const xy_type& p, double angle, const label_type& label,
                             const std::string& text, double w, double h) {
  // Half the angle the label's near side spans as seen from the point. Q1 and Q3 lie at the label
  // offset on either side of the direction, and Q2 and Q4 lie w further out, parallel to it.
  const double d = 90 - Azimuth_From_Delta(lab_offset, 0.75 * h);
  xy_type Q1 = along(p, lab_offset, angle + d), Q2 = along(Q1, w, angle);
  xy_type Q3 = along(p, lab_offset, angle - d), Q4 = along(Q3, w, angle);
  // A radial label at the frame's edge is moved in as a whole, as a
  // compass label is.
  if (!c.mask) {
    // The label is turned, so the upright box around its four corners is tested. One shift for all
    // corners keeps its shape, while the data point stays and the leader or pointer stretches.
    const Rectangle_Type box = rect(std::min({Q1.x, Q2.x, Q3.x, Q4.x}), std::min({Q1.y, Q2.y, Q3.y, Q4.y}),
                                    std::max({Q1.x, Q2.x, Q3.x, Q4.x}), std::max({Q1.y, Q2.y, Q3.y, Q4.y}));
    const xy_type shift = shift_inside(box);
    for (xy_type* q : {&Q1, &Q2, &Q3, &Q4}) *q = xy_type{q->x + shift.x, q->y + shift.y};
  }
  // Middle of the near side, where the leader ends and the pointer's base is centred.
  const xy_type M = midpoint(Q1, Q3);
  c.plt.XyList.Clear();
  if (lab_pointer) {
    for (const xy_type& q : {p, towards(M, Q3, 0.2 * h), Q3, Q4, Q2, Q1, towards(M, Q1, 0.2 * h), p})
      c.plt.XyList.Add(q);
  } else {
    for (const xy_type& q : {Q1, Q2, Q4, Q3, Q1}) c.plt.XyList.Add(q);
  }
  c.plt.save_polyfill(c.layer, label.opaque, label.background, lab_frame, pen(lab_frame_color, lab_frame_thickness),
                      false, 0, pen(clBlack, 1), 0, 100, true);
  if (lab_leader)
    c.plt.Save_Line(c.layer, pen(lab_leader_color, lab_leader_thickness), p.x, p.y, M.x, M.y, true);
  // Texts read away from the point on the east side and towards it on the
  // west side, so that none stands on its head.
  xy_type S;
  double direction = angle;
  if (angle <= 180) {
    // Q1 lies on the right-hand side of the reading direction, under the text; moving half the
    // spare width towards Q3 centres the text across the label.
    S = towards(Q1, Q3, (distance(Q1, Q3) - h) / 2);
  } else {
    // Reading backwards swaps the sides, so the text starts at the far end from Q4: a label at 225
    // degrees is written in direction 45, towards the point.
    S = towards(Q4, Q2, (distance(Q4, Q2) - h) / 2);
    direction -= 180;
  }
  // Half of the 0.2 font size added to the width in plot_labels, which leaves equal margins at
  // both ends.
  const xy_type origin = along(S, 0.1 * font_size, direction);
  c.plt.save_txt(c.layer, origin.x, origin.y, direction, font_size, 0, 2, label.color, false, clWhite, text);
}

void TPointMap::stacked_block(context& c, const xy_type& p, const std::vector<st_type>& lines, double width) {
  const auto k = static_cast<double>(lines.size());
  // The block hangs centred below the point, its top edge at the label offset. Three lines of size
  // 10 with offset 5 under a point at y 0 span y -35..-5.
  const xy_type A = along(p, lab_offset, 180);
  Rectangle_Type box = rect(A.x - width / 2, A.y - k * font_size, A.x + width / 2, A.y);
  if (!place_label(c, p, box)) return;
  for (std::size_t j = 0; j < lines.size(); ++j) {
    const st_type& line = lines[j];
    // Counted from the box after placement; in a block whose top is at -5 with size 10, the second
    // line starts at -15.
    const double top = box.Y_Max - static_cast<double>(j) * font_size;
    // The background is saved before the text of the same line, so that it does not cover it.
    if (line.opaque) {
      c.plt.XyList.Clear();
      for (const xy_type& q : {xy_type{box.X_Min, top}, xy_type{box.X_Max, top}, xy_type{box.X_Max, top - font_size},
                               xy_type{box.X_Min, top - font_size}})
        c.plt.XyList.Add(q);
      c.plt.save_colorfill_start(c.layer, line.background);
    }
    c.plt.save_txt(c.layer, box.X_Min + 0.2 * font_size, top - 0.1 * font_size, 90, font_size, 0, 0, line.color,
                   false, clWhite, line.text);
  }
  // Needed even without a frame, as the leader ends at nearest_mid. The pointer's wedge is part of
  // this ring and therefore shows only when the frame is drawn.
  const outline ring = label_outline(box, p, lab_pointer, 0.2 * font_size, box_order::stacked);
  if (lab_frame) {
    c.plt.XyList.Clear();
    for (const xy_type& q : ring.points) c.plt.XyList.Add(q);
    c.plt.save_polyline(c.layer, pen(lab_frame_color, lab_frame_thickness), "", clBlack, 1, false, clWhite, 0, 0, 0,
                        plNone, 0, 0, 0, clBlack, true);
  }
  if (lab_leader)
    c.plt.Save_Line(c.layer, pen(lab_leader_color, lab_leader_thickness), ring.nearest_mid.x, ring.nearest_mid.y,
                    p.x, p.y, true);
}
