/*
 * Builds the default pattern list and the bytes of the default symbol file from short drawing
 * functions. Two maps pair a number with a function that draws through a builder, which turns
 * shapes into pattern elements or symbol segments. The pattern list is padded first and each
 * design then draws into its own item. The symbol file is written in number order, and a number
 * without a design still gets a record.
 */
#include "default_tables.h"

#include <cmath>
#include <functional>
#include <map>

#include "graphics_tables/pattern.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/symbol_object.h"

namespace ov_test {

namespace {

// --- Patterns: elements in design units of the 1500 x 1500 square, y up ----------

struct TPatternBuilder {
  // Borrowed, not owned: the pattern must outlive the builder, and each new element is also given
  // its address.
  TPattern& pattern;

  // Points are joined in the order given. The finished element is moved into the pattern, so it
  // must be fully set up before Add.
  void line(std::initializer_list<TPoint> points, bool smooth = false, int width = 1) {
    auto element = std::make_unique<TPatLine>(&pattern);
    for (const TPoint& p : points) element->AddPoint(p);
    element->CatMull = smooth;
    element->LineWidth = width;
    pattern.Add(std::move(element));
  }
  void poly(std::initializer_list<TPoint> points, bool solid = true) {
    auto element = std::make_unique<TPatPoly>(&pattern);
    for (const TPoint& p : points) element->AddPoint(p);
    element->FillStyle = solid ? bsSolid : bsClear;
    pattern.Add(std::move(element));
  }
  // The circle is stored as two opposite corners of its bounding square: centre (375, 375) with
  // radius 60 becomes (315, 315) and (435, 435).
  void circle(int x, int y, int radius, bool solid) {
    auto element = std::make_unique<TPatCircle>(&pattern);
    element->AddPoint({x - radius, y - radius});
    element->AddPoint({x + radius, y + radius});
    element->FillStyle = solid ? bsSolid : bsClear;
    pattern.Add(std::move(element));
  }
  void rect(int left, int bottom, int right, int top, bool solid) {
    auto element = std::make_unique<TPatRect>(&pattern);
    element->AddPoint({left, bottom});
    element->AddPoint({right, top});
    element->FillStyle = solid ? bsSolid : bsClear;
    pattern.Add(std::move(element));
  }
  // Tiles repeat at the pattern's extent; a line that never leaves the
  // square's far corner draws nothing and makes the tile the whole square.
  void full_tile() { line({{1500, 1500}, {1500, 1500}}); }
};

using TPatternDesign = std::function<void(TPatternBuilder&)>;

// The map is built on the first call and shared afterwards. A key is the item number that
// Default_Patterns looks up, so it must stay within the padded length of the list.
const std::map<int, TPatternDesign>& Pattern_Designs() {
  static const std::map<int, TPatternDesign> designs{
      // 1: no lines, the background colour alone (plain fills).
      {2,
       [](TPatternBuilder& b) {  // horizontal lines
         b.line({{0, 750}, {1500, 750}});
         // Only the top edge is drawn. A line at 0 would fall on the 1500 line of the tile below,
         // and with 750 and 1500 the lines stay evenly spaced across tiles.
         b.line({{0, 1500}, {1500, 1500}});
       }},
      {3,
       [](TPatternBuilder& b) {  // vertical lines
         b.line({{750, 0}, {750, 1500}});
         b.line({{1500, 0}, {1500, 1500}});
       }},
      {4,
       [](TPatternBuilder& b) {
         // Running from corner to corner lets the line continue unbroken into the next tile along
         // the diagonal.
         b.line({{0, 0}, {1500, 1500}});
       }},  // diagonal up
      {5,
       [](TPatternBuilder& b) {
         b.line({{0, 1500}, {1500, 0}});
       }},  // diagonal down
      {6,
       [](TPatternBuilder& b) {  // square grid
         b.line({{0, 1500}, {1500, 1500}});
         b.line({{1500, 0}, {1500, 1500}});
       }},
      {7,
       [](TPatternBuilder& b) {  // diagonal cross
         b.line({{0, 0}, {1500, 1500}});
         b.line({{0, 1500}, {1500, 0}});
       }},
      {8,
       [](TPatternBuilder& b) {  // dots
         // Centres at one and three quarters of the square give staggered rows 750 apart, also
         // across tile edges. The dots reach only to 1185, so full_tile is needed to keep the
         // extent at 1500.
         b.circle(375, 375, 60, true);
         b.circle(1125, 1125, 60, true);
         b.full_tile();
       }},
      {9,
       [](TPatternBuilder& b) {  // sand: scattered dots
         const TPoint dots[] = {{150, 200},  {700, 350},  {1200, 150}, {400, 800},  {1000, 900},
                                {250, 1300}, {800, 1250}, {1350, 700}, {1300, 1350}};
         // With radius 40 the dots span 110 to 1390 on both axes, so none is cut at a tile edge.
         for (const TPoint& d : dots) b.circle(d.X, d.Y, 40, true);
         b.full_tile();
       }},
      {10,
       [](TPatternBuilder& b) {  // bricks (limestone)
         b.line({{0, 750}, {1500, 750}});
         b.line({{0, 1500}, {1500, 1500}});
         // The upright joints sit at 750 in the upper course and at 1500 in the lower one, which
         // shifts the courses by half a brick.
         b.line({{750, 750}, {750, 1500}});
         b.line({{1500, 0}, {1500, 750}});
       }},
      {11,
       [](TPatternBuilder& b) {  // dashes (shale)
         // The gap is 200 both between the dashes (650 to 850) and across the tile edge (1400 to
         // 1600). The dash in the row above is centred over the inner gap at 750.
         b.line({{100, 375}, {650, 375}});
         b.line({{850, 375}, {1400, 375}});
         b.line({{475, 1125}, {1025, 1125}});
         b.full_tile();
       }},
      {12,
       [](TPatternBuilder& b) {  // pebbles (conglomerate)
         b.circle(375, 375, 250, false);
         b.circle(1125, 1125, 250, false);
         b.circle(1150, 350, 120, false);
         b.full_tile();
       }},
      {13,
       [](TPatternBuilder& b) {  // rhombs (dolomite)
         b.line({{0, 750}, {1500, 750}});
         b.line({{0, 1500}, {1500, 1500}});
         b.line({{500, 750}, {1000, 1500}});
         b.line({{1250, 0}, {1500, 375}});
       }},
      {14,
       [](TPatternBuilder& b) {  // checker
         // The second square reaches (1500, 1500), so the tile has its full extent without
         // full_tile.
         b.rect(0, 0, 750, 750, true);
         b.rect(750, 750, 1500, 1500, true);
       }},
      {15,
       [](TPatternBuilder& b) {  // waves
         // Each wave starts and ends at the same height, so it meets its neighbour at the tile
         // edge. The highest point is 1350, hence full_tile below.
         b.line({{0, 375}, {375, 600}, {750, 375}, {1125, 150}, {1500, 375}}, true);
         b.line({{0, 1125}, {375, 1350}, {750, 1125}, {1125, 900}, {1500, 1125}}, true);
         b.full_tile();
       }},
      {16,
       [](TPatternBuilder& b) {  // triangles
         b.poly({{150, 150}, {600, 150}, {375, 600}});
         b.poly({{900, 900}, {1350, 900}, {1125, 1350}});
         b.full_tile();
       }},
      {17,
       [](TPatternBuilder& b) {  // small crosses
         b.line({{225, 375}, {525, 375}});
         b.line({{375, 225}, {375, 525}});
         b.line({{975, 1125}, {1275, 1125}});
         b.line({{1125, 975}, {1125, 1275}});
         b.full_tile();
       }},
      {18,
       [](TPatternBuilder& b) {  // dash and dot (clay)
         // The dash runs from 100 to 900 and the dot from 1150 to 1250, leaving gaps of 250 on
         // either side of the dot, the second one across the tile edge.
         b.line({{100, 750}, {900, 750}});
         b.circle(1200, 750, 50, true);
         b.line({{0, 1500}, {1500, 1500}});
       }},
      {19,
       [](TPatternBuilder& b) {  // circles (oolites)
         b.circle(375, 375, 200, false);
         b.circle(1125, 1125, 200, false);
         b.full_tile();
       }},
      {20,
       [](TPatternBuilder& b) {  // heavy horizontal lines
         // Same layout as pattern 2, told apart by the line width of 3 alone.
         b.line({{0, 750}, {1500, 750}}, false, 3);
         b.line({{0, 1500}, {1500, 1500}}, false, 3);
       }},
  };
  return designs;
}

// --- Symbols: segments around the origin, y up, 10 units = one symbol size ---------

struct TSymbolBuilder {
  symbol_type symbol;

