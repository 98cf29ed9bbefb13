#pragma once

#include <cstdint>
#include <string>

#include "core/records.h"

// Small value types of the 3D scene and the operations on them.
//
// Axis convention: in TVector3 and TFVector3 the vertical coordinate is y;
// x and z are the horizontal ones (x easting, z northing). Every text form
// of a point lists x, then z, then y (horizontal first, vertical last).

struct TVector3 {
  double x = 0, y = 0, z = 0;
};
struct TFVector3 {
  float x = 0, y = 0, z = 0;
};

// A colour with channels 0..1.
struct T3DColor {
  float red = 0, green = 0, blue = 0, alpha = 0;
  // Byte-for-byte equality of all four channels.
  bool Equal(const T3DColor& other) const;
};

// sqrt(3), set once at start-up.
extern const double DiagonalLength;

// --- Vectors ------------------------------------------------------------------
void SetVector3(TVector3& v, double x, double y, double z);
void SetFVector3(TFVector3& v, float x, float y, float z);
TFVector3 VectorToFVector3(const TVector3& v);
TVector3 AddVector3(const TVector3& a, const TVector3& b);
TVector3 SubtractVector3(const TVector3& a, const TVector3& b);
TVector3 ScaleVector3(const TVector3& v, double factor);
TFVector3 ScaleFVector3(const TFVector3& v, float factor);
TVector3 CrossVector3(const TVector3& a, const TVector3& b);
// The vector divided by its length; a length of 1E-300 or less gives (1, 1, 1).
TVector3 NormalizeVector3(const TVector3& v);
TFVector3 NormalizeFVector3(const TFVector3& v);
void SetVector3Ones(TVector3& v);
void SetFVector3Ones(TFVector3& v);
void SetVector3Diagonal(TVector3& v);
// Each component within 1E-7 of zero.
bool IsZeroVector3(const TVector3& v);
bool SameVector3(const TVector3& a, const TVector3& b);
bool OppositeVector3(const TVector3& a, const TVector3& b);
// A unit reference vector not parallel to the axis; true when the default
// (1, 1, 1)/sqrt(3) had to be changed because the axis runs along it.
bool ChooseNonParallelVector3(const TVector3& axis, TVector3& reference);
// Normalised (p1 - p2) x (p2 - p3).
TVector3 TriangleNormal3(const TVector3& p1, const TVector3& p2, const TVector3& p3);
TFVector3 TriangleNormal3ToF(const TVector3& p1, const TVector3& p2, const TVector3& p3);
TFVector3 TriangleNormalF(const TVector3& p1, const TVector3& p2, const TVector3& p3);
TFVector3 TriangleNormalF3(const TFVector3& p1, const TFVector3& p2, const TFVector3& p3);
// Half the length of a x b + b x c + c x a.
double TriangleArea3(const TVector3& a, const TVector3& b, const TVector3& c);
void SwapPoints3(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2);
// Rotation about x by angle_x, then about y by angle_y (radians).
TFVector3 RotateVectorXY(const TVector3& v, double angle_x, double angle_y);
// y becomes base + (y - base) * factor.
TVector3 ExaggeratePoint(const TVector3& point, double base, double factor);

// --- Angles and directions ----------------------------------------------------
// Adds 360 while negative, subtracts 360 while above 360 (360 stays 360).
double WrapAngle360(double angle);
void PolarToXY(double radius, double angle, double& x, double& y);
void SphericalToXYZ(double radius, double phi, double theta, double& x, double& y, double& z);
// Geographic frame (x east, y north, z up), degrees.
void DirectionToVector(double azimuth, double inclination, double& x, double& y, double& z);
bool VectorToDirection(double x, double y, double z, double& azimuth, double& plunge);

// --- Colours ------------------------------------------------------------------
T3DColor ColorToRGBAFloat(TColor color);
void SetRGBAFloatFromColor(T3DColor& destination, TColor color);
// Channels times 255, rounded, low byte kept; alpha ignored.
TColor RGBAFloatToColor(const T3DColor& color);
TColor RGBAFloatRecToColor(const T3DColor& color);
// Euclidean distance of red, green and blue on the 0..255 scale.
double RGBAFloatDistance(const T3DColor& a, const T3DColor& b);
std::string RGBAFloatToText(const T3DColor& color);
// The first token as a packed colour; a text that is no integer is reported
// in a message box and gives (0, 0, 0, 0), as does a negative one.
T3DColor TextToRGBAFloat(const std::string& text);
// Per 4-byte pixel: bytes 0 and 2 exchanged; byte 3 becomes 0 for pixels of
// the transparent colour (when use_transparent), else alpha.
void SwapRedBlueSetAlpha(std::uint8_t* pixels, std::int64_t pixel_count, TColor transparent, std::uint8_t alpha,
                         bool use_transparent);
double ClampReal(double value, double low, double high);

// --- Tokens of the old tagged-text scene lines --------------------------------
// Removes leading blanks, then the token up to the first tab or blank and
// that one delimiter.
std::string NextToken(std::string& text);
std::string FirstToken(const std::string& text);
// After trimming: a text opening with a double quote gives what follows it up
// to the next double quote (or the end); otherwise the first token.
std::string QuotedToken(const std::string& text);
// In the user's number format; 0 when the token is no number.
double NextTokenReal(std::string& text);
std::int32_t NextTokenInteger(std::string& text);
double TokenToReal(const std::string& text);
double TokenToUnitReal(const std::string& text);
double TokenToRealInRange(const std::string& text, double low, double high);
bool TextToBoolTY(const std::string& text);
std::string BoolToYNUpper(bool flag);
// x, z, y joined by tabs, each in the general format of the user's numbers.
std::string Vector3ToText(const TVector3& v);
std::string FVector3ToText(const TFVector3& v);
TVector3 TextToVector3(const std::string& text);
TFVector3 TextToFVector3(const std::string& text);

// --- Powers of two ------------------------------------------------------------
std::int64_t NextPowerOfTwo(std::int64_t n);
bool IsPowerOfTwo(std::int64_t n);
