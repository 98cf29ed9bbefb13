/*
 * Cuts vertical slices through block models and adds them to a 2D page as filled polygons, colour
 * fills and contour lines. Both slice functions walk the segment in steps, take model values at
 * the two ends of a step on two neighbouring levels, and treat these four corners as one cell.
 * Lithology cells are split into flat regions by type; value cells become triangles, gathered in
 * one list for the whole slice before they are filled or contoured. define_lith_layers must run
 * for the same document before lithology_slice, because the cells look up their layers in the
 * shared Lith_Layer_Table.
 */
#include "model_building/sections/section_slices.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ranges.h"
#include "core/stream_lists.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "graphics_tables/color_fill.h"
#include "maps/class_based_contours.h"
#include "maps/tricon_object.h"
#include "modeling/block/solid.h"
#include "modeling/gridding/grid_profiles.h"
#include "core/db/db_query.h"
#include "plot2d/gprime.h"

std::array<std::int64_t, Lith_Layer_Capacity> Lith_Layer_Table{};

namespace {


bool Is_Null(double value) { return Is_No_Data(value); }

// A row of the lithology type table, in name order.
struct TLith_Type {
  double g = 0;
  std::int16_t pattern = 0;
  TColor background = 0, foreground = 0;
  std::int32_t thickness = 1;
  double size = 0;
};

// Reads the same query in the same order as define_lith_layers, so a position in this list is also
// the index into Lith_Layer_Table. Changing the order in one place would put cells on another
// type's layer.
std::vector<TLith_Type> Read_Lith_Types() {
  std::vector<TLith_Type> types;
  std::unique_ptr<TDbQuery> table = dm->GetLithUnits(true, "Name");
  for (table->First(); !table->Eof(); table->Next()) {
    TLith_Type type;
    type.g = table->FieldByName("GValue").AsFloat();
    type.pattern = static_cast<std::int16_t>(table->FieldByName("PatternTypeId").AsInteger());
    type.background = static_cast<TColor>(table->FieldByName("Background").AsInteger());
    type.foreground = static_cast<TColor>(table->FieldByName("ForeGround").AsInteger());
    type.thickness = static_cast<std::int32_t>(table->FieldByName("PatternThick").AsInteger());
    type.size = table->FieldByName("PatternSize").AsFloat();
    types.push_back(type);
  }
  return types;
}

// The type a model node stands for: the last in name order whose code it
// holds; -1 for a null or an unknown value.
int Lith_Index(const std::vector<TLith_Type>& types, double value) {
  if (Is_Null(value)) return -1;
  int found = -1;
  for (int k = 0; k < static_cast<int>(types.size()); ++k)
    if (Node_Holds_Class(value, types[static_cast<std::size_t>(k)].g)) found = k;
  return found;
}

// One lithology cell: corners counter-clockwise from lower left (A lower
// left, B upper left, C upper right, D lower right) and the lithology of
// each. Side midpoint M[i] lies between corner i and corner i + 1.
class TLith_Cell {
 public:
  TLith_Cell(TGPrime& plot, const std::vector<TLith_Type>& types, const TLith_Fill& fill, double xa, double xb,
             double za, double zb, const std::array<int, 4>& lith)
      : plot_(plot), types_(types), fill_(fill), lith_(lith) {
    corner_ = {xy_type{xa, za}, xy_type{xa, zb}, xy_type{xb, zb}, xy_type{xb, za}};
    for (int i = 0; i < 4; ++i) {
      const xy_type& p = corner_[static_cast<std::size_t>(i)];
      const xy_type& q = corner_[static_cast<std::size_t>((i + 1) % 4)];
      mid_[static_cast<std::size_t>(i)] = xy_type{(p.x + q.x) / 2, (p.y + q.y) / 2};
    }
    centre_ = xy_type{(xa + xb) / 2, (za + zb) / 2};
  }