  void line(int x1, int y1, int x2, int y2) { symbol.Add_Segment(x1, y1, x2, y2); }
  // A dot is a segment of zero length.
  void dot(int x, int y) { symbol.Add_Segment(x, y, x, y); }
  // Joins each point to the next and the last back to the first, so the list must not repeat its
  // first point: three points give three sides. An empty list draws nothing.
  void outline(std::initializer_list<TPoint> points) {
    const TPoint* first = points.begin();
    for (const TPoint* p = first; p != points.end(); ++p) {
      const TPoint* q = p + 1 == points.end() ? first : p + 1;
      line(p->X, p->Y, q->X, q->Y);
    }
  }
  // A circle as a polygon of 16 sides.
  void circle(int radius, int cx = 0, int cy = 0) {
    for (int i = 0; i < 16; ++i) {
      // Each side ends at the angle where the next begins, and both are rounded alike, so the
      // polygon closes without gaps. For radius 5 the first side runs from (5, 0) to (5, 2),
      // rounded from (4.62, 1.91).
      const double a = i * M_PI / 8, b = (i + 1) * M_PI / 8;
      line(cx + static_cast<int>(std::lround(radius * std::cos(a))),
           cy + static_cast<int>(std::lround(radius * std::sin(a))),
           cx + static_cast<int>(std::lround(radius * std::cos(b))),
           cy + static_cast<int>(std::lround(radius * std::sin(b))));
    }
  }
  // Horizontal chords fill a circle.
  void disc(int radius) {
    circle(radius);
    // The rows at plus and minus radius are left out because their chords would have no length.
    // For radius 4 there are seven chords; the one at y = 3 has half-width 3, rounded from 2.65.
    for (int y = -radius + 1; y < radius; ++y) {
      const int half = static_cast<int>(std::lround(std::sqrt(static_cast<double>(radius * radius - y * y))));
      line(-half, y, half, y);
    }
  }
  // Horizontal chords fill a polygon that is symmetric about the y axis,
  // given its half-width at each height.
  void fill_rows(int bottom, int top, const std::function<int(int)>& half_width) {
    // Both end rows are included. A negative half-width skips the row, and zero draws a single dot
    // on the axis.
    for (int y = bottom; y <= top; ++y) {
      const int half = half_width(y);
      if (half >= 0) line(-half, y, half, y);
    }
  }
};

using TSymbolDesign = std::function<void(TSymbolBuilder&)>;

// Numbers may be left out here, as 26 to 33 are: Default_Symbol_File_Bytes then packs a symbol
// without segments. A key outside 0 to Symbol_Last would never be looked up.
const std::map<int, TSymbolDesign>& Symbol_Designs() {
  static const std::map<int, TSymbolDesign> designs{
      {1,
       [](TSymbolBuilder& s) {
         s.line(-5, 0, 5, 0);
         s.line(0, -5, 0, 5);
       }},  // plus
      {2,
       [](TSymbolBuilder& s) {
         s.line(-4, -4, 4, 4);
         s.line(-4, 4, 4, -4);
       }},  // cross
      {3,
       [](TSymbolBuilder& s) {
         s.outline({{-4, -4}, {4, -4}, {4, 4}, {-4, 4}});
       }},  // square
      {4,
       [](TSymbolBuilder& s) {
         s.outline({{-5, -4}, {5, -4}, {0, 5}});
       }},  // triangle up
      {5,
       [](TSymbolBuilder& s) {
         s.outline({{0, -5}, {5, 0}, {0, 5}, {-5, 0}});
       }},                                          // diamond
      {6, [](TSymbolBuilder& s) { s.circle(5); }},  // circle
      {7,
       [](TSymbolBuilder& s) {  // asterisk
         s.line(-5, 0, 5, 0);
         s.line(0, -5, 0, 5);
         s.line(-4, -4, 4, 4);
         s.line(-4, 4, 4, -4);
       }},
      {8,
       [](TSymbolBuilder& s) {
         s.outline({{-5, 4}, {5, 4}, {0, -5}});
       }},  // triangle down
      {9,
       [](TSymbolBuilder& s) {  // filled square
         s.outline({{-4, -4}, {4, -4}, {4, 4}, {-4, 4}});
         // The outline already draws the rows at -4 and 4, so only those between them are filled.
         s.fill_rows(-3, 3, [](int) { return 4; });
       }},
      {10,
       [](TSymbolBuilder& s) {  // filled triangle
         s.outline({{-5, -4}, {5, -4}, {0, 5}});
         // The half-width shrinks from 5 at y = -4 to 0 at y = 5, that is 5 units over 9 rows.
         // Integer division rounds down and keeps the chords inside the outline: 40 / 9 gives 4 at
         // y = -3, and 5 / 9 gives 0 at y = 4.
         s.fill_rows(-3, 4, [](int y) { return (5 - y) * 5 / 9; });
       }},
      {11,
       [](TSymbolBuilder& s) {  // filled diamond
         s.outline({{0, -5}, {5, 0}, {0, 5}, {-5, 0}});
         // The half-width is 5 at the centre row and 1 at y = -4 and y = 4, just as the sloping
         // sides run.
         s.fill_rows(-4, 4, [](int y) { return 5 - std::abs(y); });
       }},
      {12, [](TSymbolBuilder& s) { s.disc(4); }},  // small filled circle
      {13,
       [](TSymbolBuilder& s) {  // circle with plus
         s.circle(5);
         s.line(-7, 0, 7, 0);
         s.line(0, -7, 0, 7);
       }},
      {14,
       [](TSymbolBuilder& s) {  // circle with a centre dot: the fallback symbol
         s.circle(5);
         s.dot(0, 0);
       }},
      {15, [](TSymbolBuilder& s) { s.dot(0, 0); }},          // point
      {16, [](TSymbolBuilder& s) { s.line(-5, 0, 5, 0); }},  // horizontal bar
      {17, [](TSymbolBuilder& s) { s.line(0, -5, 0, 5); }},  // vertical bar
      {18,
       [](TSymbolBuilder& s) {  // star
         // Outer tips and inner corners alternate, and outline joins neighbours in the list, so
         // the order of the points makes the star.
         s.outline({{0, 6}, {1, 2}, {6, 2}, {2, -1}, {4, -6}, {0, -3}, {-4, -6}, {-2, -1}, {-6, 2}, {-1, 2}});
       }},
      {19,
       [](TSymbolBuilder& s) {  // hexagon
         s.outline({{-5, 0}, {-3, 4}, {3, 4}, {5, 0}, {3, -4}, {-3, -4}});
       }},
      {20, [](TSymbolBuilder& s) { s.disc(3); }},  // oil well
      {21,
       [](TSymbolBuilder& s) {  // gas well: circle with rays
         s.circle(3);
         // The rays start at (3, 3), a little outside the circle, whose nearest corner is rounded
         // to (2, 2).
         s.line(3, 3, 6, 6);
         s.line(-3, 3, -6, 6);
         s.line(3, -3, 6, -6);
         s.line(-3, -3, -6, -6);
       }},
      {22,
       [](TSymbolBuilder& s) {  // dry hole: circle crossed through
         s.circle(3);
         s.line(-6, -6, 6, 6);
         s.line(-6, 6, 6, -6);
       }},
      {23,
       [](TSymbolBuilder& s) {  // oil and gas: disc with rays
         s.disc(3);
         s.line(3, 3, 6, 6);
         s.line(-3, 3, -6, 6);
         s.line(3, -3, 6, -6);
         s.line(-3, -3, -6, -6);
       }},
      {24,
       [](TSymbolBuilder& s) {  // injection well: circle with an arrow down
         s.circle(3);
         // The shaft ends at y = 3, the top of the circle, and both barbs meet it there.
         s.line(0, 8, 0, 3);
         s.line(-2, 5, 0, 3);
         s.line(2, 5, 0, 3);
       }},
      {25,
       [](TSymbolBuilder& s) {  // abandoned location: circle with a bar
         s.circle(3);
         s.line(-6, 0, 6, 0);
       }},
      {34, [](TSymbolBuilder& s) { s.disc(5); }},    // filled circle
      {40, [](TSymbolBuilder& s) { s.circle(5); }},  // open circle
  };
  return designs;
}

}  // namespace

std::unique_ptr<TPatternList> Default_Patterns() {
  auto patterns = std::make_unique<TPatternList>();
  // Padding must come before the designs are drawn, since GetItem is dereferenced without a check.
  // Items without a design stay as PadPatterns made them.
  patterns->PadPatterns(1000);
  for (const auto& [number, design] : Pattern_Designs()) {
    // The builder refers to the item inside the list, so the design draws straight into it and
    // nothing has to be stored back.
    TPatternBuilder builder{*patterns->GetItem(number)};
    design(builder);
  }
  return patterns;
}

std::string Default_Symbol_File_Bytes() {
  std::string bytes;
  for (int number = 0; number <= Symbol_Last; ++number) {
    // A fresh builder for every number keeps the segments of one symbol out of the next.
    TSymbolBuilder builder;
    const auto found = Symbol_Designs().find(number);
    if (found != Symbol_Designs().end()) found->second(builder);
    // Packed even when no design was found, so that the records after a gap keep their place in
    // the sequence.
    const auto record = Pack_Symbol_Record(builder.symbol);
    bytes.append(record.data(), record.size());
  }
  return bytes;
}

}  // namespace ov_test
