/*
 * Supplies the vector, direction, colour and text-token arithmetic for the 3D scene. The functions
 * keep no state between calls and work on their arguments alone, apart from the process format
 * settings used for reals and a run message for a bad colour. In scene vectors y is the elevation,
 * so the text forms put it last. Token readers with a non-const string consume what they read,
 * which lets a line be taken apart by successive calls.
 */
#include "Scenaro3D/scene_vectors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <utility>

#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"

namespace {

// Largest difference per component at which two vectors still count as equal. It is absolute, not
// relative to their size.
constexpr double scene_zero_tolerance = 1E-7;
constexpr double scene_length_tolerance = 1E-300;
// Degrees in one radian: multiply to get degrees, divide to get radians.
constexpr double scene_degrees = 180.0 / 3.14159265358979323846;

bool scene_is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

const double DiagonalLength = std::sqrt(3.0);

// Compares bits, not values: 0.0 and -0.0 differ, while two NaN channels with the same bits are
// equal.
bool T3DColor::Equal(const T3DColor& other) const {
  return std::memcmp(&red, &other.red, sizeof(float)) == 0 && std::memcmp(&green, &other.green, sizeof(float)) == 0 &&
         std::memcmp(&blue, &other.blue, sizeof(float)) == 0 && std::memcmp(&alpha, &other.alpha, sizeof(float)) == 0;
}

void SetVector3(TVector3& v, double x, double y, double z) { v = {x, y, z}; }
void SetFVector3(TFVector3& v, float x, float y, float z) { v = {x, y, z}; }
TFVector3 VectorToFVector3(const TVector3& v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
TVector3 AddVector3(const TVector3& a, const TVector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
TVector3 SubtractVector3(const TVector3& a, const TVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
TVector3 ScaleVector3(const TVector3& v, double factor) { return {v.x * factor, v.y * factor, v.z * factor}; }
TFVector3 ScaleFVector3(const TFVector3& v, float factor) { return {v.x * factor, v.y * factor, v.z * factor}; }
TVector3 CrossVector3(const TVector3& a, const TVector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

TVector3 NormalizeVector3(const TVector3& v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A zero vector has no direction; it gives (1, 1, 1), which is not of unit length, instead of a
  // division by zero.
  if (length <= scene_length_tolerance) return {1, 1, 1};
  return {v.x / length, v.y / length, v.z / length};
}

TFVector3 NormalizeFVector3(const TFVector3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length <= scene_length_tolerance) return {1, 1, 1};
  return {v.x / length, v.y / length, v.z / length};
}

void SetVector3Ones(TVector3& v) { v = {1, 1, 1}; }
void SetFVector3Ones(TFVector3& v) { v = {1, 1, 1}; }
void SetVector3Diagonal(TVector3& v) { v = {DiagonalLength, DiagonalLength, DiagonalLength}; }

bool IsZeroVector3(const TVector3& v) {
  return std::fabs(v.x) <= scene_zero_tolerance && std::fabs(v.y) <= scene_zero_tolerance &&
         std::fabs(v.z) <= scene_zero_tolerance;
}
bool SameVector3(const TVector3& a, const TVector3& b) { return IsZeroVector3(SubtractVector3(a, b)); }
bool OppositeVector3(const TVector3& a, const TVector3& b) { return IsZeroVector3(AddVector3(a, b)); }

// Offers a reference direction for a cross product with the axis. Normally this is the unit
// diagonal, about 0.577 in each component. For an axis such as (2, 2, 2), which lies along it, the
// components are scaled unequally to about (0.520, 0.289, 0.404) and the result is true. That
// changed vector is no longer of unit length.
bool ChooseNonParallelVector3(const TVector3& axis, TVector3& reference) {
  SetVector3Diagonal(reference);
  reference = NormalizeVector3(reference);
  const TVector3 unit_axis = NormalizeVector3(axis);
  if (SameVector3(unit_axis, reference) || OppositeVector3(unit_axis, reference)) {
    reference.x *= 0.9;
    reference.y *= 0.5;
    reference.z *= 0.7;
    return true;
  }
  return false;
}

// The corner order decides the side: (0,0,0), (1,0,0), (0,1,0) gives (0, 0, 1), and swapping two
// corners reverses it. Corners on one line give the (1, 1, 1) of a zero vector.
TVector3 TriangleNormal3(const TVector3& p1, const TVector3& p2, const TVector3& p3) {
  return NormalizeVector3(CrossVector3(SubtractVector3(p1, p2), SubtractVector3(p2, p3)));
}

// Subtracts in double and rounds only the cross product. TriangleNormalF rounds the corners first,
// which loses short edges at large coordinates: near 4,000,000 a float moves in steps of 0.25, so
// an edge of 0.1 can vanish.
TFVector3 TriangleNormal3ToF(const TVector3& p1, const TVector3& p2, const TVector3& p3) {
  return NormalizeFVector3(VectorToFVector3(CrossVector3(SubtractVector3(p1, p2), SubtractVector3(p2, p3))));
}

TFVector3 TriangleNormalF(const TVector3& p1, const TVector3& p2, const TVector3& p3) {
  return TriangleNormalF3(VectorToFVector3(p1), VectorToFVector3(p2), VectorToFVector3(p3));
}

TFVector3 TriangleNormalF3(const TFVector3& p1, const TFVector3& p2, const TFVector3& p3) {
  const TFVector3 a{p1.x - p2.x, p1.y - p2.y, p1.z - p2.z};
  const TFVector3 b{p2.x - p3.x, p2.y - p3.y, p2.z - p3.z};
  return NormalizeFVector3({a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x});
}

// The three cross products add up to that of two edges, whose length is twice the area. For
// (0,0,0), (2,0,0), (0,3,0) the sum is (0, 0, 6) and the area 3.
double TriangleArea3(const TVector3& a, const TVector3& b, const TVector3& c) {
  const TVector3 sum = AddVector3(AddVector3(CrossVector3(a, b), CrossVector3(b, c)), CrossVector3(c, a));
  return 0.5 * std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
}

void SwapPoints3(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2) {
  std::swap(x1, x2);
  std::swap(y1, y2);
  std::swap(z1, z2);
}

// Angles are in radians. The turn about x comes first and its z1 feeds the turn about y, so
// exchanging the two steps would change the result.
TFVector3 RotateVectorXY(const TVector3& v, double angle_x, double angle_y) {
  const double y1 = v.y * std::cos(angle_x) - v.z * std::sin(angle_x);
  const double z1 = v.y * std::sin(angle_x) + v.z * std::cos(angle_x);
  const double x2 = z1 * std::sin(angle_y) + v.x * std::cos(angle_y);
  const double z2 = z1 * std::cos(angle_y) - v.x * std::sin(angle_y);
  return {static_cast<float>(x2), static_cast<float>(y1), static_cast<float>(z2)};
}

// Stretches only the elevation, measured from base: with base 100 and factor 5, a y of 110 becomes
// 150.
TVector3 ExaggeratePoint(const TVector3& point, double base, double factor) {
  return {point.x, base + (point.y - base) * factor, point.z};
}

// Both 0 and 360 are left as they are; -30 becomes 330 and 725 becomes 5.
double WrapAngle360(double angle) {
  while (angle < 0) angle += 360;
  while (angle > 360) angle -= 360;
  return angle;
}

// The angle is in radians and runs from the y axis towards x, like a compass bearing: angle 0
// gives (0, radius).
void PolarToXY(double radius, double angle, double& x, double& y) {
  x = radius * std::sin(angle);
  y = radius * std::cos(angle);
}

// Radians again: phi is measured from the z axis, theta from y towards x.
void SphericalToXYZ(double radius, double phi, double theta, double& x, double& y, double& z) {
  x = radius * std::sin(phi) * std::sin(theta);
  y = radius * std::sin(phi) * std::cos(theta);
  z = radius * std::cos(phi);
}

// Takes degrees and gives a unit vector, with positive inclination towards positive z. Azimuth 90
// and inclination 30 give z = 0.5, x of about 0.866 and y of about 0.
void DirectionToVector(double azimuth, double inclination, double& x, double& y, double& z) {
  z = std::sin(inclination / scene_degrees);
  // Rounding could bring the difference just below zero, which would make the root NaN.
  const double h = std::sqrt(std::max(0.0, 1 - z * z));
  x = h * std::sin(azimuth / scene_degrees);
  y = h * std::cos(azimuth / scene_degrees);
}

// Works back from a vector of any length to degrees. A zero vector returns false and leaves both
// outputs untouched; a vertical one gets azimuth 0.
bool VectorToDirection(double x, double y, double z, double& azimuth, double& plunge) {
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length == 0) return false;
  plunge = std::asin(z / length) * scene_degrees;
  const double h = std::sqrt(std::max(0.0, length * length - z * z));
  if (h == 0) {
    azimuth = 0;
  } else if (x != 0) {
    azimuth = std::asin(std::clamp(x / h, -1.0, 1.0)) * scene_degrees;
    // The arcsine covers only -90 to 90, so southern directions are mirrored: (1, -1, 0) gives 45
    // and then 135. A negative result, as the -45 of (-1, 1, 0), is brought to 315 below.
    if (y < 0) azimuth = 180 - azimuth;
    if (azimuth >= 360) azimuth -= 360;
    if (azimuth < 0) azimuth += 360;
  } else {
    azimuth = y < 0 ? 180 : 0;
  }
  return true;
}

T3DColor ColorToRGBAFloat(TColor color) {
  // Only the low three bytes are used, red lowest: 255 is pure red. The top byte is dropped and
  // alpha is always 1.
  const std::uint32_t rgb = static_cast<std::uint32_t>(color) & 0x00FFFFFFu;
  const auto channel = [](std::uint32_t byte) {
    return static_cast<float>(std::clamp(static_cast<double>(byte) / 255.0, 0.0, 1.0));
  };
  return {channel(rgb & 0xFF), channel((rgb >> 8) & 0xFF), channel((rgb >> 16) & 0xFF), 1.0f};
}

void SetRGBAFloatFromColor(T3DColor& destination, TColor color) { destination = ColorToRGBAFloat(color); }

// Alpha has no place in a TColor and is lost. Rounding to the nearest step lets every byte that
// went through ColorToRGBAFloat come back unchanged.
TColor RGBAFloatToColor(const T3DColor& color) {
  const auto byte = [](float channel) -> std::uint32_t {
    const double scaled = std::nearbyint(static_cast<double>(channel) * 255.0);
    // A channel that does not round to an integer (not a number, overflow)
    // stays 0 rather than spoiling the other two.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 2147483647.0) return 0;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(scaled)) & 0xFFu;
  };
  return static_cast<TColor>(byte(color.red) + byte(color.green) * 256u + byte(color.blue) * 65536u);
}

TColor RGBAFloatRecToColor(const T3DColor& color) { return RGBAFloatToColor(color); }

// Measured in steps of 0 to 255 with alpha ignored; black to white is about 441.7.
double RGBAFloatDistance(const T3DColor& a, const T3DColor& b) {
  const double dr = (static_cast<double>(a.red) - b.red) * 255.0;
  const double dg = (static_cast<double>(a.green) - b.green) * 255.0;
  const double db = (static_cast<double>(a.blue) - b.blue) * 255.0;
  const double sum = dr * dr + dg * dg + db * db;
  return sum > 0 ? std::sqrt(sum) : 0.0;
}

std::string RGBAFloatToText(const T3DColor& color) { return std::to_string(RGBAFloatToColor(color)); }

T3DColor TextToRGBAFloat(const std::string& text) {
  const T3DColor fallback{0, 0, 0, 0};
  const std::string token = Trim_Text(FirstToken(Trim_Text(text)));
  long long value = 0;
  const char* first = token.data();
  const char* last = first + token.size();
  // from_chars does not accept a leading plus sign, so it is stepped over.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  // The whole token must be a number, so "255x" is reported and refused. The fallback has alpha 0
  // where a valid colour has 1, so the two can be told apart. Negative numbers give the same
  // fallback without a message.
  if (token.empty() || error != std::errc() || end != last) {
    Report_Run_Information("'" + token + "' is not a valid integer value");
    return fallback;
  }
  if (value < 0) return fallback;
  return ColorToRGBAFloat(static_cast<TColor>(static_cast<std::uint32_t>(value & 0xFFFFFFFFLL)));
}

void SwapRedBlueSetAlpha(std::uint8_t* pixels, std::int64_t pixel_count, TColor transparent, std::uint8_t alpha,
                         bool use_transparent) {
  if (!pixels) return;
  const std::uint32_t key = static_cast<std::uint32_t>(transparent);
  for (std::int64_t i = 0; i < pixel_count; ++i) {
    std::uint8_t* p = pixels + i * 4;
    std::swap(p[0], p[2]);
    // The comparison comes after the swap and before alpha is written, so the key must match the
    // swapped bytes and the pixel's old fourth byte. On a little-endian machine the bytes 10, 20,
    // 30, 0 become 30, 20, 10, 0, which matches red 30, green 20, blue 10.
    std::uint32_t packed = 0;
    std::memcpy(&packed, p, 4);
    p[3] = (use_transparent && packed == key) ? 0 : alpha;
  }
}

double ClampReal(double value, double low, double high) { return value < low ? low : value > high ? high : value; }

std::string NextToken(std::string& text) {
  std::size_t start = 0;
  while (start < text.size() && scene_is_blank(text[start])) ++start;
  std::size_t stop = start;
  while (stop < text.size() && !scene_is_blank(text[stop])) ++stop;
  std::string token = text.substr(start, stop - start);
  // One separator goes with the token; further blanks are skipped by the next call. Thus "a", two
  // tabs and "b" give two tokens, with no empty one between.
  text.erase(0, stop < text.size() ? stop + 1 : stop);
  return token;
}

std::string FirstToken(const std::string& text) {
  std::string copy = text;
  return NextToken(copy);
}

// Leaves its argument whole. Blanks inside quotes are kept, and without a closing quote everything
// after the first one is returned.
std::string QuotedToken(const std::string& text) {
  const std::string trimmed = Trim_Text(text);
  if (!trimmed.empty() && trimmed[0] == '"') {
    const std::size_t close = trimmed.find('"', 1);
    return close == std::string::npos ? trimmed.substr(1) : trimmed.substr(1, close - 1);
  }
  return FirstToken(trimmed);
}

double NextTokenReal(std::string& text) {
  double value = 0;
  // The token is consumed even when it does not read, so one bad value becomes 0 and the following
  // columns keep their places.
  if (!Try_Text_To_Real_Settings(NextToken(text), Process_Format_Settings(), value)) return 0;
  return value;
}

std::int32_t NextTokenInteger(std::string& text) {
  int value = 0;
  if (!Try_Val_Integer(NextToken(text), value)) return 0;
  return value;
}

double TokenToReal(const std::string& text) {
  std::string copy = text;
  return NextTokenReal(copy);
}
double TokenToUnitReal(const std::string& text) { return ClampReal(TokenToReal(text), 0, 1); }
double TokenToRealInRange(const std::string& text, double low, double high) {
  return ClampReal(TokenToReal(text), low, high);
}

// Only the first letter matters: "yes" and "True" are true, while "1" and empty text are false.
bool TextToBoolTY(const std::string& text) {
  const std::string trimmed = Trim_Text(text);
  if (trimmed.empty()) return false;
  const char c = trimmed[0];
  return c == 'T' || c == 'Y' || c == 't' || c == 'y';
}

std::string BoolToYNUpper(bool flag) { return flag ? "Y" : "N"; }

std::string Vector3ToText(const TVector3& v) {
  return Format_Text("%g", v.x) + "\t" + Format_Text("%g", v.z) + "\t" + Format_Text("%g", v.y);
}
std::string FVector3ToText(const TFVector3& v) {
  return Format_Text("%g", static_cast<double>(v.x)) + "\t" + Format_Text("%g", static_cast<double>(v.z)) + "\t" +
         Format_Text("%g", static_cast<double>(v.y));
}

// Reads in the order Vector3ToText writes: "1 2 3" gives x = 1, z = 2, y = 3. Missing values
// become 0.
TVector3 TextToVector3(const std::string& text) {
  std::string rest = text;
  TVector3 v;
  v.x = NextTokenReal(rest);
  v.z = NextTokenReal(rest);
  v.y = NextTokenReal(rest);
  return v;
}

TFVector3 TextToFVector3(const std::string& text) {
  const TVector3 v = TextToVector3(text);
  return VectorToFVector3(v);
}

// Gives the smallest power not below n: 100 gives 128, 128 stays, and zero or less gives 1.
std::int64_t NextPowerOfTwo(std::int64_t n) {
  std::int64_t power = 1;
  while (power < n) power *= 2;
  return power;
}

// A power of two has a whole-number logarithm; 1 counts, with exponent 0. Zero and negatives are
// refused first because they have no logarithm.
bool IsPowerOfTwo(std::int64_t n) {
  if (n <= 0) return false;
  const double exponent = std::log2(static_cast<double>(n));
  return exponent == std::floor(exponent);
}
