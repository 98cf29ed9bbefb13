#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/zardoz_fixture.h"
#include "well_tools/drawdown.h"
#include "well_tools/drawdown_calculator.h"

namespace {

// The fixed number format and a progress face that records the boxes.
class Theis : public ov_test::ZardozTest {};

// Half a unit in the fourth significant digit of the value.
double four_digits(double value) { return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(value))) - 3); }

// The well function against the published table of W(u) (the exponential
// integral), across both approximations and their joint at u = 1.
TEST_F(Theis, WellFunctionMatchesTheTableOfWOfUToFourSignificantDigits) {
  const struct {
    double u, w;
  } table[] = {{1E-6, 13.24},   {1E-4, 8.633}, {1E-3, 6.332}, {1E-2, 4.038}, {0.1, 1.823},  {0.5, 0.5598},
               {0.999, 0.2198}, {1, 0.2194},   {2, 0.04890},  {5, 0.001148}, {10, 4.157E-6}};
  TTheis_Notices notices;
  for (const auto& row : table) {
    bool failed = true;
    EXPECT_NEAR(Theis_Well_Function(row.u, failed, notices), row.w, four_digits(row.w)) << "u = " << row.u;
    EXPECT_FALSE(failed);
  }
}

// For small u the Theis curve meets the Cooper-Jacob straight line
// W = -0.5772 - ln u.
TEST_F(Theis, WellFunctionMeetsCooperJacobForSmallArguments) {
  TTheis_Notices notices;
  for (const double u : {1E-7, 1E-6, 1E-5}) {
    bool failed = false;
    const double cooper_jacob = -0.5772157 - std::log(u);
    EXPECT_NEAR(Theis_Well_Function(u, failed, notices), cooper_jacob, four_digits(cooper_jacob)) << u;
  }
}

TEST_F(Theis, WellFunctionZeroIsInfiniteAndTheLargestArgumentIsTheEdge) {
  TTheis_Notices notices;
  bool failed = true;
  EXPECT_EQ(Theis_Well_Function(0, failed, notices), std::numeric_limits<double>::infinity());
  EXPECT_FALSE(failed);
  EXPECT_TRUE(notices.zero_argument_shown);
  const double edge = Theis_Well_Function(11356, failed, notices);
  EXPECT_FALSE(failed);
  EXPECT_GE(edge, 0);
  EXPECT_EQ(Theis_Well_Function(11357, failed, notices), 0);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(notices.overflow_shown);
  // Each message once per computation, however often it is met.
  Theis_Well_Function(0, failed, notices);
  Theis_Well_Function(20000, failed, notices);
  ASSERT_EQ(face.boxes.size(), 2u);
}

// T = 1000 gpd/ft, Q = 100 gpm, S = 0.0001, r = 100 ft, t = 1 day: u =
// 0.0018701, W = 5.7064, s = 114.6 Q W / T = 65.40 ft.
TEST_F(Theis, DrawdownImperialTextbookCaseAndItsMetricTwin) {
  TTheis_Notices notices;
  double s = 0;
  ASSERT_TRUE(Theis_Drawdown_Imperial(s, 100, 0, 0, 0, 1, 100, 1000, 1000, 0.0001, 50, 1, notices));
  EXPECT_NEAR(s, -65.40, 0.005);
  // The same well in metres, litres per minute and square metres per day.
  double m = 0;
  ASSERT_TRUE(Theis_Drawdown_Metric(m, 100 * 0.3048, 0, 0, 0, 0.3048, 100 / 0.264172052, 1000 / 80.5196416,
                                    1000 / 80.5196416, 0.0001, 50 * 0.3048, 1, notices));
  EXPECT_NEAR(m, s * 0.3048, 1E-6);
  // Anisotropy: the distance in x counts with the y transmissivity, so a
  // node east of the well sees the same drawdown as one north of it with
  // the two transmissivities swapped.
  double east = 0, north = 0;
  ASSERT_TRUE(Theis_Drawdown_Imperial(east, 100, 0, 0, 0, 1, 100, 2000, 500, 0.0001, 50, 1, notices));
  ASSERT_TRUE(Theis_Drawdown_Imperial(north, 0, 100, 0, 0, 1, 100, 500, 2000, 0.0001, 50, 1, notices));
  EXPECT_DOUBLE_EQ(east, north);
}

