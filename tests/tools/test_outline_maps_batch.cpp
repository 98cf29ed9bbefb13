// The datasheet's polygon, polyline and shot-point maps run by the built
// program from scripts on a project whose 2D size is 500 m (1 % = 5 m).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "diagrams/diagram_checks.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

// A datasheet of points in metres (X, Y from column 2), the rows switched
// on unless listed in `off`.
void write_points(const fs::path& file, const std::vector<xy_type>& points, const std::vector<int>& off = {}) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(6, static_cast<std::int32_t>(points.size()) + 4);
  sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
  sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
  for (std::size_t r = 0; r < points.size(); ++r) {
    // Data rows are counted from 1 and r from 0, so points[0] goes to data row 1. Grid_Row_Of
    // turns that number into the sheet's own row, which the Add calls need.
    const std::int32_t row = sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1);
    sheet.Add(2, row, points[r].x, 3);
    sheet.Add(3, row, points[r].y, 3);
  }
  // The numbers in `off` are data rows counted from 1, not indices into `points`: {3} switches off
  // points[2]. The row keeps its coordinates in the saved file.
  for (const int r : off) sheet.Set_Row(sheet.Grid_Row_Of(r), false);
  sheet.XML_Save(file.string(), false);
}

// Gives each test its own project folder and one way to run a script in it. A test writes its
// datasheets into `site`, calls run() with the command's settings, then loads Outline.Ov2D from
// the same folder. Later runs in one test share that folder, so a plot left by an earlier run
// stays there until it is overwritten or removed.
class OutlineMapsBatchTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  // Initialised from environment.root(), so it must stay declared after `environment`; members are
  // built in the order of declaration.
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    // This has to be set before the first run(). Nothing in the fixture creates none.conf, so the
    // variable names a file that the tests do not supply.
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  // Writes Run.ocl afresh and runs it. The dimensions give X a range of 400 and Y a range of 300,
  // whose diagonal is sqrt(400² + 300²) = 500; the tests turn percentages into metres with that,
  // so a size of 2 is 10 m. `lines` comes last and must hold the EXECUTE line, since the part
  // written here has none.
  ov_test::batch_run run(const std::string& sheet, const std::string& lines) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement. A named
    // stream would still be open, perhaps with unwritten text, when the script is run below.
    std::ofstream(site / "Run.ocl") << "DIMENSIONS: 0 400 50 0 300 50 40 120 20\r\n"
                                       "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\r\nDEFINE: SYS USE_CUSTOM_SIZE No\r\n"
                                       "DATASHEET: "
                                    << sheet
                                    << "\r\nDEFINE: MAP_BORDER PLOT_BORDER No\r\n"
                                       "DEFINE: GENERAL 2D_OUTPUT Outline.Ov2D\r\n"
                                    << lines;
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }

  // Collects the plot's items of one kind in the order the plot holds them, whatever name they are
  // filed under, unlike Items_On, which is given one. The cast is unchecked, so T must be the
  // class that belongs to `kind`, or TSCBase when Count and Vertices are enough. The pointers
  // still refer to the plot's items and must not outlive it.
  template <typename T>
  std::vector<const T*> items(const TGPrime& plot, TSCKind kind) {
    std::vector<const T*> found;
    for (const TSCBase* item : plot.Items())
      if (item->Kind() == kind) found.push_back(static_cast<const T*>(item));
    return found;
  }
};

