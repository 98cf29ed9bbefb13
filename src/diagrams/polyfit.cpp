/*
 * Fits a polynomial to x, y points by least squares and samples the resulting curve.
 * Polynomial_Regression unpacks the points from a stream, runs LeastSquares, and writes the curve,
 * the standard deviation and the equation text. Inside the fit, x is scaled to -1..1 and expanded
 * in Chebyshev polynomials, which keeps the normal equations far better conditioned than raw
 * powers; TransformSolution then turns the coefficients back into powers of the original x. The
 * steps share the object's arrays, so their order in LeastSquares matters.
 */
#include "diagrams/polyfit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/ov_memory_stream.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"

// Maps the x range linearly onto -1..1: for x from 10 to 30, Multiplier is 0.1 and Constant -2, so
// 10 gives -1 and 30 gives 1. It divides by the range, so LeastSquares rejects equal x values
// first.
void TPolyfit::Transform() {
  double x_lo = XData[0], x_hi = XData[0];
  for (std::int32_t i = 1; i < population; ++i) {
    x_lo = std::min(x_lo, XData[i]);
    x_hi = std::max(x_hi, XData[i]);
  }
  Multiplier = 2 / (x_hi - x_lo);
  Constant = -Multiplier * (x_hi + x_lo) / 2;
  for (std::int32_t i = 0; i < population; ++i) {
    WData[i] = Constant + Multiplier * XData[i];
    ZData[i] = YData[i];
  }
}

void TPolyfit::CreateBasisFunctions() {
  for (std::int32_t i = 0; i < population; ++i) {
    const double t = WData[i];
    Basis[i][0] = 1;
    if (order > 1) Basis[i][1] = t;
    // Chebyshev recurrence, needing the two columns before it: t = 0.5 gives 1, 0.5, -0.5, -1.
    for (std::int32_t k = 2; k < order; ++k) Basis[i][k] = 2 * t * Basis[i][k - 1] - Basis[i][k - 2];
  }
}

void TPolyfit::TransformSolution() {
  // Power coefficients of T_k(Constant + Multiplier x), by the same
  // recurrence on coefficient vectors.
  std::array<std::array<double, Max_Order>, Max_Order> T{};
  T[0][0] = 1;
  if (order > 1) T[1][0] = Constant, T[1][1] = Multiplier;
  for (std::int32_t k = 2; k < order; ++k)
    for (std::int32_t m = 0; m < order; ++m) {
      // Multiplying by Constant + Multiplier x keeps a coefficient at its power through Constant
      // and raises it by one power through Multiplier.
      double term = -T[k - 2][m] + 2 * Constant * T[k - 1][m];
      if (m > 0) term += 2 * Multiplier * T[k - 1][m - 1];
      T[k][m] = term;
    }
  std::array<double, Max_Order> power{};
  for (std::int32_t k = 0; k < order; ++k)
    for (std::int32_t m = 0; m < order; ++m) power[m] += Solution[k] * T[k][m];
  // Overwrites the Chebyshev coefficients, so this may run once per fit. With Constant -2 and
  // Multiplier 0.1, {5, 3} becomes {-1, 0.3}.
  Solution = power;
}

void TPolyfit::LeastSquares() {
  // The tests run in turn and a later failure replaces an earlier code: no points with order 3
  // ends as 3, not 1. The results are cleared before the return, so a failed fit leaves zero
  // coefficients.
  Error = 0;
  if (population < 2) Error = 1;
  if (order <= 0) Error = 2;
  if (population < order) Error = 3;
  if (population > Max_Points || order > Max_Order) Error = 5;
  Solution.fill(0);
  for (auto& row : Basis) row.fill(0);
  standard_deviation = 0;
  if (Error != 0) return;
  const auto [lo, hi] = std::minmax_element(XData.begin(), XData.begin() + population);
  if (*lo == *hi) {
    Error = 6;
    return;
  }
  Transform();
  CreateBasisFunctions();
  const std::int32_t n = order;
  std::array<std::array<double, Max_Order>, Max_Order> A{};
  std::array<double, Max_Order> b{}, c{};
  // Builds the normal equations: A holds the products of basis columns summed over the points, b
  // those of each column with y.
  for (std::int32_t j = 0; j < n; ++j) {
    for (std::int32_t k = 0; k < n; ++k) {
      double sum = 0;
      for (std::int32_t i = 0; i < population; ++i) sum += Basis[i][j] * Basis[i][k];
      A[j][k] = sum;
    }
    double sum = 0;
    for (std::int32_t i = 0; i < population; ++i) sum += ZData[i] * Basis[i][j];
    b[j] = sum;
  }
  constexpr double tolerance = 1E-7;
  bool singular = false;
  if (n == 1) {
    singular = std::fabs(A[0][0]) < tolerance;
  } else {
    for (std::int32_t p = 0; p < n - 1 && !singular; ++p) {
      // Partial pivoting: the largest remaining entry of the column becomes the divisor, which
      // limits rounding error. b has to swap along with A to keep each equation whole.
      std::int32_t pivot = p;
      for (std::int32_t r = p + 1; r < n; ++r)
        if (std::fabs(A[r][p]) > std::fabs(A[pivot][p])) pivot = r;
      if (pivot != p) {
        std::swap(A[pivot], A[p]);
        std::swap(b[pivot], b[p]);
      } else if (std::fabs(A[p][p]) < tolerance) {
        singular = true;
        break;
      }
      for (std::int32_t r = p + 1; r < n; ++r) {
        if (std::fabs(A[r][p]) <= tolerance) continue;
        const double f = -A[r][p] / A[p][p];
        for (std::int32_t k = p; k < n; ++k) A[r][k] += f * A[p][k];
        b[r] += f * b[p];
      }
    }
    if (!singular && std::fabs(A[n - 1][n - 1]) < tolerance) singular = true;
  }
  if (singular) {
    Error = 4;
    return;
  }
  // Back substitution runs from the last unknown up, as each row needs the c values after it.
  for (std::int32_t k = n - 1; k >= 0; --k) {
    double sum = b[k];
    for (std::int32_t j = k + 1; j < n; ++j) sum -= A[k][j] * c[j];
    c[k] = sum / A[k][k];
  }
  for (std::int32_t k = 0; k < n; ++k) Solution[k] = c[k];
  double squares = 0;
  for (std::int32_t i = 0; i < population; ++i) {
    double fit = 0;
    for (std::int32_t k = 0; k < n; ++k) fit += c[k] * Basis[i][k];
    YFit[i] = fit;
    // Positive where the curve lies above the point.
    Residuals[i] = fit - YData[i];
    squares += Residuals[i] * Residuals[i];
  }
  // Divides by the degrees of freedom, so 5 points and 3 coefficients divide by 2. With as many
  // points as coefficients that would be zero, and the deviation is set to 0.
  standard_deviation = population == n ? 0 : std::sqrt(squares / (population - n));
  TransformSolution();
}

