#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/records.h"
#include "modeling/points/particles.h"

class TGrd;

// Least-squares polynomial surfaces z = f(x, y) through a point set, fitted
// in coordinates normalised to the data's range (0 to 1 on each axis). The
// terms of order N are 1, x, y, x², xy, y², x³, ... (each degree with the
// powers of x descending).
//
// Calling order: fill Particles with a finalized set; Polynomial_To_Grid or
// report (each fits first), or generate_polynomials alone; then predict_z
// and change_z_values_to_residuals. generate_polynomials and report leave
// the stored points normalised, Polynomial_To_Grid puts them back into real
// units; change_z_values_to_residuals reads real units.

inline constexpr int Max_Trend_Order = 6;
inline constexpr int Max_Trend_Terms = 28;

struct TPlane_Fit_Stats {
  std::array<double, 4> Coefficient{};  // 1-based: the terms 1, x, y
  double Min_Residual = 1E27;
  double Max_Residual = -1E27;
  double Sum_Of_Residuals = 0;
  double Correlation = 0;
};

struct TTrend_Order_Stats {
  std::int32_t Terms = 0;
  std::array<double, Max_Trend_Terms + 1> Coefficient{};  // 1-based
  double Min_Residual = 1E27;
  double Max_Residual = -1E27;
  double Sum_Of_Residuals = 0;
  double Correlation = 0;
};

// The normalisation shared by both fits.
class TPolynomial_Base {
 public:
  TParticles Particles;
  double x_scaler = 0, y_scaler = 0, z_scaler = 0;

  double x_normalized(double x) const { return (x - Particles.X3.Min) * x_scaler; }
  double y_normalized(double y) const { return (y - Particles.Y3.Min) * y_scaler; }
  double z_normalized(double z) const { return (z - Particles.Z3.Min) * z_scaler; }
  double x_denormalized(double x) const { return x / x_scaler + Particles.X3.Min; }
  double y_denormalized(double y) const { return y / y_scaler + Particles.Y3.Min; }
  double z_denormalized(double z) const { return z / z_scaler + Particles.Z3.Min; }

 protected:
  // Sets the scalers and normalises the points in place; false (with a
  // message) when X or Y has no extent.
  bool normalize_points();
  void denormalize_points();
  // Fits the polynomial of the order; false (error 1040) on a zero pivot.
  bool fit(int order, double* coefficients, double& min_residual, double& max_residual, double& sum_of_residuals,
           double& correlation);
  double evaluate(int order, const double* coefficients, double x, double y) const;
  void fill_grid(int order, const double* coefficients, TGrd& grid, double x_min_grid, double y_min_grid,
                 std::int32_t x_nodes, std::int32_t y_nodes, double x_spacing, double y_spacing);
  void residuals(int order, const double* coefficients);
};

class TPlane_Fit : public TPolynomial_Base {
 public:
  TPlane_Fit_Stats Stats;

  bool generate_polynomials();
  bool change_z_values_to_residuals();
  bool report(const std::string& report_file_name);
  bool Polynomial_To_Grid(const std::string& grid_file_name, double x_min_grid, double y_min_grid, std::int32_t x_nodes,
                          std::int32_t y_nodes, double x_spacing, double y_spacing);
  // Into a grid in memory over the lattice (its minima, node counts and spacings).
  bool Polynomial_To_Grid(TGrd& grid, const blok_type& lattice);
  double predict_z(double x, double y) const;
};

class trend_object : public TPolynomial_Base {
 public:
  std::int32_t max_coef = 0;
  std::array<TTrend_Order_Stats, Max_Trend_Order + 1> Stats{};  // 1-based: orders 1 to 6
  // Orders 1 to this one hold fits.
  std::int32_t fitted_orders = 0;

  // Fits the orders 1 to highest_order (all six by default), stopping with
  // false at the first that the points cannot carry; a surface of one order
  // needs no fit of the orders above it, which may need more points.
  bool generate_polynomials(std::int32_t highest_order = Max_Trend_Order);
  // The orders to fit for a request of `order` (0: the best, which compares them all).
  static std::int32_t orders_needed(std::int32_t order);
  // -99 (after the error "Best Order = 0") when no order gains.
  std::int32_t best_order();
  // Order 0: the best order.
  bool change_z_values_to_residuals(std::int32_t order);
  bool report(const std::string& report_file_name);
  bool Polynomial_To_Grid(std::int32_t order, const std::string& grid_file_name, double x_min_grid, double y_min_grid,
                          std::int32_t x_nodes, std::int32_t y_nodes, double x_spacing, double y_spacing);
  bool Polynomial_To_Grid(std::int32_t order, TGrd& grid, const blok_type& lattice);
  double predict_z(std::int32_t order, double x, double y);

 private:
  std::int32_t resolve_order(std::int32_t order);
};

// The report's numbers: the value with the decimals, a negative zero written
// "0", right-aligned in the width.
std::string Trend_Report_Field(double value, int decimals, int width);
