#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/large_buffers.h"

// The plain value records every engine passes around: plane and space points,
// segments, panels, triangles, node lattices and rectangles, plus the integer
// screen rectangle and point. All are trivially copyable aggregates of 8-byte
// doubles and 32-bit integers, so they can be stored inside larger records and
// copied by value. Where a record is stored in a file or stream its natural
// (8-byte aligned) layout is the stored one; the offsets are checked below and
// the program only runs on little-endian machines.
//
// A colour is red + 256 * green + 65536 * blue (0 black, 16777215 white); a
// value with the top byte set names a system colour.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

// Plane point or offset. Equality ("==") allows 1E-7 on each coordinate while
// "!=" compares exactly, so two points can be both equal and different.
struct xy_type {
  double x;
  double y;

  static xy_type Create(double X, double Y) { return {X, Y}; }
  static xy_type Create(const xy_type& point) { return point; }

  bool operator==(const xy_type& other) const {
    return std::fabs(x - other.x) <= 1E-7 && std::fabs(y - other.y) <= 1E-7;
  }
  bool operator!=(const xy_type& other) const { return x != other.x || y != other.y; }
  xy_type operator+(const xy_type& other) const { return {x + other.x, y + other.y}; }
  xy_type operator-(const xy_type& other) const { return {x - other.x, y - other.y}; }

  xy_type Add(const xy_type& other) const { return *this + other; }
  xy_type Subtract(const xy_type& other) const { return *this - other; }
  double Distance(const xy_type& other) const {
    return std::sqrt((x - other.x) * (x - other.x) + (y - other.y) * (y - other.y));
  }
  void SetLocation(double X, double Y) {
    x = X;
    y = Y;
  }
  void SetLocation(const xy_type& point) { *this = point; }
  void Offset(double DX, double DY) {
    x += DX;
    y += DY;
  }
  void Offset(const xy_type& DXY) { Offset(DXY.x, DXY.y); }
  bool IsZero() const { return std::fabs(x) <= 1E-7 && std::fabs(y) <= 1E-7; }
};

// Space point or vector.
struct xyz_type {
  double X;
  double Y;
  double Z;
};

// Space point carrying a value.
struct xyzg_type {
  double x;
  double y;
  double z;
  double g;
};

// Plane segment from (x1, y1) to (x2, y2).
struct xy_line_type {
  double x1;
  double y1;
  double x2;
  double y2;
};

// Four plane corners.
struct xy_panel_type {
  double x1;
  double y1;
  double x2;
  double y2;
  double x3;
  double y3;
  double x4;
  double y4;
};

// Space triangle (72 bytes: p1 at 0, p2 at 24, p3 at 48).
struct triangle_item_type {
  xyz_type p1;
  xyz_type p2;
  xyz_type p3;
};

// Coloured plane triangle carrying one value (64 bytes: p1 0, p2 16, p3 32,
// color 48, 4 bytes padding, z 56).
struct TTriangle {
  xy_type p1;
  xy_type p2;
  xy_type p3;
  TColor color;
  double z;

  static TTriangle Create(double x1, double y1, double x2, double y2, double x3, double y3, TColor AColor, double Az);
};

// A horizontal extent.
struct TLog_Girth {
  double X_Min;
  double X_Max;
};

// A rectangular node lattice (64 bytes: x_min 0, x_max 8, x_spacing 16,
// x_nodes 24, padding, y_min 32, y_max 40, y_spacing 48, y_nodes 56, padding).
struct blok_type {
  double x_min;
  double x_max;
  double x_spacing;
  std::int32_t x_nodes;
  double y_min;
  double y_max;
  double y_spacing;
  std::int32_t y_nodes;
};

using TXYArray = std::vector<xy_type>;
using Txy_array = std::array<xy_type, 2>;
// Points of kriging and block modelling: a million of them are copied in on
// threads, so sizing the list does not zero-fill it first.
using TXyzg_List = std::vector<xyzg_type, platform::TUninitialised_Allocator<xyzg_type>>;
// A map's fill holds millions of triangles (a 1000 x 1000 grid makes 288 MB
// of them): sizing the list does not zero-fill it first, since every place
// is written before it is read, and a large list takes huge pages.
using TTriangleArray = std::vector<triangle_item_type, platform::TUninitialised_Allocator<triangle_item_type>>;
using TTriList = std::vector<TTriangle>;
// A file version tag of eight single-byte characters.
using TSCVersion = std::array<char, 8>;

// Four doubles seen through five names of the same storage; y points up, so
// Bottom is the smaller y. Normalised when X_Min <= X_Max and Y_Min <= Y_Max.
// The overlapping views are anonymous members of one union: GCC and Clang
// define reading a member other than the one last written as reinterpreting
// the same bytes, which is exactly the sharing wanted here.
struct Rectangle_Type {
  union {
    struct {
      double X_Min, Y_Min, X_Max, Y_Max;
    };
    struct {
      xy_type min_xy, max_xy;
    };
    struct {
      double Left, Bottom, Right, Top;
    };
    struct {
      xy_type LeftBottom, RightTop;
    };
    xy_type Points[2];
  };

