// The plot-command (ASCII Graphics Language) compiler: every command into
// its primitive, the drawing state carried between commands, the block
// rules, and faults collected to the end of the file with their lines.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "batch_run.h"
#include "map_fixture.h"
#include "maps/agl_compiler.h"
#include "maps/commands/plot_legend_reader.h"
#include "plot2d/sc_circle.h"
#include "plot2d/sc_color_fill.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/sc_grid.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_scalebar.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"
#include "plot2d/sc_text_table.h"
#include "plot2d/sc_triangle_fill.h"
#include "support/test_environment.h"

namespace {

// Compiles command text straight into the fixture's diagram, so that the tests can look at the
// primitives and the collected faults without running the program.
class AglCompilerTest : public ov_test::MapTest {
 protected:
  // Each call builds a new compiler, so colour and pen start from their defaults, and errors is
  // replaced by the faults of this call. The diagram is not emptied: a test that compiles several
  // texts has to replace map between them, or the indexes given to at() would count the earlier
  // items too.
  bool compile(const std::string& text) {
    const std::filesystem::path name = file("Drawing.agl");
    ov_test::write_file(name, text);
    AGL_Compiler_Object compiler(map.get(), Read_Plot_Legends());
    const bool done = compiler.Process(name.string());
    errors = compiler.Errors();
    return done;
  }
  std::vector<TSCKind> kinds() const {
    std::vector<TSCKind> found;
    for (TSCBase* item : map->Items()) found.push_back(item->Kind());
    return found;
  }
  // Items are indexed in drawing order and the cast is unchecked, so the kind at that index should
  // be checked before its fields are read.
  template <typename T>
  const T* at(std::size_t index) const {
    return static_cast<const T*>(map->Items().at(index));
  }
  std::vector<TAGL_Error> errors;
};

TEST_F(AglCompilerTest, a_file_using_every_command_compiles_into_matching_primitives) {
  ASSERT_TRUE(compile(
      ": a drawing with every command\r\n"
      "CIRCLE: 10 20 5 { centre and radius\r\n"
      "COLOR: 255\r\n"
      "LINESTYLE: 3\r\n"
      "LINE: 0 0 100 50\r\n"
      "LINESTYLE: -2\r\n"
      "POLYLINE:\r\n0 0\r\n10 0\r\n10 10\r\n\r\n"
      "POLYGON:\r\n0 0\r\n5 0\r\n5 5\r\n\r\n"
      "LINEWIDTH: 2\r\n"
      "POLYFILL: 7 3.5\r\n0 0\r\n4 0\r\n4 4\r\n\r\n"
      "COLOR: 0 128 0\r\n"
      "QUADFILL: 0 0 1 0 1 1 0 1\r\n"
      "TRIFILL: 0 0 2 0 1 2\r\n"
      "SYMBOL: 30 40 2.5 6\r\n"
      "LABEL: 1 2 3 \"Well A\" north\r\n"
      "GRID: 0 0 100 50 20 10 5 2\r\n"
      "SCALEBAR: 0 -10 100 -10 0 1000 4 Metres\r\n"
      "COLOR_LEGEND: 110 0 140 50 0 100 10 Depth (m)\r\n"
      "TEXT_TABLE: 0 60 40 80 Legend\r\nClay 1\r\nSand 2\r\n\r\n"
      "TRICOLOR: 0 10 2\r\n0 0 0 10 0 5 0 10 10\r\n10 0 5 10 10 10 0 10 10\r\n\r\n"
      "LITH_LEGEND: 0 0 10 10\r\n"
      "STRAT_LEGEND: 0 0 10 10\r\n"))
      << (errors.empty() ? "" : errors.front().Text());
  // The legends of the lithology and stratigraphy types draw nothing
  // while the project has no such types.
  EXPECT_EQ(kinds(), (std::vector<TSCKind>{TSCKind::Circle, TSCKind::Line, TSCKind::Polyline, TSCKind::Polyline,
                                           TSCKind::Polyfill, TSCKind::QuadFill, TSCKind::TriangleFill,
                                           TSCKind::Symbol, TSCKind::Text, TSCKind::Grid, TSCKind::Scalebar,
                                           TSCKind::ColorLegend, TSCKind::TextTable, TSCKind::ColorFill}));

  const auto* circle = at<TSCCircle>(0);
  EXPECT_EQ(circle->GetVertex(0).x, 10);
  EXPECT_EQ(circle->GetVertex(0).y, 20);
  EXPECT_EQ(circle->fRadius, 5);
  EXPECT_FALSE(circle->fFilled);
  // COLOR: 255 comes after the circle in the text, so the circle keeps the default colour 0: a
  // state command acts on what follows it, not on what is already drawn.
  EXPECT_EQ(circle->fBorderStyle.color, 0u);

  // COLOR: 255 is red; LINESTYLE: 3 a solid pen 3 wide.
  const auto* line = at<TSCLine>(1);
  EXPECT_EQ(line->fLineStyle.color, 255u);
  EXPECT_EQ(line->fLineStyle.width, 3);
  EXPECT_EQ(line->fLineStyle.style, psSolid);
  EXPECT_EQ(line->GetVertex(1).x, 100);

  // LINESTYLE: -2 is pen style 2 at width 0; the polygon is closed.
  const auto* polyline = at<TSCPolyline>(2);
  EXPECT_EQ(polyline->Count(), 3);
  EXPECT_EQ(static_cast<int>(polyline->fLineStyle.style), 2);
  EXPECT_EQ(polyline->fLineStyle.width, 0);
  const auto* polygon = at<TSCPolyline>(3);
  // Three points were given. POLYGON appends a copy of the first, so vertex 3 is (0, 0) again,
  // where POLYLINE above keeps its three.
  ASSERT_EQ(polygon->Count(), 4);
  EXPECT_EQ(polygon->GetVertex(3).x, 0);
  EXPECT_EQ(polygon->GetVertex(3).y, 0);

  // LINEWIDTH changes the width and keeps the style.
  const auto* fill = at<TSCPolyfill>(4);
  EXPECT_EQ(fill->fPattern.Number, 7);
  EXPECT_EQ(fill->fPattern.Size, 3.5);
  EXPECT_TRUE(fill->fPlotPattern);
  EXPECT_FALSE(fill->fFillBG);
  EXPECT_EQ(fill->fLineStyle.width, 2);
  EXPECT_EQ(static_cast<int>(fill->fLineStyle.style), 2);
  // Unlike POLYGON, POLYFILL stores its outline without repeating the first point.
  EXPECT_EQ(fill->Count(), 3);

  // "COLOR: r g b", as the editor writes a colour: green.
  EXPECT_EQ(at<TSCBase>(5)->fBackground, 0x008000u);
  EXPECT_EQ(at<TSCBase>(6)->Count(), 3);
  const auto* symbol = at<TSCSymbol>(7);
  // The size comes before the symbol number in the command: 30 40 is the position, 2.5 the width,
  // 6 the index.
  EXPECT_EQ(symbol->fIndex, 6);
  EXPECT_EQ(symbol->fWidth, 2.5);
  EXPECT_EQ(symbol->GetVertex(0).x, 30);

  const auto* label = at<TScText>(8);
  // The quotes are dropped and the rest of the line is joined on, so a label may be partly quoted.
  EXPECT_EQ(label->fText, "Well A north");
  EXPECT_EQ(label->fForeground, 0x008000u);
  EXPECT_EQ(label->fHAlign, 0);
  EXPECT_EQ(label->fVAlign, 2);

  const auto* grid = at<TSCGrid>(9);
  // The last four numbers, 20 10 5 2, are major X, major Y, minor X and minor Y.
  EXPECT_EQ(grid->fXMajorSpace, 20);
  EXPECT_EQ(grid->fXMinorSpace, 5);
  EXPECT_EQ(grid->fYMinorSpace, 2);

  const auto* bar = at<TSCScalebar>(10);
  EXPECT_EQ(bar->fTickStyle, 2);
  EXPECT_NEAR(bar->fTickSize, 0.4, 1E-12);
  EXPECT_TRUE(bar->fPlotLabels);

  const auto* legend = at<TSCColorLegend>(11);
  EXPECT_EQ(legend->fZMax, 100);
  const auto* table = at<TSCTextTable>(12);
  EXPECT_EQ(table->fLeftJustify, 2);
  EXPECT_EQ(table->fRightJustify, 0);
  const auto* bands = at<TSCColorFill>(13);
  EXPECT_EQ(bands->fZMin, 0);
  EXPECT_EQ(bands->fZMax, 10);
  // The colour in force by now is the green 0x008000, so this 255 does not come from the drawing
  // state.
  EXPECT_EQ(bands->fFalseColor, 255u);
}

// None of these texts is a fault, so compile() must return true for each, even for the unknown
// keyword, which is passed over. The swallowed CIRCLE shows that the line ending a block is used
// up whatever it holds; hence the empty line after blocks elsewhere. LINESTYLE: 2 in the prefix
// case guards against its being taken for LINE, which would add an item.
TEST_F(AglCompilerTest, block_and_keyword_rules) {
  struct TCase {
    const char* name;
    std::string text;
    std::vector<TSCKind> expected;
  };
  const std::vector<TCase> cases = {
      {"comments only", ": a comment\r\n{ another\r\n   \r\n", {}},
      {"one point is no polyline", "POLYLINE:\r\n5 5\r\n\r\n", {}},
      {"a command right after a block is swallowed", "POLYLINE:\r\n0 0\r\n1 1\r\nCIRCLE: 0 0 1\r\n",
       {TSCKind::Polyline}},
      {"an empty line ends the block", "POLYLINE:\r\n0 0\r\n1 1\r\n\r\nCIRCLE: 0 0 1\r\n",
       {TSCKind::Polyline, TSCKind::Circle}},
      {"a keyword is a prefix", "CIRCLES: 0 0 1\r\nUNKNOWN: 1 2\r\nLINESTYLE: 2\r\n", {TSCKind::Circle}},
      {"a polygon without points draws nothing", "POLYGON:\r\n\r\nLINE: 0 0 1 1\r\n", {TSCKind::Line}},
  };
  for (const TCase& c : cases) {
    // A fresh diagram for each case, as kinds() lists everything the diagram holds.
    map = std::make_unique<g_object>(scMap);
    EXPECT_TRUE(compile(c.text)) << c.name;
    EXPECT_EQ(kinds(), c.expected) << c.name;
  }
}

// A state command draws nothing itself, so each case is followed by a LINE whose pen is read back.
// The COLOR rows also show the default pen, width 1 and style 0. A positive LINESTYLE is a width
// with a solid pen, while a negative one selects a style at width 0. -7 names no style and falls
// back to solid, still at width 0. An unknown colour name gives white and no fault.
TEST_F(AglCompilerTest, pen_and_colour_commands) {
  struct TCase {
    std::string text;
    int width;
    int style;
    TColor color;
  };
  const std::vector<TCase> cases = {
      {"LINESTYLE: 3\r\n", 3, 0, 0},
      {"LINESTYLE: -2\r\n", 0, 2, 0},
      {"LINESTYLE: -7\r\n", 0, 0, 0},
      {"COLOR: 255\r\n", 1, 0, 255},
      {"COLOR: NoSuchColourName\r\n", 1, 0, 0xFFFFFF},
  };
  for (const TCase& c : cases) {
    map = std::make_unique<g_object>(scMap);
    ASSERT_TRUE(compile(c.text + "LINE: 0 0 1 1\r\n")) << c.text;
    const auto* line = at<TSCLine>(0);
    EXPECT_EQ(line->fLineStyle.width, c.width) << c.text;
    EXPECT_EQ(static_cast<int>(line->fLineStyle.style), c.style) << c.text;
    EXPECT_EQ(line->fLineStyle.color, c.color) << c.text;
  }
}

TEST_F(AglCompilerTest, faults_are_collected_to_the_end_with_file_line_and_token) {
  EXPECT_FALSE(compile("CIRCLE: 1 2 3\r\n"
                       "LINE: 0 zero 1 1\r\n"
                       "CIRCLE: 4 5\r\n"
                       "POLYLINE:\r\n0 0\r\n1 x1\r\n2 2\r\n\r\n"
                       "SYMBOL: 1 1 2 six\r\n"
                       "CIRCLE: 7 8 9\r\n"));
  // One fault each for the LINE, the short CIRCLE, the point inside the block and the SYMBOL.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0].Line, 2);
  EXPECT_EQ(errors[0].Token, "zero");
  EXPECT_EQ(errors[0].Text(), "Drawing.agl:2: Bad \"Y1\" field: \"zero\" is not a number.");
  EXPECT_EQ(errors[1].Line, 3);
  EXPECT_EQ(errors[1].Text(), "Drawing.agl:3: Missing \"radius\" field.");
  EXPECT_EQ(errors[2].Line, 6);
  EXPECT_EQ(errors[2].Token, "x1");
  EXPECT_EQ(errors[3].Line, 9);
  EXPECT_EQ(errors[3].Token, "six");
  // The good commands and the good points of the block were kept.
  EXPECT_EQ(kinds(), (std::vector<TSCKind>{TSCKind::Circle, TSCKind::Polyline, TSCKind::Circle}));
  // Only the faulty point is dropped, leaving (0, 0) and (2, 2), still enough for a polyline.
  EXPECT_EQ(at<TSCPolyline>(1)->Count(), 2);
}

TEST_F(AglCompilerTest, a_missing_file_or_raster_is_reported) {
  AGL_Compiler_Object compiler(map.get(), Read_Plot_Legends());
  // This compiler is local to the test, so its fault does not enter errors, and the count of one
  // below belongs to the raster alone.
  EXPECT_FALSE(compiler.Process(file("Nowhere.agl").string()));
  EXPECT_FALSE(compile("RASTER: 0 0 10 10 missing.png\r\nCIRCLE: 0 0 1\r\n"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].Message.find("Unable to find"), std::string::npos);
  // The raster that cannot be found adds no item, and compiling goes on to the circle after it.
  EXPECT_EQ(kinds(), (std::vector<TSCKind>{TSCKind::Circle}));
}

class AglBatchTest : public ov_test::BatchMapTest {};

TEST_F(AglBatchTest, the_command_compiles_a_file_into_a_plot_and_reports_every_fault) {
  ov_test::write_file(site / "Site.agl", "COLOR: 255\r\nLINE: 0 0 100 100\r\nCIRCLE: 50 50 10\r\n");
  ov_test::batch_result run = run_script("Agl.ocl",
                                "DEFINE: AGL2ORV INPUT_FILE_NAME Site.agl\r\nDEFINE: GENERAL 2D_OUTPUT Agl.Ov2D\r\n"
                                "EXECUTE: agl2orv\r\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  std::unique_ptr<TGPrime> plot = load_plot("Agl.Ov2D");
  ASSERT_TRUE(plot);
  // COLOR only changes state, so three commands give two items.
  ASSERT_EQ(plot->Count(), 2);
  EXPECT_EQ(plot->Item(0)->Kind(), TSCKind::Line);
  EXPECT_EQ(static_cast<const TSCLine*>(plot->Item(0))->fLineStyle.color, 255u);
  EXPECT_EQ(plot->Item(0)->GetVertex(1).x, 100);
  EXPECT_EQ(plot->Item(1)->Kind(), TSCKind::Circle);

  // Three faults on three lines, all reported by one run, which fails.
  ov_test::write_file(site / "Bad.agl", "LINE: 0 0 1\r\nCIRCLE: a 0 1\r\nLINE: 0 0 1 1\r\nSYMBOL: 0 0 1 x\r\n");
  run = run_script("Bad.ocl",
                   "DEFINE: AGL2ORV INPUT_FILE_NAME Bad.agl\r\nDEFINE: GENERAL 2D_OUTPUT Bad.Ov2D\r\n"
                   "EXECUTE: agl2orv\r\n");
  EXPECT_NE(run.exit_code, 0);
  for (const char* line : {"Bad.agl:1:", "Bad.agl:2:", "Bad.agl:4:"})
    EXPECT_NE(run.errors.find(line), std::string::npos) << line << "\n" << run.errors;
  EXPECT_EQ(run.errors.find("Bad.agl:3:"), std::string::npos);
  // Within the compiler good commands are kept despite faults, but the batch command writes no
  // plot once there is any fault.
  EXPECT_FALSE(std::filesystem::exists(site / "Bad.Ov2D"));
}

}  // namespace
