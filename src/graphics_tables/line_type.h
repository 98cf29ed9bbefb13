#pragma once

#include <cstdint>

#include "core/drawing_attributes.h"
#include "core/records.h"

class TOvCanvas;

// The line-type preview: a framed white box (thick red frame when selected,
// grey box with a silver frame when disabled) with a horizontal sample line
// in the line's colour, width and dash style, drawn anti-aliased. Styles
// above dash-dot-dot are drawn solid.
void Draw_Line_Type_Preview(TOvCanvas& Canvas, const LType& Line, std::int32_t Left, std::int32_t Top,
                            std::int32_t Right, std::int32_t Bottom, bool Selected, bool Enabled);
// Not selected, enabled.
void Draw_Line_Type_In_Rect(TOvCanvas& Canvas, const LType& Line, const TRect& Rect);

// The hint of a preview in the line-type dialog, such as
// "Dashed Line Style - 3 Pixels Wide" ("... - 1 Pixel Wide" for width 1).
const char* Line_Style_Caption(TPenStyle style);