  static Rectangle_Type Create(double ALeft, double ATop, double ARight, double ABottom);
  static Rectangle_Type Create(const xy_type& Pll, const xy_type& Pur, bool Normalize);
  static Rectangle_Type Create(const Rectangle_Type& r, bool Normalize);

  void NormalizeRect();
  bool operator==(const Rectangle_Type& other) const { return min_xy == other.min_xy && max_xy == other.max_xy; }
  bool operator!=(const Rectangle_Type& other) const { return !(*this == other); }
  Rectangle_Type operator+(const Rectangle_Type& other) const { return Union(*this, other); }
  static Rectangle_Type Union(const Rectangle_Type& R1, const Rectangle_Type& R2);
  void Union(const Rectangle_Type& R) { *this = Union(*this, R); }
  // All zeros when the overlap is empty (see IsEmpty).
  static Rectangle_Type Intersect(const Rectangle_Type& R1, const Rectangle_Type& R2);
  void Intersect(const Rectangle_Type& R) { *this = Intersect(*this, R); }
  bool IsEmpty() const;
  // Touching counts.
  bool IntersectsWith(const Rectangle_Type& R) const;
  bool Contains(const xy_type& point) const {
    return X_Min <= point.x && point.x <= X_Max && Y_Min <= point.y && point.y <= Y_Max;
  }
  bool Contains(const Rectangle_Type& R) const { return Contains(R.min_xy) && Contains(R.max_xy); }
  void Offset(double DX, double DY);
  void Offset(const xy_type& point) { Offset(point.x, point.y); }
  // Moves the lower-left corner to (X, Y), keeping width and height.
  void SetLocation(double X, double Y);
  void SetLocation(const xy_type& point) { SetLocation(point.x, point.y); }
  void Inflate(double DX, double DY);
  xy_type CenterPoint() const { return {(X_Min + X_Max) / 2, (Y_Min + Y_Max) / 2}; }
  double Width() const { return X_Max - X_Min; }
  double Height() const { return Y_Max - Y_Min; }
};

// Integer screen point and rectangle; on screen y grows downward.
struct TPoint {
  std::int32_t X;
  std::int32_t Y;
};

struct TRect {
  std::int32_t Left;
  std::int32_t Top;
  std::int32_t Right;
  std::int32_t Bottom;
};

// Small enumerations shared with the records (ordinal order is stored).
enum TSolid_Algorithmic_Flavor : std::uint8_t { Color_Flavor, Generic_Flavor, Lithologic_Flavor };
enum TPLAppendage : std::uint8_t {
  plNone,
  plHatchLeft,
  plHatchRight,
  plHatchCenter,
  plTriLeft,
  plTriRight,
  plTriForward,
  plTriBackward,
  plSymbol
};
enum T_Gvalue_Extraction_Type : std::uint8_t {
  extract_all_g_data,
  extract_low_g_data,
  extract_high_g_data,
  extract_sum_g_data,
  extract_average_g_data
};
enum TSCDiagram : std::uint8_t { scUnknown, scMap, scSection, scChart };
enum TLocFieldType : std::uint8_t { lfUnknown, lfBoolean, lfDateTime, lfFloat, lfInteger, lfString, lfList };

inline xy_type Make_XY(double X, double Y) { return {X, Y}; }
inline xyz_type Make_XYZ(double X, double Y, double Z) { return {X, Y, Z}; }
inline xyzg_type Make_XYZG(double x, double y, double z, double g) { return {x, y, z, g}; }
inline xy_line_type Make_XY_Line(double x1, double y1, double x2, double y2) { return {x1, y1, x2, y2}; }
// Two corners in any order give a normalised rectangle.
Rectangle_Type Make_Rectangle(double X1, double Y1, double X2, double Y2);

static_assert(sizeof(xy_type) == 16 && sizeof(xyz_type) == 24 && sizeof(xyzg_type) == 32);
static_assert(sizeof(xy_line_type) == 32 && sizeof(xy_panel_type) == 64);
static_assert(sizeof(triangle_item_type) == 72 && offsetof(triangle_item_type, p3) == 48);
static_assert(sizeof(TTriangle) == 64 && offsetof(TTriangle, color) == 48 && offsetof(TTriangle, z) == 56);
static_assert(sizeof(blok_type) == 64 && offsetof(blok_type, x_nodes) == 24 && offsetof(blok_type, y_min) == 32 &&
              offsetof(blok_type, y_nodes) == 56);
static_assert(sizeof(Rectangle_Type) == 32);
