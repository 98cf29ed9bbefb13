/*
 * Draws vector symbols, stored as line segments, into a rectangle of a canvas at one of two
 * scales: a fixed zoom around the centre, or a stretch to the symbol's own extent. The functions
 * taking a file name open the library for one draw, load the record and pass it to the matching
 * record function. Those set the canvas's pen, and with Fill its brush, and leave them set
 * afterwards.
 */
#include "graphics_tables/symbol_drawing.h"

#include <algorithm>
#include <cmath>

#include "graphics_tables/canvas.h"
#include "graphics_tables/symbol_object.h"

namespace {

// A segment whose ends coincide is set as a single pixel, because a line without length may paint
// nothing. The colour argument serves that pixel alone; lines take the canvas's pen, which must be
// set before.
void Draw_Segment(TOvCanvas& canvas, TPoint a, TPoint b, TColor color) {
  if (a.X == b.X && a.Y == b.Y)
    canvas.SetPixel(a.X, a.Y, color);
  else
    canvas.Line(a.X, a.Y, b.X, b.Y);
}

void Fill_Window(TOvCanvas& canvas, const TRect& rect) {
  canvas.Brush = {clWindowColor, bsSolid};
  canvas.FillRect(rect);
}

}  // namespace

void Draw_Symbol_Record(const symbol_type& symbol, TColor Color, bool Fill, TOvCanvas& Canvas, const TRect& Rect,
                        std::int32_t Denominator, std::int32_t PenWidth) {
  // Tested before Fill_Window, which would replace the brush the caller chose for empty symbols.
  if (symbol.Segment_Count() == 0) {
    Canvas.FillRect(Rect);
    return;
  }
  if (Fill) Fill_Window(Canvas, Rect);
  Canvas.Pen = {Color, PenWidth, psSolid};
  // The smaller side sets the zoom for both directions, so the symbol keeps its proportions. In a
  // 41 x 31 rectangle s is 30, and with a denominator of 100 a coordinate of 50 lands 15 pixels
  // from the centre.
  const std::int32_t s = std::min(Rect.Right - Rect.Left - 1, Rect.Bottom - Rect.Top - 1);
  const std::int32_t cx = Rect.Left + (Rect.Right - Rect.Left) / 2;
  const std::int32_t cy = Rect.Top + (Rect.Bottom - Rect.Top) / 2;
  for (int i = 0; i < symbol.Segment_Count(); ++i) {
    const TSymbolSegment& g = symbol.segment[static_cast<std::size_t>(i)];
    // The y offset is subtracted because symbol coordinates point up and canvas rows count down.
    const TPoint a{cx + MulDiv(s, g.x1, Denominator), cy - MulDiv(s, g.y1, Denominator)};
    const TPoint b{cx + MulDiv(s, g.x2, Denominator), cy - MulDiv(s, g.y2, Denominator)};
    Draw_Segment(Canvas, a, b, Color);
  }
}

void Draw_Symbol_Record_Fitted(const symbol_type& symbol, TColor Color, bool Fill, TOvCanvas& Canvas, const TRect& Rect,
                               bool EqualScale, std::int32_t PenWidth) {
  const int count = symbol.Segment_Count();
  if (count == 0) return;
  if (Fill) Fill_Window(Canvas, Rect);
  Canvas.Pen = {Color, PenWidth, psSolid};
  // Starting from the first segment is valid because an empty symbol has already returned.
  int least_x = symbol.segment[0].x1, largest_x = least_x, least_y = symbol.segment[0].y1, largest_y = least_y;
  for (int i = 0; i < count; ++i) {
    const TSymbolSegment& g = symbol.segment[static_cast<std::size_t>(i)];
    least_x = std::min({least_x, static_cast<int>(g.x1), static_cast<int>(g.x2)});
    largest_x = std::max({largest_x, static_cast<int>(g.x1), static_cast<int>(g.x2)});
    least_y = std::min({least_y, static_cast<int>(g.y1), static_cast<int>(g.y2)});
    largest_y = std::max({largest_y, static_cast<int>(g.y1), static_cast<int>(g.y2)});
  }
  // Kept as doubles so that an uneven extent has an exact middle: -3 to 4 gives 0.5.
  const double mx = (least_x + largest_x) / 2.0, my = (least_y + largest_y) / 2.0;
  const TRect inner{Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1};
  const std::int32_t width = inner.Right - inner.Left, height = inner.Bottom - inner.Top;
  const std::int32_t cx = (inner.Left + inner.Right) / 2, cy = (inner.Top + inner.Bottom) / 2;
  // Both extents are divisors below, so a symbol flat in either direction stops here.
  if (largest_x == least_x || largest_y == least_y) return;
  // An inner width of 80 and an x extent of -20 to 20 give kx = 2, so x = 20 lands 40 pixels right
  // of the centre.
  double kx = static_cast<double>(width) / (largest_x - least_x);
  double ky = static_cast<double>(height) / (largest_y - least_y);
  // Both directions take the smaller magnitude and keep their own signs, so a flipped y stays
  // flipped: 2 and -1.5 become 1.5 and -1.5.
  if (EqualScale) {
    const double magnitude = std::min(std::fabs(kx), std::fabs(ky));
    kx = std::copysign(magnitude, kx);
    ky = std::copysign(magnitude, ky);
  }
  auto map = [&](int x, int y) {
    // Truncation towards zero treats both sides of the centre alike: 2.7 gives 2 and -2.7 gives
    // -2.
    return TPoint{cx + static_cast<std::int32_t>(std::trunc(kx * (x - mx))),
                  cy + static_cast<std::int32_t>(std::trunc(ky * (y - my)))};
  };
  for (int i = 0; i < count; ++i) {
    const TSymbolSegment& g = symbol.segment[static_cast<std::size_t>(i)];
    Draw_Segment(Canvas, map(g.x1, g.y1), map(g.x2, g.y2), Color);
  }
}

void Draw_Vector_Symbol(const std::string& SymbolFile, std::int32_t Number, TColor Color, bool Fill, TOvCanvas& Canvas,
                        const TRect& Rect, std::int32_t Denominator, std::int32_t PenWidth) {
  if (Number < 0 || Number > Symbol_Last) Number = Fallback_Symbol;
  // Opening can already throw, or rewrite a library that has too few records. The file is closed
  // when this object goes out of scope, also when Load throws.
  Symbol_Object symbols(SymbolFile);
  symbols.Load(Number);
  Draw_Symbol_Record(symbols.symbol, Color, Fill, Canvas, Rect, Denominator, PenWidth);
}

void Draw_Vector_Symbol_In_Rect(const std::string& SymbolFile, std::int32_t Number, TColor Color,
                                std::int32_t Denominator, const TRect& Rect, TOvCanvas& Canvas) {
  Draw_Vector_Symbol(SymbolFile, Number, Color, true, Canvas, Rect, Denominator, 0);
}

void Draw_Vector_Symbol_Fitted(const std::string& SymbolFile, std::int32_t Number, TColor Color, bool Fill,
                               TOvCanvas& Canvas, const TRect& Rect, bool EqualScale, std::int32_t PenWidth) {
  // Tested before the library is opened, so a number out of range neither touches the file nor
  // falls back to another symbol.
  if (Number < 0 || Number > Symbol_Last) return;
  Symbol_Object symbols(SymbolFile);
  symbols.Load(Number);
  Draw_Symbol_Record_Fitted(symbols.symbol, Color, Fill, Canvas, Rect, EqualScale, PenWidth);
}
