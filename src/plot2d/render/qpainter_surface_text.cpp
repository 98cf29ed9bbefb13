#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "graphics_tables/canvas.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "plot2d/ov_base_surface.h"
#include "plot2d/render/qpainter_surface.h"
#include "plot2d/render/qt_text_measurer.h"

namespace {

// The font's own reference point is the top of its character cell.
double Cell_Offset(const QFontMetricsF& metrics, double height, std::int32_t vert_align, bool& known) {
  const double lead = std::max(0.0, metrics.ascent() + metrics.descent() - height) + std::max(0.0, metrics.leading());
  known = true;
  switch (vert_align) {
    case 0:
      return lead;
    case 1:
      return (metrics.ascent() - lead) / 2 + lead;
    case 2:
      return metrics.ascent();
    default:
      known = false;
      return 0;
  }
}

// Escapement of a text angle, degrees counter-clockwise from east.
double Escapement(std::int32_t angle) { return 450 - angle < 360 ? 450 - angle : 90 - angle; }

struct TScriptLines {
  QString main, super, sub;
  bool has_super = false, has_sub = false;
};

// "%%^" and "%%v" followed by one character raise or lower that character;
// three lines of equal length carry the main, raised and lowered
// characters, blanks elsewhere. A marker with nothing after it is dropped.
TScriptLines Split_Scripts(const QString& text) {
  TScriptLines lines;
  const QString up = QStringLiteral("%%^"), down = QStringLiteral("%%v");
  for (qsizetype i = 0; i < text.size();) {
    const bool raise = text.mid(i, 3) == up, lower = text.mid(i, 3) == down;
    if (raise || lower) {
      if (i + 3 < text.size()) {
        const QChar c = text[i + 3];
        lines.main += QLatin1Char(' ');
        lines.super += raise ? c : QLatin1Char(' ');
        lines.sub += lower ? c : QLatin1Char(' ');
        lines.has_super = lines.has_super || raise;
        lines.has_sub = lines.has_sub || lower;
      }
      i += 4;
      continue;
    }
    lines.main += text[i];
    lines.super += QLatin1Char(' ');
    lines.sub += QLatin1Char(' ');
    ++i;
  }
  return lines;
}

}  // namespace

const TPlotDeviceFont& TQPainterSurface::Device_Font(const std::string& face, TFontStyles style, int pixel_size) {
  auto key = std::make_tuple(face, static_cast<int>(style), pixel_size, Anti_Alias);
  if (m_last_font && key == m_last_font_key) return *m_last_font;
  auto found = m_fonts.find(key);
  if (found == m_fonts.end()) {
    QFont font = Plot_QFont(face, style, pixel_size);
    if (!Anti_Alias) font.setStyleStrategy(QFont::NoAntialias);
    found = m_fonts.emplace(key, TPlotDeviceFont{font, QFontMetricsF(font), QRawFont::fromFont(font)}).first;
  }
  m_last_font = &found->second;
  m_last_font_key = std::move(key);
  return *m_last_font;
}

const TPlotDeviceFont& TQPainterSurface::get_ov_text_xy(double hdup, double vdup, double size, std::int32_t angle,
                                                        std::int32_t, std::int32_t vert_align,
                                                        const std::string& FontName, TFontStyles FontStyle,
                                                        xy_type& pt) {
  const double ratio = vdup > hdup ? 1 : vdup / hdup;
  // A size read from a damaged plot (1E300, NaN) must neither overflow the
  // conversion nor ask the font engine for a glyph larger than any picture.
  int height = std::clamp(Round_Half_Even(size * ratio - 0.5), -65535, 65535);
  if (height == 0) height = 1;
  const TPlotDeviceFont& font = Device_Font(FontName, FontStyle, std::abs(height));
  bool known = false;
  const double m = Cell_Offset(font.metrics, font.font.pixelSize(), vert_align, known);
  if (known) {
    const float radians = static_cast<float>(angle * (M_PI / 180));
    pt.y += std::sin(radians) * m / vdup;
    pt.x -= std::cos(radians) * m / hdup;
  }
  return font;
}

