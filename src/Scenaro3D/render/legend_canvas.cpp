// The painting surface of the scene legends: a QImage with QPainter, so
// that legends use the system's typefaces.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include "Scenaro3D/render/gl_fonts.h"
#include "Scenaro3D/scene_legends.h"

namespace legend_canvas_detail {

// A TColor keeps red in its lowest byte, so 0x0000FF becomes QColor(255, 0, 0).
QColor qt_colour(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The canvas keeps the image, the font and the text colour between calls, while each drawing call
// opens a painter of its own that ends with the call. SetFont therefore has to come before
// measuring or writing text, and Pixels can read the image at any point because no painter is left
// active on it.
class TQtLegendCanvas : public TLegendCanvas {
 public:
  TQtLegendCanvas(std::int32_t width, std::int32_t height, TColor background)
      : m_image(width, height, QImage::Format_RGB32) {
    m_image.fill(qt_colour(background));
  }

  void SetFont(const std::string& name, std::int32_t pixel_height, std::int32_t style_bits, TColor colour) override {
    m_font = QFont(QString::fromStdString(name));
    // Qt accepts only pixel sizes above zero, so a height of 0 or less becomes 1.
    m_font.setPixelSize(std::max(pixel_height, 1));
    m_font.setBold((style_bits & 1) != 0);
    m_font.setItalic((style_bits & 2) != 0);
    m_font.setUnderline((style_bits & 4) != 0);
    m_font.setStrikeOut((style_bits & 8) != 0);
    // Legend pixels are keyed on the background colour: smoothed edges
    // would leave a fringe of half-transparent colours.
    m_font.setStyleStrategy(QFont::NoAntialias);
    m_text = qt_colour(colour);
  }

  void TextExtent(const std::string& text, std::int32_t& width, std::int32_t& height) override {
    const QFontMetrics metrics(m_font);
    width = metrics.horizontalAdvance(QString::fromStdString(text));
    height = metrics.height();
  }

  void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override {
    QPainter painter(&m_image);
    painter.setFont(m_font);
    painter.setPen(m_text);
    const QFontMetrics metrics(m_font);
    // Callers give the top of the line, but drawText at a point expects the baseline, hence the
    // added ascent.
    painter.drawText(QPoint(x, y + metrics.ascent()), QString::fromStdString(text));
  }

  void WrappedExtent(const std::string& text, std::int32_t width, std::int32_t& w, std::int32_t& h) override {
    const QFontMetrics metrics(m_font);
    // The rectangle is far taller than a legend text needs, so only the width decides where lines
    // break.
    const QRect r = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, QString::fromStdString(text));
    w = r.width();
    h = r.height();
  }

  void DrawWrapped(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                   const std::string& text) override {
    QPainter painter(&m_image);
    painter.setFont(m_font);
    painter.setPen(m_text);
    // The extra 1000 pixels keep text that wraps to more lines than the caller allowed for from
    // being cut at the bottom.
    painter.drawText(QRect(left, top, right - left, std::max(bottom - top, 1) + 1000),
                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(text));
  }

  void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, TColor colour) override {
    QPainter painter(&m_image);
    // QRect built from two points includes both corners, while right and bottom here are
    // exclusive: left 0 and right 10 fill columns 0 to 9.
    painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), qt_colour(colour));
  }

  void Polyline(const std::vector<std::pair<std::int32_t, std::int32_t>>& points, std::int32_t width,
                TColor colour) override {
    QPainter painter(&m_image);
    painter.setPen(QPen(qt_colour(colour), width));
    QPolygon polygon;
    for (const auto& [x, y] : points) polygon << QPoint(x, y);
    painter.drawPolyline(polygon);
  }

  void Pixels(std::vector<std::uint8_t>& rgbx) override {
    const std::int32_t w = m_image.width(), h = m_image.height();
    // Four bytes per pixel, rows from the top down; the fourth byte is never set and stays 0.
    rgbx.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    for (std::int32_t y = 0; y < h; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
      for (std::int32_t x = 0; x < w; ++x) {
        // The row is widened to size_t before multiplying. In an image 10 wide, x 3 and y 2 give
        // (2 * 10 + 3) * 4 = byte 92.
        std::uint8_t* out = &rgbx[(static_cast<std::size_t>(y) * w + x) * 4];
        out[0] = static_cast<std::uint8_t>(qRed(line[x]));
        out[1] = static_cast<std::uint8_t>(qGreen(line[x]));
        out[2] = static_cast<std::uint8_t>(qBlue(line[x]));
      }
    }
  }

 private:
  QImage m_image;
  QFont m_font;
  QColor m_text;
};

}  // namespace legend_canvas_detail

// Registers only the maker; a canvas comes into being when the maker is called, and the caller
// then owns it.
void Install_Legend_Canvas() {
  Set_Legend_Canvas_Maker([](std::int32_t width, std::int32_t height, TColor background) {
    return std::unique_ptr<TLegendCanvas>(
        std::make_unique<legend_canvas_detail::TQtLegendCanvas>(width, height, background));
  });
}
