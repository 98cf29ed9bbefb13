#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"

// A device-independent raster picture in memory, the image every raster
// function loads, saves, resizes, rotates and draws. The image library that
// holds the pixels stays inside the module.

// Image kinds by file extension or stream signature.
enum TRasterStyle : int { rsUnknown, rsBmp, rsEmf, rsGif, rsJpeg, rsPcx, rsPng, rsTga, rsTiff, rsWmf };

// Pixel layouts of a picture.
enum TImageFormat : int { ifBlackWhite, ifGray16, ifGray256, ifColor16, ifColor256, ifTrueColor };

// Pixel formats of a platform bitmap.
enum TPixelFormat : int { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

enum TTiffCompression : int { tcNone, tcPackBits, tcLZW, tcJPEG, tcZIP, tcGroup3_1D, tcGroup3_2D, tcGroup4 };

// rfNone: not interpolated (nearest pixel); rfMitchell is the default filter.
enum TResizeFilter : int { rfNone, rfBox, rfBilinear, rfMitchell, rfBSpline, rfCatmullRom, rfLanczos3 };

class TOvGraphic {
 public:
  // An empty picture (no pixels).
  TOvGraphic();
  // A white picture of the size and format.
  TOvGraphic(std::int32_t width, std::int32_t height, TImageFormat format = ifTrueColor);
  ~TOvGraphic();
  TOvGraphic(const TOvGraphic& other);
  TOvGraphic& operator=(const TOvGraphic& other);
  TOvGraphic(TOvGraphic&& other) noexcept;
  TOvGraphic& operator=(TOvGraphic&& other) noexcept;

  // The kind of file the picture came from or is meant for.
  TRasterStyle Kind = rsBmp;
  // Drawn with this colour left out when Transparent is set.
  bool Transparent = false;
  TColor Transparent_Color = 0;
  // Text tags written to and read from TIFF files by name: ImageDescription,
  // DocumentName, PageName, Make, Model, Software, DateTime, Artist,
  // HostComputer, Copyright.
  std::map<std::string, std::string> Tags;

  bool Empty() const;
  std::int32_t Width() const;
  std::int32_t Height() const;
  TImageFormat Format() const;
  std::int32_t Bits_Per_Pixel() const;
  double Dpi_X() const;
  double Dpi_Y() const;
  void Set_Dpi(double x, double y);

  // Rows from the top; colours packed red in the low byte.
  TColor Pixel(std::int32_t x, std::int32_t y) const;
  // True-colour pictures only (others are converted first).
  void Set_Pixel(std::int32_t x, std::int32_t y, TColor color);
  void Fill(TColor color);

  // Every pixel as 0xAARRGGBB (alpha 255 unless the picture has an alpha
  // channel), rows from the top.
  std::vector<std::uint32_t> Pixels_ARGB32() const;
  // A true-colour picture of the given pixels (alpha kept when any is below 255).
  static TOvGraphic From_ARGB32(std::int32_t width, std::int32_t height, const std::uint32_t* pixels);

  // The library's picture (FIBITMAP*), owned by this object; for the module's
  // own sources only.
  void* Handle() const { return m_bitmap; }
  // Takes ownership of a library picture, freeing the one held.
  void Attach(void* bitmap);
  void* Detach();

 private:
  void* m_bitmap = nullptr;
};
