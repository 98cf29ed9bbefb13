/*
 * Draws a line type as a framed box with a sample stroke across its middle, and gives the caption
 * of a dash style. The selected and enabled flags choose the box's pen and brush first; the sample
 * is then laid inside the frame with a pen of its own. The rectangle form goes through the same
 * drawing code.
 */
#include "graphics_tables/line_type.h"

#include <algorithm>
#include <cstdlib>

#include "graphics_tables/canvas.h"

void Draw_Line_Type_Preview(TOvCanvas& Canvas, const LType& Line, std::int32_t Left, std::int32_t Top,
                            std::int32_t Right, std::int32_t Bottom, bool Selected, bool Enabled) {
  if (Top > Bottom) std::swap(Top, Bottom);
  std::int32_t frame_width = 1;
  if (Selected) {
    Canvas.Brush = {clWhite, bsSolid};
    frame_width = 5;
    Canvas.Pen = {clRed, frame_width, psSolid};
  } else if (Enabled) {
    Canvas.Brush = {clWhite, bsSolid};
    Canvas.Pen = {clBlack, frame_width, psSolid};
  } else {
    Canvas.Brush = {clBtnFaceColor, bsSolid};
    Canvas.Pen = {clSilver, frame_width, psSolid};
  }
  Canvas.Rectangle({Left, Top, Right, Bottom});

  // With Top 10 and Bottom 31 the sample runs at y = 10 + 21 / 2 = 20.
  const std::int32_t y = Top + std::abs(Bottom - Top) / 2;
  TSmoothPen pen;
  pen.Color = Enabled ? (Line.color & 0xFFFFFF) : clGray;
  pen.Width = Line.width;
  pen.Style = Line.style <= psDashDotDot ? Line.style : psSolid;
  // Both ends are pulled in by the frame's width, so that the sample doesn't start on the frame.
  Canvas.SmoothLine(Left + frame_width, y, Right - frame_width, y, pen);
}

void Draw_Line_Type_In_Rect(TOvCanvas& Canvas, const LType& Line, const TRect& Rect) {
  Draw_Line_Type_Preview(Canvas, Line, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, false, true);
}

const char* Line_Style_Caption(TPenStyle style) {
  switch (style) {
    case psSolid:
      return "Solid";
    case psDash:
      return "Dashed";
    case psDot:
      return "Dotted";
    case psDashDot:
      return "Dash Dot";
    case psDashDotDot:
      return "Dash Dot Dot";
    default:
      return "Solid";
  }
}
