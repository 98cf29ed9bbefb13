/*
 * Supplies the shared geometry and drawing steps of diagrams that join two triangles with a
 * diamond or square, in units where a triangle's side is 1. Free functions turn compositions into
 * points, rotate them and find where two projected lines cross. The kit's methods then draw grids,
 * symbols, labels, circles, index, scale bar and border on the layers they were given. They read
 * positions, radii and colours stored in the samples, so these must be filled in beforehand. The
 * index and the border measure what is already drawn, so the order of calls affects where they
 * land.
 */
#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/plane_geometry.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "diagrams/hydrochem.h"
#include "maps/mask_object.h"
#include "plot2d/ov_surface.h"
#include "plot2d/s2d_object.h"

// The right share enters through the sum alone, since 1 - left - top / 2 equals right + top / 2
// for shares that add up to 1. For top 20, left 30, right 50 and size 1 the point is (0.6,
// 0.1732). A sum of 0 would divide by zero and yields (size / 2, size / 2) instead.
xy_type Ternary_Position(double top, double left, double right, double size) {
  const double sum = top + left + right;
  if (sum == 0) return xy_type{size / 2, size / 2};
  // The apex factor is the rounded 0.866 of the published construction, not
  // the exact one the grids use.
  return xy_type{size * (1 - left / sum - top / (2 * sum)), size * 0.866 * top / sum};
}

// Works in polar form: the point's azimuth from the centre grows by angle, in degrees, while its
// distance stays the same. x and y are overwritten with the result.
void Rotate_About(double& x, double& y, double centre_x, double centre_y, double angle) {
  double azimuth = 0, distance = 0;
  Azimuth_And_Distance(azimuth, distance, centre_x, centre_y, x, y);
  Move_Along_Azimuth(x, y, centre_x, centre_y, azimuth + angle, distance);
}

// Solves a + t * (ax, ay) = b + s * (bx, by) with cross products. From (0, 0) along (0.5, 0.866)
// and from (1, 0) along (-0.5, 0.866), t and s are both 1 and the lines meet at (0.5, 0.866).
xy_type Diamond_Crossing(const xy_type& a, double direction_a, const xy_type& b, double direction_b) {
  constexpr double length = 2, tolerance = 1E-9;
  double ax = 0, ay = 0, bx = 0, by = 0;
  Move_Along_Azimuth(ax, ay, 0, 0, direction_a, 1);
  Move_Along_Azimuth(bx, by, 0, 0, direction_b, 1);
  const double denominator = ax * by - ay * bx;
  // A cross product near zero means parallel directions, which have no single crossing and would
  // make the divisions below blow up.
  if (std::fabs(denominator) < 1E-12) throw EOvError("Error during line intersection calculation.");
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = (dx * by - dy * bx) / denominator, s = (dx * ay - dy * ax) / denominator;
  // The directions have length 1, so t and s are distances. The crossing must lie ahead of both
  // points and at most 2 units away, give or take the tolerance.
  if (t < -tolerance || t > length + tolerance || s < -tolerance || s > length + tolerance)
    throw EOvError("Error during line intersection calculation.");
  xy_type p{a.x + t * ax, a.y + t * ay};
  // Rounding residue near an axis becomes an exact 0.
  if (std::fabs(p.x) < 1E-7) p.x = 0;
  if (std::fabs(p.y) < 1E-7) p.y = 0;
  return p;
}

TTrilinear_Kit::TTrilinear_Kit(S2D_Object& plot, std::vector<ion_type>& samples_, const TTrilinear_Options& options,
                               const TTrilinear_Layers& layers_)
    : S2D(plot), samples(samples_), o(options), layers(layers_) {}

// Defaulted here, where mask_object.h is included, because deleting the mask needs its complete
// type.
TTrilinear_Kit::~TTrilinear_Kit() = default;

void TTrilinear_Kit::line(std::int64_t layer, const LType& line_type, double x1, double y1, double x2, double y2) {
  // Drops lines without visible length. Triangle_Grid relies on this: adding 0.1 ten times gives
  // slightly less than 1, so its loops can run once more at the corner with a line of almost no
  // length.
  if (std::hypot(x2 - x1, y2 - y1) < 1E-6) return;
  S2D.Save_Line(layer, line_type, x1, y1, x2, y2, true);
}

