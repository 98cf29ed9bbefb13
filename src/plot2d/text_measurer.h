#pragma once

#include <cstdint>
#include <string>

// Font styles of plot texts (a set of these bits).
enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;

// The metrics of a font at a character height, in the same units as the
// height. Internal leading is the part of the cell above the em square
// (ascent + descent - height); external leading the gap the font asks for
// between lines.
struct TFontMeasure {
  double Ascent = 0;
  double Descent = 0;
  double InternalLeading = 0;
  double ExternalLeading = 0;
  // The height of the capitals as the font draws them; 0 when the font
  // system does not say.
  double CapHeight = 0;
};

// Where plot surfaces measure text: font metrics and text widths for a face
// at a character height (the em height) in whole units. The drawing side
// supplies it from its font system; measuring never touches a canvas, so it
// works while a plot is loaded or saved.
class TTextMeasurer {
 public:
  virtual ~TTextMeasurer() = default;
  virtual TFontMeasure Measure_Font(const std::string& FontName, TFontStyles Style, std::int32_t Height) = 0;
  // The advance width of the text; with line breaks, of its widest line.
  virtual double Measure_Width(const std::string& FontName, TFontStyles Style, std::int32_t Height,
                               const std::string& Text) = 0;
};

// The installed family that stands for a face name of the plots: metric
// twins for the faces older plots name ("Arial" is "Liberation Sans",
// "Times New Roman" "Liberation Serif", "Courier New" "Liberation Mono"),
// DejaVu for the others the system lacks; any other name is kept and left
// to the font system.
std::string Plot_Font_Family(const std::string& FontName);
