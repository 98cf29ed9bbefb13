// The datasheet's two-point line maps (linemap, arrow_map, linmap) run by
// the built program from scripts on a project of 400 by 300 m, whose
// horizontal diagonal is 500 m: one percent of it is 5 m.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "diagrams/diagram_checks.h"
#include "plot2d/sc_arrow.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

// One datasheet row. The member order lets rows be brace-initialised as start point, end point,
// name, style. The two strings are plain pointers that are not copied here, so the text must
// outlive the row; the tests use string literals.
struct segment_row {
  double x1, y1, x2, y2;
  const char* name;
  const char* style;
};

// Writes the rows as a datasheet with the coordinates in columns 2 to 5, the name in 6 and the
// style in 7. The scripts pick columns by these numbers, so moving one here means changing the
// X1_COLUMN to Y2_COLUMN lines in run() and the label and style columns in the tests.
void write_segments(const fs::path& file, const std::vector<segment_row>& rows) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(10, static_cast<std::int32_t>(rows.size()) + 4);
  const char* titles[] = {"X1", "Y1", "X2", "Y2"};
  for (int c = 0; c < 4; ++c) sheet.Define_Column(c + 2, titles[c], ctXY, XY_LCS_Meters);
  sheet.Define_Column(6, "Name");
  sheet.Define_Column(7, "Style");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Data rows count from 1 and are mapped to the sheet's own row numbers, so the first segment
    // (r = 0) asks for data row 1.
    const std::int32_t row = sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1);
    const double values[4] = {rows[r].x1, rows[r].y1, rows[r].x2, rows[r].y2};
    for (int c = 0; c < 4; ++c) sheet.Add(c + 2, row, values[c], 6);
    sheet.Add(6, row, std::string_view(rows[r].name));
    sheet.Add(7, row, std::string_view(rows[r].style));
  }
  sheet.XML_Save(file.string(), false);
}

class LineMapsBatchTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  // Initialised from environment.root(), so it has to stay declared after environment: members are
  // built in declaration order.
  fs::path site = environment.root() / "Site";
  // Two long lines, a short one and one of no length.
  const std::vector<segment_row> segments = {{100, 100, 140, 130, "A", "DASH/2/255"},
                                             {200, 100, 200, 110, "B", ""},
                                             {300, 200, 300, 200, "C", ""},
                                             {50, 250, 10, 280, "D", ""}};

  // The folder has to exist before the datasheet can be saved into it. The registry variable names
  // a file that this fixture does not create.
  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    write_segments(site / "Segments.ovDat", segments);
  }

  // Puts the shared settings first and the caller's lines last, so those lines must carry the
  // section's remaining options and end with the EXECUTE command. The maximum length filter and
  // the second azimuth filter are switched off here, which leaves a test only the minimum length
  // and FILTER_1 to set.
  ov_test::batch_run run(const std::string& sheet, const std::string& section, const std::string& lines) {
    // The stream is a temporary that is destroyed at the end of this statement, so the script is
    // flushed and closed before the program is started on it. A named stream would still be open
    // at that point.
    std::ofstream(site / "Run.ocl") << "DIMENSIONS: 0 400 50 0 300 50 40 120 20\r\n"
                                       "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\r\n"
                                       "DATASHEET: "
                                    << sheet
                                    << "\r\nDEFINE: MAP_BORDER PLOT_BORDER No\r\n"
                                       "DEFINE: GENERAL 2D_OUTPUT Lines.Ov2D\r\n"
                                       "DEFINE: LENGTH_FILTER MAX_LENGTH_FILTER No\r\n"
                                       "DEFINE: AZIMUTH_FILTER FILTER_2 No\r\n"
                                    << "DEFINE: " << section << " X1_COLUMN 2\r\nDEFINE: " << section
                                    << " Y1_COLUMN 3\r\nDEFINE: " << section << " X2_COLUMN 4\r\nDEFINE: " << section
                                    << " Y2_COLUMN 5\r\n"
                                    << lines;
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }

  // A function that returns a value cannot use the ASSERT macros, so a plot that fails to load is
  // recorded here and handed back as null. Callers check the exit code first and then assert on
  // the pointer before using it.
  std::unique_ptr<TGPrime> plot() {
    std::unique_ptr<TGPrime> p = ov_test::Load_Plot(site / "Lines.Ov2D");
    EXPECT_NE(p, nullptr);
    return p;
  }
};

