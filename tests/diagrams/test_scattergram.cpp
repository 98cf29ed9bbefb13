#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <locale>
#include <regex>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "diagram_checks.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

// Scattergrams drawn by the program from a script, read back from their plot
// files: where each point lands, the frame's grid lines, ticks and labels,
// and the lines and fits through the points, against figures worked out by
// hand from the axis rules.
class ScattergramScript : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  // Columns X (2), Y (3) and Name (4), one row a point; cells as given.
  void sheet(const std::vector<std::vector<std::string>>& rows) {
    TSuperGrid grid(Generic_Personality);
    grid.Define_Column(2, "X");
    grid.Define_Column(3, "Y");
    grid.Define_Column(4, "Name");
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        grid.Add(static_cast<std::int32_t>(c) + 2, grid.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                 std::string_view(rows[r][c]));
    grid.XML_Save((site / "Points.ovDat").string(), false);
  }

  // Every switch of the diagram off, so that each test turns on what it looks at.
  static std::string quiet_options() {
    std::string lines =
        "DATASHEET: Points.ovDat\r\n"
        "DEFINE: SCATTERGRAM X_COLUMN 2\r\nDEFINE: SCATTERGRAM Y_COLUMN 3\r\n"
        "DEFINE: SCATTERGRAM LOG_X No\r\nDEFINE: SCATTERGRAM LOG_Y No\r\n"
        "DEFINE: SCATTERGRAM DIAGRAM_WIDTH 100\r\nDEFINE: SCATTERGRAM DIAGRAM_HEIGHT 100\r\n"
        "DEFINE: SCATTERGRAM MANUAL_RANGE No\r\nDEFINE: SCATTERGRAM MANUAL_SUBDIVISIONS No\r\n"
        "DEFINE: SCATTERGRAM PLOT_BORDER_ANNOTATION No\r\n"
        "DEFINE: SCATTERGRAM PLOT_CONNECTORS No\r\nDEFINE: SCATTERGRAM PLOT_SMOOTHIE No\r\n"
        "DEFINE: SCATTERGRAM PLOT_REGRESSION No\r\nDEFINE: SCATTERGRAM PLOT_POLYNOMIAL No\r\n"
        "DEFINE: SYMAP PLOT_SYMBOLS Yes\r\nDEFINE: SYMAP PLOT_UNISYM Yes\r\nDEFINE: RADLAB PLOT_LABELS No\r\n";
    for (const char* key : {"PLOT_MINOR_VERTS", "PLOT_MAJOR_VERTS", "PLOT_MINOR_HORS", "PLOT_MAJOR_HORS"})
      lines += std::string("DEFINE: SCATTERGRAM ") + key + " No\r\n";
    for (const char* side : {"WEST", "EAST", "SOUTH", "NORTH"}) lines += std::string("DEFINE: SCATTERGRAM PLOT_") + side + "_AXIS No\r\n";
    return lines;
  }

  ov_test::batch_run run(const std::string& lines) {
    std::ofstream(site / "Run.ocl") << quiet_options() << lines
                                    << "DEFINE: GENERAL 2D_OUTPUT Scatter.Ov2D\r\nEXECUTE: scattergram\r\n";
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }

  std::unique_ptr<TGPrime> plot() { return ov_test::Load_Plot(site / "Scatter.Ov2D"); }

  std::string log() {
    return ov_test::read_file(environment.home() / ".local/share/Vantorel/Orvane16/Orvane_Log.txt");
  }
};

std::vector<xy_type> symbol_points(const TGPrime& plot) {
  std::vector<xy_type> points;
  for (const TSCSymbol* s : ov_test::Items_On<TSCSymbol>(plot, "Points", TSCKind::Symbol))
    points.push_back(s->Vertices()[0]);
  return points;
}

std::vector<const TSCPolyline*> polylines_of_color(const TGPrime& plot, TColor color) {
  std::vector<const TSCPolyline*> found;
  for (const TSCBase* item : plot.Items())
    if (item->Kind() == TSCKind::Polyline && static_cast<const TSCPolyline*>(item)->fLineStyle.color == color)
      found.push_back(static_cast<const TSCPolyline*>(item));
  return found;
}

