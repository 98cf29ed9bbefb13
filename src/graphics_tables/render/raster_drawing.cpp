/*
 * Converts pictures to Qt images and paints them into a rectangle of a painter. A blended draw
 * hands over to the fitted draw when there is neither opacity nor a colour to leave out, and the
 * fitted draw hands large stretched outputs to the strip draw; all three end in To_QImage and
 * drawImage. The fitted draw resizes the caller's picture itself, the blended one leaves its size
 * alone and lets the painter scale, and the strip draw works on crops.
 */
#include "graphics_tables/render/raster_drawing.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "graphics_tables/canvas.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"

namespace {

// The limit is still drawn in one piece: 4999 x 5000 = 24,995,000 pixels stays whole, 5000 x 5000
// = 25,000,000 goes to strips.
constexpr long long Largest_Single_Output = 24999999;
constexpr std::int32_t Strip_Rows = 1024;

// TRect's Right and Bottom lie one past the last pixel, so QRect is built from width and height;
// its own right() is then r.Right - 1.
QRect To_QRect(const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

// Keeps the top-left corner and takes the picture's width / height ratio.
TRect Fit_To_Aspect(const TRect& rect, const TOvGraphic& graphic) {
  TRect fitted = rect;
  if (graphic.Height() == 0) return fitted;
  const double g = static_cast<double>(graphic.Width()) / graphic.Height();
  const double width = rect.Right - rect.Left, height = rect.Bottom - rect.Top;
  // A rectangle wider than the picture loses width, otherwise the height follows from the width. A
  // square picture in 200 x 100 gives 200 / 100 > 1, so Right becomes Left + 100. The test for
  // zero height avoids a division by zero and lets the width decide.
  if (height != 0 && width / height > g)
    fitted.Right = rect.Left + static_cast<std::int32_t>(std::nearbyint(g * height));
  else
    fitted.Bottom = rect.Top + static_cast<std::int32_t>(std::nearbyint(width / g));
  return fitted;
}

}  // namespace

QImage To_QImage(const TOvGraphic& graphic) {
  if (graphic.Empty()) return QImage();
  std::vector<std::uint32_t> pixels = graphic.Pixels_ARGB32();
  if (graphic.Transparent) {
    const TColor key = graphic.Transparent_Color & 0xFFFFFF;
    // TColor has red in the low byte and the pixels have blue there, so the outer bytes change
    // places: key 0x0000FF (red) becomes 0xFF0000.
    const std::uint32_t rgb = (static_cast<std::uint32_t>(key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
    for (std::uint32_t& p : pixels)
      if ((p & 0xFFFFFF) == rgb) p &= 0x00FFFFFF;
  }
  QImage image(graphic.Width(), graphic.Height(), QImage::Format_ARGB32);
  // Copied row by row through scanLine, which gives the start of each row in the image's own
  // memory.
  for (int y = 0; y < image.height(); ++y)
    std::copy_n(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()), image.width(),
                reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
  return image;
}

void Draw_Graphic_Blended(QPainter& canvas, TOvGraphic& graphic, const TRect& rect, bool stretch, std::int32_t opacity,
                          TColor transparent_color, TRect& used) {
  if (opacity == 100 && transparent_color == -1) {
    Draw_Graphic_Fitted(canvas, graphic, rect, stretch, used);
    return;
  }
  // The mark stays on the caller's picture after the draw; To_QImage reads it below to clear the
  // alpha of the matching pixels.
  if (transparent_color != -1) {
    graphic.Transparent = true;
    graphic.Transparent_Color = transparent_color;
  }
  used = stretch ? rect : Fit_To_Aspect(rect, graphic);
  canvas.save();
  // The percentage passes through a whole step of 0 to 255: 20 becomes 51, and 51 / 255 sets 0.2.
  // The save and restore around it keep this opacity out of later drawing.
  if (opacity != 100) canvas.setOpacity(MulDiv(opacity, 255, 100) / 255.0);
  canvas.drawImage(To_QRect(used), To_QImage(graphic));
  canvas.restore();
}

void Draw_Graphic_Fitted(QPainter& canvas, TOvGraphic& graphic, const TRect& rect, bool stretch, TRect& used) {
  const std::int32_t width = std::abs(rect.Right - rect.Left), height = std::abs(rect.Bottom - rect.Top);
  if (!stretch) {
    used = Fit_To_Aspect(rect, graphic);
    // The picture already has its output size after this, so it is drawn at a point without
    // further scaling. The caller's picture keeps the new size.
    Resize_Graphic_In_Place(graphic, std::abs(used.Right - used.Left), std::abs(used.Bottom - used.Top), rfNone);
    canvas.drawImage(To_QRect(used).topLeft(), To_QImage(graphic));
    return;
  }
  used = rect;
  // Widened before the multiplication, since 50000 x 50000 would overflow 32 bits.
  if (static_cast<long long>(width) * height > Largest_Single_Output) {
    Draw_Graphic_In_Strips(canvas, graphic, rect, width, height);
    return;
  }
  try {
    Resize_Graphic_In_Place(graphic, width, height, rfMitchell);
  } catch (const EOvError& error) {
    throw EOvError(Format_Text("%s - output width=%d height=%d", std::string(error.what()), width, height));
  }
  canvas.drawImage(To_QRect(rect), To_QImage(graphic));
}

void Draw_Graphic_In_Strips(QPainter& canvas, const TOvGraphic& graphic, const TRect& rect, std::int32_t width,
                            std::int32_t height) {
  if (graphic.Empty() || height <= 0) return;
  const double scale = static_cast<double>(height) / graphic.Height();
  // Source rows that make one strip. With 2000 source rows and a height of 8000 the scale is 4 and
  // rows is 256; the last strip starts at row 1792, has 208 rows left and gets 1024 * 208 / 256 =
  // 832 output rows, which ends at 7 * 1024 + 832 = 8000.
  const std::int32_t rows = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::nearbyint(Strip_Rows / scale)));
  std::int32_t source_top = 0;
  std::int32_t output_top = rect.Top;
  while (output_top < rect.Bottom && source_top < graphic.Height()) {
    std::int32_t source_rows = rows;
    std::int32_t output_rows = Strip_Rows;
    if (source_top + source_rows > graphic.Height()) {
      source_rows = graphic.Height() - source_top;
      output_rows = MulDiv(Strip_Rows, source_rows, rows);
    }
    // In a strong reduction a short last crop can come to no output row at all, as with 1 row left
    // of 3000, and is passed over.
    if (output_rows > 0) {
      const auto strip = Crop_Graphic(graphic, 0, source_top, graphic.Width(), source_top + source_rows);
      Resize_Graphic_In_Place(*strip, width, output_rows, rfMitchell);
      canvas.drawImage(QPoint(rect.Left, output_top), To_QImage(*strip));
    }
    source_top += rows;
    output_top += Strip_Rows;
  }
}

void Stretch_Bitmap_To_DC(QPainter& canvas, const QImage& bitmap, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height) {
  canvas.drawImage(QRect(x, y, width, height), bitmap);
}
