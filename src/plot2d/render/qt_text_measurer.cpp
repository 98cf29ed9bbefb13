/*
 * Turns a face, style and height into a Qt font and measures text with it. Both measuring methods
 * go through one cache lookup, which builds a font on first use and keeps its metrics and raw font
 * from then on. A width is the sum of glyph advances when the text passes the simple-glyph test,
 * and otherwise comes from Qt's text layout. The font and glyph functions hold no state of their
 * own, so drawing code can follow the same rules as measuring.
 */
#include "plot2d/render/qt_text_measurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <map>
#include <tuple>

QFont Plot_QFont(const std::string& FontName, TFontStyles Style, int pixel_size) {
  QFont font(QString::fromStdString(Plot_Font_Family(FontName)));
  // Qt rejects a pixel size of zero or less, so smaller sizes become 1.
  font.setPixelSize(std::max(1, pixel_size));
  font.setBold((Style & fsBold) != 0);
  font.setItalic((Style & fsItalic) != 0);
  font.setUnderline((Style & fsUnderline) != 0);
  font.setStrikeOut((Style & fsStrikeOut) != 0);
  // Without kerning, Qt's layout spaces letters as the summed separate advances of Simple_Glyphs
  // do.
  font.setKerning(false);
  return font;
}

// On false the vectors may already be resized and width is not set, so the caller must get the
// width another way. An empty text succeeds with width 0.
bool Simple_Glyphs(const QRawFont& font, const QString& text, std::vector<unsigned>& glyphs,
                   std::vector<double>& advances, double& width) {
  const auto n = static_cast<int>(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Below the combining marks, or Greek and Cyrillic; no controls.
    if (u < 0x20 || (u >= 0x7F && u < 0xA0) || (u >= 0x300 && u < 0x370) || u >= 0x530) return false;
  }
  glyphs.resize(static_cast<std::size_t>(n));
  int count = n;
  if (n > 0 && !font.glyphIndexesForChars(text.constData(), n, glyphs.data(), &count)) return false;
  if (count != n) return false;
  // Glyph 0 is the font's missing glyph; Qt's layout can take that character from another font.
  for (const unsigned glyph : glyphs)
    if (glyph == 0) return false;
  std::vector<QPointF> points(static_cast<std::size_t>(n));
  if (n > 0 && !font.advancesForGlyphIndexes(glyphs.data(), points.data(), n, QRawFont::SeparateAdvances)) return false;
  advances.resize(static_cast<std::size_t>(n));
  width = 0;
  for (int k = 0; k < n; ++k) {
    advances[static_cast<std::size_t>(k)] = points[static_cast<std::size_t>(k)].x();
    width += points[static_cast<std::size_t>(k)].x();
  }
  return true;
}

struct TQtTextMeasurer::TCache {
  struct TEntry {
    QFontMetricsF metrics;
    TFontMeasure measure;
    QRawFont raw;
  };
  std::vector<unsigned> glyphs;
  std::vector<double> advances;
  std::map<std::tuple<std::string, int, int>, TEntry> fonts;
  // Stays valid as fonts are added, because a std::map does not move its entries and none is
  // erased here.
  const TEntry* last = nullptr;
  std::tuple<std::string, int, int> last_key;

  const TEntry& Get(const std::string& name, TFontStyles style, std::int32_t height) {
    if (last && std::get<1>(last_key) == style && std::get<2>(last_key) == height && std::get<0>(last_key) == name)
      return *last;
    auto key = std::make_tuple(name, static_cast<int>(style), static_cast<int>(height));
    auto found = fonts.find(key);
    if (found == fonts.end()) {
      QFont font = Plot_QFont(name, style, height);
      font.setHintingPreference(QFont::PreferNoHinting);
      QFontMetricsF metrics(font);
      TFontMeasure measure;
      measure.Ascent = metrics.ascent();
      measure.Descent = metrics.descent();
      // The part of the cell beyond the em height: ascent 15 and descent 4 at height 16 give 3.
      measure.InternalLeading = std::max(0.0, metrics.ascent() + metrics.descent() - height);
      measure.ExternalLeading = std::max(0.0, metrics.leading());
      measure.CapHeight = metrics.capHeight();
      found = fonts.emplace(key, TEntry{metrics, measure, QRawFont::fromFont(font)}).first;
    }
    last = &found->second;
    last_key = key;
    return *last;
  }
};

TQtTextMeasurer::TQtTextMeasurer() : m_cache(std::make_unique<TCache>()) {}
TQtTextMeasurer::~TQtTextMeasurer() = default;

TFontMeasure TQtTextMeasurer::Measure_Font(const std::string& FontName, TFontStyles Style, std::int32_t Height) {
  return m_cache->Get(FontName, Style, Height).measure;
}

double TQtTextMeasurer::Measure_Width(const std::string& FontName, TFontStyles Style, std::int32_t Height,
                                      const std::string& Text) {
  const TCache::TEntry& entry = m_cache->Get(FontName, Style, Height);
  const QFontMetricsF& metrics = entry.metrics;
  const QString text = QString::fromStdString(Text);
  double width = 0;
  if (Simple_Glyphs(entry.raw, text, m_cache->glyphs, m_cache->advances, width)) return width;
  // Line breaks are control characters, so a text with one fails the simple test and arrives here.
  // The widest line counts, and "\r\n" is matched first so that it makes one break, not two.
  if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return metrics.horizontalAdvance(text);
  double widest = 0;
  for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

std::shared_ptr<TTextMeasurer> Qt_Text_Measurer() {
  static std::shared_ptr<TTextMeasurer> shared = std::make_shared<TQtTextMeasurer>();
  return shared;
}
