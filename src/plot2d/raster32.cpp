/*
 * Loads an image file into 4-byte pixels for use as a texture and writes such pixels back as PNG.
 * LoadFromFile works in a fixed order: read, crop, resize to powers of two, then convert row by
 * row with the key colour turned into alpha. The texture limit is shared by the whole program and
 * is read during the load, so changing it affects later loads and not rasters already in memory.
 */
#include "plot2d/raster32.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "core/format_text.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"

namespace {

// Atomic, so one thread may set the limit while another is loading.
std::atomic<std::int32_t> max_texture_size{Default_Max_Texture_Size};

// n & (n - 1) clears the lowest set bit: 8 & 7 is 0, but 12 & 11 is 8.
bool power_of_two(std::int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

// Rounds up but not past the limit: with limit 1024, 300 gives 512 and 3000 gives 1024.
std::int32_t next_power_of_two(std::int32_t n, std::int32_t limit) {
  std::int32_t p = 1;
  while (p < n && p < limit) p *= 2;
  return std::min(p, std::max(limit, 1));
}

}  // namespace

std::int32_t Get_Max_Texture_Size() { return max_texture_size; }

void Set_Max_Texture_Size(std::int32_t size) { max_texture_size = size > 0 ? size : Default_Max_Texture_Size; }

void TRaster32::Clear() {
  Bits.clear();
  Bits.shrink_to_fit();
  // PBits points into Bits and would dangle once the storage is released.
  PBits = nullptr;
  Width = 0;
  Height = 0;
}

bool TRaster32::LoadFromFile(const std::string& fn, bool Transparent, TColor Transp_Color, bool PowerOf2,
                             bool OpenGLFormat, bool Clip, const TRect& ClipRect) {
  // Zeroed first so that each early return below reports an image without size.
  Width = 0;
  Height = 0;
  OrigFile = fn;
  std::unique_ptr<TOvGraphic> image = Load_Graphic_File(fn);
  if (!image || image->Empty()) return false;
  if (Clip) {
    // Right and Bottom are exclusive: they may equal the image size, and a rectangle without area
    // is refused.
    if (ClipRect.Left < 0 || ClipRect.Top < 0 || ClipRect.Right > image->Width() || ClipRect.Bottom > image->Height() ||
        ClipRect.Right <= ClipRect.Left || ClipRect.Bottom <= ClipRect.Top) {
      Zardoz_Error(Format_Text("Invalid clipping parameters (Left=%d, Top=%d, Right=%d, Bottom=%d)", ClipRect.Left,
                               ClipRect.Top, ClipRect.Right, ClipRect.Bottom));
      return false;
    }
    image = Crop_Graphic(*image, ClipRect.Left, ClipRect.Top, ClipRect.Right, ClipRect.Bottom);
    if (!image) return false;
  }
  if (PowerOf2) {
    const std::int32_t limit = Get_Max_Texture_Size();
    const std::int32_t keep = std::min(limit, 1024);
    const std::int32_t w = image->Width(), h = image->Height();
    // Sides that already fit are left alone, which keeps the pixels unresampled; otherwise 300 x
    // 200 becomes 512 x 256.
    if (!(power_of_two(w) && power_of_two(h) && w <= keep && h <= keep)) {
      try {
        // A false result is turned into the same exception that the resize may raise, so both end
        // in one message.
        if (!Resize_Graphic_In_Place(*image, next_power_of_two(w, limit), next_power_of_two(h, limit), rfNone))
          throw EOvError("resize failed");
      } catch (const EOvError&) {
        Zardoz_Error("Unable to resize to a power of 2");
        return false;
      }
    }
  }
  TranspColor = Transp_Color;
  // Without this, -1 would decode below to 255, 255, 255 and make white transparent.
  if (Transp_Color < 0) Transparent = false;
  // A TColor holds red in its low byte, the reverse of the 0xAARRGGBB pixels read further down.
  const std::uint8_t key_red = Transp_Color & 0xFF;
  const std::uint8_t key_green = (Transp_Color >> 8) & 0xFF;
  const std::uint8_t key_blue = (Transp_Color >> 16) & 0xFF;

  const std::int32_t w = image->Width(), h = image->Height();
  // Every format comes out as 0xAARRGGBB here, so no separate conversion to
  // 24-bit colour is needed; the alpha of the source is not used.
  const std::vector<std::uint32_t> source = image->Pixels_ARGB32();
  // Filled as a local and moved into Bits at the end, so pixels, pointer and sizes change
  // together.
  TPixelArray pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::int32_t r = 0; r < h; ++r) {
    const std::int32_t row = Flip ? h - 1 - r : r;
    const std::uint32_t* in = source.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w);
    TRgb* out = pixels.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(w);
    for (std::int32_t x = 0; x < w; ++x) {
      const std::uint8_t red = (in[x] >> 16) & 0xFF, green = (in[x] >> 8) & 0xFF, blue = in[x] & 0xFF;
      // For OpenGL the first byte in memory must be red, so the field named Blue then holds red.
      // The key colour is compared with the unswapped values and works for both orders.
      out[x].Blue = OpenGLFormat ? red : blue;
      out[x].Green = green;
      out[x].Red = OpenGLFormat ? blue : red;
      out[x].Filler = Transparent && red == key_red && green == key_green && blue == key_blue ? 0 : 255;
    }
  }
  Bits = std::move(pixels);
  PBits = Bits.data();
  Width = w;
  Height = h;
  return true;
}

bool TRaster32::SaveToPng(const std::string& fn) {
  TOvGraphic image(Width, Height, ifTrueColor);
  image.Set_Dpi(96, 96);
  for (std::int32_t y = 0; y < Height; ++y) {
    for (std::int32_t x = 0; x < Width; ++x) {
      const TRgb& p = Bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)];
      // The first byte goes to the low byte of the TColor, its red, which matches pixels loaded
      // with OpenGLFormat.
      image.Set_Pixel(x, y, static_cast<TColor>(p.Blue | (p.Green << 8) | (p.Red << 16)));
    }
  }
  return Save_Png_File(image, fn, false, TranspColor >= 0, TranspColor, true, clWhite);
}
