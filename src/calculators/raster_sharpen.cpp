/*
 * Sharpens a picture by adding to each colour channel a multiple of its difference from the four
 * neighbours, read from an unchanged copy so that finished pixels do not influence later ones.
 */
#include "calculators/raster_sharpen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics_tables/raster_image.h"

void Sharpen_Graphic(TOvGraphic& graphic, std::int32_t amount) {
  if (graphic.Empty() || amount <= 0) return;
  // Amounts above 100 count as 100, so f is at most 2.
  const double f = std::min(amount, 100) / 50.0;
  const std::int32_t w = graphic.Width(), h = graphic.Height();
  const std::vector<std::uint32_t> source = graphic.Pixels_ARGB32();
  std::vector<std::uint32_t> result(source.size());
  const auto at = [&](std::int32_t x, std::int32_t y) {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return source[static_cast<std::size_t>(y) * w + x];
  };
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      const std::uint32_t p = at(x, y);
      std::uint32_t out = p & 0xFF000000u;
      for (int shift = 0; shift <= 16; shift += 8) {
        const auto channel = [shift](std::uint32_t pixel) { return static_cast<double>((pixel >> shift) & 0xFF); };
        // With f = 1, a channel of 100 and neighbours 90, 100, 100 and 100 gives 100 + (400 - 390)
        // = 110.
        const double value = channel(p) + f * (4 * channel(p) - channel(at(x - 1, y)) - channel(at(x + 1, y)) -
                                               channel(at(x, y - 1)) - channel(at(x, y + 1)));
        out |= static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L)) << shift;
      }
      result[static_cast<std::size_t>(y) * w + x] = out;
    }
  TOvGraphic sharpened = TOvGraphic::From_ARGB32(w, h, result.data());
  // The new graphic is built from size and pixels alone, so Kind is carried over.
  sharpened.Kind = graphic.Kind;
  graphic = std::move(sharpened);
}
