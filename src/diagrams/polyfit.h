#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TOVMemoryStream;

// Least-squares polynomial y = a0 + a1 x + ... + a(n-1) x^(n-1) through at
// most 500 points. For numerical stability x is mapped onto -1..1 and
// Chebyshev polynomials of the mapped variable are fitted; their
// coefficients are turned back into powers of x at the end.
class TPolyfit {
 public:
  static constexpr std::int32_t Max_Points = 500;
  static constexpr std::int32_t Max_Order = 11;

  std::int32_t population = 0;
  // The number of coefficients (degree + 1).
  std::int32_t order = 0;
  std::array<double, Max_Points> XData{}, YData{}, ZData{};
  double Multiplier = 0, Constant = 0;
  // Chebyshev coefficients after solving; power coefficients a0 .. a10 at the end.
  std::array<double, Max_Order> Solution{};
  std::array<std::array<double, Max_Order>, Max_Points> Basis{};
  std::array<double, Max_Points> YFit{}, WData{}, Residuals{};
  double standard_deviation = 0;
  // 0 none; 1 fewer than 2 points; 2 no coefficient; 3 fewer points than
  // coefficients; 4 singular normal equations; 5 more than 500 points or 11
  // coefficients; 6 every x the same (no map onto -1..1).
  std::uint8_t Error = 0;

  void LeastSquares();
  // "Y = ", the constant and the terms from x up: a0 = 1, a1 = 2,
  // a2 = -0.5 give "Y = 1.0 + 2.0X - 0.5X^2".
  std::string equation() const;

  void Transform();
  void CreateBasisFunctions();
  void TransformSolution();
};

// The fit of the points of an XY stream (16-byte records of x then y, the
// first a placeholder) and its curve: 100 samples from x_min towards x_max,
// those inside the window, in a new stream laid out the same way. More than
// 500 points give the error box and nothing else (false). A fit that fails
// leaves zero coefficients, as the fitter does, and says why in the run log.
bool Polynomial_Regression(TOVMemoryStream& input, std::unique_ptr<TOVMemoryStream>& output, std::int32_t degree,
                           double x_min, double x_max, double y_min, double y_max, double& standard_deviation,
                           std::string& equation);
