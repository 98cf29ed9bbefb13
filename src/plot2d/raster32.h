#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

// The renderer's largest texture side. The 3D viewer reads the OpenGL limit
// into it when it starts; until then the side that every OpenGL
// implementation the program runs on supports is assumed.
inline constexpr std::int32_t Default_Max_Texture_Size = 1024;
std::int32_t Get_Max_Texture_Size();
void Set_Max_Texture_Size(std::int32_t size);

// One 4-byte pixel. Which colour byte sits where depends on the load (see
// TRaster32::LoadFromFile); Filler holds the alpha value.
struct TRgb {
  std::uint8_t Blue = 0;
  std::uint8_t Green = 0;
  std::uint8_t Red = 0;
  std::uint8_t Filler = 0;
};
static_assert(sizeof(TRgb) == 4);
using TPixelArray = std::vector<TRgb>;

// An image as 4-byte pixels ready to be handed to OpenGL as a texture: it
// loads an image file, optionally cuts a rectangle out of it, makes its
// sides powers of two within the texture limit, marks one colour as
// transparent through the alpha byte, and writes the pixels back as PNG.
class TRaster32 {
 public:
  // Width x Height pixels, row after row from the top.
  TPixelArray Bits;
  // Take the image rows bottom-up.
  bool Flip = false;
  // The first pixel after a successful load, else null.
  TRgb* PBits = nullptr;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  double TextCoordW = 1.0;
  double TextCoordH = 1.0;
  std::string OrigFile;
  // The transparent colour given to the last load; negative for none.
  std::int32_t TranspColor = -1;

  void Clear();
  bool Empty() const { return Bits.empty(); }

  // False when the file cannot be loaded (sizes 0, OrigFile set), after the
  // error box for a clipping rectangle outside the image, and after the
  // error box when the image cannot be resized. With OpenGLFormat the
  // bytes of a pixel are red, green, blue, alpha, else blue, green, red,
  // alpha; alpha is 0 for pixels of the key colour when Transparent (and
  // Transp_Color is not negative), else 255.
  bool LoadFromFile(const std::string& fn, bool Transparent, TColor Transp_Color, bool PowerOf2, bool OpenGLFormat,
                    bool Clip, const TRect& ClipRect);
  // A 24-bit PNG at 96 dots per inch whose red, green and blue are bytes 0,
  // 1 and 2 of each pixel, with TranspColor as its transparent colour when
  // it is not negative.
  bool SaveToPng(const std::string& fn);
};
