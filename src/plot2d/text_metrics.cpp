#include <algorithm>
#include <cmath>

#include "plot2d/ov_base_surface.h"
#include "plot2d/text_scripts.h"

// The text box is measured with a font of a whole number of logical units
// whose size in plot units is known: res units per plot unit, chosen so
// that the measuring font is neither tiny (where rounding would dominate)
// nor beyond what a font can be made at.
TTextExtent TOVBaseSurface::Text_Extent(double size, const std::string& FontName, const std::string& text) {
  // A size that is no number (a map of a lattice whose spacing overflows
  // makes one) is measured as 1: its text box stays finite.
  if (!std::isfinite(size) || std::fabs(size) <= 1E-7) size = 1;
  double res;
  if (size * 2048 < 1)
    res = 2048 / size;
  else if (size * 2048 < 36)
    res = 2048;
  else
    res = 28.444444444444443;
  std::int32_t h = Round_Half_Even(size * res);
  if (h == 0) {
    h = 1;
  } else {
    while (h > 32766 || h < -32766) {
      res /= 2;
      h = Round_Half_Even(size * res);
    }
  }
  const std::int32_t height = std::abs(h);
  const TFontMeasure font = Measurer().Measure_Font(FontName, 0, height);
  const double lead = font.ExternalLeading + font.InternalLeading;
  TTextExtent extent;
  extent.Cap_Height = (font.Ascent - lead) / res;
  if (!Has_Text_Scripts(text)) {
    extent.Width = Measurer().Measure_Width(FontName, 0, height, text) / res;
  } else {
    // Raised and lowered characters are drawn smaller, next to the others.
    const auto script_height = std::max<std::int32_t>(1, Round_Half_Even(height * Script_Size_Share));
    double width = 0;
    for (const TTextRun& run : Text_Script_Runs(text))
      width += Measurer().Measure_Width(FontName, 0, run.shift == TScriptShift::Main ? height : script_height,
                                        run.text);
    extent.Width = width / res;
  }
  extent.Descent = font.Descent / res;
  extent.Capitals = font.CapHeight > 0 ? font.CapHeight / res : extent.Cap_Height;
  return extent;
}

double TOVBaseSurface::Capital_Share(const std::string& FontName) {
  constexpr double reference = 100;
  const double capitals = Text_Extent(reference, FontName, std::string()).Capitals;
  return capitals > 0 ? capitals / reference : 0.5;
}

Rectangle_Type TOVBaseSurface::get_ov_text_metrics(double size, const std::string& FontName, std::int32_t angle,
                                                   std::int32_t horz_align, std::int32_t vert_align,
                                                   const std::string& text, const xy_type& origin, double Vert_Exag) {
  const TTextExtent extent = Text_Extent(size, FontName, text);
  const double a = extent.Cap_Height, w = extent.Width;
  const double radians = angle * (M_PI / 180);
  const double s = std::sin(radians), c = std::cos(radians);
  const double ve = Vert_Exag;
  double X0 = origin.x, Y0 = origin.y;
  if (vert_align == 1) {
    X0 = origin.x - c * a / 2;
    Y0 = origin.y + s * a / 2 / ve;
  } else if (vert_align == 2) {
    X0 = origin.x - c * a;
    Y0 = origin.y + s * a / ve;
  }
  if (horz_align == 1) {
    X0 -= s * w / 2;
    Y0 -= c * w / 2 / ve;
  } else if (horz_align == 2) {
    X0 -= s * w;
    Y0 -= c * w / ve;
  }
  const xy_type corners[4] = {{X0, Y0},
                              {X0 + s * w, Y0 + c * w / ve},
                              {X0 + c * a, Y0 - s * a / ve},
                              {X0 + s * w + c * a, Y0 + c * w / ve - s * a / ve}};
  Rectangle_Type r;
  r.X_Min = r.X_Max = corners[0].x;
  r.Y_Min = r.Y_Max = corners[0].y;
  for (const xy_type& p : corners) {
    r.X_Min = std::min(r.X_Min, p.x);
    r.X_Max = std::max(r.X_Max, p.x);
    r.Y_Min = std::min(r.Y_Min, p.y);
    r.Y_Max = std::max(r.Y_Max, p.y);
  }
  return r;
}

void TOVBaseSurface::get_text_size(const std::string& Text, const std::string& FontName, double size, double& width,
                                   double& height, double Vert_Exag) {
  const Rectangle_Type r = get_ov_text_metrics(size, FontName, 90, 0, 0, Text, xy_type{0, 0}, Vert_Exag);
  width = r.X_Max - r.X_Min;
  height = r.Y_Max - r.Y_Min;
}

double TOVBaseSurface::ov_text_width(const std::string& Text, const std::string& FontName, double size) {
  double width = 0, height = 0;
  get_text_size(Text, FontName, size, width, height, 1);
  return width;
}
