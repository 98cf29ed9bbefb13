#pragma once

#include <cstdint>

#include "core/records.h"

class TOvCanvas;

// The 30 built-in interval symbols: two-colour figures (triangles, halves,
// bands, diagonals, frames) that fill a rectangle of a log or legend.
inline constexpr int Interval_Symbol_Count = 30;

// Fills the rectangle (Right and Bottom excluded) with the background,
// outlines it in the foreground when border is set and draws figure number
// (1 to 30; other numbers draw no figure) in the foreground. The figure's
// space runs from the left to the last pixel column (width w) and upward
// from the last pixel row (height h = rows - 1); fractions of w and h are
// whole-number divisions (2w/5 is 2 x (w div 5)).
void Draw_Interval_Symbol(TOvCanvas& canvas, const TRect& rect, std::int32_t number, bool border, TColor foreground,
                          TColor background);
