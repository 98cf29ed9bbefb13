/*
 * Works out lease figures, a break-even table and a loan amortization schedule, returning the
 * tables as lines of fixed-width text. Amounts are padded by one helper and unit and payment
 * counts by another, so the column widths passed to them must match the header strings. The
 * amortization takes its payment from the caller or from the level-payment formula, then rounds
 * each step to cents so that the printed columns add up.
 */
#include "calculators/finance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/format_settings.h"
#include "core/text_conversions.h"

namespace {

// "%<width>.<decimals>n": grouped with the user's separators, right-aligned.
std::string grouped(double value, int decimals, int width) {
  std::string pattern = "#,##0";
  if (decimals > 0) pattern += "." + std::string(static_cast<std::size_t>(decimals), '0');
  std::string text = Format_Float_Pattern(value, pattern, Process_Format_Settings());
  // Text wider than the column is kept whole, so an oversized amount pushes the rest of its row to
  // the right rather than losing digits.
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string integer(long long value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%*lld", width, value);
  return text;
}

// Cents, halves up.
double cents(double value) { return std::floor(value * 100 + 0.5) / 100; }

}  // namespace

// A monthly rent is multiplied by 12 before the division: area 1000 and rent 500 a month give a
// rate of 6. On false, rate keeps its old value.
bool Lease_Footage_Rate(double area, double rent, bool annual, double& rate) {
  if (area == 0 || rent == 0) return false;
  rate = (annual ? rent : 12 * rent) / area;
  return true;
}

bool Lease_Area(double rate, double rent, bool annual, double& area) {
  if (rate == 0 || rent == 0) return false;
  area = (annual ? rent : 12 * rent) / rate;
  return true;
}

bool Lease_Rent(double rate, double area, bool annual, double& rent) {
  if (rate == 0 || area == 0) return false;
  rent = annual ? area * rate : area * rate / 12;
  return true;
}

std::string Lease_Text(double value) {
  char text[64];
  if (std::fabs(value) < 100) {
    // Two significant digits, shown with two decimals.
    char digits[32];
    // Printing and reading back does the rounding: 12.34 becomes "1.2e+01", then "12.00". The two
    // decimals can round again, so 0.0567 goes through 0.057 to "0.06".
    std::snprintf(digits, sizeof digits, "%.1e", value);
    std::snprintf(text, sizeof text, "%.2f", std::strtod(digits, nullptr));
  } else {
    std::snprintf(text, sizeof text, "%.1E", value);
  }
  std::string result = text;
  const std::string& separator = Process_Format_Settings().DecimalSeparator;
  if (const std::size_t point = result.find('.'); point != std::string::npos) result.replace(point, 1, separator);
  return result;
}

std::vector<std::string> Break_Even_Table(int increment, int maximum_units, double unit_price, double unit_cost,
                                          double development_cost) {
  // An increment of 0 or less would keep the loop below from ever passing the maximum.
  increment = std::max(increment, 1);
  std::vector<std::string> lines = {"  Units     Expenditure       Income        Profits      ROI",
                                    "---------  -------------  -------------  -------------  -----"};
  // The wide counter lets n step past a maximum near the int limit without overflowing.
  for (long long n = increment;; n += increment) {
    // Increment 10 and maximum 35 give rows 10, 20 and 30; increment 50 still gives its one row of
    // 50.
    if (n > increment && n > maximum_units) break;
    const double expenditure = static_cast<double>(n) * unit_cost + development_cost;
    const double income = static_cast<double>(n) * unit_price;
    const double profit = income - expenditure;
    // With no expenditure the ratio has no value, so 100 is shown. Otherwise 400 spent and 500
    // earned give 25.
    const double roi = expenditure == 0 ? 100 : 100 * profit / expenditure;
    // From 1000 percent on, the decimal is dropped to keep the figure in its narrow column.
    lines.push_back(integer(n, 9) + " " + grouped(expenditure, 2, 14) + " " + grouped(income, 2, 14) + " " +
                    grouped(profit, 2, 14) + " " + grouped(roi, roi < 1000 ? 1 : 0, 6));
  }
  return lines;
}

// Duration counts payments, not years. Principal 1000 at 12 percent with 12 periods a year and 12
// payments gives r = 0.01 and a payment of about 88.85.
double Compute_Loan_Payment(int duration, int periods_per_year, bool& error, double yearly_rate, double principal) {
  // A zero rate or duration would make the divisor below 0.
  error = principal == 0 || yearly_rate == 0 || duration == 0;
  if (error) return 0;
  const double r = yearly_rate / 100 / periods_per_year;
  return principal * r / (1 - std::pow(1 + r, -duration));
}

std::vector<std::string> Loan_Amortization(int duration, bool automatic, double payment, double yearly_rate,
                                           double principal, std::string& error) {
  duration = std::max(duration, 1);
  double p = payment;
  if (automatic) {
    bool failed = false;
    p = Compute_Loan_Payment(duration, 12, failed, yearly_rate, principal);
    if (failed) {
      error = "Error: Unable to compute.";
      return {};
    }
  }
  std::vector<std::string> lines = {
      "                           Interest Paid               Amount Amortized       ",
      "Pmt    Remaining   ----------------------------- -----------------------------",
      " #      Balance     This Period      Cumulative    This Period    Cumulative  ",
      "--- -------------- -------------- -------------- -------------- --------------"};
  double f = cents(p), balance = cents(principal);
  double total_payments = 0, total_interest = 0, total_amortized = 0;
  int k = 0;
  do {
    const double interest = cents(balance * yearly_rate / 1200);
    ++k;
    // The last scheduled payment clears whatever is left, so a payment set too low ends in one
    // large final amount.
    if (k == duration) f = balance + interest;
    // A payment smaller than the interest makes this negative, and the balance grows.
    double amortized = cents(f - interest);
    // Every amount is in cents: no binary remainder keeps a paid loan open.
    balance = cents(balance - amortized);
    if (balance < 0) {
      // The last payment pays only what was left.
      amortized = cents(amortized + balance);
      // With 50.00 left, 0.50 interest and a payment of 88.85, the balance falls to -38.35; adding
      // it back gives 50.00 amortized and 50.50 paid.
      f = cents(f + balance);
      balance = 0;
    }
    total_payments += f;
    total_interest += interest;
    total_amortized += amortized;
    lines.push_back(integer(k, 3) + grouped(balance, 2, 15) + grouped(interest, 2, 15) +
                    grouped(total_interest, 2, 15) + grouped(amortized, 2, 15) + grouped(total_amortized, 2, 15));
  } while (k != duration && balance != 0);
  lines.push_back("");
  lines.push_back("               Principal: " + grouped(principal, 2, 15));
  lines.push_back("           Interest Rate: " + grouped(yearly_rate, 2, 15));
  lines.push_back("Loan Duration (Payments): " + integer(duration, 12));
  lines.push_back("          Payment Amount: " + grouped(p, 2, 15));
  lines.push_back("");
  lines.push_back("            Last payment: " + grouped(f, 2, 15));
  lines.push_back("          Total Payments: " + grouped(total_payments, 2, 15));
  // k counts the rows actually paid, which is below the duration when the loan closes early.
  lines.push_back("Total number of payments: " + integer(k, 12));
  lines.push_back("");
  lines.push_back("Ratio of total payments to principal: " +
                  grouped(principal == 0 ? 0 : total_payments / principal, 2, 0));
  return lines;
}