  // Splits the cell by how many of its four sides join equal corners. Three is impossible, since
  // three equalities around the cell force the fourth, so the cases are 4, 2, 1 and 0. Null
  // corners (-1) compare equal to each other, so they take their share of the cell and Region
  // leaves it blank.
  void Draw() {
    std::array<bool, 4> same{};  // same[i]: corner i and corner i + 1 share a lithology
    int pairs = 0;
    for (int i = 0; i < 4; ++i) {
      same[static_cast<std::size_t>(i)] = L(i) == L(i + 1);
      pairs += same[static_cast<std::size_t>(i)] ? 1 : 0;
    }
    if (pairs == 4) {
      Region(L(0), {C(0), C(1), C(2), C(3)});
    } else if (pairs == 2 && same[0] == same[2]) {
      // Opposite sides alike: two half cells.
      const int j = same[0] ? 0 : 1;  // the pair (j, j+1) and the pair (j+2, j+3)
      // Lithologies {2, 2, 5, 5} give same = {true, false, true, false} and j = 0: type 2 fills
      // the left half and type 5 the right, parted by the line from M(1) to M(3).
      Region(L(j), {C(j), C(j + 1), M(j + 1), M(j + 3)});
      Region(L(j + 2), {C(j + 2), C(j + 3), M(j + 3), M(j + 1)});
    } else if (pairs == 2) {
      // Three corners alike; the odd one is the corner between the two
      // unequal sides.
      int odd = 0;
      for (int i = 0; i < 4; ++i)
        if (!same[static_cast<std::size_t>(i)] && !same[static_cast<std::size_t>((i + 3) % 4)]) odd = i;
      Corner_Triangle(odd);
      // With {2, 2, 2, 5} sides 2 and 3 are unequal, so odd = 3: the lower right corner gets its
      // triangle and type 2 the five-sided rest.
      Region(L(odd + 1), {M(odd), C(odd + 1), C(odd + 2), C(odd + 3), M(odd + 3)});
    } else if (pairs == 1) {
      int j = 0;
      for (int i = 0; i < 4; ++i)
        if (same[static_cast<std::size_t>(i)]) j = i;
      Corner_Triangle(j + 2);
      Corner_Triangle(j + 3);
      // With {2, 2, 5, 7} j = 0: the two right-hand corners get triangles that meet at M(2), and
      // type 2 takes the rest.
      Region(L(j), {C(j), C(j + 1), M(j + 1), M(j + 2), M(j + 3)});
    } else {
      // No neighbours agree, though opposite corners may: {2, 5, 2, 5} also ends here and gives
      // four separate quarters meeting at the centre.
      for (int i = 0; i < 4; ++i) Region(L(i), {M(i + 3), C(i), M(i), centre_});
    }
  }

 private:
  TGPrime& plot_;
  const std::vector<TLith_Type>& types_;
  const TLith_Fill& fill_;
  std::array<int, 4> lith_;
  std::array<xy_type, 4> corner_{};
  std::array<xy_type, 4> mid_{};
  xy_type centre_{};

  // Indices wrap round the cell, so i + 3 means the side before corner i.
  int L(int i) const { return lith_[static_cast<std::size_t>(i % 4)]; }
  const xy_type& C(int i) const { return corner_[static_cast<std::size_t>(i % 4)]; }
  const xy_type& M(int i) const { return mid_[static_cast<std::size_t>(i % 4)]; }

  void Corner_Triangle(int i) { Region(L(i), {M(i + 3), C(i), M(i)}); }

  void Region(int lith, std::initializer_list<xy_type> points) {
    if (lith < 0) return;
    const TLith_Type& type = types_[static_cast<std::size_t>(lith)];
    plot_.XyList.Clear();
    for (const xy_type& p : points) plot_.XyList.Add(p);
    // A type beyond the table's capacity falls back to layer 0 rather than reading past the end.
    const std::int64_t layer = lith < Lith_Layer_Capacity ? Lith_Layer_Table[static_cast<std::size_t>(lith)] : 0;
    plot_.save_polyfill(layer, fill_.fill_background, type.background, false, LType{}, fill_.plot_patterns,
                        type.pattern, LType{psSolid, type.thickness, type.foreground}, type.size, 100, true);
    plot_.XyList.Clear();
  }
};

}  // namespace

