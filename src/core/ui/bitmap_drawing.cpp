/*
 * Paints a bitmap into a rectangle in a normal, disabled or greyed look. Draw_Bitmap takes the
 * colours from the palette, has a helper build a recoloured or partly transparent copy, and gives
 * that to place, which handles stretching and clipping. The helpers work on 32-bit copies, so the
 * caller's image is never changed. Corner_Pixel stands apart and reads one corner's colour, in the
 * form without alpha that the helpers compare.
 */
#include "core/ui/bitmap_drawing.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRect>

#include <algorithm>

namespace {

// The top byte, the alpha, is masked off, so an opaque pixel matches a colour given with no alpha.
bool same_colour(QRgb a, QRgb b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// The bitmap with the pixels of the colour made fully transparent.
QImage without_colour(const QImage& bitmap, QRgb colour) {
  // The conversion gives one QRgb per pixel whatever the source format, which the cast of the scan
  // line below relies on.
  QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (same_colour(line[x], colour)) line[x] = 0;
  }
  return image;
}

// The shape (every pixel not of the background colour) painted in one colour.
QImage shape_in(const QImage& bitmap, QRgb background, QRgb colour) {
  QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = same_colour(line[x], background) ? 0 : (colour | 0xFF000000);
  }
  return image;
}

// Pure white becomes the light colour and middle grey (128, 128, 128) the shadow colour. Other
// pixels stay as they are, and the replaced ones keep their alpha.
QImage greyed(const QImage& bitmap, QRgb light, QRgb shadow) {
  QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (same_colour(line[x], qRgb(255, 255, 255)))
        line[x] = (line[x] & 0xFF000000) | (light & 0xFFFFFF);
      else if (same_colour(line[x], qRgb(128, 128, 128)))
        line[x] = (line[x] & 0xFF000000) | (shadow & 0xFFFFFF);
    }
  }
  return image;
}

// Draws the prepared image into the rectangle as the stretching says.
void place(QPainter& painter, const QRect& target, const QImage& image, TBitmapStretch stretch) {
  // Both sizes must be above zero: the proportional case divides by them and the tile loops step
  // by them. Draw_Bitmap turns empty bitmaps away beforehand.
  const int w = image.width(), h = image.height();
  painter.save();
  // Intersecting keeps any clip the caller has set, and the restore at the end brings it back.
  painter.setClipRect(target, Qt::IntersectClip);
  switch (stretch) {
    case TBitmapStretch::None:
      painter.drawImage(target.topLeft(), image);
      break;
    case TBitmapStretch::Stretch:
      painter.drawImage(target, image);
      break;
    case TBitmapStretch::Proportional: {
      // The smaller ratio makes the whole image fit. A 200 by 100 image in a 100 by 100 target
      // gets min(0.5, 1.0) = 0.5 and is drawn 100 by 50 at the top left, not centred.
      const double ratio = std::min(static_cast<double>(target.width()) / w, static_cast<double>(target.height()) / h);
      painter.drawImage(QRect(target.left(), target.top(), static_cast<int>(w * ratio), static_cast<int>(h * ratio)),
                        image);
      break;
    }
    case TBitmapStretch::Tile:
      // QRect's bottom and right are the last pixels inside, hence "<=". With a width of 50 in a
      // 120-pixel target starting at 0, tiles begin at 0, 50 and 100, and the clip cuts the last.
      for (int y = target.top(); y <= target.bottom(); y += h)
        for (int x = target.left(); x <= target.right(); x += w) painter.drawImage(QPoint(x, y), image);
      break;
  }
  painter.restore();
}

}  // namespace

void Draw_Bitmap(QPainter& painter, const QRect& rectangle, const QImage& bitmap, const TBitmapDrawOptions& options,
                 const QPalette& palette) {
  if (bitmap.isNull() || bitmap.width() == 0 || bitmap.height() == 0) return;
  const QRect target = rectangle.translated(options.offset);
  const QRgb face = palette.color(QPalette::Button).rgb();
  const QRgb light = palette.color(QPalette::Light).rgb();
  const QRgb shadow = palette.color(QPalette::Dark).rgb();
  switch (options.style) {
    case TBitmapDrawStyle::Normal: {
      const QImage image =
          options.transparent ? without_colour(bitmap, options.transparent_colour.rgb()) : bitmap;
      place(painter, target, image, options.stretch);
      break;
    }
    case TBitmapDrawStyle::Disabled: {
      // The embossed image lies on the button face, which is its transparent
      // colour: with transparency the background shows instead.
      const QRgb background =
          options.transparent_colour.isValid() ? options.transparent_colour.rgb() : qRgb(255, 255, 255);
      if (!options.transparent) painter.fillRect(target, QColor::fromRgb(face));
      // The light copy goes first, one pixel down and right; the shadow copy then covers it except
      // along the edges, which gives the embossed look. In the other order the light shape would
      // hide the shadow.
      place(painter, target.translated(1, 1), shape_in(bitmap, background, light), options.stretch);
      place(painter, target, shape_in(bitmap, background, shadow), options.stretch);
      break;
    }
    case TBitmapDrawStyle::Greyed: {
      QImage image = greyed(bitmap, light, shadow);
      if (options.transparent) image = without_colour(image, options.transparent_colour.rgb());
      place(painter, target, image, options.stretch);
      break;
    }
  }
}

// The alpha is removed from the result. An empty bitmap gives 0, the same value as a black corner.
QRgb Corner_Pixel(const QImage& bitmap, TBitmapCorner corner) {
  if (bitmap.isNull() || bitmap.width() == 0 || bitmap.height() == 0) return 0;
  const int right = bitmap.width() - 1, bottom = bitmap.height() - 1;
  switch (corner) {
    case TBitmapCorner::Top_Left: return bitmap.pixel(0, 0) & 0xFFFFFF;
    case TBitmapCorner::Bottom_Left: return bitmap.pixel(0, bottom) & 0xFFFFFF;
    case TBitmapCorner::Top_Right: return bitmap.pixel(right, 0) & 0xFFFFFF;
    case TBitmapCorner::Bottom_Right: return bitmap.pixel(right, bottom) & 0xFFFFFF;
  }
  return 0;
}
