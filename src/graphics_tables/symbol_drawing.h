#pragma once

#include <cstdint>
#include <string>

#include "core/records.h"

class TOvCanvas;
struct symbol_type;

// Symbol previews drawn into a rectangle of a canvas. Each procedure with a
// file name opens the symbol file, draws and closes it again; plots that draw
// many symbols keep a Symbol_Object open and draw its records directly.

// Centred at a fixed zoom: a coordinate c lands MulDiv(s, c, Denominator)
// pixels from the rectangle's centre, s being the smaller of its width and
// height less one. Numbers outside 0 to 1000 draw symbol 14; a symbol without
// segments fills the rectangle with the canvas's current brush. With Fill the
// rectangle is first painted in the window colour.
void Draw_Vector_Symbol(const std::string& SymbolFile, std::int32_t Number, TColor Color, bool Fill, TOvCanvas& Canvas,
                        const TRect& Rect, std::int32_t Denominator, std::int32_t PenWidth);
// Draw_Vector_Symbol with Fill and a one-pixel pen.
void Draw_Vector_Symbol_In_Rect(const std::string& SymbolFile, std::int32_t Number, TColor Color,
                                std::int32_t Denominator, const TRect& Rect, TOvCanvas& Canvas);
// Stretched so that the symbol's own extent fills Rect less one pixel on
// every side; Rect's height is taken with its sign (callers pass Top and
// Bottom exchanged so that y points up). Numbers outside 0 to 1000, symbols
// without segments and symbols without extent in x or y draw nothing.
void Draw_Vector_Symbol_Fitted(const std::string& SymbolFile, std::int32_t Number, TColor Color, bool Fill,
                               TOvCanvas& Canvas, const TRect& Rect, bool EqualScale, std::int32_t PenWidth);

// The same drawings of a record already read.
void Draw_Symbol_Record(const symbol_type& symbol, TColor Color, bool Fill, TOvCanvas& Canvas, const TRect& Rect,
                        std::int32_t Denominator, std::int32_t PenWidth);
void Draw_Symbol_Record_Fitted(const symbol_type& symbol, TColor Color, bool Fill, TOvCanvas& Canvas, const TRect& Rect,
                               bool EqualScale, std::int32_t PenWidth);