// The stored numbers belong to S2D alone; a call for another document overwrites them. Entries
// past the last row keep their former values, and rows past the capacity are left out.
bool define_lith_layers(TGPrime& S2D) {
  std::unique_ptr<TDbQuery> table = dm->GetLithUnits(true, "Name");
  std::size_t index = 0;
  for (table->First(); !table->Eof() && index < Lith_Layer_Table.size(); table->Next(), ++index)
    Lith_Layer_Table[index] = S2D.Layer_Number(table->FieldByName("Name").AsString());
  return true;
}

bool lithology_slice(const TSolid& lith_solid, TGPrime& S2D, double& x_start, double x1, double y1, double x2,
                     double y2, const TLith_Fill& fill) {
  double length = 0, step = 0, dx = 0, dy = 0;
  if (!Compute_Slice_Parameters(length, step, dx, dy, lith_solid.x_spacing, lith_solid.y_spacing, x1, y1, x2, y2))
    return false;
  Zardoz_Show_Line("Interpolating Profile ...");
  const std::vector<TLith_Type> types = Read_Lith_Types();
  auto lith_at = [&](double x, double y, std::int32_t k) {
    return Lith_Index(types, lith_solid.node(lith_solid.x_local(x), lith_solid.y_local(y), k));
  };
  double d = 0, x = x1, y = y1;
  do {
    for (std::int32_t k = 0; k + 1 < lith_solid.Z_Nodes; ++k) {
      const std::array<int, 4> lith{lith_at(x, y, k), lith_at(x, y, k + 1), lith_at(x + dx, y + dy, k + 1),
                                    lith_at(x + dx, y + dy, k)};
      // The loop body runs once before its condition is tested, so this check keeps a step longer
      // than the segment from drawing a cell past its end. The small tolerance lets the last full
      // step through when the summed d is a rounding error too high.
      if (length + 1E-6 >= d + step)
        TLith_Cell(S2D, types, fill, x_start + d, x_start + d + step, lith_solid.Z_Global(k),
                   lith_solid.Z_Global(k + 1), lith)
            .Draw();
    }
    d += step;
    x += dx;
    y += dy;
    Zardoz_Progress(d, length);
  } while (length + 1E-7 >= d + step);
  x_start += std::hypot(x2 - x1, y2 - y1);
  return true;
}

