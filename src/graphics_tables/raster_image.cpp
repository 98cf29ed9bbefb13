#include "graphics_tables/raster_image.h"

#include "core/freeimage_library.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "platform/errors/ov_error.h"
#include "graphics_tables/raster_internal.h"

namespace {

FIBITMAP* Bitmap(void* handle) { return static_cast<FIBITMAP*>(handle); }

bool Grey_Palette(FIBITMAP* bitmap) {
  const unsigned colours = FreeImage_GetColorsUsed(bitmap);
  const RGBQUAD* palette = FreeImage_GetPalette(bitmap);
  if (!palette) return false;
  for (unsigned i = 0; i < colours; ++i)
    if (palette[i].rgbRed != palette[i].rgbGreen || palette[i].rgbGreen != palette[i].rgbBlue) return false;
  return true;
}

}  // namespace

TOvGraphic::TOvGraphic() = default;

TOvGraphic::TOvGraphic(std::int32_t width, std::int32_t height, TImageFormat format) {
  FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
  if (!bitmap)
    throw EOvError("Not enough memory for an image of " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels");
  m_bitmap = bitmap;
  Fill(clWhite);
  if (format != ifTrueColor) {
    FIBITMAP* converted = raster_internal::Converted_Bitmap(bitmap, format);
    if (converted) Attach(converted);
  }
}

TOvGraphic::~TOvGraphic() {
  if (m_bitmap) FreeImage_Unload(Bitmap(m_bitmap));
}

TOvGraphic::TOvGraphic(const TOvGraphic& other)
    : Kind(other.Kind), Transparent(other.Transparent), Transparent_Color(other.Transparent_Color), Tags(other.Tags) {
  if (other.m_bitmap) m_bitmap = FreeImage_Clone(Bitmap(other.m_bitmap));
}

TOvGraphic& TOvGraphic::operator=(const TOvGraphic& other) {
  if (this != &other) {
    TOvGraphic copy(other);
    *this = std::move(copy);
  }
  return *this;
}

TOvGraphic::TOvGraphic(TOvGraphic&& other) noexcept
    : Kind(other.Kind),
      Transparent(other.Transparent),
      Transparent_Color(other.Transparent_Color),
      Tags(std::move(other.Tags)),
      m_bitmap(std::exchange(other.m_bitmap, nullptr)) {}

TOvGraphic& TOvGraphic::operator=(TOvGraphic&& other) noexcept {
  if (this != &other) {
    Attach(other.Detach());
    Kind = other.Kind;
    Transparent = other.Transparent;
    Transparent_Color = other.Transparent_Color;
    Tags = std::move(other.Tags);
  }
  return *this;
}

void TOvGraphic::Attach(void* bitmap) {
  if (m_bitmap && m_bitmap != bitmap) FreeImage_Unload(Bitmap(m_bitmap));
  m_bitmap = bitmap;
}

void* TOvGraphic::Detach() { return std::exchange(m_bitmap, nullptr); }

bool TOvGraphic::Empty() const { return !m_bitmap || Width() == 0 || Height() == 0; }
std::int32_t TOvGraphic::Width() const {
  return m_bitmap ? static_cast<std::int32_t>(FreeImage_GetWidth(Bitmap(m_bitmap))) : 0;
}
std::int32_t TOvGraphic::Height() const {
  return m_bitmap ? static_cast<std::int32_t>(FreeImage_GetHeight(Bitmap(m_bitmap))) : 0;
}
std::int32_t TOvGraphic::Bits_Per_Pixel() const {
  return m_bitmap ? static_cast<std::int32_t>(FreeImage_GetBPP(Bitmap(m_bitmap))) : 0;
}

TImageFormat TOvGraphic::Format() const {
  switch (Bits_Per_Pixel()) {
    case 1:
      return ifBlackWhite;
    case 4:
      return Grey_Palette(Bitmap(m_bitmap)) ? ifGray16 : ifColor16;
    case 8:
      return Grey_Palette(Bitmap(m_bitmap)) ? ifGray256 : ifColor256;
    default:
      return ifTrueColor;
  }
}

double TOvGraphic::Dpi_X() const {
  return m_bitmap ? std::round(FreeImage_GetDotsPerMeterX(Bitmap(m_bitmap)) * 0.0254) : 0;
}
double TOvGraphic::Dpi_Y() const {
  return m_bitmap ? std::round(FreeImage_GetDotsPerMeterY(Bitmap(m_bitmap)) * 0.0254) : 0;
}
void TOvGraphic::Set_Dpi(double x, double y) {
  if (!m_bitmap) return;
  FreeImage_SetDotsPerMeterX(Bitmap(m_bitmap), static_cast<unsigned>(std::lround(x / 0.0254)));
  FreeImage_SetDotsPerMeterY(Bitmap(m_bitmap), static_cast<unsigned>(std::lround(y / 0.0254)));
}

TColor TOvGraphic::Pixel(std::int32_t x, std::int32_t y) const {
  if (!m_bitmap) return 0;
  FIBITMAP* bitmap = Bitmap(m_bitmap);
  const unsigned row = FreeImage_GetHeight(bitmap) - 1 - static_cast<unsigned>(y);
  RGBQUAD colour{};
  if (FreeImage_GetBPP(bitmap) <= 8) {
    BYTE index = 0;
    FreeImage_GetPixelIndex(bitmap, static_cast<unsigned>(x), row, &index);
    const RGBQUAD* palette = FreeImage_GetPalette(bitmap);
    if (palette) colour = palette[index];
  } else {
    FreeImage_GetPixelColor(bitmap, static_cast<unsigned>(x), row, &colour);
  }
  return colour.rgbRed | (colour.rgbGreen << 8) | (colour.rgbBlue << 16);
}

void TOvGraphic::Set_Pixel(std::int32_t x, std::int32_t y, TColor color) {
  if (!m_bitmap) return;
  if (Bits_Per_Pixel() < 24) Attach(FreeImage_ConvertTo24Bits(Bitmap(m_bitmap)));
  FIBITMAP* bitmap = Bitmap(m_bitmap);
  RGBQUAD colour{};
  colour.rgbRed = static_cast<BYTE>(color & 0xFF);
  colour.rgbGreen = static_cast<BYTE>((color >> 8) & 0xFF);
  colour.rgbBlue = static_cast<BYTE>((color >> 16) & 0xFF);
  colour.rgbReserved = 255;
  FreeImage_SetPixelColor(bitmap, static_cast<unsigned>(x), FreeImage_GetHeight(bitmap) - 1 - static_cast<unsigned>(y),
                          &colour);
}

void TOvGraphic::Fill(TColor color) {
  if (!m_bitmap) return;
  if (Bits_Per_Pixel() < 24) Attach(FreeImage_ConvertTo24Bits(Bitmap(m_bitmap)));
  RGBQUAD colour{};
  colour.rgbRed = static_cast<BYTE>(color & 0xFF);
  colour.rgbGreen = static_cast<BYTE>((color >> 8) & 0xFF);
  colour.rgbBlue = static_cast<BYTE>((color >> 16) & 0xFF);
  colour.rgbReserved = 255;
  FreeImage_FillBackground(Bitmap(m_bitmap), &colour, 0);
}

std::vector<std::uint32_t> TOvGraphic::Pixels_ARGB32() const {
  std::vector<std::uint32_t> pixels;
  if (Empty()) return pixels;
  FIBITMAP* bitmap = FreeImage_ConvertTo32Bits(Bitmap(m_bitmap));
  if (!bitmap) throw EOvError("Unable to convert an image to 32 bits per pixel");
  const unsigned width = FreeImage_GetWidth(bitmap), height = FreeImage_GetHeight(bitmap);
  // 32-bit bitmaps often leave the fourth byte 0: an alpha channel that is
  // 0 everywhere is no alpha channel.
  bool alpha = false;
  if (FreeImage_GetBPP(Bitmap(m_bitmap)) == 32)
    for (unsigned y = 0; y < height && !alpha; ++y) {
      const BYTE* line = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
      for (unsigned x = 0; x < width && !alpha; ++x) alpha = line[4 * x + FI_RGBA_ALPHA] != 0;
    }
  pixels.resize(static_cast<std::size_t>(width) * height);
  for (unsigned y = 0; y < height; ++y) {
    const BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y);
    for (unsigned x = 0; x < width; ++x) {
      const BYTE* p = line + 4 * x;
      const std::uint32_t a = alpha ? p[FI_RGBA_ALPHA] : 255;
      pixels[static_cast<std::size_t>(y) * width + x] = (a << 24) | (static_cast<std::uint32_t>(p[FI_RGBA_RED]) << 16) |
                                                        (static_cast<std::uint32_t>(p[FI_RGBA_GREEN]) << 8) |
                                                        p[FI_RGBA_BLUE];
    }
  }
  FreeImage_Unload(bitmap);
  return pixels;
}

TOvGraphic TOvGraphic::From_ARGB32(std::int32_t width, std::int32_t height, const std::uint32_t* pixels) {
  bool alpha = false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * static_cast<std::size_t>(height); ++i)
    if ((pixels[i] >> 24) != 255) alpha = true;
  FIBITMAP* bitmap = FreeImage_Allocate(width, height, alpha ? 32 : 24);
  if (!bitmap)
    throw EOvError("Not enough memory for an image of " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels");
  const unsigned step = alpha ? 4 : 3;
  for (std::int32_t y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(bitmap, static_cast<int>(height - 1 - y));
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t v =
          pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
      BYTE* p = line + step * static_cast<unsigned>(x);
      p[FI_RGBA_RED] = static_cast<BYTE>((v >> 16) & 0xFF);
      p[FI_RGBA_GREEN] = static_cast<BYTE>((v >> 8) & 0xFF);
      p[FI_RGBA_BLUE] = static_cast<BYTE>(v & 0xFF);
      if (alpha) p[FI_RGBA_ALPHA] = static_cast<BYTE>(v >> 24);
    }
  }
  TOvGraphic graphic;
  graphic.Attach(bitmap);
  return graphic;
}