// The switched-on rows in row order make the polygon, filled with the
// pattern's background only; its three-line caption is centred on the
// points' mean, each line 1.05 sizes under the one before.
TEST_F(OutlineMapsBatchTest, single_polygon_with_fill_and_a_caption_of_three_lines) {
  // The third point lies well outside the square, so using it by mistake would show twice: five
  // vertices instead of four, and a mean of (190, 178) instead of (150, 150).
  write_points(site / "Square.ovDat", {{100, 100}, {100, 200}, {350, 290}, {200, 200}, {200, 100}}, {3});
  const ov_test::batch_run result =
      run("Square.ovDat",
          "DEFINE: GU_POLYGON_ADVANCED X_COLUMN 2\r\nDEFINE: GU_POLYGON_ADVANCED Y_COLUMN 3\r\n"
          "DEFINE: GU_POLYGON_ADVANCED FILL Yes\r\nDEFINE: GU_POLYGON_ADVANCED PATTERN 7/3/65535/255/1\r\n"
          "DEFINE: GU_POLYGON_ADVANCED COLORS_ONLY Yes\r\nDEFINE: GU_POLYGON_ADVANCED PERIMETER_LTYPE SOLID/2/0\r\n"
          "DEFINE: GU_POLYGON_ADVANCED PLOT_CAPTION Yes\r\nDEFINE: GU_POLYGON_ADVANCED CAPTION   Pit^North^Wall\r\n"
          "DEFINE: GU_POLYGON_ADVANCED FONT_COLOR 255\r\nDEFINE: GU_POLYGON_ADVANCED FONT_SIZE 2\r\n"
          "DEFINE: GU_POLYGON_ADVANCED OPAQUE No\r\nEXECUTE: gu_polygon_advanced\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = ov_test::Load_Plot(site / "Outline.Ov2D");
  ASSERT_NE(map, nullptr);
  const auto polygons = ov_test::Items_On<TSCPolyfill>(*map, "Polygon", TSCKind::Polyfill);
  ASSERT_EQ(polygons.size(), 1u);
  const xy_type corners[4] = {{100, 100}, {100, 200}, {200, 200}, {200, 100}};
  // Four and not five: the first corner is not repeated at the end to close the ring. The
  // assertion also keeps the loop below within the vertices.
  ASSERT_EQ(polygons[0]->Count(), 4);
  for (int n = 0; n < 4; ++n) {
    EXPECT_NEAR(polygons[0]->Vertices()[n].x, corners[n].x, 1e-6);
    EXPECT_NEAR(polygons[0]->Vertices()[n].y, corners[n].y, 1e-6);
  }
  EXPECT_TRUE(polygons[0]->fFillBG);
  // The background is the third field of the PATTERN value 7/3/65535/255/1. COLORS_ONLY Yes is
  // what leaves the pattern itself unplotted.
  EXPECT_EQ(polygons[0]->fBackground, 65535);
  EXPECT_FALSE(polygons[0]->fPlotPattern);
  // The width is the middle field of SOLID/2/0.
  EXPECT_EQ(polygons[0]->fLineStyle.width, 2);
  const auto lines = ov_test::Items_On<TScText>(*map, "Polygon", TSCKind::Text);
  ASSERT_EQ(lines.size(), 3u);
  // The caption is split at each ^. The extra blanks before Pit in the script must not reach the
  // text, as the first line is compared exactly.
  const char* words[3] = {"Pit", "North", "Wall"};
  for (std::size_t n = 0; n < 3; ++n) {
    EXPECT_EQ(lines[n]->fText, words[n]);
    EXPECT_NEAR(lines[n]->Vertices()[0].x, 150, 1e-6);
    // A font size of 2 % is 10 m, so the lines step down by 10.5 m: y is 150, 139.5 and 129.
    EXPECT_NEAR(lines[n]->Vertices()[0].y, 150 - 1.05 * 10 * n, 1e-6);
    EXPECT_NEAR(lines[n]->Size(), 10, 1e-6);
  }
}

// Two switched-on rows make no polygon: the map says that three points are
// needed and holds none; one row makes no polyline.
TEST_F(OutlineMapsBatchTest, too_few_points_draw_no_figure) {
  write_points(site / "Pair.ovDat", {{100, 100}, {200, 200}});
  ov_test::batch_run result = run("Pair.ovDat",
                                  "DEFINE: GU_POLYGON_SIMPLE X_COLUMN 2\r\nDEFINE: GU_POLYGON_SIMPLE Y_COLUMN 3\r\n"
                                  "EXECUTE: gu_polygon_simple\r\n");
  EXPECT_NE(result.errors.find("at least 3 data points"), std::string::npos) << result.errors;
  // The run may leave no map or one without a polygon; both pass. The exit code is not checked
  // here, only the message above.
  if (const auto map = ov_test::Load_Plot(site / "Outline.Ov2D")) {
    EXPECT_TRUE(items<TSCBase>(*map, TSCKind::Polyfill).empty());
  }

  write_points(site / "One.ovDat", {{100, 100}});
  // The polygon run above may have left a map under the same name. Without this removal, the check
  // that no map exists could fail on that old file. Removing a file that is not there is no error.
  fs::remove(site / "Outline.Ov2D");
  result = run("One.ovDat",
               "DEFINE: GU_POLYLINE_SIMPLE X_COLUMN 2\r\nDEFINE: GU_POLYLINE_SIMPLE Y_COLUMN 3\r\n"
               "EXECUTE: gu_polyline_simple\r\n");
  // A map with nothing drawn is not a result: the run fails by saying so
  // and saves no map.
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_NE(result.errors.find("has nothing drawn in it"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Outline.Ov2D"));

  // Two rows are enough for a polyline, and the map keeps it.
  result = run("Pair.ovDat",
               "DEFINE: GU_POLYLINE_SIMPLE X_COLUMN 2\r\nDEFINE: GU_POLYLINE_SIMPLE Y_COLUMN 3\r\n"
               "EXECUTE: gu_polyline_simple\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = ov_test::Load_Plot(site / "Outline.Ov2D");
  ASSERT_NE(map, nullptr);
  // TSCBase is enough as the type, because only the count and the vertices are read.
  const auto polylines = items<TSCBase>(*map, TSCKind::Polyline);
  ASSERT_EQ(polylines.size(), 1u);
  ASSERT_EQ(polylines[0]->Count(), 2);
  // The first vertex's X and the second one's Y together show that the rows' order is kept.
  EXPECT_NEAR(polylines[0]->Vertices()[0].x, 100, 1e-6);
  EXPECT_NEAR(polylines[0]->Vertices()[1].y, 200, 1e-6);
}

// Figures from the datasheet files that the rows name: polygons filled with
// each row's own pattern and captioned with its name at the file's mean,
// polylines in each row's line type with each row's symbol; a row whose file
// is missing is passed over.
class OutlineFilesTest : public OutlineMapsBatchTest {
 protected:
  void SetUp() override {
    // The base must run first: it creates the folder that the datasheets below are written to.
    OutlineMapsBatchTest::SetUp();
    write_points(site / "Lake.ovDat", {{10, 10}, {10, 50}, {50, 50}, {50, 10}});
    // The mean of these corners is (320, 220), while the centre of their bounding box is (330,
    // 230), so the caption check can tell the two apart. For the Lake square both are (30, 30).
    write_points(site / "Pond.ovDat", {{300, 200}, {300, 260}, {360, 200}});
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(8, 8);
    sheet.Define_Column(2, "File");
    sheet.Define_Column(3, "Name");
    sheet.Define_Column(4, "Fill");
    sheet.Define_Column(5, "Symbol");
    // Missing.ovDat is never written. Its row stands between the two good ones, so finding Pond
    // shows that the command went on after the gap.
    const char* rows[3][4] = {{"Lake.ovDat", "Lake", "5/2/255/0/1", "3/255"},
                              {"Missing.ovDat", "Gone", "5/2/255/0/1", "3/255"},
                              {"Pond.ovDat", "Pond", "6/2/65280/0/1", "9/65280"}};
    // The table's four entries go to columns 2 to 5, in the order defined above.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), std::string_view(rows[r][c]));
    sheet.XML_Save((site / "Files.ovDat").string(), false);
  }
};

// FILL_SCHEME 2 is used with PATTERN_COLUMN 4, so each polygon's fill is expected from its own
// row. The missing file must not fail the run: the exit code is 0 with two polygons drawn.
TEST_F(OutlineFilesTest, polygons_from_files_with_their_rows_patterns_and_names) {
  const ov_test::batch_run result =
      run("Files.ovDat",
          "DEFINE: GU_POLYGONS_ADVANCED FILE_COLUMN 2\r\nDEFINE: GU_POLYGONS_ADVANCED FILL_SCHEME 2\r\n"
          "DEFINE: GU_POLYGONS_ADVANCED PATTERN_COLUMN 4\r\nDEFINE: GU_POLYGONS_ADVANCED COLORS_ONLY No\r\n"
          "DEFINE: GU_POLYGONS_ADVANCED PLOT_TITLES Yes\r\nDEFINE: GU_POLYGONS_ADVANCED NAME_COLUMN 3\r\n"
          "DEFINE: GU_POLYGONS_ADVANCED FONT_SIZE 1\r\nEXECUTE: gu_polygons_advanced\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = ov_test::Load_Plot(site / "Outline.Ov2D");
  ASSERT_NE(map, nullptr);
  const auto polygons = ov_test::Items_On<TSCPolyfill>(*map, "Polygons", TSCKind::Polyfill);
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_EQ(polygons[0]->Count(), 4);
  EXPECT_EQ(polygons[0]->fBackground, 255);
  EXPECT_TRUE(polygons[0]->fPlotPattern);
  // Lake's pattern 5/2/255/0/1 gives the number from its first field and the background from its
  // third.
  EXPECT_EQ(polygons[0]->fPattern.Number, 5);
  // The second polygon comes from the third row, since the row between them draws nothing.
  EXPECT_EQ(polygons[1]->Count(), 3);
  EXPECT_EQ(polygons[1]->fBackground, 65280);
  const auto names = ov_test::Items_On<TScText>(*map, "Polygons", TSCKind::Text);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0]->fText, "Lake");
  EXPECT_NEAR(names[0]->Vertices()[0].x, 30, 1e-6);
  EXPECT_NEAR(names[0]->Vertices()[0].y, 30, 1e-6);
  EXPECT_EQ(names[1]->fText, "Pond");
  EXPECT_NEAR(names[1]->Vertices()[0].x, 320, 1e-6);
  EXPECT_NEAR(names[1]->Vertices()[0].y, 220, 1e-6);
}

// The line style comes from FIXED_LTYPE, as the datasheet has no line type column; the symbols
// come from column 5, row by row.
TEST_F(OutlineFilesTest, polylines_from_files_with_their_rows_line_types_and_symbols) {
  const ov_test::batch_run result =
      run("Files.ovDat",
          "DEFINE: GU_POLYLINES_ADVANCED FILE_COLUMN 2\r\nDEFINE: GU_POLYLINES_ADVANCED LTYPE_SCHEME 1\r\n"
          "DEFINE: GU_POLYLINES_ADVANCED FIXED_LTYPE DASH/3/16711680\r\n"
          "DEFINE: GU_POLYLINES_ADVANCED PLOT_LABELS Yes\r\nDEFINE: GU_POLYLINES_ADVANCED NAME_COLUMN 3\r\n"
          "DEFINE: GU_POLYLINES_ADVANCED PLOT_SYMBOLS Yes\r\nDEFINE: GU_POLYLINES_ADVANCED SYMBOL_TYPE 8\r\n"
          "DEFINE: GU_POLYLINES_ADVANCED SYMBOL_COLUMN 5\r\nDEFINE: GU_POLYLINES_ADVANCED SYMBOL_SIZE 1\r\n"
          "DEFINE: GU_POLYLINES_ADVANCED SYMBOL_SPACING 2\r\nDEFINE: GU_POLYLINES_ADVANCED SMOOTHING 0\r\n"
          "EXECUTE: gu_polylines_advanced\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = ov_test::Load_Plot(site / "Outline.Ov2D");
  ASSERT_NE(map, nullptr);
  const auto lines = ov_test::Items_On<TSCPolyline>(*map, "Polylines", TSCKind::Polyline);
  ASSERT_EQ(lines.size(), 2u);
  // With SMOOTHING 0 the line keeps just the file's four points, so vertex 2 is still the corner
  // at (50, 50).
  EXPECT_EQ(lines[0]->Count(), 4);
  EXPECT_NEAR(lines[0]->Vertices()[2].x, 50, 1e-6);
  EXPECT_EQ(lines[0]->fLineStyle.color, 16711680);
  EXPECT_EQ(lines[0]->fLineStyle.width, 3);
  // The name is kept as the polyline's own caption, so it is read from the line and not from a
  // text item.
  EXPECT_EQ(lines[0]->fCaption, "Lake");
  EXPECT_EQ(lines[0]->fAppendage_Type, plSymbol);
  // A symbol entry is number/colour: 3/255 for Lake and 9/65280 for Pond.
  EXPECT_EQ(lines[0]->fSymbol_Number, 3);
  EXPECT_EQ(lines[1]->fSymbol_Number, 9);
  EXPECT_EQ(lines[1]->fSymbol_Color, 65280);
  // Size 1 % is 5 m and spacing 2 % is 10 m.
  EXPECT_NEAR(lines[1]->fAppendage_Size, 5, 1e-6);
  EXPECT_NEAR(lines[1]->fAppendage_Spacing, 10, 1e-6);
}

// A seismic line of three shot points: the line, the start symbol with the
// line's title and the other points' symbols with their numbers, the labels
// one symbol size up and right of their points.
TEST_F(OutlineMapsBatchTest, shot_point_lines_with_their_start_and_numbers) {
  write_points(site / "Line_7.ovDat", {{100, 100}, {150, 100}, {200, 100}});
  // A line of a single shot point covers the edge case: it still gets its start symbol and title,
  // but no polyline.
  write_points(site / "Line_8.ovDat", {{100, 250}});
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(6, 6);
  sheet.Define_Column(2, "Title");
  sheet.Define_Column(3, "File");
  sheet.Add(2, sheet.Grid_Row_Of(1), std::string_view("L-7"));
  sheet.Add(3, sheet.Grid_Row_Of(1), std::string_view("Line_7.ovDat"));
  sheet.Add(2, sheet.Grid_Row_Of(2), std::string_view("L-8"));
  sheet.Add(3, sheet.Grid_Row_Of(2), std::string_view("Line_8.ovDat"));
  sheet.XML_Save((site / "Shots.ovDat").string(), false);
  const ov_test::batch_run result =
      run("Shots.ovDat",
          "DEFINE: SEISMAP TITLE_COLUMN 2\r\nDEFINE: SEISMAP FILE_COLUMN 3\r\nDEFINE: SEISMAP POLYLINE_LTYPE SOLID/1/0\r\n"
          "DEFINE: SEISMAP START_SYMBOL 2/255\r\nDEFINE: SEISMAP POINT_SYMBOL 14/0\r\nDEFINE: SEISMAP SYMBOL_SIZE 1\r\n"
          "DEFINE: SEISMAP LABEL_START Yes\r\nDEFINE: SEISMAP LABEL_POINTS Yes\r\nDEFINE: SEISMAP LABEL_SIZE 0.5\r\n"
          "EXECUTE: seismap\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = ov_test::Load_Plot(site / "Outline.Ov2D");
  ASSERT_NE(map, nullptr);
  // Two rows but one polyline, as Line_8 has only one point.
  EXPECT_EQ(items<TSCBase>(*map, TSCKind::Polyline).size(), 1u);
  const auto symbols = items<TSCSymbol>(*map, TSCKind::Symbol);
  ASSERT_EQ(symbols.size(), 4u);
  // Symbols follow the rows: start and two points of Line_7, then the start of Line_8. That makes
  // 3 + 1 = 4.
  const int indices[4] = {2, 14, 14, 2};
  for (std::size_t n = 0; n < 4; ++n) {
    EXPECT_EQ(symbols[n]->fIndex, indices[n]);
    EXPECT_NEAR(symbols[n]->fWidth, 5, 1e-6);
  }
  const auto labels = items<TScText>(*map, TSCKind::Text);
  ASSERT_EQ(labels.size(), 4u);
  // Numbers are positions along the line counted from 1. The first point shows the title instead,
  // so the numbers begin at 2.
  const char* texts[4] = {"L-7", "2", "3", "L-8"};
  // The shift is the symbol size of 5 m both ways, not the label size of 2.5 m: the point (150,
  // 100) has its label at (155, 105).
  const xy_type at[4] = {{105, 105}, {155, 105}, {205, 105}, {105, 255}};
  for (std::size_t n = 0; n < 4; ++n) {
    EXPECT_EQ(labels[n]->fText, texts[n]);
    EXPECT_NEAR(labels[n]->Vertices()[0].x, at[n].x, 1e-6);
    EXPECT_NEAR(labels[n]->Vertices()[0].y, at[n].y, 1e-6);
  }
}

}  // namespace