std::string TPolyfit::equation() const {
  // The constant first, as the equation is written by hand; whole powers.
  const double constant = Solution[0];
  // Signs are written apart from magnitudes, so a negative term reads as a subtraction rather than
  // as "+ -".
  std::string text = "Y = " + std::string(constant < 0 ? "-" : "") + Real_To_Text(6, std::fabs(constant));
  for (std::int32_t m = 1; m < std::min(order, Max_Order); ++m) {
    text += std::string(Solution[m] < 0 ? " - " : " + ") + Real_To_Text(6, std::fabs(Solution[m])) + "X";
    if (m >= 2) text += "^" + std::to_string(m);
  }
  return text;
}

bool Polynomial_Regression(TOVMemoryStream& input, std::unique_ptr<TOVMemoryStream>& output, std::int32_t degree,
                           double x_min, double x_max, double y_min, double y_max, double& standard_deviation,
                           std::string& equation) {
  // Records are 16 bytes, two doubles, and the first is not a point: 96 bytes hold 5 points. An
  // empty stream gives -1, raised to 0 below.
  const std::int64_t population = input.Get_Size() / 16 - 1;
  if (population > TPolyfit::Max_Points) {
    Zardoz_Error("Max points exceeded for nth regression routine.");
    return false;
  }
  auto fit = std::make_unique<TPolyfit>();
  fit->population = static_cast<std::int32_t>(std::max<std::int64_t>(population, 0));
  fit->order = degree + 1;
  for (std::int32_t i = 0; i < fit->population; ++i) {
    double xy[2];
    std::memcpy(xy, input.Memory() + 16 * (i + 1), 16);
    fit->XData[i] = xy[0];
    fit->YData[i] = xy[1];
  }
  fit->LeastSquares();
  static const char* const reasons[] = {"",
                                        "it needs at least 2 points",
                                        "its degree is below 0",
                                        "it has fewer points than coefficients",
                                        "its normal equations are singular",
                                        "its degree is above 10",
                                        "every point has the same x"};
  // A failed fit is logged but the function still returns true; its zero coefficients make the
  // curve y = 0.
  if (fit->Error != 0)
    Zardoz_Log_Line(std::string("The polynomial could not be fitted: ") + reasons[std::min<int>(fit->Error, 6)] + ".");
  output = std::make_unique<TOVMemoryStream>("polyfit", "Polynomial_Regression");
  // The first record's place is reserved, as in the input, and the curve starts at byte 16.
  output->Set_Size(16);
  output->Set_Position(16);
  for (std::int32_t k = 0; k < 100; ++k) {
    // The 100 steps start at x_min and stop one short of x_max: 0 to 50 ends at 49.5. Samples
    // outside the y range are left out, so the stream may hold fewer records.
    const double x = x_min + k * (x_max - x_min) / 100;
    double y = 0, power = 1;
    for (std::int32_t m = 0; m < fit->order && m < TPolyfit::Max_Order; ++m) {
      y += fit->Solution[m] * power;
      power *= x;
    }
    if (y >= y_min && y <= y_max && x >= x_min && x <= x_max) {
      const double record[2] = {x, y};
      output->Write(record, 16);
    }
  }
  standard_deviation = fit->standard_deviation;
  equation = fit->equation();
  return true;
}
