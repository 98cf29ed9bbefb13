#pragma once

#include <cstdint>

#include "core/records.h"

class QImage;
class QPainter;
class TOvGraphic;

// Drawing pictures onto a canvas.

// The picture as an image (transparent where it is marked transparent).
QImage To_QImage(const TOvGraphic& graphic);

// Without Stretch the rectangle keeps its top-left corner and takes the
// picture's aspect ratio. Opacity 100 without a transparent colour (-1) is
// Draw_Graphic_Fitted; otherwise the picture is drawn with that constant
// opacity, its transparent colour left out. Returns the rectangle used in
// `used`.
void Draw_Graphic_Blended(QPainter& canvas, TOvGraphic& graphic, const TRect& rect, bool stretch, std::int32_t opacity,
                          TColor transparent_color, TRect& used);
// Resizes the picture itself to the output (not interpolated when fitted to
// its aspect ratio, interpolated when stretched) and draws it; stretched
// outputs above 24,999,999 pixels are drawn in strips.
void Draw_Graphic_Fitted(QPainter& canvas, TOvGraphic& graphic, const TRect& rect, bool stretch, TRect& used);
// Enlarged output in strips of 1024 rows, each made from a crop of the source.
void Draw_Graphic_In_Strips(QPainter& canvas, const TOvGraphic& graphic, const TRect& rect, std::int32_t width,
                            std::int32_t height);
// The bitmap stretched onto the canvas at the destination rectangle.
void Stretch_Bitmap_To_DC(QPainter& canvas, const QImage& bitmap, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height);