TEST_F(Theis, DrawdownAtTheWellItselfZeroThicknessAndImpossibleAquifers) {
  TTheis_Notices notices;
  double at_well = 0, at_diameter = 0;
  // On the well the distance is the diameter.
  ASSERT_TRUE(Theis_Drawdown_Imperial(at_well, 10, 20, 10, 20, 2, 100, 1000, 1000, 0.0001, 50, 1, notices));
  ASSERT_TRUE(Theis_Drawdown_Imperial(at_diameter, 12, 20, 10, 20, 2, 100, 1000, 1000, 0.0001, 50, 1, notices));
  EXPECT_NEAR(at_well, at_diameter, 1E-12);
  double s = 1;
  EXPECT_TRUE(Theis_Drawdown_Imperial(s, 100, 0, 0, 0, 1, 100, 1000, 1000, 0.0001, 0, 1, notices));
  EXPECT_EQ(s, 0) << "no saturated thickness, no drawdown";
  // Storativity 0: W is infinite, so a pumping well draws the level down
  // without bound (the surface then cuts it to the thickness), and a well
  // that does not pump draws nothing.
  EXPECT_TRUE(Theis_Drawdown_Imperial(s, 100, 0, 0, 0, 1, 100, 1000, 1000, 0, 50, 1, notices));
  EXPECT_EQ(s, -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(Theis_Drawdown_Imperial(s, 100, 0, 0, 0, 1, 0, 1000, 1000, 0, 50, 1, notices));
  EXPECT_EQ(s, 0);
  EXPECT_FALSE(Theis_Drawdown_Imperial(s, 100, 0, 0, 0, 1, 100, 0, 1000, 0.0001, 50, 1, notices));
  EXPECT_FALSE(Theis_Drawdown_Imperial(s, 100, 0, 0, 0, 1, 100, 1000, 1000, 0.0001, 50, 0, notices));
}

// Negative aquifer values have no Theis solution: the routine fails with a
// drawdown of 0 (the surface then stops, the calculator shows 0) instead of
// handing back NaN from the logarithm or the square root.
TEST_F(Theis, NegativeAquiferValuesFailInsteadOfGivingNaN) {
  const struct {
    const char* what;
    double x_transmissivity, y_transmissivity, storativity, duration;
  } cases[] = {{"negative storativity", 1000, 1000, -0.0001, 1},
               {"negative duration", 1000, 1000, 0.0001, -1},
               {"both transmissivities negative", -1000, -1000, 0.0001, 1},
               {"one transmissivity negative", 1000, -500, 0.0001, 1}};
  for (const auto& c : cases) {
    TTheis_Notices notices;
    double s = 1;
    EXPECT_FALSE(Theis_Drawdown_Imperial(s, 100, 0, 0, 0, 1, 100, c.x_transmissivity, c.y_transmissivity,
                                         c.storativity, 50, c.duration, notices))
        << c.what;
    EXPECT_EQ(s, 0) << c.what;
    double m = 1;
    EXPECT_FALSE(Theis_Drawdown_Metric(m, 30, 0, 0, 0, 0.3, 400, c.x_transmissivity, c.y_transmissivity,
                                       c.storativity, 15, c.duration, notices))
        << c.what;
    EXPECT_EQ(m, 0) << c.what;
  }
  TTheis_Notices notices;
  bool failed = false;
  EXPECT_EQ(Theis_Well_Function(-0.01, failed, notices), 0);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(notices.negative_argument_shown);

  TDrawdown_Entries e;
  e.Imperial = true;
  e.Pumping_Rate = 100, e.Well_Radius = 1, e.Transmissivity = 1000, e.Storativity = -0.0001, e.Thickness = 50;
  e.Duration = 1, e.Distance_Increment = 10;
  for (const TDrawdown_Profile::TRow& row : Compute_Drawdown_Profile(e).rows) EXPECT_EQ(row.drawdown_text, "0.00");
}

// The calculator: distance 0 uses the radius, every drawdown is cut to the
// thickness, the table holds 2 decimals, and metric entries go through the
// calculator's own factors.
TEST_F(Theis, CalculatorProfileRowsAndLimits) {
  TDrawdown_Entries e;
  e.Imperial = true;
  e.Pumping_Rate = 100, e.Well_Radius = 100, e.Transmissivity = 1000, e.Storativity = 0.0001, e.Thickness = 1000;
  e.Duration = 1, e.Distance_Increment = 100;
  const TDrawdown_Profile profile = Compute_Drawdown_Profile(e);
  ASSERT_EQ(profile.rows.size(), 50u);
  EXPECT_EQ(profile.rows[0].distance_text, "0.00");
  EXPECT_EQ(profile.rows[49].distance, 4900);
  // Row 0 with the radius (100) as distance equals row 1 at distance 100.
  EXPECT_EQ(profile.rows[0].drawdown_text, "-65.40");
  EXPECT_EQ(profile.rows[1].drawdown_text, "-65.40");
  e.Thickness = 30;
  EXPECT_EQ(Compute_Drawdown_Profile(e).rows[1].drawdown, -30);

  TDrawdown_Entries metric = e;
  metric.Imperial = false;
  metric.Thickness = 1000;
  metric.Pumping_Rate = 100 / 0.264172;
  metric.Transmissivity = 1000 / 80.5196416;
  metric.Well_Radius = 100 * 0.3048, metric.Distance_Increment = 100 * 0.3048;
  EXPECT_NEAR(Compute_Drawdown_Profile(metric).rows[1].drawdown, -65.40 * 0.3048, 0.006);
}

}  // namespace