// Lines shorter than 20 m are rejected: no arrow, no point-2 symbol, but
// their point-1 symbols and labels stay; the first line takes its line type
// from its row, and the labels sit 10 m east of their points.
TEST_F(LineMapsBatchTest, line_map_filters_lines_but_keeps_their_first_points) {
  // Symbol, label, arrowhead and offset sizes are percentages of the 500 m diagonal, but
  // MIN_LENGTH is in metres: read as a percentage, 20 would be 100 m and would reject the 50 m
  // lines too.
  const ov_test::batch_run result = run(
      "Segments.ovDat", "LINEMAP",
      "DEFINE: LINEMAP PLOT_SYMBOL_1 Yes\r\nDEFINE: LINEMAP SYMBOL_1_FIXED Yes\r\nDEFINE: LINEMAP SYMBOL_1_SYMBOL 3/255\r\n"
      "DEFINE: LINEMAP SYMBOL_1_SIZE 1\r\nDEFINE: LINEMAP PLOT_SYMBOL_2 Yes\r\nDEFINE: LINEMAP SYMBOL_2_FIXED Yes\r\n"
      "DEFINE: LINEMAP SYMBOL_2_SYMBOL 14/0\r\nDEFINE: LINEMAP SYMBOL_2_SIZE 2\r\n"
      "DEFINE: LINEMAP PLOT_LABEL_1 Yes\r\nDEFINE: LINEMAP LABEL_1_FIXED No\r\nDEFINE: LINEMAP LABEL_1_COLUMN 6\r\n"
      "DEFINE: LINEMAP LABEL_1_SIZE 1\r\nDEFINE: LINEMAP PLOT_LABEL_2 No\r\n"
      "DEFINE: LINEMAP LINESTYLE_FIXED No\r\nDEFINE: LINEMAP LINESTYLE_COLUMN 7\r\n"
      "DEFINE: LINEMAP PLOT_ARROWHEAD Yes\r\nDEFINE: LINEMAP FILL_ARROWHEADS Yes\r\nDEFINE: LINEMAP ARROWHEAD_SIZE 1\r\n"
      "DEFINE: LINEMAP AUTO_OFFSET No\r\nDEFINE: LINEMAP LABEL_X_OFFSET 2\r\nDEFINE: LINEMAP LABEL_Y_OFFSET 0\r\n"
      "DEFINE: LINEMAP PLOT_LEADER_LINES No\r\n"
      "DEFINE: LENGTH_FILTER MIN_LENGTH_FILTER Yes\r\nDEFINE: LENGTH_FILTER MIN_LENGTH 20\r\n"
      "DEFINE: AZIMUTH_FILTER FILTER_1 No\r\nEXECUTE: linemap\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = plot();
  ASSERT_NE(map, nullptr);
  const auto arrows = ov_test::Items_On<TSCArrow>(*map, "Lines", TSCKind::Arrow);
  ASSERT_EQ(arrows.size(), 2u);
  // A and D both span 40 by 30 m and are 50 m long, so they pass the 20 m limit; B at 10 m and C
  // at 0 m do not. The arrows come in sheet order, hence rows 0 and 3.
  const std::size_t long_rows[2] = {0, 3};
  for (std::size_t n = 0; n < 2; ++n) {
    const segment_row& s = segments[long_rows[n]];
    ASSERT_EQ(arrows[n]->Count(), 2);
    EXPECT_NEAR(arrows[n]->Vertices()[0].x, s.x1, 1e-6);
    EXPECT_NEAR(arrows[n]->Vertices()[0].y, s.y1, 1e-6);
    EXPECT_NEAR(arrows[n]->Vertices()[1].x, s.x2, 1e-6);
    EXPECT_NEAR(arrows[n]->Vertices()[1].y, s.y2, 1e-6);
    EXPECT_NEAR(arrows[n]->HeadLength, 5, 1e-6);
    EXPECT_TRUE(arrows[n]->ClosedHead);
  }
  // Width 2 and colour 255 come from A's style text, DASH/2/255. D is drawn after A, and its black
  // line shows that A's colour does not carry over to later rows.
  EXPECT_EQ(arrows[0]->fLineStyle.color, 255);
  EXPECT_EQ(arrows[0]->fLineStyle.width, 2);
  EXPECT_EQ(arrows[1]->fLineStyle.color, clBlack);

  const auto first = ov_test::Items_On<TSCSymbol>(*map, "Pt#1 Symbols", TSCKind::Symbol);
  // No first point is dropped, so symbol n belongs to row n; the second points below need the row
  // looked up instead.
  ASSERT_EQ(first.size(), 4u);
  for (std::size_t n = 0; n < 4; ++n) {
    EXPECT_NEAR(first[n]->Vertices()[0].x, segments[n].x1, 1e-6);
    EXPECT_NEAR(first[n]->Vertices()[0].y, segments[n].y1, 1e-6);
    EXPECT_EQ(first[n]->fIndex, 3);
    EXPECT_NEAR(first[n]->fWidth, 5, 1e-6);
  }
  const auto second = ov_test::Items_On<TSCSymbol>(*map, "Pt#2 Symbols", TSCKind::Symbol);
  ASSERT_EQ(second.size(), 2u);
  // Only A and D have a second symbol, so index 1 is row 3. Its size of 2 percent gives 10 m,
  // against 5 m for the first symbols.
  EXPECT_NEAR(second[1]->Vertices()[0].x, segments[3].x2, 1e-6);
  EXPECT_NEAR(second[1]->fWidth, 10, 1e-6);

  const auto labels = ov_test::Items_On<TScText>(*map, "Pt#1 Labels", TSCKind::Text);
  ASSERT_EQ(labels.size(), 4u);
  for (std::size_t n = 0; n < 4; ++n) {
    EXPECT_EQ(labels[n]->fText, segments[n].name);
    // The X offset of 2 percent of 500 m is 10 m, and the Y offset of 0 leaves the label level
    // with its point.
    EXPECT_NEAR(labels[n]->Vertices()[0].x, segments[n].x1 + 10, 1e-6);
    EXPECT_NEAR(labels[n]->Vertices()[0].y, segments[n].y1, 1e-6);
  }
}

// Labels of lines that start at one point are moved apart: no two label
// boxes overlap, each has a leader from its point, and every label stays
// off the point.
TEST_F(LineMapsBatchTest, line_map_places_crowded_labels_clear_of_each_other) {
  std::vector<segment_row> star;
  const char* names[] = {"North", "East", "South", "West", "Centre"};
  // The lines leave (200, 150) at steps of 1.2 radians, about 69 degrees, clockwise from north,
  // each 40 m long. The last is at 4.8 radians, short of a full turn, so no two coincide. The
  // names are only label texts, not directions.
  for (int n = 0; n < 5; ++n)
    star.push_back({200, 150, 200 + 40 * std::sin(n * 1.2), 150 + 40 * std::cos(n * 1.2), names[n], ""});
  write_segments(site / "Star.ovDat", star);
  const ov_test::batch_run result = run(
      "Star.ovDat", "LINEMAP",
      "DEFINE: LINEMAP PLOT_SYMBOL_1 No\r\nDEFINE: LINEMAP PLOT_SYMBOL_2 No\r\n"
      "DEFINE: LINEMAP PLOT_LABEL_1 Yes\r\nDEFINE: LINEMAP LABEL_1_FIXED No\r\nDEFINE: LINEMAP LABEL_1_COLUMN 6\r\n"
      "DEFINE: LINEMAP LABEL_1_SIZE 2\r\nDEFINE: LINEMAP PLOT_LABEL_2 No\r\n"
      "DEFINE: LINEMAP LINESTYLE_FIXED Yes\r\nDEFINE: LINEMAP PLOT_ARROWHEAD No\r\n"
      "DEFINE: LINEMAP AUTO_OFFSET Yes\r\nDEFINE: LINEMAP PLOT_LEADER_LINES Yes\r\n"
      "DEFINE: LINEMAP LEADER_LINE_COLOR 255\r\n"
      "DEFINE: LENGTH_FILTER MIN_LENGTH_FILTER No\r\nDEFINE: AZIMUTH_FILTER FILTER_1 No\r\nEXECUTE: linemap\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = plot();
  ASSERT_NE(map, nullptr);
  // With PLOT_ARROWHEAD off the segments are plain line items, not arrows, so they are counted by
  // that kind.
  EXPECT_EQ(ov_test::Items_On<TSCBase>(*map, "Lines", TSCKind::Line).size(), 5u);
  const auto labels = ov_test::Items_On<TScText>(*map, "Pt#1 Labels", TSCKind::Text);
  ASSERT_EQ(labels.size(), 5u);
  for (std::size_t a = 0; a < labels.size(); ++a) {
    const Rectangle_Type& r = labels[a]->fBounds;
    // A box without width would make the overlap checks below nearly meaningless, so it is ruled
    // out first.
    EXPECT_GT(r.X_Max - r.X_Min, 0);
    EXPECT_FALSE(r.X_Min <= 200 && 200 <= r.X_Max && r.Y_Min <= 150 && 150 <= r.Y_Max) << labels[a]->fText;
    for (std::size_t b = a + 1; b < labels.size(); ++b) {
      const Rectangle_Type& q = labels[b]->fBounds;
      // Two boxes are apart when a gap separates them along either axis. The comparisons are
      // strict, so boxes that merely touch count as overlapping.
      const bool apart = r.X_Max < q.X_Min || q.X_Max < r.X_Min || r.Y_Max < q.Y_Min || q.Y_Max < r.Y_Min;
      EXPECT_TRUE(apart) << labels[a]->fText << " and " << labels[b]->fText;
    }
  }
  // Leaders share the layer of their labels and are told apart by item kind.
  const auto leaders = ov_test::Items_On<TSCLine>(*map, "Pt#1 Labels", TSCKind::Line);
  ASSERT_EQ(leaders.size(), 5u);
  EXPECT_EQ(leaders[0]->fLineStyle.color, 255);
}

// Arrows with heads of 2 % of the diagonal (10 m); the short arrow and the
// one of no length are left out.
TEST_F(LineMapsBatchTest, arrow_map_omits_short_arrows) {
  const ov_test::batch_run result =
      run("Segments.ovDat", "ARROW_MAP",
          "DEFINE: ARROW_MAP UNIFORM_STYLE Yes\r\nDEFINE: ARROW_MAP LINE_STYLE SOLID/1/65280\r\n"
          "DEFINE: ARROW_MAP OMIT_SHORT_ARROWS Yes\r\nDEFINE: ARROW_MAP MINIMUM_LENGTH 20\r\n"
          "DEFINE: ARROW_MAP FILL_HEADS No\r\nDEFINE: ARROW_MAP HEAD_SIZE 2\r\nEXECUTE: arrow_map\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = plot();
  ASSERT_NE(map, nullptr);
  std::vector<const TSCArrow*> arrows;
  // Searches the whole plot without naming a layer. The kind is tested first because static_cast
  // does not check the type itself.
  for (const TSCBase* item : map->Items())
    if (item->Kind() == TSCKind::Arrow) arrows.push_back(static_cast<const TSCArrow*>(item));
  ASSERT_EQ(arrows.size(), 2u);
  EXPECT_NEAR(arrows[0]->Vertices()[1].x, 140, 1e-6);
  EXPECT_NEAR(arrows[1]->Vertices()[1].y, 280, 1e-6);
  for (const TSCArrow* arrow : arrows) {
    EXPECT_NEAR(arrow->HeadLength, 10, 1e-6);
    EXPECT_FALSE(arrow->ClosedHead);
    // The uniform style wins over the row's own: A's row asks for colour 255 but is drawn in
    // 65280.
    EXPECT_EQ(arrow->fLineStyle.color, 65280);
  }
}

// Lineaments at 10 and 190 degrees are one direction, inside the sector 0
// to 20; one at 100 degrees is outside it and one of no length is nothing.
TEST_F(LineMapsBatchTest, lineation_map_folds_directions_into_the_half_circle) {
  // Builds a 30 m segment from (200, 150) at an azimuth clockwise from north, which is why x takes
  // the sine and y the cosine. Azimuth 10 ends near (205.2, 179.5), azimuth 190 near (194.8,
  // 120.5).
  const auto along = [](double azimuth) {
    const double a = azimuth * M_PI / 180;
    return segment_row{200, 150, 200 + 30 * std::sin(a), 150 + 30 * std::cos(a), "", "DOT/1/255"};
  };
  write_segments(site / "Lineaments.ovDat",
                 {along(10), along(190), along(100), segment_row{50, 50, 50, 50, "", "DOT/1/255"}});
  // The minimum length filter is off, so the segment of no length has to be dropped without its
  // help.
  const ov_test::batch_run result =
      run("Lineaments.ovDat", "LINMAP",
          "DEFINE: LINMAP FIXED_STYLE No\r\nDEFINE: LINMAP STYLE_COLUMN 7\r\n"
          "DEFINE: LENGTH_FILTER MIN_LENGTH_FILTER No\r\nDEFINE: AZIMUTH_FILTER FILTER_1 Yes\r\n"
          "DEFINE: AZIMUTH_FILTER FILTER_1_MIN 0\r\nDEFINE: AZIMUTH_FILTER FILTER_1_MAX 20\r\nEXECUTE: linmap\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = plot();
  ASSERT_NE(map, nullptr);
  std::vector<const TSCLine*> lines;
  for (const TSCBase* item : map->Items())
    if (item->Kind() == TSCKind::Line) lines.push_back(static_cast<const TSCLine*>(item));
  ASSERT_EQ(lines.size(), 2u);
  // Folding 190 to 10 degrees serves only the sector test. The second line still ends south of its
  // start, at about y = 120.5, so its end points are drawn as given.
  EXPECT_GT(lines[0]->Vertices()[1].y, 150);
  EXPECT_LT(lines[1]->Vertices()[1].y, 150);
  EXPECT_EQ(lines[0]->fLineStyle.color, 255);
}

}  // namespace
