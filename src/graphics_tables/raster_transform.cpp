#include <algorithm>
#include <array>
#include <cmath>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_internal.h"

using namespace raster_internal;

namespace {

struct TRgb {
  int r, g, b;
};

std::vector<TRgb> Grey_Palette(int levels) {
  std::vector<TRgb> palette;
  for (int i = 0; i < levels; ++i) {
    const int v = i * 255 / (levels - 1);
    palette.push_back({v, v, v});
  }
  return palette;
}

// The 16 standard colours.
std::vector<TRgb> Standard_16() {
  return {{0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
          {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
          {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
}

// A 6 x 6 x 6 colour cube and 40 greys between its steps.
std::vector<TRgb> Cube_256() {
  std::vector<TRgb> palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) palette.push_back({r * 51, g * 51, b * 51});
  for (int i = 0; i < 40; ++i) {
    const int v = 3 + i * 255 / 40;
    palette.push_back({v, v, v});
  }
  return palette;
}

int Nearest(const std::vector<TRgb>& palette, double r, double g, double b) {
  int best = 0;
  double best_distance = 1E300;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const double dr = palette[i].r - r, dg = palette[i].g - g, db = palette[i].b - b;
    const double distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Floyd-Steinberg error diffusion of a 24-bit picture onto a fixed palette.
FIBITMAP* Dither_To_Palette(FIBITMAP* source24, const std::vector<TRgb>& palette, unsigned bpp) {
  const unsigned width = FreeImage_GetWidth(source24), height = FreeImage_GetHeight(source24);
  FIBITMAP* result = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), static_cast<int>(bpp));
  if (!result) throw EOvError("Not enough memory to convert an image");
  RGBQUAD* table = FreeImage_GetPalette(result);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    table[i].rgbRed = static_cast<BYTE>(palette[i].r);
    table[i].rgbGreen = static_cast<BYTE>(palette[i].g);
    table[i].rgbBlue = static_cast<BYTE>(palette[i].b);
  }
  std::vector<std::array<double, 3>> current(width + 2), next(width + 2);
  for (unsigned y = 0; y < height; ++y) {
    std::fill(next.begin(), next.end(), std::array<double, 3>{0, 0, 0});
    const BYTE* line = FreeImage_GetScanLine(source24, static_cast<int>(y));
    for (unsigned x = 0; x < width; ++x) {
      const BYTE* p = line + 3 * x;
      const double r = std::clamp(p[FI_RGBA_RED] + current[x + 1][0], 0.0, 255.0);
      const double g = std::clamp(p[FI_RGBA_GREEN] + current[x + 1][1], 0.0, 255.0);
      const double b = std::clamp(p[FI_RGBA_BLUE] + current[x + 1][2], 0.0, 255.0);
      const int index = Nearest(palette, r, g, b);
      BYTE value = static_cast<BYTE>(index);
      FreeImage_SetPixelIndex(result, x, y, &value);
      const double error[3] = {r - palette[static_cast<std::size_t>(index)].r,
                               g - palette[static_cast<std::size_t>(index)].g,
                               b - palette[static_cast<std::size_t>(index)].b};
      for (int c = 0; c < 3; ++c) {
        current[x + 2][c] += error[c] * 7 / 16;
        next[x][c] += error[c] * 3 / 16;
        next[x + 1][c] += error[c] * 5 / 16;
        next[x + 2][c] += error[c] * 1 / 16;
      }
    }
    current.swap(next);
  }
  FreeImage_SetDotsPerMeterX(result, FreeImage_GetDotsPerMeterX(source24));
  FreeImage_SetDotsPerMeterY(result, FreeImage_GetDotsPerMeterY(source24));
  return result;
}

FREE_IMAGE_FILTER Library_Filter(TResizeFilter filter) {
  switch (filter) {
    case rfBox:
      return FILTER_BOX;
    case rfBilinear:
      return FILTER_BILINEAR;
    case rfBSpline:
      return FILTER_BSPLINE;
    case rfCatmullRom:
      return FILTER_CATMULLROM;
    case rfLanczos3:
      return FILTER_LANCZOS3;
    default:
      return FILTER_BICUBIC;
  }
}

// Nearest-pixel resizing: every target pixel takes the source pixel under its
// corner.
FIBITMAP* Resize_Nearest(FIBITMAP* source, int width, int height) {
  FIBITMAP* converted = FreeImage_GetBPP(source) == 32 ? FreeImage_Clone(source) : FreeImage_ConvertTo24Bits(source);
  if (!converted) return nullptr;
  const unsigned bytes = FreeImage_GetBPP(converted) / 8;
  const unsigned source_width = FreeImage_GetWidth(converted), source_height = FreeImage_GetHeight(converted);
  FIBITMAP* result = FreeImage_Allocate(width, height, static_cast<int>(bytes * 8));
  if (result) {
    for (int y = 0; y < height; ++y) {
      // Rows are stored bottom-up; map from the top so that the top row stays on top.
      const unsigned top_row =
          static_cast<unsigned>(static_cast<long long>(height - 1 - y) * source_height / static_cast<unsigned>(height));
      const BYTE* from = FreeImage_GetScanLine(converted, static_cast<int>(source_height - 1 - top_row));
      BYTE* to = FreeImage_GetScanLine(result, y);
      for (int x = 0; x < width; ++x) {
        const unsigned sx =
            static_cast<unsigned>(static_cast<long long>(x) * source_width / static_cast<unsigned>(width));
        std::copy_n(from + sx * bytes, bytes, to + static_cast<unsigned>(x) * bytes);
      }
    }
    FreeImage_SetDotsPerMeterX(result, FreeImage_GetDotsPerMeterX(source));
    FreeImage_SetDotsPerMeterY(result, FreeImage_GetDotsPerMeterY(source));
  }
  FreeImage_Unload(converted);
  return result;
}

FIBITMAP* Resized_Bitmap(const TOvGraphic& graphic, std::int32_t width, std::int32_t height, TResizeFilter filter) {
  Install_Message_Handlers();
  Clear_Last_Error();
  FIBITMAP* result = nullptr;
  if (!graphic.Empty() && width > 0 && height > 0)
    result = filter == rfNone ? Resize_Nearest(Bitmap_Of(graphic), width, height)
                              : FreeImage_Rescale(Bitmap_Of(graphic), width, height, Library_Filter(filter));
  if (!result) {
    std::string reason = Last_Error();
    if (reason.empty()) reason = graphic.Empty() ? "The image is empty" : "Unable to resize the image";
    throw EOvError(Format_Text("%s - output width=%d height=%d", reason, width, height));
  }
  return result;
}

}  // namespace

namespace raster_internal {

FIBITMAP* Converted_Bitmap(FIBITMAP* source, TImageFormat format) {
  Install_Message_Handlers();
  if (format == ifTrueColor) return FreeImage_ConvertTo24Bits(source);
  if (format == ifGray256) return FreeImage_ConvertToGreyscale(source);
  FIBITMAP* source24 = FreeImage_ConvertTo24Bits(source);
  if (!source24) return nullptr;
  FIBITMAP* result = nullptr;
  switch (format) {
    case ifBlackWhite:
      result = Dither_To_Palette(source24, Grey_Palette(2), 1);
      break;
    case ifGray16:
      result = Dither_To_Palette(source24, Grey_Palette(16), 4);
      break;
    case ifColor16:
      result = Dither_To_Palette(source24, Standard_16(), 4);
      break;
    default:
      result = Dither_To_Palette(source24, Cube_256(), 8);
      break;
  }
  FreeImage_Unload(source24);
  return result;
}

}  // namespace raster_internal

void Convert_Image_Format(const TOvGraphic& source, TOvGraphic& destination, TImageFormat image_format) {
  if (source.Empty()) throw EOvError("The image is empty");
  FIBITMAP* converted = Converted_Bitmap(Bitmap_Of(source), image_format);
  if (!converted) throw EOvError("Unable to convert the image");
  destination.Attach(converted);
}

bool Resize_Graphic_In_Place(TOvGraphic& graphic, std::int32_t width, std::int32_t height, TResizeFilter filter) {
  graphic.Attach(Resized_Bitmap(graphic, width, height, filter));
  return true;
}

std::unique_ptr<TOvGraphic> Resized_Graphic_Copy(const TOvGraphic& graphic, std::int32_t width, std::int32_t height,
                                                 TResizeFilter filter) {
  auto copy = std::make_unique<TOvGraphic>();
  copy->Attach(Resized_Bitmap(graphic, width, height, filter));
  copy->Kind = graphic.Kind;
  return copy;
}

void Resize_Graphic_Into(const TOvGraphic& source, TOvGraphic& destination, std::int32_t width, std::int32_t height,
                         TResizeFilter filter) {
  destination.Attach(Resized_Bitmap(source, width, height, filter));
}

std::unique_ptr<TOvGraphic> Crop_Graphic(const TOvGraphic& graphic, std::int32_t left, std::int32_t top,
                                         std::int32_t right, std::int32_t bottom) {
  Install_Message_Handlers();
  FIBITMAP* copy = graphic.Empty() ? nullptr : FreeImage_Copy(Bitmap_Of(graphic), left, top, right, bottom);
  if (!copy) throw EOvError("Unable to cut the image");
  auto result = std::make_unique<TOvGraphic>();
  result->Attach(copy);
  result->Kind = graphic.Kind;
  return result;
}

std::unique_ptr<TOvGraphic> Rotate_Graphic(const TOvGraphic& graphic, std::int32_t mode, TColor background,
                                           double angle) {
  if (angle == 0) return std::make_unique<TOvGraphic>(graphic);
  if (mode < 0 || mode > 2) return nullptr;
  Install_Message_Handlers();
  FIBITMAP* source = Bitmap_Of(graphic);
  FIBITMAP* colour = FreeImage_GetBPP(source) >= 24 ? FreeImage_Clone(source) : FreeImage_ConvertTo24Bits(source);
  if (!colour) throw EOvError("Unable to rotate the image");
  RGBQUAD fill{};
  fill.rgbRed = static_cast<BYTE>(background & 0xFF);
  fill.rgbGreen = static_cast<BYTE>((background >> 8) & 0xFF);
  fill.rgbBlue = static_cast<BYTE>((background >> 16) & 0xFF);
  FIBITMAP* rotated = FreeImage_Rotate(colour, angle, &fill);
  FreeImage_Unload(colour);
  if (!rotated) throw EOvError("Unable to rotate the image");
  auto result = std::make_unique<TOvGraphic>();
  result->Attach(rotated);
  result->Kind = graphic.Kind;
  if (mode == 1) {
    const double a = angle * M_PI / 180;
    const double w = graphic.Width(), h = graphic.Height();
    const double rotated_width = std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a));
    const double rotated_height = std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a));
    const double f = std::min(w / rotated_width, h / rotated_height);
    try {
      Resize_Graphic_In_Place(*result, static_cast<std::int32_t>(std::nearbyint(result->Width() * f)),
                              static_cast<std::int32_t>(std::nearbyint(result->Height() * f)), rfNone);
    } catch (const EOvError& error) {
      throw EOvError(std::string(error.what()) + " - Shrinking to size");
    }
  } else if (mode == 2) {
    const std::int32_t left = (result->Width() - graphic.Width()) / 2;
    const std::int32_t top = (result->Height() - graphic.Height()) / 2;
    try {
      return Crop_Graphic(*result, left, top, left + graphic.Width(), top + graphic.Height());
    } catch (const EOvError& error) {
      throw EOvError(std::string(error.what()) + " - Cropping to size");
    }
  }
  return result;
}