// Texts that need no shaping go to raster devices as glyph runs; the rest,
// and every text of a vector device (which keeps the characters), through
// Qt's text layout. Both are placed by the same measured width.
void TQPainterSurface::Draw_Text_Line(const TPlotDeviceFont& font, const QString& text, const QPointF& at,
                                      double escapement, std::int32_t horz_align, TColor color, bool opaque,
                                      TColor background) {
  QPainter& p = *m_canvas;
  double width = 0;
  const bool simple = Simple_Glyphs(font.raw, text, m_glyphs, m_advances, width);
  if (!simple) width = font.metrics.horizontalAdvance(text);
  const double x = horz_align == 1 ? -width / 2 : horz_align == 2 ? -width : 0;
  const double ascent = font.metrics.ascent();
  // The text's own frame: origin at the cell's top left at the alignment
  // point, turned by the escapement. Setting and resetting the transform
  // is much cheaper than saving the whole painter state for every text.
  const QTransform base = p.transform();
  QTransform frame;
  frame.translate(at.x(), at.y());
  if (escapement != 0) frame.rotate(-escapement);
  p.setTransform(frame * base);
  if (opaque) p.fillRect(QRectF(x, 0, width, ascent + font.metrics.descent()), To_QColor(background));
  p.setPen(To_QColor(color));
  if (simple && p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster) {
    m_positions.resize(m_glyphs.size());
    double advance = x;
    for (std::size_t k = 0; k < m_glyphs.size(); ++k) {
      m_positions[k] = QPointF(advance, ascent);
      advance += m_advances[k];
    }
    QGlyphRun run;
    run.setRawFont(font.raw);
    run.setRawData(m_glyphs.data(), m_positions.data(), static_cast<int>(m_glyphs.size()));
    run.setUnderline(font.font.underline());
    run.setStrikeOut(font.font.strikeOut());
    p.drawGlyphRun(QPointF(0, 0), run);
  } else {
    p.setFont(font.font);
    p.drawText(QPointF(x, ascent), text);
  }
  p.setTransform(base);
}

// The device font is as tall as the text on the page; its cell top is
// found from the font's own leading, so the tops of the capitals, the
// middle or the baseline land on the anchor as the alignment asks.
Rectangle_Type TQPainterSurface::plot_text(std::int64_t, const std::string& text, const std::string& FontName,
                                           TFontStyles FontStyle, const xy_type& origin, std::int32_t horz_align,
                                           std::int32_t vert_align, TColor color, double size, std::int32_t angle,
                                           bool opaque, TColor background) {
  const double s_dev = VertExag < 1 ? VDpi * size / (X_Scale * VertExag) : VDpi * size / X_Scale;
  const QString qtext = QString::fromStdString(text);
  const bool scripts = qtext.contains(QStringLiteral("%%^")) || qtext.contains(QStringLiteral("%%v"));
  const std::string face = scripts ? std::string("Lucida Sans Typewriter") : FontName;
  const double hdup = HDpi / X_Scale, vdup = VDpi / Y_Scale;
  xy_type pt = origin;
  const TPlotDeviceFont& font = get_ov_text_xy(hdup, vdup, s_dev, angle, horz_align, vert_align, face, FontStyle, pt);
  const double escapement = Escapement(angle);
  const QPointF at(Map_X(pt.x), Map_Y(pt.y));
  if (!scripts) {
    Draw_Text_Line(font, qtext, at, escapement, horz_align, color, opaque, background);
  } else {
    const TScriptLines lines = Split_Scripts(qtext);
    const int d = MulDiv(font.font.pixelSize(), 72, VDpi) / 3;
    const double radians = angle * (M_PI / 180);
    Draw_Text_Line(font, lines.main, at, escapement, horz_align, color, opaque, background);
    if (lines.has_super)
      Draw_Text_Line(
          font, lines.super,
          QPointF(std::nearbyint(at.x() - d * std::cos(radians)), std::nearbyint(at.y() - d * std::sin(radians))),
          escapement, horz_align, color, false, background);
    if (lines.has_sub)
      Draw_Text_Line(
          font, lines.sub,
          QPointF(std::nearbyint(at.x() + d * std::cos(radians)), std::nearbyint(at.y() + d * std::sin(radians))),
          escapement, horz_align, color, false, background);
  }
  return get_ov_text_metrics(size, FontName, angle, horz_align, vert_align, text, origin, VertExag);
}
