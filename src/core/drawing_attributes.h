#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

// Line types, fill-pattern and symbol references, fonts and colour-fill
// intervals, with the "/"-separated texts in which settings, scripts and
// options store them.

// Pen styles by ordinal; only 0..4 are drawable line types.
enum TPenStyle : std::uint8_t {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame,
  psUserStyle,
  psAlternate
};

// Line type (12 bytes: style at 0, 3 bytes padding, width at 4, colour at 8).
struct LType {
  TPenStyle style = psSolid;
  std::int32_t width = 1;
  TColor color = clBlack;

  // "SOLID/1/0": style name without "ps" in upper case, width, colour.
  std::string AsString() const;
  // Reads "style/width/colour"; see the definition for what each field takes.
  void SetLine(const std::string& LineStr);
  void SetToDefault() { *this = LType{}; }
};

// Fill-pattern reference (32 bytes: Number 0, padding, Size 8,
// Background 16, Foreground 20, Thickness 24, padding).
struct pattern_rec {
  std::int32_t Number = 1;
  double Size = 3.0;
  TColor Background = clWhite;
  TColor Foreground = clBlack;
  std::int32_t Thickness = 1;

  // "12/3.00/16777215/0/1" with the fixed "." settings.
  std::string AsString() const;
  // Missing or unreadable fields take 1, 3.0, 16777215, 0 and 100; the size
  // is kept within 0.1 .. 10.
  void SetPattern(const std::string& PtrnStr);
  void SetToDefault() { *this = pattern_rec{}; }
};

// Vector-symbol reference (8 bytes).
struct symbol_rec {
  std::int32_t Number;
  TColor Color;
};

// A reference to either a vector symbol (Number and Color) or a raster symbol
// (Name, Index, Foreground, Background, Border). Index shares its slot with
// Color and Foreground with Number, so one record serves both kinds.
struct TSymbolRec {
  std::string Name;
  bool Bitmapped = false;
  union {
    std::int32_t Index = 0;
    TColor Color;
  };
  union {
    TColor Foreground = 1;
    std::int32_t Number;
  };
  TColor Background = clWhite;
  bool Border = true;

  // "14/255" for a vector symbol, "B/3/0/16777215/Y" for a raster one.
  std::string AsString(char delimiter = '/') const;
  void SetSymbol(const std::string& SymbStr, char delimiter = '/');
  void SetToDefault() { *this = TSymbolRec{}; }
};

struct font2d {
  std::string name;
  double size = 0;
  TColor color = clBlack;
  std::int32_t angle = 0;
};

struct font3d {
  std::string name;
  std::int32_t size = 0;
  TColor color = clBlack;
};

// One interval of a colour-fill table (24 bytes: min 0, max 8, color 16, padding).
struct TColorfill_interval {
  double min;
  double max;
  TColor color;
};
using TColorfill_Array = std::vector<TColorfill_interval>;

inline LType Make_LType(TColor Color, std::int32_t Width, TPenStyle Style) {
  LType line;
  line.style = Style;
  line.width = Width;
  line.color = Color;
  return line;
}

// The five values as given, without limits.
inline pattern_rec Make_Pattern_Rec(std::int32_t Number, TColor Background, TColor Foreground, double Size,
                                    std::int32_t Thickness) {
  pattern_rec pattern;
  pattern.Number = Number;
  pattern.Background = Background;
  pattern.Foreground = Foreground;
  pattern.Size = Size;
  pattern.Thickness = Thickness;
  return pattern;
}

// "DASHDOT/2/255"; the same text as LType::AsString.
std::string LType_To_Text(const LType& line);
// Number/Size/Background/Foreground/Thickness, the size with 6 decimals in the
// user's conventions (grouped, trailing zeros trimmed).
std::string Pattern_Rec_To_Text(const pattern_rec& pattern);
// Reads the text above in the user's conventions: integers default to 0 and
// the size to the failed-conversion value -1.7E308.
void Text_To_Pattern_Rec(const std::string& text, pattern_rec& pattern);

// The field reader of the texts above. `Index` is 1-based: the field runs
// from Index to the next delimiter and Index moves past it; without a further
// delimiter the field is the rest of the text (at most 99 characters) and
// Index moves past the end, so later calls give empty fields.
void Next_Field(const std::string& Str, int& Index, char Delim, std::string& Field);

// Display and edit formats of real-valued database fields.
extern std::string Float_Display_Format;
extern std::string Float_Edit_Format;
extern std::string Float_Edit_Format_Long;
// Float_Display_Format = "#,##0.0" and N - 1 further "#" (N below 1 counts as 1).
void Set_Decimal_Format(int N);

static_assert(sizeof(LType) == 12 && offsetof(LType, width) == 4 && offsetof(LType, color) == 8);
static_assert(sizeof(pattern_rec) == 32 && offsetof(pattern_rec, Size) == 8 &&
              offsetof(pattern_rec, Background) == 16 && offsetof(pattern_rec, Thickness) == 24);
static_assert(sizeof(symbol_rec) == 8);
static_assert(sizeof(TColorfill_interval) == 24 && offsetof(TColorfill_interval, color) == 16);