namespace {

// A corner of a value cell: document x, elevation, model value.
using TCorner = xyz_type;

bool Defined(const TCorner& c) { return !Is_Null(c.Z); }

// The triangles of one cell of a value slice. Corners SL (start, lower),
// SH (start, upper), EH (end, upper), EL (end, lower); a side with exactly
// one defined end is cut at its midpoint, which takes that end's value.
void Cell_Triangles(TTriangleList& net, const TCorner& SL, const TCorner& SH, const TCorner& EH, const TCorner& EL) {
  // When both ends are defined the result takes a's value, but the switch below uses just the
  // midpoints of sides with one defined end.
  auto mid = [](const TCorner& a, const TCorner& b) {
    const double value = Defined(a) ? a.Z : b.Z;
    return TCorner{(a.X + b.X) / 2, (a.Y + b.Y) / 2, value};
  };
  const TCorner ML = mid(SL, SH), MT = mid(SH, EH), MR = mid(EH, EL), MB = mid(SL, EL);
  // One bit per defined corner: SL 1, SH 2, EH 4, EL 8. With EL alone null the mask is 7, and
  // three triangles cover the cell up to the corner cut off between MR and MB.
  const int mask = (Defined(SL) ? 1 : 0) | (Defined(SH) ? 2 : 0) | (Defined(EH) ? 4 : 0) | (Defined(EL) ? 8 : 0);
  auto t = [&](const TCorner& a, const TCorner& b, const TCorner& c) { net.Add(a, b, c); };
  switch (mask) {
    case 15: t(SL, SH, EH), t(SL, EH, EL); break;
    case 7: t(SL, SH, EH), t(SL, EH, MR), t(SL, MR, MB); break;   // EL null
    case 11: t(SL, SH, EL), t(EL, SH, MT), t(EL, MT, MR); break;  // EH null
    case 13: t(SL, EH, EL), t(SL, EH, MT), t(SL, MT, ML); break;  // SH null
    case 14: t(SH, EH, EL), t(SH, EL, MB), t(SH, MB, ML); break;  // SL null
    case 3: t(SL, SH, MT), t(SL, MT, MB); break;
    case 6: t(SH, EH, MR), t(SH, MR, ML); break;
    case 12: t(EH, EL, MB), t(EH, MB, MT); break;
    case 9: t(SL, EL, MR), t(SL, MR, ML); break;
    // Two defined corners on a diagonal stay two separate triangles; nothing is drawn across the
    // middle.
    case 5: t(SL, ML, MB), t(EH, MT, MR); break;
    case 10: t(SH, MT, ML), t(EL, MB, MR); break;
    case 1: t(SL, ML, MB); break;
    case 2: t(SH, ML, MT); break;
    case 4: t(EH, MR, MT); break;
    case 8: t(EL, MR, MB); break;
    default: break;
  }
}

bool Inside_Lattice(const TSolid& solid, double x, double y) {
  const double tolerance = 1E-7;
  return x >= solid.x_min - tolerance && x <= solid.X_Global(solid.X_Nodes - 1) + tolerance &&
         y >= solid.y_min - tolerance && y <= solid.Y_Global(solid.Y_Nodes - 1) + tolerance;
}

// Loads net into the document's own TriangleList, its extents included, and saves it as a colour
// fill. Whatever the list held before is lost, which is why generic_slice moves classified
// triangles out of it first.
void Save_Colour_Fill(TGPrime& S2D, std::int64_t layer, TTriangleList& net, double g_min, double g_max,
                      const TColor_Fill_Options& o) {
  S2D.TriangleList.Clear();
  net.Seek(0, TSeekOrigin::Beginning);
  S2D.TriangleList.Copy(net);
  S2D.TriangleList.x_min = net.x_min;
  S2D.TriangleList.x_max = net.x_max;
  S2D.TriangleList.y_min = net.y_min;
  S2D.TriangleList.y_max = net.y_max;
  S2D.TriangleList.z_min = net.z_min;
  S2D.TriangleList.z_max = net.z_max;
  TColorfill_Array colours;
  if (o.color_scheme == 3) Load_MinMaxColor_Array(o.color_table, false, colours);
  S2D.save_colorcon(layer, g_min, g_max, o.color_scheme, o.contour_interval, o.false_color, o.true_color, o.min_color,
                    o.max_color, o.mmm_min_color, o.mmm_mid_color, o.mmm_max_color, o.cycles, o.color_table, colours,
                    o.skip_low_values, o.low_cutoff, o.skip_high_values, o.high_cutoff, o.shaded_relief,
                    o.illumination_angle, o.illumination_intensity, 100, true);
}

}  // namespace

