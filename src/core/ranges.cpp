#include "core/ranges.h"

#include <algorithm>
#include <array>
#include <random>

#include "core/text_conversions.h"

namespace {

// Characters, not bytes: a thousands separator may take several bytes.
int character_count(const std::string& text) {
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

struct TLadderRow {
  double above;
  double interval;
  double major;
};

// Ordered from the top; the first row whose bound the raw interval exceeds
// wins. Between 1000 and 1500 the ladder steps back to 1000.
constexpr std::array<TLadderRow, 40> contour_ladder{{
    {500000, 1000000, 5000000},
    {250000, 500000, 2000000},
    {200000, 250000, 1000000},
    {100000, 200000, 1000000},
    {50000, 100000, 500000},
    {25000, 50000, 200000},
    {20000, 25000, 100000},
    {10000, 20000, 100000},
    {5000, 10000, 50000},
    {2500, 5000, 20000},
    {2000, 2500, 10000},
    {1500, 2000, 10000},
    {1000, 1000, 5000},
    {500, 1000, 5000},
    {250, 500, 2000},
    {200, 250, 1000},
    {100, 200, 1000},
    {50, 100, 500},
    {25, 50, 200},
    {20, 25, 100},
    {10, 20, 100},
    {5, 10, 50},
    {2, 5, 25},
    {1, 2, 10},
    {0.5, 1, 5},
    {0.25, 0.5, 2},
    {0.2, 0.25, 1},
    {0.1, 0.2, 1},
    {0.05, 0.1, 0.5},
    {0.025, 0.05, 0.25},
    {0.02, 0.025, 0.1},
    {0.01, 0.02, 0.1},
    {0.005, 0.01, 0.05},
    {0.0025, 0.005, 0.025},
    {0.002, 0.0025, 0.01},
    {0.001, 0.002, 0.01},
    {0.0005, 0.001, 0.005},
    {0.00025, 0.0005, 0.002},
    {0.0002, 0.00025, 0.001},
    {0.0001, 0.0002, 0.001},
}};

// 10^exponent as the nearest double (a literal for the usual decades).
double power_of_ten(int exponent) {
  static constexpr std::array<double, 23> positive{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  static constexpr std::array<double, 11> negative{1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10};
  if (exponent >= 0 && exponent < static_cast<int>(positive.size())) return positive[exponent];
  if (exponent < 0 && -exponent < static_cast<int>(negative.size())) return negative[-exponent];
  return std::pow(10.0, exponent);
}

int larger_label_width(int decimals, double A, double B) {
  return std::max(character_count(Real_To_Text(decimals, A)), character_count(Real_To_Text(decimals, B)));
}

}  // namespace

void Snap_Range_To_Step(double& Min, double& Max, double Step) {
  if (Step == 0) return;
  double c = Step * std::trunc(Min / Step);
  // A step below the spacing of the numbers there changes nothing: the
  // loops stop rather than spin.
  while (c > Min && c - Step != c) c -= Step;
  Min = std::min(c, Min);
  // Jump close to Max first so that a step far smaller than the range does
  // not cost one addition per step; the last steps are taken one by one.
  const double whole_steps = std::floor((Max - c) / Step) - 1;
  if (whole_steps > 1) c += whole_steps * Step;
  while (c < Max && c + Step != c) c += Step;
  Max = std::max(c, Max);
}

void Snap_Range_To_Decade(double& Min, double& Max) {
  const double range = std::fabs(Max - Min);
  if (range <= 1E-7) return;
  const double e = Signed_Log10(range);
  const double exponent = (e != std::trunc(e)) ? std::trunc(e) : e - 1;
  Snap_Range_To_Step(Min, Max, power_of_ten(static_cast<int>(exponent)));
}

void Nice_Contour_Interval(int N, double& Interval, double& Major, double Min, double Max) {
  if (N == 0) {
    Interval = 1;
    Major = 1;
    return;
  }
  double g = std::fabs(Max - Min) / N;
  if (g < 1E-8) g = 1;
  Interval = g;
  Major = 5 * g;
  for (const TLadderRow& row : contour_ladder)
    if (g > row.above) {
      Interval = row.interval;
      Major = row.major;
      return;
    }
}

void Nice_Step_For_Count(int N, double& Step, int& Decimals, double Range) {
  if (Range < 1E-7) {
    Step = 0.1;
    Decimals = 2;
    return;
  }
  // Candidates m * 10^e; m = 10 is 1 * 10^(e + 1). Each step is built from
  // its decade so that its label decimals follow from the decade exactly.
  static constexpr double multipliers[4] = {2, 2.5, 5, 1};
  for (int exponent = -4; exponent <= 307; ++exponent)
    for (int k = 0; k < 4; ++k) {
      const int decade = k == 3 ? exponent + 1 : exponent;
      const double candidate = multipliers[k] * power_of_ten(decade);
      if (Range / candidate <= N) {
        Step = candidate;
        Decimals = decade >= 0 ? 0 : std::min(-decade, 8);
        return;
      }
    }
  // No candidate fits a count below 1 or a range that is not a finite
  // number: one step over the whole range rather than an endless search.
  Step = Range;
  Decimals = 0;
}

int Decimals_For_Range(double A, double B) {
  const double r = std::fabs(A - B);
  if (r == 0) return 6;
  static constexpr std::array<double, 10> thresholds{1000, 100, 10, 1, 0.1, 0.01, 0.001, 1e-4, 1e-5, 1e-6};
  for (std::size_t count = 0; count < thresholds.size(); ++count)
    if (r > thresholds[count]) return static_cast<int>(count);
  return 10;
}

int Decimals_For_Step(double Step) {
  double scaled = std::fabs(Step);
  for (int decimals = 0; decimals < 6; ++decimals, scaled *= 10)
    if (std::fabs(scaled - std::nearbyint(scaled)) <= 1E-6 * std::max(scaled, 1.0)) return decimals;
  return 6;
}

void Range_Label_Width(int& Width, int& Decimals, double A, double B) {
  Decimals = Decimals_For_Range(A, B);
  Width = larger_label_width(Decimals, A, B);
}

int Decimals_For_Range_Width(int Width, double A, double B) {
  int d = Decimals_For_Range(A, B);
  int w = larger_label_width(d, A, B);
  if (A != std::trunc(A) || B != std::trunc(B)) --w;
  if (Width > w) d = std::max(d, Width - w);
  return std::max(d, 1);
}

int Decimals_For_Magnitude(double X) {
  const double r = std::nearbyint(std::log10(X));
  return r > 0 ? 2 : static_cast<int>(std::fabs(r)) + 3;
}

double Random_Between(double A, double B) {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  // 53 random bits scaled into [0, 1); 1 itself can never come out.
  const double r = static_cast<double>(generator() >> 11) * 0x1.0p-53;
  return A + r * std::fabs(B - A);
}