std::vector<const TScText*> texts_at_y(const TGPrime& plot, double y) {
  std::vector<const TScText*> found;
  for (const TSCBase* item : plot.Items())
    if (item->Kind() == TSCKind::Text && std::fabs(item->Vertices()[0].y - y) < 1E-9)
      found.push_back(static_cast<const TScText*>(item));
  return found;
}

// Points on y = 2x + 1 with x from 0.3 to 9.7. The x range of 9.4 in 25
// parts (0.376) takes the interval 0.5 with labels every 2, so the axis
// widens to 0 .. 10; y from 1.6 to 20.4 (0.752 a part) takes 1 and 5 and
// widens to 1 .. 21. On a 100 x 100 diagram a point (x, y) lands at
// (10x, 5(y - 1)).
const std::vector<std::vector<std::string>> line_points = {
    {"0.3", "1.6", "A"}, {"1", "3", "B"}, {"2.5", "6", "C"}, {"5", "11", "D"}, {"9.7", "20.4", "E"}, {"x7", "5", "F"}};

TEST_F(ScattergramScript, points_land_inside_a_frame_widened_to_whole_intervals_with_ticks_labels_and_titles) {
  sheet(line_points);
  const ov_test::batch_run result = run(
      "DEFINE: SCATTERGRAM PLOT_BORDER_ANNOTATION Yes\r\n"
      "DEFINE: SCATTERGRAM PLOT_MAJOR_VERTS Yes\r\nDEFINE: SCATTERGRAM MAJOR_VERT_LTYPE 0/1/111\r\n"
      "DEFINE: SCATTERGRAM PLOT_MINOR_HORS Yes\r\nDEFINE: SCATTERGRAM MINOR_HOR_LTYPE 0/1/112\r\n"
      "DEFINE: SCATTERGRAM PLOT_SOUTH_AXIS Yes\r\nDEFINE: SCATTERGRAM SOUTH_PLOT_TICKS Yes\r\n"
      "DEFINE: SCATTERGRAM SOUTH_TICK_SIZE 2\r\nDEFINE: SCATTERGRAM SOUTH_TICK_COLOR 113\r\n"
      "DEFINE: SCATTERGRAM SOUTH_PLOT_LABELS Yes\r\nDEFINE: SCATTERGRAM SOUTH_LABEL_FONT Arial/2/Black/90\r\n"
      "DEFINE: SCATTERGRAM SOUTH_PLOT_TITLE Yes\r\nDEFINE: SCATTERGRAM SOUTH_TITLE Distance\r\n"
      "DEFINE: SCATTERGRAM SOUTH_TITLE_FONT Arial/3/Black/90\r\n"
      "DEFINE: SCATTERGRAM PLOT_WEST_AXIS Yes\r\nDEFINE: SCATTERGRAM WEST_PLOT_TICKS No\r\n"
      "DEFINE: SCATTERGRAM WEST_PLOT_LABELS Yes\r\nDEFINE: SCATTERGRAM WEST_LABEL_FONT Arial/2/Black/90\r\n"
      "DEFINE: SCATTERGRAM WEST_PLOT_TITLE No\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> p = plot();
  ASSERT_NE(p, nullptr);

  // The row whose x does not read is left out (and said so).
  const std::vector<xy_type> points = symbol_points(*p);
  const double expected[5][2] = {{3, 3}, {10, 10}, {25, 25}, {50, 50}, {97, 97}};
  ASSERT_EQ(points.size(), 5u);
  for (std::size_t n = 0; n < 5; ++n) {
    EXPECT_NEAR(points[n].x, expected[n][0], 1E-9) << n;
    EXPECT_NEAR(points[n].y, expected[n][1], 1E-9) << n;
  }
  EXPECT_NE(log().find("x7"), std::string::npos) << log();

  // Major verticals at x = 0, 2, ..., 10 across the whole height; minor
  // horizontals at every 1 from 1 to 21.
  const std::vector<const TSCLine*> verticals = ov_test::Lines_Of_Color(*p, 111);
  ASSERT_EQ(verticals.size(), 6u);
  for (std::size_t n = 0; n < 6; ++n) {
    EXPECT_NEAR(verticals[n]->Vertices()[0].x, 20.0 * n, 1E-9);
    EXPECT_NEAR(verticals[n]->Vertices()[0].y, 0, 1E-9);
    EXPECT_NEAR(verticals[n]->Vertices()[1].y, 100, 1E-9);
  }
  EXPECT_EQ(ov_test::Lines_Of_Color(*p, 112).size(), 21u);

  // South ticks: 21 minor ones (0.75 of 2 % of the height) and 6 major.
  std::size_t minor_ticks = 0, major_ticks = 0;
  for (const TSCLine* t : ov_test::Lines_Of_Color(*p, 113)) {
    const double length = t->Vertices()[0].y - t->Vertices()[1].y;
    if (std::fabs(length - 1.5) < 1E-9 && t->fLineStyle.width == 1) ++minor_ticks;
    if (std::fabs(length - 2) < 1E-9 && t->fLineStyle.width == 2) ++major_ticks;
  }
  EXPECT_EQ(minor_ticks, 21u);
  EXPECT_EQ(major_ticks, 6u);

  // South labels below the ticks and a 1 % gap, centred under their lines
  // (a horizontal text is "other" on the south side: centre, top).
  const std::vector<const TScText*> south = texts_at_y(*p, -3);
  ASSERT_EQ(south.size(), 6u);
  const char* south_labels[] = {"0.0", "2.0", "4.0", "6.0", "8.0", "10.0"};
  for (std::size_t n = 0; n < 6; ++n) {
    EXPECT_EQ(south[n]->fText, south_labels[n]);
    EXPECT_NEAR(south[n]->Vertices()[0].x, 20.0 * n, 1E-9);
    EXPECT_EQ(south[n]->fHAlign, 1);
    EXPECT_EQ(south[n]->fVAlign, 0);
  }
  // West labels at the multiples of 5 inside 1 .. 21, without ticks only
  // the gap from the edge, right-aligned and centred on their height.
  std::vector<std::string> west;
  for (const TSCBase* item : p->Items())
    if (item->Kind() == TSCKind::Text && std::fabs(item->Vertices()[0].x + 1) < 1E-9) {
      const auto* t = static_cast<const TScText*>(item);
      west.push_back(t->fText);
      EXPECT_EQ(t->fHAlign, 2);
      EXPECT_EQ(t->fVAlign, 1);
    }
  EXPECT_EQ(west, (std::vector<std::string>{"5.0", "10.0", "15.0", "20.0"}));

  // The title under everything drawn, in the middle of it.
  std::vector<const TScText*> titles;
  for (const TSCBase* item : p->Items())
    if (item->Kind() == TSCKind::Text && static_cast<const TScText*>(item)->fText == "Distance")
      titles.push_back(static_cast<const TScText*>(item));
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_LT(titles[0]->Vertices()[0].y, -4);
  EXPECT_EQ(titles[0]->fHAlign, 1);
  EXPECT_EQ(titles[0]->fVAlign, 0);
}

TEST_F(ScattergramScript, lines_through_the_points_and_the_regression_line_clipped_to_the_frame) {
  sheet(line_points);
  const ov_test::batch_run result = run(
      "DEFINE: SCATTERGRAM PLOT_CONNECTORS Yes\r\nDEFINE: SCATTERGRAM CONNCETOR_LTYPE 0/1/201\r\n"
      "DEFINE: SCATTERGRAM PLOT_SMOOTHIE Yes\r\nDEFINE: SCATTERGRAM SMOOTHING_FACTOR 1\r\n"
      "DEFINE: SCATTERGRAM SMOOTHIE_LTYPE 0/1/202\r\n"
      "DEFINE: SCATTERGRAM PLOT_REGRESSION Yes\r\nDEFINE: SCATTERGRAM REGRESSION_LTYPE 0/2/203\r\n"
      "DEFINE: SCATTERGRAM SHOW_REGRESSION_REPORT Yes\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> p = plot();
  ASSERT_NE(p, nullptr);

  // Through the five points in row order; one smoothing pass keeps the
  // means of three in a row.
  const std::vector<const TSCPolyline*> connector = polylines_of_color(*p, 201);
  ASSERT_EQ(connector.size(), 1u);
  ASSERT_EQ(connector[0]->Count(), 5);
  EXPECT_NEAR(connector[0]->Vertices()[4].x, 97, 1E-9);
  const std::vector<const TSCPolyline*> smoothed = polylines_of_color(*p, 202);
  ASSERT_EQ(smoothed.size(), 1u);
  ASSERT_EQ(smoothed[0]->Count(), 3);
  EXPECT_NEAR(smoothed[0]->Vertices()[0].x, (3 + 10 + 25) / 3.0, 1E-9);
  EXPECT_NEAR(smoothed[0]->Vertices()[2].y, (25 + 50 + 97) / 3.0, 1E-9);

  // y = 2x + 1 exactly: from (0, 1) to (10, 21), the frame's corners.
  const std::vector<const TSCLine*> regression = ov_test::Lines_Of_Color(*p, 203);
  ASSERT_EQ(regression.size(), 1u);
  EXPECT_NEAR(regression[0]->Vertices()[0].x, 0, 1E-9);
  EXPECT_NEAR(regression[0]->Vertices()[0].y, 0, 1E-9);
  EXPECT_NEAR(regression[0]->Vertices()[1].x, 100, 1E-9);
  EXPECT_NEAR(regression[0]->Vertices()[1].y, 100, 1E-9);
  EXPECT_NE(log().find("Linear Regression Correlation Coefficient = 1.0"), std::string::npos) << log();

  // Falling points: the coefficient is a magnitude, and the line leaves
  // the frame's bottom where y = 0 (x = 7.5 of 0 .. 10 with y 0 .. 16).
  sheet({{"1", "13"}, {"2", "10"}, {"3", "7"}, {"4", "4"}, {"5", "1"}, {"0.5", "14.5"}});
  ASSERT_EQ(run("DEFINE: SCATTERGRAM PLOT_REGRESSION Yes\r\nDEFINE: SCATTERGRAM REGRESSION_LTYPE 0/2/203\r\n"
                "DEFINE: SCATTERGRAM SHOW_REGRESSION_REPORT Yes\r\n"
                "DEFINE: SCATTERGRAM MANUAL_RANGE Yes\r\n"
                "DEFINE: SCATTERGRAM X_MIN_RANGE 0\r\nDEFINE: SCATTERGRAM X_MAX_RANGE 10\r\n"
                "DEFINE: SCATTERGRAM Y_MIN_RANGE 0\r\nDEFINE: SCATTERGRAM Y_MAX_RANGE 16\r\n"
                "DEFINE: SCATTERGRAM MANUAL_SUBDIVISIONS Yes\r\n"
                "DEFINE: SCATTERGRAM X_MINOR_SUBDIVISIONS 1\r\nDEFINE: SCATTERGRAM X_MAJOR_SUBDIVISIONS 5\r\n"
                "DEFINE: SCATTERGRAM Y_MINOR_SUBDIVISIONS 1\r\nDEFINE: SCATTERGRAM Y_MAJOR_SUBDIVISIONS 4\r\n")
                .exit_code,
            0);
  p = plot();
  ASSERT_NE(p, nullptr);
  const std::vector<const TSCLine*> falling = ov_test::Lines_Of_Color(*p, 203);
  ASSERT_EQ(falling.size(), 1u);
  // y = 16 - 3x starts at the frame's top left corner.
  EXPECT_NEAR(falling[0]->Vertices()[0].x, 0, 1E-9);
  EXPECT_NEAR(falling[0]->Vertices()[0].y, 100, 1E-9);
  EXPECT_NEAR(falling[0]->Vertices()[1].x, 16.0 / 3 * 10, 1E-9);
  EXPECT_NEAR(falling[0]->Vertices()[1].y, 0, 1E-9);
  EXPECT_NE(log().find("Linear Regression Correlation Coefficient = 1.0"), std::string::npos);
  EXPECT_EQ(log().find("= -1"), std::string::npos);
}

TEST_F(ScattergramScript, logarithmic_axes_span_whole_decades_and_drop_what_has_no_logarithm) {
  sheet({{"0.5", "1"}, {"5", "2"}, {"50", "3"}, {"-1", "4"}, {"0", "5"}});
  const ov_test::batch_run result = run(
      "DEFINE: SCATTERGRAM LOG_X Yes\r\nDEFINE: SCATTERGRAM PLOT_BORDER_ANNOTATION Yes\r\n"
      "DEFINE: SCATTERGRAM PLOT_MINOR_VERTS Yes\r\nDEFINE: SCATTERGRAM MINOR_VERT_LTYPE 0/1/301\r\n"
      "DEFINE: SCATTERGRAM PLOT_SOUTH_AXIS Yes\r\nDEFINE: SCATTERGRAM SOUTH_PLOT_TICKS No\r\n"
      "DEFINE: SCATTERGRAM SOUTH_PLOT_LABELS Yes\r\nDEFINE: SCATTERGRAM SOUTH_LABEL_FONT Arial/2/Black/90\r\n"
      "DEFINE: SCATTERGRAM SOUTH_PLOT_TITLE No\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> p = plot();
  ASSERT_NE(p, nullptr);
  // 0.5 .. 50 becomes 0.1 .. 100: three decades of 100/3 each.
  const std::vector<xy_type> points = symbol_points(*p);
  ASSERT_EQ(points.size(), 3u);
  const double decade = 100.0 / 3;
  for (std::size_t n = 0; n < 3; ++n)
    EXPECT_NEAR(points[n].x, (std::log10(0.5 * std::pow(10.0, n)) + 1) * decade, 1E-9) << n;
  std::vector<std::string> labels;
  for (const TScText* t : texts_at_y(*p, -1)) labels.push_back(t->fText);
  EXPECT_EQ(labels, (std::vector<std::string>{"0.1", "1", "10", "100"}));
  // 2 .. 9 in each decade.
  const std::vector<const TSCLine*> minors = ov_test::Lines_Of_Color(*p, 301);
  ASSERT_EQ(minors.size(), 24u);
  EXPECT_NEAR(minors[0]->Vertices()[0].x, std::log10(2.0) * decade, 1E-9);
  EXPECT_NEAR(minors[23]->Vertices()[0].x, (2 + std::log10(9.0)) * decade, 1E-9);

  // A maximum of exactly 1 stays; one above 1 gains a decade even at 100.
  sheet({{"1", "1"}, {"100", "2"}});
  ASSERT_EQ(run("DEFINE: SCATTERGRAM LOG_X Yes\r\n").exit_code, 0);
  p = plot();
  ASSERT_NE(p, nullptr);
  const std::vector<xy_type> ends = symbol_points(*p);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_NEAR(ends[0].x, 0, 1E-9);
  EXPECT_NEAR(ends[1].x, 200.0 / 3, 1E-9);
}

TEST_F(ScattergramScript, a_polynomial_curve_follows_the_fit_inside_the_frame_and_reports_its_equation) {
  std::vector<std::vector<std::string>> rows;
  for (int x = 0; x <= 10; ++x) rows.push_back({std::to_string(x), std::to_string(x * x - 4 * x + 5)});
  sheet(rows);
  const ov_test::batch_run result = run(
      "DEFINE: SCATTERGRAM PLOT_POLYNOMIAL Yes\r\nDEFINE: SCATTERGRAM POLYNOMIAL_ORDER 2\r\n"
      "DEFINE: SCATTERGRAM POLYNOMIAL_LTYPE 0/1/401\r\nDEFINE: SCATTERGRAM SHOW_POLYNOMIAL_REPORT Yes\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> p = plot();
  ASSERT_NE(p, nullptr);
  // y from 1 to 65 in 25 parts (2.56) takes 5: the axis 0 .. 65; x 0 .. 10.
  const std::vector<const TSCLine*> curve = ov_test::Lines_Of_Color(*p, 401);
  ASSERT_GT(curve.size(), 50u);
  ASSERT_LE(curve.size(), 99u);
  for (const TSCLine* piece : curve)
    for (int v = 0; v < 2; ++v) {
      const double x = piece->Vertices()[v].x / 10, y = piece->Vertices()[v].y * 65 / 100;
      EXPECT_NEAR(y, x * x - 4 * x + 5, 1E-6);
    }
  const std::string text = log();
  EXPECT_NE(text.find("Standard Deviation = 0.0"), std::string::npos) << text;
  EXPECT_NE(text.find("Equation:"), std::string::npos) << text;
}

// The coefficients of an equation text ("Y = 1.0 + 2.0X - 0.5X^2"), a0
// first.
std::vector<double> equation_coefficients(const std::string& equation, std::size_t count) {
  std::vector<double> a(count, 0.0);
  const std::regex term(R"((= |\+ |- )(-?[0-9.,]+)(X(\^([0-9]+))?)?)");
  for (auto it = std::sregex_iterator(equation.begin(), equation.end(), term); it != std::sregex_iterator(); ++it) {
    std::string digits = (*it)[2];
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    const double value = ((*it)[1] == "- " ? -1 : 1) * std::stod(digits);
    const std::size_t power = !(*it)[3].matched ? 0 : !(*it)[4].matched ? 1 : std::stoul((*it)[5]);
    if (power < count) a[power] = value;
  }
  return a;
}

TEST_F(ScattergramScript, the_polynomial_and_the_regression_line_of_noisy_points_are_those_numpy_fits) {
  // A cubic trend with a deterministic wobble, x 0 to 23.6.
  std::vector<std::vector<std::string>> rows;
  std::ostringstream text;
  for (int i = 0; i < 60; ++i) {
    const double x = 0.4 * i, t = x - 10;
    const double y = 3 - 0.8 * t + 0.05 * t * t - 0.002 * t * t * t + std::sin(1.7 * i);
    std::ostringstream x_cell, y_cell;
    x_cell.imbue(std::locale::classic());
    y_cell.imbue(std::locale::classic());
    x_cell << std::fixed << std::setprecision(1) << x;
    y_cell << std::setprecision(17) << y;
    rows.push_back({x_cell.str(), y_cell.str()});
    text << x_cell.str() << " " << y_cell.str() << "\n";
  }
  sheet(rows);
  const ov_test::batch_run result = run(
      "DEFINE: SCATTERGRAM MANUAL_RANGE Yes\r\n"
      "DEFINE: SCATTERGRAM X_MIN_RANGE 0\r\nDEFINE: SCATTERGRAM X_MAX_RANGE 25\r\n"
      "DEFINE: SCATTERGRAM Y_MIN_RANGE -20\r\nDEFINE: SCATTERGRAM Y_MAX_RANGE 40\r\n"
      "DEFINE: SCATTERGRAM MANUAL_SUBDIVISIONS Yes\r\n"
      "DEFINE: SCATTERGRAM X_MINOR_SUBDIVISIONS 1\r\nDEFINE: SCATTERGRAM X_MAJOR_SUBDIVISIONS 5\r\n"
      "DEFINE: SCATTERGRAM Y_MINOR_SUBDIVISIONS 5\r\nDEFINE: SCATTERGRAM Y_MAJOR_SUBDIVISIONS 10\r\n"
      "DEFINE: SCATTERGRAM PLOT_POLYNOMIAL Yes\r\nDEFINE: SCATTERGRAM POLYNOMIAL_ORDER 3\r\n"
      "DEFINE: SCATTERGRAM POLYNOMIAL_LTYPE 0/1/401\r\nDEFINE: SCATTERGRAM SHOW_POLYNOMIAL_REPORT Yes\r\n"
      "DEFINE: SCATTERGRAM PLOT_REGRESSION Yes\r\nDEFINE: SCATTERGRAM REGRESSION_LTYPE 0/1/402\r\n"
      "DEFINE: SCATTERGRAM SHOW_REGRESSION_REPORT Yes\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  // numpy's least squares of the same points: the cubic's coefficients (a0
  // first) and the standard deviation of its residuals, the straight line's
  // slope and intercept, and the correlation coefficient.
  const std::vector<double> reference = ov_test::Numpy_Numbers(
      "d = np.loadtxt(sys.stdin)\n"
      "c = np.polyfit(d[:,0], d[:,1], 3)\n"
      "r = np.polyval(c, d[:,0]) - d[:,1]\n"
      "l = np.polyfit(d[:,0], d[:,1], 1)\n"
      "print(*c[::-1], np.sqrt((r*r).sum() / (len(r) - 4)), *l, abs(np.corrcoef(d[:,0], d[:,1])[0,1]))\n",
      text.str());
  ASSERT_EQ(reference.size(), 8u);

  // The report: the standard deviation, then the equation behind three
  // blanks, every coefficient to six decimals.
  const std::string report = log();
  const std::size_t deviation_at = report.rfind("Standard Deviation = ");
  ASSERT_NE(deviation_at, std::string::npos) << report;
  EXPECT_NEAR(std::stod(report.substr(deviation_at + 21)), reference[4], 1E-6);
  const std::size_t equation_at = report.find("Equation:", deviation_at);
  ASSERT_NE(equation_at, std::string::npos);
  const std::size_t y_at = report.find("   Y = ", equation_at);
  ASSERT_NE(y_at, std::string::npos);
  const std::string equation = report.substr(y_at + 3, report.find_first_of("\r\n", y_at) - y_at - 3);
  const std::vector<double> a = equation_coefficients(equation, 4);
  for (std::size_t m = 0; m < 4; ++m) EXPECT_NEAR(a[m], reference[m], 6E-7) << equation;

  std::unique_ptr<TGPrime> p = plot();
  ASSERT_NE(p, nullptr);
  // The curve in data coordinates lies on numpy's cubic (x 0 .. 25 and y -20
  // .. 40 over 100 units each).
  const std::vector<const TSCLine*> curve = ov_test::Lines_Of_Color(*p, 401);
  ASSERT_GT(curve.size(), 80u);
  for (const TSCLine* piece : curve)
    for (int v = 0; v < 2; ++v) {
      const double x = piece->Vertices()[v].x / 4, y = piece->Vertices()[v].y * 0.6 - 20;
      EXPECT_NEAR(y, reference[0] + x * (reference[1] + x * (reference[2] + x * reference[3])), 1E-7);
    }
  // The regression line from the frame's left edge to its right on numpy's
  // straight line, and its coefficient.
  const std::vector<const TSCLine*> regression = ov_test::Lines_Of_Color(*p, 402);
  ASSERT_EQ(regression.size(), 1u);
  for (int v = 0; v < 2; ++v) {
    const double x = regression[0]->Vertices()[v].x / 4, y = regression[0]->Vertices()[v].y * 0.6 - 20;
    EXPECT_NEAR(y, reference[5] * x + reference[6], 1E-7);
  }
  EXPECT_NEAR(regression[0]->Vertices()[0].x, 0, 1E-9);
  EXPECT_NEAR(regression[0]->Vertices()[1].x, 100, 1E-9);
  // The report gives the line, not only its fit: slope, intercept and r^2
  // to the 7 decimals the datasheet keeps.
  const struct {
    const char* said;
    double value;
  } numbers[] = {{"Linear Regression Correlation Coefficient = ", reference[7]},
                 {"Slope = ", reference[5]},
                 {"Intercept = ", reference[6]},
                 {"r^2 = ", reference[7] * reference[7]}};
  for (const auto& n : numbers) {
    const std::size_t at = report.rfind(n.said);
    ASSERT_NE(at, std::string::npos) << n.said << "\n" << report;
    EXPECT_NEAR(std::stod(report.substr(at + std::strlen(n.said))), n.value, 6E-8) << n.said;
  }
}

TEST_F(ScattergramScript, options_that_cannot_make_a_frame_are_refused) {
  sheet(line_points);
  const struct {
    const char* lines;
    const char* message;
  } cases[] = {
      {"DEFINE: SCATTERGRAM LOG_X Yes\r\nDEFINE: SCATTERGRAM MANUAL_RANGE Yes\r\n"
       "DEFINE: SCATTERGRAM X_MIN_RANGE 0\r\nDEFINE: SCATTERGRAM X_MAX_RANGE 10\r\n"
       "DEFINE: SCATTERGRAM Y_MIN_RANGE 0\r\nDEFINE: SCATTERGRAM Y_MAX_RANGE 10\r\n",
       "logarithmic X axis"},
      {"DEFINE: SCATTERGRAM MANUAL_RANGE Yes\r\nDEFINE: SCATTERGRAM X_MIN_RANGE 5\r\nDEFINE: SCATTERGRAM X_MAX_RANGE 5\r\n"
       "DEFINE: SCATTERGRAM Y_MIN_RANGE 0\r\nDEFINE: SCATTERGRAM Y_MAX_RANGE 10\r\n",
       "manual X range"},
      {"DEFINE: SCATTERGRAM MANUAL_SUBDIVISIONS Yes\r\nDEFINE: SCATTERGRAM X_MINOR_SUBDIVISIONS 0\r\n"
       "DEFINE: SCATTERGRAM X_MAJOR_SUBDIVISIONS 5\r\nDEFINE: SCATTERGRAM Y_MINOR_SUBDIVISIONS 1\r\n"
       "DEFINE: SCATTERGRAM Y_MAJOR_SUBDIVISIONS 5\r\n",
       "manual subdivisions"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ov_test::batch_run refused = run(c.lines);
    EXPECT_NE(refused.exit_code, 0);
    EXPECT_NE(refused.errors.find(c.message), std::string::npos) << refused.errors;
  }
}

}  // namespace
