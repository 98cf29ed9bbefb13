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
#include "plot2d/text_scripts.h"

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

// Runs of main-line, raised and lowered characters one after the other in
// the text's font, the raised and lowered ones smaller and on their own
// baselines; the whole line is aligned as one text.
void TQPainterSurface::Draw_Script_Text(const TPlotDeviceFont& font, const std::string& text, const QPointF& at,
                                        double escapement, std::int32_t horz_align, const std::string& FontName,
                                        TFontStyles FontStyle, TColor color, bool opaque, TColor background) {
  const int pixels = font.font.pixelSize();
  const TPlotDeviceFont& small =
      Device_Font(FontName, FontStyle, std::max(1, static_cast<int>(std::lround(pixels * Script_Size_Share))));
  // The fonts are kept in a map: the text's font stays where it is.
  const std::vector<TTextRun> runs = Text_Script_Runs(text);
  std::vector<QString> texts;
  std::vector<double> widths;
  double total = 0;
  for (const TTextRun& run : runs) {
    texts.push_back(QString::fromStdString(run.text));
    const QFontMetricsF& metrics = run.shift == TScriptShift::Main ? font.metrics : small.metrics;
    widths.push_back(metrics.horizontalAdvance(texts.back()));
    total += widths.back();
  }
  // Along the reading direction and towards the foot of the glyphs, in
  // device pixels (y downwards).
  const double radians = escapement * (M_PI / 180);
  const QPointF along(std::cos(radians), -std::sin(radians)), down(std::sin(radians), std::cos(radians));
  double x = horz_align == 1 ? -total / 2 : horz_align == 2 ? -total : 0;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const bool main = runs[k].shift == TScriptShift::Main;
    const TPlotDeviceFont& run_font = main ? font : small;
    // The run's cell top, so that its baseline meets the text's, moved up
    // or down for raised and lowered characters.
    double drop = font.metrics.ascent() - run_font.metrics.ascent();
    if (runs[k].shift == TScriptShift::Raised) drop -= Raised_Baseline_Share * pixels;
    if (runs[k].shift == TScriptShift::Lowered) drop += Lowered_Baseline_Share * pixels;
    Draw_Text_Line(run_font, texts[k], at + along * x + down * drop, escapement, 0, color, opaque && main, background);
    x += widths[k];
  }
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
  const double hdup = HDpi / X_Scale, vdup = VDpi / Y_Scale;
  xy_type pt = origin;
  const TPlotDeviceFont& font =
      get_ov_text_xy(hdup, vdup, s_dev, angle, horz_align, vert_align, FontName, FontStyle, pt);
  const double escapement = Escapement(angle);
  const QPointF at(Map_X(pt.x), Map_Y(pt.y));
  if (!Has_Text_Scripts(text))
    Draw_Text_Line(font, qtext, at, escapement, horz_align, color, opaque, background);
  else
    Draw_Script_Text(font, text, at, escapement, horz_align, FontName, FontStyle, color, opaque, background);
  return get_ov_text_metrics(size, FontName, angle, horz_align, vert_align, text, origin, VertExag);
}
