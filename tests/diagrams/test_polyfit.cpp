/*
 * Checks polynomial least squares at two levels: a TPolyfit filled and run by hand, and
 * Polynomial_Regression, which reads points from one memory stream and leaves the sampled curve in
 * another. fit_of builds the first kind of input and stream_of the second. Expected values come
 * from polynomials known in advance or from numpy given the same points as text. The successful
 * fits assert that Error is 0 before they look at the coefficients.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/ov_memory_stream.h"
#include "core/zardoz.h"
#include "diagrams/polyfit.h"
#include "support/numpy_reference.h"
#include "support/test_environment.h"

namespace {

// The order counts coefficients, so degree 1 gives 2 and degree -1 gives 0, which one failure case
// relies on. y must be at least as long as x, since x alone sets the population and the loop
// bound.
std::unique_ptr<TPolyfit> fit_of(const std::vector<double>& x, const std::vector<double>& y, std::int32_t degree) {
  auto fit = std::make_unique<TPolyfit>();
  fit->population = static_cast<std::int32_t>(x.size());
  fit->order = degree + 1;
  for (std::size_t i = 0; i < x.size() && i < 500; ++i) fit->XData[i] = x[i], fit->YData[i] = y[i];
  fit->LeastSquares();
  return fit;
}

TEST(Polyfit, exact_lines_and_curves_fit_with_no_residual_and_read_as_equations) {
  const auto line = fit_of({0, 1, 3}, {1, 3, 7}, 1);
  ASSERT_EQ(line->Error, 0);
  EXPECT_NEAR(line->Solution[0], 1, 1e-12);
  EXPECT_NEAR(line->Solution[1], 2, 1e-12);
  EXPECT_NEAR(line->standard_deviation, 0, 1e-12);
  EXPECT_EQ(line->equation(), "Y = 1.0 + 2.0X");
  // As many points as coefficients: no residual and no division by zero.
  const auto curve = fit_of({-1, 2, 4}, {1 + -2 - 0.5, 1 + 4 - 2, 1 + 8 - 8}, 2);
  ASSERT_EQ(curve->Error, 0);
  EXPECT_NEAR(curve->Solution[0], 1, 1e-9);
  EXPECT_NEAR(curve->Solution[1], 2, 1e-9);
  EXPECT_NEAR(curve->Solution[2], -0.5, 1e-9);
  // Compared exactly: three points less three coefficients leave 0 degrees of freedom, so dividing
  // the residual by them would give NaN or infinity.
  EXPECT_EQ(curve->standard_deviation, 0);
  EXPECT_EQ(curve->equation(), "Y = 1.0 + 2.0X - 0.5X^2");
}

TEST(Polyfit, fits_that_cannot_be_made_say_why) {
  const struct {
    std::vector<double> x;
    std::int32_t degree;
    std::uint8_t error;
  } cases[] = {
      {{1}, 0, 1},                      // one point
      {{1, 2, 3}, -1, 2},               // no coefficient
      {{1, 2, 3}, 3, 3},                // four coefficients, three points
      {std::vector<double>(20, 0), 11, 5},  // twelve coefficients
      {{2, 2, 2, 2}, 1, 6},             // no spread of x to map
  };
  for (const auto& c : cases) {
    std::vector<double> x = c.x;
    // Twenty equal x values would also have no spread, so this case gets 0 to 19 instead and the
    // number of coefficients is the reason left to refuse it.
    if (c.error == 5)
      for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
    const auto fit = fit_of(x, std::vector<double>(x.size(), 1), c.degree);
    EXPECT_EQ(fit->Error, c.error) << int(c.error);
    EXPECT_EQ(fit->Solution[0], 0);
  }
}

TEST(Polyfit, noisy_data_fit_as_numpy_polyfit_does) {
  std::vector<double> x, y;
  std::ostringstream text;
  text << std::setprecision(17);
  for (int i = 0; i < 60; ++i) {
    x.push_back(100 + 0.37 * i);
    // A cubic with a deterministic wobble.
    const double t = x.back() - 110;
    y.push_back(3 - 0.8 * t + 0.05 * t * t - 0.002 * t * t * t + std::sin(1.7 * i));
    text << x.back() << " " << y.back() << "\n";
  }
  const std::vector<double> reference = ov_test::Numpy_Numbers(
      "d = np.loadtxt(sys.stdin)\n"
      "c = np.polyfit(d[:,0], d[:,1], 3)\n"
      "r = np.polyval(c, d[:,0]) - d[:,1]\n"
      "print(*c[::-1], np.sqrt((r*r).sum() / (len(r) - 4)))\n",
      text.str());
  ASSERT_EQ(reference.size(), 5u);
  const auto fit = fit_of(x, y, 3);
  ASSERT_EQ(fit->Error, 0);
  // The tolerance is relative because the coefficients differ by orders of magnitude: without the
  // wobble, expanding t = x - 110 gives a constant of 3 + 88 + 605 + 2662 = 3358 beside a cubic
  // term of -0.002.
  for (int m = 0; m < 4; ++m) EXPECT_NEAR(fit->Solution[m], reference[m], 1e-6 * std::fabs(reference[m]) + 1e-9) << m;
  EXPECT_NEAR(fit->standard_deviation, reference[4], 1e-9);
}

// The first 16 bytes are skipped as a header and the points follow as pairs of doubles, so point i
// starts at byte 16 * (i + 1).
std::unique_ptr<TOVMemoryStream> stream_of(std::int32_t count) {
  auto stream = std::make_unique<TOVMemoryStream>("test", "stream_of");
  stream->Set_Size(16);
  stream->Set_Position(16);
  for (std::int32_t i = 0; i < count; ++i) {
    const double xy[2] = {static_cast<double>(i) / 10, 2.0 * i / 10 + 1};
    stream->Write(xy, 16);
  }
  return stream;
}

TEST(Polyfit, regression_curves_are_sampled_inside_their_window_up_to_500_points) {
  std::unique_ptr<TOVMemoryStream> input = stream_of(500), curve;
  double deviation = -1;
  std::string equation;
  // y = 2x + 1 sampled from x 0 to 10 every 0.1 (the last sample short of
  // 10); the window keeps y up to 11.05, so x up to 5.
  ASSERT_TRUE(Polynomial_Regression(*input, curve, 1, 0, 10, 0, 11.05, deviation, equation));
  EXPECT_NEAR(deviation, 0, 1e-9);
  EXPECT_EQ(equation, "Y = 1.0 + 2.0X");
  ASSERT_NE(curve, nullptr);
  const std::int64_t samples = curve->Get_Size() / 16 - 1;
  // y = 2x + 1 reaches 11.05 at x = 5.025, so the samples 0, 0.1, ..., 5.0 stay and 5.1, with y =
  // 11.2, falls out.
  EXPECT_EQ(samples, 51);
  double last[2];
  std::memcpy(last, curve->Memory() + 16 * samples, 16);
  EXPECT_NEAR(last[0], 5, 1e-9);
  EXPECT_NEAR(last[1], 11, 1e-9);

  // One point too many: the error box (here the run log) and no curve.
  ov_test::ScopedEnvironment environment;
  const std::filesystem::path log = environment.root() / "polyfit.log";
  if (!Zardoz_Exists()) Zardoz_Create("", log.string());
  Zardoz_Set_Batch_Mode(true);
  std::unique_ptr<TOVMemoryStream> too_many = stream_of(501), none;
  EXPECT_FALSE(Polynomial_Regression(*too_many, none, 1, 0, 10, 0, 11, deviation, equation));
  EXPECT_EQ(none, nullptr);
  Zardoz_Set_Batch_Mode(false);
}

}  // namespace
