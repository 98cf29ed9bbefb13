#pragma once

#include <cstddef>
#include <cstdint>

// The header of a device-independent bitmap as bitmap files and AVI streams
// store it: 40 bytes, little-endian, in this field order. Rows of pixels are
// stored bottom-up for a positive height, each padded to a multiple of four
// bytes; 24-bit pixels are blue, green, red, 32-bit ones blue, green, red and
// an unused byte.
struct TBitmapInfoHeader {
  std::uint32_t biSize = 40;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;
  std::uint16_t biPlanes = 1;
  std::uint16_t biBitCount = 24;
  std::uint32_t biCompression = 0;  // 0: uncompressed
  std::uint32_t biSizeImage = 0;    // may be 0 for uncompressed bitmaps
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
};

// Bytes of one stored row: width × bits per pixel, rounded up to whole
// bytes and then to a multiple of four.
inline std::size_t Bitmap_Row_Bytes(const TBitmapInfoHeader& header) {
  const std::size_t bits = static_cast<std::size_t>(header.biWidth < 0 ? -header.biWidth : header.biWidth) *
                           header.biBitCount;
  return (bits + 31) / 32 * 4;
}

// Bytes of the whole pixel block of an uncompressed bitmap.
inline std::size_t Bitmap_Image_Bytes(const TBitmapInfoHeader& header) {
  const std::size_t rows = static_cast<std::size_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
  return Bitmap_Row_Bytes(header) * rows;
}
