/*
 * Turns a saved grid of class codes into filled polygons in a 2D document.
 * Create_Discrete_Lith_Map loads the grid, copies the type table into rows held by TDraw, then
 * walks the nodes; each node, or each cell between four nodes, becomes one or more polygons that
 * TDraw matches to a row and saves. The polygons travel through the document's own XyList, so it
 * has to be cleared and refilled before each save. A code that matches no row draws nothing.
 */
#include "model_building/plan_engines/discrete_class_map.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/ranges.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "core/db/db_query.h"
#include "plot2d/s2d_object.h"

namespace discrete_class_map_detail {

struct TClass_Row {
  double g;
  TColor background, foreground;
  std::int16_t pattern;
  std::int32_t thick;
  double size;
};

struct TDraw {
  S2D_Object& S2D;
  std::vector<TClass_Row> rows;
  bool plot_background, plot_patterns, plot_borders;
  LType border;

  // The grid is a slice of a class model, so its values are codes as a
  // node stores them.
  void region(const std::vector<xy_type>& polygon, double value) {
    // The loop does not stop at the first match: types that share a code each add their own fill,
    // in table order.
    for (const TClass_Row& row : rows) {
      if (!Node_Holds_Class(value, row.g)) continue;
      S2D.XyList.Clear();
      for (const xy_type& p : polygon) S2D.XyList.Add(p);
      // With the background filled, the pattern is drawn in the foreground colour; without it, the
      // pattern takes the background colour, so the class keeps its main colour on the map.
      const LType pattern_line = Make_LType(plot_background ? row.foreground : row.background, row.thick, psSolid);
      S2D.save_polyfill(0, plot_background, row.background, false, LType{}, plot_patterns, row.pattern, pattern_line,
                        row.size, 100, true);
    }
  }
  void line(const xy_type& a, const xy_type& b) {
    if (plot_borders) S2D.Save_Line(0, border, a.x, a.y, b.x, b.y, true);
  }
};

// Absolute tolerance, so 3 and 3.00000005 count as one class while 3 and 3.001 do not.
bool same(double a, double b) { return std::fabs(a - b) <= 1e-7; }

// One cell between four non-null nodes, split by which corners share a class.
void bevelled_cell(TDraw& d, double x0, double y0, double x1, double y1, double sw, double nw, double ne, double se) {
  const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
  const xy_type SW{x0, y0}, NW{x0, y1}, NE{x1, y1}, SE{x1, y0};
  const xy_type S{xm, y0}, E{x1, ym}, N{xm, y1}, W{x0, ym}, C{xm, ym};
  // The flags go round the cell's four edges. The branches below lean on the ones before them
  // having failed, so their order cannot be changed freely.
  const bool sw_nw = same(sw, nw), nw_ne = same(nw, ne), ne_se = same(ne, se), se_sw = same(se, sw);
  if (sw_nw && nw_ne && ne == se) {
    d.region({SW, NW, NE, SE}, sw);
  } else if (sw_nw && nw_ne) {
    // Only the south-east corner differs. In a cell from (0,0) to (10,10) with codes 1, 1, 1 and 2
    // at SE, class 2 gets the triangle (5,0), (10,5), (10,0) and the border runs from (5,0) to
    // (10,5).
    d.region({SW, NW, NE, E, S}, nw);
    d.region({S, E, SE}, se);
    d.line(S, E);
  } else if (sw_nw && ne_se) {
    d.region({SW, NW, N, S}, sw);
    d.region({N, NE, SE, S}, se);
    d.line(S, N);
  } else if (sw_nw && !se_sw) {
    // The north-east and south-east corners must differ here, or the branch above would have taken
    // the cell.
    d.region({SW, NW, N, E, S}, sw);
    d.region({N, NE, E}, ne);
    d.region({S, E, SE}, se);
    d.line(N, E);
    d.line(S, E);
  } else if (sw_nw) {
    d.region({SW, NW, N, E, SE}, sw);
    d.region({N, NE, E}, ne);
    d.line(N, E);
  } else if (nw_ne && !ne_se && !se_sw) {
    d.region({SW, W, S}, sw);
    d.region({W, NW, NE, E, S}, nw);
    d.region({S, E, SE}, se);
    d.line(W, S);
    d.line(E, S);
  } else if (nw_ne && !ne_se) {
    d.region({SW, W, E, SE}, sw);
    d.region({W, NW, NE, E}, ne);
    d.line(W, E);
  } else if (nw_ne) {
    d.region({SW, W, S}, sw);
    d.region({W, NW, NE, SE, S}, ne);
    d.line(W, S);
  } else if (!ne_se && !se_sw && same(se, nw)) {
    // From here on NW differs from both SW and NE. Equal codes on the NW-SE diagonal are joined
    // into one band; in a checkerboard such as 1, 2, 1, 2 this test comes first, so that diagonal
    // wins over SW-NE.
    d.region({SW, W, S}, sw);
    d.region({N, NE, E}, ne);
    d.region({S, W, NW, N, E, SE}, se);
    d.line(W, S);
    d.line(E, N);
  } else if (!ne_se && !se_sw && same(sw, ne)) {
    d.region({SW, W, N, NE, E, S}, sw);
    d.region({W, NW, N}, nw);
    d.region({S, E, SE}, se);
    d.line(W, N);
    d.line(S, E);
  } else if (!ne_se && !se_sw) {
    d.region({SW, W, C, S}, sw);
    d.region({W, NW, N, C}, nw);
    d.region({C, N, NE, E}, ne);
    d.region({S, C, E, SE}, se);
    d.line(W, N);
    d.line(E, N);
    d.line(W, S);
    d.line(E, S);
  } else if (!ne_se) {
    d.region({SW, W, N, E, SE}, sw);
    d.region({W, NW, N}, nw);
    d.region({N, NE, E}, ne);
    d.line(W, N);
    d.line(E, N);
  } else if (!se_sw) {
    d.region({SW, W, S}, sw);
    d.region({W, NW, N}, nw);
    d.region({W, N, NE, SE, S}, ne);
    d.line(W, N);
    d.line(W, S);
  } else {
    // What remains is SW, SE and NE alike, with only the north-west corner cut off.
    d.region({SW, W, N, NE, SE}, sw);
    d.region({W, NW, N}, nw);
    d.line(W, N);
  }
}

}  // namespace discrete_class_map_detail