// Gathers the cells into net, then fills and contours from it. False comes back before x_start
// moves, though the layers may already have been requested. A slice with no defined values still
// returns true and advances x_start, leaving its panel empty.
bool generic_slice(const TSolid& asolid, TGPrime& S2D, const std::string& layer_name, double& x_start, double x1,
                   double y1, double x2, double y2, bool include_contours, double g_min, double g_max,
                   const TContour_Options& contours) {
  const bool colour_fill = contours.fill.include_colorfill;
  const bool class_based = contours.fill.class_based;
  const bool class_boundaries = contours.fill.class_based_boundaries;
  std::int64_t fill_layer = 0, contour_layer = 0;
  if (colour_fill) fill_layer = S2D.Layer_Number(layer_name + ".Colorfill");
  if (include_contours) contour_layer = S2D.Layer_Number(layer_name + ".Contours");
  double length = 0, step = 0, dx = 0, dy = 0;
  if (!Compute_Slice_Parameters(length, step, dx, dy, asolid.x_spacing, asolid.y_spacing, x1, y1, x2, y2))
    return false;

  TTriangleList net("section_slices", "generic_slice");
  TOVMemoryStream boundaries("section_slices", "generic_slice.boundaries");
  std::unique_ptr<TClassBasedCountours> classes;
  if (class_based) {
    // The classifier writes its triangles straight into the document's list, so leftovers must go
    // first; boundary segments go to the stream only when they are wanted.
    S2D.TriangleList.Clear();
    classes = std::make_unique<TClassBasedCountours>(&S2D.TriangleList, class_boundaries ? &boundaries : nullptr);
  }
  // Unit direction of the segment. Positions are computed from d rather than by adding dx and dy,
  // so that a shortened last column still ends at the segment's end.
  const double ux = (x2 - x1) / length, uy = (y2 - y1) / length;
  auto value = [&](double x, double y, std::int32_t k) -> double {
    return asolid.node(asolid.x_local(x), asolid.y_local(y), k);
  };
  // Length 10 and step 4 give columns 0 to 4, 4 to 8 and a last one cut to 8 to 10.
  for (double d = 0;; d += step) {
    // The running sum of the steps may fall a rounding error short of the
    // length; a column that ends that close reaches the end, or a sliver of
    // zero width would follow it.
    const double d_end = d + step >= length - 1E-7 ? length : d + step;
    const double xs = x1 + d * ux, ys = y1 + d * uy, xe = x1 + d_end * ux, ye = y1 + d_end * uy;
    // A column with either end off the lattice is skipped but keeps its width on the page, so the
    // later ones stay in place.
    if (Inside_Lattice(asolid, xs, ys) && Inside_Lattice(asolid, xe, ye)) {
      const double xa = x_start + d, xb = x_start + d_end;
      for (std::int32_t k = 0; k + 1 < asolid.Z_Nodes; ++k) {
        const double za = asolid.Z_Global(k) - asolid.z_spacing / 2, zb = asolid.Z_Global(k + 1) - asolid.z_spacing / 2;
        const TCorner SL{xa, za, value(xs, ys, k)}, SH{xa, zb, value(xs, ys, k + 1)};
        const TCorner EH{xb, zb, value(xe, ye, k + 1)}, EL{xb, za, value(xe, ye, k)};
        if (classes)
          classes->Classify(xa, za, xb, zb, SL.Z, SH.Z, EH.Z, EL.Z);
        else
          Cell_Triangles(net, SL, SH, EH, EL);
      }
    }
    Zardoz_Progress(d_end, length);
    if (d_end >= length) break;
  }
  if (classes) {
    S2D.TriangleList.Seek(0, TSeekOrigin::Beginning);
    // From here both paths go on from net, whether the triangles came from the classifier or from
    // Cell_Triangles.
    net.Copy(S2D.TriangleList);
    net.x_min = S2D.TriangleList.x_min;
    net.x_max = S2D.TriangleList.x_max;
    net.y_min = S2D.TriangleList.y_min;
    net.y_max = S2D.TriangleList.y_max;
    net.z_min = S2D.TriangleList.z_min;
    net.z_max = S2D.TriangleList.z_max;
    S2D.TriangleList.Clear();
  }
  if (net.Population() > 0) {
    if (colour_fill) {
      Save_Colour_Fill(S2D, fill_layer, net, g_min, g_max, contours.fill);
      // Boundaries go on the fill layer after the fill, and are not drawn when colour fill is off.
      if (class_based && class_boundaries) {
        const LType pen = contours.fill.class_based_boundary_ltype;
        boundaries.Seek(0, TSeekOrigin::Beginning);
        double v[4];
        while (boundaries.Read(v, sizeof v) == static_cast<std::int64_t>(sizeof v))
          S2D.Save_Line(fill_layer, pen, v[0], v[1], v[2], v[3], true);
      }
    }
    if (include_contours) {
      // Save_Colour_Fill may already have read through net, so it is rewound before contouring.
      net.Seek(0, TSeekOrigin::Beginning);
      Contour_Triangles_Into_Diagram(net, S2D, contour_layer, contours.lines);
    }
  }
  x_start += length;
  return true;
}
