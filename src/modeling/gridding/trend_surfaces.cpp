#include "modeling/gridding/trend_surfaces.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/errors/ov_error.h"
#include "core/ranges.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"

namespace {

int term_count(int order) { return (order + 1) * (order + 2) / 2; }

// Term k of degree d is the term d places earlier times x, except the last
// of the degree, which is the previous degree's last term times y.
void terms(int order, double x, double y, double* t) {
  t[0] = 1;
  int index = 1;
  for (int d = 1; d <= order; ++d) {
    for (int i = 0; i < d; ++i, ++index) t[index] = t[index - d] * x;
    t[index] = t[index - d - 1] * y;
    ++index;
  }
}

}  // namespace

std::string Trend_Report_Field(double value, int decimals, int width) {
  std::string text = Real_To_Text(decimals, value);
  if (!text.empty() && text[0] == '-' && text.find_first_of("123456789", 1) == std::string::npos) text = "0";
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

bool TPolynomial_Base::normalize_points() {
  const double xr = Particles.X3.Max - Particles.X3.Min, yr = Particles.Y3.Max - Particles.Y3.Min;
  if (!(xr > 0) || !(yr > 0)) {
    Zardoz_Error("Unable to fit a trend surface: the points do not spread in both X and Y.", 0);
    return false;
  }
  x_scaler = 1 / xr;
  y_scaler = 1 / yr;
  z_scaler = 1 / (Particles.Z3.Max - Particles.Z3.Min);
  for (std::int32_t i = 0; i < Particles.Population; ++i) {
    const auto k = static_cast<std::size_t>(i);
    Particles.X3.Dat[k] = x_normalized(Particles.X3.Dat[k]);
    Particles.Y3.Dat[k] = y_normalized(Particles.Y3.Dat[k]);
    Particles.Z3.Dat[k] = z_normalized(Particles.Z3.Dat[k]);
  }
  return true;
}

void TPolynomial_Base::denormalize_points() {
  for (std::int32_t i = 0; i < Particles.Population; ++i) {
    const auto k = static_cast<std::size_t>(i);
    Particles.X3.Dat[k] = x_denormalized(Particles.X3.Dat[k]);
    Particles.Y3.Dat[k] = y_denormalized(Particles.Y3.Dat[k]);
    Particles.Z3.Dat[k] = z_denormalized(Particles.Z3.Dat[k]);
  }
}

double TPolynomial_Base::evaluate(int order, const double* coefficients, double x, double y) const {
  double t[Max_Trend_Terms];
  terms(order, x, y, t);
  double h = 0;
  for (int i = 0; i < term_count(order); ++i) h += coefficients[i + 1] * t[i];
  return h;
}

bool TPolynomial_Base::fit(int order, double* coefficients, double& min_residual, double& max_residual,
                           double& sum_of_residuals, double& correlation) {
  const int n = term_count(order);
  double matrix[Max_Trend_Terms][Max_Trend_Terms] = {};
  double rhs[Max_Trend_Terms] = {};
  double t[Max_Trend_Terms];
  const std::int32_t count = Particles.Population;
  for (std::int32_t p = 0; p < count; ++p) {
    const auto k = static_cast<std::size_t>(p);
    terms(order, Particles.X3.Dat[k], Particles.Y3.Dat[k], t);
    for (int i = 0; i < n; ++i) {
      rhs[i] += t[i] * Particles.Z3.Dat[k];
      for (int j = 0; j < n; ++j) matrix[i][j] += t[i] * t[j];
    }
  }
  // Gauss-Jordan without pivoting: the normal matrix of distinct, spread
  // points is positive definite, so a zero pivot means the data cannot
  // carry the order. Pivot k is what is left of term k's diagonal once the
  // earlier terms have explained what they can of it; when the data cannot
  // carry the term (fewer points than terms, points on a line) that is 0
  // only up to rounding, so a pivot that keeps less than 1E-12 of the
  // term's own diagonal counts as zero. Genuine fits of order 6 keep about
  // 1E-7 of it.
  double diagonal[Max_Trend_Terms];
  for (int k = 0; k < n; ++k) diagonal[k] = matrix[k][k];
  for (int k = 0; k < n; ++k) {
    const double pivot = matrix[k][k];
    if (!(pivot > 1E-12 * diagonal[k])) {
      // The table's text explains the error in the window; the line also
      // says which order failed, which is all a script's log would show.
      Zardoz_Error("The points cannot carry a trend surface of order " + std::to_string(order) + " (" +
                       std::to_string(n) + " terms).",
                   1040);
      return false;
    }
    for (int j = 0; j < n; ++j) matrix[k][j] /= pivot;
    rhs[k] /= pivot;
    for (int i = 0; i < n; ++i) {
      if (i == k) continue;
      const double factor = matrix[i][k];
      for (int j = 0; j < n; ++j) matrix[i][j] -= factor * matrix[k][j];
      rhs[i] -= factor * rhs[k];
    }
  }
  for (int i = 0; i < n; ++i) coefficients[i + 1] = rhs[i];

  double sz = 0, szz = 0, sh = 0, shh = 0;
  min_residual = 1E27;
  max_residual = -1E27;
  sum_of_residuals = 0;
  for (std::int32_t p = 0; p < count; ++p) {
    const auto k = static_cast<std::size_t>(p);
    const double z = Particles.Z3.Dat[k];
    const double h = evaluate(order, coefficients, Particles.X3.Dat[k], Particles.Y3.Dat[k]);
    sz += z;
    szz += z * z;
    sh += h;
    shh += h * h;
    const double residual = z_denormalized(z) - z_denormalized(h);
    sum_of_residuals += std::fabs(residual);
    Update_Min_Max(min_residual, max_residual, residual);
  }
  const double s_zz = szz - sz * sz / count, s_hh = shh - sh * sh / count;
  const double ratio = s_zz != 0 ? s_hh / s_zz : 1;
  correlation = 100 * std::sqrt(std::fabs(ratio));
  return true;
}

void TPolynomial_Base::fill_grid(int order, const double* coefficients, TGrd& grid, double x_min_grid,
                                 double y_min_grid, std::int32_t x_nodes, std::int32_t y_nodes, double x_spacing,
                                 double y_spacing) {
  blok_type b{x_min_grid, Node_Coordinate(x_nodes, x_min_grid, x_spacing), x_spacing, x_nodes,
              y_min_grid, Node_Coordinate(y_nodes, y_min_grid, y_spacing), y_spacing, y_nodes};
  grid.AllocateNewGrid(b);
  for (std::int32_t x = 0; x < x_nodes; ++x) {
    const double nx = x_normalized(grid.X_Global(x));
    for (std::int32_t y = 0; y < y_nodes; ++y)
      grid.Save_Node(x, y, z_denormalized(evaluate(order, coefficients, nx, y_normalized(grid.Y_Global(y)))));
  }
  denormalize_points();
}

void TPolynomial_Base::residuals(int order, const double* coefficients) {
  for (std::int32_t i = 0; i < Particles.Population; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const double fitted = z_denormalized(
        evaluate(order, coefficients, x_normalized(Particles.X3.Dat[k]), y_normalized(Particles.Y3.Dat[k])));
    Particles.Z3.Dat[k] -= fitted;
  }
}

// --- Plane ---------------------------------------------------------------------------

bool TPlane_Fit::generate_polynomials() {
  if (!normalize_points()) return false;
  return fit(1, Stats.Coefficient.data(), Stats.Min_Residual, Stats.Max_Residual, Stats.Sum_Of_Residuals,
             Stats.Correlation);
}

bool TPlane_Fit::change_z_values_to_residuals() {
  residuals(1, Stats.Coefficient.data());
  return true;
}

bool TPlane_Fit::report(const std::string& report_file_name) {
  if (!generate_polynomials()) return false;
  const int d = Decimals_For_Range(Stats.Min_Residual, Stats.Max_Residual);
  std::ostringstream out;
  out << "Correlation Coefficient = " << Trend_Report_Field(Stats.Correlation, 1, 5) << '\r'
      << "Minimum Residual = " << Trend_Report_Field(Stats.Min_Residual, d, 11) << '\r'
      << "Maximum Residual = " << Trend_Report_Field(Stats.Max_Residual, d, 11) << '\r'
      << "Sum of Residuals = " << Trend_Report_Field(Stats.Sum_Of_Residuals, d, 11) << "\r\n";
  Save_File_Safely(report_file_name, out.str());
  return true;
}

bool TPlane_Fit::Polynomial_To_Grid(const std::string& grid_file_name, double x_min_grid, double y_min_grid,
                                    std::int32_t x_nodes, std::int32_t y_nodes, double x_spacing, double y_spacing) {
  TGrd grid;
  if (!generate_polynomials()) return false;
  fill_grid(1, Stats.Coefficient.data(), grid, x_min_grid, y_min_grid, x_nodes, y_nodes, x_spacing, y_spacing);
  grid.Save(grid_file_name);
  return true;
}

bool TPlane_Fit::Polynomial_To_Grid(TGrd& grid, const blok_type& lattice) {
  if (!generate_polynomials()) return false;
  fill_grid(1, Stats.Coefficient.data(), grid, lattice.x_min, lattice.y_min, lattice.x_nodes, lattice.y_nodes,
            lattice.x_spacing, lattice.y_spacing);
  return true;
}

double TPlane_Fit::predict_z(double x, double y) const {
  return z_denormalized(evaluate(1, Stats.Coefficient.data(), x_normalized(x), y_normalized(y)));
}

// --- Trend ---------------------------------------------------------------------------

bool trend_object::generate_polynomials(std::int32_t highest_order) {
  fitted_orders = 0;
  if (!normalize_points()) return false;
  highest_order = std::clamp(highest_order, 1, Max_Trend_Order);
  for (int order = 1; order <= highest_order; ++order) {
    TTrend_Order_Stats& s = Stats[static_cast<std::size_t>(order)];
    s.Terms = term_count(order);
    if (!fit(order, s.Coefficient.data(), s.Min_Residual, s.Max_Residual, s.Sum_Of_Residuals, s.Correlation))
      return false;
    fitted_orders = order;
  }
  return true;
}

std::int32_t trend_object::orders_needed(std::int32_t order) {
  return order >= 1 && order <= Max_Trend_Order ? order : Max_Trend_Order;
}

std::int32_t trend_object::best_order() {
  double previous_gain = 0;
  std::int32_t candidate = 0;
  for (int order = 2; order <= Max_Trend_Order; ++order) {
    const double gain =
        Stats[static_cast<std::size_t>(order)].Correlation - Stats[static_cast<std::size_t>(order - 1)].Correlation;
    if (gain > previous_gain) candidate = order;
    previous_gain = gain;
  }
  if (candidate == 0) {
    Zardoz_Error("Best Order = 0", 0);
    return -99;
  }
  return candidate;
}

std::int32_t trend_object::resolve_order(std::int32_t order) {
  if (order == 0) order = best_order();
  return order >= 1 && order <= fitted_orders ? order : -99;
}

bool trend_object::change_z_values_to_residuals(std::int32_t order) {
  order = resolve_order(order);
  if (order < 1) return false;
  max_coef = term_count(order);
  residuals(order, Stats[static_cast<std::size_t>(order)].Coefficient.data());
  return true;
}

bool trend_object::report(const std::string& report_file_name) {
  if (!generate_polynomials()) return false;
  const int d = Decimals_For_Range(Stats[1].Min_Residual, Stats[2].Max_Residual);
  std::ostringstream out;
  out << "\r\nTrend Surface Analysis Report\r\n\r\n"
      << "   Polynomial Correlation  Minimum    Maximum    Sum Of\r\n"
      << "     Order    Coefficient  Residual   Residual  Residuals\r\n"
      << "   ---------- ----------- ---------- ---------- ----------\r\n";
  static const char* const names[7] = {"", "1st", "2nd", "3rd", "4th", "5th", "6th"};
  for (int order = 1; order <= Max_Trend_Order; ++order) {
    const TTrend_Order_Stats& s = Stats[static_cast<std::size_t>(order)];
    out << "      " << names[order] << "        " << Trend_Report_Field(s.Correlation, 1, 5) << "  "
        << Trend_Report_Field(s.Min_Residual, d, 11) << Trend_Report_Field(s.Max_Residual, d, 11)
        << Trend_Report_Field(s.Sum_Of_Residuals, d, 11) << "\r\n";
  }
  Save_File_Safely(report_file_name, out.str());
  return true;
}

bool trend_object::Polynomial_To_Grid(std::int32_t order, const std::string& grid_file_name, double x_min_grid,
                                      double y_min_grid, std::int32_t x_nodes, std::int32_t y_nodes, double x_spacing,
                                      double y_spacing) {
  if (!generate_polynomials(orders_needed(order))) return false;
  order = resolve_order(order);
  if (order < 1) return false;
  max_coef = term_count(order);
  TGrd grid;
  fill_grid(order, Stats[static_cast<std::size_t>(order)].Coefficient.data(), grid, x_min_grid, y_min_grid, x_nodes,
            y_nodes, x_spacing, y_spacing);
  grid.Save(grid_file_name);
  return true;
}

bool trend_object::Polynomial_To_Grid(std::int32_t order, TGrd& grid, const blok_type& lattice) {
  if (!generate_polynomials(orders_needed(order))) return false;
  order = resolve_order(order);
  if (order < 1) return false;
  max_coef = term_count(order);
  fill_grid(order, Stats[static_cast<std::size_t>(order)].Coefficient.data(), grid, lattice.x_min, lattice.y_min,
            lattice.x_nodes, lattice.y_nodes, lattice.x_spacing, lattice.y_spacing);
  return true;
}

double trend_object::predict_z(std::int32_t order, double x, double y) {
  order = resolve_order(order);
  if (order < 1) return No_Data_Value;
  return z_denormalized(
      evaluate(order, Stats[static_cast<std::size_t>(order)].Coefficient.data(), x_normalized(x), y_normalized(y)));
}