bool Create_Discrete_Lith_Map(const std::string& grid_file, TDbQuery& classes, S2D_Object& S2D,
                              const TDiscrete_Map_Options& options) {
  using namespace discrete_class_map_detail;
  TDraw d{S2D, {}, options.plot_background, options.plot_patterns, options.plot_borders, options.border_style};
  const bool bevel = options.bevel_edges;
  TGrd grid;
  std::string name = grid_file;
  if (!grid.Load(name, "")) return false;
  Zardoz_Show_Line("Creating discrete map ...");
  if (!classes.Active()) classes.Open();
  // First() rewinds the caller's query wherever it stood, and the loop leaves it at its end.
  // Reading the rows once keeps the node loop off the table.
  for (classes.First(); !classes.Eof(); classes.Next())
    d.rows.push_back({classes.FieldByName("GValue").AsFloat(),
                      static_cast<TColor>(classes.FieldByName("Background").AsInteger()),
                      static_cast<TColor>(classes.FieldByName("Foreground").AsInteger()),
                      static_cast<std::int16_t>(classes.FieldByName("PatternTypeId").AsInteger()),
                      static_cast<std::int32_t>(classes.FieldByName("PatternThick").AsInteger()),
                      classes.FieldByName("PatternSize").AsFloat()});
  // Square cells reach half a spacing past their node: with a spacing of 10, a node at x = 100
  // fills 95 to 105, so neighbours meet edge to edge.
  const double hx = grid.x_spacing / 2, hy = grid.y_spacing / 2;
  const TZardozCancelWatch cancel;
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i) {
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
      if (!bevel) {
        const double x = grid.X_Global(i), y = grid.Y_Global(j);
        const xy_type sw{x - hx, y - hy}, nw{x - hx, y + hy}, ne{x + hx, y + hy}, se{x + hx, y - hy};
        const double v = grid.Node(i, j);
        if (!Is_No_Data(v)) d.region({sw, nw, ne, se}, v);
        if (d.plot_borders) {
          S2D.XyList.Clear();
          // The first corner is repeated to close the outline.
          for (const xy_type& p : {sw, nw, ne, se, sw}) S2D.XyList.Add(p);
          S2D.save_polyline(0, d.border, "", clBlack, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, clBlack, true);
        }
        continue;
      }
      // A bevelled cell needs its north and east neighbours, so 4 by 3 nodes give 3 by 2 cells and
      // the map ends at the outer nodes.
      if (i + 1 >= grid.X_Nodes || j + 1 >= grid.Y_Nodes) continue;
      const double sw = grid.Node(i, j), nw = grid.Node(i, j + 1), ne = grid.Node(i + 1, j + 1),
                   se = grid.Node(i + 1, j);
      // One null corner leaves the whole cell blank.
      if (Is_No_Data(sw) || Is_No_Data(nw) || Is_No_Data(ne) || Is_No_Data(se)) continue;
      bevelled_cell(d, grid.X_Global(i), grid.Y_Global(j), grid.X_Global(i + 1), grid.Y_Global(j + 1), sw, nw, ne,
                    se);
    }
    Zardoz_Progress(i + 1, grid.X_Nodes);
    // Polled once per column, the last included, so a late cancel still returns false.
    if (cancel.Cancelled()) return false;
  }
  return true;
}
