/*
 * Tests rose diagrams from end to end: a test writes a datasheet or grid, runs a batch script on
 * it, loads the plot file that results and checks both the texts of its table and the shapes of
 * its petals. Input must be on disk before the script runs, because the script refers to it by
 * file name. Expected figures come from numpy and scipy, or from small sets of bearings counted by
 * hand. The concentration estimate behind the confidence interval is also tested on its own,
 * without a plot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "diagram_checks.h"
#include "diagrams/rose_diagram.h"
#include "modeling/grid/grd.h"
#include "plot2d/sc_text_table.h"

namespace {

namespace fs = std::filesystem;

TEST(RoseConcentration, inverts_the_bessel_ratio_as_scipy_does_with_the_published_exceptions) {
  // The exponentially scaled Bessel functions are used because their scale factors cancel in the
  // ratio, while the plain ones would overflow within the bracket that reaches 1e4.
  const std::vector<double> scipy = ov_test::Numpy_Numbers(
      "from scipy.special import i0e,i1e\nfrom scipy.optimize import brentq\n"
      "for r in [0.01,0.1,0.25,0.5,0.75,0.89,0.9,0.93]:\n"
      "  print(brentq(lambda k: i1e(k)/i0e(k)-r,1e-12,1e4,xtol=1e-14))",
      "");
  ASSERT_EQ(scipy.size(), 8u);
  const double rs[] = {0.01, 0.1, 0.25, 0.5, 0.75, 0.89, 0.9, 0.93};
  // The tolerance follows the precision of the expected values, five decimals up to 0.89 and four
  // from 0.9 on; 0.895 merely separates the two groups.
  for (int n = 0; n < 8; ++n) EXPECT_NEAR(Von_Mises_Concentration(rs[n]), scipy[n], rs[n] < 0.895 ? 6E-6 : 6E-5);
  // These rows are compared exactly and pin where the function departs from the true inverse. For
  // small r the inverse is close to 2r, yet 0.004 must give 0 and not 0.008; at r = 1 it is
  // infinite, yet the result must equal that for 0.99.
  struct row {
    double r, k;
  } rows[] = {{0, 0},          {0.004, 0},      {0.1, 0.20101},  {0.5, 1.15932},  {0.9, 5.3047},
              {0.6, 1.51547},  {0.94, 8.6104}, {0.95, 10.2716}, {0.99, 50.2421}, {1.0, 50.2421},
              {0.985, 25.2522}};
  for (const row& r : rows) EXPECT_DOUBLE_EQ(Von_Mises_Concentration(r.r), r.k) << r.r;
}

// Gives each test its own environment and a Site directory in it. The environment must stay
// declared before site, because members are initialized in declaration order and site is built
// from environment.root().
class RoseCommandTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  std::string errors;

  // The options come after the defaults, so a test can replace one of them by defining it again,
  // as the 3.6 degree test does with CELL_WIDTH. The temporary ofstream closes at the end of its
  // statement, so the script is complete on disk before it runs. A wrong exit code is recorded
  // without stopping, and the plot is loaded either way; a test that runs more than once must
  // first delete the old Rose.Ov2D or it could read the previous result.
  std::unique_ptr<TGPrime> run(const std::string& command, const std::string& options, bool succeeds = true) {
    std::ofstream(site / "Rose.ocl") << "DATASHEET: Lines.ovDat\r\nDEFINE: GENERAL 2D_OUTPUT Rose.Ov2D\r\n"
                                        "DEFINE: ROSE CELL_WIDTH 30\r\nDEFINE: ROSE FULL_DIAGRAM Yes\r\n"
                                        "DEFINE: ROSE PLOT_PETALS Yes\r\nDEFINE: ROSE PETAL_FILL_STYLE 1\r\n"
                                        "DEFINE: ROSE PLOT_LEGEND Yes\r\nDEFINE: ROSE PLOT_CIRCLES No\r\n"
                                        "DEFINE: ROSE PLOT_RAYS No\r\nDEFINE: ROSE PLOT_RAY_LABELS No\r\n"
                                        "DEFINE: ROSE PLOT_MEAN_RAY No\r\nDEFINE: ROSE PLOT_MEAN_ARC No\r\n"
                                        "DEFINE: ROSE CONFIDENCE_INTERVAL 95\r\n"
                                     << options << "EXECUTE: " << command << "\r\n";
    const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Rose.ocl");
    errors = result.errors;
    EXPECT_EQ(result.exit_code == 0, succeeds) << result.errors;
    return ov_test::Load_Plot(site / "Rose.Ov2D");
  }

  // The petals' values by class (30 degrees wide) read back from the wedges:
  // the class from the middle bearing of the rim, the value from its
  // radius. An empty class has a wedge of no area, which is not drawn.
  static std::vector<double> petal_values(const TGPrime& plot, double scale_maximum) {
    std::vector<double> values(12, 0.0);
    for (const TSCBase* item : plot.Items()) {
      if (item->Kind() != TSCKind::Polyfill) continue;
      double r = 0, s = 0, c = 0;
      for (std::int32_t n = 0; n < item->Count(); ++n) {
        const double dx = item->Vertices()[n].x - 500, dy = item->Vertices()[n].y - 500;
        r = std::max(r, std::hypot(dx, dy));
        // The directions are summed as unit vectors because angles do not average across north:
        // for a wedge from 330 to 360 whose last vertex reads as 0, the mean of the angles would
        // be 165, but the vectors point to 345. The wedge's vertex at the centre has no direction
        // and is skipped. With the x parts in s and the y parts in c, atan2(s, c) is an azimuth,
        // clockwise from north.
        if (std::hypot(dx, dy) > 1E-6) s += dx / std::hypot(dx, dy), c += dy / std::hypot(dx, dy);
      }
      const double middle = std::fmod(std::atan2(s, c) * 180 / std::numbers::pi + 360, 360);
      // The rose is centred on (500, 500) and a radius of 500 stands for the scale maximum, so a
      // rim at 250 with a maximum of 4 reads as 2. Adding instead of assigning makes a second
      // wedge in the same class show up as a wrong value.
      values.at(static_cast<std::size_t>(middle / 30)) += r / 500 * scale_maximum;
    }
    return values;
  }
};

// stod stops at the first character that is not part of the number, so a unit or other text behind
// it is ignored; it throws if the text does not start with a number, as an empty one would.
double leading_number(const std::string& text) { return std::stod(text); }

TEST_F(RoseCommandTest, bearings_fall_into_the_classes_numpy_makes_with_the_vector_mean_and_its_confidence) {
  // Quadrant bearings read as azimuths: N45E 45, S30W 210, N10W 350; a
  // bearing of exactly 360 is north and counts in the class from 0.
  const std::vector<std::string> bearings = {"10", "20", "N45E", "50", "55", "58", "80", "100", "170",
                                             "S30W", "N10W", "15", "25", "35", "40", "360"};
  // The same bearings in the same order as above, already converted; both lists must be changed
  // together.
  const std::vector<double> azimuths = {10, 20, 45, 50, 55, 58, 80, 100, 170, 210, 350, 15, 25, 35, 40, 360};
  {
    TSuperGrid sheet(Generic_Personality);
    sheet.Define_Column(2, "Bearing", ctText, Units_Undefined);
    for (std::size_t r = 0; r < bearings.size(); ++r)
      sheet.Add(2, sheet.First_Data_Row() + static_cast<std::int32_t>(r), bearings[r]);
    sheet.XML_Save((site / "Lines.ovDat").string(), false);
  }
  std::unique_ptr<TGPrime> plot =
      run("rose_from_azi", "DEFINE: ROSE STRIKE_COLUMN 2\r\nDEFINE: ROSE FREQ_TYPE 1\r\n");
  ASSERT_NE(plot, nullptr);

  std::ostringstream input;
  for (double a : azimuths) input << a << ' ';
  // The classes hold 5, 6, 1, 1, 0, 1, 0, 1, 0, 0, 0 and 1 bearings, so the maximum is 6 and the
  // mean over the seven non-empty ones 16 / 7 = 2.29; empty classes enter neither the mean nor the
  // deviation. The concentration is solved for the mean resultant length rounded to two decimals
  // and then rounded to five itself, because an unrounded solution would give a slightly different
  // interval. The factor 1.96 is the normal quantile for the 95 % set in the script.
  const std::vector<double> ref = ov_test::Numpy_Numbers(
      "from scipy.special import i0e,i1e\nfrom scipy.optimize import brentq\n"
      "a=np.array(sys.stdin.read().split(),float); n=len(a)\n"
      "h,_=np.histogram(a%360,bins=np.arange(0,361,30))\n"
      "s,c=np.sin(np.radians(a)).sum(),np.cos(np.radians(a)).sum(); R=np.hypot(s,c)\n"
      "mean=np.degrees(np.arctan2(s,c))%360; rbar=R/n\n"
      "k=round(brentq(lambda k: i1e(k)/i0e(k)-round(rbar,2),1e-12,1e4),5)\n"
      "ne=h[h>0]\n"
      "print(mean, rbar, 1.96*np.degrees(1/np.sqrt(n*rbar*k)), h.max(), ne.mean(), ne.std(ddof=1), *h)",
      input.str());
  ASSERT_EQ(ref.size(), 6u + 12u);
  EXPECT_EQ(ov_test::Table_Value(*plot, "Population:"), "16");
  EXPECT_EQ(ov_test::Table_Value(*plot, "Calculation Method:"), "Frequency");
  EXPECT_EQ(ov_test::Table_Value(*plot, "Data Type:"), "Unidirectional");
  // The tolerances are half a unit of the last decimal and a little more: 0.051 for a text with
  // one decimal, 0.0051 for one with two.
  EXPECT_NEAR(leading_number(ov_test::Table_Value(*plot, "Vector Mean:")), ref[0], 0.051);
  EXPECT_NEAR(leading_number(ov_test::Table_Value(*plot, "R-mag:")), ref[1], 0.0051);
  EXPECT_NEAR(leading_number(ov_test::Table_Value(*plot, "Confidence Interval:")), ref[2], 0.051);
  EXPECT_NEAR(leading_number(ov_test::Table_Value(*plot, "Maximum Bin Population:")), ref[3], 1E-9);
  EXPECT_NEAR(leading_number(ov_test::Table_Value(*plot, "Mean Bin Population:")), ref[4], 0.0051);
  EXPECT_NEAR(leading_number(ov_test::Table_Value(*plot, "Standard Deviation of Bin Population:")), ref[5], 0.0051);

  // One petal per non-empty class; the scale maximum is the largest
  // count rounded up to the automatic circle spacing (1 below 10).
  const std::vector<double> petals = petal_values(*plot, ref[3]);
  ASSERT_EQ(petals.size(), 12u);
  for (std::size_t n = 0; n < 12; ++n) EXPECT_NEAR(petals[n], ref[6 + n], 1E-6) << "class " << n;
}

TEST_F(RoseCommandTest, end_points_weight_by_length_filter_short_segments_and_fold_axes) {
  // Segments of known azimuth and length; the 1 m one is filtered out.
  struct segment {
    double x1, y1, x2, y2;
  } segments[] = {{0, 0, 0, 10},  {0, 0, 10, 10}, {5, 5, -5, -5}, {0, 0, 30, 0},
                  {0, 0, 0, 1},   {2, 2, 12, -8}, {0, 0, 9, 12}};
  std::vector<std::vector<double>> rows;
  for (const segment& s : segments) rows.push_back({s.x1, s.y1, s.x2, s.y2});
  // The script addresses these four columns as 2 to 5, so the first heading is column 2.
  ov_test::Write_Datasheet(site / "Lines.ovDat", {"X1", "Y1", "X2", "Y2"}, rows);
  std::unique_ptr<TGPrime> plot =
      run("rose_from_xy",
          "DEFINE: ROSE X1_COLUMN 2\r\nDEFINE: ROSE Y1_COLUMN 3\r\nDEFINE: ROSE X2_COLUMN 4\r\n"
          "DEFINE: ROSE Y2_COLUMN 5\r\nDEFINE: ROSE FREQUENCY_BASED No\r\nDEFINE: ROSE LENGTH_TYPE 1\r\n"
          "DEFINE: ROSE BIDIRECTIONAL Yes\r\nDEFINE: LENGTH_FILTER MIN_LENGTH_FILTER Yes\r\n"
          "DEFINE: LENGTH_FILTER MIN_LENGTH 2\r\nDEFINE: LENGTH_FILTER MAX_LENGTH_FILTER No\r\n");
  ASSERT_NE(plot, nullptr);
  // Azimuths 0, 45, 225, 90, 135 and 36.87 with lengths 10, 14.14, 14.14,
  // 30, 14.14 and 15: as axes 225 is 45, and each axis counts again at its
  // opposite bearing.
  const std::string input =
      "0 10\n45 14.142135623730951\n225 14.142135623730951\n90 30\n135 14.142135623730951\n"
      "36.86989764584402 15\n";
  // The mean of axes is taken on doubled angles and halved afterwards: 45 and 225 become 90 and
  // 450, the same direction, where the undoubled vectors would cancel. The histogram takes each
  // axis at both ends, but the population and total length count it once.
  const std::vector<double> ref = ov_test::Numpy_Numbers(
      "d=np.array(sys.stdin.read().split(),float).reshape(-1,2); a,l=d[:,0],d[:,1]\n"
      "a=np.where(a>180,a-180,a)\n"
      "t=np.radians(2*a); s,c=(l*np.sin(t)).sum(),(l*np.cos(t)).sum()\n"
      "mean=(np.degrees(np.arctan2(s,c))%360)/2\n"
      "both=np.concatenate([a,np.where(a>180,a-180,a+180)]); L=np.concatenate([l,l])\n"
      "h,_=np.histogram(both,bins=np.arange(0,361,30),weights=L)\n"
      "print(mean, np.hypot(s,c)/l.sum(), l.sum(), h.max(), *h)",
      input);
  ASSERT_EQ(ref.size(), 4u + 12u);
  EXPECT_EQ(ov_test::Table_Value(*plot, "Calculation Method:"), "Length");
  EXPECT_EQ(ov_test::Table_Value(*plot, "Min.Length Filtering:"), "Activated");
  EXPECT_EQ(ov_test::Table_Value(*plot, "Minimum Length:"), "2.0");
  EXPECT_EQ(ov_test::Table_Value(*plot, "Data Type:"), "Bidirectional");
  EXPECT_EQ(ov_test::Table_Value(*plot, "Population:"), "6");
  EXPECT_NEAR(leading_number(ov_test::Table_Value(*plot, "Vector Mean:")), ref[0], 0.051);
  EXPECT_NEAR(leading_number(ov_test::Table_Value(*plot, "R-mag:")), ref[1], 0.0051);
  EXPECT_NEAR(leading_number(ov_test::Table_Value(*plot, "Total Length of All Lineations:")), ref[2], 0.0051);
  EXPECT_NEAR(leading_number(ov_test::Table_Value(*plot, "Maximum Bin Length:")), ref[3], 0.0051);
  // The scale maximum is the largest class rounded up to the automatic
  // circle spacing for its size.
  const double M = ref[3];
  const double spacing = M > 40 ? 10 : M > 30 ? 5 : M > 10 ? 2 : 1;
  // The fullest class, 30 to 60, holds 14.14 + 14.14 + 15 = 43.28, which takes a spacing of 10 and
  // a scale maximum of 50. A wrong maximum here would scale all petals by the same factor.
  const double scale_maximum = std::ceil(M / spacing) * spacing;
  const std::vector<double> petals = petal_values(*plot, scale_maximum);
  ASSERT_EQ(petals.size(), 12u);
  for (std::size_t n = 0; n < 12; ++n) EXPECT_NEAR(petals[n], ref[4 + n], 1E-6) << "class " << n;
  // Point symmetry of axial data.
  for (std::size_t n = 0; n < 6; ++n) EXPECT_NEAR(petals[n], petals[n + 6], 1E-6);
}

TEST_F(RoseCommandTest, axes_along_north_south_count_at_both_ends_however_they_are_written) {
  // 0, 180 and 360 are one axis; 90 and 270 another. Each axis counts at both
  // of its ends, so every class has its twin 180 degrees away and the
  // percentages are of twice the population.
  {
    TSuperGrid sheet(Generic_Personality);
    sheet.Define_Column(2, "Bearing", ctText, Units_Undefined);
    const std::vector<std::string> bearings = {"0", "180", "360", "N0E", "90", "270"};
    for (std::size_t r = 0; r < bearings.size(); ++r)
      sheet.Add(2, sheet.First_Data_Row() + static_cast<std::int32_t>(r), bearings[r]);
    sheet.XML_Save((site / "Lines.ovDat").string(), false);
  }
  std::unique_ptr<TGPrime> plot = run("rose_from_azi",
                                      "DEFINE: ROSE STRIKE_COLUMN 2\r\nDEFINE: ROSE FREQ_TYPE 1\r\n"
                                      "DEFINE: ROSE BIDIRECTIONAL Yes\r\nDEFINE: ROSE ROTATE_DATA No\r\n");
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(ov_test::Table_Value(*plot, "Population:"), "6");
  // The four bearings on the north-south axis count in class 0 and again in class 6, and the two
  // on the east-west axis in classes 3 and 9. That makes 4 + 4 + 2 + 2 = 12 counts for a
  // population of 6, so the fullest class has 4 / 12 = 33.33 %.
  EXPECT_NEAR(leading_number(ov_test::Table_Value(*plot, "Maximum Bin Population:")), 4, 1E-9);
  EXPECT_NEAR(leading_number(ov_test::Table_Value(*plot, "Maximum Bin Population (%):")), 100.0 * 4 / 12, 0.0051);
  const std::vector<double> petals = petal_values(*plot, 4);
  const std::vector<double> expected = {4, 0, 0, 2, 0, 0, 4, 0, 0, 2, 0, 0};
  for (std::size_t n = 0; n < 12; ++n) EXPECT_NEAR(petals[n], expected[n], 1E-6) << "class " << n;
}

TEST_F(RoseCommandTest, bearings_on_decimal_class_edges_open_the_class_that_starts_there) {
  // Classes of 3.6 degrees: 36, 50.4 and 72 are class edges that k x 3.6
  // reaches only up to rounding; each bearing belongs to the class it opens.
  {
    TSuperGrid sheet(Generic_Personality);
    sheet.Define_Column(2, "Bearing", ctText, Units_Undefined);
    const std::vector<std::string> bearings = {"36", "72", "36.0", "50.4", "7.2"};
    for (std::size_t r = 0; r < bearings.size(); ++r)
      sheet.Add(2, sheet.First_Data_Row() + static_cast<std::int32_t>(r), bearings[r]);
    sheet.XML_Save((site / "Lines.ovDat").string(), false);
  }
  std::unique_ptr<TGPrime> plot =
      run("rose_from_azi", "DEFINE: ROSE STRIKE_COLUMN 2\r\nDEFINE: ROSE FREQ_TYPE 1\r\nDEFINE: ROSE CELL_WIDTH 3.6\r\n"
                           "DEFINE: ROSE BIDIRECTIONAL No\r\nDEFINE: ROSE ROTATE_DATA No\r\n");
  ASSERT_NE(plot, nullptr);
  // 36 and 36.0 are the same bearing and share a class; the other three bearings have one each.
  EXPECT_NEAR(leading_number(ov_test::Table_Value(*plot, "Maximum Bin Population:")), 2, 1E-9);
  // Each petal spans its class: the azimuths of its rim, rounded to 0.1.
  std::map<long, long> petals;  // first to last rim azimuth, in tenths
  for (const TSCBase* item : plot->Items()) {
    if (item->Kind() != TSCKind::Polyfill) continue;
    // The lowest and highest azimuth describe a petal only if it does not touch north, where 360
    // reads as 0; none of the classes expected here does.
    double low = 1E9, high = -1E9;
    for (std::int32_t n = 0; n < item->Count(); ++n) {
      const double dx = item->Vertices()[n].x - 500, dy = item->Vertices()[n].y - 500;
      if (std::hypot(dx, dy) < 1E-6) continue;
      const double azimuth = std::fmod(std::atan2(dx, dy) * 180 / std::numbers::pi + 360, 360);
      low = std::min(low, azimuth);
      high = std::max(high, azimuth);
    }
    petals[std::lround(low * 10)] = std::lround(high * 10);
  }
  // In tenths of a degree, 36 must open the class from 36.0 to 39.6. Had rounding put it one class
  // lower, the entry would be {324, 360}.
  const std::map<long, long> expected = {{72, 108}, {360, 396}, {504, 540}, {720, 756}};
  EXPECT_EQ(petals, expected);
}

TEST_F(RoseCommandTest, north_as_360_or_rotated_onto_360_fills_the_first_class_and_bad_bearings_are_reported) {
  // Every readable bearing is in the population, so the petals must hold
  // them all: 360, and 350 turned by 10 onto 360, are north. A bearing that
  // cannot be read is left out with a warning naming its row.
  {
    TSuperGrid sheet(Generic_Personality);
    sheet.Define_Column(2, "Bearing", ctText, Units_Undefined);
    const std::vector<std::string> bearings = {"0", "360", "350", "100", "N45X", "200"};
    for (std::size_t r = 0; r < bearings.size(); ++r)
      sheet.Add(2, sheet.First_Data_Row() + static_cast<std::int32_t>(r), bearings[r]);
    sheet.XML_Save((site / "Lines.ovDat").string(), false);
  }
  // Unrotated, 0 and 360 fall in class 0, 100 in class 3, 200 in class 6 and 350 in class 11.
  // Turned by 10 they become 10, 370, 110, 210 and 360, so class 0 holds three, and 210, exactly
  // on an edge, opens class 7.
  struct row {
    std::string options;
    std::vector<double> classes;
  } rows[] = {
      {"DEFINE: ROSE ROTATE_DATA No\r\n", {2, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1}},
      {"DEFINE: ROSE ROTATE_DATA Yes\r\nDEFINE: ROSE ROTATION_AMOUNT 10\r\n", {3, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
  };
  for (const row& r : rows) {
    // Without this the second pass could load the plot of the first if its own run wrote none.
    fs::remove(site / "Rose.Ov2D");
    std::unique_ptr<TGPrime> plot = run("rose_from_azi", "DEFINE: ROSE STRIKE_COLUMN 2\r\nDEFINE: ROSE FREQ_TYPE 1\r\n"
                                                         "DEFINE: ROSE BIDIRECTIONAL No\r\n" + r.options);
    ASSERT_NE(plot, nullptr) << r.options;
    // The row number counts data rows from 1, and N45X is the fifth. run also expects exit code 0
    // here, so the message has to be a warning and not a failure.
    EXPECT_NE(errors.find("1 datasheet row was left out of the rose diagram: row 5 ('N45X' is not a bearing)."),
              std::string::npos)
        << errors;
    EXPECT_EQ(ov_test::Table_Value(*plot, "Population:"), "5");
    const double tallest = *std::max_element(r.classes.begin(), r.classes.end());
    EXPECT_NEAR(leading_number(ov_test::Table_Value(*plot, "Maximum Bin Population:")), tallest, 1E-9);
    const std::vector<double> petals = petal_values(*plot, tallest);
    double counted = 0;
    for (std::size_t n = 0; n < 12; ++n) {
      EXPECT_NEAR(petals[n], r.classes[n], 1E-6) << r.options << " class " << n;
      counted += petals[n];
    }
    // Matches the population of 5: a bearing counted in the table but drawn in no petal would
    // leave the sum short.
    EXPECT_NEAR(counted, 5, 1E-6) << r.options;
  }
}

TEST_F(RoseCommandTest, a_column_without_bearings_is_refused) {
  // The sheet's only column is number 2, so the strike column 5 set below does not exist.
  ov_test::Write_Datasheet(site / "Lines.ovDat", {"Other"}, {{1}, {2}});
  std::ofstream(site / "Rose.ocl") << "DATASHEET: Lines.ovDat\r\nDEFINE: GENERAL 2D_OUTPUT Rose.Ov2D\r\n"
                                      "DEFINE: ROSE STRIKE_COLUMN 5\r\nEXECUTE: rose_from_azi\r\n";
  const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Rose.ocl");
  EXPECT_NE(result.errors.find("Unable to create diagram - insufficient data."), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Rose.Ov2D"));
}

}  // namespace

namespace {

// A plane falling 1 in 2 toward the north (dip 26.57 degrees, dip direction
// 0) gridded over 5 x 4 nodes.
void write_north_dipping_grid(const std::filesystem::path& file) {
  // The block runs from 0 to 40 by 10 with 5 nodes in x and from 0 to 30 by 10 with 4 in y. The
  // value drops by 5 from one j to the next 10 units north and does not depend on i, hence a slope
  // of atan(0.5) = 26.57 degrees.
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 40, 10, 5, 0, 30, 10, 4});
  grid.Reset_Range();
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) grid.Save_Node(i, j, 100 - 0.5 * 10 * j);
  // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
  // without a usable grid.
  ASSERT_TRUE(grid.Save(file.string()));
}

TEST_F(RoseCommandTest, a_planar_grid_surface_gives_one_petal_at_its_dip_direction_or_strike) {
  write_north_dipping_grid(site / "Plane.OvGrd");
  ov_test::Write_Datasheet(site / "Lines.ovDat", {"Unused"}, {{1}});
  // 4 x 3 cells of 4 facets each, all dipping north.
  struct row {
    // The plane dips toward 0, class 0, and its strike is drawn at 90, class 3. A minimum slope of
    // 5 keeps all 4 * 3 * 4 = 48 facets, while 30 is above 26.57 and rejects them all; the class
    // of -1 in that row is not used, as the loop moves on before comparing petals.
    const char* dip_direction;
    double minimum_slope;
    int petal_class, population;
  } rows[] = {{"Yes", 5, 0, 48}, {"No", 5, 3, 48}, {"Yes", 30, -1, 0}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.dip_direction);
    // The last row expects no plot at all, so one left over from an earlier row would make it
    // fail.
    fs::remove(site / "Rose.Ov2D");
    std::unique_ptr<TGPrime> plot =
        run("grid_2_rose", std::string("DEFINE: GRID_2_ROSE INPUT_GRID Plane.OvGrd\r\nDEFINE: GRID_2_ROSE DIP_DIRECTION ") +
                               r.dip_direction + "\r\nDEFINE: GRID_2_ROSE MINIMUM_SLOPE " +
                               std::to_string(r.minimum_slope) + "\r\nDEFINE: ROSE FREQ_TYPE 1\r\n",
            r.population > 0);
    if (r.population == 0) {
      // No facet is that steep.
      EXPECT_EQ(plot, nullptr);
      EXPECT_NE(errors.find("Unable to create diagram - insufficient data."), std::string::npos) << errors;
      continue;
    }
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(ov_test::Table_Value(*plot, "Population:"), std::to_string(r.population));
    // 48 in one class: circle spacing 10, so the scale maximum is 50.
    const std::vector<double> petals = petal_values(*plot, 50);
    for (int n = 0; n < 12; ++n) EXPECT_NEAR(petals[n], n == r.petal_class ? r.population : 0, 1E-6) << n;
  }
}

}  // namespace