void TTrilinear_Kit::Diagram_Text(std::int32_t kind, std::int32_t horizontal_alignment, double direction, double x,
                                  double y, const std::string& text, TColor color, std::int64_t layer) {
  // Kinds 2, 3 and 4 are fixed heights, 5 follows the label size option, and any other kind gets
  // 0.06.
  const double height = kind == 2 ? 0.05 : kind == 3 ? 0.04 : kind == 4 ? 0.03 : kind == 5 ? o.label_size : 0.06;
  S2D.save_txt(layer, x, y, direction, height, horizontal_alignment, 2, color, false, clWhite, text);
}

// Draws three families of parallels in a triangle with corners (0, 0), (1, 0) and (0.5, h).
// Spacing is a percentage of the side and must be positive, because it drives the loops. The first
// line of each family is a side of the triangle, so the grid draws its own outline.
void TTrilinear_Kit::Triangle_Grid(const LType& line_type, std::int64_t layer, double x_offset, double y_offset,
                                   double rotation, double spacing) {
  double h = 0, ignored = 0;
  // Moving one unit at 30 degrees from the vertical climbs by the height of a unit triangle, about
  // 0.8660.
  Move_Along_Azimuth(ignored, h, 0, 0, 30, 1);
  const double s = spacing / 100;
  const auto add = [&](double x1, double y1, double x2, double y2) {
    // The shift comes first, so the rotation turns the grid about its own lower left corner rather
    // than about the drawing's origin.
    x1 += x_offset, y1 += y_offset, x2 += x_offset, y2 += y_offset;
    if (rotation != 0) {
      Rotate_About(x1, y1, x_offset, y_offset, rotation);
      Rotate_About(x2, y2, x_offset, y_offset, rotation);
    }
    line(layer, line_type, x1, y1, x2, y2);
  };
  // Steps accumulate by addition, as the grid has always been drawn.
  for (double ks = 0; ks * h < h; ks += s) add(ks / 2, ks * h, 1 - ks / 2, ks * h);
  // These run parallel to the left side, from the base to the right side: ks = 0.2 joins (0.2, 0)
  // to (0.6, 0.693). The next loop is the mirror image.
  for (double ks = 0; ks < 1; ks += s) add(ks, 0, 0.5 + ks / 2, h - ks * h);
  for (double ks = 0; 1 - ks > 0; ks += s) add(1 - ks, 0, 0.5 - ks / 2, h - ks * h);
}

void TTrilinear_Kit::Square_Grid(const LType& line_type, std::int64_t layer, double x_offset, double y_offset,
                                 double spacing) {
  const double s = spacing / 100;
  // The small allowance keeps the closing edge when k * s lands just above 1. Spacing 20 gives six
  // lines each way; spacing 30 ends at 0.9 and draws no closing edge.
  for (std::int32_t k = 0; k * s < 1 + 1E-4; ++k)
    line(layer, line_type, x_offset + k * s, y_offset, x_offset + k * s, y_offset + 1);
  for (std::int32_t k = 0; k * s < 1 + 1E-4; ++k)
    line(layer, line_type, x_offset, y_offset + k * s, x_offset + 1, y_offset + k * s);
}

void TTrilinear_Kit::Diamond_Grid(const LType& line_type, std::int64_t layer, double x_offset, double y_offset,
                                  double size, double spacing, bool horizontals) {
  double h = 0, ignored = 0;
  Move_Along_Azimuth(ignored, h, 0, 0, 30, 1);
  // For size 1 and no offset the corners are left (0.5, h), top (1, 2h), right (1.5, h) and bottom
  // (1, 0).
  const xy_type L{size / 2 + x_offset, h * size + y_offset}, T{size + x_offset, 2 * h * size + y_offset},
      R{1.5 * size + x_offset, h * size + y_offset}, B{size + x_offset, y_offset};
  const double s = spacing / 100;
  const auto along = [](const xy_type& from, const xy_type& to, double f) {
    return xy_type{from.x + f * (to.x - from.x), from.y + f * (to.y - from.y)};
  };
  // Half a step of allowance makes sure that f = 1, the far sides, is reached despite rounding
  // when the spacing divides 100 evenly.
  for (std::int32_t k = 0; k * s < 1 + s / 2; ++k) {
    const double f = k * s;
    const xy_type p1 = along(L, B, f), p2 = along(T, R, f);
    line(layer, line_type, p1.x, p1.y, p2.x, p2.y);
    const xy_type q1 = along(L, T, f), q2 = along(B, R, f);
    line(layer, line_type, q1.x, q1.y, q2.x, q2.y);
  }
  if (!horizontals) return;
  // Horizontals come in pairs above and below the middle and shorten towards the tips: for size 1
  // and f = 0.5 they run from 0.75 to 1.25 at heights 1.5h and 0.5h. The loop stops short of f =
  // 1, where the length would be zero.
  for (std::int32_t j = 0; j * s < 1; ++j) {
    const double f = j * s, half = size / 2 * (1 - f);
    for (const double y : {h * size + f * h * size, h * size - f * h * size})
      line(layer, line_type, size - half + x_offset, y + y_offset, size + half + x_offset, y + y_offset);
  }
}

