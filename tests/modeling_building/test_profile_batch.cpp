/*
 * Runs the built program on scripts for straight vertical profiles and one plan map, then reads
 * the pages it wrote and compares their vertices, layers, styles and headers with values worked
 * out here. SetUp lays a grid and a block model with formula-made node values into a sample
 * project. A test joins project_lines, a traverse and its own options into a script, passes it to
 * run, checks exit_code and opens the page. The expected numbers come from the same formulas as
 * the node values, so formulas, grid spacing and script dimensions have to be changed together.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ranges.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "modeling_building/section_batch_site.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_circle.h"
#include "plot2d/sc_color_fill.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

// Straight profiles run by the built program on a copy of the section
// sample, through a grid and a block model whose node values follow no
// plane, so that a value taken from the wrong node shows.
class ProfileBatchTest : public SectionBatchSiteTest {
 protected:

  // 0..400 by 50 in x, 0..300 by 50 in y, as the project.
  static double grid_value(int i, int j) { return 100 + 7 * ((i * 5 + j * 3) % 11) + 0.5 * i; }
  // Successive nodes along an axis differ by more than a steady step because of the remainder, so
  // a neighbour's value is told apart. Node (3, 2, 1) gives (21 + 26 + 29) % 17 + 1 = 76 % 17 + 1
  // = 9. The values are whole numbers from 0 to 20, which a float holds exactly.
  static float model_value(int i, int j, int k) { return static_cast<float>((i * 7 + j * 13 + k * 29) % 17 + k); }

  // A skip raised in the base SetUp only leaves that function, so it is asked for here before
  // anything is written to the site. Make_Site comes before the saves because both files go into
  // the folder it prepares.
  void SetUp() override {
    SectionBatchSiteTest::SetUp();
    if (IsSkipped()) return;
    Make_Site("Line");
    TGrd grid;
    // Node counts include both ends: 400 / 50 + 1 = 9 columns and 300 / 50 + 1 = 7 rows. The loops
    // below and the row and column numbers used in the tests rely on these counts.
    grid.AllocateNewGrid(blok_type{0, 400, 50, 9, 0, 300, 50, 7});
    // Node (4, 2), at x 200 and y 100, gets 100 + 7 * ((20 + 6) % 11) + 2 = 130, while its
    // neighbour (5, 2) gets 165.5. Such jumps make a shift by one node far larger than the
    // tolerances of the tests.
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j < 7; ++j) grid.Save_Node(i, j, grid_value(i, j));
    ASSERT_TRUE(grid.Save((site / "Surface.OvGrd").string()));

    TSolid model;
    // The model has five levels at 40, 60, 80, 100 and 120. Its spacing of 20 is its own and
    // differs from the 10 that project_lines gives the project, so level numbers in the tests have
    // to be worked out with 20.
    model.x_min = 0, model.y_min = 0, model.z_min = 40;
    model.x_spacing = model.y_spacing = 50, model.z_spacing = 20;
    model.X_Nodes = 9, model.Y_Nodes = 7, model.Z_Nodes = 5;
    model.x_max = 400, model.y_max = 300, model.z_max = 120;
    model.Initialize(0);
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j < 7; ++j)
        for (int k = 0; k < 5; ++k) model.Save_Node(i, j, k, model_value(i, j, k));
    ASSERT_TRUE(model.save_model((site / "Grade.OvMod").string()));
  }

  // Hides the base class's run and fixes its second argument to the site's tmp folder. The
  // strip-log test searches that same folder for files left behind, so the two paths have to stay
  // equal.
  void run(const std::string& script) { SectionBatchSiteTest::run(script, site / "tmp"); }

  // Uses EXPECT_TRUE because a fatal assertion can't be used in a function that returns a value. A
  // missing file is therefore recorded as a failure and the page object is still built, which is
  // why the tests assert the exit code before they call this.
  std::unique_ptr<S2D_Object> page(const std::string& name) {
    const fs::path file = site / name;
    EXPECT_TRUE(fs::exists(file)) << file;
    return std::make_unique<S2D_Object>(scUnknown, false, file.string());
  }

  // Returns four complete script lines, the last one ended too, so that further DEFINE lines can
  // be appended directly. std::to_string writes six decimals: 150.5 becomes 150.500000.
  static std::string traverse(double x1, double y1, double x2, double y2) {
    return "DEFINE: PROFILE X1 " + std::to_string(x1) + "\nDEFINE: PROFILE Y1 " + std::to_string(y1) +
           "\nDEFINE: PROFILE X2 " + std::to_string(x2) + "\nDEFINE: PROFILE Y2 " + std::to_string(y2) + "\n";
  }

  // The page titles, in drawing order.
  static std::vector<std::string> titles(S2D_Object& plot) {
    // The order in which the items are found is kept, since the stacked series compares its titles
    // as a list and not as a set.
    std::vector<std::string> found;
    for (TSCBase* item : Section_Items_Of(plot, "TScText", plot.Layer_Number("Annotation.Title")))
      found.push_back(static_cast<TScText*>(item)->fText);
    return found;
  }

  // A value of the project's settings file as the run left it.
  std::string Project_Setting(const std::string& section, const std::string& name) const {
    // Opened as binary so that line ends arrive unchanged on all platforms; the carriage return is
    // then taken off by hand, or it would end up in the returned value.
    std::ifstream file(site / "System" / "Menus.Ini", std::ios::binary);
    std::string line, current;
    while (std::getline(file, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The heading [PROFILE_OPTIONS] leaves PROFILE_OPTIONS as the current section. An entry
      // counts only inside the wanted section and only when the line starts with the name and an
      // equals sign, so TITLE does not match a longer name such as TITLE_SIZE. The first match is
      // returned.
      if (!line.empty() && line.front() == '[') current = line.substr(1, line.find(']') - 1);
      else if (current == section && line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
    }
    // Also the answer when the file can't be opened, as the loop then reads nothing. The marker
    // differs from an entry that is present but empty, which gives an empty string.
    return "<none>";
  }

  // The vertices of the surface lines on the grid's layer.
  static std::vector<std::vector<xy_type>> surface_lines(S2D_Object& plot) {
    // The layer name contains the grid's file name, so this finds only lines drawn from
    // Surface.OvGrd. The vertices are copied and stay valid after the plot is gone.
    std::vector<std::vector<xy_type>> lines;
    for (TSCBase* item : Section_Items_Of(plot, "TSCPolyline", plot.Layer_Number("Grid Profile (Surface.OvGrd)")))
      lines.emplace_back(item->Vertices(), item->Vertices() + item->Count());
    return lines;
  }
};

// Starts nearly all the profile scripts. Tests append their own options after it, and some set an
// option again, such as PROFILE_MAP INCLUDE or the grid name, relying on the later line to win.
// The text ends with a line break so that the next DEFINE starts on a line of its own.
const char* const project_lines =
    "DIMENSIONS: 0 400 50 0 300 50 40 120 10\n"
    "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\n"
    "DEFINE: PROFILE_MAP INCLUDE No\n"
    "DEFINE: GRID_PROFILE GRID_NAME Surface.OvGrd\n"
    "DEFINE: GRID_PROFILE SMOOTHING 0\n";

// Checks the traverse recorded in the header, the order of the samples and the heights where
// samples meet nodes. Reading row 1 or 3 in place of row 2 would change the heights at once.
TEST_P(ProfileBatchTest, AGridProfileFollowsTheGridNodesAlongItsTraverse) {
  // Along the row y = 100 (j = 2), sampled every 400 / 12: every third
  // sample is a node.
  run(std::string(project_lines) + traverse(0, 100, 400, 100) +
      "DEFINE: GENERAL 2D_OUTPUT Grid_Profile.Ov2D\nEXECUTE: grid_profile\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<S2D_Object> plot = page("Grid_Profile.Ov2D");
  EXPECT_EQ(plot->Header().Diagram, scSection);
  EXPECT_EQ(plot->Header().ProfilePoints, (std::vector<xy_type>{{0, 100}, {400, 100}}));
  const auto lines = surface_lines(*plot);
  ASSERT_EQ(lines.size(), 1u);
  // Each sample once, the far end included: a page x never repeats.
  for (std::size_t k = 1; k < lines[0].size(); ++k) EXPECT_GT(lines[0][k].x, lines[0][k - 1].x) << "vertex " << k;
  EXPECT_NEAR(lines[0].back().x, 400, 1e-9);
  std::set<long> nodes;
  for (const xy_type& v : lines[0]) {
    const double x = v.x;
    const double i = x / 50;
    // Samples between node columns are passed over, as no exact height is predicted for them. At x
    // 33.3 the quotient is 0.67 and the vertex is skipped; at x 200 it is 4 and the expected
    // height is 130.
    if (std::fabs(i - std::round(i)) > 1e-9) continue;
    nodes.insert(std::lround(i));
    ASSERT_EQ(std::lround(i) % 2, 0) << "samples fall on every other node column";
    EXPECT_NEAR(v.y, grid_value(static_cast<int>(std::lround(i)), 2), 1e-6) << "at x " << x;
  }
  // Guards against a loop that skipped everything: the samples at x 0, 100, 200, 300 and 400 must
  // all have been met, or the height checks above would have passed without testing much.
  EXPECT_EQ(nodes, (std::set<long>{0, 2, 4, 6, 8}));
}

// The script sets a contour interval of 1234, far beyond the model's range of 0 to 20, so that a
// page drawn with the leftover option can be told from one drawn with a proposed interval.
TEST_P(ProfileBatchTest, ABlockModelProfileCarriesTheModelValuesOfTheNodesOnItsLine) {
  // Along the node column x = 150 (i = 3) from south to north, so that
  // the slice's cell corners stand on the nodes.
  run(std::string(project_lines) + traverse(150, 0, 150, 300) +
      "DEFINE: S_PROFILE MODEL_NAME Grade.OvMod\n"
      "DEFINE: COLORFILL INCLUDE_COLORFILL Yes\n"
      "DEFINE: COLORFILL CLASS_BASED No\n"
      "DEFINE: COLORFILL COLOR_SCHEME 0\n"
      "DEFINE: COLORFILL CYCLES 1\n"
      "DEFINE: COLORFILL CONTOUR_INTERVAL 1234\n"
      "DEFINE: GENERAL 2D_OUTPUT Solid_Profile.Ov2D\nEXECUTE: solid_profile\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<S2D_Object> plot = page("Solid_Profile.Ov2D");
  const auto fills = Section_Items_Of(*plot, "TSCColorFill", plot->Layer_Number("Profile.Solid.Colorfill"));
  ASSERT_FALSE(fills.empty());
  int corners = 0;
  // One flag for each of the seven node rows along y. A flag is set only by a corner standing
  // right on its row, not by one that merely rounds to it.
  std::vector<bool> seen(7, false);
  for (TSCBase* item : fills)
    for (const triangle_item_type& t : static_cast<TSCColorFill*>(item)->Tris)
      for (const xyz_type& p : {t.p1, t.p2, t.p3}) {
        // Page x is the northing; every corner carries the node nearest
        // to its map point, half a level above it.
        const int j = static_cast<int>(std::lround(p.X / 50));
        // Undoes the half-level shift between page and model. A corner at page elevation 50 gives
        // (50 + 10 - 40) / 20 = 1, the level at 60, so the page point lies 10 below the node whose
        // value it carries. Half of the spacing of 20 is the 10 added here, so both numbers change
        // with the model.
        const int k = static_cast<int>(std::lround((p.Y + 10 - 40) / 20));
        // Corners between node rows are checked too, against the nearest row: page x 33.3 gives
        // 0.67 and so j = 1, page x 66.7 gives 1.33 and again j = 1. An interpolated value would
        // fail here.
        EXPECT_NEAR(p.Z, model_value(3, j, k), 1e-4) << "page x " << p.X << " z " << 40 + k * 20;
        if (std::fabs(p.X - j * 50.0) < 1e-6) seen[static_cast<std::size_t>(j)] = true;
        ++corners;
      }
  EXPECT_GT(corners, 0);
  // The bands are drawn at the interval proposed for the model's range, not
  // at the stale one the options held before.
  for (TSCBase* item : fills) {
    const auto& fill = *static_cast<TSCColorFill*>(item);
    double interval = 0, major = 0;
    // The expected interval is computed from the range stored in the fill itself, with the
    // program's own function, so this checks that the fill uses the proposal and not what the
    // proposal is.
    Nice_Contour_Interval(20, interval, major, fill.fZMin, fill.fZMax);
    EXPECT_DOUBLE_EQ(fill.FContourInterval, interval);
  }
  // Corners lie 33.3 apart, so each third one falls on a multiple of 100. Rows 1, 3 and 5, at y
  // 50, 150 and 250, are no multiples of 33.3 and have to stay unset.
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true, false, true}))
      << "cells every 300 / 9 stand on the nodes y = 0, 100, 200 and 300";
}

// The vertices of every item on one layer of a page, item by item.
std::vector<std::vector<xy_type>> layer_vertices(S2D_Object& plot, const std::string& layer) {
  // Takes items of any class on the layer, unlike Section_Items_Of, which is also given a class
  // name. The reference and edge lines can thus be checked by their vertices alone.
  std::vector<std::vector<xy_type>> found;
  const std::int64_t id = plot.Layer_Number(layer);
  for (TSCBase* item : plot.Items())
    if (item->fLayer == id) found.emplace_back(item->Vertices(), item->Vertices() + item->Count());
  return found;
}

// Each case runs the same traverse and changes only the page options. The case options are placed
// after the shared ones, so the last case can switch the automatic interval off again by a later
// line.
TEST_P(ProfileBatchTest, AProfilePageTakesItsElevationRangeAndReferenceLinesFromItsOwnRules) {
  // The project spans 40 to 120. Automatic lines divide the range into
  // about six parts (80 / 6 = 13.3 gives a step of 20); a page range that
  // is upside down falls back to the project's and draws no lines; the
  // drawn extent is taken as it is, without a margin.
  struct {
    const char* options;
    bool from_drawing;
    std::vector<double> lines;
  } const cases[] = {
      {"DEFINE: PROFILE_OPTIONS DIMENSION_METHOD 0\n", false, {120, 100, 80, 60, 40}},
      {"DEFINE: PROFILE_OPTIONS DIMENSION_METHOD 2\n"
       "DEFINE: PROFILE_OPTIONS MINIMUM_ELEVATION 100\n"
       "DEFINE: PROFILE_OPTIONS MAXIMUM_ELEVATION 60\n",
       false,
       {}},
      {"DEFINE: PROFILE_OPTIONS DIMENSION_METHOD 1\n"
       "DEFINE: PROFILE_OPTIONS HORIZONTAL_REFERENCE_LINES_AUTOMATIC No\n"
       "DEFINE: PROFILE_OPTIONS HORIZONTAL_REFERENCE_LINES_INTERVAL 10\n",
       true,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    run(std::string(project_lines) + traverse(0, 100, 400, 100) +
        "DEFINE: PROFILE_OPTIONS PLOT_PANEL_EDGES Yes\n"
        "DEFINE: PROFILE_OPTIONS PLOT_HORIZONTAL_REFERENCE_LINES Yes\n"
        "DEFINE: PROFILE_OPTIONS HORIZONTAL_REFERENCE_LINES_AUTOMATIC Yes\n"
        "DEFINE: PROFILE_OPTIONS HORIZONTAL_REFERENCE_LINES_BACKGROUND No\n" +
        c.options + "DEFINE: GENERAL 2D_OUTPUT Ranged.Ov2D\nEXECUTE: grid_profile\n");
    ASSERT_EQ(exit_code, 0) << errors;
    std::unique_ptr<S2D_Object> plot = page("Ranged.Ov2D");
    // The project's range is the expectation for the first two cases, including the one whose
    // minimum of 100 lies above its maximum of 60. Only the case taken from the drawing replaces
    // it.
    double bottom = 40, top = 120;
    std::vector<double> expected_lines = c.lines;
    if (c.from_drawing) {
      // The limits start inverted so that the first vertex sets both. If no surface line was found
      // they stay inverted, and the assertion after the loop stops the test.
      bottom = 1e30, top = -1e30;
      for (const auto& line : surface_lines(*plot))
        for (const xy_type& v : line) bottom = std::min(bottom, v.y), top = std::max(top, v.y);
      ASSERT_LT(bottom, top);
      // Lists the multiples of 10 inside the drawn extent from the top down, the order in which
      // the lines are compared. An extent of 112 to 137 would give 130 and 120. The small
      // allowance keeps a line that falls exactly on the bottom despite rounding.
      for (double z = std::floor(top / 10) * 10; z >= bottom - 1e-9; z -= 10) expected_lines.push_back(z);
    }
    const auto edges = layer_vertices(*plot, "Panel Annotation.Edge Lines");
    // One edge at each end of the panel is expected. The lower and upper ends are taken with min
    // and max, so the direction in which an edge was drawn does not matter.
    ASSERT_EQ(edges.size(), 2u);
    for (const auto& edge : edges) {
      ASSERT_EQ(edge.size(), 2u);
      EXPECT_NEAR(std::min(edge[0].y, edge[1].y), bottom, 1e-9);
      EXPECT_NEAR(std::max(edge[0].y, edge[1].y), top, 1e-9);
    }
    std::vector<double> lines;
    for (const auto& line : layer_vertices(*plot, "Horizontal Reference Lines")) {
      ASSERT_EQ(line.size(), 2u);
      EXPECT_EQ(line[0].x, 0);
      EXPECT_NEAR(line[1].x, 400, 1e-9) << "the lines span the traverse";
      EXPECT_EQ(line[0].y, line[1].y);
      lines.push_back(line[0].y);
    }
    ASSERT_EQ(lines.size(), expected_lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_NEAR(lines[i], expected_lines[i], 1e-9) << i;
  }
}

// Runs one script twice, first with a page for each profile and then with all of them on one page.
// The page heights measured in the first run are needed to predict the shifts in the second, so
// the order of the two runs matters.
TEST_P(ProfileBatchTest, AParallelSeriesKeepsItsSpacingOnSeparatePagesAndWhenStacked) {
  // West to east along y = 50, offset northward (azimuth 90 - 90 = 0) by
  // 100 up to 250: rows y = 50, 150 and 250, numbered from 5.
  const std::string series = std::string(project_lines) + traverse(0, 50, 400, 50) +
                             "DEFINE: PROFILE_LOCATION MULTIPLE Yes\n"
                             "DEFINE: MULTIPRO DIRECTION -90\n"
                             "DEFINE: MULTIPRO SPACING 100\n"
                             "DEFINE: MULTIPRO MAXDIST 250\n"
                             "DEFINE: MULTIPRO START 5\n"
                             "DEFINE: MULTIPRO PREFIX A\n"
                             "DEFINE: MULTIPRO OFFSET 150\n"
                             "DEFINE: MULTIPRO OVERRIDE Yes\n"
                             "DEFINE: MULTIPRO TITLE Line\n"
                             "DEFINE: PROFILE_OPTIONS PLOT_TITLE Yes\n"
                             "DEFINE: PROFILE_OPTIONS TITLE Main\n"
                             "DEFINE: GENERAL 2D_OUTPUT Series.Ov2D\n";
  run(series + "DEFINE: MULTIPRO SEPARATE Yes\nEXECUTE: grid_profile\n");
  ASSERT_EQ(exit_code, 0) << errors;
  EXPECT_FALSE(fs::exists(site / "Series_A8.Ov2D")) << "350 lies beyond the maximum offset";
  struct {
    const char* file;
    double y;
    int row;
  } const pages[] = {{"Series_A5.Ov2D", 50, 1}, {"Series_A6.Ov2D", 150, 3}, {"Series_A7.Ov2D", 250, 5}};
  std::vector<double> heights;
  for (const auto& p : pages) {
    SCOPED_TRACE(p.file);
    std::unique_ptr<S2D_Object> plot = page(p.file);
    // Height of the page as its header states it, kept for the stacked page below.
    heights.push_back(plot->Header().y_max - plot->Header().y_min);
    ASSERT_EQ(plot->Header().ProfilePoints.size(), 2u);
    EXPECT_NEAR(plot->Header().ProfilePoints[0].x, 0, 1e-6);
    EXPECT_NEAR(plot->Header().ProfilePoints[0].y, p.y, 1e-6);
    EXPECT_NEAR(plot->Header().ProfilePoints[1].x, 400, 1e-6);
    EXPECT_NEAR(plot->Header().ProfilePoints[1].y, p.y, 1e-6);
    // Cuts the number out of the file name: the seven characters of Series_ are dropped and the
    // next two kept, so Series_A5.Ov2D is expected to be titled Line A5. The title Main from the
    // profile options must not appear.
    EXPECT_EQ(titles(*plot), std::vector<std::string>{"Line " + std::string(p.file).substr(7, 2)});
    const auto lines = surface_lines(*plot);
    ASSERT_EQ(lines.size(), 1u);
    for (const xy_type& v : lines[0]) {
      if (std::fabs(v.x / 50 - std::round(v.x / 50)) < 1e-9) {
        EXPECT_NEAR(v.y, grid_value(static_cast<int>(std::lround(v.x / 50)), p.row), 1e-6) << v.x;
      }
    }
  }

  run(series + "DEFINE: MULTIPRO SEPARATE No\nEXECUTE: grid_profile\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<S2D_Object> stacked = page("Series.Ov2D");
  EXPECT_EQ(titles(*stacked), (std::vector<std::string>{"Line A5", "Line A6", "Line A7"}));
  // The series titles its pages only: the project keeps the title it had.
  EXPECT_EQ(Project_Setting("PROFILE_OPTIONS", "TITLE"), "Main");
  const auto lines = surface_lines(*stacked);
  ASSERT_EQ(lines.size(), 3u);
  // Each line is its row moved down as a whole, by 150 % of the height of
  // each page above it.
  std::vector<double> shifts;
  // The first vertex on a node column gives the shift of the line, and the others must agree with
  // it to show that the line was moved but not stretched. The lines are matched to the rows by
  // their order on the page.
  for (std::size_t n = 0; n < 3; ++n) {
    const int row = pages[n].row;
    double shift = 0;
    bool first = true;
    for (const xy_type& v : lines[n]) {
      if (std::fabs(v.x / 50 - std::round(v.x / 50)) > 1e-9) continue;
      const double s = v.y - grid_value(static_cast<int>(std::lround(v.x / 50)), row);
      if (first) shift = s, first = false;
      EXPECT_NEAR(s, shift, 1e-6) << "line " << n << " at " << v.x;
    }
    shifts.push_back(shift);
  }
  EXPECT_NEAR(shifts[0], 0, 1e-6);
  EXPECT_GT(heights[0], 0);
  // The distance is a share of the page height and not a fixed gap. With pages 80 high, the second
  // would move down 1.5 * 80 = 120, leaving 40 clear between them, and the third 1.5 * 160 = 240.
  EXPECT_NEAR(shifts[1], -1.5 * heights[0], 1e-6);
  EXPECT_NEAR(shifts[2], -1.5 * (heights[0] + heights[1]), 1e-6);
}

// Switches the profile map on after project_lines has switched it off. Boreholes and the border
// are left out of the map, and the checks look only at the traverse, its two labels and their
// place below the surface line.
TEST_P(ProfileBatchTest, AnAppendedIndexMapShowsTheTraverseWithItsLabelsBelowThePage) {
  run(std::string(project_lines) + traverse(0, 100, 400, 100) +
      "DEFINE: PROFILE_MAP INCLUDE Yes\n"
      "DEFINE: PROFILE_MAP LABEL_ENDPOINTS Yes\n"
      "DEFINE: PROFILE_OPTIONS APPEND_INDEX_MAP Yes\n"
      "DEFINE: PROFILE_OPTIONS INDEX_MAP_POSITION 3\n"
      "DEFINE: PROFILE_OPTIONS LEFT_LABEL West\n"
      "DEFINE: PROFILE_OPTIONS RIGHT_LABEL East\n"
      "DEFINE: BM_MAP INCLUDE_BOREHOLES No\n"
      "DEFINE: MAP_BORDER PLOT_BORDER No\n"
      "DEFINE: GENERAL 2D_OUTPUT Indexed.Ov2D\nEXECUTE: grid_profile\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<S2D_Object> plot = page("Indexed.Ov2D");
  const auto traverse_lines = Section_Items_Of(*plot, "TSCLine", plot->Layer_Number("Traverse.Line"));
  ASSERT_EQ(traverse_lines.size(), 1u);
  // Rescaled onto the page, the west-east traverse stays level and its
  // labels keep their order.
  EXPECT_NEAR(traverse_lines[0]->Vertices()[0].y, traverse_lines[0]->Vertices()[1].y, 1e-6);
  std::map<std::string, xy_type> labels;
  for (TSCBase* item : Section_Items_Of(*plot, "TScText", plot->Layer_Number("Traverse.End Points")))
    labels[static_cast<TScText*>(item)->fText] = item->Vertices()[0];
  // Checked before the lookups below because operator[] on a map adds a missing key with zero
  // coordinates, which would then be compared as if the label had been drawn.
  ASSERT_TRUE(labels.count("West") && labels.count("East"));
  EXPECT_LT(labels["West"].x, labels["East"].x);
  double lowest = 1e30;
  for (const auto& line : surface_lines(*plot))
    for (const xy_type& v : line) lowest = std::min(lowest, v.y);
  EXPECT_LT(labels["West"].y, lowest) << "the map lies below the drawn page";
  EXPECT_LT(traverse_lines[0]->Vertices()[0].y, lowest);
}

TEST_P(ProfileBatchTest, ALithologyProfileFillsItsUnitsUnlessTheScriptTurnsTheFillOff) {
  // The lithology types' own colours: a fill with neither background nor
  // pattern nor border would be drawn as nothing at all.
  for (const bool fill : {true, false}) {
    SCOPED_TRACE(fill ? "by default" : "fill and patterns off");
    // The same file name is used in both passes. Without this, a run that wrote no page could be
    // judged by the page of the pass before it.
    fs::remove(site / "Lith.Ov2D");
    run(std::string(project_lines) + traverse(0, 50, 400, 50) +
        (fill ? "" : "DEFINE: LITHOFILL FILL_BACKGROUND No\nDEFINE: LITHOFILL PLOT_PATTERNS No\n") +
        "DEFINE: GENERAL 2D_OUTPUT Lith.Ov2D\nEXECUTE: lith_profile\n");
    ASSERT_EQ(exit_code, 0) << errors;
    auto plot = page("Lith.Ov2D");
    // The polygons have to be on the page in both passes; only their two flags follow the options.
    // An empty layer stops the test, since the loop over the fills would otherwise check nothing.
    for (const char* unit : {"Gravel", "Silt"}) {
      const auto fills = Section_Items_Of(*plot, "TSCPolyfill", plot->Layer_Number(unit));
      ASSERT_FALSE(fills.empty()) << unit;
      for (TSCBase* item : fills) {
        const auto* polyfill = static_cast<TSCPolyfill*>(item);
        EXPECT_EQ(polyfill->fFillBG, fill) << unit;
        EXPECT_EQ(polyfill->fPlotPattern, fill) << unit;
      }
    }
  }
}

// Silt's code 20000.3 is kept as 20000.30078 in every node of the model:
// the profile still draws silt, and just where it draws silt of code 2.
TEST_P(ProfileBatchTest, ALithologyProfileDrawsACodeThatANodeRoundsAsItDrawsAnExactOne) {
  // Holds the polygons of both runs by unit name, index 0 for code 2 and index 1 for code 20000.3.
  // A float near 20000 moves in steps of 1/512, and 0.3 * 512 = 153.6 rounds to 154, which gives
  // the 0.30078. A plain equality test of the node against the table's code would therefore not
  // find silt.
  std::map<std::string, std::vector<std::vector<xy_type>>> drawn[2];
  const char* const codes[] = {"2", "20000.3"};
  for (int run_index = 0; run_index < 2; ++run_index) {
    SCOPED_TRACE(codes[run_index]);
    fs::remove(site / "Lith.Ov2D");
    // The SQL block changes silt's code before the command runs, and both runs ask for a new
    // model, so that its nodes carry the code under test.
    run(std::string(project_lines) + traverse(0, 50, 400, 50) + "SQL:\nUPDATE [LithType] SET [GValue] = " +
        codes[run_index] + " WHERE [Name] = 'Silt'\nSQL-END:\n" +
        "DEFINE: LITHOMOD CREATE_NEW_MODEL Yes\nDEFINE: LITHOMOD NEW_MODEL_NAME Lith.OvMod\n"
        "DEFINE: MOD LITH_ALGORITHM 12\n"
        "DEFINE: GENERAL 2D_OUTPUT Lith.Ov2D\nEXECUTE: lith_profile\n");
    ASSERT_EQ(exit_code, 0) << errors;
    auto plot = page("Lith.Ov2D");
    for (const char* unit : {"Gravel", "Silt"})
      for (TSCBase* item : Section_Items_Of(*plot, "TSCPolyfill", plot->Layer_Number(unit)))
        drawn[run_index][unit].emplace_back(item->Vertices(), item->Vertices() + item->Count());
  }
  // Two empty pages would be equal as well, so the reference run has to have drawn both units
  // before the comparison means something.
  ASSERT_FALSE(drawn[0]["Silt"].empty());
  ASSERT_FALSE(drawn[0]["Gravel"].empty());
  for (const char* unit : {"Gravel", "Silt"}) {
    // Polygons are compared by position in the drawing order and vertices by position in the
    // polygon. The sizes are asserted first because the loops index both lists with the same
    // numbers.
    ASSERT_EQ(drawn[1][unit].size(), drawn[0][unit].size()) << unit;
    for (std::size_t k = 0; k < drawn[0][unit].size(); ++k) {
      ASSERT_EQ(drawn[1][unit][k].size(), drawn[0][unit][k].size()) << unit << " " << k;
      for (std::size_t v = 0; v < drawn[0][unit][k].size(); ++v) {
        EXPECT_NEAR(drawn[1][unit][k][v].x, drawn[0][unit][k][v].x, 1e-9) << unit << " " << k;
        EXPECT_NEAR(drawn[1][unit][k][v].y, drawn[0][unit][k][v].y, 1e-9) << unit << " " << k;
      }
    }
  }
}

// The case lines follow project_lines and replace what they repeat, so each script differs from a
// working one in a single respect. The traverse from 500 to 900 at y 400 misses an area that ends
// at x 400 and y 300.
TEST_P(ProfileBatchTest, AProfileOutsideTheProjectOrWithoutItsGridFailsAndWritesNothing) {
  struct {
    std::string lines;
    const char* why;
    const char* said;  // what the error says, where it says more than that the command failed
  } const cases[] = {
      {traverse(500, 400, 900, 400), "the traverse misses the project area", "lies outside the project area"},
      {traverse(0, 50, 400, 50) + "DEFINE: GRID_PROFILE GRID_NAME Missing.OvGrd\n", "the grid file is missing",
       "file does not exist"},
      {traverse(0, 50, 400, 50) + "DEFINE: PROFILE_LOCATION MULTIPLE Yes\nDEFINE: MULTIPRO SPACING 0\n",
       "a series without spacing", ""},
      // A new project's line, never set: its two ends are the same point.
      {traverse(200, 150, 200, 150), "the traverse has no length", "The profile line has no length"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The absence of this file is part of the result, so whatever an earlier case may have written
    // is removed first.
    fs::remove(site / "None.Ov2D");
    run(std::string(project_lines) + c.lines + "DEFINE: GENERAL 2D_OUTPUT None.Ov2D\nEXECUTE: grid_profile\n");
    EXPECT_NE(exit_code, 0);
    EXPECT_FALSE(fs::exists(site / "None.Ov2D"));
    // An empty text is found at position 0 in any string, so the case without an expected message
    // passes this line and is judged by the exit code and the missing page.
    EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
  }
}

// Checks the slice twice: first the grid it saved, at four boreholes whose unit at 95 is known,
// then the map, whose squares must agree with that grid. The colours are set by SQL so that they
// are distinct and known here.
TEST_P(ProfileBatchTest, AStratigraphyPlanMapDrawsTheUnitsTheModelHoldsAtTheElevation) {
  // At 95: S-1 (ground 100) is in sand, S-5 (107.5) and S-2 (115) in clay,
  // S-6 (107.5, sand down to 91.5) in sand.
  run("DIMENSIONS: 0 400 50 0 300 50 40 120 5\n"
      "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\n"
      "SQL:\nUPDATE [StratType] SET [Background] = 65535 WHERE [Name] = 'Sand'\nSQL-END:\n"
      "SQL:\nUPDATE [StratType] SET [Background] = 8421504 WHERE [Name] = 'Clay'\nSQL-END:\n"
      "SQL:\nUPDATE [StratType] SET [Background] = 255 WHERE [Name] = 'Rock'\nSQL-END:\n"
      "DEFINE: STRATMOD INTERPOLATE_SURFACES Yes\n"
      "DEFINE: STRATMOD ALL_STRATA_TYPES Yes\n"
      "DEFINE: MODEL_SLICE ORIENTATION 3\n"
      "DEFINE: MODEL_SLICE COORDINATE 95\n"
      "DEFINE: STRAT_PLAN GRID_NAME Slice.OvGrd\n"
      "DEFINE: DISCRETE_MAP PLOT_BACKGROUND Yes\n"
      "DEFINE: DISCRETE_MAP BEVEL_EDGES No\n"
      "DEFINE: BM_MAP INCLUDE_BOREHOLES No\n"
      "DEFINE: MAP_BORDER PLOT_BORDER No\n"
      "DEFINE: GENERAL 2D_OUTPUT Strat_Plan.Ov2D\nEXECUTE: strat_plan\n");
  ASSERT_EQ(exit_code, 0) << errors;
  TGrd slice;
  std::string slice_file = (site / "Slice.OvGrd").string();
  ASSERT_TRUE(slice.Load(slice_file, ""));
  ASSERT_EQ(slice.X_Nodes, 9);
  ASSERT_EQ(slice.Y_Nodes, 7);
  struct {
    // The units are numbered 1 for sand, 2 for clay and 3 for rock. The positions fall on nodes,
    // so no interpolation is involved: (200, 50) is column 4, row 1, and must hold 2.
    double x, y, g;
  } const boreholes[] = {{50, 50, 1}, {200, 50, 2}, {350, 50, 2}, {200, 250, 1}};
  for (const auto& b : boreholes)
    EXPECT_NEAR(slice.Node(slice.X_Local(b.x), slice.Y_Local(b.y)), b.g, 1e-6) << b.x << ", " << b.y;

  const std::map<long, TColor> colour_of_unit{{1, 65535}, {2, 8421504}, {3, 255}};
  std::unique_ptr<S2D_Object> plot = page("Strat_Plan.Ov2D");
  EXPECT_EQ(plot->Header().Diagram, scMap);
  // Squares are keyed by the rounded mean of their vertices, which is the node they stand on.
  // Rounding makes the key comparable with the whole-number node coordinates used in the lookup
  // below.
  std::map<std::pair<long, long>, TColor> cells;
  for (TSCBase* item : Section_Items_Of(*plot, "TSCPolyfill", 0)) {
    const auto* fill = static_cast<TSCPolyfill*>(item);
    double x = 0, y = 0;
    for (int i = 0; i < item->Count(); ++i) {
      x += item->Vertices()[i].x / item->Count();
      y += item->Vertices()[i].y / item->Count();
    }
    EXPECT_TRUE(fill->fFillBG);
    cells[{std::lround(x), std::lround(y)}] = fill->fPattern.Background;
  }
  // One square per node holding a unit, in the colour of the unit it holds.
  int held = 0;
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 7; ++j) {
      const double g = slice.Node(i, j);
      const auto cell = cells.find({i * 50L, j * 50L});
      // A node whose value is no unit number must have no square at all. Leaving the pass here
      // also keeps it out of the count of held nodes.
      if (!colour_of_unit.count(std::lround(g))) {
        EXPECT_EQ(cell, cells.end()) << i << ", " << j;
        continue;
      }
      ++held;
      ASSERT_NE(cell, cells.end()) << i << ", " << j;
      EXPECT_EQ(cell->second, colour_of_unit.at(std::lround(g))) << i << ", " << j;
    }
  // With the lookups above, equal counts show that no square stands anywhere but on a node that
  // holds a unit.
  EXPECT_EQ(static_cast<int>(cells.size()), held);
}

// A datasheet of the given columns (text cells) saved in the project folder.
void Write_Datasheet(const fs::path& file, const std::vector<std::pair<std::string, std::int32_t>>& columns,
                     const std::vector<std::vector<std::string>>& rows) {
  // Entry 0 of columns becomes sheet column 2, entry 1 column 3, and so on, which is the numbering
  // the scripts use in their COLUMN options. Rows are filled from the first data row down; an
  // empty list saves a sheet with columns only, which one of the failure cases needs.
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(20, static_cast<std::int32_t>(columns.size()) + 2);
  // Map coordinates and elevations are given metres as their unit, while all other columns stay
  // without one.
  for (std::size_t c = 0; c < columns.size(); ++c)
    sheet.Define_Column(static_cast<std::int32_t>(c) + 2, columns[c].first, columns[c].second,
                        columns[c].second == ctXY ? XY_LCS_Meters
                        : columns[c].second == ctZValue ? Linear_Meters
                                                        : Units_Undefined);
  std::int32_t row = sheet.First_Data_Row();
  for (const auto& cells : rows) {
    for (std::size_t c = 0; c < cells.size(); ++c) sheet.Set_Cells(static_cast<std::int32_t>(c) + 2, row, cells[c]);
    ++row;
  }
  sheet.XML_Save(file.string(), false);
  // A fatal assertion leaves only this function, so a test that called it goes on after the
  // failure has been recorded.
  ASSERT_TRUE(fs::exists(file));
}

// The columns of the dips' datasheets below.
const std::vector<std::pair<std::string, std::int32_t>> dip_columns = {
    {"X", ctXY}, {"Y", ctXY}, {"Z", ctZValue}, {"Direction", ctText}, {"Dip", ctText}, {"Color", ctText}};
// These numbers follow the order of dip_columns plus 2: X is entry 0 and column 2, Color is entry
// 5 and column 7. A column inserted in one has to be allowed for in the other.
const char* const dip_column_lines =
    "DEFINE: DIPS X_COLUMN 2\nDEFINE: DIPS Y_COLUMN 3\nDEFINE: DIPS Z_COLUMN 4\n"
    "DEFINE: DIPS DIRECTION_COLUMN 5\nDEFINE: DIPS DIP_COLUMN 6\n"
    "DEFINE: DIPS FIXED_COLOR No\nDEFINE: DIPS COLOR_COLUMN 7\n";

// Each row has its own colour, which later identifies the dip on the page. With a clip distance of
// 20 the second row, 10 off the line, is kept, and the fourth, 50 off, is dropped. The fifth lies
// on the line but at x 450, past its end at 400.
TEST_P(ProfileBatchTest, ADipProfileDrawsTheDipsOfTheSwathAtTheirApparentDipAlongTheTraverse) {
  // West to east along y = 100: a dip towards the east runs down to the
  // right, one towards the west down to the left, a level one (dip 0) to
  // the left; one lies beyond the swath and one beyond the traverse's end.
  Write_Datasheet(site / "Dips.ovDat", dip_columns,
                  {{"100", "100", "80", "90", "30", "255"},
                   {"200", "110", "90", "270", "45", "65280"},
                   {"300", "100", "70", "0", "0", "16711680"},
                   {"150", "150", "50", "90", "30", "65535"},
                   {"450", "100", "50", "90", "30", "8421504"}});
  const std::string lines = std::string(project_lines) + traverse(0, 100, 400, 100) +
                            "DATASHEET: Dips.ovDat\n" + dip_column_lines +
                            "DEFINE: DIP_PROFILE LINE_LENGTH 10\nDEFINE: LOG_PROFILE CLIP_DISTANCE 20\n"
                            "DEFINE: DIP_PROFILE SURFACE_MODEL Surface.OvGrd\n"
                            "DEFINE: GENERAL 2D_OUTPUT Dip_Profile.Ov2D\n";
  const double s60 = std::sqrt(3.0) / 2, r2 = std::sqrt(0.5);
  struct {
    const char* z_absolute;
    // Start elevations of the three drawn dips: their own, or the surface
    // grid's node nearest the foot on the traverse (row y = 100).
    double z[3];
    // Arrows with circles at their starts, or plain lines.
    bool marked;
  } const runs[] = {{"Yes", {80, 90, 70}, false},
                    {"No", {grid_value(2, 2), grid_value(4, 2), grid_value(6, 2)}, true}};
  for (const auto& r : runs) {
    SCOPED_TRACE(std::string("Z_ABSOLUTE ") + r.z_absolute);
    run(lines + "DEFINE: DIP_PROFILE Z_ABSOLUTE " + r.z_absolute + "\nDEFINE: DIP_PROFILE ARROW " +
        (r.marked ? "Yes" : "No") + "\nDEFINE: DIP_PROFILE PLOT_CIRCLE " + (r.marked ? "Yes" : "No") +
        "\nEXECUTE: dip_profile\n");
    ASSERT_EQ(exit_code, 0) << errors;
    std::unique_ptr<S2D_Object> plot = page("Dip_Profile.Ov2D");
    std::map<TColor, std::vector<xy_type>> dips;
    // Arrows and plain lines are both read through TSCLine for their colour and two ends. Vertex 0
    // is the start on the dip's position and vertex 1 the far end.
    for (TSCBase* item : Section_Items_Of(*plot, r.marked ? "TSCArrow" : "TSCLine", 0))
      dips[static_cast<TSCLine*>(item)->fLineStyle.color] = {item->Vertices()[0], item->Vertices()[1]};
    const auto circles = Section_Items_Of(*plot, "TSCCircle", 0);
    ASSERT_EQ(circles.size(), r.marked ? 3u : 0u);
    for (TSCBase* item : circles) {
      EXPECT_NEAR(static_cast<TSCCircle*>(item)->fRadius, 1, 1e-9) << "a tenth of the line length";
      EXPECT_TRUE(dips.count(static_cast<TSCCircle*>(item)->fBackground)) << "in the colour of its dip";
    }
    ASSERT_EQ(dips.size(), 3u) << "the dips beyond the swath and beyond the end are left out";
    // A line of length 10 at a dip of 30 runs 10 * cos 30 = 8.66 across and 5 down; at 45 it runs
    // 7.07 both ways, to the left as that dip faces west. The level dip goes straight left, from
    // 300 to 290.
    const std::map<TColor, std::vector<xy_type>> expected{
        {255, {{100, r.z[0]}, {100 + 10 * s60, r.z[0] - 5}}},
        {65280, {{200, r.z[1]}, {200 - 10 * r2, r.z[1] - 10 * r2}}},
        {16711680, {{300, r.z[2]}, {290, r.z[2]}}}};
    for (const auto& [colour, ends] : expected) {
      ASSERT_TRUE(dips.count(colour)) << colour;
      for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(dips[colour][i].x, ends[i].x, 1e-6) << colour << " end " << i;
        EXPECT_NEAR(dips[colour][i].y, ends[i].y, 1e-6) << colour << " end " << i;
      }
    }
  }
}

// The second surface is the first lowered by 30, so both can be checked with one formula and a
// shift: at x 200 they stand at 130 and 100. The third row names a grid that does not exist, which
// must not fail the run.
TEST_P(ProfileBatchTest, AGridListProfileDrawsOneSurfaceLinePerDatasheetRowInItsStyle) {
  TGrd lower;
  lower.AllocateNewGrid(blok_type{0, 400, 50, 9, 0, 300, 50, 7});
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 7; ++j) lower.Save_Node(i, j, grid_value(i, j) - 30);
  ASSERT_TRUE(lower.Save((site / "Lower.OvGrd").string()));
  Write_Datasheet(site / "Grids.ovDat", {{"Grid", ctText}, {"Caption", ctText}, {"Style", ctText}, {"Symbol", ctText}},
                  {{"Surface.OvGrd", "Top", "0/2/255", "3/255"},
                   {"Lower.OvGrd", "", "", ""},
                   {"Missing.OvGrd", "Gone", "", ""}});
  run(std::string(project_lines) + traverse(0, 100, 400, 100) +
      "DATASHEET: Grids.ovDat\n"
      "DEFINE: GRID_PROFILES GRID_COLUMN 2\nDEFINE: GRID_PROFILES CAPTION_COLUMN 3\n"
      "DEFINE: GRID_PROFILES STYLE_COLUMN 4\nDEFINE: GRID_PROFILES SYMBOL_COLUMN 5\n"
      "DEFINE: GRID_PROFILES SMOOTHING 0\n"
      // The listed surfaces are the page: the ground line of sections is
      // not drawn over them, though it is switched on.
      "DEFINE: SURFACE_PROFILE INCLUDE Yes\nDEFINE: SURFACE_PROFILE GRID_NAME Surface.OvGrd\n"
      "DEFINE: GENERAL 2D_OUTPUT Grid_List.Ov2D\nEXECUTE: grid_profiles\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<S2D_Object> plot = page("Grid_List.Ov2D");
  EXPECT_EQ(plot->Header().ProfilePoints, (std::vector<xy_type>{{0, 100}, {400, 100}}));
  struct {
    const char* layer;
    double shift;
    LType line;
  } const surfaces[] = {{"Grid Profile (Surface.OvGrd)", 0, {psSolid, 2, 255}},
                        {"Grid Profile (Lower.OvGrd)", -30, {psSolid, 1, clBlack}}};
  for (const auto& surface : surfaces) {
    SCOPED_TRACE(surface.layer);
    const auto lines = Section_Items_Of(*plot, "TSCPolyline", plot->Layer_Number(surface.layer));
    ASSERT_EQ(lines.size(), 1u);
    const auto* line = static_cast<TSCPolyline*>(lines[0]);
    EXPECT_EQ(line->fLineStyle.style, surface.line.style);
    EXPECT_EQ(line->fLineStyle.width, surface.line.width);
    EXPECT_EQ(line->fLineStyle.color, surface.line.color);
    int nodes = 0;
    for (int i = 0; i < line->Count(); ++i) {
      const xy_type v = line->Vertices()[i];
      if (std::fabs(v.x / 50 - std::round(v.x / 50)) > 1e-9) continue;
      EXPECT_NEAR(v.y, grid_value(static_cast<int>(std::lround(v.x / 50)), 2) + surface.shift, 1e-6) << v.x;
      ++nodes;
    }
    // Without a minimum, a line that met no node column would pass. Samples on columns 0, 2, 4, 6
    // and 8 give the five.
    EXPECT_GE(nodes, 5);
  }
  EXPECT_EQ(Section_Items_Of(*plot, "TSCPolyline", plot->Layer_Number("Grid Profile (Missing.OvGrd)")).size(), 0u);
}

// The single dip of the first sheet lies on the traverse, so it would be drawn if its ground grid
// existed. The second sheet has the same columns and no rows.
TEST_P(ProfileBatchTest, DipAndStripLogProfilesWithoutWhatTheyHangFailAndWriteNothing) {
  Write_Datasheet(site / "Dips.ovDat", dip_columns, {{"100", "100", "80", "90", "30", "255"}});
  Write_Datasheet(site / "None.ovDat", dip_columns, {});
  const std::string dips = std::string("DEFINE: LOG_PROFILE CLIP_DISTANCE 20\n") + dip_column_lines;
  struct {
    std::string lines;
    const char* why;
  } const cases[] = {
      {traverse(0, 100, 400, 100) + "DATASHEET: Dips.ovDat\n" + dips +
           "DEFINE: DIP_PROFILE Z_ABSOLUTE No\nDEFINE: DIP_PROFILE SURFACE_MODEL Missing.OvGrd\nEXECUTE: dip_profile\n",
       "the ground grid the dips hang from is missing"},
      {traverse(0, 100, 400, 100) + "DATASHEET: None.ovDat\n" + dips +
           "DEFINE: DIP_PROFILE Z_ABSOLUTE Yes\nEXECUTE: dip_profile\n",
       "the datasheet holds no dips"},
      {traverse(100, 100, 100, 100) + "DEFINE: LOG_PROFILE CLIP_DISTANCE 60\nEXECUTE: log_profile\n",
       "a strip-log profile without length"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove(site / "None.Ov2D");
    // The output name stands before the case lines because those end with their EXECUTE line, and
    // the command must already know where it would write.
    run(std::string(project_lines) + "DEFINE: GENERAL 2D_OUTPUT None.Ov2D\n" + c.lines);
    EXPECT_NE(exit_code, 0);
    EXPECT_FALSE(fs::exists(site / "None.Ov2D"));
  }
}

// Strip logs along y = 150.5, west to east, with a swath of 160: every
// enabled borehole but C-3's collar (0, 0) lies within 100.5 of the line;
// C-3, deviated eastward, stands 150.5 off, inside the swath too.
const char* const swath_lines =
    "DEFINE: LOG_PROFILE CLIP_DISTANCE 160\n"
    "DEFINE: PROFILE_OPTIONS VERTICAL_EXAGGERATION 2\n"
    "DEFINE: COLLARDIST SHOW Yes\nDEFINE: COLLARDIST DECIMALS 1\nDEFINE: COLLARDIST ORIENTATION 3\n"
    "DEFINE: STRIPMAP PLOT_STRIPMAP Yes\nDEFINE: STRIPMAP INCLUDE_LOG_IDS Yes\n"
    "DEFINE: STRIPMAP LOG_ID_X_OFFSET 0\nDEFINE: STRIPMAP LOG_ID_Y_OFFSET 0\n";

// The traverse at 150.5 lies half a metre off the middle, so holes on its two sides have different
// distances: 100.5 to y 50 and 99.5 to y 250. A mixed-up side therefore shows in the numbers as
// well as in the sign.
TEST_P(ProfileBatchTest, AStripLogProfileHangsTheLogsOfItsSwathAtTheirDistanceAndMapsThemAbove) {
  struct {
    const char* command;
    const char* extra;
    bool above;
  } const runs[] = {{"log_profile", "DEFINE: STRIPMAP PLOT_ABOVE_PROFILE Yes\n", true},
                    // Logs hung on another profile's page, the strip map below.
                    {"grid_profile", "DEFINE: ADD_2D_LOGS PLOT_LOGS Yes\nDEFINE: STRIPMAP PLOT_ABOVE_PROFILE No\n",
                     false}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.command);
    run(std::string(project_lines) + traverse(0, 150.5, 400, 150.5) + swath_lines + r.extra +
        "DEFINE: GENERAL 2D_OUTPUT Logs.Ov2D\nEXECUTE: " + r.command + "\n");
    ASSERT_EQ(exit_code, 0) << errors;
    std::unique_ptr<S2D_Object> plot = page("Logs.Ov2D");

    // The vertical logs at their distance along the traverse from P1.
    std::map<std::string, double> stations;
    // A log's axis starts at its station, the distance along the traverse. As the traverse starts
    // at x 0 and runs east, the station equals the borehole's x. The deviated C-3 is not in this
    // list and is looked up by its layer instead.
    for (const auto& [layer, axis] : Strip_Log_Axes(*plot)) stations[layer] = axis[0].x;
    const std::map<std::string, double> expected{{"Log.B-1", 100}, {"Log.S-1", 50},  {"Log.S-2", 350},
                                                 {"Log.S-3", 50},  {"Log.S-4", 350}, {"Log.S-5", 200},
                                                 {"Log.S-6", 200}};
    ASSERT_EQ(stations.size(), expected.size());
    for (const auto& [layer, x] : expected) EXPECT_NEAR(stations[layer], x, 1e-6) << layer;
    EXPECT_GT(plot->Layer_Number("Log.C-3"), 0) << "the deviated hole is hung too";

    // Collar distances: a tick and the perpendicular distance over each.
    std::map<long, std::set<std::string>> offsets;
    // Keys are stations in tenths of a metre, so 50 becomes 500 and small rounding errors in x do
    // not split a group. A set holds the texts because two boreholes can share a station, as S-1
    // and S-3 do at 50.
    for (TSCBase* item : Section_Items_Of(*plot, "TScText", plot->Layer_Number("Collar Offsets")))
      offsets[std::lround(item->Vertices()[0].x * 10)].insert(static_cast<TScText*>(item)->fText);
    EXPECT_EQ(offsets, (std::map<long, std::set<std::string>>{{0, {"150.5"}},
                                                             {500, {"100.5", "99.5"}},
                                                             {1000, {"49.5"}},
                                                             {2000, {"100.5", "99.5"}},
                                                             {3500, {"100.5", "99.5"}}}));

    // The strip map: the traverse line, each borehole's symbol at its
    // distance along and across the traverse (left above, right below),
    // across distances shown at true scale on the page exaggerated twice.
    const std::int64_t strip = plot->Layer_Number("Strip Map");
    double traverse_y = 0;
    int traverses = 0;
    std::vector<const TSCBase*> traces;
    for (TSCBase* item : Section_Items_Of(*plot, "TSCLine", strip)) {
      const xy_type* v = item->Vertices();
      // The traverse is recognised by being level and reaching 0.4 beyond both ends, from -0.4 to
      // 400.4. Other lines of the strip map are kept as borehole traces for the check of C-3.
      if (std::fabs(v[0].x + 0.4) < 1e-6 && std::fabs(v[1].x - 400.4) < 1e-6 && v[0].y == v[1].y) {
        traverse_y = v[0].y;
        ++traverses;
      } else {
        traces.push_back(item);
      }
    }
    // The positions below are measured from this line's y, so the test can't go on without exactly
    // one.
    ASSERT_EQ(traverses, 1);
    std::map<std::string, xy_type> ids;
    for (TSCBase* item : Section_Items_Of(*plot, "TScText", strip))
      ids[static_cast<TScText*>(item)->fText] = item->Vertices()[0];
    const std::map<std::string, xy_type> across{{"B-1", {100, 49.5}},   {"S-1", {50, -100.5}}, {"S-3", {50, 99.5}},
                                                {"S-5", {200, -100.5}}, {"S-6", {200, 99.5}},  {"S-2", {350, -100.5}},
                                                {"S-4", {350, 99.5}},   {"C-3", {0, -150.5}}};
    ASSERT_EQ(ids.size(), across.size());
    for (const auto& [name, p] : across) {
      EXPECT_NEAR(ids[name].x, p.x, 1e-6) << name;
      // The page is stretched twice vertically, so distances across the traverse are halved to
      // look true. B-1 is 49.5 to the left and stands 24.75 above the line; S-1 is 100.5 to the
      // right and stands 50.25 below it. The label offsets of 0 in swath_lines make the texts mark
      // these points.
      EXPECT_NEAR(ids[name].y - traverse_y, p.y / 2, 1e-6) << name;
    }
    EXPECT_EQ(Section_Items_Of(*plot, "TSCSymbol", strip).size(), across.size());
    // C-3's plan trace runs east along its row, 10 cos 30 long.
    double trace_min = 1e30, trace_max = -1e30;
    // Picks the pieces lying 75.25 below the traverse line, which is C-3's row, and joins their
    // extents, so a trace drawn in several pieces is measured as one: from 0 to 8.66.
    for (const TSCBase* item : traces)
      for (int i = 0; i < 2; ++i)
        if (std::fabs(item->Vertices()[i].y - (traverse_y - 150.5 / 2)) < 1e-6) {
          trace_min = std::min(trace_min, item->Vertices()[i].x);
          trace_max = std::max(trace_max, item->Vertices()[i].x);
        }
    EXPECT_NEAR(trace_min, 0, 1e-6);
    EXPECT_NEAR(trace_max, 10 * std::sqrt(3.0) / 2, 1e-3);

    // Above or below everything the logs drew.
    std::set<std::int64_t> log_layers;
    // Layers are chosen by the prefix Log. and compared by number afterwards, so C-3 counts here
    // too. Other layers, such as the collar offsets, take no part in the comparison of heights.
    for (const auto& layer : plot->Header().Layers)
      if (layer->Name.rfind("Log.", 0) == 0) log_layers.insert(layer->ID);
    double log_low = 1e30, log_high = -1e30, strip_low = 1e30, strip_high = -1e30;
    for (TSCBase* item : plot->Items())
      for (int i = 0; i < item->Count(); ++i) {
        const double y = item->Vertices()[i].y;
        if (item->fLayer == strip) {
          strip_low = std::min(strip_low, y);
          strip_high = std::max(strip_high, y);
        } else if (log_layers.count(item->fLayer)) {
          log_low = std::min(log_low, y);
          log_high = std::max(log_high, y);
        }
      }
    // The lowest strip vertex is compared with the highest log vertex, or the reverse, so the two
    // areas may not overlap at all.
    if (r.above)
      EXPECT_GT(strip_low, log_high);
    else
      EXPECT_LT(strip_high, log_low);

    // Searches the whole tmp tree, since the file may lie in a subfolder, and collects the paths
    // of any whose name contains LogInfo.
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(site / "tmp"))
      if (entry.path().filename().string().find("LogInfo") != std::string::npos)
        left.push_back(entry.path().string());
    EXPECT_TRUE(left.empty()) << "the log-position file is removed with its page";
  }
}

// The tests are parameterised by database provider and run only for the values listed here. A
// further provider in the list would run all of them again with it.
INSTANTIATE_TEST_SUITE_P(SQLite, ProfileBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
