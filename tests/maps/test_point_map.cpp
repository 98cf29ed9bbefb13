/*
 * Puts a few points into the fixture's sheet, draws them as a point map and reads the finished
 * symbols, circles, texts and boxes back from the plot to compare their numbers. Settings reach
 * the drawing code through program variables, so a test sets them first, then reads them into a
 * TPointMap, then draws. Expected sizes are percentages of a reference length, which is the
 * diagonal of the points' extent unless a test imposes another. Items stay in the map from one
 * drawing to the next, so tests that draw repeatedly either clear the list or count on the earlier
 * items.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/program_variables.h"
#include "map_fixture.h"
#include "maps/commands/map_layer_options_reader.h"
#include "maps/point_map.h"
#include "plot2d/ov_surface.h"
#include "plot2d/sc_circle.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"

namespace {

// Sits on MapTest, which supplies the points, sheet and map that draw passes on. The label tests
// below derive from this class and add their own settings on top.
class PointMapTest : public ov_test::MapTest {
 protected:
  // Assigned in SetUp, and again by the tests that call ClearList, before their next drawing.
  std::int64_t layer = 0;
  void SetUp() override {
    MapTest::SetUp();
    // MapTest::SetUp has to run first, because the map is dereferenced here.
    layer = map->Layer_Number("Points");
  }
  // The last two flags switch symbols and labels separately, so a test can keep one family out of
  // the items it counts.
  bool draw(TPointMap& point_map, bool symbols = true, bool labels = true) {
    return point_map.create_symbol_map(points, sheet, *map, layer, false, 0, 0, 0, 0, symbols, labels);
  }
  // Measures with the map's own surface and font, so expected label boxes follow the real text
  // metrics and hold for whatever font the map uses.
  void text_size(const std::string& text, double size, double& w, double& h) {
    map->OVSurface->get_text_size(text, map->Font.name, size, w, h, 1);
  }
  // Three points over an extent of 30 x 40 (diagonal 50) with values 10,
  // 20 and 30 in column 2, and one whose value is not a number.
  void three_points() {
    point(0, 0, {"10", "A"});
    point(30, 0, {"20", "B"});
    point(30, 40, {"30", "C"});
    point(10, 10, {"n/a", "D"});
  }
};

// Starts from an inverted box, so the first vertex sets all four sides. An item without vertices
// keeps the inverted box, which intersect reports as meeting nothing.
Rectangle_Type bounds_of(const TSCBase& item) {
  Rectangle_Type r{};
  r.X_Min = r.Y_Min = 1E300;
  r.X_Max = r.Y_Max = -1E300;
  for (std::int32_t k = 0; k < item.Count(); ++k) {
    const xy_type p = item.GetVertex(k);
    r.X_Min = std::min(r.X_Min, p.x);
    r.Y_Min = std::min(r.Y_Min, p.y);
    r.X_Max = std::max(r.X_Max, p.x);
    r.Y_Max = std::max(r.Y_Max, p.y);
  }
  return r;
}

// The comparisons are strict, so boxes that merely share an edge do not count: with x ranges 0 to
// 1 and 1 to 2, the test 1 < 1 fails.
bool intersect(const Rectangle_Type& a, const Rectangle_Type& b) {
  return a.X_Min < b.X_Max && b.X_Min < a.X_Max && a.Y_Min < b.Y_Max && b.Y_Min < a.Y_Max;
}

// Draws the same four points under three sizing rules. The point with the value "n/a" still gets a
// symbol under the fixed rule, which needs no value, but none under the other two.
TEST_F(PointMapTest, SymbolSizesFollowTheFixedLinearOrRangeRule) {
  struct Case {
    const char* rule;
    bool fixed, linear;
    // One size per expected symbol in the order of the points; its length is also the expected
    // number of symbols.
    std::vector<double> sizes;
  };
  // Sizes are percentages of the diagonal 50: fixed 4 % is 2; range 2 % to
  // 10 % is 1 to 5; linear is the value times 0.1.
  const Case cases[] = {{"fixed", true, false, {2, 2, 2, 2}},
                        {"linear", false, true, {1, 2, 3}},
                        {"range", false, false, {1, 3, 5}}};
  // The points are added once for all cases, since ClearList below empties the map and not the
  // sheet.
  three_points();
  for (const Case& c : cases) {
    map->ClearList();
    layer = map->Layer_Number("Points");
    SetVarBool("SYMAP", "PLOT_UNISYM", true);
    // Symbol number and colour in one text: number 3, colour 255. The number comes back as fIndex.
    SetVarString("SYMAP", "UNISYM_SYMBOL", "3/255");
    SetVarBool("SYMAP", "UNISYM_FIXED", c.fixed);
    SetVarFloat("SYMAP", "UNISYM_FIXED_SIZE", 4);
    SetVarInt("SYMAP", "UNISYM_Z_COLUMN", 2);
    // Linear takes 20 * 0.1 = 2 directly in map units. With both flags off the range rule applies:
    // 20 lies halfway between the values 10 and 30, so its size is halfway between 1 and 5, which
    // is 3.
    SetVarBool("SYMAP", "UNISYM_LINEAR", c.linear);
    SetVarFloat("SYMAP", "UNISYM_SCALER", 0.1);
    SetVarFloat("SYMAP", "UNISYM_MIN", 2);
    SetVarFloat("SYMAP", "UNISYM_MAX", 10);
    // The options are read here, so every variable has to be set before this line.
    TPointMap point_map(Read_Point_Map_Options());
    ASSERT_TRUE(draw(point_map));
    const auto symbols = items<TSCSymbol>(TSCKind::Symbol);
    // Stops the test on a wrong count, because the loop below indexes c.sizes by symbol number.
    ASSERT_EQ(symbols.size(), c.sizes.size()) << c.rule;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
      EXPECT_NEAR(symbols[i]->fWidth, c.sizes[i], 1E-12) << c.rule << " " << i;
      EXPECT_NEAR(symbols[i]->fHeight, c.sizes[i], 1E-12) << c.rule << " " << i;
      EXPECT_EQ(symbols[i]->fIndex, 3);
      EXPECT_EQ(symbols[i]->fLayer, layer);
    }
    // Drawing leaves the reference length it worked out in this field, although none was imposed:
    // the square root of 30 * 30 + 40 * 40 is 50.
    EXPECT_DOUBLE_EQ(point_map.preset_range_for_size, 50);
  }
}

TEST_F(PointMapTest, NullSizeValuesDrawNoSymbolOrCircle) {
  // A null (beyond 9.99999E26 in magnitude) is no value: it neither widens
  // the data range nor scales a symbol to the size of a continent.
  three_points();
  // Both null points lie inside the extent of the first three, so the diagonal stays 50 and the
  // expected sizes equal those of the test above. The negative one checks that magnitude counts,
  // not sign.
  point(20, 20, {"1E30", "E"});
  point(20, 30, {"-1E30", "F"});
  struct Case {
    const char* rule;
    bool linear;
    std::vector<double> sizes;
  };
  const Case cases[] = {{"linear", true, {1, 2, 3}}, {"range", false, {1, 3, 5}}};
  for (const Case& c : cases) {
    map->ClearList();
    layer = map->Layer_Number("Points");
    // Symbols and circles use the same setting names under different prefixes, so one drawing
    // checks the rule for both.
    for (const char* kind : {"UNISYM", "CIRCSYM"}) {
      const std::string k = kind;
      SetVarBool("SYMAP", "PLOT_" + k, true);
      SetVarBool("SYMAP", k + "_FIXED", false);
      SetVarInt("SYMAP", k + "_Z_COLUMN", 2);
      SetVarBool("SYMAP", k + "_LINEAR", c.linear);
      SetVarFloat("SYMAP", k + "_SCALER", 0.1);
      SetVarFloat("SYMAP", k + "_MIN", 2);
      SetVarFloat("SYMAP", k + "_MAX", 10);
    }
    TPointMap point_map(Read_Point_Map_Options());
    ASSERT_TRUE(draw(point_map, true, false));
    const auto symbols = items<TSCSymbol>(TSCKind::Symbol);
    const auto circles = items<TSCCircle>(TSCKind::Circle);
    ASSERT_EQ(symbols.size(), c.sizes.size()) << c.rule;
    ASSERT_EQ(circles.size(), c.sizes.size()) << c.rule;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
      EXPECT_NEAR(symbols[i]->fWidth, c.sizes[i], 1E-12) << c.rule << " " << i;
      // The computed size is a circle's radius but a symbol's full width, so for equal settings a
      // circle is twice as wide as a symbol.
      EXPECT_NEAR(circles[i]->fRadius, c.sizes[i], 1E-12) << c.rule << " " << i;
    }
  }
}

// With all values equal the data range is 7 - 7 = 0, and scaling within it would divide by zero.
// The expected radius is the minimum, 2 % of the diagonal 50, which is 1.
TEST_F(PointMapTest, EqualValuesDrawTheSmallestRangeSize) {
  point(0, 0, {"7"});
  point(30, 40, {"7"});
  SetVarBool("SYMAP", "PLOT_CIRCSYM", true);
  SetVarInt("SYMAP", "CIRCSYM_Z_COLUMN", 2);
  SetVarFloat("SYMAP", "CIRCSYM_MIN", 2);
  SetVarFloat("SYMAP", "CIRCSYM_MAX", 10);
  TPointMap point_map(Read_Point_Map_Options());
  draw(point_map);
  for (const TSCCircle* circle : items<TSCCircle>(TSCKind::Circle)) EXPECT_DOUBLE_EQ(circle->fRadius, 1);
}

TEST_F(PointMapTest, CirclesAndColumnSymbolsTakeTheirColoursFromTheSheet) {
  // The first cell is sheet column 2, the circle colour; the second is column 3, read as symbol 5
  // in colour 65280.
  point(0, 0, {"255", "5/65280"});
  point(30, 40, {"", ""});
  SetVarBool("SYMAP", "PLOT_CIRCSYM", true);
  SetVarBool("SYMAP", "CIRCSYM_FIXED", true);
  SetVarFloat("SYMAP", "CIRCSYM_FIXED_SIZE", 2);
  SetVarBool("SYMAP", "FILL_CIRCSYM", true);
  // The colour for circles whose cell in the colour column gives none, as with the second point.
  SetVarInt("SYMAP", "MONOCHROME_CIRCSYM_COLOR", 123);
  SetVarInt("SYMAP", "CIRCSYM_COLOR_COLUMN", 2);
  SetVarBool("SYMAP", "PLOT_COLMSYM", true);
  SetVarInt("SYMAP", "COLMSYM_SYMBOL_COLUMN", 3);
  SetVarBool("SYMAP", "COLMSYM_FIXED", true);
  SetVarFloat("SYMAP", "COLMSYM_FIXED_SIZE", 2);
  TPointMap point_map(Read_Point_Map_Options());
  draw(point_map);
  const auto circles = items<TSCCircle>(TSCKind::Circle);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_DOUBLE_EQ(circles[0]->fRadius, 1);
  EXPECT_TRUE(circles[0]->fFilled);
  EXPECT_EQ(circles[0]->fBackground, 255u);
  // An empty colour cell keeps the one colour of all circles.
  EXPECT_EQ(circles[1]->fBackground, 123u);
  // The empty symbol cell draws no column symbol.
  const auto symbols = items<TSCSymbol>(TSCKind::Symbol);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols[0]->fIndex, 5);
  EXPECT_EQ(symbols[0]->fLine.color, 65280u);
}

// A missing colour gives black, but one that cannot be read gives white. A missing number gives
// symbol 14, and the number 0 is raised to 1.
TEST_F(PointMapTest, SymbolAndColourTextsAreParsed) {
  struct Case {
    const char* text;
    std::int32_t number;
    TColor color;
  };
  for (const Case& c : {Case{"", 14, clBlack}, Case{"7", 7, clBlack}, Case{"0/255", 1, 255},
                        Case{"3/not a colour", 3, clWhite}}) {
    const symbol_rec symbol = Parse_Symbol_Color(c.text);
    EXPECT_EQ(symbol.Number, c.number) << c.text;
    EXPECT_EQ(symbol.Color, c.color) << c.text;
  }
}

// Label tests impose a reference length of 100, so one percent is one map unit: FONT_SIZE 2 and
// OFFSET 3 appear as 2 and 3 units in the expectations.
class PointLabelTest : public PointMapTest {
 protected:
  void SetUp() override {
    PointMapTest::SetUp();
    // Sizes in percent of an imposed reference length of 100.
    SetVarFloat("RADLAB", "FONT_SIZE", 2);
    SetVarFloat("RADLAB", "OFFSET", 3);
  }
  // Switches on label slot n. In the compass and radial tests the slot stands for a direction, in
  // the stacked test for a place in the order of lines.
  void label(int n, int option_column) {
    SetVarBool("RADLAB", "PLOT_" + std::to_string(n), true);
    SetVarInt("RADLAB", "COLUMN_" + std::to_string(n), option_column);
    SetVarInt("RADLAB", "FOREGROUND_" + std::to_string(n), 255);
  }
  // Both fields must be set before drawing. Most label tests use a single point, whose own extent
  // has diagonal 0 and would give labels of size 0.
  bool draw_labels(TPointMap& point_map) {
    point_map.use_preset_range_for_size = true;
    point_map.preset_range_for_size = 100;
    return draw(point_map, true, true);
  }
};

TEST_F(PointLabelTest, CompassLabelsSitInTheirDirection) {
  point(50, 50, {"Well-7"});
  SetVarInt("RADLAB", "ORIENTATION", 1);
  label(8, 1);  // north; the option counts columns from one below the sheet's
  label(2, 1);  // east
  TPointMap point_map(Read_Point_Map_Options());
  draw_labels(point_map);
  double w = 0, h = 0;
  text_size("Well-7", 2, w, h);
  // The label box is 0.4 wider than the text it holds.
  w += 0.4;
  const auto texts = items<TScText>(TSCKind::Text);
  ASSERT_EQ(texts.size(), 2u);
  const auto boxes = items<TSCPolyfill>(TSCKind::Polyfill);
  ASSERT_EQ(boxes.size(), 2u);
  // East (label 2 comes first): the box starts 3 units east, centred on the point's y.
  Rectangle_Type east = bounds_of(*boxes[0]);
  EXPECT_NEAR(east.X_Min, 53, 1E-9);
  EXPECT_NEAR(east.X_Max, 53 + w, 1E-9);
  EXPECT_NEAR((east.Y_Min + east.Y_Max) / 2, 50, 1E-9);
  // The box is one and a half text heights tall, so half of it, 0.75 * h, lies on either side of
  // the point's y.
  EXPECT_NEAR(east.Y_Max - east.Y_Min, 1.5 * h, 1E-9);
  // North: centred on the point's x, standing 3 units above it.
  Rectangle_Type north = bounds_of(*boxes[1]);
  EXPECT_NEAR((north.X_Min + north.X_Max) / 2, 50, 1E-9);
  EXPECT_NEAR(north.Y_Min, 53, 1E-9);
  const TScText& text = *texts[1];
  EXPECT_EQ(text.fText, "Well-7");
  EXPECT_EQ(text.fForeground, 255u);
  EXPECT_EQ(text.fHAlign, 0);
  EXPECT_EQ(text.fVAlign, 2);
  EXPECT_NEAR(text.GetVertex(0).x, north.X_Min + 0.3, 1E-9);
  // The box exceeds the text height by 0.5 * h; half of that, 0.25 * h, is left below the text.
  EXPECT_NEAR(text.GetVertex(0).y, 53 + 0.25 * h, 1E-9);
}

TEST_F(PointLabelTest, OverplottingPreventionMovesLabelsOffEachOtherAndTheSymbols) {
  // The points are only 0.5 apart while the labels are much wider, so labels placed side by side
  // to the east must collide.
  for (int i = 0; i < 5; ++i) point(50 + 0.5 * i, 50, {"Sample " + std::to_string(i)});
  SetVarInt("RADLAB", "ORIENTATION", 1);
  label(2, 1);
  SetVarBool("SYMAP", "PLOT_UNISYM", true);
  SetVarBool("SYMAP", "UNISYM_FIXED", true);
  SetVarFloat("SYMAP", "UNISYM_FIXED_SIZE", 1);
  // Fetches the boxes anew on each call and so counts what the map holds at that moment. Five
  // boxes form ten pairs, and each overlapping pair adds 1.
  auto overlapping_pairs = [&] {
    const auto boxes = items<TSCPolyfill>(TSCKind::Polyfill);
    int pairs = 0;
    for (std::size_t a = 0; a < boxes.size(); ++a)
      for (std::size_t b = a + 1; b < boxes.size(); ++b) pairs += intersect(bounds_of(*boxes[a]), bounds_of(*boxes[b]));
    return pairs;
  };
  {
    TPointMap point_map(Read_Point_Map_Options());
    draw_labels(point_map);
    EXPECT_GT(overlapping_pairs(), 0) << "without prevention the labels overplot";
  }
  // Without clearing, the colliding boxes of the first drawing would be counted again below.
  map->ClearList();
  layer = map->Layer_Number("Points");
  SetVarBool("RADLAB", "AUTO_OFFSET", true);
  TPointMap point_map(Read_Point_Map_Options());
  draw_labels(point_map);
  // Makes sure that the overlaps vanished because labels moved, not because some were left out.
  ASSERT_EQ(items<TSCPolyfill>(TSCKind::Polyfill).size(), 5u);
  EXPECT_EQ(overlapping_pairs(), 0);
  // No label covers a symbol (each claims a square of half side 0.4).
  for (const TSCPolyfill* box : items<TSCPolyfill>(TSCKind::Polyfill))
    for (const TSCSymbol* symbol : items<TSCSymbol>(TSCKind::Symbol)) {
      const xy_type c = symbol->GetVertex(0);
      Rectangle_Type square{};
      square.X_Min = c.x - 0.4;
      square.X_Max = c.x + 0.4;
      square.Y_Min = c.y - 0.4;
      square.Y_Max = c.y + 0.4;
      EXPECT_FALSE(intersect(bounds_of(*box), square));
    }
}

TEST_F(PointLabelTest, RadialLabelsOnTheWestSideReadTowardsThePoint) {
  point(50, 50, {"W"});
  SetVarInt("RADLAB", "ORIENTATION", 2);
  label(6, 1);  // west
  label(2, 1);  // east
  TPointMap point_map(Read_Point_Map_Options());
  draw_labels(point_map);
  double w = 0, h = 0;
  text_size("W", 2, w, h);
  w += 0.4;
  const auto texts = items<TScText>(TSCKind::Text);
  ASSERT_EQ(texts.size(), 2u);
  // The box is 1.5 * h tall, so its inner corners lie 0.75 * h off the axis at distance 3. If h
  // were 2, the angle would be atan(0.5), about 26.6 degrees, and the inner edge 3 * cos(d), about
  // 2.68, from the point.
  const double d = std::atan(0.75 * h / 3);  // half angle of the inner edge
  // East: starts 0.2 past the inner edge (offset 3 at the half angle).
  EXPECT_EQ(texts[0]->fAngle, 90);
  EXPECT_NEAR(texts[0]->GetVertex(0).x, 50 + 3 * std::cos(d) + 0.2, 1E-9);
  // West: upright, starting 0.2 inside the outer edge.
  EXPECT_EQ(texts[1]->fAngle, 90);
  EXPECT_NEAR(texts[1]->GetVertex(0).x, 50 - 3 * std::cos(d) - w + 0.2, 1E-9);
  EXPECT_LT(texts[1]->GetVertex(0).y, 50);
}

TEST_F(PointLabelTest, StackedLabelsHangBelowThePointLineByLine) {
  point(50, 50, {"First", "Second line"});
  SetVarInt("RADLAB", "ORIENTATION", 3);
  label(1, 1);
  // Slot 2 stays unused, yet the expected tops are 47 and 45: the lines close up and leave no gap
  // for it.
  label(3, 2);
  SetVarBool("RADLAB", "OPAQUE_1", true);
  SetVarInt("RADLAB", "BACKGROUND_1", 0xFFFF);
  SetVarBool("RADLAB", "PERIMETER_FRAME", true);
  SetVarBool("RADLAB", "PERIMETER_POINTER", true);
  TPointMap point_map(Read_Point_Map_Options());
  draw_labels(point_map);
  const auto texts = items<TScText>(TSCKind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->fText, "First");
  EXPECT_EQ(texts[1]->fText, "Second line");
  // Top 3 below the point, lines 2 apart, hanging from 0.2 below each top.
  EXPECT_NEAR(texts[0]->GetVertex(0).y, 47 - 0.2, 1E-9);
  EXPECT_NEAR(texts[1]->GetVertex(0).y, 45 - 0.2, 1E-9);
  EXPECT_EQ(texts[0]->fVAlign, 0);
  double w = 0, h = 0;
  text_size("Second line", 2, w, h);
  // The widest line sets the width of the whole block, which is centred on the point. The shorter
  // "First" starts at the same left margin, 0.4 inside the block.
  EXPECT_NEAR(texts[0]->GetVertex(0).x, 50 - (w + 0.4) / 2 + 0.4, 1E-9);
  // Only the opaque line gets a background.
  const auto fills = items<TSCPolyfill>(TSCKind::Polyfill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]->fBackground, 0xFFFFu);
  // The frame runs from the point through the wedge on the top edge.
  const auto frames = items<TSCPolyline>(TSCKind::Polyline);
  ASSERT_EQ(frames.size(), 1u);
  ASSERT_EQ(frames[0]->Count(), 8);
  EXPECT_EQ(frames[0]->GetVertex(0).x, 50);
  EXPECT_EQ(frames[0]->GetVertex(0).y, 50);
  EXPECT_NEAR(frames[0]->GetVertex(1).y, 47, 1E-9);
  // The foot of the wedge lies 0.4 to the left of the point's x.
  EXPECT_NEAR(frames[0]->GetVertex(1).x, 49.6, 1E-9);
}

TEST_F(PointMapTest, HyperlinkTableListsOnlyExistingFiles) {
  // The temporary stream closes at the end of the statement, so the file exists before the map is
  // drawn.
  std::ofstream(file("Site") / "photo.jpg") << "x";
  point(1234.5, -2, {"photo.jpg"});
  point(10, 10, {"missing.jpg"});
  point(20, 20, {""});
  SetVarBool("SYMAP", "INCLUDE_HYPERLINKS", true);
  SetVarInt("SYMAP", "HYPERLINK_COLUMN", 2);
  const std::string table = file("links.txt").string();
  // Gives the table earlier contents, to show that drawing replaces the file and does not append
  // to it.
  std::ofstream(table) << "old contents\n";
  SetVarString("TABLES", "HYPERLINK_TABLE", table);
  TPointMap point_map(Read_Point_Map_Options());
  draw(point_map, true, false);
  std::ifstream in(table);
  std::stringstream text;
  text << in.rdbuf();
  // One row is expected, as the missing file and the empty cell give none. Numbers have 14
  // decimals and a four-digit exponent, with a blank where a minus would stand, so 1234.5 begins
  // with " 1.2345". The relative name is written out as the full path.
  EXPECT_EQ(text.str(), " 1.23450000000000E+0003\t-2.00000000000000E+0000\t" +
                            (file("Site") / "photo.jpg").string() + "\n");
}

TEST_F(PointMapTest, OnePointHasNoExtentSoSizesAreZeroUnlessARangeIsImposed) {
  point(5, 5, {"1"});
  SetVarBool("SYMAP", "PLOT_UNISYM", true);
  SetVarBool("SYMAP", "UNISYM_FIXED", true);
  SetVarFloat("SYMAP", "UNISYM_FIXED_SIZE", 10);
  // Labels are 0 in size too; the overplotting search must still end.
  SetVarBool("RADLAB", "AUTO_OFFSET", true);
  SetVarInt("RADLAB", "ORIENTATION", 1);
  SetVarBool("RADLAB", "PLOT_2", true);
  SetVarInt("RADLAB", "COLUMN_2", 1);
  {
    TPointMap point_map(Read_Point_Map_Options());
    EXPECT_TRUE(draw(point_map));
  }
  EXPECT_EQ(items<TScText>(TSCKind::Text).size(), 1u);
  // The map is not cleared, so this second drawing adds its symbol after the first one: symbols[0]
  // has width 0, and symbols[1] has 10 % of 20, which is 2.
  TPointMap imposed(Read_Point_Map_Options());
  imposed.use_preset_range_for_size = true;
  imposed.preset_range_for_size = 20;
  draw(imposed, true, false);
  const auto symbols = items<TSCSymbol>(TSCKind::Symbol);
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0]->fWidth, 0);
  EXPECT_DOUBLE_EQ(symbols[1]->fWidth, 2);
}

}  // namespace
