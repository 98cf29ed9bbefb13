#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plot2d/text_measurer.h"

class QFont;
class QRawFont;
class QString;

// Text measurement with Qt's fonts: faces map through Plot_Font_Family,
// heights are pixel (em) sizes, hinting is off so that measurements scale
// with the size. Fonts are kept per face, style and height, so measuring
// the texts of a large plot costs a lookup and a width each.
class TQtTextMeasurer : public TTextMeasurer {
 public:
  TQtTextMeasurer();
  ~TQtTextMeasurer() override;

  TFontMeasure Measure_Font(const std::string& FontName, TFontStyles Style, std::int32_t Height) override;
  double Measure_Width(const std::string& FontName, TFontStyles Style, std::int32_t Height,
                       const std::string& Text) override;

 private:
  struct TCache;
  std::unique_ptr<TCache> m_cache;
};

// The measurer the plot surfaces of the program share.
std::shared_ptr<TTextMeasurer> Qt_Text_Measurer();

// The font of a plot text: the mapped family at a pixel size with the styles.
QFont Plot_QFont(const std::string& FontName, TFontStyles Style, int pixel_size);

// Glyphs and advances of a text that needs no shaping: letters, digits and
// signs of the Latin, Greek and Cyrillic blocks that the font itself holds.
// Such texts are measured and drawn glyph by glyph, without kerning or
// ligatures (as plots always drew them), which is much faster than laying
// them out. False for any other text, which goes through Qt's text layout.
bool Simple_Glyphs(const QRawFont& font, const QString& text, std::vector<unsigned>& glyphs,
                   std::vector<double>& advances, double& width);