void TTrilinear_Kit::place_point_label(const std::string& id, const xy_type& point) {
  const std::string label = Sample_Label(id);
  if (label.empty()) return;
  const double anchor_x = point.x + 0.75 * o.point_size, anchor_y = point.y + 0.5 * o.label_size;
  double width = 0, height = 0;
  // Without a surface to measure on, the box keeps zero size and stands for the anchor point
  // alone.
  if (S2D.OVSurface) S2D.OVSurface->get_text_size(label, S2D.Font.name, o.label_size, width, height, 1);
  Rectangle_Type box{};
  box.X_Min = anchor_x, box.Y_Min = anchor_y, box.X_Max = anchor_x + width, box.Y_Max = anchor_y + height;
  // When a mask is in use and no free place is found, the label is left out together with its
  // leader line.
  if (mask && !mask->Find_Position(anchor_x, anchor_y, box)) return;
  S2D.save_txt(layers.point_labels, box.X_Min, box.Y_Min, 90, o.label_size, 0, 2, o.point_label_color, false, clWhite,
               label);
  if (!o.include_leader_lines) return;
  Rectangle_Type at{};
  // The sample is passed as a rectangle of zero size, so the connecting line starts at the point
  // itself.
  at.X_Min = at.X_Max = point.x, at.Y_Min = at.Y_Max = point.y;
  xy_type from{}, to{};
  Connect_Rectangle_Borders(at, box, from, to);
  line(layers.label_leaders, o.leader_line_ltype, from.x, from.y, to.x, to.y);
}

// All symbols are drawn and masked before the first label is placed, so a label can also avoid the
// symbols of samples that come later. Without auto_offset there is no mask and labels stay at
// their anchors.
void TTrilinear_Kit::Plot_Symbols_And_Labels() {
  if (o.auto_offset) {
    mask = std::make_unique<Mask_Object_Type>();
    mask->radius_increment = o.point_size / 2;
  }
  if (o.plot_points)
    for (const ion_type& s : samples) {
      const LType pen{psSolid, o.symbol_thickness, s.color};
      for (const xy_type& p : {xy_type{s.x_cation, s.y_cation}, xy_type{s.x_anion, s.y_anion},
                               xy_type{s.x_diamond, s.y_diamond}}) {
        S2D.Save_Symbol(layers.point_symbols, pen, p.x, p.y, s.symbol, o.point_size, o.point_size, 0, true);
        if (mask) {
          Rectangle_Type r{};
          r.X_Min = p.x - o.point_size / 2, r.X_Max = p.x + o.point_size / 2;
          r.Y_Min = p.y - o.point_size / 2, r.Y_Max = p.y + o.point_size / 2;
          mask->Add_Mask(r);
        }
      }
    }
  if (o.plot_labels)
    for (const ion_type& s : samples) {
      place_point_label(s.id, xy_type{s.x_cation, s.y_cation});
      place_point_label(s.id, xy_type{s.x_anion, s.y_anion});
      place_point_label(s.id, xy_type{s.x_diamond, s.y_diamond});
    }
  mask.reset();
}

void TTrilinear_Kit::Plot_TDS_Circles() {
  Zardoz_Show_Line("Plotting TDS circles ...");
  for (const ion_type& s : samples) {
    // Samples without a positive radius get no circle.
    if (s.radius <= 0) continue;
    const LType pen{o.circle_ltype.style, o.circle_ltype.width, s.color};
    S2D.save_arc(layers.tds_circles, pen, s.x_diamond, s.y_diamond, s.radius, 0, 360, 1);
  }
}

