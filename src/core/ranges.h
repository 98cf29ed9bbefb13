#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

// Ranges that skip nulls, nice contour and tick intervals, label decimals,
// signed logarithmic transforms and lattice arithmetic.
//
// Numeric "no data" is -1E27 in memory, and every value at or below
// -9.99999E26 counts as blank (older files store -9.99999E26 for it; NaN is
// never a value either): test with Is_No_Data, store No_Data_Value. Files
// keep whatever blank their format writes. A real range starts empty as
// (+1E27, -1E27) and ignores values beyond +-9.99999E26; an integer range starts as
// (2147483647, -2147483647) and ignores 2147483647, -2147483647 and
// -2147483648.

inline constexpr double No_Data_Value = -1E27;
inline constexpr double Null_Threshold = 9.99999E26;
constexpr bool Is_No_Data(double Value) { return !(Value > -Null_Threshold); }
// Block-model nodes are floats: their threshold is the float nearest it,
// which older model files store as their blank.
constexpr bool Is_No_Data(float Value) { return !(Value > static_cast<float>(-Null_Threshold)); }
// The most contour levels or colour bands one map is drawn with: a range
// reaching the null value or a far too small interval would otherwise take
// minutes and gigabytes, and no map needs more.
inline constexpr double Max_Contour_Levels = 10000;

inline void Init_Min_Max(double& Min, double& Max) {
  Min = 1E27;
  Max = -1E27;
}
// The first value sets both ends.
inline void Update_Min_Max(double& Min, double& Max, double V) {
  if (V < -Null_Threshold || V > Null_Threshold) return;
  if (V < Min) Min = V;
  if (V > Max) Max = V;
}
inline void Init_Int_Min_Max(std::int32_t& Min, std::int32_t& Max) {
  Min = 2147483647;
  Max = -2147483647;
}
inline void Update_Int_Min_Max(std::int32_t& Min, std::int32_t& Max, std::int32_t V) {
  if (V < -2147483646 || V > 2147483646) return;
  if (V < Min) Min = V;
  if (V > Max) Max = V;
}
// Takes every value, nulls included.
inline void Update_Int_Range(std::int32_t V, std::int32_t& Min, std::int32_t& Max) {
  if (V < Min) Min = V;
  if (V > Max) Max = V;
}
inline void Min_Max_Of_Two(double& Min, double& Max, double A, double B) {
  if (A > B) {
    Min = B;
    Max = A;
  } else {
    Min = A;
    Max = B;
  }
}
inline void Sort_Two_Reals(double& A, double& B) {
  if (A > B) std::swap(A, B);
}
inline void Exchange_Integers(std::int32_t& A, std::int32_t& B) { std::swap(A, B); }
inline void Exchange_Reals(double& A, double& B) { std::swap(A, B); }
inline void Exchange_Strings(std::string& A, std::string& B) { A.swap(B); }

// Widens the range outward: Min to the largest multiple of Step not above
// it, Max to the first of Min, Min + Step, ... not below it. Step must be
// positive; nothing happens for 0.
void Snap_Range_To_Step(double& Min, double& Max, double Step);
// Snap_Range_To_Step with a power of ten one decade below the range's size
// (350 snaps to 100, exactly 100 to 10, 0.5 to 1); nothing for a range of 1E-7 or less.
void Snap_Range_To_Decade(double& Min, double& Max);

// An interval from the fixed ladder dividing the range into about N parts,
// and the labelling interval that goes with it.
void Nice_Contour_Interval(int N, double& Interval, double& Major, double Min, double Max);
// The smallest step of 2, 2.5, 5 or 10 times a power of ten (at least
// 0.0002) that divides Range into at most N steps, and its label decimals.
void Nice_Step_For_Count(int N, double& Step, int& Decimals, double Range);
// 0 above 1000, one more per decade below, 10 at 1E-6 or less; 6 for no range.
int Decimals_For_Range(double A, double B);
// The fewest decimals (at most 6) that write every multiple of the step
// exactly: 20 needs none, 2.5 one, 0.05 two.
int Decimals_For_Step(double Step);
// Decimals_For_Range and the larger character count of A and B written with
// that many decimals in the user's conventions.
void Range_Label_Width(int& Width, int& Decimals, double A, double B);
// Decimals that let the labels of A and B fill Width characters, at least 1.
int Decimals_For_Range_Width(int Width, double A, double B);
// Positive X: 2 above magnitude 10^0.5, otherwise 3 plus the decades below 1.
int Decimals_For_Magnitude(double X);
inline bool Is_Within_Tolerance(double Value, double Tolerance) { return std::fabs(Value) <= Tolerance; }

// log10 keeping the sign: -log10(|X|) for negative X, 0 for 0, -1E27 for nulls.
inline double Signed_Log10(double X) {
  if (X > 0) return std::log10(X);
  if (X == 0) return 0;
  if (X > -Null_Threshold) return -std::log10(std::fabs(X));
  return No_Data_Value;
}
// ln(1 + |X|) with X's sign; nulls stay -1E27.
inline double Signed_Log_Transform(double X) {
  if (X > 0) return std::log1p(X);
  if (X == 0) return 0;
  if (X > -Null_Threshold) return -std::log1p(std::fabs(X));
  return No_Data_Value;
}
inline double Inverse_Signed_Log_Transform(double X) {
  if (X > 0) return std::expm1(X);
  if (X == 0) return 0;
  if (X > -Null_Threshold) return -std::expm1(std::fabs(X));
  return No_Data_Value;
}

// Value - Modulus * k with k the quotient floored for negative quotients;
// a negative exact multiple gives the modulus itself (-720 mod 360 is 360).
inline double Real_Modulo(double Value, double Modulus) {
  const double q = Value / Modulus;
  double k = std::trunc(q);
  if (q < 0) k -= 1;
  return Value - Modulus * k;
}

// A + r * |B - A| with r uniform in [0, 1), from a generator seeded once per thread.
double Random_Between(double A, double B);

// (Max - Min) / Spacing rounded half to even, plus 1; 1 for no spacing.
// A count beyond the integer range (a spacing far too small for its range)
// is held at the range's end rather than left undefined.
inline int Nodes_From_Spacing(double Min, double Max, double Spacing) {
  if (Spacing == 0) return 1;
  const double steps = std::nearbyint((Max - Min) / Spacing);
  if (!(steps < 2147483646.0)) return 2147483647;
  if (!(steps > -2147483646.0)) return -2147483647;
  return static_cast<int>(steps) + 1;
}
// N must be at least 2.
inline double Spacing_From_Nodes(int N, double Min, double Max) { return (Max - Min) / (N - 1); }
// Nodes are numbered from 1.
inline double Node_Coordinate(int I, double Min, double Spacing) { return Min + (I - 1) * Spacing; }

// Where a value falls among equal bins of the width starting at start: bin
// trunc of the result. Bins share their edges, and a decimal value that sits
// on an edge (0.3 with bins of 0.1 from 0.1) counts in the bin that starts
// there, not in the one below because start + k width rounded up past it.
// Values below start give a negative position; the caller bounds the end.
inline double Bin_Position(double value, double start, double width) { return (value - start) / width + 1E-9; }
