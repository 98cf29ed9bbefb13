#pragma once

#include <QColor>
#include <QPoint>
#include <QRgb>

class QImage;
class QPainter;
class QPalette;
class QRect;

// Drawing a bitmap into a rectangle with the looks that buttons, banners and
// pick lists need.

enum class TBitmapDrawStyle {
  Normal,    // copied as it is
  Disabled,  // embossed: the shape in the light colour one pixel down and right, in the shadow colour on top
  Greyed     // white becomes the light colour and mid grey the shadow colour
};

enum class TBitmapStretch {
  None,          // drawn at its own size from the rectangle's top-left corner, cut at the rectangle
  Stretch,       // scaled to the rectangle
  Proportional,  // both sides scaled by the smaller of the two ratios, sizes truncated
  Tile           // repeated over the rectangle, the last row and column cut
};

struct TBitmapDrawOptions {
  TBitmapDrawStyle style = TBitmapDrawStyle::Normal;
  TBitmapStretch stretch = TBitmapStretch::None;
  // Pixels of the transparent colour show the background. In the disabled
  // style the shape is every pixel not of this colour (white when none is
  // given) and the button face under it is what the transparency lets through.
  bool transparent = false;
  QColor transparent_colour;
  // Added to the rectangle's left and top.
  QPoint offset;
};

// Draws the bitmap; the palette gives the button face, light and shadow colours.
void Draw_Bitmap(QPainter& painter, const QRect& rectangle, const QImage& bitmap, const TBitmapDrawOptions& options,
                 const QPalette& palette);

enum class TBitmapCorner { Top_Left, Bottom_Left, Top_Right, Bottom_Right };

// The colour of a corner pixel (alpha dropped); 0 when there is no bitmap or it is empty.
QRgb Corner_Pixel(const QImage& bitmap, TBitmapCorner corner);