void TTrilinear_Kit::Plot_Symbol_Index(double x_start, double y_start) {
  const double step = std::max(1.1 * o.label_size, o.point_size);
  double x = x_start, y = y_start;
  for (const ion_type& s : samples) {
    // Entries run down to y = 1, then a new column starts at 1.8 to the right of everything drawn
    // so far. With label size 0.04 and point size 0.03 the step is 0.044, so a column from 1.8
    // holds 19 entries.
    if (y < 1) {
      double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
      S2D.GetExtents(x_min, y_min, x_max, y_max);
      x = x_max;
      y = 1.8;
    }
    S2D.Save_Symbol(layers.point_index, LType{psSolid, 1, s.color}, x, y, s.symbol, o.point_size, o.point_size, 0,
                    true);
    Diagram_Text(5, 0, 90, x + 0.75 * o.point_size, y - 0.5 * o.label_size, s.id, o.point_label_color,
                 layers.point_index);
    y -= step;
  }
}

// The bar is 0.5 long and stands for circle_scale_factor, split into five parts: a factor of 5000
// is labelled 0, 1000 and so on up to 5000. label_start places the numbers separately from the
// bar's start x0.
void TTrilinear_Kit::Plot_TDS_Scalebar(double x0, double label_start) {
  const LType pen{psSolid, 1, o.scalebar_color};
  S2D.Save_Line(layers.scalebar, pen, x0, 1.37, x0 + 0.5, 1.37, true);
  for (int i = 0; i <= 5; ++i) S2D.Save_Line(layers.scalebar, pen, x0 + 0.1 * i, 1.37, x0 + 0.1 * i, 1.39, true);
  Diagram_Text(3, 1, 90, x0 + 0.25, 1.31, "Total Dissolved Solids", o.scalebar_color, layers.scalebar);
  Diagram_Text(3, 1, 90, x0 + 0.25, 1.25, "(Parts Per Million)", o.scalebar_color, layers.scalebar);
  double value = 0;
  for (int i = 0; i <= 5; ++i) {
    Diagram_Text(4, 0, 0, label_start + 0.1 * i, 1.4, Real_To_Text(1, value), o.scalebar_color, layers.scalebar);
    value += o.circle_scale_factor / 5;
  }
}

// Call it after the other parts are drawn; the box encloses the extents of that moment plus 0.1 on
// each side, and later additions may fall outside.
void TTrilinear_Kit::Add_Diagram_Border() {
  Zardoz_Show_Line("Adding border ...");
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  S2D.GetExtents(x_min, y_min, x_max, y_max);
  Rectangle_Type box{};
  box.X_Min = x_min - 0.1, box.Y_Min = y_min - 0.1, box.X_Max = x_max + 0.1, box.Y_Max = y_max + 0.1;
  S2D.save_rectangle(layers.border, o.border_ltype, box, false, clWhite, false, 1, LType{}, 3.0, 100, true);
}

TTrilinear_Diagram_Layers Make_Trilinear_Layers(S2D_Object& plot, const std::string& diagram) {
  // Layer names join the diagram's name and the part with a dot, so diagrams with different names
  // on one plot ask for different layers. The quad fields use the word Diamond in their layer
  // names.
  auto layer = [&plot, &diagram](const char* part) { return plot.Layer_Number(diagram + "." + part); };
  TTrilinear_Diagram_Layers l;
  l.primary_title = layer("Primary Title");
  l.secondary_title = layer("Secondary Title");
  l.axis_titles = layer("Axis Titles");
  l.axis_labels = layer("Axis Labels");
  l.axis_arrows = layer("Axis Arrows");
  l.triangle_border = layer("Triangle Border");
  l.major_triangle = layer("Major Triangle Grid");
  l.minor_triangle = layer("Minor Triangle Grid");
  l.quad_border = layer("Diamond Border");
  l.major_quad = layer("Major Diamond Grid");
  l.minor_quad = layer("Minor Diamond Grid");
  l.kit.point_symbols = layer("Point Symbols");
  l.kit.tds_circles = layer("TDS Circles");
  l.kit.label_leaders = layer("Label Leaders");
  l.kit.point_labels = layer("Point Labels");
  l.kit.point_index = layer("Point Index");
  l.kit.scalebar = layer("Scalebar");
  l.kit.border = layer("Border");
  return l;
}
